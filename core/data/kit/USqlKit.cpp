#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UTransactionStart.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QThread>

Q_LOGGING_CATEGORY(lcData, "pardexa.data")

const QString kReasonStateChanged = QStringLiteral("数据已被修改或不存在,操作未执行");
const QString kReasonAmountOutOfRange = QStringLiteral("金额超出范围");

namespace {

// The failure of the write operation this thread ran last.
thread_local TDataFailure t_failure;

// The reason as the log may hold it: a value the database quotes in its
// message (a key of a unique constraint, a value that failed a check) can be
// a patient's text, so quoted values are left out.
QString loggableReason(const QString &reason)
{
    static const QRegularExpression quoted(QStringLiteral("'(?:[^']|'')*'"));
    static const QRegularExpression value(QStringLiteral("(value )\"[^\"]*\""));
    QString text = reason;
    text.replace(quoted, QStringLiteral("'…'"));
    text.replace(value, QStringLiteral("\\1\"…\""));
    return text.simplified();
}

void noteFailure(const TOperation &operation, TDataFailure::TKind kind, const QString &reason, bool conflict,
                 bool outermost)
{
    TDataFailure &f = t_failure;
    // The first cause stays: an outer level that fails because an inner one
    // did would otherwise only say that it failed. A clinic refusal of the
    // outer level is more telling than a bare changed-state of an inner one.
    const bool keepCause = f.Failed() && !(kind == TDataFailure::TKind::Refused && reason != kReasonStateChanged
                                           && f.Reason == kReasonStateChanged);
    if (!keepCause) {
        f.Kind = kind;
        f.Reason = reason.isEmpty() ? kReasonStateChanged : reason;
        f.Conflict = conflict;
    } else {
        f.Conflict = f.Conflict || conflict;
    }
    f.Operation = QString::fromLatin1(operation.Name);
    f.Keys.clear();
    for (const auto &key : operation.Keys)
        f.Keys.append({QString::fromLatin1(key.Name), key.Value});
    if (!outermost)
        return;
    QString keys;
    for (const auto &key : f.Keys)
        keys += QStringLiteral(" %1=%2").arg(key.first).arg(key.second);
    qCWarning(lcData).noquote() << QStringLiteral("%1%2 %3: %4")
                                       .arg(f.Operation, keys,
                                            f.Kind == TDataFailure::TKind::Refused ? QStringLiteral("refused")
                                                                                   : QStringLiteral("failed"),
                                            loggableReason(f.Reason));
}

TOperation unnamed(const char *name)
{
    return TOperation{name ? name : "write", {}};
}

} // namespace

void RefuseOrStartOver(const QString &reason)
{
    const TDataFailure &inner = t_failure;
    if (inner.Conflict)
        throw ETryAgain(inner.Reason);
    throw ERefusal(reason);
}

TSqlKit &SqlKit(TMyDataModule &dm)
{
    return dm.Kit();
}

TSqlKit::TSqlKit(TMyDataModule &dm) : m_dm(dm) {}

QSqlDatabase TSqlKit::Database() const
{
    return ConnectionDatabase(m_dm.FDConnection_MainFireBird);
}

TDataFailure TSqlKit::LastFailure()
{
    return t_failure;
}

void TSqlKit::ClearFailure()
{
    t_failure = TDataFailure();
}

bool TSqlKit::Fail(const char *operation)
{
    const std::exception_ptr handled = std::current_exception();
    return runOperation(unnamed(operation), false, [&]() -> bool { std::rethrow_exception(handled); });
}

