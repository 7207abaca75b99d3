#pragma once
// Unit prices worked out from a list price: a percentage of it (discounts,
// member prices) or its share of a whole amount. A unit price keeps three
// decimals, rounded half away from zero, so that the order sheet and the
// charging desk price the same item the same way.

#include "UMoney.h"

// price x part / whole to three decimals; whole must not be 0.
Money ProportionalPrice(Money price, Money part, Money whole);
