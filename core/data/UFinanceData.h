#pragma once
// The finance journal as a subject of the data layer: income (G_AE30) and
// expense (G_AE31) entries booked by hand, never changed or deleted; a
// wrong entry is voided in place, once. TMyDataModule forwards its journal
// operations here; their statements live in the .cpp only.

#include "UMoney.h"

#include <QDateTime>
#include <QString>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class FinanceData
{
public:
    explicit FinanceData(TMyDataModule &dm);

    // Booking answers the new entry number, or -1; voiding answers False for
    // an entry that is void already or not in that journal. The reason of a
    // refusal or failure is then TMyDataModule::LastFailure().
    qint64 CaiWuShouZhi_ShouRuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                        const QString &mingcheng, const QString &bzxx);
    bool CaiWuShouZhi_ShouRuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao);
    qint64 CaiWuShouZhi_ZhiChuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                        const QString &mingcheng, const QString &bzxx);
    bool CaiWuShouZhi_ZhiChuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao);

private:
    TSqlKit &m_kit;
};

// The refusals of journal writes, in the words the journal window shows.
extern const QString kFinanceRefused_NoDate;
extern const QString kFinanceRefused_NoEntry;
