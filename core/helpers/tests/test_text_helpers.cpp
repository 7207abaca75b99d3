// Search codes, age texts, capital numerals, identity numbers,
// date helpers and presets, zlib streams.
#include "CountingSink.h"
#include "UGbkCodec.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <zlib.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

// A dictionary lent for one test, counting its lookups.
struct LentDictionary {
    explicit LentDictionary(QHash<QString, QString> entries) : entries(std::move(entries))
    {
        TjzqFunPack::InstallDataServices(this, [this](const QString &hanzi) {
            ++lookups;
            QString out;
            for (QChar ch : hanzi)
                out += this->entries.value(QString(ch), QString(ch));
            return out;
        }, [this] { return serverNow; });
    }
    ~LentDictionary() { TjzqFunPack::RemoveDataServices(this); }
    QHash<QString, QString> entries;
    int lookups = 0;
    QDateTime serverNow;
};

} // namespace

// --- GBK -----------------------------------------------------------------------

TEST(GbkText, EachCharacterIsItsGbkBytesAndWhatGbkLacksIsAQuestionMark)
{
    const struct {
        QString text;
        QByteArray gbk;
    } cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("A1 -"), QByteArray("A1 -")},
        {QStringLiteral("数量"), QByteArray("\xca\xfd\xc1\xbf")},
        {QStringLiteral("张三A"), QByteArray("\xd5\xc5\xc8\xfd" "A")},
        {QStringLiteral("堃"), QByteArray("\x88\xd2")},      // beyond GB2312, in GBK
        {QStringLiteral("😀x"), QByteArray("??x")},            // no GBK code: each half a question mark
        {QString(QChar(0)) + QStringLiteral("z"), QByteArray("\0z", 2)},
    };
    QByteArray reused;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(GbkCodec::Encode(c.text).toHex(' '), c.gbk.toHex(' '));
        // Into a buffer that held a longer text: only this text is left.
        GbkCodec::EncodeInto(QStringLiteral("医嘱医嘱医嘱医嘱医嘱医嘱"), reused);
        GbkCodec::EncodeInto(c.text, reused);
        EXPECT_EQ(reused.toHex(' '), c.gbk.toHex(' '));
    }
}

// --- search code -------------------------------------------------------------

TEST(SearchCode, LevelOneCharactersLettersAndDigitsNeedNoDictionary)
{
    LentDictionary dict({});
    struct Case { const char *in, *out; };
    const Case cases[] = {
        {"张三abc 1", "ZSabc1"},          // the worked example: blank dropped, case kept
        {"李小龙", "LXL"},
        {"欧阳 娜娜", "OYNN"},
        {"王-2号床!", "W2HC"},            // punctuation dropped, digits kept
        {"", ""},
        {"  ", ""},
        {"阿", "A"}, {"座", "Z"},          // the two ends of level 1
    };
    for (const auto &c : cases)
        EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(dict.lookups, 0);
}

TEST(SearchCode, OtherCharactersAskTheDictionaryForTheirFirstLetter)
{
    // 亍 (chù) and 乂 (yì) are GB2312 level 2; 瓛 is a GBK extension.
    LentDictionary dict({{QStringLiteral("亍"), QStringLiteral("C")},
                         {QStringLiteral("乂"), QStringLiteral("yi")},
                         {QStringLiteral("瓛"), QStringLiteral("H")}});
    EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QStringLiteral("张亍乂瓛")), QStringLiteral("ZCYH"));
    EXPECT_EQ(dict.lookups, 3);
    // Unknown to the dictionary (it answers the character itself), or not
    // in GBK at all (an emoji, Hangul): nothing is added, nothing fails.
    EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QStringLiteral("张①😀한三")), QStringLiteral("ZS"));
}

TEST(SearchCode, WithoutADataModuleOtherCharactersAreLeftOut)
{
    EXPECT_EQ(TjzqFunPack::jzqGetHZPinYin(QStringLiteral("张亍三")), QStringLiteral("ZS"));
}

// --- age texts -----------------------------------------------------------------

