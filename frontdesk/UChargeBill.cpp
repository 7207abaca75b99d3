/*
 * Holds the lines of a bill at the front desk: they are entered by hand, taken over from a scan
 * list or loaded from an order, then priced and handed on for posting. Each line keeps a list
 * price (DJ_K1) beside the price charged (DJ_K2), and price actions compute the second from the
 * first, so repeating one does not compound. Lines flagged SHIFOUTEJIA are left out of price
 * actions. Edits answer with a TBillAnswer, and a refused edit leaves the lines unchanged.
 * TScanLines collects scanned items separately.
 */
#include "UChargeBill.h"

#include "UChargePosting.h"
#include "UMainDataModule_Catalogue.h"
#include "UMainDataModule_Membership.h"
#include "UPriceRules.h"

#include <algorithm>

Money TChargeBillRow::XJ_K2() const
{
    // A fixed amount, such as one loaded with an order, wins over quantity times price. setPrice
    // clears it, and the product counts from then on.
    return JE_K2 ? *JE_K2 : DJ_K2.multipliedBy(Money::fromInt(SL));
}

// Gives the first line with this item, or -1 when there is none.
int TChargeBill::IndexOfItem(qint64 mlsn) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].MLSN == mlsn)
            return i;
    return -1;
}

void TChargeBill::Clear()
{
    m_rows.clear();
    m_CurrentShouFeiDanJuHao = -1;
}

// ---------------------------------------------------------------------------
// Totals and split

Money TChargeBill::Total() const
{
    if (m_rows.isEmpty())
        return Money();
    // Computed from the same lines that PostingLines gives for posting, so the total follows the
    // same trimmed and copied values.
    return ChargePosting::Totals(PostingLines()).TOTAL;
}

// Blank text counts as 0. Otherwise the result of the parse is passed on, and callers must handle
// an empty optional.
std::optional<Money> TChargeBill::AmountOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    return Money::parse(t);
}

// Without an outside payer the due text is ignored and the total text is returned as typed. With
// one, a total of 100 and a due of 30 give 70 in the first field and 30 in the other two. A blank
// due counts as 0, which puts the whole total in the first field.
std::optional<TBillSplit> TChargeBill::SplitForDue(const QString &totalText, const QString &dueText, bool outsidePayer)
{
    const std::optional<Money> total = AmountOf(totalText);
    if (!total)
        return std::nullopt;
    if (!outsidePayer)
        return TBillSplit{FormatMoney(Money()), totalText, totalText};
    const std::optional<Money> due = AmountOf(dueText);
    // Compared in whole cents: 0.20 + 0.10 is 0.30, whatever the digits.
    if (!due || due->isNegative() || due->cents() > total->cents())
        return std::nullopt;
    return TBillSplit{FormatMoney(*total - *due), dueText, FormatMoney(*due)};
}

// ---------------------------------------------------------------------------
// Item entry

TBillAnswer TChargeBill::AddItem(const TOrderCatalogueItem &item, int quantity, Money specialPrice,
                                 const TLineIdSource &newId)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    if (quantity <= 0)
        return TBillAnswer::NotPositive;
    TChargeBillRow r;
    r.LB_3MDLB = item.LB_3MDLB.trimmed();
    r.MLSN = item.MLSN;
    r.MC = item.MC;
    r.GG = item.GG;
    r.DW = item.DW;
    r.SL = quantity;
    r.DJ_K1 = item.DJ_SJ;
    r.SHIFOUTEJIA = SpecialPriceInForce(specialPrice);
    // The special price is charged when it is in force, otherwise the list price. The flag also
    // keeps later price actions away from the line.
    r.DJ_K2 = (r.SHIFOUTEJIA ? specialPrice : item.DJ_SJ).roundedTo(3);
    r.YPSFJY = item.YPSFJY;
    r.YBLB = item.YBLB.trimmed();
    r.JJ = item.DJ_JJ;
    // The id is drawn before the old line goes, so that a failed draw leaves
    // the bill as it was.
    r.MINGXIJILUSN = newId();
    // Adding an item again replaces its line and does not add up: 2 and then 3 of one item leave a
    // single line of 3, now at the end of the bill.
    const int old = IndexOfItem(item.MLSN);
    if (old >= 0)
        m_rows.remove(old);
    m_rows.append(r);
    return TBillAnswer::Done;
}

