// Reading templates: what a clinic may hand over as a template file is checked
// before anything is drawn or stored, and every refusal names its reason.
#include "ReportTestKit.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UReportTemplate.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QImage>

#include <zlib.h>

namespace {

// Feeds template XML to the reader as bytes and checks either the parsed structure or the text of
// the refusal. The refusal tests go through this helper, where an empty string means the template
// was accepted, so they judge the message alone. Parsing tests call ParseReportTemplate or
// ParseReportExpressions directly and look into the result. The picture tests build their PNG
// files in memory and embed them as base64, one per line, so that the line named in a message
// tells which picture was refused. No state is carried from one test to the next.
QString refusal(const QByteArray &bytes)
{
    return ValidateReportTemplate(bytes);
}

} // namespace

TEST(ReportTemplate, ReadsBandsObjectsAndDefaults)
{
    // The fragment gives no report name, paper or font family, so the values expected for those
    // below come from the ReportXml wrapper or from defaults.
    const TReportTemplate t = ParseReportTemplate(ReportXml(QStringLiteral(
        "<title height=\"20\"><text x=\"0\" y=\"0\" width=\"190\" height=\"10\" font-size=\"16\" bold=\"yes\" align=\"center\">"
        "\n   [F_A.机构名称]处方笺\n   </text></title>\n"
        "<dataset name=\"F_B\"><header height=\"6\" repeat=\"yes\"><rect x=\"0\" y=\"0\" width=\"190\" height=\"6\" fill=\"#eeeeee\"/></header>"
        "<data height=\"6\"><line x1=\"0\" y1=\"6\" x2=\"190\" y2=\"6\"/></data></dataset>"
        "<summary height=\"10\"/>"), QStringLiteral("orientation=\"landscape\"")).toUtf8());
    EXPECT_EQ(t.Name, QStringLiteral("测试"));
    // A4 is 210 by 297 mm upright; the landscape attribute must swap the two, giving 297 wide and
    // 210 high.
    EXPECT_DOUBLE_EQ(t.Page.Width, 297);
    EXPECT_DOUBLE_EQ(t.Page.Height, 210);
    // ASSERT rather than EXPECT, because the next line dereferences the optional and the test must
    // stop if it is empty.
    ASSERT_TRUE(t.Title.has_value());
    const TReportObject &title = t.Title->Objects.first();
    EXPECT_EQ(title.Font.Family, ReportDefaultFontFamily);
    EXPECT_TRUE(title.Font.Bold);
    EXPECT_EQ(title.HAlign, Qt::AlignHCenter);
    // indentation around the text is not part of it
    ASSERT_EQ(title.Content.size(), 2);
    // The text splits into runs: the bracketed field first, then the literal after it.
    EXPECT_EQ(title.Content[0].ExprKind, TReportExpr::Field);
    EXPECT_EQ(title.Content[1].Text, QStringLiteral("处方笺"));
    ASSERT_EQ(t.Sections.size(), 1);
    EXPECT_TRUE(t.Sections[0].Header->Repeat);
    EXPECT_EQ(t.Sections[0].Header->Objects[0].Fill, QColor(0xee, 0xee, 0xee));
    EXPECT_TRUE(t.Summary.has_value());
    // The comparison is ordered: F_B, which has a dataset element, comes before F_A, which is used
    // only by an expression in the title, even though the title stands first in the XML.
    EXPECT_EQ(t.UsedDataSets(), (QStringList{QStringLiteral("F_B"), QStringLiteral("F_A")}));
}

