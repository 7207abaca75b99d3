/*
 * Lets an operator choose himself from a picture list, checks his password and fills the session
 * of the logged-in user. FormCreate loads stored options and the operator list; from then on the
 * hidden number field m_Edit_UserSN tells whether somebody is chosen, with -1 for nobody. Mouse
 * and keyboard events of the list, the password field and the labels arrive in eventFilter, which
 * forwards them to the matching methods. Button_LoginClick decides the outcome inside one read
 * transaction and shows it afterwards. The ways out lead through done(), which stores the display
 * options once and ends exec() with mrOk or mrCancel.
 */
#include "ULoginFrm.h"

#include "UDBServerConnectConfigFrm.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UStyleDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVariantAnimation>

namespace {

// The stored form of the maintenance console's entry code when no workstation
// setting overrides it (the code itself is not kept in the program).
const char kDefaultMaintenanceCodeHash[] = "$pb$cGR4LWNvbnNvbGUh$Tty4ytYoLp5IMe0yr2ZjXy94DLzA";

// One opener for the whole program, created on first use and empty until
// SetMaintenanceConsoleOpener is called.
std::function<void(QWidget *)> &consoleOpener()
{
    static std::function<void(QWidget *)> opener;
    return opener;
}

// Picks the picture for the list. Missing or undecodable image data falls back to a standard
// picture by sex, where a value other than the male one, blank included, gets the female picture.
// Without the style module the result is an empty image.
QImage operatorPicture(const QByteArray &stored, const QString &sex)
{
    if (!stored.isEmpty()) {
        QImage picture;
        if (picture.loadFromData(stored))
            return picture;
    }
    if (!StyleDataModule)
        return QImage();
    return StyleDataModule->m_ImageList_Person.value(sex.trimmed() == _dbFieldValue_SEX_Male ? QStringLiteral("Male")
                                                                                            : QStringLiteral("Female"));
}

constexpr int kUserRole = Qt::UserRole;      // the operator number (the picture's tag)
constexpr int kNameRole = Qt::UserRole + 1;  // the trimmed name (its tag text)

} // namespace

