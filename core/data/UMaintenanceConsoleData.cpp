/*
 * Runs a maintenance console's statements, scripts, grid edits, index switching and structure
 * queries on a connection of its own, set up from the main connection's parameters. database()
 * opens that connection on first need, and begin(), Commit() and Rollback() share one flag that
 * tells whether a transaction is open. RunSelect reads a limited number of rows, then has the
 * client library describe the statement to decide whether the grid can be edited. The resulting
 * target goes back into PostEdits, whose column numbers and key values must fit it. Database
 * errors leave as EPardexaError.
 */
#include "UMaintenanceConsoleData.h"
#include "USqlKit.h"

#include "UFirebirdServices.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UStatementCache.h"

#include <QDate>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QUuid>

#include <ibase.h>

namespace {

// The statement is pasted in as a derived table, so it must be a bare SELECT without a closing
// semicolon, and the engine wants its result columns named and distinct.
const QString kCountSql = QStringLiteral("SELECT COUNT(*) AS SL FROM ( %1 ) AS TEMPLIB ");

// The non-unique user indices; the engine leaves a new index's flags NULL.
const QString kSwitchableIndicesSql = QStringLiteral(
    "select rdb$index_name as idxname,RDB$INDEX_INACTIVE as idxstatus from RDB$INDICES "
    " where COALESCE(RDB$SYSTEM_FLAG, 0)=0 and COALESCE(RDB$UNIQUE_FLAG, 0) = 0 and RDB$INDEX_NAME NOT LIKE 'RDB%'");

// ReadStructure reads these columns by position, so their order here is part of its contract. The
// NOT NULL flag is taken from the column first, then from its domain, then 0: a plain column over
// a NOT NULL domain yields 1.
const QString kColumnsSql = QStringLiteral(
    "SELECT RF.RDB$RELATION_NAME AS BMC, RF.RDB$FIELD_NAME AS LXSMC, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
    "F.RDB$FIELD_LENGTH AS BYTELENGTH, F.RDB$CHARACTER_LENGTH AS CHARLENGTH, F.RDB$FIELD_PRECISION, "
    "F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
    "FROM RDB$FIELDS F JOIN RDB$RELATION_FIELDS RF ON RF.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME "
    "WHERE F.RDB$SYSTEM_FLAG = 0 ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
// Unlike the switchable list above, this one includes unique indices, because it documents the
// structure and switches nothing.
const QString kIndicesSql = QStringLiteral(
    "SELECT RDB$RELATION_NAME, RDB$INDEX_NAME AS IDXNAME, RDB$INDEX_INACTIVE FROM RDB$INDICES "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT LIKE 'RDB%' "
    "ORDER BY RDB$RELATION_NAME, RDB$INDEX_ID");
// Triggers without a relation, such as those on database events, are left out, so a row here has a
// table to belong to.
const QString kTriggersSql = QStringLiteral(
    "SELECT RDB$RELATION_NAME AS TABLENAME, RDB$TRIGGER_NAME AS T_NAME, RDB$TRIGGER_SEQUENCE AS T_POSITION, "
    "RDB$TRIGGER_TYPE AS T_TYPE, RDB$TRIGGER_INACTIVE AS T_STATUS FROM RDB$TRIGGERS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME IS NOT NULL "
    "ORDER BY RDB$RELATION_NAME, RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_NAME");
const QString kSequencesSql = QStringLiteral(
    "SELECT RDB$GENERATOR_NAME AS SEQ_NAME, RDB$INITIAL_VALUE AS SEQ_INIVALUE, "
    "RDB$GENERATOR_INCREMENT AS SEQ_STEP FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "ORDER BY RDB$GENERATOR_NAME");
// The LEFT JOIN keeps a procedure without parameters as one row with NULL parameter fields. The
// package names are compared with IS NOT DISTINCT FROM because they are NULL outside packages, and
// NULL = NULL would drop the match.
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

// The primary key of a table, its columns in key order.
const QString kPrimaryKeySql = QStringLiteral(
    "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC "
    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
    "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
    "ORDER BY S.RDB$FIELD_POSITION");

// Values travel to the database as text and are converted there: the driver
// would turn "12x" into 0 for an integer column and pass decimals through
// double; the engine refuses the first and keeps the second exact.
const QString kAsText = QStringLiteral("CAST(? AS VARCHAR(8191))");

// What the engine says of one column of a statement's result.
struct DescribedColumn {
    // The lowest bit of the engine's type code marks a nullable column, so a nullable VARCHAR
    // arrives as 449 and is kept as 448, equal to SQL_VARYING.
    int type = 0;        // the SQL type, without its nullable bit
    QString field;       // the table column it is, if it is one
    QString relation;    // the table (or view, or procedure) it comes from
    // Together with relation this separates the two sides of a self-join, which share the table
    // name.
    QString relationAlias;
};

using StartTransactionFn = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, short, ...);
using EndTransactionFn = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *);
using AllocateStatementFn = ISC_STATUS (*)(ISC_STATUS *, isc_db_handle *, isc_stmt_handle *);
using PrepareFn = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short, const ISC_SCHAR *,
                                 unsigned short, XSQLDA *);
