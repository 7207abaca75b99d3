#pragma once
// The network edition's check that the database server is still there: every
// tick reads the server's time; three failed checks in a row mean the server
// has gone away. The check runs on a worker thread over a short connection of
// its own, so a server that does not answer never freezes the windows; a check
// still running when the next tick comes counts as failed.

#include "UMainDataModule.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class TServerHeartbeat : public QObject
{
    Q_OBJECT
public:
    // A check answers true when the server gave its time. It runs on a worker
    // thread and must not touch the windows or the clinic connection.
    using Check = std::function<bool()>;

    explicit TServerHeartbeat(QObject *parent = nullptr);
    ~TServerHeartbeat() override;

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
    void ServerGone();

private:
    void record(bool ok);

    QTimer m_timer;
    Check m_check;
    int m_failures = 0;
    int m_generation = 0;
    bool m_gone = false;
    std::shared_ptr<std::atomic<bool>> m_running;
};
