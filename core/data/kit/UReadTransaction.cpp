#include "UReadTransaction.h"

#include "UReadScope.h"
#include "USqlKit.h"
#include "UTransactionStart.h"

#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UStatementCache.h"

#include <QSqlError>

ReadTransaction::ReadTransaction(TMyDataModule &dm) : m_dm(dm)
{
    TSqlKit &kit = SqlKit(m_dm);
    if (kit.InTransaction())
        return; // joins the open write or read
    QSqlDatabase db = kit.Database();
    {
        // One snapshot for every statement of the read, read only: its end
        // writes nothing to disk.
        TTransactionStartScope read(TTransactionKind::ReadOnlySnapshot);
        if (!db.transaction())
            throw EPardexaError(DatabaseErrorText(db.lastError()));
    }
    kit.m_ReadTransactionOpen = true;
    kit.m_ReadOnly = true;
    m_owner = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!m_owner)
        return;
    TSqlKit &kit = SqlKit(m_dm);
    kit.m_Statements.Clear();
    kit.m_ReadTransactionOpen = false;
    kit.m_ReadOnly = false;
    try {
        // Nothing of a read is left to keep: the writes made inside it were
        // committed at their own commit. A commit that fails (a lost
        // connection) still must not leave the transaction open.
        QSqlDatabase db = kit.Database();
        if (!db.commit())
            db.rollback();
    } catch (const std::exception &e) {
        // A destructor must not throw: the connection is gone, and with it
        // the transaction.
        qCWarning(lcData).noquote() << QStringLiteral("read end failed: %1").arg(QString::fromLocal8Bit(e.what()));
    }
}

QSqlQuery ReadTransaction::Query(const QString &sql, const TBinds &binds)
{
    return SqlKit(m_dm).OpenQuery(sql, binds);
}

TReadScope::TReadScope(TMyDataModule &dm) : m_read(std::make_unique<ReadTransaction>(dm)) {}

TReadScope::~TReadScope() = default;
