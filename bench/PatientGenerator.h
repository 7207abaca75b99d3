#pragma once
// Fills a clinic database with made-up patients for the benchmarks.

#include "UMainDataModule.h"
#include "USqlKit.h"

// Adds `count` patient archives (with their portrait rows) in one transaction,
// with names and their pinyin initials, sexes, birth dates, addresses and
// last-visit times spread over realistic ranges. Deterministic for a given seed.
void GeneratePatients(TMyDataModule &dm, int count, quint32 seed = 20261217);
