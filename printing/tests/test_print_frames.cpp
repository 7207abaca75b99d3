// The machinery every print frame shares, driven through the decoction card
// and the prescription on a fresh database: what the header carries, how a
// template is taken, what happens without one, and the bindings a frame
// leaves behind.
#include "ClinicTestKit.h"
#include "PrintTestKit.h"
#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_YiZhu.h"
#include "UReportDesigner.h"

#include <QApplication>
#include <QTimer>

namespace {

// Fixture of the tests below: adds to the shared print fixture a ready one-line order and a
// wrapper for hand-written templates.
class PrintFrames : public PrintFrameTest
{
protected:
    // Files a new item and a new patient on every call and returns the order's key, which the
    // print calls take. A null birth date is passed on as it is, for the test of the empty age.
    qint64 simpleOrder(const QString &patientName = QStringLiteral("张三"), const QDate &birth = QDate(1980, 3, 1))
    {
        const qint64 item = newItem(QStringLiteral("甘草"), _dbFieldValue_3MDLB_CaoYao);
        return newOrder(addPatient(patientName, birth), {orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, item, 6, 1, 7)});
    }
    // Puts the body unescaped into a title band, so it must already be well-formed XML.
    static QString cardTemplate(const QString &body)
    {
        return ReportXml(QStringLiteral("<title height=\"40\">%1</title>").arg(body));
    }
};

} // namespace

TEST_F(PrintFrames, TheHeaderCarriesTheInstitutionAndTheDocumentsValuesUnshortened)
{
    // The spaces around the name are deliberate: the print is expected to show it trimmed.
    exec(QStringLiteral("UPDATE G_AC01 SET JIGOUMINGCHENG = '  仁和堂中西医结合诊所  ', JIGOUDIANHUA = '0551-1234567', "
                        "JIGOUDIZHI = '黄山路 8 号'"));
    // The row was changed by plain SQL, so the rules are loaded again before anything prints.
    reloadRules();
    // A name longer than the field's declared 20 characters prints whole.
    const QString longName = QStringLiteral("欧阳") + QString(28, QChar(0x5A1C));
    // The name has 2 + 28 = 30 characters, ten more than the declared length, and is compared
    // whole further down.
    const qint64 order = simpleOrder(longName);
    TFrame_PRN_JianYaoKa frame;
    useContractTemplate(frame.Contract());
    // The last two arguments come back as the number of days, 7, and the number of bags, 14.
    ASSERT_TRUE(frame.DaYinJianYaoKa(&usd, order, TPatientData(), 7, 14));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("机构名称")), QStringLiteral("仁和堂中西医结合诊所"));
    EXPECT_EQ(v.A.value(QStringLiteral("机构电话")), QStringLiteral("0551-1234567"));
    EXPECT_EQ(v.A.value(QStringLiteral("机构地址")), QStringLiteral("黄山路 8 号"));
    EXPECT_EQ(v.A.value(QStringLiteral("病人姓名")), longName);
    EXPECT_EQ(v.A.value(QStringLiteral("中药天数")), QStringLiteral("7"));
    EXPECT_EQ(v.A.value(QStringLiteral("煎药袋数")), QStringLiteral("14"));
    // The first 13 characters are the date, a space and the hour; minutes may differ between the
    // print and this query.
    EXPECT_EQ(v.A.value(QStringLiteral("打印日期")).left(13),
              dm().DBExecProc_GetDBServerDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).left(13))
        << "the server's date and time, to the hour";
    // Ten characters of date, a space and five of time: minutes are printed, seconds are not.
    EXPECT_EQ(v.A.value(QStringLiteral("打印日期")).size(), 16);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintFrames, APatientWithoutBirthDatePrintsAnEmptyAgeNeverAMadeUpDay)
{
    // The null QDate files a patient without a birth date.
    const qint64 order = simpleOrder(QStringLiteral("李四"), QDate());
    TFrame_PRN_JianYaoKa frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinJianYaoKa(&usd, order, TPatientData(), 0, 2));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("病人年龄")), QString());
    // simpleOrder names no date, so this day comes from newOrder.
    EXPECT_EQ(v.A.value(QStringLiteral("处方医嘱日期")), QStringLiteral("2024-05-06"));
    // Searches the whole printed text, so a missing date turned into a day of 1899 would show up
    // in whatever field it landed.
    EXPECT_FALSE(printedText().contains(QStringLiteral("1899")));
    // A date-time not on file is NULL in the table, and NULL prints empty.
    EXPECT_FALSE(PrintDateTime(QDateTime()).isValid());
}

