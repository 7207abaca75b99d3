// Draws the public-health windows on a fresh database with a stored report
// and card, sealed archives and a few codes, and saves pictures of them, for
// a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/reports/report_screenshots /tmp/report_screens
#include "TestProgramFolder.h"
#include "UBingRenDangAnFengCunGuanLiFrm.h"
#include "UChuanRanBingBaoGaoKaFrm.h"
#include "UGuaHaoJieZhenTongJiChaXunFrm.h"
#include "UJiBingICDShouShuCaoZuoBianMaFrm.h"
#include "UMenZhenDengJiRiZhiChaXunFrm.h"
#include "UYiZhuDanChaXunTongJiFrm.h"
#include "UPardexaApplication.h"
#include "UPublicHealthReportData.h"
#include "UReportSheet.h"
#include "USqlKit.h"
#include "UYaoPinBuLiangFanYingJiShiJianBaoGaoFrm.h"
#include "UjzqFunPack.h"

#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

// Shared by patient() and all the windows, which receive its address. main must fill it before the
// first of them is used.
TmyUserSecurityData g_usd;

// Lets pending events and short timers run before a picture is taken. Five rounds of 20 ms make
// about a tenth of a second, which is too short for the change of tab, so main waits separately
// for that.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Takes the picture from the widget itself, so other windows on the screen do not appear in it.
// The folder must already exist.
void save(QWidget *w, const QString &folder, const QString &name)
{
    settle();
    w->grab().save(folder + QLatin1Char('/') + name);
}

