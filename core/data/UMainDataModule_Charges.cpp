// Charge documents: writing, revocation, and the arrears of the patient's
// own share with their write-off and repayment.
#include "UMainDataModule.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <QSqlQuery>

namespace {

// a / b to the cent, halves away from zero (b > 0; both in 1/10000).
Money proportionToCents(__int128 numerator, __int128 denominator)
{
    const __int128 divisor = denominator * 100; // result in cents
    __int128 q = numerator / divisor;
    const __int128 r = numerator % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += numerator < 0 ? -1 : 1;
    return Money::fromRaw(int64_t(q * 100));
}

} // namespace

std::optional<TChargeAmounts> ChargeAmounts(const TShouFeiDanMingXiDic &lines, Money payerDue)
{
    TChargeAmounts a;
    for (const _TShouFeiDanJuMingXiTempRec &line : lines) {
        const Money quantity = Money::fromInt(line.SL);
        a.LIST_TOTAL += line.DJ_K1.multipliedBy(quantity).roundedToCents();
        a.DUE_TOTAL += line.DJ_K2.multipliedBy(quantity).roundedToCents();
    }
    const Money payer = payerDue.roundedToCents();
    if (payer.isNegative() || payer > a.DUE_TOTAL)
        return std::nullopt;
    a.XJ_A1K2 = payer;
    a.XJ_A2K2 = a.DUE_TOTAL - payer;
    if (a.DUE_TOTAL.isZero())
        a.XJ_A2K1 = a.LIST_TOTAL; // nothing is due: the list price is the patient's
    else
        a.XJ_A2K1 = proportionToCents(__int128(a.LIST_TOTAL.raw()) * a.XJ_A2K2.raw(), a.DUE_TOTAL.raw());
    a.XJ_A1K1 = a.LIST_TOTAL - a.XJ_A2K1;
    return a;
}
