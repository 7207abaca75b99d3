// Draws the order-writing frame with a realistic order of every kind on a
// fresh database and saves pictures of it, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/orders/tests/order_screenshots /tmp/folder
#include "TestProgramFolder.h"
#include "UFrame_YiZhuShuXie.h"
#include "UGridLink.h"
#include "UYanFangHeQiTaYiZhuFrm.h"
#include "UYiZhuShuXieFrm.h"
#include "UGloResourceString.h"
#include "UOrderSheetWidgets.h"
#include "UPardexaApplication.h"
#include "UjzqFunPack.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

// Shared by item() and main(). main() fills in the user's number and name before the first
// catalogue item is added, because item() passes this object's address on with the record it
// saves.
TmyUserSecurityData g_usd;

// Adds one catalogue item and returns its MLSN. The price must be text that Money::parse accepts,
// because the result is dereferenced at once. The usage may be left out, as it is for the
// injections and herbs below.
qint64 item(TMyDataModule &dm, const QString &name, const QString &cls, const char *price, const QString &gg,
            const QString &dw, const QString &jsm, int stock, const QString &usage = QString())
{
    _T3MLRec rec;
    // The number is drawn before the record is saved, so the stock update below and the caller can
    // use the same one.
    rec.MLSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = cls;
    rec.MC = name;
    rec.GG = gg;
    rec.DW = dw;
    rec.DJ_SJ = *Money::parse(QString::fromLatin1(price));
    rec.JSM = jsm;
    rec.YPCFYF1 = usage;
    rec.MRYL = 1;
    rec.YBLB = _dbFieldValue_3DICT_Insure_A;
    dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&g_usd, rec);
    // Stock is written straight into KCSL after the item is saved. Treatments and examinations
    // pass 0 and skip the update: 静脉输液 gets none, while 金银花 gets 5000.
    if (stock > 0) {
        SqlKit(dm).RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(QStringLiteral("UPDATE G_3MMX SET KCSL = :K WHERE MLSN = :M"),
                       {{QStringLiteral("K"), stock}, {QStringLiteral("M"), rec.MLSN}});
        });
    }
    return rec.MLSN;
}

