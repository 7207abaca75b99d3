#include "UDataGuards.h"

#include <QSqlQuery>

int CountRows(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    QSqlQuery q = tx.Query(sql, binds);
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

bool PatientOnFile(WriteTransaction &tx, int aac001)
{
    return CountRows(tx, QStringLiteral("SELECT COUNT(*) FROM G_JCXXB WHERE AAC001 = :AAC001"),
                     {{QStringLiteral("AAC001"), aac001}})
        == 1;
}
