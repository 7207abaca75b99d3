#pragma once
// A print scheduler of the test's own: cupsd run as a child process of the
// test with a configuration folder of its own, listening on 127.0.0.1 at a
// free port, its queues printing into files through a small backend of
// ours. The test process talks to it alone (CUPS_SERVER), so no print ever
// reaches a printer of the machine. The process is stopped by its own id
// when the object goes.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateCupsServer
{
public:
    // Starts the scheduler with these queues, the first the default one.
    // A missing tool fails the test and names the Debian package.
    explicit PrivateCupsServer(const QStringList &queues);
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer &) = delete;
    PrivateCupsServer &operator=(const PrivateCupsServer &) = delete;

    bool Started() const { return m_started; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    bool AddQueue(const QString &name);
    bool RemoveQueue(const QString &name);
    bool SetDefault(const QString &name);

    // The files of the jobs a queue printed, oldest first.
    QStringList Jobs(const QString &queue) const;
    // Waits until the queue has printed that many jobs.
    bool WaitForJobs(const QString &queue, int count, int timeoutMs = 30000) const;

private:
    bool admin(const QStringList &args);
    QTemporaryDir m_root;
    QProcess m_cupsd;
    int m_port = 0;
    bool m_started = false;
};
