#pragma once
// "处方门诊医嘱查询统计": the order sheets of a period with their value before
// and after discount and the lines of one sheet, the order lines one by one,
// and a summary per catalogue item. Orders in the backlog are never counted;
// self-provided lines carry no value.

#include "UGloDefinition.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;
struct TOrderConditions;

class TYiZhuDanChaXunTongJiFrm : public QWidget
{
    Q_OBJECT
public:
    TYiZhuDanChaXunTongJiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TYiZhuDanChaXunTongJiFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    // The conditions of one tab.
    struct TTabConditions {
        QDateEdit *Dt1 = nullptr;
        QDateEdit *Dt2 = nullptr;
        TPeriodPresetMenu *Presets = nullptr;
        TPickEdit *Patient = nullptr;
        QComboBox *Doctor = nullptr;
        TPickEdit *Item = nullptr; // none on the sheet tab
        QComboBox *Charged = nullptr;
    };

    QTabWidget *TabControl1;
    // Tab 1: the sheets.
    TTabConditions DanJuTiaoJian;
    QPushButton *Button_TongJi;
    QPushButton *Button3; // "显示医嘱单明细"
    TQueryResult *DanJu;  // FDQuery_DanJu, Label_ZongJi
    QWidget *Rectangle_YiZhuDanMingXi;
    QLineEdit *Edit_MX_YiSheng;
    QLineEdit *Edit_MX_BingRen;
    QLineEdit *Edit_MX_DanHao;
    QLineEdit *Edit_MX_ShiJian;
    QLineEdit *Edit_MX_JinE;
    TQueryResult *DanJuMingXi; // FDQuery_DanJuMingXi
    QPushButton *Button2;      // "关闭明细"
    // Tab 2: the lines.
    TTabConditions MingXiTiaoJian;
    QPushButton *Button1;
    TQueryResult *MX; // FDQuery_MX, Label_MingXi
    // Tab 3: the item summary.
    TTabConditions HuiZongTiaoJian;
    QPushButton *Button4;
    TQueryResult *MingXiHuiZong; // FDQuery_MingXiHuiZong
    QPushButton *Button_Exit;

public slots:
    void Button_TongJiClick();
    void Button3Click();
    void Button1Click();
    void Button4Click();

private:
    QWidget *conditionPanel(QWidget *tab, const QString &caption, TTabConditions &c, const QString &prefix,
                            bool withItem, bool headingSetsToday, QPushButton *&run, const QString &runText);
    TOrderConditions conditionsOf(const TTabConditions &c) const;
    void showSheetLines();
    TExportPopup *m_export;
};
