#pragma once
// A stand-in for the methods' database: answers from tables the test fills,
// fails the statements it is told to, and records what ran, so the methods'
// own logic (the gate, the bindings, the failure values, the batches) can be
// checked without a database. It also notes whether two calls ever ran at
// the same time.

#include "UServerMethodsUnit1.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QVector>
#include <atomic>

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
    // Statements that fail with a database error.
    QStringList Failing;
    qint64 RowsAffected = 1;
    bool CommitFails = false;

    // What ran.
    QVector<TBridgeStatement> Executed;
    QVector<TBridgeStatement> Committed;
    int Transactions = 0;
    int RolledBack = 0;

    // Calls running at once, at most.
    std::atomic<int> Running{0};
    std::atomic<int> MostRunning{0};
    // Called inside every call (a test may block there).
    std::function<void()> InsideCall;

    QVariant LookupFirstValue(const TBridgeStatement &statement) override;
    qint64 Execute(const TBridgeStatement &statement) override;
    int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit) override;
    TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) override;

private:
    struct Running_ {
        explicit Running_(TBridgeDatabaseDouble &d);
        ~Running_();
        TBridgeDatabaseDouble &db;
    };
};
