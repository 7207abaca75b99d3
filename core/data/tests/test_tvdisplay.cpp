// What the waiting-room TV display reads from the clinic database.
#include "RowSnapshot.h"
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTvData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Works on the settings row of G_AM01. None of the helpers names a key, so they rely on the table
// holding exactly one row; a test that deletes the row must not read through tv() afterwards.
class TVDisplay : public FreshDatabaseTest
{
protected:
    // The column name is pasted into the statement because a placeholder can stand for a value but
    // not for a name. Pass literal column names only.
    QVariant tv(const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_AM01").arg(QLatin1String(column)));
    }
    // Takes all columns by name, so two snapshots can be compared whole after the columns that may
    // differ are taken out.
    QMap<QString, QString> row() { return RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AM01")); }
    // Saves one fixed set of values and passes on the result. The tests repeat these values as
    // expectations, so a change here has to be made there too.
    bool save()
    {
        // The mode and the name choice are given with blanks around them and are expected to be
        // stored as the plain constants, while the first caption must keep its blanks. The colours
        // all have their highest bit set, and the flags alternate so that two neighbours written
        // to each other's column would show.
        return dm().TVZhanShiPingGuiZe_BaoCun(nullptr, QStringLiteral(" 宣传文字 "), QStringLiteral(" 欢迎光临 "),
                                              QStringLiteral("请'排队'"), QStringLiteral(" 显示 "), 60, 0xFFFF0000u,
                                              8, true, false, true, false, true, 42, 0xFFFFFFFFu, 0x80000000u, 11, 12);
    }
};

} // namespace

TEST_F(TVDisplay, SettingsSaveStoresUnsignedColoursAndTheVersionRange)
{
    // Gives the two ends of the range different values and the row an old stamp, so the 523 in
    // both columns and the moved stamp can only come from the save.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A2_1 = 1, AM01A2_2 = 2, R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'"));
    ASSERT_TRUE(save());
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_FANGSHI").toString(), _dbFieldValue_ZhanShiPing_FangShi_WenZi);
    // Unlike the mode, a caption is stored with its leading and its trailing blank.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_1").toString(), QStringLiteral(" 欢迎光临 "));
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_2").toString(), QStringLiteral("请'排队'"));
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_XM").toString(), _dbFieldValue_ZhanShiPing_XingMing_XianShi);
    // 0xFFFF0000 is 4294901760, more than a signed 32-bit number can hold; stored through one it
    // would come back as -65536.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_YS").toLongLong(), 0xFFFF0000LL);
    EXPECT_EQ(quint32(tv("AM01A3_ZHANSHIPING_JIAOHAO_YS").toLongLong()), 0xFFFF0000u);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_WENZI_YANSE1").toLongLong(), 0xFFFFFFFFLL);
    // 0x80000000 is 2147483648, the first value beyond the signed 32-bit range.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_WENZI_YANSE2").toLongLong(), 0x80000000LL);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_ZJ").toInt(), 8);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_ZH").toInt(), 60);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_WENZI_ZIHAO").toInt(), 42);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_ZUOKONGBAI").toInt(), 11);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_YOUKONGBAI").toInt(), 12);
    EXPECT_TRUE(tv("AM01A3_JIAOHAOBIAO_XINGMING").toBool());
    EXPECT_FALSE(tv("AM01A3_JIAOHAOBIAO_YISHENGKESHI").toBool());
    EXPECT_TRUE(tv("AM01A3_JIAOHAOBIAO_ZHENDUANSHI").toBool());
    EXPECT_FALSE(tv("AM01A3_JIAOHAOBIAO_TOUXIANG").toBool());
    EXPECT_TRUE(tv("AM01A3_JIAOHAOBIAO_DISEJIAOTI").toBool());
    EXPECT_EQ(tv("AM01A2_1").toInt(), 523);
    EXPECT_EQ(tv("AM01A2_2").toInt(), 523);

    // The same save again only moves the stamp.
    QMap<QString, QString> before = row();
    ASSERT_TRUE(save());
    QMap<QString, QString> after = row();
    // take() returns the stamp and removes it from the snapshot in one step. With it removed from
    // the other snapshot as well, the maps must match in every remaining column.
    EXPECT_NE(after.take(QStringLiteral("R_LASTMODIFYTIME")), QStringLiteral("2020-01-01T00:00:00.000"));
    before.remove(QStringLiteral("R_LASTMODIFYTIME"));
    EXPECT_EQ(after, before);
}

