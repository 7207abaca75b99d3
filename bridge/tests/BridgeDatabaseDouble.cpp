#include "BridgeDatabaseDouble.h"

TBridgeDatabaseDouble::Running_::Running_(TBridgeDatabaseDouble &d) : db(d)
{
    const int now = ++db.Running;
    int most = db.MostRunning.load();
    while (now > most && !db.MostRunning.compare_exchange_weak(most, now)) {
    }
    if (db.InsideCall)
        db.InsideCall();
}

TBridgeDatabaseDouble::Running_::~Running_()
{
    --db.Running;
}

QVariant TBridgeDatabaseDouble::LookupFirstValue(const TBridgeStatement &statement)
{
    Running_ running(*this);
    const QString &sql = statement.Sql;
    if (Failing.contains(sql) || !Lookups.contains(sql))
        throw EBridgeCallError(QStringLiteral("Dynamic SQL Error: Table unknown"));
    return Lookups.value(sql);
}

qint64 TBridgeDatabaseDouble::Execute(const TBridgeStatement &statement)
{
    Running_ running(*this);
    if (Failing.contains(statement.Sql))
        throw EBridgeCallError(QStringLiteral("violation of FOREIGN KEY constraint"));
    Executed.append(statement);
    Committed.append(statement);
    return RowsAffected;
}

int TBridgeDatabaseDouble::ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit)
{
    Running_ running(*this);
    ++Transactions;
    QVector<TBridgeStatement> done;
    for (int i = 0; i < statements.size(); ++i) {
        if (Failing.contains(statements.at(i).Sql)) {
            ++RolledBack;
            return i;
        }
        Executed.append(statements.at(i));
        done.append(statements.at(i));
    }
    if (!commit) {
        ++RolledBack;
        return -1;
    }
    if (CommitFails)
        throw EBridgeCallError(QStringLiteral("deadlock; update conflicts with concurrent update"));
    Committed += done;
    return -1;
}

TFDDataSetTable TBridgeDatabaseDouble::OpenDataSet(const TBridgeStatement &statement)
{
    Running_ running(*this);
    if (Failing.contains(statement.Sql) || !DataSets.contains(statement.Sql))
        throw EBridgeCallError(QStringLiteral("Dynamic SQL Error: Column unknown"));
    Executed.append(statement);
    return DataSets.value(statement.Sql);
}

TFDDataSetTable IdNameTable()
{
    TFDDataSetTable t;
    t.Name = kGetDataBySQLDataSetName;
    TFDColumn id;
    id.Name = QStringLiteral("ID");
    id.DataType = TFDDataType::dtInt32;
    id.AllowNull = false;
    TFDColumn name;
    name.Name = QStringLiteral("NAME");
    name.DataType = TFDDataType::dtWideString;
    name.Size = 20;
    name.SourceSize = 20;
    t.Columns = {id, name};
    return t;
}
