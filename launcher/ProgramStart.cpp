#include "ProgramStart.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramStart {

namespace {

QByteArray folderPart(const QByteArray &path)
{
    const int lastSeparator = path.lastIndexOf('/');
    return lastSeparator < 0 ? QByteArray() : path.left(lastSeparator + 1);
}

// A symbolic link counts when its target exists; a folder of that name does
// not count, since it could never be started.
bool mainProgramExists(const QByteArray &path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace

QByteArray programFolder(const QByteArray &argumentZero, const QByteArray &realExecutablePath)
{
    const QByteArray given = folderPart(argumentZero);
    if (!given.isEmpty())
        return given;
    return folderPart(realExecutablePath);
}

QByteArray realExecutablePath()
{
    QByteArray buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return QByteArray();
        // readlink does not say whether it cut the name short; a full buffer
        // may mean it did.
        if (length < buffer.size()) {
            buffer.truncate(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

QByteArray libraryPathValue(const QByteArray &programFolder, const QByteArray &previousValue)
{
    QByteArray value = programFolder + LibraryFolderName + '/';
    if (!previousValue.isEmpty())
        value += ':' + previousValue;
    return value;
}

Outcome startMainProgram(const QByteArray &argumentZero)
{
    const QByteArray folder = programFolder(argumentZero, realExecutablePath());
    // Without a folder the only candidate left would be a "pardexa" relative
    // to the working directory, which is exactly what must not be started.
    if (folder.isEmpty())
        return Outcome::MainProgramMissing;

    const char *previous = std::getenv("LD_LIBRARY_PATH");
    const QByteArray libraryPath = libraryPathValue(folder, previous ? QByteArray(previous) : QByteArray());
    ::setenv("LD_LIBRARY_PATH", libraryPath.constData(), 1);

    const QByteArray mainProgram = folder + MainProgramName;
    if (!mainProgramExists(mainProgram))
        return Outcome::MainProgramMissing;

    ::execl(mainProgram.constData(), mainProgram.constData(), static_cast<char *>(nullptr));
    return Outcome::MainProgramNotStartable;
}

} // namespace ProgramStart
