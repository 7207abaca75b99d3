#include "UServerHeartbeat.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <thread>

TServerHeartbeat::TServerHeartbeat(QObject *parent)
    : QObject(parent), m_running(std::make_shared<std::atomic<bool>>(false))
{
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &TServerHeartbeat::Tick);
}

TServerHeartbeat::~TServerHeartbeat() = default;

TServerHeartbeat::Check TServerHeartbeat::ServerTimeCheck(const TConnectionParams &params)
{
    return [params] {
        const QString name = QStringLiteral("heartbeat_") + QUuid::createUuid().toString(QUuid::Id128);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            auto param = [&](const char *key) {
                const auto it = params.find(QString::fromLatin1(key));
                return it == params.end() ? QString() : it->second;
            };
            db.setDatabaseName(TFDConnection::DatabaseText(params));
            db.setUserName(param("User_Name"));
            db.setPassword(param("Password"));
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QStringLiteral("EXECUTE PROCEDURE PROCE03")) && q.next() && q.value(0).toDateTime().isValid();
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    };
}

void TServerHeartbeat::Tick()
{
    if (m_gone || !m_check)
        return;
    if (m_running->load()) {
        // The previous check has not come back: the server does not answer.
        // That check is counted now; its late answer is not counted again.
        ++m_generation;
        record(false);
        return;
    }
    m_running->store(true);
    QPointer<TServerHeartbeat> self(this);
    auto running = m_running;
    Check check = m_check;
    const int generation = m_generation;
    std::thread([self, running, check, generation] {
        bool ok = false;
        try {
            ok = check();
        } catch (...) {
            ok = false;
        }
        running->store(false);
        QMetaObject::invokeMethod(qApp, [self, ok, generation] {
            if (self && self->m_generation == generation)
                self->record(ok);
        }, Qt::QueuedConnection);
    }).detach();
}

void TServerHeartbeat::record(bool ok)
{
    if (m_gone)
        return;
    m_failures = ok ? 0 : m_failures + 1;
    if (m_failures > 2) {
        m_gone = true;
        m_timer.stop();
        emit ServerGone();
    }
}
