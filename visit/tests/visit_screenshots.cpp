// Draws the visit subsystem's windows on a fresh database with realistic
// records and saves pictures of them, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/visit/visit_screenshots /tmp/visit_screens
#include "TestProgramFolder.h"
#include "UBacklogProcessDlg.h"
#include "UCameraSource.h"
#include "UControlEffects.h"
#include "UEarlierTreatmentPopup.h"
#include "UFrame_MenZhenRiZhi.h"
#include "UFrame_MenZhenRiZhi_ShuXie.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UMenZhenJiuZhenFrm.h"
#include "UMenZhenRiZhiShuXieFrm.h"
#include "UMenZhenSuiFangYuYueFrm.h"
#include "UMenZhenSuiFangZhiXingFrm.h"
#include "UFrame_FuJianZiLiao.h"
#include "UFrame_GeRenZhangWu.h"
#include "UFrame_JianKangJianCe.h"
#include "UExportPopup.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UPardexaApplication.h"
#include "UPatientCard.h"
#include "USqlKit.h"
#include "UShiPinCaiJiFrm.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDial>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// The one login session, filled once by FillLoginSession in main before its address goes to any
// window or data call. visitWindowScreens changes the room in it later, so the order of the
// screens matters.
TmyUserSecurityData g_usd;

// Handles pending events first, so that layout and painting are up to date. grab() renders this
// widget and its embedded children only; a menu or balloon that is a window of its own needs one
// of the helpers below.
void save(QWidget *w, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name);
}

// A window with an open menu beside it.
void saveWithMenu(QWidget *w, QWidget *menu, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    const QPixmap window = w->grab();
    const QPixmap popup = menu->grab();
    // The two pictures stand side by side with a gap of 8 pixels, tops level: a window 1500 wide
    // and a menu 200 wide give 1708. Where the menu opened on the screen plays no part, so callers
    // can pop it up at (0, 0).
    QPixmap both(window.width() + popup.width() + 8, qMax(window.height(), popup.height()));
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawPixmap(0, 0, window);
    p.drawPixmap(window.width() + 8, 0, popup);
    p.end();
    both.save(folder + QLatin1Char('/') + name);
}

// The screen around a window and the pop-up it opened, as the X server shows
// them: what staff see, not a widget's own drawing of itself.
void saveScreen(QWidget *w, QWidget *popup, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    // Both rectangles are in desktop coordinates and include the window frames, so their union
    // covers the pair wherever the pop-up landed. grabWindow(0, ...) copies the desktop itself,
    // including whatever else lies in that rectangle.
    const QRect around = w->frameGeometry().united(popup->frameGeometry());
    QGuiApplication::primaryScreen()
        ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
        .save(folder + QLatin1Char('/') + name);
}

// A window with the balloon it shows (a window of its own) drawn where it stands.
void saveWithBalloon(QWidget *w, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    QPixmap shot = w->grab();
    // findChildren follows object ownership, not the window hierarchy, so it also finds balloons
    // that are windows of their own, at any depth below w.
    for (auto *b : w->findChildren<TCalloutBalloon *>()) {
        // A balloon object can exist without being on show, and grab() would draw it all the same.
        if (b->isHidden())
            continue;
        // Subtracting the two global origins gives the balloon's place relative to the window's
        // top left corner, whatever position the window has on the screen.
        const QPoint at = b->mapToGlobal(QPoint(0, 0)) - w->mapToGlobal(QPoint(0, 0));
        // The canvas grows to the right and downwards as needed. A window of 760 by 540 with a
        // balloon of 200 by 80 at (700, 500) gives 900 by 580.
        QPixmap wider(qMax(shot.width(), at.x() + b->width()), qMax(shot.height(), at.y() + b->height()));
        wider.fill(Qt::white);
        QPainter p(&wider);
        p.drawPixmap(0, 0, shot);
        p.drawPixmap(at, b->grab());
        // The painter has to let go of the pixmap before it is copied into shot.
        p.end();
        // The result is the base for the next balloon, so several of them add up in one picture.
        shot = wider;
    }
    shot.save(folder + QLatin1Char('/') + name);
}

