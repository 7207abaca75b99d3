// The attachment, measurement and family lists of the visit window.
#include "UArchiveFramesData.h"

#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The list never carries a picture: the content is read for one row at a time.
const QString kAttachments = QStringLiteral(
    "SELECT A.LIUSHUISN, A.USERSN, A.DAORUSHIJIAN, A.BINGRENSN, A.GUANLIANLEIXING, A.ZHAIYAO, A.GUANLIANDANJUHAO, "
    "A.YUANSHIWENJIANMING, CAST(A.BYTESIZE / 1024.0 / 1024.0 AS NUMERIC(18,4)) AS MEGASIZE, B.USERNAME "
    "FROM G_FJ_A1 A LEFT JOIN G_AE01_A1 B ON A.USERSN = B.USERSN WHERE A.BINGRENSN = :SQLBINGRENSN "
    "ORDER BY A.DAORUSHIJIAN DESC, A.LIUSHUISN DESC");

// The LEFT JOIN keeps a measurement whose operator has no row in the user table; an inner join
// would hide it. The key as second sort column gives measurements of the same time a fixed order.
const QString kMeasurements = QStringLiteral(
    "SELECT A.MINGXIJILUSN, A.BINGRENSN, A.JIANCESHIJIAN, A.JIANCEXIANGMU, A.JIEGUO1, A.JIEGUO2, A.JIANCEBEIZHU, "
    "A.CAOZUOYUANSN, B.USERNAME AS CAOZUOYUANMINGCHENG FROM G_JCXXB_A2 A LEFT JOIN G_AE01_A1 B "
    "ON A.CAOZUOYUANSN = B.USERSN WHERE A.JIANCEXIANGMU = :SQLJIANCEXIANGMU AND A.BINGRENSN = :SQLBINGRENSN "
    "ORDER BY A.JIANCESHIJIAN DESC, A.MINGXIJILUSN DESC");

// Members are joined strictly but their archives loosely, so a member without an archive row is
// still listed, with the C columns null. There is no ORDER BY, so callers must not rely on the
// order.
const QString kFamilyMembers = QStringLiteral(
    "SELECT A.JIATINGSN, B.BINGRENSN, C.AAC002, C.AAC003, C.XB, C.CSRQ, C.LXDH, C.LXDZ_TXDZ FROM G_JT_A1 A "
    "JOIN G_JT_A2 B ON A.JIATINGSN = B.JIATINGSN LEFT JOIN G_JCXXB C ON B.BINGRENSN = C.AAC001 "
    "WHERE A.JIATINGSN = :SQLJIATINGSN");

// The inner join on the members means that a family without any does not count as holding the
// number. FIRST 1 has no ORDER BY, so with several members it is open whose name comes back.
const QString kFamilyNumberHolder = QStringLiteral(
    "SELECT FIRST 1 C.AAC003 FROM G_JT_A1 A JOIN G_JT_A2 B ON A.JIATINGSN = B.JIATINGSN "
    "LEFT JOIN G_JCXXB C ON B.BINGRENSN = C.AAC001 WHERE A.JIATINGBIANHAO = :JIATINGBIANHAO");

} // namespace

// Columns are fetched by name, so each name used here must match a column or alias of
// kAttachments. A patient without attachments gives an empty list.
QVector<TAttachmentRow> TArchiveFramesData::ReadAttachments(qint64 bingrensn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kAttachments, {{QStringLiteral("SQLBINGRENSN"), bingrensn}});
    QVector<TAttachmentRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TAttachmentRow r;
        r.LIUSHUISN = row.Int64("LIUSHUISN");
        r.USERSN = row.Int64("USERSN");
        r.DAORUSHIJIAN = row.DateTime("DAORUSHIJIAN");
        r.BINGRENSN = row.Int64("BINGRENSN");
        r.GUANLIANLEIXING = row.Trimmed("GUANLIANLEIXING");
        r.ZHAIYAO = row.Text("ZHAIYAO");
        r.GUANLIANDANJUHAO = row.Int64("GUANLIANDANJUHAO");
        r.YUANSHIWENJIANMING = row.Text("YUANSHIWENJIANMING");
        // Calculated by the query from BYTESIZE: 1572864 bytes give 1.5. The ".0" in the divisors
        // matters, since whole-number division would cut that to 1.
        r.MEGASIZE = row.Double("MEGASIZE");
        r.USERNAME = row.Trimmed("USERNAME");
        rows.append(r);
    }
    return rows;
}

