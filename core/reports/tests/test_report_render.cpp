// Templates rendered to PDF and read back with poppler: what the clinic sees
// on paper is what these tests read.
#include "ReportTestKit.h"

#include "UFRDataModule.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UReportRender.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Builds one text element with its box in millimetres. The content goes in unescaped, so a caller
// writes &lt; for a literal "<". The last two values are filled in by one arg call, so a %1 inside
// extra or content is not taken for a placeholder.
QString text(double x, double y, double w, double h, const QString &content, const QString &extra = QString())
{
    return QStringLiteral("<text x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5>%6</text>")
        .arg(x).arg(y).arg(w).arg(h).arg(extra, content);
}

// A stock document: a header record and its lines.
class StockDocument : public ReportTest
{
protected:
    void SetUp() override
    {
        A.CreateDataSet({{QStringLiteral("JIGOUMINGCHENG"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("RUKUSHIJIAN"), TReportFieldKind::DateTime, 0, QStringLiteral("yyyy-MM-dd")},
                         {QStringLiteral("RUKUZONGJINE"), TReportFieldKind::Currency, 0, QStringLiteral("#0.00")},
                         {QStringLiteral("GONGHUOSHANG"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("SHIFOUJIYAO"), TReportFieldKind::Boolean, 0, {}},
                         {QStringLiteral("TUPIAN"), TReportFieldKind::Blob, 0, {}}});
        // The supplier and the picture get no value in this record; tests rely on both being NULL
        // until they set them.
        A.Append();
        A.SetValue(QStringLiteral("JIGOUMINGCHENG"), QStringLiteral("Corlan综合门诊"));
        A.SetValue(QStringLiteral("RUKUSHIJIAN"), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        A.SetValue(QStringLiteral("RUKUZONGJINE"), 1234.5);
        A.SetValue(QStringLiteral("SHIFOUJIYAO"), true);
        // The alias line for 基药 spells its field in mixed case while the table has it in capitals,
        // so the tests that print 基药 also need field names to match regardless of case.
        bind(F_A, A, {QStringLiteral("JIGOUMINGCHENG=机构名称"), QStringLiteral("RUKUSHIJIAN=进货时间"),
                      QStringLiteral("RUKUZONGJINE=进货总金额"), QStringLiteral("GONGHUOSHANG=供货商名称"),
                      QStringLiteral("ShiFouJiYao=基药"), QStringLiteral("TUPIAN=图片")});
        B.CreateDataSet({{QStringLiteral("MC"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("SL"), TReportFieldKind::Decimal, 0, {}},
                         {QStringLiteral("JE"), TReportFieldKind::Currency, 0, QStringLiteral("#0.00")}});
        bind(F_B, B, {QStringLiteral("MC=名称"), QStringLiteral("SL=数量"), QStringLiteral("JE=金额")});
    }
    // Appends numbered lines to B. Quantities cycle through 1.5, 2.5 up to 6.5 and then 0.5, and
    // amounts rise by 0.1. As a double, 0.1 * 3 is slightly more than 0.3, so the amounts also
    // exercise the step from double to money.
    void addLines(int count)
    {
        for (int i = 1; i <= count; ++i) {
            B.Append();
            B.SetValue(QStringLiteral("MC"), QStringLiteral("阿莫西林胶囊%1").arg(i));
            B.SetValue(QStringLiteral("SL"), i % 7 + 0.5);
            B.SetValue(QStringLiteral("JE"), 0.1 * i);
        }
    }
    // One dataset band with a header, a 6 mm row per record and a footer with two sums. Passing an
    // empty string for headerAttrs drops the repeat attribute, which is how the test of the header
    // that does not repeat gets its template.
    QString lineTable(const QString &headerAttrs = QStringLiteral("repeat=\"yes\""))
    {
        return QStringLiteral("<dataset name=\"F_B\"><header height=\"8\" %1>%2</header>"
                              "<data height=\"6\">%3%4%5</data>"
                              "<footer height=\"8\">%6</footer></dataset>")
            .arg(headerAttrs,
                 text(0, 1, 190, 6, QStringLiteral("序号 名称 数量 金额表头"), QStringLiteral("border=\"bottom\"")),
                 text(0, 0, 15, 6, QStringLiteral("[LINE]"), QStringLiteral("align=\"right\"")),
                 text(20, 0, 100, 6, QStringLiteral("[F_B.名称]")),
                 text(130, 0, 60, 6, QStringLiteral("金额[F_B.金额]"), QStringLiteral("align=\"right\"")),
                 text(0, 1, 190, 6, QStringLiteral("合计 [SUM(F_B.金额)] 元 共[SUM(F_B.数量)|#0.0]件")));
    }

    // A template printed through a report module as a print frame prints
    // it, F_A and (unless left unbound) F_B bound, into printedPdf().
    struct ModulePrint {
        // The value ShowOrPrintReport returned. It is kept apart from the messages because a print
        // can succeed and still show one, as it does for a total that cannot be worked out.
        bool result = false;
        QStringList shown; // the messages the print showed
        bool prepared = false;
    };
    // Uses a module of its own, so the fixture's report stays untouched; only the tables and the
    // alias lists are shared. With bindB false, F_B has no table at all, which is a different case
    // from a bound table without rows.
    ModulePrint printThroughModule(const QString &xml, bool bindB = true)
    {
        ModulePrint out;
        TFRDataModule module;
        module.F_A.SetDataSet(&A);
        module.F_A.FieldAliases = F_A.FieldAliases;
        if (bindB) {
            module.F_B.SetDataSet(&B);
            module.F_B.FieldAliases = F_B.FieldAliases;
        }
        // The responder and the capture file are static settings that outlive the module. Both are
        // reset below, since the responder refers to the local out and a capture left on would
        // catch the prints of later tests.
        TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &msg) { out.shown << msg; return mrOk; });
        TReport::SetPrintCaptureFile(printedPdf());
        QByteArray bytes = xml.toUtf8();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        out.result = module.ShowOrPrintReport(stream, QString(), false, false);
        TReport::SetPrintCaptureFile(QString());
        TjzqFunPack::SetDialogResponder(nullptr);
        // Has to be read before the return, because the prepared pages go away with the module.
        out.prepared = !module.frxReport1.PreparedPages().IsEmpty();
        return out;
    }
    QString printedPdf() const { return path(QStringLiteral("printed.pdf")); }
};

} // namespace

TEST_F(StockDocument, ChineseTextFormatsAndNullPrintAsTheClinicExpects)
{
    // The date, the amount and the yes/no field are there to tell two sources of format apart: the
    // field's own display format, and the format written after "|" in the template, which wins
    // when present.
    prepare(ReportXml(QStringLiteral("<title height=\"60\">%1%2%3%4%5%6</title>")
                          .arg(text(0, 0, 190, 10, QStringLiteral("[F_A.机构名称]进货入库单"), QStringLiteral("font-size=\"16\" align=\"center\"")),
                               text(0, 12, 190, 6, QStringLiteral("日期:[F_A.进货时间]")),
                               text(0, 19, 190, 6, QStringLiteral("入库于[F_A.进货时间|yyyy年M月d日 HH:mm]")),
                               text(0, 26, 190, 6, QStringLiteral("总额:[F_A.进货总金额|#,##0.00]元")),
                               text(0, 33, 190, 6, QStringLiteral("供货商&lt;[F_A.供货商名称]&gt;结束")),
                               text(0, 40, 190, 6, QStringLiteral("基药:[F_A.基药] / [F_A.基药|Y;N]")))));
    const QString pdf = exportPdf();
    const QString t = PdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Corlan综合门诊进货入库单"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("日期:2024-03-05"))) << "the field's display format";
    EXPECT_TRUE(t.contains(QStringLiteral("入库于2024年3月5日 14:30"))) << "the template's own format";
    EXPECT_TRUE(t.contains(QStringLiteral("总额:1,234.50元")));
    EXPECT_TRUE(t.contains(QStringLiteral("供货商<>结束"))) << "NULL prints as nothing";
    EXPECT_TRUE(t.contains(QStringLiteral("基药:是 / Y")));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    // pdffonts lists the fonts a PDF uses. Text turned into a picture or into outlines would leave
    // no such entry, even if the page looked right.
    const QString info = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("WenQuanYi"))) << "the text is text in the clinic's font: " << info.toStdString();
}

