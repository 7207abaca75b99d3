// Draws the patient's order list with realistic orders in every state
// (written, pushed, charged with and without stock-out, another doctor's) on
// a fresh database and saves pictures of it, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/orders/tests/order_list_screenshots /tmp/folder
#include "TestProgramFolder.h"
#include "UFrame_YiZhu.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UOneClickChargeData.h"
#include "UPardexaApplication.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>

namespace {

// The session the helpers below work under. main() fills it right after opening the database,
// before the first helper is called.
TmyUserSecurityData g_usd;

// Stores a catalogue item and returns its number, which the order rows refer to. With a stock
// above 0 it also books one batch; services and exams pass 0 and get none.
qint64 item(TMyDataModule &dm, const QString &name, const QString &cls, const char *price, const QString &gg,
            const QString &dw, int stock)
{
    _T3MLRec rec;
    rec.MLSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = cls;
    rec.MC = name;
    rec.GG = gg;
    rec.DW = dw;
    // The parsed value is used without a check, so the price must be a valid number text.
    rec.DJ_SJ = *Money::parse(QString::fromLatin1(price));
    rec.YBLB = _dbFieldValue_3DICT_Insure_A;
    dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&g_usd, rec);
    if (stock > 0) {
        _PinMuRuKuMingXiRec line;
        line.MINGXIJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        line.MLSN = rec.MLSN;
        line.MC = name;
        line.GG = gg;
        line.DW = dw;
        line.RUKUSHULIANG = line.SHENGYUSHULIANG = stock;
        line.SJ_before = line.SJ_now = rec.DJ_SJ;
        line.YOUXIAORIQI = QDate(2027, 6, 30);
        dm.WuPinRuKu_DengJi(&g_usd, SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01")), 1,
                            _dbFieldValue_RuKuDanLeiXing_PuTongRuKu, QDateTime::currentDateTime(), {line});
    }
    return rec.MLSN;
}

// One order line in short form; order() adds the name, specification and unit from the catalogue.
struct Row {
    qint64 mlsn;
    QString kind;
    int yongliang, pindu, tianshu;
    const char *price;
    QString usage;
    // 0 starts a new group, any other value joins the group of the row before. The value itself is
    // not stored.
    qint64 group = 0;
};

// Turns the rows into order lines and saves them as one order at the given time. The items must
// already be in the catalogue, because their texts are looked up by number.
qint64 order(TMyDataModule &dm, qint64 patient, qint64 doctor, const QDateTime &at, const QString &diagnosis,
             const QString &icd, const QVector<Row> &rows, bool pushed = false)
{
    QVector<_YiZhuMingXiRec> lines;
    // Below 0 means that no line has headed a group yet, so the first row always starts one,
    // whatever its group says.
    qint64 group = -1;
    for (const Row &r : rows) {
        _YiZhuMingXiRec l;
        l.MINGXIJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT MC, GG, DW FROM G_3MMX WHERE MLSN = :M"),
                                   {{QStringLiteral("M"), r.mlsn}});
        q.next();
        l.MLSN = r.mlsn;
        l.MC = q.value(0).toString();
        l.GG = q.value(1).toString();
        l.DW = q.value(2).toString();
        q.finish();
        l.FENLEI = r.kind;
        l.YONGLIANG = r.yongliang;
        l.PINDU = r.pindu;
        l.TIANSHU = r.tianshu;
        // The amount as text with its unit: 15 of an item counted in 克 gives "15克".
        l.LINCHUANGYONGLIANG = QStringLiteral("%1%2").arg(r.yongliang).arg(l.DW);
        l.YONGFA = r.usage;
        // A group is named after the number of its first line. If the three drip lines below got
        // 101, 102 and 103, their groups would be 101, 101 and 103: the second row has group 1 and
        // keeps the first one's number.
        if (r.group == 0 || group < 0)
            group = l.MINGXIJILUSN;
        l.FENZUDADANHAO = group;
        // The line's own number serves as its place in the group; as the sequence rises, the lines
        // keep the order in which the rows were given.
        l.ZUNEIPAIXUHAO = l.MINGXIJILUSN;
        l.DANJIA_K1 = l.DANJIA_K2 = *Money::parse(QString::fromLatin1(r.price));
        l.YBLB = _dbFieldValue_3DICT_Insure_A;
        lines << l;
    }
    const qint64 id = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    dm.MenZhenYiZhu_ZengJiaHuoFuGai(&g_usd, id, doctor, patient, at, QStringLiteral("饭后服用,多饮水"), diagnosis, icd,
                                    _dbFieldValue_YiZhuYongYaoLeiXing_PuTong, pushed, lines);
    return id;
}

