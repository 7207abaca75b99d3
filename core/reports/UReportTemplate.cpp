/*
 * Turns the XML bytes of a report template into a TReportTemplate, refusing what the format does
 * not know, and answers which data a parsed template refers to. ParseReportTemplate bounds the
 * input and hands it to a Parser, which descends from the report through its bands to their
 * objects. Each reader takes its element's attributes through an Attributes object and then has to
 * consume the stream up to its own end tag, because all readers share one stream and one depth
 * counter. Faults travel as EPardexaError, and Parser::run puts the line number on those raised
 * beneath it.
 */
#include "UReportTemplate.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Being noreturn lets functions with a result end in a call to this, or to Attributes::bad, with
// no dummy return after it.
[[noreturn]] void raise(const QString &msg) { throw EPardexaError(msg); }

// Takes the text between the brackets, or an image's field attribute. "F_B.price|0.00" splits at
// the first bar into the body "F_B.price" and the Format "0.00"; later bars stay in the format,
// which is kept untrimmed and unchecked.
TReportExpr parseOneExpression(const QString &inner)
{
    TReportExpr e;
    QString body = inner;
    const int bar = inner.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        body = inner.left(bar);
        e.Format = inner.mid(bar + 1);
    }
    body = body.trimmed();
    // Matches any letter after "F_", more than the three datasets that exist, so that "F_D.x" gets
    // the message about a wrong dataset name below and not the general one about a bad expression.
    static const QRegularExpression fieldRe(QStringLiteral("^(F_[A-Z])\\.(.+)$"));
    // The alias stops before the first ")", so it cannot contain one. Case is ignored for the
    // dataset too, but "sum(f_b.x)" still fails below, where the name is compared exactly.
    static const QRegularExpression sumRe(QStringLiteral("^SUM\\(\\s*(F_[A-Z])\\.([^)]+?)\\s*\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (body.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0) {
        e.ExprKind = TReportExpr::Page;
    } else if (body.compare(QLatin1String("PAGES"), Qt::CaseInsensitive) == 0) {
        e.ExprKind = TReportExpr::Pages;
    } else if (body.compare(QLatin1String("LINE"), Qt::CaseInsensitive) == 0) {
        e.ExprKind = TReportExpr::Line;
    } else if (const auto m = sumRe.match(body); m.hasMatch()) {
        e.ExprKind = TReportExpr::Sum;
        e.DataSet = m.captured(1);
        e.Alias = m.captured(2).trimmed();
    } else if (const auto f = fieldRe.match(body); f.hasMatch()) {
        e.ExprKind = TReportExpr::Field;
        e.DataSet = f.captured(1);
        e.Alias = f.captured(2).trimmed();
    } else {
        raise(FormatText(_ucsvFR_MuBan_BiaoDaShiCuoWu, {inner}));
    }
    if ((e.ExprKind == TReportExpr::Field || e.ExprKind == TReportExpr::Sum)
        && e.DataSet != QLatin1String("F_A") && e.DataSet != QLatin1String("F_B") && e.DataSet != QLatin1String("F_C"))
        raise(FormatText(_ucsvFR_MuBan_ShuJuJiMingCuoWu, {e.DataSet}));
    // Needed for input such as "SUM(F_C. )": the pattern accepts the blank as an alias, and
    // trimming then leaves nothing.
    if ((e.ExprKind == TReportExpr::Field || e.ExprKind == TReportExpr::Sum) && e.Alias.isEmpty())
        raise(FormatText(_ucsvFR_MuBan_BiaoDaShiCuoWu, {inner}));
    return e;
}

bool isDataSetName(const QString &name)
{
    return name == QLatin1String("F_A") || name == QLatin1String("F_B") || name == QLatin1String("F_C");
}

