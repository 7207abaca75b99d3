#pragma once
// Membership as a subject of the data layer: a patient's membership
// (G_JCXXB_A3) with its points, and the member types (G_JCXXB_A3C1) that fix
// the price a member pays. TMyDataModule forwards its membership operations
// here; their statements live in the .cpp only.

#include "UMainDataModule_Membership.h"
#include "UMoney.h"

#include <QString>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class MembershipData
{
public:
    explicit MembershipData(TMyDataModule &dm);

    // Each write answers False when it refused or failed; the reason is then
    // TMyDataModule::LastFailure().
    bool HuiYuan_XinDengJiHuoDaKai(TmyUserSecurityData *usd, int aac001, const QString &huiyuanleixinghao,
                                   const QString &beizhuxinxi);
    bool HuiYuan_GuanBi(int aac001);
    bool HuiYuan_XiuGaiXinXi(int aac001, const std::optional<QString> &huiyuanleixinghao,
                             const std::optional<QString> &beizhuxinxi);
    bool HuiYuan_ShuaXinJiFen(int aac001);
    void HuiYuan_HuoQuGeRenXinXi(int aac001, QString &huiyuanleixingmingcheng, QString &huiyuanleixinghao,
                                 Money &shoufeibili);
    bool HuiYuanGuiZe_XiuGai(const QString &huiyuanleixinghao, const std::optional<bool> &shifoushiyong,
                             const std::optional<QString> &xianshimingcheng, const std::optional<Money> &shoufeibili);

private:
    TSqlKit &m_kit;
};

// The refusals of membership writes, in the words the windows show.
extern const QString kMembershipRefused_NoPatient;
extern const QString kMembershipRefused_NoType;
extern const QString kMembershipRefused_AlreadyOpen;
extern const QString kMembershipRefused_NotOpen;
extern const QString kMembershipRefused_NoMembership;
extern const QString kMembershipRefused_NegativePercent;
