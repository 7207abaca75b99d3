// The one-click charge of an order: what the order list reads of an order
// and its charge document before it charges, prints or revokes.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UQueryRows.h"

#include <QSqlQuery>
#include <algorithm>
#include <climits>

namespace {

const QString kOrderState = QStringLiteral(
    "SELECT SHOUFEIBIAOZHI, SHIFOUDAIBAN, SHOUFEIDANJUHAO, YIZHUZHESN FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

const QString kOperatorDepartment = QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = :USERSN");

// The order's lines that are charged (self-provided ones are not), one per
// catalogue item: the summed quantity and the exact sums of quantity x price
// (the mean unit prices are taken from these, rounded, in the program).
// Sums are read as text: the driver would pass them through double.
const QString kChargeLines = QStringLiteral(
    "SELECT A.MLSN, MAX(A.MC), MAX(A.GG), MAX(A.DW), SUM(A.YONGLIANG * A.PINDU * A.TIANSHU), "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K1), 0) AS VARCHAR(32)), "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2), 0) AS VARCHAR(32)), "
    "MAX(B.LB_3MDLB), MAX(A.YPSFJY), MAX(A.YBLB) "
    "FROM G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
    "WHERE (NOT A.SHIFOUZIBEI) AND A.YIZHUJILUSN = :YIZHUJILUSN "
    "GROUP BY A.MLSN ORDER BY MIN(A.FENLEI), MIN(A.ZUNEIPAIXUHAO)");

const QString kOrderCharge = QStringLiteral(
    "SELECT A.SHOUFEIDANJUHAO, B.XM, B.SHOUFEISHIJIAN, CAST(B.XJ_A1K2 + B.XJ_A2K2 AS VARCHAR(32)) "
    "FROM G_YIZHU_A1 A INNER JOIN G_AE23_A1 B ON A.SHOUFEIDANJUHAO = B.SHOUFEIDANJUHAO "
    "WHERE A.SHOUFEIBIAOZHI AND A.YIZHUJILUSN = :YIZHUJILUSN");

// amount / quantity to 1/10000, halves away from zero (quantity > 0).
Money meanPrice(Money amount, qint64 quantity)
{
    const int64_t raw = amount.raw();
    int64_t q = raw / quantity;
    const int64_t r = raw % quantity;
    if ((r < 0 ? -r : r) * 2 >= quantity)
        q += raw < 0 ? -1 : 1;
    return Money::fromRaw(q);
}

} // namespace

TOrderState TMyDataModule::ReadOrderState(qint64 yizhujilusn)
{
    TOrderState s;
    QSqlQuery q = Kit().OpenQuery(kOrderState, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    if (FetchNext(q)) {
        s.exists = true;
        s.SHOUFEIBIAOZHI = q.value(0).toBool();
        s.SHIFOUDAIBAN = q.value(1).toBool();
        s.SHOUFEIDANJUHAO = q.value(2).isNull() ? -1 : q.value(2).toLongLong();
        s.YIZHUZHESN = q.value(3).toLongLong();
    }
    q.finish();
    return s;
}

qint64 TMyDataModule::ReadOperatorDepartment(qint64 usersn)
{
    QSqlQuery q = Kit().OpenQuery(kOperatorDepartment, {{QStringLiteral("USERSN"), usersn}});
    const qint64 dept = FetchNext(q) && !q.value(0).isNull() ? q.value(0).toLongLong() : -1;
    q.finish();
    return dept;
}

QVector<ChargeBillLine> TMyDataModule::ReadOrderChargeLines(qint64 yizhujilusn)
{
    QVector<ChargeBillLine> lines;
    QSqlQuery q = Kit().OpenQuery(kChargeLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    while (FetchNext(q)) {
        ChargeBillLine l;
        l.MLSN = q.value(0).toLongLong();
        l.MC = q.value(1).toString().trimmed();
        l.GG = q.value(2).toString().trimmed();
        l.DW = q.value(3).toString().trimmed();
        const qint64 quantity = q.value(4).toLongLong();
        l.SL = int(std::clamp<qint64>(quantity, INT_MIN, INT_MAX));
        l.JE_K1 = Money::fromVariant(q.value(5));
        l.JE_K2 = Money::fromVariant(q.value(6));
        // A line of no quantity has no mean; its amounts say what it costs.
        if (quantity > 0) {
            l.DJ_K1 = meanPrice(*l.JE_K1, quantity);
            l.DJ_K2 = meanPrice(*l.JE_K2, quantity);
        }
        l.LB_3MDLB = q.value(7).toString().trimmed();
        l.YPSFJY = q.value(8).toBool();
        l.YBLB = q.value(9).toString().trimmed();
        lines.append(l);
    }
    q.finish();
    return lines;
}

std::optional<TOrderChargeRow> TMyDataModule::ReadOrderCharge(qint64 yizhujilusn)
{
    std::optional<TOrderChargeRow> row;
    QSqlQuery q = Kit().OpenQuery(kOrderCharge, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    if (FetchNext(q)) {
        TOrderChargeRow r;
        r.SHOUFEIDANJUHAO = q.value(0).toLongLong();
        r.XM = q.value(1).toString();
        r.SHOUFEISHIJIAN = q.value(2).toDateTime();
        r.ZJE = Money::fromVariant(q.value(3));
        row = r;
    }
    q.finish();
    return row;
}