using SqlInfoFn = ISC_STATUS (*)(ISC_STATUS *, isc_stmt_handle *, short, const ISC_SCHAR *, short, ISC_SCHAR *);
using FreeStatementFn = ISC_STATUS (*)(ISC_STATUS *, isc_stmt_handle *, unsigned short);

// A status vector reports an error when it starts with 1 followed by a non-zero code; 1 followed
// by 0 is success, possibly with warnings behind it.
bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// Describes the result columns of a statement through the client library,
// on the connection's attachment, in a read-only transaction of its own. The
// driver tells a column's table but not its name in that table, nor under
// which name the statement reads the table (a self-join reads one table
// twice).
QVector<DescribedColumn> describeColumns(const QSqlDatabase &db, const QString &sql)
{
    // The entry points are looked up at run time, so the compiler cannot compare these casts with
    // the library: the function types above must match its real signatures.
    const auto start = reinterpret_cast<StartTransactionFn>(FirebirdClientFunction("isc_start_transaction"));
    const auto rollback = reinterpret_cast<EndTransactionFn>(FirebirdClientFunction("isc_rollback_transaction"));
    const auto allocate = reinterpret_cast<AllocateStatementFn>(FirebirdClientFunction("isc_dsql_allocate_statement"));
    const auto prepare = reinterpret_cast<PrepareFn>(FirebirdClientFunction("isc_dsql_prepare"));
    const auto info = reinterpret_cast<SqlInfoFn>(FirebirdClientFunction("isc_dsql_sql_info"));
    const auto release = reinterpret_cast<FreeStatementFn>(FirebirdClientFunction("isc_dsql_free_statement"));
    if (!start || !rollback || !allocate || !prepare || !info || !release)
        throw EPardexaError(QStringLiteral("the Firebird client library cannot describe statements"));
    // The driver hands out its attachment inside a QVariant. constData() is untyped, so the stored
    // type and the driver name are checked before the cast.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_db_handle>()
        || db.driverName() != QLatin1String("QIBASE"))
        throw EPardexaError(QStringLiteral("no Firebird attachment"));
    // This copies the handle, not the attachment. The connection still belongs to the driver and
    // must not be detached here.
    isc_db_handle attachment = *static_cast<const isc_db_handle *>(handle.constData());

    ISC_STATUS status[ISC_STATUS_LENGTH] = {};
    isc_tr_handle transaction = 0;
    // Read-only, read committed with record versions: the description reads the latest committed
    // state without waiting for writers, and it leaves the driver's own transaction alone.
    const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    // The comma discards the return value and judges the call by the status vector, as the calls
    // below do. The 1 is the number of databases; the attachment, the parameter block's length and
    // the block itself follow for that one.
    if (start(status, &transaction, 1, &attachment, short(sizeof tpb), tpb), failed(status))
        throw EPardexaError(FirebirdStatusText(status));
    isc_stmt_handle statement = 0;
    // Holds references to the handles, so it sees what later calls put into them and skips those
    // still 0. It runs on return and on throw, drops the statement before ending its transaction,
    // and uses a status vector of its own so that the reported error is not overwritten.
    struct Cleanup {
        EndTransactionFn rollback;
        FreeStatementFn release;
        isc_tr_handle &transaction;
        isc_stmt_handle &statement;
        ~Cleanup()
        {
            ISC_STATUS ignored[ISC_STATUS_LENGTH] = {};
            if (statement)
                release(ignored, &statement, DSQL_drop);
            if (transaction)
                rollback(ignored, &transaction);
        }
    } cleanup{rollback, release, transaction, statement};

    const QByteArray text = sql.toUtf8();
    if (allocate(status, &attachment, &statement), failed(status))
        throw EPardexaError(FirebirdStatusText(status));
    // The length 0 means a zero-terminated text, which QByteArray provides. The statement is
    // prepared but not executed, and SQL_DIALECT_V6 makes double quotes mark identifiers.
    if (prepare(status, &transaction, &statement, 0, text.constData(), SQL_DIALECT_V6, nullptr), failed(status))
        throw EPardexaError(FirebirdStatusText(status));
    // isc_info_sql_select asks for the result columns, not the parameters; the items between
    // describe_vars and describe_end are then answered for one column after another.
    const char items[] = {isc_info_sql_select,  isc_info_sql_describe_vars, isc_info_sql_sqlda_seq,
                          isc_info_sql_type,    isc_info_sql_field,         isc_info_sql_relation,
                          isc_info_sql_relation_alias, isc_info_sql_describe_end};
    // The size is passed as a short, so it has to stay within 32767.
    QByteArray buffer(32000, '\0');
    if (info(status, &statement, short(sizeof items), items, short(buffer.size()), buffer.data()), failed(status))
        throw EPardexaError(FirebirdStatusText(status));

    QVector<DescribedColumn> columns;
    const auto *p = reinterpret_cast<const uchar *>(buffer.constData());
    const auto *end = p + buffer.size();
    // Numbers in the reply are stored lowest byte first: the bytes 0x2C 0x01 give 44 + 256 = 300.
    auto number = [](const uchar *at, int length) {
        qint64 value = 0;
        for (int i = 0; i < length; ++i)
            value |= qint64(at[i]) << (8 * i);
        return value;
    };
    // Stays -1 until the first sequence number arrives, so an item before it is not stored in a
    // column.
    int current = -1;
    while (p < end) {
        const uchar item = *p++;
        if (item == isc_info_end)
            break;
        // The reply did not fit into the buffer. A partial list would make columns look like
        // expressions, so the description is given up.
        if (item == isc_info_truncated)
            throw EPardexaError(QStringLiteral("too many columns to describe"));
        // These two markers carry no length or data; reading a length after them would shift the
        // rest of the reply.
        if (item == isc_info_sql_select || item == isc_info_sql_describe_end)
            continue;
        if (end - p < 2)
            break;
        const int length = int(number(p, 2));
        p += 2;
        // A length reaching past the buffer ends the parsing before its data is touched.
        if (end - p < length)
            break;
        switch (item) {
        case isc_info_sql_describe_vars:
            columns.resize(int(number(p, length)));
            break;
        case isc_info_sql_sqlda_seq:
            // The engine counts columns from 1, the vector from 0: sequence number 1 selects
            // columns[0].
            current = int(number(p, length)) - 1;
            break;
        default:
            if (current >= 0 && current < columns.size()) {
                DescribedColumn &c = columns[current];
                const QString value = QString::fromUtf8(reinterpret_cast<const char *>(p), length).trimmed();
                if (item == isc_info_sql_type)
                    c.type = int(number(p, length)) & ~1;
                else if (item == isc_info_sql_field)
                    c.field = value;
                else if (item == isc_info_sql_relation)
                    c.relation = value;
                else if (item == isc_info_sql_relation_alias)
                    c.relationAlias = value;
            }
            break;
        }
        // Unknown items are stepped over by their length too, so the next byte is an item code
        // again.
        p += length;
    }
    return columns;
}

