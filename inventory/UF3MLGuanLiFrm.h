#pragma once
// "三大目录数据管护": the catalogue of drugs, medical supplies and service
// items, listed with a search and a display range, exported to a
// spreadsheet, and kept through two editors that slide over the list: the
// service editor ("诊疗服务收费项目") and the drug and supply editor
// ("基本品目信息"). Sub-categories are chosen, added and renamed from the
// editors; manufacturers are offered from those the catalogue names.

#include "UCatalogueData.h"

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class TAnchoredPopup;
class TDrawerPanel;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;

class TF3MLGuanLiFrm : public QDialog
{
    Q_OBJECT
public:
    TF3MLGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TF3MLGuanLiFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    // --- the list ------------------------------------------------------------
    QPushButton *Button1; // 添加药品及材料
    QPushButton *Button3; // 添加诊疗等项目
    QPushButton *Button4; // 修改
    QPushButton *CornerButton_ExportToXls;
    QPushButton *Button_Exit;
    QLineEdit *Edit_Query;
    QGroupBox *GroupBox_XianShiFanWei;
    QRadioButton *RadioButton_WeiXiaJia;
    QRadioButton *RadioButton_YiXiaJia;
    QRadioButton *RadioButton_QuanBu;
    QTableView *StringGrid_Dict;
    TLinkGridToDataSource *LinkGridToDataSource_Dict;
    TMemDataSet *FDMT_Dict;       // the rows the list shows
    TCatalogueListQuery &FDQuery_Dict() { return *m_dictQuery; }
    TExportPopup *Popup_DaoChu;

    // --- the service editor --------------------------------------------------
    TDrawerPanel *MultiView_ZL;
    QWidget *Layout_ZL; // the editor's content (turned when it opens)
    QLineEdit *Edit_ZL_MC;
    QLineEdit *Edit_ZL_GG;
    QLineEdit *Edit_ZL_DW;
    QLineEdit *Edit_ZL_JSM;
    QComboBox *ComboBox_ZL_YBLB;
    QLineEdit *Edit_ZL_LB;
    QPushButton *CornerButton1; // 选
    QCheckBox *Switch_ZL_ISLOCKED;
    QComboBox *ComboBox_ZL_3MDLB;
    QDoubleSpinBox *SpinBox_ZL_DJ;
    QSpinBox *SpinBox_ZL_MRYL;
    QLineEdit *Edit_ZL_BZXX;
    QPushButton *Button_ZL_Save;
    qint64 m_ZL_MLSN = -1; // the item shown, -1 for a new one
    qint64 m_ZL_LBSN = -1; // the chosen sub-category, -1 for none

    // --- the drug and supply editor ------------------------------------------
    TDrawerPanel *MultiView_YP;
    QWidget *Layout_YP;
    QLineEdit *Edit_YP_MC;
    QComboBox *ComboBox_YP_JX;
    QLineEdit *Edit_YP_GG;
    QLineEdit *Edit_YP_DW;
    QLineEdit *Edit_YP_JSM;
    QLineEdit *Edit_YP_LB;
    QPushButton *CornerButton4; // 选
    QCheckBox *Switch_YP_ISLOCKED;
    QComboBox *ComboBox_YP_YBLB;
    QLineEdit *Edit_YP_BZXX;
    QLineEdit *Edit_YP_SCDWDZ;
    QPushButton *DropDownEditButton1;
    QLineEdit *Edit_YP_PZWH;
    QLineEdit *Edit_YP_YPCFYF1;
    QLineEdit *Edit_YP_YPCFYF2;
    QCheckBox *Switch_YP_YPSFCFY; // 是否OTC
    QCheckBox *Switch_YP_YPSFJY;  // 基药
    QComboBox *ComboBox_YP_3MDLB;
    QSpinBox *SpinBox_YP_YPSLBJ;
    QDoubleSpinBox *SpinBox_YP_DJ_JJ;
    QDoubleSpinBox *SpinBox_YP_DJ_SJ;
    QLineEdit *Edit_YP_BAIFANGWEIZHI;
    QSpinBox *SpinBox_YP_MRYL;
    QPushButton *Button_YP_Save;
    qint64 m_YP_MLSN = -1;
    qint64 m_YP_LBSN = -1;

    // --- sub-categories and manufacturers ------------------------------------
    TAnchoredPopup *Popup_LB;
    QListWidget *ListBox_FeeItemClass;  // the service editor's list
    QListWidget *ListBox_DrugItemClass; // the drug and supply editor's list
    QMenu *PopupMenu_LB;                // "品目小类别管理"
    QAction *MenuItem_LB_New;
    QAction *MenuItem_LB_Modify;
    QVector<TSubCategoryRow> FDQuery_LB; // the sub-categories as last read
    bool m_LBOpen = false;
    TAnchoredPopup *Popup_SCDWDZ;
    QListWidget *ListBox_SCDWDZ;
    QStringList FDQuery_SCDWDZ; // the manufacturers as last read
    bool m_SCDWDZOpen = false;

    // The ten classes and the five insurance classes, in their order.
    static const QStringList &Classes();
    static const QStringList &InsuranceClasses();
    static bool IsStockClass(const QString &lb3mdlb);

public slots:
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Edit_QueryChange();
    void CornerButton_ExportToXlsClick();
    void StringGrid_DictHeaderClick(int column);

    void Button_ZL_SaveClick();
    void Button_YP_SaveClick();
    void Edit_ZL_MCTyping();
    void Edit_YP_MCTyping();

    void CornerButton1Click();
    void CornerButton4Click();
    void ListBox_FeeItemClassDblClick();
    void ListBox_DrugItemClassDblClick();
    void MenuItem_LB_NewClick();
    void MenuItem_LB_ModifyClick();

    void DropDownEditButton1Click();
    void Edit_YP_SCDWDZTyping();
    void ListBox_SCDWDZDblClick();

private:
    void buildList();
    void buildServiceEditor();
    void buildDrugEditor();
    void buildPopups();
    void showRows(const TQueryRows &rows);
    // The current row of the list, by field.
    QVariant listValue(const QString &field) const;
    // The list re-run with its current conditions, on the item when shown.
    void rerunListOn(qint64 mlsn);

    struct EditorControls;
    EditorControls serviceEditor();
    EditorControls drugEditor();
    void save(const EditorControls &e);
    _T3MLRec recordOf(const EditorControls &e, qint64 mlsn) const;
    void openSubCategories(QListWidget *list, QLineEdit *under);
    void pickSubCategory(QListWidget *list);
    void readSubCategories(qint64 locateLbsn);
    QListWidget *shownSubCategoryList() const;
    void readManufacturers();
    void filterManufacturers();

    TMyDataModule &m_dm;
    std::unique_ptr<TCatalogueListQuery> m_dictQuery;
    TCatalogueData m_data;
};
