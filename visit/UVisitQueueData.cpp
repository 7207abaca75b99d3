/*
 * Reads a day's registration queue for one doctor as rows ready to show. The statement unites two
 * tables: waiting slips from G_GUAHAO_A1 and slips the doctor accepted from G_GUAHAO_A2. Waiting
 * slips get fixed values for what they lack (acceptor -1, no acceptance time, FALSE), so both
 * kinds fit one row type. ReadQueue() then replaces missing names with set texts and composes the
 * queue number, keeping the statement's order.
 */
#include "UVisitQueueData.h"

#include "UGloResourceString_Visit.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The waiting slips addressed to the operator, to his department or to
// nobody, and the slips he accepted himself (not returned ones, and only
// while the switch asks for them), with the names and prefixes of the
// doctor and department they reserve.
const QString kQueue = QStringLiteral(
    "SELECT Q.DANJUHAO, Q.YUYUESHIJIAN, Q.YUYUEYISHENGSN, Q.YUYUEKESHISN, Q.BINGRENSN, Q.JIUZHENSHUNXUHAO, "
    "Q.JIUZHENYOUXIANJIBIE, Q.JIEZHENYISHENGSN, Q.YUYUEBEIZHU, Q.JIUZHENSHIJIANDUAN, Q.JIEZHENSHIJIAN, "
    "Q.SHIFOUJIEZHEN, P.AAC003, P.XB, D.USERNAME AS YISHENGXINGMING, D.GUAHAODANQIANZHUI AS YISHENGQIANZHUI, "
    "K.DEPTNAME AS KESHIMINGCHENG, K.GUAHAODANQIANZHUI AS KESHIQIANZHUI FROM ("
    "SELECT A.DANJUHAO, A.YUYUESHIJIAN, A.YUYUEYISHENGSN, A.YUYUEKESHISN, A.BINGRENSN, A.JIUZHENSHUNXUHAO, "
    "A.JIUZHENYOUXIANJIBIE, CAST(-1 AS INTEGER) AS JIEZHENYISHENGSN, A.YUYUEBEIZHU, A.JIUZHENSHIJIANDUAN, "
    "CAST(NULL AS TIMESTAMP) AS JIEZHENSHIJIAN, FALSE AS SHIFOUJIEZHEN FROM G_GUAHAO_A1 A "
    "WHERE (A.YUYUEYISHENGSN = :SQLYUYUEYISHENGSN OR A.YUYUEKESHISN = :SQLYUYUEKESHISN "
    "OR (A.YUYUEYISHENGSN <= 0 AND A.YUYUEKESHISN <= 0)) AND A.YUYUESHIJIAN = :SQLYUYUESHIJIAN1 "
    "UNION "
    "SELECT B.DANJUHAO, B.YUYUESHIJIAN, B.YUYUEYISHENGSN, B.YUYUEKESHISN, B.BINGRENSN, B.JIUZHENSHUNXUHAO, "
    "B.JIUZHENYOUXIANJIBIE, B.JIEZHENYISHENGSN, B.YUYUEBEIZHU, B.JIUZHENSHIJIANDUAN, B.JIEZHENSHIJIAN, "
    "TRUE AS SHIFOUJIEZHEN FROM G_GUAHAO_A2 B WHERE COALESCE(B.SHIFOUTUIHAO, FALSE) = FALSE "
    "AND B.JIEZHENYISHENGSN = :SQLJIEZHENYISHENGSN AND B.YUYUESHIJIAN = :SQLYUYUESHIJIAN2 "
    "AND TRUE = :SQLXIANZHIYIZHEN) Q "
    "LEFT JOIN G_JCXXB P ON P.AAC001 = Q.BINGRENSN LEFT JOIN G_AE01_A1 D ON D.USERSN = Q.YUYUEYISHENGSN "
    "LEFT JOIN G_AE02_A1 K ON K.DEPTSN = Q.YUYUEKESHISN "
    "ORDER BY Q.YUYUEYISHENGSN DESC, Q.YUYUEKESHISN DESC, Q.YUYUESHIJIAN, Q.JIUZHENSHIJIANDUAN, "
    "Q.JIUZHENYOUXIANJIBIE, Q.JIUZHENSHUNXUHAO");

} // namespace