TBillAnswer TChargeBill::RemoveLine(int index)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    // The range is tested first, so that the row is looked at only with a valid index. Order lines
    // cannot be removed one by one.
    if (index < 0 || index >= m_rows.size() || m_rows[index].IsOrderLine())
        return TBillAnswer::Nothing;
    m_rows.remove(index);
    return TBillAnswer::Done;
}

TBillAnswer TChargeBill::SetQuantity(int index, int quantity)
{
    // A saved bill answers Nothing here, whereas RemoveLine answers Saved.
    if (IsSaved() || index < 0 || index >= m_rows.size() || m_rows[index].IsOrderLine())
        return TBillAnswer::Nothing;
    if (quantity <= 0)
        return TBillAnswer::NotPositive;
    m_rows[index].SL = quantity;
    return TBillAnswer::Done;
}

// The counterpart of ReplaceFromScan. Order references, fixed amounts and line ids are not carried
// over, so a bill sent through both comes back with new ids.
QVector<_TSaoMiaoJieGuoRec> TChargeBill::ScanList() const
{
    QVector<_TSaoMiaoJieGuoRec> list;
    for (const TChargeBillRow &r : m_rows) {
        _TSaoMiaoJieGuoRec s;
        s.MLSN = r.MLSN;
        s.MC = r.MC.trimmed();
        s.GG = r.GG.trimmed();
        s.DW = r.DW.trimmed();
        s.SL = r.SL;
        s.JJ = r.JJ;
        s.SJ_K1 = r.DJ_K1;
        s.SJ_K2 = r.DJ_K2;
        s.LB_3MDLB = r.LB_3MDLB.trimmed();
        s.YPSFJY = r.YPSFJY;
        s.YBLB = r.YBLB.trimmed();
        s.LBMC = r.LBMC.trimmed();
        s.SHIFOUTEJIA = r.SHIFOUTEJIA;
        list.append(s);
    }
    return list;
}

TBillAnswer TChargeBill::ReplaceFromScan(const QVector<_TSaoMiaoJieGuoRec> &list, const TLineIdSource &newId)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    // Built aside and assigned at the end, so a newId that throws leaves the present lines in
    // place.
    QVector<TChargeBillRow> rows;
    for (const _TSaoMiaoJieGuoRec &s : list) {
        TChargeBillRow r;
        r.LB_3MDLB = s.LB_3MDLB;
        r.MINGXIJILUSN = newId();
        r.MLSN = s.MLSN;
        r.MC = s.MC;
        r.GG = s.GG;
        r.DW = s.DW;
        r.SL = s.SL;
        r.JJ = s.JJ;
        r.DJ_K1 = s.SJ_K1;
        r.DJ_K2 = s.SJ_K2.roundedTo(3);
        r.LBMC = s.LBMC;
        r.YPSFJY = s.YPSFJY;
        r.YBLB = s.YBLB;
        r.SHIFOUTEJIA = s.SHIFOUTEJIA;
        rows.append(r);
    }
    m_rows = rows;
    return TBillAnswer::Done;
}

// ---------------------------------------------------------------------------
// An order

void TChargeBill::LoadOrder(const TOrderBill &order, const std::function<Money(qint64 mlsn)> &specialPrice,
                            const TLineIdSource &newId)
{
    // Replaces whatever the bill held, without asking whether it is saved. As in ReplaceFromScan,
    // the rows are complete before the old ones go.
    QVector<TChargeBillRow> rows;
    for (const ChargeBillLine &l : order.Lines) {
        TChargeBillRow r;
        r.LB_3MDLB = l.LB_3MDLB.trimmed();
        r.YIZHUJILUSN = order.YIZHUJILUSN;
        r.YISHENGSN = order.YISHENGSN;
        r.KESHISN = order.KESHISN;
        r.MINGXIJILUSN = newId();
        r.MLSN = l.MLSN;
        r.MC = l.MC;
        r.GG = l.GG;
        r.DW = l.DW.trimmed();
        r.SL = l.SL;
        r.DJ_K1 = l.DJ_K1;
        r.DJ_K2 = l.DJ_K2;
        // The order's own amounts are kept, so XJ_K2 gives them back unchanged until a price
        // action clears them.
        r.JE_K1 = l.JE_K1;
        r.JE_K2 = l.JE_K2;
        // Only the flag comes from the special price lookup. The price charged stays the one in
        // the order.
        r.SHIFOUTEJIA = SpecialPriceInForce(specialPrice(l.MLSN));
        r.YPSFJY = l.YPSFJY;
        r.YBLB = l.YBLB.trimmed();
        rows.append(r);
    }
    m_rows = rows;
    m_CurrentShouFeiDanJuHao = -1;
}

