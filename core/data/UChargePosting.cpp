// The charge posting: prepayment deduction, order flag, stock-out, numbers
// and document, in this order, in one transaction.
#include "UChargePosting.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"

#include <QHash>
#include <QSet>

namespace {

// A failure inside the transaction with the reason the caller shows.
class PostingFailed : public std::runtime_error
{
public:
    explicit PostingFailed(const QString &reason) : std::runtime_error("posting failed"), m_reason(reason) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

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
        return refused(ChargeRefusal::NegativeLine, _ucsvHuaJiaShouFei_CunPan_JinEError_XiangMuFuShu);
    }
}

ChargeOutcome ChargePosting::Post(TMyDataModule &dm, TmyUserSecurityData &usd, const ChargeRequest &request)
{
    ChargeOutcome out;
    out.stockFeedback.resize(request.lines.size());
    const ChargeCheck check = Check(request);
    if (!check.Accepted()) {
        out.refusal = check.refusal;
        out.reason = check.reason;
        return out;
    }
    const ChargeFigures &money = check.figures;
    // Two lines under one id would store one of them only.
    QSet<int> ids;
    int toDraw = 0;
    for (const ChargeBillLine &l : request.lines) {
        if (l.MINGXIJILUSN <= 0) {
            ++toDraw;
        } else if (ids.contains(l.MINGXIJILUSN)) {
            out.reason = _ucsvT_CaoZuo_ShiBai;
            return out;
        } else {
            ids.insert(l.MINGXIJILUSN);
        }
    }
    const QString sex = storedSex(request.XB);

    qint64 deduction = -1, stockOut = -1, number = -1;
    try {
        WriteTransaction tx(dm);

        // The patient's payment from his prepayment account, never beyond
        // its balance.
        if (request.FUKUAN_A2 == _dbFieldValue_FuKuan_A2_YuFuFeiDiKou) {
            deduction = dm.YuFuKuanZhangHu_KouYuFuFei(int(request.BINGRENSN), usd.UserSN, money.XJ_A2K3,
                                                      _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(),
                                                      false);
            if (deduction < 1)
                throw PostingFailed(_ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai);
        }

        // The order is taken for this charge: whoever flags it first charges
        // it; a pushed or charged order (or one another workstation is
        // charging at this moment) is not charged here.
        if (request.YIZHUJILUSN >= 1 && !dm.MarkOrderForCharge(request.YIZHUJILUSN))
            throw PostingFailed(_ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao);
        if (request.linesAreTheOrders && !sameCharge(dm.ReadOrderChargeLines(request.YIZHUJILUSN), request.lines))
            throw PostingFailed(_ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao);

        QVector<ChargeBillLine> lines = request.lines;
        if (toDraw > 0) {
            qint64 next = ReserveSequenceValues(dm, QStringLiteral("SEQ_KB02"), toDraw);
            for (ChargeBillLine &l : lines)
                if (l.MINGXIJILUSN <= 0)
                    l.MINGXIJILUSN = int(next++);
        }

        // The drugs and materials leave stock with the charge, earliest
        // expiry first, in one stock-out document.
        bool anyStock = false;
        for (const ChargeBillLine &l : lines)
            anyStock = anyStock || IsStockClass(l.LB_3MDLB);
        if (request.YAOPINCAILIAOCHUKU == _dbFieldValue_ShouFeiChuKu_ChuKu && anyStock) {
            TWuPinChuKuDict stock;
            for (const ChargeBillLine &l : lines) {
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
            if (!dm.WuPinChuKu_DengJi(&usd, stock, false, request.CHUKUDANLEIXING, false, true, request.BINGRENSN,
                                      request.XM, sex, qint64(usd.UserSN), dm.DBExecProc_GetDBServerDateTime(), true)) {
                // The merged lines of the items, the short ones marked.
                for (const auto &entry : stock) {
                    const _TWuPinChuKuTempRec &r = entry.second;
                    if (r.FH_IsEnough)
                        continue;
                    out.shortageLines += QStringLiteral("\r\n[") + r.LB_3MDLB + QStringLiteral("]  ") + r.MC
                        + QLatin1Char('(') + r.GG + QStringLiteral(")    ") + QString::number(r.SL)
                        + QStringLiteral("  ") + r.DW + QStringLiteral("    ") + r.FH_CuoWuXinXi;
                    for (int i = 0; i < lines.size(); ++i)
                        if (lines[i].MLSN == r.MLSN)
                            out.stockFeedback[i] = r.FH_CuoWuXinXi;
                }
                // Nothing short, yet the stock-out failed: it could not be made.
                throw PostingFailed(out.shortageLines.isEmpty() ? _ucsvT_CaoZuo_ShiBai
                                                                : _ucsvHuaJiaShouFei_CunPan_KuCunBuZu);
            }
            stockOut = stock.begin()->second.FH_ChuKuDanJuHao;
        }

        // The batch number first, then the document number.
        const qint64 batch = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"));
        number = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"));

        _TShouFeiDanJuTempRec d;
        d.SHOUFEIDANJUHAO = int(number);
        d.SHOUFEIDANPICIHAO = int(batch);
        d.SHOUFEIYUANSN = usd.UserSN;
        d.BINGRENSN = int(request.BINGRENSN);
        d.XM = request.XM.trimmed();
        d.XB = sex;
        d.FUKUAN_A1 = request.FUKUAN_A1;
        d.FUKUAN_A2 = request.FUKUAN_A2;
        d.XJ_A1K1 = money.XJ_A1K1;
        d.XJ_A1K2 = money.XJ_A1K2;
        d.XJ_A1K3 = Money();
        d.XJ_A2K1 = money.XJ_A2K1;
        d.XJ_A2K2 = money.XJ_A2K2;
        d.XJ_A2K3 = money.XJ_A2K3;
        d.YISHENGSN = int(request.YISHENGSN);
        d.KESHISN = int(request.KESHISN);
        d.YAOPINCAILIAOCHUKU = request.YAOPINCAILIAOCHUKU;
        d.SHOUFEIFANGSHI = request.SHOUFEIFANGSHI;
        d.BZXX = QStringLiteral("");
        d.MENZHENZHENDUAN = request.MENZHENZHENDUAN.trimmed();
        d.ICDBIANMA = request.ICDBIANMA.trimmed();
        TShouFeiDanMingXiDic documentLines;
        for (const ChargeBillLine &l : lines) {
            _TShouFeiDanJuMingXiTempRec r = documentLine(l);
            r.SHOUFEIDANJUHAO = d.SHOUFEIDANJUHAO;
            documentLines.insert(r.MINGXIJILUSN, r);
        }
        if (!dm.ShouFeiDan_XieShouFeiDan(d, documentLines, stockOut, request.YIZHUJILUSN, deduction))
            throw PostingFailed(_ucsvHuaJiaShouFei_CunPan_XieShouFeiDan_ShiBai);
        tx.Commit();
    } catch (const PostingFailed &f) {
        out.reason = f.reason();
        return out;
    } catch (const EPardexaError &e) {
        out.reason = e.message();
        return out;
    } catch (const std::exception &e) {
        out.reason = QString::fromStdString(e.what());
        return out;
    }
    out.SHOUFEIDANJUHAO = number;
    out.CHUKUDANJUHAO = stockOut;
    out.deduction = deduction;
    return out;
}
