#pragma once
// The rows of one outpatient order while it is written: the sheet's
// in-memory table, its six kinds of rows and their groups, the group numbers
// new rows join, the amounts and the summary line, and every change the
// sheet makes to its rows (reading the edits back, prices, reordering,
// splitting, deleting, adding catalogue items and templates, loading an
// earlier order). No widget and no database: numbers come from an injected
// source, which is the data module's NewOrderLineId in the program.
//
// The rows are always held in the sheet's order: kind (display order), then
// group number, then order inside the group.

#include "UMainDataModule_OrderSheet.h"
#include "UMainDataModule_Stock.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

// The six kinds of order rows; the value is the kind's display order.
enum class TOrderKind { None = 0, DanYao = 1, ZuYao = 3, CaoYao = 5, ZhenLiao = 7, JianCha = 9, JianYan = 11 };

namespace OrderKind {
// The kind a stored FENLEI names (blanks around it ignored); None for any
// other text.
TOrderKind FromText(const QString &fenlei);
// The stored text of a kind (empty for None).
QString Text(TOrderKind kind);
// The six kinds in display order.
const std::array<TOrderKind, 6> &All();
// Its place among the six (0 to 5); -1 for None.
int Position(TOrderKind kind);
// Group drugs, treatments, examinations and lab tests come in several groups;
// all single drugs of an order share one group, and so do all herbs.
bool HasSeveralGroups(TOrderKind kind);
} // namespace OrderKind

// The amount boxes of the sheet take whole amounts in this range.
inline constexpr int kOrderAmountMin = 1;
inline constexpr int kOrderAmountMax = 5000;

// Draws the next number of the sheet's number source.
using TNumberSource = std::function<qint64()>;
// The special price of an item in force now, or kNoSpecialPrice.
using TSpecialPriceLookup = std::function<Money(qint64 mlsn)>;

// The values a group title shows: usage, times per day and days (doses,
// times).
struct _TempRec {
    QString yongfa;
    int pindu = 1;
    int tianshu = 1;
};

// What the sheet shows of one row.
struct TRowReadBack {
    qint64 MINGXIJILUSN = -1;
    TOrderKind kind = TOrderKind::None; // the kind the row is drawn as
    int YONGLIANG = 0;
    QString YONGFA;             // single drugs: the row's own usage
    QString LINCHUANGYONGLIANG; // group drugs and treatments
    QString CAOYAOPAOZHI;       // herbs
    bool SHIFOUZIBEI = false;
};

// Everything the sheet shows: the group titles by group number and the rows
// in the order they stand on the sheet.
struct TSheetReadBack {
    QHash<qint64, _TempRec> groups;
    QVector<TRowReadBack> rows;
};

// Row counts and amounts per kind (self-provided rows count but add nothing).
struct TOrderSummary {
    std::array<int, 6> count{};
    std::array<Money, 6> subtotal{};
    int TotalCount() const;
    Money Total() const;
    // The summary line shown above the sheet.
    QString Text() const;
};

// The outcome of a change the user asked for.
enum class TSheetChange {
    Done,
    NoRow,              // the row is not (any more) on the sheet
    SpecialPrice,       // the row carries a special price: never repriced
    NotPositive,        // a price or total of 0 or less
    BelowSpecialTotal,  // a total below what the special-price rows come to
    NothingToDiscount,  // no row can take a share of a total
    WholeOrder,         // the row belongs to a whole-order group
    NotGrouped,         // single drugs and herbs are never split
};

// What a discounted total works from: St, the special-price rows at their
// price, and So, the other rows at their list price (self-provided rows
// left out).
struct TDiscountBase {
    Money specialTotal;
    Money listTotal;
    Money Offer() const { return specialTotal + listTotal; }
};

class TOrderSheetModel
{
public:
    explicit TOrderSheetModel(TNumberSource nextNumber = {});
    void SetNumberSource(TNumberSource nextNumber) { m_next = std::move(nextNumber); }

    // --- the order and its group numbers --------------------------------
    qint64 m_YiZhuJiLuSN = -1;
    qint64 m_DanYaoFenZuDaDanHao = -1;
    qint64 m_CaoYaoFenZuDaDanHao = -1;
    qint64 m_ZuiJinZuYaoFenZuDaDanHao = -1;
    qint64 m_ZuiJinZhenLiaoFenZuDaDanHao = -1;
    qint64 m_ZuiJinJianChaFenZuDaDanHao = -1;
    qint64 m_ZuiJinJianYanFenZuDaDanHao = -1;
    // The group a new row of the kind joins (single drugs and herbs: their
    // one group).
    qint64 GroupFor(TOrderKind kind) const;