// ---------------------------------------------------------------------------
// Price actions

void TChargeBill::setPrice(TChargeBillRow &row, Money price)
{
    row.DJ_K2 = price.roundedTo(3);
    // The line is priced anew: its amount is SL x the new price.
    row.JE_K1.reset();
    row.JE_K2.reset();
}

TBillAnswer TChargeBill::priceOneLine(int index, const std::function<Money(const TChargeBillRow &)> &price)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    if (index < 0 || index >= m_rows.size())
        return TBillAnswer::Nothing;
    TChargeBillRow &r = m_rows[index];
    // Tested after the index, so the caller learns that the line exists but may not be repriced.
    if (r.SHIFOUTEJIA)
        return TBillAnswer::SpecialPrice;
    // The callback sees the row as it was before the change.
    setPrice(r, price(r));
    return TBillAnswer::Done;
}

TBillAnswer TChargeBill::priceOrdinaryLines(const std::function<Money(const TChargeBillRow &)> &price)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    if (m_rows.isEmpty())
        return TBillAnswer::Nothing;
    // Special lines are skipped without a message: the answer is Done even if they are the only
    // lines.
    for (TChargeBillRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            setPrice(r, price(r));
    return TBillAnswer::Done;
}

TBillAnswer TChargeBill::ApplyPercent(int index, int percent)
{
    // Starts from the list price, so 90 percent followed by 80 leaves 80 percent of the list
    // price, not 72.
    return priceOneLine(index, [percent](const TChargeBillRow &r) {
        return ProportionalPrice(r.DJ_K1, Money::fromInt(percent), Money::fromInt(100));
    });
}

TBillAnswer TChargeBill::ApplyPercentToAll(int percent)
{
    return priceOrdinaryLines([percent](const TChargeBillRow &r) {
        return ProportionalPrice(r.DJ_K1, Money::fromInt(percent), Money::fromInt(100));
    });
}

TBillAnswer TChargeBill::SetPrice(int index, Money price)
{
    // A price of 0 or less is refused only for a line that may take one.
    if (!IsSaved() && index >= 0 && index < m_rows.size() && !m_rows[index].SHIFOUTEJIA && price <= Money())
        return TBillAnswer::NotPositive;
    // The remaining refusals, for a saved bill, a bad index or a special line, come from
    // priceOneLine.
    return priceOneLine(index, [price](const TChargeBillRow &) { return price; });
}

Money TChargeBill::SpecialAmount() const
{
    Money st;
    for (const TChargeBillRow &r : m_rows)
        if (r.SHIFOUTEJIA)
            st += r.XJ_K2();
    return st;
}

