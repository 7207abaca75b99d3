/*
 * Runs the three changes to a posted charge document, each as a straight line of checks and
 * prompts that ends in one data module call. A flow tests the right and the row, asks the operator
 * through the prompts object, passes the arrears as the list read them where money is concerned,
 * and leaves at the first failure. After a success the host's list is re-read through the
 * callback. The user pointer may be null, and since refused() counts that as having no right, the
 * code after it can use the pointer.
 */
#include "UChargeDocumentActions.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UOneClickChargeData.h"
#include "UTextFormat.h"

#include <utility>

TChargeDocumentActions::TChargeDocumentActions(TMyDataModule &dm, TmyUserSecurityData *usd, TChargeActionHost host,
                                               TChargeActionPrompts &prompts, std::function<void()> refreshHost)
    : m_dm(dm), m_pUSD(usd), m_host(host), m_prompts(prompts), m_refreshHost(std::move(refreshHost))
{
}

const QStringList &TChargeDocumentActions::RepaymentMethods()
{
    // The same seven methods the desk takes a payment by.
    return OneClickChargeData::PaymentMethods();
}

std::optional<Money> TChargeDocumentActions::RepaymentAmount(double typed, Money arrears)
{
    Money amount;
    try {
        // Rounding comes before both limits. With arrears of 50.00, typing 50.004 becomes 5000
        // cents and is accepted, 50.01 becomes 5001 and is refused, and 0.004 becomes 0 and is
        // refused.
        amount = Money::fromDouble(typed).roundedToCents();
    } catch (const std::exception &) {
        return std::nullopt; // not a number, or beyond any amount
    }
    // The header is raised by the amount at the cent and the repayment row
    // stores that same amount: a third decimal never makes them differ.
    if (amount.cents() <= 0 || amount.cents() > arrears.cents())
        return std::nullopt;
    return amount;
}

bool TChargeDocumentActions::WithinRevocationLimit(const QDateTime &charged, const QDateTime &now, int limitDays)
{
    // The limit itself is still allowed. As a charge made today counts as day 1, a limit of 1
    // admits today's documents alone and a limit of 0 refuses even those.
    return OneClickChargeData::DaysSinceCharge(charged, now) <= limitDays;
}

// Answers true when the flow must stop, and has then already shown the message; callers just
// return. Without a user the warning text is filled with an empty string.
bool TChargeDocumentActions::refused(int right)
{
    if (m_pUSD && m_pUSD->HasRight(right))
        return false;
    m_prompts.Error(m_pUSD ? m_pUSD->NoPermitWarning(right) : FormatText(_ucsvFunction_NoPermitWarning, {QString()}));
    return true;
}

QString TChargeDocumentActions::withReason(const QString &message)
{
    // The failure is taken from the data module class rather than from m_dm, so call this directly
    // after the operation that failed. Without a recorded reason the message stays as it is.
    const TDataFailure failure = TMyDataModule::TakeLastFailure();
    if (!failure.Failed() || failure.Reason.isEmpty())
        return message;
    return message + QStringLiteral("\r\n") + failure.Reason;
}

bool TChargeDocumentActions::Revoke(const std::optional<TChargeActionDocument> &document)
{
    if (!document)
        return false;
    if (refused(_TQuanXian_Rec::CheXiaoShouFeiDan))
        return false;
    const int limit = m_pUSD->XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN;
    // Both the revocation limit and the charge are measured against the database server's clock,
    // so a workstation with a wrong date does not shift the limit.
    if (!WithinRevocationLimit(document->SHOUFEISHIJIAN, m_dm.DBExecProc_GetDBServerDateTime(), limit)) {
        m_prompts.Error(FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_ChaoGuoTianShu, {limit}));
        return false;
    }
    // An empty remark is accepted; just a cancelled prompt ends the flow here.
    const std::optional<QString> remark = m_prompts.AskText(_ucsvShouFeiDanJuChaXun_CheXiao_ShuRuBeiZhuXinXi, kRemarkMax);
    if (!remark)
        return false;
    if (!m_prompts.Confirm(FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_TiShi,
                                      {document->SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd")),
                                       document->ZJE.toDouble(), document->XM.trimmed()})))
        return false;
    if (!m_dm.ShouFeiDan_CheXiaoShouFeiDan(m_pUSD, int(document->SHOUFEIDANJUHAO), remark->trimmed())) {
        m_prompts.Error(withReason(_ucsvT_CaoZuo_ShiBai));
        return false;
    }
    // The callback may be empty, and calling an empty std::function would throw. The list is
    // re-read before the success message here, while Repay and WriteOff show the message first.
    if (m_refreshHost)
        m_refreshHost();
    m_prompts.Information(_ucsvT_CaoZuo_ChengGong);
    return true;
}

