/*
 * Reads the front desk's lists and lookups from the database and draws the ids for new bill lines.
 * Each call opens its own statement through the data module given at construction and copies the
 * rows out, so no result is kept from one call to the next. Doctors, barcode hits and registration
 * choices become typed records, while the slip lists are returned as generic rows. The three slip
 * statements are put together from one shared set of columns and joins, so they show the same
 * basic columns.
 */
#include "UFrontDeskData.h"

#include "UGloResourceString.h"
#include "URowReader.h"
#include "UWriteTransaction.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// WHERE keeps only rows that come out true, so an operator with a null ISDOCTORROLE or ISLOCKED is
// left out.
const QString kDoctors = QStringLiteral(
    "SELECT A.USERSN, A.USERNAME, A.DEPTSN, A.USERSEX, B.DEPTNAME, "
    "A.USERNAME || '  [' || COALESCE(B.DEPTNAME, '') || ']' AS MC_A0 "
    "FROM G_AE01_A1 A LEFT JOIN G_AE02_A1 B ON A.DEPTSN = B.DEPTSN "
    "WHERE A.ISDOCTORROLE AND NOT A.ISLOCKED ORDER BY B.DEPTNAME ASC, A.USERNAME ASC");

// One barcode may belong to several items and then gives several rows. A barcode row without a
// catalogue item has a null ISLOCKED after the left join and is dropped by the condition.
const QString kBarcodeItems = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.JX, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.JSM, A.LB_3MDLB, A.SCDWDZ, A.YPSFCFY, "
    "A.YPSFJY, A.KCSL, P.SHULIANG AS SAOMIAOSHULIANG, P.TIAOXINGMA "
    "FROM G_3MMX_A2 P LEFT JOIN G_3MMX A ON P.MLSN = A.MLSN LEFT JOIN G_3MLB B ON A.LBSN = B.LBSN "
    "WHERE (NOT A.ISLOCKED) AND P.TIAOXINGMA = :SQLTIAOXINGMA");

const QString kFeeItems = QStringLiteral(
    "SELECT MLSN, MC, DJ_SJ FROM G_3MMX WHERE LB_3MDLB = :LB_3MDLB AND NOT ISLOCKED");
// A doctor without a fee item reads 0 here, whereas department targets are given -1, so users of
// the list meet both values.
const QString kRegistrationDoctors = QStringLiteral(
    "SELECT USERSN, USERNAME, COALESCE(GUAHAOFEISN, 0) AS GUAHAOFEISN FROM G_AE01_A1 "
    "WHERE ISDOCTORROLE AND NOT ISLOCKED ORDER BY USERSN ASC");
const QString kRegistrationDepartments = QStringLiteral(
    "SELECT DEPTSN, DEPTNAME FROM G_AE02_A1 WHERE NOT ISLOCKED AND DEPTKIND = :DEPTKIND");
// The person's own key is excluded, so checking a person already on file does not count that
// person as a duplicate.
const QString kPersonsWithIdentity = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_JCXXB WHERE AAC002 = :AAC002 AND AAC001 <> :AAC001");

// The columns every slip list shows; A is the slip's table.
const QString kSlipColumns = QStringLiteral(
    "A.DANJUHAO, A.YUYUESHIJIAN, A.YUYUEYISHENGSN, A.YUYUEBEIZHU, A.DAYINCISHU, A.ZUIHOUDAYINSHIJIAN, A.YUYUEKESHISN, "
    "A.BINGRENSN, A.JIUZHENSHUNXUHAO, A.JIUZHENYOUXIANJIBIE, A.YINGSHOUJINE, A.CAOZUOSHIJIAN, A.JIUZHENSHIJIANDUAN, "
    "P.AAC003, P.XB, D.USERNAME AS YUYUEYISHENGXINGMING, K.DEPTNAME AS YUYUEKESHIMINGCHENG, M.MC, "
    "CASE WHEN A.YUYUEKESHISN <= 0 THEN D.GUAHAODANQIANZHUI ELSE K.GUAHAODANQIANZHUI END "
    "|| A.JIUZHENSHIJIANDUAN || A.JIUZHENYOUXIANJIBIE || A.JIUZHENSHUNXUHAO AS BH");
