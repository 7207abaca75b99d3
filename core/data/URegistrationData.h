#pragma once
// Registration slips as a subject of the data layer: the operations of the
// registration desk and the consulting rooms on G_GUAHAO_A1 (waiting slips)
// and G_GUAHAO_A2 (accepted and returned slips). TMyDataModule forwards its
// registration operations here; their statements live in the .cpp only.

#include "UMainDataModule_Registration.h"

#include <QString>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class RegistrationData
{
public:
    explicit RegistrationData(TMyDataModule &dm);

    // Each write answers False when it refused or failed; the reason is then
    // TMyDataModule::LastFailure().
    bool GuaHaoDan_DengJi(int danjuhao, TmyUserSecurityData *usd, const _TGuaHaoDanDengJiRec &ghRec);
    bool GuaHaoDan_QueRenJieZhen(int danjuhao, TmyUserSecurityData *usd);
    bool GuaHaoDan_CheXiaoJieZhen(int danjuhao);
    bool GuaHaoDan_TuiHaoTuiFei(int danjuhao, TmyUserSecurityData *usd, const QString &bzxx);
    bool GuaHaoDan_ZengJiaDaYinCiShu(int danjuhao, TmyUserSecurityData *usd);
    QString RegistrationSlipPrefix(int danjuhao);
    qint64 NewRegistrationSlipNumber();

private:
    TSqlKit &m_kit;
};

// The refusals of registration writes, in the words the desk shows.
extern const QString kRegistrationRefused_SlipValues;
extern const QString kRegistrationRefused_NoPatient;
extern const QString kRegistrationRefused_DayBusy;
extern const QString kRegistrationRefused_NoOperator;
extern const QString kRegistrationRefused_NotAddressee;
extern const QString kRegistrationRefused_NotWaiting;
extern const QString kRegistrationRefused_NotAccepted;