// A value as the text the engine converts back to the column's type; NULL
// stays NULL (the driver writes a null string as NULL, so an empty text must
// not be one).
QVariant asText(const QVariant &value)
{
    // The null is typed as a string because the placeholder it is bound to is cast from text.
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    const QString text = TMaintenanceConsoleData::ValueText(value);
    return text.isNull() ? QStringLiteral("") : text;
}

// The driver returns NULL as a null variant of the column's type; this turns it into an invalid
// QVariant, so NULL looks the same whatever the column's type.
QVariant orNull(const QVariant &value)
{
    return value.isNull() ? QVariant() : value;
}

// A name from the system tables as a quoted identifier: names come from the system table
// and may hold any character a quoted name can.
QString quotedName(const QString &name)
{
    // Doubling an inner quote keeps it part of the name: A"B becomes "A""B".
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

// The text form of a value, which asText() also sends back to the engine for casting. Dates, times
// and milliseconds therefore use a fixed order that does not depend on the locale. NULL gives a
// null string, which differs from an empty one.
QString TMaintenanceConsoleData::ValueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide the noise of binary fractions: the sum of 0.1 and 0.2 is
        // shown as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.toString();
    }
}

// Qt identifies connections by name, so a fresh UUID keeps two consoles from sharing one. Nothing
// is opened here.
TMaintenanceConsoleData::TMaintenanceConsoleData(TMyDataModule &dm)
    : m_dm(dm), m_connection(QStringLiteral("HouTaiShuJuGuanHu_") + QUuid::createUuid().toString(QUuid::Id128))
{
}

