/*
 * Gives the report tests a fixture that binds tables, prepares a template and exports it into a
 * temporary directory, plus free functions that read the exported files back as text or counts.
 * The readers hand their work to command line tools through RunTool, which records a test failure
 * and returns an empty string when a tool does not start, finish or exit with 0. A test binds its
 * data first, then prepares, then exports.
 */
#include "ReportTestKit.h"

#include "UPardexaError.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

ReportTest::ReportTest()
{
    EXPECT_TRUE(dir.isValid());
}

void ReportTest::bind(TReportDataSet &ds, TReportTable &table, const QStringList &aliases)
{
    ds.SetDataSet(&table);
    ds.FieldAliases = aliases;
}

void ReportTest::prepare(const QString &xml)
{
    // An engine error becomes a recorded failure with its message; ADD_FAILURE does not leave the
    // test body, so the lines after this call still run.
    try {
        report.LoadFromBytes(xml.toUtf8());
        report.PrepareReport();
    } catch (const EPardexaError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

QString ReportTest::exportPdf(const QString &name)
{
    const QString file = path(name);
    report.Export(TReportExportKind::Pdf, file);
    return file;
}

QString ReportXml(const QString &body, const QString &pageAttrs)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"测试\">\n"
                          "<page paper=\"A4\" margin-left=\"10\" margin-top=\"10\" margin-right=\"10\" margin-bottom=\"10\" %1/>\n%2\n</report>\n")
        .arg(pageAttrs, body);
}

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(60000)) {
        // Apart from unrtf, the tools the tests run all come from poppler.
        const char *package = program == QLatin1String("unrtf") ? "unrtf" : "poppler-utils";
        ADD_FAILURE() << program.toStdString() << " is missing: install the Debian package " << package;
        return {};
    }
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString &pdf, int first, int last)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << pdf << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args);
}

int PdfPageCount(const QString &pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 can match no real page count, so a failed pdfinfo cannot pass a comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int PdfImageCount(const QString &pdf)
{
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int count = 0;
    // A counted row starts with page number, picture number and the type "image"; the heading
    // lines and rows of type "smask" do not match.
    for (const QString &l : lines)
        if (QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image")).match(l).hasMatch())
            ++count;
    return count;
}

QByteArray PngBytes(const QColor &colour, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return bytes;
}

QString RtfText(const QString &rtf)
{
    QString html = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), rtf});
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QString out;
    // Entities are decoded after the tags are gone, so a decoded "<" cannot be taken for a tag.
    // For "a&#37329;b" the loop copies "a", adds 金, and the tail after the last match adds "b".
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    int last = 0;
    for (auto it = entity.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toInt());
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}
