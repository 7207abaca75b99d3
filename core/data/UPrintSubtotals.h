#pragma once
// The subtotals that the prescription and the charge slip print, read in
// one statement for the priced lines of one order or one charge document
// (data code only).

#include "UMainDataModule_Print.h"
#include "USqlKit.h"

// The statement of the five subtotals: `lineAmount` is the amount of one
// line of the table A, `linesOfOne` names A, joined with the catalogue as B
// on A.MLSN, and the condition that keeps the lines of the one order or
// document given by :KEY. Both are the program's own texts.
QString PrintSubtotalsStatement(const QString &lineAmount, const QString &linesOfOne);
// Reads them (0 for a subtotal without lines).
TPrintSubtotals ReadPrintSubtotals(TSqlKit &kit, const QString &statement, qint64 key);
