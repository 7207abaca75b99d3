/*
 * Holds the rows of one order sheet in memory and applies the rules for grouping, pricing,
 * reordering and adding them, with no widgets involved. Rows enter through LoadRows, AddItem or
 * ApplyTemplate, take over the user's edits in ReadBack, and leave through LinesToSave and
 * StockCheckRequest. Line ids, places and group numbers come from one number source handed in at
 * construction, and the model remembers the latest group number per kind so that new rows know
 * which group to join. Changes of order end in sortRows, which keeps kinds and groups together.
 * Call ReadBack before Summary or saving, or the figures miss what was typed.
 */
#include "UOrderSheetModel.h"

#include "UGloResourceString.h"
#include "UMainDataModule_Catalogue.h"
#include "UPardexaError.h"
#include "UPriceRules.h"
#include "UTextFormat.h"

#include <algorithm>
#include <limits>

namespace OrderKind {

// Compares with the stored text of the six kinds after trimming, so padding does not hide a kind.
// A text that matches none gives None, which callers must expect: Summary skips such rows and
// LoadRows leaves their display order alone.
TOrderKind FromText(const QString &fenlei)
{
    const QString t = fenlei.trimmed();
    for (TOrderKind k : All())
        if (t == Text(k))
            return k;
    return TOrderKind::None;
}

// The inverse of FromText for the six real kinds; None gives a null string. The switch has no
// default branch, so a compiler that checks enum switches can point out a kind added later.
QString Text(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::DanYao:
        return _dbFieldValue_YiZhuMingXiFenLei_DanYao;
    case TOrderKind::ZuYao:
        return _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
    case TOrderKind::CaoYao:
        return _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    case TOrderKind::ZhenLiao:
        return _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
    case TOrderKind::JianCha:
        return _dbFieldValue_YiZhuMingXiFenLei_JianCha;
    case TOrderKind::JianYan:
        return _dbFieldValue_YiZhuMingXiFenLei_JianYan;
    case TOrderKind::None:
        break;
    }
    return QString();
}

const std::array<TOrderKind, 6> &All()
{
    static const std::array<TOrderKind, 6> kinds{TOrderKind::DanYao,   TOrderKind::ZuYao,   TOrderKind::CaoYao,
                                                 TOrderKind::ZhenLiao, TOrderKind::JianCha, TOrderKind::JianYan};
    return kinds;
}

int Position(TOrderKind kind)
{
    // Integer division folds two neighbouring enum values into one slot: 1 and 2 give 0, 3 and 4
    // give 1, 11 and 12 give 5. The result indexes the six-slot arrays of the summary, so a kind's
    // value must not exceed 12.
    return kind == TOrderKind::None ? -1 : (int(kind) - 1) / 2;
}

// Decides whether a kind may start further groups. For DanYao and CaoYao new rows join the kind's
// one group, so Split refuses them and the newGroup wish of AddItem and ApplyTemplate has no
// effect.
bool HasSeveralGroups(TOrderKind kind)
{
    return kind == TOrderKind::ZuYao || kind == TOrderKind::ZhenLiao || kind == TOrderKind::JianCha
        || kind == TOrderKind::JianYan;
}

} // namespace OrderKind

namespace {

// YONGLIANG 2, PINDU 3 and TIANSHU 5 give 30 units. For kinds without a frequency or a number of
// days, ReadBack sets these factors to 1 so that the same product holds.
int quantity(const TOrderSheetRow &r)
{
    return r.YONGLIANG * r.PINDU * r.TIANSHU;
}

// Takes pointers to the class constants so that building the list copies no strings. The item's
// class is trimmed before comparing, the constants are not.
bool isClass(const QString &lb3mdlb, std::initializer_list<const QString *> classes)
{
    const QString t = lb3mdlb.trimmed();
    for (const QString *c : classes)
        if (t == *c)
            return true;
    return false;
}

bool isWesternOrPatent(const QString &c)
{
    return isClass(c, {&_dbFieldValue_3MDLB_XiYao, &_dbFieldValue_3MDLB_ChengYao});
}

bool isHerb(const QString &c)
{
    return isClass(c, {&_dbFieldValue_3MDLB_CaoYao});
}

// The five classes that KindForItem puts under ZhenLiao whichever button was pressed.
bool isServiceLike(const QString &c)
{
    return isClass(c, {&_dbFieldValue_3MDLB_ZhenLiao, &_dbFieldValue_3MDLB_WeiCai, &_dbFieldValue_3MDLB_GuaHao,
                       &_dbFieldValue_3MDLB_FuWu, &_dbFieldValue_3MDLB_QiTa});
}

} // namespace

