#include "UBridgeData.h"

#include "UGloResourceString.h"
#include "USqlKit.h"
#include "UTextFormat.h"
#include "UTransactionStart.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Columns no statement of an app may name, nor take with a '*': Firebird
// grants reading whole tables only, and the operators' table, which the
// apps read for the doctors' names, rooms and portraits, also holds the
// hashes of the operators' passwords.
struct TProtectedColumn {
    const char *Table;
    const char *Column;
};
const TProtectedColumn kProtectedColumns[] = {
    {"G_AE01_A1", "USERPASSWORD"},
};

// How the Firebird driver reports a column's type (its SQL type code
// without the NULL flag).
enum SqlType : int {
    SqlVarying = 448,
    SqlText = 452,
    SqlDouble = 480,
    SqlFloat = 482,
    SqlLong = 496,
    SqlShort = 500,
    SqlTimestamp = 510,
    SqlBlob = 520,
    SqlTime = 560,
    SqlDate = 570,
    SqlInt64 = 580,
    SqlBoolean = 32764,
};

int sqlType(const QSqlField &f)
{
    return f.typeID() & ~1;
}

// The connection is UTF8: the driver gives the length of a text column in
// bytes, four per character.
int characters(const QSqlField &f)
{
    return f.length() % 4 == 0 ? f.length() / 4 : f.length();
}