// Stores an archive with fixed contact data and returns its number, which the later rows use to
// refer to the patient.
qint64 patient(TMyDataModule &dm, const QString &name, const QString &sex)
{
    TPatientData pd;
    pd.aac003 = name;
    pd.xb = sex;
    pd.csrq = QDateTime(QDate(1984, 6, 1), QTime(0, 0));
    pd.lxdz_txdz = QStringLiteral("城南区解放路18号");
    pd.lxdh = QStringLiteral("13900001111");
    return dm.RenYuan_ZengJiaDangAn(pd, &g_usd);
}

} // namespace

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/report_screens");
    // Creates missing parent folders too, and does no harm if the folder exists. Saving a picture
    // would not create it.
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    // The connection has to be open before the first patient is stored.
    dm.FDConnection_MainFireBird.Open();
    g_usd.UserSN = 1;
    g_usd.UserName = QStringLiteral("系统管理员");
    // Answers message boxes with mrNo, so that the run does not stop to wait for a person.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });

    const qint64 li = patient(dm, QStringLiteral("李秀英"), QStringLiteral("女"));
    const qint64 wang = patient(dm, QStringLiteral("王建国"), QStringLiteral("男"));
    // Only the second patient is sealed. The report, the card and the visits all belong to the
    // first.
    dm.RenYuan_FengCunHuoJieFengCunDangAn(wang, true, &g_usd);
    const QDate today = QDate::currentDate();
    TFormValues report = {{QStringLiteral("FASHENGSHIJIAN"), today.toString("yyyyMMdd")},
                          {QStringLiteral("BAOGAORIQI"), today.toString("yyyyMMdd")},
                          {QStringLiteral("SHIJIANMINGCHENG"), QStringLiteral("皮疹伴瘙痒")},
                          {QStringLiteral("BAOGAOLEIXING"), QStringLiteral("1")},
                          {QStringLiteral("HY1_TONGYONGMINGCHENG"), QStringLiteral("阿莫西林胶囊(胶囊剂)")},
                          {QStringLiteral("BR_TIZHONG"), QStringLiteral("56.5")},
                          {QStringLiteral("JIEGUO"), QStringLiteral("2")}};
    // Stored before any window opens, so that the list query has a report to find.
    PublicHealthReportData(dm).SaveReport(AdverseReactionReportForm(), {-1, {}, 1, li}, report, QTime(9, 0));
    TFormValues card = {{QStringLiteral("TIANKARIQI"), today.toString("yyyyMMdd")},
                        {QStringLiteral("FABINGRIQI"), today.addDays(-3).toString("yyyyMMdd")},
                        {QStringLiteral("ZHENDUANRIQI"), today.toString("yyyyMMdd")},
                        {QStringLiteral("BINGRENXINGMING"), QStringLiteral("李秀英")},
                        {QStringLiteral("KAPIANBIANHAO"), QStringLiteral("2026-0012")},
                        {QStringLiteral("BAOKALEIBIE"), QStringLiteral("1")},
                        {QStringLiteral("JB_C_LIUXINGXINGGANMAO"), true}};
    PublicHealthReportData(dm).SaveReport(InfectiousDiseaseCardForm(), {-1, {}, 1, li}, card, QTime(9, 0));
    // Adds five codes. Each %1 takes the same number, so the first row gets J01.900 and key 1, and
    // the last gets J05.900 and key 5.
    for (int i = 0; i < 5; ++i)
        SqlKit(dm).APPExeDelUpdSQLWithouParam(
            QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                           "VALUES ('J0%1.900', '急性上呼吸道感染%1', 'JXSHXDGR', %1, TRUE)")
                .arg(i + 1));

    {
        // Each window lives in its own block and is destroyed before the next one is built.
        TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm w(nullptr, &g_usd);
        w.show();
        // The list must be filled first, because opening a report needs a row to work on.
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("adr_list.png"));
        w.Button_DaKaiClick();
        QTest::qWait(1200); // the sliding change of tab
        save(&w, out, QStringLiteral("adr_sheet.png"));
        // Saves the sheet's own picture as well, next to the picture of the whole window.
        w.SheetPicture().save(out + QStringLiteral("/adr_picture.png"));
    }
    {
        TChuanRanBingBaoGaoKaFrm w(nullptr, &g_usd);
        w.show();
        w.Button_ChaXunClick();
        w.Button_DaKaiClick();
        QTest::qWait(1200); // the sliding change of tab
        save(&w, out, QStringLiteral("card_sheet.png"));
        w.SheetPicture().save(out + QStringLiteral("/card_picture.png"));
    }
    {
        TBingRenDangAnFengCunGuanLiFrm w(nullptr, &g_usd);
        w.show();
        save(&w, out, QStringLiteral("sealing.png"));
    }
    {
        TJiBingICDShouShuCaoZuoBianMaFrm w(nullptr, &g_usd);
        w.show();
        save(&w, out, QStringLiteral("icd.png"));
    }
    // Adds six visits that differ on purpose. The temperature alternates between 37.8 and -1, and
    // SHIFOUZHONGYI is TRUE for the first and fourth, so both values of each appear in the log.
    for (int i = 0; i < 6; ++i)
        SqlKit(dm).APPExeDelUpdSQLWithouParam(
            QStringLiteral("INSERT INTO G_MR_A1 (MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, "
                           "CHUZHENFUZHEN, ZHUSHU, MENZHENZHENDUAN, TIWEN, SHIFOUDAIBAN, SHIFOUZHONGYI) VALUES (%1, 1, "
                           "LOCALTIMESTAMP, %2, '普通门诊', '初诊', '咳嗽三天', '上呼吸道感染', %3, FALSE, %4)")
                .arg(i + 1)
                .arg(li)
                .arg(i % 2 ? QStringLiteral("-1") : QStringLiteral("37.8"))
                .arg(i % 3 ? QStringLiteral("FALSE") : QStringLiteral("TRUE")));
    {
        TMenZhenDengJiRiZhiChaXunFrm w(nullptr, &g_usd);
        w.show();
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("outpatient_log.png"));
    }
    {
        TGuaHaoJieZhenTongJiChaXunFrm w(nullptr, &g_usd);
        w.show();
        w.Button_TongJiClick();
        save(&w, out, QStringLiteral("registration_statistics.png"));
    }
    {
        TYiZhuDanChaXunTongJiFrm w(nullptr, &g_usd);
        w.show();
        // Runs only the sheet statistics, so the picture shows the first tab with its detail panel
        // closed.
        w.Button_TongJiClick();
        save(&w, out, QStringLiteral("order_statistics.png"));
    }
    return 0;
}
