/*
 * Puts a handler of its own into Qt's message chain: warnings and worse from the program's
 * categories are appended to the log, then the message is passed to the handler that was there
 * before. Install and Uninstall switch this through one shared state guarded by its mutex. The
 * file is opened and closed for each line, so a rotation has no open descriptor to replace.
 */
#include "URotatingLog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TLogState {
    QMutex mutex;
    QString path;
    qint64 limit = TRotatingLog::kDefaultLimitBytes;
    bool installed = false;
    QtMessageHandler previous = nullptr;
};

TLogState &state()
{
    static TLogState s;
    return s;
}

bool ownCategory(const char *category)
{
    // The eight characters include the dot, so a category named just "pardexa" does not match.
    return category && qstrncmp(category, "pardexa.", 8) == 0;
}

void rotate(const QString &path)
{
    // path.1 -> path.2, path -> path.1: at most three files.
    const QByteArray base = QFile::encodeName(path);
    // The .1 file must move first, or the current log would overwrite it; the rename drops the old
    // .2.
    const QByteArray first = base + ".1", second = base + ".2";
    ::rename(first.constData(), second.constData());
    ::rename(base.constData(), first.constData());
}

void append(const QString &path, qint64 limit, const QByteArray &line)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Rotates before the line would cross the limit: at 1048576, a file of 1048500 bytes and a
    // line of 100 rotate. An empty file takes even an overlong line.
    if (::stat(name.constData(), &st) == 0 && st.st_size > 0 && st.st_size + line.size() > limit)
        rotate(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // a log that cannot be written must not stop the program
    ::fchmod(fd, 0600);
    qint64 written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    TLogState &s = state();
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&s.mutex);
        previous = s.previous;
        if (s.installed && type != QtDebugMsg && type != QtInfoMsg && ownCategory(context.category)) {
            const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
                + context.category + ": " + message.toUtf8().replace('\n', ' ') + '\n';
            append(s.path, s.limit, line);
        }
    }
    // Called after the lock is released: the mutex is not recursive, so a message logged by that
    // handler would otherwise block on it.
    if (previous)
        previous(type, context, message);
}

} // namespace

void TRotatingLog::Install(const QString &path, qint64 limitBytes)
{
    TLogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.limit = limitBytes > 0 ? limitBytes : kDefaultLimitBytes;
    // The new path and limit are already in place. Installing the handler again would make it its
    // own predecessor and have it call itself without end.
    if (s.installed)
        return;
    s.installed = true;
    lock.unlock();
    const QtMessageHandler previous = qInstallMessageHandler(&handle);
    lock.relock();
    s.previous = previous;
}

void TRotatingLog::Uninstall()
{
    TLogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.installed)
        return;
    s.installed = false;
    const QtMessageHandler previous = s.previous;
    s.previous = nullptr;
    lock.unlock();
    qInstallMessageHandler(previous);
}
