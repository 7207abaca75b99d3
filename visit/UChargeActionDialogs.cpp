/*
 * Puts the questions and messages of the charge-document flows on screen and hands each answer
 * back as a plain value or an empty optional. The amount and choice questions share the block
 * jzqUParam: it is emptied, the input box runs on it, and val1 is read straight after an mrOk, so
 * nothing else may use the block in between. The two reprints need just the document number and go
 * directly to the print frame.
 */
#include "UChargeActionDialogs.h"

#include "UBoundedTextInput.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UjzqFunPack.h"

bool TChargeActionDialogs::Confirm(const QString &msg)
{
    bool yes = false;
    // The answer comes back through the callback into a local captured by reference, so the
    // callback has to run before this call returns; a result other than mrYes leaves No.
    TjzqFunPack::MessageBox_Confirm(msg, [&yes](int result) { yes = result == mrYes; });
    return yes;
}

void TChargeActionDialogs::Error(const QString &msg)
{
    TjzqFunPack::MessageBox_Error(msg);
}

void TChargeActionDialogs::Information(const QString &msg)
{
    TjzqFunPack::MessageBox_Information(msg);
}

std::optional<QString> TChargeActionDialogs::AskText(const QString &prompt, int maxLength)
{
    return AskBoundedText(prompt, QString(), maxLength);
}

std::optional<double> TChargeActionDialogs::AskAmount(const QString &prompt, double initial)
{
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Float, initial, QVariant(), prompt, jzqUParam) != mrOk)
        return std::nullopt;
    bool ok = false;
    const double value = jzqUParam->val1.toDouble(&ok);
    // A value that does not convert to a number is answered like a cancelled prompt.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> TChargeActionDialogs::AskChoice(const QString &prompt, const QStringList &choices, int preselected)
{
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_SingleList, choices, preselected, prompt, jzqUParam) != mrOk)
        return std::nullopt;
    bool ok = false;
    const int index = jzqUParam->val1.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return index;
}

void ReprintChargeDocument(TFrame_PRN_ShouFeiDan *printFrame, TmyUserSecurityData *usd,
                           const std::optional<TChargeActionDocument> &document)
{
    if (document)
        printFrame->DaYinShouFeiDan(usd, document->SHOUFEIDANJUHAO);
}

void ReprintChargeDocumentOnInvoicePaper(TmyUserSecurityData *usd, const std::optional<TChargeActionDocument> &document)
{
    if (document)
        TFrame_PRN_ShouFeiDan::TaoDaFaPiao(usd, document->SHOUFEIDANJUHAO, nullptr);
}
