// The charge slip and the invoice overprint of a charge document the front
// desk wrote: every figure the stored one, on the template and on the
// pre-printed invoice form.
#include "ChargeBillFixture.h"
#include "PrintTestKit.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UFrame_PRN_YiZhu.h"
#include "UReportDesigner.h"
#include "UTextFormat.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Common ground for the slip tests. SetUp registers one patient, line() and writeBill() turn
// literals into a stored charge document, and the tests then print it by its document number.
// InvoiceOverprint builds on the same helpers, so a change to usualBill() shifts the expected
// figures of both fixtures.
class ChargeSlip : public PrintFrameTest
{
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        patient = addPatient(QStringLiteral("黄敏"), QDate(1990, 3, 15));
    }

    // The line's amount comes from price, not from listPrice: the first line of usualBill() has 2
    // at 12.50 with a list price of 15.00 and is expected to total 25.00, not 30.00. mlsn is the
    // catalogue id and need not exist in the catalogue; an unknown one stands for an item that has
    // since been removed.
    _TShouFeiDanJuMingXiTempRec line(qint64 mlsn, const char *name, int quantity, const char *listPrice,
                                     const char *price, bool essential, const QString &yblb)
    {
        return ChargeLine(dm(), mlsn, QString::fromUtf8(name), quantity, listPrice, price, essential, yblb);
    }
    // Returns the document number that the print calls take. Without payerDue the outside payer
    // owes nothing and the whole amount is left to the patient.
    int writeBill(const QVector<_TShouFeiDanJuMingXiTempRec> &lines, Money payerDue = Money())
    {
        return WriteChargeBill(dm(), patient, QStringLiteral("黄敏"), QStringLiteral("女"), lines, payerDue);
    }
    // The bill of the usual cases: a Western drug (essential, class A), a
    // herb (class B), a dressing (class C), and a line whose item left the
    // catalogue without an insurance class; 35.33 in all, 10.00 of it the
    // outside payer's.
    int usualBill()
    {
        // The Western drug is the one item given a manufacturer and a dosage form, because the
        // alias test reads both back from its printed line. The amounts are 2 x 12.50 = 25.00, 10
        // x 0.333 = 3.33, 5.00 and 2.00, together 35.33; with 10.00 on the outside payer, 25.33
        // remains for the patient.
        const qint64 xiYao = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QString(),
                                     QStringLiteral("华北制药"), QStringLiteral("胶囊剂"));
        const qint64 caoYao = newItem(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao);
        const qint64 weiCai = newItem(QStringLiteral("纱布"), _dbFieldValue_3MDLB_WeiCai);
        return writeBill({line(xiYao, "阿莫西林胶囊", 2, "15.00", "12.50", true, _dbFieldValue_3DICT_Insure_A),
                          line(caoYao, "黄芪", 10, "0.40", "0.333", false, _dbFieldValue_3DICT_Insure_B),
                          line(weiCai, "纱布", 1, "5.00", "5.00", true, _dbFieldValue_3DICT_Insure_C),
                          line(987654, "旧项目", 1, "2.00", "2.00", false, QString())},
                         Yuan("10.00"));
    }

    // Holds -1 until SetUp stores the new patient's id; writeBill() passes it on, so no bill can
    // be written before SetUp has run.
    qint64 patient = -1;
};

