#include "UClinicQueryData.h"

#include <algorithm>

namespace {

constexpr char kOutpatientLog[] =
    "SELECT C.USERNAME AS SHUXIEZHE, D.USERNAME AS SHENQIANZHE, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, "
    "B.PROFESSIONAL, B.WORKPLACE, B.LXDH, A.MENZHENJILUSN, A.SHUXIEZHESN, A.FABINGSHIJIAN, A.MENZHENSHIJIAN, "
    "A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, "
    "A.MENZHENZHENDUAN, A.MENZHENCHULI, A.TIWEN, A.MENZHENYIZHU, A.SHIFOUZHONGYI, A.ICDBIANMA "
    "FROM G_MR_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "LEFT JOIN G_AE01_A1 D ON A.SHENQIANZHESN = D.USERSN "
    "WHERE NOT A.SHIFOUDAIBAN AND A.MENZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

} // namespace

TOutpatientLogQuery::TOutpatientLogQuery(TMyDataModule &dm) : TPeriodQuery(dm, kOutpatientLog) {}

TQueryRows TOutpatientLogQuery::Run(const TQueryPeriod &period, qint64 doctor, qint64 patient,
                                    const QString &visitType, TCountersign countersign)
{
    Reset();
    Conditions().AndKey(" AND A.SHUXIEZHESN = ", doctor).AndKey(" AND A.BINGRENSN = ", patient);
    Conditions().AndValue(" AND A.MENZHENLEIXING = ", visitType);
    if (countersign == TCountersign::Yes)
        Conditions().And(" AND A.SHENQIANZHESN >0 ");
    else if (countersign == TCountersign::No)
        Conditions().And(" AND ( A.SHENQIANZHESN <=0 OR A.SHENQIANZHESN IS NULL ) ");
    SetPeriod(period);
    TQueryRows rows = Open();
    const int at = rows.FieldIndex(QStringLiteral("MENZHENSHIJIAN"));
    std::stable_sort(rows.Rows.begin(), rows.Rows.end(), [at](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        return a[at].toDateTime() < b[at].toDateTime();
    });
    return rows;
}
