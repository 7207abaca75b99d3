/*
 * Draws prepared pages with a painter and writes whole reports as PDF, JPEG or RTF.
 * PaintReportPage does the drawing for PDF and JPEG alike: the caller gives the scale in pixels
 * per millimetre, and it works in 1/100 mm, the units of the glyphs. RTF takes another way, since
 * it holds text and not glyphs: RtfWriter walks the same items and places each line, picture and
 * border at its position on the page. The exports raise EPardexaError when a file cannot be
 * written.
 */
#include "UReportRender.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>

namespace {

// Rectangle and width must be in the same units, whichever the painter uses. Each side is a line
// of its own, and the square cap lengthens it by half its width at both ends, which closes the
// corner where two sides meet. The pen stays set afterwards; the other drawing steps set their
// own.
void drawBorders(QPainter &p, const QRectF &r, int sides, double width, const QColor &color)
{
    if (!sides || width <= 0)
        return;
    QPen pen(color, width);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (sides & BorderLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & BorderTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (sides & BorderRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (sides & BorderBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Only the image's proportions count, so the result is in the units of the box. An image of 200 by
// 100 pixels in a box of 40 by 40 mm becomes 40 by 20 mm, 10 mm below the top edge. Without
// keepAspect the image is stretched over the box.
QRectF fitted(const QRectF &box, const QSize &image, bool keepAspect)
{
    if (!keepAspect || image.isEmpty())
        return box;
    QSizeF s = QSizeF(image).scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - s.width()) / 2, box.top() + (box.height() - s.height()) / 2, s.width(), s.height());
}

// Marked as never returning, so callers can go on after it as if the failed case were gone.
[[noreturn]] void cannotWrite(const QString &fileName, const QString &why)
{
    throw EPardexaError(FormatText(_ucsvFR_DaoChu_CuoWu, {fileName, why}));
}

} // namespace

namespace {

// Position and size are both multiplied: a box 10 mm from the left and 50 mm wide starts at 1000
// and is 5000 wide.
QRectF inFontUnits(const QRectF &mm)
{
    return QRectF(mm.topLeft() * ReportFontUnitsPerMM, mm.size() * ReportFontUnitsPerMM);
}

// Whether a line leaves its box. Only such a text is clipped: a clip costs
// the PDF a graphics state of its own around the text.
bool overflowsBox(const TPreparedItem &item)
{
    const double tolerance = 0.2; // mm, as the clip itself allows
    const double width = item.Rect.width(), height = item.Rect.height();
    for (const TPreparedLine &line : item.Lines) {
        if (line.Glyphs.isEmpty() && !line.Text.isEmpty())
            return true; // not measured: keep it inside
        // The line's extent is checked on all four sides. In a box 50 mm wide, a line at X = 1
        // with a width of 49.1 ends at 50.1 and is drawn freely; with 49.3 it ends at 50.3, beyond
        // 50.2, and the whole item is clipped.
        if (line.X < -tolerance || line.X + line.Width > width + tolerance || line.Baseline - line.Ascent < -tolerance
            || line.Baseline + line.Descent > height + tolerance)
            return true;
    }
    return false;
}

// Whether a line has glyphs of a face other than its font's: characters
// the font draws blank, which the layout took from a substitute face.
bool hasSubstitutes(const TPreparedLine &line, const QString &fontFamily)
{
    for (const QGlyphRun &run : line.Glyphs)
        if (run.rawFont().familyName() != fontFamily)
            return true;
    return false;
}

// Expects the painter to be scaled to font units already, as PaintReportPage does. Lines are drawn
// as shaped glyphs where possible and from their characters otherwise; an underlined line with
// substitute glyphs gets its underline drawn by hand.
void drawText(QPainter &painter, const TPreparedItem &item)
{
    const double unit = ReportFontUnitsPerMM;
    const bool clip = overflowsBox(item);
    if (clip) {
        painter.save();
        painter.setClipRect(inFontUnits(item.Rect.adjusted(-0.2, -0.2, 0.2, 0.2)));
    }
    painter.setPen(item.Font.Color);
    // The family asked for may be resolved to another installed face, so the name to compare with
    // is that of the face actually found, not Font.Family. It is looked up only for underlined
    // text, where it decides how a line is drawn.
    const QString underlinedFamily =
        item.Font.Underline ? QRawFont::fromFont(ReportFont(item.Font)).familyName() : QString();
    for (const TPreparedLine &line : item.Lines) {
        // The start of the line on its baseline, in font units: an item at 20 mm with a line at X
        // = 1.5 starts at 2150.
        const QPointF origin((item.Rect.left() + line.X) * unit, (item.Rect.top() + line.Baseline) * unit);
        // An underlined text is drawn from its characters: the painter
        // places the underline of glyphs drawn alone wrongly on a scaled
        // picture. So is a line that was never shaped.
        if (line.Glyphs.isEmpty() || (item.Font.Underline && !hasSubstitutes(line, underlinedFamily))) {
            if (!line.Text.isEmpty()) {
                painter.setFont(ReportFont(item.Font));
                painter.drawText(origin, line.Text);
            }
            continue;
        }
        for (const QGlyphRun &run : line.Glyphs) {
            // A run may carry its own underline flag. It is cleared on a copy, leaving the
            // prepared report untouched, because the underline is drawn once below for the full
            // line.
            if (!run.underline()) {
                painter.drawGlyphRun(origin, run);
                continue;
            }
            QGlyphRun plain = run;
            plain.setUnderline(false);
            painter.drawGlyphRun(origin, plain);
        }
        // Drawn from its characters, an underlined line with substitutes
        // would lose them again: its glyphs are drawn, and the line under them.
        if (item.Font.Underline) {
            // The report font is sized in pixels of 1/100 mm, so these metrics are already in the
            // painter's units. The line's width is in millimetres and still has to be multiplied.
            const QFontMetricsF metrics(ReportFont(item.Font));
            const double y = origin.y() + metrics.underlinePos();
            // The thicker pen is confined to the underline, so the next line's text gets the pen
            // set at the start.
            painter.save();
            painter.setPen(QPen(item.Font.Color, metrics.lineWidth()));
            painter.drawLine(QPointF(origin.x(), y), QPointF(origin.x() + line.Width * unit, y));
            painter.restore();
        }
    }
    if (clip)
        painter.restore();
}

} // namespace

// Draws the items in list order, so a later one covers an earlier one. The painter's origin must
// be at the page's top left corner, and the caller has to provide the white paper. The painter's
// state is restored at the end. The two scales are separate, so a device may have different
// resolutions across and down.
void PaintReportPage(QPainter &painter, const TPreparedPage &page, double pxPerMMX, double pxPerMMY)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The page is drawn in font units (1/100 mm), the units the glyphs were
    // laid out in, so that no item needs a transformation of its own.
    const double unit = ReportFontUnitsPerMM;
    // With 3.78 pixels per millimetre the scale is 0.0378, and 10 mm, drawn as 1000 units, cover
    // 37.8 pixels.
    painter.scale(pxPerMMX / unit, pxPerMMY / unit);
    for (const TPreparedItem &item : page.Items) {
        switch (item.ItemKind) {
        case TReportObject::Text:
            // An invalid colour means no fill. Fill, text and borders follow in this order so that
            // the borders stay on top; an item without lines still gets its fill and borders.
            if (item.Fill.isValid())
                painter.fillRect(inFontUnits(item.Rect), item.Fill);
            if (!item.Lines.isEmpty())
                drawText(painter, item);
            drawBorders(painter, inFontUnits(item.Rect), item.BorderSides, item.BorderWidth * unit, item.BorderColor);
            break;
        case TReportObject::Image:
            if (!item.Image.isNull())
                painter.drawImage(inFontUnits(fitted(item.Rect, item.Image.size(), item.KeepAspect)), item.Image);
            break;
        case TReportObject::Line:
            // Qt draws a pen of width 0 as a line one pixel wide, so a width of 0 has to be
            // skipped to show nothing.
            if (item.BorderWidth > 0) {
                painter.setPen(QPen(item.BorderColor, item.BorderWidth * unit));
                painter.drawLine(item.P1 * unit, item.P2 * unit);
            }
            break;
        case TReportObject::Rect:
            if (item.Fill.isValid())
                painter.fillRect(inFontUnits(item.Rect), item.Fill);
            drawBorders(painter, inFontUnits(item.Rect), item.BorderSides, item.BorderWidth * unit, item.BorderColor);
            break;
        }
    }
    painter.restore();
}

// The size of a page must be known before the page is started. The first is therefore set before
// begin(), which opens that page, and each later one before its newPage().
void ExportReportToPdf(const TPreparedReport &report, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(report.Name);
    writer.setCreator(QStringLiteral("pardexa"));
    writer.setResolution(600);
    // With margins of zero the origin is the corner of the paper, from which the items are
    // measured.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto sizeOf = [](const TPreparedPage &page) {
        // The exact match keeps the report's own size and does not round it to a standard paper.
        return QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    if (!report.Pages.isEmpty())
        writer.setPageSize(sizeOf(report.Pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        cannotWrite(fileName, QStringLiteral("PDF"));
    // At 600 dpi this is about 23.6 units to the millimetre.
    const double px = writer.resolution() / 25.4;
    for (int i = 0; i < report.Pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(sizeOf(report.Pages[i]));
            writer.newPage();
        }
        PaintReportPage(painter, report.Pages[i], px, px);
    }
    if (!painter.end())
        cannotWrite(fileName, QStringLiteral("PDF"));
}

// Writes one picture for each page and returns the names in page order; an empty report writes
// nothing and returns an empty list. If a page fails, an error is raised and the pages before it
// remain on disk.
QStringList ExportReportToJpeg(const TPreparedReport &report, const QString &fileName, int dpi, int quality)
{
    QStringList written;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("jpg") : info.suffix();
    for (int i = 0; i < report.Pages.size(); ++i) {
        const TPreparedPage &page = report.Pages[i];
        const double px = dpi / 25.4;
        QImage image(qRound(page.Width * px), qRound(page.Height * px), QImage::Format_RGB32);
        // The resolution is stored with the picture so that programs can show it at the page's
        // real size: 200 dpi becomes 7874 dots per metre. The pixel count comes from px alone,
        // 1654 across for a page 210 mm wide.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintReportPage(painter, page, px, px);
        }
        // A single page takes the name as given. With more, the page number goes before the
        // suffix: "report.jpg" becomes "report_1.jpg", "report_2.jpg" and so on.
        const QString name = report.Pages.size() == 1
            ? fileName
            : info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(suffix));
        if (!image.save(name, "JPEG", quality))
            cannotWrite(name, QStringLiteral("JPEG"));
        written << name;
    }
    return written;
}