TEST_F(PrintFrames, TheFourPicturesAreThoseStoredAndAMissingOneLeavesItsFieldEmpty)
{
    // Two of the four pictures are stored; the template below asks for all four.
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::FuWu, PngBytes(Qt::red)));
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::ZhiFuBao, PngBytes(Qt::blue)));
    const qint64 order = simpleOrder();
    QString images;
    // The x of each image is 25 times the number already in the string, giving 0, 25, 50 and 75.
    // At a width of 20 they stay apart.
    for (const char *alias : {"机构咨询服务二维码图片", "微信支付二维码图片", "支付宝支付二维码图片", "其他支付二维码图片"})
        images += QStringLiteral("<image x=\"%1\" y=\"0\" width=\"20\" height=\"20\" field=\"F_A.%2\"/>")
                      .arg(images.count(QStringLiteral("<image")) * 25)
                      .arg(QString::fromUtf8(alias));
    useTemplate(cardTemplate(images));
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    // Four image fields but two pictures on file: the other two leave no image and, as the next
    // check shows, no error.
    EXPECT_EQ(PdfImageCount(capturePath()), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintFrames, NoDocumentOrNoTemplateIsFalseWithoutAnyMessage)
{
    TFrame_PRN_YiZhu frame;
    // A template is at hand, so the missing order alone makes the first call return false.
    useContractTemplate(frame.Contract());
    EXPECT_FALSE(frame.DaYinChuFangDan(&usd, 987654, TPatientData()));
    EXPECT_EQ(chooserCalls, 0) << "a missing order asks for no template";

    const qint64 order = simpleOrder();
    // Now the order exists and the template is missing. The chooser is asked once, and its refusal
    // ends the print quietly.
    useNoTemplate();
    EXPECT_FALSE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintFrames, TheBuiltInChoiceTakesTheCategorysPreferredTemplateAndItsPrinter)
{
    // Without a chooser the frame falls back on its built-in choice, which takes the preferred
    // template from G_AC02.
    TPrintFrame::SetTemplateChooser(nullptr);
    const qint64 order = simpleOrder();
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData())) << "the database's built-in 处方单";
    EXPECT_TRUE(printedText().contains(QStringLiteral("处方单")));

    // Two preferred templates of the category (as an old database may hold):
    // no silent choice.
    exec(QStringLiteral("INSERT INTO G_AC02 (LIUSHUISN, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
                        "SHIFOUSHOUXUAN) SELECT NEXT VALUE FOR SEQ_KB02, MUBANFENLEI, 'copy', MUBANNEIRONG, FALSE, TRUE "
                        "FROM G_AC02 WHERE MUBANFENLEI = '处方单'"));
    QBuffer ms;
    TjzqParam param;
    // The result is the number of preferred templates in the category: the built-in one and its
    // copy make 2, which leaves the choice open.
    EXPECT_EQ(TPrintFrame::PreferredTemplate(&usd, _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, ms, true, &param), 2);
    // With the copy gone the count drops back to 1, the case in which template and printer are
    // taken.
    exec(QStringLiteral("DELETE FROM G_AC02 WHERE MUBANMINGCHENG = 'copy'"));
    exec(QStringLiteral("UPDATE G_AC02 SET ZHIDINGDAYINJI = '  药房打印机 ' WHERE MUBANFENLEI = '处方单'"));
    ASSERT_EQ(TPrintFrame::PreferredTemplate(&usd, _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, ms, true, &param), 1);
    // The printer's name travels in val1, trimmed of the spaces stored around it.
    EXPECT_EQ(param.val1.toString(), QStringLiteral("药房打印机"));
    // The buffer is handed back at its start, so a reader can load the template without seeking.
    EXPECT_EQ(ms.pos(), 0);
    EXPECT_TRUE(ms.data().contains("<report"));
}