// Work not yet committed is discarded, and this has to happen while the connection is still open.
TMaintenanceConsoleData::~TMaintenanceConsoleData()
{
    Rollback();
    m_connection.Close();
}

// Gives the console's connection, opening it first if necessary. The parameters are copied at each
// opening, so a reconnect takes over what the main connection uses by then.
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

// Opens a transaction, or joins the one already open: a second begin() changes nothing, and the
// next Commit() ends the work of both.
void TMaintenanceConsoleData::begin()
{
    QSqlDatabase db = database();
    if (m_inTransaction)
        return;
    if (!db.transaction())
        throw EPardexaError(DatabaseErrorText(db.lastError()));
    m_inTransaction = true;
}

// Does nothing without an open transaction. A refused commit is rolled back before the exception
// leaves, so the flag is down again and the caller can start anew.
void TMaintenanceConsoleData::Commit()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = database();
    if (!db.commit()) {
        // The message is fetched before the rollback, which may replace the driver's last error.
        const QString message = DatabaseErrorText(db.lastError());
        Rollback();
        throw EPardexaError(message);
    }
    m_inTransaction = false;
}

// Can be called repeatedly, as cleanup paths do. The flag goes down first, and the handle is taken
// directly because database() would reopen a closed connection just to roll back.
void TMaintenanceConsoleData::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_connection.Connected())
        ConnectionDatabase(m_connection).rollback();
}

