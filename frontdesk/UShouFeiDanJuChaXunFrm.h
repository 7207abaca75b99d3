#pragma once
// "收费单据查询": the posted charge documents of a period with their totals,
// one document's lines, the document lines one by one, and the sums per
// catalogue item and per catalogue class, each tab with its own period and
// conditions. A document of the first tab is revoked or printed again
// through the charge-document actions.

#include "UChargeDocumentActions.h"
#include "UChargeQueryData.h"
#include "UGloDefinition.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TExportPopup;
class TFrame_PRN_ShouFeiDan;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TShouFeiDanJuChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    TShouFeiDanJuChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    // The conditions of one tab (those it has).
    struct TTabConditions {
        QDateEdit *Dt1 = nullptr;
        QDateEdit *Dt2 = nullptr;
        TPeriodPresetMenu *Presets = nullptr;
        TPickEdit *Patient = nullptr;
        TPickEdit *Item = nullptr;
        QComboBox *Cashier = nullptr;
        QComboBox *Doctor = nullptr;
    };

    QTabWidget *TabControl1;
    // Tab 1: the documents.
    TTabConditions DanJuTiaoJian;
    QComboBox *ComboBox_YAOPINCAILIAOCHUKU;
    QComboBox *ComboBox_FuKuan_A2;
    QComboBox *ComboBox_FuKuan_A1;
    QPushButton *Button_ChaXun;
    TQueryResult *DanJu; // FDQuery_DanJu, Label_ZongJi
    QPushButton *Button3; // "显示收费单明细"
    QPushButton *Button_ShouFeiDanGuanHu;
    QMenu *PopupMenu_DanJuGuanHu;
    QWidget *Rectangle_ShouFeiDanMingXi;
    QLineEdit *Edit_DanJuMingXi_ShouFeiShiJian;
    QLineEdit *Edit_DanJuMingXi_ShouFeiDanJuHao;
    QLineEdit *Edit_DanJuMingXi_XM;
    QLineEdit *Edit_DanJuMingXi_YaoCaiChuKu;
    QLineEdit *Edit_DanJuMingXi_GeRenYingFu;
    TQueryResult *DanJuMingXi; // FDQuery_DanJuMingXi
    QPushButton *Button2;      // "关闭明细"
    // Tab 2: the lines.
    TTabConditions MingXiTiaoJian;
    QPushButton *Button1;
    TQueryResult *MingXi;
    // Tab 3: per item.
    TTabConditions MingXiHuiZongTiaoJian;
    QPushButton *Button4;
    TQueryResult *MingXiHuiZong;
    // Tab 4: per class.
    TTabConditions DLBHuiZongTiaoJian;
    QPushButton *Button5;
    TQueryResult *DLBHuiZong;
    QPushButton *Button_Exit;
    TFrame_PRN_ShouFeiDan *Frame_PRN_ShouFeiDan1;
    TExportPopup *Popup_DaoChuShuJu;

    // The current row of the document list, as the actions take it.
    std::optional<TChargeActionDocument> CurrentDocument() const;

public slots:
    void Button_ChaXunClick();
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void XianShiShouFeiDanHuiZong();
    void MenuItem_CheXiaoShouFeiDanClick();
    void MenuItem_ChongXinDaYinShouFeiDanClick();
    void MenuItem37Click();

private:
    QWidget *conditionPanel(QWidget *tab, const QString &caption, TTabConditions &c, const QString &prefix,
                            bool withPatient, bool withItem, QPushButton *&run, const QString &runText,
                            QWidget **extra = nullptr);
    TChargeConditions conditionsOf(const TTabConditions &c) const;
    void showDocumentLines();
    // Reads the documents of the last run again, with its totals.
    void readDocuments();
    TQueryPeriod m_lastPeriod;
    TChargeConditions m_lastConditions;
};
