#include "UMediaModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

QString &chosenFile()
{
    static QString file;
    return file;
}

} // namespace

QString MediaModule::File()
{
    return chosenFile().isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/libpardexa_media.so")
                                  : chosenFile();
}

void MediaModule::SetFile(const QString &file)
{
    chosenFile() = file;
}

QFunctionPointer MediaModule::Resolve(const char *symbol)
{
    // Only the program's own module is loaded: the file of that name beside
    // the program. A library once loaded stays loaded.
    QLibrary module(File());
    const QFunctionPointer entry = module.resolve(symbol);
    if (!entry)
        qWarning("media module unavailable: %s", qPrintable(module.errorString()));
    return entry;
}