// Runs the same bills through the static TaoDaFaPiao, which draws straight onto a printer instead
// of filling a template. The printer here writes a PDF, so the tests can read back the text, its
// position, the paper size and whether a file came into being at all.
class InvoiceOverprint : public ChargeSlip
{
protected:
    void SetUp() override
    {
        ChargeSlip::SetUp();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QStringLiteral("invoice.pdf")));
        TFrame_PRN_ShouFeiDan::SetOverprintPrinter(&printer);
        // Starting state of the workstation's print settings. Entry 400 selects the form layout,
        // 402 and 403 give the paper width and height in millimetres, 404 and 405 the shift in X
        // and Y (-3 and 2 here), and 406 the printer resolution. Tests overwrite single entries
        // and rely on the others staying as set here, so a changed shift also changes the expected
        // positions.
        const struct {
            int entry, value;
        } values[] = {{400, 1}, {401, 1}, {402, 202}, {403, 115}, {404, -3}, {405, 2}, {406, 72}, {407, 72},
                      {409, 0}, {410, 0}, {420, 6}};
        for (const auto &v : values)
            settings().WriteParamEntryInteger(v.entry, v.value);
        settings().WriteParamEntryDouble(408, 4.0);
    }
    void TearDown() override
    {
        // The overprint printer is set on the class, not on an instance, and points at this
        // fixture's member. It has to be cleared before the fixture is destroyed, or a later test
        // would find a pointer to a dead printer.
        TFrame_PRN_ShouFeiDan::SetOverprintPrinter(nullptr);
        ChargeSlip::TearDown();
    }
    // The words on the invoice with their top-left corners in millimetres.
    QMultiMap<QString, QPointF> wordsAt()
    {
        // A multimap, because the same text can stand in several places: 25.00 is both a category
        // total and a line amount. PDF coordinates are in points, 72 to the inch, so 72 points
        // become 25.4 mm.
        QMultiMap<QString, QPointF> at;
        for (const TPdfWord &w : PdfWords(path(QStringLiteral("invoice.pdf"))))
            at.insert(w.text, QPointF(w.xMin * 25.4 / 72, w.yMin * 25.4 / 72));
        return at;
    }
    // HighResolution gives 1200 dpi for PDF output, which is the value the tests expect to find
    // again after a print has switched to the resolution in the settings.
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

