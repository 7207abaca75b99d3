#pragma once
// Fills a clinic database with what the dashboard's reminder board counts,
// beside the patients and the stock of the other generators.

#include "UMainDataModule.h"
#include "USqlKit.h"

// Adds `chargeDocuments` charge documents of the given patients (one in 25
// still owes part of its amount), 3,000 waiting registration slips over two
// months around today, 20,000 follow-ups over two years around today, a
// special price on one item in 40 (half of them running now), and a low-stock
// threshold on one item in 5 of the given catalogue. Deterministic.
void GenerateReminderData(TMyDataModule &dm, int chargeDocuments, qint64 firstPatient, int patients,
                          const QVector<qint64> &items);
