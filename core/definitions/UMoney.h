#pragma once
// Money in memory: a 64-bit count of 1/10000. Amounts and unit prices never go
// through double arithmetic; the database driver hands decimals over as
// double, so conversion happens once at that boundary and rounds to the
// nearest 1/10000 (exact for every amount below 9 x 10^11).
//
// Every operation checks the 64-bit range (about 9.2 x 10^14 at four
// decimals) and raises EPardexaError "金额超出范围" rather than wrap around: a
// sum of a few huge values must never print or store a wrong amount.
//
// An amount the clinic types, prints or stores keeps to the narrower amount
// range, 10^11 either way (maxAmount): the database driver reads a decimal
// through double, exact to the last 1/10000 only up to about 2.25 x 10^11, so
// every amount in range comes back as it was written. parse reads no more
// and FormatMoney prints no more; since rounding an amount in range to fewer
// decimals keeps it in range, whatever the formats print, parse reads back.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money
{
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    static constexpr Money fromInt(int64_t units) { return Money(checkedMul(units, kScale)); }
    // Rounds half away from zero to 1/10000; throws EPardexaError when the
    // value is not finite or out of range.
    static Money fromDouble(double value);
    // Reads a value as the database driver delivers it (double, integer or
    // text); NULL and invalid read as zero.
    static Money fromVariant(const QVariant &value);
    // Parses a typed amount: optional sign, digits, optional point and up to
    // four decimals. Anything else (letters, blanks inside, five decimals,
    // outside the amount range) gives no value.
    static std::optional<Money> parse(const QString &text);

    // The largest amount either way: 100,000,000,000.0000.
    static constexpr int64_t kMaxAmountRaw = 100000000000LL * kScale;
    static constexpr Money maxAmount() { return Money(kMaxAmountRaw); }
    constexpr bool isWithinAmountRange() const { return m_raw >= -kMaxAmountRaw && m_raw <= kMaxAmountRaw; }

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kScale); }
    // The value to bind to a NUMERIC/DECIMAL parameter. It carries the money
    // itself: the data layer hands it to the database as an exact decimal,
    // since the Firebird driver's own path through double loses the last
    // 1/10000 of amounts from about 4.5 x 10^11 on.
    QVariant toVariant() const;
    // The exact decimal text with four places ("-0.2850").
    QString toDecimalText() const;

    // Rounded to whole cents, half away from zero (negative amounts too).
    Money roundedToCents() const { return roundedTo(2); }
    Money roundedTo(int decimals) const;
    // The amount in whole cents, rounded as above: compare amounts with this.
    int64_t cents() const { return roundedToCents().m_raw / 100; }

    // price x quantity (both with four decimals), rounded half away from zero.
    Money multipliedBy(Money quantity) const;
    // amount x percent / 100, rounded half away from zero.
    Money percentOf(int64_t percent) const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr Money operator-() const { return Money(checkedSub(0, m_raw)); }
    constexpr Money operator+(Money o) const { return Money(checkedAdd(m_raw, o.m_raw)); }
    constexpr Money operator-(Money o) const { return Money(checkedSub(m_raw, o.m_raw)); }
    constexpr Money operator*(int64_t n) const { return Money(checkedMul(m_raw, n)); }
    Money &operator+=(Money o) { m_raw = checkedAdd(m_raw, o.m_raw); return *this; }
    Money &operator-=(Money o) { m_raw = checkedSub(m_raw, o.m_raw); return *this; }
    constexpr bool operator==(Money o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(Money o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(Money o) const { return m_raw < o.m_raw; }
    constexpr bool operator<=(Money o) const { return m_raw <= o.m_raw; }
    constexpr bool operator>(Money o) const { return m_raw > o.m_raw; }
    constexpr bool operator>=(Money o) const { return m_raw >= o.m_raw; }

    // The range error every operation raises.
    [[noreturn]] static void throwOutOfRange();

private:
    constexpr explicit Money(int64_t raw) : m_raw(raw) {}
    static constexpr int64_t checkedAdd(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throwOutOfRange();
        return r;
    }
    static constexpr int64_t checkedSub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throwOutOfRange();
        return r;
    }
    static constexpr int64_t checkedMul(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throwOutOfRange();
        return r;
    }
    int64_t m_raw = 0;
};

// Applies a display format such as "#0.00", "#0.000", "0.0000" or "#,##0.00":
// the number of digits after the point sets the decimals (rounded half away
// from zero), a comma asks for thousands separators. An amount outside the
// amount range raises the range error: nothing is printed that parse would
// not read back.
QString FormatMoney(Money amount, const QString &displayFormat = QStringLiteral("#0.00"));

Q_DECLARE_METATYPE(Money)