TEST_F(ChargeSlip, EveryAliasCarriesTheDocumentAsStoredAndEachSideAsComputed)
{
    const int n = usualBill();
    // A discount on the header: the dues and the lines' sums now differ,
    // and each is printed as it is.
    exec(QStringLiteral("UPDATE G_AE23_A1 SET XJ_A2K2 = XJ_A2K2 - 0.33 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    TFrame_PRN_ShouFeiDan frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinShouFeiDan(&usd, n));
    const TPrintedValues v = printedValues();

    // The subtotals pin down who counts where. The dressing is flagged essential, yet the
    // essential drug subtotal stays at 25.00 instead of 30.00, because it is no drug. The 2.00
    // line without a category is likewise missing from the non-essential drugs, which stay at
    // 3.33. For insurance, whatever is neither class A nor class B goes into the third sum,
    // including the line without a class: 5.00 + 2.00 = 7.00. The age is counted in full years, 34
    // for a birth in March 1990 and a charge in June 2024.
    const QMap<QString, QString> header{
        {QStringLiteral("病人姓名"), QStringLiteral("黄敏")},
        {QStringLiteral("病人性别"), QStringLiteral("女")},
        {QStringLiteral("病人年龄"), QStringLiteral("34岁")},
        {QStringLiteral("病人编号"), QString::number(patient)},
        {QStringLiteral("第三方付款方式"), _dbFieldValue_FuKuan_A1_ZhiGongYiBao},
        {QStringLiteral("第三方付款金额"), QStringLiteral("10.00")},
        {QStringLiteral("个人付款方式"), _dbFieldValue_FuKuan_A2_XianJin},
        {QStringLiteral("个人付款金额"), QStringLiteral("25.00")},
        {QStringLiteral("总金额_小写"), QStringLiteral("35.00")},
        {QStringLiteral("总金额_大写"), QStringLiteral("叁拾伍圆整")},
        {QStringLiteral("收费日期"), QStringLiteral("2024-06-01")},
        {QStringLiteral("收费员"), usd.UserName},
        {QStringLiteral("开单医生"), usd.UserName},
        {QStringLiteral("开单科室"), usd.UserDeptName},
        {QStringLiteral("收费单据号"), QString::number(n)},
        {QStringLiteral("基药药品小计"), QStringLiteral("25.00")},
        {QStringLiteral("非基药药品小计"), QStringLiteral("3.33")},
        {QStringLiteral("医保甲类小计"), QStringLiteral("25.00")},
        {QStringLiteral("医保乙类小计"), QStringLiteral("3.33")},
        {QStringLiteral("医保非甲乙类小计"), QStringLiteral("7.00")},
        {QStringLiteral("打印日期"), dm().DBExecProc_GetDBServerDateTime().toString(QStringLiteral("yyyy-MM-dd"))},
    };
    for (auto it = header.begin(); it != header.end(); ++it)
        EXPECT_EQ(v.A.value(it.key()), it.value()) << it.key().toStdString();
    // The map above checks 21 aliases by value; the count covers the rest, so an alias added to or
    // dropped from the header set fails here.
    EXPECT_EQ(v.A.size(), 31);

    // Categories in ascending order, the nameless one (an item gone from
    // the catalogue) first.
    ASSERT_EQ(v.B.size(), 4);
    const QStringList categories{QString(), _dbFieldValue_3MDLB_WeiCai, _dbFieldValue_3MDLB_CaoYao, _dbFieldValue_3MDLB_XiYao};
    const QStringList sums{QStringLiteral("2.00"), QStringLiteral("5.00"), QStringLiteral("3.33"), QStringLiteral("25.00")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.B[i].value(QStringLiteral("大类别名称")), categories[i]);
        EXPECT_EQ(v.B[i].value(QStringLiteral("大类别小计")), sums[i]);
    }

    // Lines in the order of their line ids.
    ASSERT_EQ(v.C.size(), 4);
    EXPECT_EQ(v.C[0].value(QStringLiteral("明细项目名称")), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(v.C[0].value(QStringLiteral("单价")), QStringLiteral("12.50"));
    EXPECT_EQ(v.C[0].value(QStringLiteral("明细项目小计")), QStringLiteral("25.00"));
    EXPECT_EQ(v.C[0].value(QStringLiteral("药品基药标志")), _dbFieldValue_JiYao_True);
    EXPECT_EQ(v.C[0].value(QStringLiteral("生产单位地址")), QStringLiteral("华北制药"));
    EXPECT_EQ(v.C[0].value(QStringLiteral("剂型")), QStringLiteral("胶囊剂"));
    EXPECT_EQ(v.C[0].value(QStringLiteral("大类别名称")), _dbFieldValue_3MDLB_XiYao);
    // The unit price 0.333 is shown rounded to 0.33, but the amount is 10 x 0.333 = 3.33.
    // Multiplying the rounded price would give 3.30.
    EXPECT_EQ(v.C[1].value(QStringLiteral("单价")), QStringLiteral("0.33"));
    EXPECT_EQ(v.C[1].value(QStringLiteral("明细项目小计")), QStringLiteral("3.33"));
    EXPECT_EQ(v.C[1].value(QStringLiteral("数量")), QStringLiteral("10"));
    EXPECT_EQ(v.C[1].value(QStringLiteral("医保类别")), _dbFieldValue_3DICT_Insure_B);
    EXPECT_EQ(v.C[3].value(QStringLiteral("明细项目名称")), QStringLiteral("旧项目"));
    // A line keeps its own name and catalogue id after the item is gone, while the category names,
    // which come from the catalogue, are empty. The row must still be printed, or the lines would
    // no longer add up to the bill.
    EXPECT_EQ(v.C[3].value(QStringLiteral("目录ID")), QStringLiteral("987654"));
    EXPECT_EQ(v.C[3].value(QStringLiteral("大类别名称")), QString());
    EXPECT_EQ(v.C[3].value(QStringLiteral("小类别名称")), QString());
    EXPECT_EQ(v.C[3].value(QStringLiteral("药品基药标志")), _dbFieldValue_JiYao_False);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ChargeSlip, ABillOfNothingReadsZeroAndARevokedOneIsNotPrinted)
{
    const qint64 free = newItem(QStringLiteral("义诊"), _dbFieldValue_3MDLB_FuWu);
    const int zero = writeBill({line(free, "义诊", 1, "0.00", "0.00", false, _dbFieldValue_3DICT_Insure_A)});
    TFrame_PRN_ShouFeiDan frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinShouFeiDan(&usd, zero));
    TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("总金额_小写")), QStringLiteral("0.00"));
    EXPECT_EQ(v.A.value(QStringLiteral("总金额_大写")), QStringLiteral("零圆整"));

    const int revoked = usualBill();
    ASSERT_TRUE(dm().ShouFeiDan_CheXiaoShouFeiDan(&usd, revoked, QStringLiteral("开错了")));
    // The first print may have asked for a template, so the counter starts again from zero. The
    // same frame is used on purpose: it still holds the data of the zero bill, and a revoked, zero
    // or negative document number must return false without falling back on it.
    chooserCalls = 0;
    EXPECT_FALSE(frame.DaYinShouFeiDan(&usd, revoked));
    EXPECT_FALSE(frame.DaYinShouFeiDan(&usd, 0));
    EXPECT_FALSE(frame.DaYinShouFeiDan(&usd, -5));
    EXPECT_EQ(chooserCalls, 0) << "no template is asked for a document that is not on file";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ChargeSlip, ASlipWhoseTotalCannotBeWorkedOutIsAnErrorNotASlipThatIsNotOnFile)
{
    const int n = usualBill();
    // Each share is stored without trouble, but the total would be 1,800,000,000,000,000, and
    // working it out is what has to fail.
    exec(QStringLiteral("UPDATE G_AE23_A1 SET XJ_A1K2 = 900000000000000, XJ_A2K2 = 900000000000000 "
                        "WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_THROW(dm().ReadChargeSlipHeader(n), EPardexaError);
    TFrame_PRN_ShouFeiDan frame;
    useContractTemplate(frame.Contract());
    // The exception must come through to the caller. A plain false is the answer for a document
    // that is not on file, and here it would hide a bill that does exist.
    EXPECT_THROW(frame.DaYinShouFeiDan(&usd, n), EPardexaError);
    EXPECT_FALSE(printed());
}

TEST_F(ChargeSlip, AfterASlipAPrescriptionTemplateNamingTheLinesFailsInsteadOfPrintingThem)
{
    const int n = usualBill();
    TFrame_PRN_ShouFeiDan slip;
    useContractTemplate(slip.Contract());
    ASSERT_TRUE(slip.DaYinShouFeiDan(&usd, n));
    // The binding outlives the print call, and slip stays in scope to the end of the test. The
    // lines are therefore still within reach in the shared data module when the prescription is
    // printed, which is the state this test needs.
    ASSERT_TRUE(FRDataModule->F_C.IsBound());

    const qint64 herb = newItem(QStringLiteral("甘草"), _dbFieldValue_3MDLB_CaoYao);
    const qint64 order = newOrder(patient, {orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, herb, 6, 1, 7)});
    // Removes the slip's own output; otherwise the last check would take it for output of the
    // prescription.
    QFile::remove(capturePath());
    // The template names F_C, a dataset of the charge slip that a prescription does not supply.
    // Printing has to end in an engine error, not in the rows left bound from the slip.
    useTemplate(ReportXml(QStringLiteral("<dataset name=\"F_C\"><data height=\"6\"><text x=\"0\" y=\"0\" width=\"100\" "
                                         "height=\"6\">[F_C.明细项目名称]</text></data></dataset>")));
    TFrame_PRN_YiZhu prescription;
    EXPECT_FALSE(prescription.DaYinChuFangDan(&usd, order, TPatientData()));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("打印引擎出现错误")));
    EXPECT_FALSE(printed()) << "the other patient's lines are not printed";
}

