#include "UPriceRules.h"

#include "UPardexaError.h"

#include <limits>

Money ProportionalPrice(Money price, Money part, Money whole)
{
    if (whole.isZero())
        throw EPardexaError(QStringLiteral("ProportionalPrice: whole is 0"));
    // The raw result is price.raw x part.raw / whole.raw; rounding it to
    // 1/1000 divides by ten times the whole.
    const __int128 numerator = __int128(price.raw()) * part.raw();
    const __int128 d = __int128(whole.raw()) * 10;
    __int128 q = numerator / d;
    const __int128 r = numerator % d;
    if ((r < 0 ? -r : r) * 2 >= (d < 0 ? -d : d))
        q += ((numerator < 0) != (d < 0)) ? -1 : 1;
    const __int128 raw = q * 10;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        Money::throwOutOfRange();
    return Money::fromRaw(int64_t(raw));
}
