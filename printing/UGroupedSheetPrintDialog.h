#pragma once
// The pattern of the three grouped order-sheet print dialogs (infusion,
// treatment, exam and lab): the patient's orders on the left, the current
// order's groups of the dialog's kind as a checkable tree on the right. The
// user leaves groups out and moves them; the print hands the ticked groups,
// in tree order, to the sheet's hidden print frame. What differs between the
// three is in their traits and in the frame each embeds.

#include "UGloDefinition.h"
#include "UGroupedSheet.h"
#include "UMainDataModule_PrintDocuments.h"

#include <QDialog>
#include <QTreeWidgetItem>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;

// A node of the group tree with the data it carries; the tree frees both.
class TGroupedSheetTreeItem : public QTreeWidgetItem
{
public:
    explicit TGroupedSheetTreeItem(const _TTreeItemNodeData &data) : NodeData(data) {}
    _TTreeItemNodeData NodeData;
    qint64 Tag = -1;   // group node: its group number; item line: its line id
    QString TagString; // the usage text, trimmed
};

class TGroupedSheetPrintDialog : public QDialog
{
    Q_OBJECT
public:
    const TGroupedSheetTraits &Traits() const { return m_traits; }

    TmyUserSecurityData *m_pUSD;
    TPatientData m_CurrentPatientData;
    // The patient's orders as listed, and the current order's lines of the
    // dialog's kind in the order the tree shows them.
    QVector<TPrintableOrderRow> FDQuery_YZ;
    QVector<_YiZhuMingXiRec> FDQuery_YiZhuMingXi;

    QWidget *Layout_YiZhuLieBiao;
    QTableWidget *StringGrid_YZ;
    QLabel *Label_XingMing;
    QLabel *Label_XingBie;
    QLabel *Label_NianLing;
    QLabel *Label_TongXunDiZhi;
    QLabel *Label_JiWangShi;
    QLabel *Label_GuoMinShi;
    QLabel *Label_TouBu; // the heading above the tree
    QLineEdit *Edit_YiZhuShiJian;
    QLineEdit *Edit_YiZhuZheMingCheng;
    QLineEdit *Edit_LinChuangZhenDuan;
    QPushButton *Button_DaYin;
    QPushButton *Button_DaYinSheJi;
    QPushButton *Button_Exit;
    QTreeWidget *TreeView1;
    QMenu *PopupMenu_TiaoZhengZuShunXu;
    QAction *MenuItem_XiangQianYiDongDaYinShunXu;
    QAction *MenuItem_XiangHouYiDongDaYinShunXu;

    // The current order of the list; none when the list is empty.
    const TPrintableOrderRow *CurrentOrder() const;

public slots:
    void FormClose();
    void BindSourceDB_YZSubDataSourceDataChange();
    // Both entries of the group-order menu: forward (data 1) or backward.
    void MenuItem_XiangQianYiDongDaYinShunXuClick();
    void Button_DaYinClick();
    void Button_DaYinSheJiClick();
    void OnFenZuNodeDblClick(QTreeWidgetItem *item);

protected:
    // chushijiluhao: the order shown first; bXianShiYiZhuLieBiao false hides
    // the order list so that only that order can be printed.
    TGroupedSheetPrintDialog(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                             const TGroupedSheetTraits &traits);
    // Shows the patient and his orders; the subclass calls it once its own
    // controls stand.
    void Open(qint64 chushijiluhao, bool bXianShiYiZhuLieBiao);

    // The subclass's part of a print: hand the ticked groups to its frame.
    virtual void PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print) = 0;
    virtual void DesignSheet() = 0;
    // Runs before the walk of a print (the exam request stores its summary).
    virtual void BeforePrint(qint64 yizhujilusn) { Q_UNUSED(yizhujilusn); }
    // Runs when another order becomes current, before its tree is built.
    virtual void CurrentOrderChanged(const TPrintableOrderRow &row) { Q_UNUSED(row); }

    // Where a subclass adds controls between the order's values and the tree.
    QVBoxLayout *m_extraArea;
    QVector<TPrintableOrderRow> &orders() { return FDQuery_YZ; }

    void closeEvent(QCloseEvent *event) override;

private:
    void XianShiBingRenYiZhu(qint64 chushijiluhao);
    void TianChongFenZuShu(TGroupedSheetTreeItem *node, qint64 fenzudadanhao);
    void ShiFangJieDianShuJu();
    void fillOrderGrid();
    void setChildrenChecked(QTreeWidgetItem *group);
    void reorderGroups();

    const TGroupedSheetTraits &m_traits;
    bool m_building = false;
};