namespace {

// RTF measures in twips, 1440 to the inch: 25.4 mm give 1440, and 210 mm give 11906.
int twips(double mm) { return qRound(mm * 1440.0 / 25.4); }

// Makes text fit to stand in RTF, where backslash and braces are syntax. Control characters other
// than the tab are dropped.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The space ends the control word and is not printed; without it, letters that follow
            // would become part of the word.
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(qint16(u)) + "\\'3f";
        }
    }
    return out;
}

// Builds one RTF document. The font and colour tables fill up while items are written, and the
// text refers to them by number, so an instance serves a single report.
class RtfWriter
{
public:
    QByteArray write(const TPreparedReport &report)
    {
        QByteArray body;
        for (int i = 0; i < report.Pages.size(); ++i) {
            const TPreparedPage &page = report.Pages[i];
            // Each page is a section of its own, which allows pages of different sizes in one
            // document.
            body += "\\sectd\\pgwsxn" + QByteArray::number(twips(page.Width)) + "\\pghsxn"
                + QByteArray::number(twips(page.Height))
                + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
            for (const TPreparedItem &item : page.Items)
                body += itemRtf(item);
            // A tiny empty paragraph (\fs2 is one point, as RTF counts half points) closes each
            // page outside the positioned frames.
            body += "\\pard\\plain\\fs2\\par\n";
            if (i + 1 < report.Pages.size())
                body += "\\sect\n";
        }
        // The head is put together after the body, because only then are all fonts and colours
        // known, though it has to stand first in the file.
        QByteArray head = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
        for (int f = 0; f < m_fonts.size(); ++f)
            head += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset134 " + rtfText(m_fonts[f]) + ";}";
        // The lone semicolon is entry 0, the reader's automatic colour. The collected colours
        // therefore start at 1, which is what color() returns.
        head += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ';';
        head += "}\n";
        if (!report.Pages.isEmpty())
            head += "\\paperw" + QByteArray::number(twips(report.Pages[0].Width)) + "\\paperh"
                + QByteArray::number(twips(report.Pages[0].Height)) + "\\margl0\\margr0\\margt0\\margb0\n";
        if (!report.Name.isEmpty())
            head += "{\\info{\\title " + rtfText(report.Name) + "}}\n";
        return head + body + "}\n";
    }

