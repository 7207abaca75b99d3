// The charge posting: prepayment deduction, order flag, stock-out, numbers
// and document, in this order, in one transaction.
#include "UChargePosting.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "USqlKit.h"

#include <QHash>
#include <QSet>

namespace {

// The caller's step before the stock-out: the order is taken for this charge,
// so that a second workstation charging it at the same time fails. An order
// pushed to a doctor's backlog waits until the backlog releases it.
const QString kMarkOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE AND SHIFOUDAIBAN = FALSE "
    "AND SHOUFEIDANJUHAO = -1");

// A posting that meets another desk's change of the same order, account or
// stock batch starts over this many times in all.
constexpr int kPostingAttempts = 5;

ChargeCheck refused(ChargeRefusal why, const QString &reason)
{
    ChargeCheck c;
    c.refusal = why;
    c.reason = reason;
    return c;
}

// The line as the document stores it: texts trimmed.
_TShouFeiDanJuMingXiTempRec documentLine(const ChargeBillLine &l)
{
    _TShouFeiDanJuMingXiTempRec r = l;
    r.MC = r.MC.trimmed();
    r.GG = r.GG.trimmed();
    r.DW = r.DW.trimmed();
    r.YBLB = r.YBLB.trimmed();
    return r;
}

// Whether two bills of an order charge the same items (one line each) in
// the same quantities and amounts.
bool sameCharge(const QVector<ChargeBillLine> &a, const QVector<ChargeBillLine> &b)
{
    if (a.size() != b.size())
        return false;
    QHash<int, const ChargeBillLine *> items;
    for (const ChargeBillLine &l : a)
        items.insert(l.MLSN, &l);
    for (const ChargeBillLine &l : b) {
        const ChargeBillLine *same = items.value(l.MLSN);
        if (!same || same->SL != l.SL || same->ListAmount() != l.ListAmount() || same->Amount() != l.Amount())
            return false;
        items.remove(l.MLSN);
    }
    return items.isEmpty();
}

// The sex as stored: the two the archive knows, otherwise nothing.
QString storedSex(const QString &xb)
{
    const QString s = xb.trimmed();
    return s == _dbFieldValue_SEX_Male || s == _dbFieldValue_SEX_Female ? s : QStringLiteral("");
}

} // namespace

bool ChargePosting::IsStockClass(const QString &lb3mdlb)
{
    const QString c = lb3mdlb.trimmed();
    return c == _dbFieldValue_3MDLB_XiYao || c == _dbFieldValue_3MDLB_CaoYao || c == _dbFieldValue_3MDLB_ChengYao
        || c == _dbFieldValue_3MDLB_WeiCai;
}

ChargeFigures ChargePosting::Totals(const QVector<ChargeBillLine> &lines)
{
    TShouFeiDanMingXiDic dic;
    for (int i = 0; i < lines.size(); ++i) {
        _TShouFeiDanJuMingXiTempRec r = documentLine(lines[i]);
        r.MINGXIJILUSN = i + 1;
        dic.insert(r.MINGXIJILUSN, r);
    }
    ChargeFigures f;
    if (const auto a = ChargeAmounts(dic, Money())) {
        f.LIST_TOTAL = a->LIST_TOTAL;
        f.TOTAL = a->DUE_TOTAL;
    }
    return f;
}