// The attributes of one element: each read marks its name used, and whatever
// is left unread at the end is a misspelt or unknown attribute.
class Attributes
{
public:
    // Copies names and values into strings of its own, so they stay readable after the reader has
    // moved on to later tokens.
    Attributes(const QString &element, const QXmlStreamAttributes &attrs) : m_element(element)
    {
        for (const auto &a : attrs)
            m_values.insert(a.qualifiedName().toString(), a.value().toString());
    }
    bool has(const QString &name) const { return m_values.contains(name); }
    // The fallback applies only when the attribute is absent; one that is present but empty
    // returns the empty text.
    QString text(const QString &name, const QString &fallback = {})
    {
        m_used.insert(name);
        return m_values.value(name, fallback);
    }
    // Only absence is refused here. An empty value passes, so the caller has to check the content
    // itself.
    QString required(const QString &name)
    {
        if (!has(name))
            raise(FormatText(_ucsvFR_MuBan_QueShaoShuXing, {m_element, name}));
        return text(name);
    }
    // Both bounds are inclusive and apply only to a value given in the file; the fallback is
    // returned unchecked. An attribute that is present but empty is a fault, not a request for the
    // fallback, and a decimal comma as in "0,5" does not parse.
    double number(const QString &name, double fallback, double min, double max, bool isRequired = false)
    {
        if (!has(name)) {
            if (isRequired)
                raise(FormatText(_ucsvFR_MuBan_QueShaoShuXing, {m_element, name}));
            m_used.insert(name);
            return fallback;
        }
        const QString raw = text(name);
        bool ok = false;
        const double v = raw.trimmed().toDouble(&ok);
        // "nan" and "inf" read as numbers, and NaN passes every comparison.
        if (!ok || !std::isfinite(v) || v < min || v > max)
            bad(name, raw);
        return v;
    }
    // Accepts yes/true/1 and no/false/0 in any letter case; anything else, an empty value
    // included, is a fault.
    bool flag(const QString &name, bool fallback)
    {
        if (!has(name)) {
            m_used.insert(name);
            return fallback;
        }
        const QString raw = text(name).trimmed().toLower();
        if (raw == QLatin1String("yes") || raw == QLatin1String("true") || raw == QLatin1String("1"))
            return true;
        if (raw == QLatin1String("no") || raw == QLatin1String("false") || raw == QLatin1String("0"))
            return false;
        bad(name, raw);
    }
    // An unreadable value raises, so an invalid colour can only come back as the caller's
    // fallback. The fill attributes rely on that: they pass QColor(), which stands for no fill.
    QColor color(const QString &name, const QColor &fallback)
    {
        if (!has(name)) {
            m_used.insert(name);
            return fallback;
        }
        const QString raw = text(name).trimmed();
        const QColor c = QColor::fromString(raw);
        if (!c.isValid())
            bad(name, raw);
        return c;
    }
    // The fallback is looked up in the same table as a given value, so it has to be one of the
    // keys. Unlike flag(), the comparison is case-sensitive: "Left" is refused.
    Qt::Alignment choice(const QString &name, const QString &fallback, const QHash<QString, Qt::Alignment> &values)
    {
        const QString raw = text(name, fallback).trimmed();
        if (!values.contains(raw))
            bad(name, raw);
        return values.value(raw);
    }
    // Cuts the quoted value to 80 characters, since an attribute in the file can be far longer
    // than a readable message.
    [[noreturn]] void bad(const QString &name, const QString &raw)
    {
        raise(FormatText(_ucsvFR_MuBan_ShuXingZhiCuoWu, {name, raw.left(80)}));
    }
    // Call this after the last read of the element; an attribute read later would be reported as
    // unknown. With several unknown attributes, which one is named depends on the hash order.
    void finish() const
    {
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            if (!m_used.contains(it.key()))
                raise(FormatText(_ucsvFR_MuBan_WeiZhiShuXing, {m_element, it.key()}));
    }

private:
    QString m_element;
    QHash<QString, QString> m_values;
    QSet<QString> m_used;
};

