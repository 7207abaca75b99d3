#pragma once
// The prompts and messages of the charge-document actions as the clinic
// sees them: the program's message boxes and input boxes, each input box on
// the shared block jzqUParam emptied first.

#include "UChargeDocumentActions.h"

class TFrame_PRN_ShouFeiDan;

class TChargeActionDialogs : public TChargeActionPrompts
{
public:
    bool Confirm(const QString &msg) override;
    void Error(const QString &msg) override;
    void Information(const QString &msg) override;
    std::optional<QString> AskText(const QString &prompt, int maxLength) override;
    std::optional<double> AskAmount(const QString &prompt, double initial) override;
    std::optional<int> AskChoice(const QString &prompt, const QStringList &choices, int preselected) override;
};

// The reprints of the current row's document. No right is checked and
// nothing is shown afterwards: the print frame chooses the template (or the
// invoice style) and previews or prints by the workstation's settings.
// Without a current row they do nothing.
void ReprintChargeDocument(TFrame_PRN_ShouFeiDan *printFrame, TmyUserSecurityData *usd,
                           const std::optional<TChargeActionDocument> &document);
void ReprintChargeDocumentOnInvoicePaper(TmyUserSecurityData *usd, const std::optional<TChargeActionDocument> &document);
