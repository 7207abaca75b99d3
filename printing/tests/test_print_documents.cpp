// The clinical documents on paper: the visit record, the picture print, the
// medical certificate and the registration slip, printed from a fresh
// database and read back from the PDF.
#include "PrintDocumentFixture.h"
#include "UFrame_PRN_GuaHaoDan.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UFrame_PRN_YiXueZhengMingWenShu.h"

#include <QImage>
#include <QRegularExpression>

namespace {

// Stores a document's rows, prints it through its frame and checks what comes out: the text, pages
// and images of the captured PDF, and in places the frame's own FR_MT_A. Tests of single values
// use a template made from the frame's contract and read them back by alias with printedValues();
// tests of layout drop the template chooser, which selects the built-in template, and search the
// page text. The template has to be settled before the print, and a result read before the next
// print. Refused prints are checked by the return value, the chooser's call count and the absence
// of output.
class DocumentPrint : public PrintDocumentTest
{
protected:
    // The patient as the caller hands it to the print. The number 4711 is not the one addPatient
    // returns, so finding it on paper shows that these data were printed and not the archive's.
    TPatientData visitPatient()
    {
        TPatientData pd;
        pd.aac001 = 4711;
        pd.aac003 = QStringLiteral("李秀英");
        pd.xb = _dbFieldValue_SEX_Female;
        // On the visit day, 2024-05-06, this birthday has already passed in the year, which makes
        // 44 full years.
        pd.csrq = QDateTime(QDate(1980, 3, 1), QTime(0, 0));
        pd.lxdz_txdz = QStringLiteral("屯溪路 3 号");
        pd.Professional = QStringLiteral("教师");
        pd.lxdh = QStringLiteral("13900002222");
        pd.bm1 = QStringLiteral("B-1");
        pd.bm2 = QStringLiteral("B-2");
        return pd;
    }
};

} // namespace

