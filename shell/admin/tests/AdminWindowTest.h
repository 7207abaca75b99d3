#pragma once
// Fixture of the administration window tests: a fresh clinic database, the
// first administrator logged in, and every dialog answered by the test.

#include "TestProgramFolder.h"

#include "UAdminWidgets.h"
#include "UControlEffects.h"
#include "UjzqFunPack.h"

#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

class AdminWindowTest : public FreshDatabaseTest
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
        TPictureOpenDialog::SetResponder([this](const QString &title, const QString &filter) {
            openDialogs << title + QLatin1Char('|') + filter;
            return chosenFile;
        });
    }
    void TearDown() override
    {
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        TPictureOpenDialog::SetResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }

    // The text of the balloon a window shows, empty when none is open.
    static QString balloonText(QWidget *container)
    {
        auto *balloon = container->findChild<TCalloutBalloon *>();
        if (!balloon || balloon->isHidden())
            return QString();
        auto *label = balloon->findChild<QLabel *>();
        return label ? label->text() : QString();
    }

    // Makes every later UPDATE of the table fail in the database, as a lost
    // write would.
    void refuseUpdatesOf(const QString &table)
    {
        exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
        exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR %1 BEFORE UPDATE AS BEGIN "
                            "EXCEPTION E_TEST_REFUSED; END")
                 .arg(table));
    }

    TmyUserSecurityData usd;
    QStringList shown;       // every message box, "kind: text"
    int answer = mrNo;       // the answer to every question
    QStringList openDialogs; // every picture open dialog, "title|filter"
    QString chosenFile;      // the file every open dialog answers (empty: cancel)
};
