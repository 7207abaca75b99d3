#pragma once
// Prepayment accounts as a subject of the data layer: a patient's account
// (G_AE22_A1), the money paid into it (deposits and refunds, G_AE22_A2) and
// what is taken from it (deductions, G_AE22_A3). TMyDataModule forwards its
// prepayment operations here; their statements live in the .cpp only.

#include "UMainDataModule_Prepayment.h"
#include "UMoney.h"

#include <QString>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class PrepaymentData
{
public:
    explicit PrepaymentData(TMyDataModule &dm);

    // Each write answers False (-1, or 0 for a short balance) when it refused
    // or failed; the reason is then TMyDataModule::LastFailure().
    bool YuFuKuanZhangHu_KaiHu(int bingrensn, int usersn);
    bool YuFuKuanZhangHu_SuoDingHuoJieSuo(int bingrensn, bool bSuoDing);
    qint64 YuFuKuanZhangHu_KouYuFuFei(int bingrensn, int usersn, Money je, const QString &koukuanfangshi,
                                      const QString &bz, bool yunxutouzhi);
    bool YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(TmyUserSecurityData *usd, qint64 mingxijiluhao, bool bshanchujilu);
    bool YuFuKuanZhangHu_YuFuFeiJiaoKuan(int bingrensn, int usersn, Money je, const QString &jiaofeifangshi,
                                         const QString &bz);
    bool YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(int bingrensn, int usersn, qint64 mingxijiluhao);
    std::optional<TPrepaymentAccount> ReadPrepaymentAccount(int bingrensn);

private:
    TSqlKit &m_kit;
};

// The refusals of prepayment writes, in the words the desk shows.
extern const QString kPrepaymentRefused_NoPatient;
extern const QString kPrepaymentRefused_AccountExists;
extern const QString kPrepaymentRefused_NoAccount;
extern const QString kPrepaymentRefused_Locked;
extern const QString kPrepaymentRefused_NothingToDeduct;
extern const QString kPrepaymentRefused_BalanceShort;
extern const QString kPrepaymentRefused_NoDeduction;
extern const QString kPrepaymentRefused_NoDeposit;
