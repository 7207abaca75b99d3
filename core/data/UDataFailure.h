#pragma once
// Why the last write operation of this thread failed. The operations keep
// their answers (False, -1, 0); the reason is read right after such an
// answer with TMyDataModule::LastFailure() and shown beneath "操作失败!".

#include <QPair>
#include <QString>
#include <QVector>

struct TDataFailure {
    enum class TKind {
        None,     // the last write operation succeeded (or none ran yet)
        Refused,  // the operation refused: Reason is in the clinic's words
        Database, // the database failed the write: Reason is its own text
    };
    TKind Kind = TKind::None;
    QString Operation;                   // the operation's name, e.g. "GuaHaoDan_DengJi"
    QString Reason;                      // never empty for a failure
    QVector<QPair<QString, qint64>> Keys; // the numbers the operation acted on
    // Another desk changed or held the same rows meanwhile (an update
    // conflict): the same operation, started again in a fresh transaction,
    // sees that desk's work and may succeed. An operation that ran inside a
    // caller's transaction cannot start again alone; its caller can.
    bool Conflict = false;

    bool Failed() const { return Kind != TKind::None; }
};
