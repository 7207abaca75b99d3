/*
 * Builds the launcher's window and acts on its two buttons. The constructor creates the heading,
 * cube, picture and buttons, lays them out in one column and connects the clicks. The start button
 * hands the stored argument zero to ProgramStart; on success the process is replaced and the slot
 * does not return. A missing main program is reported through m_reportError, which tests or
 * callers can replace.
 */
#include "HeaderFooterTemplate.h"

#include "ClinicPicture.h"
#include "ProgramStart.h"
#include "TurningCubeView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Used for the window title and for the error box alike.
const QString Caption = QStringLiteral("TessarineOravel门诊管护系统启动器");
const QString Heading = QStringLiteral("启动TessarineOravel门诊管护系统 for Linux");
const QString MainProgramMissingMessage =
    QStringLiteral("找不到Oravel门诊管护系统程序,请查看当前文件夹有 pardexa 程序!");

} // namespace

// The message box is the reporter until setErrorReporter() is called. The widgets are children of
// the window, so Qt deletes them with it.
THeaderFooterForm::THeaderFooterForm(const QByteArray &argumentZero, QWidget *parent)
    : QWidget(parent)
    , m_argumentZero(argumentZero)
    , m_reportError(&THeaderFooterForm::showErrorMessage)
{
    setObjectName(QStringLiteral("HeaderFooterForm"));
    setWindowTitle(Caption);
    resize(797, 420);

    HeadingLabel = new QLabel(Heading, this);
    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    HeadingLabel->setAlignment(Qt::AlignCenter);
    HeadingLabel->setMinimumHeight(58);
    HeadingLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-size: 22px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d5f86, stop:1 #2f8f9d); }"));

    CubeView = new TurningCubeView(this);
    CubeView->setObjectName(QStringLiteral("CubeView"));
    Picture = new ClinicPicture(this);
    Picture->setObjectName(QStringLiteral("Picture"));

    CornerButton2 = new QPushButton(QStringLiteral("启动软件"), this);
    CornerButton2->setObjectName(QStringLiteral("CornerButton2"));
    CornerButton1 = new QPushButton(QStringLiteral("退出软件"), this);
    CornerButton1->setObjectName(QStringLiteral("CornerButton1"));
    for (QPushButton *button : {CornerButton2, CornerButton1})
        button->setMinimumSize(120, 34);
    CornerButton2->setDefault(true);

    auto *scene = new QHBoxLayout;
    scene->setContentsMargins(16, 12, 16, 4);
    scene->setSpacing(16);
    scene->addWidget(CubeView, 1);
    scene->addWidget(Picture, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 6, 16, 12);
    footer->addStretch();
    footer->addWidget(CornerButton2);
    footer->addWidget(CornerButton1);

    // The column has no margins, so the heading band reaches the window's edges; the scene and the
    // footer bring their own. Only the scene has a stretch, so it takes the spare height.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(HeadingLabel);
    column->addLayout(scene, 1);
    column->addLayout(footer);

    connect(CornerButton2, &QPushButton::clicked, this, &THeaderFooterForm::CornerButton2Click);
    connect(CornerButton1, &QPushButton::clicked, this, &THeaderFooterForm::CornerButton1Click);

    // Relies on the size set by resize() above: for 797 by 420 the centre is (398, 209). Without a
    // screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The reporter must not be empty, since calling an empty std::function throws.
void THeaderFooterForm::setErrorReporter(ErrorReporter reporter)
{
    m_reportError = std::move(reporter);
}

// Static, so that it fits ErrorReporter without a window bound to it. It returns once the user has
// closed the box.
void THeaderFooterForm::showErrorMessage(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, Caption, message, QMessageBox::Ok);
}

// The missing outcome also covers the case where no launcher folder could be worked out, so the
// same message appears then.
void THeaderFooterForm::CornerButton2Click()
{
    // Nothing is remembered between presses: the user may copy the program
    // into the folder after the message and simply press again.
    if (ProgramStart::startMainProgram(m_argumentZero) == ProgramStart::Outcome::MainProgramMissing)
        m_reportError(this, MainProgramMissingMessage);
    // A program that is there but would not start leaves the window as it is.
}

void THeaderFooterForm::CornerButton1Click()
{
    // Ends here and now with status 1, so a script that started the launcher
    // can tell "left without starting" from a window closed normally (0).
    std::exit(1);
}
