#pragma once
// What the stock documents' entry windows read beside the stock operations
// of the data module: the line ids and document numbers they draw, and an
// item's recent stock-ins. No widget here.

#include "UQueryRows.h"

class TMyDataModule;

class TStockDocumentData
{
public:
    explicit TStockDocumentData(TMyDataModule &dm) : m_dm(dm) {}

    // A new line id (it becomes the batch id of a stock-in line) and a new
    // document number; a failed read raises.
    qint64 NewLineId();
    qint64 NewDocumentNumber();
    // The item's last 20 stock-in lines, newest first, with their
    // document's time, type and supplier.
    TQueryRows ReadStockInHistory(qint64 mlsn);

private:
    TMyDataModule &m_dm;
};