// Upper bound in millimetres for page sides, band heights, and the positions and sizes of objects.
constexpr double kMaxMM = 2000;

// A recursive-descent reader for one template. The stream position and the counters are never
// reset, so an instance serves for a single run().
class Parser
{
public:
    explicit Parser(const QByteArray &bytes) : m_xml(bytes) {}

    TReportTemplate run()
    {
        TReportTemplate t;
        // Set before reading, because a page element without font-family, or a template without a
        // page element, keeps this value.
        t.Page.DefaultFont.Family = ReportDefaultFontFamily;
        try {
            if (!nextStart(0))
                raise(_ucsvFR_MuBan_KongMuBan);
            if (m_xml.name() != QLatin1String("report"))
                raise(_ucsvFR_MuBan_GenYuanSu);
            readReport(t);
            // Nothing but comments and blanks may follow the root.
            while (!m_xml.atEnd()) {
                next();
                if (m_xml.isStartElement())
                    raise(_ucsvFR_MuBan_GenYuanSu);
            }
        } catch (const EPardexaError &e) {
            // The line is where the reader stands when the fault surfaces, not always where it
            // began: a bad expression in a text of several lines is found only after the content
            // was read, so the line of the closing tag is reported.
            throw EPardexaError(FormatText(_ucsvFR_MuBan_HangCuoWu, {qMax<qint64>(1, m_xml.lineNumber()), e.message()}));
        }
        return t;
    }

private:
    // One token; refuses DTDs, entity references and malformed XML.
    void next()
    {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD)
            raise(_ucsvFR_MuBan_JinZhiDTD);
        if (token == QXmlStreamReader::EntityReference)
            raise(FormatText(_ucsvFR_MuBan_JinZhiShiTi, {m_xml.name().toString()}));
        if (m_xml.hasError())
            raise(FormatText(_ucsvFR_MuBan_XmlCuoWu, {m_xml.errorString()}));
        if (token == QXmlStreamReader::StartElement) {
            // The depth limit of 4 is exactly report, dataset, header, text; a fifth level is
            // refused here before any reader sees it. The element count only grows, so it bounds
            // the whole document.
            if (++m_elements > TReportTemplateLimits::MaxElements || ++m_depth > TReportTemplateLimits::MaxDepth)
                raise(_ucsvFR_MuBan_ChaoXian);
        } else if (token == QXmlStreamReader::EndElement) {
            // Lowered before the caller looks at the token, so at an end tag m_depth is already
            // the depth of the parent.
            --m_depth;
        } else if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace() && !m_inText) {
            raise(FormatText(_ucsvFR_MuBan_XmlCuoWu, {m_xml.text().toString().trimmed().left(40)}));
        }
    }

    // Advances to the next child element of the element at `depth`, or returns
    // false at that element's end.
    bool nextStart(int depth)
    {
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isStartElement())
                return true;
            // With depth 2 for a band, the end of an object brings m_depth from 3 to 2 and is
            // passed over; the end of the band brings it to 1, which is below 2 and ends the loop.
            if (m_xml.isEndElement() && m_depth < depth)
                return false;
            if (m_xml.tokenType() == QXmlStreamReader::EndDocument)
                return false;
        }
        if (m_xml.hasError())
            raise(FormatText(_ucsvFR_MuBan_XmlCuoWu, {m_xml.errorString()}));
        return false;
    }

    // Names the token the reader stands on, so callers that need the name after reading further
    // keep a copy.
    QString element() const { return m_xml.name().toString(); }

    // The character content of the current element, which may hold no child
    // element, up to a length limit.
    QString readContent(int maxChars)
    {
        // Tells next() to let character data through; elsewhere any text that is not blank is a
        // fault.
        m_inText = true;
        QString content;
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isCharacters()) {
                // Content can arrive in several pieces, for instance on both sides of a comment,
                // so they are joined and the limit is tested after each one.
                content += m_xml.text();
                if (content.size() > maxChars)
                    raise(_ucsvFR_MuBan_ChaoXian);
            } else if (m_xml.isStartElement()) {
                m_inText = false;
                raise(FormatText(_ucsvFR_MuBan_WeiZhiYuanSu, {element()}));
            } else if (m_xml.isEndElement()) {
                break;
            }
        }
        m_inText = false;
        return content;
    }

    // Children may come in any order, but their order matters for fonts: a text copies the page's
    // default font when it is read, so a page element placed after a band does not affect the
    // texts in that band.
    void readReport(TReportTemplate &t)
    {
        Attributes a(element(), m_xml.attributes());
        t.Name = a.text(QStringLiteral("name"));
        // The value is not kept; the equal bounds make this a check that a given version is 1.
        a.number(QStringLiteral("version"), 1, 1, 1);
        a.finish();
        const int depth = m_depth;
        bool pageSeen = false;
        while (nextStart(depth)) {
            const QString name = element();
            if (name == QLatin1String("page")) {
                if (pageSeen)
                    raise(FormatText(_ucsvFR_MuBan_ChongFu, {name}));
                pageSeen = true;
                readPage(t.Page);
            } else if (name == QLatin1String("title")) {
                readBandOnce(t.Title, t.Page, false);
            } else if (name == QLatin1String("page-header")) {
                readBandOnce(t.PageHeader, t.Page, false);
            } else if (name == QLatin1String("page-footer")) {
                readBandOnce(t.PageFooter, t.Page, false);
            } else if (name == QLatin1String("summary")) {
                readBandOnce(t.Summary, t.Page, false);
            } else if (name == QLatin1String("dataset")) {
                // Unlike the other bands, sections are not limited to one each: the same dataset
                // name may appear again and gives a further section, in document order.
                t.Sections.append(readSection(t.Page));
            } else {
                raise(FormatText(_ucsvFR_MuBan_WeiZhiYuanSu, {name}));
            }
        }
    }

    // The order of the steps decides the result: paper sets both sides, explicit width and height
    // override it, and the orientation is applied last. A4 with landscape starts as 210 x 297 and
    // ends as 297 x 210.
    void readPage(TReportPageSetup &p)
    {
        Attributes a(element(), m_xml.attributes());
        const QString paper = a.text(QStringLiteral("paper")).trimmed();
        if (!paper.isEmpty()) {
            static const QHash<QString, QPageSize::PageSizeId> known = {
                {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
                {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("A6"), QPageSize::A6},
                {QStringLiteral("B5"), QPageSize::B5}, {QStringLiteral("Letter"), QPageSize::Letter}};
            if (!known.contains(paper))
                a.bad(QStringLiteral("paper"), paper);
            const QSizeF mm = QPageSize(known.value(paper)).size(QPageSize::Millimeter);
            p.Width = mm.width();
            p.Height = mm.height();
        }
        p.Width = a.number(QStringLiteral("width"), p.Width, 20, kMaxMM);
        p.Height = a.number(QStringLiteral("height"), p.Height, 20, kMaxMM);
        const QString orientation = a.text(QStringLiteral("orientation"), QStringLiteral("portrait")).trimmed();
        // Swaps only an upright page, so a width of 300 and a height of 200 stay as written.
        // "portrait" never swaps, which leaves that page wide too.
        if (orientation == QLatin1String("landscape")) {
            if (p.Width < p.Height)
                std::swap(p.Width, p.Height);
        } else if (orientation != QLatin1String("portrait")) {
            a.bad(QStringLiteral("orientation"), orientation);
        }
        p.MarginLeft = a.number(QStringLiteral("margin-left"), p.MarginLeft, 0, 100);
        p.MarginTop = a.number(QStringLiteral("margin-top"), p.MarginTop, 0, 100);
        p.MarginRight = a.number(QStringLiteral("margin-right"), p.MarginRight, 0, 100);
        p.MarginBottom = a.number(QStringLiteral("margin-bottom"), p.MarginBottom, 0, 100);
        // Tested after the swap, on the final sides; more than 5 mm must remain each way. A page
        // 20 mm wide with the default margins fails, since 10 + 10 is not below 15.
        if (p.MarginLeft + p.MarginRight >= p.Width - 5 || p.MarginTop + p.MarginBottom >= p.Height - 5)
            a.bad(QStringLiteral("margin"), QString::number(p.MarginLeft + p.MarginRight));
        readFont(a, p.DefaultFont);
        a.finish();
        skipEmpty();
    }

    // The font passed in supplies the fallbacks, so attributes left out are inherited: a text
    // starts from the page's font, the page from the built-in one.
    void readFont(Attributes &a, TReportFont &f)
    {
        f.Family = a.text(QStringLiteral("font-family"), f.Family).trimmed();
        if (f.Family.isEmpty() || f.Family.size() > 100)
            a.bad(QStringLiteral("font-family"), f.Family);
        f.Size = a.number(QStringLiteral("font-size"), f.Size, 1, 200);
        f.Bold = a.flag(QStringLiteral("bold"), f.Bold);
        f.Italic = a.flag(QStringLiteral("italic"), f.Italic);
        f.Underline = a.flag(QStringLiteral("underline"), f.Underline);
        f.Color = a.color(QStringLiteral("color"), f.Color);
    }

    // An element that must have no child elements and no text.
    void skipEmpty()
    {
        if (nextStart(m_depth))
            raise(FormatText(_ucsvFR_MuBan_WeiZhiYuanSu, {element()}));
    }

    // An empty optional means the band has not been seen, so even a band without objects fills the
    // slot and a second one is refused.
    void readBandOnce(std::optional<TReportBand> &slot, const TReportPageSetup &page, bool allowRepeat)
    {
        if (slot)
            raise(FormatText(_ucsvFR_MuBan_ChongFu, {element()}));
        slot = readBand(page, allowRepeat);
    }

    TReportBand readBand(const TReportPageSetup &page, bool allowRepeat)
    {
        TReportBand band;
        band.SourceLine = int(m_xml.lineNumber());
        Attributes a(element(), m_xml.attributes());
        band.Height = a.number(QStringLiteral("height"), 0, 0, kMaxMM, true);
        // Where repeat is not allowed it stays unread, and finish() then reports it as an unknown
        // attribute.
        if (allowRepeat)
            band.Repeat = a.flag(QStringLiteral("repeat"), false);
        a.finish();
        // Taken while the reader is still on the band's own start tag; reading the children
        // changes m_depth.
        const int depth = m_depth;
        while (nextStart(depth))
            band.Objects.append(readObject(page));
        return band;
    }

    TReportDataSection readSection(const TReportPageSetup &page)
    {
        TReportDataSection s;
        s.SourceLine = int(m_xml.lineNumber());
        Attributes a(element(), m_xml.attributes());
        s.DataSet = a.required(QStringLiteral("name")).trimmed();
        if (!isDataSetName(s.DataSet))
            raise(FormatText(_ucsvFR_MuBan_ShuJuJiMingCuoWu, {s.DataSet}));
        a.finish();
        const int depth = m_depth;
        while (nextStart(depth)) {
            const QString name = element();
            if (name == QLatin1String("header"))
                readBandOnce(s.Header, page, true);
            else if (name == QLatin1String("data"))
                readBandOnce(s.Data, page, false);
            else if (name == QLatin1String("footer"))
                readBandOnce(s.Footer, page, false);
            else
                raise(FormatText(_ucsvFR_MuBan_WeiZhiYuanSu, {name}));
        }
        return s;
    }

    // All four are required, so the zero passed as fallback is never used.
    void readBox(Attributes &a, TReportObject &o)
    {
        o.X = a.number(QStringLiteral("x"), 0, 0, kMaxMM, true);
        o.Y = a.number(QStringLiteral("y"), 0, 0, kMaxMM, true);
        o.Width = a.number(QStringLiteral("width"), 0, 0, kMaxMM, true);
        o.Height = a.number(QStringLiteral("height"), 0, 0, kMaxMM, true);
    }

    // Combines the words as bits: "left, top" gives 1 | 2 = 3. "none" adds nothing and clears
    // nothing, so "none left" is a left border, and a missing attribute gives 0.
    int borderSides(Attributes &a)
    {
        const QString raw = a.text(QStringLiteral("border")).trimmed();
        int sides = 0;
        for (const QString &part : raw.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            if (part == QLatin1String("all"))
                sides |= BorderAll;
            else if (part == QLatin1String("none"))
                ;
            else if (part == QLatin1String("left"))
                sides |= BorderLeft;
            else if (part == QLatin1String("top"))
                sides |= BorderTop;
            else if (part == QLatin1String("right"))
                sides |= BorderRight;
            else if (part == QLatin1String("bottom"))
                sides |= BorderBottom;
            else
                a.bad(QStringLiteral("border"), raw);
        }
        return sides;
    }

    // Every branch has to leave the reader behind the object's end tag: text and image do so
    // through readContent, line and rect through skipEmpty.
    TReportObject readObject(const TReportPageSetup &page)
    {
        TReportObject o;
        o.SourceLine = int(m_xml.lineNumber());
        const QString name = element();
        Attributes a(name, m_xml.attributes());
        if (name == QLatin1String("text")) {
            o.ObjectKind = TReportObject::Text;
            readBox(a, o);
            // A copy, so the attributes of this text change neither the page's font nor that of
            // its neighbours.
            o.Font = page.DefaultFont;
            readFont(a, o.Font);
            o.HAlign = a.choice(QStringLiteral("align"), QStringLiteral("left"),
                                {{QStringLiteral("left"), Qt::AlignLeft},
                                 {QStringLiteral("center"), Qt::AlignHCenter},
                                 {QStringLiteral("right"), Qt::AlignRight}});
            o.VAlign = a.choice(QStringLiteral("valign"), QStringLiteral("top"),
                                {{QStringLiteral("top"), Qt::AlignTop},
                                 {QStringLiteral("middle"), Qt::AlignVCenter},
                                 {QStringLiteral("bottom"), Qt::AlignBottom}});
            o.WordWrap = a.flag(QStringLiteral("wrap"), true);
            o.Stretch = a.flag(QStringLiteral("stretch"), false);
            o.Padding = a.number(QStringLiteral("padding"), o.Padding, 0, 20);
            o.BorderSides = borderSides(a);
            o.BorderWidth = a.number(QStringLiteral("border-width"), o.BorderWidth, 0, 10);
            o.BorderColor = a.color(QStringLiteral("border-color"), o.BorderColor);
            o.Fill = a.color(QStringLiteral("fill"), QColor());
            a.finish();
            const QString content = readContent(TReportTemplateLimits::MaxTextChars);
            // Indentation around the text in a hand-edited file is not part of
            // it; line breaks inside the text are.
            o.Content = ParseReportExpressions(content.trimmed());
        } else if (name == QLatin1String("image")) {
            o.ObjectKind = TReportObject::Image;
            readBox(a, o);
            const QString field = a.text(QStringLiteral("field")).trimmed();
            o.KeepAspect = a.flag(QStringLiteral("keep-aspect"), true);
            a.finish();
            // Base64 turns 3 bytes into 4 characters, so 1048576 bytes need about 1398101; the 16
            // leaves room for padding and a little white space. Line breaks within the data count
            // towards the limit.
            QByteArray data = readContent(TReportTemplateLimits::MaxImageBytes * 4 / 3 + 16).toLatin1();
            data = data.trimmed();
            if (!field.isEmpty()) {
                // The field is written without brackets, as in "F_A.photo". PAGE, a sum, or a
                // reference with a format parses but is refused here, as is a field combined with
                // inline data.
                const TReportExpr ref = parseOneExpression(field);
                if (ref.ExprKind != TReportExpr::Field || !ref.Format.isEmpty() || !data.isEmpty())
                    raise(FormatText(_ucsvFR_MuBan_ShuXingZhiCuoWu, {QStringLiteral("field"), field}));
                o.ImageDataSet = ref.DataSet;
                o.ImageAlias = ref.Alias;
            } else {
                // Decoding skips characters outside the Base64 alphabet, so data wrapped over
                // several lines reads correctly.
                const QByteArray raw = QByteArray::fromBase64(data);
                QBuffer buf;
                buf.setData(raw);
                QImageReader reader(&buf);
                const QByteArray format = reader.format();
                // The format is detected from the bytes themselves; other formats are refused even
                // if Qt has a plugin for them.
                if (raw.isEmpty() || (format != "png" && format != "jpeg"))
                    raise(_ucsvFR_MuBan_TuPianCuoWu);
                // The size comes from the picture's header, so an oversized
                // picture is refused before any of it is decoded.
                const QSize size = reader.size();
                if (size.isEmpty())
                    raise(_ucsvFR_MuBan_TuPianCuoWu);
                // Summed over the whole template, in 64 bits so the product cannot overflow. Two
                // pictures of 6000 x 4000 make 48 million and pass; a third of 2000 x 1500 makes
                // 51 million and is refused.
                m_imagePixels += qint64(size.width()) * size.height();
                if (m_imagePixels > TReportTemplateLimits::MaxImagePixels)
                    raise(FormatText(_ucsvFR_MuBan_TuPianTaiDa, {TReportTemplateLimits::MaxImagePixels / 10000}));
                // The decoded picture must have as many pixels as its header announced, because
                // the budget above was charged with the announced number.
                if (!reader.read(&o.InlineImage)
                    || qint64(o.InlineImage.width()) * o.InlineImage.height() != qint64(size.width()) * size.height())
                    raise(_ucsvFR_MuBan_TuPianCuoWu);
            }
        } else if (name == QLatin1String("line")) {
            o.ObjectKind = TReportObject::Line;
            o.X = a.number(QStringLiteral("x1"), 0, 0, kMaxMM, true);
            o.Y = a.number(QStringLiteral("y1"), 0, 0, kMaxMM, true);
            o.X2 = a.number(QStringLiteral("x2"), 0, 0, kMaxMM, true);
            o.Y2 = a.number(QStringLiteral("y2"), 0, 0, kMaxMM, true);
            // For a line, "width" is the thickness of the stroke and goes to BorderWidth; the
            // object's Width and Height stay 0.
            o.BorderWidth = a.number(QStringLiteral("width"), o.BorderWidth, 0, 10);
            o.BorderColor = a.color(QStringLiteral("color"), o.BorderColor);
            a.finish();
            skipEmpty();
        } else if (name == QLatin1String("rect")) {
            o.ObjectKind = TReportObject::Rect;
            readBox(a, o);
            o.BorderSides = BorderAll;
            o.BorderWidth = a.number(QStringLiteral("border-width"), o.BorderWidth, 0, 10);
            o.BorderColor = a.color(QStringLiteral("border-color"), o.BorderColor);
            o.Fill = a.color(QStringLiteral("fill"), QColor());
            a.finish();
            skipEmpty();
        } else {
            raise(FormatText(_ucsvFR_MuBan_WeiZhiYuanSu, {name}));
        }
        return o;
    }

    QXmlStreamReader m_xml;
    int m_elements = 0;
    int m_depth = 0;
    qint64 m_imagePixels = 0;
    bool m_inText = false;
};