// ---------------------------------------------------------------------------
// Summary

int TOrderSummary::TotalCount() const
{
    int n = 0;
    for (int c : count)
        n += c;
    return n;
}

Money TOrderSummary::Total() const
{
    // Adds the unrounded subtotals; Text rounds the sum once. Subtotals of 1.004 and 1.004
    // therefore show as 1.00 each and give 2.01 in total.
    Money t;
    for (Money m : subtotal)
        t += m;
    return t;
}

QString TOrderSummary::Text() const
{
    // The arguments go by position: count and amount for each of the six slots in Position order,
    // then the overall count and amount. The format text must take its fourteen values in this
    // sequence.
    QVariantList args;
    for (int i = 0; i < 6; ++i)
        args << count[size_t(i)] << subtotal[size_t(i)].roundedToCents().toDouble();
    args << TotalCount() << Total().roundedToCents().toDouble();
    return FormatText(_ucsvYiZhuShuXie_YiZhuDanHuiZongXinXi, args);
}

// ---------------------------------------------------------------------------
// The model

TOrderSheetModel::TOrderSheetModel(TNumberSource nextNumber) : m_next(std::move(nextNumber)) {}

qint64 TOrderSheetModel::next()
{
    // Checked at the first draw and not at construction, so a model without a source can still
    // hold and sum rows but fails as soon as it needs a number.
    if (!m_next)
        throw EPardexaError(QStringLiteral("order sheet without a number source"));
    return m_next();
}

// Returns a reference, so callers can both read and replace the number. JianYan and None share the
// last field; AddItem refuses None before it gets here, and Split stops at the group test.
qint64 &TOrderSheetModel::latestGroup(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::DanYao:
        return m_DanYaoFenZuDaDanHao;
    case TOrderKind::CaoYao:
        return m_CaoYaoFenZuDaDanHao;
    case TOrderKind::ZuYao:
        return m_ZuiJinZuYaoFenZuDaDanHao;
    case TOrderKind::ZhenLiao:
        return m_ZuiJinZhenLiaoFenZuDaDanHao;
    case TOrderKind::JianCha:
        return m_ZuiJinJianChaFenZuDaDanHao;
    case TOrderKind::JianYan:
    case TOrderKind::None:
        break;
    }
    return m_ZuiJinJianYanFenZuDaDanHao;
}

qint64 TOrderSheetModel::GroupFor(TOrderKind kind) const
{
    // The cast only reuses the switch above; the value is copied out and nothing is written.
    return const_cast<TOrderSheetModel *>(this)->latestGroup(kind);
}

// The pointer leads into m_rows. Appending, removing or sorting may move the rows, after which it
// can dangle or show a different row, so use it before such a step.
const TOrderSheetRow *TOrderSheetModel::Find(qint64 lineId) const
{
    for (const TOrderSheetRow &r : m_rows)
        if (r.MINGXIJILUSN == lineId)
            return &r;
    return nullptr;
}

TOrderSheetRow *TOrderSheetModel::find(qint64 lineId)
{
    return const_cast<TOrderSheetRow *>(std::as_const(*this).Find(lineId));
}

void TOrderSheetModel::sortRows()
{
    // Sorts by kind, then group, then place within the group. Being stable, it leaves rows with
    // equal keys in their former order. Older group numbers come first within a kind.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TOrderSheetRow &a, const TOrderSheetRow &b) {
        if (a.QT_FENLEIXIANSHISHUNXU != b.QT_FENLEIXIANSHISHUNXU)
            return a.QT_FENLEIXIANSHISHUNXU < b.QT_FENLEIXIANSHISHUNXU;
        if (a.FENZUDADANHAO != b.FENZUDADANHAO)
            return a.FENZUDADANHAO < b.FENZUDADANHAO;
        return a.ZUNEIPAIXUHAO < b.ZUNEIPAIXUHAO;
    });
}