TLoginFrm::TLoginFrm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LoginFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(760, 520);
    // The window's look belongs to its content only: a sheet on the dialog
    // itself would also colour every message box opened over it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("LoginContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(content);
    // The rules find their widgets by object name, so renaming an object in this constructor
    // silently takes its style away.
    content->setStyleSheet(QStringLiteral(
        "QWidget#LoginContent { background: qlineargradient(x1:0,y1:0,x2:1,y2:1, stop:0 #0b4f6c, stop:1 #01baef); }"
        "QLabel { color: white; background: transparent; }"
        "QWidget#m_ScaledLayout_User { background: transparent; }"
        "QLabel#Text3D_ProductName { font-size: 30px; font-weight: bold; }"
        "QLabel#Label_RightsEnabled { color: #ffd700; }"
        "QLabel#Label_WangLuoBanSheZhi { color: #ffd700; text-decoration: underline; }"
        "QLabel#Label_ChooseHint { color: #fff8c4; }"
        "QListWidget#m_ListBox_User { background: rgba(0,32,48,110); border: 1px solid rgba(255,255,255,60);"
        " border-radius: 6px; color: white; font-size: 14px; }"
        "QListWidget#m_ListBox_User::item { background: rgba(0,32,48,150); color: white; border-radius: 6px; margin: 2px; }"
        "QListWidget#m_ListBox_User::item:hover { background: rgba(0,32,48,220); }"
        "QListWidget#m_ListBox_User::item:selected { background: #ffd700; color: #1b1b1b; }"
        "QFrame#CalloutRectangle_XuanRanFangShi { background: rgba(0,0,0,150); border: 2px solid #cd853f; border-radius: 8px; }"
        "QRadioButton, QCheckBox { color: white; background: transparent; }"));

    auto *grid = new QGridLayout(content);
    Text3D_ProductName = new QLabel(this);
    Text3D_ProductName->setObjectName(QStringLiteral("Text3D_ProductName"));
    Text3D_ProductName->setAlignment(Qt::AlignCenter);
    grid->addWidget(Text3D_ProductName, 0, 0, 1, 4);

    m_ScaledLayout_User = new QWidget(this);
    m_ScaledLayout_User->setObjectName(QStringLiteral("m_ScaledLayout_User"));
    auto *listLayout = new QVBoxLayout(m_ScaledLayout_User);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_ListBox_User = new QListWidget(m_ScaledLayout_User);
    m_ListBox_User->setObjectName(QStringLiteral("m_ListBox_User"));
    m_ListBox_User->setViewMode(QListView::IconMode);
    m_ListBox_User->setIconSize(QSize(64, 64));
    m_ListBox_User->setGridSize(QSize(120, 100));
    m_ListBox_User->setMovement(QListView::Static);
    m_ListBox_User->setResizeMode(QListView::Adjust);
    m_ListBox_User->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view go to its viewport and key events to the view itself, so both
    // need the filter.
    m_ListBox_User->viewport()->installEventFilter(this);
    m_ListBox_User->installEventFilter(this);
    listLayout->addWidget(m_ListBox_User);
    // How to choose is said where the choice is made.
    auto *chooseHint = new QLabel(QStringLiteral("点击头像选择登录员工(也可用方向键选择后按回车)"), m_ScaledLayout_User);
    chooseHint->setObjectName(QStringLiteral("Label_ChooseHint"));
    chooseHint->setWordWrap(true);
    listLayout->addWidget(chooseHint);
    grid->addWidget(m_ScaledLayout_User, 1, 0, 1, 4);
    // Covers clicks on a picture. Clicks on the empty part of the list are recognised in
    // eventFilter, as this signal is not sent for them.
    connect(m_ListBox_User, &QListWidget::itemClicked, this, &TLoginFrm::m_ImageControl_UserClick);

    auto *nameLabel = new QLabel(QStringLiteral("登录员工"), this);
    m_Edit_Name = new QLineEdit(this);
    m_Edit_Name->setObjectName(QStringLiteral("m_Edit_Name"));
    m_Edit_Name->setReadOnly(true);
    m_Edit_Name->setPlaceholderText(QStringLiteral("请在上方点击头像选择登录员工"));
    m_Edit_Name->setFocusPolicy(Qt::NoFocus); // chosen in the list, never typed
    // Holds the number of the chosen operator as text. It is never shown, and OperatorChosen()
    // compares it with -1.
    m_Edit_UserSN = new QLineEdit(QStringLiteral("-1"), this);
    m_Edit_UserSN->setObjectName(QStringLiteral("m_Edit_UserSN"));
    m_Edit_UserSN->setVisible(false);
    auto *passwordLabel = new QLabel(QStringLiteral("登录密码"), this);
    m_Edit_Password = new QLineEdit(this);
    m_Edit_Password->setObjectName(QStringLiteral("m_Edit_Password"));
    m_Edit_Password->setEchoMode(QLineEdit::Password);
    m_Edit_Password->setMaxLength(8);
    m_Edit_Password->installEventFilter(this);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_Edit_Name, 2, 1, 1, 3);
    grid->addWidget(passwordLabel, 3, 0);
    grid->addWidget(m_Edit_Password, 3, 1, 1, 3);

    Button_Login = new QPushButton(QStringLiteral("登录"), this);
    Button_Login->setObjectName(QStringLiteral("Button_Login"));
    // Neither button may react to Enter by itself: the filter on the password field starts the
    // login, and a default button could act on the same key again.
    Button_Login->setDefault(false);
    Button_Login->setAutoDefault(false);
    Button_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);
    grid->addWidget(Button_Login, 4, 2);
    grid->addWidget(Button_Cancel, 4, 3);
    connect(Button_Login, &QPushButton::clicked, this, &TLoginFrm::Button_LoginClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TLoginFrm::Button_CancelClick);

    Label_SystemInfomation = new QLabel(this);
    Label_SystemInfomation->setObjectName(QStringLiteral("Label_SystemInfomation"));
    Label_SystemInfomation->setWordWrap(true);
    grid->addWidget(Label_SystemInfomation, 5, 0, 1, 4);

    Label3 = new QLabel(QStringLiteral("版本号:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // A QLabel has no click signal, so the clickable labels of this row are watched through the
    // event filter.
    Label3->installEventFilter(this);
    Label_AppVersion = new QLabel(this);
    Label_AppVersion->setObjectName(QStringLiteral("Label_AppVersion"));
    Label_AppVersion->installEventFilter(this);
    Label_RightsEnabled = new QLabel(QStringLiteral("业务操作权限控制功能处于关闭状态!"), this);
    Label_RightsEnabled->setObjectName(QStringLiteral("Label_RightsEnabled"));
    Label_WangLuoBanSheZhi = new QLabel(QStringLiteral("网络版连接设置"), this);
    Label_WangLuoBanSheZhi->setObjectName(QStringLiteral("Label_WangLuoBanSheZhi"));
    Label_WangLuoBanSheZhi->setCursor(Qt::PointingHandCursor);
    Label_WangLuoBanSheZhi->installEventFilter(this);
    grid->addWidget(Label3, 6, 0);
    grid->addWidget(Label_AppVersion, 6, 1);
    grid->addWidget(Label_RightsEnabled, 6, 2);
    grid->addWidget(Label_WangLuoBanSheZhi, 6, 3);

    CalloutRectangle_XuanRanFangShi = new QFrame(this);
    CalloutRectangle_XuanRanFangShi->setObjectName(QStringLiteral("CalloutRectangle_XuanRanFangShi"));
    auto *render = new QVBoxLayout(CalloutRectangle_XuanRanFangShi);
    render->addWidget(new QLabel(QStringLiteral("设置界面渲染方式"), CalloutRectangle_XuanRanFangShi));
    RadioButton_XuanRanFangShi_DirectX = new QRadioButton(QStringLiteral("1.使用DirectX渲染(部分驱动程序不兼容)"), CalloutRectangle_XuanRanFangShi);
    RadioButton_XuanRanFangShi_GDIPlus = new QRadioButton(QStringLiteral("2.使用GDIPlus渲染(降低界面画质)"), CalloutRectangle_XuanRanFangShi);
    RadioButton_XuanRanFangShi_GPU = new QRadioButton(QStringLiteral("3.使用GPU渲染(降低界面画质)"), CalloutRectangle_XuanRanFangShi);
    RadioButton_XuanRanFangShi_DirectX->setObjectName(QStringLiteral("RadioButton_XuanRanFangShi_DirectX"));
    RadioButton_XuanRanFangShi_GDIPlus->setObjectName(QStringLiteral("RadioButton_XuanRanFangShi_GDIPlus"));
    RadioButton_XuanRanFangShi_GPU->setObjectName(QStringLiteral("RadioButton_XuanRanFangShi_GPU"));
    CheckBox_XuanRanFangShi_DX9 = new QCheckBox(QStringLiteral("强制DX9模式"), CalloutRectangle_XuanRanFangShi);
    CheckBox_XuanRanFangShi_DX9->setObjectName(QStringLiteral("CheckBox_XuanRanFangShi_DX9"));
    CheckBox_XuanRan_DXSoftware = new QCheckBox(QStringLiteral("软件DirectX"), CalloutRectangle_XuanRanFangShi);
    CheckBox_XuanRan_DXSoftware->setObjectName(QStringLiteral("CheckBox_XuanRan_DXSoftware"));
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton_XuanRanFangShi_DirectX, RadioButton_XuanRanFangShi_GDIPlus,
                                                       RadioButton_XuanRanFangShi_GPU, CheckBox_XuanRanFangShi_DX9,
                                                       CheckBox_XuanRan_DXSoftware})
        render->addWidget(w);
    auto *note = new QLabel(QStringLiteral("设置界面渲染方式后，应当退出软件，重新打开软件以使设置生效。"), CalloutRectangle_XuanRanFangShi);
    note->setWordWrap(true);
    render->addWidget(note);
    Button_GuanBiXuanRanFangShi = new QPushButton(QStringLiteral("关闭显示"), CalloutRectangle_XuanRanFangShi);
    Button_GuanBiXuanRanFangShi->setObjectName(QStringLiteral("Button_GuanBiXuanRanFangShi"));
    Button_GuanBiXuanRanFangShi->setAutoDefault(false);
    render->addWidget(Button_GuanBiXuanRanFangShi);
    connect(Button_GuanBiXuanRanFangShi, &QPushButton::clicked, this, &TLoginFrm::Button_GuanBiXuanRanFangShiClick);
    // Shares grid row 1 with the operator list and is added after it, so the panel lies on top of
    // the list's right half when shown.
    grid->addWidget(CalloutRectangle_XuanRanFangShi, 1, 2, 1, 2, Qt::AlignTop);

    // Drives the maximum width of the list area, and the layout follows. The curve swings a little
    // past both ends, so widths just outside the start and end values occur on the way.
    m_scaleAnimation = new QVariantAnimation(this);
    m_scaleAnimation->setDuration(500);
    m_scaleAnimation->setEasingCurve(QEasingCurve::InOutBack);
    connect(m_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_ScaledLayout_User->setMaximumWidth(v.toInt());
    });

    // Needs the controls above to exist.
    FormCreate();
}