// Two records cover the ways a reading can look: measured, zero, -1 and NULL. Zero is a value and
// prints with its unit, while -1 and NULL both leave the place empty, unit included. The same
// frame prints both records, so a value left over from the first would show in the second, as the
// 80 of 舒张压 would where the second has NULL.
TEST_F(DocumentPrint, AVisitRecordPrintsItsValuesAndItsVitalSignsAsMeasured)
{
    const qint64 patient = addPatient(QStringLiteral("李秀英"));
    // The lambda changes only the fields under test. The rest come from visitRecord, among them
    // the visit time 2024-05-06 10:30 and the onset 2024-05-04 08:00 expected below.
    const qint64 first = visitRecord(patient, [](_MenZhenRiZhiRec &r) {
        r.MENZHENLEIXING = QStringLiteral("  急诊 ");
        r.ZHUSHU = QStringLiteral("  咳嗽三天\r\n");
        // Blanks and line breaks sit at the start, inside and at the end, because this text is
        // treated differently from the short ones above, which lose the blanks at both ends.
        r.BINGSHI = QStringLiteral("  既往体健\r\n无手术史\r\n\r\n  ");
        r.TIWEN = 37.2;
        r.XUEYA1 = 120;
        r.XUEYA2 = 80.4;
        r.XUETANG = -1;
        r.FABINGSHIJIAN = QDateTime(); // the doctor did not note the onset
    });
    // Never recorded at all: NULL.
    exec(QStringLiteral("UPDATE G_MR_A1 SET TIZHONG = NULL WHERE MENZHENJILUSN = %1").arg(first));
    const qint64 second = visitRecord(patient, [](_MenZhenRiZhiRec &r) {
        r.TIWEN = 36.85;
        r.XUEYA1 = -1;
        // The double nearest to 5.55 lies slightly below it, so cutting it straight to one digit
        // would give 5.5. The expected 5.6 asks for rounding by the decimal value.
        r.XUETANG = 5.55;
        r.TIZHONG = 0;
    });
    // Puts NULL next to the -1 of XUEYA1 in the same record, so both forms of a missing pressure
    // are printed side by side.
    exec(QStringLiteral("UPDATE G_MR_A1 SET XUEYA2 = NULL WHERE MENZHENJILUSN = %1").arg(second));

    // One list serves both records; the loop below picks the entries of the record just printed.
    // Pressures are rounded to whole numbers (80.4 to 80), temperature, sugar and weight to one
    // decimal (36.85 to 36.9).
    const struct {
        qint64 record;
        const char *alias;
        const char *printed;
    } cases[] = {
        {first, "体温", "37.2 C"},       {first, "收缩压", "120"},     {first, "舒张压", "80"},
        {first, "血糖", ""},             {first, "体重", ""},          {first, "发病时间", ""},
        {first, "门诊类型", "急诊"},     {first, "主诉", "咳嗽三天"},  {first, "门诊时间", "2024-05-06 10:30"},
        {second, "体温", "36.9 C"},      {second, "收缩压", ""},       {second, "舒张压", ""},
        {second, "血糖", "5.6 mmol/L"},  {second, "体重", "0.0 Kg"},   {second, "发病时间", "2024-05-04 08:00:00"},
    };
    TFrame_PRN_MenZhenRiZhi frame;
    // The contract's template prints fields under their aliases, which is what lets the cases name
    // a value by alias.
    useContractTemplate(frame.Contract());
    const TPatientData pd = visitPatient();
    for (qint64 record : {first, second}) {
        ASSERT_TRUE(frame.DaYinMenZhenRiZhi(&usd, record, pd));
        const TPrintedValues v = printedValues();
        for (const auto &c : cases) {
            if (c.record == record) {
                EXPECT_EQ(v.A.value(QString::fromUtf8(c.alias)), QString::fromUtf8(c.printed))
                    << c.alias << " of record " << record;
            }
        }
        EXPECT_EQ(v.A.value(QStringLiteral("病人姓名")), QStringLiteral("李秀英"));
        EXPECT_EQ(v.A.value(QStringLiteral("病人编号")), QStringLiteral("4711")) << "the visit's patient as given";
        // The expected age comes from the same conversion with the visit's date, not today's, so
        // the test does not change its result as years go by.
        EXPECT_EQ(v.A.value(QStringLiteral("病人年龄")),
                  TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(1980, 3, 1), QDate(2024, 5, 6)))
            << "the age at the visit";
        EXPECT_EQ(v.A.value(QStringLiteral("医生姓名")), usd.UserName);
        EXPECT_EQ(v.A.value(QStringLiteral("门诊登记号")), QString::number(record));
        // None of the dates stored or passed here lies in 1899; that year on paper would point to
        // an empty date printed as if it were one.
        EXPECT_FALSE(printedText().contains(QStringLiteral("1899")));
    }
    // The history keeps its indentation and paragraph; only its end is cut.
    ASSERT_TRUE(frame.DaYinMenZhenRiZhi(&usd, first, pd));
    // The first record was printed again because the frame's table held the second. The exact
    // blanks and the \r\n are compared in the table; in the page text, checked next, the break
    // reads as a bare \n.
    EXPECT_EQ(frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("BingShi"))).toString(),
              QStringLiteral("  既往体健\r\n无手术史"));
    EXPECT_TRUE(printedText().contains(QStringLiteral("既往体健\n无手术史")));
    EXPECT_TRUE(errors.isEmpty());
}

