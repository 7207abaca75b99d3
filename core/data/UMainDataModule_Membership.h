#pragma once
// Membership: what member pricing needs besides the data operations.

#include "UMoney.h"

class WriteTransaction;

// A member's unit price: the list price times the member type's percentage
// (SHOUFEIBILI, three decimals, carried in the fixed-point type) over 100, to
// three decimals, halves away from zero. A percentage of 100 (a non-member)
// gives the list price itself.
Money MemberUnitPrice(Money listPrice, Money shoufeibili);

// Recomputes the points of the patient's open membership inside the caller's
// transaction: the number of memberships refreshed, 0 for a patient who is
// no open member. A database error (another workstation refreshed the same
// member since this transaction began) raises.
int RefreshMemberPoints(WriteTransaction &tx, int aac001);
