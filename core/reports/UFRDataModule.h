#pragma once
// The report data module: the one report every print frame shares, its three
// datasets F_A, F_B and F_C, and the routines that draw straight onto a
// printer in millimetres (the invoice overprint).

#include "UReport.h"
#include "UReportData.h"

#include <QList>
#include <QPageSize>
#include <QPoint>
#include <QString>

class QIODevice;
class QPainter;
class QPrinter;
class QWidget;

class TFRDataModule
{
public:
    TFRDataModule();
    TFRDataModule(const TFRDataModule &) = delete;
    TFRDataModule &operator=(const TFRDataModule &) = delete;

    TReportDataSet F_A{QStringLiteral("F_A")};
    TReportDataSet F_B{QStringLiteral("F_B")};
    TReportDataSet F_C{QStringLiteral("F_C")};
    TReport frxReport1;

    // What every print frame does once its data is bound: load the template,
    // set the printer and its dialog option, then preview or print. Any
    // failure of the engine is shown as the print-engine error and answers
    // false; nothing is printed then. A total the layout could not work out
    // is shown the same way, and the report still previews or prints, with
    // the mark in the total's place.
    bool ShowOrPrintReport(QIODevice &templateStream, const QString &printerName, bool showPrinterDialog,
                           bool showPreview, QWidget *parent = nullptr);
    // The design step of the frames: load the template and open the designer
    // modally. True when the designer was closed; false after an engine error.
    bool DesignReport(QIODevice &templateStream, QWidget *parent = nullptr);

    // Drawing on a printer in millimetres. A resolution is a point of the
    // horizontal and vertical dots per inch.
    static QPoint _GetPrinterPixels(QPrinter *aPrn);
    static int _MMToPixel(QPoint _dpi, int _mm, bool _bWidth);
    static int _PixelToMM(QPoint _dpi, int _pixel, bool _bWidth);
    static float _CalcFontSize(QPoint _dpi, double _mmHeight);
    // Draws on the printer's canvas (the painter of the running print job) in
    // its current font and pen, one line, left-top at (mmX, mmY).
    static void _TextOut(QPainter *aPrn, QPoint _dpi, int mmX, int mmY, const QString &_str);
    // Selects the printer's paper of that size, or adds and selects a custom
    // paper "FaPiao <w> x <h>"; false (nothing changed) when the printer
    // offers no paper list. A printer writing a PDF file takes any paper.
    static bool _SetPaperSize(QPrinter *aPrn, int mmWidth, int mmHeight);
    // The same with the paper list given (the printer's own list otherwise).
    static bool _SetPaperSize(QPrinter *aPrn, int mmWidth, int mmHeight, const QList<QPageSize> &offered);
};

// The single instance created at program start.
extern TFRDataModule *FRDataModule;
