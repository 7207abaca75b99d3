#pragma once
// The application object. Qt cannot carry a C++ exception through its event
// loop, so every event handler runs behind one guard here: an exception that
// escapes a handler is shown to the user in an error box and the program
// goes on with the next event. Every key also passes here, so that Enter
// presses a focused button in every window.

#include <QApplication>

class TPardexaApplication : public QApplication
{
public:
    TPardexaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Enter (or the keypad's Enter) on a focused button presses it, as
    // Space does, wherever the button is; true when it did.
    static bool PressFocusedButton(QObject *receiver, QEvent *event);

    // Shows what escaped a handler; used by notify and by code that runs
    // outside the event loop (start-up).
    static void ReportEscapedException(std::exception_ptr error);

    // Whether Qt's own Chinese texts (standard buttons such as 确定, 取消)
    // were found and installed.
    bool QtChineseTextsLoaded() const { return m_qtTexts; }

private:
    bool m_qtTexts = false;
};
