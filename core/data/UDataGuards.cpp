/*
 * Runs one query through the caller's write transaction and closes it after its first row;
 * counting and the patient check build on that, a missing row or NULL counting as 0.
 */
#include "UDataGuards.h"

#include <QSqlQuery>

QVariant ReadSingleValue(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    QSqlQuery q = tx.Query(sql, binds);
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return value;
}

int CountRows(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    return ReadSingleValue(tx, sql, binds).toInt();
}

bool PatientOnFile(WriteTransaction &tx, int aac001)
{
    return CountRows(tx, QStringLiteral("SELECT COUNT(*) FROM G_JCXXB WHERE AAC001 = :AAC001"),
                     {{QStringLiteral("AAC001"), aac001}})
        == 1;
}