// Both conditions apply together, so one call covers a single measurement type; a window that
// shows several types needs a call for each.
QVector<TMeasurementRow> TArchiveFramesData::ReadMeasurements(qint64 bingrensn, const QString &jiancexiangmu)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kMeasurements, {{QStringLiteral("SQLJIANCEXIANGMU"), jiancexiangmu},
                                                         {QStringLiteral("SQLBINGRENSN"), bingrensn}});
    QVector<TMeasurementRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TMeasurementRow r;
        r.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
        r.BINGRENSN = row.Int64("BINGRENSN");
        r.JIANCESHIJIAN = row.DateTime("JIANCESHIJIAN");
        r.JIANCEXIANGMU = row.Trimmed("JIANCEXIANGMU");
        // The two results are read as Money rather than double, matching the fields of
        // TMeasurementRow.
        r.JIEGUO1 = row.Money("JIEGUO1");
        r.JIEGUO2 = row.Money("JIEGUO2");
        r.JIANCEBEIZHU = row.Text("JIANCEBEIZHU");
        r.CAOZUOYUANSN = row.Int64("CAOZUOYUANSN");
        // An alias of B.USERNAME in kMeasurements; renaming it there breaks this read.
        r.CAOZUOYUANMINGCHENG = row.Trimmed("CAOZUOYUANMINGCHENG");
        rows.append(r);
    }
    return rows;
}

// Draws the next value of the sequence SEQ_KB02. Firebird sequences stand outside transactions, so
// a key drawn for a measurement that is then not saved leaves a gap and is not handed out again.
qint64 TArchiveFramesData::NewMeasurementKey()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}

// Takes the family's internal key JIATINGSN, not the family number JIATINGBIANHAO that
// ReadFamilyNumberHolder looks up.
QVector<TFamilyMemberRow> TArchiveFramesData::ReadFamilyMembers(qint64 jiatingsn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kFamilyMembers, {{QStringLiteral("SQLJIATINGSN"), jiatingsn}});
    QVector<TFamilyMemberRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TFamilyMemberRow r;
        r.JIATINGSN = row.Int64("JIATINGSN");
        r.BINGRENSN = row.Int64("BINGRENSN");
        r.AAC002 = row.Trimmed("AAC002");
        r.AAC003 = row.Trimmed("AAC003");
        r.XB = row.Trimmed("XB");
        // Comes from the loosely joined archive, so it may be missing even though the member
        // exists.
        r.CSRQ = row.DateTime("CSRQ");
        r.LXDH = row.Trimmed("LXDH");
        r.LXDZ_TXDZ = row.Trimmed("LXDZ_TXDZ");
        rows.append(r);
    }
    return rows;
}

// The result has two levels: nullopt means that the number is free, while a value means that it is
// taken. A member without an archive row has no name to give but still occupies the number, so
// callers must test the optional and not the text. A number of 50 characters is still looked up;
// one of 51 returns without a query.
std::optional<QString> TArchiveFramesData::ReadFamilyNumberHolder(const QString &jiatingbianhao)
{
    // A number longer than the column holds is on no family.
    if (jiatingbianhao.size() > kFamilyNumberMax)
        return std::nullopt;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kFamilyNumberHolder, {{QStringLiteral("JIATINGBIANHAO"), jiatingbianhao}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    return row.Trimmed("AAC003");
}
