#pragma once
// What every picker list shares: its rows (TQueryRows) and the longest
// search text it passes on.

#include "UQueryRows.h"

#include <QString>

// The longest search text a picker passes on; its search box takes no more.
inline constexpr int kPickerSearchTextMax = 50;
