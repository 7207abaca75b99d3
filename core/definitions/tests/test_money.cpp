/*
 * Checks a fixed-point amount whose raw value counts ten-thousandths (12.05 is 120500) in its
 * conversions, arithmetic and printing. Results are mostly compared as raw integers, so the checks
 * add no floating-point error of their own. Two limits run through the tests: the 64-bit raw
 * value, beyond which operations raise EPardexaError, and the smaller amount range ending at
 * maxAmount, which parse and FormatMoney enforce. The tests share no state and can run in any
 * order.
 */
#include "UMoney.h"
#include "UPardexaError.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

// parse answers bad text with an empty optional instead of throwing. It refuses a trailing blank,
// a thousands comma, an exponent, full-width digits and a fifth decimal, but allows the digits on
// one side of the point to be missing (".5", "12.").
TEST(Money, ParseAcceptsPlainAmountsOnly)
{
    struct Case { const char *text; bool ok; int64_t raw; };
    const Case cases[] = {
        {"0", true, 0},           {"12.05", true, 120500},   {"-8", true, -80000},
        {"1005.3", true, 10053000}, {"0.125", true, 1250},   {".5", true, 5000},
        {"+3.0001", true, 30001},  {"12.", true, 120000},    {"", false, 0},
        {"-", false, 0},           {"1.23456", false, 0},     {"1,000", false, 0},
        {"12 ", false, 0},         {"abc", false, 0},         {"1e5", false, 0},
        {"１２", false, 0},         {"123456789012345", false, 0},
    };
    for (const auto &c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(m.has_value(), c.ok) << c.text;
        // A text accepted by mistake is already reported above, so its raw value is not compared
        // as well.
        if (m && c.ok) {
            EXPECT_EQ(m->raw(), c.raw) << c.text;
        }
    }
}

TEST(Money, DoubleBoundaryRoundsToFourDecimals)
{
    // The Firebird driver delivers -0.285 as -0.28500000000000003.
    EXPECT_EQ(Money::fromDouble(-0.28500000000000003).raw(), -2850);
    // The double sum is 0.30000000000000004; rounding to four decimals drops the tail.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    // This lies above maxAmount and is still taken: fromDouble does not apply the amount range.
    EXPECT_EQ(Money::fromDouble(899999999999.9999).raw(), 8999999999999999LL);
    // An invalid variant, such as one that was never set, counts as zero and raises nothing.
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(7)).raw(), 70000);
    // Blanks around the number are accepted here, although parse itself refuses "12 ".
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral(" 2.5 "))).raw(), 25000);
    EXPECT_THROW(Money::fromDouble(1e300), EPardexaError);
    EXPECT_THROW(Money::fromVariant(QVariant(QStringLiteral("x"))), EPardexaError);
}

// Cents are rounded from the four stored decimals, not from the double. 2.675 lies just below its
// decimal value in binary, but it is stored as 26750, which is 267.5 cents and gives 268. In the
// same way -0.285 is -28.5 cents and gives -29.
TEST(Money, CentsRoundHalfAwayFromZero)
{
    struct Case { double in; int64_t cents; };
    const Case cases[] = {{0.005, 1}, {-0.005, -1}, {0.0049, 0}, {-0.285, -29}, {2.675, 268},
                          {1.005, 101}, {-1.005, -101}, {0, 0}, {12.3449, 1234}};
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromDouble(c.in).cents(), c.cents) << c.in;
}

TEST(Money, ArithmeticStaysExact)
{
    Money sum;
    // Each 0.1 is stored as exactly 1000, so ten of them make 10000. Ten doubles of 0.1 added up
    // would miss 1 by a last binary digit.
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromInt(1));
    EXPECT_EQ(Money::fromDouble(3.3333).multipliedBy(Money::fromInt(3)).raw(), 99999);
    EXPECT_EQ(Money::fromDouble(2.15).multipliedBy(Money::fromDouble(0.5)).raw(), 10750);
    EXPECT_EQ(Money::fromDouble(0.0003).multipliedBy(Money::fromDouble(0.5)).raw(), 2); // 1.5 -> 2
    EXPECT_EQ(Money::fromDouble(-0.0003).multipliedBy(Money::fromDouble(0.5)).raw(), -2);
    // 85 percent of 19.99 is 16.9915, which fits four decimals without rounding.
    EXPECT_EQ(Money::fromDouble(19.99).percentOf(85).raw(), 169915);
    EXPECT_EQ((Money::fromInt(5) - Money::fromDouble(7.25)).raw(), -22500);
}

