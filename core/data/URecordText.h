#pragma once
// The read-only text of one outpatient record: what the record list shows
// beside its grid and what the record and order writing windows show of the
// patient's earlier records. Written once here for every window that shows it.

#include "UMainDataModule_Records.h"

#include <QString>

// The record laid out for reading: its number, kind and visit, the doctor
// with the times and outcome, the vital signs that were taken, then one
// labelled line per section in the order of a Western or a Chinese-medicine
// record. Lines end in CR LF; the last line has none. The list layout
// (bListLayout) adds the onset date and gives blood sugar two decimals; the
// side-panel layout leaves the onset out and gives blood sugar one decimal.
//
// A vital sign that was not taken (stored -1, or NULL read as -1) is left
// out rather than shown as a measurement; a blood pressure with one value
// shows that value alone.
QString FormatMenZhenRiZhiText(const TPatientRecordRow &row, bool bListLayout);
