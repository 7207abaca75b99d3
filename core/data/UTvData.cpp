// The TV display subject: the settings row, the picture and text lists.
#include "UTvData.h"

#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

// ReadSettings finds these columns by name, so their order is free, but a column renamed or
// dropped here makes the read raise EPardexaError.
const QString kSettings = QStringLiteral(
    "SELECT FIRST 1 LIUSHUISN, AM01A3_ZHANSHIPING_FANGSHI, AM01A3_ZHANSHIPING_JIAOHAO_1, AM01A3_ZHANSHIPING_JIAOHAO_2, "
    "AM01A3_ZHANSHIPING_JIAOHAO_XM, AM01A3_ZHANSHIPING_JIAOHAO_ZH, AM01A3_ZHANSHIPING_JIAOHAO_YS, "
    "AM01A3_ZHANSHIPING_JIAOHAO_ZJ, AM01A3_JIAOHAOBIAO_XINGMING, AM01A3_JIAOHAOBIAO_YISHENGKESHI, "
    "AM01A3_JIAOHAOBIAO_ZHENDUANSHI, AM01A3_JIAOHAOBIAO_TOUXIANG, AM01A3_JIAOHAOBIAO_DISEJIAOTI, "
    "AM01A3_ZHANSHIPING_WENZI_ZIHAO, AM01A3_ZHANSHIPING_WENZI_YANSE1, AM01A3_ZHANSHIPING_WENZI_YANSE2, "
    "AM01A3_ZHANSHIPING_ZUOKONGBAI, AM01A3_ZHANSHIPING_YOUKONGBAI FROM G_AM01 ORDER BY LIUSHUISN");
// The picture column is left out so that listing does not load the image bytes; ReadPicture
// fetches them for one key.
const QString kPictures = QStringLiteral(
    "SELECT MINGXIJILUSN, R_LASTMODIFYTIME FROM G_AM01_A1 ORDER BY MINGXIJILUSN");
const QString kTexts = QStringLiteral(
    "SELECT MINGXIJILUSN, R_LASTMODIFYTIME, ZHANSHIPING_WENZI FROM G_AM01_A2 ORDER BY MINGXIJILUSN");
const QString kPicture = QStringLiteral("SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = :MINGXIJILUSN");
// The modification time comes from the database server's clock, not from the workstation's.
const QString kUpdateText = QStringLiteral(
    "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :ZHANSHIPING_WENZI, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN");

// Int64() alone reads NULL as 0, which would hide the difference between an unset number and a
// stored zero. The column must be a string literal, because the reader keeps the pointer for its
// later lookups.
qint64 numberOr(TRowReader &row, const char *column, qint64 absent)
{
    return row.IsNull(column) ? absent : row.Int64(column);
}

} // namespace

// m_kit is a reference, so this object owns no connection and must not outlive the kit it was
// given.
TvData::TvData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

