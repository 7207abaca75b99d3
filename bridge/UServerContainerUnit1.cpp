/*
 * Runs the bridge's TCP server, with one thread per app connection and a single worker thread that
 * makes all database calls. Start has the worker make the database and then listens; each accepted
 * descriptor goes to a connection object that feeds the socket's bytes to a session and writes
 * back what it produces. The session's hooks lead back into the container, to check credentials
 * with a growing delay per address after failures, and to run a method on the worker while the
 * connection thread blocks. Stop closes the listener first, then cuts waits short and joins every
 * connection thread.
 */
#include "UServerContainerUnit1.h"

#include "UBridgeDispatch.h"
#include "UBridgeLog.h"
#include "UBridgeSession.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "UServerMethodsUnit1.h"
#include "UTextFormat.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

// ---------------------------------------------------------------------------
// Failure delays

namespace {
// Upper bound for the failure table: once it is full, a new address pushes out the one whose last
// failure is oldest.
constexpr int kMaxAddressesRemembered = 4096;
}

// Expects m_mutex to be held by the caller. A record goes once its last failure is more than
// ForgetAfterMs old, so each new failure prolongs the memory of the earlier ones.
void TBridgeFailureDelays::forgetOld(qint64 nowMs)
{
    for (auto it = m_records.begin(); it != m_records.end();)
        it = nowMs - it->lastMs > ForgetAfterMs ? m_records.erase(it) : std::next(it);
}

// Takes the mutex itself and gives it back on return, so it must not be called with m_mutex held.
// An address without a record gets no delay, and asking does not create one.
int TBridgeFailureDelays::DelayFor(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    if (!m_clock.isValid())
        m_clock.start();
    forgetOld(m_clock.elapsed());
    const int failures = m_records.value(address).failures;
    if (failures <= 0)
        return 0;
    // Doubles with each failure: the first gives BaseDelayMs, the third shifts by 2 and gives four
    // times that. The shift stops at 20 and is done in 64 bits, so a long run of failures cannot
    // overflow before the cap is applied.
    qint64 delay = qint64(BaseDelayMs) << qMin(failures - 1, 20);
    return int(qMin<qint64>(delay, MaxDelayMs));
}

void TBridgeFailureDelays::Failed(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 now = m_clock.elapsed();
    // Only an address not yet in the table needs room. One already listed is counted further even
    // when the table is full.
    if (!m_records.contains(address) && m_records.size() >= kMaxAddressesRemembered) {
        auto oldest = m_records.begin();
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if (it->lastMs < oldest->lastMs)
                oldest = it;
        m_records.erase(oldest);
    }
    Record &r = m_records[address];
    ++r.failures;
    r.lastMs = now;
}

void TBridgeFailureDelays::Succeeded(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    m_records.remove(address);
}

// Blocks the calling thread for the delay the address has earned, or until Interrupt. The delay is
// fixed on entry; failures counted meanwhile do not lengthen it.
void TBridgeFailureDelays::Wait(const QString &address)
{
    const int delay = DelayFor(address);
    if (delay <= 0)
        return;
    // Taken only after DelayFor has released it. The wait condition lets go of the mutex while it
    // sleeps, so other addresses can be handled and Interrupt can set its flag; the loop looks at
    // flag and time again after each wake.
    QMutexLocker lock(&m_mutex);
    QElapsedTimer waited;
    waited.start();
    while (!m_interrupted && waited.elapsed() < delay)
        m_wake.wait(&m_mutex, QDeadlineTimer(delay - waited.elapsed()));
}

// The flag stays set until Resume, so waits that begin in between also return at once and not just
// those already asleep.
void TBridgeFailureDelays::Interrupt()
{
    QMutexLocker lock(&m_mutex);
    m_interrupted = true;
    m_wake.wakeAll();
}

void TBridgeFailureDelays::Resume()
{
    QMutexLocker lock(&m_mutex);
    m_interrupted = false;
}

// ---------------------------------------------------------------------------
// The worker: the one methods object and its database, one call at a time.

class TBridgeWorker : public QObject
{
public:
    // The order matters: methods refers to the database and dispatcher to methods, so they are
    // made in this order and released in reverse.
    std::unique_ptr<TBridgeDatabase> database;
    std::unique_ptr<TServerMethods1> methods;
    std::unique_ptr<TBridgeDispatcher> dispatcher;
    QString unavailable; // why the database could not be made

