#pragma once
// One report: a loaded template, the datasets it reads, and what can be done
// with it once prepared (preview, print, export, design).

#include "UReportData.h"
#include "UReportLayout.h"
#include "UReportTemplate.h"

#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

enum class TReportExportKind { Pdf, Jpeg, Rtf };

struct TReportPrintOptions
{
    QString Printer;         // empty: the system's default printer
    bool ShowDialog = false; // the printer dialog before printing
    // The paper chosen in the preview's page setup: every page is printed
    // on it, scaled down to fit within its margins. None: each page on
    // paper of its own size.
    std::optional<QPageLayout> PageLayout;
};

class TReport
{
public:
    TReport(const TReportDataSet *fa, const TReportDataSet *fb, const TReportDataSet *fc);

    // Forgets the template and the prepared pages.
    void Clear();
    // Reads a template from the device's current position to its end (at
    // most the template size limit); raises EPardexaError when it is not a
    // valid template. The report is cleared first either way.
    void LoadFromStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    bool IsLoaded() const { return m_template.has_value(); }
    const QByteArray &TemplateBytes() const { return m_bytes; }

    TReportPrintOptions PrintOptions;

    // Lays the report out with the datasets' current tables. Raises
    // EPardexaError (nothing prepared) when no template is loaded or the
    // template names an unbound dataset or an unpublished alias.
    void PrepareReport(bool clearLastReport = true);
    const TPreparedReport &PreparedPages() const { return m_prepared; }

    // The modal preview of the prepared report.
    void ShowPreparedReport(QWidget *parent = nullptr);
    // Prints the prepared report on the printer of the print options: an
    // empty or unknown name prints on the default printer. False when the
    // user cancelled the printer dialog.
    bool Print();
    // Writes the prepared report; returns the files written.
    QStringList Export(TReportExportKind kind, const QString &fileName);
    // The modal designer on the loaded template; true when it was closed.
    bool DesignReport(QWidget *parent = nullptr);

    const TReportDataSets &DataSets() const { return m_data; }

    // The printer a print goes to: the named one when it is installed, else
    // the default printer (an empty name when there is none at all).
    static QString ResolvePrinterName(const QString &requested);

    // Test seam: while set, every print is written into this PDF file instead
    // of a printer (the printer name is still resolved as for a real print).
    static void SetPrintCaptureFile(const QString &pdfFile);
    // The printer name the last print resolved to.
    static QString LastPrinterName();

private:
    void printOn(QPrinter &printer);

    TReportDataSets m_data;
    std::optional<TReportTemplate> m_template;
    QByteArray m_bytes;
    TPreparedReport m_prepared;
};
