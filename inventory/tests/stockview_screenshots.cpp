// Draws the stock views and the registers on a fresh database with a
// realistic stock and saves pictures of them, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/inventory/stockview_screenshots /tmp/stockview_screens
#include "TestProgramFolder.h"
#include "UExportPopup.h"
#include "UFrame_3MLJianSuo.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UGloResourceString.h"
#include "UKuCunChaXunFrm.h"
#include "UKuCunDiLiangTiXingFrm.h"
#include "UKuCunYouXiaoQiDaoQiTiXingFrm.h"
#include "UPardexaApplication.h"
#include "UPeriodQueryKit.h"
#include "UPinMuJinHuoJiHuaFrm.h"
#include "URegisterWindowParts.h"
#include "USqlKit.h"
#include "UXiaoDuMieJunDengJi.h"
#include "UYaoCaiRuKuChuKuZongHeChaXunFrm.h"
#include "UYiLiaoYongPinHuiSunDengJiFrm.h"
#include "UWuPinRuKuDengJiFrm.h"
#include "UWuPinRuKuHuiZongFrm.h"
#include "UStockDocumentLines.h"
#include <QTableView>
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

// The user on whose behalf all records are written and all windows opened. main fills it in before
// calling fill, which already hands its address to the data module.
TmyUserSecurityData g_usd;

// One row of the sample catalogue, here with its own cost price and threshold. cls refers to a
// string it does not own, so that string must outlive the list.
struct Item {
    const char *name;
    const QString &cls;
    const char *gg;
    const char *dw;
    const char *maker;
    const char *cost;
    const char *sell;
    int threshold;
};

// Saves one catalogue item and returns its number, which fill needs for the stock-in lines and
// sales of that item.
qint64 addItem(TMyDataModule &dm, const Item &i)
{
    _T3MLRec rec;
    rec.MLSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = i.cls;
    rec.MC = QString::fromUtf8(i.name);
    rec.GG = QString::fromUtf8(i.gg);
    rec.DW = QString::fromUtf8(i.dw);
    rec.SCDWDZ = QString::fromUtf8(i.maker);
    // Both prices are used without a fallback if the text cannot be read, so an item without a
    // cost needs "0", not an empty text.
    rec.DJ_JJ = *Money::parse(QString::fromLatin1(i.cost));
    rec.DJ_SJ = *Money::parse(QString::fromLatin1(i.sell));
    rec.JSM = TjzqFunPack::jzqGetHZPinYin(rec.MC);
    rec.YBLB = _dbFieldValue_3DICT_Insure_A;
    rec.MRYL = 1;
    rec.YPSLBJ = i.threshold;
    // Derived from the threshold so that the list holds both values: 30 sets the mark, 10 does
    // not.
    rec.YPSFJY = i.threshold > 20;
    dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&g_usd, rec);
    return rec.MLSN;
}

