#pragma once
// "供货商信息管护": the suppliers that stock-in documents name. A supplier is
// added by name (fixed from then on); its other columns are edited in the
// grid and written when the operator presses "编辑存盘" or moves to another
// row. Built-in suppliers cannot be changed; a supplier no longer used is
// disabled (停用), which takes it out of the supplier picker.

#include "UEditedRows.h"
#include "USupplierData.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;
class TSupplierFilter;
class TGridEditDelegate;

class TGongHuoShangGuanLiFrm : public QDialog
{
    Q_OBJECT
public:
    TGongHuoShangGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QLabel *Label_Caption;
    QPushButton *Button1; // 增加供货商
    QPushButton *Button3; // 编辑存盘
    QPushButton *Button_Exit;
    QLineEdit *Edit_JieGuoZhongJianSuo;
    QPushButton *CornerButton_ExportToXls;
    QTableView *StringGrid_GongHuoShang;
    TEditedRows *FDQuery; // the suppliers as the grid edits them
    TExportPopup *Popup_DaoChu;

    // The source row of the grid's current row (-1 for none), and the grid
    // row of a source row (-1 while the filter hides it).
    int CurrentRow() const;
    int GridRowOf(int row) const;

public slots:
    void Button1Click();
    void Button3Click();
    void Edit_JieGuoZhongJianSuoChange();
    void CornerButton_ExportToXlsClick();

private:
    QString FDQueryBeforePost(int row) const;
    void posted(TPostResult result, const QString &refusal);
    void currentRowChanged(int previousRow);
    void openList(qint64 locate);
    void locate(qint64 gonghuoshangsn);
    void filterOff();

    TSupplierData m_data;
    TSupplierFilter *m_filter;
    TGridEditDelegate *m_delegate;
    TMemDataSet *m_exportRows;
    TLinkGridToDataSource *m_exportLink;
    bool m_movingBack = false;
};