template <class Answer, class Body>
Answer TSqlKit::runOperation(const TOperation &operation, Answer failed, Body &&body)
{
    const bool outermost = m_TransactionDepth == 0;
    if (outermost)
        ClearFailure();
    TDataFailure::TKind kind = TDataFailure::TKind::Database;
    QString reason;
    bool conflict = false;
    try {
        Answer answer = body();
        if (outermost)
            ClearFailure(); // an inner failure the operation went past is no failure of it
        return answer;
    } catch (const ERefusal &e) {
        kind = TDataFailure::TKind::Refused;
        reason = e.message();
    } catch (const EGuardFailed &) {
        kind = TDataFailure::TKind::Refused;
        reason = kReasonStateChanged;
    } catch (const ETryAgain &e) {
        reason = e.message();
        conflict = true;
    } catch (const EPardexaError &e) {
        reason = e.message();
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    // The transaction has been rolled back when the body's objects left scope.
    noteFailure(operation, kind, reason, conflict, outermost);
    return failed;
}

bool TSqlKit::RunWriteOperation(const TOperation &operation, const std::function<void(WriteTransaction &)> &body)
{
    return runOperation(operation, false, [&] {
        WriteTransaction tx(m_dm);
        body(tx);
        tx.Commit();
        return true;
    });
}

bool TSqlKit::RunWriteOperation(const TOperation &operation, int attempts,
                                const std::function<void(WriteTransaction &)> &body)
{
    return runOperation(operation, false, [&] {
        const bool outermost = m_TransactionDepth == 0;
        for (int attempt = 1;; ++attempt) {
            // What an earlier attempt's inner operations left is no reason of this one.
            if (outermost)
                ClearFailure();
            try {
                WriteTransaction tx(m_dm);
                body(tx);
                tx.Commit();
                return true;
            } catch (const ETryAgain &) {
                // The attempt's transaction is rolled back here; a fresh one
                // sees what the other desk committed.
                if (attempt >= attempts || !outermost)
                    throw;
            }
            // Two desks that met would meet again if both started over at
            // once: each waits a few milliseconds of its own first.
            QThread::msleep(QRandomGenerator::global()->bounded(2, 2 + 8 * qMin(attempt, 5)));
        }
    });
}

qint64 TSqlKit::RunKeyOperation(const TOperation &operation, const std::function<qint64(WriteTransaction &)> &body)
{
    return runOperation(operation, qint64(-1), [&] {
        WriteTransaction tx(m_dm);
        const qint64 key = body(tx);
        tx.Commit();
        return key;
    });
}

qint64 TSqlKit::RunKeyOperation(const TOperation &operation, const QString &sequence,
                                const std::function<void(WriteTransaction &, qint64)> &body)
{
    return runOperation(operation, qint64(-1), [&] {
        // A key that cannot be drawn fails the operation before anything is written.
        const qint64 key = DBExecProc_GetSequenceValue(sequence);
        WriteTransaction tx(m_dm);
        body(tx, key);
        tx.Commit();
        return key;
    });
}

bool TSqlKit::RunWriteOperation(const std::function<void(WriteTransaction &)> &body, const char *operation)
{
    return RunWriteOperation(unnamed(operation), body);
}

qint64 TSqlKit::RunKeyOperation(const std::function<qint64(WriteTransaction &)> &body, const char *operation)
{
    return RunKeyOperation(unnamed(operation), body);
}

qint64 TSqlKit::RunKeyOperation(const QString &sequence, const std::function<void(WriteTransaction &, qint64)> &body,
                                const char *operation)
{
    return RunKeyOperation(unnamed(operation), sequence, body);
}

QSqlQuery TSqlKit::OpenQuery(const QString &sql, const TBinds &binds)
{
    if (InTransaction()) {
        // The caller gets a second handle on the kept statement: both share
        // one result, and the cache hands the statement out again only once
        // the caller has read it to its end or finished it.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return QSqlQuery(m_Statements.Run(Database(), sql, binds));
        QT_WARNING_POP
    }
    // Alone, the statement runs in a transaction of its own that ends when
    // the last copy of the query goes: read only and read committed, so its
    // end writes nothing to disk. The driver starts it at the prepare.
    TTransactionStartScope read(TTransactionKind::ReadOnlyCommitted);
    QSqlQuery q = PrepareStatement(Database(), sql, binds);
    if (!q.exec())
        RaiseDatabaseError(q.lastError());
    return q;
}

int TSqlKit::APPExeDelUpdSQLWithouParam(const QString &sqlstr)
{
    try {
        WriteTransaction tx(m_dm);
        const int rows = tx.Execute(sqlstr);
        tx.Commit();
        return rows;
    } catch (const EPardexaError &e) {
        throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException, {sqlstr, e.message()}));
    } catch (const std::exception &e) {
        throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException, {sqlstr, QString::fromLocal8Bit(e.what())}));
    }
}

QVariant TSqlKit::DBExecProc_LookupSingleton(const QString &sqlstr, const QString &dbfieldtypestr)
{
    return DBExecProc_LookupSingleton(sqlstr, TBinds(), dbfieldtypestr);
}

