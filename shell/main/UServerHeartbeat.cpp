#include "UServerHeartbeat.h"

TServerHeartbeat::TServerHeartbeat(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &TServerHeartbeat::Tick);
    connect(&m_worker, &TProbeWorker::Finished, this, &TServerHeartbeat::answered);
}

TServerHeartbeat::Check TServerHeartbeat::ServerTimeCheck(const TConnectionParams &params)
{
    return [params] { return TConnectionProbe::ServerTime(params).isValid(); };
}

void TServerHeartbeat::Tick()
{
    if (m_gone || !m_check)
        return;
    if (m_worker.Running()) {
        // The previous check has not come back: the server does not answer.
        // That check is counted now; its late answer is not counted again.
        m_lateAnswerPending = true;
        record(false);
        return;
    }
    m_lateAnswerPending = false;
    m_worker.Start(m_check);
}

void TServerHeartbeat::answered(bool ok)
{
    if (m_lateAnswerPending) {
        m_lateAnswerPending = false;
        return;
    }
    record(ok);
}

void TServerHeartbeat::record(bool ok)
{
    if (m_gone)
        return;
    m_failures = ok ? 0 : m_failures + 1;
    emit Checked(ok);
    if (m_failures > 2) {
        m_gone = true;
        m_timer.stop();
        emit ServerGone();
    }
}