// A value as the apps' driver delivers it: a CHAR column's value padded to
// its declared characters (this driver pads to the column's bytes), a text
// BLOB as text.
QVariant deliveredValue(const QSqlField &f, const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (sqlType(f)) {
    case SqlText: {
        QString s = v.toString();
        const int n = characters(f);
        while (s.size() > n && s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    case SqlBlob:
        // The driver reports a text BLOB's character set where other
        // columns have their scale.
        return f.precision() != 0 ? QVariant(QString::fromUtf8(v.toByteArray())) : v;
    default:
        return v;
    }
}

[[noreturn]] void fail(const QString &message)
{
    throw EBridgeCallError(message);
}

[[noreturn]] void failOn(const QSqlError &error)
{
    fail(DatabaseErrorText(error));
}

void refuseProtectedColumns(const TBridgeStatement &statement)
{
    for (const TProtectedColumn &p : kProtectedColumns) {
        const QString table = QLatin1String(p.Table);
        const QString column = QLatin1String(p.Column);
        if (statement.Names.contains(column))
            fail(_ucsvLianJieQiao_YuJuBeiJuJue + FormatText(_ucsvLianJieQiao_BaoHuLie, {table, column}));
        if (statement.SelectsAll && statement.Names.contains(table))
            fail(_ucsvLianJieQiao_YuJuBeiJuJue + FormatText(_ucsvLianJieQiao_BaoHuBiaoQuanBuLie, {table}));
    }
}

TBinds bindsOf(const TBridgeStatement &statement)
{
    TBinds binds;
    for (const TBridgeParam &p : statement.Params)
        binds.append({p.Name, p.Value});
    return binds;
}

// The statement prepared on the connection with its values bound.
QSqlQuery prepared(const QSqlDatabase &db, const TBridgeStatement &statement)
{
    refuseProtectedColumns(statement);
    try {
        return PrepareStatement(db, statement.Sql, bindsOf(statement));
    } catch (const EPardexaError &e) {
        fail(e.message());
    }
}

void run(QSqlQuery &q)
{
    if (!q.exec())
        failOn(q.lastError());
}

// One transaction of the connection; rolled back unless committed.
class Transaction
{
public:
    Transaction(const QSqlDatabase &db, TTransactionKind kind) : m_db(db)
    {
        const TTransactionStartScope start(kind);
        if (!m_db.transaction())
            failOn(m_db.lastError());
    }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // A failure raises EBridgeCallError with the database's message.
    void commit()
    {
        m_done = true;
        if (!m_db.commit())
            failOn(m_db.lastError());
    }
    void rollback()
    {
        m_done = true;
        if (!m_db.rollback())
            failOn(m_db.lastError());
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

// A storage column for a column of the result.
TFDColumn storageColumn(const QSqlField &f)
{
    TFDColumn c;
    c.Name = f.name();
    c.AllowNull = f.requiredStatus() != QSqlField::Required;
    // A scaled integer is a NUMERIC or DECIMAL column.
    if (f.precision() > 0 && (sqlType(f) == SqlShort || sqlType(f) == SqlLong || sqlType(f) == SqlInt64)) {
        c.DataType = TFDDataType::dtBCD;
        c.Precision = f.length() > 0 ? f.length() : 18;
        c.Scale = f.precision();
        c.SourcePrecision = c.Precision;
        c.SourceScale = c.Scale;
        return c;
    }
    switch (sqlType(f)) {
    case SqlShort:
        c.DataType = TFDDataType::dtInt16;
        break;
    case SqlLong:
        c.DataType = TFDDataType::dtInt32;
        break;
    case SqlInt64:
        c.DataType = TFDDataType::dtInt64;
        break;
    case SqlFloat:
        c.DataType = TFDDataType::dtSingle;
        break;
    case SqlDouble:
        c.DataType = TFDDataType::dtDouble;
        break;
    case SqlDate:
        c.DataType = TFDDataType::dtDate;
        break;
    case SqlTime:
        c.DataType = TFDDataType::dtTime;
        break;
    case SqlTimestamp:
        c.DataType = TFDDataType::dtDateTimeStamp;
        break;
    case SqlBoolean:
        c.DataType = TFDDataType::dtBoolean;
        break;
    case SqlBlob:
        c.DataType = f.precision() != 0 ? TFDDataType::dtWideMemo : TFDDataType::dtBlob;
        break;
    case SqlText:
        c.FixedLen = true;
        [[fallthrough]];
    case SqlVarying:
        c.DataType = TFDDataType::dtWideString;
        c.Size = characters(f);
        c.SourceSize = c.Size;
        break;
    default:
        // Anything else (an array, a NULL literal's column) travels as text.
        c.DataType = TFDDataType::dtWideString;
        break;
    }
    return c;
}

// About what a value adds to the storage: its bytes and its column index.
qint64 storageBytes(const TFDColumn &c, const QVariant &v)
{
    if (v.isNull())
        return 0;
    switch (c.DataType) {
    case TFDDataType::dtWideString:
    case TFDDataType::dtWideMemo:
        return 6 + 2 * qint64(v.toString().size());
    case TFDDataType::dtBlob:
    case TFDDataType::dtByteString:
        return 6 + qint64(v.toByteArray().size());
    case TFDDataType::dtDateTimeStamp:
        return 18;
    default:
        return 10;
    }
}

QString randomPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

QString connectionName(const char *what)
{
    static QAtomicInt counter;
    return QStringLiteral("bridge_%1_%2").arg(QLatin1String(what)).arg(counter.fetchAndAddRelaxed(1));
}

// Network edition: gives the bridge's account a fresh password on the server,
// logged in as the workstation is. The password is made of letters and
// digits of our own choosing: the one text of this file that is not bound.
void setAccountPassword(const TBridgeAccount &account, const QString &password)
{
    TFDConnection admin(connectionName("account"));
    admin.Params = account.Params;
    QString reason;
    try {
        admin.Open();
        QSqlDatabase db = ConnectionDatabase(admin);
        Transaction tx(db, TTransactionKind::AsAsked);
        {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(kBridgeDatabaseUser, password)))
                failOn(q.lastError());
        }
        tx.commit();
        return;
    } catch (const EBridgeCallError &e) {
        reason = e.message();
    } catch (const EPardexaError &e) {
        reason = e.message();
    }
    throw EPardexaError(FormatText(_ucsvLianJieQiao_ZhangHuSheZhiShiBai, {kBridgeDatabaseUser, reason}));
}

} // namespace

TBridgeAccount BridgeAccountOf(TMyDataModule &dm)
{
    TBridgeAccount account;
    account.Params = dm.FDConnection_MainFireBird.Params;
    account.Network = dm.NetworkEdition();
    return account;
}

BridgeData::BridgeData(const TBridgeAccount &account) : m_connection(connectionName("worker"))
{
    m_connection.Params = account.Params;
    m_connection.Params[QStringLiteral("User_Name")] = kBridgeDatabaseUser;
    if (account.Network) {
        const QString password = randomPassword();
        setAccountPassword(account, password);
        m_connection.Params[QStringLiteral("Password")] = password;
    } else {
        // An embedded attachment is asked for no password.
        m_connection.Params[QStringLiteral("Password")] = QString();
    }
    try {
        m_connection.Open();
    } catch (const EPardexaError &e) {
        throw EPardexaError(FormatText(_ucsvLianJieQiao_ZhangHuDengLuShiBai, {kBridgeDatabaseUser, e.message()}));
    }
}

BridgeData::~BridgeData() = default;

QVariant BridgeData::LookupFirstValue(const TBridgeStatement &statement)
{
    const QSqlDatabase db = ConnectionDatabase(m_connection);
    Transaction tx(db, TTransactionKind::ReadOnlyCommitted);
    QVariant value;
    {
        QSqlQuery q = prepared(db, statement);
        run(q);
        // The first column whatever its name: the apps ask for a value.
        if (q.next())
            value = deliveredValue(q.record().field(0), q.value(0));
        else if (q.lastError().isValid())
            failOn(q.lastError());
    }
    tx.commit();
    return value;
}

qint64 BridgeData::Execute(const TBridgeStatement &statement)
{
    const QSqlDatabase db = ConnectionDatabase(m_connection);
    // The statement commits on its own.
    Transaction tx(db, TTransactionKind::AsAsked);
    qint64 rows = 0;
    {
        QSqlQuery q = prepared(db, statement);
        run(q);
        rows = q.numRowsAffected();
    }
    tx.commit();
    return rows;
}

int BridgeData::ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit)
{
    const QSqlDatabase db = ConnectionDatabase(m_connection);
    Transaction tx(db, TTransactionKind::AsAsked);
    for (int i = 0; i < statements.size(); ++i) {
        try {
            QSqlQuery q = prepared(db, statements.at(i));
            run(q);
        } catch (const EBridgeCallError &) {
            tx.rollback(); // a failing rollback raises: an error of the call
            return i;
        }
    }
    if (commit)
        tx.commit();
    else
        tx.rollback();
    return -1;
}

