#pragma once
// The charge posting: a priced bill becomes a stored charge document in one
// transaction, with the prepayment deduction, the order's charge flag and
// the stock-out of its drugs and materials. The charging desk and the order
// list's one-click charge both post through it; their own checks, questions
// and balloons stay with them. Widget-free.

#include "UMainDataModule_Charges.h"
#include "UMoney.h"

#include <QString>
#include <QVector>
#include <optional>

class TMyDataModule;
class TmyUserSecurityData;

// One line of a bill: the document's line (its id 0 or less: one is drawn;
// its document number is the posting's) with the catalogue's major class,
// since only the stock classes leave stock. The desk leaves the amounts
// JE_K1/JE_K2 unset (SL x unit price); an order's line of several rows gives
// the rows' exact sums.
struct ChargeBillLine : _TShouFeiDanJuMingXiTempRec {
    QString LB_3MDLB;
};

struct ChargeRequest {
    QVector<ChargeBillLine> lines;
    qint64 BINGRENSN = -1;     // the payer on file; -1 for a walk-in
    QString XM;
    QString XB;                // stored only when it is 男 or 女, else empty
    qint64 YISHENGSN = -1;
    qint64 KESHISN = -1;
    QString FUKUAN_A1;         // outside payer kind
    QString FUKUAN_A2;         // personal payment method ("预付费抵扣" deducts the paid amount)
    Money outsideDue;
    Money personalDue;
    Money personalPaid;
    QString YAOPINCAILIAOCHUKU; // stock-out mode: "同步出库" or "仅收费不出库"
    QString CHUKUDANLEIXING;    // the type of the stock-out document
    QString SHOUFEIFANGSHI;     // charging way
    QString MENZHENZHENDUAN;
    QString ICDBIANMA;
    qint64 YIZHUJILUSN = -1;    // the order the bill charges, or -1
    // The lines are the order's charge lines as they were read: the posting
    // reads them again once it holds the order and refuses an order saved
    // with other lines in between, which would be charged as it no longer is.
    bool linesAreTheOrders = false;
};

// Why a bill was refused before anything was written.
enum class ChargeRefusal {
    None,
    NoLines,
    NegativeLine,     // a quantity, price or amount below 0
    ZeroTotal,
    OutsideDue,       // below 0
    PersonalDue,      // below 0
    PersonalPaid,     // below 0 or above the personal due
    SharesDoNotAddUp, // outside due + personal due is not the total
};

// The money of a bill as it is stored, all in whole cents: totals are the
// running sums of the line amounts brought to the cent after every line.
struct ChargeFigures {
    Money LIST_TOTAL;
    Money TOTAL;
    Money XJ_A1K1; // outside payer's share at list prices
    Money XJ_A1K2; // outside due
    Money XJ_A2K1; // patient's share at list prices
    Money XJ_A2K2; // personal due
    Money XJ_A2K3; // paid now
    Money Arrears() const { return XJ_A2K2 - XJ_A2K3; }
};

struct ChargeCheck {
    ChargeRefusal refusal = ChargeRefusal::None;
    QString reason; // the refusal in the system's words
    ChargeFigures figures;
    bool Accepted() const { return refusal == ChargeRefusal::None; }
};

struct ChargeOutcome {
    qint64 SHOUFEIDANJUHAO = -1;                // the new document, or -1
    ChargeRefusal refusal = ChargeRefusal::None; // set when the bill was refused before the transaction
    QString reason;                             // why it failed: the text for "存盘失败…%s"
    // One entry per bill line: the stock feedback of a short line
    // ("库存少 …"), empty for the others.
    QVector<QString> stockFeedback;
    // The short items, each after a line break: "[class]  name(pack size)    quantity  unit    feedback".
    QString shortageLines;
    qint64 CHUKUDANJUHAO = -1;                  // the stock-out document written, if any
    qint64 deduction = -1;                      // the prepayment deduction written, if any
    bool Succeeded() const { return SHOUFEIDANJUHAO > 0; }
};

class ChargePosting
{
public:
    // The figures of a bill and its first refusal; reads nothing.
    static ChargeCheck Check(const ChargeRequest &request);
    // The list total and the total of the lines (the rest of the figures 0);
    // raises EPardexaError for amounts beyond the range of money.
    static ChargeFigures Totals(const QVector<ChargeBillLine> &lines);
    // Posts the bill. A refused bill writes nothing; any failure inside the
    // transaction rolls all of it back (deduction, order flag, stock-out,
    // document) and answers the reason.
    static ChargeOutcome Post(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request);
    // Whether the catalogue class is one whose items are drawn from stock.
    static bool IsStockClass(const QString &lb3mdlb);
};
