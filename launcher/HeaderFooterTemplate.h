#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class ClinicPicture;
class TurningCubeView;

// The launcher's one window: a heading, the ornament and two buttons, one to
// start the main program and one to leave.
class THeaderFooterForm : public QWidget
{
    Q_OBJECT

public:
    // Shows an error to the user; replaceable so the message can be watched.
    using ErrorReporter = std::function<void(QWidget *parent, const QString &message)>;

    // argumentZero: the launcher's own argument zero, exactly as it was given.
    explicit THeaderFooterForm(const QByteArray &argumentZero, QWidget *parent = nullptr);

    void setErrorReporter(ErrorReporter reporter);
    static void showErrorMessage(QWidget *parent, const QString &message);

    QLabel *HeadingLabel;
    TurningCubeView *CubeView;
    ClinicPicture *Picture;
    QPushButton *CornerButton2;
    QPushButton *CornerButton1;

public slots:
    void CornerButton2Click();
    void CornerButton1Click();

private:
    QByteArray m_argumentZero;
    ErrorReporter m_reportError;
};
