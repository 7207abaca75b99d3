#pragma once
// The clinic's staff: the operator list with photos, the editor that adds or
// changes an operator, and the pop-up list of one operator's rights.

#include "UMainDataModule.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDrawerPanel;
class TImageControl;

class TUserManageFrm : public QDialog
{
    Q_OBJECT
public:
    TUserManageFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD;

    QPushButton *Button1;
    QPushButton *Button_XiuGaiXinXi;
    QPushButton *Button_FenPeiQuanXian;
    QPushButton *Button_Exit;
    QTableWidget *StringGrid_User;
    TImageControl *ImageControl1;

    // The rights pop-up.
    QFrame *Popup_QuanXian;
    QLabel *Label_QuanXianYongHu;
    QTableWidget *StringGrid_Rights;

    // The editor.
    TDrawerPanel *MultiView1;
    QLineEdit *Edit_Name;
    QComboBox *PopupBox_Sex;
    QLineEdit *Edit_Password;
    QComboBox *ComboBox_SuoShuKeShi;
    QLineEdit *Edit_TelNO;
    QLineEdit *Edit_IDNO;
    QCheckBox *Switch_IsLocked;
    QCheckBox *Switch_NurseRole;
    QCheckBox *Switch_DoctorRole;
    QCheckBox *Switch_OperateRole;
    TImageControl *ImageControl_UserPicture;
    QComboBox *ComboEdit_ZhiWu;
    QComboBox *ComboEdit_ZhiCheng;
    QComboBox *ComboEdit_ZhenDuanShi;
    QComboBox *ComboBox_MoRenGuaHao;
    QLineEdit *Edit_GuaHaoDanQianZhui;
    QPushButton *CornerButton_Save;

    // The operator being edited (his USERSN), or -1 for a new one.
    int Edit_NameTag = -1;

    // The staff list as last read, and the grants the pop-up shows (of the
    // operator SQLUSERSN).
    QVector<TStaffRow> FDQuery_User;
    int SQLUSERSN = -1;
    QVector<TGrantRow> FDQuery_Rights;
    const TStaffRow *CurrentUser() const;

public slots:
    void Button1Click();
    void Button_XiuGaiXinXiClick();
    void CornerButton_SaveClick();
    void Button_FenPeiQuanXianClick();
    void StringGrid_RightsCellDblClick(int row, int column);

private:
    QWidget *buildEditor();
    void refreshList(int locateUsersn);
    void showRights();
    void showCurrentPicture();
    void emptyEditor();
    void closeEditor();
};