// A frame used to leave the datasets it does not publish bound to whatever
// an earlier print had bound: a template naming them printed the rows of
// that earlier document, possibly another patient's.
TEST_F(PrintFrames, ADatasetTheFrameDoesNotPublishIsUnboundSoATemplateNamingItFails)
{
    // Plays the table of an earlier print, with one row that must not reach the next document.
    TReportTable earlier({{QStringLiteral("MC"), TReportFieldKind::String, 50, {}}});
    earlier.Append();
    earlier.SetValue(QStringLiteral("MC"), QStringLiteral("上一位病人的药"));
    // The dataset keeps the table's address, not a copy, so a binding left in place would also
    // outlive this local table.
    FRDataModule->F_C.SetDataSet(&earlier);
    FRDataModule->F_C.FieldAliases = {QStringLiteral("MC=明细项目名称")};

    const qint64 order = simpleOrder();
    // F_A is published by the prescription, F_C is not; the detail band names F_C on purpose.
    useTemplate(ReportXml(QStringLiteral("<title height=\"10\"><text x=\"0\" y=\"0\" width=\"100\" height=\"8\">"
                                         "[F_A.病人姓名]</text></title><dataset name=\"F_C\"><data height=\"6\">"
                                         "<text x=\"0\" y=\"0\" width=\"100\" height=\"6\">[F_C.明细项目名称]</text>"
                                         "</data></dataset>")));
    TFrame_PRN_YiZhu frame;
    EXPECT_FALSE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    // Stops the test here if there is no message, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("打印引擎出现错误"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("F_C"))) << errors[0].toStdString();
    EXPECT_FALSE(printed());
    EXPECT_FALSE(FRDataModule->F_C.IsBound());
    EXPECT_TRUE(FRDataModule->F_B.FieldAliases.isEmpty());
}

TEST_F(PrintFrames, AFrameThatIsGoneLeavesNoDatasetPointingAtItsTables)
{
    const qint64 order = simpleOrder();
    {
        TFrame_PRN_JianYaoKa frame;
        useContractTemplate(frame.Contract());
        ASSERT_TRUE(frame.DaYinJianYaoKa(&usd, order, TPatientData(), 1, 1));
        // While the frame lives, F_A points into the frame itself; the end of this scope destroys
        // that table, so the binding has to go with it.
        EXPECT_EQ(FRDataModule->F_A.DataSet(), &frame.FR_MT_A);
    }
    EXPECT_FALSE(FRDataModule->F_A.IsBound());
}

TEST_F(PrintFrames, DesignOpensTheDesignerOnTheSampleAndStoresNothing)
{
    const QStringList before = TableFingerprint(dm(), QStringLiteral("G_AC02"));
    TPrintFrame::SetTemplateChooser(nullptr);
    TFrame_PRN_YiZhu frame;
    QStringList offered;
    QString shownName;
    // Queued before the design call because that call blocks in a modal dialog. The dialog's own
    // event loop runs the callback, which must close it or the call never returns.
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TReportDesignerDialog *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        offered = FRDataModule->F_A.Aliases();
        shownName = frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("JIGOUMINGCHENG"))).toString();
        // Edits the template before rejecting, so the fingerprint comparison below covers a
        // discarded change as well.
        designer->SetTemplateText(designer->TemplateText() + QStringLiteral("<!-- changed -->"));
        designer->reject();
    });
    // True although the dialog was rejected: the result tells that the designer opened, not that
    // something was saved.
    EXPECT_TRUE(frame.SheJiChuFangDan(&usd));
    // Counts the header aliases offered to the designer, so adding or removing a header field
    // changes this number.
    EXPECT_EQ(offered.size(), 36);
    EXPECT_EQ(shownName, usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG);
    EXPECT_EQ(frame.FR_MT_A.RowCount(), 1);
    EXPECT_EQ(TableFingerprint(dm(), QStringLiteral("G_AC02")), before);

    // No timer is needed here, since without a template no dialog opens to be closed.
    useNoTemplate();
    EXPECT_FALSE(frame.SheJiChuFangDan(&usd)) << "no template, no designer";
}
