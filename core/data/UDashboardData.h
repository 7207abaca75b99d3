#pragma once
// The dashboard's reminder counts as a subject of the data layer: six counts
// read from the batches, the catalogue, the special prices, the charge
// documents, the waiting slips and the follow-ups, each answered by an index.

#include "UMainDataModule_Dashboard.h"

class TMyDataModule;
class TSqlKit;

class DashboardData
{
public:
    explicit DashboardData(TMyDataModule &dm);

    // All six on the server's clock, in one read (one state of the database).
    // Database errors raise EPardexaError.
    TReminderCounts ReadReminderCounts();

private:
    TSqlKit &m_kit;
};
