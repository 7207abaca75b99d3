#pragma once
// Charges: the records of the charge family. The charge documents with the
// header and line records the charging callers fill and the money of a
// header computed from its lines (ChargeDocumentData); a bill and what its
// posting answers (ChargePosting); an order's state, its bill and its charge
// document as the order list's one-click charge reads them
// (OneClickChargeData); a charge document as its slip prints it.

#include "UMoney.h"
#include "UOrderedDictionary.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// The header of a charge document. Suffix K1 is the list-price amount, K2 the
// amount due, K3 the amount paid; group A1 is the outside payer's part, A2
// the patient's own part.
struct _TShouFeiDanJuTempRec {
    int SHOUFEIDANJUHAO = -1;
    int SHOUFEIDANPICIHAO = -1;
    int SHOUFEIYUANSN = -1;
    int BINGRENSN = -1; // the payer; 0 or less: nobody on file
    QString XM;
    QString XB;
    QString FUKUAN_A1;  // outside payer kind
    QString FUKUAN_A2;  // personal payment method
    Money XJ_A1K1;
    Money XJ_A1K2;
    Money XJ_A1K3;
    Money XJ_A2K1;
    Money XJ_A2K2;
    Money XJ_A2K3;      // paid at the desk (also kept as XJ_A2K3_INIT)
    int YISHENGSN = -1;
    int KESHISN = -1;
    QString YAOPINCAILIAOCHUKU;
    QString SHOUFEIFANGSHI;
    QString BZXX;
    QString MENZHENZHENDUAN;
    QString ICDBIANMA;
};

// One line of a charge document.
struct _TShouFeiDanJuMingXiTempRec {
    int SHOUFEIDANJUHAO = -1;
    int MINGXIJILUSN = -1;
    int MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    Money DJ_K1; // list unit price
    Money DJ_K2; // unit price charged
    bool YPSFJY = false;
    QString YBLB;
    // The line's exact amounts at list and charged price, when its unit
    // prices are rounded means (one item in several rows of an order): SL x
    // mean can miss the rows' own sum by a cent. Unset: SL x unit price.
    std::optional<Money> JE_K1;
    std::optional<Money> JE_K2;

    Money ListAmount() const { return JE_K1 ? *JE_K1 : DJ_K1.multipliedBy(Money::fromInt(SL)); }
    Money Amount() const { return JE_K2 ? *JE_K2 : DJ_K2.multipliedBy(Money::fromInt(SL)); }
};

// The lines of a document by line id (MINGXIJILUSN), in the caller's order.
using TShouFeiDanMingXiDic = TOrderedDictionary<int, _TShouFeiDanJuMingXiTempRec>;

// The money columns of a header as its lines and the outside payer's due
// make them: totals are the lines' amounts, the running sum brought to the
// cent after every line (half away from zero);
// the list total is split in the proportion of the dues. The patient's part
// of the list total is rounded and the payer's is the rest, so the two parts
// always add up to the list total to the cent.
struct TChargeAmounts {
    Money LIST_TOTAL;
    Money DUE_TOTAL;
    Money XJ_A1K1;
    Money XJ_A1K2;
    Money XJ_A2K1;
    Money XJ_A2K2;
};
// No value when the payer's due is negative or above the total due.
std::optional<TChargeAmounts> ChargeAmounts(const TShouFeiDanMingXiDic &lines, Money payerDue);
// The arrears of a document: what the patient owes of his due after what he
// paid and what was written off.
inline Money ChargeArrears(Money xj_a2k2, Money xj_a2k3, Money xj_a2k4)
{
    return xj_a2k2 - (xj_a2k3 + xj_a2k4);
}

// ---------------------------------------------------------------------------
// A bill and its posting (ChargePosting)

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
    AmountOutOfRange, // an amount the database could not give back exactly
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

// ---------------------------------------------------------------------------
// The one-click charge of an order (OneClickChargeData)

// An order's flags as stored at this moment.
struct TOrderState {
    bool exists = false;
    bool SHOUFEIBIAOZHI = false; // charged
    bool SHIFOUDAIBAN = false;   // pushed to a backlog
    qint64 SHOUFEIDANJUHAO = -1;
    qint64 YIZHUZHESN = -1;
    // Neither charged nor pushed: the one state in which it may be charged.
    bool Chargeable() const { return exists && !SHOUFEIBIAOZHI && !SHIFOUDAIBAN; }
};

// The bill of one order, read from the database by the order's number
// alone: its charge lines and totals, its patient, the ordering doctor with
// his department, and the order's diagnosis. Refusal tells what stands in
// the way of charging it, in the order the list asks: an order that is
// charged, pushed or gone (asked before the way of payment), then one with
// nothing to charge, amounts beyond what the database gives back exactly,
// or a total of 0.
struct TOrderBill {
    enum class TRefusal { None, NotChargeable, NoLines, AmountOutOfRange, ZeroTotal };
    TRefusal Refusal = TRefusal::None;
    QString Reason; // the refusal in the list's words
    qint64 YIZHUJILUSN = -1;
    qint64 BINGRENSN = -1;
    QString XM;
    QString XB;
    qint64 YISHENGSN = -1; // the ordering doctor
    qint64 KESHISN = -1;   // his department, -1 when he has none
    QString MENZHENZHENDUAN;
    QString ICDBIANMA;
    QVector<ChargeBillLine> Lines;
    Money LIST_TOTAL; // the running sums of the lines brought to the cent
    Money TOTAL;
    bool Chargeable() const { return Refusal == TRefusal::None; }
};

// The charge document of a charged order.
struct TOrderChargeRow {
    qint64 SHOUFEIDANJUHAO = -1;
    QString XM;
    QDateTime SHOUFEISHIJIAN;
    Money ZJE; // the document's total due (outside payer's and patient's)
    // Calendar days from the charge to today on the database's clock, both
    // counted (1 on the day of the charge): what a revocation's day limit
    // is held against.
    int DAYS = 0;
};

// ---------------------------------------------------------------------------
// A charge document as its slip and the invoice overprint print it
// (ChargeDocumentData)

struct TChargeSlipHeader {
    QString XM;
    QString XB;
    QDateTime SHOUFEISHIJIAN;
    qint64 BINGRENSN = -1;
    QString FUKUAN_A1;
    QString FUKUAN_A2;
    Money XJ_A1K2;
    Money XJ_A2K2;
    Money ZJE; // XJ_A1K2 + XJ_A2K2
    QDateTime CSRQ; // null: no archive or no birth date on file
    QString CARD_SBK;
    QString BM1;
    QString BM2;
    QString YISHENGMINGCHENG;
    QString DEPTNAME;
    QString SHOUFEIYUANMINGCHENG;
};

// The amount of one main category of a charge document (empty category: the
// lines whose item left the catalogue).
struct TChargeSlipCategory {
    QString LB_3MDLB;
    Money LB_3MDLB_XJ_K2;
};

// One line of a charge document with its item's catalogue data (empty when
// the item left the catalogue).
struct TChargeSlipLine {
    QString LB_3MDLB;
    QString LBMC;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    Money DJ_K2;
    Money XJ_K2; // SL x DJ_K2
    QString YBLB;
    bool YPSFJY = false; // NULL reads as false
    QString SCDWDZ;
    QString JX;
};
