/*
 * Edits the stored connection settings of the database server, tests them and offers servers found
 * on the local network. The constructor builds and wires the controls, then FormCreate fills them
 * from the settings store. Closing by button, Esc or title bar leads through done(), which writes
 * the fields back once, so there is no way to leave and discard an edit. The test takes its values
 * straight from the fields and therefore works on edits not yet stored. The search runs on
 * background threads that share m_results with the window, and its answers are picked up when the
 * drop-down button is clicked again.
 */
#include "UDBServerConnectConfigFrm.h"

#include "UConnectionProbe.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UIndyNetServiceDataModule.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Reads one stored setting without surrounding spaces. Without a settings store the result is
// empty, which FormCreate treats like a setting that was never made.
QString setting(int id)
{
    return IniCfgDataModule ? IniCfgDataModule->ReadParamEntryString(id).toString().trimmed() : QString();
}

} // namespace

// Starts with the real network helpers; SetServerProbe can replace them before a search.
TDBServerConnectConfigFrm::TDBServerConnectConfigFrm(QWidget *owner)
    : QDialog(owner), m_probe(TServerProbe::Network())
{
    setObjectName(QStringLiteral("DBServerConnectConfigFrm"));
    setWindowTitle(QStringLiteral("配置到服务器主机的连接"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("如果软件无法连接到服务器主机,可能服务主机配置变化(如IP地址变化，或被主机防火墙拒绝连接)。这里可以重新配置到服务器主机连接。"), this);
    intro->setWordWrap(true);
    outer->addWidget(intro);

    auto *form = new QFormLayout;
    Edit_ServerIP = new QLineEdit(this);
    Edit_ServerIP->setObjectName(QStringLiteral("Edit_ServerIP"));
    DropDownEditButton_PopServerListMenu = new QToolButton(this);
    DropDownEditButton_PopServerListMenu->setObjectName(QStringLiteral("DropDownEditButton_PopServerListMenu"));
    DropDownEditButton_PopServerListMenu->setArrowType(Qt::DownArrow);
    auto *hostRow = new QHBoxLayout;
    hostRow->addWidget(Edit_ServerIP, 1);
    hostRow->addWidget(DropDownEditButton_PopServerListMenu);
    hostRow->addWidget(new QLabel(QStringLiteral("点击下拉箭头自动找主机"), this));
    form->addRow(QStringLiteral("主机名称或IP地址"), hostRow);

    Edit_ServerPort = new QLineEdit(this);
    Edit_ServerPort->setObjectName(QStringLiteral("Edit_ServerPort"));
    Edit_ServerPort->setMaxLength(6);
    // Limits typing to digits but lets the field be empty, and setText does not consult it. The
    // test and the search therefore still check whether the text converts to a number.
    Edit_ServerPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit_ServerPort));
    form->addRow(QStringLiteral("端口"), Edit_ServerPort);

    ComboEdit_Protocol = new QComboBox(this);
    ComboEdit_Protocol->setObjectName(QStringLiteral("ComboEdit_Protocol"));
    // Editable so that a stored protocol outside this list can be shown and written back; a fixed
    // list would ignore such a text in setCurrentText.
    ComboEdit_Protocol->setEditable(true);
    ComboEdit_Protocol->addItems({QStringLiteral("Local"), QStringLiteral("TCP/IP"), QStringLiteral("SPX"), QStringLiteral("NetBEUI")});
    form->addRow(QStringLiteral("协议"), ComboEdit_Protocol);

    Edit_DBUser = new QLineEdit(this);
    Edit_DBUser->setObjectName(QStringLiteral("Edit_DBUser"));
    Edit_DBUser->setEchoMode(QLineEdit::Password);
    Edit_DBUser->setMaxLength(32);
    form->addRow(QStringLiteral("数据库用户"), Edit_DBUser);
    Edit_DBPassword = new QLineEdit(this);
    Edit_DBPassword->setObjectName(QStringLiteral("Edit_DBPassword"));
    Edit_DBPassword->setEchoMode(QLineEdit::Password);
    Edit_DBPassword->setMaxLength(32);
    form->addRow(QStringLiteral("数据库密码"), Edit_DBPassword);

    Edit_DBFullPathName = new QLineEdit(this);
    Edit_DBFullPathName->setObjectName(QStringLiteral("Edit_DBFullPathName"));
    Button_SelectDBFileOnServer = new QPushButton(QStringLiteral("选择"), this);
    Button_SelectDBFileOnServer->setObjectName(QStringLiteral("Button_SelectDBFileOnServer"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit_DBFullPathName, 1);
    pathRow->addWidget(Button_SelectDBFileOnServer);
    form->addRow(QStringLiteral("核心数据文件"), pathRow);
    outer->addLayout(form);

    TabControl_HowToKnowDBServerName = new QTabWidget(this);
    TabControl_HowToKnowDBServerName->setObjectName(QStringLiteral("TabControl_HowToKnowDBServerName"));
    TabControl_HowToKnowDBServerName->addTab(new QLabel(QStringLiteral("在主机上打开“系统信息”，查看“计算机名”。"), this),
                                             QStringLiteral("查看主机名称第一步"));
    TabControl_HowToKnowDBServerName->addTab(new QLabel(QStringLiteral("把查到的计算机名填入上面的主机名称。"), this),
                                             QStringLiteral("查看主机名称第二步"));
    outer->addWidget(TabControl_HowToKnowDBServerName);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("如何手动查找主机名"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button_Test = new QPushButton(QStringLiteral("测试连接主机"), this);
    Button_Test->setObjectName(QStringLiteral("Button_Test"));
    Button_OK = new QPushButton(QStringLiteral("退出"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    for (QPushButton *b : {Button1, Button_Test, Button_OK}) {
        // Otherwise Enter in one of the text fields would press a button of the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    PopupMenu_ServerList = new QMenu(this);
    PopupMenu_ServerList->setObjectName(QStringLiteral("PopupMenu_ServerList"));

    connect(Button_OK, &QPushButton::clicked, this, &TDBServerConnectConfigFrm::Button_OKClick);
    connect(Button_Test, &QPushButton::clicked, this, &TDBServerConnectConfigFrm::Button_TestClick);
    connect(Button1, &QPushButton::clicked, this, &TDBServerConnectConfigFrm::Button1Click);
    connect(Button_SelectDBFileOnServer, &QPushButton::clicked, this, &TDBServerConnectConfigFrm::Button_SelectDBFileOnServerClick);
    connect(DropDownEditButton_PopServerListMenu, &QToolButton::clicked, this,
            &TDBServerConnectConfigFrm::DropDownEditButton_PopServerListMenuClick);
    // Comes last because it fills and hides controls created above.
    FormCreate();
}

TDBServerConnectConfigFrm::~TDBServerConnectConfigFrm() = default;

// Creates the result list and loads the fields. A blank port, protocol, user or password is
// replaced by its default, while host and file path stay blank because they differ per
// installation. A port cleared by the user is stored blank and comes back as 3050 the next time
// the window opens.
void TDBServerConnectConfigFrm::FormCreate()
{
    m_results = std::make_shared<TServerSearchResults>();
    // The help pages stay hidden until Button1 toggles them.
    TabControl_HowToKnowDBServerName->setVisible(false);
    auto orDefault = [](const QString &value, const char *fallback) {
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    Edit_ServerIP->setText(setting(_TSQLite_IniRec::FBServerIP));
    Edit_ServerPort->setText(orDefault(setting(_TSQLite_IniRec::FBServerPort), "3050"));
    ComboEdit_Protocol->setCurrentText(orDefault(setting(_TSQLite_IniRec::FBServerDBProtocol), "TCP/IP"));
    Edit_DBUser->setText(orDefault(setting(_TSQLite_IniRec::FBServerDBUser), "SYSDBA"));
    Edit_DBPassword->setText(orDefault(setting(_TSQLite_IniRec::FBServerDBPassword), kEmbeddedDBPasswordDefault));
    Edit_DBFullPathName->setText(setting(_TSQLite_IniRec::FBServerDBFullPathName));
}

// Stores the six fields trimmed, whether or not a test succeeded. It belongs to done(), which sees
// to it that it runs once.
void TDBServerConnectConfigFrm::FormClose()
{
    if (IniCfgDataModule) {
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerIP, Edit_ServerIP->text().trimmed());
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerPort, Edit_ServerPort->text().trimmed());
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerDBProtocol, ComboEdit_Protocol->currentText().trimmed());
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerDBUser, Edit_DBUser->text().trimmed());
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, Edit_DBPassword->text().trimmed());
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::FBServerDBFullPathName, Edit_DBFullPathName->text().trimmed());
        // Comes after the last write so that the whole set of values is flushed together.
        IniCfgDataModule->FlushAndClose();
    }
    // Running probes keep their own share of the list; this window lets go.
    m_results.reset();
}

