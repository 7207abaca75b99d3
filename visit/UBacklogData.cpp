#include "UBacklogData.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kBacklog = QStringLiteral(
    "SELECT A.DANJUHAO, A.DANJUSHIJIAN, A.LEIXING, A.GUANLIANDANJUHAO, A.FASONGZHESN, A.JIESHOUZHESN, A.ZHAIYAO, "
    "A.MINGXI, B.USERNAME AS FASONGZHE, C.USERNAME AS JIESHOUZHE FROM G_DAIBAN_A1 A "
    "LEFT JOIN G_AE01_A1 B ON A.FASONGZHESN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.JIESHOUZHESN = C.USERSN "
    "WHERE A.JIESHOUZHESN = :SQLJIESHOUZHESN");
const QString kKindCondition = QStringLiteral(" AND A.LEIXING = :LEIXING");
const QString kBacklogOrder = QStringLiteral(" ORDER BY A.DANJUHAO DESC");

const QString kRecordItemWithDocument = QStringLiteral(
    "SELECT COUNT(*) FROM G_DAIBAN_A1 A INNER JOIN G_MR_A1 B ON A.GUANLIANDANJUHAO = B.MENZHENJILUSN "
    "WHERE A.DANJUHAO = :DANJUHAO");
const QString kOrderItemWithDocument = QStringLiteral(
    "SELECT COUNT(*) FROM G_DAIBAN_A1 A INNER JOIN G_YIZHU_A1 B ON A.GUANLIANDANJUHAO = B.YIZHUJILUSN "
    "WHERE A.DANJUHAO = :DANJUHAO");

const QString kRecordPatient = QStringLiteral(
    "SELECT B.AAC001, B.ISLOCKED FROM G_MR_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "WHERE A.MENZHENJILUSN = :DOCUMENT");
const QString kOrderPatient = QStringLiteral(
    "SELECT B.AAC001, B.ISLOCKED FROM G_YIZHU_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "WHERE A.YIZHUJILUSN = :DOCUMENT");

bool isRecordKind(const QString &kind)
{
    return kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X || kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z;
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QVector<TBacklogRow> TBacklogData::ReadBacklog(qint64 jieshouzhesn, const QString &leixing)
{
    TBinds binds{{QStringLiteral("SQLJIESHOUZHESN"), jieshouzhesn}};
    QString sql = kBacklog;
    if (!leixing.isEmpty()) {
        sql += kKindCondition;
        binds.append({QStringLiteral("LEIXING"), leixing});
    }
    QVector<TBacklogRow> rows;
    QSqlQuery q = m_dm.OpenQuery(sql + kBacklogOrder, binds);
    while (FetchNext(q)) {
        TBacklogRow r;
        r.DANJUHAO = q.value(0).toLongLong();
        r.DANJUSHIJIAN = DateTimeOrNull(q.value(1));
        r.LEIXING = text(q.value(2));
        r.GUANLIANDANJUHAO = q.value(3).toLongLong();
        r.FASONGZHESN = q.value(4).toLongLong();
        r.JIESHOUZHESN = q.value(5).toLongLong();
        r.ZHAIYAO = text(q.value(6));
        r.MINGXI = text(q.value(7));
        r.FASONGZHE = text(q.value(8));
        r.JIESHOUZHE = text(q.value(9));
        rows.append(r);
    }
    q.finish();
    return rows;
}

bool TBacklogData::DocumentExists(qint64 danjuhao, const QString &leixing)
{
    const QString kind = leixing.trimmed();
    QString sql;
    if (isRecordKind(kind))
        sql = kRecordItemWithDocument;
    else if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu)
        sql = kOrderItemWithDocument;
    else
        return false;
    QSqlQuery q = m_dm.OpenQuery(sql, {{QStringLiteral("DANJUHAO"), danjuhao}});
    const int n = FetchNext(q) ? q.value(0).toInt() : 0;
    q.finish();
    return n > 0;
}

std::optional<TBacklogDocumentPatient> TBacklogData::ReadDocumentPatient(const QString &leixing, qint64 document)
{
    const QString kind = leixing.trimmed();
    QString sql;
    if (isRecordKind(kind))
        sql = kRecordPatient;
    else if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu)
        sql = kOrderPatient;
    else
        return std::nullopt;
    QSqlQuery q = m_dm.OpenQuery(sql, {{QStringLiteral("DOCUMENT"), document}});
    if (!FetchNext(q))
        return std::nullopt;
    TBacklogDocumentPatient p;
    p.AAC001 = q.value(0).toLongLong();
    p.ISLOCKED = q.value(1).toBool();
    q.finish();
    return p;
}
