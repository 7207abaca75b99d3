#pragma once
// The charging desk ("划价收费"): one bill at a time, made ad hoc from the
// catalogue or from a doctor's order, priced, split between an outside payer
// and the patient, posted through the charge posting, and printed from the
// stored document. The bill and its rules are TChargeBill; the window shows
// it, asks the questions and calls the data module's operations.

#include "UChargeBill.h"
#include "UFrontDeskData.h"
#include "UGloDefinition.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class TFrame_PRN_ShouFeiDan;

// The catalogue snapshot the search box filters in memory.
class TDeskCatalogueModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The snapshot, by name and then stock quantity; no filter.
    void Load(QVector<TOrderCatalogueItem> items);
    // The rows whose name or pinyin initials contain the text, in any
    // letter case; quotes, "%" and "_" are plain text. Empty: every row.
    void SetFilter(const QString &text);
    // Sorts the shown rows by a column, alternating ascending and descending.
    void SortByColumn(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const TOrderCatalogueItem *Item(int row) const;
    int SnapshotSize() const { return int(m_items.size()); }

private:
    QVector<TOrderCatalogueItem> m_items;
    QVector<int> m_shown;
    QString m_filter;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
};

class THuaJiaShouFeiFrm : public QWidget
{
    Q_OBJECT
public:
    THuaJiaShouFeiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~THuaJiaShouFeiFrm() override;


    TmyUserSecurityData *m_pUSD;
    bool m_b3MLAlreadyLoaded = false;
    // The bill on the screen; its m_CurrentShouFeiDanJuHao is -1 until saved.
    TChargeBill FDMemTable_MXNR;

    // Mode buttons and the patient area.
    QToolButton *CornerButton_JiDongShouFei;
    QToolButton *CornerButton_YiZhuShouFei;
    QWidget *Layout_BingRen;
    QLineEdit *Edit_XM;
    QAction *SearchEditButton1;
    QComboBox *ComboBox_XB;
    QComboBox *ComboBox_YiShengXinXi;
    QLineEdit *Edit_MenZhenZhenDuan;
    QAction *SearchEditButton2;
    QLabel *Label_HuiYuan;

    // Item entry and order tabs.
    QStackedWidget *TabControl1;
    QWidget *TabItem_3ML;
    QWidget *TabItem_YiZhu;
    QLineEdit *Edit_3MLJianSuo;
    QPushButton *Button_JiDongShouFei_TiChuXiangMu;
    QPushButton *Button_SaoMiao;
    QFrame *Popup_3ML;
    QTableView *StringGrid_3MLJianSuo;
    TDeskCatalogueModel *FDMT_3ML;
    QCheckBox *CheckBox_ZhiXianShiYouKuCunYaoCai;

    // The bill and its menu.
    QTableWidget *StringGrid_MingXiNeiRong;
    QMenu *PopupMenu_ShouFeiLieBiao;
    QAction *MenuItem_DangQianXiangMu;
    QAction *MenuItem_JiDongShouFei_TiChu;
    QAction *MenuItem_JiDongShouFei_TiaoZhengShuLiang;
    QAction *MenuItem_DanGe_DangQianXiangMu;
    QLabel *Label_DanGeZheKouBiLi;
    QSlider *TrackBar_DanGeZheKouBiLi;
    QAction *MenuItem_TiaoJia_HuiFuYuanJia;
    QAction *MenuItem_TiaoJia_ShuRuZhiXingJia;
    QLabel *Label_PiLiangZheKouBiLi;
    QSlider *TrackBar_PiLiangKouBiLi;
    QAction *MenuItem_ZheKouHouJinE;
    QAction *MenuItem_TiaoJia_B_HuiFuYuanJia;
    QAction *MenuItem_ZhiXingHuiYuanJia;

    // Amounts.
    QLineEdit *Edit_JinE_ZongJinE;
    QComboBox *ComboBox_JinE_SanFangLeiXing;
    QLineEdit *Edit_JinE_SanFangYingFu;
    QLineEdit *Edit_JinE_GeRenYingFu;
    QComboBox *ComboBox_JinE_GeRenFuKuanFangShi;
    QLineEdit *Edit_JinE_GeRenShiFu;
    QComboBox *ComboBox_YaoPinWeiCaiChuKu;

    QPushButton *Button_Save;
    QPushButton *Button_DaYin;
    QMenu *PopupMenu_DaYin;
    QPushButton *Button_Exit;
    TFrame_PRN_ShouFeiDan *Frame_PRN_ShouFeiDan1;

    // The payer's membership as the member label keeps it.
    QString MemberTypeCode() const;
    Money MemberRatio() const;
    // The current bill line, -1 when none.
    int CurrentLine() const;
    void SetCurrentLine(int index);
    bool AdHocMode() const;

    // Steps of the handlers that take what a picker chose, so that they can
    // be driven without the picker's window.
    void ApplyPayer(qint64 bingrensn, const QString &name, const QString &sex);
    void ApplyDiagnosis(const QString &code, const QString &name);
    // The order as the bill; False (and the bill as it was) when it holds
    // nothing to charge.
    bool LoadOrder(qint64 yizhujilusn);
    // Adds the catalogue row (the current one when -1) after asking its
    // quantity.
    void JiDongShouFei_TianJiaXiangMu(int catalogueRow = -1);

    void XianShiHuiYuanXinXi(qint64 bingrensn);
    void JiSuanHeJiJinE();
    // The text the search box filters the catalogue by.
    static QString Get3MLJianSuoFilter(const QString &text);

public slots:
    void CornerButton_JiDongShouFeiClick();
    void CornerButton_YiZhuShouFeiClick();
    void SearchEditButton1Click();
    void SearchEditButton2Click();
    void PopupMenu_ShouFeiLieBiaoPopup();
    void ComboBox_JinE_SanFangLeiXingChange();
    void Edit_JinE_GeRenYingFuTyping();
    void Button_SaveClick();
    void Button_DaYinClick();
    void MenuItem11Click();
    void MenuItem13Click();
    void MenuItem14Click();
    void MenuItem16Click();
    void Button_ExitClick();

    // Price actions.
    void TrackBar_DanGeZheKouBiLiTracking();
    void TrackBar_PiLiangKouBiLiTracking();
    void MenuItem_TiaoJia_HuiFuYuanJiaClick();
    void MenuItem_TiaoJia_ShuRuZhiXingJiaClick();
    void MenuItem_ZheKouHouJinEClick();
    void MenuItem_TiaoJia_B_HuiFuYuanJiaClick();
    void MenuItem_ZhiXingHuiYuanJiaClick();

    // Item entry.
    void Edit_3MLJianSuoKeyUp(int key);
    void CheckBox_ZhiXianShiYouKuCunYaoCaiChange();
    void Button_JiDongShouFei_TiChuXiangMuClick();
    void MenuItem_JiDongShouFei_TiaoZhengShuLiangClick();
    void Button_SaoMiaoClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildBillMenu();
    void showBill();
    void afterBillChange();
    void setMode(bool adHoc);
    void showPopup(bool show);
    void load3ML();
    void refuse(TBillAnswer answer, const QString &name = QString());
    bool priceActionAllowed(bool saved);
    bool bringBack(QLineEdit *edit, const QString &message);
    void stepTrackBarLabel(QLabel *label, int percent);
    qint64 newLineId();

    FrontDeskData m_data;
    bool m_adHoc = true;
    QString m_zhiXingHuiYuanJiaCaption;
    int m_sortedBillColumn = -1;
};

extern THuaJiaShouFeiFrm *HuaJiaShouFeiFrm;
