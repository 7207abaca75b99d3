#pragma once
// The statements of the charge-document query: the posted documents of a
// period with their dues, discounts and arrears, their lines, the sums per
// catalogue item and per catalogue class, one document's lines, and the
// operators the window offers as cashier and doctor. Every condition is a
// picked key (its digits) or a bound value. No widget here.

#include "UMoney.h"
#include "UPeriodQuery.h"
#include "UQueryRows.h"

// The conditions of the document and line views; a key applies above 0, a
// text when not empty ("(全部)" is passed as empty).
struct TChargeConditions {
    qint64 Patient = -1;
    qint64 Cashier = -1;
    qint64 Doctor = -1;
    qint64 Item = -1;    // the line view and the item summary only
    QString StockOut;    // YAOPINCAILIAOCHUKU, the document view only
    QString PersonalPay; // FUKUAN_A2, the document view only
    QString ThirdParty;  // FUKUAN_A1, the document view only
};

// The posted documents of a period, newest first, with GERENQIANFEIJINE
// (personal arrears), ZJE (total due) and YHJE (discount given), the doctor,
// cashier and department names.
class TChargeDocumentQuery : public TPeriodQuery
{
public:
    explicit TChargeDocumentQuery(TMyDataModule &dm);
    // Conditions in this order: patient, stock handling, cashier, doctor,
    // personal payment, third-party payer.
    TQueryRows Run(const TQueryPeriod &period, const TChargeConditions &c);
    // The lines of one document by line number, with XJJE and the item's
    // catalogue class.
    TQueryRows Lines(qint64 shoufeidanjuhao);
};

// Revoked documents (the history copies) of a period of revocation times,
// latest revocation first: the document view's columns with CHEXIAOSHIJIAN,
// CHEXIAOZHESN, CHEXIAOBEIZHUXINXI and CHEXIAOZHEMINGCHNEG (who revoked).
class TRevokedChargeDocumentQuery : public TPeriodQuery
{
public:
    explicit TRevokedChargeDocumentQuery(TMyDataModule &dm);
    // Conditions in this order: patient, cashier, revoker.
    TQueryRows Run(const TQueryPeriod &period, qint64 patient, qint64 cashier, qint64 revoker);
    // The lines of one revoked document by line number, with XJJE.
    TQueryRows Lines(qint64 shoufeidanjuhao);
};

// The document lines of a period, with YHJE and XJJE per line, by class,
// item and charge kind.
class TChargeLineQuery : public TPeriodQuery
{
public:
    explicit TChargeLineQuery(TMyDataModule &dm);
    // Conditions in this order: patient, cashier, doctor, item.
    TQueryRows Run(const TQueryPeriod &period, const TChargeConditions &c);
};

// Per catalogue item over the lines of a period: KDCS lines, SL quantity,
// PJSJ plain average of the line prices, HJJE amount; by class and name.
class TChargeItemSummaryQuery : public TPeriodQuery
{
public:
    explicit TChargeItemSummaryQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TChargeConditions &c);
};

// Per catalogue class over the lines of a period: HJJE amount. Lines whose
// item is missing from the catalogue form one group with an empty class.
class TChargeClassSummaryQuery : public TPeriodQuery
{
public:
    explicit TChargeClassSummaryQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TChargeConditions &c);
};

// The footer of the document view: the count and the five sums over the
// rows shown.
struct TChargeDocumentTotals {
    int Count = 0;
    Money Discount;   // YHJE
    Money Due;        // ZJE
    Money ThirdParty; // XJ_A1K2
    Money Personal;   // XJ_A2K2
    Money Arrears;    // GERENQIANFEIJINE
};

// The operators offered as cashier and doctor: every unlocked operator, by
// department and name, USERSN and MC_A0 ("name  [department]").
TQueryRows ChargeQueryOperators(TMyDataModule &dm);
