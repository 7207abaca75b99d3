/*
 * Converts doubles, database values and typed text into counts of 1/10000 and back into text.
 * Products are formed in 128 bits, rounded by divideRounded and narrowed by checked, so an
 * overflow raises an error. Database text and typed text share parseDecimal but differ in limit
 * and in failure: fromVariant throws, parse returns no value.
 */
#include "UMoney.h"

#include "UPardexaError.h"

#include <cmath>
#include <limits>

namespace {
// Indexed by 4 minus the decimals kept, so the index must stay within 0 to 4.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// a / b rounded half away from zero, for b > 0.
__int128 divideRounded(__int128 a, __int128 b)
{
    // Division truncates toward zero and the remainder takes the sign of a: -285 / 100 gives -2
    // and -85, which rounds to -3. The sign is later read from a because q may be 0.
    const __int128 q = a / b;
    const __int128 r = a % b;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

int64_t checked(__int128 value)
{
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        Money::throwOutOfRange();
    return int64_t(value);
}
} // namespace

void Money::throwOutOfRange()
{
    throw EPardexaError(QStringLiteral("金额超出范围"));
}

Money Money::fromDouble(double value)
{
    // 9.2e14 units is the edge of the 64-bit range at four decimals.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e14)
        throwOutOfRange();
    // The bound above keeps the product below 9.2e18, inside the 64-bit range, so llround cannot
    // overflow.
    return Money(int64_t(std::llround(value * double(kScale))));
}

QVariant Money::toVariant() const
{
    return QVariant::fromValue(*this);
}

QString Money::toDecimalText() const
{
    // Unsigned negation also covers the lowest 64-bit value, which has no positive counterpart.
    const uint64_t magnitude = m_raw < 0 ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    return (m_raw < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / kScale) + QLatin1Char('.')
        + QStringLiteral("%1").arg(magnitude % kScale, 4, 10, QLatin1Char('0'));
}

namespace {

enum class ParseResult { Ok, Malformed, OutOfRange };

// Reads "[sign]digits[.decimals]" with at most four decimals into raw
// units, refusing a value beyond `limit` either way. Digits are counted by
// value, not by number: leading zeros are fine.
ParseResult parseDecimal(const QString &text, __int128 limit, int64_t &raw)
{
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 units = 0;
    bool tooLarge = false;
    int intDigits = 0;
    // isDigit also accepts digits of other scripts; the code limit admits ASCII ones only.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        // Past the limit the value only grows: stop counting, keep checking
        // the form of the text.
        if (!tooLarge) {
            // Stopping at the limit also keeps a very long digit string from overflowing 128 bits.
            units = units * 10 + text[i].digitValue();
            tooLarge = units * Money::kScale > limit;
        }
        ++intDigits;
        ++i;
    }
    int64_t fraction = 0;
    int fracDigits = 0;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            // A fifth decimal is refused even when it is zero.
            if (++fracDigits > 4)
                return ParseResult::Malformed;
            fraction = fraction * 10 + text[i].digitValue();
            ++i;
        }
    }
    // "5." and ".5" pass; a lone sign or point does not.
    if (i != n || (intDigits == 0 && fracDigits == 0))
        return ParseResult::Malformed;
    // Checked after the form, so malformed text is reported as malformed even when its number is
    // too large.
    if (tooLarge)
        return ParseResult::OutOfRange;
    // "12.5" gives 12 x 10000 + 5 x 1000 = 125000.
    __int128 value = units * Money::kScale + fraction * kPow10[4 - fracDigits];
    if (negative)
        value = -value;
    // The 64-bit range reaches one unit further below zero than above.
    if (value > limit || value < -limit - (limit == std::numeric_limits<int64_t>::max() ? 1 : 0))
        return ParseResult::OutOfRange;
    raw = int64_t(value);
    return ParseResult::Ok;
}

} // namespace

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    // A Money inside the variant is returned as it is, with no detour through double.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Money(checked(__int128(value.toLongLong()) * kScale));
    case QMetaType::ULongLong:
        // Read as unsigned, since values above the signed maximum would not survive toLongLong.
        return Money(checked(__int128(value.toULongLong()) * kScale));
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // The driver's exact text of a stored decimal: read whatever the
        // column holds, so that a value is never read as another one.
        int64_t raw = 0;
        // Surrounding blanks are dropped here, whereas parse refuses them.
        switch (parseDecimal(value.toString().trimmed(), std::numeric_limits<int64_t>::max(), raw)) {
        case ParseResult::Ok:
            return Money(raw);
        case ParseResult::OutOfRange:
            throwOutOfRange();
        case ParseResult::Malformed:
            break;
        }
        throw EPardexaError(QStringLiteral("金额格式错误: %1").arg(value.toString()));
    }
    default:
        return fromDouble(value.toDouble());
    }
}

std::optional<Money> Money::parse(const QString &text)
{
    int64_t raw = 0;
    if (parseDecimal(text, kMaxAmountRaw, raw) != ParseResult::Ok)
        return std::nullopt;
    return Money(raw);
}

Money Money::roundedTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t step = kPow10[4 - decimals];
    // 1.2350 to two decimals: 12350 / 100 rounds to 124, times 100 gives 12400.
    return Money(checked(divideRounded(m_raw, step) * step));
}

Money Money::multipliedBy(Money quantity) const
{
    // The raw product carries the scale twice, so one is divided out: 15000 x 20000 / 10000 =
    // 30000, or 1.5 x 2 = 3.
    return Money(checked(divideRounded(__int128(m_raw) * quantity.m_raw, kScale)));
}

Money Money::percentOf(int64_t percent) const
{
    return Money(checked(divideRounded(__int128(m_raw) * percent, 100)));
}

QString FormatMoney(Money amount, const QString &displayFormat)
{
    if (!amount.isWithinAmountRange())
        Money::throwOutOfRange();
    const int point = displayFormat.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < displayFormat.size() && (displayFormat[i] == QLatin1Char('0') || displayFormat[i] == QLatin1Char('#')); ++i)
            ++decimals;
    if (decimals > 4)
        decimals = 4;
    const bool thousands = displayFormat.contains(QLatin1Char(','));

    // Rounding before the split lets a carry reach the whole part: 1.999 prints as 2.00.
    const Money rounded = amount.roundedTo(decimals);
    const int64_t raw = rounded.raw();
    // Taken after rounding, so -0.004 prints as "0.00" without a minus.
    const bool negative = raw < 0;
    const uint64_t magnitude = negative ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    const uint64_t whole = magnitude / uint64_t(Money::kScale);
    const uint64_t frac = (magnitude % uint64_t(Money::kScale)) / uint64_t(kPow10[4 - decimals]);

    QString digits = QString::number(whole);
    // Works from the right so earlier positions stay valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    if (thousands)
        for (int pos = digits.size() - 3; pos > 0; pos -= 3)
            digits.insert(pos, QLatin1Char(','));
    QString text = negative ? QStringLiteral("-") + digits : digits;
    // Padding restores leading zeros: 5 hundredths print as "05".
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    return text;
}