    // Must run on the worker thread, which is what keeps calls one at a time. Without a dispatcher
    // the reply carries the reason the database is lacking instead of a result.
    TMethodReply call(int method, const QByteArray &row, const QString &peer)
    {
        if (!dispatcher) {
            TMethodReply reply;
            reply.ErrorMessage = unavailable;
            return reply;
        }
        return dispatcher->Call(method, row, peer);
    }
};

// ---------------------------------------------------------------------------
// The listener

class TBridgeListener : public QTcpServer
{
public:
    std::function<void(qintptr)> OnIncoming;

protected:
    // Passes on the bare descriptor instead of letting QTcpServer build a socket here, because the
    // socket has to be created on the connection's own thread. OnIncoming must be set before
    // listening begins.
    void incomingConnection(qintptr descriptor) override { OnIncoming(descriptor); }
};

// ---------------------------------------------------------------------------
// One app connection, living on a thread of its own.

class TBridgeConnection : public QObject
{
    Q_OBJECT
public:
    // Only stores its arguments, since it still runs on the container's thread. The socket and
    // session are made in start, after the move to the new thread.
    TBridgeConnection(TServerContainer1 *container, qintptr descriptor, int deadlineMs)
        : m_container(container), m_descriptor(descriptor), m_deadlineMs(deadlineMs)
    {
    }

signals:
    void finished();

public slots:
    void start()
    {
        m_socket = new QTcpSocket(this);
        // On failure the socket has not taken over the descriptor, so it is closed by hand.
        if (!m_socket->setSocketDescriptor(m_descriptor)) {
            ::close(int(m_descriptor));
            finish();
            return;
        }
        m_address = m_socket->peerAddress().toString();
        m_peer = m_address + QLatin1Char(':') + QString::number(m_socket->peerPort());
        qCInfo(lcBridge).noquote() << "connection from" << m_peer;
        // The hooks capture copies of the container pointer and the address texts, not this
        // object, and are called on this connection's thread. Authentication gets the address
        // without the port, so reconnecting from another port keeps the failure count.
        TBridgeSessionHooks hooks;
        TServerContainer1 *container = m_container;
        const QString address = m_address;
        const QString peer = m_peer;
        hooks.Authenticate = [container, address](const QString &user, const QString &password, const QString &protocol) {
            return container->AuthenticateApp(address, user, password, protocol);
        };
        hooks.Call = [container, peer](int method, const QByteArray &row) {
            return container->CallMethod(method, row, peer);
        };
        m_session = std::make_unique<TBridgeSession>(m_peer, hooks);
        connect(m_socket, &QTcpSocket::readyRead, this, &TBridgeConnection::read);
        connect(m_socket, &QTcpSocket::disconnected, this, &TBridgeConnection::finish);
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                finish();
        });
        // An app that does not get through the handshake and its credentials
        // in time is let go.
        QTimer::singleShot(m_deadlineMs, this, [this] {
            // The timer may fire after finish has already released the session, hence the test for
            // it first.
            if (m_session && !m_session->Authenticated() && !m_done) {
                qCInfo(lcBridge).noquote() << "closing" << m_peer << "no credentials in time";
                shutdown();
            }
        });
        read(); // bytes that came with the connection
    }

    // Aborting can emit disconnected and so run finish before the call below; m_done makes the
    // second run do nothing.
    void shutdown()
    {
        if (m_socket)
            m_socket->abort();
        finish();
    }

private:
    void read()
    {
        if (m_done || !m_socket)
            return;
        const QByteArray bytes = m_socket->readAll();
        if (!bytes.isEmpty())
            m_session->Receive(bytes);
        if (m_session->HasOutput())
            m_socket->write(m_session->TakeOutput());
        // disconnectFromHost can run finish directly through the disconnected signal, which clears
        // m_socket and releases the session. Neither may be used after it without a check.
        if (m_session->Closing()) {
            disconnect(m_socket, &QTcpSocket::readyRead, this, &TBridgeConnection::read);
            m_socket->disconnectFromHost(); // after the bytes written so far
            // With nothing left to write it has closed already (and said so).
            if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
                finish();
        }
    }

    // Every way a connection ends comes through here, and only the first has an effect, so
    // finished is emitted once. The socket is deleted later because this may be running inside one
    // of its own signals.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->deleteLater();
            m_socket = nullptr;
        }
        m_session.reset();
        emit finished();
    }

    TServerContainer1 *m_container;
    qintptr m_descriptor;
    int m_deadlineMs;
    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<TBridgeSession> m_session;
    QString m_address;
    QString m_peer;
    bool m_done = false;
};