TEST(ReportTemplate, ExpressionsOfEveryKind)
{
    // Fields left as {} expect an empty string; QString treats null and empty as equal, so either
    // result passes.
    struct Case { QString text; TReportExpr::Kind kind; QString dataSet, alias, format; };
    // What follows the bar is expected back unchanged, including commas, spaces and colons, as in
    // "yyyy年MM月dd日 HH:mm". For SUM the bar stands after the closing parenthesis.
    const Case cases[] = {
        {QStringLiteral("[F_A.病人姓名]"), TReportExpr::Field, QStringLiteral("F_A"), QStringLiteral("病人姓名"), {}},
        {QStringLiteral("[F_C.单价|#,##0.00]"), TReportExpr::Field, QStringLiteral("F_C"), QStringLiteral("单价"), QStringLiteral("#,##0.00")},
        {QStringLiteral("[F_A.打印日期|yyyy年MM月dd日 HH:mm]"), TReportExpr::Field, QStringLiteral("F_A"), QStringLiteral("打印日期"), QStringLiteral("yyyy年MM月dd日 HH:mm")},
        {QStringLiteral("[PAGE]"), TReportExpr::Page, {}, {}, {}},
        {QStringLiteral("[PAGES]"), TReportExpr::Pages, {}, {}, {}},
        {QStringLiteral("[LINE]"), TReportExpr::Line, {}, {}, {}},
        {QStringLiteral("[SUM(F_B.金额)|#0.00]"), TReportExpr::Sum, QStringLiteral("F_B"), QStringLiteral("金额"), QStringLiteral("#0.00")},
    };
    for (const Case &c : cases) {
        const QVector<TReportExpr> parsed = ParseReportExpressions(c.text);
        // Exactly one expression means no empty literal runs are added before or after it. The
        // check also guards the parsed[0] reads below.
        ASSERT_EQ(parsed.size(), 1) << c.text.toStdString();
        EXPECT_EQ(parsed[0].ExprKind, c.kind) << c.text.toStdString();
        EXPECT_EQ(parsed[0].DataSet, c.dataSet);
        EXPECT_EQ(parsed[0].Alias, c.alias);
        EXPECT_EQ(parsed[0].Format, c.format);
    }
    // A doubled bracket stands for one literal bracket, and the lone closing bracket stays plain
    // text. The result is three runs: "[不是字段] 共", the page count, and "页".
    const QVector<TReportExpr> literal = ParseReportExpressions(QStringLiteral("[[不是字段] 共[PAGES]页"));
    ASSERT_EQ(literal.size(), 3);
    EXPECT_EQ(literal[0].Text, QStringLiteral("[不是字段] 共"));
    EXPECT_EQ(literal[2].Text, QStringLiteral("页"));
}