TEST_F(ChargeSlip, TheDesignerGetsTheSampleAndTheBuiltInTemplatePrintsTheSlip)
{
    // With no chooser installed the frame falls back on its built-in template, which is the one
    // under test here.
    TPrintFrame::SetTemplateChooser(nullptr);
    TFrame_PRN_ShouFeiDan frame;
    QString sample;
    // The designer is modal and blocks the call below, so the probe is queued first and runs
    // inside the dialog's event loop. It reads the datasets while they are bound for design, then
    // rejects the dialog so that the call can return. If the active window is not the designer,
    // sample stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto *designer = qobject_cast<TReportDesignerDialog *>(QApplication::activeModalWidget())) {
            sample = QStringLiteral("%1|%2|%3|%4")
                         .arg(frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("SHOUFEIDANJUHAO"))).toString())
                         .arg(frame.FR_MT_B.RowCount())
                         .arg(frame.FR_MT_C.Value(0, frame.FR_MT_C.FieldIndex(QStringLiteral("MLSN"))).toString())
                         .arg(FRDataModule->F_C.Aliases().size());
            designer->reject();
        }
    });
    EXPECT_TRUE(frame.SheJiShouFeiDan(&usd));
    // The sample uses -1 as document number and as line id, has one category row, and offers 13
    // aliases for the lines. Closing the designer without saving still counts as success.
    EXPECT_EQ(sample, QStringLiteral("-1|1|-1|13"));

    const int n = usualBill();
    // Reuses the frame that has just held the sample, so the stored bill must replace the sample
    // rows completely. The printed sum 35.33 would be off if any were left.
    ASSERT_TRUE(frame.DaYinShouFeiDan(&usd, n));
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("门诊收费单")));
    EXPECT_TRUE(text.contains(QStringLiteral("阿莫西林胶囊")));
    EXPECT_TRUE(text.contains(QStringLiteral("明细项目小计合计: 35.33"))) << text.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The built-in slip took two A5 pages for a bill of four lines, its category
