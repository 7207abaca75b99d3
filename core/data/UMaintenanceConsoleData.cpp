#include "UMaintenanceConsoleData.h"
#include "USqlKit.h"

#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UStatementCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

const QString kCountSql = QStringLiteral("SELECT COUNT(*) AS SL FROM ( %1 ) AS TEMPLIB ");

// The non-unique user indices; the engine leaves a new index's flags NULL.
const QString kSwitchableIndicesSql = QStringLiteral(
    "select rdb$index_name as idxname,RDB$INDEX_INACTIVE as idxstatus from RDB$INDICES "
    " where COALESCE(RDB$SYSTEM_FLAG, 0)=0 and COALESCE(RDB$UNIQUE_FLAG, 0) = 0 and RDB$INDEX_NAME NOT LIKE 'RDB%'");

const QString kColumnsSql = QStringLiteral(
    "SELECT RF.RDB$RELATION_NAME AS BMC, RF.RDB$FIELD_NAME AS LXSMC, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
    "F.RDB$FIELD_LENGTH AS BYTELENGTH, F.RDB$CHARACTER_LENGTH AS CHARLENGTH, F.RDB$FIELD_PRECISION, "
    "F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
    "FROM RDB$FIELDS F JOIN RDB$RELATION_FIELDS RF ON RF.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME "
    "WHERE F.RDB$SYSTEM_FLAG = 0 ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
const QString kIndicesSql = QStringLiteral(
    "SELECT RDB$RELATION_NAME, RDB$INDEX_NAME AS IDXNAME, RDB$INDEX_INACTIVE FROM RDB$INDICES "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT LIKE 'RDB%' "
    "ORDER BY RDB$RELATION_NAME, RDB$INDEX_ID");
const QString kTriggersSql = QStringLiteral(
    "SELECT RDB$RELATION_NAME AS TABLENAME, RDB$TRIGGER_NAME AS T_NAME, RDB$TRIGGER_SEQUENCE AS T_POSITION, "
    "RDB$TRIGGER_TYPE AS T_TYPE, RDB$TRIGGER_INACTIVE AS T_STATUS FROM RDB$TRIGGERS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME IS NOT NULL "
    "ORDER BY RDB$RELATION_NAME, RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_NAME");
const QString kSequencesSql = QStringLiteral(
    "SELECT RDB$GENERATOR_NAME AS SEQ_NAME, RDB$INITIAL_VALUE AS SEQ_INIVALUE, "
    "RDB$GENERATOR_INCREMENT AS SEQ_STEP FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "ORDER BY RDB$GENERATOR_NAME");
const QString kProceduresSql = QStringLiteral(
    "SELECT P.RDB$PROCEDURE_NAME AS PROC_NAME, PP.RDB$PARAMETER_NAME AS PARA_NAME, "
    "PP.RDB$PARAMETER_NUMBER AS PARA_ORDER, PP.RDB$PARAMETER_TYPE AS PARA_TYPE "
    "FROM RDB$PROCEDURES P LEFT JOIN RDB$PROCEDURE_PARAMETERS PP "
    "ON PP.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME "
    "AND PP.RDB$PACKAGE_NAME IS NOT DISTINCT FROM P.RDB$PACKAGE_NAME "
    "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 "
    "ORDER BY P.RDB$PROCEDURE_NAME, PP.RDB$PARAMETER_TYPE, PP.RDB$PARAMETER_NUMBER");
const QString kFunctionsSql = QStringLiteral(
    "SELECT RDB$FUNCTION_NAME AS F_NAME, RDB$LEGACY_FLAG FROM RDB$FUNCTIONS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$FUNCTION_NAME");

QVariant orNull(const QVariant &value)
{
    return value.isNull() ? QVariant() : value;
}

// An index name as a quoted identifier: names come from the system table
// and may hold any character a quoted name can.
QString quotedName(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

TMaintenanceConsoleData::TMaintenanceConsoleData(TMyDataModule &dm)
    : m_dm(dm), m_connection(QStringLiteral("HouTaiShuJuGuanHu_") + QUuid::createUuid().toString(QUuid::Id128))
{
}

TMaintenanceConsoleData::~TMaintenanceConsoleData()
{
    Rollback();
    m_connection.Close();
}

QSqlDatabase TMaintenanceConsoleData::database()
{
    if (!m_connection.Connected()) {
        // The main connection's parameters are filled by its own connect.
        if (!m_dm.FDConnection_MainFireBird.Connected())
            m_dm.FDConnection_MainFireBird.Open();
        m_connection.Params = m_dm.FDConnection_MainFireBird.Params;
        m_connection.Open();
    }
    return ConnectionDatabase(m_connection);
}

void TMaintenanceConsoleData::begin()
{
    QSqlDatabase db = database();
    if (m_inTransaction)
        return;
    if (!db.transaction())
        throw EPardexaError(DatabaseErrorText(db.lastError()));
    m_inTransaction = true;
}

void TMaintenanceConsoleData::Commit()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = database();
    if (!db.commit()) {
        const QString message = DatabaseErrorText(db.lastError());
        Rollback();
        throw EPardexaError(message);
    }
    m_inTransaction = false;
}

void TMaintenanceConsoleData::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_connection.Connected())
        ConnectionDatabase(m_connection).rollback();
}

