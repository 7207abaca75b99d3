// The prescription and the decoction card as the patient takes them home:
// every figure the stored one, the drug text laid out on paper.
#include "PrintTestKit.h"
#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_YiZhu.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Gives the tests below one patient whose contact, card, allergy, history and custom-code fields
// are filled, each with a text of its own, so a value printed under the wrong alias shows up as a
// mismatch.
class PrescriptionPrint : public PrintFrameTest
{
protected:
    // Stores the record through dm() and returns its new id. The check inside is an EXPECT because
    // gtest's ASSERT macros return without a value and so can't stand in a function that returns
    // one; if saving fails, the test still runs on with that id.
    qint64 fullPatient()
    {
        TPatientData pd;
        pd.aac003 = QStringLiteral("王小明");
        pd.xb = _dbFieldValue_SEX_Male;
        // The expected age 10岁4月 fits the order date 2024-05-06 by calendar months: 2024 - 2014 =
        // 10 years and 5 - 1 = 4 months, with the days (20 against 6) left out of the count.
        // Changing this date means changing that text too.
        pd.csrq = QDateTime(QDate(2014, 1, 20), QTime(0, 0));
        pd.lxdz_txdz = QStringLiteral("黄山市屯溪区老街 12 号");
        pd.lxdh = QStringLiteral("13800001111");
        pd.Professional = QStringLiteral("学生");
        pd.card_sbk = QStringLiteral("SBK-778899");
        pd.AllergyDrug = QStringLiteral("青霉素");
        pd.PastIllness = QStringLiteral("哮喘");
        pd.bm1 = QStringLiteral("自定A");
        pd.bm2 = QStringLiteral("自定B");
        const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        EXPECT_GT(id, 0);
        return id;
    }
};

} // namespace

