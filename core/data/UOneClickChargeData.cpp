// The one-click charge of an order: its bill read from the database by the
// order's number, posted through the charge posting, and what the order
// list reads of an order and its charge document before it charges, prints
// or revokes.
#include "UOneClickChargeData.h"

#include "UChargePosting.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"
#include "UjzqFunPack.h"

#include <algorithm>
#include <climits>

namespace {

const QString kOrderState = QStringLiteral(
    "SELECT SHOUFEIBIAOZHI, SHIFOUDAIBAN, SHOUFEIDANJUHAO, YIZHUZHESN FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

const QString kOperatorDepartment = QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = :USERSN");

// The order as its bill needs it: its flags, its patient as on file, the
// ordering doctor with his department, and its diagnosis.
const QString kOrderOfBill = QStringLiteral(
    "SELECT A.SHOUFEIBIAOZHI, A.SHIFOUDAIBAN, A.BINGRENSN, A.YIZHUZHESN, A.LINCHUANGZHENDUAN, A.ICDBIANMA, "
    "P.AAC003, P.XB, U.DEPTSN FROM G_YIZHU_A1 A LEFT JOIN G_JCXXB P ON P.AAC001 = A.BINGRENSN "
    "LEFT JOIN G_AE01_A1 U ON U.USERSN = A.YIZHUZHESN WHERE A.YIZHUJILUSN = :YIZHUJILUSN");

// The order's lines that are charged (self-provided ones are not), one per
// catalogue item: the summed quantity and the exact sums of quantity x price
// (the mean unit prices are taken from these, rounded, in the program).
// Sums are read as text: the driver would pass them through double.
const QString kChargeLines = QStringLiteral(
    "SELECT A.MLSN, MAX(A.MC) AS MC, MAX(A.GG) AS GG, MAX(A.DW) AS DW, SUM(A.YONGLIANG * A.PINDU * A.TIANSHU) AS SL, "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K1), 0) AS VARCHAR(32)) AS JE_K1, "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2), 0) AS VARCHAR(32)) AS JE_K2, "
    "MAX(B.LB_3MDLB) AS LB_3MDLB, MAX(A.YPSFJY) AS YPSFJY, MAX(A.YBLB) AS YBLB "
    "FROM G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
    "WHERE (NOT A.SHIFOUZIBEI) AND A.YIZHUJILUSN = :YIZHUJILUSN "
    "GROUP BY A.MLSN ORDER BY MIN(A.FENLEI), MIN(A.ZUNEIPAIXUHAO)");

// The day of the charge and of today on the database's clock, which a
// revocation's day limit is held against.
const QString kOrderCharge = QStringLiteral(
    "SELECT A.SHOUFEIDANJUHAO, B.XM, B.SHOUFEISHIJIAN, CAST(B.XJ_A1K2 + B.XJ_A2K2 AS VARCHAR(32)) AS ZJE, "
    "LOCALTIMESTAMP AS JINTIAN FROM G_YIZHU_A1 A INNER JOIN G_AE23_A1 B ON A.SHOUFEIDANJUHAO = B.SHOUFEIDANJUHAO "
    "WHERE A.SHOUFEIBIAOZHI AND A.YIZHUJILUSN = :YIZHUJILUSN");

// amount / quantity to 1/10000, halves away from zero (quantity > 0).
Money meanPrice(Money amount, qint64 quantity)
{
    const int64_t raw = amount.raw();
    int64_t q = raw / quantity;
    const int64_t r = raw % quantity;
    if ((r < 0 ? -r : r) * 2 >= quantity)
        q += raw < 0 ? -1 : 1;
    return Money::fromRaw(q);
}

TOrderBill refusedBill(TOrderBill bill, TOrderBill::TRefusal why, const QString &reason)
{
    bill.Refusal = why;
    bill.Reason = reason;
    return bill;
}

} // namespace

OneClickChargeData::OneClickChargeData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

