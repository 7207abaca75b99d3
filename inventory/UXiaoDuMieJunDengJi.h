#pragma once
// "消毒灭菌登记": the register of disinfection and sterilisation work: when,
// for how long, by whom, what was disinfected, by which method and agent at
// which concentration. Entries are collected in a list and saved all
// together; a saved entry can only be revoked.

#include "UGloDefinition.h"
#include "UStockRegisterData.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TEntryList;
class TRegisterQueryTab;

class TXiaoDuMieJunDengJi : public QWidget
{
    Q_OBJECT
public:
    TXiaoDuMieJunDengJi(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_DengJi; // 消毒灭菌登记
    QWidget *TabItem_ChaXun; // 消毒灭菌查询

    // --- entry -------------------------------------------------------------------
    QComboBox *ComboBox_CaoZuoYuan;
    QComboBox *ComboEdit_XiaoDuDuiXiang;
    QComboBox *ComboEdit_XiaoDuFangShi;
    QComboBox *ComboEdit_XiaoDuYinZi;
    QLineEdit *Edit_YinZiNongDu;
    QLineEdit *Edit_ChiXuShiJian;
    QLineEdit *Edit_BeiZhuXinXi;
    QDateEdit *DateEdit_XiaoDuShiJian_RiQi;
    QTimeEdit *TimeEdit_XiaoDuShiJian_ShiJian;
    QPushButton *Button_NaRuDengJi;   // 纳入登记
    QPushButton *Button_TiChuXiangMu; // 剔除项目
    QPushButton *Button_BenDanCunPan; // 本单存盘
    QPushButton *Button_Exit;
    TEntryList *XDNR; // StringGrid_XDNR on FDMemTable_XDNR, in the order of adding

    // --- query -------------------------------------------------------------------
    TRegisterQueryTab *ChaXun;

    TDisinfectionRegisterQuery &Query() { return m_query; }

public slots:
    void Button_NaRuDengJiClick();
    void Button_TiChuXiangMuClick();
    void Button_BenDanCunPanClick();
    void Button_ChaXunClick();
    void Button_CheXiaoDengJiClick();

private:
    void buildEntryTab();

    TMyDataModule &m_dm;
    TStockRegisterData m_data;
    TDisinfectionRegisterQuery m_query;
};