TLoginFrm::~TLoginFrm() = default;

// Sets the window to its starting state: the display panel is hidden, the link to the server
// settings appears in the network edition only, and the operator list is loaded at the end.
void TLoginFrm::FormCreate()
{
    Label_WangLuoBanSheZhi->setVisible(_TAPPConfig_Rec::IfNetVersion);
    Label_WangLuoBanSheZhi->setEnabled(_TAPPConfig_Rec::IfNetVersion);
    CalloutRectangle_XuanRanFangShi->setVisible(false);
    if (IniCfgDataModule) {
        // Shown and stored only: nothing in the program acts on them.
        const int render = IniCfgDataModule->ReadParamEntryInteger(_TSQLite_IniRec::UIRender).toInt();
        RadioButton_XuanRanFangShi_DirectX->setChecked(render == 0);
        RadioButton_XuanRanFangShi_GDIPlus->setChecked(render == 1);
        RadioButton_XuanRanFangShi_GPU->setChecked(render == 2);
        CheckBox_XuanRanFangShi_DX9->setChecked(IniCfgDataModule->ReadParamEntryInteger(_TSQLite_IniRec::UIRender_EnforceDX9).toInt() != 0);
        CheckBox_XuanRan_DXSoftware->setChecked(IniCfgDataModule->ReadParamEntryInteger(_TSQLite_IniRec::UIRender_DXSoftWare).toInt() != 0);
    }
    setWindowTitle(_GLOBAL_IDS_OEM_ProductName);
    Text3D_ProductName->setText(_GLOBAL_IDS_OEM_ProductName);
    JiaZaiCaoZuoYuanLieBiao();
}