// table split with the header repeated. A bill of up to a dozen lines, one
// of them a name longer than its column, now fits one page, every line and
// category whole.
TEST_F(ChargeSlip, TheBuiltInSlipOfAnOrdinaryBillFitsOnePage)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    const TOrdinaryBillItems items =
        OrdinaryBillItems([this](const QString &name, const QString &lb) { return newItem(name, lb); });
    TFrame_PRN_ShouFeiDan frame;
    // Four lines are the case that once broke over two pages, twelve the upper end of an ordinary
    // bill. The old capture is removed on each pass, so the page count cannot come from the
    // previous one.
    for (const int count : {4, 12}) {
        SCOPED_TRACE(count);
        const QVector<_TShouFeiDanJuMingXiTempRec> lines = OrdinaryBillLines(dm(), items, count);
        QFile::remove(capturePath());
        ASSERT_TRUE(frame.DaYinShouFeiDan(&usd, writeBill(lines, Yuan("20.00"))));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(PdfPageCount(capturePath()), 1);
        const QSizeF paper = PdfPageSizeMM(capturePath());
        EXPECT_NEAR(paper.width(), 148, 0.5);
        EXPECT_NEAR(paper.height(), 210, 0.5);
        const QString text = printedText();
        // A name longer than its column is wrapped, which puts white space inside it in the
        // extracted text. The long name is therefore looked up in a copy with all white space
        // taken out.
        const QString joined = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_EQ(text.count(QStringLiteral("诊查费")), 1);
        // The expected count follows from the make-up of the bill: the first five lines are other
        // items and the rest are this one, so 4 lines give 0 and 12 lines give 7.
        EXPECT_EQ(text.count(QStringLiteral("血常规")), qMax(0, count - 5));
        if (count > 4) {
            EXPECT_TRUE(joined.contains(kLongChargeItemName)) << text.toStdString();
        }
        for (const QString &category : {_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_CaoYao,
                                        _dbFieldValue_3MDLB_WeiCai, _dbFieldValue_3MDLB_ZhenLiao})
            EXPECT_TRUE(text.contains(category)) << category.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("明细项目小计合计: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("总金额_大写: "))) << text.toStdString();
        EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty())
            << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    }
}

TEST_F(InvoiceOverprint, StyleOnePutsEachTextAtItsPlaceShiftedByTheWorkstationsOffsets)
{
    const int n = usualBill();
    ASSERT_TRUE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(printer.resolution(), 1200) << "the printer's resolution is put back";

    const QSizeF paper = PdfPageSizeMM(path(QStringLiteral("invoice.pdf")));
    EXPECT_NEAR(paper.width(), 202, 0.5);
    EXPECT_NEAR(paper.height(), 115, 0.5);

    // Positions are compared with the shift already applied: the first item line belongs at X 100
    // on the form and is expected at 100 - 3 = 97, its Y at 24 + 2 = 26. The header was not
    // discounted here, so the total in capitals is the full 35.33.
    const QMultiMap<QString, QPointF> at = wordsAt();
    const struct {
        const char *text;
        double x, y;
    } expected[] = {
        {"黄敏", 22, 26},           // name at (25, 24) shifted by (-3, 2)
        {"2024-06-01", 57, 26},    // charge date
        {"系统管理员", 27, 106},    // cashier
        {"25.00", 32, 41},         // Western drugs
        {"3.33", 32, 55},          // herbs
        {"5.00", 32, 71},          // medical supplies
        {"2.00", 67, 60},          // everything else: the line whose item left the catalogue
        {"叁拾伍圆叁角叁分", 32, 101}, // total in capitals
        {"阿莫西林胶囊[10g]", 97, 26}, // first line
        {"2(袋)", 137, 26},
        {"黄芪[10g]", 97, 32},      // second line, one line height below
    };
    for (const auto &e : expected) {
        // An amount may stand in a box and on a line: one of them is here.
        QStringList found;
        bool placed = false;
        // Takes every place where the text was found and accepts the entry if one of them lies
        // within 0.5 mm in both directions. The places found are collected for the failure
        // message.
        for (const QPointF &p : at.values(QString::fromUtf8(e.text))) {
            found << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
            placed = placed || (qAbs(p.x() - e.x) <= 0.5 && qAbs(p.y() - e.y) <= 0.5);
        }
        EXPECT_TRUE(placed) << e.text << " expected at (" << e.x << ", " << e.y << "), found at "
                            << found.join(QLatin1Char(' ')).toStdString();
    }
    // Looks for 0.00 as a whole word, so amounts such as 10.00 do not match.
    EXPECT_FALSE(at.contains(QStringLiteral("0.00"))) << "empty categories leave their boxes empty";
}

