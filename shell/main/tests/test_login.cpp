// The login window against a fresh database holding the first administrator.
#include "TestProgramFolder.h"
#include "ULoginFrm.h"
#include "UMainFrm.h"
#include "UGloResourceString.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs TLoginFrm on a fresh database with an empty session. Messages are collected in shown
// instead of opening boxes, so a test can check both their text and their number. Tests add
// accounts with addOperator(), open the window with open() and then log in through loginAs(), or
// drive the controls themselves where the way of input matters.
class LoginTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
            shown << msg;
            return mrOk;
        });
        // The session object is shared by the whole process, so what an earlier test left in it is
        // cleared. With the number at -1, a test can see that a refused login filled in nothing.
        jzqCurrentUserUSD->ClearRightList();
        jzqCurrentUserUSD->UserSN = -1;
    }
    void TearDown() override
    {
        // The window goes before the responders are cleared and before the database under it is
        // torn down.
        delete login.data();
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    void open()
    {
        login = new TLoginFrm(nullptr);
        // The tests read result() after the window has closed, so closing must not delete it.
        login->setAttribute(Qt::WA_DeleteOnClose, false);
        login->show();
    }
    // The list items carry the operator's number under Qt::UserRole. The result is null when the
    // operator is not listed, which is how the test for locked accounts sees it.
    QListWidgetItem *itemOf(int usersn)
    {
        for (int i = 0; i < login->m_ListBox_User->count(); ++i)
            if (login->m_ListBox_User->item(i)->data(Qt::UserRole).toInt() == usersn)
                return login->m_ListBox_User->item(i);
        return nullptr;
    }
    // Goes through the same handlers as a user: choose, type, press the button. It returns false
    // both for a refused login and for an operator who is not listed, so a test that expects a
    // refusal has to know that the account is in the list.
    bool loginAs(int usersn, const QString &password)
    {
        QListWidgetItem *item = itemOf(usersn);
        if (!item)
            return false;
        // While an operator is chosen, a click clears the choice instead of making a new one.
        // After an attempt as user 1, the first click on another operator therefore clears and the
        // second one chooses.
        if (login->OperatorChosen())
            login->m_ImageControl_UserClick(item); // clear an earlier choice
        login->m_ImageControl_UserClick(item);
        login->m_Edit_Password->setText(password);
        login->Button_LoginClick();
        // result() becomes mrOk only when the login is accepted; a refusal leaves the window open.
        return login->result() == mrOk;
    }
    // Writes the password to the table exactly as given, with no hashing, which is what makes the
    // account a legacy one. The operator's number is returned for use with itemOf() and loginAs().
    int addOperator(const QString &name, const QString &storedPassword, bool nullPassword = false, bool locked = false)
    {
        // Taking the number from the sequence gives two operators added in one test different
        // numbers.
        const int usersn = int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE01_A1_USERSN")));
        // The values are pasted into the statement between quotes, so neither name nor password
        // may hold an apostrophe. A null password is written as the bare word NULL, which is not
        // the same as an empty string.
        exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, USERPASSWORD, DEPTSN, USERSEX, ISNURSEROLE, "
                            "ISDOCTORROLE, ISLOCKED, ISOPERATORROLE) VALUES (%1, '%2', %3, 1, '男', FALSE, TRUE, %4, TRUE)")
                 .arg(usersn)
                 .arg(name)
                 .arg(nullPassword ? QStringLiteral("NULL") : QLatin1Char('\'') + storedPassword + QLatin1Char('\''))
                 .arg(locked ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
        return usersn;
    }

    QPointer<TLoginFrm> login;
    QStringList shown;
};

} // namespace

