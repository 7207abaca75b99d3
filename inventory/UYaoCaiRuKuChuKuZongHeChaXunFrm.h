#pragma once
// "药材入库出库及存量综合查询": for a period, per catalogue item, the
// opening quantity, what came in and went out with average prices and
// values, and the closing quantity, all worked out from the stock documents.
// It reads only.

#include "UGloDefinition.h"
#include "UStockViewData.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class TExportPopup;
class TPeriodPresetMenu;
class TQueryResult;

class TYaoCaiRuKuChuKuZongHeChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TYaoCaiRuKuChuKuZongHeChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QDateEdit *DateEdit_Dt1; // 业务期间起始日期
    QDateEdit *DateEdit_Dt2; // 业务期间截至日期
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    QPushButton *Button_TongJi; // 执行查询
    TQueryResult *JG;           // StringGrid_JG on FDMemTable_JG, Edit_JieGuoZhongJianSuo, CornerButton2
    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    TStockMovementData &Movement() { return m_movement; }

public slots:
    void Button_TongJiClick();

private:
    TStockMovementData m_movement;
};
