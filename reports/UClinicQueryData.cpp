#include "UClinicQueryData.h"

#include "URowReader.h"
#include "USqlKit.h"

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

constexpr char kReceivedRegistrations[] =
    "SELECT A.DANJUHAO, A.YUYUESHIJIAN, A.YUYUEYISHENGSN, A.YUYUEBEIZHU, A.DAYINCISHU, A.ZUIHOUDAYINSHIJIAN, "
    "A.YUYUEKESHISN, A.BINGRENSN, A.JIUZHENSHUNXUHAO, A.JIUZHENYOUXIANJIBIE, A.YINGSHOUJINE, A.CAOZUOSHIJIAN, "
    "A.JIUZHENSHIJIANDUAN, B.AAC003, B.XB, C.USERNAME AS YUYUEYISHENGXINGMING, D.DEPTNAME AS YUYUEKESHIMINGCHENG, "
    "E.MC, A.JIEZHENYISHENGSN, A.JIEZHENSHIJIAN, F.USERNAME AS JIEZHENYISHENGXINGMING, "
    "EXTRACT(YEAR FROM A.YUYUESHIJIAN) || '-' || EXTRACT(MONTH FROM A.YUYUESHIJIAN) || '-' || "
    "EXTRACT(DAY FROM A.YUYUESHIJIAN) || A.JIUZHENSHIJIANDUAN || '-' || A.JIUZHENYOUXIANJIBIE || '-' || "
    "A.JIUZHENSHUNXUHAO AS BH "
    "FROM G_GUAHAO_A2 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON A.YUYUEYISHENGSN = C.USERSN LEFT JOIN G_AE02_A1 D ON A.YUYUEKESHISN = D.DEPTSN "
    "LEFT JOIN G_3MMX E ON A.SHOUFEIXIANGMU_3MLSN = E.MLSN LEFT JOIN G_AE01_A1 F ON A.JIEZHENYISHENGSN = F.USERSN "
    "WHERE NOT A.SHIFOUTUIHAO AND A.JIEZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

constexpr char kReceivedByDoctor[] =
    "SELECT A.JIEZHENYISHENGSN, A.JIEZHENRENCI, A.GUAHAOFEIZONGJINE, B.USERNAME FROM "
    "(SELECT JIEZHENYISHENGSN, COUNT(*) AS JIEZHENRENCI, SUM(YINGSHOUJINE) AS GUAHAOFEIZONGJINE FROM G_GUAHAO_A2 "
    "WHERE NOT SHIFOUTUIHAO AND JIEZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 GROUP BY JIEZHENYISHENGSN) A "
    "LEFT JOIN G_AE01_A1 B ON A.JIEZHENYISHENGSN = B.USERSN";

constexpr char kDeletedOutpatientLog[] =
    "SELECT C.USERNAME, D.USERNAME AS CHEXIAOZHEMINGCHENG, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, "
    "A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, A.ZHUSHU, "
    "A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, A.MENZHENCHULI, A.TIWEN, A.MENZHENYIZHU, "
    "A.SHIFOUZHONGYI, A.CHEXIAOSHIJIAN, A.CHEXIAOZHESN, A.CHEXIAOBEIZHUXINXI, A.ICDBIANMA "
    "FROM G_MR_A1T2 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "LEFT JOIN G_AE01_A1 D ON A.CHEXIAOZHESN = D.USERSN "
    "WHERE A.CHEXIAOSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

constexpr char kRevokedOrders[] =
    "SELECT M.YIZHUSHIJIAN, M.YONGYAOYIZHU, M.LINCHUANGZHENDUAN, M.SHOUFEIBIAOZHI, M.YIZHUZHESN, M.YIZHUJILUSN, "
    "M.CHEXIAOSHIJIAN, M.CHEXIAOZHESN, M.CHEXIAOBEIZHUXINXI, M.ICDBIANMA, C.AAC001, C.AAC002, C.AAC003, C.XB, "
    "C.CSRQ, C.LXDZ_TXDZ, D.USERNAME, E.USERNAME AS CHEXIAOZHEMINGCHENG "
    "FROM G_YIZHU_A1T2 M LEFT JOIN G_JCXXB C ON M.BINGRENSN = C.AAC001 LEFT JOIN G_AE01_A1 D ON M.YIZHUZHESN = D.USERSN "
    "LEFT JOIN G_AE01_A1 E ON M.CHEXIAOZHESN = E.USERSN "
    "WHERE M.CHEXIAOSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

const QString kRevokedOrderLines = QStringLiteral(
    "SELECT YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, "
    "YONGFA, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN "
    "FROM G_YIZHU_A2T2 WHERE YIZHUJILUSN = :SQLYIZHUJILUSN ORDER BY FENLEI, FENZUDADANHAO, ZUNEIPAIXUHAO");

// The rows by the moment in the field: the earliest first, or the latest.
TQueryRows byMoment(TQueryRows rows, const QString &field, bool latestFirst)
{
    const int at = rows.FieldIndex(field);
    std::stable_sort(rows.Rows.begin(), rows.Rows.end(),
                     [at, latestFirst](const QVector<QVariant> &a, const QVector<QVariant> &b) {
                         return latestFirst ? a[at].toDateTime() > b[at].toDateTime()
                                            : a[at].toDateTime() < b[at].toDateTime();
                     });
    return rows;
}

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
    return byMoment(Open(), QStringLiteral("MENZHENSHIJIAN"), false);
}

TReceivedRegistrationQuery::TReceivedRegistrationQuery(TMyDataModule &dm) : TPeriodQuery(dm, kReceivedRegistrations) {}

TQueryRows TReceivedRegistrationQuery::Run(const TQueryPeriod &period, qint64 patient, qint64 doctor)
{
    Reset();
    Conditions().AndKey(" AND A.BINGRENSN = ", patient).AndKey(" AND A.JIEZHENYISHENGSN = ", doctor);
    Conditions().And(" ORDER BY A.DANJUHAO DESC ");
    SetPeriod(period);
    return Open();
}

TReceivedRegistrationStatistics::TReceivedRegistrationStatistics(TMyDataModule &dm) : TPeriodQuery(dm, kReceivedByDoctor)
{
}

TQueryRows TReceivedRegistrationStatistics::Run(const TQueryPeriod &period)
{
    Reset();
    SetPeriod(period);
    return Open();
}

TDeletedOutpatientLogQuery::TDeletedOutpatientLogQuery(TMyDataModule &dm) : TPeriodQuery(dm, kDeletedOutpatientLog) {}

TQueryRows TDeletedOutpatientLogQuery::Run(const TQueryPeriod &period, qint64 deleter)
{
    Reset();
    Conditions().AndKey(" AND A.CHEXIAOZHESN = ", deleter);
    SetPeriod(period);
    return byMoment(Open(), QStringLiteral("CHEXIAOSHIJIAN"), true);
}

TRevokedOrderQuery::TRevokedOrderQuery(TMyDataModule &dm) : TPeriodQuery(dm, kRevokedOrders) {}

TQueryRows TRevokedOrderQuery::Run(const TQueryPeriod &period, qint64 patient, qint64 revoker)
{
    Reset();
    Conditions().AndKey(" AND M.BINGRENSN = ", patient).AndKey(" AND M.CHEXIAOZHESN = ", revoker);
    SetPeriod(period);
    return byMoment(Open(), QStringLiteral("CHEXIAOSHIJIAN"), true);
}

TQueryRows TRevokedOrderQuery::Lines(qint64 yizhujilusn)
{
    QSqlQuery q = SqlKit(DataModule()).OpenQuery(kRevokedOrderLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}
