#pragma once
// The stock keeper's windows on a fresh clinic database: the first
// administrator logged in, catalogue items made to measure, every dialog
// answered by the test, and reads of what the database holds.

#include "TestProgramFolder.h"
#include "UControlEffects.h"
#include "UGloResourceString.h"
#include "UFrame_3MLJianSuo.h"
#include "UMainDataModule.h"
#include "USqlKit.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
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

class InventoryTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        usd.UserName = QStringLiteral("系统管理员");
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
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }

    // A catalogue item; its MLSN.
    qint64 addItem(const QString &name, const QString &lb3mdlb = _dbFieldValue_3MDLB_XiYao, const QString &jsm = QString(),
                   bool delisted = false, const QString &gg = QStringLiteral("10mg*20"))
    {
        _T3MLRec rec;
        rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
        rec.LB_3MDLB = lb3mdlb;
        rec.MC = name;
        rec.GG = gg;
        rec.DW = QStringLiteral("盒");
        rec.JSM = jsm;
        rec.DJ_JJ = Money::fromInt(2);
        rec.DJ_SJ = Money::fromInt(3);
        rec.YBLB = _dbFieldValue_3DICT_Insure_A;
        rec.ISLOCKED = delisted;
        rec.MRYL = 1;
        EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec)) << name.toStdString();
        return rec.MLSN;
    }

    // A column of one row, read on the test's connection.
    QVariant column(const QString &table, const QString &col, const QString &where)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(col, table, where));
    }
    int count(const QString &table, const QString &where = QStringLiteral("TRUE"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    // A text as a literal of a test's own statement.
    static QString quoted(QString text) { return text.replace(QLatin1Char('\''), QLatin1String("''")); }

    // Types into an edit as a user does: each key pressed and released;
    // text beyond ASCII arrives whole, as an input method commits it.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(edit, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        QCoreApplication::processEvents(); // what the commit started, at once
    }

    // The boxes of the writes that failed, each with the reason beneath
    // "操作失败!" as the data layer left it (an empty reason: none known).
    static QStringList failures(const QStringList &boxes)
    {
        const QString head = QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai;
        QStringList reasons;
        for (const QString &box : boxes) {
            if (!box.startsWith(head))
                continue;
            QString reason = box.mid(head.size());
            if (reason.startsWith(QLatin1String("\r\n")))
                reason.remove(0, 2);
            reasons << reason;
        }
        return reasons;
    }
    // The reason the test's refusing trigger gives.
    static bool refusedByTheTest(const QString &reason) { return reason.contains(QLatin1String("refused by the test")); }

    // The text of the balloon a window shows, empty when none is open.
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

    // Makes every later statement of the kind on the table fail in the
    // database, as a lost write would.
    void refuse(const QString &kind, const QString &table)
    {
        exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
        exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_TEST_REFUSED; END")
                 .arg(table, kind));
    }

    TmyUserSecurityData usd;
    QStringList shown;         // every message box, "kind: text"
    int answer = mrYes;        // the answer to every box
    QStringList prompts;       // every input box's prompt
    QVariantList initialValues;
    QVariantList inputs;       // what the input boxes answer, in turn (none left: cancel)
};

// A window that picks its item with the picker panel, shown, and freed
// after the test.
template <class Window>
class PickingWindowTest : public InventoryTest
{
protected:
    void TearDown() override
    {
        delete frm.data();
        InventoryTest::TearDown();
    }
    Window &open()
    {
        frm = new Window(nullptr, &usd);
        frm->show();
        return *frm;
    }
    // Picks the first item the typed text finds, as Enter in the panel does.
    void pick(const QString &text)
    {
        QLineEdit *edit = frm->Frame_3MLJianSuo->Edit_3MLJianSuo;
        edit->clear();
        type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QPointer<Window> frm;
};
