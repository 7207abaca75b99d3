/*
 * Runs one parameterised query for the member types a card may offer and returns them as trimmed
 * pairs of number and name.
 */
#include "UPatientCardData.h"

#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The OR branch lets a row through whatever its SHIYONGBIAOZHI says.
const QString kMemberTypeChoices = QStringLiteral(
    "SELECT HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG FROM G_JCXXB_A3C1 "
    "WHERE SHIYONGBIAOZHI OR HUIYUANLEIXINGHAO = :CURRENTTYPE ORDER BY HUIYUANLEIXINGHAO ASC");

} // namespace

QVector<TMemberTypeChoice> TPatientCardData::ReadMemberTypeChoices(const QString &currentType)
{
    QVector<TMemberTypeChoice> rows;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kMemberTypeChoices, {{QStringLiteral("CURRENTTYPE"), currentType.trimmed()}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Trimmed("HUIYUANLEIXINGHAO"), row.Trimmed("HUIYUANLEIXINGMINGCHENG")});
    return rows;
}