ChargeCheck ChargePosting::Check(const ChargeRequest &request)
{
    if (request.lines.isEmpty())
        return refused(ChargeRefusal::NoLines, _ucsvHuaJiaShouFei_CunPan_WuXiangMu);
    TShouFeiDanMingXiDic lines;
    try {
        for (int i = 0; i < request.lines.size(); ++i) {
            const ChargeBillLine &l = request.lines[i];
            if (l.SL <= 0 || l.DJ_K1.isNegative() || l.DJ_K2.isNegative() || l.ListAmount().isNegative()
                || l.Amount().isNegative())
                return refused(ChargeRefusal::NegativeLine, _ucsvHuaJiaShouFei_CunPan_JinEError_XiangMuFuShu);
            _TShouFeiDanJuMingXiTempRec r = documentLine(l);
            r.MINGXIJILUSN = i + 1;
            lines.insert(r.MINGXIJILUSN, r);
        }
        // The list shares: the patient's in proportion to his due, the outside
        // payer's the rest, so that the two always make up the list total.
        const Money outside = request.outsideDue.roundedToCents();
        const Money personal = request.personalDue.roundedToCents();
        const Money paid = request.personalPaid.roundedToCents();
        const auto whole = ChargeAmounts(lines, Money());
        if (!whole)
            return refused(ChargeRefusal::SharesDoNotAddUp, _ucsvHuaJiaShouFei_CunPan_JinEError_ZongJinEBuDeng);
        // Nothing is stored that the database would not give back exactly:
        // not a price of a line, nor a total.
        for (const ChargeBillLine &l : request.lines)
            if (!l.DJ_K1.isWithinAmountRange() || !l.DJ_K2.isWithinAmountRange())
                return refused(ChargeRefusal::AmountOutOfRange, kReasonAmountOutOfRange);
        for (const Money m : {whole->LIST_TOTAL, whole->DUE_TOTAL, outside, personal, paid})
            if (!m.isWithinAmountRange())
                return refused(ChargeRefusal::AmountOutOfRange, kReasonAmountOutOfRange);
        if (whole->DUE_TOTAL.isZero())
            return refused(ChargeRefusal::ZeroTotal, _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE);
        if (outside.isNegative())
            return refused(ChargeRefusal::OutsideDue, _ucsvHuaJiaShouFei_CunPan_JinEError_SanFangYingFu);
        if (personal.isNegative())
            return refused(ChargeRefusal::PersonalDue, _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenYingFu);
        if (paid.isNegative() || paid > personal)
            return refused(ChargeRefusal::PersonalPaid, _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu);
        const auto split = ChargeAmounts(lines, outside);
        if (!split || outside + personal != whole->DUE_TOTAL)
            return refused(ChargeRefusal::SharesDoNotAddUp, _ucsvHuaJiaShouFei_CunPan_JinEError_ZongJinEBuDeng);
        ChargeCheck c;
        c.figures.LIST_TOTAL = split->LIST_TOTAL;
        c.figures.TOTAL = split->DUE_TOTAL;
        c.figures.XJ_A1K1 = split->XJ_A1K1;
        c.figures.XJ_A1K2 = split->XJ_A1K2;
        c.figures.XJ_A2K1 = split->XJ_A2K1;
        c.figures.XJ_A2K2 = split->XJ_A2K2;
        c.figures.XJ_A2K3 = paid;
        return c;
    } catch (const EPardexaError &) {
        // An amount beyond the range money can hold is no bill to store.
        return refused(ChargeRefusal::AmountOutOfRange, kReasonAmountOutOfRange);
    }
}

bool ChargePosting::MarkOrderForCharge(TMyDataModule &dm, qint64 yizhujilusn)
{
    const TOperation operation{"MarkOrderForCharge", {{"YIZHUJILUSN", yizhujilusn}}};
    return SqlKit(dm).RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (tx.Execute(kMarkOrder, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}}) != 1)
            throw ERefusal(_ucsvMenZhenYiZhu_ShouFei_YiShouFei);
    });
}

ChargePosting::ChargePosting(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request)
    : m_dm(dm), m_usd(usd), m_request(request), m_sex(storedSex(request.XB))
{
}

ChargeOutcome ChargePosting::Post(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request)
{
    return ChargePosting(dm, usd, request).Post();
}