// Adds one pair per reference, in the order of the objects, and keeps duplicates. An inline
// picture leaves ImageAlias empty and adds nothing.
void collectAliases(const TReportBand &band, QVector<QPair<QString, QString>> &out)
{
    for (const TReportObject &o : band.Objects) {
        for (const TReportExpr &e : o.Content)
            if (e.ExprKind == TReportExpr::Field || e.ExprKind == TReportExpr::Sum)
                out.append({e.DataSet, e.Alias});
        if (!o.ImageAlias.isEmpty())
            out.append({o.ImageDataSet, o.ImageAlias});
    }
}

// Visits the bands that are present: first the four single ones, summary included, then those of
// each section. This is not the order of printing, so f should not depend on it.
template <class F>
void forEachBand(const TReportTemplate &t, F f)
{
    for (const auto *b : {&t.Title, &t.PageHeader, &t.PageFooter, &t.Summary})
        if (*b)
            f(**b);
    for (const TReportDataSection &s : t.Sections)
        for (const auto *b : {&s.Header, &s.Data, &s.Footer})
            if (*b)
                f(**b);
}

} // namespace

// "No [[1] [F_A.x]" gives the literal "No [1] " and then a field: the doubled bracket becomes one,
// and a "]" outside an expression is ordinary text. An empty text gives an empty list.
QVector<TReportExpr> ParseReportExpressions(const QString &text)
{
    QVector<TReportExpr> out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            TReportExpr e;
            e.Text = literal;
            out.append(e);
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // The first "]" closes the expression, so neither an alias nor a format can contain one.
        const int end = text.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0)
            raise(FormatText(_ucsvFR_MuBan_BiaoDaShiCuoWu, {text.mid(i + 1, 40)}));
        // The literal collected so far has to go out before the expression, or the parts would
        // change places.
        flush();
        out.append(parseOneExpression(text.mid(i + 1, end - i - 1)));
        // Stops on the closing bracket; the loop's own increment steps past it.
        i = end;
    }
    flush();
    return out;
}

