#pragma once
// Probing a database server: a short connection of its own, set up exactly as
// the clinic connection (TFDConnection), that asks one thing and goes away.
// The network edition's heartbeat and the server settings window's test use
// it. TProbeWorker runs probes off the user-interface thread, one at a time,
// and is joined when its owner goes, so no probe outlives the program.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

// What the test of a server found.
struct TServerTestAnswer {
    QString EngineVersion; // the Firebird engine's version
    QString DataVersion;   // V1 "." V2 of the database's version row
};

namespace TConnectionProbe {
// The server's time over a new connection with these parameters. Where they
// name a server, its port must accept a connection within tcpTimeoutMs first,
// so a server that has gone away is noticed in bounded time. Failures raise
// EPardexaError with the driver's (or the network's) message.
QDateTime ServerTime(const TConnectionParams &params, int tcpTimeoutMs = 5000);
// Connects and reads the engine and data versions. A database without this
// system's version row raises _ucsvt_ConnectToFBdbFileError; other failures
// raise EPardexaError with the driver's message.
TServerTestAnswer TestServer(const TConnectionParams &params);
} // namespace TConnectionProbe

// Runs one probe at a time on a worker thread and reports its answer on the
// owner's thread. Its destructor waits for a probe still running (probes end
// within their time-outs).
class TProbeWorker : public QObject
{
    Q_OBJECT
public:
    // A probe answers true for success; it runs on the worker thread and must
    // not touch windows or the clinic connection. An exception counts as false.
    using Probe = std::function<bool()>;

    explicit TProbeWorker(QObject *parent = nullptr);
    ~TProbeWorker() override;
    TProbeWorker(const TProbeWorker &) = delete;
    TProbeWorker &operator=(const TProbeWorker &) = delete;

    // Starts a probe; false, and nothing started, while one still runs (until
    // its answer has been delivered).
    bool Start(Probe probe);
    bool Running() const { return m_running.load(); }

signals:
    void Finished(bool ok);

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