TEST_F(PrescriptionPrint, EveryAliasCarriesTheStoredValueAndTheSubtotalsAddUpToTheTotal)
{
    const qint64 patient = fullPatient();
    const qint64 xiYao = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    const qint64 chengYao = newItem(QStringLiteral("银翘片"), _dbFieldValue_3MDLB_ChengYao);
    const qint64 zhenLiao = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao);
    const qint64 caoYao = newItem(QStringLiteral("甘草"), _dbFieldValue_3MDLB_CaoYao);

    // The three numbers are dose, times a day and days, and their product is the quantity: 2 x 3 x
    // 5 = 30. Raw money counts ten-thousandths, so 15000 is 1.50, while fromInt takes whole units.
    _YiZhuMingXiRec a = orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, xiYao, 2, 3, 5, Money::fromRaw(15000));
    a.YPSFJY = true; // 30 x 1.50 = 45.00, essential, class A
    // The price has a third decimal on purpose: 12.345 must print as 12.35, and it makes the sums
    // it enters end in half a cent as well.
    _YiZhuMingXiRec b = orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, chengYao, 1, 1, 1, Money::fromRaw(123450));
    b.YBLB = _dbFieldValue_3DICT_Insure_B; // 12.345, class B
    _YiZhuMingXiRec c = orderLine(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, zhenLiao, 1, 1, 1, Money::fromInt(20));
    c.YBLB.clear(); // no insurance class: counts among the others, and in the total
    // 10 x 1 x 7 = 70 at 0.10 gives 7.00. Being neither essential nor class A or B, it lands in
    // the non-essential drugs and, beside the treatment, in the remaining insurance class.
    _YiZhuMingXiRec d = orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, caoYao, 10, 1, 7, Money::fromRaw(1000));
    d.YBLB = _dbFieldValue_3DICT_Insure_C; // 7.00
    _YiZhuMingXiRec e = orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, xiYao, 1, 1, 1, Money::fromInt(99));
    e.SHIFOUZIBEI = true; // brought by the patient: in no sum
    const qint64 order = newOrder(patient, {a, b, c, d, e});
    // Has to follow newOrder, since the row must exist first. It puts a real NULL in the column,
    // which in SQL is neither equal nor unequal to a class, so a sum that merely excluded A and B
    // by comparison would lose the treatment's 20.00.
    exec(QStringLiteral("UPDATE G_YIZHU_A2 SET YBLB = NULL WHERE MLSN = %1").arg(zhenLiao));

    TFrame_PRN_YiZhu frame;
    useContractTemplate(frame.Contract());
    // The patient record passed in is empty, so the personal details expected below have to come
    // from the stored one.
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    const TPrintedValues v = printedValues();
    // The sums, rounded after adding: non-essential drugs 12.345 + 7.00 = 19.345, printed 19.35;
    // all drugs 45.00 + 19.345 = 64.345, printed 64.35; neither A nor B 20.00 + 7.00 = 27.00;
    // total 64.345 + 20.00 = 84.345, printed 84.35. The patient's own 99.00 appears in none of
    // them. A change to one order line above usually moves several of these figures.
    const QMap<QString, QString> expected{
        {QStringLiteral("病人姓名"), QStringLiteral("王小明")},
        {QStringLiteral("病人性别"), QStringLiteral("男")},
        {QStringLiteral("病人年龄"), QStringLiteral("10岁4月")},
        {QStringLiteral("病人编号"), QString::number(patient)},
        {QStringLiteral("病人地址"), QStringLiteral("黄山市屯溪区老街 12 号")},
        {QStringLiteral("病人电话"), QStringLiteral("13800001111")},
        {QStringLiteral("病人职业"), QStringLiteral("学生")},
        {QStringLiteral("过敏史"), QStringLiteral("青霉素")},
        {QStringLiteral("既往病史"), QStringLiteral("哮喘")},
        {QStringLiteral("社保卡号"), QStringLiteral("SBK-778899")},
        {QStringLiteral("自定码1"), QStringLiteral("自定A")},
        {QStringLiteral("自定码2"), QStringLiteral("自定B")},
        {QStringLiteral("临床诊断"), QStringLiteral("感冒")},
        {QStringLiteral("用药类型"), QStringLiteral("中西药")},
        {QStringLiteral("用药医嘱"), QStringLiteral("饭后服用")},
        {QStringLiteral("医生"), usd.UserName},
        {QStringLiteral("处方医嘱日期"), QStringLiteral("2024-05-06")},
        {QStringLiteral("处方医嘱号"), QString::number(order)},
        {QStringLiteral("基药药品小计"), QStringLiteral("45.00")},
        {QStringLiteral("非基药药品小计"), QStringLiteral("19.35")},
        {QStringLiteral("药品费总额"), QStringLiteral("64.35")},
        {QStringLiteral("医保甲类小计"), QStringLiteral("45.00")},
        {QStringLiteral("医保乙类小计"), QStringLiteral("12.35")},
        {QStringLiteral("医保非甲乙类小计"), QStringLiteral("27.00")},
        {QStringLiteral("总金额_小写"), QStringLiteral("84.35")},
        {QStringLiteral("总金额_大写"), QStringLiteral("捌拾肆圆叁角伍分")},
        {QStringLiteral("打印日期"), dm().DBExecProc_GetDBServerDateTime().toString(QStringLiteral("yyyy-MM-dd"))},
    };
    // EXPECT keeps the loop going after a mismatch, so one run names all the wrong aliases.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(v.A.value(it.key()), it.value()) << it.key().toStdString();
    // The department's name is read from the database for user 1, not written out here, so the
    // check survives a renamed department but needs usd to belong to the same one.
    EXPECT_EQ(v.A.value(QStringLiteral("科室")),
              scalar(QStringLiteral("SELECT D.DEPTNAME FROM G_AE01_A1 C JOIN G_AE02_A1 D ON C.DEPTSN = D.DEPTSN "
                                    "WHERE C.USERSN = 1")).toString());
    // The paper shows runs of blanks as one.
    auto words = [](const QString &text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); };
    // Splitting at blanks and line breaks compares the words and their order but says nothing
    // about layout; columns and bars are measured in the next test.
    EXPECT_EQ(words(v.A.value(QStringLiteral("药品内容"))), words(frame.GetYiZhuChuFangYaoPinNeiRong(&usd, order, true)));
    EXPECT_TRUE(v.A.value(QStringLiteral("药品内容")).endsWith(QStringLiteral("----处方正文结尾,以下空白----")));
    // The map holds 27 aliases, and department and drug text are checked separately; the other 7
    // are covered by this count alone. Adding an alias to the contract means raising the number.
    EXPECT_EQ(v.A.keys().size(), 36) << "every alias of the list printed";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrescriptionPrint, TheDrugTextOnPaperKeepsItsColumnsAndBars)
{
    exec(QStringLiteral("UPDATE G_AC01 SET CHUFANGJIEWEITISHIKONGBAI = TRUE, CAOYAOCHUFANG_HANGSHULIANG = 4, "
                        "CAOYAOCHUFANG_DUIQIHANZISHU = 6"));
    // The session keeps the rules in memory, so the UPDATE has to be followed by a reload before
    // anything is printed.
    reloadRules();
    const qint64 patient = addPatient(QStringLiteral("赵六"));
    const qint64 pill = newItem(QStringLiteral("布洛芬缓释胶囊"), _dbFieldValue_3MDLB_XiYao);
    QVector<_YiZhuMingXiRec> lines{orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, pill, 2, 3, 5)};
    // -1 stands for "no group yet"; the loop replaces it with the first line's number.
    qint64 group = -1;
    for (const char *name : {"葡萄糖注射液", "氯化钾", "维生素C注射液"}) {
        _YiZhuMingXiRec l = orderLine(_dbFieldValue_YiZhuMingXiFenLei_ZuYao,
                                      newItem(QString::fromUtf8(name), _dbFieldValue_3MDLB_XiYao), 1, 2, 3);
        // The first drug's own number becomes the group's, and the next two take it over. Left
        // with separate numbers, the three would not form one group with one column of bars.
        if (group < 0)
            group = l.FENZUDADANHAO;
        l.FENZUDADANHAO = group;
        l.YONGFA = QStringLiteral("静滴");
        lines << l;
    }
    for (const char *name : {"当归", "川芎", "白芍", "熟地黄", "黄芪"}) {
        _YiZhuMingXiRec l = orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao,
                                      newItem(QString::fromUtf8(name), _dbFieldValue_3MDLB_CaoYao), 10, 1, 7);
        l.YONGFA = QStringLiteral("水煎服");
        lines << l;
    }
    const qint64 order = newOrder(patient, lines);
    // The font is monospaced because the drug text lines up its columns with blanks; in a
    // proportional font the positions measured below would drift apart. The box may stretch, so a
    // longer text still fits.
    useTemplate(ReportXml(QStringLiteral("<title height=\"120\"><text x=\"0\" y=\"0\" width=\"190\" height=\"100\" "
                                         "font-family=\"WenQuanYi Zen Hei Mono\" stretch=\"yes\">[F_A.药品内容]</text></title>")));
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));

    const QString text = printedText();
    // 2 x 3 x 5 = 30. The composed text has two blanks after the name, which come back from the
    // paper as one.
    EXPECT_TRUE(text.contains(QStringLiteral("布洛芬缓释胶囊 10g x 30 克"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("用法:")));
    EXPECT_TRUE(text.contains(QStringLiteral("中药共取 7 副 水煎服"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("----处方正文结尾,以下空白----")));
    EXPECT_LT(text.indexOf(QStringLiteral("熟地黄")), text.indexOf(QStringLiteral("黄芪"))) << "the fifth herb on a new line";

    // The group's bars stand in one column, and so do the herbs' columns.
    QVector<double> bars;
    QMap<QString, double> herbX;
    for (const TPdfWord &w : PdfWords(capturePath())) {
        // Tested by its beginning, because on the group's middle line the usage follows the bar
        // without a blank and both arrive as one word; an exact match would find two bars, not
        // three.
        if (w.text.startsWith(QLatin1Char('|')))
            bars << w.xMin;
        // Herbs one and two share the first line, and 黄芪, the fifth, opens the second.
        for (const char *h : {"当归", "黄芪", "川芎"})
            if (w.text == QString::fromUtf8(h))
                herbX[w.text] = w.xMin;
    }
    // An ASSERT, since the lines below index into the list and would read past its end if a bar
    // were missing.
    ASSERT_EQ(bars.size(), 3);
    EXPECT_NEAR(bars[1], bars[0], 0.2);
    EXPECT_NEAR(bars[2], bars[0], 0.2);
    ASSERT_EQ(herbX.size(), 3);
    EXPECT_NEAR(herbX[QStringLiteral("黄芪")], herbX[QStringLiteral("当归")], 0.2) << "each line starts in the first column";
    EXPECT_GT(herbX[QStringLiteral("川芎")], herbX[QStringLiteral("当归")]);
}

TEST_F(PrescriptionPrint, TheDecoctionCardPrintsTheDaysAndBagsAsPassedForAnyOrder)
{
    // Born on 6 May 1960, the patient turns 64 on the order's own date, 2024-05-06, so that
    // birthday already counts. At this age the card prints years without months, unlike the
    // ten-year-old's prescription.
    const qint64 patient = addPatient(QStringLiteral("孙七"), QDate(1960, 5, 6));
    const qint64 treatment = newItem(QStringLiteral("推拿"), _dbFieldValue_3MDLB_ZhenLiao);
    const qint64 order = newOrder(patient, {orderLine(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, treatment, 1, 1, 1)});
    TFrame_PRN_JianYaoKa frame;
    useContractTemplate(frame.Contract());
    // The order holds one treatment and no herbs, and the days passed are 0: the card takes both
    // figures from the call, doesn't work them out from the order, and prints the zero as "0", not
    // as a blank.
    ASSERT_TRUE(frame.DaYinJianYaoKa(&usd, order, TPatientData(), 0, 3));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("病人姓名")), QStringLiteral("孙七"));
    EXPECT_EQ(v.A.value(QStringLiteral("病人年龄")), QStringLiteral("64岁"));
    EXPECT_EQ(v.A.value(QStringLiteral("中药天数")), QStringLiteral("0"));
    EXPECT_EQ(v.A.value(QStringLiteral("煎药袋数")), QStringLiteral("3"));
    EXPECT_EQ(v.A.value(QStringLiteral("处方医嘱号")), QString::number(order));
    EXPECT_EQ(v.A.keys().size(), 21);
    // No order has this number, so the call must report failure and not print an empty card.
    EXPECT_FALSE(frame.DaYinJianYaoKa(&usd, order + 1000, TPatientData(), 7, 3));
}