TEST_F(StockDocument, LinesAreNumberedSummedAndTheirHeaderRepeatsOnEveryPage)
{
    // A4 leaves 277 mm between the margins. With 8 mm each for the header and the page footer,
    // about 43 rows of 6 mm fit on a page, so 120 rows need three pages.
    addLines(120);
    prepare(ReportXml(lineTable() + QStringLiteral("<page-footer height=\"8\">%1</page-footer>")
                                        .arg(text(0, 1, 190, 6, QStringLiteral("第[PAGE]页 共[PAGES]页"), QStringLiteral("align=\"center\"")))));
    const QString pdf = exportPdf();
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    // Reads one page at a time, so a heading or page number that is missing on one page cannot be
    // covered by another. The total in [PAGES] must agree with the count pdfinfo reports from
    // outside.
    for (int p = 1; p <= pages; ++p) {
        const QString t = PdfText(pdf, p, p);
        EXPECT_TRUE(t.contains(QStringLiteral("金额表头"))) << "page " << p;
        EXPECT_TRUE(t.contains(QStringLiteral("第%1页 共%2页").arg(p).arg(pages))) << t.toStdString();
    }
    const QString all = PdfText(pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("阿莫西林胶囊120")));
    // The word boundary keeps a longer number that ends in 120 from passing as the line number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b120\\s+阿莫西林胶囊120")).match(all).hasMatch()) << "line number of the last row";
    // 0.1 + 0.2 + ... + 12.0 in exact money arithmetic, and quantities
    EXPECT_TRUE(all.contains(QStringLiteral("合计 726.00 元"))) << all.right(300).toStdString();
    double quantity = 0;
    for (int i = 1; i <= 120; ++i)
        quantity += i % 7 + 0.5;
    EXPECT_TRUE(all.contains(QStringLiteral("共%1件").arg(quantity, 0, 'f', 1)));
    EXPECT_EQ(all.count(QStringLiteral("合计")), 1) << "the footer prints once, after the last line";
}

TEST_F(StockDocument, AHeaderWithoutRepeatPrintsOnlyOnTheFirstPage)
{
    addLines(120);
    // The empty attribute string leaves repeat out; rows, columns and footer are the same as in
    // the test above, so the missing heading on page 2 can only come from that attribute.
    prepare(ReportXml(lineTable(QString())));
    const QString pdf = exportPdf();
    ASSERT_GE(PdfPageCount(pdf), 2);
    EXPECT_TRUE(PdfText(pdf, 1, 1).contains(QStringLiteral("金额表头")));
    EXPECT_FALSE(PdfText(pdf, 2, 2).contains(QStringLiteral("金额表头")));
}