// Start and end marks around each text show that it is whole and in its place; counting a pair of
// characters that closes each full line shows that nothing in between was lost at a page break.
TEST_F(DocumentPrint, SevenLongRecordTextsSpanPagesWholeAndInOrder)
{
    const qint64 patient = addPatient(QStringLiteral("王五"));
    // Each text: a start mark, 2000 characters in lines of 50, an end mark.
    auto longText = [](int n) {
        // The start mark has 5 characters and the body 29, so a pass adds 30 with its line break:
        // 66 passes reach 1985. The last pass has room for 5 characters and a break, giving 1991,
        // and the end mark makes 1996.
        QString t = QStringLiteral("【段%1始】").arg(n);
        const QString body = QStringLiteral("患者自述症状反复发作伴有乏力纳差夜寐欠安二便调舌淡苔白脉细");
        while (t.size() < 1990) {
            t += body.left(std::min<int>(50, 1990 - int(t.size())));
            t += QLatin1Char('\n');
        }
        return t + QStringLiteral("【段%1终】").arg(n);
    };
    const qint64 record = visitRecord(patient, [&](_MenZhenRiZhiRec &r) {
        // Numbered in the order the built-in template prints the texts, which is not the order of
        // the alias list: there 门诊处理 comes before 辩证分析, here it is number 6 after number 5. Moving
        // a section in the template means renumbering here.
        r.BINGSHI = longText(1);
        r.TIGEJIANCHA = longText(2);
        r.FUZHUJIANCHA = longText(3);
        r.MENZHENZHENDUAN = longText(4);
        r.BIANZHENGFENXI = longText(5);
        r.MENZHENCHULI = longText(6);
        r.MENZHENYIZHU = longText(7);
    });
    TPrintFrame::SetTemplateChooser(nullptr); // the clinic's built-in template
    TFrame_PRN_MenZhenRiZhi frame;
    ASSERT_TRUE(frame.DaYinMenZhenRiZhi(&usd, record, visitPatient()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // A lower bound only: seven texts of 67 lines make 469 lines before any wrapping.
    EXPECT_GE(PdfPageCount(capturePath()), 4);
    const QString text = PdfText(capturePath());
    int at = 0;
    for (int n = 1; n <= 7; ++n)
        for (const QString &mark : {QStringLiteral("【段%1始】").arg(n), QStringLiteral("【段%1终】").arg(n)}) {
            // The search starts at the previous mark, so a mark printed too early is not found.
            // When one is missing the position stays, and the later marks are still checked.
            const int found = int(text.indexOf(mark, at));
            EXPECT_GE(found, 0) << mark.toStdString() << " printed after the marks before it";
            if (found >= 0)
                at = found;
        }
    // Every line of every text is on paper.
    qsizetype lines = 0;
    // The pair closes each full line and is absent from the shortened last one: 66 per text, 462
    // in all. The count holds only while the template does not wrap between these two characters.
    for (int n = 1; n <= 7; ++n)
        lines += longText(n).count(QStringLiteral("脉细"));
    EXPECT_EQ(text.count(QStringLiteral("脉细")), lines);
}

// The picture is checked in both places it passes through: as PNG bytes in the frame's table and
// as a single image on the page.
TEST_F(DocumentPrint, APicturePrintsOnceUnderItsTrimmedTitleAndNoPictureIsNoPrint)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    TFrame_PRN_TuPianDaYin frame;
    QImage picture(60, 40, QImage::Format_RGB32);
    // A QImage made from a size has uninitialised pixels, so it is filled before use.
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(frame.DaYinTuPian(&usd, QStringLiteral("  不良反应报告  "), QStringLiteral(" 报告人:张医生\n"), &picture));
    EXPECT_EQ(PdfImageCount(capturePath()), 1);
    EXPECT_EQ(frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("BiaoTi"))).toString(),
              QStringLiteral("不良反应报告"));
    EXPECT_EQ(frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("LuoKuan"))).toString(),
              QStringLiteral("报告人:张医生"));
    const QByteArray stored = frame.FR_MT_A.Value(0, frame.FR_MT_A.FieldIndex(QStringLiteral("TuPian"))).toByteArray();
    // The hex escape ends before the P, which is no hex digit, so the literal is the byte 0x89
    // followed by PNG, the start of the PNG signature.
    EXPECT_TRUE(stored.startsWith("\x89PNG")) << "the picture as PNG";
    EXPECT_TRUE(printedText().contains(QStringLiteral("不良反应报告")));

    // Removes the first print's file, so that printed() below speaks only of the two refused
    // calls.
    QFile::remove(capturePath());
    // The chooser was taken away at the top of this test. A template is set again, as a count of
    // zero calls would otherwise say nothing about the frame.
    useContractTemplate(frame.Contract());
    EXPECT_FALSE(frame.DaYinTuPian(&usd, QStringLiteral("x"), QString(), nullptr));
    // A default-constructed QImage is a null image: the pointer is valid but there is nothing to
    // print, and it has to be refused like the null pointer.
    const QImage none;
    EXPECT_FALSE(frame.DaYinTuPian(&usd, QStringLiteral("x"), QString(), &none));
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_FALSE(printed());
}

