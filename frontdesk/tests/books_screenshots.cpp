// Draws the front desk's book windows on a fresh database with a few members
// and saves pictures of them, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/frontdesk/books_screenshots /tmp/books_screens
#include "TestProgramFolder.h"
#include "UHuiYuanXinXiGuanHuFrm.h"
#include "UShouFeiDanJuChaXunFrm.h"
#include "UPeriodQueryKit.h"
#include "UPardexaApplication.h"
#include "UjzqFunPack.h"

#include "USqlKit.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Shared by all windows and data calls below. The windows are given its address, so it has to live
// longer than they do, which a global does.
TmyUserSecurityData g_usd;

// The widget must be shown already. An existing picture of the same name is overwritten, and a
// failed save goes unreported.
void save(QWidget *w, const QString &folder, const QString &name)
{
    // Layout, painting and queued signals need the event loop, which main never enters. Five
    // rounds of 20 ms give them at least 100 ms before the picture is taken.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    w->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is created, so it comes first and is
    // destroyed last.
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/books_screens");
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    // Set before the first member is created, since the data calls below take this user as the one
    // acting.
    g_usd.UserSN = 1;
    g_usd.UserName = QStringLiteral("系统管理员");
    // Any message box that goes through TjzqFunPack is answered with No at once. Otherwise a modal
    // question would stop the program, as nobody is there to click.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });

    const QStringList names{QStringLiteral("李秀英"), QStringLiteral("王建国"), QStringLiteral("张丽华"),
                            QStringLiteral("陈志强")};
    // The values are derived from the index so that the rows differ. For i = 2 the member is
    // female, born on 1 June 1974 (1960 + 14), and lives at number 20 (18 + 2).
    for (int i = 0; i < names.size(); ++i) {
        TPatientData pd;
        pd.aac003 = names[i];
        pd.xb = i % 2 ? QStringLiteral("男") : QStringLiteral("女");
        pd.csrq = QDateTime(QDate(1960 + 7 * i, 6, 1), QTime(0, 0));
        pd.lxdz_txdz = QStringLiteral("城南区解放路%1号").arg(18 + i);
        pd.lxdh = QStringLiteral("1390000111%1").arg(i);
        const qint64 id = dm.RenYuan_ZengJiaDangAn(pd, &g_usd);
        dm.HuiYuan_XinDengJiHuoDaKai(&g_usd, int(id), QStringLiteral("01"), QStringLiteral("老顾客"));
        // The third member's card is closed again right after it is opened, so the list also shows
        // a member in that state.
        if (i == 2)
            dm.HuiYuan_GuanBi(&g_usd, int(id));
    }

    THuiYuanXinXiGuanHuFrm members(nullptr, &g_usd);
    members.show();
    save(&members, out, QStringLiteral("member_list.png"));
    // Clicked after the first picture, so the plain list and the list with the export open are
    // saved separately.
    members.CornerButton_ExportToXls->click();
    save(&members, out, QStringLiteral("member_list_export.png"));

    // A few charge documents of today with their lines.
    const QStringList fill{
        QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, "
                       "SHIFOUXITONGGUANLI, KCSL) VALUES (900001, '西药', '阿莫西林胶囊', 'g1', FALSE, FALSE, FALSE, "
                       "LOCALTIMESTAMP, FALSE, 0)"),
        QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, SHOUFEISHIJIAN, BINGRENSN, XM, XB, YISHENGSN, SHOUFEIYUANSN, "
                       "YAOPINCAILIAOCHUKU, FUKUAN_A2, FUKUAN_A1, SHOUFEIFANGSHI, XJ_A2K1, XJ_A2K2, XJ_A2K3) VALUES (1, "
                       "LOCALTIMESTAMP, 1, '李秀英', '女', 1, 1, '同步出库', '现金', '无第三方支付', '划价收费', 48, 45, 45)"),
        QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, SHOUFEISHIJIAN, BINGRENSN, XM, XB, YISHENGSN, SHOUFEIYUANSN, "
                       "YAOPINCAILIAOCHUKU, FUKUAN_A2, FUKUAN_A1, SHOUFEIFANGSHI, XJ_A2K1, XJ_A2K2, XJ_A2K3) VALUES (2, "
                       "LOCALTIMESTAMP, -1, '散客', '男', 1, 1, '仅收费不出库', '微信', '无第三方支付', '划价收费', 30, 30, 20)"),
        QStringLiteral("INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2) "
                       "VALUES (1, 1, 900001, '阿莫西林胶囊', '0.25g*24', '盒', 4, 12, 11.25)"),
        QStringLiteral("INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2) "
                       "VALUES (2, 2, 900001, '阿莫西林胶囊', '0.25g*24', '盒', 2, 15, 15)")};
    // The order of the list matters to the reader of the data: the item, then two documents, then
    // the lines that carry their numbers. The amounts agree: document 1 has 4 at 12, which is 48,
    // and 4 at 11.25, which is 45; document 2 has 2 at 15, which is 30.
    for (const QString &sql : fill) {
        QSqlQuery q(ConnectionDatabase(dm.FDConnection_MainFireBird));
        // A failed insert ends the program with the database's message, so no picture is made from
        // incomplete data.
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
    }

    // Created after the inserts, and queried by a click as a user would do. The query comes before
    // Button3, so that there is a current document whose lines can be shown.
    TShouFeiDanJuChaXunFrm charges(nullptr, &g_usd);
    charges.show();
    charges.Button_ChaXun->click();
    charges.Button3->click();
    save(&charges, out, QStringLiteral("charge_query_documents.png"));
    // Index 2 is the third tab, the sums per item. Each tab has its own conditions and result, so
    // the query of the first tab doesn't fill it and Button4 has to be clicked.
    charges.TabControl1->setCurrentIndex(2);
    charges.Button4->click();
    save(&charges, out, QStringLiteral("charge_query_items.png"));
    return 0;
}