// Runs a query and returns at most RowLimit rows with their edit target. The check for a result
// set sits between prepare and exec, so a changing statement is refused before it has had an
// effect.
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
        // Tested after a further row was fetched, so Truncated means that more rows exist. With a
        // limit of 1000, a result of exactly 1000 rows is not marked, and row 1001 sets the mark.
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
    // The rows are already read at this point. A failed description costs the ability to edit, not
    // the result, and its message becomes the read-only reason.
    try {
        result.Target = describeEditTarget(sql);
    } catch (const EPardexaError &e) {
        result.Target = TConsoleEditTarget();
        result.Target.ReadOnlyReason = QStringLiteral("the statement could not be described (%1)").arg(e.message());
    }
    // A read-only target may come back with empty lists; after this both have an entry per result
    // column and can be indexed by grid column.
    result.Target.ColumnOf.resize(result.Columns.size());
    result.Target.Character.resize(result.Columns.size());
    return result;
}

// Decides whether edited cells can be traced to single table rows. That needs columns of one table
// read under one name, a primary key on it, and the whole key in the result. Where one of these
// fails, the target returns early with ReadOnlyReason set and without a table.
TConsoleEditTarget TMaintenanceConsoleData::describeEditTarget(const QString &sql)
{
    TConsoleEditTarget target;
    const QVector<DescribedColumn> columns = describeColumns(database(), sql);
    // The tables the result's columns come from, under the names the
    // statement reads them by.
    QStringList sources;
    for (const DescribedColumn &c : columns) {
        // Table and alias are compared as one text, so a self-join of T as A and B gives "T A" and
        // "T B", counts as two sources and is read-only.
        const QString source = c.relation + QLatin1Char(' ') + c.relationAlias;
        if (!c.relation.isEmpty() && !c.field.isEmpty() && !sources.contains(source))
            sources << source;
    }
    if (sources.isEmpty()) {
        target.ReadOnlyReason = QStringLiteral("no column of the result is a column of a table");
        return target;
    }
    if (sources.size() > 1) {
        QStringList names;
        for (const QString &source : sources)
            names << source.simplified();
        target.ReadOnlyReason =
            QStringLiteral("the columns come from more than one table (%1)").arg(names.join(QStringLiteral(", ")));
        return target;
    }
    const QString source = sources.first();
    const QString table = source.section(QLatin1Char(' '), 0, 0);
    // Compares the alias as well as the table, and leaves out expressions, which have no field
    // name.
    auto fromTable = [&](const DescribedColumn &c) {
        return !c.field.isEmpty() && c.relation + QLatin1Char(' ') + c.relationAlias == source;
    };

    QStringList key;
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.prepare(kPrimaryKeySql);
        q.addBindValue(table);
        if (!q.exec())
            throw EPardexaError(DatabaseErrorText(q.lastError()));
        // System table names can come padded with blanks, which would spoil the comparison with
        // the described fields.
        while (FetchNext(q))
            key << q.value(0).toString().trimmed();
        q.finish();
    }
    if (key.isEmpty()) {
        target.ReadOnlyReason = QStringLiteral("%1 has no primary key").arg(table);
        return target;
    }
    // Finds the result column of each key part, taking the first if it appears twice. KeyColumns
    // runs parallel to KeyNames: for the key (A, B) and a result B, X, A it becomes 2, 0.
    for (const QString &name : key) {
        int found = -1;
        for (int i = 0; i < columns.size() && found < 0; ++i)
            if (fromTable(columns[i]) && columns[i].field == name)
                found = i;
        if (found < 0) {
            target.ReadOnlyReason =
                QStringLiteral("the primary key column %1 of %2 is not in the result").arg(name, table);
            return target;
        }
        target.KeyColumns << found;
    }
    target.Table = table;
    target.KeyNames = key;
    target.ColumnOf.resize(columns.size());
    target.Character.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const DescribedColumn &c = columns[i];
        // Marks CHAR and VARCHAR columns, including those whose ColumnOf entry stays empty.
        target.Character[i] = c.type == SQL_TEXT || c.type == SQL_VARYING;
        // Expressions, columns of other tables and BLOBs are not written.
        if (fromTable(c) && c.type != SQL_BLOB)
            target.ColumnOf[i] = c.field;
    }
    return target;
}