// Supplies the aliases P, D, K and M that the shared columns refer to, and expects the slip table
// as A. BH takes the doctor's prefix when YUYUEKESHISN is 0 or less, otherwise the department's:
// prefix "D", JIUZHENSHIJIANDUAN 1, JIUZHENYOUXIANJIBIE 2 and JIUZHENSHUNXUHAO 15 give "D1215". A
// null in one part makes the whole BH null.
const QString kSlipJoins = QStringLiteral(
    "LEFT JOIN G_JCXXB P ON A.BINGRENSN = P.AAC001 LEFT JOIN G_AE01_A1 D ON A.YUYUEYISHENGSN = D.USERSN "
    "LEFT JOIN G_AE02_A1 K ON A.YUYUEKESHISN = K.DEPTSN LEFT JOIN G_3MMX M ON A.SHOUFEIXIANGMU_3MLSN = M.MLSN");

// The column and join texts must stay defined above the statements built from them, because these
// constants are initialised in order of definition. No period applies here: the whole table is
// listed, highest number first.
const QString kWaitingSlips =
    QStringLiteral("SELECT %1 FROM G_GUAHAO_A1 A %2 ORDER BY A.DANJUHAO DESC").arg(kSlipColumns, kSlipJoins);
// G_GUAHAO_A2 holds accepted and returned slips alike, told apart by SHIFOUTUIHAO. The COALESCE
// counts a null flag as not returned; a bare NOT would lose those slips.
const QString kAcceptedSlips =
    QStringLiteral("SELECT %1, A.JIEZHENYISHENGSN, A.JIEZHENSHIJIAN, J.USERNAME AS JIEZHENYISHENGXINGMING "
                   "FROM G_GUAHAO_A2 A %2 LEFT JOIN G_AE01_A1 J ON A.JIEZHENYISHENGSN = J.USERSN "
                   "WHERE NOT COALESCE(A.SHIFOUTUIHAO, FALSE) "
                   "AND A.JIEZHENSHIJIAN >= :SQLJIEZHENSHIJIAN1 AND A.JIEZHENSHIJIAN < :SQLJIEZHENSHIJIAN2 ORDER BY A.DANJUHAO DESC")
        .arg(kSlipColumns, kSlipJoins);
// The period goes by the time of return, not of acceptance. There is no ORDER BY, so the row order
// is up to the database.
const QString kReturnedSlips =
    QStringLiteral("SELECT %1, A.TUIHAOSHIJIAN, T.USERNAME AS TUIHAOZHEXINGMING, A.TUIHAOBEIZHUXINXI "
                   "FROM G_GUAHAO_A2 A %2 LEFT JOIN G_AE01_A1 T ON A.TUIHAOZHESN = T.USERSN "
                   "WHERE A.SHIFOUTUIHAO AND A.TUIHAOSHIJIAN >= :SQLTUIHAOSHIJIAN1 AND A.TUIHAOSHIJIAN < :SQLTUIHAOSHIJIAN2")
        .arg(kSlipColumns, kSlipJoins);

// From the first instant of the first day up to, not including, the start
// of the day after the second: the last day's 23:59:59.9999 counts.
TBinds period(const char *name, const QDate &from, const QDate &to)
{
    // The name is the placeholder without its final digit. Days 5 to 7 bind the first moment of
    // day 5 and of day 8, so the statement must compare with >= and <; BETWEEN would also take in
    // midnight of day 8. The same day given twice covers that one day.
    const QString n = QString::fromLatin1(name);
    return {{n + QLatin1Char('1'), QDateTime(from, QTime(0, 0))},
            {n + QLatin1Char('2'), QDateTime(to.addDays(1), QTime(0, 0))}};
}

} // namespace

FrontDeskData::FrontDeskData(TMyDataModule &dm) : m_dm(dm) {}

QVector<TDeskDoctor> FrontDeskData::ReadDoctors()
{
    QVector<TDeskDoctor> doctors;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kDoctors, {});
    TRowReader row(q);
    while (row.Next()) {
        TDeskDoctor d;
        d.USERSN = row.Int64("USERSN");
        d.USERNAME = row.Trimmed("USERNAME");
        // -1 stands for a doctor without a department.
        d.DEPTSN = row.IsNull("DEPTSN") ? -1 : row.Int64("DEPTSN");
        d.USERSEX = row.Trimmed("USERSEX");
        d.DEPTNAME = row.Trimmed("DEPTNAME");
        d.MC_A0 = row.Trimmed("MC_A0");
        doctors.append(d);
    }
    return doctors;
}

qint64 FrontDeskData::NewBillLineId()
{
    // Every call uses up a sequence value, even if the line is later removed, so gaps in the ids
    // are normal.
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}

