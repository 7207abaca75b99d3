#pragma once
// Fills a clinic database with a catalogue of made-up but plausible items for
// the benchmarks of the item searches.

#include "UMainDataModule.h"
#include "USqlKit.h"

// Adds `count` listed catalogue items in one transaction: names built from a
// drug or herb, a dosage form and a maker, with their pinyin initials as the
// search code, spread over the four stock classes.
// Deterministic for a given seed. Answers the new items' ids.
QVector<qint64> GenerateCatalogueItems(TMyDataModule &dm, int count, quint32 seed = 20261217);
