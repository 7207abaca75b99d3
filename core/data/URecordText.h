#pragma once
// The text of an earlier outpatient record as the record writing window and
// the order writing window show it beside the one being written.

#include "UMainDataModule_Records.h"

#include <QString>

// The record laid out for reading: its number, kind and visit, the doctor,
// time and outcome, the measured values that were taken, then one labelled
// line per text field in the order of a Chinese-medicine or a Western record.
QString EarlierRecordText(const _MenZhenRiZhiRec &record, const QString &writerName);
