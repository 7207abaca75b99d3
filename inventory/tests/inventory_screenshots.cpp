// Draws the catalogue windows on a fresh database with a realistic
// catalogue and saves pictures of them, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/inventory/inventory_screenshots /tmp/inventory_screens
#include "TestProgramFolder.h"
#include "UAdminWidgets.h"
#include "UF3MLGuanLiFrm.h"
#include "UFrame_3MLJianSuo.h"
#include "UGloResourceString.h"
#include "UGongHuoShangGuanLiFrm.h"
#include "UInventoryWidgets.h"
#include "UPardexaApplication.h"
#include "USqlKit.h"
#include "UTiaoXingMaGuanLi.h"
#include "UYiBaoDingDianJiGouFuMa.h"
#include "UYiBaoMuLuFuMaFrm.h"
#include "UjzqFunPack.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// One user record shared by every data module call and window here. main gives it its number and
// name before fill runs, because fill already passes its address along with each record it writes;
// being global, it outlives all the windows that hold the pointer.
TmyUserSecurityData g_usd;

// One row of the sample catalogue. cls is a reference, so it must name a string that lives at
// least as long as the list; a text written straight into a row would leave it dangling. The other
// texts are UTF-8 and are converted in fill.
struct Item {
    const char *name;
    const QString &cls;
    const char *gg;
    const char *dw;
    const char *maker;
    const char *sell;
};

