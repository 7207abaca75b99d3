#pragma once
// Record types of the picker lists, the picture viewer's attachments and the
// record-content presets.

#include "UQueryRows.h"

#include <QByteArray>
#include <QString>

// The longest search text a picker passes on; its search box takes no more.
inline constexpr int kPickerSearchTextMax = 50;

// A print template marked as its category's preferred one.
struct TPreferredPrintTemplate {
    QByteArray MUBANNEIRONG;
    QString ZHIDINGDAYINJI; // as stored (may be empty or carry blanks)
};
