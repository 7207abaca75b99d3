#pragma once
// The data layer's SQL kit: the statement helpers, the write and read
// conventions and the failure trail of the clinic connection. Only data
// code includes it (see UKitSeal.h); it reaches the kit of a data module
// with SqlKit(dm), and a member of TMyDataModule with Kit().
//
// How a write operation is written:
//
//     return Kit().RunWriteOperation({"GuaHaoDan_TuiHaoTuiFei", {{"DANJUHAO", danjuhao}}},
//                                    [&](WriteTransaction &tx) {
//         if (...)
//             throw ERefusal(_ucsvSomeClinicMessage);
//         tx.Execute(kReturn, binds, TRowGuard::ExactlyOne);
//     });
//
// Any failure rolls the whole operation back and answers False (-1 for a
// key operation); its reason stays for the caller (TMyDataModule::
// LastFailure) and is logged once, with the operation's name and keys, to
// the category "pardexa.data".

#include "UKitSeal.h"

#include "UDataFailure.h"
#include "UPardexaError.h"
#include "UReadTransaction.h"
#include "URowReader.h"
#include "UStatementCache.h"
#include "UWriteTransaction.h"

#include <QBuffer>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>

class TMyDataModule;
class TFDConnection;

Q_DECLARE_LOGGING_CATEGORY(lcData)

// A write refused for a clinic reason: the text is in the clinic's words
// (the message the windows show), never a statement or a value typed by a
// user that the log must not hold.
class ERefusal : public EPardexaError
{
public:
    using EPardexaError::EPardexaError;
};

// Thrown by a write whose transaction met another desk's change that only a
// fresh transaction sees (a day's queue taken, a batch drawn meanwhile): the
// operation starts over when it runs alone, a bounded number of times; its
// text is the reason when the attempts run out.
class ETryAgain : public EPardexaError
{
public:
    using EPardexaError::EPardexaError;
};

// Another desk changed or holds the rows a statement wanted to change
// (Firebird's update conflict): the transaction cannot see that desk's work
// and can never change those rows. The operation starts over in a fresh
// transaction when it runs alone (RunWriteOperation with attempts); inside a
// caller's transaction the failure says so (TDataFailure::Conflict), so that
// the caller can start over. The text is the database's own.
class EUpdateConflict : public ETryAgain
{
public:
    using ETryAgain::ETryAgain;
};

// Called in a write operation's body after an operation it ran inside its
// transaction answered failure: starts the whole operation over (ETryAgain
// with the inner reason) when the inner one met another desk's change
// (TDataFailure::Conflict), else refuses with `reason`. The inner reason
// stays the reason of the whole (LastFailure) unless it only said that its
// rows had changed.
[[noreturn]] void RefuseOrStartOver(const QString &reason);

// The name and the keys of a write operation, for its failure trail. Keys
// are numbers only (slip, patient, document numbers): free texts, and so a
// complaint, a diagnosis or a password, never reach the log.
struct TOperation {
    struct TKey {
        const char *Name;
        qint64 Value;
    };
    const char *Name;
    QVector<TKey> Keys;
};

class TSqlKit
{
public:
    explicit TSqlKit(TMyDataModule &dm);
    TSqlKit(const TSqlKit &) = delete;
    TSqlKit &operator=(const TSqlKit &) = delete;

    TMyDataModule &DataModule() const { return m_dm; }
    // The clinic connection (raises EPardexaError when it was never opened).
    QSqlDatabase Database() const;

    // --- statements -------------------------------------------------------
    // A read-only query on the connection (inside a write it sees that write's
    // changes). Inside an open write or read it joins that transaction and
    // reuses the statement prepared for the same text. Errors raise
    // EPardexaError.
    QSqlQuery OpenQuery(const QString &sql, const TBinds &binds = {});
    // Runs one INSERT/UPDATE/DELETE without parameters in a transaction of its
    // own (a savepoint when one is active); returns the rows changed.
    int APPExeDelUpdSQLWithouParam(const QString &sqlstr);
    // One value of a one-value SELECT, typed by "INTEGER", "DECIMAL",
    // "VARCHAR", "TIMESTAMP" or "BOOLEAN" (any case). Empty on NULL, no row or
    // an unknown type name.
    QVariant DBExecProc_LookupSingleton(const QString &sqlstr, const QString &dbfieldtypestr);
    // The same for a SELECT whose values are bound parameters (":NAME"): the
    // form every new lookup uses, so that no value is written into a text.
    QVariant DBExecProc_LookupSingleton(const QString &sqlstr, const TBinds &binds, const QString &dbfieldtypestr);
    // The next value of a sequence. A name that is not an identifier is
    // refused before any SQL runs.
    qint64 DBExecProc_GetSequenceValue(const QString &genname);
    // The BLOB of the first column of a one-row SELECT; False (stream left as
    // it was) for no row, two rows, NULL or any error.
    bool BLOB_DuShuJu(const QString &sqlstr, QBuffer &ms);
    bool BLOB_DuShuJu(const QString &sqlstr, const TBinds &binds, QBuffer &ms);
    // Writes the stream's whole content (NULL for no or an empty stream) as
    // the statement's one parameter, in a transaction of its own; False on
    // any error.
    bool BLOB_GengXinShuJu(const QString &sqlstr, QIODevice *ts, const char *operation = __builtin_FUNCTION());
    // The same with the BLOB bound to the parameter blobName and the other
    // values (keys) bound by name.
    bool BLOB_GengXinShuJu(const QString &sqlstr, const QString &blobName, QIODevice *ts, const TBinds &binds,
                           const char *operation = __builtin_FUNCTION());

