#pragma once
// Pagination: a template and its bound datasets become a prepared report, a
// list of pages of positioned items in millimetres. The prepared report is
// what every output draws (screen, printer, PDF, JPEG, RTF), so all of them
// show the same lines on the same pages.

#include "UMoney.h"
#include "UReportData.h"
#include "UReportTemplate.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <optional>

struct TPreparedLine
{
    QString Text;
    double X = 0;        // from the item's left edge, mm
    double Baseline = 0; // from the item's top edge, mm
    double Width = 0;    // the line's advance, mm
    double Ascent = 0;   // its extent above the baseline, mm
    double Descent = 0;  // and below it, mm
    // The line as the layout shaped it, in font units (ReportFontUnitsPerMM
    // to the millimetre) from the line's start on its baseline: every output
    // draws these glyphs and never shapes the text again.
    QVector<QGlyphRun> Glyphs;
};

struct TPreparedItem
{
    TReportObject::Kind ItemKind = TReportObject::Text;
    QRectF Rect; // mm on the page; a line runs from P1 to P2
    QPointF P1, P2;
    TReportFont Font;
    QVector<TPreparedLine> Lines;
    int BorderSides = 0;
    double BorderWidth = 0;
    QColor BorderColor;
    QColor Fill;
    QImage Image;
    bool KeepAspect = true;
};

struct TPreparedPage
{
    double Width = 210, Height = 297;
    QVector<TPreparedItem> Items;
};

struct TPreparedReport
{
    QString Name;
    QVector<TPreparedPage> Pages;
    // What the layout could not print as the template asks, each once and
    // naming the template's line and the field (a total over a value that
    // is no amount): the report prints with a visible mark in its place,
    // and whoever prints it says so.
    QStringList Problems;
    bool IsEmpty() const { return Pages.isEmpty(); }
};

// The three datasets a report reads, by user name.
struct TReportDataSets
{
    const TReportDataSet *F_A = nullptr;
    const TReportDataSet *F_B = nullptr;
    const TReportDataSet *F_C = nullptr;
    const TReportDataSet *ByName(const QString &name) const;
};

// Checks that every dataset the template uses is bound and every alias it
// names is published; raises EPardexaError with the first fault.
void CheckReportBindings(const TReportTemplate &tpl, const TReportDataSets &data);

// Lays the report out. Raises EPardexaError on a binding fault (checked first,
// so a faulty template yields no page at all).
TPreparedReport BuildReport(const TReportTemplate &tpl, const TReportDataSets &data);

// The font the layout measures with and the renderer draws with. Sizes are
// pixels of 1/100 mm, and hinting is off, so measured widths do not depend on
// the device the report is drawn on.
QFont ReportFont(const TReportFont &font);
inline constexpr double ReportFontUnitsPerMM = 100.0;

// A value as the report shows it: NULL as empty, the format when given, else
// the field's display format, else the kind's default. A value of a number
// field that is no number (a text such as "1e3" or "nan") prints as it is.
QString FormatReportValue(const QVariant &value, TReportFieldKind kind, const QString &format);

// The amount a value stands for in number formats and sums: a Money and
// numbers as they are, a text only when it reads as an amount; nothing for
// any other value (a sum over it prints ReportSumErrorMark). A number beyond
// the amount range (Money::maxAmount) raises EPardexaError.
std::optional<Money> ReportAmount(const QVariant &value);

// What a total prints in place of a figure it cannot work out.
QString ReportSumErrorMark();
