#pragma once
// The program's log file: the warnings of its own logging categories
// ("pardexa.*", e.g. "pardexa.data": why a write was refused or failed)
// appended to a file beside the settings file, which is rotated at a size
// limit into .1 and .2 (three files in all), mode 0600. Every message still
// goes on to the handler installed before (standard error, the journal).

#include <QString>
#include <QtGlobal>

class TRotatingLog
{
public:
    static constexpr qint64 kDefaultLimitBytes = qint64(1) << 20;

    // Starts writing to `path`; a second call moves the log to the new path.
    static void Install(const QString &path, qint64 limitBytes = kDefaultLimitBytes);
    // Stops writing and puts the handler before back.
    static void Uninstall();
};
