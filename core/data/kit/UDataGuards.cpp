/*
 * Small reads that support write operations: single values, counts and a patient check run through
 * the caller's transaction, while sequence values are drawn through the data module's SQL kit.
 */
#include "UDataGuards.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <QSqlQuery>

QVariant ReadSingleValue(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    QSqlQuery q = tx.Query(sql, binds);
    // The value is copied out before finish() closes the result.
    const QVariant value = FetchNext(q) ? q.value(0) : QVariant();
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

qint64 ReserveSequenceValues(TMyDataModule &dm, const QString &sequence, int count)
{
    if (count < 1 || !IsSqlIdentifier(sequence))
        throw EPardexaError(FormatText(_ucsvSQLGetSeqNextValueException, {sequence, QStringLiteral("invalid request")}));
    qint64 last = 0;
    try {
        // GEN_ID advances the sequence by count and returns the new end: from 100 with count 3 it
        // answers 103, and the function returns 103 - 3 + 1 = 101.
        QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(sequence).arg(count));
        if (!FetchNext(q))
            throw EPardexaError(QStringLiteral("no value"));
        last = q.value(0).toLongLong();
        q.finish();
    } catch (const EPardexaError &e) {
        // Also catches the "no value" error above, so it too names the sequence.
        throw EPardexaError(FormatText(_ucsvSQLGetSeqNextValueException, {sequence, e.message()}));
    }
    return last - count + 1;
}
