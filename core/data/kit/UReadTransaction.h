#pragma once
// The read-side twin of WriteTransaction. An operation or a window's load
// that reads several values in a row opens one ReadTransaction: every lookup,
// sequence draw and query of the data module inside it then runs in one
// transaction with its statements prepared once, and reads one consistent
// state of the database. The transaction ends when the object goes out of
// scope, on every path, so no transaction stays open behind a window or a
// grid (long-open transactions stop the engine's garbage collection).
//
// Inside an open write (or another read) it joins that transaction and ends
// nothing. A write operation started inside it commits on its own, at its own
// commit, and keeps the read's statements and view.

#include "UKitSeal.h"
#include "UWriteTransaction.h"

#include <QSqlQuery>

class TMyDataModule;

class ReadTransaction
{
public:
    explicit ReadTransaction(TMyDataModule &dm);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

    // A query inside this read. Errors raise EPardexaError.
    QSqlQuery Query(const QString &sql, const TBinds &binds = {});

    // Whether this object started the transaction (and so ends it).
    bool OwnsTransaction() const { return m_owner; }
    TMyDataModule &DataModule() { return m_dm; }

private:
    TMyDataModule &m_dm;
    bool m_owner = false;
};
