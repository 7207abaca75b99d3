#pragma once
// The dashboard's reminder board: what expires, what runs low, which special
// prices run, who still owes money, who is registered today and which
// follow-ups are due.

#include "UMoney.h"

// How far ahead the board looks for expiring batches, and how many days
// before and after today it counts follow-ups.
inline constexpr int kReminderExpiryDays = 30;
inline constexpr int kReminderFollowUpDays = 3;

// The six counts, in the order of the board's lines.
struct TReminderCounts {
    int KuCunDaoQi = 0;   // batches with stock left that expire within kReminderExpiryDays (or have expired)
    int KuCunDiLiang = 0; // unlocked stock items at or below their low-stock threshold
    int TeJiaHuoDong = 0; // special prices running now
    int QianFei = 0;      // charge documents in arrears
    Money QianFeiJinE;    // their arrears together
    int GuaHaoDan = 0;    // registration slips of today still waiting
    int SuiFang = 0;      // follow-ups booked from kReminderFollowUpDays before to as many after today
};