// Stores one visit record for the patient and returns its number. daysAgo sets the visit time,
// chinese picks one of two sets of texts and readings, pushed adds a backlog entry, and signedToo
// signs the stored record.
qint64 writeRecord(TMyDataModule &dm, qint64 patient, int daysAgo, bool chinese, bool pushed, bool signedToo)
{
    _MenZhenRiZhiRec r;
    // The number is drawn from the sequence up front because the backlog entry, the signing and
    // the caller refer to the record by it.
    r.MENZHENJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
    r.SHUXIEZHESN = 1;
    r.MENZHENSHIJIAN = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(9, 40));
    r.BINGRENSN = patient;
    r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_PuTong;
    // The limit is exclusive: the records of 120 and 40 days ago get the ChuZhen value, those of 5
    // and 0 days ago the FuZhen value, and exactly 30 days would still be FuZhen.
    r.CHUZHENFUZHEN = daysAgo > 30 ? _dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen : _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen;
    r.FABINGSHIJIAN = r.MENZHENSHIJIAN.addDays(-3);
    r.ZHILIAOXIAOGUO = QStringLiteral("好转");
    r.ZHUSHU = chinese ? QStringLiteral("胃脘胀痛一周,食后加重") : QStringLiteral("咳嗽、咽痛三天,伴低热");
    r.BINGSHI = chinese ? QStringLiteral("患者一周前因饮食不节出现胃脘胀痛,嗳气,纳差,大便溏。")
                        : QStringLiteral("三天前受凉后出现咳嗽,咳白色黏痰,咽痛,体温最高37.8℃,自服感冒药无好转。");
    r.TIGEJIANCHA = chinese ? QStringLiteral("舌淡红,苔白腻,脉弦滑。") : QStringLiteral("咽部充血,双肺呼吸音粗,未闻及干湿啰音。");
    r.FUZHUJIANCHA = QStringLiteral("血常规:白细胞 9.8×10^9/L,中性粒细胞 72%。");
    r.MENZHENZHENDUAN = chinese ? QStringLiteral("胃脘痛(肝胃不和证)") : QStringLiteral("急性支气管炎");
    r.BIANZHENGFENXI = chinese ? QStringLiteral("肝气郁结,横逆犯胃,胃失和降。") : QString();
    r.MENZHENCHULI = chinese ? QStringLiteral("疏肝理气,和胃止痛。柴胡疏肝散加减。") : QStringLiteral("止咳化痰,抗感染治疗。");
    r.MENZHENYIZHU = QStringLiteral("清淡饮食,三天后复诊");
    // TIWEN and XUETANG take turns: one kind of record has a reading where the other has -1, so
    // the pictures show both cases.
    r.TIWEN = chinese ? -1 : 37.6;
    r.XUEYA1 = 128;
    r.XUEYA2 = 84;
    r.XUETANG = chinese ? 6.2 : -1;
    r.TIZHONG = 63.5;
    r.SHIFOUZHONGYI = chinese;
    // Follows the same parameter as the push below, so the flag in the record and the backlog
    // entry agree.
    r.SHIFOUDAIBAN = pushed;
    r.ICDBIANMA = chinese ? QString() : QStringLiteral("J20.9");
    r.SHUXIESHIJIAN = r.MENZHENSHIJIAN;
    // The record is stored before it is pushed or signed, since both of those calls are given
    // nothing but its number to find it by.
    dm.MenZhenRiZhi_ZengJiaHuoFuGai(&g_usd, r);
    if (pushed)
        dm.DaiBan_TuiSong(r.MENZHENJILUSN, 1, 1,
                          chinese ? _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z : _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X,
                          QStringLiteral("姓名:王小明  性别:男  【主诉】:") + r.ZHUSHU, QString());
    if (signedToo)
        dm.MenZhenRiZhi_ShenQian(&g_usd, r.MENZHENJILUSN, true);
    return r.MENZHENJILUSN;
}

