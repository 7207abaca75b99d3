#pragma once
// The order list's one-click charge as a service of the data layer: the bill
// of an order prepared from its number alone, and that bill posted with the
// way of payment, the amount paid and the stock-out the list asks for; with
// the reads of an order's state, its charge lines and its charge document.
// The list asks its questions and shows the answers; everything it charges
// is read here. TMyDataModule forwards its order-charge reads here.

#include "UMainDataModule_Charges.h"
#include "UMoney.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class OneClickChargeData
{
public:
    explicit OneClickChargeData(TMyDataModule &dm);

    // The bill of the order: its charge lines and totals, the patient, the
    // ordering doctor and his department and the order's diagnosis, all as
    // stored now, read in one consistent picture (all of it also for an order
    // that is charged or pushed). Refusal says what stands in the way of
    // charging it (see TOrderBill). Database errors raise.
    TOrderBill PrepareOrderBill(qint64 yizhujilusn);
    // Posts the bill: no outside payer, the patient's due the whole total of
    // which he pays `paid` now by `method` (from his prepayment account for
    // "预付费抵扣"), the charging way "医嘱收费", and the stock-out of its drugs
    // and materials (type "医嘱划价出库") when asked for. The posting refuses a
    // bill that is not chargeable, and an order that was charged, pushed or
    // saved with other lines since the bill was prepared.
    ChargeOutcome PostOrderBill(TmyUserSecurityData &usd, const TOrderBill &bill, const QString &method, Money paid,
                                bool withStockOut);
    // The bill as the posting gets it.
    static ChargeRequest Request(const TOrderBill &bill, const QString &method, Money paid, bool withStockOut);

    // The order's flags as stored now (exists false for an unknown order).
    TOrderState ReadOrderState(qint64 yizhujilusn);
    // The operator's department, or -1 when he has none or is unknown.
    qint64 ReadOperatorDepartment(qint64 usersn);
    // The order's charged lines (self-provided ones are not charged), one per
    // catalogue item in the order's kind order: summed quantity, the exact
    // sums of quantity x price as the amounts, and their means to 1/10000 as
    // the unit prices. Line ids are left to the posting.
    QVector<ChargeBillLine> ReadOrderChargeLines(qint64 yizhujilusn);
    // The charge document of a charged order, with its age in days by the
    // database's clock; nothing for an uncharged one.
    std::optional<TOrderChargeRow> ReadOrderCharge(qint64 yizhujilusn);

    // The personal payment methods offered, in the order offered.
    static const QStringList &PaymentMethods();
    // What the list shows after "存盘失败…": the reason, and below a
    // shortage the short items one per line.
    static QString FailureReason(const ChargeOutcome &outcome);
    // Calendar days from the charge to now, both counted (1 on the day).
    static int DaysSinceCharge(const QDateTime &charged, const QDateTime &now);
    // Whether a charge that old may still be revoked under the limit.
    static bool WithinRevocationLimit(const TOrderChargeRow &charge, int limitDays);

private:
    TSqlKit &m_kit;
};