// Reads operators, engine version, file name and rights switch together, then fills the window
// from these copies once the transaction has ended.
void TLoginFrm::JiaZaiCaoZuoYuanLieBiao()
{
    m_ListBox_User->clear();
    // Everything the window shows from the database, read in one go.
    QVector<TLoginOperatorRow> operators;
    QString engine, databaseFile;
    bool rightsControl = false;
    {
        TReadScope read(*MyDataModule);
        operators = MyDataModule->ReadLoginOperators();
        engine = MyDataModule->ReadEngineVersion();
        // The local edition shows the file the database reports. The network edition takes server
        // and file from the workstation settings below.
        if (!_TAPPConfig_Rec::IfNetVersion)
            databaseFile = MyDataModule->ReadDatabaseFileName();
        rightsControl = MyDataModule->ReadRightsControlEnabled();
    }
    for (const TLoginOperatorRow &op : operators) {
        // The number in brackets tells operators of the same name apart: the name ABC with number
        // 7 appears as ABC(7).
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(operatorPicture(op.USERPICTURE, op.USERSEX))),
                                         op.USERNAME + QLatin1Char('(') + QString::number(op.USERSN) + QLatin1Char(')'));
        // Number and name are kept as separate data, so choosing an operator does not have to take
        // the label apart.
        item->setData(kUserRole, op.USERSN);
        item->setData(kNameRole, op.USERNAME);
        m_ListBox_User->addItem(item);
    }
    // The keyboard starts in the list on the first operator: arrows move,
    // Enter chooses.
    if (m_ListBox_User->count() > 0)
        m_ListBox_User->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_ListBox_User->setFocus();

    QStringList info;
    info << FormatText(_ucsvLoginFrm_SysInfo_RunAtPlatForm, {QSysInfo::prettyProductName()});
    info << FormatText(_ucsvLoginFrm_SysInfo_DBEngine, {engine});
    if (_TAPPConfig_Rec::IfNetVersion) {
        const QString server = IniCfgDataModule ? IniCfgDataModule->ReadParamEntryString(_TSQLite_IniRec::FBServerIP).toString().trimmed() : QString();
        const QString file = IniCfgDataModule ? IniCfgDataModule->ReadParamEntryString(_TSQLite_IniRec::FBServerDBFullPathName).toString().trimmed() : QString();
        // The path is cut down to the file name: /data/clinic.fdb is shown as clinic.fdb.
        info << FormatText(_ucsvLoginFrm_SysInfo_DBServerNameIP, {server, QFileInfo(file).fileName()});
    } else {
        info << FormatText(_ucsvLoginFrm_SysInfo_DBFullPathName, {databaseFile});
    }
    Label_SystemInfomation->setText(info.join(QStringLiteral("\r\n")));
    Label_AppVersion->setText(QStringLiteral("%1.%2").arg(_TAPPConfig_Rec::APP_V1).arg(_TAPPConfig_Rec::APP_V2));
    // The label warns that rights control is off, so it is hidden when the control is on.
    Label_RightsEnabled->setVisible(!rightsControl);
}