// Builds a stock with a past: catalogue items, two batches of each in two stock-in documents, then
// one sale per item. The order is fixed, since a sale needs stock to draw on and a stock-in line
// needs its item's number.
void fill(TMyDataModule &dm)
{
    QSqlQuery q(SqlKit(dm).Database());
    for (const char *s : {"华北医药有限公司", "九州通医药集团", "国药控股四川有限公司"})
        q.exec(QStringLiteral("INSERT INTO G_GONGHUOSHANG (MINGCHENG, ISLOCKED, JSM, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
                              "VALUES ('%1', FALSE, 'GYS', LOCALTIMESTAMP, FALSE)")
                   .arg(QString::fromUtf8(s)));
    // Takes the lowest number that is not locked, whether or not it is one of the three suppliers
    // just added.
    q.exec(QStringLiteral("SELECT MIN(GONGHUOSHANGSN) FROM G_GONGHUOSHANG WHERE ISLOCKED = FALSE"));
    q.next();
    const qint64 supplier = q.value(0).toLongLong();
    q.exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (801, '药房', '药房', FALSE)"));
    q.exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, USERSEX, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                          "ISOPERATORROLE) VALUES (901, '李药师', 801, '女', FALSE, FALSE, FALSE, TRUE)"));
    // Releases the finished query before the data module works on the same connection.
    q.finish();

    const QVector<Item> items = {
        {"阿莫西林胶囊", _dbFieldValue_3MDLB_XiYao, "0.25g*24粒", "盒", "华北制药股份有限公司", "8.75", "12.5", 30},
        {"头孢克肟分散片", _dbFieldValue_3MDLB_XiYao, "50mg*12片", "盒", "广州白云山制药总厂", "20", "28.8", 10},
        {"布洛芬缓释胶囊", _dbFieldValue_3MDLB_XiYao, "0.3g*20粒", "盒", "中美天津史克制药", "12.6", "18", 200},
        {"5%葡萄糖注射液", _dbFieldValue_3MDLB_XiYao, "250ml", "瓶", "四川科伦药业", "3.1", "4.5", 100},
        {"金银花", _dbFieldValue_3MDLB_CaoYao, "统货", "g", "亳州中药饮片厂", "0.08", "0.12", 500},
        {"黄芪", _dbFieldValue_3MDLB_CaoYao, "片", "g", "亳州中药饮片厂", "0.05", "0.08", 1000},
        {"板蓝根颗粒", _dbFieldValue_3MDLB_ChengYao, "10g*20袋", "包", "广州白云山和记黄埔", "10.5", "15", 0},
        {"六味地黄丸", _dbFieldValue_3MDLB_ChengYao, "200丸", "瓶", "北京同仁堂", "18.2", "26", 5},
        {"一次性输液器", _dbFieldValue_3MDLB_WeiCai, "带针", "套", "山东威高集团", "1.75", "2.5", 50},
        {"医用纱布", _dbFieldValue_3MDLB_WeiCai, "8cm*10cm", "包", "稳健医疗用品", "2.1", "3", 0},
        {"一次性注射器", _dbFieldValue_3MDLB_WeiCai, "5ml", "支", "山东威高集团", "0.3", "0.5", 0},
        {"针灸治疗", _dbFieldValue_3MDLB_ZhenLiao, "每穴", "次", "", "0", "15", 0},
    };
    // Read once, so that the expiry dates and the document dates all count from the same moment,
    // even if the run passes midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    int n = 0;
    QVector<_PinMuRuKuMingXiRec> older, recent;
    QVector<qint64> stocked;
    for (const Item &i : items) {
        const qint64 mlsn = addItem(dm, i);
        // The treatment is in the catalogue but has no stock. Skipping it here also keeps it out
        // of the sales and leaves n counting stocked items only.
        if (i.cls == _dbFieldValue_3MDLB_ZhenLiao)
            continue;
        stocked << mlsn;
        // Batch 0 goes into the older document and batch 1 into the recent one.
        for (int b = 0; b < 2; ++b) {
            _PinMuRuKuMingXiRec l;
            l.MINGXIJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
            l.MLSN = mlsn;
            l.MC = QString::fromUtf8(i.name);
            l.GG = QString::fromUtf8(i.gg);
            l.DW = QString::fromUtf8(i.dw);
            // Gives 20, 35, 50, 65 or 80 units. The first item gets 20 and 35, the fifth 80 and
            // then 20 again. The remaining quantity equals the received one, as nothing has been
            // issued yet.
            l.RUKUSHULIANG = l.SHENGYUSHULIANG = 20 + 15 * ((n + b) % 5);
            // Old and new prices are equal, so the stock-in changes no price.
            l.JJ_before = l.JJ_now = *Money::parse(QString::fromLatin1(i.cost));
            l.SJ_before = l.SJ_now = *Money::parse(QString::fromLatin1(i.sell));
            l.CHANPINPIHAO = QStringLiteral("%1%2").arg(20240100 + n * 7 + b);
            // Spreads the expiry dates around today. The first batches of items 0, 1 and 2 end 40
            // days ago, 17 days ago and in 6 days; the second batch of each item ends 200 days
            // after its first, so item 0 still has one good for 160 days.
            l.YOUXIAORIQI = today.addDays(-40 + n * 23 + b * 200);
            l.SHENGCHANRIQI = l.YOUXIAORIQI.addYears(-2);
            (b == 0 ? older : recent) << l;
        }
        ++n;
    }
    // Posts the lines as one document under a fresh number, dated at the given moment.
    auto post = [&](const QVector<_PinMuRuKuMingXiRec> &lines, const QDateTime &at) {
        const qint64 djh = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        dm.WuPinRuKu_DengJi(&g_usd, djh, supplier, _dbFieldValue_RuKuDanLeiXing_PuTongRuKu, at, lines);
    };
    // The older batches are posted first, so the documents are entered in the order of their
    // dates.
    post(older, now.addDays(-75));
    post(recent, now.addDays(-20));
    // Sales over the last weeks draw the stock down.
    for (int k = 0; k < stocked.size(); ++k) {
        // A new list for each item, so every sale becomes a document with a single line.
        TWuPinChuKuDict dict;
        _TWuPinChuKuTempRec r;
        r.MLSN = stocked[k];
        // The sale line carries the item's texts, class and price itself, so they are read back
        // from the catalogue as it was saved.
        q.exec(QStringLiteral("SELECT MC, GG, DW, LB_3MDLB, DJ_SJ, YBLB FROM G_3MMX WHERE MLSN = %1").arg(stocked[k]));
        q.next();
        r.MC = q.value(0).toString();
        r.GG = q.value(1).toString();
        r.DW = q.value(2).toString();
        r.LB_3MDLB = q.value(3).toString();
        r.SJ = Money::fromVariant(q.value(4));
        r.YBLB = q.value(5).toString();
        q.finish();
        // Sells 10, 17, 24 or 31 units in turn. The smallest stock of an item is 55, so no sale
        // asks for more than there is; the two items with an expired batch sell 10 and 17 and
        // still have 35 and 50 units in the later one.
        r.SL = 10 + 7 * (k % 4);
        dict.insert(1, r);
        dm.WuPinChuKu_DengJi(&g_usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false, true, qint64(0),
                             QStringLiteral("张三"), _dbFieldValue_SEX_Male, std::nullopt, std::nullopt, true);
    }
    // Moves every sale 25 days back, between the two stock-ins 75 and 20 days ago. Only the date
    // changes; the quantities stay as booked.
    q.exec(QStringLiteral("UPDATE G_KC_C1 SET HUAJIASHIJIAN = DATEADD(-25 DAY TO HUAJIASHIJIAN)"));
    q.finish();
}