// The visit window with its queue, its archive tabs and the family callout,
// and the two follow-up windows, on a small clinic day.
void visitWindowScreens(TMyDataModule &dm, const TPatientData &pd, const QString &out)
{
    const qint64 patient = pd.aac001.toLongLong();
    g_usd.ZhenDuanShi = QStringLiteral("3诊室");
    SqlKit(dm).APPExeDelUpdSQLWithouParam(
        QStringLiteral("UPDATE G_AE02_A1 SET GUAHAODANQIANZHUI = 'K' WHERE DEPTSN = %1").arg(g_usd.UserDeptSN));
    // The main patient is entry 0 and names[i] becomes entry i + 1. The family, the slips and the
    // follow-ups below pick people by these positions, so a change of order changes who gets what.
    QVector<qint64> people{patient};
    const QStringList names{QStringLiteral("李梅"), QStringLiteral("王小宝"), QStringLiteral("赵建国"),
                            QStringLiteral("孙丽华"), QStringLiteral("周志强"), QStringLiteral("吴晓燕")};
    for (int i = 0; i < names.size(); ++i) {
        TPatientData p;
        p.aac003 = names[i];
        // Even positions are female and odd ones male, which suits the first two names, the wife
        // and the son of the family below.
        p.xb = i % 2 ? _dbFieldValue_SEX_Male : _dbFieldValue_SEX_Female;
        p.jsm = TjzqFunPack::jzqGetHZPinYin(names[i]);
        // Runs from 3 January 1950 to 8 June 1995 for the six names. The month is 1 + i, so more
        // than twelve names would produce invalid dates.
        p.csrq = QDateTime(QDate(1950 + i * 9, 1 + i, 3 + i), QTime(0, 0));
        // The city in these addresses is the word typed into the patient search further down;
        // changing it here means changing it there.
        p.lxdz_txdz = QStringLiteral("杭州市西湖区文三路 %1 号").arg(10 + i * 7);
        // The fixed seven digits plus 1000 to 1185 make an eleven-digit number, different for each
        // person.
        p.lxdh = QStringLiteral("1390571%1").arg(1000 + i * 37);
        people << dm.RenYuan_ZengJiaDangAn(p, &g_usd);
    }
    // The family: the patient, his wife and his son.
    const qint64 family = dm.JiaTingDangAn_ChuangJian(&g_usd, QStringLiteral("WXM-001"));
    for (int i = 0; i < 3; ++i)
        dm.JiaTingDangAn_XiuGaiChengYuan(&g_usd, true, family, people[i]);
    // Today's slips, one accepted.
    const QDate today = dm.DBExecProc_GetDBServerDateTime().date();
    const QStringList classes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"),
                              QStringLiteral("A")};
    // One slip each for entries 1 to 5 of people; the main patient gets none. The day comes from
    // the database server rather than from this program's clock.
    for (int i = 0; i < classes.size(); ++i) {
        _TGuaHaoDanDengJiRec r;
        r.YUYUESHIJIAN = QDateTime(today, QTime(8, 0));
        // A slip names either a doctor or a department, with -1 in the other field. Slips 0, 2 and
        // 4 go to the department, 1 and 3 to the logged-in doctor.
        r.YUYUEYISHENGSN = i % 2 ? g_usd.UserSN : -1;
        r.YUYUEKESHISN = i % 2 ? -1 : g_usd.UserDeptSN;
        r.BINGRENSN = int(people[i + 1]);
        r.JIUZHENYOUXIANJIBIE = classes[i];
        r.JIUZHENSHIJIANDUAN = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu;
        r.YUYUEBEIZHU = i == 1 ? QStringLiteral("复诊,带上次化验单") : QString();
        const qint64 n = dm.NewRegistrationSlipNumber();
        dm.GuaHaoDan_DengJi(int(n), &g_usd, r);
        // Accepting needs a registered slip, so it follows GuaHaoDan_DengJi. One accepted slip
        // among five lets the queue picture show both states.
        if (i == 0)
            dm.GuaHaoDan_QueRenJieZhen(int(n), &g_usd);
    }
    // Charge documents of the family over the year, two in arrears.
    SqlKit(dm).APPExeDelUpdSQLWithouParam(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 9) DO BEGIN "
        "INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, "
        "R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, "
        "XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI) "
        "VALUES (NEXT VALUE FOR SEQ_G_AE23_DANJUHAO, NEXT VALUE FOR SEQ_G_AE23_DANJUHAO, 1, "
        "DATEADD(-:I * 23 DAY TO LOCALTIMESTAMP), FUN_GENUUID_D(), LOCALTIMESTAMP, %1, '王小明', '男', "
        "IIF(MOD(:I, 3) = 0, '职工医保', '无第三方'), IIF(MOD(:I, 4) = 1, '微信', '现金'), 60 + :I * 10, "
        "IIF(MOD(:I, 3) = 0, 30, 0), 0, 0, 30 + :I * 5, 28 + :I * 5, IIF(MOD(:I, 4) = 2, 10, 28 + :I * 5), "
        "IIF(MOD(:I, 4) = 2, 10, 28 + :I * 5), 0, 1, %2, '同步出库', '医嘱收费'); I = I + 1; END END")
                                              .arg(patient)
                                              .arg(g_usd.UserDeptSN));
    // Two scans and their summaries.
    for (int i = 0; i < 2; ++i) {
        QImage scan(900, 640, QImage::Format_RGB32);
        scan.fill(i ? 0xFFF4F1E8 : 0xFFEAF2F8);
        QPainter p(&scan);
        p.setPen(QPen(QColor(0xFF2C3E50), 3));
        // The headings are Chinese; where this font is not installed Qt substitutes another, and
        // the picture changes with it.
        QFont f(QStringLiteral("WenQuanYi Micro Hei"));
        f.setPixelSize(42);
        p.setFont(f);
        p.drawText(QRect(40, 30, 820, 80), Qt::AlignCenter, i ? QStringLiteral("心电图报告") : QStringLiteral("血常规检验报告"));
        // Nine strokes stand for lines of text. Their right ends cycle through 840, 720 and 600,
        // and the last lies at y = 560, inside the height of 640.
        for (int l = 0; l < 9; ++l)
            p.drawLine(60, 160 + l * 50, 840 - (l % 3) * 120, 160 + l * 50);
        // Drawing must be finished before the image is encoded below.
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        scan.save(&buffer, "PNG");
        buffer.close();
        // Writing left the position at the end of the data. Reopening for reading puts it back at
        // 0, so the import gets the PNG from its first byte.
        buffer.open(QIODevice::ReadOnly);
        dm.FuJianTuPian_ZengJia(&g_usd, patient, &buffer, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                i ? QStringLiteral("心电图.png") : QStringLiteral("血常规.png"),
                                i ? QStringLiteral("窦性心律,ST段未见明显异常") : QStringLiteral("白细胞偏高,复查"));
    }
    // A fortnight of blood pressure.
    for (int d = 0; d < 14; ++d)
        dm.JianKangJianCe_ZengJia(&g_usd, SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")), patient,
                                  _dbFieldValue_JianKangJianCeLeiXing_XueYa, d % 2 ? QStringLiteral("晨起") : QStringLiteral("餐后"),
                                  128 + (d * 7) % 19, 78 + (d * 5) % 11,
                                  QDateTime(today.addDays(-d), QTime(7 + d % 3, 30)));
    // Follow-ups around today, one carried out.
    for (int i = 0; i < 6; ++i) {
        // The planned days run from two days ago (i = 0) to three days ahead (i = 5), one person
        // each. Odd entries are by telephone, and every third one, starting with the first, has
        // the other purpose.
        const qint64 n = dm.MenZhenSuiFang_YuYueDengJi(&g_usd, people[i % people.size()], g_usd.UserSN,
                                                       today.addDays(i - 2), i % 2 ? QStringLiteral("电话随访") : QStringLiteral("门诊随访"),
                                                       i % 3 ? QStringLiteral("慢病一般随访") : QStringLiteral("疗效跟踪随访"),
                                                       QStringLiteral("血压控制情况"));
        // Only the oldest follow-up is carried out, and with today's date, so the execution window
        // has both open and finished entries to draw from.
        if (i == 0)
            dm.MenZhenSuiFang_YuYueZhiXing(&g_usd, n, g_usd.UserSN, g_usd.UserSN, today, QStringLiteral("血压平稳"),
                                           QStringLiteral("电话随访"));
    }

    // Built only now, when the people, slips, charges, scans, readings and follow-ups are in the
    // database.
    TMenZhenJiuZhenFrm window(nullptr, &g_usd, patient);
    window.resize(1500, 900);
    window.show();
    save(&window, out, QStringLiteral("visit_window.png"));
    window.TabControl_DangAn->setCurrentWidget(window.TabItem_LaoBingRen);
    // Part of the address of each patient created by this program.
    window.Edit_JianSuoBingRen->setText(QStringLiteral("杭州"));
    save(&window, out, QStringLiteral("visit_window_patient_list.png"));
    window.TabControl_DangAn->setCurrentWidget(window.TabItem_DangAn);
    window.CornerButton_JiaTingDangAnClick();
    // qWait keeps the event loop running, so the callout can finish appearing before it is drawn.
    QTest::qWait(400);
    save(&window, out, QStringLiteral("visit_window_family.png"));
    window.Button_GuanBiJiaTingDangAnClick();
    window.Button_JieGuaHaoDanClick();
    window.Switch_XianShiYiJie->setChecked(true);
    // Makes the first slip the current row before the menu opens, so the menu has a definite slip
    // to refer to.
    window.FDQuery_GuaHao->SetRecNo(1);
    // popup() returns at once, whereas exec() would block here until someone closed the menu.
    window.PopupMenu_GuaHao->popup(QPoint(0, 0));
    saveWithMenu(&window, window.PopupMenu_GuaHao, out, QStringLiteral("visit_window_queue.png"));
    // An open menu holds on to mouse and keyboard input, so it is closed before the next screen is
    // driven.
    window.PopupMenu_GuaHao->hide();
    window.MultiView_GuaHaoJieZhen->hide();

    window.SpeedButton_ZhangDan->click();
    QTest::qWait(300); // the slide between the tabs
    // Ticked before the query below runs, so that the query sees the setting.
    window.Frame_GeRenZhangWu1->CheckBox_JiaTingChengYuan->setChecked(true);
    window.Frame_GeRenZhangWu1->Button_ChaXunClick();
    window.Frame_GeRenZhangWu1->Button_ShouFeiDanGuanHuClick();
    saveWithMenu(&window, window.Frame_GeRenZhangWu1->PopupMenu_DanJuGuanHu, out, QStringLiteral("visit_window_account.png"));
    window.Frame_GeRenZhangWu1->PopupMenu_DanJuGuanHu->hide();
    // The waiting macro that follows can leave the function with a plain return on a timeout,
    // which compiles only while the function returns void.
    window.Frame_GeRenZhangWu1->MenuItem36Click();
    // The column list fades in.
    QTRY_VERIFY_WITH_TIMEOUT(
        !window.Frame_GeRenZhangWu1->Popup_DaoChuShuJu->Frame_ShuJuDaoChu1->ListBox1Fade->isVisible(), 5000);
    saveScreen(&window, window.Frame_GeRenZhangWu1->Popup_DaoChuShuJu, out, QStringLiteral("visit_window_account_export.png"));
    window.Frame_GeRenZhangWu1->Popup_DaoChuShuJu->hide();

    window.SpeedButton_FuJian->click();
    QTest::qWait(300); // the slide between the tabs
    window.Frame_FuJianZiLiao1->Button_ShuaXinClick();
    window.Frame_FuJianZiLiao1->ArcDial_RotateImage->setValue(15);
    save(&window, out, QStringLiteral("visit_window_attachments.png"));

    window.SpeedButton_JianKang->click();
    QTest::qWait(300); // the slide between the tabs
    // The fortnight of readings stored above is of this kind alone; another choice would have none
    // of them to show.
    window.Frame_JianKangJianCe1->ComboBox_JianCeXiangMu->setCurrentText(_dbFieldValue_JianKangJianCeLeiXing_XueYa);
    save(&window, out, QStringLiteral("visit_window_health.png"));

    // A save refused: the name is missing.
    window.SpeedButton_MenZhenYiZhu->click();
    QTest::qWait(300); // the slide between the tabs
    // Changes the card on the screen only; the stored patient keeps the name.
    window.PatientCard->Edit_AAC003->clear();
    window.Button_SaveClick();
    QTest::qWait(600);
    saveWithBalloon(&window, out, QStringLiteral("visit_window_save_refused.png"));

    TMenZhenSuiFangYuYueFrm plan(nullptr, &g_usd);
    plan.show();
    save(&plan, out, QStringLiteral("follow_up_plan.png"));
    TMenZhenSuiFangZhiXingFrm execution(nullptr, &g_usd);
    execution.show();
    execution.Button_XianShiYuYueClick();
    save(&execution, out, QStringLiteral("follow_up_execution.png"));
    execution.TabControl1->setCurrentIndex(1);
    // The start date goes back a week before the query runs. The one executed follow-up was
    // planned two days ago and carried out today, so it falls after that start by either date.
    execution.DateEdit_Dt1->setDate(today.addDays(-7));
    execution.Button3Click();
    save(&execution, out, QStringLiteral("follow_up_executed.png"));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is created, and it has to outlive them.
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/visit_screens");
    QDir().mkpath(out);
    // Declared ahead of the windows and therefore destroyed after them; dm is a reference obtained
    // from it and is valid only as long as it lives.
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    // The connection is opened before the session is filled through the same data module.
    dm.FDConnection_MainFireBird.Open();
    dm.FillLoginSession(1, &g_usd);
    // Message boxes are answered with yes by this function, so the run needs nobody at the screen
    // to press a button.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });

    TPatientData pd;
    pd.aac003 = QStringLiteral("王小明");
    pd.xb = _dbFieldValue_SEX_Male;
    pd.csrq = QDateTime(QDate(1980, 3, 14), QTime(8, 0));
    pd.lxdz_txdz = QStringLiteral("杭州市西湖区文三路 88 号");
    pd.lxdh = QStringLiteral("0571-88886666");
    pd.aac002 = QStringLiteral("330106198003140012");
    pd.PastIllness = QStringLiteral("患高血压病");
    pd.AllergyDrug = QStringLiteral("有青霉素过敏史");
    pd.MinZu = QStringLiteral("汉族");
    pd.TiZhong = 63.5;
    pd.ShenGao = 172;
    // The number given to the new patient is needed at once, to read the record back on the next
    // line.
    pd.aac001 = dm.RenYuan_ZengJiaDangAn(pd, &g_usd);
    // From here on pd holds what the database returns, not the values typed in above, so the
    // screens show a patient as loaded.
    pd = dm.RenYuan_DuQuDangAn(pd.aac001.toLongLong(), &g_usd);
    // Four records with different states: this one is signed, the one of 5 days ago is pushed and
    // gives the backlog window its entry, and the other two are neither.
    writeRecord(dm, pd.aac001.toLongLong(), 120, false, false, true);
    writeRecord(dm, pd.aac001.toLongLong(), 40, true, false, false);
    writeRecord(dm, pd.aac001.toLongLong(), 5, false, true, false);
    // Kept because the Chinese writing window opens this record for editing; it is left unsigned
    // and is written with chinese set, matching that window.
    const qint64 today = writeRecord(dm, pd.aac001.toLongLong(), 0, true, false, false);

    // The record list.
    TFrame_MenZhenRiZhi list;
    list.resize(1200, 460);
    list.show();
    list.AttachToData(&g_usd, pd);
    save(&list, out, QStringLiteral("record_list.png"));
    list.Button_MenZhenRiZhiGuanLiClick();
    saveWithMenu(&list, list.PopupMenu_MZRZ, out, QStringLiteral("record_list_menu.png"));
    list.PopupMenu_MZRZ->hide();

    // The writing window of each kind, the earlier records beside it.
    for (const bool chinese : {false, true}) {
        // The western window gets -1 in place of a record number and has its fields typed in
        // below; the Chinese one opens today's stored record.
        TMenZhenRiZhiShuXieFrm window(nullptr, &g_usd, pd, chinese ? today : -1, chinese);
        window.show();
        if (!chinese) {
            window.Editor()->Edit_ZhuSu->setText(QStringLiteral("头痛"));
            window.Editor()->Edit_TiWen->setText(QStringLiteral("38.2"));
            window.Editor()->Edit_XueYa1->setText(QStringLiteral("150"));
            window.Editor()->Edit_XueYa2->setText(QStringLiteral("88"));
            window.Editor()->Edit_TiZhong->setText(QStringLiteral("0.5"));
            window.Editor()->SaveToDB(false); // refused: the balloon shows
            // Gives the balloon time to come up before the picture is taken.
            QTest::qWait(600);
        }
        saveWithBalloon(&window, out,
                        chinese ? QStringLiteral("writing_window_chinese.png") : QStringLiteral("writing_window_western.png"));
        if (chinese) {
            window.Button_JiWangZhenLiaoClick();
            window.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->SetRecNo(1);
            save(window.Popup_JiWangZhenLiao, out, QStringLiteral("writing_window_earlier_records.png"));
            window.Popup_JiWangZhenLiao->hide();
            window.Editor()->Text3D_MuBanClick();
            saveWithMenu(&window, window.Editor()->PopupMenu_MuBan, out, QStringLiteral("writing_window_templates.png"));
            window.Editor()->PopupMenu_MuBan->hide();
        }
    }

    // The patient card of both kinds.
    for (const bool desk : {false, true}) {
        // A new card on each pass, so the bad date and the unsaved mark of the visit card do not
        // carry over to the desk card.
        TPatientCard card(desk ? TPatientCardKind::Desk : TPatientCardKind::Visit);
        card.SetSession(&g_usd);
        card.resize(760, desk ? 470 : 540);
        card.show();
        card.ShowPatient(pd);
        QImage photo(240, 300, QImage::Format_RGB32);
        photo.fill(0xFF6A8CAF);
        // Comes after ShowPatient, so that loading the patient cannot replace the picture just
        // taken.
        card.TakePicture(photo);
        if (!desk) {
            // Seven digits, one short of a full year, month and day. The text is shown in the
            // ordinary picture first and then refused by CardToPatientData below.
            card.Edit_CSRQ->setText(QStringLiteral("2020023"));
            card.SheZhiWeiCunPanBiaoJi(true);
        }
        save(&card, out, desk ? QStringLiteral("patient_card_desk.png") : QStringLiteral("patient_card_visit.png"));
        if (!desk) {
            // The refused conversion works on a copy, because pd is still needed for the desk card
            // and the visit window.
            TPatientData stored = pd;
            card.CardToPatientData(stored, false); // refused: the balloon shows
            QTest::qWait(600);
            saveWithBalloon(&card, out, QStringLiteral("patient_card_birth_refused.png"));
            // Puts the stored birth date back in place of the bad one before its menu is opened.
            card.ShowPatient(pd);
            card.ShowBirthDateMenu();
            card.MenuItem_ShengXiao->popup(QPoint(0, 0));
            // Taken by position: the second entry must exist and have a submenu, so reordering the
            // zodiac menu affects this line.
            QMenu *rat = card.MenuItem_ShengXiao->actions().at(1)->menu();
            rat->popup(QPoint(0, 0));
            saveWithMenu(card.MenuItem_ShengXiao, rat, out, QStringLiteral("patient_card_zodiac.png"));
            // The menus are closed from the innermost outwards.
            rat->hide();
            card.MenuItem_ShengXiao->hide();
            card.PopupMenu_ChuShengRiQi->hide();
        }
    }

    // The camera dialog with a picture.
    TFakeCameraSource source({QStringLiteral("USB 2.0 摄像头"), QStringLiteral("内置摄像头")},
                             {{640, 480, 30}, {1280, 720, 30}});
    // Declared before both dialogs, which are given its address, so it outlives them.
    QImage bitmap;
    TShiPinCaiJiFrm camera(nullptr, &bitmap, &source);
    camera.show();
    // A single plain-coloured frame, sent after the dialog is shown.
    source.Deliver(0xFF5F8FA0);
    // The frame may reach the preview later than this call, so the loop polls every 10 ms and
    // stops at the first picture, or after about a second without one.
    for (int i = 0; i < 100 && camera.Preview().isNull(); ++i)
        QTest::qWait(10);
    save(&camera, out, QStringLiteral("camera.png"));
    TShiPinCaiJiFrm noCamera(nullptr, &bitmap);
    noCamera.show();
    save(&noCamera, out, QStringLiteral("camera_without_device.png"));

    // The backlog window with its details.
    TBacklogProcessDlg backlog(nullptr, &g_usd);
    backlog.show();
    backlog.Button_QueryClick();
    // Calls the handler directly, with no mouse involved; the query above must have filled the
    // grid, since the details belong to a row of it.
    backlog.StringGrid_BacklogCellDblClick();
    save(&backlog, out, QStringLiteral("backlog.png"));

    // Runs last because it adds people, slips and charges and changes the session's room; the
    // screens above are drawn with the one patient and his four records.
    visitWindowScreens(dm, pd, out);
    return 0;
}