Money TChargeBill::OrdinaryListAmount() const
{
    Money so;
    // Uses the fixed list amount where the line has one, in the same way as XJ_K2 does for the
    // charged price.
    for (const TChargeBillRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            so += r.JE_K1 ? *r.JE_K1 : r.DJ_K1.multipliedBy(Money::fromInt(r.SL));
    return so;
}

TBillAnswer TChargeBill::SetWholeBillAmount(Money amount)
{
    if (IsSaved())
        return TBillAnswer::Saved;
    if (m_rows.isEmpty())
        return TBillAnswer::Nothing;
    if (amount <= Money())
        return TBillAnswer::NotPositive;
    // Special lines keep their amount, and only the rest is shared among the others in proportion
    // to list price. With 30 in special lines, 200 in ordinary list amounts and a wanted 130, the
    // rest is 100, so a list price of 80 becomes 40.
    const Money st = SpecialAmount();
    const Money so = OrdinaryListAmount();
    if (amount < st)
        return TBillAnswer::BelowSpecialAmount;
    const Money rest = amount - st;
    // Nothing carries a list price to share by: the rest can only be 0.
    if (so.isZero() && !rest.isZero())
        return TBillAnswer::NothingToShare;
    // With no list amount the rest is 0 at this point, so the price is set to 0 directly and
    // nothing is divided by a zero sum.
    return priceOrdinaryLines(
        [&](const TChargeBillRow &r) { return so.isZero() ? Money() : ProportionalPrice(r.DJ_K1, rest, so); });
}

TBillAnswer TChargeBill::RestoreListPrice(int index)
{
    // Goes through setPrice like the other price actions, so a fixed amount from an order is
    // dropped as well.
    return priceOneLine(index, [](const TChargeBillRow &r) { return r.DJ_K1; });
}

TBillAnswer TChargeBill::RestoreAllListPrices()
{
    return priceOrdinaryLines([](const TChargeBillRow &r) { return r.DJ_K1; });
}

TBillAnswer TChargeBill::ApplyMemberRatio(Money percent)
{
    return priceOrdinaryLines(
        [percent](const TChargeBillRow &r) { return MemberUnitPrice(r.DJ_K1, percent); });
}

// ---------------------------------------------------------------------------
// Posting

void TChargeBill::SetStockFeedback(const QVector<QString> &feedback)
{
    // Feedback is matched by position. Lines beyond its end get an empty text, which also wipes a
    // message from an earlier attempt.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].RE_CHUKUSHIBAIYUANYIN = i < feedback.size() ? feedback[i] : QString();
}

QVector<ChargeBillLine> TChargeBill::PostingLines() const
{
    QVector<ChargeBillLine> lines;
    lines.reserve(m_rows.size());
    for (const TChargeBillRow &r : m_rows) {
        ChargeBillLine l;
        l.MINGXIJILUSN = int(r.MINGXIJILUSN);
        l.MLSN = int(r.MLSN);
        l.MC = r.MC.trimmed();
        l.GG = r.GG.trimmed();
        l.DW = r.DW.trimmed();
        l.SL = r.SL;
        l.DJ_K1 = r.DJ_K1;
        l.DJ_K2 = r.DJ_K2;
        l.YPSFJY = r.YPSFJY;
        l.YBLB = r.YBLB.trimmed();
        // The optional amounts are passed on as they are: unset stays unset, so posting can tell a
        // fixed amount from a computed one.
        l.JE_K1 = r.JE_K1;
        l.JE_K2 = r.JE_K2;
        l.LB_3MDLB = r.LB_3MDLB.trimmed();
        lines.append(l);
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Scan lines

void TScanLines::Add(const TOrderCatalogueItem &item, int perScan, const std::function<Money(qint64 mlsn)> &specialPrice)
{
    // Scanning an item again raises its quantity and keeps the price found the first time: three
    // scans at 2 per scan give 6. The special price is looked up only for an item not yet listed.
    for (_TSaoMiaoJieGuoRec &l : lines)
        if (l.MLSN == item.MLSN) {
            l.SL += perScan;
            return;
        }
    const Money special = specialPrice(item.MLSN);
    _TSaoMiaoJieGuoRec l;
    l.MLSN = item.MLSN;
    l.MC = item.MC.trimmed();
    l.GG = item.GG.trimmed();
    l.DW = item.DW.trimmed();
    l.SL = perScan;
    l.JJ = item.DJ_JJ;
    l.SJ_K1 = item.DJ_SJ;
    l.SHIFOUTEJIA = SpecialPriceInForce(special);
    l.SJ_K2 = (l.SHIFOUTEJIA ? special : item.DJ_SJ).roundedTo(3);
    l.LB_3MDLB = item.LB_3MDLB.trimmed();
    l.YPSFJY = item.YPSFJY;
    l.YBLB = item.YBLB.trimmed();
    l.LBMC = item.LBMC.trimmed();
    lines.append(l);
}

Money TScanLines::LineAmount(const _TSaoMiaoJieGuoRec &line)
{
    return line.SJ_K2.multipliedBy(Money::fromInt(line.SL));
}

Money TScanLines::Total() const
{
    Money total;
    // Rounds to cents after each line and not once at the end, so the order of steps affects the
    // sum: two lines of 0.333 give 0.33 and then 0.66, where a single rounding would give 0.67.
    for (const _TSaoMiaoJieGuoRec &l : lines)
        total = (total + LineAmount(l)).roundedToCents();
    return total;
}

// Adds up the pieces, not the number of lines; an empty list gives 0.
int TScanLines::Quantity() const
{
    int n = 0;
    for (const _TSaoMiaoJieGuoRec &l : lines)
        n += l.SL;
    return n;
}