void TOrderSheetModel::StartNewOrder(qint64 orderId)
{
    // Six numbers are drawn before anything changes, so a failing source leaves the previous order
    // whole. Indexes 2 and 3 go to ZhenLiao and ZuYao in that order.
    qint64 numbers[6];
    for (qint64 &n : numbers)
        n = next();
    m_rows.clear();
    m_YiZhuJiLuSN = orderId;
    m_DanYaoFenZuDaDanHao = numbers[0];
    m_CaoYaoFenZuDaDanHao = numbers[1];
    m_ZuiJinZhenLiaoFenZuDaDanHao = numbers[2];
    m_ZuiJinZuYaoFenZuDaDanHao = numbers[3];
    m_ZuiJinJianChaFenZuDaDanHao = numbers[4];
    m_ZuiJinJianYanFenZuDaDanHao = numbers[5];
}

// Takes over rows read elsewhere and sets the group numbers that later additions will use. As in
// StartNewOrder, the numbers are drawn first and the sheet is replaced afterwards.
void TOrderSheetModel::LoadRows(const QVector<TOrderSheetRow> &rows)
{
    // The last single drug and the last herb (in the order the rows came)
    // name their kinds' one group.
    qint64 danYao = -1, caoYao = -1;
    for (const TOrderSheetRow &r : rows) {
        const TOrderKind k = OrderKind::FromText(r.FENLEI);
        if (k == TOrderKind::DanYao)
            danYao = r.FENZUDADANHAO;
        else if (k == TOrderKind::CaoYao)
            caoYao = r.FENZUDADANHAO;
    }
    // New items of the grouped kinds start a new group after any load.
    const qint64 zhenLiao = next(), zuYao = next(), jianCha = next(), jianYan = next();
    // Below 1 means that no row of the kind came in, or that its stored group number is unusable;
    // then a fresh group is drawn.
    if (danYao < 1)
        danYao = next();
    if (caoYao < 1)
        caoYao = next();

    m_rows = rows;
    for (TOrderSheetRow &r : m_rows) {
        const TOrderKind k = OrderKind::FromText(r.FENLEI);
        if (k != TOrderKind::None)
            r.QT_FENLEIXIANSHISHUNXU = int(k);
        // The special price mark is dropped on loading, so the price functions treat loaded rows
        // like ordinary ones until AddItem or ApplyTemplate brings in a marked row.
        r.SHIFOUTEJIA = false;
    }
    sortRows();
    m_DanYaoFenZuDaDanHao = danYao;
    m_CaoYaoFenZuDaDanHao = caoYao;
    m_ZuiJinZhenLiaoFenZuDaDanHao = zhenLiao;
    m_ZuiJinZuYaoFenZuDaDanHao = zuYao;
    m_ZuiJinJianChaFenZuDaDanHao = jianCha;
    m_ZuiJinJianYanFenZuDaDanHao = jianYan;
}

// ---------------------------------------------------------------------------
// Read-back and summary

