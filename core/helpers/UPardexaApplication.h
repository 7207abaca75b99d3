#pragma once
// The application object. Qt cannot carry a C++ exception through its event
// loop, so every event handler runs behind one guard here: an exception that
// escapes a handler is shown to the user in an error box and the program
// goes on with the next event.

#include <QApplication>

class TPardexaApplication : public QApplication
{
public:
    TPardexaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows what escaped a handler; used by notify and by code that runs
    // outside the event loop (start-up).
    static void ReportEscapedException(std::exception_ptr error);

    // Whether Qt's own Chinese texts (standard buttons such as 确定, 取消)
    // were found and installed.
    bool QtChineseTextsLoaded() const { return m_qtTexts; }

private:
    bool m_qtTexts = false;
};
