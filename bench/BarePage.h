#pragma once
// A prepared report drawn the plainest way QPainter allows: what the pages
// cost without a report engine, the reference the print benchmarks compare
// the engine's PDF with.

#include "UReport.h"

#include <QFont>
#include <QHash>
#include <QString>

class QPainter;

// Every line of every text cell with drawText at its place (the fonts made
// once), the cell fills and borders, the rules.
void paintBarePage(QPainter &p, const TPreparedPage &page, double pxPerMM, QHash<QString, QFont> &fonts);
// Every page of the report so, into a PDF file.
void bareReportToPdf(const TPreparedReport &report, const QString &fileName);