void TOrderSheetModel::ReadBack(const TSheetReadBack &sheet)
{
    for (const TRowReadBack &shown : sheet.rows) {
        // Rows are matched by line id and not by position. One deleted from the model since the
        // widgets were built is passed over.
        TOrderSheetRow *r = find(shown.MINGXIJILUSN);
        if (!r)
            continue;
        r->YONGLIANG = shown.YONGLIANG;
        r->SHIFOUZIBEI = shown.SHIFOUZIBEI;
        // A DanYao row carries its own usage and needs no group header. Both factors become 1, so
        // its quantity equals YONGLIANG.
        if (shown.kind == TOrderKind::DanYao) {
            r->YONGFA = shown.YONGFA.trimmed();
            r->PINDU = 1;
            r->TIANSHU = 1;
            continue;
        }
        if (shown.kind == TOrderKind::ZuYao || shown.kind == TOrderKind::ZhenLiao)
            r->LINCHUANGYONGLIANG = shown.LINCHUANGYONGLIANG.trimmed();
        if (shown.kind == TOrderKind::CaoYao)
            r->CAOYAOPAOZHI = shown.CAOYAOPAOZHI.trimmed();
        // Usage, frequency and days are entered once per group and copied to its rows. If the
        // sheet shows no header for the group, the row keeps its earlier values.
        const auto title = sheet.groups.constFind(r->FENZUDADANHAO);
        if (title == sheet.groups.constEnd())
            continue;
        r->YONGFA = title->yongfa.trimmed();
        switch (shown.kind) {
        case TOrderKind::ZuYao:
            r->PINDU = title->pindu;
            r->TIANSHU = title->tianshu;
            break;
        // These two kinds have days but no frequency: YONGLIANG 10 for 7 days gives 10 * 1 * 7 =
        // 70.
        case TOrderKind::CaoYao:
        case TOrderKind::ZhenLiao:
            r->PINDU = 1;
            r->TIANSHU = title->tianshu;
            break;
        // JianCha and JianYan take the usage from the header but are counted once, whatever
        // frequency or days it holds.
        default:
            r->PINDU = 1;
            r->TIANSHU = 1;
            break;
        }
    }
}

// The price is rounded to three decimals before multiplying, so 1.2346 with quantity 30 gives
// 1.235 * 30 = 37.05. The first factor is widened to 64 bits so that the product is not formed in
// int. A row with SHIFOUZIBEI set costs nothing.
Money TOrderSheetModel::RowAmount(const TOrderSheetRow &row)
{
    if (row.SHIFOUZIBEI)
        return Money();
    return ThreeDecimals(row.DANJIA_K2) * (qint64(row.YONGLIANG) * row.PINDU * row.TIANSHU);
}

TOrderSummary TOrderSheetModel::Summary() const
{
    TOrderSummary s;
    for (const TOrderSheetRow &r : m_rows) {
        const int at = OrderKind::Position(OrderKind::FromText(r.FENLEI));
        if (at < 0)
            continue;
        // A row with SHIFOUZIBEI set still counts here, though RowAmount adds zero for it. Rows of
        // no known kind appear in neither figure.
        ++s.count[size_t(at)];
        s.subtotal[size_t(at)] += RowAmount(r);
    }
    return s;
}

QVector<_YiZhuMingXiRec> TOrderSheetModel::LinesToSave() const
{
    QVector<_YiZhuMingXiRec> lines;
    lines.reserve(m_rows.size());
    for (const TOrderSheetRow &r : m_rows) {
        // Copies just the record part of the row; the display and special price fields of the
        // sheet stay behind. Trimming works on this copy, so the sheet itself is unchanged.
        _YiZhuMingXiRec l = r;
        for (QString *t : {&l.MC, &l.GG, &l.DW, &l.FENLEI, &l.LINCHUANGYONGLIANG, &l.YONGFA, &l.CAOYAOPAOZHI, &l.YBLB})
            *t = t->trimmed();
        lines.append(l);
    }
    return lines;
}

// Keyed by line id, so two rows of the same item remain two requests. Rows with SHIFOUZIBEI set
// are left out, and a sheet of nothing else gives an empty request.
TWuPinChuKuDict TOrderSheetModel::StockCheckRequest() const
{
    TWuPinChuKuDict request;
    for (const TOrderSheetRow &r : m_rows) {
        if (r.SHIFOUZIBEI)
            continue;
        _TWuPinChuKuTempRec l;
        l.MLSN = r.MLSN;
        l.MC = r.MC.trimmed();
        l.GG = r.GG.trimmed();
        l.DW = r.DW.trimmed();
        l.SL = quantity(r);
        l.JJ = Money();
        l.SJ = r.DANJIA_K2;
        l.LB_3MDLB = r.LB_3MDLB.trimmed();
        l.YPSFJY = r.YPSFJY;
        l.YBLB = r.YBLB.trimmed();
        // From here on these are starting values: no receipt line chosen, no issue document or
        // batch yet, and stock presumed enough.
        l.RUKU_MINGXIJILUSN = -1;
        l.FH_IsEnough = true;
        l.FH_ChuKuDanJuHao = -1;
        l.FH_ChuKuPiCiHao = -1;
        request.insert(r.MINGXIJILUSN, l);
    }
    return request;
}