// Charges a stored order for exactly its total. A failure is only a warning, so the pictures are
// still drawn, but the order then appears uncharged in them.
void charge(TMyDataModule &dm, qint64 id, const QString &method, bool withStockOut)
{
    OneClickChargeData charging(dm);
    const TOrderBill bill = charging.PrepareOrderBill(id);
    const ChargeOutcome out = charging.PostOrderBill(g_usd, bill, method, bill.TOTAL, withStockOut);
    if (!out.Succeeded())
        qWarning("charge failed: %s", qPrintable(out.reason));
}

void save(QWidget *w, const QString &folder, const QString &name)
{
    // qWait() keeps handling events, so the animation goes on and the picture shows its end; a
    // plain sleep would freeze it.
    QTest::qWait(450); // the panel's animation takes 0.3 seconds
    // The picture format follows from the ending of the name. The folder must exist, which main()
    // sees to.
    w->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/order_list_screens");
    QDir().mkpath(out);
    // Provides the database, so it comes before everything that uses dm and, being declared
    // earlier, outlives the window that shows its data.
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    // The operator with number 1 is logged in; the same 1 is the doctor of the three orders that
    // are not the colleague's.
    dm.FillLoginSession(1, &g_usd);

    TOperatorValues colleague;
    colleague.bumenbianhao = int(dm.KeShiBuMen_ZengJia(&g_usd, QStringLiteral("中医科"), QStringLiteral("临床"), false,
                                                       QString()));
    colleague.xm = QStringLiteral("李卫东");
    colleague.xb = _dbFieldValue_SEX_Male;
    const qint64 other = dm.CaoZuoYuan_ZengJia(&g_usd, colleague);

    TPatientData pd;
    pd.aac003 = QStringLiteral("王小明");
    pd.xb = _dbFieldValue_SEX_Male;
    // With a valid date, an empty QTime stands for midnight.
    pd.csrq = QDateTime(QDate(1980, 3, 14), QTime());
    // The new number goes back into pd, since the account, the orders and the list all find the
    // patient by it.
    pd.aac001 = dm.RenYuan_ZengJiaDangAn(pd, &g_usd);
    // The account is opened before money is paid in, and both come before the order that is
    // charged against YuFuFeiDiKou.
    dm.YuFuKuanZhangHu_KaiHu(pd.aac001.toInt(), 1);
    dm.YuFuKuanZhangHu_YuFuFeiJiaoKuan(pd.aac001.toInt(), 1, Money::fromInt(800), _dbFieldValue_FuKuan_A2_XianJin,
                                       QString());

    const qint64 amx = item(dm, QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "12.5", QStringLiteral("0.25g*24粒"), QStringLiteral("盒"), 40);
    const qint64 ibu = item(dm, QStringLiteral("布洛芬缓释胶囊"), _dbFieldValue_3MDLB_XiYao, "18.6", QStringLiteral("0.3g*20粒"), QStringLiteral("盒"), 30);
    const qint64 nacl = item(dm, QStringLiteral("0.9%氯化钠注射液"), _dbFieldValue_3MDLB_XiYao, "3.15", QStringLiteral("250ml"), QStringLiteral("瓶"), 100);
    const qint64 ctx = item(dm, QStringLiteral("注射用头孢曲松钠"), _dbFieldValue_3MDLB_XiYao, "11.2", QStringLiteral("1.0g"), QStringLiteral("支"), 60);
    const qint64 infusion = item(dm, QStringLiteral("静脉输液"), _dbFieldValue_3MDLB_ZhenLiao, "15", QStringLiteral("次"), QStringLiteral("次"), 0);
    const qint64 hq = item(dm, QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, "0.12", QStringLiteral("g"), QStringLiteral("克"), 2000);
    const qint64 ds = item(dm, QStringLiteral("党参"), _dbFieldValue_3MDLB_CaoYao, "0.18", QStringLiteral("g"), QStringLiteral("克"), 2000);
    const qint64 bz = item(dm, QStringLiteral("白术"), _dbFieldValue_3MDLB_CaoYao, "0.09", QStringLiteral("g"), QStringLiteral("克"), 2000);
    const qint64 gc = item(dm, QStringLiteral("甘草"), _dbFieldValue_3MDLB_CaoYao, "0.05", QStringLiteral("g"), QStringLiteral("克"), 2000);
    const qint64 xcg = item(dm, QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan, "20", QStringLiteral("次"), QStringLiteral("次"), 0);
    const qint64 dr = item(dm, QStringLiteral("胸部正位片(DR)"), _dbFieldValue_3MDLB_JianCha, "60", QStringLiteral("次"), QStringLiteral("次"), 0);

    // Taken once, so the orders lie exactly 20, 6, 1 and 0 days back. The pictures below count on
    // the list showing the newest first: row 0 is today's order and row 3 the colleague's.
    const QDateTime now = QDateTime::currentDateTime();
    const QString dan = _dbFieldValue_YiZhuMingXiFenLei_DanYao, zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao,
                  cao = _dbFieldValue_YiZhuMingXiFenLei_CaoYao, zhen = _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao,
                  jy = _dbFieldValue_YiZhuMingXiFenLei_JianYan, jc = _dbFieldValue_YiZhuMingXiFenLei_JianCha;
    // The only order of the other doctor, charged without stock-out.
    const qint64 exams = order(dm, pd.aac001.toLongLong(), other, now.addDays(-20), QStringLiteral("发热待查"), QStringLiteral("R50.9"),
                               {{xcg, jy, 1, 1, 1, "20", QString()}, {dr, jc, 1, 1, 1, "60", QString()}});
    charge(dm, exams, _dbFieldValue_FuKuan_A2_WeiXin, false);
    // The second row joins the first one's group, so the two injections form one group and the
    // infusion service stands alone.
    const qint64 drip = order(dm, pd.aac001.toLongLong(), 1, now.addDays(-6), QStringLiteral("急性支气管炎"), QStringLiteral("J20.9"),
                              {{nacl, zu, 1, 1, 3, "3.15", QStringLiteral("静脉滴注")},
                               {ctx, zu, 2, 1, 3, "11.2", QStringLiteral("静脉滴注"), 1},
                               {infusion, zhen, 1, 1, 3, "15", QString()}});
    charge(dm, drip, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou, true);
    // The closing true pushes this order; it is not charged, so its number is not kept.
    order(dm, pd.aac001.toLongLong(), 1, now.addDays(-1), QStringLiteral("脾胃虚弱"), QStringLiteral("K30"),
          {{hq, cao, 15, 1, 7, "0.12", QStringLiteral("水煎服,日一剂")},
           {ds, cao, 10, 1, 7, "0.18", QStringLiteral("水煎服,日一剂")},
           {bz, cao, 10, 1, 7, "0.09", QStringLiteral("水煎服,日一剂")},
           {gc, cao, 6, 1, 7, "0.05", QStringLiteral("水煎服,日一剂")}},
          true);
    order(dm, pd.aac001.toLongLong(), 1, now, QStringLiteral("急性上呼吸道感染"), QStringLiteral("J06.9"),
          {{amx, dan, 2, 3, 3, "12.5", QStringLiteral("口服 一次2粒 一日3次")},
           {ibu, dan, 1, 2, 3, "18.6", QStringLiteral("口服 必要时")}});

    QMainWindow host;
    host.setWindowTitle(QStringLiteral("门诊就诊"));
    // The window owns the list and deletes it, so there is no delete here.
    auto *list = new TFrame_YiZhu(&host);
    host.setCentralWidget(list);
    host.resize(1400, 560);
    host.show();
    list->AttachToData(&g_usd, pd);
    // Taken without choosing a row, so it relies on the list standing on its first row after
    // loading.
    save(&host, out, QStringLiteral("1_written_order.png"));
    list->FDQuery_YZ->SetRecNo(1);
    save(&host, out, QStringLiteral("2_pushed_herbs.png"));
    list->FDQuery_YZ->SetRecNo(2);
    // Called after the row is chosen and before the picture, so that save() waits out the panel's
    // animation.
    list->MenuItem30Click();
    save(&host, out, QStringLiteral("3_charged_with_panel.png"));
    list->Button12Click();
    list->FDQuery_YZ->SetRecNo(3);
    save(&host, out, QStringLiteral("4_other_doctor_charged.png"));
    // popup() returns at once, where exec() would hold the program until someone chose an entry.
    // The menu is a window of its own and would be missing from a picture of the host, so it is
    // grabbed by itself.
    list->PopupMenu_YiZhuGuanLi->popup(host.mapToGlobal(QPoint(300, 120)));
    QTest::qWait(200);
    list->PopupMenu_YiZhuGuanLi->grab().save(out + QStringLiteral("/5_menu.png"));
    list->PopupMenu_YiZhuGuanLi->hide();
    // There is no app.exec(): the waits handled all events. The locals go in reverse order, the
    // window first, then the database folder, then the application.
    return 0;
}