// The single test for a made choice. chooseOperator and clearChoice keep the hidden number in step
// with the visible name.
bool TLoginFrm::OperatorChosen() const
{
    return m_Edit_UserSN->text() != QStringLiteral("-1");
}

// Shrinks the list to a fifth of its width or widens it again. In a window 760 wide the full width
// is 720 and the narrow one 144; a window under 240 still counts as 200.
void TLoginFrm::animateListWidth(bool narrow)
{
    const int full = qMax(width() - 40, 200);
    // A quick second click can arrive while the list is still moving; the new run then starts from
    // the width reached so far.
    m_scaleAnimation->stop();
    // A widget without a limit reports a huge maximum width. Capping it lets the first run start
    // at the visible width instead of spending its time far outside the window.
    m_scaleAnimation->setStartValue(qMin(m_ScaledLayout_User->maximumWidth(), full));
    m_scaleAnimation->setEndValue(narrow ? int(full * 0.2) : full);
    m_scaleAnimation->start();
}

void TLoginFrm::setChooseHintVisible(bool visible)
{
    // The hint has no member of its own and is looked up by the object name given in the
    // constructor.
    if (auto *hint = findChild<QLabel *>(QStringLiteral("Label_ChooseHint")))
        hint->setVisible(visible);
}

// Takes over the operator of a list entry and moves on to the password. clearChoice is its
// counterpart, and a step added to one usually needs its reverse in the other.
void TLoginFrm::chooseOperator(QListWidgetItem *item)
{
    animateListWidth(true);
    setChooseHintVisible(false); // the choice is made: the narrow list needs no words
    m_ListBox_User->setCurrentItem(item);
    m_Edit_Name->setText(item->data(kNameRole).toString());
    m_Edit_UserSN->setText(QString::number(item->data(kUserRole).toInt()));
    // A password typed for somebody else must not carry over to this operator.
    m_Edit_Password->clear();
    m_Edit_Password->setFocus();
}

// Returns the window to the state in which nobody is chosen.
void TLoginFrm::clearChoice()
{
    animateListWidth(false);
    m_Edit_Name->clear();
    m_Edit_Password->clear();
    m_Edit_UserSN->setText(QStringLiteral("-1"));
    // Removes the highlight but keeps the current item, so the arrow keys and Enter carry on from
    // the same picture.
    m_ListBox_User->clearSelection();
    m_ListBox_User->setFocus();
    setChooseHintVisible(true);
}

// A click switches between choosing and clearing. With an operator chosen, a click on another
// picture clears the choice first, and a second click is needed to take the new one.
void TLoginFrm::m_ImageControl_UserClick(QListWidgetItem *item)
{
    if (!item)
        return;
    if (OperatorChosen())
        clearChoice();
    else
        chooseOperator(item);
}

// Handles a click on the empty part of the list, which clears a choice but does not make one.
void TLoginFrm::m_ListBox_UserClick()
{
    if (OperatorChosen())
        clearChoice();
}