TEST_F(TVDisplay, FailuresAreReportedAndKeepThePreviousValues)
{
    // Too long for the caption column.
    EXPECT_FALSE(dm().TVZhanShiPingGuiZe_BaoCun(nullptr, _dbFieldValue_ZhanShiPing_FangShi_JiaoHao, QString(101, QLatin1Char('x')),
                                                QString(), _dbFieldValue_ZhanShiPing_XingMing_MoHu, 1, 1, 1, true,
                                                true, true, true, true, 1, 1, 1, 1, 1));
    // No save has succeeded in this test, so this is the colour the database already held. The
    // refused call passed 1, which would stand here had any part of it been stored.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_YS").toLongLong(), 0xFFFF0000LL);

    // A database without the settings row stores nothing, and says so.
    exec(QStringLiteral("DELETE FROM G_AM01"));
    // An UPDATE that finds no row is no error for the database, so the save has to look at the
    // number of rows to be able to answer false.
    EXPECT_FALSE(save());
    QBuffer package;
    package.setData(QByteArrayLiteral("zip"));
    EXPECT_FALSE(dm().TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(nullptr, &package));
    EXPECT_FALSE(dm().TVAPP_PADAPP_BiaoZhiGengXin(nullptr));
    // None of the failed calls may leave its transaction open, or the next write would run nested
    // inside it.
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(TVDisplay, PicturesAreAddedAndDeletedOneByOne)
{
    // The eight bytes of the PNG signature and 5000 more make 5008. The signature holds a byte
    // above 127 and line ends, which a detour through text could alter. \x89 ends before the P
    // because P is not a hexadecimal digit.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, '\x07');
    QBuffer picture;
    picture.setData(bytes);
    picture.open(QIODevice::ReadOnly);
    picture.seek(100); // the whole stream is stored, whatever its position
    const qint64 first = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(nullptr, &picture);
    // The same picture may be listed twice; each upload adds a row with a higher key.
    const qint64 second = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(nullptr, &picture);
    ASSERT_GE(first, 1);
    ASSERT_GT(second, first);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = %1").arg(first))
                  .toByteArray(),
              bytes);

    // Deleting a key that does not exist answers false and leaves both rows alone.
    EXPECT_FALSE(dm().TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(nullptr, 987654));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A1")).toInt(), 2);
    EXPECT_TRUE(dm().TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(nullptr, first));
    EXPECT_FALSE(dm().TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(nullptr, first));
    // The remaining row holds the same picture as the deleted one, so the count also shows that
    // deleting goes by key and not by content.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A1")).toInt(), 1);
}