private:
    // Gives the family's position in the table, counted from 0, adding it on first use. Entries
    // must never be moved, since text already written refers to them.
    int font(const QString &family)
    {
        int i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts << family;
            i = m_fonts.size() - 1;
        }
        return i;
    }
    // Gives the colour's number counted from 1. Colours that differ only in transparency share an
    // entry, and an invalid colour counts as black.
    int color(const QColor &c)
    {
        const QColor rgb = c.isValid() ? c.toRgb() : QColor(Qt::black);
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == rgb.rgb())
                return i + 1;
        m_colors << rgb;
        return m_colors.size();
    }

    // Starts a paragraph at a fixed place measured from the page's edges. The minus sign makes the
    // height exact, so the reader's font cannot enlarge it, and at least one twip is written
    // because 0 would mean automatic. The caller adds the content, the \par and the surrounding
    // braces.
    QByteArray frame(double x, double y, double w, double h)
    {
        return "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(x)) + "\\posy" + QByteArray::number(twips(y))
            + "\\absw" + QByteArray::number(qMax(1, twips(w))) + "\\absh-" + QByteArray::number(qMax(1, twips(h)));
    }

    QByteArray line(const QPointF &a, const QPointF &b, double width, const QColor &c)
    {
        const QColor rgb = c.toRgb();
        // The end points are given relative to the rectangle around the line, and the rectangle
        // relative to the page. A line from (50, 10) to (20, 30) mm has its rectangle at (20, 10),
        // 30 by 20, and its points at (30, 0) and (0, 20), so a line running leftwards keeps its
        // direction.
        const QRectF r = QRectF(a, b).normalized();
        return "{\\*\\do\\dobxpage\\dobypage\\dpline\\dpptx" + QByteArray::number(twips(a.x() - r.left())) + "\\dppty"
            + QByteArray::number(twips(a.y() - r.top())) + "\\dpptx" + QByteArray::number(twips(b.x() - r.left()))
            + "\\dppty" + QByteArray::number(twips(b.y() - r.top())) + "\\dpx" + QByteArray::number(twips(r.left()))
            + "\\dpy" + QByteArray::number(twips(r.top())) + "\\dpxsize" + QByteArray::number(twips(r.width()))
            + "\\dpysize" + QByteArray::number(twips(r.height())) + "\\dplinew"
            + QByteArray::number(qMax(1, twips(width))) + "\\dplinecor" + QByteArray::number(rgb.red())
            + "\\dplinecog" + QByteArray::number(rgb.green()) + "\\dplinecob" + QByteArray::number(rgb.blue()) + "}\n";
    }

    // The sides are drawing lines on the page and not paragraph borders, so a box around several
    // text lines, each in its own frame, remains one box.
    QByteArray borders(const TPreparedItem &item)
    {
        QByteArray out;
        const QRectF r = item.Rect;
        if (item.BorderWidth <= 0)
            return out;
        if (item.BorderSides & BorderLeft)
            out += line(r.topLeft(), r.bottomLeft(), item.BorderWidth, item.BorderColor);
        if (item.BorderSides & BorderTop)
            out += line(r.topLeft(), r.topRight(), item.BorderWidth, item.BorderColor);
        if (item.BorderSides & BorderRight)
            out += line(r.topRight(), r.bottomRight(), item.BorderWidth, item.BorderColor);
        if (item.BorderSides & BorderBottom)
            out += line(r.bottomLeft(), r.bottomRight(), item.BorderWidth, item.BorderColor);
        return out;
    }

    QByteArray itemRtf(const TPreparedItem &item)
    {
        QByteArray out;
        switch (item.ItemKind) {
        case TReportObject::Text: {
            // The font size is in points: 10 points are 3.53 mm, and with a fifth added the frame
            // is 4.23 mm high.
            const double lineHeight = item.Font.Size * 25.4 / 72.0 * 1.2;
            for (const TPreparedLine &l : item.Lines) {
                // A frame is placed by its top, the layout gives the baseline, so the font size is
                // taken off as an estimate of the height above it. At 10 points, an item at 50 mm
                // with a baseline at 4 gives 50.47. One frame for each line keeps the layout's
                // line breaks, whatever widths the reader measures.
                const double top = item.Rect.top() + l.Baseline - item.Font.Size * 25.4 / 72.0;
                out += "{" + frame(item.Rect.left() + l.X, top, item.Rect.width() - l.X, lineHeight)
                    + "\\f" + QByteArray::number(font(item.Font.Family)) + "\\fs"
                    + QByteArray::number(qRound(item.Font.Size * 2)) + "\\cf" + QByteArray::number(color(item.Font.Color))
                    + (item.Font.Bold ? "\\b" : "") + (item.Font.Italic ? "\\i" : "") + (item.Font.Underline ? "\\ul" : "")
                    + " " + rtfText(l.Text) + "\\par}\n";
            }
            out += borders(item);
            break;
        }
        case TReportObject::Image: {
            if (item.Image.isNull())
                break;
            const QRectF r = fitted(item.Rect, item.Image.size(), item.KeepAspect);
            QByteArray png;
            // The picture is embedded as PNG in hexadecimal with its full pixel size; the goal
            // size in twips is what the reader scales it to, the same rectangle that the painted
            // outputs use.
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            item.Image.save(&buf, "PNG");
            out += "{" + frame(r.left(), r.top(), r.width(), r.height()) + "{\\pict\\pngblip\\picw"
                + QByteArray::number(item.Image.width()) + "\\pich" + QByteArray::number(item.Image.height())
                + "\\picwgoal" + QByteArray::number(twips(r.width())) + "\\pichgoal" + QByteArray::number(twips(r.height()))
                + "\n" + png.toHex() + "}\\par}\n";
            break;
        }
        case TReportObject::Line:
            if (item.BorderWidth > 0)
                out += line(item.P1, item.P2, item.BorderWidth, item.BorderColor);
            break;
        case TReportObject::Rect:
            out += borders(item);
            break;
        }
        return out;
    }

    QStringList m_fonts;
    QVector<QColor> m_colors;
};

} // namespace

// A fresh writer for each call starts with empty font and colour tables.
QByteArray ReportToRtf(const TPreparedReport &report)
{
    return RtfWriter().write(report);
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failed export leaves
// an existing file as it was.
void ExportReportToRtf(const TPreparedReport &report, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(fileName, file.errorString());
    // The result of write() needs no test here: QSaveFile remembers a write error, and commit()
    // then fails.
    file.write(ReportToRtf(report));
    if (!file.commit())
        cannotWrite(fileName, file.errorString());
}
