/*
 * Reads the operators for the choice lists with one fixed query, whose result ReadQueryRows turns
 * into rows.
 */
#include "UQueryKitData.h"

#include "USqlKit.h"

namespace {

// IS NOT TRUE keeps the operators whose lock flag is NULL.
const QString kDoctorList = QStringLiteral(
    "SELECT A.USERSN, A.USERNAME, A.DEPTSN, A.USERSEX, B.DEPTNAME, "
    "TRIM(A.USERNAME) || '  [' || COALESCE(TRIM(B.DEPTNAME), '') || ']' AS MC_A0 "
    "FROM G_AE01_A1 A LEFT JOIN G_AE02_A1 B ON A.DEPTSN = B.DEPTSN "
    "WHERE A.ISLOCKED IS NOT TRUE "
    "ORDER BY B.DEPTNAME, A.USERNAME");

} // namespace

TQueryRows TQueryKitData::ReadDoctorList()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kDoctorList);
    return ReadQueryRows(q);
}
