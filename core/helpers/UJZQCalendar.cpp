#include "UJZQCalendar.h"

#include <QStringList>
#include <cmath>

namespace {

// Lunar years 1900..2100, generated from an independent calendar source by
// resources/lunar/gen_lunar_table.py (layout explained there).
constexpr quint16 kLunarYears[] = {
#include "resources/lunar/LunarYearTable.inc"
};
constexpr int kFirstLunarYear = 1900;
constexpr int kLastLunarYear = 2100;
static_assert(sizeof(kLunarYears) / sizeof(kLunarYears[0]) == kLastLunarYear - kFirstLunarYear + 1);

// Minutes of each solar term after the start of the tropical year.
constexpr qint64 kSolarTermMinutes[24] = {
    0,      21208,  42467,  63836,  85337,  107014, 128867, 150921,
    173149, 195551, 218072, 240693, 263343, 285989, 308563, 331033,
    353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758};

// The names the calendar speaks in, each list in index order.
struct CalendarNames {
    QStringList digits;   // 一 .. 十 for 1 .. 10
    QStringList stems;    // heavenly stems 0 .. 9
    QStringList branches; // earthly branches 0 .. 11
    QStringList animals;  // zodiac animals 0 .. 11
    QStringList terms;    // solar terms 0 .. 23, from 小寒
    QStringList signs;    // star signs from 摩羯座
};

const CalendarNames &names()
{
    static const CalendarNames n = {
        QStringLiteral("一 二 三 四 五 六 七 八 九 十").split(u' '),
        QStringLiteral("甲 乙 丙 丁 戊 己 庚 辛 壬 癸").split(u' '),
        QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(u' '),
        QStringLiteral("鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪").split(u' '),
        QStringLiteral("小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 "
                       "小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至").split(u' '),
        QStringLiteral("摩羯座 水瓶座 双鱼座 白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 射手座").split(u' '),
    };
    return n;
}

quint16 yearWord(int year)
{
    if (year < kFirstLunarYear || year > kLastLunarYear)
        return 0;
    return kLunarYears[year - kFirstLunarYear];
}

int leapMonth(int year)
{
    const int n = yearWord(year) & 0xF;
    return n == 15 ? 0 : n;
}

// The leap month's length is kept in the following year's low four bits.
int leapMonthDays(int year)
{
    if (leapMonth(year) == 0)
        return 0;
    return (yearWord(year + 1) & 0xF) == 15 ? 30 : 29;
}

int monthDays(int year, int month)
{
    return (yearWord(year) & (0x10000 >> month)) ? 30 : 29;
}

int lunarYearDays(int year)
{
    int days = 348 + leapMonthDays(year);
    for (int m = 1; m <= 12; ++m)
        days += monthDays(year, m) - 29;
    return days;
}

int mod(qint64 a, int n)
{
    const int r = int(a % n);
    return r < 0 ? r + n : r;
}

QString sexagenaryPair(qint64 index)
{
    return names().stems.at(mod(index, 10)) + names().branches.at(mod(index, 12));
}

QString yearText(int year)
{
    QString s;
    for (int div = 1000; div > 0; div /= 10) {
        const int d = year / div % 10;
        s += d == 0 ? QStringLiteral("零") : names().digits.at(d - 1);
    }
    return s + QStringLiteral("年");
}

QString monthText(int month, bool leap)
{
    QString s = leap ? QStringLiteral("闰") : QString();
    if (month == 1)
        s += QStringLiteral("正");
    else if (month <= 10)
        s += names().digits.at(month - 1);
    else if (month == 11)
        s += QStringLiteral("十一");
    else
        s += QStringLiteral("腊");
    return s + QStringLiteral("月");
}

QString dayText(int day)
{
    if (day <= 10)
        return QStringLiteral("初") + names().digits.at(day - 1);
    if (day < 20)
        return QStringLiteral("十") + names().digits.at(day - 11);
    if (day == 20)
        return QStringLiteral("二十");
    if (day < 30)
        return QStringLiteral("廿") + names().digits.at(day - 21);
    return QStringLiteral("三十");
}

// Milliseconds from 1900-01-06 00:00 to the moment of solar term n of a year:
// the 1900 小寒 fell at 02:05, each tropical year adds 31556925974.7 ms.
qint64 solarTermMs(int year, int n)
{
    const double ms = (2 * 60 + 5) * 60000.0 + (year - 1900) * 31556925974.7
        + double(kSolarTermMinutes[n]) * 60000.0;
    return std::llround(ms);
}

const QDate kSolarTermEpoch(1900, 1, 6);
constexpr qint64 kMsPerDay = 86400000;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

bool TJZQCalendar::ToLunarDate(const QDate &TheDate, TjzqHzDate &lunar)
{
    static const QDate first(1900, 1, 31); // lunar 1900, first month, first day
    static const QDate last(2100, 12, 31);
    if (!TheDate.isValid() || TheDate < first || TheDate > last)
        return false;

    qint64 offset = first.daysTo(TheDate);
    int year = kFirstLunarYear;
    while (year < kLastLunarYear && offset >= lunarYearDays(year)) {
        offset -= lunarYearDays(year);
        ++year;
    }
    const int leap = leapMonth(year);
    for (int m = 1; m <= 12; ++m) {
        if (offset < monthDays(year, m)) {
            lunar = {year, m, int(offset) + 1, false};
            return true;
        }
        offset -= monthDays(year, m);
        if (m == leap) {
            if (offset < leapMonthDays(year)) {
                lunar = {year, m, int(offset) + 1, true};
                return true;
            }
            offset -= leapMonthDays(year);
        }
    }
    return false; // unreachable while the table covers 2100-12-31
}

QString TJZQCalendar::ToLunar(const QDate &TheDate, bool bIncludeYear, bool bIncludeMonth,
                              bool bIncludeDay)
{
    TjzqHzDate d;
    if (!ToLunarDate(TheDate, d))
        return QString();
    QString s;
    if (bIncludeYear)
        s += yearText(d.Year);
    if (bIncludeMonth)
        s += monthText(d.Month, d.isLeap);
    if (bIncludeDay)
        s += dayText(d.Day);
    return s;
}

QDate TJZQCalendar::ToGreg(quint16 nlYear, quint16 nlMonth, quint16 nlDay, bool bLeap)
{
    const QDate invalid(1, 1, 1);
    const int y = nlYear, m = nlMonth, d = nlDay;
    if (y < 1901 || y > 2099 || m < 1 || m > 12 || d < 1 || d > 30)
        return invalid;
    const int leap = leapMonth(y);
    if (bLeap ? (m != leap || d > leapMonthDays(y)) : d > monthDays(y, m))
        return invalid;

    qint64 days = d - 1;
    for (int i = 1; i < m; ++i)
        days += monthDays(y, i);
    if (leap != 0 && leap < m)
        days += leapMonthDays(y);
    if (bLeap)
        days += monthDays(y, m);

    // Lunar 2000, first month, first day.
    static const QDate reference(2000, 2, 5);
    for (int i = y; i < 2000; ++i)
        days -= lunarYearDays(i);
    for (int i = 2000; i < y; ++i)
        days += lunarYearDays(i);
    return reference.addDays(days);
}

QDate TJZQCalendar::SolarTermDate(int year, int n)
{
    if (n < 0 || n > 23 || year < kFirstLunarYear || year > kLastLunarYear)
        return QDate();
    return kSolarTermEpoch.addDays(floorDiv(solarTermMs(year, n), kMsPerDay));
}

QString TJZQCalendar::GetJQ(const QDate &TheDate)
{
    if (!TheDate.isValid())
        return QString();
    const int first = 2 * TheDate.month() - 2;
    for (int n : {first, first + 1}) {
        if (SolarTermDate(TheDate.year(), n) == TheDate)
            return names().terms.at(n);
    }
    return QString();
}

bool TJZQCalendar::ToGzDate(const QDate &TheDate, TjzqGzDate &gz)
{
    // The years of the calendar's tables; far beyond them the sums below
    // would overflow.
    if (!TheDate.isValid() || TheDate.year() < kFirstLunarYear || TheDate.year() > kLastLunarYear)
        return false;
    const int y = TheDate.year();
    const int m = TheDate.month();

    // The sexagenary year turns at the moment of 立春 (term 2), so the day
    // of 立春 itself, taken at midnight, still belongs to the old year.
    bool beforeSpring = m == 1;
    if (m == 2) {
        const qint64 midnightMs = kSolarTermEpoch.daysTo(TheDate) * kMsPerDay;
        beforeSpring = midnightMs < solarTermMs(y, 2);
    }
    gz.Year = beforeSpring ? y - 1865 : y - 1864;

    // The sexagenary month turns on the day of the month's first term.
    const bool afterFirstTerm = TheDate >= SolarTermDate(y, 2 * m - 2);
    gz.Month = 12 * y + m - (afterFirstTerm ? 22788 : 22789);

    gz.Day = int(QDate(1900, 1, 1).daysTo(TheDate) + 10);
    return true;
}

QString TJZQCalendar::ToTGDZ(const QDate &TheDate, bool bIncludeYear, bool bIncludeAnimal,
                             bool bIncludeMonth, bool bIncludeDay, bool bIncludeYearUnit)
{
    TjzqGzDate gz;
    if (!ToGzDate(TheDate, gz))
        return QString();
    QString s;
    const QString animal = names().animals.at(mod(gz.Year, 12));
    if (bIncludeYear) {
        s += sexagenaryPair(gz.Year);
        if (bIncludeAnimal)
            s += QStringLiteral("(") + animal + QStringLiteral(")");
    } else if (bIncludeAnimal) {
        s += animal;
    }
    if (bIncludeYearUnit)
        s += QStringLiteral("年");
    if (bIncludeMonth)
        s += sexagenaryPair(gz.Month) + QStringLiteral("月");
    if (bIncludeDay)
        s += sexagenaryPair(gz.Day) + QStringLiteral("日");
    return s;
}

QString TJZQCalendar::Constellation(const QDate &TheDate)
{
    if (!TheDate.isValid())
        return QString();
    // Month m (0-based) begins in sign m (January in 摩羯座) and moves to
    // sign m + 1 the day after lastDay[m].
    static const int lastDay[12] = {19, 18, 20, 19, 20, 21, 22, 22, 22, 23, 21, 21};
    const int m = TheDate.month() - 1;
    const int sign = TheDate.day() <= lastDay[m] ? m : m + 1;
    return names().signs.at(sign % 12);
}