TEST(AgeText, ThePartsWorkedExamples)
{
    struct Case { QDate born, at; const char *text; };
    const Case cases[] = {
        {QDate(2024, 3, 31), QDate(2024, 5, 1), "1月1天"},   // 30 April is the anniversary
        {QDate(2023, 6, 20), QDate(2024, 5, 1), "10月11天"},
        {QDate(2023, 5, 20), QDate(2024, 5, 1), "1岁"},      // day of month not compared
        {QDate(2020, 6, 20), QDate(2024, 5, 1), "3岁11月"},
        {QDate(2006, 7, 1), QDate(2024, 5, 1), "17岁10月"},
        {QDate(2000, 7, 1), QDate(2024, 5, 1), "23岁"},
        {QDate(2024, 5, 2), QDate(2024, 5, 1), ""},         // born after the end date
        {QDate(2024, 5, 1), QDate(2024, 5, 1), "0岁"},
        {QDate(2024, 4, 20), QDate(2024, 5, 1), "11天"},
        {QDate(2024, 4, 1), QDate(2024, 5, 1), "1月"},
        {QDate(2024, 1, 31), QDate(2024, 2, 29), "1月"},     // leap February's last day
        {QDate(2023, 1, 31), QDate(2023, 3, 1), "1月1天"},
        {QDate(2023, 2, 10), QDate(2024, 5, 1), "1岁3月"},
        {QDate(2022, 5, 10), QDate(2024, 5, 1), "2岁"},
        {QDate(2006, 5, 1), QDate(2024, 4, 30), "17岁11月"},
        {QDate(1990, 5, 1), QDate(2024, 4, 30), "33岁"},
        {QDate(1990, 5, 1), QDate(2024, 5, 1), "34岁"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(c.born, c.at), QString::fromUtf8(c.text))
            << c.born.toString(Qt::ISODate).toStdString() << " at " << c.at.toString(Qt::ISODate).toStdString();
}

TEST(AgeText, TodayIsTheEndDateOfThePlainForm)
{
    const QDate born = QDate::currentDate().addYears(-30);
    EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAge(born), QStringLiteral("30岁"));
    EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAge(QDate()), QString());
}

namespace {

// The day-by-day count of a baby's age, step for step as the clinic counts
// it: each day after the birth is a month anniversary (its day equals the
// birth day, or it is the last day of a month not yet counted that is not the
// birth month) or one more day.
QString AgeByWalkingDays(const QDate &B, const QDate &E)
{
    int months = 0, days = 0;
    int countedYear = B.year(), countedMonth = B.month();
    for (QDate d = B.addDays(1); d <= E; d = d.addDays(1)) {
        const bool ownMonth = d.year() == B.year() && d.month() == B.month();
        const bool counted = d.year() == countedYear && d.month() == countedMonth;
        if (d.day() == B.day() || (d.day() == d.daysInMonth() && !ownMonth && !counted)) {
            ++months;
            days = 0;
            countedYear = d.year();
            countedMonth = d.month();
        } else {
            ++days;
        }
    }
    if (days == 0)
        return QStringLiteral("%1月").arg(months);
    if (months == 0)
        return QStringLiteral("%1天").arg(days);
    return QStringLiteral("%1月%2天").arg(months).arg(days);
}

} // namespace

TEST(AgeText, ABabysMonthsAndDaysMatchTheDayByDayCount)
{
    // Births around a leap February and on the 29th to 31st, every end date
    // of the year after.
    for (QDate born(2023, 12, 1); born <= QDate(2024, 3, 31); born = born.addDays(1)) {
        for (QDate at = born.addDays(1); at < born.addYears(1); at = at.addDays(1)) {
            const int dY = at.year() - born.year();
            if (dY == 1 && at.month() >= born.month())
                continue; // a year or more: the years-and-months form
            ASSERT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(born, at), AgeByWalkingDays(born, at))
                << born.toString(Qt::ISODate).toStdString() << " at " << at.toString(Qt::ISODate).toStdString();
        }
    }
}