// ---------------------------------------------------------------------------
// Deleting

int TOrderSheetModel::DeleteRow(qint64 lineId)
{
    // The result is the number of rows removed, 0 for an unknown id. The remembered group numbers
    // stay, so a later item can still join a group that has been emptied.
    return int(m_rows.removeIf([lineId](const TOrderSheetRow &r) { return r.MINGXIJILUSN == lineId; }));
}

int TOrderSheetModel::DeleteGroup(qint64 group)
{
    return int(m_rows.removeIf([group](const TOrderSheetRow &r) { return r.FENZUDADANHAO == group; }));
}

// ---------------------------------------------------------------------------
// Prices

Money TOrderSheetModel::ThreeDecimals(Money price)
{
    return price.roundedTo(3);
}

// The tests run from the row to the price: an unknown row is reported first, then a special price,
// which is fixed, and only then a price of zero or less.
TSheetChange TOrderSheetModel::SetRowPrice(qint64 lineId, Money price)
{
    TOrderSheetRow *r = find(lineId);
    if (!r)
        return TSheetChange::NoRow;
    if (r->SHIFOUTEJIA)
        return TSheetChange::SpecialPrice;
    if (price <= Money())
        return TSheetChange::NotPositive;
    r->DANJIA_K2 = ThreeDecimals(price);
    return TSheetChange::Done;
}

