/*
 * Runs the window that starts and stops the bridge server for Android devices. The constructor
 * creates a stopped server container, and the two radio buttons start and stop it through their
 * toggled signals; a failed start clears the choice again. Changing the user name and password
 * writes them to the settings, reads them back into the running container and updates the warning
 * label. Closing the window stops and frees the container and sets its pointer to null, which the
 * later handlers and the destructor check.
 */
#include "UAnZhuoLianJieQiaoChengXuFrm.h"

#include "UBridgeData.h"
#include "UGloResourceString.h"
#include "UIndyNetServiceDataModule.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A static inside a function is built on first use, so it is ready whatever order other statics
// are set up in. It is returned by reference so that SetDatabaseFactory can replace it.
TServerContainer1::TDatabaseFactory &databaseFactory()
{
    static TServerContainer1::TDatabaseFactory factory;
    return factory;
}

} // namespace

// Affects windows created afterwards; an open window has already handed its factory to its
// container.
void TAnZhuoLianJieQiaoChengXuFrm::SetDatabaseFactory(TServerContainer1::TDatabaseFactory factory)
{
    databaseFactory() = std::move(factory);
}

TAnZhuoLianJieQiaoChengXuFrm::TAnZhuoLianJieQiaoChengXuFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("AnZhuoLianJieQiaoChengXuFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("安卓手机、平板、智能电视设备连接桥程序"));

    // Created stopped, owned by the application until this window frees it.
    // Its methods run on the bridge's own connection to the clinic database,
    // opened when the server first starts.
    TServerContainer1::TDatabaseFactory factory = databaseFactory();
    // A factory set by SetDatabaseFactory wins. Otherwise one is made from the program's data
    // module, and without that module the container receives an empty factory.
    if (!factory && MyDataModule)
        factory = BridgeDatabaseFactory(*MyDataModule);
    m_ServerContainer = new TServerContainer1(QCoreApplication::instance(), factory);

    auto *ipLabel = new QLabel(QStringLiteral("本连接桥程序IP地址"), this);
    ComboBox_SelfIPList = new QComboBox(this);
    ComboBox_SelfIPList->setObjectName(QStringLiteral("ComboBox_SelfIPList"));
    ComboBox_SelfIPList->setToolTip(QStringLiteral("一台机器接入多个网络(如同时连接内部网络和医保网络)会有多个IP地址"));
    ComboBox_SelfIPList->setMinimumWidth(220);
    RadioButton_LianJie = new QRadioButton(QStringLiteral("允许安卓设备连接"), this);
    RadioButton_LianJie->setObjectName(QStringLiteral("RadioButton_LianJie"));
    RadioButton_DuanKai = new QRadioButton(QStringLiteral("拒绝安卓设备连接"), this);
    RadioButton_DuanKai->setObjectName(QStringLiteral("RadioButton_DuanKai"));
    // Neither button is checked at the start, so the window opens with the server stopped and no
    // choice shown.
    m_choice = new QButtonGroup(this);
    m_choice->addButton(RadioButton_LianJie);
    m_choice->addButton(RadioButton_DuanKai);
    auto *help = new QLabel(_ucsvLianJieQiao_BangZhu, this);
    help->setWordWrap(true);
    Label_MoRenMiMa = new QLabel(_ucsvLianJieQiao_MoRenMiMaJingGao, this);
    Label_MoRenMiMa->setObjectName(QStringLiteral("Label_MoRenMiMa"));
    Label_MoRenMiMa->setWordWrap(true);
    Label_MoRenMiMa->setStyleSheet(QStringLiteral("color: #B00020;"));
    Button_XiuGaiMiMa = new QPushButton(_ucsvLianJieQiao_XiuGaiMiMa, this);
    Button_XiuGaiMiMa->setObjectName(QStringLiteral("Button_XiuGaiMiMa"));
    Button1 = new QPushButton(QStringLiteral("关闭连接桥"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto *ipRow = new QHBoxLayout;
    ipRow->addWidget(ipLabel);
    ipRow->addWidget(ComboBox_SelfIPList, 1);
    auto *choices = new QHBoxLayout;
    choices->addWidget(RadioButton_LianJie);
    choices->addWidget(RadioButton_DuanKai);
    choices->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_XiuGaiMiMa);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(ipRow);
    main->addLayout(choices);
    main->addWidget(help);
    main->addWidget(Label_MoRenMiMa);
    main->addStretch(1);
    main->addLayout(buttons);
    resize(620, 300);

    // Switching the choice toggles one button off and the other on. Acting on "on" alone runs one
    // handler for each change.
    connect(RadioButton_LianJie, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton_LianJieChange();
    });
    connect(RadioButton_DuanKai, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton_DuanKaiChange();
    });
    connect(Button_XiuGaiMiMa, &QPushButton::clicked, this, &TAnZhuoLianJieQiaoChengXuFrm::Button_XiuGaiMiMaClick);
    connect(Button1, &QPushButton::clicked, this, &TAnZhuoLianJieQiaoChengXuFrm::Button1Click);

    // The addresses to enter into the apps; none found leaves the list empty.
    QStringList addresses;
    TIndyNetServiceDataModule::_GetLocalIPV4List(&addresses);
    ComboBox_SelfIPList->clear();
    if (!addresses.isEmpty()) {
        ComboBox_SelfIPList->addItems(addresses);
        ComboBox_SelfIPList->setCurrentIndex(0);
    }
    // The edition's app switches, where the apps read them; a failure is
    // not reported.
    if (MyDataModule)
        MyDataModule->TVAPP_PADAPP_BiaoZhiGengXin(m_pUSD);
    // Reads the container's credentials, so it has to come after the container was created.
    showCredentialsWarning();
}

