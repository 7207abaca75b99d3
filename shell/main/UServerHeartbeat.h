#pragma once
// The network edition's check that the database server is still there: every
// tick reads the server's time; three failed checks in a row mean the server
// has gone away. The check runs on the probe worker over a short connection
// of its own, so a server that does not answer never freezes the windows; a
// check still running when the next tick comes counts as failed.

#include "UConnectionProbe.h"

#include <QObject>
#include <QTimer>

class TServerHeartbeat : public QObject
{
    Q_OBJECT
public:
    // A check answers true when the server gave its time. It runs on the
    // worker thread and must not touch the windows or the clinic connection.
    using Check = TProbeWorker::Probe;

    explicit TServerHeartbeat(QObject *parent = nullptr);

    // A check over a new connection with the given parameters.
    static Check ServerTimeCheck(const TConnectionParams &params);

    void SetCheck(Check check) { m_check = std::move(check); }
    void SetInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    void Start() { m_timer.start(); }
    void Stop() { m_timer.stop(); }
    bool IsActive() const { return m_timer.isActive(); }
    int FailureCount() const { return m_failures; }

    // One tick of the timer (tests call it directly).
    void Tick();

signals:
    // A check was counted (a late answer of a check already counted as
    // failed is not).
    void Checked(bool ok);
    void ServerGone();

private:
    void record(bool ok);
    void answered(bool ok);

    QTimer m_timer;
    Check m_check;
    TProbeWorker m_worker;
    int m_failures = 0;
    bool m_lateAnswerPending = false;
    bool m_gone = false;
};
