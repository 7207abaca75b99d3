#pragma once
// A stand-in for the methods' database in the tests of the protocol layers
// in memory (one session, seeded mutations of its bytes): it answers
// lookups and data sets from tables the test fills and fails everything
// else, so that those tests look at bytes alone. What the database does
// with the apps' statements is tested on real databases: the methods in
// test_bridge_data, the server and the window over 127.0.0.1.

#include "UServerMethodsUnit1.h"

#include <QHash>

// The wire description's example table: ID INTEGER NOT NULL and
// NAME VARCHAR(20), named as GetDataBySQL names its data set; no rows.
TFDDataSetTable IdNameTable();

class TBridgeDatabaseDouble : public TBridgeDatabase
{
public:
    // SELECT text -> the first value (an invalid QVariant: no row).
    QHash<QString, QVariant> Lookups;
    // SELECT text -> its rows.
    QHash<QString, TFDDataSetTable> DataSets;

    QVariant LookupFirstValue(const TBridgeStatement &statement) override;
    qint64 Execute(const TBridgeStatement &statement) override;
    int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit) override;
    TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) override;
};
