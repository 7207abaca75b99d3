// Not a test: fills a fresh database with a small clinic's worth of data and
// saves a picture of every picker window, for a person to look at.
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/core/pickers/picker_screenshots
// The pictures go to $PARDEXA_SCREENSHOT_DIR (default /tmp/pardexa-pickers).
#include "PickerWindowTest.h"

#include "UBingLiNeiRongYuSheFrm.h"
#include "UBingRenXuanZeDlg.h"
#include "UDaYinMuBanXuanZeDlg.h"
#include "UF3MLXuanZeDlg.h"
#include "UGongHuoShangXuanZeDlg.h"
#include "UICDBianMaXuanZeDlg.h"
#include "UMenZhenRiZhiMuBanXuanZeDlg.h"
#include "UMenZhenRiZhiXuanZeDlg.h"
#include "UPickMenus.h"
#include "UShouCangZhengDanYiZhuXuanZeDlg.h"
#include "UTuPianChaKanFrm.h"
#include "UYanFangXuanZeDlg.h"
#include "UYiZhuXuanZeDlg.h"

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QTest>

namespace {

// Gives the folder for the pictures and creates it with its parents if need be. mkpath() also
// succeeds on a folder that exists, so this can be called for every picture.
QString outDir()
{
    const QString dir = qEnvironmentVariableIsSet("PARDEXA_SCREENSHOT_DIR")
        ? qEnvironmentVariable("PARDEXA_SCREENSHOT_DIR")
        : QStringLiteral("/tmp/pardexa-pickers");
    QDir().mkpath(dir);
    return dir;
}

// Shows the window without a modal loop, so the caller keeps control and can change the same
// window and snap it again. A window that is already open needs only a short settleMs.
void snap(QWidget *w, const QString &name, int settleMs = 700)
{
    w->show();
    QTest::qWait(settleMs); // let the opening animations finish
    // grab() renders the widget itself, so nothing else on the screen gets into the picture.
    w->grab().save(outDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Draws a shaded oval on black with a caption and answers it as PNG bytes. All sizes follow w and
// h: at 1200 by 900 the oval is 840 by 720 from point (180, 90), and the caption has a 75 pixel
// font in a band 150 high.
QByteArray radiograph(int w, int h, const QString &label)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is half the width, so in a tall picture the oval reaches past it: at 900 by 1200
    // that is 450 against a half height of 480, and the remainder keeps the last colour.
    QRadialGradient g(w / 2.0, h / 2.0, w / 2.0);
    g.setColorAt(0, QColor(200, 200, 200));
    g.setColorAt(1, QColor(20, 20, 20));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(w * 0.15, h * 0.1, w * 0.7, h * 0.8));
    p.setPen(QColor(240, 240, 240));
    QFont f = p.font();
    f.setPixelSize(h / 12);
    p.setFont(f);
    p.drawText(QRect(0, 0, w, h / 6), Qt::AlignCenter, label);
    // Painting ends before the image is encoded, so the bytes hold the finished drawing.
    p.end();
    return PngBytes(img);
}

} // namespace

