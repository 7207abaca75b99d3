#pragma once
// The print-template chooser: every template of one category by name, with
// the printer each one names (or the notice that the default printer
// prints, when that printer is not installed here). The pick puts the
// template into the caller's stream and its printer name into val1.

#include "UPickerDlg.h"

#include <QBuffer>
#include <QStringList>

class TDaYinMuBanXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TDaYinMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, const QString &fl, QBuffer &ms, TjzqParam *param);
    ~TDaYinMuBanXuanZeDlg() override;

    QStringList m_PrinterNameList;
    QBuffer &m_ms; // the caller's stream, not owned

    // The pick step ("确定", a double-click or Enter in the grid).
    void QueRenXuanZeMuBan();
    void DoSelectOK() override;

private:
    // The printers are asked for once, for the list and the printer column.
    TDaYinMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, const QString &fl, QBuffer &ms, TjzqParam *param,
                         const QStringList &printers);
};
