#pragma once
// "品目进货计划生成": the purchase plan suggestion. The items of the stock
// classes at or below their low-stock threshold that moved recently, each
// with its stock, prices and what the reference months saw of it. It
// computes no order quantity and writes nothing: the plan lives in the
// window and can be exported.

#include "UGloDefinition.h"
#include "UStockViewData.h"

#include <QWidget>

class QPushButton;
class QSpinBox;
class TExportPopup;
class TQueryResult;

class TPinMuJinHuoJiHuaFrm : public QWidget
{
    Q_OBJECT
public:
    TPinMuJinHuoJiHuaFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QSpinBox *NumberBox_XianZhiYueShu; // the activity months: 1 to 36, 12
    QSpinBox *NumberBox_CanKaoYueShu;  // the reference months: 1 to 36, 6
    QPushButton *Button_ChaXun;        // 生成计划
    TQueryResult *JinHuoJiHua;         // StringGrid_JinHuoJiHua on FDMemTable_JinHuoJiHua,
                                       // Edit_MX_JieGuoZhongJianSuo, CornerButton2
    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    TPurchasePlanData &Plan() { return m_plan; }

public slots:
    void Button_ChaXunClick();

private:
    TPurchasePlanData m_plan;
};
