#pragma once
// The charging desk's bill without a window: its lines, its running total,
// the payer split, the price actions and the item entry. The desk window
// shows it and asks the questions; every rule about what a bill holds and
// what an action does to it lives here, so that it is tested without
// widgets. Line ids are drawn by the caller (the desk's data class) and
// handed in.

#include "UMainDataModule_Charges.h"
#include "UMainDataModule_Catalogue.h"
#include "UMainDataModule_OrderSheet.h"
#include "UMoney.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// One bill line, the fields of the desk's bill table.
struct TChargeBillRow {
    QString LB_3MDLB;
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    QString LBMC;
    qint64 YISHENGSN = -1;
    qint64 KESHISN = -1;
    QString RE_CHUKUSHIBAIYUANYIN;
    qint64 YIZHUJILUSN = -1;
    Money DJ_K1; // list unit price
    Money DJ_K2; // unit price charged, three decimals
    bool YPSFJY = false;
    QString YBLB;
    Money JJ;
    bool SHIFOUTEJIA = false;
    // An order's line of several rows keeps the rows' exact sums until its
    // price is changed at the desk: charged from the desk or from the order
    // list, an order costs the same.
    std::optional<Money> JE_K1;
    std::optional<Money> JE_K2;

    // The line subtotal: SL x the charged unit price.
    Money XJ_K2() const;
    bool IsOrderLine() const { return YIZHUJILUSN > 0; }
};

// One bill line as the barcode scan dialog exchanges it.
struct _TSaoMiaoJieGuoRec {
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    Money JJ;
    Money SJ_K1;
    Money SJ_K2;
    QString LB_3MDLB;
    bool YPSFJY = false;
    QString YBLB;
    QString LBMC;
    bool SHIFOUTEJIA = false;
};

// The lines of one scan session: repeated scans of an item add up on its
// line at the price its first scan fixed.
class TScanLines
{
public:
    QVector<_TSaoMiaoJieGuoRec> lines;

    // Adds one scan of the item (perScan units). The special price is asked
    // only for an item not on the list yet.
    void Add(const TOrderCatalogueItem &item, int perScan, const std::function<Money(qint64 mlsn)> &specialPrice);
    // The amount of a line: SL x its unit price.
    static Money LineAmount(const _TSaoMiaoJieGuoRec &line);
    // The running total brought to the cent after every line, and the
    // quantities added up.
    Money Total() const;
    int Quantity() const;
};

// What an action on the bill answered; the desk shows the matching message.
enum class TBillAnswer {
    Done,
    Nothing,            // nothing to act on (empty bill, no such line, an order's line)
    Saved,              // the bill is saved: nothing may change
    SpecialPrice,       // the line carries a special price
    NotPositive,        // a price, amount or quantity of 0 or less
    BelowSpecialAmount, // a whole-bill amount below the special-price lines' amount
    NothingToShare,     // a whole-bill amount above the special lines, but no list price to share it by
};

// The figures the amount edits show after a typed personal share due.
struct TBillSplit {
    QString outsideDue;   // "#0.00"
    QString personalDue;  // as typed, or the total without an outside payer
    QString personalPaid; // "#0.00"
};

class TChargeBill
{
public:
    using TLineIdSource = std::function<qint64()>;

    // -1 while the bill is not saved; its charge document number once it is.
    qint64 m_CurrentShouFeiDanJuHao = -1;

    const QVector<TChargeBillRow> &Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    bool IsSaved() const { return m_CurrentShouFeiDanJuHao > 0; }
    int IndexOfItem(qint64 mlsn) const;
    bool IsOrderBill() const { return !m_rows.isEmpty() && m_rows.first().IsOrderLine(); }

    // Empties the bill (a new bill: not saved).
    void Clear();

    // --- totals and split ---------------------------------------------------
    // The running total: each line's amount added, the sum brought to the
    // cent after every line (half away from zero).
    Money Total() const;
    // The amounts of a typed personal share due: nothing when it is no
    // number, below 0 or above the total (compared in whole cents); with no
    // outside payer the due is the total whatever was typed.
    static std::optional<TBillSplit> SplitForDue(const QString &totalText, const QString &dueText, bool outsidePayer);
    // An amount edit's text as money: empty reads 0; nothing for text that is
    // no amount (letters, two points, more than four decimals).
    static std::optional<Money> AmountOf(const QString &text);

    // --- item entry (ad-hoc lines) -----------------------------------------
    // Adds a catalogue item with a quantity; an item already on the bill is
    // replaced (a new line id). specialPrice is the lookup's answer.
    TBillAnswer AddItem(const TOrderCatalogueItem &item, int quantity, Money specialPrice, const TLineIdSource &newId);
    // Removes an ad-hoc line; an order's line stays.
    TBillAnswer RemoveLine(int index);
    // Changes an ad-hoc line's quantity.
    TBillAnswer SetQuantity(int index, int quantity);
    // The bill as the scan dialog's list, and the list back as the bill
    // (every line a new id).
    QVector<_TSaoMiaoJieGuoRec> ScanList() const;
    TBillAnswer ReplaceFromScan(const QVector<_TSaoMiaoJieGuoRec> &list, const TLineIdSource &newId);

    // --- an order as the bill ------------------------------------------------
    // The order's charge lines become the bill, the order's prices kept; a
    // line is flagged as a special-price line when its item has a special
    // price in force (the price itself is not applied).
    void LoadOrder(const TOrderBill &order, const std::function<Money(qint64 mlsn)> &specialPrice,
                   const TLineIdSource &newId);

    // --- price actions -------------------------------------------------------
    // p percent of the list price on one line or on every line that carries
    // no special price.
    TBillAnswer ApplyPercent(int index, int percent);
    TBillAnswer ApplyPercentToAll(int percent);
    // A typed unit price for one line.
    TBillAnswer SetPrice(int index, Money price);
    // The special-price lines' amount (St) and the other lines' list amount
    // (So) a whole-bill amount is shared out against.
    Money SpecialAmount() const;
    Money OrdinaryListAmount() const;
    // The whole bill for the amount T: the special lines keep theirs, the
    // rest is shared in proportion to the list prices.
    TBillAnswer SetWholeBillAmount(Money amount);
    // Back to the list price on one line or on every ordinary line.
    TBillAnswer RestoreListPrice(int index);
    TBillAnswer RestoreAllListPrices();
    // The member's ratio (percent) of the list price on every ordinary line.
    TBillAnswer ApplyMemberRatio(Money percent);

    // --- posting -------------------------------------------------------------
    // The stock feedback of a failed posting, one text per line in order.
    void SetStockFeedback(const QVector<QString> &feedback);
    // The lines as the posting takes them.
    QVector<ChargeBillLine> PostingLines() const;

private:
    // Prices one line, or every line without a special price, anew.
    TBillAnswer priceOneLine(int index, const std::function<Money(const TChargeBillRow &)> &price);
    TBillAnswer priceOrdinaryLines(const std::function<Money(const TChargeBillRow &)> &price);
    void setPrice(TChargeBillRow &row, Money price);

    QVector<TChargeBillRow> m_rows; // in ascending line id
};
