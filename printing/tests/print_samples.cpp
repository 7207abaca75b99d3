// Not a test: writes one sample of every document of the records, slips,
// prescriptions, charge slips, grouped sheets and stock documents on the
// clinic's built-in templates, the invoice overprint in each layout, and a
// picture of each grouped sheet dialog, for a person to look at.
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/printing/print_samples
// The files go to $PARDEXA_SCREENSHOT_DIR (default /tmp/pardexa-prints).
#include "ChargeBillFixture.h"
#include "PrintDocumentFixture.h"
#include "UFrame_PRN_ChuKuDan.h"
#include "UFrame_PRN_GuaHaoDan.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UFrame_PRN_PanDianDan.h"
#include "UFrame_PRN_PinMuTiaoJiaBiao.h"
#include "UFrame_PRN_RUKUDAN.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UFrame_PRN_YaoPinYangHu.h"
#include "UFrame_PRN_YiXueZhengMingWenShu.h"
#include "UFrame_PRN_YiZhu.h"
#include "UJianChaJianYanShenQingDanDaYinFrm.h"
#include "UReport.h"
#include "UShuYeDanDaYinFrm.h"
#include "UZhiLiaoDanDaYinFrm.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString outDir()
{
    const QString dir = qEnvironmentVariableIsSet("PARDEXA_SCREENSHOT_DIR")
        ? qEnvironmentVariable("PARDEXA_SCREENSHOT_DIR")
        : QStringLiteral("/tmp/pardexa-prints");
    QDir().mkpath(dir);
    return dir;
}