QVariant TSqlKit::DBExecProc_LookupSingleton(const QString &sqlstr, const TBinds &binds, const QString &dbfieldtypestr)
{
    // The value is cast by the database exactly as PROCE02 would deliver it
    // into its typed output (first row only), but in one statement instead of
    // a procedure that prepares the SELECT again inside.
    static const QHash<QString, QString> casts = {
        {QStringLiteral("INTEGER"), QStringLiteral("INTEGER")},
        {QStringLiteral("DECIMAL"), QStringLiteral("DECIMAL(12,4)")},
        {QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR(510)")},
        {QStringLiteral("TIMESTAMP"), QStringLiteral("TIMESTAMP")},
        {QStringLiteral("BOOLEAN"), QStringLiteral("BOOLEAN")},
    };
    const QString type = dbfieldtypestr.toUpper();
    const auto cast = casts.constFind(type);
    if (cast == casts.constEnd())
        return QVariant();
    QVariant value;
    try {
        QSqlQuery q = OpenQuery(QStringLiteral("SELECT CAST(PDX_LOOKUP.PDX_VALUE AS %1) FROM (%2) PDX_LOOKUP (PDX_VALUE) ROWS 1")
                                    .arg(*cast, sqlstr),
                                binds);
        if (FetchNext(q))
            value = q.value(0);
        q.finish();
    } catch (const EPardexaError &e) {
        throw EPardexaError(FormatText(_ucsvSQLLookException, {sqlstr, e.message()}));
    }
    if (value.isNull())
        return QVariant();
    if (type == QLatin1String("INTEGER"))
        return QVariant(value.toInt());
    if (type == QLatin1String("DECIMAL"))
        return QVariant(value.toDouble());
    if (type == QLatin1String("VARCHAR"))
        return QVariant(value.toString().trimmed());
    if (type == QLatin1String("TIMESTAMP"))
        return QVariant(value.toDateTime());
    return QVariant(value.toBool());
}

qint64 TSqlKit::DBExecProc_GetSequenceValue(const QString &genname)
{
    const QString name = genname.toUpper();
    if (!IsSqlIdentifier(name))
        throw EPardexaError(FormatText(_ucsvSQLGetSeqNextValueException,
                                       {genname, QStringLiteral("不是有效的序列名称")}));
    try {
        QSqlQuery q = OpenQuery(QStringLiteral("EXECUTE PROCEDURE PROCE01(:SEQNAME)"),
                                {{QStringLiteral("SEQNAME"), name}});
        if (!FetchNext(q) || q.value(0).isNull())
            throw EPardexaError(QStringLiteral("no value"));
        const qint64 value = q.value(0).toLongLong();
        q.finish();
        return value;
    } catch (const EPardexaError &e) {
        throw EPardexaError(FormatText(_ucsvSQLGetSeqNextValueException, {genname, e.message()}));
    }
}

bool TSqlKit::BLOB_DuShuJu(const QString &sqlstr, QBuffer &ms)
{
    return BLOB_DuShuJu(sqlstr, TBinds(), ms);
}

bool TSqlKit::BLOB_DuShuJu(const QString &sqlstr, const TBinds &binds, QBuffer &ms)
{
    QVariant value;
    try {
        QSqlQuery q = OpenQuery(sqlstr, binds);
        if (!FetchNext(q))
            return false;
        value = q.value(0);
        if (value.isNull() || FetchNext(q))
            return false; // exactly one row with a value
        q.finish();
    } catch (const EPardexaError &e) {
        // The answer stays False as the callers know it; the reason goes to the log.
        qCWarning(lcData).noquote() << QStringLiteral("BLOB read failed: %1").arg(loggableReason(e.message()));
        return false;
    }
    if (ms.isOpen())
        ms.close();
    ms.setData(value.toByteArray());
    ms.open(QIODevice::ReadWrite);
    ms.seek(0);
    return true;
}

bool TSqlKit::BLOB_GengXinShuJu(const QString &sqlstr, QIODevice *ts, const char *operation)
{
    return RunWriteOperation(unnamed(operation), [&](WriteTransaction &) {
        const QByteArray bytes = StreamContent(ts);
        QSqlQuery q(Database());
        if (!q.prepare(sqlstr))
            throw EPardexaError(DatabaseErrorText(q.lastError()));
        q.bindValue(0, Bind::Blob(bytes)); // the statement's one parameter, whatever its name
        if (!q.exec())
            throw EPardexaError(DatabaseErrorText(q.lastError()));
        q.finish();
    });
}

bool TSqlKit::BLOB_GengXinShuJu(const QString &sqlstr, const QString &blobName, QIODevice *ts, const TBinds &binds,
                                const char *operation)
{
    return RunWriteOperation(unnamed(operation), [&](WriteTransaction &tx) {
        TBinds all = binds;
        all.append({blobName, Bind::Blob(StreamContent(ts))});
        tx.Execute(sqlstr, all);
    });
}
