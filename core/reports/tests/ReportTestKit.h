#pragma once
// Small helpers of the report tests: the three datasets with tables of their
// own, templates built around a band, and the PDF read back with poppler.

#include "UReport.h"
#include "UReportData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class ReportTest : public ::testing::Test
{
protected:
    ReportTest();

    TReportTable A, B, C;
    TReportDataSet F_A{QStringLiteral("F_A")}, F_B{QStringLiteral("F_B")}, F_C{QStringLiteral("F_C")};
    TReport report{&F_A, &F_B, &F_C};
    QTemporaryDir dir;

    // Binds a table with its alias lines ("FIELD=alias").
    static void bind(TReportDataSet &ds, TReportTable &table, const QStringList &aliases);
    // Loads and prepares a template; failures stop the test.
    void prepare(const QString &xml);
    // Exports the prepared report to PDF and returns the file.
    QString exportPdf(const QString &name = QStringLiteral("out.pdf"));
    QString path(const QString &name) const { return dir.filePath(name); }
};

// A whole template around the given body, on A4 with 10 mm margins.
QString ReportXml(const QString &body, const QString &pageAttrs = QString());

// The text of a PDF (all pages, or pages first..last), as pdftotext gives it.
QString PdfText(const QString &pdf, int first = 0, int last = 0);
int PdfPageCount(const QString &pdf);
// The number of pictures a PDF holds (pdfimages -list).
int PdfImageCount(const QString &pdf);
// The text of an RTF file as unrtf reads it (its HTML output, entities decoded).
QString RtfText(const QString &rtf);
// Runs a tool and returns its standard output; the test fails when it fails.
QString RunTool(const QString &program, const QStringList &args);
// A small PNG picture of one colour.
QByteArray PngBytes(const QColor &colour, int size = 32);
