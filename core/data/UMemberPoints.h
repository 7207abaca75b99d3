#pragma once
// The member-points refresh that charge documents run inside their own
// transaction (data code only).

#include "USqlKit.h"

// Recomputes the points of the patient's open membership inside the caller's
// transaction: the number of memberships refreshed, 0 for a patient who is
// no open member. A database error (another workstation refreshed the same
// member since this transaction began) raises.
int RefreshMemberPoints(WriteTransaction &tx, int aac001);