// After a normal close the container is already gone and the pointer null. This handles a window
// destroyed without a close event, for example together with its owner.
TAnZhuoLianJieQiaoChengXuFrm::~TAnZhuoLianJieQiaoChengXuFrm()
{
    if (m_ServerContainer) {
        m_ServerContainer->Stop();
        delete m_ServerContainer;
        m_ServerContainer = nullptr;
    }
}

// Uses the container without a null check, so it may be called only while the container exists.
void TAnZhuoLianJieQiaoChengXuFrm::showCredentialsWarning()
{
    Label_MoRenMiMa->setVisible(m_ServerContainer->Credentials().AreDefaults());
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the moment. The blockers keep the change from reaching the toggled handlers. The clearing
// matters for a retry: a radio button that is still checked emits no toggled signal when clicked
// again.
void TAnZhuoLianJieQiaoChengXuFrm::clearChoice()
{
    const QSignalBlocker blockAllow(RadioButton_LianJie);
    const QSignalBlocker blockRefuse(RadioButton_DuanKai);
    m_choice->setExclusive(false);
    RadioButton_LianJie->setChecked(false);
    RadioButton_DuanKai->setChecked(false);
    m_choice->setExclusive(true);
}

void TAnZhuoLianJieQiaoChengXuFrm::RadioButton_LianJieChange()
{
    if (!m_ServerContainer)
        return;
    // "Allow" always restarts the server.
    if (m_ServerContainer->Started())
        m_ServerContainer->Stop();
    try {
        m_ServerContainer->Start();
    } catch (const EPardexaError &e) {
        // The server stays stopped and "allow" may be chosen again.
        clearChoice();
        TjzqFunPack::MessageBox_Error(e.message());
    }
}

// Only the server stops; the container stays, so that "allow" can start it again.
void TAnZhuoLianJieQiaoChengXuFrm::RadioButton_DuanKaiChange()
{
    if (m_ServerContainer)
        m_ServerContainer->Stop();
}

void TAnZhuoLianJieQiaoChengXuFrm::Button_XiuGaiMiMaClick()
{
    if (!m_ServerContainer)
        return;
    // The order of the prompts fixes the answers: 0 is the user name, 1 the password, 2 its
    // repetition. Only the user name is filled in beforehand.
    const QStringList prompts = {_ucsvLianJieQiao_YongHuMing, QChar(1) + _ucsvLianJieQiao_MiMa,
                                 QChar(1) + _ucsvLianJieQiao_ZaiCiShuRuMiMa};
    QStringList answer;
    // Stays mrCancel when the callback is not called, so that nothing is changed then. The test
    // after the call relies on the callback having run before InputQuery_Multi returns.
    int result = mrCancel;
    TjzqFunPack::InputQuery_Multi(_ucsvLianJieQiao_XiuGaiMiMa, prompts,
                                  {m_ServerContainer->Credentials().UserName, QString(), QString()},
                                  [&](int modalResult, const QStringList &values) {
                                      result = modalResult;
                                      answer = values;
                                  });
    if (result != mrOk)
        return;
    const QString user = answer.value(0);
    const QString password = answer.value(1);
    // The settings keep no blanks around a text: a user name with them could
    // never be matched.
    if (user.isEmpty() || user.trimmed() != user) {
        TjzqFunPack::MessageBox_Error(_ucsvLianJieQiao_YongHuMingCuoWu);
        return;
    }
    if (password.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvLianJieQiao_MiMaKong);
        return;
    }
    if (password != answer.value(2)) {
        TjzqFunPack::MessageBox_Error(_ucsvLianJieQiao_MiMaBuYiZhi);
        return;
    }
    // When writing fails, the container keeps its former credentials. After success they are read
    // back from the settings and not taken from the input, so the running server uses what the
    // settings now hold.
    if (!WriteBridgeCredentials(IniCfgDataModule, user, password)) {
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai);
        return;
    }
    // In force at once, for the next app that connects.
    m_ServerContainer->SetCredentials(ReadBridgeCredentials(IniCfgDataModule));
    // The label follows the new values: it disappears with credentials of the clinic's own and
    // stays when the defaults were entered again.
    showCredentialsWarning();
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

void TAnZhuoLianJieQiaoChengXuFrm::Button1Click()
{
    // Leads to closeEvent, after which Qt deletes the window because of WA_DeleteOnClose.
    close();
}

void TAnZhuoLianJieQiaoChengXuFrm::closeEvent(QCloseEvent *event)
{
    // The server stops before its container goes, and with it the apps'
    // connections and the methods object.
    if (m_ServerContainer) {
        if (m_ServerContainer->Started())
            m_ServerContainer->Stop();
        delete m_ServerContainer;
        // Qt deletes the window itself later, from the event loop. The null pointer keeps the
        // destructor from freeing the container twice and makes a late click on a button do
        // nothing.
        m_ServerContainer = nullptr;
    }
    event->accept();
}
