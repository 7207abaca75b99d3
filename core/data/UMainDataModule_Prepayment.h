#pragma once
// Prepayment accounts: the record types of the account operations.

#include "UMoney.h"

#include <QDateTime>

// A patient's prepayment account as it stands: the totals paid in and
// deducted, recomputed from the rows that are not void after every change.
struct TPrepaymentAccount {
    int BINGRENSN = -1;
    Money XJ_K1;  // total paid in (refunds count negative)
    Money XJ_K2;  // total deducted
    bool ISLOCKED = false;
    QDateTime CHUANGJIANSHIJIAN;
    int USERSN = -1;

    Money Balance() const { return XJ_K1 - XJ_K2; }
};