TEST(ReportTemplate, RefusesWhatIsNotOurFormatNamingTheReasonAndLine)
{
    struct Case { const char *what; QString xml; QString expected; };
    const Case cases[] = {
        {"malformed XML", QStringLiteral("<report>\n<title height=\"5\">\n</report>"), QStringLiteral("第 3 行: 不是有效的 XML 文档")},
        {"a DTD", QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY a \"aaaa\">]>\n<report/>"), QStringLiteral("不能包含 DTD")},
        {"an entity reference", QStringLiteral("<report>\n<title height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">&xxe;</text></title></report>"), QStringLiteral("第 2 行")},
        {"an unknown element", QStringLiteral("<report>\n<page paper=\"A4\"/>\n\n<script>run()</script>\n</report>"), QStringLiteral("第 4 行: 未知的元素 <script>")},
        {"an unknown object", QStringLiteral("<report><title height=\"9\">\n<sql x=\"0\"/></title></report>"), QStringLiteral("第 2 行: 未知的元素 <sql>")},
        {"an unknown attribute", QStringLiteral("<report><page paper=\"A4\" src=\"/etc/passwd\"/></report>"), QStringLiteral("元素 <page> 没有属性 src")},
        {"a bad value", QStringLiteral("<report><title height=\"-3\"/></report>"), QStringLiteral("属性 height 的值 \"-3\" 无效")},
        {"a missing attribute", QStringLiteral("<report><title/></report>"), QStringLiteral("元素 <title> 缺少属性 height")},
        {"another root", QStringLiteral("<html/>"), QStringLiteral("根元素必须是 <report>")},
        {"a second band of a kind", QStringLiteral("<report><title height=\"1\"/><title height=\"1\"/></report>"), QStringLiteral("<title> 只能出现一次")},
        {"an unknown dataset", QStringLiteral("<report><dataset name=\"F_D\"/></report>"), QStringLiteral("不能是 \"F_D\"")},
        {"an unknown expression", QStringLiteral("<report><title height=\"9\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">[SYSTEM(rm)]</text></title></report>"), QStringLiteral("无法识别的表达式 [SYSTEM(rm)]")},
        {"text outside objects", QStringLiteral("<report>hello</report>"), QStringLiteral("hello")},
        {"an empty file", QString(), QStringLiteral("样式模板是空的")},
        {"a broken picture", QStringLiteral("<report><title height=\"9\"><image x=\"0\" y=\"0\" width=\"9\" height=\"9\">bm90IGFuIGltYWdl</image></title></report>"), QStringLiteral("图片数据无法识别")},
    };
    for (const Case &c : cases) {
        const QString message = refusal(c.xml.toUtf8());
        // An accepted template gives an empty message, which contains none of the expected
        // fragments, so wrongly accepting a case fails here too.
        EXPECT_TRUE(message.contains(c.expected)) << c.what << ": " << message.toStdString();
    }
}

TEST(ReportTemplate, RefusesAFileOfSeveralMegabytesBeforeReadingIt)
{
    QByteArray big = "<report><title height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">";
    // 5 * 1024 * 1024 is 5,242,880 bytes of plain text inside well-formed XML, so the size is what
    // stands out about this file.
    big += QByteArray(5 * 1024 * 1024, 'x');
    big += "</text></title></report>";
    const QString message = refusal(big);
    // The message must begin with the size reason; no line number comes before it, unlike the
    // refusals that point at a place in the XML.
    EXPECT_TRUE(message.startsWith(QStringLiteral("样式模板太大"))) << message.toStdString();
}

TEST(ReportTemplate, RefusesDeepNestingAndEndlessElements)
{
    QByteArray many = "<report><title height=\"1\">";
    // Each line element is 35 bytes, so 30000 of them make 1,050,000 bytes. The file has to pass
    // the size check for the element count to be the reason given.
    for (int i = 0; i < 30000; ++i)
        many += "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>";
    many += "</title></report>";
    EXPECT_TRUE(refusal(many).contains(QStringLiteral("元素太多"))) << refusal(many).toStdString();
    const QByteArray deep = "<report><title height=\"1\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\"><b><i>x</i></b></text></title></report>";
    // Any refusal passes here; the wording is left open.
    EXPECT_FALSE(refusal(deep).isEmpty());
}

// Found by fuzzing: "nan" and "inf" read as numbers and NaN passed the range
// test, so a template could set a font size or a band height of NaN, which
// the renderer then turned into integers.
TEST(ReportTemplate, RefusesNumbersThatAreNotFiniteNamingTheAttributeAndLine)
{
    // The attribute and value are those the message must quote, with the value spelled as in the
    // XML: "NaN" stays "NaN" and "-nan" keeps its sign. The line counts from 1.
    struct Case { QString xml; QString attribute; QString value; int line; };
    const QString box = QStringLiteral("<text x=\"0\" y=\"0\" width=\"9\" height=\"5\">a</text>");
    const Case cases[] = {
        {QStringLiteral("<report><page font-size=\"nan\"/><title height=\"1\">%1</title></report>").arg(box),
         QStringLiteral("font-size"), QStringLiteral("nan"), 1},
        {QStringLiteral("<report>\n<dataset name=\"F_B\">\n<data height=\"nan\"/></dataset></report>"),
         QStringLiteral("height"), QStringLiteral("nan"), 3},
        {QStringLiteral("<report><title height=\"5\">\n<text x=\"inf\" y=\"0\" width=\"9\" height=\"5\">a</text></title></report>"),
         QStringLiteral("x"), QStringLiteral("inf"), 2},
        {QStringLiteral("<report><title height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"5\" padding=\"-nan\">a</text></title></report>"),
         QStringLiteral("padding"), QStringLiteral("-nan"), 1},
        {QStringLiteral("<report><title height=\"5\"><line x1=\"0\" y1=\"0\" x2=\"NaN\" y2=\"1\"/></title></report>"),
         QStringLiteral("x2"), QStringLiteral("NaN"), 1},
        {QStringLiteral("<report><page width=\"-inf\"/></report>"), QStringLiteral("width"), QStringLiteral("-inf"), 1},
        {QStringLiteral("<report><title height=\"5\"><rect x=\"0\" y=\"0\" width=\"9\" height=\"5\" border-width=\"nan\"/></title></report>"),
         QStringLiteral("border-width"), QStringLiteral("nan"), 1},
    };
    for (const Case &c : cases) {
        // The inner text names the attribute and value, and the outer one puts the line in front.
        // The whole message is compared, so a correct reason with the wrong line fails.
        const QString expected = FormatText(_ucsvFR_MuBan_HangCuoWu,
                                            {c.line, FormatText(_ucsvFR_MuBan_ShuXingZhiCuoWu, {c.attribute, c.value})});
        EXPECT_EQ(refusal(c.xml.toUtf8()), expected) << c.xml.toStdString();
    }
}

namespace {

// A PNG whose header claims the given size; the picture data is that of a
// small picture, so only a reader that trusts the header before decoding
// can tell its size.
QByteArray PngClaiming(int width, int height)
{
    QByteArray png = PngBytes(Qt::red, 4);
    // PNG stores integers with the high byte first: 20000 is 0x4E20 and is written as 00 00 4E 20.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put32(16, quint32(width)); // IHDR data starts at byte 16
    put32(20, quint32(height));
    // The checksum covers the four type bytes and the 13 data bytes, 17 in all from byte 12, and
    // is stored right after them at 16 + 13 = 29. It must be computed after both sizes are
    // written, or a reader that verifies it would reject the header as damaged before looking at
    // the size.
    put32(29, quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17)));
    return png;
}

// A one-bit picture of that size: large in pixels, small in memory.
QByteArray MonoPng(int width, int height)
{
    // At one bit per pixel, a row of 3000 pixels takes 375 bytes, padded to 376, so 3000 x 2500
    // needs 940,000 bytes instead of 30 million at 32 bits.
    QImage image(width, height, QImage::Format_Mono);
    // QImage leaves new pixels uninitialised; one uniform value makes the picture defined and lets
    // it compress to very little.
    image.fill(1);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return bytes;
}

// Each picture starts on a new line after the opening tags, so picture n stands on line n + 1. The
// same bytes are repeated, and toBase64 adds no line breaks that would upset this count.
QByteArray WithPictures(const QByteArray &png, int count)
{
    QByteArray xml = "<report><title height=\"50\">";
    for (int i = 0; i < count; ++i)
        xml += "\n<image x=\"0\" y=\"0\" width=\"9\" height=\"9\">" + png.toBase64() + "</image>";
    return xml + "</title></report>";
}

} // namespace

// Found by fuzzing: a template under the size limit with 32 inline pictures
// of 4000 x 4000 took seconds and gigabytes just to be checked.
TEST(ReportTemplate, InlinePicturesHaveOnePixelBudgetCheckedFromTheirHeaders)
{
    // The message takes the limit in units of ten thousand pixels, so the expected text is built
    // from the constant and follows it if the limit changes.
    const QString tooLarge = FormatText(_ucsvFR_MuBan_TuPianTaiDa, {TReportTemplateLimits::MaxImagePixels / 10000});
    // One picture that claims 400 megapixels is refused from its header.
    QString message = refusal(WithPictures(PngClaiming(20000, 20000), 1));
    EXPECT_TRUE(message.endsWith(tooLarge)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("第 2 行"))) << message.toStdString();

    // 7.5 megapixels each: six fit the budget together, the seventh does not.
    const QByteArray picture = MonoPng(3000, 2500);
    // Six pictures make 45 million pixels and seven make 52.5 million, so the limit has to lie
    // between the two for both checks to hold. Changing MaxImagePixels beyond that range means
    // choosing new sizes or counts here.
    EXPECT_EQ(refusal(WithPictures(picture, 6)), QString());
    message = refusal(WithPictures(picture, 7));
    EXPECT_TRUE(message.endsWith(tooLarge)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("第 8 行"))) << message.toStdString();

    // A header that lies about a small picture's size is no picture.
    EXPECT_TRUE(refusal(WithPictures(PngClaiming(40, 40), 1)).endsWith(_ucsvFR_MuBan_TuPianCuoWu));
}