    // --- rows ----------------------------------------------------------------
    const QVector<TOrderSheetRow> &Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int Count() const { return int(m_rows.size()); }
    const TOrderSheetRow *Find(qint64 lineId) const;
    // Empties the table; the group numbers stay.
    void Clear() { m_rows.clear(); }

    // A new order: no rows, the order id given, and fresh numbers for the
    // single-drug, herb, treatment, group-drug, examination and lab-test
    // groups, drawn in that order.
    void StartNewOrder(qint64 orderId);
    // Replaces every row by loaded ones: their kinds' display orders set, no
    // special prices; the single-drug and herb groups are those of the
    // loaded rows (new ones when they have none), and the other kinds start
    // new groups. Every number is drawn before a row changes.
    void LoadRows(const QVector<TOrderSheetRow> &rows);

    // --- read-back and summary -----------------------------------------
    // Writes what the sheet shows into the rows: each row its own amount,
    // self-provided mark and fields, the grouped rows their group title's
    // values. A row that is no longer in the table is skipped; a row whose
    // group has no title keeps its group values.
    void ReadBack(const TSheetReadBack &sheet);
    // Counts and amounts of the rows of the six kinds. The unit price is
    // taken to three decimals first.
    TOrderSummary Summary() const;
    // The amount a row adds: amount x times per day x days x the unit price
    // taken to three decimals (0 for a self-provided row).
    static Money RowAmount(const TOrderSheetRow &row);

    // --- what leaves the sheet --------------------------------------------
    // The lines the order is saved with, texts trimmed, in the sheet's order.
    QVector<_YiZhuMingXiRec> LinesToSave() const;
    // The stock request of the rows the patient does not bring along, keyed
    // by line id.
    TWuPinChuKuDict StockCheckRequest() const;

    // --- deleting -------------------------------------------------------------
    // The number of rows deleted.
    int DeleteRow(qint64 lineId);
    int DeleteGroup(qint64 group);

    // --- prices (the executed price DANJIA_K2; special-price rows never) ---
    // A price rounded to three decimals, halves away from zero.
    static Money ThreeDecimals(Money price);
    TSheetChange SetRowPrice(qint64 lineId, Money price);
    // Every row at percent of its list price (1 to 200), kept at 1/10000.
    void ApplyPercentage(int percent);
    TDiscountBase DiscountBase() const;
    // Shares total - St among the other rows by their list prices.
    TSheetChange ApplyDiscountedTotal(Money total);
    void RestoreListPrices();
    // percent (of the list price) as the member's type gives it.
    void ApplyMemberPrice(Money percent);

    // --- reordering and splitting -----------------------------------------
    // Whether the row may be dragged onto a name of the kind's rows: not onto
    // itself, not a row of a whole-order group, and only a row of that kind.
    bool CanDrag(qint64 sourceLineId, qint64 targetLineId, TOrderKind kind) const;
    // Single drugs and herbs exchange places; a row of the other kinds takes
    // the target's place in the target's group with its group values, and
    // the target takes the source's old place number.
    bool Drop(qint64 sourceLineId, qint64 targetLineId, TOrderKind kind);
    // Moves the row into a new group, which becomes the kind's latest group.
    TSheetChange Split(qint64 lineId);

    // --- adding catalogue items -------------------------------------------
    // The kind of row an item of the class becomes under the kind button;
    // None when the button cannot take that class.
    static TOrderKind KindForItem(const QString &lb3mdlb, TOrderKind button);
    // The prompt pattern for the item's amount under the kind button.
    static QString AmountPrompt(const QString &lb3mdlb, TOrderKind button);
    // The row that already holds the item where an order may hold it only
    // once (a Western or patent drug as a single drug, a herb as a herb).
    const TOrderSheetRow *DuplicateOf(const TOrderCatalogueItem &item, TOrderKind button) const;
    // Appends the item as a row of the kind (KindForItem); a special price
    // in force (0 or more) is its executed price. With newGroup a grouped
    // kind starts a new group, which becomes its latest. Every number is
    // drawn before the row is appended. The new line id.
    qint64 AddItem(const TOrderCatalogueItem &item, TOrderKind kind, int amount, Money specialPrice, bool newGroup);

    // --- templates ------------------------------------------------------------
    // Inserts a common order item (its first line) or a proven prescription
    // (every line, as herbs of the order's herb group). A single drug, or a
    // herb, already on the sheet is replaced by the template's row. Special
    // prices are looked up and every number drawn before anything changes.
    // The last line id drawn, or -1 when there was no line.
    qint64 ApplyTemplate(const QVector<TOrderTemplateLine> &lines, const TSpecialPriceLookup &specialPrice,
                         bool newGroup);

private:
    qint64 next();
    qint64 &latestGroup(TOrderKind kind);
    TOrderSheetRow *find(qint64 lineId);
    void sortRows();

    QVector<TOrderSheetRow> m_rows;
    TNumberSource m_next;
};
