#pragma once
// "入库汇总统计": the posted stock-in lines of a period totalled per item,
// with the received quantity, the amount at cost and the lowest and highest
// cost price paid, and the number of items and their amount. It reads only.

#include "UGloDefinition.h"
#include "UStockDocumentData.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TWuPinRuKuHuiZongFrm : public QWidget
{
    Q_OBJECT
public:
    TWuPinRuKuHuiZongFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TWuPinRuKuHuiZongFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    TPickEdit *Edit_3ML;               // 指定入库品目, button CornerButton_ZhiDing3ML
    QComboBox *ComboBox_3MLDLB;        // 指定品目类型
    QComboBox *ComboBox_RuKuLeiXing;   // 指定入库类型
    TPickEdit *Edit_GongHuoShang;      // 指定供货商, button CornerButton_GongHuoShang (快选)
    QPushButton *Button_TongJi;        // 执行统计
    TQueryResult *HuiZong; // StringGrid_RUKUHUIZONG on FDQuery_RUKUHUIZONG, Edit_JieGuoZhongJianSuo,
                           // Label_ZongJi, CornerButton_ExportToXls
    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    TStockInSummaryQuery &Query() { return m_query; }

public slots:
    void Button_TongJiClick();
    void CornerButton_ZhiDing3MLClick();
    void CornerButton_GongHuoShangClick();
    void ComboBox_3MLDLBChange();

private:
    TStockInSummaryQuery m_query;
};