// Writes the sample data in one pass: sub-categories, items, then suppliers, departments, one
// staff member and the institution's settings. Items go through the data module, the rest through
// plain SQL on the same connection.
void fill(TMyDataModule &dm)
{
    // Of the four new sub-categories only this number is kept, since the first item below is filed
    // under it.
    const qint64 antibiotics = dm.SanDaMuluXiaoLeiBie_ZengJia(&g_usd, QStringLiteral("抗生素"), false);
    dm.SanDaMuluXiaoLeiBie_ZengJia(&g_usd, QStringLiteral("解热镇痛"), false);
    dm.SanDaMuluXiaoLeiBie_ZengJia(&g_usd, QStringLiteral("清热解毒"), false);
    dm.SanDaMuluXiaoLeiBie_ZengJia(&g_usd, QStringLiteral("敷料"), false);
    // The order counts: the first row alone gets the sub-category, the YPSFJY mark and the
    // insurance codes. The ten goods come first, then six services, each of a class of its own.
    const QVector<Item> items = {
        {"阿莫西林胶囊", _dbFieldValue_3MDLB_XiYao, "0.25g*24粒", "盒", "华北制药股份有限公司", "12.5"},
        {"头孢克肟分散片", _dbFieldValue_3MDLB_XiYao, "50mg*12片", "盒", "广州白云山制药总厂", "28.8"},
        {"布洛芬缓释胶囊", _dbFieldValue_3MDLB_XiYao, "0.3g*20粒", "盒", "中美天津史克制药", "18"},
        {"5%葡萄糖注射液", _dbFieldValue_3MDLB_XiYao, "250ml", "瓶", "四川科伦药业", "4.5"},
        {"金银花", _dbFieldValue_3MDLB_CaoYao, "统货", "g", "亳州中药饮片厂", "0.12"},
        {"黄芪", _dbFieldValue_3MDLB_CaoYao, "片", "g", "亳州中药饮片厂", "0.08"},
        {"板蓝根颗粒", _dbFieldValue_3MDLB_ChengYao, "10g*20袋", "包", "广州白云山和记黄埔", "15"},
        {"六味地黄丸", _dbFieldValue_3MDLB_ChengYao, "200丸", "瓶", "北京同仁堂", "26"},
        {"一次性输液器", _dbFieldValue_3MDLB_WeiCai, "带针", "套", "山东威高集团", "2.5"},
        {"医用纱布", _dbFieldValue_3MDLB_WeiCai, "8cm*10cm", "包", "稳健医疗用品", "3"},
        {"普通门诊挂号", _dbFieldValue_3MDLB_GuaHao, "", "次", "", "5"},
        {"针灸治疗", _dbFieldValue_3MDLB_ZhenLiao, "每穴", "次", "", "15"},
        {"血常规", _dbFieldValue_3MDLB_JianYan, "五分类", "次", "", "20"},
        {"心电图", _dbFieldValue_3MDLB_JianCha, "十二导联", "次", "", "25"},
        {"上门护理服务", _dbFieldValue_3MDLB_FuWu, "", "次", "", "50"},
        {"病历本", _dbFieldValue_3MDLB_QiTa, "", "本", "", "1"},
    };
    bool first = true;
    for (const Item &i : items) {
        _T3MLRec rec;
        // Drawn from the sequence before saving, because the code and barcode calls further down
        // refer to the item by this number.
        rec.MLSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
        rec.LB_3MDLB = i.cls;
        rec.LBSN = first ? antibiotics : -1;
        rec.MC = QString::fromUtf8(i.name);
        rec.GG = QString::fromUtf8(i.gg);
        rec.DW = QString::fromUtf8(i.dw);
        rec.SCDWDZ = QString::fromUtf8(i.maker);
        // The parsed value is used without a fallback, so each row needs a readable decimal price,
        // services included.
        rec.DJ_SJ = *Money::parse(QString::fromLatin1(i.sell));
        // The cost is 70% of the selling price, kept to three decimals: 12.5 gives 8.75 and 0.12
        // gives 0.084.
        rec.DJ_JJ = Money::fromDouble(rec.DJ_SJ.toDouble() * 0.7).roundedTo(3);
        rec.JSM = TjzqFunPack::jzqGetHZPinYin(rec.MC);
        rec.YBLB = _dbFieldValue_3DICT_Insure_A;
        rec.MRYL = 1;
        // Only classes that are kept in stock get a threshold, 10 units; the others get 0.
        rec.YPSLBJ = TF3MLGuanLiFrm::IsStockClass(i.cls) ? 10 : 0;
        rec.YPSFJY = first;
        dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&g_usd, rec);
        if (first)
            dm.SanDaMulu_YiBaoFuMaXinXiDengJi(&g_usd, rec.MLSN, QStringLiteral("XJ01CAA040E001010101445"),
                                               QStringLiteral("51-0101-0001"), QString(), QString(),
                                               QStringLiteral("首次对码"));
        // "69" and the item number padded with zeros to 11 digits make 13 characters: item 1234
        // becomes 6900000001234. Different items therefore never share a barcode.
        if (TF3MLGuanLiFrm::IsStockClass(i.cls))
            dm.SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&g_usd, rec.MLSN, 1,
                                                    QStringLiteral("69%1").arg(rec.MLSN, 11, 10, QLatin1Char('0')));
        // Cleared only at the end of the round, so that every test of it above sees the same value
        // for the first item.
        first = false;
    }
    QSqlQuery q(SqlKit(dm).Database());
    // The names are placed in the SQL text as they stand, so a new one must not contain an
    // apostrophe. The derived JSM is cut to its first ten characters.
    for (const char *s : {"华北医药有限公司", "九州通医药集团", "国药控股四川有限公司"})
        q.exec(QStringLiteral("INSERT INTO G_GONGHUOSHANG (MINGCHENG, ISLOCKED, JSM, DIZHI, DIANHUA, LIANXIREN, "
                              "R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) VALUES ('%1', FALSE, '%2', '成都市高新区天府大道', "
                              "'028-85551234', '张经理', LOCALTIMESTAMP, FALSE)")
                   .arg(QString::fromUtf8(s), TjzqFunPack::jzqGetHZPinYin(QString::fromUtf8(s)).left(10)));
    // The departments go in before the staff member below, whose row refers to department 801.
    q.exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (801, '中医科', '临床', FALSE)"));
    q.exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (802, '西药房', '药房', FALSE)"));
    q.exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, USERSEX, ZHIWU, IDNO, ISNURSEROLE, "
                          "ISDOCTORROLE, ISLOCKED, ISOPERATORROLE, YBJK_YISHIBIANMA, YISHIZHENGJIANHAO) VALUES (901, "
                          "'李时珍', 801, '男', '主治医师', '510104198001011234', FALSE, TRUE, FALSE, TRUE, "
                          "'D510100000001', '110510000001')"));
    // There is no WHERE, so every row of the table gets these values; the statement adds no row if
    // the table is empty.
    q.exec(QStringLiteral("UPDATE G_AC01_A2 SET YBJK_JIGOUBIANMA = 'H51010500001', YBJK_JIEKOUDIZHI = "
                          "'https://ybj.example/api', YBJK_DENGLUHAO = 'cd001'"));
}

// Takes at least 400 ms, five rounds of 80. The waits keep the event loop running, so timers and
// animations move on instead of standing still as they would in a plain sleep.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(80); // drawers slide, popups fade in
    }
}

// Renders the widget itself rather than the screen, so whatever lies over it does not matter, but
// separate windows such as balloons are missing; saveScreen is for those. The folder must exist,
// as saving a picture does not create it.
void save(QWidget *w, const QString &folder, const QString &name)
{
    settle();
    w->grab().save(folder + QLatin1Char('/') + name);
}

