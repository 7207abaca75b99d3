#pragma once
// The stock views and registers on a fresh clinic database: items made to
// measure, stock-ins and stock-outs at chosen moments, every message box
// answered by the test, the real pickers answered as a user would, and the
// rows a result shows read by item.

#include "StockFixture.h"
#include "UControlEffects.h"
#include "UFrame_3MLJianSuo.h"
#include "UPeriodQueryKit.h"
#include "UPickerDlg.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QInputMethodEvent>
#include <QTest>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// Picks the first item the typed text finds in a window's picker panel, as
// Enter in the panel does; the text arrives whole, as an input method
// commits it.
inline void PickInPanel(TFrame_3MLJianSuo *panel, const QString &text)
{
    panel->Edit_3MLJianSuo->clear();
    panel->Edit_3MLJianSuo->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(panel->Edit_3MLJianSuo, &commit);
    QCoreApplication::processEvents(); // the panel filters once the text is in
    QTest::keyClick(panel->Edit_3MLJianSuo, Qt::Key_Return);
}

class StockViewTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            const char *prefix = kind == TMessageBoxKind::Confirm ? "confirm: "
                : kind == TMessageBoxKind::Error                  ? "error: "
                                                                  : "info: ";
            shown << QString::fromLatin1(prefix) + msg;
            return answer;
        });
        now = scalar(QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE")).toDateTime();
        today = now.date();
    }
    void TearDown() override
    {
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
        QueryKit::SetWorkstationClock(nullptr);
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        StockTest::TearDown();
    }

    template <class Window>
    Window &open()
    {
        auto *w = new Window(nullptr, &usd);
        windows << w;
        w->show();
        return *w;
    }

    // An item of the class with its low-stock threshold and catalogue prices.
    qint64 item(const QString &name, const QString &cls = _dbFieldValue_3MDLB_XiYao, int threshold = 0)
    {
        const qint64 mlsn = newItem(name, cls);
        exec(QStringLiteral("UPDATE G_3MMX SET YPSLBJ = %1, JSM = '%2' WHERE MLSN = %3")
                 .arg(threshold)
                 .arg(TjzqFunPack::jzqGetHZPinYin(name))
                 .arg(mlsn));
        return mlsn;
    }

    // A stock-in line with its own cost and selling prices.
    _PinMuRuKuMingXiRec line(qint64 mlsn, int quantity, const char *cost, const char *selling,
                             const QDate &expiry = QDate(2030, 1, 1))
    {
        _PinMuRuKuMingXiRec l = stockInLine(mlsn, quantity, expiry);
        l.JJ_now = *Money::parse(QString::fromLatin1(cost));
        l.SJ_now = *Money::parse(QString::fromLatin1(selling));
        return l;
    }

    // Posts a stock-in document at the moment, from the supplier; its number.
    qint64 stockInAt(const QVector<_PinMuRuKuMingXiRec> &lines, const QDateTime &at, qint64 supplier = 7)
    {
        const qint64 djh = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        EXPECT_TRUE(dm().WuPinRuKu_DengJi(&usd, djh, supplier, _dbFieldValue_RuKuDanLeiXing_PuTongRuKu, at, lines));
        return djh;
    }

    // Issues the quantity of the item and dates its document at the moment;
    // the document's number.
    qint64 stockOutAt(qint64 mlsn, int quantity, const QDateTime &at)
    {
        TWuPinChuKuDict dict;
        dict.insert(1, request(mlsn, quantity));
        EXPECT_TRUE(sell(dict)) << "stock-out of item " << mlsn;
        const qint64 document = dict.isEmpty() ? -1 : dict.value(dict.keys().first()).FH_ChuKuDanJuHao;
        exec(QStringLiteral("UPDATE G_KC_C1 SET HUAJIASHIJIAN = '%1' WHERE CHUKUDANJUHAO = %2")
                 .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                 .arg(document));
        return document;
    }

    qint64 supplier(const QString &name)
    {
        exec(QStringLiteral("INSERT INTO G_GONGHUOSHANG (MINGCHENG, ISLOCKED, JSM, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
                            "VALUES ('%1', FALSE, 'GYS', LOCALTIMESTAMP, FALSE)")
                 .arg(QString(name).replace(QLatin1Char('\''), QLatin1String("''"))));
        return scalar(QStringLiteral("SELECT MAX(GONGHUOSHANGSN) FROM G_GONGHUOSHANG WHERE GONGHUOSHANGSN < 510100009"))
            .toLongLong();
    }

    QDateTime daysAgo(int days, const QTime &at = QTime(10, 0)) const { return QDateTime(today.addDays(-days), at); }

    // The rows of a result that belong to an item.
    static QList<int> rowsOf(const TQueryResult *r, qint64 mlsn)
    {
        QList<int> rows;
        const int f = r->DataSet->FindField(QStringLiteral("MLSN"));
        for (int row = 0; row < r->DataSet->RecordCount(); ++row)
            if (r->DataSet->Value(row, f).toLongLong() == mlsn)
                rows << row;
        return rows;
    }
    // What the grid shows of a field in the item's first row; "-" when the
    // result has no row of the item.
    static QString shownOf(const TQueryResult *r, qint64 mlsn, const char *field)
    {
        const QList<int> rows = rowsOf(r, mlsn);
        return rows.isEmpty() ? QStringLiteral("-")
                              : r->DataSet->DisplayText(rows.first(), r->DataSet->FindField(QString::fromLatin1(field)));
    }
    static QStringList column(const TQueryResult *r, const char *field)
    {
        QStringList out;
        const int f = r->DataSet->FindField(QString::fromLatin1(field));
        for (int row = 0; row < r->DataSet->RecordCount(); ++row)
            out << r->DataSet->DisplayText(row, f);
        return out;
    }

    // Answers the next picker once it shows: searches the text and picks the
    // first row, or cancels it.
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
            if (!pick) {
                dlg->Button_ExitClick();
                return;
            }
            if (dlg->Edit_Query)
                dlg->Edit_Query->setText(search);
            dlg->DoSelectOK();
        });
        poll->start();
    }

    // The text of the balloon a window shows, empty when none is open, and
    // the control it points at.
    static QString balloonText(QWidget *container)
    {
        auto *balloon = container->findChild<TCalloutBalloon *>();
        if (!balloon || balloon->isHidden())
            return QString();
        auto *label = balloon->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
    static QWidget *balloonTarget(QWidget *container)
    {
        auto *balloon = container->findChild<TCalloutBalloon *>();
        return balloon && !balloon->isHidden() ? balloon->PlacementTarget() : nullptr;
    }

    // Makes every later insert into the table fail once it holds n rows more,
    // as a database that refuses a write in the middle of a list would.
    void refuseInsertAfter(const QString &table, int rowsAllowed)
    {
        exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
        exec(QStringLiteral("CREATE SEQUENCE SEQ_TEST_INSERTS"));
        exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR %1 BEFORE INSERT AS BEGIN "
                            "IF (NEXT VALUE FOR SEQ_TEST_INSERTS > %2) THEN EXCEPTION E_TEST_REFUSED; END")
                 .arg(table)
                 .arg(rowsAllowed));
    }

    QDateTime now;
    QDate today;
    QStringList shown;  // every message box, "kind: text"
    int answer = mrYes; // the answer to every box
    QList<QPointer<QWidget>> windows;
};
