#pragma once
// Fills a clinic database with made-up doctor's orders for the benchmarks.

#include "UMainDataModule.h"
#include "USqlKit.h"

// Adds `orders` orders of `linesPerOrder` lines each for every patient given,
// spread over the past years, directly in one transaction. Returns their
// numbers, patient by patient, oldest first. Deterministic for a given seed.
QVector<qint64> GenerateOrders(TMyDataModule &dm, const QVector<qint64> &patients, int orders, int linesPerOrder,
                               quint32 seed = 20240506);

// One realistic order sheet of `count` lines: single drugs, infusion groups
// and herbs, with fresh line ids.
QVector<_YiZhuMingXiRec> MakeOrderLines(TMyDataModule &dm, int count, quint32 seed = 7);
