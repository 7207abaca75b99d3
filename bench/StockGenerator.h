#pragma once
// Fills a clinic database with a catalogue and its stock for the benchmarks.

#include "UMainDataModule.h"
#include "USqlKit.h"

// Adds `items` catalogue items of the four stock classes, each with
// `batchesPerItem` batches of 1 to 40 units expiring over about two and a
// half years, all on one stock-in document, and sets every item's stock
// total to the sum of its batches. Deterministic. Answers the new items' ids.
QVector<qint64> GenerateStock(TMyDataModule &dm, int items, int batchesPerItem);