TEST_F(TVDisplay, TextsKeepLeadingBlanksAndLoseTrailingOnes)
{
    struct Case {
        QString given;
        QString stored;
    };
    // Only the blanks at the end are dropped; those in front and the quotes inside stay. The third
    // case is exactly as long as the column allows: 300 characters that take 900 bytes in UTF-8,
    // so the limit counts characters, not bytes.
    const Case cases[] = {
        {QStringLiteral("  欢迎'来到' \"门诊\"   "), QStringLiteral("  欢迎'来到' \"门诊\"")},
        {QStringLiteral("周日休息"), QStringLiteral("周日休息")},
        {QString(300, QChar(0x6587)), QString(300, QChar(0x6587))},
    };
    for (const Case &c : cases) {
        const qint64 sn = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(nullptr, c.given);
        // Stops before a failed key of -1 is put into the query below.
        ASSERT_GE(sn, 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = %1").arg(sn))
                      .toString(),
                  c.stored);
    }
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A2")).toInt();
    // One character over the limit is refused as a whole with -1, not shortened to fit.
    EXPECT_EQ(dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(nullptr, QString(301, QChar(0x6587))), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A2")).toInt(), before);

    // The lowest key belongs to the first text stored above, so the first delete has a row to
    // remove and the second does not.
    const qint64 sn = scalar(QStringLiteral("SELECT MIN(MINGXIJILUSN) FROM G_AM01_A2")).toLongLong();
    EXPECT_TRUE(dm().TVZhanShiPingGuiZe_ShanChuZhanShiWenZi(nullptr, sn));
    EXPECT_FALSE(dm().TVZhanShiPingGuiZe_ShanChuZhanShiWenZi(nullptr, sn));
}

TEST_F(TVDisplay, PackageIsStoredWithItsChecksumAndClearedByAnEmptyStream)
{
    exec(QStringLiteral("UPDATE G_AM01 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'"));
    // qCompress puts the uncompressed length in front as four bytes, high byte first. 100000 is
    // 0x000186A0, so the data begins with a zero byte and would be lost if it were handled as
    // zero-terminated text.
    const QByteArray compressed = qCompress(QByteArray(100000, 'a'));
    QBuffer package;
    package.setData(compressed);
    // The buffer is handed over without being opened, so the upload has to open it before it can
    // read.
    ASSERT_TRUE(dm().TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(nullptr, &package));
    EXPECT_EQ(tv("AM01A2_3").toByteArray(), compressed);
    // The checksum is taken over the compressed bytes exactly as stored, not over what they unpack
    // to, and kept as lower-case hexadecimal.
    EXPECT_EQ(tv("AM01A2_3_SHA256").toString(),
              QString::fromLatin1(QCryptographicHash::hash(compressed, QCryptographicHash::Sha256).toHex()));
    EXPECT_GT(tv("R_LASTMODIFYTIME").toDateTime().date().year(), 2020);

    QBuffer empty;
    // An empty stream is a valid request and succeeds. Both columns go to NULL together, so no
    // checksum stays behind for a package that is gone.
    ASSERT_TRUE(dm().TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(nullptr, &empty));
    EXPECT_TRUE(tv("AM01A2_3").isNull());
    EXPECT_TRUE(tv("AM01A2_3_SHA256").isNull());

    package.seek(0);
    // Stores the package again first; otherwise the columns would already be NULL and the next
    // call would prove nothing.
    ASSERT_TRUE(dm().TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(nullptr, &package));
    // A null stream pointer clears the package just as an empty stream does.
    ASSERT_TRUE(dm().TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(nullptr, nullptr));
    EXPECT_TRUE(tv("AM01A2_3").isNull());
    EXPECT_TRUE(tv("AM01A2_3_SHA256").isNull());
}

TEST_F(TVDisplay, AppFlagsFollowTheBuildAndLeaveTheStamp)
{
    // Sets the first flag to the opposite of what the build says and the second to NULL, so both
    // have to be written to pass. The question mark is replaced in the text by TRUE or FALSE
    // before the statement runs; it is not a bound parameter.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A1_ZHANSHIPING = NOT ?, AM01A1_SHOUJIDUAN = NULL, "
                        "R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'")
             .replace(QStringLiteral("?"), _TAPPConfig_Rec::IfAndriod_TVAPP ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    ASSERT_TRUE(dm().TVAPP_PADAPP_BiaoZhiGengXin(nullptr));
    EXPECT_EQ(tv("AM01A1_ZHANSHIPING").toBool(), _TAPPConfig_Rec::IfAndriod_TVAPP);
    // A NULL turns into false in toBool(), so without this check a flag that was never written
    // would pass whenever the build's value is false.
    EXPECT_FALSE(tv("AM01A1_SHOUJIDUAN").isNull());
    EXPECT_EQ(tv("AM01A1_SHOUJIDUAN").toBool(), _TAPPConfig_Rec::IfAndriod_PhoneAPP);
    // The flag update leaves the stamp alone, unlike saving the settings or uploading a package.
    EXPECT_EQ(tv("R_LASTMODIFYTIME").toDateTime().date().year(), 2020);
}

TEST_F(TVDisplay, ReadsOfTheWindowListRowsInOrderWithRunningNumbers)
{
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A3_ZHANSHIPING_JIAOHAO_YS = 4294967295, AM01A3_ZHANSHIPING_ZUOKONGBAI = NULL, "
                        "AM01A3_JIAOHAOBIAO_TOUXIANG = NULL, AM01A3_ZHANSHIPING_JIAOHAO_1 = NULL"));
    std::optional<TTVDisplaySettings> s = TvData(dm()).ReadSettings();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->LIUSHUISN, scalar(QStringLiteral("SELECT LIUSHUISN FROM G_AM01")).toLongLong());
    // Needs a 64-bit field: as a signed 32-bit number 4294967295 would read as -1, the value that
    // stands for NULL in the margin below.
    EXPECT_EQ(s->JIAOHAO_YS, 4294967295LL);
    // A NULL number becomes -1, which keeps it apart from a stored 0. Flags and texts have no such
    // mark: NULL reads as false and as an empty text.
    EXPECT_EQ(s->ZUOKONGBAI, -1) << "NULL";
    EXPECT_FALSE(s->JIAOHAOBIAO_TOUXIANG);
    EXPECT_TRUE(s->JIAOHAO_1.isEmpty());

    QBuffer picture;
    picture.setData(QByteArray("\x89PNG\r\n\x1a\n", 8));
    const qint64 p1 = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(nullptr, &picture);
    const qint64 p2 = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(nullptr, &picture);
    const qint64 t1 = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(nullptr, QStringLiteral("甲"));
    const qint64 t2 = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(nullptr, QStringLiteral("乙"));
    const QVector<TTVDisplayListRow> pictures = TvData(dm()).ReadPictures();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].MINGXIJILUSN, p1);
    EXPECT_EQ(pictures[1].MINGXIJILUSN, p2);
    // SHUNXUHAO counts the rows of the list from 1 and is independent of the key.
    EXPECT_EQ(pictures[1].SHUNXUHAO, 2);
    EXPECT_TRUE(pictures[0].R_LASTMODIFYTIME.isValid());
    EXPECT_EQ(TvData(dm()).ReadPicture(p2), picture.data());
    // An unknown key gives empty data instead of an error.
    EXPECT_TRUE(TvData(dm()).ReadPicture(987654).isEmpty());
    const QVector<TTVDisplayListRow> texts = TvData(dm()).ReadTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].MINGXIJILUSN, t1);
    EXPECT_EQ(texts[1].ZHANSHIPING_WENZI, QStringLiteral("乙"));

    exec(QStringLiteral("DELETE FROM G_AM01"));
    // A missing settings row is reported as an empty optional, so callers must test it before
    // using the fields.
    EXPECT_FALSE(TvData(dm()).ReadSettings().has_value());
    EXPECT_EQ(t2, texts[1].MINGXIJILUSN);
}

