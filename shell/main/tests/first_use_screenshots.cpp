// Not a test: pictures of what a new member of staff meets first, to look
// at (run under an X server; the pictures go to the folder given, by
// default /tmp/pardexa-first-use):
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/shell/main/first_use_screenshots [FOLDER]
// The preset menu's raised title, through OpenGL where the display has it
// (QT_XCB_GL_INTEGRATION=none shows the painted one); the backup window with
// an unreadable file and its dialogs; the console's editable grid; the work
// notes' balloon; a window opened over the main window; every skin.
#include "TestProgramFolder.h"
#include "UBackupFileOperations.h"
#include "UBingRenXuanZeDlg.h"
#include "UGloResourceString.h"
#include "UHouTaiShuJuGuanHuFrm.h"
#include "UMainFrm.h"
#include "UPardexaApplication.h"
#include "UPickMenus.h"
#include "UProgramStart.h"
#include "UShuJuBeiFenYuHuiFuFrm.h"
#include "UStyleDataModule.h"
#include "UTextFormat.h"
#include "UWindowRegistry.h"
#include "UWoDeGongZuoBiJiFrm.h"
#include "UjzqFunPack.h"
#include "USqlKit.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

namespace {

// Set once at the start of main, before any picture is taken; written without a closing slash,
// since save() adds one.
QString g_folder;

void save(const QImage &picture, const QString &name)
{
    picture.save(g_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    std::printf("%s/%s.png\n", qPrintable(g_folder), qPrintable(name));
}

// What the screen shows of a window (OpenGL included).
void snapWindow(QWidget *w, const QString &name)
{
    // The window must be mapped on the screen before its pixels can be read, hence the wait for
    // exposure before the grab.
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    QTest::qWait(400); // opening animations
    save(w->screen()->grabWindow(w->winId()).toImage(), name);
}

// Window number 0 stands for the whole screen. This serves the cases where something beside the
// window, such as a balloon or a second window, belongs in the picture.
void snapScreen(const QString &name)
{
    QTest::qWait(400);
    save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name);
}

// Runs an action that opens a modal dialog, and takes the dialog's picture.
void snapModal(const std::function<void()> &open, const QString &name)
{
    // The timer is set before open() because open() blocks in the dialog's own event loop, and the
    // timer fires inside that loop. Closing the dialog there lets open() return. The timer fires
    // once, so open() has to bring up its dialog within 600 ms.
    QTimer::singleShot(600, [name] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            save(modal->screen()->grabWindow(modal->winId()).toImage(), name);
            modal->close();
        }
    });
    open();
}

// Stands in for the rows of a preset query. Two rows share one DALEI value and the third leaves it
// empty, so the menu is given both cases.
TQueryRows presets()
{
    TQueryRows r;
    r.Fields = {QStringLiteral("LIUSHUISN"), QStringLiteral("DALEI"), QStringLiteral("ZHONGLEI"),
                QStringLiteral("XIAOLEI"), QStringLiteral("NEIRONG")};
    r.Rows = {{1, QStringLiteral("呼吸"), QString(), QString(), QStringLiteral("咳嗽三天,咳白痰")},
              {2, QStringLiteral("呼吸"), QString(), QString(), QStringLiteral("发热一天,最高38.9℃")},
              {3, QString(), QString(), QString(), QStringLiteral("腹痛半天")}};
    return r;
}

void menuTitle()
{
    QMenu menu;
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        &menu, nullptr, [] { return presets(); }, nullptr, QStringLiteral("病史主诉"), QString());
    // popup() returns at once, unlike exec(), so the code below can work on the menu while it is
    // open.
    menu.popup(QPoint(200, 150));
    (void)QTest::qWaitForWindowExposed(&menu);
    TMenuTitleItem *title = TPickMenus::TitleItemOf(&menu);
    // The view goes into the file names, so a run with OpenGL and a run without it leave separate
    // pictures: menu_title_opengl_-6.png beside menu_title_painted_-6.png.
    const QString view = title && title->UsesOpenGL() ? QStringLiteral("opengl") : QStringLiteral("painted");
    std::printf("menu title view: %s\n", qPrintable(view));
    for (double sway : {-6.0, 0.0, 6.0}) {
        // Paused so that the running animation does not move the title away from the sway set by
        // hand during the 300 ms wait. The three values show it to one side, straight, and to the
        // other side.
        title->Animation()->pause();
        title->SetSwayX(sway);
        QTest::qWait(300);
        save(menu.screen()->grabWindow(menu.winId()).toImage(),
             QStringLiteral("menu_title_%1_%2").arg(view).arg(int(sway)));
    }
    menu.close();
}