TEST_F(InvoiceOverprint, ItRefusesWithoutAStyleOrAResolutionTheDriverOffersAndStopsAtACancelledDialog)
{
    const int n = usualBill();
    // Style 0 means that no form has been chosen, which is reported to the user. A number beyond
    // the known forms, such as 6 further down, returns false without a message.
    settings().WriteParamEntryInteger(400, 0);
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    EXPECT_EQ(errors, QStringList{_ucsvFR_DaYin_TaoDaFaPiaoYangShiXuHao_CuoWu});

    errors.clear();
    settings().WriteParamEntryInteger(400, 1);
    settings().WriteParamEntryInteger(406, 300); // the PDF writer lists 72 dpi only
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    EXPECT_EQ(errors, QStringList{FormatText(_ucsvFR_DaYin_HuoQuDaYinJiFenBianLvShiBai, {printer.printerName()})});
    // The refusal comes after the printer has been tried with the new resolution, so the old one
    // must be restored on this path too. No file may exist, since printing has not begun.
    EXPECT_EQ(printer.resolution(), 1200) << "the old resolution is back";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("invoice.pdf"))));

    errors.clear();
    settings().WriteParamEntryInteger(406, 72);
    settings().WriteParamEntryInteger(400, 6);
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr)) << "no such layout";
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n + 100, nullptr)) << "no such document";
    EXPECT_TRUE(errors.isEmpty());

    settings().WriteParamEntryInteger(400, 2);
    // Turns on the printer dialog before printing. As with the designer, the handler must be
    // queued before the blocking call; it rejects the dialog, and cancelling has to end the print
    // quietly, with neither a file nor an error message.
    usd.XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = true;
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("invoice.pdf"))));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoiceOverprint, ALineThatFailsToReadStopsTheInvoiceInsteadOfPrintingTheLinesBeforeIt)
{
    const qint64 fee = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao);
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    QVector<_TShouFeiDanJuMingXiTempRec> lines;
    // Four good lines stand before the failing one and another after it. If the invoice were drawn
    // while the lines are still being read, those first four would already be on the page when the
    // fifth fails.
    for (int i = 0; i < 4; ++i)
        lines << line(fee, "诊查费", 1, "1.00", "1.00", false, _dbFieldValue_3DICT_Insure_A);
    lines << line(drug, "阿莫西林胶囊", 2, "12.50", "12.50", true, _dbFieldValue_3DICT_Insure_A);
    lines << line(fee, "诊查费", 1, "1.00", "1.00", false, _dbFieldValue_3DICT_Insure_A);
    const int n = writeBill(lines);
    // Only the lines read the dosage form, so the slip's header and its
    // category totals read as usual and the fifth line fails.
    for (const QString &sql : CatalogueColumnFailingFor(QStringLiteral("JX"), drug))
        exec(sql);

    settings().WriteParamEntryInteger(400, 2);
    EXPECT_FALSE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("打印引擎出现错误"))) << errors[0].toStdString();
    const QString pdf = path(QStringLiteral("invoice.pdf"));
    // An empty file may be left behind, but it must not contain any of the fee lines.
    EXPECT_FALSE(QFile::exists(pdf) && PdfRawText(pdf).contains(QStringLiteral("诊查费"))) << "no partial invoice";

    // The template slip reports the same error instead of a shorter table.
    TFrame_PRN_ShouFeiDan frame;
    useContractTemplate(frame.Contract());
    // The same failure surfaces differently on the two paths: the overprint turns it into a
    // message and returns false, while the template slip lets the exception out to its caller.
    EXPECT_THROW(frame.DaYinShouFeiDan(&usd, n), EPardexaError);
    EXPECT_FALSE(printed());
}

