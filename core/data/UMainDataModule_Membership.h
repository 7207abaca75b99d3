#pragma once
// Membership: what member pricing needs besides the data operations.

#include "UMoney.h"

// A member's unit price: the list price times the member type's percentage
// (SHOUFEIBILI, three decimals, carried in the fixed-point type) over 100, to
// three decimals, halves away from zero. A percentage of 100 (a non-member)
// gives the list price itself.
Money MemberUnitPrice(Money listPrice, Money shoufeibili);
