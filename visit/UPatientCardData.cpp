#include "UPatientCardData.h"

#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kMemberTypeChoices = QStringLiteral(
    "SELECT HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG FROM G_JCXXB_A3C1 "
    "WHERE SHIYONGBIAOZHI OR HUIYUANLEIXINGHAO = :CURRENTTYPE ORDER BY HUIYUANLEIXINGHAO ASC");

} // namespace

QVector<TMemberTypeChoice> TPatientCardData::ReadMemberTypeChoices(const QString &currentType)
{
    QVector<TMemberTypeChoice> rows;
    QSqlQuery q = m_dm.OpenQuery(kMemberTypeChoices, {{QStringLiteral("CURRENTTYPE"), currentType.trimmed()}});
    while (FetchNext(q))
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    q.finish();
    return rows;
}