TEST_F(InvoiceOverprint, TheJiangsuFormFillsItsThreeCounterfoilsAndEveryLine)
{
    const qint64 item = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao);
    QVector<_TShouFeiDanJuMingXiTempRec> lines;
    for (int i = 0; i < 12; ++i)
        lines << line(item, "诊查费", 1, "1.00", "1.00", false, _dbFieldValue_3DICT_Insure_A);
    const int n = writeBill(lines);
    settings().WriteParamEntryInteger(400, 5);
    settings().WriteParamEntryInteger(402, 240);
    settings().WriteParamEntryInteger(403, 125);
    ASSERT_TRUE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
    const QString text = PdfRawText(path(QStringLiteral("invoice.pdf")));
    EXPECT_EQ(text.count(QStringLiteral("门诊费")), 3);
    EXPECT_EQ(text.count(QStringLiteral("诊查费[10g]")), 12) << "lines go on below the form's last row";
    // The form has separate places for year, month and day, so the date appears as three numbers
    // with white space between them and not as 2024-06-01.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2024\\s+06\\s+01")))) << text.toStdString();
    EXPECT_TRUE(text.contains(usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG));
}

// A long item name ran on under the quantity and the amount of its line,
// and the counterfoils of the Jiangsu form were written over one another.
// Each text now keeps to its column and its row of the form: a name too
// long for its column is set narrower and then cut.
TEST_F(InvoiceOverprint, ALongNameKeepsToItsColumnAndNoTextOfTheFormRunsIntoAnother)
{
    const QString longName = QStringLiteral("注射用头孢哌酮钠舒巴坦钠(1:1)复方制剂");
    const qint64 injection = newItem(longName, _dbFieldValue_3MDLB_XiYao);
    const qint64 fee = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao);
    // The long name is already a QString, so this line calls ChargeLine directly instead of
    // line(), which takes a char literal. The quantity of 100 at 18.60 gives 1860.00, a wide
    // amount that also has to fit its column.
    const int n = writeBill({ChargeLine(dm(), injection, longName, 100, "18.60", "18.60", false, _dbFieldValue_3DICT_Insure_B),
                             line(fee, "诊查费", 1, "10.00", "10.00", false, _dbFieldValue_3DICT_Insure_A)});
    settings().WriteParamEntryDouble(408, 3.5);
    // Style, paper, and the X of the item, quantity and amount columns.
    const struct {
        int style, width, height;
        double item, quantity, amount;
    } forms[] = {{1, 202, 115, 100, 140, 170}, {2, 190, 128, 10, 55, 67}, {3, 210, 125, 25, 65, 80},
                 {4, 210, 125, 25, 60, 80},    {5, 240, 125, 25, 75, 80}};
    for (const auto &f : forms) {
        SCOPED_TRACE(f.style);
        // Each style must be judged by its own file; a print that produced nothing would otherwise
        // pass on the PDF of the style before.
        QFile::remove(path(QStringLiteral("invoice.pdf")));
        settings().WriteParamEntryInteger(400, f.style);
        settings().WriteParamEntryInteger(402, f.width);
        settings().WriteParamEntryInteger(403, f.height);
        ASSERT_TRUE(TFrame_PRN_ShouFeiDan::TaoDaFaPiao(&usd, n, nullptr));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        const QString pdf = path(QStringLiteral("invoice.pdf"));
        EXPECT_TRUE(OverlappingWords(pdf).isEmpty()) << OverlappingWords(pdf).join(QStringLiteral("; ")).toStdString();
        // The offsets of the fixture: X -3, Y 2.
        const double toMM = 25.4 / 72;
        bool nameSeen = false;
        for (const TPdfWord &w : PdfWords(pdf)) {
            // Adds 3 mm to undo the X shift of -3, so that both edges can be compared with the
            // form's own column positions in the table above.
            const double left = w.xMin * toMM + 3, right = w.xMax * toMM + 3;
            // Matches by the beginning of the name, because the end may have been cut to fit. The
            // left edge must sit on the item column and the right edge must stop before the
            // quantity column, for style 2 between 10 and 55 mm.
            if (w.text.startsWith(QStringLiteral("注射用头孢"))) {
                nameSeen = true;
                EXPECT_NEAR(left, f.item, 0.5);
                EXPECT_LE(right, f.quantity) << w.text.toStdString() << " runs into the quantity";
            }
        }
        EXPECT_TRUE(nameSeen);
        const QString text = PdfRawText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("1860.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("诊查费[10g]"))) << "a short name prints whole";
        if (f.style == 5) {
            EXPECT_EQ(text.count(QStringLiteral("门诊费")), 3) << text.toStdString();
            EXPECT_EQ(text.count(QStringLiteral("黄敏")), 4) << "the form and its three counterfoils";
        }
    }
}
