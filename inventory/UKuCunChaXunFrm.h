#pragma once
// "当前库存查询": what is in stock now, as every batch that still holds a
// remainder (库存明细查询) and as the remainder summed per item (库存总量查询),
// each with its value at the batches' own selling prices. It reads only.

#include "UGloDefinition.h"
#include "UStockViewData.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTabWidget;
class TExportPopup;
class TPickEdit;
class TQueryResult;

class TKuCunChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TKuCunChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TKuCunChaXunFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_HuiZong; // 库存总量查询, shown first
    QWidget *TabItem_MingXi;  // 库存明细查询

    // --- the detail tab --------------------------------------------------------
    TPickEdit *Edit_MX_3ML;               // 指定库存品目, button CornerButton_ZhiDing3ML
    QComboBox *ComboBox_MX_3MLDLB;        // 指定品目类型
    TPickEdit *Edit_MingXi_GongHuoShang;  // 指定供货商, button CornerButton3
    QPushButton *Button_ChaXun;
    TQueryResult *MingXi; // StringGrid_MingXi on FDQuery_MingXi, Edit_MX_JieGuoZhongJianSuo,
                          // Label_MingXi_ZongJi, CornerButton2

    // --- the summary tab -------------------------------------------------------
    TPickEdit *Edit_HZ_3ML;               // button CornerButton1
    QComboBox *ComboBox_HZ_3MLDLB;
    TPickEdit *Edit_HuiZong_GongHuoShang; // button CornerButton4
    QPushButton *Button1;
    TQueryResult *HuiZong; // StringGrid_HuiZong on FDQuery_HuiZong, Edit_HZ_JieGuoZhongJianSuo,
                           // Label_HuiZong_ZongJi, CornerButton_ExportToXls

    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    // The two queries with their kept texts (m_SQLString_MX, m_SQLString_HZ).
    TCurrentStockQueries &Queries() { return m_queries; }

public slots:
    void Button_ChaXunClick(); // the detail
    void Button1Click();       // the summary
    void CornerButton_ZhiDing3MLClick();
    void CornerButton1Click();
    void CornerButton3Click();
    void CornerButton4Click();
    void ComboBox_MX_3MLDLBChange();
    void ComboBox_HZ_3MLDLBChange();

private:
    TCurrentStockQueries m_queries;
};
