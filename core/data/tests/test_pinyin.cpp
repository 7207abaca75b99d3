// The pinyin dictionary G_AC04_A4 as the database kit ships it,
// and the text helpers that lean on the data module (search codes of
// rare characters, presets on the server's clock).
#include "TestProgramFolder.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

// The fixture adds no state of its own. What the tests share is the map m_HanZiPinYinDictionary in
// dm(): the first lookup that needs it fills it from G_AC04_A4, so a test that wants its edits
// seen makes them before that lookup.
class PinYinDictionary : public FreshDatabaseTest
{
};

TEST_F(PinYinDictionary, TheKitShipsOneRowPerCharacter)
{
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC04_A4")).toInt(), 20000);
    // The difference is 0 only if no HANZI occurs twice; a NULL HANZI would show up too, because
    // COUNT(DISTINCT) skips it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT HANZI) FROM G_AC04_A4")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PINYIN FROM G_AC04_A4 WHERE HANZI = '张'")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PINYIN FROM G_AC04_A4 WHERE HANZI = '亍'")).toString(), QStringLiteral("C"));
}

TEST_F(PinYinDictionary, TwoCharactersWithBlanksAroundAreJoinedWithoutThem)
{
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("  张三 ")), QStringLiteral("ZS"));
    EXPECT_GT(dm().m_HanZiPinYinDictionary.size(), 20000);
}

TEST_F(PinYinDictionary, CharactersMissingFromTheTableAreCopied)
{
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("李4b号①")), QStringLiteral("L4bH①"));
}

TEST_F(PinYinDictionary, TheRowWithTheLargerLineIdWins)
{
    // The larger id goes in first, so a rule of "last inserted wins" would give X instead of Y.
    // The blanks in ' Y ' must be trimmed before the codes are joined.
    exec(QStringLiteral("INSERT INTO G_AC04_A4 (MINGXIJILUSN, PINYIN, HANZI) VALUES (900002, ' Y ', '⺀')"));
    exec(QStringLiteral("INSERT INTO G_AC04_A4 (MINGXIJILUSN, PINYIN, HANZI) VALUES (900001, 'X', '⺀')"));
    // For 张 the shipped row is raised to 900003 and the rival Q is inserted after it with 900000,
    // so Z must win by its id.
    exec(QStringLiteral("UPDATE G_AC04_A4 SET MINGXIJILUSN = 900003 WHERE HANZI = '张'"));
    exec(QStringLiteral("INSERT INTO G_AC04_A4 (MINGXIJILUSN, PINYIN, HANZI) VALUES (900000, 'Q', '张')"));
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("⺀张")), QStringLiteral("YZ"));
}

TEST_F(PinYinDictionary, BlanksAloneGiveNothingAndDoNotLoadTheTable)
{
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("   ")), QString());
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QString()), QString());
    // The blank lookups return before any load, which is why the map is still empty here.
    EXPECT_TRUE(dm().m_HanZiPinYinDictionary.isEmpty());
}

TEST_F(PinYinDictionary, AnEmptyTableIsAskedAgainAtEveryLookup)
{
    exec(QStringLiteral("DELETE FROM G_AC04_A4"));
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("张")), QStringLiteral("张"));
    // An empty map also means "not loaded yet", so the row inserted below is found by the next
    // lookup without any reset.
    EXPECT_TRUE(dm().m_HanZiPinYinDictionary.isEmpty());
    exec(QStringLiteral("INSERT INTO G_AC04_A4 (MINGXIJILUSN, PINYIN, HANZI) VALUES (1, 'Z', '张')"));
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("张")), QStringLiteral("Z"));
    // Loaded once, kept: later changes of the table are not seen.
    exec(QStringLiteral("UPDATE G_AC04_A4 SET PINYIN = 'Q'"));
    EXPECT_EQ(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("张")), QStringLiteral("Z"));
}

TEST_F(PinYinDictionary, SearchCodesUseItOnlyBeyondLevelOne)
{
    // Letters and digits pass through in their own case, while the blank before the 1 is dropped.
    EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QStringLiteral("张三abc 1")), QStringLiteral("ZSabc1"));
    EXPECT_TRUE(dm().m_HanZiPinYinDictionary.isEmpty()); // level 1 needs no database
    // 亍 (level 2), 瓛 and 堃 (GBK extensions) come from the table.
    EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QStringLiteral("王亍瓛堃")), QStringLiteral("WCHK"));
    EXPECT_FALSE(dm().m_HanZiPinYinDictionary.isEmpty());
}

TEST_F(PinYinDictionary, ADatabaseErrorReachesTheCaller)
{
    // Without the column the load itself fails. The error must come out as an exception and not
    // pass for a missing character, which would be copied into the result.
    exec(QStringLiteral("ALTER TABLE G_AC04_A4 DROP PINYIN"));
    EXPECT_THROW(dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("张")), EPardexaError);
}

TEST_F(PinYinDictionary, PresetsOnTheServersClock)
{
    QDateTime b, e;
    TjzqFunPack::GetDateTimeRange(0, b, e, true);
    // The expected day comes from the server, because the workstation's clock may show another
    // one. The range ends at the last millisecond of that day, so both ends belong to it.
    const QDate server = dm().DBExecProc_GetDBServerDateTime().date();
    EXPECT_EQ(b, QDateTime(server, QTime(0, 0)));
    EXPECT_EQ(e, QDateTime(server, QTime(23, 59, 59, 999)));
}