TEST_F(PrescriptionPrint, TheBuiltInTemplatesPrintAFreshDatabasesDocuments)
{
    // The chooser is set on the class, not on one frame, so clearing it here covers both frames
    // below.
    TPrintFrame::SetTemplateChooser(nullptr);
    const qint64 patient = addPatient(QStringLiteral("周八"), QDate(1990, 1, 1));
    const qint64 herb = newItem(QStringLiteral("黄芩"), _dbFieldValue_3MDLB_CaoYao);
    const qint64 order = newOrder(patient, {orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, herb, 9, 1, 5)});
    TFrame_PRN_YiZhu prescription;
    ASSERT_TRUE(prescription.DaYinChuFangDan(&usd, order, TPatientData()));
    // Read before the card is printed, and read again after it, so each document is checked
    // against its own capture.
    QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("周八")));
    EXPECT_TRUE(text.contains(QStringLiteral("中药共取 5 副"))) << text.toStdString();
    TFrame_PRN_JianYaoKa card;
    ASSERT_TRUE(card.DaYinJianYaoKa(&usd, order, TPatientData(), 5, 10));
    text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("中药煎药卡")));
    EXPECT_TRUE(text.contains(QStringLiteral("煎药袋数: 10"))) << text.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The character offsets at which the herbs of each herb line start, as
