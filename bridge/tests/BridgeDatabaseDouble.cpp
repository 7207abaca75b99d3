/*
 * Answers the database interface from two in-memory maps keyed by the exact SQL text, so a key
 * must match the statement character for character; bound parameters are not looked at. A
 * statement that is not a key, and every single Execute, throws EBridgeCallError.
 */
#include "BridgeDatabaseDouble.h"

QVariant TBridgeDatabaseDouble::LookupFirstValue(const TBridgeStatement &statement)
{
    if (!Lookups.contains(statement.Sql))
        throw EBridgeCallError(QStringLiteral("Dynamic SQL Error: Table unknown"));
    return Lookups.value(statement.Sql);
}

qint64 TBridgeDatabaseDouble::Execute(const TBridgeStatement &)
{
    throw EBridgeCallError(QStringLiteral("no permission for UPDATE access"));
}

int TBridgeDatabaseDouble::ExecuteBatch(const QVector<TBridgeStatement> &statements, bool)
{
    // An empty batch gives -1 and one with statements 0, whatever they say and whether or not a
    // commit is asked for.
    return statements.isEmpty() ? -1 : 0;
}

TFDDataSetTable TBridgeDatabaseDouble::OpenDataSet(const TBridgeStatement &statement)
{
    if (!DataSets.contains(statement.Sql))
        throw EBridgeCallError(QStringLiteral("Dynamic SQL Error: Column unknown"));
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