// The common exit of the window. The flag keeps a second call from storing the fields again, and
// the fields are stored before exec() can return to the caller.
void TDBServerConnectConfigFrm::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

void TDBServerConnectConfigFrm::Button_OKClick()
{
    done(mrOk);
}

void TDBServerConnectConfigFrm::Button1Click()
{
    TabControl_HowToKnowDBServerName->setVisible(!TabControl_HowToKnowDBServerName->isVisible());
}

void TDBServerConnectConfigFrm::Button_SelectDBFileOnServerClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("在主机上选择数据文件"), QString(),
                                                      QStringLiteral("门诊管护数据文件 (*.FDB *.fdb)"));
    // A cancelled file dialog returns an empty name, which must not wipe the path already entered.
    if (!file.isEmpty())
        Edit_DBFullPathName->setText(file);
}

// Tests in three steps and stops at the first failure with a message of its own: the TCP port, the
// presence of a file path, then a real database connection. Checking the port first tells an
// unreachable host apart from a wrong user, password or path. The calls run in the window's own
// thread, so it does not react while they wait.
void TDBServerConnectConfigFrm::Button_TestClick()
{
    bool portOk = false;
    const QString portText = Edit_ServerPort->text().trimmed();
    const int port = portText.toInt(&portOk);
    // A port that is not a number becomes 0 both for the TCP check and for the connection
    // parameters.
    const QString usedPort = portOk ? portText : QStringLiteral("0");
    const QString host = Edit_ServerIP->text().trimmed();
    // Waits at most 5000 ms for the host to answer.
    if (!TIndyNetServiceDataModule::_TestTCPLinkIsOk(host, quint16(portOk ? port : 0), 5000)) {
        TjzqFunPack::MessageBox_Error(_ucsvt_ConnectToServerTCPError);
        return;
    }
    const QString path = Edit_DBFullPathName->text().trimmed();
    if (path.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvt_ConnectServer_MustSetDBFileFullPath);
        // The balloon stays at the field to fill in after the message box is gone.
        TjzqFunPack::BaloonPopup(this, Edit_DBFullPathName, _ucsvt_ConnectServer_MustSetDBFileFullPath, TPlacement::Top);
        return;
    }
    // Operating system authentication is switched off, so the user name and password from the
    // fields decide.
    const TConnectionParams params{{QStringLiteral("User_Name"), Edit_DBUser->text().trimmed()},
                                   {QStringLiteral("Password"), Edit_DBPassword->text().trimmed()},
                                   {QStringLiteral("OSAuthent"), QStringLiteral("No")},
                                   {QStringLiteral("Protocol"), ComboEdit_Protocol->currentText().trimmed()},
                                   {QStringLiteral("Server"), host},
                                   {QStringLiteral("Port"), usedPort},
                                   {QStringLiteral("Database"), path}};
    TServerTestAnswer answer;
    // A failed connection arrives as an exception; its text is put into the message and the window
    // stays open for another try.
    try {
        answer = TConnectionProbe::TestServer(params);
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvt_ConnectToFBdbError, {e.message()}));
        return;
    }
    TjzqFunPack::MessageBox_Information(
        FormatText(_ucsvt_ConnectToFBdbSuccess, {answer.EngineVersion, answer.DataVersion, _GLOBAL_IDS_OEM_ProductName}));
}

