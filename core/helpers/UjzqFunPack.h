#pragma once
// The shared helper routines every window uses to talk to the user.

#include <QString>
#include <functional>

enum class TMessageBoxKind { Confirm, Information, Error };

// The modal results the message boxes hand back.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

using TMessageBoxCloseProc = std::function<void(int modalResult)>;

class TjzqFunPack
{
public:
    // Yes/No question, No by default; the close procedure gets mrYes or mrNo.
    static void MessageBox_Confirm(const QString &msg, const TMessageBoxCloseProc &closeProc);
    static void MessageBox_Information(const QString &msg);
    static void MessageBox_Error(const QString &msg);

    // Test seam: while a responder is set, no dialog is shown; the responder
    // receives each box and answers it with a modal result.
    using DialogResponder = std::function<int(TMessageBoxKind kind, const QString &msg)>;
    static void SetDialogResponder(DialogResponder responder);
    static bool HasDialogResponder();
};