// pdftotext -layout puts the page into lines of text.
QVector<QVector<int>> herbColumns(const QString &layoutText, const QStringList &herbs)
{
    QVector<QVector<int>> lines;
    for (const QString &line : layoutText.split(QLatin1Char('\n'))) {
        QVector<int> starts;
        for (const QString &h : herbs) {
            // At most one hit a herb is taken from a line, so the length of starts is the number
            // of listed herbs that begin there.
            const int at = line.indexOf(h);
            // A hit counts at the start of the line or after a blank. 甘草 inside 炙甘草, for example,
            // is preceded by 炙 and gives no column.
            if (at >= 0 && (at == 0 || line.at(at - 1).isSpace()))
                starts << at;
        }
        // The offsets were gathered in the order of the name list; sorted, they run left to right
        // and two lines can be compared directly.
        std::sort(starts.begin(), starts.end());
        // Lines without herbs are dropped, so index 0 is the first herb line whatever heading
        // stands above it.
        if (!starts.isEmpty())
            lines << starts;
    }
    return lines;
}

} // namespace

// With the rules a clinic gets (4 herbs a line, 6 characters a column), the
// built-in prescription wrapped its herb block: "熟地黄 10" at the end of a
// line and "克" alone on the next. Now the block stands in four columns that
// start at the same offsets on every line.
TEST_F(PrescriptionPrint, TheBuiltInPrescriptionSetsTheHerbsInColumnsWithTheShippedRules)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    // The counts checked below rest on these two values, so the test stops here if the defaults
    // change.
    ASSERT_EQ(usd.XiTongGuiZeCanShuRec.GLO_CAOYAOCHUFANG_HANGSHULIANG, 4);
    ASSERT_EQ(usd.XiTongGuiZeCanShuRec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU, 6);
    const qint64 patient = addPatient(QStringLiteral("吴九"), QDate(1970, 2, 3));
    QStringList names;
    const QVector<_YiZhuMingXiRec> lines = usualHerbs(7, QStringLiteral("水煎服"), &names);
    const qint64 order = newOrder(patient, lines);
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // -layout keeps the page's horizontal positions as blanks, and the last argument "-" sends the
    // text to standard output.
    const QString layout = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), capturePath(), QStringLiteral("-")});
    EXPECT_TRUE(layout.contains(QRegularExpression(QStringLiteral("熟地黄\\s+10克")))) << layout.toStdString();
    EXPECT_FALSE(layout.contains(QRegularExpression(QStringLiteral("\\n\\s*克\\s*\\n")))) << "no unit alone on a line";
    const QVector<QVector<int>> columns = herbColumns(layout, names);
    // Nine herbs at four a line make 4 + 4 + 1, hence three lines and a single herb on the last.
    ASSERT_EQ(columns.size(), 3) << layout.toStdString();
    EXPECT_EQ(columns[0].size(), 4);
    EXPECT_EQ(columns[1], columns[0]) << "the second line's herbs start where the first line's do";
    ASSERT_EQ(columns[2].size(), 1);
    EXPECT_EQ(columns[2][0], columns[0][0]);
    EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty())
        << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
}