// ---------------------------------------------------------------------------
// The container

TServerContainer1::TServerContainer1(QObject *Owner, TDatabaseFactory databaseFactory)
    : QObject(Owner), m_databaseFactory(std::move(databaseFactory))
{
    setObjectName(QStringLiteral("ServerContainer1"));
    m_credentials = ReadBridgeCredentials(IniCfgDataModule);
    // The one methods object and its database live on the worker thread;
    // they are made when the server first starts.
    m_workerThread = new QThread;
    m_workerThread->setObjectName(QStringLiteral("bridge worker"));
    m_worker = new TBridgeWorker;
    m_worker->moveToThread(m_workerThread);
    m_workerThread->start();
}

// Runs the factory on the worker thread and waits for it, which is why the lambda may write to the
// caller's locals by reference. An existing database is kept; after a failure the next Start tries
// again. Calling this from the worker thread itself would deadlock.
bool TServerContainer1::makeDatabase(QString &reason)
{
    TBridgeWorker *worker = m_worker;
    TDatabaseFactory factory = m_databaseFactory;
    bool ready = false;
    QMetaObject::invokeMethod(
        m_worker,
        [worker, factory, &ready, &reason] {
            if (!worker->dispatcher) {
                worker->unavailable.clear();
                try {
                    worker->database = factory ? factory() : nullptr;
                } catch (const EPardexaError &e) {
                    worker->unavailable = e.message();
                } catch (const std::exception &e) {
                    worker->unavailable = QString::fromLocal8Bit(e.what());
                }
                if (worker->database) {
                    worker->methods = std::make_unique<TServerMethods1>(*worker->database);
                    worker->dispatcher = std::make_unique<TBridgeDispatcher>(*worker->methods);
                } else if (worker->unavailable.isEmpty()) {
                    worker->unavailable = QStringLiteral("the bridge has no database");
                }
            }
            ready = worker->dispatcher != nullptr;
            reason = worker->unavailable;
        },
        Qt::BlockingQueuedConnection);
    return ready;
}

// Stop comes first so that no connection thread can still be calling into the worker. The worker
// object is deleted only once its thread has ended.
TServerContainer1::~TServerContainer1()
{
    Stop();
    TBridgeWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker,
        [worker] {
            worker->dispatcher.reset();
            worker->methods.reset();
            worker->database.reset(); // closed on the thread that opened it
        },
        Qt::BlockingQueuedConnection);
    m_workerThread->quit();
    m_workerThread->wait();
    delete m_worker;
    delete m_workerThread;
}

// Starting while already listening is a restart that drops the current connections. If listening
// fails, m_listener stays null but the database is kept for the next attempt.
void TServerContainer1::Start()
{
    if (Started())
        Stop();
    // The methods' database first: a server that could run no call is not
    // started, and the operator sees why.
    QString reason;
    if (!makeDatabase(reason)) {
        qCWarning(lcBridge).noquote() << "cannot start:" << reason;
        throw EPardexaError(reason);
    }
    auto *listener = new TBridgeListener;
    listener->OnIncoming = [this](qintptr descriptor) { acceptConnection(descriptor); };
    if (!listener->listen(DSTCPServerTransport1.BindAddress, DSTCPServerTransport1.Port)) {
        const QString message = listener->errorString();
        delete listener;
        qCWarning(lcBridge).noquote() << "cannot listen on port" << DSTCPServerTransport1.Port << message;
        throw EPardexaError(FormatText(_ucsvLianJieQiao_JianTingShiBai, {int(DSTCPServerTransport1.Port), message}));
    }
    m_listener = listener;
    qCInfo(lcBridge).noquote() << "listening on port" << m_listener->serverPort();
}

// Blocks until every connection thread has ended. A connection handles the queued shutdown only
// after the call it is in returns, and such a call needs the worker thread, not this one, so
// waiting here does not hold it up. Resume comes after the last join, so that no leftover wait
// sleeps its full delay.
void TServerContainer1::Stop()
{
    if (m_listener) {
        m_listener->close();
        delete m_listener;
        m_listener = nullptr;
        qCInfo(lcBridge) << "stopped";
    }
    // Calls under way finish; waits for a delay end at once.
    FailureDelays.Interrupt();
    for (const Connection &c : std::as_const(m_connections))
        QMetaObject::invokeMethod(c.connection, &TBridgeConnection::shutdown, Qt::QueuedConnection);
    for (const Connection &c : std::as_const(m_connections)) {
        c.thread->wait();
        delete c.connection;
        delete c.thread;
    }
    const bool any = !m_connections.isEmpty();
    m_connections.clear();
    FailureDelays.Resume();
    if (any)
        emit ConnectionClosed();
}

