#pragma once
// The order-writing frame: the header of one outpatient order (diagnosis,
// prescription type, time, medication advice), the catalogue search that
// adds rows, and the sheet on which the rows stand grouped by kind, with the
// summary line above it. The rows live in the frame's model (FDMT_YZNR);
// the sheet is rebuilt from it after every change and read back into it
// before every operation that uses it.

#include "UCatalogueSearch.h"
#include "UGloDefinition.h"
#include "UGridLink.h"
#include "UOrderSheetModel.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTableView;
class QTimeEdit;
class QToolButton;
class QVBoxLayout;
class QWidgetAction;
class TSheetRectangle;
class TCalloutRectangle;
class TComboEdit;

class TFrame_YiZhuShuXie : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_YiZhuShuXie(QWidget *parent = nullptr);
    ~TFrame_YiZhuShuXie() override;

    // --- life cycle -----------------------------------------------------------
    // Binds the frame to the operator, the patient and the order: below 1 a
    // new order (its id drawn now, nothing written), otherwise the stored
    // order, which opens read-only when asked or when it is charged.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd, qint64 yizujilusn, bool liulanmoshi,
                      const QString &huiyuanleixinghao);
    // Replaces the rows by those of an order (or a collected whole order)
    // in one of the four ways the sheet loads them; the header too for the
    // order itself. The sheet is not rebuilt here.
    void LoadYiZhuMingXiToMemTable(bool fromCollection, qint64 sourceId, bool newLineIds, bool catalogueFlags,
                                   bool latestPrice, bool ownOrder);
    // Saves the order as the sheet shows it, pushed to the backlog when
    // asked. False (with "操作失败!" shown) when the store refused it, and
    // False without a word in browse mode; the sheet keeps its edits.
    bool SaveMemTableToDB(bool bPushToBacklog);

    // --- the sheet --------------------------------------------------------------
    void BuildRectangleFromMemTable();
    void AddRectangle_DanYao(const TOrderSheetRow &row);
    void AddRectangle_ZuYao(const TOrderSheetRow &row);
    void AddRectangle_CaoYao(const TOrderSheetRow &row);
    void AddRectangle_ZhenLiao(const TOrderSheetRow &row);
    void AddRectangle_JianCha(const TOrderSheetRow &row);
    void AddRectangle_JianYan(const TOrderSheetRow &row);
    // Reads the sheet back into the rows and answers the summary line
    // (empty for an empty order).
    QString ScanRectangleDataToMemTable();
    void HighLightYiZhuMingXiRectangle(qint64 lineId);
    // The first direct child of the rectangle with that Tag, or none.
    static QWidget *FindChildControlByTag(QWidget *rectangle, qint64 tag);
    // The rectangles on the sheet, top to bottom.
    QVector<TSheetRectangle *> SheetRectangles() const;
    TSheetRectangle *RowRectangle(qint64 lineId) const;

    // --- adding items and templates ---------------------------------------
    void AddSelected3MLItemToYiZhu();
    // Inserts a proven prescription or a common order item.
    void ApplyChangYongYiZhu(qint64 liushuisn);
    // Replaces every row by an earlier order's or a collected order's (new
    // line ids, today's catalogue flags); the header stays.
    void ReplaceRowsFrom(TOrderSheetSource source, qint64 id);

    // --- state ------------------------------------------------------------------
    TOrderSheetModel &FDMT_YZNR() { return m_model; }
    const TOrderSheetModel &FDMT_YZNR() const { return m_model; }
    qint64 YiZhuJiLuSN() const { return m_model.m_YiZhuJiLuSN; }
    bool IfBrowseMode() const { return m_IfBrowseMode; }
    // The catalogue search's table (loaded on the first key).
    TMemDataSet *FDMT_3ML() { return m_catalogue; }
    bool CatalogueLoaded() const { return m_b3MLAlreadyLoaded; }
    // The kind of row the search writes.
    TOrderKind SelectedKind() const;

    // --- controls -----------------------------------------------------------------
    QWidget *Layout_Title = nullptr;
    QRadioButton *RadioButton_FenLie_DanYao = nullptr;
    QRadioButton *RadioButton_FenLie_ZuYao = nullptr;
    QRadioButton *RadioButton_FenLie_CaoYao = nullptr;
    QRadioButton *RadioButton_FenLie_ZhenLiao = nullptr;
    QRadioButton *RadioButton_FenLie_JianCha = nullptr;
    QRadioButton *RadioButton_FenLie_JianYan = nullptr;
    QComboBox *ComboBox_ZuYao_ZhenLiao = nullptr;
    QLineEdit *Edit_3MLJianSuo = nullptr;
    QPushButton *Button_JianChaKuCun = nullptr;
    QLineEdit *Edit_LinChuangZhenDuan = nullptr;
    QToolButton *DropDownEditButton1 = nullptr;
    QComboBox *ComboBox_YongYaoLeiXing = nullptr;
    QDateEdit *DateEdit_YiZhuShiJian_RiQi = nullptr;
    QTimeEdit *TimeEdit_YiZHuShiJian_ShiJian = nullptr;
    QPushButton *Button_YongYaoYiZhu = nullptr;
    QPushButton *Button_DiaoYanFang = nullptr;
    QPushButton *Button_HeJia = nullptr;
    QLabel *Label_JieGuo = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QWidget *FlowLayout_YiZhuMingXi = nullptr;
    QWidget *Layout_Factory = nullptr;
    // The usage presets the drawn rows and titles offer.
    TComboEdit *ComboEdit_DanYaoYongFa = nullptr;
    TComboEdit *ComboEdit_ZuYaoYongFa = nullptr;
    TComboEdit *ComboEdit_CaoYaoYongFa = nullptr;
    TComboEdit *ComboEdit_ZhenLiaoYongFa = nullptr;

    TCalloutRectangle *CalloutRectangle_YongYaoYiZhu = nullptr;
    QPlainTextEdit *Memo_YongYaoYiZhu = nullptr;
    QPushButton *Button_GuanBiYongYaoYiZhu = nullptr;
    QPushButton *Button_YongYaoYiZhu_KuaiXuan = nullptr;
    QMenu *PupupMenu_YongYaoYiZhu_KuaiXuan = nullptr;

    QFrame *Popup_3ML = nullptr;
    QCheckBox *CheckBox_ZhiXianShiYouKuCunYaoCai = nullptr;
    QCheckBox *CheckBox_XiaoLeiBieShaiXuan = nullptr;
    QTableView *StringGrid_3MLJianSuo = nullptr;
    QWidget *Rectangle_3ML_Bottom = nullptr;
    QPushButton *CornerButton_QuXiaoXiaoLeiShaiXuan = nullptr;
    QWidget *GridLayout_3MMX_ZIDING_LB = nullptr;

    QMenu *PopupMenu_JiaGeTiaoZheng = nullptr;
    QWidgetAction *MenuItem_TiaoJia = nullptr;
    QLabel *Label_PiLiangZheKouBiLi = nullptr;
    QSlider *TrackBar_PiLiangKouBiLi = nullptr;
    QAction *MenuItem_TiaoJia_ShuRuZongJinE = nullptr;
    QAction *MenuItem_HuiFuYuanJia = nullptr;
    QAction *MenuItem_TiaoJia_ZhiXingHuiYuanJia = nullptr;

    QMenu *PopupMenu_LinChuangZhenDuan = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem9 = nullptr;
    QMenu *MenuItem_XYLinChuangZhenDuan = nullptr;
    QMenu *MenuItem_ZYLinChuangZhenDuan = nullptr;

    QMenu *PopupMenu_YanFangChangYongYiZhu = nullptr;
    QAction *MenuItem10 = nullptr;
    QAction *MenuItem14 = nullptr;
    QAction *MenuItem13 = nullptr;
    QAction *MenuItem_JianSuoYanFang = nullptr;
    QMenu *MenuItem_ChangYongYiZhu = nullptr;