// Uses the test fixture for its database and its insert helpers; message boxes are answered by the
// fixture, so none waits for a person.
class Screenshots : public PickerWindowTest
{
protected:
    // The order matters: patients and items come first, because the prescriptions, orders, records
    // and attachments below refer to them by index. A new drug belongs at the end of its table, or
    // items[8] and the others would point at a different one.
    void fillClinic()
    {
        // Read in step with codes, where entry i belongs to the same patient. The loop runs to a
        // fixed 12, so a further patient needs a name, a code and a higher bound.
        const char *names[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄丽", "周杰", "吴秀英", "徐建国", "孙海燕"};
        const char *codes[] = {"ZW", "WF", "LN", "LY", "CJ", "YL", "ZM", "HL", "ZJ", "WXY", "XJG", "SHY"};
        for (int i = 0; i < 12; ++i) {
            Patient p;
            p.name = QString::fromUtf8(names[i]);
            p.jsm = QString::fromLatin1(codes[i]);
            // Month and day stay valid for the whole loop: i = 11 gives month 12 and day 14.
            p.birth = QDate(1950 + i * 6, 1 + i % 12, 3 + i);
            p.lastVisit = QDateTime(QDate(2026, 5, 1 + i), QTime(9, i * 4));
            // Builds 18 characters from seven fixed digits, the birth year and a number padded to
            // seven. For i = 0 the parts are 3301021, 1950 and 0001000.
            p.idNo = QStringLiteral("3301021%1%2").arg(1950 + i * 6).arg(1000 + i * 37, 7, 10, QLatin1Char('0'));
            // Patients 0, 3, 6 and 9 get a card number, HY20260 for the first. The same test below
            // gives exactly these a G_JCXXB_A3 row, so the two conditions must stay alike.
            p.card = i % 3 == 0 ? QStringLiteral("HY%1").arg(20260 + i) : QString();
            const qint64 id = patient(p);
            patients << id;
            if (i % 3 == 0)
                write(QStringLiteral("INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
                                     "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, SHANGCILEIJIJIFEN) "
                                     "VALUES (:ID, LOCALTIMESTAMP, 1, TRUE, '01', 0, LOCALTIMESTAMP, 0)"),
                      {{QStringLiteral("ID"), id}});
        }
        const char *drugs[][3] = {{"阿莫西林胶囊", "AMXLJN", "西药"}, {"头孢克肟分散片", "TBKWFSP", "西药"},
                                  {"布洛芬缓释胶囊", "BLFHSJN", "西药"}, {"板蓝根颗粒", "BLGKL", "成药"},
                                  {"连花清瘟胶囊", "LHQWJN", "成药"}, {"麻黄", "MH", "草药"},
                                  {"桂枝", "GZ", "草药"}, {"甘草", "GC", "草药"},
                                  {"细辛", "XX", "草药"}, {"一次性注射器5ml", "YCXZSQ", "卫材"}};
        // The last argument is true for 细辛 alone, which is used again in a prescription and in
        // every order below.
        for (auto &d : drugs)
            items << item(QString::fromUtf8(d[0]), QString::fromLatin1(d[1]), QString::fromUtf8(d[2]),
                          QString::fromUtf8(d[0]) == QStringLiteral("细辛"));
        supplier(QStringLiteral("华东医药股份有限公司"), QStringLiteral("HDYY"));
        supplier(QStringLiteral("国药控股浙江有限公司"), QStringLiteral("GYKG"));
        supplier(QStringLiteral("九州通医药集团"), QStringLiteral("JZT"));

        const qint64 mahuang = provenPrescription(1, QStringLiteral("麻黄汤"), QStringLiteral("解表"));
        provenPrescriptionLine(mahuang, items[5], QStringLiteral("麻黄"), 1);
        provenPrescriptionLine(mahuang, items[6], QStringLiteral("桂枝"), 2);
        provenPrescriptionLine(mahuang, items[8], QStringLiteral("细辛"), 3);
        provenPrescriptionLine(mahuang, items[7], QStringLiteral("甘草"), 4);
        provenPrescription(kOtherDoctor, QStringLiteral("桂枝汤"), QStringLiteral("解表"), true);
        provenPrescription(1, QStringLiteral("小柴胡汤"), QStringLiteral("和解"));

        const qint64 fav = collectedOrder(1, QStringLiteral("成人普通感冒"), QStringLiteral("呼吸"));
        // The table name decides where orderLine() writes: here the lines of a favourite, in the
        // loop below those of an order.
        orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), fav, items[0], QStringLiteral("阿莫西林胶囊"), QStringLiteral("西药"), 1, 1);
        orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), fav, items[3], QStringLiteral("板蓝根颗粒"), QStringLiteral("成药"), 2, 1);
        collectedOrder(kOtherDoctor, QStringLiteral("小儿发热"), QStringLiteral("儿科"), true);

        for (int i = 0; i < 6; ++i) {
            // Each order is a day and an hour after the one before: i = 5 gives day 15 at 13:15.
            // The last argument is true for i = 1, 3 and 5.
            const qint64 o = order(patients[i], QDateTime(QDate(2026, 5, 10 + i), QTime(8 + i, 15)), i % 2 == 1);
            orderLine(QStringLiteral("G_YIZHU_A2"), o, items[0], QStringLiteral("阿莫西林胶囊"), QStringLiteral("西药"), 1, 1);
            orderLine(QStringLiteral("G_YIZHU_A2"), o, items[8], QStringLiteral("细辛"), QStringLiteral("草药"), 2, 1);
        }
        recordTemplate(1, QStringLiteral("风寒感冒"), true, QStringLiteral("外感"));
        recordTemplate(kOtherDoctor, QStringLiteral("风热感冒"), true, QStringLiteral("外感"), true);
        recordTemplate(1, QStringLiteral("胃脘痛"), true, QStringLiteral("脾胃"));
        // Eight records on one day, from 8:30 to 15:30, with the writers taking turns, so the list
        // shows both. The complaint runs from 2 to 9 days.
        for (int i = 0; i < 8; ++i)
            record(patients[i], i % 2 ? kOtherDoctor : 1, QDateTime(QDate(2026, 5, 12), QTime(8 + i, 30)),
                   QStringLiteral("咳嗽%1天,伴咽痛").arg(i + 2), QStringLiteral("急性上呼吸道感染"));
        icd(1, QStringLiteral("J06.9"), QStringLiteral("急性上呼吸道感染"), QStringLiteral("JXSHXDGR"));
        icd(2, QStringLiteral("J20.9"), QStringLiteral("急性支气管炎"), QStringLiteral("JXZQGY"));
        icd(3, QStringLiteral("K29.7"), QStringLiteral("胃炎"), QStringLiteral("WY"));
        icd(4, QStringLiteral("I10"), QStringLiteral("特发性(原发性)高血压"), QStringLiteral("TFXGXY"));
        icd(5, QStringLiteral("E11.9"), QStringLiteral("2型糖尿病,不伴有并发症"), QStringLiteral("XTNB"));
        // The first patient gets two pictures, one wide and one tall, and is the one the viewer is
        // opened for later.
        attachment(patients[0], QDateTime(QDate(2026, 5, 3), QTime(9, 12)), radiograph(1200, 900, QStringLiteral("胸部正位片")),
                   QStringLiteral("胸部正位片,双肺纹理增粗"));
        attachment(patients[0], QDateTime(QDate(2026, 5, 4), QTime(10, 40)), radiograph(900, 1200, QStringLiteral("化验单")),
                   QStringLiteral("血常规"));
        // The category is bound from the same constant that the print template window is given
        // below, so the row belongs to the category shown there.
        write(QStringLiteral("INSERT INTO G_AC02 (LIUSHUISN, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
                             "SHIFOUSHOUXUAN, ZHIDINGDAYINJI) VALUES (990, :F, '处方单(A5横向)', :C, FALSE, TRUE, "
                             "'HP LaserJet 1020')"),
              {{QStringLiteral("F"), _dbFieldValue_DaYinMuBanFenLei_ChuFangDan}, {QStringLiteral("C"), Bind::Blob("<r/>")}});
        const QString address = _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi;
        // The rows differ in how many of their first three strings are filled: two in the first
        // three rows, one in the fourth, none in the last. The first two rows share both, so the
        // list and menus get mixed cases.
        const char *presets[][4] = {{"城关镇", "幸福路", "", "城关镇幸福路12号"}, {"城关镇", "幸福路", "", "城关镇幸福路36号"},
                                    {"城关镇", "人民路", "", "城关镇人民路8号"}, {"东河乡", "", "", "东河乡政府所在地"},
                                    {"", "", "", "本县其他地址"}};
        for (auto &pr : presets) {
            // The first call creates the preset and answers its number, which the second needs to
            // fill in the content.
            const qint64 id = dm().BingLiNeiRongYuShe_ZengJia(&usd, address);
            dm().BingLiNeiRongYuShe_XiuGai(id, false, QString::fromUtf8(pr[0]), QString::fromUtf8(pr[1]),
                                           QString::fromUtf8(pr[2]), QString::fromUtf8(pr[3]));
        }
    }

    // Row numbers in the order of insertion; both lists are empty until fillClinic() has run.
    QVector<qint64> patients;
    QVector<qint64> items;
};

