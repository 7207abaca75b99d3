// The reminder counts of the dashboard. Every count is taken on the server's
// clock, all six in one read transaction so that the board shows one state of
// the database.
#include "UDashboardData.h"

#include "UMainDataModule.h"
#include "UReadTransaction.h"
#include "URowReader.h"
#include "USqlKit.h"

#include "UGloResourceString.h"

namespace {

// Today on the server's clock: the date limits below are bound from it, so
// that the engine compares each row with a value instead of working the date
// out again for every row.
const QString kToday = QStringLiteral("SELECT CAST(LOCALTIMESTAMP AS DATE) AS JINTIAN FROM RDB$DATABASE");

// A day difference from now to the expiry date of at most N days is an
// expiry date on or before today + N. Expired batches count too; batches
// without an expiry date or without stock left do not. The expression is the
// one an index of the database holds (NULL for a used-up batch).
const QString kExpiringBatches = QStringLiteral(
    "SELECT COUNT(*) AS N FROM G_KC_R2 WHERE IIF(SHENGYUSHULIANG > 0, YOUXIAORIQI, NULL) <= :ZUIWANYOUXIAORIQI");

// Only the four stock classes carry stock; services are never low. The
// expression is the one an index of the database holds: an item's class
// while it is in use and at or under its warning level, else NULL.
const QString kLowStockItems = QStringLiteral(
    "SELECT COUNT(*) AS N FROM G_3MMX WHERE IIF(ISLOCKED = FALSE AND YPSLBJ > 0 AND YPSLBJ >= KCSL, LB_3MDLB, NULL) "
    "IN (:SQLDLB_XIYAO, :SQLDLB_CAOYAO, :SQLDLB_CHENGYAO, :SQLDLB_WEICAI)");

const QString kRunningSpecialPrices = QStringLiteral(
    "SELECT COUNT(*) AS N FROM G_3MMX_A4B1 WHERE KAISHISHIJIAN <= LOCALTIMESTAMP AND JIEZHISHIJIAN >= LOCALTIMESTAMP");

// The condition is the expression an index of the database holds. The sum
// comes back as text: the driver would read the decimal through a double.
const QString kArrears = QStringLiteral(
    "SELECT COUNT(*) AS N, CAST(COALESCE(SUM(XJ_A2K2 - (XJ_A2K3 + XJ_A2K4)), 0) AS VARCHAR(32)) AS JINE FROM G_AE23_A1 "
    "WHERE XJ_A2K2 - XJ_A2K3 - XJ_A2K4 > 0");

const QString kTodaysRegistrations =
    QStringLiteral("SELECT COUNT(*) AS N FROM G_GUAHAO_A1 WHERE YUYUESHIJIAN = :JINTIAN");

const QString kFollowUpsDue =
    QStringLiteral("SELECT COUNT(*) AS N FROM G_SF_A1 WHERE YUYUERIQI BETWEEN :KAISHIRIQI AND :JIESHURIQI");

int countOf(ReadTransaction &read, const QString &sql, const TBinds &binds = {})
{
    QSqlQuery q = read.Query(sql, binds);
    TRowReader row(q);
    return row.Next() ? row.Int("N") : 0;
}

} // namespace

DashboardData::DashboardData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

TReminderCounts DashboardData::ReadReminderCounts()
{
    TReminderCounts counts;
    ReadTransaction read(m_kit.DataModule());
    QDate today;
    {
        QSqlQuery q = read.Query(kToday);
        TRowReader row(q);
        if (row.Next())
            today = row.Date("JINTIAN");
    }
    counts.KuCunDaoQi =
        countOf(read, kExpiringBatches, {{QStringLiteral("ZUIWANYOUXIAORIQI"), today.addDays(kReminderExpiryDays)}});
    counts.KuCunDiLiang = countOf(read, kLowStockItems,
                                  {{QStringLiteral("SQLDLB_XIYAO"), _dbFieldValue_3MDLB_XiYao},
                                   {QStringLiteral("SQLDLB_CAOYAO"), _dbFieldValue_3MDLB_CaoYao},
                                   {QStringLiteral("SQLDLB_CHENGYAO"), _dbFieldValue_3MDLB_ChengYao},
                                   {QStringLiteral("SQLDLB_WEICAI"), _dbFieldValue_3MDLB_WeiCai}});
    counts.TeJiaHuoDong = countOf(read, kRunningSpecialPrices);
    {
        QSqlQuery q = read.Query(kArrears);
        TRowReader row(q);
        if (row.Next()) {
            counts.QianFei = row.Int("N");
            counts.QianFeiJinE = Money::fromVariant(row.Value("JINE"));
        }
    }
    counts.GuaHaoDan = countOf(read, kTodaysRegistrations, {{QStringLiteral("JINTIAN"), today}});
    counts.SuiFang = countOf(read, kFollowUpsDue,
                             {{QStringLiteral("KAISHIRIQI"), today.addDays(-kReminderFollowUpDays)},
                              {QStringLiteral("JIESHURIQI"), today.addDays(kReminderFollowUpDays)}});
    return counts;
}

// ---------------------------------------------------------------------------
// TMyDataModule forwards

TReminderCounts TMyDataModule::ReadReminderCounts()
{
    return DashboardData(*this).ReadReminderCounts();
}