    // --- write operations -------------------------------------------------
    // Runs a write operation under the write convention: the body gets the
    // operation's transaction; any failure rolls it back and answers false.
    bool RunWriteOperation(const TOperation &operation, const std::function<void(WriteTransaction &)> &body);
    // The same, started over in a fresh transaction (up to `attempts` times in
    // all) when the body throws ETryAgain (an update conflict among them),
    // after a short pause of random length, so that two desks that met do not
    // meet again in step; inside a caller's transaction the first ETryAgain
    // fails the operation, since only the caller can start over.
    bool RunWriteOperation(const TOperation &operation, int attempts,
                           const std::function<void(WriteTransaction &)> &body);
    // The same for operations that answer a new key: -1 on failure.
    qint64 RunKeyOperation(const TOperation &operation, const std::function<qint64(WriteTransaction &)> &body);
    // The usual key operation: the key is drawn from the sequence first (before
    // the transaction starts), then the body writes with it. The answer is the
    // key, or -1 when anything fails, the draw from the sequence included, so
    // that every caller of a key operation has one failure to look for.
    qint64 RunKeyOperation(const TOperation &operation, const QString &sequence,
                           const std::function<void(WriteTransaction &, qint64 key)> &body);
    // The forms without a TOperation take the calling function's name as the
    // operation's name and log no keys.
    bool RunWriteOperation(const std::function<void(WriteTransaction &)> &body,
                           const char *operation = __builtin_FUNCTION());
    qint64 RunKeyOperation(const std::function<qint64(WriteTransaction &)> &body,
                           const char *operation = __builtin_FUNCTION());
    qint64 RunKeyOperation(const QString &sequence, const std::function<void(WriteTransaction &, qint64 key)> &body,
                           const char *operation = __builtin_FUNCTION());

    // --- state ----------------------------------------------------------------
    // The write nesting of the connection (0: none active).
    int TransactionDepth() const { return m_TransactionDepth; }
    // Whether a transaction is open on the connection: a write's or a read's.
    bool InTransaction() const { return m_TransactionDepth > 0 || m_ReadTransactionOpen; }
    // The statements kept for reuse in the open transaction (0 when none is open).
    int PreparedStatementCount() const { return m_Statements.Count(); }

    // Called in a catch block: records the exception being handled as the
    // failure of an operation that ended outside the write helpers (a read
    // before its write failed), as they record theirs, and answers false.
    bool Fail(const char *operation = __builtin_FUNCTION());

    // The failure trail of this thread (see TMyDataModule::LastFailure).
    static TDataFailure LastFailure();
    static void ClearFailure();

private:
    friend class WriteTransaction;
    friend class ReadTransaction;

    // Runs a write operation's body; the failure of the outermost level is
    // logged once, an inner level's reason is kept for it.
    template <class Answer, class Body>
    Answer runOperation(const TOperation &operation, Answer failed, Body &&body);

    TMyDataModule &m_dm;
    int m_TransactionDepth = 0;
    // An inner level failed to undo its work: the outermost level must not commit.
    bool m_TransactionBroken = false;
    // A ReadTransaction started the connection's transaction (no write did).
    bool m_ReadTransactionOpen = false;
    // That transaction is still the read-only one it started as.
    bool m_ReadOnly = false;
    TStatementCache m_Statements;
};

// The kit of a data module.
TSqlKit &SqlKit(TMyDataModule &dm);
// The database of a connection (a probe's or the clinic's).
QSqlDatabase ConnectionDatabase(const TFDConnection &connection);

// The generic reasons of a failure that carries no text of its own.
extern const QString kReasonStateChanged; // a guarded statement found its rows changed or gone
extern const QString kReasonAmountOutOfRange; // an amount the driver could not read back exactly