// A herb line longer than the box (more herbs a line than the paper is
// wide) goes on to the next line: every herb prints, none cut at the edge.
TEST_F(PrescriptionPrint, TheBuiltInPrescriptionWrapsALongHerbLineAndPrintsItWhole)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    // Eight columns of eight characters are wider than the box, which forces the wrap under test.
    exec(QStringLiteral("UPDATE G_AC01 SET CAOYAOCHUFANG_HANGSHULIANG = 8, CAOYAOCHUFANG_DUIQIHANZISHU = 8"));
    reloadRules();
    const qint64 patient = addPatient(QStringLiteral("郑十"));
    QVector<_YiZhuMingXiRec> lines;
    QStringList items;
    const char *names[] = {"当归", "川芎", "白芍", "熟地黄", "黄芪", "党参", "炙甘草", "茯苓"};
    for (const char *name : names) {
        _YiZhuMingXiRec l = orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao,
                                      newItem(QString::fromUtf8(name), _dbFieldValue_3MDLB_CaoYao), 12, 1, 5);
        l.CAOYAOPAOZHI = QStringLiteral("先煎");
        lines << l;
        // Written without blanks, because the printed text is compared after its blanks have been
        // removed.
        items << QString::fromUtf8(name) + QStringLiteral("12克{先煎}");
    }
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, newOrder(patient, lines), TPatientData()));
    // A wrap may fall inside an item. With blanks and line breaks gone, the item is found in one
    // piece if no character was lost, wherever the line broke.
    const QString text = printedText().remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &item : items)
        EXPECT_TRUE(text.contains(item)) << item.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty())
        << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    // The box's right edge is at 148 - 10 = 138 mm; divided by 25.4 and multiplied by 72 that is
    // about 391.2 points, the unit of the word positions, with half a point of tolerance.
    for (const TPdfWord &w : PdfWords(capturePath()))
        EXPECT_LE(w.xMax, (148 - 10) / 25.4 * 72 + 0.5) << w.text.toStdString() << " runs past the box";
}
