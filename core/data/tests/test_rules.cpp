// The system rule parameters: the clinic row and the workstation's own part.
#include "RowSnapshot.h"
#include "TestProgramFolder.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// row() takes every column of the clinic row as text under its column name. Comparing two such
// maps therefore also shows a change in a column that the parameter record does not know.
class RuleParameters : public FreshDatabaseTest
{
protected:
    QMap<QString, QString> row() { return RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AC01")); }
};

} // namespace

// Covers the state right after installation: the clinic values come from the shipped row, while
// the workstation values fall back to defaults because nothing is stored for them yet.
TEST_F(RuleParameters, ReadsTheShippedRowAndANewWorkstation)
{
    _TXiTongGuiZeCanShuRecord rec;
    dm().DuXieGuiZeCanShuPeiZhi(true, rec);
    EXPECT_TRUE(rec.GLO_QIYONGQUANXIANKONGZHI);
    EXPECT_EQ(rec.GLO_JIGOUMINGCHENG, QStringLiteral("Corlan综合门诊"));
    EXPECT_EQ(rec.GLO_TS_CHEXIAOSHOUFEIDAN, 3);
    EXPECT_EQ(rec.GLO_CAOYAOCHUFANG_HANGSHULIANG, 4);
    EXPECT_EQ(rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU, 6);
    EXPECT_TRUE(rec.GLO_CHUFANGJIEWEITISHIKONGBAI);
    // No entries 10, 30, 31, 32, 33 yet.
    EXPECT_TRUE(rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN);
    // These flags are stored inverted, so a missing entry behaves like a stored 0 and reads as
    // true.
    EXPECT_TRUE(rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE);
    EXPECT_TRUE(rec.LOCAL_ZHUJIEMIAN3DDAOHANG);
    // Text entries have no such default: a missing one reads as empty.
    EXPECT_TRUE(rec.LOCAL_BEIJINGTUPIANLUJING.isEmpty());
    EXPECT_TRUE(rec.LOCAL_ShouFeiDanMoRenChuKuFangShi.isEmpty());
}

// NULL must overwrite what the record held before, not leave it alone. A name of nothing but
// blanks counts as no name and is replaced by the program's default.
TEST_F(RuleParameters, NullColumnsReadAsZeroFalseAndTheDefaultName)
{
    exec(QStringLiteral("UPDATE G_AC01 SET QIYONGQUANXIANKONGZHI = NULL, TS_CHEXIAOSHOUFEIDAN = NULL, "
                        "CAOYAOCHUFANG_HANGSHULIANG = NULL, CHUFANGJIEWEITISHIKONGBAI = NULL, JIGOUDIZHI = NULL, "
                        "JIGOUMINGCHENG = '   '"));
    _TXiTongGuiZeCanShuRecord rec;
    // The record is filled beforehand with values that differ from the expected ones. A column
    // skipped on reading would keep its 9, "stale" or true and be noticed.
    rec.GLO_TS_CHEXIAOSHOUFEIDAN = 9;
    rec.GLO_JIGOUDIZHI = QStringLiteral("stale");
    rec.GLO_QIYONGQUANXIANKONGZHI = true;
    dm().DuXieGuiZeCanShuPeiZhi(true, rec);
    EXPECT_FALSE(rec.GLO_QIYONGQUANXIANKONGZHI);
    EXPECT_EQ(rec.GLO_TS_CHEXIAOSHOUFEIDAN, 0);
    EXPECT_EQ(rec.GLO_CAOYAOCHUFANG_HANGSHULIANG, 0);
    EXPECT_FALSE(rec.GLO_CHUFANGJIEWEITISHIKONGBAI);
    EXPECT_TRUE(rec.GLO_JIGOUDIZHI.isEmpty());
    EXPECT_EQ(rec.GLO_JIGOUMINGCHENG, QString::fromUtf8(_TAPPConfig_Rec::JiGouMingCheng_QuanCheng));
}