TEST_F(StockDocument, ALongTextStretchesAndContinuesOnTheNextPages)
{
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("第%1段病史记录：患者自述头痛三天，伴有低热，无呕吐。").arg(i);
    // Replaces the fields SetUp gave A, so the aliases have to be set again below; F_A stays bound
    // to the same table object. The 150 paragraphs come to about 4,200 characters, within the
    // field size of 8000.
    A.CreateDataSet({{QStringLiteral("BINGSHI"), TReportFieldKind::String, 8000, {}}});
    A.Append();
    A.SetValue(QStringLiteral("BINGSHI"), paragraphs.join(QLatin1Char('\n')));
    F_A.FieldAliases = {QStringLiteral("BINGSHI=病史")};
    // The band is declared 30 mm high and the stretching text 10 mm, far too little for 150
    // paragraphs, so both have to grow past the page end. The summary band behind them shows where
    // the text is taken to end.
    prepare(ReportXml(QStringLiteral("<dataset name=\"F_A\"><data height=\"30\">%1%2</data></dataset>"
                                     "<summary height=\"10\">%3</summary>")
                          .arg(text(0, 0, 190, 8, QStringLiteral("病史:")),
                               text(0, 10, 190, 10, QStringLiteral("[F_A.病史]"), QStringLiteral("stretch=\"yes\" border=\"all\"")),
                               text(0, 0, 190, 8, QStringLiteral("医生签名:")))));
    const QString pdf = exportPdf();
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    // The first page must hold the start and not the end, which proves that the text was split and
    // not squeezed onto one page or clipped there.
    const QString first = PdfText(pdf, 1, 1), last = PdfText(pdf, pages, pages);
    EXPECT_TRUE(first.contains(QStringLiteral("第1段病史记录")));
    EXPECT_FALSE(first.contains(QStringLiteral("第150段")));
    EXPECT_TRUE(last.contains(QStringLiteral("第150段病史记录")));
    EXPECT_TRUE(last.contains(QStringLiteral("医生签名:"))) << "what follows the long text comes after its end";
    // no paragraph is lost or doubled at a page break
    const QString all = PdfText(pdf);
    // 第 directly before the number and 段 directly after it keep paragraph 1 from being counted
    // inside 11 or 101.
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(all.count(QStringLiteral("第%1段病史记录").arg(i)), 1) << i;
}

TEST_F(StockDocument, PicturesFromTheTemplateAndFromAFieldAreDrawn)
{
    // Writes to row 0, the record SetUp appended, and so turns the NULL picture into a red one.
    // The blue picture needs no field: its PNG stands as base64 inside the image element.
    A.SetValue(0, QStringLiteral("TUPIAN"), PngBytes(Qt::red));
    const QString inlinePng = QString::fromLatin1(PngBytes(Qt::blue).toBase64());
    prepare(ReportXml(QStringLiteral("<title height=\"40\"><image x=\"0\" y=\"0\" width=\"30\" height=\"30\" field=\"F_A.图片\"/>"
                                     "<image x=\"40\" y=\"0\" width=\"30\" height=\"30\">%1</image></title>").arg(inlinePng)));
    EXPECT_EQ(PdfImageCount(exportPdf()), 2);
    // a NULL picture draws nothing and is no error
    A.SetValue(0, QStringLiteral("TUPIAN"), QVariant());
    // Prepares again without loading, so the same template must read the field afresh. The one
    // picture left is the inline one, which shows that the NULL field does not take its neighbour
    // along.
    report.PrepareReport();
    EXPECT_EQ(PdfImageCount(exportPdf(QStringLiteral("null.pdf"))), 1);
}

TEST_F(StockDocument, JpegGivesOnePictureAPageAndRtfKeepsTheText)
{
    addLines(120);
    prepare(ReportXml(lineTable()));
    // The expected number of pictures comes from the prepared pages and not from a fixed figure,
    // so a small change in row height does not break the test.
    const int pages = report.PreparedPages().Pages.size();
    ASSERT_GE(pages, 3);
    // The given name is only a pattern when there are several pages: Export returns the files it
    // wrote, in page order, and the second is called stock_2.jpg.
    const QStringList jpegs = report.Export(TReportExportKind::Jpeg, path(QStringLiteral("stock.jpg")));
    ASSERT_EQ(jpegs.size(), pages);
    EXPECT_EQ(QFileInfo(jpegs[1]).fileName(), QStringLiteral("stock_2.jpg"));
    for (const QString &f : jpegs) {
        QImageReader reader(f);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        // 210 mm / 25.4 * 150 is 1240.2, so a page is 1240 pixels wide at 150 dots an inch; one
        // pixel either way is accepted for rounding.
        EXPECT_NEAR(reader.size().width(), qRound(210 / 25.4 * 150), 1);
    }
    report.Export(TReportExportKind::Rtf, path(QStringLiteral("stock.rtf")));
    // The last row and the total sit on the last page, so finding both shows that the RTF was not
    // cut short.
    const QString rtfText = RtfText(path(QStringLiteral("stock.rtf")));
    EXPECT_TRUE(rtfText.contains(QStringLiteral("阿莫西林胶囊120"))) << rtfText.left(400).toStdString();
    EXPECT_TRUE(rtfText.contains(QStringLiteral("合计 726.00 元")));
}