TEST_F(LoginTest, FirstAdministratorLogsInAndTheSessionIsFilled)
{
    open();
    ASSERT_GE(login->m_ListBox_User->count(), 1);
    EXPECT_TRUE(login->Label_SystemInfomation->text().contains(QStringLiteral("FireBird 3.")));
    EXPECT_EQ(login->Label_AppVersion->text(), QStringLiteral("0.978"));
    // isVisibleTo() tells whether the label itself is hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(login->Label_RightsEnabled->isVisibleTo(login)); // rights control ships on
    EXPECT_EQ(login->Label_WangLuoBanSheZhi->isVisibleTo(login), _TAPPConfig_Rec::IfNetVersion);

    QListWidgetItem *admin = itemOf(1);
    ASSERT_NE(admin, nullptr);
    login->m_ImageControl_UserClick(admin);
    EXPECT_EQ(login->m_Edit_UserSN->text(), QStringLiteral("1"));
    login->m_Edit_Password->setText(QString::fromUtf8(kTestAdminPassword));
    // Enter in the password field is the same as "登录".
    QTest::keyClick(login->m_Edit_Password, Qt::Key_Return);
    // On failure the collected messages are printed, which tells why the login was refused.
    EXPECT_EQ(login->result(), mrOk) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.isEmpty());

    const TmyUserSecurityData &usd = *jzqCurrentUserUSD;
    EXPECT_EQ(usd.UserSN, 1);
    EXPECT_FALSE(usd.UserName.isEmpty());
    EXPECT_FALSE(usd.UserDeptName.isEmpty());
    // The administrator's list holds 86 rights, while the operator with a single granted row in
    // the legacy password test gets a list of one.
    EXPECT_EQ(usd._RightsList.size(), 86);
    EXPECT_TRUE(usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI);
    EXPECT_TRUE(usd.HasRight(_TQuanXian_Rec::HuaJiaShouFei));
    // The list is keyed by the number of the right, and each entry carries its display name.
    EXPECT_EQ(usd._RightsList.value(10610).QUANXIANMINGCHENG, QStringLiteral("划价收费"));
}

TEST_F(LoginTest, RefusalsLeaveTheWindowOpen)
{
    // An account with no password at all must not be opened by an empty entry, nor by the text
    // "null"; both are tried below.
    const int nullUser = addOperator(QStringLiteral("无密码"), QString(), /*nullPassword=*/true);
    const int locked = addOperator(QStringLiteral("已锁定"), QStringLiteral("x1"), false, /*locked=*/true);
    open();
    EXPECT_EQ(itemOf(locked), nullptr) << "a locked operator is not listed";

    login->Button_LoginClick();
    // Pressing the button with nobody chosen gives a message box. A wrong password is told in a
    // balloon instead and adds nothing to shown.
    EXPECT_EQ(shown, QStringList{QStringLiteral("请在上面先选择一个登录操作员账号,再输入密码，点击登录")});

    EXPECT_FALSE(loginAs(1, QStringLiteral("wrong")));
    EXPECT_FALSE(loginAs(nullUser, QString()));
    EXPECT_FALSE(loginAs(nullUser, QStringLiteral("null")));
    // The balloon is found by its object name among the window's children, so renaming it breaks
    // this lookup.
    auto *balloon = login->findChild<QWidget *>(QStringLiteral("__GlobalHintSpecailPopup_"));
    ASSERT_NE(balloon, nullptr);
    auto *text = balloon->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("登录失败,可能输入密码错误或账号登录权限被关闭!"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, -1);

    // Clicking the chosen operator again clears the choice.
    if (login->OperatorChosen())
        login->m_ListBox_UserClick();
    // Starting with no choice, the first click puts 1 into the number field and the second sets it
    // back to -1 and empties the name.
    login->m_ImageControl_UserClick(itemOf(1));
    EXPECT_EQ(login->m_Edit_UserSN->text(), QStringLiteral("1"));
    login->m_ImageControl_UserClick(itemOf(1));
    EXPECT_EQ(login->m_Edit_UserSN->text(), QStringLiteral("-1"));
    EXPECT_TRUE(login->m_Edit_Name->text().isEmpty());
}

// The version is stored in thousandths: 977 is shown as 0.977 against the program's 0.978. The
// password given is the right one, so the refusal can only come from the version.
TEST_F(LoginTest, WrongDataVersionRefusesEveryLoginNamingBothVersions)
{
    exec(QStringLiteral("UPDATE G_AC01 SET V2 = 977"));
    open();
    EXPECT_FALSE(loginAs(1, QString::fromUtf8(kTestAdminPassword)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("程序版本和数据库版本不一致,无法登录软件\r\n数据库版本: 0.977\r\n程序版本:0.978"));
}

TEST_F(LoginTest, LegacyPlainPasswordLogsInAndIsStoredHashed)
{
    const int usersn = addOperator(QStringLiteral("老用户"), QStringLiteral("old1"));
    // One granted right, so that the session's list can be checked for exactly this entry.
    exec(QStringLiteral("INSERT INTO G_AC03_A2 (USERSN, QUANXIANSN, SHIFOUSHOUQUAN) VALUES (%1, 10610, TRUE)").arg(usersn));
    open();
    ASSERT_TRUE(loginAs(usersn, QStringLiteral("old1")));
    const QString stored = scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = %1").arg(usersn)).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$pb$"))) << stored.toStdString();
    // The four characters of the prefix and 45 more.
    EXPECT_EQ(stored.size(), 49);
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, usersn);
    EXPECT_EQ(jzqCurrentUserUSD->_RightsList.size(), 1);
    EXPECT_EQ(jzqCurrentUserUSD->_RightsList.value(10610).QUANXIANMINGCHENG, QStringLiteral("划价收费"));

    // The rewritten value still lets him in.
    delete login.data();
    open();
    EXPECT_TRUE(loginAs(usersn, QStringLiteral("old1")));
}