ChargeOutcome ChargePosting::Post()
{
    ChargeOutcome out;
    out.stockFeedback.resize(m_request.lines.size());
    const ChargeCheck check = Check(m_request);
    if (!check.Accepted()) {
        out.refusal = check.refusal;
        out.reason = check.reason;
        return out;
    }
    m_money = check.figures;
    // Two lines under one id would store one of them only.
    QSet<int> ids;
    m_linesToNumber = 0;
    for (const ChargeBillLine &l : m_request.lines) {
        if (l.MINGXIJILUSN <= 0) {
            ++m_linesToNumber;
        } else if (ids.contains(l.MINGXIJILUSN)) {
            out.reason = _ucsvT_CaoZuo_ShiBai;
            return out;
        } else {
            ids.insert(l.MINGXIJILUSN);
        }
    }

    const TOperation operation{"ChargePosting",
                               {{"YIZHUJILUSN", m_request.YIZHUJILUSN}, {"BINGRENSN", m_request.BINGRENSN}}};
    const bool posted = SqlKit(m_dm).RunWriteOperation(operation, kPostingAttempts, [&](WriteTransaction &) {
        // Each attempt starts from the bill: nothing of an earlier one counts.
        m_lines = m_request.lines;
        m_deduction = m_stockOut = m_batch = m_number = -1;
        m_refusal.clear();
        m_stockFeedback = QVector<QString>(m_request.lines.size());
        m_shortageLines.clear();
        deduct();
        takeOrder();
        issueStock();
        number();
        writeDocument();
    });
    out.stockFeedback = m_stockFeedback;
    out.shortageLines = m_shortageLines;
    if (!posted) {
        // The desk's words for a step that refused; the database's own text
        // for anything else (a conflict that outlasted the attempts among them).
        out.reason = !m_refusal.isEmpty() ? m_refusal : TMyDataModule::LastFailure().Reason;
        return out;
    }
    out.SHOUFEIDANJUHAO = m_number;
    out.CHUKUDANJUHAO = m_stockOut;
    out.deduction = m_deduction;
    return out;
}

void ChargePosting::stepFailed(const QString &reason)
{
    if (!TMyDataModule::LastFailure().Conflict)
        m_refusal = reason;
    RefuseOrStartOver(reason);
}

void ChargePosting::deduct()
{
    // The patient's payment from his prepayment account, never beyond its
    // balance.
    if (m_request.FUKUAN_A2 != _dbFieldValue_FuKuan_A2_YuFuFeiDiKou)
        return;
    m_deduction = m_dm.YuFuKuanZhangHu_KouYuFuFei(int(m_request.BINGRENSN), m_usd.UserSN, m_money.XJ_A2K3,
                                                  _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(),
                                                  false);
    if (m_deduction < 1)
        stepFailed(_ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai);
}

void ChargePosting::takeOrder()
{
    // Whoever flags the order first charges it; a pushed or charged order
    // (or one another workstation is charging at this moment) is not
    // charged here.
    if (m_request.YIZHUJILUSN < 1)
        return;
    if (!MarkOrderForCharge(m_dm, m_request.YIZHUJILUSN))
        stepFailed(_ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao);
    // The order holds no other lines than the bill's, now that it is taken.
    if (m_request.linesAreTheOrders && !sameCharge(m_dm.ReadOrderChargeLines(m_request.YIZHUJILUSN), m_request.lines)) {
        m_refusal = _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao;
        throw ERefusal(m_refusal);
    }
}

