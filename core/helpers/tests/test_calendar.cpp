// The Chinese calendar against the published examples and against the
// independent source the lunar table was generated from (python3-lunardate;
// its month starts are committed as a fixture beside the generator).
#include "UJZQCalendar.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <gtest/gtest.h>

// Shows Chinese texts readably when a comparison fails.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One fixture row: a lunar year and month, whether it is the leap month, and the Gregorian date of
// its first day.
struct MonthStart {
    int year, month;
    bool leap;
    QDate first;
};

// An unreadable fixture gives an empty list, not a failure here, so the caller has to check the
// size or its loop would pass without comparing anything.
QList<MonthStart> lunardateMonthStarts()
{
    QList<MonthStart> all;
    QFile f(QStringLiteral(PARDEXA_LUNAR_MONTH_STARTS));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return all;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        // A row holds four fields parted by single spaces: year, month, the leap flag (set only by
        // "1") and an ISO date.
        const QStringList p = line.split(u' ');
        all.append({p[0].toInt(), p[1].toInt(), p[2] == u"1", QDate::fromString(p[3], Qt::ISODate)});
    }
    return all;
}

// EXPECT_TRUE rather than ASSERT_TRUE, because the fatal assertions of gtest work only in
// functions returning void. After a failed conversion the test therefore carries on with h as the
// call left it.
TjzqHzDate lunar(const QDate &d)
{
    TjzqHzDate h;
    EXPECT_TRUE(TJZQCalendar::ToLunarDate(d, h)) << d.toString(Qt::ISODate).toStdString();
    return h;
}

} // namespace