// The failures a print frame meets: each shows the print-engine error text
// and leaves no output at all.
TEST_F(StockDocument, TemplateFaultsShowTheEngineErrorAndPrintNothing)
{
    // what names the case in failure messages, reason is the part of the engine's message that
    // must appear, and unbindB leaves F_B without a table for that case.
    struct Case { const char *what; QString xml; QString reason; bool unbindB; };
    // The faults come up at different points: an alias and a binding that cannot be resolved in a
    // well-formed template, and a title element that is never closed, which already fails as XML.
    const Case cases[] = {
        {"an alias the document does not publish",
         ReportXml(QStringLiteral("<title height=\"9\">%1</title>").arg(text(0, 0, 50, 6, QStringLiteral("[F_A.病人姓名]")))),
         FormatText(_ucsvFR_ShuJu_BieMingWuXiao, {QStringLiteral("F_A"), QStringLiteral("病人姓名")}), false},
        {"an unbound dataset", ReportXml(lineTable()), FormatText(_ucsvFR_ShuJu_WeiBangDing, {QStringLiteral("F_B")}), true},
        {"malformed XML", QStringLiteral("<report><title height=\"9\"></report>"), QStringLiteral("不是有效的 XML 文档"), false},
    };
    // All cases share one output path. Since none of them may write the file, a PDF left by an
    // earlier case would also fail the check for the later ones.
    for (const Case &c : cases) {
        const ModulePrint printed = printThroughModule(c.xml, !c.unbindB);
        EXPECT_FALSE(printed.result) << c.what;
        // Stops the test when the count is wrong, because the next lines index the first message.
        ASSERT_EQ(printed.shown.size(), 1) << c.what;
        EXPECT_TRUE(printed.shown[0].startsWith(QStringLiteral("打印引擎出现错误,错误信息是:\r\n\r\n"))) << c.what;
        EXPECT_TRUE(printed.shown[0].contains(c.reason)) << c.what << ": " << printed.shown[0].toStdString();
        EXPECT_FALSE(QFile::exists(printedPdf())) << c.what;
        EXPECT_FALSE(printed.prepared) << c.what;
    }
}