// Writes the edited rows with one UPDATE per row, in a single transaction: if one row fails, none
// is saved. Target must be the one returned with the rows, since the changes name columns by their
// position in that result.
void TMaintenanceConsoleData::PostEdits(const TConsoleEditTarget &target, const QVector<TConsoleRowEdit> &rows)
{
    if (!target.Editable() || rows.isEmpty())
        return;
    // The condition is the same for the whole batch, so it is built once; the key values are bound
    // per row.
    QStringList keyCondition;
    for (const QString &name : target.KeyNames)
        keyCondition << quotedName(name) + QStringLiteral(" = ") + kAsText;
    begin();
    try {
        for (const TConsoleRowEdit &row : rows) {
            if (row.Changes.isEmpty())
                continue;
            QStringList assignments;
            for (const auto &[column, value] : row.Changes) {
                // value() gives an empty name for a position outside the list as well as for a
                // column that cannot be written, so both are refused. The message counts columns
                // from 1.
                const QString name = target.ColumnOf.value(column);
                if (name.isEmpty())
                    throw EPardexaError(QStringLiteral("column %1 of the result cannot be written").arg(column + 1));
                assignments << quotedName(name) + QStringLiteral(" = ") + kAsText;
            }
            QSqlQuery q(database());
            // The arg() form with several texts fills the places in one pass, so a %2 inside a
            // table or column name is not taken for a place. A change of A in T with key ID gives
            // UPDATE "T" SET "A" = CAST(...) WHERE "ID" = CAST(...).
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(quotedName(target.Table), assignments.join(QStringLiteral(", ")),
                                         keyCondition.join(QStringLiteral(" AND ")));
            if (!q.prepare(sql))
                throw EPardexaError(DatabaseErrorText(q.lastError()));
            // Places are filled by position: first the changes in the order of the assignments,
            // then the key in the order of KeyNames. row.Key must hold the key as stored in the
            // database, even when a key column is itself being changed.
            for (const auto &change : row.Changes)
                q.addBindValue(asText(change.second));
            for (const QVariant &k : row.Key)
                q.addBindValue(asText(k));
            if (!q.exec())
                throw EPardexaError(DatabaseErrorText(q.lastError()));
            const int changed = q.numRowsAffected();
            q.finish();
            // Zero means that no row has this key now. The exception also undoes the rows updated
            // earlier in this call.
            if (changed != 1) {
                QStringList shown;
                for (const QVariant &k : row.Key)
                    shown << asText(k).toString();
                throw EPardexaError(QStringLiteral("The row of %1 with the key (%2) is no longer there: it was changed "
                                                   "or deleted meanwhile. Nothing was saved.")
                                        .arg(target.Table, shown.join(QStringLiteral(", "))));
            }
        }
        Commit();
    } catch (...) {
        // If Commit() threw, it has already rolled back and this call does nothing; for other
        // errors it ends the transaction.
        Rollback();
        throw;
    }
}

// Counts the full result in the engine, so the figure is not bound by RowLimit and can exceed the
// number of rows shown.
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

// Runs one statement and commits it at once. If a transaction was already open, begin() joins it,
// and its earlier work is committed or rolled back along with this statement.
int TMaintenanceConsoleData::Execute(const QString &sql)
{
    begin();
    int rows = 0;
    {
        QSqlQuery q(database());
        if (!q.exec(sql)) {
            // Taken first, because finishing the query and rolling back may replace the error.
            const QString message = DatabaseErrorText(q.lastError());
            q.finish();
            Rollback();
            throw EPardexaError(message);
        }
        // Read while the query is still active. Qt gives -1 when the number cannot be determined,
        // so the result is not necessarily a count.
        rows = q.numRowsAffected();
        q.finish();
    }
    Commit();
    return rows;
}