// The gate shared by Repay and WriteOff. Zero arrears end the flow silently for the personal
// account alone; for another host Repay would still change nothing, because no amount is both
// above 0 and within arrears of 0.
bool TChargeDocumentActions::settles(const std::optional<TChargeActionDocument> &document, int right)
{
    // The right first, then the row: the order the cashier meets them in.
    if (refused(right) || !document)
        return false;
    // The account lists every document: one without arrears offers nothing.
    return !(m_host == TChargeActionHost::PersonalAccount && document->arrears.cents() == 0);
}

bool TChargeDocumentActions::Repay(const std::optional<TChargeActionDocument> &document)
{
    if (!settles(document, _TQuanXian_Rec::GeRenQianFeiHuiKuan))
        return false;
    // One copy of the arrears serves as the proposed amount, the upper bound and the value handed
    // to the data module, so all three agree even if the list changes.
    const Money arrears = document->arrears;
    const std::optional<double> typed =
        m_prompts.AskAmount(FormatText(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_TiShi, {arrears.toDouble()}),
                            arrears.toDouble());
    if (!typed)
        return false;
    // A wrong amount ends the flow with a message; the operator is not asked again and has to
    // start over.
    const std::optional<Money> amount = RepaymentAmount(*typed, arrears);
    if (!amount) {
        m_prompts.Error(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_CuoWu);
        return false;
    }
    const std::optional<int> method =
        m_prompts.AskChoice(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_JiaoFeiFangShi, RepaymentMethods(), 0);
    // The index comes from the prompts object, so its range is tested before at() uses it, which
    // requires a valid position.
    if (!method || *method < 0 || *method >= RepaymentMethods().size())
        return false;
    if (!m_dm.ShouFeiDan_GeRenQianFeiHuiKuan(m_pUSD, int(document->BINGRENSN), int(document->SHOUFEIDANJUHAO),
                                              arrears, *amount, RepaymentMethods().at(*method))) {
        m_prompts.Error(withReason(_ucsvGeRenQianFeiGuanLi_HuiKuanJinE_ShiBai));
        return false;
    }
    m_prompts.Information(_ucsvT_CaoZuo_ChengGong);
    if (m_refreshHost)
        m_refreshHost();
    return true;
}

bool TChargeDocumentActions::WriteOff(const std::optional<TChargeActionDocument> &document)
{
    if (!settles(document, _TQuanXian_Rec::GeRenQianFeiHeXiao))
        return false;
    const Money arrears = document->arrears;
    if (!m_prompts.Confirm(FormatText(_ucsvGeRenQianFeiGuanLi_HeXiao_TiShi,
                                      {document->XM.trimmed(),
                                       document->SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                       arrears.toDouble()})))
        return false;
    // The whole arrears as read: the write-off fails when another desk
    // changed them meanwhile.
    if (!m_dm.ShouFeiDan_GeRenQianFeiHeXiao(m_pUSD, int(document->SHOUFEIDANJUHAO), arrears)) {
        m_prompts.Error(withReason(m_host == TChargeActionHost::PersonalAccount ? _ucsvGeRenQianFeiGuanLi_HeXiao_ShiBai
                                                                                 : _ucsvT_CaoZuo_ShiBai));
        return false;
    }
    m_prompts.Information(_ucsvT_CaoZuo_ChengGong);
    if (m_refreshHost)
        m_refreshHost();
    return true;
}
