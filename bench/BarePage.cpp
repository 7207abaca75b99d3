/*
 * Draws prepared pages straight onto a painter, item by item in their stored order: fill, then
 * rule or borders, then text. Positions in millimetres are turned into font units and the painter
 * scales those to pixels. One font cache passes through all pages of a PDF.
 */
#include "BarePage.h"

#include "UReportRender.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void paintBarePage(QPainter &p, const TPreparedPage &page, double pxPerMM, QHash<QString, QFont> &fonts)
{
    const double unit = ReportFontUnitsPerMM;
    // Without save and restore the scale would multiply from page to page, since the PDF uses one
    // painter.
    p.save();
    p.scale(pxPerMM / unit, pxPerMM / unit);
    QString current;
    auto scaled = [unit](const QRectF &r) { return QRectF(r.topLeft() * unit, r.size() * unit); };
    for (const TPreparedItem &item : page.Items) {
        if (item.Fill.isValid())
            p.fillRect(scaled(item.Rect), item.Fill);
        if (item.ItemKind == TReportObject::Line) {
            p.setPen(QPen(item.BorderColor, item.BorderWidth * unit));
            p.drawLine(item.P1 * unit, item.P2 * unit);
            continue;
        }
        if (item.BorderSides && item.BorderWidth > 0) {
            const QRectF r = scaled(item.Rect);
            p.setPen(QPen(item.BorderColor, item.BorderWidth * unit));
            if (item.BorderSides & BorderTop)
                p.drawLine(r.topLeft(), r.topRight());
            if (item.BorderSides & BorderBottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
            if (item.BorderSides & BorderLeft)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (item.BorderSides & BorderRight)
                p.drawLine(r.topRight(), r.bottomRight());
        }
        if (item.Lines.isEmpty())
            continue;
        // Colour is left out of the key because the pen carries it. Anything else that changes the
        // font would have to join the key.
        const QString key = item.Font.Family + QString::number(item.Font.Size) + QString::number(item.Font.Bold);
        if (key != current) {
            auto it = fonts.find(key);
            if (it == fonts.end())
                it = fonts.insert(key, ReportFont(item.Font));
            p.setFont(*it);
            current = key;
        }
        p.setPen(item.Font.Color);
        for (const TPreparedLine &line : item.Lines)
            p.drawText(QPointF((item.Rect.left() + line.X) * unit, (item.Rect.top() + line.Baseline) * unit), line.Text);
    }
    p.restore();
}

void bareReportToPdf(const TPreparedReport &report, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page sets the size for the whole file, so the report must have at least one page.
    writer.setPageSize(QPageSize(QSizeF(report.Pages.first().Width, report.Pages.first().Height), QPageSize::Millimeter,
                                 QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    QHash<QString, QFont> fonts;
    for (int i = 0; i < report.Pages.size(); ++i) {
        // The writer starts with a page already open.
        if (i > 0)
            writer.newPage();
        // 600 dots per inch give about 23.6 pixels per millimetre.
        paintBarePage(painter, report.Pages[i], writer.resolution() / 25.4, fonts);
    }
}
