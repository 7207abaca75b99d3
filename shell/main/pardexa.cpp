// Program entry: the application, then the modules and the main window in
// their fixed order, then the event loop.
#include "UGloResourceString.h"
#include "UPardexaApplication.h"
#include "UProgramStart.h"

#ifdef PARDEXA_TEST_ANSWERS_HOOK
#include "ULoginFrm.h"
#include "UMainFrm.h"
#include "UjzqFunPack.h"

#include <QTimer>

#include <cstdio>

namespace {

// Built only into the copy of the program that the tests start (never into
// the program a clinic runs). With PARDEXA_TEST_ANSWERS set to "cancel-login"
// every message box is answered with OK (and its text copied to standard
// error) and the login window is cancelled as soon as it shows, so the start
// can be driven on a machine without a screen.
void arrangeTestAnswers()
{
    if (qgetenv("PARDEXA_TEST_ANSWERS") != "cancel-login")
        return;
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &msg) {
        std::fprintf(stderr, "message: %s\n", msg.toUtf8().constData());
        return mrOk;
    });
    TMainFrm::SetLoginDialogRunner([](TMainFrm *owner) {
        auto *login = new TLoginFrm(owner);
        QTimer::singleShot(0, login, [login] {
            std::fprintf(stderr, "login window shown\n");
            std::fflush(stderr);
            login->Button_CancelClick();
        });
        return login->exec();
    });
}

} // namespace
#endif

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    app.setApplicationDisplayName(_GLOBAL_IDS_OEM_ProductName);
#ifdef PARDEXA_TEST_ANSWERS_HOOK
    arrangeTestAnswers();
#endif
    TProgramModules::RegisterFeatureWindows();
    TProgramModules modules;
    return app.exec();
}
