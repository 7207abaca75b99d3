#pragma once
// The Chinese calendar: lunar dates, stems and branches, solar terms and star
// signs, for birth dates entered or shown the traditional way.

#include <QDate>
#include <QString>

// A lunar date; isLeap marks the leap month that repeats the number Month.
struct TjzqHzDate {
    qint32 Year = 0;
    qint32 Month = 0;
    qint32 Day = 0;
    bool isLeap = false;
};

// Sexagenary indices (stem = index mod 10, branch = index mod 12).
struct TjzqGzDate {
    qint32 Year = 0;
    qint32 Month = 0;
    qint32 Day = 0;
};

class TJZQCalendar
{
public:
    // Lunar text such as 二零二四年正月初一; the flags pick year, month, day.
    // Empty outside 1900-01-31 .. 2100-12-31.
    static QString ToLunar(const QDate &TheDate, bool bIncludeYear, bool bIncludeMonth, bool bIncludeDay);
    // The numbers behind ToLunar; false outside its range.
    static bool ToLunarDate(const QDate &TheDate, TjzqHzDate &lunar);

    // The Gregorian date of a lunar date of 1901..2099; 0001-01-01 when the
    // lunar date does not exist.
    static QDate ToGreg(quint16 nlYear, quint16 nlMonth, quint16 nlDay, bool bLeap);

    // Sexagenary text such as 甲辰(龙)年; empty outside the years 1900 .. 2100.
    static QString ToTGDZ(const QDate &TheDate, bool bIncludeYear, bool bIncludeAnimal,
                          bool bIncludeMonth, bool bIncludeDay, bool bIncludeYearUnit);
    // The indices behind ToTGDZ; false outside the years 1900 .. 2100.
    static bool ToGzDate(const QDate &TheDate, TjzqGzDate &gz);

    // The name of the solar term that falls on the date, or empty.
    static QString GetJQ(const QDate &TheDate);
    // The day on which solar term n (0 = 小寒 .. 23 = 冬至) of a year falls;
    // an invalid date outside the years 1900 .. 2100.
    static QDate SolarTermDate(int year, int n);

    // The Western star sign of the date.
    static QString Constellation(const QDate &TheDate);
};
