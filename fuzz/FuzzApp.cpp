/*
 * Process-wide setup that runs once before the first input, plus the scratch folder and abort
 * helper the targets share.
 */
#include "FuzzApp.h"

#include "UjzqFunPack.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrOk; });
    return 0;
}

QString FuzzScratchFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

void FuzzFail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
