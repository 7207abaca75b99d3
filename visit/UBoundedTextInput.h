#pragma once
// A text asked for a column of known width: the input box's edit takes no
// more characters than the column holds, so an over-long text is stopped
// while it is typed rather than refused by the database afterwards.

#include <QString>
#include <optional>

// The text as typed (not trimmed), or nothing when the operator cancels.
std::optional<QString> AskBoundedText(const QString &prompt, const QString &initial, int maxLength);