// Runs the event loop for at least 400 ms, so that pending repaints and animations are done before
// a picture is taken.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(80); // popups fade in
    }
}

// Draws the widget and its children only. Menus and balloons that are windows of their own need
// saveScreen.
void save(QWidget *w, const QString &folder, const QString &name)
{
    settle();
    w->grab().save(folder + QLatin1Char('/') + name);
}

// The screen around the window: menus and balloons are windows of their own.
void saveScreen(QWidget *w, const QString &folder, const QString &name, int extraWidth = 220)
{
    settle();
    // Only the right side grows. The caller picks the width by what sticks out there: 300 pixels
    // for the export popup, 0 for a menu that opens over the window.
    const QRect around = w->frameGeometry().adjusted(0, 0, extraWidth, 0);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
        .save(folder + QLatin1Char('/') + name);
}

// Searches without picking: the panel stays open, so the caller can take its picture, press Enter
// to pick or Escape to leave it.
void pick(TFrame_3MLJianSuo *panel, const QString &text)
{
    // The committed text is inserted at the cursor, so the previous search has to go first or the
    // two would run together.
    panel->Edit_3MLJianSuo->clear();
    panel->Edit_3MLJianSuo->setFocus();
    // Sends the text whole, as an input method does, because Chinese characters have no keys that
    // could be clicked.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(panel->Edit_3MLJianSuo, &commit);
    // The panel filters only once events run; an Enter sent before that would meet the old list.
    QCoreApplication::processEvents();
}

} // namespace

