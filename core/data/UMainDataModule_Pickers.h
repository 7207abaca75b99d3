#pragma once
// Record types of the picker lists, the picture viewer's attachments and the
// record-content presets.

#include "UQueryRows.h"

#include <QString>

// The longest search text a picker passes on; its search box takes no more.
inline constexpr int kPickerSearchTextMax = 50;