TFDDataSetTable BridgeData::OpenDataSet(const TBridgeStatement &statement)
{
    const QSqlDatabase db = ConnectionDatabase(m_connection);
    // One snapshot: the rows are one moment's, however long they take.
    Transaction tx(db, TTransactionKind::ReadOnlySnapshot);
    TFDDataSetTable table;
    {
        QSqlQuery q = prepared(db, statement);
        run(q);
        const QSqlRecord record = q.record();
        const int columns = record.count();
        if (columns > kFDMaxColumns)
            fail(QStringLiteral("more than %1 columns").arg(kFDMaxColumns));
        for (int i = 0; i < columns; ++i)
            table.Columns.append(storageColumn(record.field(i)));
        qint64 bytes = 0;
        auto tooLarge = [&] {
            fail(FormatText(_ucsvLianJieQiao_JieGuoChaoXian, {MaxDataSetRows, int(MaxDataSetBytes >> 20)}));
        };
        // By position: the apps' statements name their columns, the data
        // set carries them in the order the statement gives them.
        while (q.next()) {
            if (table.Rows.size() >= MaxDataSetRows)
                tooLarge();
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i) {
                row[i] = deliveredValue(record.field(i), q.value(i));
                bytes += storageBytes(table.Columns.at(i), row.at(i));
            }
            bytes += 16;
            if (bytes > MaxDataSetBytes)
                tooLarge();
            table.Rows.append(std::move(row));
        }
        if (q.lastError().isValid())
            failOn(q.lastError());
    }
    tx.commit();
    return table;
}

std::function<std::unique_ptr<TBridgeDatabase>()> BridgeDatabaseFactory(TMyDataModule &dm)
{
    const TBridgeAccount account = BridgeAccountOf(dm);
    return [account]() -> std::unique_ptr<TBridgeDatabase> { return std::make_unique<BridgeData>(account); };
}
