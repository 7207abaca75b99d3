#pragma once
// The order list's one-click charge and its revocation without their
// dialogs: the bill an order makes, the failure text the list shows, the
// day limit of a revocation and the dose count of a decoction card.
// Widget-free.

#include "UChargePosting.h"
#include "UGloDefinition.h"
#include "UMainDataModule_Orders.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

class OrderCharging
{
public:
    // The personal payment methods offered, in the order offered.
    static const QStringList &PaymentMethods();
    // The bill of an order as the order list posts it: the order's charge
    // lines, no outside payer, the patient's due the whole total and paid
    // `paid` of it, the ordering doctor and his department, the charging way
    // "医嘱收费", and a stock-out of type "医嘱划价出库" when asked for.
    static ChargeRequest Request(const TOrderListRow &order, const TPatientData &patient, qint64 department,
                                 const QVector<ChargeBillLine> &lines, const QString &method, Money paid,
                                 bool withStockOut);
    // What the list shows after "存盘失败…": the reason, and below a
    // shortage the short items one per line.
    static QString FailureReason(const ChargeOutcome &outcome);
    // Calendar days from the charge to now, both counted (1 on the day).
    static int DaysSinceCharge(const QDateTime &charged, const QDateTime &now);
    // Whether a charge that old may still be revoked under the limit.
    static bool WithinRevocationLimit(const QDateTime &charged, const QDateTime &now, int limitDays);
    // The doses of the order's herbal prescription as the prescription prints
    // them ("中药共取 %d 副"): the days of its herb lines, 0 without herbs.
    // The lines in the order the order sheet keeps them.
    static int HerbDoseCount(const QVector<_YiZhuMingXiRec> &lines);
};