namespace {

// Every text line of a prepared report, in page order.
QString PreparedText(const TPreparedReport &prepared)
{
    // Takes the text straight from the layout, without a PDF export and an outside tool; items
    // without text lines, such as pictures, add nothing.
    QStringList lines;
    for (const TPreparedPage &page : prepared.Pages)
        for (const TPreparedItem &item : page.Items)
            for (const TPreparedLine &line : item.Lines)
                lines << line.Text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Found by fuzzing: a text such as "1e3" or "nan" in a field shown with a
// number format stopped the whole document with "金额格式错误".
TEST(ReportValues, AValueThatIsNoNumberPrintsAsItIsAndARealOverflowRaisesTheRangeError)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case { QVariant value; TReportFieldKind kind; const char *format; const char *shown; };
    // The first seven rows after the braces are no printable numbers and must come out unchanged
    // whatever the format asks for. "1.23456" belongs there because a money value has four
    // decimals. Among the ordinary rows, " 7.5" loses its blank and gets two decimals from the
    // currency kind alone, and 3.5 in an integer field rounds up to 4.
    const Case cases[] = {
        {QStringLiteral("1e3"), TReportFieldKind::String, "#0.00", "1e3"},
        {QStringLiteral("1.23456"), TReportFieldKind::Currency, "", "1.23456"},
        {QStringLiteral("nan"), TReportFieldKind::Decimal, "", "nan"},
        {QStringLiteral("inf"), TReportFieldKind::String, "#,##0.00", "inf"},
        {QStringLiteral("十二"), TReportFieldKind::Integer, "", "十二"},
        {nan, TReportFieldKind::Currency, "#0.00", "nan"},
        {inf, TReportFieldKind::Integer, "", "inf"},
        {-inf, TReportFieldKind::Decimal, "", "-inf"},
        // ordinary values as before
        {QStringLiteral(" 7.5"), TReportFieldKind::Currency, "", "7.50"},
        {QStringLiteral("12.5"), TReportFieldKind::String, "#0.00", "12.50"},
        {1234.5, TReportFieldKind::Currency, "#,##0.00", "1,234.50"},
        {2.125, TReportFieldKind::Decimal, "", "2.125"},
        {3.5, TReportFieldKind::Integer, "", "4"},
        {QStringLiteral("12"), TReportFieldKind::Integer, "", "12"},
        {qlonglong(123456789012345678), TReportFieldKind::LargeInt, "", "123456789012345678"},
        {QStringLiteral("阿莫西林"), TReportFieldKind::String, "", "阿莫西林"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatReportValue(c.value, c.kind, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
            << c.value.toString().toStdString() << " " << c.format;
    // These are real numbers too large for an amount, so they raise an error and are not printed
    // as they are. The second value prints well as LargeInt in the table above; it is the currency
    // kind that limits it.
    for (const QVariant &v : {QVariant(1e300), QVariant(qlonglong(123456789012345678))})
        EXPECT_THROW(FormatReportValue(v, TReportFieldKind::Currency, QStringLiteral("#0.00")), EPardexaError);
}

// Amounts the print frames compute reach the page to the last 1/10000, with
// no detour through double.
TEST(ReportValues, AMoneyPrintsExactlyInEveryKindOfField)
{
    // The raw value counts 1/10000, so taking 3 from the largest amount of 100000000000 leaves
    // .9997 behind the point, a digit that a detour or early rounding would lose.
    const QVariant largest = QVariant::fromValue(Money::fromRaw(Money::maxAmount().raw() - 3)); // 99999999999.9997
    // A currency field without a format rounds to two decimals, here up to the next whole number.
    // The decimal fields below keep all four places, with or without a format.
    EXPECT_EQ(FormatReportValue(largest, TReportFieldKind::Currency, QString()), QStringLiteral("100000000000.00"));
    EXPECT_EQ(FormatReportValue(largest, TReportFieldKind::Decimal, QStringLiteral("#0.0000")),
              QStringLiteral("99999999999.9997"));
    EXPECT_EQ(FormatReportValue(largest, TReportFieldKind::Decimal, QString()), QStringLiteral("99999999999.9997"));
    // The kind String does not stop a Money from taking the number format: -28500 / 10000 prints
    // as -2.85.
    EXPECT_EQ(FormatReportValue(QVariant::fromValue(Money::fromRaw(-28500)), TReportFieldKind::String, QStringLiteral("#0.00")),
              QStringLiteral("-2.85"));
    // Reading the amount back out of the variant must give the identical raw value.
    EXPECT_EQ(ReportAmount(largest), Money::fromRaw(Money::maxAmount().raw() - 3));
    // Beyond the amount range a Money is no amount to print.
    EXPECT_THROW(FormatReportValue(QVariant::fromValue(Money::fromRaw(4503599627370497)), TReportFieldKind::Currency,
                                   QString()),
                 EPardexaError);
}

// A value a total cannot read used to add nothing: a text of fifteen
// digits or NaN dropped out of the sum, and two of them printed 0.00. Such
// a total now prints the mark in its place and the report says which field,
// which row and what it holds. Found by fuzzing, too: two amounts of 9.19e14
// summed to a wrapped-around negative total.
TEST_F(StockDocument, ATotalOverAValueThatIsNoAmountPrintsTheMarkAndNamesTheField)
{
    const QString mark = ReportSumErrorMark();
    const Money largest = Money::maxAmount();
    // An empty total selects the checks for the mark and for one reported problem; any other total
    // must print and leave the problem list empty.
    struct Case {
        const char *what;
        QVector<QVariant> values;
        const char *total; // empty: the mark
        const char *reason;
    };
    // NULL and blank texts add nothing, so the first case is 1.5 + 2.25 + 0 = 3.75. Row numbers in
    // the messages count from 1, and with two NaN only the first row is named. The largest amount
    // plus a raw 1 is over the range by 0.0001, the smallest step there is.
    const Case cases[] = {
        {"numbers, NULL and blanks", {1.5, QStringLiteral(" 2.25 "), QVariant(), QStringLiteral("  "), 0}, "3.75", ""},
        {"the largest amount", {QVariant::fromValue(largest)}, "100000000000.00", ""},
        {"fifteen integer digits", {1.5, QStringLiteral("123456789012345")}, "",
         "第 2 行的值 \"123456789012345\" 不是金额"},
        {"two NaN", {std::nan(""), std::nan("")}, "", "第 1 行的值 \"nan\" 不是金额"},
        {"a text", {2.0, 3.0, QStringLiteral("1e3")}, "", "第 3 行的值 \"1e3\" 不是金额"},
        {"five decimals", {QStringLiteral("1.23456")}, "", "第 1 行的值 \"1.23456\" 不是金额"},
        {"a total beyond the range", {QVariant::fromValue(largest), QVariant::fromValue(Money::fromRaw(1))}, "",
         "超出金额范围"},
        {"amounts beyond the range", {9.19e14, 9.19e14}, "", "超出金额范围"},
    };
    const QString total = text(0, 1, 190, 6, QStringLiteral("合计 [SUM(F_B.金额)] 元"));
    // The line break before the footer puts the sum on a line of its own, apart from the dataset
    // element, so the test can tell which line number the message gives.
    const QString xml = ReportXml(QStringLiteral("<dataset name=\"F_B\">\n<footer height=\"8\">%1</footer></dataset>").arg(total));
    const int footerLine = xml.left(xml.indexOf(QStringLiteral("合计 [SUM"))).count(QLatin1Char('\n')) + 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the rows and keeps the fields and the binding, so each case starts from an empty
        // table under the same aliases.
        B.EmptyDataSet();
        for (const QVariant &v : c.values) {
            B.Append();
            B.SetValue(QStringLiteral("JE"), v);
        }
        // Prepares anew for each case; the problem list must start empty with it, or the sizes
        // checked below would grow from case to case.
        prepare(xml);
        const QString t = PreparedText(report.PreparedPages());
        const QStringList problems = report.PreparedPages().Problems;
        if (*c.total) {
            EXPECT_TRUE(t.contains(QStringLiteral("合计 %1 元").arg(QString::fromUtf8(c.total)))) << t.toStdString();
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_TRUE(t.contains(QStringLiteral("合计 %1 元").arg(mark))) << t.toStdString();
        // One faulty total gives one problem, however many of its rows cannot be read.
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("样式模板第 %1 行: 合计 [SUM(F_B.金额)] ").arg(footerLine)))
            << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.reason))) << problems[0].toStdString();
    }
    // A value that is no amount still prints as it is in its own cell.
    B.EmptyDataSet();
    // Only the total refuses such values. The mark in the footer and the untouched text in the row
    // come from the same field in the same run.
    for (const QVariant &v : {QVariant(QStringLiteral("1e3")), QVariant(std::nan("")), QVariant(1.5)}) {
        B.Append();
        B.SetValue(QStringLiteral("JE"), v);
    }
    prepare(ReportXml(QStringLiteral("<dataset name=\"F_B\"><data height=\"6\">%1</data><footer height=\"8\">%2</footer>"
                                     "</dataset>")
                          .arg(text(0, 0, 190, 6, QStringLiteral("金额[F_B.金额]")), total)));
    const QString t = PreparedText(report.PreparedPages());
    EXPECT_TRUE(t.contains(QStringLiteral("合计 %1 元").arg(mark))) << t.toStdString();
    for (const char *shown : {"金额1e3", "金额nan", "金额1.50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(shown))) << shown << "\n" << t.toStdString();
}

// What a frame prints: the message of the engine names the field, and the
// document still goes out, the mark in the total's place.
TEST_F(StockDocument, ThePrintOfATotalItCannotWorkOutSaysWhichFieldAndShowsTheMark)
{
    // One readable amount and one that is not: the first makes the wrong total of 12.50 possible,
    // which the last check rules out.
    for (const QVariant &v : {QVariant(12.5), QVariant(QStringLiteral("123456789012345"))}) {
        B.Append();
        B.SetValue(QStringLiteral("MC"), QStringLiteral("阿莫西林胶囊"));
        B.SetValue(QStringLiteral("JE"), v);
    }
    const ModulePrint print = printThroughModule(ReportXml(lineTable()));
    // Unlike a template fault, a total that cannot be worked out still counts as a successful
    // print.
    EXPECT_TRUE(print.result);
    const QStringList &shown = print.shown;
    // The footer holds a second sum, over quantities that are all NULL here; it must not add a
    // message.
    ASSERT_EQ(shown.size(), 1) << "one message for the one total";
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("打印引擎出现错误,错误信息是:\r\n\r\n样式模板第 "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("[SUM(F_B.金额)]"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\"123456789012345\""))) << shown[0].toStdString();
    const QString printed = PdfText(printedPdf());
    EXPECT_TRUE(printed.contains(QStringLiteral("合计 %1 元").arg(ReportSumErrorMark()))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("阿莫西林胶囊"))) << "the rest of the document prints";
    EXPECT_FALSE(printed.contains(QStringLiteral("合计 12.50"))) << "never a smaller total";
}

