#pragma once
// A charge done by hand: the bare SQL statements that writing a charge
// document with its prepayment deduction and stock-out needs, run by plain
// queries in the caller's open transaction. The charge benchmarks set our
// layer beside them.

#include "UMoney.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>

// One line of a bill by hand.
struct BillLine {
    qint64 mlsn;
    QString mc, gg, dw, lb;
    int sl;
    Money list, price;
};

// Statements run by plain queries in the open transaction: each prepared
// where it is used, or (the limit) prepared once per transaction and run
// again with new values.
class Bare
{
public:
    explicit Bare(bool preparedOnce) : m_preparedOnce(preparedOnce) {}

    // The query stays valid until the next statement is run.
    QSqlQuery &run(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {});
    int rows(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {});
    QVariant value(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {});
    qint64 sequence(const char *name);
    // Prepared statements live only as long as their transaction.
    void endTransaction();

private:
    QSqlQuery &statement(const QString &sql);

    bool m_preparedOnce;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::unique_ptr<QSqlQuery> m_oneOff;
};

// The account's deducted total recomputed, and a member's points refreshed.
extern const QString kBareRecomputeDeducted;
extern const QString kBareRefreshPoints;

// The steps of a charge by hand, inside the caller's transaction.
// Deducts `amount` from the patient's account: the deduction's number.
qint64 BareDeductPrepayment(Bare &b, int patient, Money amount);
// Draws the lines from their first batches (earliest expiry first) in one
// stock-out document of the type: its number.
qint64 BareStockOut(Bare &b, const QVector<BillLine> &lines, const QString &type, int patient);

// The document of a charge by hand.
struct BareDocument {
    int patient = -1;
    QString XM, XB;
    QString FUKUAN_A2;
    Money listTotal, total;
    QString SHOUFEIFANGSHI;
    qint64 stockOut = -1, deduction = -1, order = -1;
};
// Draws its numbers, writes the header and lines, links the stock-out, the
// order and the deduction, and refreshes the payer's points: its number.
qint64 BareWriteDocument(Bare &b, const QVector<BillLine> &lines, const BareDocument &d);

// Revokes a document in a transaction of its own: its stock goes back to its
// batches, its order is uncharged, its desk deduction deleted, the document
// moved into the history tables and the payer's points refreshed. False
// when it is not on file or a statement failed (then nothing is changed).
bool BareRevokeDocument(Bare &b, int document);
