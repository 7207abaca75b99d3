#pragma once
// The charge posting: a priced bill becomes a stored charge document in one
// transaction, with the prepayment deduction, the order's charge flag and
// the stock-out of its drugs and materials. The charging desk posts its
// ad-hoc bills through it, the order list's one-click charge an order's bill
// (OneClickChargeData); their own checks, questions and balloons stay with
// them. The records of a bill and of its outcome are the charges' records
// (UMainDataModule_Charges.h).

#include "UMainDataModule_Charges.h"
#include "UMoney.h"

#include <QString>
#include <QVector>

class TMyDataModule;
class TmyUserSecurityData;

class ChargePosting
{
public:
    // One posting of one bill; Post() runs it.
    ChargePosting(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request);

    // Posts the bill. A refused bill writes nothing. The steps run in one
    // transaction, in this order: the prepayment deduction, taking the
    // order, the stock-out, the numbers, the document. Any failure rolls all
    // of it back and answers the reason (TMyDataModule::LastFailure() holds
    // the first cause). When another desk changed the same order, account or
    // stock batches meanwhile, the whole posting starts over in a fresh
    // transaction, a few times, and so draws from what is left.
    ChargeOutcome Post();
    static ChargeOutcome Post(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request);

    // The figures of a bill and its first refusal; reads nothing.
    static ChargeCheck Check(const ChargeRequest &request);
    // The list total and the total of the lines (the rest of the figures 0);
    // raises EPardexaError for amounts beyond the range of money.
    static ChargeFigures Totals(const QVector<ChargeBillLine> &lines);
    // Whether the catalogue class is one whose items are drawn from stock.
    static bool IsStockClass(const QString &lb3mdlb);

    // The posting's step for an order, also for a caller's own transaction:
    // takes the uncharged order for the charge being written; False when it
    // is charged already (also by another desk at this moment), pushed to a
    // backlog, or does not exist.
    static bool MarkOrderForCharge(TMyDataModule &dm, qint64 yizhujilusn);

private:
    // The steps of one attempt, inside the posting's transaction. Each one
    // that fails refuses with the desk's reason, or starts the posting over
    // when it met another desk's change.
    void deduct();
    void takeOrder();
    void issueStock();
    void number();
    void writeDocument();
    [[noreturn]] void stepFailed(const QString &reason);

    TMyDataModule &m_dm;
    TmyUserSecurityData &m_usd;
    const ChargeRequest m_request;
    ChargeFigures m_money;
    QString m_sex;      // as stored
    int m_linesToNumber = 0;

    // What one attempt has done so far.
    QVector<ChargeBillLine> m_lines; // with their line ids
    qint64 m_deduction = -1;
    qint64 m_stockOut = -1;
    qint64 m_batch = -1;
    qint64 m_number = -1;
    QString m_refusal;  // the desk's words for the step that failed
    QVector<QString> m_stockFeedback;
    QString m_shortageLines;
};
