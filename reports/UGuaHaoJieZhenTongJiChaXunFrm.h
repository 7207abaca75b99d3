#pragma once
// "挂号接诊统计查询": the registrations doctors received in a period, listed
// with their fees, and counted per receiving doctor with the fee total.
// Refunded registrations are counted nowhere.

#include "UGloDefinition.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TGuaHaoJieZhenTongJiChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TGuaHaoJieZhenTongJiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TGuaHaoJieZhenTongJiChaXunFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_MingXi;
    QWidget *TabItem_TongJi;
    // The detail.
    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_BingRen;
    QComboBox *ComboBox_YiShengXinXi;
    QPushButton *Button_ChaXun;
    TQueryResult *MingXi; // FDQuery_GuaHao_A2_YiJieZhen, Label_MingXi_ZongJi
    // The statistics.
    QDateEdit *DateEdit_TongJi_Dt1;
    QDateEdit *DateEdit_TongJi_Dt2;
    TPeriodPresetMenu *PopupMenu_TJ_ShiJianDuanXuanZe;
    QPushButton *Button_TongJi;
    TQueryResult *TongJi; // FDQuery_YiJieZhenTongJi, Label_TongJi_ZongJi
    QPushButton *Button_Exit;

public slots:
    void Button_ChaXunClick();
    void Button_TongJiClick();

private:
    TExportPopup *m_export;
};