public slots:
    // The sheet (rows and groups).
    void OnShanChuXiangMu();
    void OnShanChuFenZu();
    void OnTiaoJiaMingXiJiLuClick();
    void OnChaiSanXiangMuClick();
    void OnShiFouZiBeiChange_ForColor();
    void OnEnter_DanCiYongLiang();

    // Catalogue search and entry.
    void OnFenLei_RadioButtonChange();
    void CheckBox_ZhiXianShiYouKuCunYaoCaiChange();
    void CheckBox_XiaoLeiBieShaiXuanChange();
    void CornerButton_QuXiaoXiaoLeiShaiXuanClick();
    void StringGrid_3MLJianSuoCellDblClick();
    void StringGrid_3MLJianSuoHeaderClick(int column);
    void Button_JianChaKuCunClick();

    // Prices.
    void Button_HeJiaClick();
    void TrackBar_PiLiangKouBiLiTracking();
    void MenuItem_TiaoJia_ShuRuZongJinEClick();
    void MenuItem_HuiFuYuanJiaClick();
    void MenuItem_TiaoJia_ZhiXingHuiYuanJiaClick();

    // Medication advice.
    void Button_YongYaoYiZhuClick();
    void Button_GuanBiYongYaoYiZhuClick();

    // Diagnosis, advice and template sources.
    void MenuItem1Click();
    void MenuItem9Click();
    void DropDownEditButton1Click();
    void Button_YongYaoYiZhu_KuaiXuanClick();
    void Button_DiaoYanFangClick();
    void MenuItem10Click();
    void MenuItem14Click();
    void MenuItem13Click();
    void MenuItem_JianSuoYanFangClick();
    void OnLinChuangZhenDuanYuSheMenuItemClick(QAction *item);
    void OnYongYaoYiZhuKuaiXuanMenuItemClick(QAction *item);
    void OnChangYongYiZhuMenuItemClick(QAction *item);

