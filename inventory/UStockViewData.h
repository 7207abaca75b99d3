#pragma once
// What the stock views read: the current stock by batch and by item, the
// batches that expire, the items that run low, the purchase plan and the
// stock movement of a period. They read only. Each query keeps its text as
// written and takes the window's conditions as arguments (the period query
// kit); the plan and the movement are put together here from their grouped
// reads, so the windows only show rows. No widget here.

#include "UMoney.h"
#include "UPeriodQuery.h"

#include <QDateTime>
#include <QString>

// The conditions of a current-stock view: at most one of item and class.
struct TStockConditions {
    qint64 Item = -1;     // a picked item (Tag), -1: all
    QString StockClass;   // a chosen class, empty: "(全部)"
    qint64 Supplier = -1; // a picked supplier (Tag), -1: all
};

// The current stock (FDQuery_MingXi and FDQuery_HuiZong): what the batches
// hold, a batch counting while its remainder is above 0. Its value is always
// the batch's own selling price times its remainder.
class TCurrentStockQueries
{
public:
    explicit TCurrentStockQueries(TMyDataModule &dm);

    // Every batch with a remainder, with its stock-in document, the person
    // who received it, the supplier and the item's class, producer and form.
    TQueryRows Detail(const TStockConditions &c);
    // The remainder per item, summed over its batches (of the supplier's
    // stock-in documents only, when one is picked), with its value.
    TQueryRows Summary(const TStockConditions &c);

    TPeriodQuery &DetailQuery() { return m_detail; }   // m_SQLString_MX
    TPeriodQuery &SummaryQuery() { return m_summary; } // m_SQLString_HZ

private:
    TPeriodQuery m_detail;
    TPeriodQuery m_summary;
};

// The batches with a remainder that expire within a number of days or have
// expired (FDQuery_MingXi of the expiry reminder), with SHENGYUTIANSHU, the
// days from now to the expiry date (negative once expired).
class TExpiryReminderQuery
{
public:
    explicit TExpiryReminderQuery(TMyDataModule &dm);
    TQueryRows Run(int days, qint64 item);
    TPeriodQuery &Query() { return m_query; }

    // How the days are shown: "余%d天" above 0, "过期%d天" otherwise (also
    // for 0, the expiry day itself).
    static QString DaysText(int shengyutianshu);

private:
    TPeriodQuery m_query;
};

// The items of the stock classes, not locked, whose stock on hand (KCSL) is
// at or below their low-stock threshold, a threshold being set (above 0).
class TLowStockQuery
{
public:
    explicit TLowStockQuery(TMyDataModule &dm);
    TQueryRows Run(qint64 item, const QString &stockClass);
    TPeriodQuery &Query() { return m_query; }

private:
    TPeriodQuery m_query;
};

// A period of whole months counted back from the database server's time, a
// month being 720 hours: from the start of the day that lies months × 720
// hours before `now` to the end of `now`'s day.
TQueryPeriod MonthsBack(const QDateTime &now, int months);

// The purchase plan: the items of the stock classes, not locked, at or below
// their low-stock threshold, that were received or issued within the
// activity months, each with its stock, its prices and what the reference
// months saw of it (FDMemTable_JinHuoJiHua).
class TPurchasePlanData
{
public:
    explicit TPurchasePlanData(TMyDataModule &dm);

    // The plan by the database server's clock, one row per candidate with the
    // fields MLSN, MC, GG, DW, LB_3MDLB, JX, SCDWDZ, YPSFJY,
    // SHENGYUSHULIANG, DJ_JJ, DJ_SJ, JJ_MAX, JJ_MIN, JJ_AVG (the plain
    // average of the period's stock-in lines), HeJiJinHuoLiang and
    // HeJiChuKuLiang; the figures of an item without movement in the
    // reference months are 0. Database errors raise EPardexaError.
    TQueryRows Build(int activityMonths, int referenceMonths);

    TPeriodQuery &Candidates() { return m_candidates; } // FDQuery_ML
    TPeriodQuery &StockIn() { return m_stockIn; }       // FDQuery_RuKu
    TPeriodQuery &StockOut() { return m_stockOut; }     // FDQuery_ChuKu

private:
    TMyDataModule &m_dm;
    TPeriodQuery m_candidates;
    TPeriodQuery m_stockIn;
    TPeriodQuery m_stockOut;
};

// The stock movement of a period worked out from the stock-in and stock-out
// documents (FDMemTable_JG): per item not locked, the opening quantity, what
// came in and went out in the period with average prices and values, and the
// closing quantity. Items without opening quantity and without movement in
// the period are left out.
class TStockMovementData
{
public:
    explicit TStockMovementData(TMyDataModule &dm);

    // The rows with the fields MLSN, LB_3MDLB, MC, GG, DW, YBLB, JX, JSM,
    // SCDWDZ, YPSFJY, YPSFCFY, QICHU_SL, QIJIAN_R_SL, QIJIAN_R_JJ_AVG,
    // QIJIAN_R_JINE, QIJIAN_C_SL, QIJIAN_C_SJ_AVG, QIJIAN_C_JINE and
    // QIMO_SL, all five reads seeing one state of the database. Database
    // errors raise EPardexaError.
    TQueryRows Run(const TQueryPeriod &period);

    TPeriodQuery &InPeriod() { return m_inPeriod; }
    TPeriodQuery &InBefore() { return m_inBefore; }
    TPeriodQuery &OutPeriod() { return m_outPeriod; }
    TPeriodQuery &OutBefore() { return m_outBefore; }
    TPeriodQuery &Catalogue() { return m_catalogue; }

private:
    TMyDataModule &m_dm;
    TPeriodQuery m_inPeriod;      // FDQuery_1_RUKUHUIZONG
    TPeriodQuery m_inBefore;      // FDQuery_0_RUKUHUIZONG
    TPeriodQuery m_outPeriod;     // FDQuery_1_CHUKUHUIZONG
    TPeriodQuery m_outBefore;     // FDQuery_0_CHUKUHUIZONG
    TPeriodQuery m_catalogue;     // FDQuery_3ML
};

// The plain average of a sum over a number of lines, to 1/10000, half away
// from zero; 0 for no lines.
Money AverageOf(Money sum, qint64 lines);
