#pragma once
// The one-click charge of an order from the patient's order list: the
// order's flags read afresh, its charge lines, and its charge document.

#include "UChargePosting.h"
#include "UMoney.h"

#include <QDateTime>
#include <QString>

// An order's flags as stored at this moment.
struct TOrderState {
    bool exists = false;
    bool SHOUFEIBIAOZHI = false; // charged
    bool SHIFOUDAIBAN = false;   // pushed to a backlog
    qint64 SHOUFEIDANJUHAO = -1;
    qint64 YIZHUZHESN = -1;
    // Neither charged nor pushed: the one state in which it may be charged.
    bool Chargeable() const { return exists && !SHOUFEIBIAOZHI && !SHIFOUDAIBAN; }
};

// The charge document of a charged order.
struct TOrderChargeRow {
    qint64 SHOUFEIDANJUHAO = -1;
    QString XM;
    QDateTime SHOUFEISHIJIAN;
    Money ZJE; // the document's total due (outside payer's and patient's)
};