// Reading never changes the row; writing changes exactly the record's
// columns of the first row, with texts as given, and the stamp stays.
TEST_F(RuleParameters, WriteChangesOnlyTheRecordColumns)
{
    // Gives the stamp and the GUID known values, and the address outer blanks, so that the stored
    // text can be told from the trimmed text in the record.
    exec(QStringLiteral("UPDATE G_AC01 SET JIGOUDIZHI = '  北京路1号  ', "
                        "R_LASTMODIFYTIME = TIMESTAMP '2021-02-03 04:05:06', R_GUID = 'guid-1'"));
    const QMap<QString, QString> before = row();
    _TXiTongGuiZeCanShuRecord rec;
    dm().DuXieGuiZeCanShuPeiZhi(true, rec);
    EXPECT_EQ(rec.GLO_JIGOUDIZHI, QStringLiteral("北京路1号"));
    // The record now holds the trimmed address, but the row still has its blanks: trimming happens
    // in the record only.
    EXPECT_EQ(row(), before);

    // Quotes of both kinds and outer blanks: the write has to carry them unchanged into the
    // column.
    rec.GLO_JIGOUMINGCHENG = QStringLiteral(" 'Corlan' \"门诊\" ");
    rec.GLO_JIGOUDIANHUA = QStringLiteral("010-12345678");
    rec.GLO_JIGOUXINYONGDAIMA = QStringLiteral("91110000MA00000000");
    rec.GLO_JIGOUZHIYEXUKEZHENGHAOMA = QStringLiteral("PDY000001");
    rec.GLO_QIYONGQUANXIANKONGZHI = false;
    // The five GLO_TS_ numbers are all different (1, 2, 4, 5, 7), so values written to each
    // other's columns would show.
    rec.GLO_TS_CHEXIAOSHOUFEIDAN = 1;
    rec.GLO_TS_CHEXIAOCHUKUDAN = 2;
    rec.GLO_TS_CHEXIAORUKUDAN = 4;
    rec.GLO_TS_CHEXIAOPANDIAN = 5;
    rec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN = 7;
    rec.GLO_CAOYAOCHUFANG_HANGSHULIANG = 3;
    rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU = 5;
    rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI = true;
    rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI = true;
    rec.GLO_CHUFANGJIEWEITISHIKONGBAI = false;
    // Writes the whole record, including fields that were only read. This is how the trimmed
    // address replaces the stored one although the test never assigned it.
    dm().DuXieGuiZeCanShuPeiZhi(false, rec);

    // Starts from the old row and replaces only what the write may change. All other columns,
    // among them R_LASTMODIFYTIME and R_GUID, must therefore come out as they were. A parameter
    // newly added to the write has to be added here too if its value changes.
    QMap<QString, QString> expected = before;
    expected[QStringLiteral("JIGOUMINGCHENG")] = QStringLiteral(" 'Corlan' \"门诊\" ");
    expected[QStringLiteral("JIGOUDIZHI")] = QStringLiteral("北京路1号"); // the trimmed text read back
    expected[QStringLiteral("JIGOUDIANHUA")] = QStringLiteral("010-12345678");
    expected[QStringLiteral("JIGOUXINYONGDAIMA")] = QStringLiteral("91110000MA00000000");
    expected[QStringLiteral("JIGOUZHIYEXUKEZHENGHAOMA")] = QStringLiteral("PDY000001");
    // The snapshot holds booleans as the words true and false, and numbers as their digits.
    expected[QStringLiteral("QIYONGQUANXIANKONGZHI")] = QStringLiteral("false");
    expected[QStringLiteral("TS_CHEXIAOSHOUFEIDAN")] = QStringLiteral("1");
    expected[QStringLiteral("TS_CHEXIAOCHUKUDAN")] = QStringLiteral("2");
    expected[QStringLiteral("TS_CHEXIAORUKUDAN")] = QStringLiteral("4");
    expected[QStringLiteral("TS_CHEXIAOPANDIAN")] = QStringLiteral("5");
    expected[QStringLiteral("TS_CHEXIAOMENZHENRIZHISHENQIAN")] = QStringLiteral("7");
    expected[QStringLiteral("CAOYAOCHUFANG_HANGSHULIANG")] = QStringLiteral("3");
    expected[QStringLiteral("CAOYAOCHUFANG_DUIQIHANZISHU")] = QStringLiteral("5");
    expected[QStringLiteral("CAOYAOCHUFANG_BAIFANGWEIZHI")] = QStringLiteral("true");
    expected[QStringLiteral("DANYAOCHUFANG_BAIFANGWEIZHI")] = QStringLiteral("true");
    expected[QStringLiteral("CHUFANGJIEWEITISHIKONGBAI")] = QStringLiteral("false");
    EXPECT_EQ(row(), expected);

    _TXiTongGuiZeCanShuRecord again;
    dm().DuXieGuiZeCanShuPeiZhi(true, again);
    // The column kept the outer blanks, as the comparison above shows; reading drops them and
    // leaves the quotes inside.
    EXPECT_EQ(again.GLO_JIGOUMINGCHENG, QStringLiteral("'Corlan' \"门诊\""));
    EXPECT_EQ(again.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN, 7);
}

