#pragma once
// The line of a stock document as the stock print frames share it: the item
// it names.

#include "UMainDataModule_Stock.h"

class TReportTable;

// Appends a row to the document's line table and sets the item's values
// that the table declares: id, category, name, pack size, unit,
// manufacturer and dosage form, texts trimmed.
void AppendItemLine(TReportTable &lines, const TPrintItemColumns &item);