class PrintSamples : public PrintDocumentTest
{
protected:
    // Prints into the sample folder under the name.
    void into(const QString &name)
    {
        // Stays in force until the next call, so it has to come before each captured print;
        // otherwise that print would go into the previous sample's file. The fixture's TearDown
        // clears it.
        TReport::SetPrintCaptureFile(QDir(outDir()).filePath(name + QStringLiteral(".pdf")));
    }
    void grab(QWidget &w, const QString &name)
    {
        // The window is shown and its pending events are handled first, so that the layout is
        // finished when the picture is taken.
        w.show();
        QApplication::processEvents();
        w.grab().save(QDir(outDir()).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

// Goes through the documents one after another: store the records, name the file with into(),
// print. One patient serves them all. The print calls are checked with EXPECT, so a document that
// fails does not keep the later ones from being written. Later sections use records of earlier
// ones, so mind the order when moving blocks.
TEST_F(PrintSamples, Everything)
{
    // With no chooser installed the frames fall back on the built-in templates, which are what the
    // samples should show.
    TPrintFrame::SetTemplateChooser(nullptr);
    exec(QStringLiteral("UPDATE G_AC01 SET JIGOUMINGCHENG = '仁和堂中西医结合诊所', JIGOUDIANHUA = '0559-2345678', "
                        "JIGOUDIZHI = '黄山市屯溪区老街 8 号'"));
    // SetUp has already read the rules, so the new clinic name, phone and address reach the
    // session only by reading them again.
    reloadRules();
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::FuWu, PngBytes(Qt::darkBlue, 64)));
    TPatientData pd;
    pd.aac003 = QStringLiteral("陈小红");
    pd.xb = _dbFieldValue_SEX_Female;
    pd.csrq = QDateTime(QDate(1985, 4, 2), QTime(0, 0));
    pd.lxdz_txdz = QStringLiteral("屯溪区黎阳镇 12 号");
    pd.lxdh = QStringLiteral("13800001111");
    pd.AllergyDrug = QStringLiteral("青霉素");
    pd.PastIllness = QStringLiteral("高血压");
    const qint64 patient = dm().RenYuan_ZengJiaDangAn(pd, &usd);
    // From here on pd is the record as stored, not just the fields filled in above.
    pd = dm().RenYuan_DuQuDangAn(patient, &usd);

    const qint64 record = visitRecord(patient, [](_MenZhenRiZhiRec &r) {
        r.TIWEN = 38.4;
        r.XUEYA1 = 135;
        r.XUEYA2 = 85;
        // Leading blanks and a CR LF are in the text on purpose of the sample: it shows how
        // indented paragraphs come out on paper.
        r.BINGSHI = QStringLiteral("  三天前受凉后出现发热,最高 38.9℃,伴咽痛、咳嗽。\r\n  无胸闷气促。");
        r.TIGEJIANCHA = QStringLiteral("咽部充血,双侧扁桃体 I 度肿大,双肺呼吸音清。");
        r.MENZHENZHENDUAN = QStringLiteral("急性上呼吸道感染");
        r.MENZHENCHULI = QStringLiteral("对症处理,多饮水。");
        r.MENZHENYIZHU = QStringLiteral("三天后复诊。");
    });
    into(QStringLiteral("menzhenrizhi"));
    TFrame_PRN_MenZhenRiZhi visit;
    EXPECT_TRUE(visit.DaYinMenZhenRiZhi(&usd, record, pd));

    QImage picture(300, 200, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(QColor(0x2E, 0x75, 0xB6));
    into(QStringLiteral("tupian"));
    TFrame_PRN_TuPianDaYin pictureFrame;
    EXPECT_TRUE(pictureFrame.DaYinTuPian(&usd, QStringLiteral("附件图片"), QStringLiteral("张医生 2024-05-06"), &picture));

    _YiXueWenShuRec rec;
    // The certificate refers to the patient and the writer by number only; their names are not
    // given here.
    rec.BINGRENSN = patient;
    rec.SHUXIEZHESN = usd.UserSN;
    rec.WENSHUBIAOTI = QStringLiteral("诊断证明书");
    rec.BINGQING = QStringLiteral("发热三天,咽痛。");
    rec.ZHENDUANJICHULI = QStringLiteral("急性上呼吸道感染,建议休息三天。");
    into(QStringLiteral("yixuezhengming"));
    TFrame_PRN_YiXueZhengMingWenShu certificate;
    // The certificate is stored while the argument is worked out, and the number returned is the
    // one printed.
    EXPECT_TRUE(certificate.DaYinWenShu(&usd, dm().YiXueWenShu_ZengJia(&usd, rec)));

    const qint64 dept = department(QStringLiteral("N"));
    // The doctor is stored after the department because the record takes the department's number.
    const qint64 doc = doctor(QStringLiteral("周医生"), dept, QStringLiteral("Z"), QStringLiteral("3号诊室"));
    into(QStringLiteral("guahaodan"));
    TFrame_PRN_GuaHaoDan slipFrame;
    EXPECT_TRUE(slipFrame.DaYinGuaHaoDan(&usd, slip(patient, dept, doc, QStringLiteral("A"), 7)));

    // A prescription of single drugs, a drip group and nine herbs on the
    // clinic's rules as shipped.
    {
        QVector<_YiZhuMingXiRec> lines{orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao,
                                                 newItem(QStringLiteral("布洛芬缓释胶囊"), _dbFieldValue_3MDLB_XiYao),
                                                 1, 2, 3, Money::fromRaw(8500))};
        // Below zero means that no group exists yet. The first drug's own number becomes the group
        // and the second drug takes it over in place of its own, so both print as one drip.
        qint64 group = -1;
        for (const char *name : {"葡萄糖注射液", "氯化钾注射液"}) {
            _YiZhuMingXiRec l = orderLine(_dbFieldValue_YiZhuMingXiFenLei_ZuYao,
                                          newItem(QString::fromUtf8(name), _dbFieldValue_3MDLB_XiYao), 1, 1, 3);
            group = group < 0 ? l.FENZUDADANHAO : group;
            l.FENZUDADANHAO = group;
            l.YONGFA = QStringLiteral("静滴");
            lines << l;
        }
        // The herbs join the same order, so a single prescription has to show three kinds of
        // lines.
        lines << usualHerbs(7, QStringLiteral("水煎服,每日一剂,早晚分服"));
        into(QStringLiteral("chufangdan"));
        TFrame_PRN_YiZhu prescription;
        EXPECT_TRUE(prescription.DaYinChuFangDan(&usd, newOrder(patient, lines), pd));
    }

    // Charge slips of 4 and of 12 lines, and the 12-line bill overprinted on
    // each invoice form, one line with a name longer than its column.
    {
        // The items are created once and used for both bills. The lambda is there because newItem
        // belongs to the fixture and the helper is a free function.
        const TOrdinaryBillItems items =
            OrdinaryBillItems([this](const QString &name, const QString &lb) { return newItem(name, lb); });
        TFrame_PRN_ShouFeiDan slipFrame;
        into(QStringLiteral("shoufeidan_4"));
        EXPECT_TRUE(slipFrame.DaYinShouFeiDan(
            &usd, WriteChargeBill(dm(), patient, pd.aac003.toString(), pd.xb.toString(), OrdinaryBillLines(dm(), items, 4))));
        // The number is kept since this bill is printed once as a slip and then on the five
        // invoice forms.
        const int bill = WriteChargeBill(dm(), patient, pd.aac003.toString(), pd.xb.toString(),
                                         OrdinaryBillLines(dm(), items, 12), Yuan("20.00"));
        into(QStringLiteral("shoufeidan_12"));
        EXPECT_TRUE(slipFrame.DaYinShouFeiDan(&usd, bill));

        // Entry style - 1 belongs to a style: style 1 takes 202 by 115, style 5 takes 240 by 125.
        // A new style needs a new entry here and a higher limit in the loop.
        const struct {
            int width, height;
        } forms[] = {{202, 115}, {190, 128}, {210, 125}, {210, 125}, {240, 125}};
        const struct {
            int entry, value;
        } values[] = {{401, 1}, {404, 0}, {405, 0}, {406, 72}, {407, 72}, {409, 0}, {410, 0}, {420, 5}};
        // These hold for all styles and are written once; the loop changes only entries 400, 402
        // and 403.
        for (const auto &v : values)
            settings().WriteParamEntryInteger(v.entry, v.value);
        // Kept out of the table because it is written as a double, while the table holds integers.
        settings().WriteParamEntryDouble(408, 3.5);
        for (int style = 1; style <= 5; ++style) {
            // A printer for each style, as the output name is set on the printer: the files are
            // fapiao_1.pdf to fapiao_5.pdf. The overprint goes to this printer and needs no
            // into().
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(outDir()).filePath(QStringLiteral("fapiao_%1.pdf").arg(style)));
            TFrame_PRN_ShouFeiDan::SetOverprintPrinter(&printer);
            settings().WriteParamEntryInteger(400, style);
            settings().WriteParamEntryInteger(402, forms[style - 1].width);
            settings().WriteParamEntryInteger(403, forms[style - 1].height);
            EXPECT_TRUE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, bill, nullptr)) << style;
            // The printer dies at the end of this round, so the static pointer to it must be
            // cleared before then.
            TFrame_PRN_ShouFeiDan::SetOverprintPrinter(nullptr);
        }
    }

    // The grouped sheets, through their dialogs.
    const qint64 drip = newItem(QStringLiteral("葡萄糖注射液"), _dbFieldValue_3MDLB_XiYao);
    const qint64 salt = newItem(QStringLiteral("氯化钠注射液"), _dbFieldValue_3MDLB_XiYao);
    const qint64 therapy = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao);
    const qint64 xray = newItem(QStringLiteral("胸部X线正位片"), _dbFieldValue_3MDLB_JianCha);
    const qint64 blood = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan);
    // Like orderLine, but with a group number and usage of the caller's choice. Lines with the
    // same number form one group.
    auto grouped = [&](const QString &kind, qint64 mlsn, qint64 group, int dose, int perDay, int days,
                       const QString &usage, Money price) {
        _YiZhuMingXiRec l = orderLine(kind, mlsn, dose, perDay, days, price);
        l.FENZUDADANHAO = group;
        l.YONGFA = usage;
        return l;
    };
    const QString zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao, zl = _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
    // One order feeds all three dialogs. Group 1 holds two drugs, group 2 repeats one of them with
    // another usage, and groups 3 to 5 hold a treatment, an X-ray and a blood test.
    const qint64 order = newOrder(
        patient, {grouped(zu, drip, 1, 1, 2, 3, QStringLiteral("静滴"), Money::fromInt(5)),
                  grouped(zu, salt, 1, 1, 2, 3, QStringLiteral("静滴"), Money::fromInt(3)),
                  grouped(zu, salt, 2, 2, 1, 3, QStringLiteral("静推"), Money::fromInt(3)),
                  grouped(zl, therapy, 3, 1, 1, 5, QStringLiteral("每日一次"), Money::fromInt(30)),
                  grouped(_dbFieldValue_YiZhuMingXiFenLei_JianCha, xray, 4, 1, 1, 1, QStringLiteral("正位"),
                          Money::fromInt(80)),
                  grouped(_dbFieldValue_YiZhuMingXiFenLei_JianYan, blood, 5, 1, 1, 1, QStringLiteral("空腹"),
                          Money::fromInt(25))});
    TShuYeDanDaYinFrm infusion(nullptr, &usd, pd, order, true);
    // The second row is unticked so that the picture and the print show a partial choice.
    // topLevelItem(1) is null when the tree has fewer than two rows, so the order above must keep
    // supplying them.
    infusion.TreeView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    grab(infusion, QStringLiteral("dialog_shuyedan"));
    // The file is named before the click, because click() runs the button's handler before it
    // returns.
    into(QStringLiteral("shuyedan"));
    infusion.Button_DaYin->click();
    TZhiLiaoDanDaYinFrm treatment(nullptr, &usd, pd, order, false);
    grab(treatment, QStringLiteral("dialog_zhiliaodan"));
    into(QStringLiteral("zhiliaodan"));
    treatment.Button_DaYin->click();
    TJianChaJianYanShenQingDanDaYinFrm exam(nullptr, &usd, pd, order, true);
    // Filled in before the picture is taken, so that the dialog and the printed sheet show the
    // same two lines.
    exam.Memo_BingShiZhaiYao->setPlainText(QStringLiteral("发热三天,咳嗽。\n既往高血压病史。"));
    grab(exam, QStringLiteral("dialog_jianchajianyan"));
    into(QStringLiteral("jianchajianyan"));
    exam.Button_DaYin->click();

    // The stock documents.
    const qint64 item = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QString(),
                                QStringLiteral("哈药集团制药总厂"), QStringLiteral("胶囊剂"));
    const qint64 in = stockInHeader(supplier(QStringLiteral("华东医药股份有限公司")));
    // The first batch's number is kept for the outgoing line below. The second batch is of the
    // same item with another quantity and price, which gives the receipt two lines.
    const qint64 stock = batch(in, item, QStringLiteral("阿莫西林胶囊"), 100, Money::fromRaw(12345), Money::fromInt(2));
    batch(in, item, QStringLiteral("阿莫西林胶囊"), 50, Money::fromRaw(12000), Money::fromInt(2), QStringLiteral("P-2"));
    into(QStringLiteral("rukudan"));
    TFrame_PRN_RUKUDAN rukudan;
    EXPECT_TRUE(rukudan.DaYinRuKuDan(&usd, in));

    const qint64 out = stockOutHeader(patient, QStringLiteral("陈小红"), _dbFieldValue_SEX_Female);
    // Takes 3 from the first batch, at the same raw price of 12345 that the batch came in with.
    stockOutLine(out, item, QStringLiteral("阿莫西林胶囊"), 3, Money::fromInt(2), Money::fromRaw(12345), stock, true);
    into(QStringLiteral("chukudan"));
    TFrame_PRN_ChuKuDan chukudan;
    EXPECT_TRUE(chukudan.DaYinChuKuDan(&usd, out));

    const qint64 adjustment = priceAdjustmentHeader(QStringLiteral("厂家调价"));
    // The line number is drawn here from SEQ_KB02, the sequence orderLine also uses, so lines of
    // different documents do not share a number.
    priceAdjustmentLine(adjustment, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), Money::fromInt(2),
                        Money::fromRaw(22000), QStringLiteral("随进价调整"));
    into(QStringLiteral("tiaojia"));
    TFrame_PRN_PinMuTiaoJiaBiao tiaojia;
    EXPECT_TRUE(tiaojia.DaYinTiaoJiaDan(&usd, adjustment));

    const qint64 maintenance = maintenanceHeader();
    maintenanceLine(maintenance, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), QStringLiteral("22.5"),
                    QStringLiteral("60"));
    // The second line passes null for the two readings, to show how the sheet prints a check
    // without them.
    maintenanceLine(maintenance, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), QVariant(), QVariant());
    into(QStringLiteral("yanghu"));
    TFrame_PRN_YaoPinYangHu yanghu;
    EXPECT_TRUE(yanghu.DaYinYangHuDengJiBiao(&usd, maintenance));

    const qint64 count = stocktakingHeader(QStringLiteral("三季度盘点"));
    // The two lines show both outcomes of a count: 10 against 7 is short by 3, while 4 against 4
    // agrees. The second line also leaves out the last argument.
    stocktakingLine(count, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), 10, 7, Money::fromRaw(12340),
                    Money::fromInt(2), QStringLiteral("盘亏"), QStringLiteral("货架"));
    stocktakingLine(count, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), 4, 4, Money::fromInt(1),
                    Money::fromInt(2), QStringLiteral("相符"));
    into(QStringLiteral("pandian"));
    TFrame_PRN_PanDianDan pandian;
    EXPECT_TRUE(pandian.DaYinPanDianDan(&usd, count));
    // Error boxes met on the way were answered and collected by the responder from SetUp. The
    // dialogs' button clicks return nothing, so this is where their failures would show.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