// Works through the windows one by one, each in its own block so that it is gone before the next
// opens. The blocks share one database, so what an entry window saves is there for the windows
// after it.
int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/stockview_screens");
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    g_usd.UserSN = 1;
    g_usd.UserName = QStringLiteral("系统管理员");
    fill(dm);
    // Every question answered with No: the pictures change nothing.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });

    {
        TKuCunChaXunFrm w(nullptr, &g_usd);
        // A fixed place near the corner keeps the window, and the strip saveScreen adds on its
        // right, on the screen.
        w.move(20, 20);
        w.show();
        w.Button1Click();
        save(&w, out, QStringLiteral("current_stock_summary.png"));
        w.TabControl1->setCurrentWidget(w.TabItem_MingXi);
        w.Button_ChaXunClick();
        w.MingXi->FilterEdit->setText(QStringLiteral("阿"));
        save(&w, out, QStringLiteral("current_stock_detail_filtered.png"));
        // The wait below ends when the fade is over or after 200 rounds of 25 ms, about 5 seconds,
        // so a fade that never ends cannot hang the run.
        w.MingXi->ExportButton->click();
        // The column list fades in.
        for (int i = 0; i < 200 && w.Popup_DaoChuShuJu->Frame_ShuJuDaoChu1->ListBox1Fade->isVisible(); ++i)
            QTest::qWait(25);
        saveScreen(&w, out, QStringLiteral("current_stock_export.png"), 300);
        w.Popup_DaoChuShuJu->hide();
    }
    {
        TKuCunYouXiaoQiDaoQiTiXingFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("expiry_reminder.png"));
    }
    {
        TKuCunDiLiangTiXingFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        // By the numbers in fill, counting all batches, three items lie below their threshold: 91
        // units against 200, 90 against 500 and 38 against 1000. Changing quantities, sales or
        // thresholds there changes this picture.
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("low_stock.png"));
    }
    {
        TPinMuJinHuoJiHuaFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("purchase_plan.png"));
    }
    {
        TYaoCaiRuKuChuKuZongHeChaXunFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        // The period is set before the query runs, as the query reads it from the window.
        w.PopupMenu_ShiJianDuanXuanZe->Preset(5);
        w.Button_TongJiClick();
        save(&w, out, QStringLiteral("stock_movement.png"));
        // popup returns at once and leaves the menu open for the picture, where exec would block
        // until it closes. It expects screen coordinates, hence the mapping from the lower edge of
        // the date field.
        w.PopupMenu_ShiJianDuanXuanZe->popup(w.DateEdit_Dt1->mapToGlobal(QPoint(10, w.DateEdit_Dt1->height())));
        saveScreen(&w, out, QStringLiteral("stock_movement_presets.png"), 0);
        w.PopupMenu_ShiJianDuanXuanZe->hide();
    }
    {
        TYiLiaoYongPinHuiSunDengJiFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        // Each round enters one line: pick the item, fill in the fields, add it. The item comes
        // first, as the other values belong to it.
        for (const char *name : {"纱布", "注射器"}) {
            pick(w.Frame_3MLJianSuo, QString::fromUtf8(name));
            QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Return);
            w.Edit_HuiSunShuLiang->setText(QStringLiteral("12"));
            w.Edit_YouXiaoRiQi->setText(QStringLiteral("20250630"));
            // Indexes count from 0, so these choose the second, third and fourth entries of their
            // lists.
            w.ComboEdit_XiaoDuFangShi->setCurrentIndex(1);
            w.ComboEdit_HuiSunFangShi->setCurrentIndex(2);
            w.ComboEdit_ZhongMoChuLi->setCurrentIndex(3);
            w.Button_NaRuDengJiClick();
        }
        pick(w.Frame_3MLJianSuo, QStringLiteral("输液"));
        save(&w, out, QStringLiteral("destruction_entry_picker.png"));
        QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Escape);
        w.Edit_HuiSunShuLiang->setText(QStringLiteral("3"));
        // There is no 30 February, so this text can never become a date. The panel was also left
        // with Escape, so no item was picked for this line.
        w.Edit_YouXiaoRiQi->setText(QStringLiteral("20210230"));
        w.Button_NaRuDengJiClick();
        saveScreen(&w, out, QStringLiteral("destruction_entry_refused.png"));
        // Saving asks for confirmation, which the standing No would turn down. Yes holds for this
        // one call and No returns right after it.
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });
        w.Button_BenDanCunPanClick();
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });
        w.TabControl1->setCurrentWidget(w.TabItem_ChaXun);
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("destruction_query.png"));
    }
    {
        TXiaoDuMieJunDengJi w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        // Each row holds the object, the method and the duration, in the order the loop fills the
        // three fields.
        const char *objects[][3] = {{"手术器械", "压力蒸汽灭菌", "40分钟"}, {"治疗室", "紫外线消毒器近距离照射", "1小时"}};
        for (const auto &o : objects) {
            // Sets free text in an editable combo box; it need not be one of the listed entries.
            w.ComboEdit_XiaoDuDuiXiang->setEditText(QString::fromUtf8(o[0]));
            w.ComboEdit_XiaoDuFangShi->setEditText(QString::fromUtf8(o[1]));
            w.Edit_ChiXuShiJian->setText(QString::fromUtf8(o[2]));
            w.Button_NaRuDengJiClick();
        }
        w.Button_NaRuDengJiClick(); // nothing typed: refused
        saveScreen(&w, out, QStringLiteral("disinfection_entry.png"));
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });
        w.Button_BenDanCunPanClick();
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });
        w.TabControl1->setCurrentWidget(w.TabItem_ChaXun);
        w.Button_ChaXunClick();
        save(&w, out, QStringLiteral("disinfection_query.png"));
    }
    {
        TWuPinRuKuDengJiFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        // Search text, quantity and batch number. The first item comes twice with different
        // batches, so the document shows two lines of the same item.
        const char *lines[][3] = {{"阿莫", "12", "A2401"}, {"阿莫", "10", "A2402"}, {"纱布", "50", "G88"}};
        for (const auto &l : lines) {
            pick(w.Frame_3MLJianSuo, QString::fromUtf8(l[0]));
            QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Return);
            w.Edit_SL->setText(QString::fromUtf8(l[1]));
            w.Edit_ChanPinPiHao->setText(QString::fromUtf8(l[2]));
            w.Edit_SCRQ->setText(QStringLiteral("20240105"));
            w.Edit_YXRQ->setText(QStringLiteral("20270104"));
            w.Button_NaRuDengJiClick();
        }
        pick(w.Frame_3MLJianSuo, QStringLiteral("阿"));
        save(&w, out, QStringLiteral("stock_in_picker.png"));
        QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Escape);
        // A quantity of 0 is a readable number but no delivery, which brings up the refusal for
        // the picture.
        w.Edit_SL->setText(QStringLiteral("0"));
        w.Button_NaRuDengJiClick();
        saveScreen(&w, out, QStringLiteral("stock_in_refused.png"));
        // Rows count from 0, so this is the second line. It must be selected first, because the
        // double-click handler is called without a real click.
        w.RKNR->Grid->selectRow(1);
        w.StringGrid_RKNRCellDblClick();
        save(&w, out, QStringLiteral("stock_in_modify.png"));
        // Put away before the history opens, so the two callouts do not share a picture.
        w.CalloutRectangle_XiuGai->hide();
        w.CornerButton_LiShiRuKuClick();
        save(&w, out, QStringLiteral("stock_in_history.png"));
        w.CalloutRectangle_LiShiRuKuXinXi->hide();
        // Sets the supplier's number and shown name directly, without going through a picker; it
        // has to be there before the document is saved.
        w.SetGongHuoShang(7, QStringLiteral("华东医药"));
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });
        w.Button_DanJuCunPanClick();
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });
        // Presses the add button once more after the document was saved, so the picture shows how
        // the window answers then.
        w.Button_NaRuDengJiClick();
        saveScreen(&w, out, QStringLiteral("stock_in_posted.png"));
    }
    {
        TWuPinRuKuHuiZongFrm w(nullptr, &g_usd);
        w.move(20, 20);
        w.show();
        w.PopupMenu_ShiJianDuanXuanZe->Preset(5);
        // Set after the preset, which would otherwise replace it with its own start. From the year
        // 2000 on, the period takes in both stock-ins of fill, 75 and 20 days back.
        w.DateEdit_Dt1->setDate(QDate(2000, 1, 1));
        w.Button_TongJiClick();
        save(&w, out, QStringLiteral("stock_in_summary.png"));
    }
    // Takes the automatic answers away again once the last window is gone, so none of the windows
    // ever meets a message box without one.
    TjzqFunPack::SetDialogResponder(nullptr);
    return 0;
}