// The first certificate has an archive to draw on, the second does not. The second must still
// print, with the archive's fields empty and the certificate's own fields filled.
TEST_F(DocumentPrint, ACertificateCarriesItsPatientWriterAndServicePictureOrPrintsThemEmpty)
{
    const qint64 patient = addPatient(QStringLiteral("赵六"), QDate(1990, 7, 8));
    exec(QStringLiteral("UPDATE G_JCXXB SET AAC002 = '340102199007080011', WORKPLACE = ' 黄山中学 ' WHERE AAC001 = %1")
             .arg(patient));
    _YiXueWenShuRec rec;
    rec.BINGRENSN = patient;
    rec.SHUXIEZHESN = usd.UserSN;
    rec.WENSHUBIAOTI = QStringLiteral("病假证明");
    rec.BINGQING = QStringLiteral("急性上呼吸道感染");
    rec.ZHENDUANJICHULI = QStringLiteral("建议休息三天");
    rec.BEIZHUXINXI = QStringLiteral("无");
    const qint64 withPatient = dm().YiXueWenShu_ZengJia(&usd, rec);
    ASSERT_GT(withPatient, 0);
    rec.BINGRENSN = 987654; // an archive that is gone
    const qint64 withoutPatient = dm().YiXueWenShu_ZengJia(&usd, rec);
    ASSERT_GT(withoutPatient, 0);

    TFrame_PRN_YiXueZhengMingWenShu frame;
    // Adds an image box for the service picture just before the closing tag of the contract's
    // template, so that PdfImageCount can tell whether the picture was printed.
    const QString pictureAndValues = ContractTemplate(frame.Contract()).replace(
        QStringLiteral("</report>"),
        QStringLiteral("<summary height=\"22\"><image x=\"0\" y=\"0\" width=\"20\" height=\"20\" "
                       "field=\"F_A.机构咨询服务二维码图片\"/></summary></report>"));
    useTemplate(pictureAndValues);
    ASSERT_TRUE(frame.DaYinWenShu(&usd, withPatient));
    TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("姓名")), QStringLiteral("赵六"));
    EXPECT_EQ(v.A.value(QStringLiteral("身份证号码")), QStringLiteral("340102199007080011"));
    EXPECT_EQ(v.A.value(QStringLiteral("出生日期")), QStringLiteral("1990-07-08"));
    EXPECT_EQ(v.A.value(QStringLiteral("工作单位")), QStringLiteral("黄山中学"));
    EXPECT_EQ(v.A.value(QStringLiteral("书写者名称")), usd.UserName);
    EXPECT_EQ(v.A.value(QStringLiteral("文书编号")), QString::number(withPatient));
    EXPECT_EQ(v.A.value(QStringLiteral("文书标题")), QStringLiteral("病假证明"));
    EXPECT_EQ(PdfImageCount(capturePath()), 0) << "no service picture stored";

    // Stored between the two prints of one frame, so the second print has to pick up a picture
    // that was absent at the first.
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::FuWu, PngBytes(Qt::red)));
    // A second picture of another kind: the count of 1 below shows that it does not find its way
    // onto the certificate.
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::WeiXin, PngBytes(Qt::blue)));
    ASSERT_TRUE(frame.DaYinWenShu(&usd, withoutPatient));
    v = printedValues();
    EXPECT_EQ(PdfImageCount(capturePath()), 1);
    for (const char *alias : {"姓名", "性别", "身份证号码", "出生日期", "通讯地址", "联系电话", "工作单位"})
        EXPECT_EQ(v.A.value(QString::fromUtf8(alias)), QString()) << alias;
    // The number is kept in the certificate itself, so it prints although no archive answers to
    // it.
    EXPECT_EQ(v.A.value(QStringLiteral("人员ID")), QStringLiteral("987654"));
    EXPECT_EQ(v.A.value(QStringLiteral("基本病情")), QStringLiteral("急性上呼吸道感染"));
    EXPECT_TRUE(errors.isEmpty());
}