// Starts from stored settings, changes them in the window and leaves by Cancel. The choices are
// stored although the login is cancelled.
TEST_F(LoginTest, RenderChoicesAreShownAndStoredOnly)
{
    settings().WriteParamEntryInteger(_TSQLite_IniRec::UIRender, 1);
    // A 5 is enough to tick the box, and it is written back as 1 below, so the stored number is
    // not kept as it was.
    settings().WriteParamEntryInteger(_TSQLite_IniRec::UIRender_EnforceDX9, 5);
    open();
    EXPECT_TRUE(login->RadioButton_XuanRanFangShi_GDIPlus->isChecked());
    EXPECT_TRUE(login->CheckBox_XuanRanFangShi_DX9->isChecked());
    EXPECT_FALSE(login->CheckBox_XuanRan_DXSoftware->isChecked());
    // The panel with the choices stays hidden until its label is clicked.
    EXPECT_FALSE(login->CalloutRectangle_XuanRanFangShi->isVisibleTo(login));
    login->Label3Click();
    EXPECT_TRUE(login->CalloutRectangle_XuanRanFangShi->isVisibleTo(login));
    login->RadioButton_XuanRanFangShi_GPU->setChecked(true);
    login->CheckBox_XuanRan_DXSoftware->setChecked(true);
    login->Button_CancelClick();
    EXPECT_EQ(login->result(), mrCancel);
    // The GPU button stands for 2, as the GDI+ button stood for 1 at the start.
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::UIRender).toInt(), 2);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::UIRender_EnforceDX9).toInt(), 1);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::UIRender_DXSoftWare).toInt(), 1);
}

