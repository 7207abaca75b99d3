#pragma once
// The order-writing frame on a fresh clinic database: a doctor, a patient,
// catalogue items, and every dialog answered by the test.

#include "OrderSheetFixture.h"

#include "UFrame_YiZhuShuXie.h"
#include "UOrderSheetWidgets.h"
#include "UPickerDlg.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

class OrderFrameTest : public OrderSheetTest
{
protected:
    void SetUp() override
    {
        OrderSheetTest::SetUp();
        usd.UserName = QStringLiteral("系统管理员");
        patient = addPatient(QStringLiteral("王小明"));
        pd.aac001 = patient;
        pd.aac003 = QStringLiteral("王小明");
        pd.xb = QStringLiteral("男");
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            const char *prefix = kind == TMessageBoxKind::Confirm ? "confirm: "
                : kind == TMessageBoxKind::Error                  ? "error: "
                                                                  : "info: ";
            shown << QString::fromLatin1(prefix) + msg;
            return answer;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            prompts << request.prompt;
            initialValues << request.inivalue;
            if (inputs.isEmpty())
                return mrCancel;
            value = inputs.takeFirst();
            return mrOk;
        });
    }
    void TearDown() override
    {
        frame.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        OrderSheetTest::TearDown();
    }

    // A frame attached to the order (below 1: a new one), shown.
    TFrame_YiZhuShuXie &open(qint64 order = -1, bool browse = false,
                             const QString &member = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan)
    {
        frame = std::make_unique<TFrame_YiZhuShuXie>();
        frame->resize(1080, 600);
        frame->AttachToData(&usd, pd, order, browse, member);
        frame->show();
        return *frame;
    }

    // Types into the search box as a user does: each key pressed and released.
    void type(const QString &text)
    {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(frame->Edit_3MLJianSuo, text);
        } else {
            frame->Edit_3MLJianSuo->insert(text); // an input method hands over whole words
            QTest::keyClick(frame->Edit_3MLJianSuo, Qt::Key_End);
        }
    }
    void key(Qt::Key k) { QTest::keyClick(frame->Edit_3MLJianSuo, k); }

    // The names the search list shows, in its order.
    QStringList listed()
    {
        QStringList names;
        TMemDataSet *d = frame->FDMT_3ML();
        const int mc = d->FindField(QStringLiteral("MC"));
        for (int r = 0; r < d->RecordCount(); ++r)
            names << d->Value(r, mc).toString();
        return names;
    }

    // Words (TagString) of the sheet's rectangles, top to bottom.
    QStringList words()
    {
        QStringList list;
        for (TSheetRectangle *r : frame->SheetRectangles())
            list << TagStringOf(r);
        return list;
    }
    template <class W = QWidget>
    W *control(qint64 lineId, int tag)
    {
        return qobject_cast<W *>(TFrame_YiZhuShuXie::FindChildControlByTag(frame->RowRectangle(lineId), tag));
    }
    const TOrderSheetRow &row(qint64 lineId) { return *frame->FDMT_YZNR().Find(lineId); }
    qint64 lineOf(qint64 mlsn)
    {
        for (const TOrderSheetRow &r : frame->FDMT_YZNR().Rows())
            if (r.MLSN == mlsn)
                return r.MINGXIJILUSN;
        return -1;
    }

    // Adds a catalogue item by searching it and pressing Enter with the amount.
    qint64 enter(TOrderKind kind, const QString &search, int amount, qint64 mlsn)
    {
        switch (kind) {
        case TOrderKind::ZuYao: frame->RadioButton_FenLie_ZuYao->setChecked(true); break;
        case TOrderKind::CaoYao: frame->RadioButton_FenLie_CaoYao->setChecked(true); break;
        case TOrderKind::ZhenLiao: frame->RadioButton_FenLie_ZhenLiao->setChecked(true); break;
        case TOrderKind::JianCha: frame->RadioButton_FenLie_JianCha->setChecked(true); break;
        case TOrderKind::JianYan: frame->RadioButton_FenLie_JianYan->setChecked(true); break;
        default: frame->RadioButton_FenLie_DanYao->setChecked(true); break;
        }
        frame->Edit_3MLJianSuo->clear();
        type(search);
        inputs << amount;
        key(Qt::Key_Return);
        return lineOf(mlsn);
    }

    // Answers the next picker the code under test opens, once it is on the
    // screen: types the search text and picks the first row listed, or
    // cancels it.
    static void answerPicker(const QString &search, bool pick = true)
    {
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, search, pick] {
            auto *dlg = qobject_cast<TPickerDlg *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            if (!search.isEmpty() && dlg->Edit_Query)
                dlg->Edit_Query->setText(search);
            if (pick)
                dlg->DoSelectOK();
            else
                dlg->Button_ExitClick();
        });
        poll->start();
    }

    // The first action of a menu or its submenus with that text.
    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction *inner = menuItem(a->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    // A record-content preset of the operator.
    void addPreset(const QString &kemu, const QString &text)
    {
        const qint64 sn = dm().BingLiNeiRongYuShe_ZengJia(&usd, kemu);
        ASSERT_GT(sn, 0);
        ASSERT_TRUE(dm().BingLiNeiRongYuShe_XiuGai(sn, {}, {}, {}, {}, text));
    }

    // Every row of a SELECT, each as its values joined.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = SqlKit(dm()).OpenQuery(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << values.join(QLatin1Char('|'));
        }
        q.finish();
        return out;
    }

    // Rights control on with only these rights granted.
    void grantOnly(std::initializer_list<int> rights)
    {
        usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        usd.ClearRightList();
        for (int r : {_TQuanXian_Rec::YiZhuShuXieShiTiaoJia, _TQuanXian_Rec::YiZhuShuXieShiHuiYuanJia}) {
            _TQuanXianRecord rec;
            rec.QUANXIANSN = r;
            rec.QUANXIANMINGCHENG = r == _TQuanXian_Rec::YiZhuShuXieShiTiaoJia ? QStringLiteral("医嘱书写时调价")
                                                                               : QStringLiteral("医嘱书写时会员价");
            rec.SHIFOUSHOUQUAN = std::find(rights.begin(), rights.end(), r) != rights.end();
            usd.AppendRightItem(r, rec);
        }
    }

    qint64 patient = -1;
    TPatientData pd;
    std::unique_ptr<TFrame_YiZhuShuXie> frame;
    QStringList shown;       // every message box, "kind: text"
    int answer = mrYes;      // the answer to every question
    QVariantList inputs;     // the answers of the input boxes, in turn
    QStringList prompts;     // the prompts of the input boxes asked
    QVariantList initialValues;
};
