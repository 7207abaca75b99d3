#pragma once
// What the stock documents' entry windows read beside the stock operations
// of the data module: the line ids and document numbers they draw, and an
// item's recent stock-ins. No widget here.

#include "UPeriodQuery.h"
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

// The conditions of the stock-in queries: at most one of item and class.
struct TStockInConditions {
    qint64 Item = -1;     // a picked item (Tag), -1: all
    QString StockClass;   // a chosen class, empty: "(全部)"
    QString Type;         // a chosen stock-in type, empty: "(全部)"
    qint64 Supplier = -1; // a picked supplier (Tag), -1: all
};

// The posted stock-in lines of a period totalled per item
// (FDQuery_RUKUHUIZONG): received quantity, amount at cost and the lowest
// and highest cost price paid. Item, type and supplier choose lines before
// they are totalled (!TIAOJIAN1); the class chooses whole items after.
class TStockInSummaryQuery
{
public:
    explicit TStockInSummaryQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TStockInConditions &c);
    TPeriodQuery &Query() { return m_query; } // m_SQLString

private:
    TPeriodQuery m_query;
};

// The posted stock-in lines of a period (FDQuery_RUKUMINGXI), each with its
// document, the operator's and supplier's names and the item's class,
// producer and form; RKXJ is the line's quantity received x cost price.
class TStockInDetailQuery
{
public:
    explicit TStockInDetailQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TStockInConditions &c);
    TPeriodQuery &Query() { return m_query; } // m_SQLString

private:
    TPeriodQuery m_query;
};
