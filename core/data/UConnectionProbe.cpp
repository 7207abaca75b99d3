#include "UConnectionProbe.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UIndyNetServiceDataModule.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString kEngineVersion = QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE");
const QString kDataVersion =
    QStringLiteral("SELECT CAST(V1 AS VARCHAR(10)) || '.' || CAST(V2 AS VARCHAR(10)) FROM G_AC01 ROWS 1");
const QString kServerTime = QStringLiteral("EXECUTE PROCEDURE PROCE03");

QString param(const TConnectionParams &params, const char *key)
{
    const auto it = params.find(QString::fromLatin1(key));
    return it == params.end() ? QString() : it->second;
}

QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

// The first value of a one-row statement on the probe's connection. Any
// failure raises the driver's message, or the given text instead.
QVariant firstValue(const TFDConnection &connection, const QString &sql, const QString &failure = QString())
{
    try {
        QSqlQuery q = PrepareStatement(ConnectionDatabase(connection), sql, {});
        if (!q.exec() || !FetchNext(q)) {
            const QString driver = q.lastError().databaseText().trimmed();
            throw EPardexaError(driver.isEmpty() ? q.lastError().text() : driver);
        }
        const QVariant value = q.value(0);
        q.finish();
        return value;
    } catch (const EPardexaError &) {
        if (failure.isEmpty())
            throw;
        throw EPardexaError(failure);
    }
}

} // namespace

QDateTime TConnectionProbe::ServerTime(const TConnectionParams &params, int tcpTimeoutMs)
{
    const QString server = param(params, "Server");
    if (!server.isEmpty()) {
        bool ok = false;
        const int port = param(params, "Port").toInt(&ok);
        if (!TIndyNetServiceDataModule::_TestTCPLinkIsOk(server, quint16(ok ? port : 3050), tcpTimeoutMs))
            throw EPardexaError(_ucsvt_ConnectToServerTCPError);
    }
    TFDConnection probe(uniqueName("server_time_"));
    probe.Params = params;
    probe.Open();
    const QDateTime time = firstValue(probe, kServerTime).toDateTime();
    probe.Close();
    if (!time.isValid())
        throw EPardexaError(QStringLiteral("PROCE03 returned no time"));
    return time;
}

TServerTestAnswer TConnectionProbe::TestServer(const TConnectionParams &params)
{
    TFDConnection probe(uniqueName("server_test_"));
    probe.Params = params;
    probe.Open();
    TServerTestAnswer answer;
    answer.EngineVersion = firstValue(probe, kEngineVersion).toString().trimmed();
    // Any Firebird database answers the first question; only one of this
    // system has the version row.
    answer.DataVersion = firstValue(probe, kDataVersion, _ucsvt_ConnectToFBdbFileError).toString().trimmed();
    probe.Close();
    return answer;
}

TProbeWorker::TProbeWorker(QObject *parent) : QObject(parent) {}

TProbeWorker::~TProbeWorker()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool TProbeWorker::Start(Probe probe)
{
    if (m_running.load())
        return false;
    if (m_thread.joinable())
        m_thread.join(); // the previous probe has ended; its thread is collected
    m_running.store(true);
    m_thread = std::thread([this, probe = std::move(probe)] {
        bool ok = false;
        try {
            ok = probe && probe();
        } catch (...) {
            ok = false; // nothing may leave a thread's body: it would end the program
        }
        // Delivered on the owner's thread (dropped if the worker is gone by
        // then); the probe counts as running until its answer is there, so a
        // new probe never overtakes the answer of the last one.
        QMetaObject::invokeMethod(
            this,
            [this, ok] {
                m_running.store(false);
                emit Finished(ok);
            },
            Qt::QueuedConnection);
    });
    return true;
}
