#pragma once
// "已删除门诊登记日志查询": the outpatient records deleted in a period, with who
// deleted them, when and why; narrowed to one deleting operator; exported.

#include "UGloDefinition.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class TDoctorPopup;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TYiCheXiaoMenZhenDengJiRiZhiChaXun : public QWidget
{
    Q_OBJECT
public:
    TYiCheXiaoMenZhenDengJiRiZhiChaXun(QWidget *Owner, TmyUserSecurityData *usd);
    ~TYiCheXiaoMenZhenDengJiRiZhiChaXun() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_ShanChuZhe;
    TDoctorPopup *PopupMenu_ShanChuZhe;
    QPushButton *Button_ChaXun;
    QPushButton *Button_Exit;
    TQueryResult *MZRZ; // FDQuery_MZRZ with its grid, filter and export

public slots:
    void Button_ChaXunClick();

private:
    TExportPopup *m_export;
};