void ChargePosting::issueStock()
{
    if (m_linesToNumber > 0) {
        qint64 next = ReserveSequenceValues(m_dm, QStringLiteral("SEQ_KB02"), m_linesToNumber);
        for (ChargeBillLine &l : m_lines)
            if (l.MINGXIJILUSN <= 0)
                l.MINGXIJILUSN = int(next++);
    }
    // The drugs and materials leave stock with the charge, earliest expiry
    // first, in one stock-out document.
    bool anyStock = false;
    for (const ChargeBillLine &l : m_lines)
        anyStock = anyStock || IsStockClass(l.LB_3MDLB);
    if (m_request.YAOPINCAILIAOCHUKU != _dbFieldValue_ShouFeiChuKu_ChuKu || !anyStock)
        return;
    TWuPinChuKuDict stock;
    for (const ChargeBillLine &l : m_lines) {
        _TWuPinChuKuTempRec r;
        r.MLSN = l.MLSN;
        r.MC = l.MC.trimmed();
        r.GG = l.GG.trimmed();
        r.DW = l.DW.trimmed();
        r.SL = l.SL;
        r.JJ = Money();
        r.SJ = l.DJ_K2;
        r.LB_3MDLB = l.LB_3MDLB.trimmed();
        r.YPSFJY = l.YPSFJY;
        r.YBLB = l.YBLB.trimmed();
        stock.insert(l.MINGXIJILUSN, r);
    }
    if (m_dm.WuPinChuKu_DengJi(&m_usd, stock, false, m_request.CHUKUDANLEIXING, false, true, m_request.BINGRENSN,
                               m_request.XM, m_sex, qint64(m_usd.UserSN), m_dm.DBExecProc_GetDBServerDateTime(), true)) {
        m_stockOut = stock.begin()->second.FH_ChuKuDanJuHao;
        return;
    }
    // The merged lines of the items, the short ones marked.
    for (const auto &entry : stock) {
        const _TWuPinChuKuTempRec &r = entry.second;
        if (r.FH_IsEnough)
            continue;
        m_shortageLines += QStringLiteral("\r\n[") + r.LB_3MDLB + QStringLiteral("]  ") + r.MC + QLatin1Char('(') + r.GG
            + QStringLiteral(")    ") + QString::number(r.SL) + QStringLiteral("  ") + r.DW + QStringLiteral("    ")
            + r.FH_CuoWuXinXi;
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].MLSN == r.MLSN)
                m_stockFeedback[i] = r.FH_CuoWuXinXi;
    }
    // Nothing short, yet the stock-out failed: it could not be made.
    stepFailed(m_shortageLines.isEmpty() ? _ucsvT_CaoZuo_ShiBai : _ucsvHuaJiaShouFei_CunPan_KuCunBuZu);
}

void ChargePosting::number()
{
    // The batch number first, then the document number.
    m_batch = SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"));
    m_number = SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"));
}

void ChargePosting::writeDocument()
{
    _TShouFeiDanJuTempRec d;
    d.SHOUFEIDANJUHAO = int(m_number);
    d.SHOUFEIDANPICIHAO = int(m_batch);
    d.SHOUFEIYUANSN = m_usd.UserSN;
    d.BINGRENSN = int(m_request.BINGRENSN);
    d.XM = m_request.XM.trimmed();
    d.XB = m_sex;
    d.FUKUAN_A1 = m_request.FUKUAN_A1;
    d.FUKUAN_A2 = m_request.FUKUAN_A2;
    d.XJ_A1K1 = m_money.XJ_A1K1;
    d.XJ_A1K2 = m_money.XJ_A1K2;
    d.XJ_A1K3 = Money();
    d.XJ_A2K1 = m_money.XJ_A2K1;
    d.XJ_A2K2 = m_money.XJ_A2K2;
    d.XJ_A2K3 = m_money.XJ_A2K3;
    d.YISHENGSN = int(m_request.YISHENGSN);
    d.KESHISN = int(m_request.KESHISN);
    d.YAOPINCAILIAOCHUKU = m_request.YAOPINCAILIAOCHUKU;
    d.SHOUFEIFANGSHI = m_request.SHOUFEIFANGSHI;
    d.BZXX = QStringLiteral("");
    d.MENZHENZHENDUAN = m_request.MENZHENZHENDUAN.trimmed();
    d.ICDBIANMA = m_request.ICDBIANMA.trimmed();
    TShouFeiDanMingXiDic documentLines;
    for (const ChargeBillLine &l : m_lines) {
        _TShouFeiDanJuMingXiTempRec r = documentLine(l);
        r.SHOUFEIDANJUHAO = d.SHOUFEIDANJUHAO;
        documentLines.insert(r.MINGXIJILUSN, r);
    }
    if (!m_dm.ShouFeiDan_XieShouFeiDan(d, documentLines, m_stockOut, m_request.YIZHUJILUSN, m_deduction))
        stepFailed(_ucsvHuaJiaShouFei_CunPan_XieShouFeiDan_ShiBai);
}

// ---------------------------------------------------------------------------
// The facade's operation of the posting

bool TMyDataModule::MarkOrderForCharge(qint64 yizhujilusn)
{
    return ChargePosting::MarkOrderForCharge(*this, yizhujilusn);
}