TEST_F(TVDisplay, ATextTypedOverAListedOneReplacesIt)
{
    // The only text in the table, which is why the queries below need no condition.
    const qint64 sn = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(nullptr, QStringLiteral("旧的"));
    exec(QStringLiteral("UPDATE G_AM01_A2 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'"));
    // Replacing follows the same blank rule as adding: the two in front stay and the two at the
    // end go. The row keeps its key and gets a new stamp.
    ASSERT_TRUE(TvData(dm()).UpdateText(sn, QStringLiteral("  新的 文字  ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHANSHIPING_WENZI FROM G_AM01_A2")).toString(), QStringLiteral("  新的 文字"));
    EXPECT_GT(scalar(QStringLiteral("SELECT R_LASTMODIFYTIME FROM G_AM01_A2")).toDateTime().date().year(), 2020);
    EXPECT_FALSE(TvData(dm()).UpdateText(sn + 1000, QStringLiteral("x"))) << "a row that is gone";
    EXPECT_FALSE(TvData(dm()).UpdateText(sn, QString(301, QChar(0x6587)))) << "longer than the column";
    // Neither refused update changed the row, not even by storing a shortened text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHANSHIPING_WENZI FROM G_AM01_A2")).toString(), QStringLiteral("  新的 文字"));
    EXPECT_EQ(dm().TransactionDepth(), 0);
}
