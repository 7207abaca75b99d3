// Drawing on a printer in millimetres, the paper list, the printer a print
// goes to, and the skins.
#include "ReportTestKit.h"

#include "UFRDataModule.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

TEST(PrinterMillimetres, ConversionsTruncateAsTheOverprintExpects)
{
    const QPoint dpi(300, 600);
    struct Case { int value; bool width; int pixels; int mm; };
    // One row checks both directions: value goes in as millimetres and must give pixels, and those
    // pixels must give mm, which is one less than value where the truncated dots fall short of it.
    const Case cases[] = {
        {10, true, 118, 9},   // 118.11 dots; 118 dots are 9.99 mm
        {10, false, 236, 9},  // vertical resolution; 236 dots are 9.99 mm
        {0, true, 0, 0},
        {254, true, 3000, 253}, // 3000 dots at 300 dpi are 254.0 mm, 2999.99 rounding kept out
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TFRDataModule::_MMToPixel(dpi, c.value, c.width), c.pixels) << c.value;
        // The 254 row hands back 2999 dots, not 3000: 2999 / 300 * 25.4 is 253.92, clear of the
        // whole millimetre, so the result does not hang on floating point rounding.
        EXPECT_EQ(TFRDataModule::_PixelToMM(dpi, c.pixels - (c.value == 254 ? 1 : 0), c.width), c.mm) << c.value;
    }
    // 5.08 mm is 0.2 inch, and 0.2 * 600 gives 120, so the font size follows the vertical
    // resolution.
    EXPECT_FLOAT_EQ(TFRDataModule::_CalcFontSize(dpi, 5.08), 120.0f);
    EXPECT_EQ(TFRDataModule::_PixelToMM(QPoint(0, 0), 100, true), 0) << "a printer without resolution is no crash";
}

TEST(PrinterMillimetres, TextOutPutsTheTextsCornerAtTheMillimetrePosition)
{
    QImage canvas(400, 400, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setOpacity(0.2); // the routine draws at full opacity whatever the canvas holds
    const QPoint dpi(254, 254); // 10 dots a millimetre
    TFRDataModule::_TextOut(&painter, dpi, 10, 20, QStringLiteral("发票金额 88.00"));
    painter.end();
    // Collects the bounding box of the dark pixels. Black at the painter's opacity of 0.2 on white
    // would leave a grey of about 204, far above the limit of 60, so faint text counts as no ink.
    QRect inked;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qGray(canvas.pixel(x, y)) < 60)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty()) << "drawn dark, at full opacity";
    // 10 mm and 20 mm at 10 dots each put the corner at (100, 200); the slack leaves room for the
    // space a font keeps beside and above its glyphs.
    EXPECT_GE(inked.left(), 100);
    EXPECT_LE(inked.left(), 104);
    EXPECT_GE(inked.top(), 200);
    EXPECT_LE(inked.top(), 210);
}

TEST(PrinterPaper, SetPaperSizeSelectsAListedSizeOrAddsTheInvoicePaper)
{
    // The custom size is given in points: 683 / 72 * 25.4 is 240.95 mm and 264 / 72 * 25.4 is
    // 93.13 mm, so a request for 241 x 93 can match only with a tolerance.
    const QList<QPageSize> offered{QPageSize(QPageSize::A4), QPageSize(QPageSize::A5),
                                   QPageSize(QSize(683, 264), QStringLiteral("Invoice"))};
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);

    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 148, 210, offered));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5) << "a listed size is selected, nothing added";

    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 210, 297, offered));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4) << "A4 is 296.93 mm in points and still found";

    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 241, 93, offered));
    EXPECT_EQ(printer.pageLayout().pageSize().name(), QStringLiteral("Invoice")) << "the printer's own 241 x 93 paper";
    EXPECT_NEAR(printer.pageLayout().fullRect(QPageLayout::Millimeter).width(), 241, 0.5);

    // No offered paper is near 202 x 115, so a size of that measure is made and its name carries
    // the millimetres.
    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 202, 115, offered));
    EXPECT_EQ(printer.pageLayout().pageSize().name(), QStringLiteral("FaPiao 202 x 115"));
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), 202, 0.5);
    EXPECT_NEAR(paper.height(), 115, 0.5);

    EXPECT_FALSE(TFRDataModule::_SetPaperSize(&printer, 100, 100, {})) << "no paper list";
    EXPECT_EQ(printer.pageLayout().pageSize().name(), QStringLiteral("FaPiao 202 x 115")) << "nothing changed";
}

TEST(PrinterPaper, APrinterWritingAPdfFileTakesTheInvoicePaper)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The list of offered papers is left out here, and both a made and a standard size must still
    // be accepted.
    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 202, 115));
    EXPECT_EQ(printer.pageLayout().pageSize().name(), QStringLiteral("FaPiao 202 x 115"));
    ASSERT_TRUE(TFRDataModule::_SetPaperSize(&printer, 210, 297));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

class PrintTarget : public ReportTest
{
};

TEST_F(PrintTarget, AnUnknownOrEmptyPrinterNamePrintsOnTheDefaultPrinterWithoutError)
{
    A.CreateDataSet({{QStringLiteral("JIGOUMINGCHENG"), TReportFieldKind::String, 50, {}}});
    A.Append();
    A.SetValue(QStringLiteral("JIGOUMINGCHENG"), QStringLiteral("Corlan综合门诊"));
    // The first name stands for a printer that is gone, the second for none chosen; both must end
    // at the default printer.
    for (const QString &name : {QStringLiteral("收费处打印机(已拆除)"), QString()}) {
        TFRDataModule module;
        module.F_A.SetDataSet(&A);
        module.F_A.FieldAliases = {QStringLiteral("JIGOUMINGCHENG=机构名称")};
        QByteArray xml = ReportXml(QStringLiteral("<title height=\"10\"><text x=\"0\" y=\"0\" width=\"100\" height=\"8\">[F_A.机构名称]挂号单</text></title>")).toUtf8();
        QBuffer stream(&xml);
        stream.open(QIODevice::ReadOnly);
        int boxes = 0;
        // The responder answers in place of a dialog and counts the calls. It holds a reference to
        // boxes, which lives for one pass of the loop, so it has to be taken out again before the
        // pass ends.
        TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &) { ++boxes; return mrOk; });
        const QString capture = path(QStringLiteral("printer.pdf"));
        // Both passes capture into the same path; without the removal, the text found in the
        // second pass could come from the first.
        QFile::remove(capture);
        TReport::SetPrintCaptureFile(capture);
        EXPECT_TRUE(module.ShowOrPrintReport(stream, name, false, false));
        TReport::SetPrintCaptureFile(QString());
        TjzqFunPack::SetDialogResponder(nullptr);
        EXPECT_EQ(boxes, 0);
        // The comparison also holds on a machine without printers, where Qt gives an empty default
        // name.
        EXPECT_EQ(TReport::LastPrinterName(), QPrinterInfo::defaultPrinterName());
        EXPECT_TRUE(PdfText(capture).contains(QStringLiteral("Corlan综合门诊挂号单")));
    }
}