QVector<TQueueSlipRow> TVisitQueueData::ReadQueue(const TQueueQuery &query)
{
    // Each branch has its own doctor and day parameters: SQLYUYUESHIJIAN1 picks the waiting slips
    // and SQLYUYUESHIJIAN2 the accepted ones, so a caller who wants one day sets both. With
    // SQLXIANZHIYIZHEN false the second branch tests TRUE = FALSE and yields nothing.
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kQueue, {{QStringLiteral("SQLYUYUEYISHENGSN"), query.SQLYUYUEYISHENGSN},
                                                  {QStringLiteral("SQLYUYUEKESHISN"), query.SQLYUYUEKESHISN},
                                                  {QStringLiteral("SQLYUYUESHIJIAN1"), query.SQLYUYUESHIJIAN1},
                                                  {QStringLiteral("SQLJIEZHENYISHENGSN"), query.SQLJIEZHENYISHENGSN},
                                                  {QStringLiteral("SQLYUYUESHIJIAN2"), query.SQLYUYUESHIJIAN2},
                                                  {QStringLiteral("SQLXIANZHIYIZHEN"), query.SQLXIANZHIYIZHEN}});
    QVector<TQueueSlipRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TQueueSlipRow r;
        r.DANJUHAO = row.Int64("DANJUHAO");
        r.YUYUESHIJIAN = row.Date("YUYUESHIJIAN");
        // A null number becomes -1, so that the later test for <= 0 covers null and unset alike.
        r.YUYUEYISHENGSN = row.IsNull("YUYUEYISHENGSN") ? -1 : row.Int64("YUYUEYISHENGSN");
        r.YUYUEKESHISN = row.IsNull("YUYUEKESHISN") ? -1 : row.Int64("YUYUEKESHISN");
        r.BINGRENSN = row.Int64("BINGRENSN");
        r.JIUZHENSHUNXUHAO = row.Int("JIUZHENSHUNXUHAO");
        r.JIUZHENYOUXIANJIBIE = row.Trimmed("JIUZHENYOUXIANJIBIE");
        r.JIEZHENYISHENGSN = row.IsNull("JIEZHENYISHENGSN") ? -1 : row.Int64("JIEZHENYISHENGSN");
        r.YUYUEBEIZHU = row.Trimmed("YUYUEBEIZHU");
        r.JIUZHENSHIJIANDUAN = row.Trimmed("JIUZHENSHIJIANDUAN");
        r.JIEZHENSHIJIAN = row.DateTime("JIEZHENSHIJIAN");
        r.SHIFOUJIEZHEN = row.Bool("SHIFOUJIEZHEN");
        r.AAC003 = row.Trimmed("AAC003");
        r.XB = row.Trimmed("XB");
        // The names come from left joins. A null name means that no user or department was found,
        // whether the slip names none or its number is unknown.
        const bool doctorFound = !row.IsNull("YISHENGXINGMING");
        const bool departmentFound = !row.IsNull("KESHIMINGCHENG");
        r.YUYUEYISHENGXINGMING = doctorFound ? row.Trimmed("YISHENGXINGMING") : _ucsvPatientDataFrm_GuaHao_KeShiSuoYou;
        // A department found is shown by its name. With only a doctor found the department stays
        // blank; with neither, the doctor column reads "(科室所有)" and this one "(所有)".
        r.YUYUEKESHIMINGCHENG = departmentFound ? row.Trimmed("KESHIMINGCHENG")
            : doctorFound                       ? QString()
                                                : _ucsvPatientDataFrm_GuaHao_SuoYou;
        // The department number decides here, not the name found: a slip for doctor 12 in
        // department 5 takes the department's prefix, and one for doctor 12 with department -1
        // takes the doctor's.
        r.BH_QIANZUI = r.YUYUEKESHISN <= 0 ? row.Trimmed("YISHENGQIANZHUI") : row.Trimmed("KESHIQIANZHUI");
        // Built from three fields filled above, so it has to come after them.
        r.BH = RegistrationQueueNumber(r.BH_QIANZUI, r.JIUZHENYOUXIANJIBIE, r.JIUZHENSHUNXUHAO);
        rows.append(r);
    }
    return rows;
}