void backupWindow(TestProgramFolder &folder, TmyUserSecurityData &usd)
{
    const QString dir = g_folder + QStringLiteral("/backups");
    // Deletes the whole backups subfolder of an earlier run, so that the list shows just the files
    // made below.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    folder.Settings().WriteParamEntryString(_TSQLite_IniRec::BackupFolder, dir);
    // An ender that does nothing keeps this program running if the window asks for the process to
    // end; the remaining pictures still have to be taken.
    TShuJuBeiFenYuHuiFuFrm::SetProcessEnder([](int) {});
    TjzqFunPack::SetInputQueryResponder([](const QString &, const QStringList &, QStringList &values) {
        // The answers follow the order of the dialog pictured further down: the name, the password
        // and the password again. Both passwords stay empty, so this backup is made without one.
        values = {QStringLiteral("周一备份"), QString(), QString()};
        return mrOk;
    });
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrOk; });
    {
        TShuJuBeiFenYuHuiFuFrm w(nullptr, &usd);
        // The click must have written the complete backup by the time it returns, because the file
        // is read again just below.
        w.Button_KaiShiBeiFen->click();
    }
    // From here on the dialogs must really appear: with a responder in place the call would be
    // answered without a window, and snapModal would find nothing to picture.
    TjzqFunPack::SetInputQueryResponder(nullptr);
    TjzqFunPack::SetDialogResponder(nullptr);
    // A copy cut short and a file that is no backup at all.
    QFile good(TBackupFileOperations::BackupFilePath(dir, QStringLiteral("周一备份")));
    good.open(QIODevice::ReadOnly);
    QFile cut(dir + QStringLiteral("/拷贝中断.ovbak"));
    cut.open(QIODevice::WriteOnly);
    // Keeps a little more than the first half: of a backup of 10,000 bytes, the copy gets the
    // first 5,077.
    cut.write(good.read(good.size() / 2 + 77));
    cut.close();
    QFile foreign(dir + QStringLiteral("/照片.ovbak"));
    foreign.open(QIODevice::WriteOnly);
    // Has the extension of a backup but only the letter p inside, so nothing but its content can
    // give it away.
    foreign.write(QByteArray(30000, 'p'));
    foreign.close();

    // A second window, built only after the sound, the cut and the foreign file are all in the
    // folder.
    TShuJuBeiFenYuHuiFuFrm w(nullptr, &usd);
    snapWindow(&w, QStringLiteral("backup_list"));
    // The name and the protection password, typed twice and hidden.
    snapModal([&] {
        // Only the two password captions start with the \x01 character; the name's caption has
        // none, and its field stays readable.
        TjzqFunPack::InputQuery_Multi(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng,
                                      {_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng,
                                       QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa,
                                       QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ZaiCiShuRuBeiFenMiMa},
                                      {QStringLiteral("门诊管护备份包_3F2A91C0"), QStringLiteral("abc123"),
                                       QStringLiteral("abc123")},
                                      nullptr);
    }, QStringLiteral("backup_name_dialog"));
    // The next two boxes are shown straight from their texts, without a restore being run. The 120
    // is filled into the second half of the error message by FormatText.
    snapModal([&] {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShiBai + QStringLiteral("\r\n\r\n")
                                      + FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_JianChaChaoShi, {120}));
    }, QStringLiteral("restore_refused"));
    snapModal([&] { TjzqFunPack::MessageBox_Information(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong); },
              QStringLiteral("restore_done"));
    snapModal([&] {
        // Here the box comes from the window itself: the last row is selected first, since the
        // restore button works on the selected one.
        w.StringGrid1->selectRow(w.StringGrid1->rowCount() - 1);
        w.Button_HuanYuanBeiFen->click();
    }, QStringLiteral("restore_unreadable"));
}

