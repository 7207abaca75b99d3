/*
 * Starts the application, opens the database and runs the benchmarks; g_folder is set just before
 * the connection opens, so BenchData() must not be called earlier.
 */
#include "BenchDatabase.h"

#include "UPardexaApplication.h"

#include <benchmark/benchmark.h>

namespace {
TestProgramFolder *g_folder = nullptr;
}

TMyDataModule &BenchData()
{
    return g_folder->Data();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TPardexaApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TestProgramFolder folder;
    g_folder = &folder;
    folder.Data().FDConnection_MainFireBird.Open();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