// Starts a new search and shows what is in the result list at that moment. StartServerSniffers
// returns before its probes have answered, so the first click usually ends with the balloon and a
// later click shows the servers found meanwhile. Results are not cleared between clicks.
void TDBServerConnectConfigFrm::DropDownEditButton_PopServerListMenuClick()
{
    // An address set through SetLocalAddressForSearch takes precedence over the one detected on
    // this machine.
    const QString local = m_localAddress.isEmpty() ? TIndyNetServiceDataModule::_GetFirstLocalIPV4() : m_localAddress;
    const quint32 ip = TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(local);
    // No usable network: 0 stands for an address that could not be read, and 127 in the top byte
    // is loopback, as in 127.0.0.1.
    if (ip == 0 || (ip >> 24) == 127)
        return;
    bool ok = false;
    const int port = Edit_ServerPort->text().trimmed().toInt(&ok);
    if (!ok) {
        // A port that is not a number starts no search.
        TjzqFunPack::BaloonPopup(this, Edit_ServerPort, QStringLiteral("端口必须是数字"), TPlacement::Right);
        return;
    }
    // The list is passed as a shared pointer, so the probes can go on writing to it after this
    // window has closed.
    StartServerSniffers(local, quint16(port), m_results, m_probe);

    // Rebuilt from nothing on each click; otherwise servers found earlier would appear twice.
    PopupMenu_ServerList->clear();
    // Entries() hands out a copy taken under the lock, so probes may add answers while this loop
    // runs.
    for (const _ServerListNodeData &entry : m_results->Entries()) {
        const QString text = FormatText(_ucsvt_ConnectServer_DetectOK,
                                        {entry.hostname, entry.hostipv4addr, port, entry.ping_roundtriptime_ms, entry.ping_ttl});
        QAction *item = PopupMenu_ServerList->addAction(text);
        const QString chosen = entry.hostname.isEmpty() ? entry.hostipv4addr : entry.hostname;
        // The text is captured by value because the action is triggered long after this loop has
        // ended.
        connect(item, &QAction::triggered, this, [this, chosen] { Edit_ServerIP->setText(chosen); });
        PopupMenu_ServerList->addSeparator();
    }
    // Each entry adds an action, so an empty menu means no server has answered so far.
    if (PopupMenu_ServerList->isEmpty()) {
        TjzqFunPack::BaloonPopup(this, DropDownEditButton_PopServerListMenu, _ucsvt_ConnectServer_NeedStartDetect, TPlacement::Right);
        return;
    }
    // Opens below the host field, where the chosen name will appear, and returns without waiting
    // for a choice.
    PopupMenu_ServerList->popup(Edit_ServerIP->mapToGlobal(Edit_ServerIP->rect().bottomLeft()));
}

void ShowServerSettings(QWidget *owner)
{
    TDBServerConnectConfigFrm dialog(owner);
    // Blocks until the window closes. By then done() has written the settings, so the caller can
    // rely on them being stored.
    dialog.exec();
}