std::optional<TTVDisplaySettings> TvData::ReadSettings()
{
    QSqlQuery q = m_kit.OpenQuery(kSettings);
    // Declare the reader after the query: locals are destroyed in reverse order, and the reader's
    // destructor still calls finish() on the query. This also closes the read on the paths that
    // leave early or throw.
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TTVDisplaySettings s;
    s.LIUSHUISN = row.Int64("LIUSHUISN");
    s.ZHANSHIPING_FANGSHI = row.Text("AM01A3_ZHANSHIPING_FANGSHI");
    s.JIAOHAO_1 = row.Text("AM01A3_ZHANSHIPING_JIAOHAO_1");
    s.JIAOHAO_2 = row.Text("AM01A3_ZHANSHIPING_JIAOHAO_2");
    s.JIAOHAO_XM = row.Text("AM01A3_ZHANSHIPING_JIAOHAO_XM");
    // A NULL becomes -1 in the numeric settings, while a stored 0 stays 0. The flags read through
    // Bool() have no third state: NULL is false there.
    s.JIAOHAO_ZH = numberOr(row, "AM01A3_ZHANSHIPING_JIAOHAO_ZH", -1);
    s.JIAOHAO_YS = numberOr(row, "AM01A3_ZHANSHIPING_JIAOHAO_YS", -1);
    s.JIAOHAO_ZJ = numberOr(row, "AM01A3_ZHANSHIPING_JIAOHAO_ZJ", -1);
    s.JIAOHAOBIAO_XINGMING = row.Bool("AM01A3_JIAOHAOBIAO_XINGMING");
    s.JIAOHAOBIAO_YISHENGKESHI = row.Bool("AM01A3_JIAOHAOBIAO_YISHENGKESHI");
    s.JIAOHAOBIAO_ZHENDUANSHI = row.Bool("AM01A3_JIAOHAOBIAO_ZHENDUANSHI");
    s.JIAOHAOBIAO_TOUXIANG = row.Bool("AM01A3_JIAOHAOBIAO_TOUXIANG");
    s.JIAOHAOBIAO_DISEJIAOTI = row.Bool("AM01A3_JIAOHAOBIAO_DISEJIAOTI");
    s.WENZI_ZIHAO = numberOr(row, "AM01A3_ZHANSHIPING_WENZI_ZIHAO", -1);
    s.WENZI_YANSE1 = numberOr(row, "AM01A3_ZHANSHIPING_WENZI_YANSE1", -1);
    s.WENZI_YANSE2 = numberOr(row, "AM01A3_ZHANSHIPING_WENZI_YANSE2", -1);
    s.ZUOKONGBAI = numberOr(row, "AM01A3_ZHANSHIPING_ZUOKONGBAI", -1);
    s.YOUKONGBAI = numberOr(row, "AM01A3_ZHANSHIPING_YOUKONGBAI", -1);
    return s;
}

// Shared by both lists; the SQL must deliver MINGXIJILUSN and R_LASTMODIFYTIME, and
// ZHANSHIPING_WENZI as well when withText is true.
QVector<TTVDisplayListRow> TvData::readList(const QString &sql, bool withText)
{
    QVector<TTVDisplayListRow> rows;
    QSqlQuery q = m_kit.OpenQuery(sql);
    TRowReader row(q);
    while (row.Next()) {
        TTVDisplayListRow r;
        r.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
        // The running number is the size before the append plus one, so the first row gets 1. It
        // follows the query's sort order and closes up when a row is deleted, so it cannot serve
        // as a key.
        r.SHUNXUHAO = int(rows.size()) + 1;
        r.R_LASTMODIFYTIME = row.DateTime("R_LASTMODIFYTIME");
        // Asking for this column in the picture list would raise EPardexaError, since that result
        // does not have it.
        if (withText)
            r.ZHANSHIPING_WENZI = row.Text("ZHANSHIPING_WENZI");
        rows.append(r);
    }
    return rows;
}

QVector<TTVDisplayListRow> TvData::ReadPictures()
{
    return readList(kPictures, false);
}

QVector<TTVDisplayListRow> TvData::ReadTexts()
{
    return readList(kTexts, true);
}

QByteArray TvData::ReadPicture(qint64 mingxijilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kPicture, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}});
    TRowReader row(q);
    // Next() has to succeed before Value() has a row to read. The bytes are copied into the result
    // before the reader finishes the query. No row and a NULL picture look the same to the caller:
    // empty.
    return row.Next() ? row.Value("ZHANSHIPING_TUPIAN").toByteArray() : QByteArray();
}

bool TvData::UpdateText(qint64 mingxijilusn, const QString &text)
{
    return m_kit.RunWriteOperation({"TVZhanShiPingWenZi_XiuGai", {{"MINGXIJILUSN", mingxijilusn}}},
                                   [&](WriteTransaction &tx) {
                                       // ExactlyOne turns an update that hits no row, such as a
                                       // text deleted meanwhile, into EGuardFailed; without it the
                                       // call would pass as a success.
                                       tx.Execute(kUpdateText,
                                                  {{QStringLiteral("ZHANSHIPING_WENZI"), QVariant(WithoutTrailingBlanks(text))},
                                                   {QStringLiteral("MINGXIJILUSN"), mingxijilusn}},
                                                  TRowGuard::ExactlyOne);
                                   });
}
