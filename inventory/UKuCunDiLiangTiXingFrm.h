#pragma once
// "库存低量提醒": the items of the stock classes whose stock on hand has
// fallen to or below their low-stock threshold, a threshold being set. It
// reads only.

#include "UGloDefinition.h"
#include "UStockViewData.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class TExportPopup;
class TPickEdit;
class TQueryResult;

class TKuCunDiLiangTiXingFrm : public QWidget
{
    Q_OBJECT
public:
    TKuCunDiLiangTiXingFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    TPickEdit *Edit_3ML;         // 提醒指定品目, button CornerButton_ZhiDing3ML
    QComboBox *ComboBox_3MLDLB;  // 提醒指定类型
    QPushButton *Button_ChaXun;  // 显示提醒
    TQueryResult *Dict;          // StringGrid_Dict on FDQuery_MingXi, Edit_JieGuoZhongJianSuo, CornerButton2
    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    TLowStockQuery &Query() { return m_query; } // m_SQLString

public slots:
    void Button_ChaXunClick();
    void CornerButton_ZhiDing3MLClick();
    void ComboBox_3MLDLBChange();

private:
    TLowStockQuery m_query;
};