// Every printed document is set in the clinic's two fonts; without them the
// PDFs these tests read would be set in some other font.
TEST(ReportFonts, TheClinicsFontsAreInstalled)
{
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(ReportDefaultFontFamily))
        << ReportDefaultFontFamily.toStdString() << " is missing: install the Debian package fonts-wqy-microhei";
    EXPECT_TRUE(families.contains(ReportMonoFontFamily))
        << ReportMonoFontFamily.toStdString() << " is missing: install the Debian package fonts-wqy-zenhei";
    const char *packages[] = {"fonts-wqy-zenhei", "fonts-dejavu-core"};
    // Guards the indexing below and the pairing by position: substitute font i is looked for in
    // packages[i], so a change to the list needs a change here.
    ASSERT_EQ(ReportSubstituteFontFamilies.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(families.contains(ReportSubstituteFontFamilies[i]))
            << ReportSubstituteFontFamilies[i].toStdString() << " is missing: install the Debian package " << packages[i];
}

// WenQuanYi Micro Hei has ℃ and a few more characters in its character map
// with an empty outline: a temperature printed "38.9 " instead of "38.9℃".
// Such a character is drawn from a face that has it, measured in that face,
// and still reads as itself.
TEST_F(StockDocument, ACharacterTheFontDrawsBlankIsDrawnFromAFaceThatHasIt)
{
    const QString size = QStringLiteral("font-size=\"14\"");
    const QString underlined = size + QStringLiteral(" underline=\"yes\"");
    const QString wrapped = QStringLiteral("体温38.9℃，午后复测37.2℃，夜间退至36.8℃后未再发热");
    const QString marked = QStringLiteral("Cafe\u0301已测38.9℃"); // a combining mark: the text engine shapes it
    // The order of these boxes matters, because items are picked by index further down: 0 and 1
    // are the plain pair without and with ℃, 2 and 3 the underlined pair. The marked text
    // exercises shaping and substitution together.
    QString body = text(0, 0, 60, 8, QStringLiteral("38.9"), size) + text(0, 10, 60, 8, QStringLiteral("38.9℃"), size)
        + text(100, 0, 60, 8, QStringLiteral("38.9"), underlined) + text(100, 10, 60, 8, QStringLiteral("38.9℃"), underlined)
        + text(0, 20, 40, 30, wrapped) + text(100, 20, 60, 8, marked);
    // Every character WenQuanYi Micro Hei draws blank, one a box.
    const QString blankInMicroHei = QStringLiteral("ǎǐǒǔǘǚǜˊˋ‾℃℉\u212BⅤⅩ∼");
    // Each character is a single UTF-16 unit, so mid(i, 1) never splits one. Boxes stand 10 mm
    // apart and are 8 mm wide; the 16 of them end at 158 mm, inside the 190 mm between the
    // margins.
    for (int i = 0; i < blankInMicroHei.size(); ++i)
        body += text(i * 10, 60, 8, 8, blankInMicroHei.mid(i, 1), size);
    prepare(ReportXml(QStringLiteral("<title height=\"80\">%1</title>").arg(body)));
    ASSERT_EQ(report.PreparedPages().Pages.size(), 1);
    const TPreparedPage &page = report.PreparedPages().Pages[0];

    // Every glyph laid out draws something (the texts above have no spaces).
    int lines = 0;
    // A blank glyph is one whose outline is empty. A font's character map is no help here, since
    // it claims the character, so the test looks at the outline of each glyph in the face that was
    // chosen for it.
    for (const TPreparedItem &item : page.Items)
        for (const TPreparedLine &line : item.Lines) {
            ++lines;
            for (const QGlyphRun &run : line.Glyphs)
                for (const quint32 glyph : run.glyphIndexes())
                    EXPECT_FALSE(run.rawFont().pathForGlyph(glyph).isEmpty())
                        << line.Text.toStdString() << ": a blank glyph of " << run.rawFont().familyName().toStdString();
        }
    // Makes sure that the loop above had something to check: at least one line for each of the six
    // texts and one for each single character.
    EXPECT_GE(lines, 6 + blankInMicroHei.size());
    // The width of "38.9℃" is that of the faces it is drawn in.
    ASSERT_GE(page.Items.size(), 2);
    ASSERT_EQ(page.Items[1].Lines.size(), 1);
    const QFont font = ReportFont(page.Items[1].Font);
    // QFontInfo tells the family really in use. If the font were missing, Qt would quietly take
    // another and the widths below would compare the wrong faces.
    ASSERT_EQ(QFontInfo(font).family(), ReportDefaultFontFamily);
    // A copy of the font with only the family changed, so size and style are those of the
    // surrounding text. The sum of both advances is in font units and is divided down to
    // millimetres.
    QFont substitute = font;
    substitute.setFamily(ReportSubstituteFontFamilies.first());
    const double expected = (QFontMetricsF(font).horizontalAdvance(QStringLiteral("38.9"))
                             + QFontMetricsF(substitute).horizontalAdvance(QStringLiteral("℃")))
        / ReportFontUnitsPerMM;
    EXPECT_NEAR(page.Items[1].Lines[0].Width, expected, 0.01);

    // On paper: read back as written, and inked.
    const QString pdf = exportPdf();
    // pdftotext breaks the wrapped sentence at its line ends, so all white space is removed before
    // the search; the expected texts contain none.
    const QString printed = PdfText(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &shown : {QStringLiteral("38.9℃"), wrapped, QStringLiteral("已测38.9℃")})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << "\n" << printed.toStdString();
    const int dpi = 150;
    // With -singlefile the tool adds no page number to the name, so the picture is page.png.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, path(QStringLiteral("page"))});
    const QImage image(path(QStringLiteral("page.png")));
    ASSERT_FALSE(image.isNull());
    // Pixels per millimetre, about 5.9 at 150 dots an inch; the page picture includes the margins,
    // so positions count from the paper's corner.
    const double px = dpi / 25.4;
    auto inked = [&](const QRectF &mm) { // on the page
        int n = 0;
        for (int row = qRound(mm.top() * px); row < qRound(mm.bottom() * px); ++row)
            for (int col = qRound(mm.left() * px); col < qRound(mm.right() * px); ++col)
                n += qGray(image.pixel(col, row)) < 160;
        return n;
    };
    // Above the baseline, where an underline does not reach.
    auto aboveBaseline = [&](const TPreparedItem &item) {
        // Baseline is measured from the top of the box. Stopping 0.2 mm above it keeps the
        // underline out of the count, which would otherwise pass for the ink of a missing ℃.
        QRectF r = item.Rect;
        r.setBottom(r.top() + item.Lines[0].Baseline - 0.2);
        return inked(r);
    };
    ASSERT_GE(page.Items.size(), 4);
    // Both boxes of a pair hold the same digits in the same size, so the surplus of dark pixels
    // can only come from the ℃.
    EXPECT_GT(aboveBaseline(page.Items[1]), aboveBaseline(page.Items[0]) + 30) << "the ℃ of 38.9℃ is drawn";
    EXPECT_GT(aboveBaseline(page.Items[3]), aboveBaseline(page.Items[2]) + 30) << "and of the underlined 38.9℃";
    // Here the whole box is counted, and what it holds beyond the part above the baseline shows
    // the underline.
    EXPECT_GT(inked(page.Items[3].Rect), aboveBaseline(page.Items[3]) + 30) << "with its underline";
    // The margin of 10 mm is added to the positions in the template: box i starts at 10 + i * 10
    // across and 10 + 60 down.
    for (int i = 0; i < blankInMicroHei.size(); ++i)
        EXPECT_GT(inked(QRectF(10 + i * 10, 70, 8, 8)), 10) << blankInMicroHei.mid(i, 1).toStdString();
}

