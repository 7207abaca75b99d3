#pragma once
// The clinic's departments: the list, and the editor that adds one or
// changes one (unique name, kind, disabled, slip prefix).

#include "UMainDataModule.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDrawerPanel;

class TDeptManageFrm : public QDialog
{
    Q_OBJECT
public:
    TDeptManageFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD;

    QPushButton *Button1;
    QPushButton *Button4;
    QPushButton *Button_Exit;
    QTableWidget *StringGrid_Dept;

    TDrawerPanel *MultiView1;
    QLineEdit *Edit_Name;
    QComboBox *PopupBox_Kind;
    QCheckBox *Switch_IsLocked;
    QLineEdit *Edit_GuaHaoDanQianZhui;
    QPushButton *CornerButton_Save;

    // The department being edited (its DEPTSN), or -1 for a new one.
    int Edit_NameTag = -1;

    // The list as last read.
    QVector<TDepartmentRow> FDQuery_Dept;
    const TDepartmentRow *CurrentDept() const;

public slots:
    void Button1Click();
    void Button4Click();
    void CornerButton_SaveClick();

private:
    void refreshList(int locateDeptsn);
    void closeEditor();
    void markName(const QString &msg);
};
