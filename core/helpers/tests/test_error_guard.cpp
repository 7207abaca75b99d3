/*
 * Runs real events, message boxes and button texts against the running application object. A
 * dialog responder takes the place of the user: it receives the kind and text of a box and returns
 * the answer, so no window waits for a click. It is global state and has to be cleared before a
 * test ends.
 */
#include "UPardexaApplication.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {
struct Recorded {
    TMessageBoxKind kind;
    QString msg;
};
} // namespace

TEST(ErrorGuard, ExceptionEscapingAHandlerIsShownAndTheLoopGoesOn)
{
    // The loop below must belong to this application class, as the two exceptions are thrown out
    // of timer handlers.
    ASSERT_NE(dynamic_cast<TPardexaApplication *>(qApp), nullptr);
    QList<Recorded> shown;
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind kind, const QString &msg) {
        shown.append({kind, msg});
        return mrOk;
    });

    bool afterwards = false;
    QTimer::singleShot(0, qApp, [] { throw EPardexaError(QStringLiteral("库存不足")); });
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("plain"); });
    QTimer::singleShot(5, qApp, [&] {
        afterwards = true;
        // Reached only if the loop survives both exceptions, so exec() returning this way is part
        // of the proof.
        qApp->quit();
    });
    qApp->exec();
    // The responder refers to the local list, so it must be removed before the list goes out of
    // scope.
    TjzqFunPack::SetDialogResponder(nullptr);

    EXPECT_TRUE(afterwards);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, TMessageBoxKind::Error);
    EXPECT_EQ(shown[0].msg, QStringLiteral("库存不足"));
    EXPECT_EQ(shown[1].msg, QStringLiteral("plain"));
}

TEST(MessageBoxes, ConfirmPassesTheAnswerToTheCloseProcedure)
{
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind kind, const QString &) {
        return kind == TMessageBoxKind::Confirm ? mrYes : mrOk;
    });
    // Starts at a value other than mrYes, so the check shows that the close procedure ran.
    int answer = 0;
    TjzqFunPack::MessageBox_Confirm(QStringLiteral("确认删除?"), [&](int r) { answer = r; });
    TjzqFunPack::SetDialogResponder(nullptr);
    EXPECT_EQ(answer, mrYes);
}

TEST(QtTexts, StandardButtonsReadInChinese)
{
    auto *app = dynamic_cast<TPardexaApplication *>(qApp);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->QtChineseTextsLoaded())
        << "Qt's Chinese translations are missing: install the Debian package qt6-translations-l10n";
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // The translated text can carry a shortcut mark and letter, so the mark is removed and just
    // the first character compared.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("是"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("否"));
}