QVector<TBarcodeHit> FrontDeskData::ReadBarcodeItems(const QString &tiaoxingma)
{
    QVector<TBarcodeHit> hits;
    // An empty code is answered without a query; otherwise it would match barcode rows stored with
    // an empty code.
    if (tiaoxingma.isEmpty())
        return hits;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kBarcodeItems, {{QStringLiteral("SQLTIAOXINGMA"), tiaoxingma}});
    TRowReader row(q);
    while (row.Next()) {
        TBarcodeHit h;
        TOrderCatalogueItem &i = h.item;
        i.LBMC = row.Trimmed("LBMC");
        i.MLSN = row.Int64("MLSN");
        i.MC = row.Text("MC");
        i.JX = row.Trimmed("JX");
        i.GG = row.Text("GG");
        i.DW = row.Text("DW");
        i.DJ_JJ = row.Money("DJ_JJ");
        i.DJ_SJ = row.Money("DJ_SJ");
        i.YBLB = row.Text("YBLB");
        i.JSM = row.Trimmed("JSM");
        i.LB_3MDLB = row.Text("LB_3MDLB");
        i.SCDWDZ = row.Trimmed("SCDWDZ");
        i.YPSFCFY = row.Bool("YPSFCFY");
        i.YPSFJY = row.Bool("YPSFJY");
        i.KCSL = row.Int("KCSL");
        // The units per scan come from the barcode row, not the item, so two codes of one item can
        // count differently: a code with SHULIANG 10 adds 10 units in one scan.
        h.SAOMIAOSHULIANG = row.Int("SAOMIAOSHULIANG");
        h.TIAOXINGMA = row.Trimmed("TIAOXINGMA");
        hits.append(h);
    }
    return hits;
}

TQueryRows FrontDeskData::ReadWaitingSlips()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kWaitingSlips, {});
    return ReadQueryRows(q);
}

TQueryRows FrontDeskData::ReadAcceptedSlips(const QDate &from, const QDate &to)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kAcceptedSlips, period("SQLJIEZHENSHIJIAN", from, to));
    return ReadQueryRows(q);
}

TQueryRows FrontDeskData::ReadReturnedSlips(const QDate &from, const QDate &to)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kReturnedSlips, period("SQLTUIHAOSHIJIAN", from, to));
    return ReadQueryRows(q);
}

QVector<TRegistrationFeeItem> FrontDeskData::ReadRegistrationFeeItems()
{
    QVector<TRegistrationFeeItem> items;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kFeeItems, {{QStringLiteral("LB_3MDLB"), _dbFieldValue_3MDLB_GuaHao}});
    TRowReader row(q);
    // The record is filled by position, so the values must keep the order of its fields.
    while (row.Next())
        items.append({row.Int64("MLSN"), row.Trimmed("MC"), row.Money("DJ_SJ")});
    return items;
}

QVector<TRegistrationTarget> FrontDeskData::ReadRegistrationTargets()
{
    QVector<TRegistrationTarget> targets;
    {
        // The inner block ends the doctors' query before the departments' query is opened. Doctors
        // come first in the list, departments after them.
        QSqlQuery q = SqlKit(m_dm).OpenQuery(kRegistrationDoctors, {});
        TRowReader row(q);
        while (row.Next()) {
            const qint64 usersn = row.Int64("USERSN");
            // The key in brackets tells doctors of the same name apart, as in "name  (12)"; with
            // an empty name, the outer trim leaves "(12)". The -1 says that the target is no
            // department.
            targets.append({(row.Trimmed("USERNAME") + QStringLiteral("  (") + QString::number(usersn)
                             + QLatin1Char(')')).trimmed(),
                            usersn, -1, row.Int64("GUAHAOFEISN")});
        }
    }
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kRegistrationDepartments,
                                         {{QStringLiteral("DEPTKIND"), _dbFieldValue_DEPTKIND_LINCHUANG}});
    TRowReader row(q);
    // A department is the reverse case: no doctor key, its own key in third place and no fee item,
    // so a target carries one kind of key.
    while (row.Next())
        targets.append({row.Trimmed("DEPTNAME"), -1, row.Int64("DEPTSN"), -1});
    return targets;
}

int FrontDeskData::CountPersonsWithIdentity(const QString &aac002, qint64 except)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kPersonsWithIdentity,
                                         {{QStringLiteral("AAC002"), aac002}, {QStringLiteral("AAC001"), except}});
    TRowReader row(q);
    // COUNT without grouping delivers one row even when nothing matches; the 0 covers a result
    // that yields no row.
    return row.Next() ? row.Int("SL") : 0;
}
