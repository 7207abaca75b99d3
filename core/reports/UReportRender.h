#pragma once
// Drawing a prepared report: on any paint device, and into the three export
// formats. PDF keeps text as text (searchable, Chinese included), JPEG gives
// one picture per page, RTF gives positioned text frames a word processor opens.

#include "UReportLayout.h"

#include <QPainter>
#include <QStringList>

// Draws one page with its top-left corner at the painter's origin, at the
// given device pixels per millimetre.
void PaintReportPage(QPainter &painter, const TPreparedPage &page, double pxPerMMX, double pxPerMMY);

// Each writes the whole report; a file that cannot be written raises
// EPardexaError naming it.
void ExportReportToPdf(const TPreparedReport &report, const QString &fileName);
// Returns the files written: the name itself for a one-page report, else
// "name_1.jpg", "name_2.jpg", ... beside it.
QStringList ExportReportToJpeg(const TPreparedReport &report, const QString &fileName, int dpi = 150, int quality = 90);
void ExportReportToRtf(const TPreparedReport &report, const QString &fileName);
QByteArray ReportToRtf(const TPreparedReport &report);
