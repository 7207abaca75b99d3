/*
 * Turns a stored template and three datasets into pages and sends them to a printer, a file or a
 * dialog. Loading parses the bytes into a template, PrepareReport lays it out with the datasets'
 * rows, and printing and exporting work from the pages kept from that step. Both prepare on demand
 * when there are no pages yet; otherwise they reuse the existing ones, so rows changed since then
 * show only after another PrepareReport. The capture file and the last printer name are shared by
 * all reports in the process.
 */
#include "UReport.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UReportDesigner.h"
#include "UReportPreview.h"
#include "UReportRender.h"
#include "UTextFormat.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QString g_printCaptureFile;
QString g_lastPrinterName;
} // namespace

// Only the pointers are kept, so the datasets must outlive the report. A null one is accepted here
// and fails in PrepareReport if the template names it.
TReport::TReport(const TReportDataSet *fa, const TReportDataSet *fb, const TReportDataSet *fc)
{
    m_data.F_A = fa;
    m_data.F_B = fb;
    m_data.F_C = fc;
}

void TReport::Clear()
{
    m_template.reset();
    m_bytes.clear();
    m_prepared = TPreparedReport();
}

void TReport::LoadFromStream(QIODevice &stream)
{
    // One byte more than the limit is enough to know a file is too large,
    // without reading a huge one into memory.
    LoadFromBytes(stream.read(TReportTemplateLimits::MaxBytes + 1));
}

void TReport::LoadFromBytes(const QByteArray &bytes)
{
    // Clearing comes first so that a template that fails to parse leaves an empty report, not the
    // previous one.
    Clear();
    m_template = ParseReportTemplate(bytes);
    // Stored only after the parse succeeded, so these bytes belong to the loaded template.
    m_bytes = bytes;
}

void TReport::PrepareReport(bool clearLastReport)
{
    // With false, a layout that throws leaves the earlier pages in place; a successful one
    // replaces them either way.
    if (clearLastReport)
        m_prepared = TPreparedReport();
    if (!m_template)
        throw EPardexaError(_ucsvFR_MuBan_WeiZhuangZai);
    m_prepared = BuildReport(*m_template, m_data);
}

void TReport::ShowPreparedReport(QWidget *parent)
{
    TReportPreviewDialog dialog(this, parent);
    dialog.exec();
}

QString TReport::ResolvePrinterName(const QString &requested)
{
    const QString name = requested.trimmed();
    // Names compare case-sensitively after trimming: one that differs only in case goes to the
    // default printer.
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
        return name;
    return QPrinterInfo::defaultPrinterName();
}

void TReport::SetPrintCaptureFile(const QString &pdfFile) { g_printCaptureFile = pdfFile; }
QString TReport::LastPrinterName() { return g_lastPrinterName; }

bool TReport::Print()
{
    if (m_prepared.IsEmpty())
        PrepareReport();
    const QString printerName = ResolvePrinterName(PrintOptions.Printer);
    // Recorded before anything can fail or be cancelled; another printer picked in the dialog does
    // not change it.
    g_lastPrinterName = printerName;
    QPrinter printer(QPrinter::HighResolution);
    if (!g_printCaptureFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_printCaptureFile);
    } else {
        if (printerName.isEmpty())
            throw EPardexaError(_ucsvFR_DaYin_WuDaYinJi);
        printer.setPrinterName(printerName);
    }
    printer.setDocName(m_prepared.Name);
    printer.setFullPage(true);
    if (PrintOptions.ShowDialog && g_printCaptureFile.isEmpty()) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    printOn(printer);
    return true;
}

void TReport::printOn(QPrinter &printer)
{
    auto layoutOf = [](const TPreparedPage &page) {
        // QPageSize takes the upright size and the orientation turns it: a 297 x 210 page becomes
        // 210 x 297 with Landscape.
        const bool landscape = page.Width > page.Height;
        const QSizeF size = landscape ? QSizeF(page.Height, page.Width) : QSizeF(page.Width, page.Height);
        return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    const bool ownPaper = PrintOptions.PageLayout.has_value();
    // The first page's paper has to be set before the painter begins, since that opens the page.
    if (ownPaper)
        printer.setPageLayout(*PrintOptions.PageLayout);
    else if (!m_prepared.Pages.isEmpty())
        printer.setPageLayout(layoutOf(m_prepared.Pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPardexaError(_ucsvFR_DaYin_WuDaYinJi);
    // Template lengths are millimetres: at 600 dpi this gives 600 / 25.4, about 23.6 dots each.
    const double dotsX = printer.logicalDpiX() / 25.4, dotsY = printer.logicalDpiY() / 25.4;
    for (int i = 0; i < m_prepared.Pages.size(); ++i) {
        const TPreparedPage &page = m_prepared.Pages[i];
        // Beginning the painter already opened page one. For later pages the layout is set before
        // newPage, because it takes effect with the page that follows.
        if (i > 0) {
            if (!ownPaper)
                printer.setPageLayout(layoutOf(page));
            printer.newPage();
        }
        if (!ownPaper) {
            PaintReportPage(painter, page, dotsX, dotsY);
            continue;
        }
        // The chosen paper: the page within its margins, scaled down (never
        // up) so that nothing is cut off.
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
        // A 210 x 297 page in a 190 x 277 area gets min(1, 0.905, 0.933) = 0.905, one factor for
        // both directions so that proportions hold.
        const double scale = qMin(1.0, qMin(area.width() / page.Width, area.height() / page.Height));
        painter.save();
        painter.translate(area.left() * dotsX, area.top() * dotsY);
        PaintReportPage(painter, page, dotsX * scale, dotsY * scale);
        painter.restore();
    }
    painter.end();
}

QStringList TReport::Export(TReportExportKind kind, const QString &fileName)
{
    if (m_prepared.IsEmpty())
        PrepareReport();
    switch (kind) {
    case TReportExportKind::Pdf:
        ExportReportToPdf(m_prepared, fileName);
        return {fileName};
    case TReportExportKind::Jpeg:
        return ExportReportToJpeg(m_prepared, fileName);
    case TReportExportKind::Rtf:
        ExportReportToRtf(m_prepared, fileName);
        return {fileName};
    }
    return {};
}

bool TReport::DesignReport(QWidget *parent)
{
    TReportDesignerDialog dialog(this, parent);
    // The dialog edits its own copy of the text, so the loaded template and the prepared pages are
    // the same afterwards.
    dialog.exec();
    return true;
}