// The screen around the window: the balloons are windows of their own.
void saveScreen(QWidget *w, const QString &folder, const QString &name)
{
    settle();
    // Widened by 220 pixels on the right only, where a balloon may stick out: a window 800 wide
    // gives a picture 1020 wide.
    const QRect around = w->frameGeometry().adjusted(0, 0, 220, 0);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
        .save(folder + QLatin1Char('/') + name);
}

// Sends real key presses, one per character, so the field reports an edit by the user; setText
// would change the text without the textEdited signal. Text already in the field is not cleared.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each window lives in a block of its own, so it is destroyed before the next one opens and cannot
// show up in a later picture. Within a block the steps build on each other: a picture shows
// whatever the calls before it left open.
int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/inventory_screens");
    QDir().mkpath(out);
    // Declared before any window, so it is destroyed after them and the database outlasts
    // everything that reads it.
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    g_usd.UserSN = 1;
    g_usd.UserName = QStringLiteral("系统管理员");
    fill(dm);
    // Every question answered with No: the pictures change nothing.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });

    {
        TF3MLGuanLiFrm w(nullptr, &g_usd);
        w.show();
        save(&w, out, QStringLiteral("catalogue_list.png"));
        // The row is selected first because the handler is called directly, without the click in
        // the grid a user would make.
        w.StringGrid_Dict->selectRow(0);
        w.Button4Click();
        save(&w, out, QStringLiteral("catalogue_drug_editor.png"));
        w.CornerButton4Click();
        save(&w, out, QStringLiteral("catalogue_subcategories.png"));
        // Closed before the next popup opens, so each picture shows one of them.
        w.Popup_LB->Close();
        w.DropDownEditButton1Click();
        save(&w, out, QStringLiteral("catalogue_manufacturers.png"));
        w.Popup_SCDWDZ->Close();
        w.MultiView_YP->HideMaster();
        w.Button3Click();
        // Blanks rather than an empty text: the field looks filled, yet the name is still missing.
        w.Edit_ZL_MC->setText(QStringLiteral("   "));
        w.Button_ZL_SaveClick();
        saveScreen(&w, out, QStringLiteral("catalogue_service_editor_refused.png"));
        w.MultiView_ZL->HideMaster();
        w.Edit_Query->setText(QStringLiteral("k"));
        save(&w, out, QStringLiteral("catalogue_search.png"));
        w.CornerButton_ExportToXlsClick();
        // Grabs the popup alone instead of the window.
        save(w.Popup_DaoChu, out, QStringLiteral("catalogue_export_chooser.png"));
        w.Popup_DaoChu->hide();
    }
    {
        TGongHuoShangGuanLiFrm w(nullptr, &g_usd);
        w.show();
        save(&w, out, QStringLiteral("suppliers.png"));
    }
    {
        TTiaoXingMaGuanLi w(nullptr, &g_usd);
        w.show();
        typeInto(w.Frame_3MLJianSuo->Edit_3MLJianSuo, QStringLiteral("y"));
        save(&w, out, QStringLiteral("barcodes_picker.png"));
        // The picture taken before this has let the events run, so the panel has had time to
        // filter when Enter picks from it.
        QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Return);
        save(&w, out, QStringLiteral("barcodes_picked.png"));
        w.Edit_TiaoXingMa->setText(QStringLiteral("7"));
        w.Button_AppendClick();
        saveScreen(&w, out, QStringLiteral("barcodes_refused.png"));
    }
    {
        TYiBaoMuLuFuMaFrm w(nullptr, &g_usd);
        w.show();
        typeInto(w.Frame_3MLJianSuo->Edit_3MLJianSuo, QStringLiteral("a"));
        save(&w, out, QStringLiteral("item_codes_picker.png"));
        QTest::keyClick(w.Frame_3MLJianSuo->Edit_3MLJianSuo, Qt::Key_Return);
        save(&w, out, QStringLiteral("item_codes_picked.png"));
    }
    {
        TYiBaoDingDianJiGouFuMa w(nullptr, &g_usd);
        w.show();
        typeInto(w.Edit_YBJK_SHOUQUANMA, QStringLiteral("SecretAuthCode2024"));
        save(&w, out, QStringLiteral("institution_staff.png"));
        w.TabControl1->setCurrentIndex(1);
        w.Button_XianShiShouQuanMa->click();
        save(&w, out, QStringLiteral("institution_departments_code_shown.png"));
        // Drops the typed change instead of saving it, before the window closes.
        w.FDQuery_JiGou->Cancel();
    }
    return 0;
}
