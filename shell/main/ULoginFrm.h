#pragma once
// The login window: the operators who may log in, the password check, and the
// filling of the session with the operator, his rights and the clinic's rules.

#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QVariantAnimation;

class TLoginFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TLoginFrm(QWidget *owner);
    ~TLoginFrm() override;

    QWidget *m_ScaledLayout_User = nullptr;
    QListWidget *m_ListBox_User = nullptr;
    QLineEdit *m_Edit_Name = nullptr;
    QLineEdit *m_Edit_UserSN = nullptr;
    QLineEdit *m_Edit_Password = nullptr;
    QLabel *Text3D_ProductName = nullptr;
    QLabel *Label_SystemInfomation = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label_AppVersion = nullptr;
    QLabel *Label_RightsEnabled = nullptr;
    QLabel *Label_WangLuoBanSheZhi = nullptr;
    QFrame *CalloutRectangle_XuanRanFangShi = nullptr;
    QRadioButton *RadioButton_XuanRanFangShi_DirectX = nullptr;
    QRadioButton *RadioButton_XuanRanFangShi_GDIPlus = nullptr;
    QRadioButton *RadioButton_XuanRanFangShi_GPU = nullptr;
    QCheckBox *CheckBox_XuanRanFangShi_DX9 = nullptr;
    QCheckBox *CheckBox_XuanRan_DXSoftware = nullptr;
    QPushButton *Button_GuanBiXuanRanFangShi = nullptr;
    QPushButton *Button_Login = nullptr;
    QPushButton *Button_Cancel = nullptr;

    void FormCreate();
    void FormClose();
    void JiaZaiCaoZuoYuanLieBiao();
    void Button_LoginClick();
    void Button_CancelClick();
    void m_ImageControl_UserClick(QListWidgetItem *item);
    void m_ListBox_UserClick();
    void Label3Click();
    void Button_GuanBiXuanRanFangShiClick();
    void Label_WangLuoBanSheZhiClick();
    // The hidden entry to the maintenance console: right button with Ctrl+Alt.
    void Label_AppVersionMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // Whether an operator is chosen.
    bool OperatorChosen() const;

    // Runs the maintenance console once its code was accepted (set by the
    // console's own module; nothing happens while none is set).
    static void SetMaintenanceConsoleOpener(std::function<void(QWidget *owner)> opener);
    // Whether a typed code opens the maintenance console.
    static bool MaintenanceCodeAccepted(const QString &typed);

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseOperator(QListWidgetItem *item);
    void setChooseHintVisible(bool visible);
    void clearChoice();
    void animateListWidth(bool narrow);
    void refuseLogin();

    QVariantAnimation *m_scaleAnimation = nullptr;
    bool m_closed = false;
};

// Shows the login window modally: 1 when an operator logged in.
int RunLoginWindow(QWidget *owner);
