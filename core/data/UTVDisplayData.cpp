/*
 * Reads the TV display's settings row, picture list and text list, and rewrites one listed text.
 * The lists carry keys and modification times without picture bytes; a picture is then fetched by
 * its key. Reads go straight through the data module's OpenQuery and take columns by position, so
 * the SELECT texts and the code reading them must change together. The write runs inside a write
 * operation.
 */
#include "UTVDisplayData.h"

#include "UMainDataModule.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// The column order is a contract with ReadTVDisplaySettings, which reads positions 0 to 17.
// Inserting a column anywhere but at the end shifts the values after it. With several rows, the
// one with the lowest LIUSHUISN is taken.
const QString kSettings = QStringLiteral(
    "SELECT FIRST 1 LIUSHUISN, AM01A3_ZHANSHIPING_FANGSHI, AM01A3_ZHANSHIPING_JIAOHAO_1, AM01A3_ZHANSHIPING_JIAOHAO_2, "
    "AM01A3_ZHANSHIPING_JIAOHAO_XM, AM01A3_ZHANSHIPING_JIAOHAO_ZH, AM01A3_ZHANSHIPING_JIAOHAO_YS, "
    "AM01A3_ZHANSHIPING_JIAOHAO_ZJ, AM01A3_JIAOHAOBIAO_XINGMING, AM01A3_JIAOHAOBIAO_YISHENGKESHI, "
    "AM01A3_JIAOHAOBIAO_ZHENDUANSHI, AM01A3_JIAOHAOBIAO_TOUXIANG, AM01A3_JIAOHAOBIAO_DISEJIAOTI, "
    "AM01A3_ZHANSHIPING_WENZI_ZIHAO, AM01A3_ZHANSHIPING_WENZI_YANSE1, AM01A3_ZHANSHIPING_WENZI_YANSE2, "
    "AM01A3_ZHANSHIPING_ZUOKONGBAI, AM01A3_ZHANSHIPING_YOUKONGBAI FROM G_AM01 ORDER BY LIUSHUISN");
const QString kPictures = QStringLiteral(
    "SELECT MINGXIJILUSN, R_LASTMODIFYTIME FROM G_AM01_A1 ORDER BY MINGXIJILUSN");
const QString kTexts = QStringLiteral(
    "SELECT MINGXIJILUSN, R_LASTMODIFYTIME, ZHANSHIPING_WENZI FROM G_AM01_A2 ORDER BY MINGXIJILUSN");
const QString kPicture = QStringLiteral("SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = :MINGXIJILUSN");
const QString kUpdateText = QStringLiteral(
    "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :ZHANSHIPING_WENZI, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE MINGXIJILUSN = :MINGXIJILUSN");

// toLongLong() turns NULL into 0, so NULL is tested first to keep an unset number apart from a
// stored 0.
qint64 numberOr(const QVariant &v, qint64 absent)
{
    return v.isNull() ? absent : v.toLongLong();
}

QVector<TTVDisplayListRow> readList(TMyDataModule &dm, const QString &sql, bool withText)
{
    QVector<TTVDisplayListRow> rows;
    QSqlQuery q = dm.OpenQuery(sql);
    while (FetchNext(q)) {
        TTVDisplayListRow row;
        row.MINGXIJILUSN = q.value(0).toLongLong();
        // Numbered by position, not read from the table: keys 4, 9 and 12 get 1, 2 and 3.
        row.SHUNXUHAO = int(rows.size()) + 1;
        row.R_LASTMODIFYTIME = DateTimeOrNull(q.value(1));
        // Position 2 exists in kTexts but not in kPictures.
        if (withText)
            row.ZHANSHIPING_WENZI = q.value(2).toString();
        rows.append(row);
    }
    q.finish();
    return rows;
}

} // namespace

std::optional<TTVDisplaySettings> ReadTVDisplaySettings(TMyDataModule &dm)
{
    QSqlQuery q = dm.OpenQuery(kSettings);
    // A failed fetch raises in FetchNext, so an empty result here means that the table has no row.
    if (!FetchNext(q))
        return std::nullopt;
    TTVDisplaySettings s;
    s.LIUSHUISN = q.value(0).toLongLong();
    s.ZHANSHIPING_FANGSHI = q.value(1).toString();
    s.JIAOHAO_1 = q.value(2).toString();
    s.JIAOHAO_2 = q.value(3).toString();
    s.JIAOHAO_XM = q.value(4).toString();
    // For the numeric settings -1 means not set; the key above and the flags below have no such
    // mark, and a NULL flag reads as false.
    s.JIAOHAO_ZH = numberOr(q.value(5), -1);
    s.JIAOHAO_YS = numberOr(q.value(6), -1);
    s.JIAOHAO_ZJ = numberOr(q.value(7), -1);
    s.JIAOHAOBIAO_XINGMING = q.value(8).toBool();
    s.JIAOHAOBIAO_YISHENGKESHI = q.value(9).toBool();
    s.JIAOHAOBIAO_ZHENDUANSHI = q.value(10).toBool();
    s.JIAOHAOBIAO_TOUXIANG = q.value(11).toBool();
    s.JIAOHAOBIAO_DISEJIAOTI = q.value(12).toBool();
    s.WENZI_ZIHAO = numberOr(q.value(13), -1);
    s.WENZI_YANSE1 = numberOr(q.value(14), -1);
    s.WENZI_YANSE2 = numberOr(q.value(15), -1);
    s.ZUOKONGBAI = numberOr(q.value(16), -1);
    s.YOUKONGBAI = numberOr(q.value(17), -1);
    q.finish();
    return s;
}

QVector<TTVDisplayListRow> ReadTVDisplayPictures(TMyDataModule &dm)
{
    return readList(dm, kPictures, false);
}

QVector<TTVDisplayListRow> ReadTVDisplayTexts(TMyDataModule &dm)
{
    return readList(dm, kTexts, true);
}

QByteArray ReadTVDisplayPicture(TMyDataModule &dm, qint64 mingxijilusn)
{
    QSqlQuery q = dm.OpenQuery(kPicture, {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}});
    QByteArray bytes;
    // A missing row and a NULL picture both give an empty array.
    if (FetchNext(q))
        bytes = q.value(0).toByteArray();
    q.finish();
    return bytes;
}

bool UpdateTVDisplayText(TMyDataModule &dm, qint64 mingxijilusn, const QString &text)
{
    return dm.RunWriteOperation([&](WriteTransaction &tx) {
        // A key that matches no row fails the guard with EGuardFailed instead of passing as a
        // successful update of nothing.
        tx.Execute(kUpdateText,
                   {{QStringLiteral("ZHANSHIPING_WENZI"), QVariant(WithoutTrailingBlanks(text))},
                    {QStringLiteral("MINGXIJILUSN"), mingxijilusn}},
                   TRowGuard::ExactlyOne);
    });
}