TConsoleResult TMaintenanceConsoleData::RunSelect(const QString &sql)
{
    TConsoleResult result;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EPardexaError(DatabaseErrorText(q.lastError()));
    // A statement that changes data would run here outside the console's
    // transaction: it belongs to "Exe DDL/DML".
    if (!q.isSelect())
        throw EPardexaError(QStringLiteral("The statement returns no result set; run it with \"Exe DDL/DML\"."));
    if (!q.exec())
        throw EPardexaError(DatabaseErrorText(q.lastError()));
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c)
        result.Columns << record.fieldName(c);
    while (FetchNext(q)) {
        if (result.Rows.size() >= RowLimit) {
            result.Truncated = true;
            break;
        }
        QVector<QVariant> row(record.count());
        for (int c = 0; c < record.count(); ++c)
            row[c] = orNull(q.value(c));
        result.Rows.append(row);
    }
    // No read transaction stays open behind the grid.
    q.finish();
    return result;
}

qint64 TMaintenanceConsoleData::CountRows(const QString &sql)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(kCountSql.arg(sql)))
        throw EPardexaError(DatabaseErrorText(q.lastError()));
    const qint64 count = FetchNext(q) ? q.value(0).toLongLong() : 0;
    q.finish();
    return count;
}

int TMaintenanceConsoleData::Execute(const QString &sql)
{
    begin();
    int rows = 0;
    {
        QSqlQuery q(database());
        if (!q.exec(sql)) {
            const QString message = DatabaseErrorText(q.lastError());
            q.finish();
            Rollback();
            throw EPardexaError(message);
        }
        rows = q.numRowsAffected();
        q.finish();
    }
    Commit();
    return rows;
}

void TMaintenanceConsoleData::RunScript(const QVector<TScriptStep> &steps,
                                        const std::function<void(const TScriptStep &)> &progress)
{
    begin();
    for (const TScriptStep &step : steps) {
        if (progress)
            progress(step);
        if (step.kind == TScriptStep::Commit) {
            Commit();
            begin();
            continue;
        }
        QSqlQuery q(database());
        if (!q.exec(step.text)) {
            const QString message = DatabaseErrorText(q.lastError());
            q.finish();
            Rollback();
            throw EPardexaError(QStringLiteral("Line %1: %2").arg(step.line).arg(message));
        }
        q.finish();
    }
    Commit();
}

void TMaintenanceConsoleData::SetAllIndicesActive(bool active)
{
    begin();
    try {
        QStringList names;
        {
            QSqlQuery q(database());
            q.setForwardOnly(true);
            if (!q.exec(kSwitchableIndicesSql))
                throw EPardexaError(DatabaseErrorText(q.lastError()));
            while (FetchNext(q)) {
                const int status = q.value(1).isNull() ? 0 : q.value(1).toInt();
                if (active ? status == 1 : status == 0)
                    names << q.value(0).toString().trimmed();
            }
            q.finish();
        }
        for (const QString &name : names) {
            QSqlQuery q(database());
            const QString sql = QStringLiteral(" ALTER INDEX ") + quotedName(name)
                + (active ? QStringLiteral(" ACTIVE ") : QStringLiteral(" INACTIVE  "));
            if (!q.exec(sql))
                throw EPardexaError(DatabaseErrorText(q.lastError()));
            q.finish();
        }
        Commit();
    } catch (...) {
        Rollback(); // whatever failed, the error goes on to the caller
        throw;
    }
}

TDbStructure TMaintenanceConsoleData::ReadStructure()
{
    TDbStructure s;
    auto read = [this](const QString &sql, const std::function<void(const QSqlQuery &)> &row) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw EPardexaError(DatabaseErrorText(q.lastError()));
        while (FetchNext(q))
            row(q);
        q.finish();
    };
    auto text = [](const QSqlQuery &q, int i) { return q.value(i).toString().trimmed(); };
    read(kColumnsSql, [&](const QSqlQuery &q) {
        TStructColumnRow r;
        r.Table = text(q, 0);
        r.Column = text(q, 1);
        r.FieldType = q.value(2).toInt();
        r.SubType = orNull(q.value(3));
        r.ByteLength = q.value(4).toInt();
        r.CharLength = orNull(q.value(5));
        r.Precision = orNull(q.value(6));
        r.Scale = q.value(7).toInt();
        r.NotNull = q.value(8).toInt() == 1;
        s.Columns.append(r);
    });
    read(kIndicesSql, [&](const QSqlQuery &q) {
        s.Indices.append({text(q, 0), text(q, 1), orNull(q.value(2))});
    });
    read(kTriggersSql, [&](const QSqlQuery &q) {
        s.Triggers.append({text(q, 0), text(q, 1), q.value(2).toInt(), q.value(3).toLongLong(), orNull(q.value(4))});
    });
    read(kSequencesSql, [&](const QSqlQuery &q) {
        s.Sequences.append({text(q, 0), q.value(1).toLongLong(), q.value(2).toLongLong()});
    });
    read(kProceduresSql, [&](const QSqlQuery &q) {
        s.Procedures.append({text(q, 0), text(q, 1), orNull(q.value(2)), orNull(q.value(3))});
    });
    read(kFunctionsSql, [&](const QSqlQuery &q) { s.Functions.append({text(q, 0), orNull(q.value(1))}); });
    return s;
}

QDateTime TMaintenanceConsoleData::ServerNow()
{
    return m_dm.DBExecProc_GetDBServerDateTime();
}