void console(TMyDataModule &dm)
{
    // Writes each V1 back to itself, so the statement runs as an update but leaves the values as
    // they were.
    SqlKit(dm).APPExeDelUpdSQLWithouParam(QStringLiteral("UPDATE G_AC01 SET V1 = V1"));
    THouTaiShuJuGuanHuFrm w(nullptr);
    w.Memo_Command->setPlainText(QStringLiteral("SELECT USERSN, USERNAME, USERSEX, TELNO FROM G_AE01_A1 ORDER BY USERSN"));
    w.Button1->click();
    // Rows and columns count from 0, so this is TELNO, the fourth field, of the member of staff
    // with the lowest USERSN. The edit is made before the picture so that the grid shows a changed
    // cell.
    w.FDQuery1->setData(w.FDQuery1->index(0, 3), QStringLiteral("13800000000"));
    snapWindow(&w, QStringLiteral("console_editable"));
    w.Button4->click();
    // RDB$RELATIONS is Firebird's own catalogue of tables and views; it serves as the read-only
    // counterpart to the staff table above.
    w.Memo_Command->setPlainText(QStringLiteral("SELECT RDB$RELATION_NAME, RDB$SYSTEM_FLAG FROM RDB$RELATIONS"));
    w.Button1->click();
    snapWindow(&w, QStringLiteral("console_read_only"));
}

void workNotes(TmyUserSecurityData &usd)
{
    TWoDeGongZuoBiJiFrm w(nullptr, &usd);
    // The window lives on the stack. With delete-on-close left on, close() would lead to a delete
    // of an object that was never allocated with new.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.Button_TianJia->click();
    // Saved straight after it was added, with no text typed, which is what brings up the balloon.
    // The whole screen is taken because a balloon need not lie within the window.
    w.Button_CunPan->click();
    snapScreen(QStringLiteral("work_notes_empty_note"));
    w.close();
}

void mainWindowWithAWindow()
{
    // The login answer, the process ender and the feature windows are all in place before the main
    // window is built, so it neither stops for a login nor finds its actions without a window.
    TMainFrm::SetLoginDialogRunner([](TMainFrm *) { return mrOk; });
    TMainFrm::SetProcessEnder([](int) {});
    TProgramModules::RegisterFeatureWindows();
    auto *frm = new TMainFrm;
    jzqCurrentUserUSD->UserSN = 1;
    // With rights control off, no missing right can keep the action below from opening its window.
    jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    frm->show();
    (void)QTest::qWaitForWindowExposed(frm);
    frm->Action(QStringLiteral("Action_WoDeGongZuoBiJi"))->trigger();
    snapScreen(QStringLiteral("main_window_with_work_notes"));
    delete frm;
    // The registry outlives the main window, so what was registered here is dropped by hand, after
    // the window that used it is gone.
    TWindowRegistry::Instance().Clear();
}

void skins(TMyDataModule &)
{
    // Each of the six skins gives two pictures, for example skin_0_controls.png and
    // skin_0_picker.png, twelve in all. The controls are built anew after each switch, so they
    // start out in the skin being shown.
    for (int skin = 0; skin <= 5; ++skin) {
        StyleDataModule->QieHuanPiFu(skin);
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *grid = new QTableWidget(5, 3, &w);
        grid->setAlternatingRowColors(true);
        grid->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("金额")});
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("第%1行 %2").arg(r + 1).arg(c + 1)));
        // A selected row between alternating ones shows the selection colour against both row
        // colours.
        grid->selectRow(2);
        layout->addWidget(grid);
        auto *spin = new QSpinBox(&w);
        spin->setValue(12);
        layout->addWidget(spin);
        layout->addWidget(new QDateEdit(QDate(2024, 5, 1), &w));
        layout->addWidget(new QPushButton(QStringLiteral("确定"), &w));
        w.resize(420, 400);
        snapWindow(&w, QStringLiteral("skin_%1_controls").arg(skin));

        TjzqParam param;
        TBingRenXuanZeDlg picker(nullptr, jzqCurrentUserUSD, &param);
        picker.resize(700, 420);
        snapWindow(&picker, QStringLiteral("skin_%1_picker").arg(skin));
    }
    // Leaves skin 1 in force instead of the last one the loop tried.
    StyleDataModule->QieHuanPiFu(1);
}

} // namespace

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/pardexa-first-use");
    QDir().mkpath(g_folder);
    // Declared before the folder and the windows, so it is destroyed after them; the global
    // pointer set next refers to this local object for the whole run.
    TStyleDataModule style;
    StyleDataModule = &style;
    TestProgramFolder folder;
    // Opened before the first picture, since the windows below read from this database.
    folder.Data().FDConnection_MainFireBird.Open();
    TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("系统管理员");

    menuTitle();
    backupWindow(folder, usd);
    console(folder.Data());
    workNotes(usd);
    mainWindowWithAWindow();
    skins(folder.Data());
    return 0;
}