public:
    // Key handlers of the search box (Qt key codes; 0 re-filters).
    void Edit_3MLJianSuoKeyUp(QObject *Sender, int Key);
    void Edit_3MLJianSuoKeyDown(QObject *Sender, int Key);

    // Dragging a row's name onto another's (Sender: the target name label).
    bool OnDanYaoDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnDanYaoDragDrop(QWidget *Sender, qint64 sourceLineId);
    bool OnCaoYaoDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnCaoYaoDragDrop(QWidget *Sender, qint64 sourceLineId);
    bool OnZuYaoDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnZuYaoDragDrop(QWidget *Sender, qint64 sourceLineId);
    bool OnZhenLiaoDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnZhenLiaoDragDrop(QWidget *Sender, qint64 sourceLineId);
    bool OnJianChaDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnJianChaDragDrop(QWidget *Sender, qint64 sourceLineId);
    bool OnJianYanDragOver(QWidget *Sender, qint64 sourceLineId);
    void OnJianYanDragDrop(QWidget *Sender, qint64 sourceLineId);
    // Whether the wheel may change an amount: with Ctrl alone only.
    static bool OnMouseWheel_TiaoZhengShuLiang(Qt::KeyboardModifiers Shift, Qt::MouseButtons buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTitle();
    void buildSheet();
    void buildCallout();
    void buildCataloguePopup();
    void buildMenus();
    void buildSubCategoryBoxes();
    void buildTemplates();

    // Sheet helpers.
    // A rectangle of that word on the sheet: a spare one drawn again, or a
    // new one (made: its controls are still to be made).
    TSheetRectangle *newRectangle(const QString &word, qint64 tag, bool &made);
    void addTitle(const TOrderSheetRow &firstRow, TOrderKind kind);
    void bindTitle(TSheetRectangle *r, const TOrderSheetRow &firstRow, TOrderKind kind);
    void addRow(const TOrderSheetRow &row, TOrderKind kind);
    void makeRowControls(TSheetRectangle *r, TOrderKind kind);
    void bindRow(TSheetRectangle *r, const TOrderSheetRow &row, TOrderKind kind);
    bool dragOver(TOrderKind kind, QWidget *target, qint64 source);
    void dragDrop(TOrderKind kind, QWidget *target, qint64 source);
    // Rebuilds the sheet keeping its scroll position.
    void rebuildKeepingScroll();
    // Frees the rectangles the last rebuild took off the sheet (hidden until
    // then: a rebuild is often started by a control on one of them) and the
    // spare ones.
    void freeParkedRectangles();
    void freeSpareRectangles();
    void showSummary();

    // Search helpers.
    void loadCatalogue();
    void refilter();
    void showPopup();
    void hidePopup();
    TCatalogueFilter currentFilter() const;
    TOrderCatalogueItem currentItem() const;

    void applyHeader(const TOrderSheetHeader &header);
    // The operator's and the shared usage presets into the lists the rows
    // and titles offer.
    void loadUsagePresets();
    void setBrowseMode();
    bool priceRight(int right) const;
    // Whether the operator holds the right; if not, the refusal is shown.
    bool requireRight(int right);
    // The row a label of the sheet points at (by its TagString), after the
    // sheet was read back; outlined when asked. None when it is gone.
    const TOrderSheetRow *senderRow(qint64 &lineId, bool outline);

    TOrderSheetModel m_model;
    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;
    QString m_HuiYuanLeiXingHao;
    bool m_IfBrowseMode = false;
    bool m_b3MLAlreadyLoaded = false;
    QButtonGroup *m_kindButtons = nullptr;
    QVBoxLayout *m_flow = nullptr;
    TMemDataSet *m_catalogue = nullptr;
    TLinkGridToDataSource *m_catalogueLink = nullptr;
    QVector<QCheckBox *> m_subCategoryBoxes;
    QVector<QPointer<TSheetRectangle>> m_parked;
    // During a rebuild: the rectangles parked at the one before, by their
    // word, to be drawn again for rows of their kind.
    QHash<QString, QVector<QPointer<TSheetRectangle>>> m_spare;
};