// Each window has a scope of its own, so it is destroyed before the next one is shown. The numbers
// in the names keep the files in this order.
TEST_F(Screenshots, EveryPickerWindow)
{
    fillClinic();
    TjzqParam block;
    {
        TBingRenXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("01_patient"));
        // Types the first patient's code, stored as ZW, in lower case and snaps the same window
        // again with the search filled in.
        d.Edit_Query->setText(QStringLiteral("zw"));
        snap(&d, QStringLiteral("01b_patient_search"), 100);
    }
    {
        TF3MLXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("02_item"));
    }
    {
        TGongHuoShangXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("03_supplier"));
    }
    {
        TYanFangXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("04_proven_prescription"));
    }
    {
        TShouCangZhengDanYiZhuXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("05_collected_order"));
    }
    {
        // Patient number 0 and false ask for the orders of every patient, charged or not.
        TYiZhuXuanZeDlg d(nullptr, &usd, &block, 0, false);
        snap(&d, QStringLiteral("06_earlier_order"));
    }
    {
        TMenZhenRiZhiMuBanXuanZeDlg d(nullptr, &usd, &block, true);
        snap(&d, QStringLiteral("07_record_template"));
    }
    {
        TICDBianMaXuanZeDlg d(nullptr, &usd, &block);
        snap(&d, QStringLiteral("08_icd"));
    }
    {
        // The record picker's inputs travel in val1 and val2, so it gets an empty block of its own
        // and no filter.
        TjzqParam filters;
        TMenZhenRiZhiXuanZeDlg d(nullptr, &usd, &filters);
        snap(&d, QStringLiteral("09_record"));
    }
    {
        // The dialog works on this buffer and not on a copy, so ms is declared first and outlives
        // it.
        QBuffer ms;
        TDaYinMuBanXuanZeDlg d(nullptr, &usd, _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, ms, &block);
        snap(&d, QStringLiteral("10_print_template"));
    }
    {
        // A patient number above 0 selects attachment mode, so the null picture and the empty text
        // are not used.
        TTuPianChaKanFrm d(nullptr, &usd, nullptr, QString(), patients[0]);
        snap(&d, QStringLiteral("11_picture_viewer"));
        // Dial and button are worked instead of the viewer, so the angle label and the effect
        // change through the window's own slots.
        d.ArcDial_RotateImage->SetValue(30);
        d.Button_FanSe->click();
        snap(&d, QStringLiteral("11b_picture_viewer_inverted"), 100);
    }
    {
        TBingLiNeiRongYuSheFrm d(nullptr, &usd, _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi);
        snap(&d, QStringLiteral("12_presets"));
        d.Button_JianShiXiaoGuo->click();
        // Gives the menu time to appear before it is grabbed.
        QTest::qWait(300);
        d.PopupMenu_CeShi->grab().save(outDir() + QStringLiteral("/12b_preset_menu.png"));
        // at(1) needs at least two entries in the menu. An entry without a submenu answers null,
        // and the group picture is then left out.
        if (QMenu *group = d.PopupMenu_CeShi->actions().at(1)->menu()) {
            group->popup(d.PopupMenu_CeShi->mapToGlobal(QPoint(d.PopupMenu_CeShi->width(), 40)));
            QTest::qWait(200);
            group->grab().save(outDir() + QStringLiteral("/12c_preset_group.png"));
        }
        d.PopupMenu_CeShi->close();
    }
    {
        QMenu menu;
        TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
            &menu, nullptr,
            [this] { return dm().ReadRecordPresetsForMenu(1, _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi); }, nullptr,
            _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi, QStringLiteral("张伟"));
        // popup() returns at once, where exec() would wait for a choice, so the menu can be
        // grabbed while it is open.
        menu.popup(QPoint(100, 100));
        QTest::qWait(1200);
        menu.grab().save(outDir() + QStringLiteral("/13_editor_menu.png"));
        menu.close();
    }
}
