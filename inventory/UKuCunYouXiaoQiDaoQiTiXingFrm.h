#pragma once
// "库存有效期到期提醒": the batches that still hold a remainder and expire
// within a chosen number of days, or have expired, longest expired first.
// It reads only.

#include "UGloDefinition.h"
#include "UStockViewData.h"

#include <QWidget>

class QPushButton;
class QSpinBox;
class TExportPopup;
class TPickEdit;
class TQueryResult;

class TKuCunYouXiaoQiDaoQiTiXingFrm : public QWidget
{
    Q_OBJECT
public:
    TKuCunYouXiaoQiDaoQiTiXingFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TKuCunYouXiaoQiDaoQiTiXingFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QSpinBox *NumberBox_TS;     // 提醒近 ... 天内即将到期的品目: 1 to 180, 30
    TPickEdit *Edit_MX_3ML;     // 提醒指定品目, button CornerButton_ZhiDing3ML
    QPushButton *Button_ChaXun; // 显示提醒
    TQueryResult *MingXi;       // StringGrid_MingXi on FDQuery_MingXi, Edit_MX_JieGuoZhongJianSuo, CornerButton2
    TExportPopup *Popup_DaoChuShuJu;
    QPushButton *Button_Exit;

    TExpiryReminderQuery &Query() { return m_query; } // m_SQLString

public slots:
    void Button_ChaXunClick();
    void CornerButton_ZhiDing3MLClick();

private:
    TExpiryReminderQuery m_query;
};
