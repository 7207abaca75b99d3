/*
 * Swaps the process-wide Qt message handler for its own from construction to destruction and
 * collects the lines of one category. Qt takes a plain function as handler, so the lines, their
 * mutex and the previous handler are static and all instances share them: let one capture live at
 * a time. Taken() empties the list, so a second call returns just what was logged since.
 */
#pragma once
// Catches what the data layer logs to "pardexa.data" while it lives (the
// other categories go on to the handler that was installed before).

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

class DataLogCapture
{
public:
    DataLogCapture()
    {
        Lines().clear();
        s_previous = qInstallMessageHandler(&DataLogCapture::handle);
    }
    ~DataLogCapture() { qInstallMessageHandler(s_previous); }
    DataLogCapture(const DataLogCapture &) = delete;
    DataLogCapture &operator=(const DataLogCapture &) = delete;

    QStringList Taken()
    {
        QMutexLocker lock(&Mutex());
        const QStringList lines = Lines();
        Lines().clear();
        return lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // A context may carry no category, hence the null check first.
        if (context.category && qstrcmp(context.category, "pardexa.data") == 0) {
            QMutexLocker lock(&Mutex());
            Lines() << message;
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }
    static QMutex &Mutex()
    {
        static QMutex mutex;
        return mutex;
    }
    static inline QtMessageHandler s_previous = nullptr;
};
