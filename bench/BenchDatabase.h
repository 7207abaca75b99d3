#pragma once
// For benchmarks that run against one connected embedded database: linking
// pardexa_bench_database gives them a main() that builds the program folder
// from the template database, connects, and runs every registered benchmark.

#include "TestProgramFolder.h"

// The connected data module of the run.
TMyDataModule &BenchData();
