/*
 * Reads the items waiting for one operator and follows an item to the document behind it.
 * ReadBacklog builds its SQL from fixed pieces and supplies each row's kind and document number,
 * which the other two methods need. Those choose a query by kind, because the record kinds and the
 * order kind keep their documents in different tables; an unknown kind is answered without a
 * query. Nothing is cached, so each call shows the state of the database at that moment.
 */
#include "UBacklogData.h"

#include "UGloResourceString.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The user table is joined twice, once for the sender and once for the receiver. Both are LEFT
// JOINs, so an item stays visible when either user has no row.
const QString kBacklog = QStringLiteral(
    "SELECT A.DANJUHAO, A.DANJUSHIJIAN, A.LEIXING, A.GUANLIANDANJUHAO, A.FASONGZHESN, A.JIESHOUZHESN, A.ZHAIYAO, "
    "A.MINGXI, B.USERNAME AS FASONGZHE, C.USERNAME AS JIESHOUZHE FROM G_DAIBAN_A1 A "
    "LEFT JOIN G_AE01_A1 B ON A.FASONGZHESN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.JIESHOUZHESN = C.USERSN "
    "WHERE A.JIESHOUZHESN = :SQLJIESHOUZHESN");
// Appended between the WHERE clause of kBacklog and kBacklogOrder; the leading blank keeps the
// pieces apart.
const QString kKindCondition = QStringLiteral(" AND A.LEIXING = :LEIXING");
const QString kBacklogOrder = QStringLiteral(" ORDER BY A.DANJUHAO DESC");

// Counts items whose document still exists: the inner join gives 0 both when the item is gone and
// when its record is gone.
const QString kRecordItemWithDocument = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_DAIBAN_A1 A INNER JOIN G_MR_A1 B ON A.GUANLIANDANJUHAO = B.MENZHENJILUSN "
    "WHERE A.DANJUHAO = :DANJUHAO");
const QString kOrderItemWithDocument = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_DAIBAN_A1 A INNER JOIN G_YIZHU_A1 B ON A.GUANLIANDANJUHAO = B.YIZHUJILUSN "
    "WHERE A.DANJUHAO = :DANJUHAO");

// Starts from the document's own key, not from the item number. The inner join drops a document
// whose patient has no archive.
const QString kRecordPatient = QStringLiteral(
    "SELECT B.AAC001, B.ISLOCKED FROM G_MR_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "WHERE A.MENZHENJILUSN = :DOCUMENT");
const QString kOrderPatient = QStringLiteral(
    "SELECT B.AAC001, B.ISLOCKED FROM G_YIZHU_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "WHERE A.YIZHUJILUSN = :DOCUMENT");

// Two kinds share the record table, so both lead to the same queries. The comparison is exact;
// callers trim the kind first.
bool isRecordKind(const QString &kind)
{
    return kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X || kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z;
}

} // namespace

QVector<TBacklogRow> TBacklogData::ReadBacklog(qint64 jieshouzhesn, const QString &leixing)
{
    TBinds binds{{QStringLiteral("SQLJIESHOUZHESN"), jieshouzhesn}};
    QString sql = kBacklog;
    // The condition and its bind are added together, so the placeholders in the SQL and the list
    // of binds stay in step. An empty kind leaves both out and lists all kinds. The kind is passed
    // on as given here, without the trimming that the other two methods do.
    if (!leixing.isEmpty()) {
        sql += kKindCondition;
        binds.append({QStringLiteral("LEIXING"), leixing});
    }
    QVector<TBacklogRow> rows;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql + kBacklogOrder, binds);
    TRowReader row(q);
    while (row.Next()) {
        TBacklogRow r;
        r.DANJUHAO = row.Int64("DANJUHAO");
        r.DANJUSHIJIAN = row.DateTime("DANJUSHIJIAN");
        r.LEIXING = row.Text("LEIXING");
        r.GUANLIANDANJUHAO = row.Int64("GUANLIANDANJUHAO");
        r.FASONGZHESN = row.Int64("FASONGZHESN");
        r.JIESHOUZHESN = row.Int64("JIESHOUZHESN");
        r.ZHAIYAO = row.Text("ZHAIYAO");
        r.MINGXI = row.Text("MINGXI");
        r.FASONGZHE = row.Text("FASONGZHE");
        r.JIESHOUZHE = row.Text("JIESHOUZHE");
        rows.append(r);
    }
    return rows;
}

// Takes the item number DANJUHAO, whereas ReadDocumentPatient takes the number of the document
// itself, GUANLIANDANJUHAO in a row. Both are qint64, so the compiler does not notice a mix-up.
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
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, {{QStringLiteral("DANJUHAO"), danjuhao}});
    TRowReader row(q);
    // COUNT(*) yields a row even when nothing matches, so the value decides and not the presence
    // of a row.
    return row.Next() && row.Int("SL") > 0;
}

// Nullopt covers three cases that callers cannot tell apart: an unknown kind, a missing document
// and a missing archive. A locked archive is returned all the same, with ISLOCKED set for the
// caller to act on.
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
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, {{QStringLiteral("DOCUMENT"), document}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TBacklogDocumentPatient p;
    p.AAC001 = row.Int64("AAC001");
    p.ISLOCKED = row.Bool("ISLOCKED");
    return p;
}
