/*
 * Builds the request that posts an order's charge and answers the small questions around charging
 * and revoking it. The methods are static and work on their arguments alone: the caller reads
 * order, patient and lines beforehand and passes in the current time. Request takes its total from
 * ChargePosting::Totals, and WithinRevocationLimit rests on the day count of DaysSinceCharge.
 */
#include "UOrderCharging.h"

#include "UGloResourceString.h"
#include "UjzqFunPack.h"

const QStringList &OrderCharging::PaymentMethods()
{
    static const QStringList methods{_dbFieldValue_FuKuan_A2_XianJin,  _dbFieldValue_FuKuan_A2_YinHangKa,
                                     _dbFieldValue_FuKuan_A2_ZhiFuBao, _dbFieldValue_FuKuan_A2_WeiXin,
                                     _dbFieldValue_FuKuan_A2_QiTaYiDongZhiFu, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou,
                                     _dbFieldValue_FuKuan_A2_QiTa};
    return methods;
}

ChargeRequest OrderCharging::Request(const TOrderListRow &order, const TPatientData &patient, qint64 department,
                                     const QVector<ChargeBillLine> &lines, const QString &method, Money paid,
                                     bool withStockOut)
{
    ChargeRequest r;
    r.lines = lines;
    // A patient record without a number is sent as -1, not as the 0 that toLongLong would give for
    // a null value.
    r.BINGRENSN = patient.aac001.isValid() && !patient.aac001.isNull() ? patient.aac001.toLongLong() : -1;
    r.XM = patient.aac003.toString();
    r.XB = patient.xb.toString();
    r.YISHENGSN = order.YIZHUZHESN;
    r.KESHISN = department;
    r.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
    r.FUKUAN_A2 = method;
    r.outsideDue = Money();
    r.personalDue = ChargePosting::Totals(lines).TOTAL;
    r.personalPaid = paid;
    r.YAOPINCAILIAOCHUKU = withStockOut ? _dbFieldValue_ShouFeiChuKu_ChuKu : _dbFieldValue_ShouFeiChuKu_BuChuKu;
    r.CHUKUDANLEIXING = _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia;
    r.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_YiZhuShouFei;
    r.MENZHENZHENDUAN = order.LINCHUANGZHENDUAN.trimmed();
    r.ICDBIANMA = order.ICDBIANMA.trimmed();
    r.YIZHUJILUSN = order.YIZHUJILUSN;
    r.linesAreTheOrders = true;
    return r;
}

QString OrderCharging::FailureReason(const ChargeOutcome &outcome)
{
    if (outcome.reason == _ucsvHuaJiaShouFei_CunPan_KuCunBuZu)
        return outcome.reason + QStringLiteral("\r\n") + outcome.shortageLines;
    return outcome.reason;
}

int OrderCharging::DaysSinceCharge(const QDateTime &charged, const QDateTime &now)
{
    // The time of day is dropped: a charge at 23:59 seen at 00:01 counts two days.
    return TjzqFunPack::MyContainDays(charged.date(), now.date());
}

bool OrderCharging::WithinRevocationLimit(const QDateTime &charged, const QDateTime &now, int limitDays)
{
    // As the day of the charge counts as 1, a limit of 1 allows the same day and a limit of 0
    // refuses even that.
    return DaysSinceCharge(charged, now) <= limitDays;
}

int OrderCharging::HerbDoseCount(const QVector<_YiZhuMingXiRec> &lines)
{
    int doses = 0;
    // The last herb line wins and nothing is added up: lines of 5 and then 7 days give 7.
    for (const _YiZhuMingXiRec &l : lines)
        if (l.FENLEI.trimmed() == _dbFieldValue_YiZhuMingXiFenLei_CaoYao)
            doses = l.TIANSHU;
    return doses;
}
