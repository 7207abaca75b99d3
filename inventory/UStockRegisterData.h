#pragma once
// What the consumables destruction register and the disinfection register
// read beside the writes of the data module: their query tab's rows, the
// supplier list of the destruction entry and the line ids of new entries.
// Neither register touches stock. No widget here.

#include "UPeriodQuery.h"

// The destruction register's query (FDQuery_ChaXun): its rows with the names
// of the operator, the supervisor and the supplier, by destruction day.
class TDestructionRegisterQuery
{
public:
    explicit TDestructionRegisterQuery(TMyDataModule &dm);
    // The period's days are bound as dates: the column holds days.
    TQueryRows Run(const TQueryPeriod &period, qint64 item);
    TPeriodQuery &Query() { return m_query; }

private:
    TPeriodQuery m_query;
};

// The disinfection register's query (FDQuery_ChaXun), with the operator's
// name, by the time of the disinfection.
class TDisinfectionRegisterQuery
{
public:
    explicit TDisinfectionRegisterQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period);
    TPeriodQuery &Query() { return m_query; }

private:
    TPeriodQuery m_query;
};

class TStockRegisterData
{
public:
    explicit TStockRegisterData(TMyDataModule &dm) : m_dm(dm) {}

    // The suppliers not disabled, by number: GONGHUOSHANGSN and MINGCHENG.
    TQueryRows ReadActiveSuppliers();
    // The id of a new entry of either register, drawn when the entry is
    // added to the entry list (database errors raise EPardexaError).
    qint64 NewRegisterLineId();

private:
    TMyDataModule &m_dm;
};
