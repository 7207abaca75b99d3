#pragma once
// A first attachment to the clinic database, made on a worker thread while
// the program goes on building its windows. The first attachment of a
// process is the slow one: the embedded engine is loaded and linked, it
// searches for its Unicode library, and the database file is opened. Once
// that is done, the connection the program keeps attaches in a few
// milliseconds; this attachment is then let go.

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

class TAttachAhead
{
public:
    // Starts attaching at once through the Firebird client already loaded
    // into the process; does nothing when none is. A failure is kept quiet:
    // the real connection meets it again and reports it.
    TAttachAhead(const QByteArray &database, const QByteArray &user, const QByteArray &password,
                 const QByteArray &charset);
    // Lets the attachment go (once it is made) and waits for the worker.
    ~TAttachAhead();
    TAttachAhead(const TAttachAhead &) = delete;
    TAttachAhead &operator=(const TAttachAhead &) = delete;

    // Waits until the attempt has ended; true when it attached.
    bool WaitAttached();

private:
    void run(QByteArray database, QByteArray parameters);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_attached = false;
    bool m_release = false;
    std::thread m_worker;
};