// Gives the same answer for a wrong password and for an operator who can no longer be found. The
// typed text stays in the field, which gets the focus for another try.
void TLoginFrm::refuseLogin()
{
    TjzqFunPack::BaloonPopup(this, m_Edit_Password, _ucsvLoginFrm_LoginError_Right,
                             TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(m_Edit_Password, 6, 0xFFFFD700);
    m_Edit_Password->setFocus();
}

// Works in two parts. The inner function leaves with the first outcome that applies: version,
// choice, password, then session. The switch below shows the result after the transaction has
// closed, so a new outcome needs both a return above and a case there.
void TLoginFrm::Button_LoginClick()
{
    enum class Outcome { WrongVersion, NobodyChosen, Refused, NotStored, LoggedIn };
    const int usersn = m_Edit_UserSN->text().toInt();
    // New passwords are stored trimmed at both ends (the own-password change
    // and the staff window both trim): the typed one is compared the same way.
    const QString typed = m_Edit_Password->text().trimmed();
    TDataVersion version;
    // The whole login reads in one transaction, which ends before anything
    // is shown: none stays open while a message waits for the operator.
    Outcome outcome;
    {
        TReadScope read(*MyDataModule);
        outcome = [&] {
            version = MyDataModule->ReadDataVersion();
            // Checked before everything else: with a database of another version the login stops
            // here even if nobody has been chosen yet.
            if (!version.Equals(_TAPPConfig_Rec::APP_V1, _TAPPConfig_Rec::APP_V2))
                return Outcome::WrongVersion;
            // Has to come before the password is read, because without a choice usersn is -1.
            if (!OperatorChosen())
                return Outcome::NobodyChosen;
            const std::optional<QVariant> stored = MyDataModule->ReadLoginPassword(usersn);
            // An operator for whom no password could be read counts as a failed match, so he gets
            // the same refusal as for a wrong password.
            const TPasswordCheck check =
                stored ? TMyDataModule::CaoZuoYuan_YanZhengMiMa(typed, *stored) : TPasswordCheck::NoMatch;
            if (check == TPasswordCheck::NoMatch)
                return Outcome::Refused;
            if (check == TPasswordCheck::LegacyMatch) {
                // An old plain password is replaced by its stored form at
                // once; if that cannot be stored, the operator is not let in.
                TOperatorValues values;
                values.mima = typed;
                // Comes before the session is filled, so a failed store leaves the current user as
                // he was.
                if (!MyDataModule->CaoZuoYuan_XiuGai(jzqCurrentUserUSD, usersn, values))
                    return Outcome::NotStored;
            }
            // An operator removed since his password was read: the session
            // stays as it was and he is refused like any other failed login.
            return MyDataModule->FillLoginSession(usersn, jzqCurrentUserUSD) ? Outcome::LoggedIn : Outcome::Refused;
        }();
    }
    switch (outcome) {
    case Outcome::WrongVersion:
        // Names both versions, first the one found in the database, then the one this program
        // expects.
        TjzqFunPack::MessageBox_Error(FormatText(
            _ucsvLoginFrm_LoginError_VersionError,
            {version.Text(), QStringLiteral("%1.%2").arg(_TAPPConfig_Rec::APP_V1).arg(_TAPPConfig_Rec::APP_V2)}));
        return;
    case Outcome::NobodyChosen:
        TjzqFunPack::MessageBox_Error(_ucsvLoginFrm_LoginError_NoSelect);
        return;
    case Outcome::Refused:
        refuseLogin();
        return;
    case Outcome::NotStored:
        ShowOperationFailed();
        return;
    case Outcome::LoggedIn:
        // Ends exec() with mrOk. By now the session of the current user is filled, so the caller
        // can go on with it.
        done(mrOk);
        return;
    }
}

void TLoginFrm::Button_CancelClick()
{
    done(mrCancel);
}

void TLoginFrm::Label3Click()
{
    CalloutRectangle_XuanRanFangShi->setVisible(!CalloutRectangle_XuanRanFangShi->isVisible());
}

void TLoginFrm::Button_GuanBiXuanRanFangShiClick()
{
    CalloutRectangle_XuanRanFangShi->setVisible(false);
}

// Opens the server settings and then ends the login. A changed server cannot be used by the
// connection already open, so that connection is closed and the caller gets the same result as for
// Cancel.
void TLoginFrm::Label_WangLuoBanSheZhiClick()
{
    // Repeats the edition check, since the method can also be called without the label that is
    // hidden in the local edition.
    if (!_TAPPConfig_Rec::IfNetVersion)
        return;
    ShowServerSettings(this);
    MyDataModule->FDConnection_MainFireBird.Close();
    // The new settings take effect at the next start.
    done(mrCancel);
}

// Sets the function that opens the console and replaces an earlier one. With an empty function an
// accepted code opens nothing.
void TLoginFrm::SetMaintenanceConsoleOpener(std::function<void(QWidget *)> opener)
{
    consoleOpener() = std::move(opener);
}

// Compares the typed code with the workstation's own setting, or with the built-in hash if that
// setting is blank. An empty entry is refused before any comparison.
bool TLoginFrm::MaintenanceCodeAccepted(const QString &typed)
{
    QString stored;
    if (IniCfgDataModule)
        stored = IniCfgDataModule->ReadParamEntryString(_TSQLite_IniRec::MaintenanceConsoleCode).toString();
    if (stored.isEmpty())
        stored = QString::fromLatin1(kDefaultMaintenanceCodeHash);
    // Only the hashed form counts: a plain value in the setting is not a code.
    return !typed.isEmpty() && TMyDataModule::CaoZuoYuan_YanZhengMiMa(typed, stored) == TPasswordCheck::Match;
}

// Reacts to the right mouse button with Ctrl and Alt held; other clicks on the version number do
// nothing and give no message.
void TLoginFrm::Label_AppVersionMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::RightButton || !(modifiers & Qt::ControlModifier) || !(modifiers & Qt::AltModifier))
        return;
    // Stays at cancel unless the input window reports a result, so an unanswered prompt counts as
    // declined.
    int result = mrCancel;
    QString entered;
    TjzqFunPack::InputQuery_Multi(QStringLiteral("DBA"), {QStringLiteral("\x01") + QStringLiteral("DBA PWD")}, {QString()},
                                  [&](int modalResult, const QStringList &values) {
                                      result = modalResult;
                                      // value(0) gives an empty text for an empty list, where
                                      // indexing would fail.
                                      entered = values.value(0);
                                  });
    if (result != mrOk || !MaintenanceCodeAccepted(entered.trimmed()))
        return;
    activateWindow();
    // No owner is passed, so the console does not become a child of this login window.
    if (consoleOpener())
        consoleOpener()(nullptr);
}