// Works from the list price DANJIA_K1 and not from the current DANJIA_K2, so repeated calls do not
// compound: 80 and then 90 percent on 10.00 give 9.00, not 7.20.
void TOrderSheetModel::ApplyPercentage(int percent)
{
    for (TOrderSheetRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            r.DANJIA_K2 = r.DANJIA_K1.percentOf(percent);
}

// Splits the sheet into a fixed part at special prices and a part at list prices that a discount
// can spread over. List prices are used so that an earlier discount does not shift the proportion.
TDiscountBase TOrderSheetModel::DiscountBase() const
{
    TDiscountBase b;
    for (const TOrderSheetRow &r : m_rows) {
        if (r.SHIFOUZIBEI)
            continue;
        if (r.SHIFOUTEJIA)
            b.specialTotal += r.DANJIA_K2 * quantity(r);
        else
            b.listTotal += r.DANJIA_K1 * quantity(r);
    }
    return b;
}

TSheetChange TOrderSheetModel::ApplyDiscountedTotal(Money total)
{
    const TDiscountBase b = DiscountBase();
    if (total <= Money())
        return TSheetChange::NotPositive;
    // Special prices cannot be lowered, so the wanted total has to cover at least their sum.
    if (total < b.specialTotal)
        return TSheetChange::BelowSpecialTotal;
    // Nothing carries a list price to share the rest by: the proportion
    // would divide by zero.
    if (b.listTotal <= Money())
        return TSheetChange::NothingToDiscount;
    // With a special total of 50, a list total of 150 and a wanted total of 170, the rest is 120
    // of 150, so a list price of 10 becomes 8. Starting from DANJIA_K1 lets the user try another
    // total without restoring prices first.
    for (TOrderSheetRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            r.DANJIA_K2 = ProportionalPrice(r.DANJIA_K1, total - b.specialTotal, b.listTotal);
    return TSheetChange::Done;
}

void TOrderSheetModel::RestoreListPrices()
{
    for (TOrderSheetRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            r.DANJIA_K2 = r.DANJIA_K1;
}

// Same rule as ApplyPercentage, but the percentage is a Money value and can carry decimals, such
// as 95.5.
void TOrderSheetModel::ApplyMemberPrice(Money percent)
{
    for (TOrderSheetRow &r : m_rows)
        if (!r.SHIFOUTEJIA)
            r.DANJIA_K2 = ProportionalPrice(r.DANJIA_K1, percent, Money::fromInt(100));
}

// ---------------------------------------------------------------------------
// Reordering and splitting

bool TOrderSheetModel::CanDrag(qint64 sourceLineId, qint64 targetLineId, TOrderKind kind) const
{
    if (sourceLineId == targetLineId)
        return false;
    const TOrderSheetRow *source = Find(sourceLineId);
    // Looks at the source row alone: it must exist, belong to the dragged kind and not have
    // SHIFOUZHENGDAN set. Drop tests the target row itself.
    return source && !source->SHIFOUZHENGDAN && OrderKind::FromText(source->FENLEI) == kind;
}

bool TOrderSheetModel::Drop(qint64 sourceLineId, qint64 targetLineId, TOrderKind kind)
{
    if (!CanDrag(sourceLineId, targetLineId, kind))
        return false;
    TOrderSheetRow *source = find(sourceLineId);
    TOrderSheetRow *target = find(targetLineId);
    if (!target || target->SHIFOUZHENGDAN)
        return false;
    // The two rows exchange places: places 5 and 8 become 8 and 5. Rows between them keep their
    // numbers.
    const qint64 s = source->ZUNEIPAIXUHAO;
    source->ZUNEIPAIXUHAO = target->ZUNEIPAIXUHAO;
    // The source moves into the target's group and takes over its frequency, days and usage,
    // because these must agree within a group. The target keeps its own group.
    if (OrderKind::HasSeveralGroups(kind)) {
        source->FENZUDADANHAO = target->FENZUDADANHAO;
        source->PINDU = target->PINDU;
        source->TIANSHU = target->TIANSHU;
        source->YONGFA = target->YONGFA.trimmed();
    }
    target->ZUNEIPAIXUHAO = s;
    // After this the two pointers no longer stand for the dragged rows, so all writing through
    // them is done above.
    sortRows();
    return true;
}

// Moves one row out of its group into a new one of its own. Usage, frequency, days and place stay
// as they were.
TSheetChange TOrderSheetModel::Split(qint64 lineId)
{
    TOrderSheetRow *r = find(lineId);
    if (!r)
        return TSheetChange::NoRow;
    if (r->SHIFOUZHENGDAN)
        return TSheetChange::WholeOrder;
    const TOrderKind kind = OrderKind::FromText(r->FENLEI);
    if (!OrderKind::HasSeveralGroups(kind))
        return TSheetChange::NotGrouped;
    const qint64 group = next();
    // The new group also becomes the latest of its kind, so the next item added without a new
    // group joins the split row.
    latestGroup(kind) = group;
    r->FENZUDADANHAO = group;
    sortRows();
    return TSheetChange::Done;
}

// ---------------------------------------------------------------------------
// Adding catalogue items

TOrderKind TOrderSheetModel::KindForItem(const QString &lb3mdlb, TOrderKind button)
{
    // Medicines follow the pressed button if it suits their class; otherwise None tells the caller
    // that the item does not belong there. Western medicine under the CaoYao button gives None,
    // under ZhenLiao it gives ZhenLiao.
    if (isWesternOrPatent(lb3mdlb)) {
        if (button == TOrderKind::DanYao || button == TOrderKind::ZuYao || button == TOrderKind::ZhenLiao)
            return button;
        return TOrderKind::None;
    }
    if (isHerb(lb3mdlb)) {
        if (button == TOrderKind::CaoYao || button == TOrderKind::ZhenLiao)
            return button;
        return TOrderKind::None;
    }
    // From here on the item's class decides and the button is ignored: an examination picked under
    // DanYao still becomes JianCha.
    if (isClass(lb3mdlb, {&_dbFieldValue_3MDLB_JianCha}))
        return TOrderKind::JianCha;
    if (isClass(lb3mdlb, {&_dbFieldValue_3MDLB_JianYan}))
        return TOrderKind::JianYan;
    if (isServiceLike(lb3mdlb))
        return TOrderKind::ZhenLiao;
    return TOrderKind::None;
}

// Chooses the prompt by class first. A medicine under a button other than its own single kind gets
// the ZuYao text, which includes the ZhenLiao button.
QString TOrderSheetModel::AmountPrompt(const QString &lb3mdlb, TOrderKind button)
{
    if (isWesternOrPatent(lb3mdlb))
        return button == TOrderKind::DanYao ? _ucsvYiZhuShuXie_LuRuDanYaoShuLiang : _ucsvYiZhuShuXie_LuRuZuYaoShuLiang;
    if (isHerb(lb3mdlb))
        return button == TOrderKind::CaoYao ? _ucsvYiZhuShuXie_LuRuZhongYaoShuLiang : _ucsvYiZhuShuXie_LuRuZuYaoShuLiang;
    return _ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang;
}

// Looks for repeats just where a second row would be a mistake: a western or patent medicine under
// DanYao and a herb under CaoYao. Elsewhere nullptr comes back without a search. AddItem does not
// ask this itself, so the caller has to.
const TOrderSheetRow *TOrderSheetModel::DuplicateOf(const TOrderCatalogueItem &item, TOrderKind button) const
{
    TOrderKind kind = TOrderKind::None;
    if (isWesternOrPatent(item.LB_3MDLB) && button == TOrderKind::DanYao)
        kind = TOrderKind::DanYao;
    else if (isHerb(item.LB_3MDLB) && button == TOrderKind::CaoYao)
        kind = TOrderKind::CaoYao;
    else
        return nullptr;
    for (const TOrderSheetRow &r : m_rows)
        if (r.MLSN == item.MLSN && OrderKind::FromText(r.FENLEI) == kind)
            return &r;
    return nullptr;
}

qint64 TOrderSheetModel::AddItem(const TOrderCatalogueItem &item, TOrderKind kind, int amount, Money specialPrice,
                                 bool newGroup)
{
    if (kind == TOrderKind::None)
        throw EPardexaError(QStringLiteral("order row of no kind"));
    // The numbers are drawn before the row is built and appended, so a failing source adds
    // nothing. The place is drawn after the id and puts the row behind earlier ones of its group
    // as long as the source counts upward.
    const qint64 lineId = next();
    const qint64 place = next();
    qint64 group = GroupFor(kind);
    if (newGroup && OrderKind::HasSeveralGroups(kind))
        group = latestGroup(kind) = next();

    TOrderSheetRow r;
    r.LB_3MDLB = item.LB_3MDLB.trimmed();
    r.MC = item.MC.trimmed();
    r.GG = item.GG.trimmed();
    r.DW = item.DW.trimmed();
    r.YONGLIANG = amount;
    r.PINDU = 1;
    r.TIANSHU = 1;
    r.DANJIA_K1 = item.DJ_SJ;
    r.SHIFOUTEJIA = SpecialPriceInForce(specialPrice);
    // DANJIA_K1 keeps the list price even when a special price is charged. SHIFOUTEJIA then
    // shields DANJIA_K2 from the discount functions.
    r.DANJIA_K2 = r.SHIFOUTEJIA ? specialPrice : item.DJ_SJ;
    r.MLSN = item.MLSN;
    r.MINGXIJILUSN = lineId;
    r.YIZHUJILUSN = m_YiZhuJiLuSN;
    r.ZUNEIPAIXUHAO = place;
    r.SHIFOUZIBEI = false;
    r.FENLEI = OrderKind::Text(kind);
    r.QT_FENLEIXIANSHISHUNXU = int(kind);
    r.FENZUDADANHAO = group;
    // Only DanYao takes its usage from the catalogue at once; the other kinds get theirs from the
    // group header in ReadBack.
    if (kind == TOrderKind::DanYao)
        r.YONGFA = item.YPCFYF1.trimmed();
    r.SHIFOUZHENGDAN = false;
    r.ZHENGDANLEIXINGSN = -1;
    r.QT_YONGFA1 = item.YPCFYF1.trimmed();
    r.QT_YONGFA2 = item.YPCFYF2.trimmed();
    r.YPSFJY = item.YPSFJY;
    r.YBLB = item.YBLB.trimmed();
    m_rows.append(r);
    sortRows();
    return lineId;
}

// ---------------------------------------------------------------------------
// Templates

qint64 TOrderSheetModel::ApplyTemplate(const QVector<TOrderTemplateLine> &lines, const TSpecialPriceLookup &specialPrice,
                                       bool newGroup)
{
    if (lines.isEmpty())
        return -1;
    // The first line decides for the whole template. A herbal one brings in all its lines as
    // CaoYao, while another kind uses its first line alone.
    const bool herbs = lines.first().YIZHUFENLEI.trimmed() == _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    const QVector<TOrderTemplateLine> used = herbs ? lines : lines.mid(0, 1);

    TOrderKind kind = TOrderKind::CaoYao;
    if (!herbs) {
        const QString k = used.first().YIZHUFENLEI.trimmed();
        kind = k == _dbFieldValue_YiZhuMingXiFenLei_DanYao  ? TOrderKind::DanYao
            : k == _dbFieldValue_YiZhuMingXiFenLei_JianCha ? TOrderKind::JianCha
            : k == _dbFieldValue_YiZhuMingXiFenLei_JianYan ? TOrderKind::JianYan
                                                            : TOrderKind::ZhenLiao;
    }

    // Everything that reads the database or draws a number comes first, so
    // that a failure leaves the sheet as it was.
    QVector<Money> prices;
    // Without a lookup function each line counts as having no special price.
    for (const TOrderTemplateLine &l : used)
        prices << (specialPrice ? specialPrice(l.MLSN) : kNoSpecialPrice);
    qint64 group = GroupFor(kind);
    const bool startGroup = newGroup && OrderKind::HasSeveralGroups(kind);
    // Held in the local variable until the remaining numbers are drawn. Storing it at once would
    // leave the model pointing at a group without rows if a later draw failed.
    if (startGroup)
        group = next();
    QVector<QPair<qint64, qint64>> numbers; // line id, place
    for (int i = 0; i < used.size(); ++i) {
        const qint64 lineId = next();
        numbers.append({lineId, next()});
    }

    if (startGroup)
        latestGroup(kind) = group;
    // If a herbal template lists the same item twice, the second line removes the row the first
    // has just added, so the last one wins.
    for (int i = 0; i < used.size(); ++i) {
        const TOrderTemplateLine &l = used[i];
        // The template's single drug or herb replaces the one on the sheet;
        // the other kinds may hold the same item twice.
        if (kind == TOrderKind::DanYao || kind == TOrderKind::CaoYao)
            m_rows.removeIf([&](const TOrderSheetRow &r) {
                return r.MLSN == l.MLSN && r.FENLEI == OrderKind::Text(kind);
            });
        TOrderSheetRow r;
        r.MINGXIJILUSN = numbers[i].first;
        r.YIZHUJILUSN = m_YiZhuJiLuSN;
        r.MLSN = l.MLSN;
        r.MC = l.MC;
        r.GG = l.GG;
        r.DW = l.DW;
        r.YONGLIANG = l.YONGLIANG;
        r.LB_3MDLB = l.LB_3MDLB;
        r.PINDU = 1;
        r.TIANSHU = 1;
        r.DANJIA_K1 = l.DJ_SJ;
        // Prices and numbers were collected in the order of the lines, so index i belongs to the
        // same line in all three lists.
        r.SHIFOUTEJIA = SpecialPriceInForce(prices[i]);
        r.DANJIA_K2 = r.SHIFOUTEJIA ? prices[i] : l.DJ_SJ;
        r.ZUNEIPAIXUHAO = numbers[i].second;
        r.SHIFOUZIBEI = false;
        r.SHIFOUZHENGDAN = false;
        r.ZHENGDANLEIXINGSN = -1;
        if (!herbs) {
            r.QT_YONGFA1 = l.YPCFYF1;
            r.QT_YONGFA2 = l.YPCFYF2;
        }
        r.YPSFJY = l.YPSFJY;
        r.YBLB = l.YBLB;
        r.YONGFA = l.YONGFA;
        if (herbs)
            r.CAOYAOPAOZHI = l.CAOYAOPAOZHI;
        r.FENLEI = OrderKind::Text(kind);
        r.QT_FENLEIXIANSHISHUNXU = int(kind);
        r.FENZUDADANHAO = group;
        m_rows.append(r);
    }
    sortRows();
    // The id of the template's last line, which need not be the last row of the sheet after
    // sorting. An empty template gives -1 above.
    return numbers.last().first;
}
