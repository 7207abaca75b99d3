#pragma once
// The five subtotals a prescription and a charge slip print (see
// TPrintSubtotals), summed by the database in one pass over a document's
// lines and handed over as text, so that they reach the paper exactly as
// stored, however large. Internal to core/data.

#include "UMainDataModule_Print.h"
#include "USqlKit.h"

#include <QString>

// The statement of the subtotals: lineAmount is the amount of one line of
// the lines' table A; linesAndCondition names that table as A with the
// catalogue joined as B, and the document's condition with its key bound.
// The drug subtotals count only items still in the catalogue under one of
// the three drug classes; the insurance subtotals take the class stored on
// the line, and "other" includes the lines without one, so that the
// insurance subtotals add up to all lines.
QString PrintSubtotalsStatement(const QString &lineAmount, const QString &linesAndCondition);

// The subtotals of one document, its number bound as keyName.
TPrintSubtotals ReadPrintSubtotals(TSqlKit &kit, const QString &statement, const QString &keyName, qint64 key);