// Writes one picture of a widget. The name must carry its extension, since QPixmap::save picks the
// image format from it when no format is given.
void save(QWidget *w, const QString &folder, const QString &name)
{
    // Handles the pending layout and show events first; otherwise the picture could show the
    // widget as it was before the last change.
    QApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

// The steps build on one another: the patient and catalogue must exist before the frame is filled,
// the order must be saved before it is reopened in browse mode, and the later windows use that
// saved order's number.
int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/order_screens");
    // QPixmap::save does not create folders, so the target is made first, along with any parents
    // it lacks.
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    g_usd.UserSN = 1;
    g_usd.UserName = QStringLiteral("系统管理员");

    TPatientData pd;
    pd.aac003 = QStringLiteral("王小明");
    pd.xb = _dbFieldValue_SEX_Male;
    // The number given to the new patient goes back into pd, because the frame, the window and the
    // visit record below all identify the patient by it.
    pd.aac001 = dm.RenYuan_ZengJiaDangAn(pd, &g_usd);

    // One simulated entry: the kind button to choose, the text to type into the search box, and
    // the amount to answer when the frame asks for it.
    struct Entry {
        TOrderKind kind;
        QString search;
        int amount;
    };
    // The capital initials are what the lower-case searches below match, not necessarily from the
    // start: "lhn" begins LHNZSY, but "tbqs" lies inside ZSYTBQSN and "syq" inside YCXSYQ.
    item(dm, QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "12.5", QStringLiteral("0.25g*24粒"), QStringLiteral("盒"), QStringLiteral("AMXLJN"), 40, QStringLiteral("口服 一次2粒 一日3次"));
    item(dm, QStringLiteral("布洛芬缓释胶囊"), _dbFieldValue_3MDLB_XiYao, "18.6", QStringLiteral("0.3g*20粒"), QStringLiteral("盒"), QStringLiteral("BLFHSJN"), 30, QStringLiteral("口服 必要时"));
    item(dm, QStringLiteral("0.9%氯化钠注射液"), _dbFieldValue_3MDLB_XiYao, "3.15", QStringLiteral("250ml"), QStringLiteral("瓶"), QStringLiteral("LHNZSY"), 100);
    item(dm, QStringLiteral("注射用头孢曲松钠"), _dbFieldValue_3MDLB_XiYao, "11.2", QStringLiteral("1.0g"), QStringLiteral("支"), QStringLiteral("ZSYTBQSN"), 60);
    item(dm, QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.0825", QStringLiteral("统货"), QStringLiteral("g"), QStringLiteral("JYH"), 5000);
    item(dm, QStringLiteral("连翘"), _dbFieldValue_3MDLB_CaoYao, "0.06", QStringLiteral("统货"), QStringLiteral("g"), QStringLiteral("LQ"), 5000);
    item(dm, QStringLiteral("薄荷"), _dbFieldValue_3MDLB_CaoYao, "0.05", QStringLiteral("统货"), QStringLiteral("g"), QStringLiteral("BH"), 5000);
    item(dm, QStringLiteral("静脉输液"), _dbFieldValue_3MDLB_ZhenLiao, "8", QStringLiteral("次"), QStringLiteral("次"), QStringLiteral("JMSY"), 0);
    item(dm, QStringLiteral("一次性输液器"), _dbFieldValue_3MDLB_WeiCai, "2.5", QStringLiteral("套"), QStringLiteral("套"), QStringLiteral("YCXSYQ"), 300);
    item(dm, QStringLiteral("胸部正位片(DR)"), _dbFieldValue_3MDLB_JianCha, "80", QStringLiteral("次"), QStringLiteral("次"), QStringLiteral("XBZWP"), 0);
    item(dm, QStringLiteral("心电图"), _dbFieldValue_3MDLB_JianCha, "25", QStringLiteral("次"), QStringLiteral("次"), QStringLiteral("XDT"), 0);
    item(dm, QStringLiteral("血常规(五分类)"), _dbFieldValue_3MDLB_JianYan, "20", QStringLiteral("次"), QStringLiteral("次"), QStringLiteral("XCG"), 0);
    item(dm, QStringLiteral("C反应蛋白"), _dbFieldValue_3MDLB_JianYan, "30", QStringLiteral("次"), QStringLiteral("次"), QStringLiteral("CFYDB"), 0);

    // Answers yes to each dialog routed through the responder, so the run needs nobody at the
    // screen.
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });
    // A queue of answers for the amount prompt. The responder holds a reference to it, takes one
    // value per prompt and cancels when nothing is left, so a prompt nobody planned for adds no
    // item.
    QVariantList amounts;
    TjzqFunPack::SetInputBoxResponder([&amounts](const TInputBoxRequest &, QVariant &value) {
        if (amounts.isEmpty())
            return mrCancel;
        value = amounts.takeFirst();
        return mrOk;
    });

    TFrame_YiZhuShuXie frame;
    frame.resize(1080, 640);
    // The order number is -1 here because there is no saved order yet. After saving, the same call
    // is made with the real number and with true for browse mode.
    frame.AttachToData(&g_usd, pd, -1, false, _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    frame.show();
    const Entry entries[] = {{TOrderKind::DanYao, QStringLiteral("amxl"), 2},  {TOrderKind::DanYao, QStringLiteral("blf"), 1},
                             {TOrderKind::ZuYao, QStringLiteral("lhn"), 1},    {TOrderKind::ZuYao, QStringLiteral("tbqs"), 2},
                             {TOrderKind::CaoYao, QStringLiteral("jyh"), 15},  {TOrderKind::CaoYao, QStringLiteral("lq"), 12},
                             {TOrderKind::CaoYao, QStringLiteral("bh"), 6},    {TOrderKind::ZhenLiao, QStringLiteral("jmsy"), 1},
                             {TOrderKind::ZhenLiao, QStringLiteral("syq"), 1}, {TOrderKind::JianCha, QStringLiteral("xbzwp"), 1},
                             {TOrderKind::JianCha, QStringLiteral("xdt"), 1},  {TOrderKind::JianYan, QStringLiteral("xcg"), 1},
                             {TOrderKind::JianYan, QStringLiteral("cfydb"), 1}};
    for (const Entry &e : entries) {
        // The kind is chosen before typing because the search lists only items that fit the
        // current kind. Single drugs take the default branch.
        switch (e.kind) {
        case TOrderKind::ZuYao: frame.RadioButton_FenLie_ZuYao->setChecked(true); break;
        case TOrderKind::CaoYao: frame.RadioButton_FenLie_CaoYao->setChecked(true); break;
        case TOrderKind::ZhenLiao: frame.RadioButton_FenLie_ZhenLiao->setChecked(true); break;
        case TOrderKind::JianCha: frame.RadioButton_FenLie_JianCha->setChecked(true); break;
        case TOrderKind::JianYan: frame.RadioButton_FenLie_JianYan->setChecked(true); break;
        default: frame.RadioButton_FenLie_DanYao->setChecked(true); break;
        }
        // keyClicks adds to whatever the box holds, so text left from the previous entry would
        // spoil this search.
        frame.Edit_3MLJianSuo->clear();
        QTest::keyClicks(frame.Edit_3MLJianSuo, e.search);
        // The amount has to be queued before Return is sent: the prompt is answered while that key
        // press is still being handled.
        amounts << e.amount;
        QTest::keyClick(frame.Edit_3MLJianSuo, Qt::Key_Return);
    }
    frame.Edit_LinChuangZhenDuan->setText(QStringLiteral("急性上呼吸道感染"));
    frame.Memo_YongYaoYiZhu->setPlainText(QStringLiteral("饭后服用，多饮水，忌辛辣。"));
    // Usage of the groups and a self-provided row, as a doctor fills them in.
    for (TSheetRectangle *r : frame.SheetRectangles()) {
        const QString word = TagStringOf(r);
        // Each rectangle is asked for the usage box of an infusion group, a herb group and an
        // examination group in turn. Where it has no such box the cast gives null and nothing is
        // written.
        if (auto *usage = qobject_cast<QLineEdit *>(TFrame_YiZhuShuXie::FindChildControlByTag(r, 140)))
            usage->setText(QStringLiteral("静脉滴注 40滴/分"));
        if (auto *usage = qobject_cast<QLineEdit *>(TFrame_YiZhuShuXie::FindChildControlByTag(r, 110)))
            usage->setText(QStringLiteral("水煎服，日一剂，早晚分服"));
        if (auto *usage = qobject_cast<QLineEdit *>(TFrame_YiZhuShuXie::FindChildControlByTag(r, 180)))
            usage->setText(QStringLiteral("门诊检查"));
        // The word is compared in full, so a rectangle with any other word is passed over. The
        // check box is looked up and tested in the same condition, and a box already ticked is
        // left alone.
        if (word == QStringLiteral("ZhenLiao"))
            if (auto *own = qobject_cast<QCheckBox *>(TFrame_YiZhuShuXie::FindChildControlByTag(r, 90)); own && !own->isChecked())
                own->setChecked(true);
    }
    // Reads the controls back into the rows and shows the returned summary, so the totals in the
    // picture agree with the boxes ticked above.
    frame.Label_JieGuo->setText(frame.ScanRectangleDataToMemTable());
    save(&frame, out, QStringLiteral("frame_sheet.png"));

    frame.Edit_3MLJianSuo->clear();
    frame.RadioButton_FenLie_DanYao->setChecked(true);
    // A single letter gives a list with more than one hit: of the initials above, both AMXLJN and
    // BLFHSJN contain it.
    QTest::keyClicks(frame.Edit_3MLJianSuo, QStringLiteral("j"));
    save(&frame, out, QStringLiteral("frame_search.png"));
    QTest::keyClick(frame.Edit_3MLJianSuo, Qt::Key_Escape);

    frame.Button_YongYaoYiZhuClick();
    save(&frame, out, QStringLiteral("frame_advice.png"));
    frame.Button_GuanBiYongYaoYiZhuClick();

    // The timer is armed before the menu opens because exec() does not return until the menu
    // closes. The timer fires inside the menu's own event loop, takes the picture and closes the
    // menu, which lets main() go on.
    QTimer::singleShot(200, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->grab().save(out + QStringLiteral("/frame_price_menu.png"));
            popup->close();
        }
    });
    frame.PopupMenu_JiaGeTiaoZheng->exec(frame.mapToGlobal(QPoint(600, 60)));

    // The diagnosis presets and the apply menu with a common item.
    for (const auto &[kemu, text] : {std::pair{_dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan, QStringLiteral("急性上呼吸道感染")},
                                     std::pair{_dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan, QStringLiteral("急性支气管炎")},
                                     std::pair{_dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan, QStringLiteral("风热感冒")}}) {
        // A preset is made in two steps: the first call creates it under its category and returns
        // its number, the second fills in the group and the text.
        const qint64 sn = dm.BingLiNeiRongYuShe_ZengJia(&g_usd, kemu);
        dm.BingLiNeiRongYuShe_XiuGai(sn, {}, QStringLiteral("呼吸系统"), {}, {}, text);
    }
    {
        // The number of 心电图 was not kept when the item was added, so it is looked up by its
        // initials. The query is finished before the next call writes to the database.
        QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT MLSN FROM G_3MMX WHERE JSM = 'XDT'"));
        q.next();
        const qint64 xdt = q.value(0).toLongLong();
        q.finish();
        dm.YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(&g_usd, QStringLiteral("心电图"), QStringLiteral("常规检查"),
                                                       _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("门诊检查"),
                                                       QStringLiteral("XDT"), QStringLiteral("心电图"), QStringLiteral("次"),
                                                       QStringLiteral("次"), xdt, 1);
    }
    frame.DropDownEditButton1Click();
    QApplication::processEvents();
    // popup() returns at once, unlike exec(), so menu and submenu can be open together while both
    // are grabbed. The submenu is placed by hand at the menu's top right corner.
    frame.MenuItem_XYLinChuangZhenDuan->popup(frame.PopupMenu_LinChuangZhenDuan->geometry().topRight());
    QApplication::processEvents();
    frame.PopupMenu_LinChuangZhenDuan->grab().save(out + QStringLiteral("/frame_diagnosis_menu.png"));
    frame.MenuItem_XYLinChuangZhenDuan->grab().save(out + QStringLiteral("/frame_diagnosis_presets.png"));
    frame.MenuItem_XYLinChuangZhenDuan->hide();
    frame.PopupMenu_LinChuangZhenDuan->hide();
    frame.Button_DiaoYanFangClick();
    QApplication::processEvents();
    frame.PopupMenu_YanFangChangYongYiZhu->grab().save(out + QStringLiteral("/frame_apply_menu.png"));
    frame.MenuItem_ChangYongYiZhu->popup(frame.PopupMenu_YanFangChangYongYiZhu->geometry().bottomRight());
    QApplication::processEvents();
    frame.MenuItem_ChangYongYiZhu->grab().save(out + QStringLiteral("/frame_common_items.png"));
    frame.MenuItem_ChangYongYiZhu->hide();
    frame.PopupMenu_YanFangChangYongYiZhu->hide();

    // Reopening in browse mode reads the order from the database, so it has to be saved first.
    frame.SaveMemTableToDB(false);
    const qint64 order = frame.YiZhuJiLuSN();
    frame.AttachToData(&g_usd, pd, order, true, _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    save(&frame, out, QStringLiteral("frame_browse.png"));
    frame.hide();

    // The order writing window with the order, and its earlier orders and records.
    _MenZhenRiZhiRec record;
    record.MENZHENJILUSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
    record.SHUXIEZHESN = 1;
    record.MENZHENSHIJIAN = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
    // The patient's number is text in pd but a number in the record, hence the conversion.
    record.BINGRENSN = pd.aac001.toLongLong();
    record.MENZHENLEIXING = QStringLiteral("普通门诊");
    record.CHUZHENFUZHEN = QStringLiteral("初诊");
    record.ZHUSHU = QStringLiteral("咽痛、发热2天");
    record.BINGSHI = QStringLiteral("无特殊既往史");
    record.MENZHENZHENDUAN = QStringLiteral("急性咽炎");
    record.TIWEN = 38.2;
    record.XUEYA1 = 120;
    record.XUEYA2 = 78;
    dm.MenZhenRiZhi_ZengJiaHuoFuGai(&g_usd, record);
    // These details are added to pd only now, after the frame's pictures, for the window that
    // receives pd below.
    pd.PastIllness = QStringLiteral("既往史:高血压");
    pd.AllergyDrug = QStringLiteral("过敏:青霉素");
    pd.lxdz_txdz = QStringLiteral("城关镇幸福路8号");
    pd.csrq = QDate(1980, 5, 12);
    {
        TYiZhuShuXieFrm window(nullptr, &g_usd, pd, order, false);
        window.show();
        save(&window, out, QStringLiteral("window.png"));
        window.Button_JiWangZhenLiaoClick();
        // Selects the first earlier order, counting from 0, before the picture is taken.
        window.Popup_JiWangZhenLiao->FDQuery_JiWangYiZhuDanJu->SetRecNo(0);
        save(window.Popup_JiWangZhenLiao, out, QStringLiteral("window_earlier_orders.png"));
        window.Popup_JiWangZhenLiao->TabControl_JiWangZhenLiao->setCurrentIndex(1);
        save(window.Popup_JiWangZhenLiao, out, QStringLiteral("window_earlier_records.png"));
        window.Popup_JiWangZhenLiao->hide();
    }

    // The templates window with a prescription, a common item and a collection.
    const qint64 recipe = dm.YanFangChangYongYiZhu_YanFang_ZengJia(&g_usd, QStringLiteral("外感"), QStringLiteral("银翘散"), QStringLiteral("YQS"));
    dm.YanFangChangYongYiZhu_YanFang_XiuGai(&g_usd, recipe, {}, {}, QStringLiteral("水煎服，日一剂"), true, QStringLiteral("风热感冒初起"));
    // Puts three herbs into the prescription at 10 each. 薄荷 alone also gets a preparation note, so
    // the picture shows rows with and without one.
    for (const QString &jsm : {QStringLiteral("JYH"), QStringLiteral("LQ"), QStringLiteral("BH")}) {
        QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT MLSN FROM G_3MMX WHERE JSM = :J"), {{QStringLiteral("J"), jsm}});
        q.next();
        const qint64 mlsn = q.value(0).toLongLong();
        q.finish();
        dm.YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&g_usd, recipe, mlsn, 10, jsm == QStringLiteral("BH") ? QStringLiteral("后下") : QString());
    }
    // Stores the order saved above as a whole-order collection, which gives the third page of the
    // templates window something to show.
    dm.YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&g_usd, order, QStringLiteral("上感整单"), QStringLiteral("外感"), QStringLiteral("SGZD"));
    {
        TYanFangHeQiTaYiZhuFrm *templates = new TYanFangHeQiTaYiZhuFrm(nullptr, &g_usd);
        templates->show();
        save(templates, out, QStringLiteral("templates_prescriptions.png"));
        templates->CornerButton_ChangYongYiZhuClick();
        // Keeps the event loop running for 600 ms after the page change, whereas save() handles
        // only the events pending at that moment.
        QTest::qWait(600);
        save(templates, out, QStringLiteral("templates_common_items.png"));
        templates->CornerButton_ZhengDanYiZhuClick();
        QTest::qWait(600);
        save(templates, out, QStringLiteral("templates_collections.png"));
        delete templates;
    }
    return 0;
}