bool TServerContainer1::Started() const
{
    return m_listener && m_listener->isListening();
}

quint16 TServerContainer1::ListeningPort() const
{
    return Started() ? m_listener->serverPort() : 0;
}

int TServerContainer1::ConnectionCount() const
{
    return int(m_connections.size());
}

// Takes over the descriptor: it is either closed here at the limit or handed to a connection. With
// MaxConnections at 2, a third app is refused while two are listed.
void TServerContainer1::acceptConnection(qintptr descriptor)
{
    if (m_connections.size() >= DSTCPServerTransport1.MaxConnections) {
        qCWarning(lcBridge) << "refused a connection: already" << m_connections.size() << "connections";
        ::close(int(descriptor));
        return;
    }
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("bridge connection"));
    auto *connection = new TBridgeConnection(this, descriptor, DSTCPServerTransport1.AuthenticationDeadlineMs);
    connection->moveToThread(thread);
    connect(thread, &QThread::started, connection, &TBridgeConnection::start);
    // Direct, so quit runs on the connection's thread. The QThread object belongs to the
    // container's thread, and a queued quit would never be delivered while Stop blocks that thread
    // in wait.
    connect(connection, &TBridgeConnection::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, this, [this, thread] { connectionFinished(thread); }, Qt::QueuedConnection);
    m_connections.append({thread, connection});
    thread->start();
}

// Runs on the container's thread through the queued signal, because a thread cannot wait for its
// own end or delete itself.
void TServerContainer1::connectionFinished(QThread *thread)
{
    // A connection that Stop has already taken down is no longer listed.
    for (int i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i).thread != thread)
            continue;
        const Connection c = m_connections.takeAt(i);
        c.thread->wait();
        delete c.connection;
        delete c.thread;
        emit ConnectionClosed();
        return;
    }
}

void TServerContainer1::DSAuthenticationManager1UserAuthenticate(QObject *, const QString &, const QString &,
                                                                 const QString &User, const QString &Password,
                                                                 bool &valid, QStringList &UserRoles)
{
    // Credentials returns a copy made under its mutex, so a SetCredentials from another thread
    // takes effect at the next login without disturbing this check.
    valid = Credentials().Accepts(User, Password);
    UserRoles.clear();
    if (valid)
        UserRoles.append(QStringLiteral("SYSTEM"));
}

void TServerContainer1::SetCredentials(const TBridgeCredentials &credentials)
{
    QMutexLocker lock(&m_credentialsMutex);
    m_credentials = credentials;
}

TBridgeCredentials TServerContainer1::Credentials() const
{
    QMutexLocker lock(&m_credentialsMutex);
    return m_credentials;
}

// Runs on the connection's thread, so the delay holds up only that app. It is served before the
// check, so even correct credentials wait after earlier failures; success then clears the
// address's count.
bool TServerContainer1::AuthenticateApp(const QString &address, const QString &user, const QString &password,
                                        const QString &protocol)
{
    FailureDelays.Wait(address);
    bool valid = false;
    QStringList roles;
    DSAuthenticationManager1UserAuthenticate(this, protocol, QString(), user, password, valid, roles);
    if (valid) {
        FailureDelays.Succeeded(address);
        qCInfo(lcBridge).noquote() << "accepted" << address << "role" << roles.join(QLatin1Char(','));
    } else {
        FailureDelays.Failed(address);
        qCInfo(lcBridge).noquote() << "refused" << address << "wrong user name or password";
    }
    return valid;
}

// Called from connection threads. Calls from several apps queue up in the worker's event loop and
// run one after another, each caller blocked until its own reply is filled in; that blocking also
// keeps the captured references valid.
TMethodReply TServerContainer1::CallMethod(int method, const QByteArray &row, const QString &peer)
{
    TMethodReply reply;
    TBridgeWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [&] { reply = worker->call(method, row, peer); }, Qt::BlockingQueuedConnection);
    return reply;
}

#include "UServerContainerUnit1.moc"
