#include "UFRDataModule.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

TFRDataModule *FRDataModule = nullptr;

TFRDataModule::TFRDataModule() : frxReport1(&F_A, &F_B, &F_C) {}

bool TFRDataModule::ShowOrPrintReport(QIODevice &templateStream, const QString &printerName, bool showPrinterDialog,
                                      bool showPreview, QWidget *parent)
{
    frxReport1.Clear();
    try {
        frxReport1.LoadFromStream(templateStream);
        frxReport1.PrintOptions.Printer = printerName;
        frxReport1.PrintOptions.ShowDialog = showPrinterDialog;
        frxReport1.PrepareReport(true);
        // A total the layout could not work out prints as a mark: the
        // message says which, before the report is seen or printed.
        const QStringList problems = frxReport1.PreparedPages().Problems;
        if (!problems.isEmpty())
            TjzqFunPack::MessageBox_Error(
                FormatText(_ucsvFR_DaYin_DaYinGuoCheng_CuoWu, {problems.join(QStringLiteral("\r\n"))}));
        if (showPreview)
            frxReport1.ShowPreparedReport(parent);
        else
            frxReport1.Print();
        return true;
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const EPardexaError *>(&e);
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvFR_DaYin_DaYinGuoCheng_CuoWu, {own ? own->message() : QString::fromLocal8Bit(e.what())}));
        return false;
    }
}

bool TFRDataModule::DesignReport(QIODevice &templateStream, QWidget *parent)
{
    frxReport1.Clear();
    try {
        frxReport1.LoadFromStream(templateStream);
        return frxReport1.DesignReport(parent);
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const EPardexaError *>(&e);
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvFR_DaYin_DaYinGuoCheng_CuoWu, {own ? own->message() : QString::fromLocal8Bit(e.what())}));
        return false;
    }
}

QPoint TFRDataModule::_GetPrinterPixels(QPrinter *aPrn)
{
    return QPoint(aPrn->logicalDpiX(), aPrn->logicalDpiY());
}

int TFRDataModule::_MMToPixel(QPoint _dpi, int _mm, bool _bWidth)
{
    return int(std::trunc(_mm / 25.4 * (_bWidth ? _dpi.x() : _dpi.y())));
}

int TFRDataModule::_PixelToMM(QPoint _dpi, int _pixel, bool _bWidth)
{
    const int dpi = _bWidth ? _dpi.x() : _dpi.y();
    if (dpi <= 0)
        return 0;
    return int(std::trunc(double(_pixel) / dpi * 25.4));
}

float TFRDataModule::_CalcFontSize(QPoint _dpi, double _mmHeight)
{
    return float(_mmHeight / 25.4 * _dpi.y());
}

void TFRDataModule::_TextOut(QPainter *aPrn, QPoint _dpi, int mmX, int mmY, const QString &_str)
{
    aPrn->save();
    aPrn->setOpacity(1.0);
    const QSize size = aPrn->fontMetrics().size(Qt::TextSingleLine, _str);
    const QRect rect(QPoint(_MMToPixel(_dpi, mmX, true), _MMToPixel(_dpi, mmY, false)), size);
    aPrn->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, _str);
    aPrn->restore();
}

bool TFRDataModule::_SetPaperSize(QPrinter *aPrn, int mmWidth, int mmHeight)
{
    QList<QPageSize> offered = QPrinterInfo(*aPrn).supportedPageSizes();
    // A printer writing a PDF file lists no papers but takes any: it is
    // given A4 as its one listed paper, so every other size is added for it
    // as for a printer whose list lacks that size.
    if (offered.isEmpty() && aPrn->outputFormat() == QPrinter::PdfFormat)
        offered.append(QPageSize(QPageSize::A4));
    return _SetPaperSize(aPrn, mmWidth, mmHeight, offered);
}

bool TFRDataModule::_SetPaperSize(QPrinter *aPrn, int mmWidth, int mmHeight, const QList<QPageSize> &offered)
{
    if (offered.isEmpty())
        return false;
    // Rounded, not cut: printers give sizes in points or inches, and A4 comes
    // back as 296.93 mm, which cut to whole millimetres would miss. Papers are
    // matched whichever way round the printer lists them; the orientation
    // then turns the paper so the sheet is as wide as asked.
    const bool wantWide = mmWidth > mmHeight;
    auto select = [&](const QPageSize &size) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        const bool paperWide = mm.width() > mm.height();
        aPrn->setPageLayout(QPageLayout(size, paperWide == wantWide ? QPageLayout::Portrait : QPageLayout::Landscape,
                                        aPrn->pageLayout().margins(), aPrn->pageLayout().units()));
    };
    const int shortSide = qMin(mmWidth, mmHeight), longSide = qMax(mmWidth, mmHeight);
    for (const QPageSize &size : offered) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        if (qRound(qMin(mm.width(), mm.height())) == shortSide && qRound(qMax(mm.width(), mm.height())) == longSide) {
            select(size);
            return true;
        }
    }
    const QString name = QStringLiteral("FaPiao %1 x %2").arg(mmWidth).arg(mmHeight);
    select(QPageSize(QSizeF(mmWidth / 25.4, mmHeight / 25.4), QPageSize::Inch, name, QPageSize::ExactMatch));
    return true;
}
