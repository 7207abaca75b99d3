#pragma once
// The prompts and messages of the charge-document actions as the clinic
// sees them: the program's message boxes and input boxes, each input box on
// the shared block jzqUParam emptied first.

#include "UChargeDocumentActions.h"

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