TOrderBill OneClickChargeData::PrepareOrderBill(qint64 yizhujilusn)
{
    TOrderBill bill;
    bill.YIZHUJILUSN = yizhujilusn;
    bool taken = true;
    // The order and its lines as one state of the database: a bill whose
    // lines were saved after its header was read would charge neither.
    ReadTransaction read(m_kit.DataModule());
    {
        QSqlQuery q = read.Query(kOrderOfBill, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
        TRowReader order(q);
        if (!order.Next())
            return refusedBill(bill, TOrderBill::TRefusal::NotChargeable, _ucsvMenZhenYiZhu_ShouFei_YiShouFei);
        // A charged or pushed order still gets its whole bill: the posting's
        // own guard is what keeps it from being charged.
        taken = order.Bool("SHOUFEIBIAOZHI") || order.Bool("SHIFOUDAIBAN");
        bill.BINGRENSN = order.IsNull("BINGRENSN") ? -1 : order.Int64("BINGRENSN");
        bill.XM = order.Text("AAC003");
        bill.XB = order.Text("XB");
        bill.YISHENGSN = order.Int64("YIZHUZHESN");
        bill.KESHISN = order.IsNull("DEPTSN") ? -1 : order.Int64("DEPTSN");
        bill.MENZHENZHENDUAN = order.Trimmed("LINCHUANGZHENDUAN");
        bill.ICDBIANMA = order.Trimmed("ICDBIANMA");
    }
    bill.Lines = ReadOrderChargeLines(yizhujilusn);
    QString outOfRange;
    try {
        const ChargeFigures totals = ChargePosting::Totals(bill.Lines);
        bill.LIST_TOTAL = totals.LIST_TOTAL;
        bill.TOTAL = totals.TOTAL;
        if (!bill.TOTAL.isWithinAmountRange() || !bill.LIST_TOTAL.isWithinAmountRange())
            outOfRange = kReasonAmountOutOfRange;
    } catch (const EPardexaError &e) {
        outOfRange = e.message(); // lines whose amounts add up beyond what money carries
    }
    if (taken)
        return refusedBill(bill, TOrderBill::TRefusal::NotChargeable, _ucsvMenZhenYiZhu_ShouFei_YiShouFei);
    if (bill.Lines.isEmpty())
        return refusedBill(bill, TOrderBill::TRefusal::NoLines, _ucsvMenZhenYiZhu_ShouFei_WuXiangMu);
    if (!outOfRange.isEmpty())
        return refusedBill(bill, TOrderBill::TRefusal::AmountOutOfRange, outOfRange);
    if (bill.TOTAL.isZero())
        return refusedBill(bill, TOrderBill::TRefusal::ZeroTotal, _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE);
    return bill;
}

ChargeRequest OneClickChargeData::Request(const TOrderBill &bill, const QString &method, Money paid,
                                          bool withStockOut)
{
    ChargeRequest r;
    r.lines = bill.Lines;
    r.BINGRENSN = bill.BINGRENSN;
    r.XM = bill.XM;
    r.XB = bill.XB;
    r.YISHENGSN = bill.YISHENGSN;
    r.KESHISN = bill.KESHISN;
    r.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
    r.FUKUAN_A2 = method;
    r.outsideDue = Money();
    r.personalDue = bill.TOTAL;
    r.personalPaid = paid;
    r.YAOPINCAILIAOCHUKU = withStockOut ? _dbFieldValue_ShouFeiChuKu_ChuKu : _dbFieldValue_ShouFeiChuKu_BuChuKu;
    r.CHUKUDANLEIXING = _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia;
    r.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_YiZhuShouFei;
    r.MENZHENZHENDUAN = bill.MENZHENZHENDUAN;
    r.ICDBIANMA = bill.ICDBIANMA;
    r.YIZHUJILUSN = bill.YIZHUJILUSN;
    r.linesAreTheOrders = true;
    return r;
}

ChargeOutcome OneClickChargeData::PostOrderBill(TmyUserSecurityData &usd, const TOrderBill &bill,
                                                const QString &method, Money paid, bool withStockOut)
{
    // A bill the list would not have offered is refused by the posting's own
    // checks and guards: no lines, a total of 0, an order taken meanwhile.
    return ChargePosting(m_kit.DataModule(), usd, Request(bill, method, paid, withStockOut)).Post();
}

TOrderState OneClickChargeData::ReadOrderState(qint64 yizhujilusn)
{
    TOrderState s;
    QSqlQuery q = m_kit.OpenQuery(kOrderState, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    if (row.Next()) {
        s.exists = true;
        s.SHOUFEIBIAOZHI = row.Bool("SHOUFEIBIAOZHI");
        s.SHIFOUDAIBAN = row.Bool("SHIFOUDAIBAN");
        s.SHOUFEIDANJUHAO = row.IsNull("SHOUFEIDANJUHAO") ? -1 : row.Int64("SHOUFEIDANJUHAO");
        s.YIZHUZHESN = row.Int64("YIZHUZHESN");
    }
    return s;
}

qint64 OneClickChargeData::ReadOperatorDepartment(qint64 usersn)
{
    QSqlQuery q = m_kit.OpenQuery(kOperatorDepartment, {{QStringLiteral("USERSN"), usersn}});
    TRowReader row(q);
    return row.Next() && !row.IsNull("DEPTSN") ? row.Int64("DEPTSN") : -1;
}

QVector<ChargeBillLine> OneClickChargeData::ReadOrderChargeLines(qint64 yizhujilusn)
{
    QVector<ChargeBillLine> lines;
    QSqlQuery q = m_kit.OpenQuery(kChargeLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    while (row.Next()) {
        ChargeBillLine l;
        l.MLSN = row.Int("MLSN");
        l.MC = row.Trimmed("MC");
        l.GG = row.Trimmed("GG");
        l.DW = row.Trimmed("DW");
        const qint64 quantity = row.Int64("SL");
        l.SL = int(std::clamp<qint64>(quantity, INT_MIN, INT_MAX));
        l.JE_K1 = row.Money("JE_K1");
        l.JE_K2 = row.Money("JE_K2");
        // A line of no quantity has no mean; its amounts say what it costs.
        if (quantity > 0) {
            l.DJ_K1 = meanPrice(*l.JE_K1, quantity);
            l.DJ_K2 = meanPrice(*l.JE_K2, quantity);
        }
        l.LB_3MDLB = row.Trimmed("LB_3MDLB");
        l.YPSFJY = row.Bool("YPSFJY");
        l.YBLB = row.Trimmed("YBLB");
        lines.append(l);
    }
    return lines;
}

std::optional<TOrderChargeRow> OneClickChargeData::ReadOrderCharge(qint64 yizhujilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kOrderCharge, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TOrderChargeRow r;
    r.SHOUFEIDANJUHAO = row.Int64("SHOUFEIDANJUHAO");
    r.XM = row.Text("XM");
    r.SHOUFEISHIJIAN = row.DateTime("SHOUFEISHIJIAN");
    r.ZJE = row.Money("ZJE");
    r.DAYS = DaysSinceCharge(r.SHOUFEISHIJIAN, row.DateTime("JINTIAN"));
    return r;
}

const QStringList &OneClickChargeData::PaymentMethods()
{
    static const QStringList methods{_dbFieldValue_FuKuan_A2_XianJin,  _dbFieldValue_FuKuan_A2_YinHangKa,
                                     _dbFieldValue_FuKuan_A2_ZhiFuBao, _dbFieldValue_FuKuan_A2_WeiXin,
                                     _dbFieldValue_FuKuan_A2_QiTaYiDongZhiFu, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou,
                                     _dbFieldValue_FuKuan_A2_QiTa};
    return methods;
}

QString OneClickChargeData::FailureReason(const ChargeOutcome &outcome)
{
    if (outcome.reason == _ucsvHuaJiaShouFei_CunPan_KuCunBuZu)
        return outcome.reason + QStringLiteral("\r\n") + outcome.shortageLines;
    return outcome.reason;
}

int OneClickChargeData::DaysSinceCharge(const QDateTime &charged, const QDateTime &now)
{
    return TjzqFunPack::MyContainDays(charged.date(), now.date());
}

bool OneClickChargeData::WithinRevocationLimit(const TOrderChargeRow &charge, int limitDays)
{
    return charge.DAYS <= limitDays;
}

// ---------------------------------------------------------------------------
// The facade's reads of the one-click charge

TOrderState TMyDataModule::ReadOrderState(qint64 yizhujilusn)
{
    return OneClickChargeData(*this).ReadOrderState(yizhujilusn);
}

qint64 TMyDataModule::ReadOperatorDepartment(qint64 usersn)
{
    return OneClickChargeData(*this).ReadOperatorDepartment(usersn);
}

QVector<ChargeBillLine> TMyDataModule::ReadOrderChargeLines(qint64 yizhujilusn)
{
    return OneClickChargeData(*this).ReadOrderChargeLines(yizhujilusn);
}

std::optional<TOrderChargeRow> TMyDataModule::ReadOrderCharge(qint64 yizhujilusn)
{
    return OneClickChargeData(*this).ReadOrderCharge(yizhujilusn);
}
