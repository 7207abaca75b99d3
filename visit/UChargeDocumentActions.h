#pragma once
// What can be done to a posted charge document from a list of documents:
// revoking it, registering a repayment of its personal arrears, writing its
// arrears off. The personal account tab of the visit window, the arrears
// window and the charge-document query window all run these flows on their
// list's current row, so that the checks, their order, the prompts and the
// messages are the same everywhere; a host differs only where it says so by
// its kind. Widget-free: the prompts and messages go through
// TChargeActionPrompts (the thin dialogs in UChargeActionDialogs.h, or a
// test's answers). Printing a document again needs the print frame: those
// routines stand beside the dialogs (UChargeActionDialogs.h).
//
//     TChargeActionDialogs dialogs;
//     TChargeDocumentActions(*MyDataModule, m_pUSD, TChargeActionHost::PersonalAccount, dialogs,
//                            [this] { requery(); })
//         .Revoke(currentDocument());

#include "UMainDataModule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The list a flow runs from.
enum class TChargeActionHost {
    PersonalAccount, // the visit window's "历次账单": repayment and write-off do nothing without arrears
    ArrearsWindow,   // lists documents in arrears only; a failed write-off says "操作失败!"
    DocumentQuery,   // revocation and reprints only
};

// The current row of the host's list, as the list read it.
struct TChargeActionDocument {
    qint64 SHOUFEIDANJUHAO = -1;
    QDateTime SHOUFEISHIJIAN;
    QString XM;
    qint64 BINGRENSN = -1;
    Money ZJE;     // the document's total due
    Money arrears; // its personal arrears when the list was read
};

// How a flow asks and tells. Each question answers nothing when the operator
// cancels it.
class TChargeActionPrompts
{
public:
    virtual ~TChargeActionPrompts() = default;
    // Yes (true) or No.
    virtual bool Confirm(const QString &msg) = 0;
    virtual void Error(const QString &msg) = 0;
    virtual void Information(const QString &msg) = 0;
    // A text of at most maxLength characters.
    virtual std::optional<QString> AskText(const QString &prompt, int maxLength) = 0;
    virtual std::optional<double> AskAmount(const QString &prompt, double initial) = 0;
    // The index of the chosen entry.
    virtual std::optional<int> AskChoice(const QString &prompt, const QStringList &choices, int preselected) = 0;
};

class TChargeDocumentActions
{
public:
    // refreshHost re-reads the host's list (same query, same filter) and
    // recomputes its footer; the flows call it after a successful change.
    TChargeDocumentActions(TMyDataModule &dm, TmyUserSecurityData *usd, TChargeActionHost host,
                           TChargeActionPrompts &prompts, std::function<void()> refreshHost);

    // Each flow does nothing without a current row (an empty document), stops
    // at its first refusal or cancelled prompt with nothing changed, and
    // answers whether the document was changed.
    bool Revoke(const std::optional<TChargeActionDocument> &document);
    bool Repay(const std::optional<TChargeActionDocument> &document);
    bool WriteOff(const std::optional<TChargeActionDocument> &document);

    // The payment methods of a repayment, in the order they are offered.
    static const QStringList &RepaymentMethods();
    // The longest revocation remark the history keeps.
    static constexpr int kRemarkMax = 200;
    // The amount typed for a repayment brought to the cent (half away from
    // zero), when it is above 0 and not above the arrears, compared in whole
    // cents; nothing otherwise.
    static std::optional<Money> RepaymentAmount(double typed, Money arrears);
    // Whether a document charged then may still be revoked now under a limit
    // of that many calendar days (both ends counted: charged today is 1).
    static bool WithinRevocationLimit(const QDateTime &charged, const QDateTime &now, int limitDays);

private:
    bool refused(int right);
    // Whether a repayment or write-off goes on past its right and its row.
    bool settles(const std::optional<TChargeActionDocument> &document, int right);
    // The message of a failed operation with the data layer's reason beneath.
    static QString withReason(const QString &message);

    TMyDataModule &m_dm;
    TmyUserSecurityData *m_pUSD;
    TChargeActionHost m_host;
    TChargeActionPrompts &m_prompts;
    std::function<void()> m_refreshHost;
};