// Found by fuzzing: a birth year of -2e9 made the year difference overflow and
// the count then walked day by day for hours.
TEST(AgeText, DatesOutsideYearsOneTo9999GiveNoAge)
{
    const QDate today(2024, 5, 1);
    for (const QDate &born : {QDate(-2000000000, 1, 1), QDate(-2147483000, 6, 30), QDate(-1, 12, 31), QDate(0, 1, 1)})
        EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(born, today), QString()) << born.year();
    EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(2024, 1, 1), QDate(2000000000, 1, 1)), QString());
    EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(1, 1, 1), today), QStringLiteral("2023岁"));
    EXPECT_EQ(TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(9999, 1, 1), QDate(9999, 12, 31)), QStringLiteral("11月30天"));
}

// --- capital numerals ------------------------------------------------------------

TEST(MoneySmallToBig, ThePartsExamplesAndEdges)
{
    struct Case { double amount; const char *text; };
    const Case cases[] = {
        {0, "零圆整"},
        {0.5, "伍角"},
        {10, "壹拾圆整"},
        {10000, "壹万圆整"},
        {100010000, "壹亿零壹万圆整"},
        {-8, "捌圆整"},
        {12.05, "壹拾贰圆零伍分"},
        {1005.3, "壹仟零伍圆叁角"},
        {0.125, "壹角叁分"},          // rounded half away from zero, as all money
        {12.50, "壹拾贰圆伍角"},
        {0.05, "伍分"},
        {100005, "壹拾万零伍圆整"},
        {100000000, "壹亿圆整"},
        {1e-13, "零圆整"},
        {0.004, "零圆整"},            // rounds to 0.00: not a bare 整
        {10.01, "壹拾圆零壹分"},
        {1010, "壹仟零壹拾圆整"},
        {100100, "壹拾万零壹佰圆整"},
        {1000000001, "壹拾亿零壹圆整"},
        {123456789012.34, "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰圆叁角肆分"},
        {-1234.56, "壹仟贰佰叁拾肆圆伍角陆分"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TjzqFunPack::MoneySmallToBig(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(MoneySmallToBig, AThirteenDigitAmountDoesNotCrash)
{
    // Beyond the twelve digits of the classic form the groups go on as 万亿.
    EXPECT_EQ(TjzqFunPack::MoneySmallToBig(1234567890123.45),
              QStringLiteral("壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁圆肆角伍分"));
    EXPECT_EQ(TjzqFunPack::MoneySmallToBig(1e13), QStringLiteral("壹拾万亿圆整"));
    EXPECT_EQ(TjzqFunPack::MoneySmallToBig(1000100000000.0), QStringLiteral("壹万零壹亿圆整"));
    EXPECT_FALSE(TjzqFunPack::MoneySmallToBig(1e300).isEmpty());
    EXPECT_EQ(TjzqFunPack::MoneySmallToBig(std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(TjzqFunPack::MoneySmallToBig(std::numeric_limits<double>::quiet_NaN()), QString());
}

// --- identity numbers --------------------------------------------------------------

TEST(IdentityNumber, VerifyGivesOkOrTheRefusal)
{
    struct Case { const char *id; const QString &answer; };
    const QString ok = QStringLiteral("OK");
    const Case cases[] = {
        {"110101200503151235", ok},                                        // born 2005
        {" 110101200503151235 ", ok},                                      // trimmed
        {"11010120050315003X", ok},
        {"11010120050315003x", ok},                                        // lower-case x
        {"110101750228123", ok},                                           // 15 digits
        {"110101200503151234", _ucsvFunction_ID15To118_JiaoYanCuoWu},     // wrong check character
        {"11010120050315003Y", _ucsvFunction_ID15To118_WuXiaoZiFu},
        {"1101017502281A3", _ucsvFunction_ID15To118_WuXiaoZiFu},           // 15 with a letter
        {"11010175022812X", _ucsvFunction_ID15To118_WuXiaoZiFu},           // X is no 15-digit check
        {"110101990230123", _ucsvFunction_ID15To118_ChuShengRiQiCuoWu},    // 30 February 1999
        {"110101199902301230", _ucsvFunction_ID15To118_JiaoYanCuoWu},      // check comes before the date
        {"1101011234567", _ucsvFunction_ID15To118_BuShi15_18},
        {"", _ucsvFunction_ID15To118_BuShi15_18},
        {"１１０１０１７５０２２８１２３", _ucsvFunction_ID15To118_WuXiaoZiFu}, // full-width digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(TjzqFunPack::IDVerifyOK(QString::fromUtf8(c.id)), c.answer) << c.id;
    // A date that does not exist behind a correct check character.
    const QString bad = TjzqFunPack::IDConvert15To18(QStringLiteral("110101990230123"));
    EXPECT_EQ(TjzqFunPack::IDVerifyOK(bad), _ucsvFunction_ID15To118_ChuShengRiQiCuoWu);
}

TEST(IdentityNumber, FifteenToEighteen)
{
    EXPECT_EQ(TjzqFunPack::IDConvert15To18(QStringLiteral("110101750228123")), QStringLiteral("110101197502281236"));
    EXPECT_EQ(TjzqFunPack::IDConvert15To18(QStringLiteral(" 110101750228123 ")), QStringLiteral("110101197502281236"));
    EXPECT_EQ(TjzqFunPack::IDVerifyOK(TjzqFunPack::IDConvert15To18(QStringLiteral("110101750228123"))),
              QStringLiteral("OK"));
    EXPECT_EQ(TjzqFunPack::IDConvert15To18(QStringLiteral("1101017502281A3")), QString());
    EXPECT_EQ(TjzqFunPack::IDConvert15To18(QStringLiteral("110101197502281236")), QString());
    EXPECT_EQ(TjzqFunPack::IDConvert15To18(QString()), QString());
}

// --- dates ---------------------------------------------------------------------------

TEST(DateHelpers, DayBoundsMixAndDaysCovered)
{
    const QDateTime t = at(2024, 2, 29, 13, 45, 10, 123);
    EXPECT_EQ(TjzqFunPack::SkipDateTimeToBeginOfDay(t), at(2024, 2, 29));
    EXPECT_EQ(TjzqFunPack::SkipDateTimeToEndOfDay(t), at(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(TjzqFunPack::MixDateWithTimeToNewDateTime(at(2020, 1, 2, 3, 4, 5), t), at(2020, 1, 2, 13, 45, 10, 123));
    EXPECT_EQ(TjzqFunPack::MyContainDays(QDate(2024, 1, 1), QDate(2024, 1, 1)), 1);
    EXPECT_EQ(TjzqFunPack::MyContainDays(QDate(2024, 3, 1), QDate(2024, 2, 1)), 30);
    EXPECT_EQ(TjzqFunPack::MyContainDays(QDate(2023, 1, 1), QDate(2023, 12, 31)), 365);
}

TEST(DateHelpers, DateTextWithTime)
{
    const QDateTime time = at(2000, 1, 1, 8, 30, 15, 250);
    struct Case { const char *text; bool ok; QDate date; };
    const Case cases[] = {
        {"20240229", true, QDate(2024, 2, 29)},
        {" 19000101 ", true, QDate(1900, 1, 1)},
        {"21001231", true, QDate(2100, 12, 31)},
        {"20230229", false, {}},   // no 29 February in 2023
        {"20240230", false, {}},
        {"18991231", false, {}},
        {"21010101", false, {}},
        {"20241301", false, {}},
        {"20240100", false, {}},
        {"2024011", false, {}},
        {"2024-1-1", false, {}},
        {"2024O101", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        QDateTime result = at(1999, 9, 9);
        EXPECT_EQ(TjzqFunPack::CombineDateStrAndTTimeToTDateTime(QString::fromUtf8(c.text), time, result), c.ok)
            << c.text;
        EXPECT_EQ(result, c.ok ? QDateTime(c.date, QTime(8, 30, 15, 250)) : at(1999, 9, 9)) << c.text;
    }
}

TEST(DateHelpers, PresetsOnASundayAndInFebruary)
{
    struct Case { QDateTime T; int lx; QDate begin, end; };
    const QDateTime sunday = at(2024, 5, 5, 15, 30);          // a Sunday
    const QDateTime february = at(2024, 2, 10, 9, 0);         // a leap year's February
    const Case cases[] = {
        {sunday, 0, QDate(2024, 5, 5), QDate(2024, 5, 5)},
        {sunday, 1, QDate(2024, 5, 4), QDate(2024, 5, 4)},
        {sunday, 2, QDate(2024, 5, 3), QDate(2024, 5, 3)},
        {sunday, 3, QDate(2024, 4, 29), QDate(2024, 5, 5)},   // Monday six days before to that Sunday
        {sunday, 4, QDate(2024, 4, 22), QDate(2024, 4, 28)},
        {at(2024, 4, 29), 3, QDate(2024, 4, 29), QDate(2024, 5, 5)}, // on the Monday itself
        {sunday, 5, QDate(2024, 5, 1), QDate(2024, 5, 31)},
        {sunday, 6, QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {sunday, 7, QDate(2024, 4, 1), QDate(2024, 6, 30)},
        {sunday, 8, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {february, 5, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {at(2023, 2, 15), 5, QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {at(2024, 3, 31), 6, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {february, 7, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {february, 8, QDate(2023, 10, 1), QDate(2023, 12, 31)}, // the quarter before, last year
        {february, 9, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {february, 10, QDate(2023, 1, 1), QDate(2023, 12, 31)},
        {at(2024, 1, 1), 1, QDate(2023, 12, 31), QDate(2023, 12, 31)},
        {at(2024, 1, 15), 6, QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {at(2024, 12, 31, 23, 59, 59), 7, QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {sunday, 11, QDate(2024, 5, 5), QDate(2024, 5, 5)},   // anything else: today
        {sunday, -1, QDate(2024, 5, 5), QDate(2024, 5, 5)},
    };
    for (const auto &c : cases) {
        QDateTime b, e;
        TjzqFunPack::GetDateTimeRangeAt(c.lx, c.T, b, e);
        EXPECT_EQ(b, QDateTime(c.begin, QTime(0, 0, 0, 0))) << "lx " << c.lx << " at " << c.T.toString().toStdString();
        EXPECT_EQ(e, QDateTime(c.end, QTime(23, 59, 59, 999))) << "lx " << c.lx << " at " << c.T.toString().toStdString();
    }
}

TEST(DateHelpers, PresetsTakeTheServersClockWhenAsked)
{
    QDateTime b, e;
    TjzqFunPack::GetDateTimeRange(0, b, e, false);
    EXPECT_EQ(b.date(), QDate::currentDate());
    {
        LentDictionary services({});
        services.serverNow = at(2019, 7, 7, 12, 0); // a Sunday
        TjzqFunPack::GetDateTimeRange(3, b, e, true);
        EXPECT_EQ(b, at(2019, 7, 1));
        EXPECT_EQ(e, at(2019, 7, 7, 23, 59, 59, 999));
    }
    // No data module, no server clock: an error for the caller, not a guess.
    EXPECT_THROW(TjzqFunPack::GetDateTimeRange(0, b, e, true), EPardexaError);
}

// --- zlib streams ----------------------------------------------------------------------

namespace {
QByteArray sampleData(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator rng(42);
    for (int i = 0; i < size; ++i)
        data[i] = char("门诊处方ABCDEFGH"[rng.bounded(12)] ^ (i % 7 == 0 ? rng.bounded(256) : 0));
    return data;
}
} // namespace

TEST(ZLibStreams, RoundTripOverSeveralBlocks)
{
    const QByteArray original = sampleData(3 * 1024 * 1024 + 17); // more than three 1 MiB blocks
    QBuffer in, packed, unpacked;
    in.setData(original);
    in.open(QIODevice::ReadOnly);
    packed.setData("old content that must go");
    packed.open(QIODevice::ReadWrite);
    packed.seek(5);
    ASSERT_TRUE(TjzqFunPack::CompressionStream_ZLib(&in, &packed));
    const QByteArray z = packed.data();
    ASSERT_GE(z.size(), 2);
    EXPECT_EQ(uint8_t(z[0]), 0x78); // a zlib stream...
    EXPECT_EQ(uint8_t(z[1]), 0x01); // ...at the fastest level
    // zlib itself reads it back.
    QByteArray check(original.size(), Qt::Uninitialized);
    uLongf checkSize = uLongf(check.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(check.data()), &checkSize,
                         reinterpret_cast<const Bytef *>(z.constData()), uLong(z.size())), Z_OK);
    EXPECT_EQ(check, original);

    unpacked.setData("HEAD");
    unpacked.open(QIODevice::ReadWrite);
    unpacked.seek(4); // appended at the current position
    packed.seek(100); // rewound by the routine
    ASSERT_TRUE(TjzqFunPack::DecompressionStream_ZLib(&packed, &unpacked));
    EXPECT_EQ(unpacked.data(), QByteArray("HEAD") + original);
}

namespace {

// A zlib stream of `megabytes` MiB of zeros, made without holding them.
QByteArray ZerosPacked(int megabytes)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out, buf(64 * 1024, Qt::Uninitialized);
    for (int i = 0; i < megabytes; ++i) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(zeros.size());
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buf.data());
            z.avail_out = uInt(buf.size());
            deflate(&z, flush);
            out.append(buf.constData(), buf.size() - int(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

} // namespace

// Found by fuzzing: the decompressor had no output limit, so a few hundred
// kilobytes of input could fill the memory.
TEST(ZLibStreams, DecompressionStopsWithFalseAboveItsOutputLimit)
{
    QBuffer bomb;
    bomb.setData(ZerosPacked(300));
    bomb.open(QIODevice::ReadOnly);
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    CountingSink sink;
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&bomb, &sink)) << "300 MiB is over the default of 256 MiB";
    EXPECT_LE(sink.received, TjzqFunPack::DecompressionOutputLimit);

    QBuffer three;
    three.setData(ZerosPacked(3));
    three.open(QIODevice::ReadOnly);
    CountingSink under, exact;
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&three, &under, 3 * 1024 * 1024 - 1));
    EXPECT_TRUE(TjzqFunPack::DecompressionStream_ZLib(&three, &exact, 3 * 1024 * 1024));
    EXPECT_EQ(exact.received, 3 * 1024 * 1024);
}

TEST(ZLibStreams, BadInputGivesFalse)
{
    QBuffer empty, out;
    empty.open(QIODevice::ReadOnly);
    out.open(QIODevice::ReadWrite);
    EXPECT_FALSE(TjzqFunPack::CompressionStream_ZLib(&empty, &out));
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&empty, &out));
    EXPECT_FALSE(TjzqFunPack::CompressionStream_ZLib(nullptr, &out));
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&out, nullptr));

    QBuffer corrupt;
    corrupt.setData(QByteArray("\x78\x01this is not deflate data at all", 33));
    corrupt.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&corrupt, &out));

    QBuffer notZlib;
    notZlib.setData(sampleData(1000));
    notZlib.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&notZlib, &out));

    // A good stream cut short, and one with a damaged byte inside.
    QBuffer source, packed;
    source.setData(sampleData(200000));
    source.open(QIODevice::ReadOnly);
    packed.open(QIODevice::ReadWrite);
    ASSERT_TRUE(TjzqFunPack::CompressionStream_ZLib(&source, &packed));
    QBuffer truncated;
    truncated.setData(packed.data().left(packed.data().size() / 2));
    truncated.open(QIODevice::ReadOnly);
    QBuffer sink;
    sink.open(QIODevice::ReadWrite);
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&truncated, &sink));
    QByteArray damaged = packed.data();
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x55); // breaks the checksum
    QBuffer damagedIn;
    damagedIn.setData(damaged);
    damagedIn.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TjzqFunPack::DecompressionStream_ZLib(&damagedIn, &sink));
}

TEST(ZLibStreams, CompressionCopiesTheWholeSizeFromTheCurrentPosition)
{
    QBuffer in, out;
    in.setData(sampleData(1000));
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::ReadWrite);
    in.seek(10); // fewer bytes than the stream's size remain: the copy fails
    EXPECT_FALSE(TjzqFunPack::CompressionStream_ZLib(&in, &out));
}

TEST(Platform, Linux)
{
    EXPECT_EQ(TjzqFunPack::GloGetAppPlatform(), TOSPlatform::Linux);
}
