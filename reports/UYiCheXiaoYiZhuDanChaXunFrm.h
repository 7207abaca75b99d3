#pragma once
// "已撤销门诊医嘱查询": the order sheets revoked in a period, with who revoked
// them, when and why, narrowed to a patient and a revoking operator; the
// lines of the current sheet follow every move in the list and show on
// request.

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

class TYiCheXiaoYiZhuDanChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TYiCheXiaoYiZhuDanChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TYiCheXiaoYiZhuDanChaXunFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_BingRenXingMing;
    QComboBox *ComboBox_CheXiaoZhe;
    QPushButton *Button_TongJi; // "执行查询"
    QPushButton *Button2;       // "显示医嘱单明细"
    QPushButton *Button_Exit;
    TQueryResult *DanJu;        // FDQuery_DanJu with its grid, filter and export
    QWidget *Rectangle_YiZhuDanNeiRong;
    QLineEdit *Edit_CheXiaoShiJian;
    QLineEdit *Edit_BingRen;
    QLineEdit *Edit_YiZhuDanHao;
    QLineEdit *Edit_YiZhuShiJian;
    TQueryResult *YiZhuMingXi; // FDQuery_YiZhuMingXi with StringGrid_MingXI
    QPushButton *Button1;      // "关闭明细"

public slots:
    void Button_TongJiClick();
    void Button2Click();

private:
    void showLines();
    TExportPopup *m_export;
};