TEST_F(LoginTest, HiddenMaintenanceEntryNeedsCtrlAltRightClickAndTheCode)
{
    int asked = 0;
    QString answer;
    // Answers the code prompt with whatever answer holds at that moment, and counts the prompts,
    // so a test step can tell "not asked" from "asked and refused".
    TjzqFunPack::SetInputQueryResponder([&](const QString &caption, const QStringList &prompts, QStringList &values) {
        ++asked;
        EXPECT_EQ(caption, QStringLiteral("DBA"));
        EXPECT_TRUE(prompts.value(0).endsWith(QStringLiteral("DBA PWD")));
        values = QStringList{answer};
        return mrOk;
    });
    int opened = 0;
    // Counts the openings instead of showing the console.
    TLoginFrm::SetMaintenanceConsoleOpener([&](QWidget *) { ++opened; });
    open();
    // The left button with both keys and the right button with Ctrl alone must not even bring up
    // the prompt.
    login->Label_AppVersionMouseUp(Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    login->Label_AppVersionMouseUp(Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(asked, 0);
    // An empty entry, the code in the wrong case and the code with one character too many: each is
    // asked for, and none opens anything.
    for (const QString &wrong : {QString(), QStringLiteral("dqvln"), QStringLiteral("dQvLn!")}) {
        answer = wrong;
        login->Label_AppVersionMouseUp(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(opened, 0);
    // Blanks around the code are ignored, while upper and lower case count.
    answer = QStringLiteral(" dQvLn ");
    login->Label_AppVersionMouseUp(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shown.isEmpty());
    // The opener refers to a local counter, so it is removed before the test ends.
    TLoginFrm::SetMaintenanceConsoleOpener(nullptr);

    // A workstation may set its own code (stored hashed only).
    settings().WriteParamEntryString(_TSQLite_IniRec::MaintenanceConsoleCode,
                                     TMyDataModule::CaoZuoYuan_ShengChengMiMa(QStringLiteral("other")));
    // A code of the workstation's own takes the place of the built-in one, which is then refused.
    EXPECT_TRUE(TLoginFrm::MaintenanceCodeAccepted(QStringLiteral("other")));
    EXPECT_FALSE(TLoginFrm::MaintenanceCodeAccepted(QStringLiteral("dQvLn")));
}

namespace {

struct ProgramRun {
    // True only if the program finished by itself in time; it stays false after a crash, a timeout
    // or a failed copy. The exit code says something only when this is true.
    bool ended = false;
    int exitCode = 0;
    QString errors; // what it wrote to standard error
};

// Starts the program (the copy with the answering hook) from the folder,
// cancelling its login, and waits for it to end.
ProgramRun runProgramCancellingTheLogin(TestProgramFolder &folder)
{
    ProgramRun run;
    // The program is run from a copy inside the test folder. Its name is appended directly, so
    // Path() has to end with a slash.
    const QString program = folder.Path() + QStringLiteral("pardexa");
    // QFile::copy does not overwrite, so a folder serves for one run. ADD_FAILURE is used because
    // the ASSERT macros cannot return from a function that has a result.
    if (!QFile::copy(QStringLiteral(PARDEXA_ANSWERING_BINARY), program)) {
        ADD_FAILURE() << "cannot copy the program into the test folder";
        return run;
    }
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QProcess p;
    // The present environment is kept and only two values are added: one lets the program run
    // without a display, the other makes the hook cancel the login.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PARDEXA_TEST_ANSWERS"), QStringLiteral("cancel-login"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    // After two minutes the wait gives up and ended stays false; the QProcess then kills the
    // program when it is destroyed.
    run.ended = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
    run.errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace

TEST(ProgramStart, CancelledLoginEndsWithExitCodeMinusOne)
{
    TestProgramFolder folder;
    const ProgramRun run = runProgramCancellingTheLogin(folder);
    ASSERT_TRUE(run.ended);
    // An exit code keeps only its lowest eight bits, so -1 arrives as 255.
    EXPECT_EQ(run.exitCode, 255) << run.errors.toStdString(); // -1 as the shell sees it
    EXPECT_TRUE(run.errors.contains(QStringLiteral("login window shown")));
}

// The answering hook of the start-up test is not in the program a clinic runs.
TEST(ProgramStart, TheProgramHasNoTestAnswers)
{
    QFile program(QStringLiteral(PARDEXA_BINARY));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    // The hook is switched on by this environment variable, so its name must not occur among the
    // bytes of the binary.
    EXPECT_FALSE(program.readAll().contains("PARDEXA_TEST_ANSWERS"));
}

// The sound and video libraries of the queue-call voice and the camera are
// loaded at their first use, from the media module beside the program, never
// by the start.
TEST(ProgramStart, TheProgramLinksNoSoundLibraryAndItsMediaModuleLiesBesideIt)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(PARDEXA_BINARY)});
    ASSERT_TRUE(ldd.waitForFinished(60000)) << "ldd (Debian package libc-bin) did not run";
    const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
    // Shows that ldd gave a real listing. With empty output every check for an absent library
    // below would pass for nothing.
    ASSERT_TRUE(linked.contains(QStringLiteral("libQt6Widgets"))) << linked.toStdString();
    for (const char *library : {"libQt6Multimedia", "libQt6TextToSpeech", "libpulse", "libsndfile"})
        EXPECT_FALSE(linked.contains(QLatin1String(library))) << library;
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(QStringLiteral(PARDEXA_BINARY)).absolutePath()
                                  + QStringLiteral("/libpardexa_media.so")));
}

TEST(ProgramStart, ASecondInstanceIsRefusedWithTheRefusalAlone)
{
    TestProgramFolder folder;
    // The running instance: this process holds the folder.
    folder.Data().FDConnection_MainFireBird.Open();
    const ProgramRun run = runProgramCancellingTheLogin(folder);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 255);
    // The line break right after the text makes sure that nothing is added to the refusal.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("message: ") + _ucsvMainFrm_YiJingYunXing + QLatin1Char('\n')))
        << run.errors.toStdString();
    // A folder in use must not also be reported as a database error, and the refusal has to come
    // before the login window is built.
    EXPECT_FALSE(run.errors.contains(QStringLiteral("连接到主机数据库错误"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("login window shown")));
}

TEST_F(LoginTest, APasswordSetWithBlanksAroundItLogsInTypedTheSameWay)
{
    // What the own-password change and the staff window store: the typed text
    // trimmed at both ends.
    TOperatorValues values;
    values.mima = QStringLiteral(" ab 12").trimmed();
    // The trimmed password is stored for the first administrator through the data module, so no
    // window takes part in setting it.
    ASSERT_TRUE(dm().CaoZuoYuan_XiuGai(nullptr, 1, values));
    open();
    EXPECT_TRUE(loginAs(1, QStringLiteral(" ab 12"))) << "typed with its leading blank, as when it was set";
    delete login.data();
    open();
    EXPECT_TRUE(loginAs(1, QStringLiteral("ab 12  ")));
    delete login.data();
    open();
    // Only the blanks at the ends are dropped; the one in the middle belongs to the password.
    EXPECT_FALSE(loginAs(1, QStringLiteral("ab12")));
}

TEST_F(LoginTest, TheKeyboardChoosesAnOperatorAndTheNameIsHinted)
{
    open();
    EXPECT_FALSE(login->m_Edit_Name->placeholderText().isEmpty());
    ASSERT_GE(login->m_ListBox_User->count(), 1);
    // The first row is already current when the window opens, so Return chooses it with no mouse
    // and no arrow key.
    EXPECT_EQ(login->m_ListBox_User->currentRow(), 0);
    QTest::keyClick(login->m_ListBox_User, Qt::Key_Return);
    EXPECT_TRUE(login->OperatorChosen());
    EXPECT_EQ(login->m_Edit_UserSN->text(),
              QString::number(login->m_ListBox_User->item(0)->data(Qt::UserRole).toInt()));
    EXPECT_FALSE(login->m_Edit_Name->text().isEmpty());
    // This is the administrator's password, so the test counts on him being the first in the list.
    QTest::keyClicks(login->m_Edit_Password, QString::fromUtf8(kTestAdminPassword));
    QTest::keyClick(login->m_Edit_Password, Qt::Key_Return);
    EXPECT_EQ(login->result(), mrOk) << shown.join(QLatin1Char('|')).toStdString();
}

// A re-hashed password that cannot be stored is shown, and nobody is let in
// on a password still kept in the clear.
TEST_F(LoginTest, ARehashThatCannotBeStoredIsShownAndKeepsTheWindowOpen)
{
    const int usersn = addOperator(QStringLiteral("老用户"), QStringLiteral("old1"));
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'"));
    // The trigger refuses every update of the table while reading still works. The password is
    // therefore found correct, and only storing its hash fails.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR G_AE01_A1 BEFORE UPDATE AS BEGIN EXCEPTION E_TEST_REFUSED; END"));
    open();
    EXPECT_FALSE(loginAs(usersn, QStringLiteral("old1")));
    ASSERT_EQ(shown.size(), 1);
    // Only the first line is fixed; what the database reports may follow after the line break.
    EXPECT_EQ(shown[0].section(QStringLiteral("\r\n"), 0, 0), _ucsvT_CaoZuo_ShiBai);
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, -1);
    EXPECT_TRUE(login->isVisible());
    // The old value is still there unchanged, so the operator can log in once storing works again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = %1").arg(usersn)).toString(),
              QStringLiteral("old1"));
}