// The number is prefix, priority and sequence joined, as K, A and 7 give KA7. A slip with a
// department takes that department's prefix and does not fall back to the doctor's: an empty
// prefix gives A7, a NULL one leaves the whole number empty. With a department of 0 or below the
// doctor's prefix counts, and with neither of them the number is empty.
TEST_F(DocumentPrint, ASlipsNumberIsItsDepartmentsOrElseItsDoctorsPrefixWithPriorityAndSequence)
{
    const qint64 patient = addPatient(QStringLiteral("孙七"));
    const qint64 deptK = department(QStringLiteral("K")), deptNull = department(QVariant()),
                 deptEmpty = department(QStringLiteral(""));
    // The doctor belongs to department K but has the prefix D. DB12 for a slip without department
    // thus shows that the slip's own department decides, not the doctor's.
    const qint64 docD = doctor(QStringLiteral("周医生"), deptK, QStringLiteral("D"), QStringLiteral("3号诊室"));
    const qint64 docNull = doctor(QStringLiteral("吴医生"), deptK, QVariant());
    const struct {
        const char *what;
        qint64 dept;
        qint64 doc;
        const char *priority;
        int sequence;
        const char *number;
        const char *doctorName;
    } cases[] = {
        {"department K, doctor D", deptK, docD, "A", 7, "KA7", "周医生"},
        {"doctor only", 0, docD, "B", 12, "DB12", "周医生"},
        {"no department, negative id", -1, docD, "C", 3, "DC3", "周医生"},
        {"department prefix NULL", deptNull, docD, "A", 7, "", "周医生"},
        {"department prefix empty", deptEmpty, docD, "A", 7, "A7", "周医生"},
        {"doctor's prefix NULL", 0, docNull, "A", 1, "", "吴医生"},
        {"no doctor, no department", 0, 0, "A", 5, "", ""},
    };
    TFrame_PRN_GuaHaoDan frame;
    useContractTemplate(frame.Contract());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = slip(patient, c.dept, c.doc, QString::fromLatin1(c.priority), c.sequence);
        ASSERT_TRUE(frame.DaYinGuaHaoDan(&usd, id));
        const TPrintedValues v = printedValues();
        // Fatal, since the lines below index the first row of F_B.
        ASSERT_EQ(v.B.size(), 1);
        EXPECT_EQ(v.B[0].value(QStringLiteral("挂号单统一号码")), QString::fromLatin1(c.number));
        EXPECT_EQ(v.B[0].value(QStringLiteral("医生名称")), QString::fromUtf8(c.doctorName));
        EXPECT_EQ(v.B[0].value(QStringLiteral("单据号")), QString::number(id));
    }
    const qint64 id = slip(patient, deptK, docD, QStringLiteral("A"), 9);
    ASSERT_TRUE(frame.DaYinGuaHaoDan(&usd, id));
    // value(0) gives an empty map when no row was printed, so the expectations fail instead of
    // reading out of range.
    const QMap<QString, QString> b = printedValues().B.value(0);
    EXPECT_EQ(b.value(QStringLiteral("姓名")), QStringLiteral("孙七"));
    EXPECT_EQ(b.value(QStringLiteral("诊断室")), QStringLiteral("3号诊室"));
    EXPECT_EQ(b.value(QStringLiteral("挂号费金额")), QStringLiteral("12.50"));
    EXPECT_EQ(b.value(QStringLiteral("预约备注")), QStringLiteral("复诊"));
    EXPECT_EQ(b.value(QStringLiteral("预约时间")), QStringLiteral("2024-05-06"));
    EXPECT_EQ(b.value(QStringLiteral("时间段")), QStringLiteral("上午"));
    EXPECT_EQ(b.value(QStringLiteral("打印次数")), QStringLiteral("2"));
    EXPECT_EQ(b.value(QStringLiteral("科室名称")), QStringLiteral("内科%1").arg(deptK));

    // A slip whose patient archive is gone prints without name and codes.
    const qint64 orphan = slip(123456, deptK, docD, QStringLiteral("A"), 10);
    ASSERT_TRUE(frame.DaYinGuaHaoDan(&usd, orphan));
    EXPECT_EQ(printedValues().B.value(0).value(QStringLiteral("姓名")), QString());
    EXPECT_TRUE(errors.isEmpty());
}

