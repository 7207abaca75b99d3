#include "UStatementCache.h"

#include "UMoney.h"
#include "UPardexaError.h"
#include "USqlKit.h"

#include <QSqlError>

namespace {

bool isMoney(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

} // namespace

QString DatabaseErrorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

void RaiseDatabaseError(const QSqlError &error)
{
    const QString text = DatabaseErrorText(error);
    // SQLCODE -913 is the update conflict (reported as a deadlock) of a
    // waiting transaction; a transaction that does not wait meets a lock
    // conflict instead.
    if (error.nativeErrorCode() == QLatin1String("-913")
        || text.contains(QLatin1String("update conflicts with concurrent update"))
        || text.contains(QLatin1String("lock conflict on no wait transaction")))
        throw EUpdateConflict(text);
    throw EPardexaError(text);
}

bool TStatementCache::Entry::Fits(const TBinds &binds) const
{
    if (binds.size() != Names.size())
        return false;
    for (int i = 0; i < binds.size(); ++i)
        if (binds[i].first != Names[i] || isMoney(binds[i].second) != Exact[i])
            return false;
    return true;
}

QSqlQuery &TStatementCache::Prepared(const QSqlDatabase &db, const QString &sql, const TBinds &binds)
{
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        Entry &entry = **it;
        QSqlQuery &q = entry.Query;
        // A result read to its end (or finished) is free again; one that is
        // still being read belongs to its reader. A caller that prepared
        // another text on the shared statement has taken it over as well.
        const bool free = !q.isActive() || q.at() == QSql::AfterLastRow;
        // The same names as at its first run: every parameter this run sets
        // was set then, and one left unbound then is still NULL, never the
        // value of a run before. Other names get a statement of their own.
        if (free && entry.Fits(binds) && q.lastQuery() == entry.Text)
            return q;
    }
    auto entry = std::make_shared<Entry>();
    entry->Text = PreparedStatementText(sql, binds);
    for (const auto &bind : binds) {
        entry->Names.append(bind.first);
        entry->Exact.append(isMoney(bind.second));
    }
    entry->Query = QSqlQuery(db);
    entry->Query.setForwardOnly(true);
    if (!entry->Query.prepare(entry->Text))
        throw EPardexaError(DatabaseErrorText(entry->Query.lastError()));
    m_statements.insert(sql, entry);
    return entry->Query;
}

QSqlQuery &TStatementCache::Run(const QSqlDatabase &db, const QString &sql, const TBinds &binds)
{
    QSqlQuery &q = Prepared(db, sql, binds);
    BindStatementValues(q, binds);
    if (!q.exec())
        RaiseDatabaseError(q.lastError());
    return q;
}