// The stored entry and the record's flag mean opposite things: 0 reads as true and a stored 1 as
// false. Writing turns them round again, so code that uses the entries directly has to invert them
// itself.
TEST_F(RuleParameters, WorkstationFlagsAreStoredInverted)
{
    struct Case {
        QVariant stored;
        bool reads;
    };
    // 7 and -1 show that reading tests for zero and does not compare with 1.
    const Case cases[] = {{0, true}, {1, false}, {7, false}, {-1, false}};
    for (const Case &c : cases) {
        settings().WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview, c.stored.toInt());
        _TXiTongGuiZeCanShuRecord rec;
        dm().DuXieGuiZeCanShuPeiZhi(true, rec);
        EXPECT_EQ(rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN, c.reads) << c.stored.toInt();
    }

    // Loads the record before changing it, because the write below stores the clinic columns along
    // with the workstation entries.
    _TXiTongGuiZeCanShuRecord rec;
    dm().DuXieGuiZeCanShuPeiZhi(true, rec);
    // The flags are set to false, true, false and must be stored as 1, 0, 1.
    rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN = false;
    rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = true;
    rec.LOCAL_ZHUJIEMIAN3DDAOHANG = false;
    rec.LOCAL_BEIJINGTUPIANLUJING = QStringLiteral("/home/诊所/背景.png");
    rec.LOCAL_ShouFeiDanMoRenChuKuFangShi = QStringLiteral("自动出库");
    dm().DuXieGuiZeCanShuPeiZhi(false, rec);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview).toInt(), 1);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog).toInt(), 0);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMian3DDaoHang).toInt(), 1);
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::BeiJingTuPian).toString(),
              QStringLiteral("/home/诊所/背景.png"));
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::ShouFeiDanMoRenChuKuFangShi).toString(),
              QStringLiteral("自动出库"));
}

// A failed write must throw, close its transaction and leave the stored data alone. Two causes are
// tried: a value that the column cannot hold, and a missing clinic row.
TEST_F(RuleParameters, ErrorsReachTheCaller)
{
    _TXiTongGuiZeCanShuRecord rec;
    dm().DuXieGuiZeCanShuPeiZhi(true, rec);
    // Too long for the column: refused by the database, not cut short.
    rec.GLO_JIGOUDIZHI = QString(201, QChar(0x8DEF));
    // The text has 201 characters, each taking three bytes in UTF-8.
    EXPECT_THROW(dm().DuXieGuiZeCanShuPeiZhi(false, rec), EPardexaError);
    EXPECT_EQ(dm().TransactionDepth(), 0);
    // NULL and empty text both compare equal to QString() here. What matters is that no part of
    // the long text was stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIGOUDIZHI FROM G_AC01")).toString(), QString());

    // Without the row there is nothing to write to.
    exec(QStringLiteral("DELETE FROM G_AC01"));
    rec.GLO_JIGOUDIZHI = QStringLiteral("x");
    // The address is short again, so the missing row is what makes this write fail.
    EXPECT_THROW(dm().DuXieGuiZeCanShuPeiZhi(false, rec), EPardexaError);
    // The write only updates; it does not create a clinic row when none exists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC01")).toInt(), 0);
}