// The login's white-on-blue look is its own: a message box opened over it
// keeps the ordinary dark text.
TEST_F(LoginTest, AMessageBoxOverTheLoginDoesNotTakeItsColours)
{
    open();
    // The login is the box's parent, and in Qt a style sheet also reaches child widgets, so the
    // box would turn white if the login's rules were not limited to its own controls.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), _ucsvLoginFrm_LoginError_NoSelect, QMessageBox::Ok,
                    login.data());
    // Applies the style without showing the box; before that the palette would not yet hold the
    // final colours.
    box.ensurePolished();
    // The name Qt itself gives to the label with the message text.
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    text->ensurePolished();
    EXPECT_NE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The login's own labels are white.
    login->Label_SystemInfomation->ensurePolished();
    EXPECT_EQ(login->Label_SystemInfomation->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(LoginTest, AdministratorLogsInThroughTheRealWindowAndSeesTheMainWindow)
{
    const int doctor = addOperator(QStringLiteral("李医生"), QStringLiteral("doc1"));
    // With a consulting room set, the status line adds it in brackets after the department, as
    // checked after the second login.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET ZHENDUANSHI = '3诊室' WHERE USERSN = %1").arg(doctor));
    int asUser = 1;
    QString password = QString::fromUtf8(kTestAdminPassword);
    // The main window calls this runner while it is being built and again after a log-off. The
    // lambda refers to asUser and password, so changing these two is enough to make the next login
    // a different one.
    TMainFrm::SetLoginDialogRunner([&](TMainFrm *owner) {
        auto *window = new TLoginFrm(owner);
        // exec() blocks, so the input is queued before it and runs as soon as the dialog's own
        // event loop starts.
        QTimer::singleShot(0, window, [&, window] {
            for (int i = 0; i < window->m_ListBox_User->count(); ++i)
                if (window->m_ListBox_User->item(i)->data(Qt::UserRole).toInt() == asUser)
                    window->m_ImageControl_UserClick(window->m_ListBox_User->item(i));
            QTest::keyClicks(window->m_Edit_Password, password);
            QTest::mouseClick(window->Button_Login, Qt::LeftButton);
        });
        return window->exec();
    });
    int ended = 0;
    // Ending the process would end the test run, so the code is only recorded; 0 means that the
    // window did not ask for it.
    TMainFrm::SetProcessEnder([&](int code) { ended = code; });
    auto *frm = new TMainFrm;
    EXPECT_EQ(ended, 0) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frm->Label_StatusBar_UserName->text(), QStringLiteral("登录员工:系统管理员"));
    EXPECT_EQ(frm->Label_StatusBar_UserSN->text(), QStringLiteral("登录员工ID:1"));
    EXPECT_EQ(frm->Label_StatusBar_UserDept->text(), QStringLiteral("管理科"));
    EXPECT_TRUE(frm->Label_StatusBar_DBEngineDate->text().startsWith(
        QStringLiteral("数据库时间:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(frm->windowTitle(), _GLOBAL_IDS_OEM_ProductName);
    EXPECT_EQ(frm->Image_BeiJing->Title(), QStringLiteral("Corlan综合门诊"));

    // Log off; the doctor logs in on the same session and the status line follows.
    asUser = doctor;
    password = QStringLiteral("doc1");
    // The new login has run to its end inside trigger(), so the session can be checked on the next
    // line.
    frm->Action(QStringLiteral("Action_ZhuXiaoDengLu"))->trigger();
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, doctor);
    EXPECT_EQ(frm->Label_StatusBar_UserName->text(), QStringLiteral("登录员工:李医生"));
    EXPECT_EQ(frm->Label_StatusBar_UserDept->text(), QStringLiteral("管理科 [3诊室]"));
    // The window goes before the hooks are removed, and the hooks before the local variables they
    // refer to.
    delete frm;
    TMainFrm::SetLoginDialogRunner(nullptr);
    TMainFrm::SetProcessEnder(nullptr);
}

// The login reads in a few grouped transactions, and none of them is open
// while a message waits for the operator or once the window is done.
TEST_F(LoginTest, NoTransactionStaysOpenWhileTheLoginWaitsOrAfterIt)
{
    QList<bool> openWhileShown;
    // Takes the place of the fixture's responder and also notes, at the moment of each message,
    // whether a transaction is open.
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &msg) {
        shown << msg;
        openWhileShown << dm().InTransaction();
        return mrOk;
    });
    const int usersn = addOperator(QStringLiteral("老用户"), QStringLiteral("old1"));
    open();
    EXPECT_FALSE(dm().InTransaction());
    login->Button_LoginClick(); // nobody chosen
    exec(QStringLiteral("UPDATE G_AC01 SET V2 = 977"));
    EXPECT_FALSE(loginAs(1, QString::fromUtf8(kTestAdminPassword)));
    // Puts the version right again, so that the next refusal is due to the password alone.
    exec(QStringLiteral("UPDATE G_AC01 SET V2 = 978"));
    EXPECT_FALSE(loginAs(1, QStringLiteral("wrong")));
    EXPECT_FALSE(dm().InTransaction());
    // Two messages, one for nobody chosen and one for the version; the wrong password shows only
    // its balloon.
    ASSERT_EQ(openWhileShown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(openWhileShown, QList<bool>({false, false}));
    // A legacy password re-stored during the login, then the session filled.
    EXPECT_TRUE(loginAs(usersn, QStringLiteral("old1")));
    EXPECT_FALSE(dm().InTransaction());
    // No statement prepared during the login may be left over either.
    EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 0);
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, usersn);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = %1").arg(usersn))
                    .toString()
                    .startsWith(QStringLiteral("$pb$")));
}
