#include "HeaderFooterTemplate.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// Only the launcher's own tests set this variable. It presses one of the
// window's buttons (or closes the window) as soon as the event loop runs, and
// copies every error message to standard error, so that the real program can
// be driven on a machine without a screen. The message box itself still
// appears as usual.
constexpr char TestClickVariable[] = "PARDEXA_LAUNCH_TEST_CLICK";

void arrangeTestClick(THeaderFooterForm &form)
{
    const QByteArray click = qgetenv(TestClickVariable);
    if (click.isEmpty())
        return;

    form.setErrorReporter([](QWidget *parent, const QString &message) {
        std::fprintf(stderr, "error message: %s\n", message.toUtf8().constData());
        std::fflush(stderr);
        THeaderFooterForm::showErrorMessage(parent, message);
    });

    QTimer::singleShot(0, &form, [&form, click] {
        if (click == "start")
            form.CornerButton2->click();
        else if (click == "quit")
            form.CornerButton1->click();
        else if (click == "close")
            form.close();
        // Tells the test the handler came back, i.e. the launcher is still there.
        std::fprintf(stderr, "test click handled: %s\n", click.constData());
        std::fflush(stderr);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Argument zero is kept as the launcher was started. Qt's own notion of
    // the program's folder resolves symbolic links, which would make a
    // launcher started through a link look in the link target's folder.
    const QByteArray argumentZero = (argc > 0 && argv[0]) ? QByteArray(argv[0]) : QByteArray();

    QApplication application(argc, argv);
    THeaderFooterForm form(argumentZero);
    form.show();
    arrangeTestClick(form);
    return application.exec();
}
