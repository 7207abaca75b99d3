// Follow-up appointments as the planning and execution windows list them.
#include "UFollowUpData.h"

#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The columns common to pending and executed follow-ups. A query using them must name the
// follow-up table A, the person B and the planner C, and readPlan expects every one of them. These
// constants are built in the order they stand here, so this one has to precede those that insert
// it.
const QString kPlanColumns = QStringLiteral(
    "A.SUIFANGJILUHAO, A.BINGRENSN, A.YUYUERIQI, A.SUIFANGFANGSHI_K1, A.SIUFANGYUANYIN, A.YUYUEBEIZHU, "
    "B.AAC001, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, C.USERNAME AS NIDINGZHEXINGMING");

// The left joins keep an appointment in the list when its person or planner is no longer found.
// The trailing space matters, because a WHERE or ORDER BY clause is appended directly.
const QString kAppointments = QStringLiteral(
    "SELECT %1 FROM G_SF_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON A.USERSN_K1 = C.USERSN ").arg(kPlanColumns);

const QString kAllAppointments = kAppointments + QStringLiteral("ORDER BY A.SUIFANGJILUHAO DESC");

const QString kAppointmentsInPeriod =
    kAppointments + QStringLiteral("WHERE A.YUYUERIQI BETWEEN :SQLDT1 AND :SQLDT2 ORDER BY A.YUYUERIQI, B.AAC003");

// G_AE01_A1 is joined three times, as each follow-up may involve three different operators: C
// planned it, D recorded the execution and E carried it out.
const QString kExecuted = QStringLiteral(
    "SELECT %1, A.SUIFANGRIQI, A.SUIFANGCHULIJIEGUO, A.SUIFANGZHESN, A.SUIFANGFANGSHI_K2, "
    "D.USERNAME AS SUIFANGDENGJIZHEXINGMING, E.USERNAME AS SUIFANGYISHENGXINGMING "
    "FROM G_SF_A2 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.USERSN_K1 = C.USERSN "
    "LEFT JOIN G_AE01_A1 D ON A.USERSN_K2 = D.USERSN LEFT JOIN G_AE01_A1 E ON A.SUIFANGZHESN = E.USERSN "
    "WHERE A.SUIFANGRIQI BETWEEN :SQLDT1 AND :SQLDT2 ORDER BY A.SUIFANGRIQI, B.AAC003").arg(kPlanColumns);

// RDB$DATABASE is Firebird's one-row system table, so the statement yields a single row holding
// the sum of both counts. Each bind name occurs twice in the text and is supplied once.
const QString kFollowUpsOnDay = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM G_SF_A1 WHERE YUYUERIQI = :SQLYUYUERIQI AND BINGRENSN = :BINGRENSN) "
    "+ (SELECT COUNT(*) FROM G_SF_A2 WHERE YUYUERIQI = :SQLYUYUERIQI AND BINGRENSN = :BINGRENSN) AS SL "
    "FROM RDB$DATABASE");

// The latest record of the person dated today or yesterday by the
// database's own day.
const QString kRecentComplaint = QStringLiteral(
    "SELECT FIRST 1 ZHUSHU FROM G_MR_A1 WHERE BINGRENSN = :BINGRENSN "
    "AND CAST(MENZHENSHIJIAN AS DATE) >= CAST(LOCALTIMESTAMP AS DATE) - 1 ORDER BY MENZHENJILUSN DESC");

// Nothing here restricts the list by profession: each operator who is not locked is offered,
// including one without a department, thanks to the left join.
const QString kDoctors = QStringLiteral(
    "SELECT A.USERSN, A.USERNAME, B.DEPTNAME FROM G_AE01_A1 A LEFT JOIN G_AE02_A1 B ON A.DEPTSN = B.DEPTSN "
    "WHERE A.ISLOCKED = FALSE ORDER BY B.DEPTNAME, A.USERNAME");

