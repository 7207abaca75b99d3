#pragma once
// Families, attachments and health monitoring.

#include <QtGlobal>

// The largest attachment the archive takes. Pictures and scans stay far
// below it; a file above it is refused before it is read into memory.
inline constexpr qint64 kAttachmentMaxBytes = qint64(20) * 1024 * 1024;