// Stores the display options when the window closes, also after Cancel. The render mode is written
// as 0, 1 or 2 in the order of the buttons, matching the numbers FormCreate reads, and is skipped
// if none is checked.
void TLoginFrm::FormClose()
{
    if (!IniCfgDataModule)
        return;
    if (RadioButton_XuanRanFangShi_DirectX->isChecked())
        IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::UIRender, 0);
    else if (RadioButton_XuanRanFangShi_GDIPlus->isChecked())
        IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::UIRender, 1);
    else if (RadioButton_XuanRanFangShi_GPU->isChecked())
        IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::UIRender, 2);
    IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::UIRender_EnforceDX9, CheckBox_XuanRanFangShi_DX9->isChecked() ? 1 : 0);
    IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::UIRender_DXSoftWare, CheckBox_XuanRan_DXSoftware->isChecked() ? 1 : 0);
    IniCfgDataModule->FlushAndClose();
}

// The common end of login, cancel and closing by Esc or title bar. The flag keeps the options from
// being written twice if it is called again.
void TLoginFrm::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

// Receives the events of the watched widgets before they do. Returning true keeps an event from
// its widget, as for the Enter key; the mouse branches act and then let the event continue.
bool TLoginFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Edit_Password && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Button_LoginClick();
            return true;
        }
    }
    if (watched == m_Edit_Password && event->type() == QEvent::KeyPress) {
        // Enter acts when it is released, not also as the dialog's default key.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
    }
    // Enter or the space bar chooses the current operator. With a choice already made they lead to
    // the password field and do not clear it, unlike a mouse click.
    if (watched == m_ListBox_User && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool choose = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // An empty list has no current item; the key then takes its normal way.
        if (choose && m_ListBox_User->currentItem()) {
            if (!OperatorChosen())
                chooseOperator(m_ListBox_User->currentItem());
            else
                m_Edit_Password->setFocus();
            return true;
        }
    }
    if (watched == m_ListBox_User->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // No item under the pointer means the click hit the empty area. A click on a picture is
        // left to itemClicked, or it would be handled twice.
        if (!m_ListBox_User->itemAt(mouse->position().toPoint()))
            m_ListBox_UserClick();
    }
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease)
        Label3Click();
    if (watched == Label_WangLuoBanSheZhi && event->type() == QEvent::MouseButtonRelease)
        Label_WangLuoBanSheZhiClick();
    if (watched == Label_AppVersion && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Passes on button and modifier keys, because the method itself decides which combination
        // counts.
        Label_AppVersionMouseUp(mouse->button(), mouse->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the login and returns its modal result. The window is created with WA_DeleteOnClose, so
// exec() deletes it before returning and the pointer must not be used afterwards.
int RunLoginWindow(QWidget *owner)
{
    auto *login = new TLoginFrm(owner);
    return login->exec();
}
