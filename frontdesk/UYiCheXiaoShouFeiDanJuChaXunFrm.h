#pragma once
// "已撤销收费单据查询": the charge documents revoked in a period of revocation
// times, with who revoked them and why, their totals and one document's
// lines. Read only: nothing here is undone, printed or changed.

#include "UGloDefinition.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TYiCheXiaoShouFeiDanJuChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TYiCheXiaoShouFeiDanJuChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_JiaoFeiRenXingMing;
    QComboBox *ComboBox_ShouFeiYuan;
    QComboBox *ComboBox_CheXiaoZhe;
    QPushButton *Button_ChaXun;
    TQueryResult *DanJu; // FDQuery_DanJu, Label_ZongJi
    QPushButton *Button2; // "显示收费单明细"
    QWidget *Rectangle_ShouFeiDanNeiRong;
    QLineEdit *Edit_CheXiaoShiJian;
    QLineEdit *Edit_ShouFeiDanJuHao;
    QLineEdit *Edit_XM;
    QLineEdit *Edit_ShouFeiShiJian;
    TQueryResult *MingXi; // FDQuery_MingXi
    QPushButton *Button1; // "关闭明细"
    QPushButton *Button_Exit;
    TExportPopup *Popup_DaoChuShuJu;

public slots:
    void Button_ChaXunClick();
    void Button2Click();

private:
    void showLines();
};
