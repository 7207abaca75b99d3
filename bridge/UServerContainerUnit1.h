#pragma once
// The bridge server: a TCP listener (port 50882) that serves every app
// connection on a thread of its own, checks each app's user name and password
// before anything else, and hands the method calls to one worker thread,
// which runs them one at a time on the one methods object and its database.
// It exists only while the bridge window is open, and listens only between
// Start and Stop.

#include "UBridgeCredentials.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>
#include <functional>
#include <memory>

class QThread;
class QTcpServer;
class TBridgeConnection;
class TBridgeDatabase;
class TBridgeWorker;
struct TMethodReply;

// The transport's settings.
struct TDSTCPServerTransport {
    quint16 Port = 50882;
    // Where the listener binds: every address of the workstation (tests bind
    // 127.0.0.1).
    QHostAddress BindAddress = QHostAddress::Any;
    QString FilterId = QStringLiteral("ZLibCompression");
    int CompressMoreThan = 1024;
    // Connections served at once; more are closed at once.
    int MaxConnections = 64;
    // An app has this long to connect and present its credentials.
    int AuthenticationDeadlineMs = 30000;
};

// Repeated refusals from one address slow that address down: from the
// second failure on, each further attempt waits before its credentials are
// looked at, twice as long each time up to a limit, so that guessing cannot
// go faster by giving up early on a slow answer. A success or a quiet
// quarter of an hour forgets the failures.
class TBridgeFailureDelays
{
public:
    int BaseDelayMs = 1000;
    int MaxDelayMs = 30000;
    qint64 ForgetAfterMs = 15 * 60 * 1000;

    int DelayFor(const QString &address);
    void Failed(const QString &address);
    void Succeeded(const QString &address);
    // Waits the address's delay on the calling thread; Interrupt ends every
    // wait (the server stops).
    void Wait(const QString &address);
    void Interrupt();
    void Resume();

private:
    struct Record {
        int failures = 0;
        qint64 lastMs = 0;
    };
    void forgetOld(qint64 nowMs);

    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_interrupted = false;
    QHash<QString, Record> m_records;
    QElapsedTimer m_clock;
};

class TServerContainer1 : public QObject
{
    Q_OBJECT
public:
    // Makes the methods' database on the worker thread, when the server
    // first starts (the bridge's data class with its own connection); a
    // failure raises EPardexaError with the reason.
    using TDatabaseFactory = std::function<std::unique_ptr<TBridgeDatabase>()>;

    TServerContainer1(QObject *Owner, TDatabaseFactory databaseFactory);
    ~TServerContainer1() override;

    TDSTCPServerTransport DSTCPServerTransport1;
    TBridgeFailureDelays FailureDelays;

    // Starts listening (a running server is stopped first); the methods'
    // database is made first if there is none yet. A failure (the database
    // cannot be opened, the port is taken) raises EPardexaError with its
    // reason; the server is then stopped.
    void Start();
    // Closes the listener and every app connection.
    void Stop();
    bool Started() const;
    // The port listened on (the transport's, or the one chosen for port 0).
    quint16 ListeningPort() const;
    int ConnectionCount() const;

    // The authentication handler the transport calls for each app: valid only
    // for the exact user name and password; the role "SYSTEM" when valid.
    // Protocol and context are not looked at.
    void DSAuthenticationManager1UserAuthenticate(QObject *Sender, const QString &Protocol, const QString &Context,
                                                  const QString &User, const QString &Password, bool &valid,
                                                  QStringList &UserRoles);

    // The credentials in force; read from the workstation settings when the
    // container is made, replaced here when the operator changes them.
    void SetCredentials(const TBridgeCredentials &credentials);
    TBridgeCredentials Credentials() const;

    // For the connections (their threads): checks an app's credentials
    // after the address's delay, and runs one call on the worker.
    bool AuthenticateApp(const QString &address, const QString &user, const QString &password,
                         const QString &protocol);
    TMethodReply CallMethod(int method, const QByteArray &row, const QString &peer);

signals:
    // A connection ended (its thread has finished).
    void ConnectionClosed();

private:
    // Makes the methods' database on the worker if there is none; whether
    // there is one now, and why not.
    bool makeDatabase(QString &reason);
    void acceptConnection(qintptr descriptor);
    void connectionFinished(QThread *thread);

    TDatabaseFactory m_databaseFactory;
    QThread *m_workerThread = nullptr;
    TBridgeWorker *m_worker = nullptr;
    QTcpServer *m_listener = nullptr;
    struct Connection {
        QThread *thread;
        TBridgeConnection *connection;
    };
    QVector<Connection> m_connections;
    mutable QMutex m_credentialsMutex;
    TBridgeCredentials m_credentials;
};