TReportTemplate ParseReportTemplate(const QByteArray &bytes)
{
    // The size is tested before anything is parsed; exactly 2 MiB still passes. This fault and the
    // next arise before a Parser exists, so their messages carry no line number.
    if (bytes.size() > TReportTemplateLimits::MaxBytes)
        throw EPardexaError(FormatText(_ucsvFR_MuBan_TaiDa, {qint64(bytes.size()), TReportTemplateLimits::MaxBytes}));
    if (bytes.trimmed().isEmpty())
        throw EPardexaError(_ucsvFR_MuBan_KongMuBan);
    return Parser(bytes).run();
}

// Does a complete parse, decoding inline pictures included, and discards the result, so it accepts
// exactly what ParseReportTemplate accepts. Only EPardexaError becomes a message; other exceptions
// pass through.
QString ValidateReportTemplate(const QByteArray &bytes)
{
    try {
        ParseReportTemplate(bytes);
        return {};
    } catch (const EPardexaError &e) {
        return e.message();
    }
}

// Sections come first, then datasets known only through a reference, such as one used just in the
// title. Each name appears once, in the order first met.
QStringList TReportTemplate::UsedDataSets() const
{
    QStringList names;
    for (const TReportDataSection &s : Sections)
        if (!names.contains(s.DataSet))
            names << s.DataSet;
    for (const auto &p : UsedAliases())
        if (!names.contains(p.first))
            names << p.first;
    return names;
}

// One entry per reference, so an alias used twice is listed twice; callers that need distinct
// pairs must remove the repeats.
QVector<QPair<QString, QString>> TReportTemplate::UsedAliases() const
{
    QVector<QPair<QString, QString>> out;
    forEachBand(*this, [&](const TReportBand &b) { collectAliases(b, out); });
    return out;
}

// Only PAGES, the total, counts; a template that uses just PAGE gives false.
bool TReportTemplate::UsesPageCount() const
{
    bool uses = false;
    forEachBand(*this, [&](const TReportBand &b) {
        for (const TReportObject &o : b.Objects)
            for (const TReportExpr &e : o.Content)
                uses = uses || e.ExprKind == TReportExpr::Pages;
    });
    return uses;
}
