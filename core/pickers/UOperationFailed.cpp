/*
 * Turns the data layer's last failure into a message, falling back to the general text alone when
 * no reason is known.
 */
#include "UOperationFailed.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UjzqFunPack.h"

QString OperationFailedText()
{
    const TDataFailure failure = TMyDataModule::TakeLastFailure();
    if (!failure.Failed() || failure.Reason.isEmpty())
        return _ucsvT_CaoZuo_ShiBai;
    return _ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") + failure.Reason;
}

void ShowOperationFailed()
{
    TjzqFunPack::MessageBox_Error(OperationFailedText());
}
