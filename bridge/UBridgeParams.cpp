/*
 * Turns a parameter list into typed database parameters, and converts between dates and serials,
 * the day counts in which dates travel. The list alternates type names and values; DecodeParamList
 * takes the pairs in order, checks each value against its type and stops at the first that does
 * not fit. TIMESTAMP and DATE values go through SerialToDateTime and SerialToDate, which share the
 * epoch and the year range but treat the part of a day differently.
 */
#include "UBridgeParams.h"

#include <cmath>
#include <limits>

namespace {

// Serial 0 is this day, so 1900-01-01 is 2 and days before the epoch are negative.
const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();
constexpr qint64 kMsPerDay = 86400000;

bool inDatabaseRange(const QDate &d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

// Whole days and milliseconds of the day of a serial.
bool splitSerial(double serial, qint64 &days, qint64 &ms)
{
    // Beyond about 3 million days no date is in range anyway.
    if (!std::isfinite(serial) || std::fabs(serial) > 4e6)
        return false;
    // Truncation goes toward zero and the time is the size of what remains, so -1.25 is 1899-12-29
    // at 06:00, just as DateTimeToSerial writes it.
    const double whole = std::trunc(serial);
    days = qint64(whole);
    ms = std::llround(std::fabs(serial - whole) * double(kMsPerDay));
    // Rounding can give 86400000, one past the last millisecond of a day: 1.9999999999 becomes day
    // 2 at 00:00.
    if (ms >= kMsPerDay) {
        ms = 0;
        days += serial < 0 ? -1 : 1;
    }
    return true;
}

bool fail(QString &error, const QString &why)
{
    error = why;
    return false;
}

} // namespace

double DateToSerial(const QDate &date)
{
    return double(date.toJulianDay() - kEpochJulian);
}

double DateTimeToSerial(const QDateTime &dt)
{
    const double days = DateToSerial(dt.date());
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // The time adds to the size of the number on either side of the epoch: 06:00 on day -1 is
    // -1.25, not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

bool SerialToDateTime(double serial, QDateTime &dt)
{
    qint64 days = 0, ms = 0;
    if (!splitSerial(serial, days, ms))
        return false;
    const QDate date = QDate::fromJulianDay(kEpochJulian + days);
    if (!inDatabaseRange(date))
        return false;
    dt = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
    return true;
}

// The time is cut off without rounding: 1.9999999999 is day 1 here but day 2 in SerialToDateTime.
// date is set only on success.
bool SerialToDate(double serial, QDate &date)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 4e6)
        return false;
    const QDate d = QDate::fromJulianDay(kEpochJulian + qint64(std::trunc(serial)));
    if (!inDatabaseRange(d))
        return false;
    date = d;
    return true;
}

// On false, params still holds the entries decoded before the bad one, so the result must be
// checked before they are used.
bool DecodeParamList(const TJsonValue &list, TBlobParams blobs, TBridgeParams &params, QString &error)
{
    params.clear();
    if (!list.isArray())
        return fail(error, QStringLiteral("the parameter list is not an array"));
    // The division leaves an unpaired last element unread: five elements make two pairs.
    const int pairs = list.size() / 2;
    for (int i = 0; i < pairs; ++i) {
        const TJsonValue &typeElement = list.at(2 * i);
        const TJsonValue &value = list.at(2 * i + 1);
        TBridgeParam p;
        p.Name = QStringLiteral("SQLPA%1").arg(i + 1);
        if (!typeElement.isString())
            return fail(error, QStringLiteral("%1: the type is not a text").arg(p.Name));
        const QString type = typeElement.text().toUpper();
        double number = 0;
        if (type == QLatin1String("VARCHAR")) {
            if (!value.isString())
                return fail(error, QStringLiteral("%1: VARCHAR needs a text").arg(p.Name));
            p.Type = TBridgeParamType::VarChar;
            p.Value = value.text();
        } else if (type == QLatin1String("INTEGER")) {
            qint64 n = 0;
            // integerValue goes by the text, so 3 passes and 3.0 does not; the range test then
            // makes int(n) exact.
            if (!value.integerValue(n) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                return fail(error, QStringLiteral("%1: INTEGER needs a whole number in 32 bits").arg(p.Name));
            p.Type = TBridgeParamType::Integer;
            p.Value = int(n);
        } else if (type == QLatin1String("DECIMAL")) {
            // The kind is tested first because a string such as "1.5" would pass the conversion.
            if (!value.isNumber() || !JsonNumberToDouble(value.text(), number))
                return fail(error, QStringLiteral("%1: DECIMAL needs a number").arg(p.Name));
            p.Type = TBridgeParamType::Decimal;
            p.Value = number;
        } else if (type == QLatin1String("TIMESTAMP")) {
            QDateTime dt;
            if (!value.isNumber() || !JsonNumberToDouble(value.text(), number) || !SerialToDateTime(number, dt))
                return fail(error, QStringLiteral("%1: TIMESTAMP needs a date-time serial").arg(p.Name));
            p.Type = TBridgeParamType::TimeStamp;
            p.Value = dt;
        } else if (type == QLatin1String("DATE")) {
            QDate d;
            if (!value.isNumber() || !JsonNumberToDouble(value.text(), number) || !SerialToDate(number, d))
                return fail(error, QStringLiteral("%1: DATE needs a date-time serial").arg(p.Name));
            p.Type = TBridgeParamType::Date;
            p.Value = d;
        } else if (type == QLatin1String("BOOLEAN")) {
            if (!value.isBool())
                return fail(error, QStringLiteral("%1: BOOLEAN needs true or false").arg(p.Name));
            p.Type = TBridgeParamType::Boolean;
            // With any other setting of blobs, a BLOB falls through to the last branch and binds
            // NULL.
            p.Value = value.toBool();
        } else if (type == QLatin1String("BLOB") && blobs == TBlobParams::Read) {
            if (!value.isArray())
                return fail(error, QStringLiteral("%1: BLOB needs an array of bytes").arg(p.Name));
            // Left unfilled because the loop writes each byte, or returns before the array is
            // used.
            QByteArray bytes(value.size(), Qt::Uninitialized);
            for (int k = 0; k < value.size(); ++k) {
                qint64 b = -1;
                if (!value.at(k).integerValue(b) || b < 0 || b > 255)
                    return fail(error, QStringLiteral("%1: BLOB element %2 is not a byte").arg(p.Name).arg(k));
                bytes[k] = char(b);
            }
            p.Type = TBridgeParamType::Blob;
            p.Value = bytes;
        } else {
            // Any other type name binds NULL without reading the value.
            p.Type = TBridgeParamType::Null;
        }
        params.append(p);
    }
    return true;
}