// The built-in template of the visit record prints the onset time that its
// alias names in the templates' own spelling.
TEST_F(DocumentPrint, TheBuiltInTemplatesPrintTheseDocuments)
{
    // Without a chooser the frames print on their built-in templates, so values are sought in the
    // page text and not by alias.
    TPrintFrame::SetTemplateChooser(nullptr);
    const qint64 patient = addPatient(QStringLiteral("郑八"));
    const qint64 record = visitRecord(patient);
    TFrame_PRN_MenZhenRiZhi visit;
    ASSERT_TRUE(visit.DaYinMenZhenRiZhi(&usd, record, TPatientData()));
    // The onset is two days before the visit, so this date cannot come from the visit time.
    EXPECT_TRUE(printedText().contains(QStringLiteral("2024-05-04")));

    _YiXueWenShuRec rec;
    rec.BINGRENSN = patient;
    rec.SHUXIEZHESN = usd.UserSN;
    rec.WENSHUBIAOTI = QStringLiteral("诊断证明");
    TFrame_PRN_YiXueZhengMingWenShu certificate;
    ASSERT_TRUE(certificate.DaYinWenShu(&usd, dm().YiXueWenShu_ZengJia(&usd, rec)));
    EXPECT_TRUE(printedText().contains(QStringLiteral("诊断证明")));

    TFrame_PRN_GuaHaoDan slipFrame;
    const qint64 dept = department(QStringLiteral("N"));
    ASSERT_TRUE(slipFrame.DaYinGuaHaoDan(&usd, slip(patient, dept, 1, QStringLiteral("A"), 3)));
    EXPECT_TRUE(printedText().contains(QStringLiteral("NA3")));
    EXPECT_TRUE(printedText().contains(QStringLiteral("2024-05-06")));
    EXPECT_FALSE(printedText().contains(QStringLiteral("HH:mm"))) << "the day a slip is for has no time";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A value longer than its box on the built-in templates goes on to the next
// line: the address on a certificate or a record is never cut short.
TEST_F(DocumentPrint, TheBuiltInTemplatesCutNoLongValueOfTheHeader)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    TPatientData pd;
    // The long values close with a tail of their own, such as 末址 or 末单位, so finding the tail on
    // paper proves that the end of the value was printed.
    pd.aac003 = QStringLiteral("欧阳明");
    pd.xb = _dbFieldValue_SEX_Male;
    pd.aac002 = QStringLiteral("34100219850402456X");
    pd.lxdz_txdz = QStringLiteral("黄山市屯溪区黎阳镇黎阳路十二号三栋二单元五零一室末址");
    pd.WorkPlace = QStringLiteral("黄山市屯溪区人民政府办公室综合科末单位");
    pd.Professional = QStringLiteral("工程技术人员末职业");
    const qint64 patient = dm().RenYuan_ZengJiaDangAn(pd, &usd);
    ASSERT_GT(patient, 0);

    TFrame_PRN_MenZhenRiZhi visit;
    ASSERT_TRUE(visit.DaYinMenZhenRiZhi(&usd, visitRecord(patient), dm().RenYuan_DuQuDangAn(patient, &usd)));
    // A wrapped value may break at any character, so line breaks and blanks are dropped before the
    // search; otherwise a tail split over two lines would look cut off.
    QString text = printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("五零一室末址"))) << text.toStdString();
    // Wrapping must not be bought by printing over the neighbours: the extra lines need room of
    // their own.
    EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty()) << "visit record: " << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();

    _YiXueWenShuRec rec;
    rec.BINGRENSN = patient;
    rec.SHUXIEZHESN = usd.UserSN;
    rec.WENSHUBIAOTI = QStringLiteral("关于患者近期病情及休息建议的诊断证明书末标题");
    TFrame_PRN_YiXueZhengMingWenShu certificate;
    ASSERT_TRUE(certificate.DaYinWenShu(&usd, dm().YiXueWenShu_ZengJia(&usd, rec)));
    text = printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    for (const char *end : {"五零一室末址", "综合科末单位", "诊断证明书末标题"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(end))) << end << ": " << text.toStdString();
    EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty()) << "certificate: " << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A document that is not on file (a number never given, 0, a negative one,
// one moved to the history) is no print: no template is asked for and
// nothing reaches the printer.
TEST_F(DocumentPrint, ADocumentNotOnFileIsFalseWithoutChooserOrOutput)
{
    const qint64 patient = addPatient(QStringLiteral("钱九"));
    // Stored and then deleted through the data module, so the key is one that was once valid,
    // unlike the three invented ones below.
    const qint64 deleted = visitRecord(patient);
    ASSERT_TRUE(dm().MenZhenRiZhi_ShanChu(&usd, deleted, QStringLiteral("写错了")));
    _YiXueWenShuRec rec;
    rec.BINGRENSN = patient;
    rec.SHUXIEZHESN = usd.UserSN;
    rec.WENSHUBIAOTI = QStringLiteral("证明");
    const qint64 revokedCertificate = dm().YiXueWenShu_ZengJia(&usd, rec);
    ASSERT_TRUE(dm().YiXueWenShu_ShanChu(&usd, revokedCertificate));
    // The slip goes into G_GUAHAO_A2 instead of the helper's default table, so it exists under its
    // number but not where the frame may print it from.
    const qint64 received = slip(patient, 0, 1, QStringLiteral("A"), 1, QStringLiteral("G_GUAHAO_A2"));

    TFrame_PRN_MenZhenRiZhi visit;
    TFrame_PRN_YiXueZhengMingWenShu certificate;
    TFrame_PRN_GuaHaoDan slipFrame;
    useContractTemplate(visit.Contract());
    for (qint64 key : {qint64(0), qint64(-3), qint64(987654)}) {
        EXPECT_FALSE(visit.DaYinMenZhenRiZhi(&usd, key, TPatientData())) << key;
        EXPECT_FALSE(certificate.DaYinWenShu(&usd, key)) << key;
        EXPECT_FALSE(slipFrame.DaYinGuaHaoDan(&usd, key)) << key;
    }
    EXPECT_FALSE(visit.DaYinMenZhenRiZhi(&usd, deleted, TPatientData()));
    EXPECT_FALSE(certificate.DaYinWenShu(&usd, revokedCertificate));
    EXPECT_FALSE(slipFrame.DaYinGuaHaoDan(&usd, received)) << "a slip a doctor has received";
    // Checked once at the end, so it covers all twelve refused calls: three keys for three frames,
    // and the three documents that were moved away.
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(errors.isEmpty());
}
