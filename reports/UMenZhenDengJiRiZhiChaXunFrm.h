#pragma once
// "门诊登记日志查询": the outpatient records written in a period, narrowed by
// doctor, patient, visit type and countersign, counted by Chinese and
// Western medicine; the current record printed, the list exported.

#include "UGloDefinition.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class TDoctorPopup;
class TExportPopup;
class TFrame_PRN_MenZhenRiZhi;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TMenZhenDengJiRiZhiChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TMenZhenDengJiRiZhiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TMenZhenDengJiRiZhiChaXunFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_YiShengXinXi;
    TDoctorPopup *PopupMenu_YiShengXinXi;
    QComboBox *ComboBox_MenZhenLeiXing;
    QComboBox *ComboBox_ShiFouShenQian;
    TPickEdit *Edit_BingRenXingMing;
    QPushButton *Button_ChaXun;
    QPushButton *Button1; // "打印当前"
    QPushButton *Button_Exit;
    TQueryResult *MZRZ; // FDQuery_MZRZ with its grid, filter, total and export
    TFrame_PRN_MenZhenRiZhi *Frame_PRN_MenZhenRiZhi1;

public slots:
    void Button_ChaXunClick();
    void Button1Click();

private:
    TExportPopup *m_export;
};
