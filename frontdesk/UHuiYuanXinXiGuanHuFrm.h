#pragma once
// "会员信息管护": the persons who hold or held a membership, with their member
// type, status and points. The operator stops an active membership, re-opens
// a stopped one and changes a member's type, searches the list as the text is
// typed and exports every membership to a spreadsheet. The list opens on the
// first 200 memberships, active members first.

#include "UGloDefinition.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;

class THuiYuanXinXiGuanHuFrm : public QDialog
{
    Q_OBJECT
public:
    THuiYuanXinXiGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    // The most rows the list shows until it is exported.
    static constexpr int kListLimit = 200;

    QLabel *Label_ShuoMing;
    QLineEdit *Edit_Query;
    QPushButton *Button1; // "停止会员"
    QPushButton *Button2; // "开启会员"
    QPushButton *Button3; // "修改类型"
    QPushButton *CornerButton_ExportToXls;
    QPushButton *Button_Cancle;
    QTableView *StringGrid1;
    TMemDataSet *FDQuery;
    TLinkGridToDataSource *LinkGridToDataSource1;
    TExportPopup *Popup_DaoChu;

public slots:
    void Edit_QueryChangeTracking();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void CornerButton_ExportToXlsClick();

private:
    // Reads the list again: the typed search and the row limit, or every
    // membership after an export. The row of that person becomes current
    // again when it is still listed.
    void refresh(qint64 keepAAC001 = -1);
    // The current row's person number and trimmed name; false when the list
    // is not open or empty.
    bool currentMember(qint64 &aac001, QString &name) const;
    QVariant current(const char *field) const;
    bool m_all = false; // the last read listed every membership (export)
};