// Reads the shared columns by name into a row. ReadExecuted calls it as well before adding its own
// columns, so a new plan column belongs in kPlanColumns and here together.
void readPlan(TRowReader &row, TFollowUpRow &r)
{
    r.SUIFANGJILUHAO = row.Int64("SUIFANGJILUHAO");
    r.BINGRENSN = row.Int64("BINGRENSN");
    r.YUYUERIQI = row.Date("YUYUERIQI");
    r.SUIFANGFANGSHI_K1 = row.Trimmed("SUIFANGFANGSHI_K1");
    r.SIUFANGYUANYIN = row.Trimmed("SIUFANGYUANYIN");
    r.YUYUEBEIZHU = row.Trimmed("YUYUEBEIZHU");
    // AAC001 comes from the joined person and is null when the archive is missing, whereas
    // BINGRENSN is the number stored in the follow-up itself. The -1 is what the lists test to
    // leave the cell blank.
    r.AAC001 = row.IsNull("AAC001") ? -1 : row.Int64("AAC001");
    r.AAC002 = row.Trimmed("AAC002");
    r.AAC003 = row.Trimmed("AAC003");
    r.XB = row.Trimmed("XB");
    r.CSRQ = row.DateTime("CSRQ");
    r.LXDZ_TXDZ = row.Trimmed("LXDZ_TXDZ");
    r.LXDH = row.Trimmed("LXDH");
    r.NIDINGZHEXINGMING = row.Trimmed("NIDINGZHEXINGMING");
}

QVector<TFollowUpRow> readPlans(QSqlQuery &q)
{
    QVector<TFollowUpRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TFollowUpRow r;
        readPlan(row, r);
        rows.append(r);
    }
    return rows;
}

// The bind names must match the placeholders in both kAppointmentsInPeriod and kExecuted; BETWEEN
// includes both dates.
TBinds period(const QDate &from, const QDate &to)
{
    return {{QStringLiteral("SQLDT1"), from}, {QStringLiteral("SQLDT2"), to}};
}

} // namespace

QVector<TFollowUpRow> TFollowUpData::ReadAppointments()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kAllAppointments);
    return readPlans(q);
}

QVector<TFollowUpRow> TFollowUpData::ReadAppointments(const QDate &from, const QDate &to)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kAppointmentsInPeriod, period(from, to));
    return readPlans(q);
}

// Has its own loop because the execution columns exist in kExecuted alone; reading them through
// readPlans would ask the pending queries for columns they do not select.
QVector<TFollowUpRow> TFollowUpData::ReadExecuted(const QDate &from, const QDate &to)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kExecuted, period(from, to));
    QVector<TFollowUpRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TFollowUpRow r;
        readPlan(row, r);
        r.SUIFANGRIQI = row.Date("SUIFANGRIQI");
        r.SUIFANGCHULIJIEGUO = row.Trimmed("SUIFANGCHULIJIEGUO");
        r.SUIFANGZHESN = row.Int64("SUIFANGZHESN");
        r.SUIFANGFANGSHI_K2 = row.Trimmed("SUIFANGFANGSHI_K2");
        r.SUIFANGDENGJIZHEXINGMING = row.Trimmed("SUIFANGDENGJIZHEXINGMING");
        r.SUIFANGYISHENGXINGMING = row.Trimmed("SUIFANGYISHENGXINGMING");
        rows.append(r);
    }
    return rows;
}

bool TFollowUpData::HasFollowUpOn(qint64 bingrensn, const QDate &yuyueriqi)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kFollowUpsOnDay, {{QStringLiteral("SQLYUYUERIQI"), yuyueriqi},
                                                           {QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    // One pending appointment and two executed follow-ups for that date give SL = 3, hence true. A
    // query that delivers no row answers false.
    return row.Next() && row.Int("SL") > 0;
}

std::optional<QString> TFollowUpData::ReadRecentComplaint(qint64 bingrensn)
{
    // When several records fall within the two days, the one with the highest MENZHENJILUSN is
    // taken, whatever its time of day.
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kRecentComplaint, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    // No record gives an empty optional, while a record with a blank complaint gives an empty
    // text, so callers can tell the two apart.
    if (!row.Next())
        return std::nullopt;
    return row.Trimmed("ZHUSHU");
}

QVector<TFollowUpDoctor> TFollowUpData::ReadDoctors()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kDoctors);
    QVector<TFollowUpDoctor> doctors;
    TRowReader row(q);
    while (row.Next())
        doctors.append({row.Int64("USERSN"),
                        (row.Trimmed("USERNAME") + QStringLiteral("  [") + row.Trimmed("DEPTNAME") + QLatin1Char(']'))});
    return doctors;
}