// Every output draws the glyphs the layout shaped, without shaping the text
// again: they must land exactly where the painter would draw the text.
TEST_F(StockDocument, GlyphsShapedOnceDrawExactlyAsThePainterDrawsTheirText)
{
    // The texts cover cases where shaping or placing is not one character after another: a field
    // value with full-width signs, right and centred alignment, right-to-left Arabic with joined
    // letters, a combining accent, possible ligatures and kerning, wrapping, and a character that
    // takes two UTF-16 units.
    const QString texts[] = {
        text(0, 0, 190, 8, QStringLiteral("[F_A.机构名称] 2024-03-05 ¥12.50 （全角）、。")),
        text(0, 10, 90, 8, QStringLiteral("进货数量 1,234.50"), QStringLiteral("align=\"right\" bold=\"yes\"")),
        text(100, 10, 90, 8, QStringLiteral("斜体 Italic office"), QStringLiteral("align=\"center\" italic=\"yes\" color=\"#aa0000\"")),
        text(0, 20, 90, 8, QStringLiteral("مرحبا بالعالم"), QStringLiteral("font-family=\"DejaVu Sans\"")),
        text(100, 20, 90, 8, QStringLiteral("Cafe\u0301 office fi fl AV To"), QStringLiteral("font-family=\"DejaVu Sans\"")),
        text(0, 30, 40, 30, QStringLiteral("自动换行的多行文字，第一行，第二行比较长一些 Latin words wrap too.")),
        text(100, 30, 90, 8, QStringLiteral("生僻字𠮷在这里")),
    };
    QString title;
    for (const QString &t : texts)
        title += t;
    prepare(ReportXml(QStringLiteral("<title height=\"70\">%1</title>").arg(title)));
    ASSERT_EQ(report.PreparedPages().Pages.size(), 1);
    const TPreparedPage &page = report.PreparedPages().Pages[0];
    // 200 dots an inch give about 7.9 pixels a millimetre. unit is the scale fonts are measured
    // in, and ReportFont sizes its fonts for that scale and not for pixels.
    const double px = 200 / 25.4, unit = ReportFontUnitsPerMM;
    auto blank = [&] {
        QImage image(qRound(page.Width * px), qRound(page.Height * px), QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    };
    // Both pictures get the same size, format and white ground, since the final comparison covers
    // every pixel.
    QImage drawn = blank(), expected = blank();
    {
        QPainter painter(&drawn);
        PaintReportPage(painter, page, px, px);
    }
    int lines = 0;
    {
        QPainter painter(&expected);
        // Smoothing has to be the same on both sides; a different hint would change the glyph
        // edges and fail the comparison even with every glyph in its place.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Positions are multiplied by unit below, so this scale divides it out again: a millimetre
        // becomes unit, then unit * px / unit, which is px pixels.
        painter.scale(px / unit, px / unit);
        for (const TPreparedItem &item : page.Items) {
            painter.setFont(ReportFont(item.Font));
            painter.setPen(item.Font.Color);
            for (const TPreparedLine &line : item.Lines) {
                EXPECT_FALSE(line.Glyphs.isEmpty()) << line.Text.toStdString();
                // The reference draws the text of each line, so Qt shapes it again here, at the
                // position the layout chose. Alignment and wrapping are therefore taken as given;
                // only shaping and drawing are compared.
                painter.drawText(QPointF((item.Rect.left() + line.X) * unit, (item.Rect.top() + line.Baseline) * unit), line.Text);
                ++lines;
            }
        }
    }
    // Six texts take one line each, and the wrapped one in its 40 mm box at least three, which
    // makes nine.
    EXPECT_GE(lines, 9);
    EXPECT_TRUE(drawn == expected);
}

// Clipping is kept for what would leave its box, and only for that.
TEST_F(StockDocument, ATextThatLeavesItsBoxIsCutAtTheBox)
{
    // With wrap off, the first text runs on past its 30 mm box. The second box starts 60 mm
    // further right, which leaves an empty strip where stray ink would show.
    prepare(ReportXml(QStringLiteral("<title height=\"20\">%1%2</title>")
                          .arg(text(0, 0, 30, 8, QStringLiteral("这是一段很长很长的文字超出了方框的宽度"), QStringLiteral("wrap=\"no\"")),
                               text(100, 0, 60, 8, QStringLiteral("方框里放得下")))));
    const TPreparedPage &page = report.PreparedPages().Pages[0];
    const double px = 100 / 25.4;
    QImage image(qRound(page.Width * px), qRound(page.Height * px), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintReportPage(painter, page, px, px);
    }
    auto inked = [&](double left, double right) { // millimetres across the page, over the row of the boxes
        int n = 0;
        // The rows cover 10 to 18 mm down the page: the top margin of 10 mm and then the 8 mm
        // height of both boxes.
        for (int y = qRound(10 * px); y < qRound(18 * px); ++y)
            for (int x = qRound(left * px); x < qRound(right * px); ++x)
                n += qGray(image.pixel(x, y)) < 160;
        return n;
    };
    EXPECT_GT(inked(10, 40), 50);          // the long text inside its box
    // The boxes span 10 to 40 mm and 110 to 170 mm across with the margin added. Half a millimetre
    // is left out on either side of the gap, so a smoothed edge pixel does not count as spilled
    // text.
    EXPECT_EQ(inked(40.5, 109.5), 0);      // and nothing of it beyond
    EXPECT_GT(inked(110, 170), 50);        // the text that fits is drawn whole
}
