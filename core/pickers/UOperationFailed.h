#pragma once
// What a window shows when a write operation answered a failure: "操作失败!"
// and, beneath it, the reason the data layer left for it (a refusal in the
// clinic's words or the database's own text), where one is known:
//
//     if (!MyDataModule->GuaHaoDan_TuiHaoTuiFei(n, m_pUSD, remark))
//         ShowOperationFailed();
//
// The reason is taken as it is shown, so it is never shown twice.

#include <QString>

// The text of the message (taking the reason).
QString OperationFailedText();
// Shows it as an error message box.
void ShowOperationFailed();