TEST(ChineseCalendar, LunarTextsOfThePublishedExamples)
{
    // The flags y, m and d choose which parts of the text are written, and an empty text is the
    // expected answer for a date that cannot be converted. The day-only rows walk through the
    // changes of wording: 10 February 2024 is the first day, so the 19th is 初十, the 20th 十一, the
    // 29th 二十 and 1 March 廿一.
    struct Case {
        QDate date;
        bool y, m, d;
        const char *text;
    } cases[] = {
        {QDate(2024, 2, 10), true, true, true, "二零二四年正月初一"},
        {QDate(1900, 1, 31), true, true, true, "一九零零年正月初一"},
        {QDate(1900, 1, 30), true, true, true, ""},
        {QDate(2023, 3, 22), true, true, true, "二零二三年闰二月初一"},  // leap second month
        {QDate(2023, 4, 19), false, true, true, "闰二月廿九"},
        {QDate(2024, 2, 9), false, true, true, "腊月三十"},
        {QDate(2023, 12, 13), false, true, true, "十一月初一"},
        {QDate(2024, 2, 29), false, false, true, "二十"},
        {QDate(2024, 2, 20), false, false, true, "十一"},
        {QDate(2024, 2, 19), false, false, true, "初十"},
        {QDate(2024, 3, 1), false, false, true, "廿一"},
        {QDate(2024, 2, 10), true, false, false, "二零二四年"},
        {QDate(2100, 12, 31), true, false, false, "二一零零年"},
        {QDate(2101, 1, 1), true, true, true, ""},
        {QDate(), true, true, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TJZQCalendar::ToLunar(c.date, c.y, c.m, c.d), QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST(ChineseCalendar, EveryLunarMonthStartsWhereTheIndependentSourceSaysAndBackAgain)
{
    const QList<MonthStart> starts = lunardateMonthStarts();
    // The 199 lunar years 1901 to 2099 have 2388 months even without leap months, so a fixture cut
    // well short is noticed as well as a missing one.
    ASSERT_GT(starts.size(), 2400) << "fixture missing: " PARDEXA_LUNAR_MONTH_STARTS;
    int newYears = 0;
    for (const MonthStart &s : starts) {
        const TjzqHzDate h = lunar(s.first);
        EXPECT_EQ(h.Year, s.year);
        EXPECT_EQ(h.Month, s.month);
        EXPECT_EQ(h.Day, 1);
        EXPECT_EQ(h.isLeap, s.leap) << s.first.toString(Qt::ISODate).toStdString();
        // ToGreg takes lunar years 1901 to 2099 only, so rows outside them are checked in the
        // forward direction alone.
        if (s.year >= 1901 && s.year <= 2099) {
            EXPECT_EQ(TJZQCalendar::ToGreg(quint16(s.year), quint16(s.month), 1, s.leap), s.first);
            if (s.month == 1 && !s.leap)
                ++newYears;
        }
    }
    // Counting the new years proves that the fixture had a row for them, which the comparisons in
    // the loop cannot show by themselves: 199 are expected.
    EXPECT_EQ(newYears, 2099 - 1901 + 1); // every lunar new year 1901..2099 compared
}

TEST(ChineseCalendar, EveryDayOf1901To2099SurvivesTheRoundTrip)
{
    // All days from lunar 1901-01-01 to the last day of lunar 2099, then as
    // many random ones again (random picks would only repeat some of them).
    const QDate first(1901, 2, 19), last(2100, 2, 8);
    // The leap flag has to travel back with the date. 22 March 2023 is the first day of the leap
    // second month; without the flag it would come back as the first day of the ordinary second
    // month, an earlier date.
    auto roundTrip = [](const QDate &d) {
        const TjzqHzDate h = lunar(d);
        return TJZQCalendar::ToGreg(quint16(h.Year), quint16(h.Month), quint16(h.Day), h.isLeap);
    };
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // Stops at the first mismatch, since one systematic error could otherwise report more than
        // 72,000 days.
        if (roundTrip(d) != d) {
            ADD_FAILURE() << d.toString(Qt::ISODate).toStdString();
            break;
        }
    }
    // The fixed seed makes each run draw the same days, so a failure can be repeated.
    QRandomGenerator rng(20240210);
    const qint64 span = first.daysTo(last);
    for (int i = 0; i < 10000; ++i) {
        // bounded() leaves out its upper limit; the added 1 lets the last day be drawn too.
        const QDate d = first.addDays(rng.bounded(span + 1));
        ASSERT_EQ(roundTrip(d), d) << d.toString(Qt::ISODate).toStdString();
    }
    // The day before the range lies in lunar 1900, which ToLunar still converts although ToGreg
    // refuses that year.
    EXPECT_EQ(TJZQCalendar::ToLunar(first.addDays(-1), true, true, true), QStringLiteral("一九零零年腊月三十"));
}

TEST(ChineseCalendar, ImpossibleLunarDatesGiveTheFirstDayOfTheEra)
{
    // ToGreg reports failure as 1 January of year 1. That is a valid QDate, so isValid() does not
    // reveal the failure and callers must compare with this value.
    const QDate none(1, 1, 1);
    struct Case {
        int y, m, d;
        bool leap;
    } cases[] = {
        {2024, 2, 1, true},   // 2024 has no leap month
        {2023, 3, 1, true},   // 2023's leap month is the second
        {2023, 2, 30, true},  // that leap month has 29 days
        {2024, 1, 30, false}, // the first month of 2024 has 29 days
        {1900, 1, 1, false},  // outside 1901..2099
        {2100, 1, 1, false},
        {2024, 0, 1, false},
        {2024, 13, 1, false},
        {2024, 1, 0, false},
        {2024, 1, 31, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TJZQCalendar::ToGreg(quint16(c.y), quint16(c.m), quint16(c.d), c.leap), none)
            << c.y << "/" << c.m << "/" << c.d << (c.leap ? " leap" : "");
    // The accepted neighbours of the refused dates: the leap month's 29th and last day is 19 April
    // 2023, and the ordinary third month begins the day after.
    EXPECT_EQ(TJZQCalendar::ToGreg(2023, 2, 29, true), QDate(2023, 4, 19));
    EXPECT_EQ(TJZQCalendar::ToGreg(2023, 3, 1, false), QDate(2023, 4, 20));
    EXPECT_EQ(TJZQCalendar::ToGreg(2000, 1, 1, false), QDate(2000, 2, 5));
}

TEST(ChineseCalendar, StemsBranchesAndAnimals)
{
    // The flag unit adds 年 to the year part only; the month and day carry 月 and 日 even when it is
    // false. The year and month pillars turn on different days around 立春: on 4 February 2024 the
    // month is already 丙寅 while the year is still 癸卯, and 甲辰 starts on the 5th. Hence 1 January
    // 1900 belongs to 己亥.
    struct Case {
        QDate date;
        bool year, animal, month, day, unit;
        const char *text;
    } cases[] = {
        {QDate(2024, 2, 3), true, true, false, false, false, "癸卯(兔)"},
        {QDate(2024, 2, 4), true, true, false, false, false, "癸卯(兔)"}, // 立春 itself: still the old year
        {QDate(2024, 2, 5), true, true, false, false, false, "甲辰(龙)"},
        {QDate(2024, 2, 5), true, true, false, false, true, "甲辰(龙)年"},
        {QDate(2024, 2, 5), false, true, false, false, true, "龙年"},
        {QDate(2024, 2, 5), true, false, false, false, false, "甲辰"},
        {QDate(2024, 1, 20), true, false, false, false, false, "癸卯"},
        {QDate(1949, 10, 1), false, false, false, true, false, "甲子日"},
        {QDate(2024, 2, 3), false, false, true, false, false, "乙丑月"},
        {QDate(2024, 2, 4), false, false, true, false, false, "丙寅月"}, // the month turns on the term's day
        {QDate(2024, 2, 10), true, false, true, true, true, "甲辰年丙寅月甲辰日"},
        {QDate(1900, 1, 1), true, true, true, true, true, "己亥(猪)年丙子月甲戌日"},
        {QDate(1899, 12, 31), true, true, true, true, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TJZQCalendar::ToTGDZ(c.date, c.year, c.animal, c.month, c.day, c.unit),
                  QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST(ChineseCalendar, SolarTermsFallOnTheirDayOnly)
{
    // The dates beside a term, such as 22 December and 5 April 2024, must give an empty text, as
    // must an invalid date.
    struct Case {
        QDate date;
        const char *term;
    } cases[] = {
        {QDate(2024, 12, 21), "冬至"}, {QDate(2024, 12, 22), ""},   {QDate(2024, 2, 4), "立春"},
        {QDate(2024, 1, 6), "小寒"},   {QDate(2024, 1, 20), "大寒"}, {QDate(2024, 6, 21), "夏至"},
        {QDate(2024, 4, 4), "清明"},   {QDate(2024, 4, 5), ""},     {QDate(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TJZQCalendar::GetJQ(c.date), QString::fromUtf8(c.term))
            << c.date.toString(Qt::ISODate).toStdString();
    // Twenty-four terms in every year, two in every month.
    for (int year : {1900, 1950, 2000, 2050, 2100}) {
        int found = 0;
        // Running until the year changes covers leap years as well; 1900 and 2100 are the two ends
        // of the supported range.
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            found += TJZQCalendar::GetJQ(d).isEmpty() ? 0 : 1;
        EXPECT_EQ(found, 24) << year;
    }
}

TEST(ChineseCalendar, StarSignsChangeOnTheirBoundaryDays)
{
    // Each change of sign is pinned by two rows, the last day of one sign and the first day of the
    // next. 摩羯座 spans the turn of the year, so it appears in both December and January.
    struct Case {
        int m, d;
        const char *sign;
    } cases[] = {
        {12, 22, "摩羯座"}, {1, 19, "摩羯座"}, {1, 20, "水瓶座"}, {2, 18, "水瓶座"}, {2, 19, "双鱼座"},
        {3, 20, "双鱼座"},  {3, 21, "白羊座"}, {4, 19, "白羊座"}, {4, 20, "金牛座"}, {5, 20, "金牛座"},
        {5, 21, "双子座"},  {6, 21, "双子座"}, {6, 22, "巨蟹座"}, {7, 22, "巨蟹座"}, {7, 23, "狮子座"},
        {8, 22, "狮子座"},  {8, 23, "处女座"}, {9, 22, "处女座"}, {9, 23, "天秤座"}, {10, 23, "天秤座"},
        {10, 24, "天蝎座"}, {11, 21, "天蝎座"}, {11, 22, "射手座"}, {12, 21, "射手座"}, {12, 31, "摩羯座"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TJZQCalendar::Constellation(QDate(2023, c.m, c.d)), QString::fromUtf8(c.sign))
            << c.m << "-" << c.d;
}

// Found by fuzzing: 12 * y in the sexagenary month and year - 1900 in the
// solar-term moment overflowed for years far beyond the tables.
TEST(ChineseCalendar, DatesOutsideTheYears1900To2100GiveTheFailureResult)
{
    // The first two dates lie one day outside the range on either side; the others are far enough
    // away to strain the year arithmetic.
    for (const QDate &d : {QDate(1899, 12, 31), QDate(2101, 1, 1), QDate(2000000000, 6, 1),
                           QDate(-2000000000, 2, 4), QDate(179000000, 2, 10)}) {
        TjzqGzDate gz;
        // Failure looks different by method: false here, an empty text from the three text
        // methods, and an invalid date from SolarTermDate.
        EXPECT_FALSE(TJZQCalendar::ToGzDate(d, gz)) << d.year();
        EXPECT_EQ(TJZQCalendar::ToTGDZ(d, true, true, true, true, true), QString()) << d.year();
        EXPECT_EQ(TJZQCalendar::GetJQ(d), QString()) << d.year();
        EXPECT_EQ(TJZQCalendar::ToLunar(d, true, true, true), QString()) << d.year();
        EXPECT_FALSE(TJZQCalendar::SolarTermDate(d.year(), 2).isValid()) << d.year();
    }
    // The last supported year must still give answers, so the range check may not cut off 2100
    // itself.
    EXPECT_EQ(TJZQCalendar::ToTGDZ(QDate(2100, 12, 31), false, true, false, false, true), QStringLiteral("猴年"));
    // 冬至 may fall on either the 21st or the 22nd; the test fails only when both days come back
    // empty.
    EXPECT_EQ(TJZQCalendar::GetJQ(QDate(2100, 12, 21)).isEmpty() && TJZQCalendar::GetJQ(QDate(2100, 12, 22)).isEmpty(),
              false) << "冬至 of the table's last year";
}
