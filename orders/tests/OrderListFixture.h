/*
 * Each test starts from the data that SetUp stores through the data module, and the responders it
 * installs stand in for the user. A test queues its answers, makes orders with order(), shows the
 * list with open() and then works on the frame directly. What the frame asked is afterwards found
 * in the logs of messages, prompts and modal windows, and clinicState() taken before and after an
 * operation shows what it changed. select(), listed() and answerModalsWith() use the frame, so
 * open() has to come first.
 */
#pragma once
// The patient's order list on a fresh clinic database: a doctor and a
// colleague, a patient with a prepayment account, stocked drugs, herbs and
// services, orders in every state, prints captured to PDF, and every dialog
// answered by the test.

#include "ClinicTestKit.h"
#include "PrintTestKit.h"
#include "UFrame_YiZhu.h"
#include "UGridLink.h"
#include "UOneClickChargeData.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <functional>
#include <memory>

class OrderListTest : public PrintFrameTest
{
protected:
    // The base class goes first, as dm() and usd are used from the next line on. A failed ASSERT
    // leaves SetUp at once, and GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        // The department comes before the colleague, whose record needs its number.
        const qint64 department = dm().KeShiBuMen_ZengJia(&usd, QStringLiteral("中医科"), QStringLiteral("临床"), false,
                                                          QString());
        ASSERT_GT(department, 0);
        TOperatorValues colleague;
        colleague.bumenbianhao = int(department);
        colleague.xm = QStringLiteral("李卫东");
        colleague.xb = _dbFieldValue_SEX_Male;
        colleague.yishengjiaose = true;
        other = dm().CaoZuoYuan_ZengJia(&usd, colleague);
        ASSERT_GT(other, 0);
        patient = addPatient(QStringLiteral("王小明"), QDate(1980, 3, 14));
        // Read back from the database, so pd holds what is stored for the patient and not just the
        // values typed here.
        pd = dm().RenYuan_DuQuDangAn(patient, &usd);
        // The account must exist before the 500 can be paid in.
        ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(int(patient), usd.UserSN));
        ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(int(patient), usd.UserSN, Yuan("500"),
                                                         _dbFieldValue_FuKuan_A2_XianJin, QString()));
        // The numbers are chosen apart: the herb's price has three decimals, so 15 units come to
        // 1.245, which is no whole cent; the gauze has only 3 in stock; the service and the exam
        // have 0, for which item() books no batch.
        drug = item(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "12.35", 40);
        herb = item(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, "0.083", 500);
        gauze = item(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai, "2.50", 3);
        service = item(QStringLiteral("静脉输液"), _dbFieldValue_3MDLB_ZhenLiao, "15", 0);
        exam = item(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan, "20", 0);

        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            const char *prefix = kind == TMessageBoxKind::Confirm ? "confirm: "
                : kind == TMessageBoxKind::Error                  ? "error: "
                                                                  : "info: ";
            shown << QString::fromLatin1(prefix) + msg;
            // Only a question gets the test's answer; errors and notices are simply acknowledged.
            return kind == TMessageBoxKind::Confirm ? answer : mrOk;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            // Logged before the queue is looked at, so a box that ends up cancelled is still on
            // record.
            prompts << request.prompt;
            initialValues << request.inivalue;
            // With no answer queued the box is cancelled, so an unexpected one cannot leave the
            // test waiting for a user.
            if (inputs.isEmpty())
                return mrCancel;
            value = inputs.takeFirst();
            return mrOk;
        });
        // Works like the input box, but one queue entry answers all fields of a box, and the
        // caption is logged among the same prompts.
        TjzqFunPack::SetInputQueryResponder([this](const QString &caption, const QStringList &, QStringList &values) {
            prompts << caption;
            if (queryAnswers.isEmpty())
                return mrCancel;
            values = queryAnswers.takeFirst();
            return mrOk;
        });
    }
    void TearDown() override
    {
        // The frame goes first, while the database and the base fixture it works with are still in
        // place.
        frame.reset();
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        PrintFrameTest::TearDown();
    }

    // A catalogue item at a selling price with one batch of stock.
    qint64 item(const QString &name, const QString &lb3mdlb, const char *price, int stock)
    {
        _T3MLRec rec;
        // Numbers come from the database sequence, so items made by a test do not clash with those
        // of SetUp.
        rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
        rec.LB_3MDLB = lb3mdlb;
        rec.MC = name;
        rec.GG = lb3mdlb == _dbFieldValue_3MDLB_CaoYao ? QStringLiteral("g") : QStringLiteral("0.25g*24粒");
        rec.DW = lb3mdlb == _dbFieldValue_3MDLB_CaoYao ? QStringLiteral("克") : QStringLiteral("盒");
        rec.DJ_JJ = Money();
        rec.DJ_SJ = Yuan(price);
        rec.YBLB = _dbFieldValue_3DICT_Insure_A;
        // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning qint64
        // cannot do.
        EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
        // A stock of 0 leaves the item in the catalogue without any batch, as for the service and
        // the exam.
        if (stock > 0) {
            _PinMuRuKuMingXiRec line;
            line.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
            line.MLSN = rec.MLSN;
            line.MC = rec.MC;
            line.GG = rec.GG;
            line.DW = rec.DW;
            line.RUKUSHULIANG = line.SHENGYUSHULIANG = stock;
            line.SJ_before = line.SJ_now = rec.DJ_SJ;
            line.YOUXIAORIQI = QDate(2030, 1, 1);
            EXPECT_TRUE(dm().WuPinRuKu_DengJi(&usd, SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01")), 7,
                                              _dbFieldValue_RuKuDanLeiXing_PuTongRuKu,
                                              QDateTime(QDate(2024, 6, 1), QTime(9, 0)), {line}));
        }
        return rec.MLSN;
    }

    // The price is passed as text, so a value like 0.083 does not go through a double. Without a
    // kind the line is a DanYao line.
    _YiZhuMingXiRec line(qint64 mlsn, int yongliang, int pindu, int tianshu, const char *price,
                         const QString &kind = _dbFieldValue_YiZhuMingXiFenLei_DanYao)
    {
        return orderLine(kind, mlsn, yongliang, pindu, tianshu, Yuan(price));
    }

    // Pushed sets the push flag while saving. Charged saves without that flag and then posts the
    // bill, so a charged order here was never pushed.
    enum class State { Written, Pushed, Charged };

    // An order of the patient by a doctor, in a state, written at a time.
    qint64 order(const QVector<_YiZhuMingXiRec> &lines, qint64 doctor = -1, State state = State::Written,
                 const QDateTime &at = QDateTime::currentDateTime())
    {
        const qint64 id = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        // The diagnosis has two blanks at either end, which a test comparing it has to reckon
        // with. Any doctor below 1 means the logged-in operator.
        EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, id, doctor > 0 ? doctor : usd.UserSN, patient, at,
                                                      QStringLiteral("饭后服用"), QStringLiteral("  急性上呼吸道感染  "),
                                                      QStringLiteral("J06.9"), _dbFieldValue_YiZhuYongYaoLeiXing_PuTong,
                                                      state == State::Pushed, lines));
        // Charging needs the stored order, since the bill is prepared from its number. The amount
        // paid is exactly the bill's total.
        if (state == State::Charged) {
            OneClickChargeData charging(dm());
            const TOrderBill bill = charging.PrepareOrderBill(id);
            const ChargeOutcome out =
                charging.PostOrderBill(usd, bill, _dbFieldValue_FuKuan_A2_XianJin, bill.TOTAL, true);
            EXPECT_TRUE(out.Succeeded()) << out.reason.toStdString();
        }
        return id;
    }

    // The list of the patient, shown.
    TFrame_YiZhu &open()
    {
        // A second open() replaces the frame, and timers started by answerModalsWith() on the old
        // one go with it.
        frame = std::make_unique<TFrame_YiZhu>();
        frame->resize(1200, 520);
        frame->show();
        frame->AttachToData(&usd, pd);
        return *frame;
    }
    // Makes the order the list's current row.
    void select(qint64 id)
    {
        TMemDataSet *d = frame->FDQuery_YZ;
        const int field = d->FindField(QStringLiteral("YIZHUJILUSN"));
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, field).toLongLong() == id) {
                // The same index serves Value() and SetRecNo(), so record numbers count from 0.
                d->SetRecNo(r);
                return;
            }
        // Marks the test as failed but lets it run on, with the current row unchanged.
        ADD_FAILURE() << "order " << id << " is not in the list";
    }
    QVariant listed(const char *field)
    {
        // Reads the current row, so select() usually comes before it.
        TMemDataSet *d = frame->FDQuery_YZ;
        return d->Value(d->RecNo(), d->FindField(QString::fromLatin1(field)));
    }

    // The modal windows the list opens next are answered with `result`
    // (done for a dialog) as soon as they show; each one's class name is
    // noted.
    void answerModalsWith(int result)
    {
        // A modal window blocks its caller, so the answer has to come from a timer running in the
        // window's own event loop. The timer is a child of the frame and keeps answering until the
        // frame is destroyed; a second call adds another timer and does not replace the first.
        auto *timer = new QTimer(frame.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, frame.get(), [this, result] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                modals << QString::fromLatin1(d->metaObject()->className());
                // Runs while the window is still open, so a test can read or operate it before it
                // is closed.
                if (onModal)
                    onModal(d);
                d->done(result);
            }
        });
        timer->start();
    }

    // What an operation may change, read afresh as one state: the flags and
    // documents of the orders, the money of the documents and the account,
    // the stock, the backlog and how many rows each table holds.
    QStringList clinicState()
    {
        ReadTransaction read(dm());
        QStringList rows;
        // Money is cast to text so that it is compared digit by digit, and the sorting by the
        // first column lets two results be compared row by row. RDB$DATABASE holds a single row in
        // Firebird, so the last query gives all the counts as one line.
        for (const char *sql : {
                 "SELECT YIZHUJILUSN, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN FROM G_YIZHU_A1 ORDER BY 1",
                 "SELECT SHOUFEIDANJUHAO, CAST(XJ_A2K1 AS VARCHAR(20)), CAST(XJ_A2K2 AS VARCHAR(20)), "
                 "CAST(XJ_A2K3 AS VARCHAR(20)), FUKUAN_A2 FROM G_AE23_A1 ORDER BY 1",
                 "SELECT BINGRENSN, CAST(XJ_K1 AS VARCHAR(20)), CAST(XJ_K2 AS VARCHAR(20)) FROM G_AE22_A1 ORDER BY 1",
                 "SELECT MINGXIJILUSN, SHENGYUSHULIANG FROM G_KC_R2 ORDER BY 1",
                 "SELECT MLSN, KCSL FROM G_3MMX ORDER BY 1",
                 "SELECT (SELECT COUNT(*) FROM G_YIZHU_A2), (SELECT COUNT(*) FROM G_YIZHU_A1T2), "
                 "(SELECT COUNT(*) FROM G_AE23_A2), (SELECT COUNT(*) FROM G_AE23_A1T2), (SELECT COUNT(*) FROM G_AE22_A3), "
                 "(SELECT COUNT(*) FROM G_KC_C1), (SELECT COUNT(*) FROM G_KC_C2), (SELECT COUNT(*) FROM G_DAIBAN_A1) "
                 "FROM RDB$DATABASE",
             }) {
            QSqlQuery q = SqlKit(dm()).OpenQuery(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                // A null becomes an empty cell here, so it looks the same as an empty text.
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
            q.finish();
        }
        return rows;
    }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        // The condition goes into the statement as it is. Both parts are filled in by one arg()
        // call, so a percent sign in the condition is not taken for a placeholder.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    Money balance()
    {
        // Without an account this gives a default Money and does not fail.
        const auto a = dm().ReadPrepaymentAccount(int(patient));
        return a ? a->Balance() : Money();
    }
    // Rights control on with every right but these.
    void withhold(std::initializer_list<int> rights)
    {
        usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        for (int r : rights) {
            // Starts from the right's present record, so only the grant changes; rights not named
            // are left as they are.
            _TQuanXianRecord rec = usd._RightsList.value(r);
            rec.QUANXIANSN = r;
            rec.SHIFOUSHOUQUAN = false;
            usd.AppendRightItem(r, rec);
        }
    }
    // Removes the last captured PDF, so that a file found afterwards must come from a new print.
    void forgetPrint() { QFile::remove(capturePath()); }

    qint64 other = -1, patient = -1;
    TPatientData pd;
    qint64 drug = -1, herb = -1, gauze = -1, service = -1, exam = -1;
    std::unique_ptr<TFrame_YiZhu> frame;
    QStringList shown;             // every message box, "kind: text"
    int answer = mrYes;            // the answer to every question
    QVariantList inputs;           // the answers of the input boxes, in turn
    // One list per box: {{"a", "b"}, {"c"}} answers a box of two fields and then a box of one.
    QList<QStringList> queryAnswers;
    QStringList prompts;           // the prompts of the input boxes asked
    // Filled by input boxes only, while prompts also gets the captions of query boxes. After one
    // of each, prompts has two entries and this has one, so their indexes match only as long as no
    // query box was shown.
    QVariantList initialValues;
    QStringList modals;            // the modal windows opened
    // May stay empty; answerModalsWith() then just closes the windows.
    std::function<void(QDialog *)> onModal;
};