TEST(Money, DisplayFormats)
{
    struct Case { double in; const char *fmt; const char *out; };
    const Case cases[] = {
        {0, "#0.00", "0.00"},          {12.005, "#0.00", "12.01"},   {-12.005, "#0.00", "-12.01"},
        {1005.3, "#0.000", "1005.300"}, {0.0005, "#0.000", "0.001"}, {-0.004, "#0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"}, {7, "0", "7"},    {7.5, "#0", "8"},
        {0.1234, "0.0000", "0.1234"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatMoney(Money::fromDouble(c.in), QString::fromUtf8(c.fmt)), QString::fromUtf8(c.out))
            << c.in << " " << c.fmt;
}

// Found by fuzzing: a report summed two amounts of 9.19e14 and printed a
// wrapped-around negative total. Every operation now raises the range error.
TEST(Money, ArithmeticBeyondTheRangeRaisesTheRangeErrorInsteadOfWrapping)
{
    // The raw value is 9.19e18, just under the 64-bit maximum of about 9.22e18. The amount itself
    // is valid, while adding it to itself is not.
    const Money big = Money::fromDouble(9.19e14);
    // The lowest 64-bit value has no positive counterpart, which is why negating it must raise the
    // error.
    const Money lowest = Money::fromRaw(std::numeric_limits<int64_t>::min());
    const Money highest = Money::fromRaw(std::numeric_limits<int64_t>::max());
    // Each operation is wrapped in a function so that it runs inside the try below and not while
    // the table is being built.
    struct Case { const char *what; std::function<Money()> op; };
    const Case cases[] = {
        {"a + b", [&] { return big + big; }},
        {"a += b", [&] { Money m = big; m += big; return m; }},
        {"a - b", [&] { return -big - big; }},
        {"a -= b", [&] { Money m = -big; m -= big; return m; }},
        {"-lowest", [&] { return -lowest; }},
        {"a * n", [&] { return big * 11; }},
        {"highest * -1 * 2", [&] { return highest * -2; }},
        {"fromInt", [&] { return Money::fromInt(int64_t(1) << 60); }},
        {"fromVariant of a huge unsigned", [&] { return Money::fromVariant(QVariant(qulonglong(1) << 63)); }},
        {"fromDouble(nan)", [&] { return Money::fromDouble(std::nan("")); }},
    };
    for (const Case &c : cases) {
        try {
            c.op();
            // Reached only when the operation returned a value. The loop goes on, so one failing
            // case does not hide the others.
            ADD_FAILURE() << c.what << " gave a value";
        } catch (const EPardexaError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("金额超出范围")) << c.what;
        }
    }
    // The edges themselves still work.
    EXPECT_EQ((highest - Money::fromRaw(1) + Money::fromRaw(1)).raw(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ((lowest + Money::fromRaw(1) - Money::fromRaw(1)).raw(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ((big + (-big)).raw(), 0);
    EXPECT_EQ((Money::fromInt(-3) * -3).raw(), 90000);
}

// An amount the formats print is an amount parse reads back: both keep to
// the amount range, the largest amount the database driver returns exactly.
// "99999999999999.9999" used to parse and then print as "100000000000000.00",
// which parse refused.
TEST(Money, FormatAndParseAgreeOnTheAmountRangeAtItsBoundaries)
{
    // The limit is 100000000000.0000, so its raw value is 10 to the 15th, well inside 64 bits.
    // That leaves room for limit * 10 in the table below.
    const int64_t limit = Money::maxAmount().raw();
    EXPECT_EQ(Money::maxAmount().toDecimalText(), QStringLiteral("100000000000.0000"));
    const QString formats[] = {QStringLiteral("#0"), QStringLiteral("#0.00"), QStringLiteral("#0.000"),
                               QStringLiteral("0.0000"), QStringLiteral("#,##0.00")};
    struct Case {
        int64_t raw;
        bool inRange;
    };
    // limit - 50 is 99999999999.9950. With two decimals it rounds up to 100000000000.00, the limit
    // itself, which must still print and parse.
    const Case cases[] = {
        {0, true},           {1, true},           {-1, true},          {limit, true},  {-limit, true},
        {limit - 1, true},   {-(limit - 1), true}, {limit - 50, true}, {limit + 1, false},
        {-(limit + 1), false}, {limit * 10, false}, {std::numeric_limits<int64_t>::max(), false},
        {std::numeric_limits<int64_t>::min(), false}, {999999999999999999, false},
    };
    for (const Case &c : cases) {
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.isWithinAmountRange(), c.inRange) << c.raw;
        // The exact text parses exactly when the amount is in range.
        const auto exact = Money::parse(m.toDecimalText());
        // toDecimalText also writes amounts outside the range, and parse is the one that refuses
        // them.
        EXPECT_EQ(exact.has_value(), c.inRange) << m.toDecimalText().toStdString();
        if (exact && c.inRange) {
            EXPECT_EQ(*exact, m);
        }
        for (const QString &format : formats) {
            if (!c.inRange) {
                // FormatMoney must throw rather than print a text that parse would not take back.
                EXPECT_THROW(FormatMoney(m, format), EPardexaError) << c.raw << " " << format.toStdString();
                continue;
            }
            const QString shown = FormatMoney(m, format);
            // parse refuses thousands commas, so those of "#,##0.00" are taken out first.
            const auto back = Money::parse(QString(shown).remove(QLatin1Char(',')));
            ASSERT_TRUE(back.has_value()) << shown.toStdString() << " printed with " << format.toStdString();
            // "#0.00" has 5 characters with the point at index 2, which gives 5 - 2 - 1 = 2
            // decimals. Without a point the result is meaningless, so the next check uses 0
            // instead.
            const int decimals = format.size() - format.indexOf(QLatin1Char('.')) - 1;
            EXPECT_EQ(*back, m.roundedTo(format.contains(QLatin1Char('.')) ? decimals : 0)) << shown.toStdString();
        }
    }
    // Texts at the edge, however many digits they are written with.
    struct Text {
        const char *text;
        bool ok;
    };
    // The value decides, not the number of digits: leading zeros do no harm, while 0.0001 above
    // the limit is refused.
    const Text texts[] = {
        {"100000000000", true},         {"-100000000000.0000", true}, {"100000000000.0001", false},
        {"99999999999.9999", true},     {"00000000000000000012.5", true}, {"100000000001", false},
        {"99999999999999.9999", false}, {"123456789012345", false},   {"922337203685477.5807", false},
        {"99999999999999999999999999999999999999999", false},
    };
    for (const Text &t : texts)
        EXPECT_EQ(Money::parse(QString::fromLatin1(t.text)).has_value(), t.ok) << t.text;
    // The largest amount rounds to itself whatever the decimals.
    EXPECT_EQ(FormatMoney(Money::fromRaw(limit - 1), QStringLiteral("#0.00")), QStringLiteral("100000000000.00"));
}

// A stored decimal is read as it is, whatever its size: the driver's exact
// text of a column holds what the database holds.
TEST(Money, TheDriversTextOfAStoredDecimalReadsBeyondTheAmountRange)
{
    // Text in a variant is bound by the 64-bit raw value and not by the amount range, so this
    // amount above maxAmount is read exactly.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("899999999999.9999"))).raw(), 8999999999999999LL);
    // The negative side reaches one step further than the positive: the raw value ends in 5808
    // here, but the highest one ends in 5807. The same digits without the minus sign must
    // therefore fail below.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("-922337203685477.5808"))).raw(),
              std::numeric_limits<int64_t>::min());
    try {
        Money::fromVariant(QVariant(QStringLiteral("922337203685477.5808")));
        ADD_FAILURE() << "beyond 64 bits";
    } catch (const EPardexaError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("金额超出范围"));
    }
    // Malformed text still raises an error; only the amount range is lifted for variants.
    EXPECT_THROW(Money::fromVariant(QVariant(QStringLiteral("12,5"))), EPardexaError);
}
