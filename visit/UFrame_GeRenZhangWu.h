#pragma once
// The personal account tab of the visit window ("历次账单"): the charge
// documents of the patient on display, or of his whole family, over a
// period, with a footer of totals and the document actions (revoke, repay
// and write off arrears, reprint). It writes nothing itself: every change
// goes through the charge-document actions.

#include "UChargeDocumentActions.h"
#include "UGloDefinition.h"
#include "UPersonalAccountData.h"

#include <QVector>
#include <QWidget>
#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TExportPopup;
class TFrame_PRN_ShouFeiDan;
class TLinkGridToDataSource;
class TMemDataSet;
class TPeriodPresetMenu;

// The five figures of the footer.
struct TAccountTotals {
    int documents = 0;
    Money discount;
    Money total;
    int inArrears = 0;
    Money arrears;
};

class TFrame_GeRenZhangWu : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_GeRenZhangWu(QWidget *parent = nullptr);

    // Keeps the session and a copy of the patient, sets the period to the
    // last 365 days and closes the list; the check boxes keep their state.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);
    // Recomputes the footer from the rows of the list.
    void XianShiGeRenZhangWuHuiZong();

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QDateEdit *DateEdit_Dt1 = nullptr;
    QDateEdit *DateEdit_Dt2 = nullptr;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe = nullptr;
    QCheckBox *CheckBox_JiaTingChengYuan = nullptr;
    QCheckBox *CheckBox_ZhiXianShiQianFeiDanJu = nullptr;
    QPushButton *Button_ChaXun = nullptr;
    QPushButton *Button_ShouFeiDanGuanHu = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label_ZongJi = nullptr;
    QTableView *StringGrid_ShouFeiDanJu = nullptr;
    TMemDataSet *FDQuery_DanJu = nullptr;
    TLinkGridToDataSource *LinkGridToDataSource_ShouFeiDanJu = nullptr;
    QMenu *PopupMenu_DanJuGuanHu = nullptr;
    QAction *MenuItem36 = nullptr;
    QAction *MenuItem_CheXiaoShouFeiDan = nullptr;
    QAction *MenuItem6 = nullptr;
    QAction *MenuItem10 = nullptr;
    QAction *MenuItem_ChongXinDaYinShouFeiDan = nullptr;
    TFrame_PRN_ShouFeiDan *Frame_PRN_ShouFeiDan1 = nullptr;
    TExportPopup *Popup_DaoChuShuJu = nullptr;

    // The document of the current row, as the list read it.
    std::optional<TChargeActionDocument> CurrentDocument() const;
    const TAccountTotals &Totals() const { return m_totals; }

public slots:
    void Button_ChaXunClick();
    void Button_ShouFeiDanGuanHuClick();
    void MenuItem36Click();
    void MenuItem_CheXiaoShouFeiDanClick();
    void MenuItem6Click();
    void MenuItem10Click();
    void MenuItem_ChongXinDaYinShouFeiDanClick();

private:
    bool patientSet() const;
    // Runs the query and shows its rows and footer.
    void open(const TPersonalAccountQuery &query);
    // The list again with the query it was read with, standing on the same
    // document where it is still listed.
    void requery();
    TChargeDocumentActions actions();

    QVector<TChargeDocumentRow> m_rows;
    std::optional<TPersonalAccountQuery> m_query; // the open list's query
    TAccountTotals m_totals;
};
