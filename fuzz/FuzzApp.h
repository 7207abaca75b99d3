#pragma once
// What every fuzz target shares. Its LLVMFuzzerInitialize (FuzzApp.cpp) sets
// up the offscreen platform and an application object (fonts, pictures and
// the grid models need one), and answers message boxes without a window.

#include <QString>

// A folder of this run for files the targets write.
QString FuzzScratchFolder();

// Stops the run as a crash: a result that breaks what the routine promises.
[[noreturn]] void FuzzFail(const char *what);