// Runs the steps in order and stops at the first error. Commit steps divide the script into
// transactions, so a failure undoes the work since the last of them: with A, Commit, B, C and an
// error in C, A stays and B is undone.
void TMaintenanceConsoleData::RunScript(const QVector<TScriptStep> &steps,
                                        const std::function<void(const TScriptStep &)> &progress)
{
    begin();
    for (const TScriptStep &step : steps) {
        // Called before the step runs, for Commit steps too, so the step last reported is the one
        // that failed.
        if (progress)
            progress(step);
        if (step.kind == TScriptStep::Commit) {
            Commit();
            // The following steps need a transaction again, as Commit() has closed the previous
            // one.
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

// Switches the non-unique user indices on or off in one transaction. Unique ones are left out by
// the query, so primary keys and unique constraints keep working.
void TMaintenanceConsoleData::SetAllIndicesActive(bool active)
{
    begin();
    try {
        // The names are collected and the query finished before the first ALTER INDEX, so the
        // system table is not being read while it is changed.
        QStringList names;
        {
            QSqlQuery q(database());
            q.setForwardOnly(true);
            if (!q.exec(kSwitchableIndicesSql))
                throw EPardexaError(DatabaseErrorText(q.lastError()));
            while (FetchNext(q)) {
                // A NULL status counts as 0, which is active. Indices already in the wanted state
                // are skipped, which spares a rebuild when switching on.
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
        // Firebird carries out much of a DDL change at commit, so a failing index build can
        // surface here and not at its ALTER statement.
        Commit();
    } catch (...) {
        Rollback(); // whatever failed, the error goes on to the caller
        throw;
    }
}

// Collects columns, indices, triggers, sequences, procedures and functions for a description of
// the database. An error in one query ends the whole reading, so a partial structure is not
// returned.
TDbStructure TMaintenanceConsoleData::ReadStructure()
{
    TDbStructure s;
    // Runs one query and hands over its rows one by one; the callback reads the current row by
    // column position and must not move the query.
    auto read = [this](const QString &sql, const std::function<void(const QSqlQuery &)> &row) {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw EPardexaError(DatabaseErrorText(q.lastError()));
        while (FetchNext(q))
            row(q);
        q.finish();
    };
    // Removes the blank padding of system table names; a NULL becomes an empty text.
    auto text = [](const QSqlQuery &q, int i) { return q.value(i).toString().trimmed(); };
    read(kColumnsSql, [&](const QSqlQuery &q) {
        TStructColumnRow r;
        r.Table = text(q, 0);
        r.Column = text(q, 1);
        r.FieldType = q.value(2).toInt();
        // Sub-type, character length and precision are not set for every type, so NULL is kept
        // apart from 0 here, while the plain numbers turn NULL into 0.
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
        // The values fill the record by position, so their order must follow both the query's
        // columns and the record's fields.
        s.Triggers.append({text(q, 0), text(q, 1), q.value(2).toInt(), q.value(3).toLongLong(), orNull(q.value(4))});
    });
    read(kSequencesSql, [&](const QSqlQuery &q) {
        s.Sequences.append({text(q, 0), q.value(1).toLongLong(), q.value(2).toLongLong()});
    });
    read(kProceduresSql, [&](const QSqlQuery &q) {
        // One entry per parameter, so a procedure with three parameters appears three times; one
        // without parameters appears once with an empty parameter name.
        s.Procedures.append({text(q, 0), text(q, 1), orNull(q.value(2)), orNull(q.value(3))});
    });
    read(kFunctionsSql, [&](const QSqlQuery &q) { s.Functions.append({text(q, 0), orNull(q.value(1))}); });
    return s;
}

// Asks through the data module instead of the console's connection, so it neither opens that
// connection nor touches its transaction.
QDateTime TMaintenanceConsoleData::ServerNow()
{
    return m_dm.DBExecProc_GetDBServerDateTime();
}
