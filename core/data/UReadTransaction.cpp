#include "UReadTransaction.h"

#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UStatementCache.h"

#include <QSqlError>

ReadTransaction::ReadTransaction(TMyDataModule &dm) : m_dm(dm)
{
    if (m_dm.InTransaction())
        return; // joins the open write or read
    QSqlDatabase db = m_dm.FDConnection_MainFireBird.Database();
    if (!db.transaction())
        throw EPardexaError(DatabaseErrorText(db.lastError()));
    m_dm.m_ReadTransactionOpen = true;
    m_owner = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!m_owner)
        return;
    m_dm.m_Statements.Clear();
    m_dm.m_ReadTransactionOpen = false;
    try {
        // Nothing of a read is left to keep: the writes made inside it were
        // committed at their own commit. A commit that fails (a lost
        // connection) still must not leave the transaction open.
        QSqlDatabase db = m_dm.FDConnection_MainFireBird.Database();
        if (!db.commit())
            db.rollback();
    } catch (...) {
    }
}

QSqlQuery ReadTransaction::Query(const QString &sql, const TBinds &binds)
{
    return m_dm.OpenQuery(sql, binds);
}
