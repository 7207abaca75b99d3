// The text and date helpers, the Chinese calendar, the TV notice, the zlib
// streams and money: any argument gives a result or the documented failure
// (an empty text, False, an invalid date, the range error), quickly.
//
// Input (FuzzInput layout): one byte picks the routine, the rest are its
// arguments. Dates are Julian day numbers, so every date QDate can hold is
// reachable.
#include "CountingSink.h"
#include "FuzzApp.h"
#include "FuzzInput.h"
#include "UGloDefinition.h"
#include "UJZQCalendar.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>

namespace {

// A day number beyond what QDate can hold gives an invalid date, so the routines are called with
// invalid dates too.
QDate dateOf(FuzzInput &in) { return QDate::fromJulianDay(in.integer<int64_t>()); }
// Negative values and those from 86400000 up give an invalid time; QDateTime then uses midnight if
// its date is valid.
QTime timeOf(FuzzInput &in) { return QTime::fromMSecsSinceStartOfDay(in.integer<int32_t>()); }

void tvNotice(FuzzInput &in)
{
    TmyUserSecurityData usd;
    usd.ZhenDuanShi = in.text();
    const QString msg = in.text();
    bool flags[6];
    for (bool &f : flags)
        f = in.flag();
    const QByteArray payload = TjzqFunPack::TVNoticeDatagram(&usd, msg, flags[0], flags[1], flags[2], flags[3],
                                                             flags[4], flags[5]);
    // Nine fields means exactly eight bars, so a bar inside either input text must not reach the
    // payload as it is.
    if (QString::fromUtf8(payload).split(u'|').size() != 9)
        FuzzFail("the TV notice does not have nine fields");
    // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative: 0xE6 reads as
    // -26 and passes, while a line feed (0x0A) fails.
    for (const char c : payload)
        if ((c >= 0 && c < 0x20) || c == 0x7f)
            FuzzFail("a control character in the TV notice");
}

void zlibStreams(FuzzInput &in)
{
    QByteArray packed = in.rest();
    QBuffer source(&packed);
    source.open(QIODevice::ReadOnly);
    CountingSink sink;
    // The result is ignored because arbitrary bytes may well be refused; the output limit has to
    // hold either way.
    TjzqFunPack::DecompressionStream_ZLib(&source, &sink);
    if (sink.received > TjzqFunPack::DecompressionOutputLimit)
        FuzzFail("decompression went beyond its limit");

    // The same bytes as plain data come back through both routines.
    QBuffer plain(&packed), zipped, unzipped;
    // A second buffer over the same bytes starts at position 0, wherever reading left the first
    // one. Nothing here rewinds zipped between the two calls below, so the routines must handle
    // its position themselves.
    plain.open(QIODevice::ReadOnly);
    zipped.open(QIODevice::ReadWrite);
    unzipped.open(QIODevice::ReadWrite);
    // A refused compression ends the check; once it succeeds, decompression must succeed too and
    // give back identical bytes.
    if (TjzqFunPack::CompressionStream_ZLib(&plain, &zipped)
        && (!TjzqFunPack::DecompressionStream_ZLib(&zipped, &unzipped) || unzipped.data() != packed))
        FuzzFail("a compressed stream did not come back");
}

void money(FuzzInput &in)
{
    const QString text = in.text(64);
    const QString format = in.text(16);
    const Money a = Money::fromRaw(in.integer<int64_t>()), b = Money::fromRaw(in.integer<int64_t>());
    const int64_t n = in.integer<int64_t>();
    const double d = in.real();
    // Each operation gets its own try, so a range error in one does not skip the next. Any
    // exception type other than EPardexaError still escapes and ends the run.
    const auto attempt = [](auto op) {
        try {
            op();
        } catch (const EPardexaError &) {
        }
    };
    // Called outside attempt: parse has to report bad text through its result, and a throw here
    // would end the run.
    Money::parse(text);
    attempt([&] { Money::fromVariant(QVariant(text)); });
    attempt([&] { Money::fromDouble(d); });
    attempt([&] { return a + b; });
    attempt([&] { return a - b; });
    attempt([&] { return -a; });
    attempt([&] { return a * n; });
    attempt([&] { Money m = a; m += b; m -= b; return m; });
    attempt([&] { return a.multipliedBy(b); });
    attempt([&] { return a.percentOf(n); });
    // The remainder keeps the sign of n, so the argument runs from -7 to 7; n = -13 gives -5.
    attempt([&] { return a.roundedTo(int(n % 8)); });
    attempt([&] { return a.cents(); });
    // Guarded because a can be any raw 64-bit value. The check below calls FormatMoney unguarded,
    // so within the amount range it must not throw for any format text; commas are removed before
    // parsing, so 1,234.50 is read as 1234.50.
    attempt([&] { return FormatMoney(a, format); });
    // Whatever the formats print of an amount, parse reads back.
    if (a.isWithinAmountRange() && !Money::parse(FormatMoney(a, format).remove(QLatin1Char(','))))
        FuzzFail("an amount the formats print does not parse");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // Values 0 to 10 have their own case and 11 falls to default; a first byte of 23 gives 11.
    // Adding a case means raising the divisor, which also changes what existing inputs select.
    switch (in.integer<uint8_t>() % 12) {
    case 0:
        TjzqFunPack::jzqGetHZPinYin(in.text());
        break;
    case 1: {
        // Declarators are evaluated left to right, so the birthday is read first. Nothing orders
        // the two dates, so the birthday may be the later one.
        const QDate born = dateOf(in), at = dateOf(in);
        TjzqFunPack::jzqConvertBirthdayToAgeByDate(born, at);
        break;
    }
    case 2:
        // The double is taken from raw bits, so NaN, infinities and negative amounts occur.
        TjzqFunPack::MoneySmallToBig(in.real());
        break;
    case 3: {
        // The 64-byte cap still allows texts far longer than 18 characters, and both routines get
        // the same unchecked text.
        const QString id = in.text(64);
        TjzqFunPack::IDConvert15To18(id);
        TjzqFunPack::IDVerifyOK(id);
        break;
    }
    case 4: {
        const QDate a = dateOf(in), b = dateOf(in);
        TjzqFunPack::MyContainDays(a, b);
        break;
    }
    case 5: {
        const QString text = in.text(64);
        const QDateTime dt(dateOf(in), timeOf(in));
        QDateTime result = dt;
        // The result counts only after success, and both boundary years, 1900 and 2100, are
        // accepted.
        if (TjzqFunPack::CombineDateStrAndTTimeToTDateTime(text, dt, result)
            && (result.date().year() < 1900 || result.date().year() > 2100))
            FuzzFail("a date text outside 1900 to 2100 was taken");
        break;
    }
    case 6: {
        const int32_t lx = in.integer<int32_t>();
        QDateTime begin, end;
        TjzqFunPack::GetDateTimeRangeAt(lx, QDateTime(dateOf(in), timeOf(in)), begin, end);
        break;
    }
    case 7: {
        const QDate d = dateOf(in);
        // The first three flags are shared by both conversions, which therefore run on the same
        // date with matching options.
        const bool f1 = in.flag(), f2 = in.flag(), f3 = in.flag(), f4 = in.flag(), f5 = in.flag();
        TJZQCalendar::ToLunar(d, f1, f2, f3);
        TJZQCalendar::ToTGDZ(d, f1, f2, f3, f4, f5);
        TJZQCalendar::GetJQ(d);
        TJZQCalendar::Constellation(d);
        // Each part covers 0 to 65535, so month 0 or day 40000 is passed on unfiltered.
        const quint16 y = in.integer<uint16_t>(), m = in.integer<uint16_t>(), day = in.integer<uint16_t>();
        TJZQCalendar::ToGreg(y, m, day, in.flag());
        const int32_t year = in.integer<int32_t>(), term = in.integer<int32_t>();
        TJZQCalendar::SolarTermDate(year, term);
        break;
    }
    case 8:
        tvNotice(in);
        break;
    case 9:
        zlibStreams(in);
        break;
    case 10:
        money(in);
        break;
    default: {
        const QDateTime dt(dateOf(in), timeOf(in));
        TjzqFunPack::SkipDateTimeToBeginOfDay(dt);
        TjzqFunPack::SkipDateTimeToEndOfDay(dt);
        TjzqFunPack::MixDateWithTimeToNewDateTime(dt, QDateTime(dateOf(in), timeOf(in)));
        break;
    }
    }
    return 0;
}
