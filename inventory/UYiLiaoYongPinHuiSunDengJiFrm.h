#pragma once
// "医疗用品毁损登记": the register of destroyed medical consumables: which
// item, how many, of which batch and supplier, how it was disinfected,
// destroyed and disposed of, by whom and under whose supervision. Lines are
// entered into a list and saved all together; a saved line can only be
// revoked. The register is a record only: it moves no stock.

#include "UGloDefinition.h"
#include "UStockRegisterData.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TEntryList;
class TFrame_3MLJianSuo;
class TItemEntryPanel;
class TPickEdit;
class TRegisterQueryTab;

class TYiLiaoYongPinHuiSunDengJiFrm : public QWidget
{
    Q_OBJECT
public:
    TYiLiaoYongPinHuiSunDengJiFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_DengJi; // 医疗用品毁损登记
    QWidget *TabItem_ChaXun; // 毁损登记数据查询

    // --- entry -------------------------------------------------------------------
    TItemEntryPanel *EntryPanel;
    TFrame_3MLJianSuo *Frame_3MLJianSuo; // 检索毁损品目: the destruction class set
    QLineEdit *Edit_MC;
    QLineEdit *Edit_GG;
    QLineEdit *Edit_DW;
    QLineEdit *Edit_SCDWDZ;
    QComboBox *ComboBox_GongHuoShang;
    QComboBox *ComboBox_CaoZuoYuan;
    QComboBox *ComboBox_JianDuYuan;
    QLineEdit *Edit_ChanPinPiHao;
    QLineEdit *Edit_YouXiaoRiQi;
    QLineEdit *Edit_HuiSunRiQi;
    QComboBox *ComboEdit_XiaoDuFangShi;
    QComboBox *ComboEdit_HuiSunFangShi;
    QLineEdit *Edit_HuiSunShuLiang;
    QLineEdit *Edit_BeiZhuXinXi;
    QComboBox *ComboEdit_ZhongMoChuLi;
    QPushButton *Button_NaRuDengJi;   // 纳入登记
    QPushButton *Button_TiChuPinMu;   // 剔除品目
    QPushButton *Button_BenDanCunPan; // 本单存盘
    QPushButton *Button_Exit;
    TEntryList *HSNR; // StringGrid_HSNR on FDMemTable_HSNR, by item name

    // --- query -------------------------------------------------------------------
    TPickEdit *Edit_3ML; // 指定毁损品目, button CornerButton_ZhiDing3ML
    TRegisterQueryTab *ChaXun;

    TDestructionRegisterQuery &Query() { return m_query; }

public slots:
    void Frame_3MLJianSuoPicked();
    void Button_NaRuDengJiClick();
    void Button_TiChuPinMuClick();
    void Button_BenDanCunPanClick();
    void Button_ChaXunClick();
    void Button_CheXiaoDengJiClick();
    void CornerButton_ZhiDing3MLClick();

private:
    void buildEntryTab();
    void buildQueryTab();

    TMyDataModule &m_dm;
    TStockRegisterData m_data;
    TDestructionRegisterQuery m_query;
};
