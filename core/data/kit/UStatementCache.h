#pragma once
// The statements prepared inside the connection's open transaction, kept by
// their text so that a document's dozens of rows, or a window's dozens of
// lookups, prepare each statement once. The Firebird driver ties a prepared
// statement to the transaction that was open when it was prepared, so the
// cache is emptied whenever that transaction ends.

#include "UKitSeal.h"
#include "UWriteTransaction.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <memory>

class QSqlError;

class TStatementCache
{
public:
    // The statement for `sql` with these binds, prepared on first use as
    // PrepareStatement prepares it (every bound name checked, money read as
    // an exact decimal). It is reused for the same bound names only, so a
    // parameter left unbound is NULL as in a freshly prepared statement. A
    // statement still being read by someone (a caller holding a result it
    // has not read to the end) is left alone and a new one takes its place.
    // A text that does not prepare raises EPardexaError and is not kept.
    QSqlQuery &Prepared(const QSqlDatabase &db, const QString &sql, const TBinds &binds);
    // Prepared, then the values bound and the statement run. A database
    // error raises EPardexaError.
    QSqlQuery &Run(const QSqlDatabase &db, const QString &sql, const TBinds &binds);

    void Clear() { m_statements.clear(); }
    int Count() const { return int(m_statements.size()); }

private:
    struct Entry {
        QSqlQuery Query;
        QString Text;                  // as prepared
        QVector<QString> Names;        // the bound names it was checked for, in order
        QVector<bool> Exact;           // which of them were money
        bool Fits(const TBinds &binds) const;
    };
    QHash<QString, std::shared_ptr<Entry>> m_statements;
};

// The database's own message of an error, else the driver's.
QString DatabaseErrorText(const QSqlError &error);
// Raises a statement's error with that text: EUpdateConflict when another
// desk changed or holds the rows the statement wanted, else EPardexaError.
[[noreturn]] void RaiseDatabaseError(const QSqlError &error);
