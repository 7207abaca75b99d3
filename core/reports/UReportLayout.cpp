#include "UReportLayout.h"

#include "UGloResourceString.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <vector>

const TReportDataSet *TReportDataSets::ByName(const QString &name) const
{
    if (name == QLatin1String("F_A"))
        return F_A;
    if (name == QLatin1String("F_B"))
        return F_B;
    if (name == QLatin1String("F_C"))
        return F_C;
    return nullptr;
}

QFont ReportFont(const TReportFont &f)
{
    QFont font(f.Family);
    font.setPixelSize(qMax(1, qRound(f.Size * 25.4 / 72.0 * ReportFontUnitsPerMM)));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

namespace {

bool isNumericPattern(const QString &format)
{
    // "#0", "#0.00", "0.000", "#,##0.00": the patterns money formatting knows.
    static const QRegularExpression re(QStringLiteral("^[#,]*0(\\.[0#]+)?$"));
    return re.match(format).hasMatch();
}

QString plainDecimal(Money m)
{
    QString s = FormatMoney(m, QStringLiteral("#0.0000"));
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// A whole number as an integer field shows it; a value that is none prints as
// it is.
QString integerText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && std::fabs(d) < 9.0e18)
            return QString::number(qRound64(d));
        return value.toString();
    }
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        return ok ? QString::number(n) : value.toString();
    }
    }
}

QString formatDateValue(const QVariant &value, TReportFieldKind kind, const QString &format)
{
    const QString pattern = !format.isEmpty() ? format
        : kind == TReportFieldKind::Date      ? QStringLiteral("yyyy-MM-dd")
                                              : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(pattern);
    return value.toDateTime().toString(pattern);
}

} // namespace

QString FormatReportValue(const QVariant &value, TReportFieldKind kind, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (kind == TReportFieldKind::Blob || type == QMetaType::QByteArray || type == QMetaType::QImage)
        return {};
    if (kind == TReportFieldKind::Boolean || type == QMetaType::Bool) {
        const QStringList texts = format.split(QLatin1Char(';'));
        if (texts.size() == 2)
            return value.toBool() ? texts[0] : texts[1];
        return value.toBool() ? _dbFieldValue_Boolean_DummyTrue : _dbFieldValue_Boolean_DummyFalse;
    }
    const bool isDate = type == QMetaType::QDate || type == QMetaType::QDateTime;
    if (isDate || kind == TReportFieldKind::Date || kind == TReportFieldKind::DateTime)
        return formatDateValue(value, isDate && kind != TReportFieldKind::Date && kind != TReportFieldKind::DateTime
                                          ? (type == QMetaType::QDate ? TReportFieldKind::Date : TReportFieldKind::DateTime)
                                          : kind,
                               format);
    const bool numericPattern = isNumericPattern(format);
    const bool integerKind = kind == TReportFieldKind::Integer || kind == TReportFieldKind::LargeInt;
    const bool numericKind = integerKind || kind == TReportFieldKind::Currency || kind == TReportFieldKind::Decimal;
    const bool isMoney = type == qMetaTypeId<Money>();
    if (!numericPattern && !numericKind && !isMoney && type != QMetaType::Double && type != QMetaType::Float)
        return value.toString();
    if (integerKind && !numericPattern)
        return integerText(value);
    const std::optional<Money> amount = ReportAmount(value);
    if (!amount)
        return value.toString(); // an odd value in a number field prints as it is
    if (numericPattern)
        return FormatMoney(*amount, format);
    if (kind == TReportFieldKind::Currency)
        return FormatMoney(*amount, QStringLiteral("#0.00"));
    return plainDecimal(*amount);
}

std::optional<Money> ReportAmount(const QVariant &value)
{
    auto inRange = [](Money m) {
        if (!m.isWithinAmountRange())
            Money::throwOutOfRange();
        return m;
    };
    // Amounts the frames computed stay exact to the last 1/10000.
    if (value.typeId() == qMetaTypeId<Money>())
        return inRange(value.value<Money>());
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // A text is an amount only when it reads as one: "1e3", "nan" or
        // fifteen digits are none.
        return Money::parse(value.toString().trimmed());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return inRange(Money::fromDouble(d));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return inRange(Money::fromVariant(value));
    default:
        return std::nullopt;
    }
}

QString ReportSumErrorMark()
{
    return _ucsvFR_HeJi_CuoWuBiaoJi;
}

void CheckReportBindings(const TReportTemplate &tpl, const TReportDataSets &data)
{
    for (const QString &name : tpl.UsedDataSets()) {
        const TReportDataSet *ds = data.ByName(name);
        if (!ds || !ds->IsBound())
            throw EPardexaError(FormatText(_ucsvFR_ShuJu_WeiBangDing, {name}));
    }
    for (const auto &ref : tpl.UsedAliases())
        if (data.ByName(ref.first)->FieldIndexOfAlias(ref.second) < 0)
            throw EPardexaError(FormatText(_ucsvFR_ShuJu_BieMingWuXiao, {ref.first, ref.second}));
}

namespace {

constexpr double kEps = 0.001;

// A laid-out text: lines relative to the top of the text area.
struct TextLines
{
    QVector<TPreparedLine> Lines;
    QVector<double> Tops, Bottoms; // each line's extent below the text area's top
    double Height = 0;
};

// An item of a band being placed, in band coordinates.
struct PlacedItem
{
    TPreparedItem Item;
    QVector<double> LineTops, LineBottoms; // text items: each line's extent below the item's top
    double Padding = 0;
    bool Splittable = false;
};

struct BandBlock
{
    double Height = 0;
    QVector<PlacedItem> Items;
    bool Splittable = false;
};

// Characters meant to show nothing, whose empty glyph is right: spaces,
// controls, format characters, and the default-ignorable letters and marks
// (Hangul fillers, variation selectors).
bool showsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        break;
    }
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || (c >= 0x17B4 && c <= 0x17B5)
        || (c >= 0x180B && c <= 0x180F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A glyph without an outline. The bounding box answers for nearly every
// glyph at a fraction of the outline's cost.
bool drawsNothing(const QRawFont &raw, quint32 glyph)
{
    return raw.boundingRect(glyph).isEmpty() && raw.pathForGlyph(glyph).isEmpty();
}

// The installed face that draws a character, in the style of the given
// font: the substitute faces first, then any other. Empty when none draws
// it. Found once a character for the life of the program, since the search
// may open every installed face.
QString substituteFamily(const QFont &font, char32_t c)
{
    static QMutex mutex;
    static QHash<QPair<char32_t, int>, QString> found;
    const auto key = qMakePair(c, int(font.bold()) | int(font.italic()) << 1);
    QMutexLocker lock(&mutex);
    if (const auto hit = found.constFind(key); hit != found.cend())
        return *hit;
    QStringList families = ReportSubstituteFontFamilies;
    for (const QString &family : QFontDatabase::families())
        if (!families.contains(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    const QString character = QString::fromUcs4(&c, 1);
    QString result;
    for (const QString &family : families) {
        QFont candidate(font);
        candidate.setFamily(family);
        const QRawFont raw = QRawFont::fromFont(candidate);
        const quint32 glyph = raw.isValid() ? raw.glyphIndexesForString(character).value(0) : 0;
        if (glyph != 0 && !drawsNothing(raw, glyph)) {
            result = family;
            break;
        }
    }
    found.insert(key, result);
    return result;
}

// Fonts and shaped texts for one report: each template font is resolved
// once, and a text that recurs (a unit, a date, a column header on every
// page) is shaped once, for every pass over the report.
class TextShaper
{
public:
    struct FontInfo
    {
        QFont Font;
        QFontMetricsF Metrics;
        QRawFont Raw;
        // The font's glyphs come from its character map and its advances
        // alone (no ligatures, no kerning): texts of simple scripts can then
        // be shaped without the full text engine, to the same result.
        bool PlainShaping = false;
        // Whether each glyph draws anything, by glyph index (0 not yet
        // known, 1 drawn, 2 blank), and the face each character the font
        // draws blank comes from instead (null when no face draws it).
        mutable std::vector<quint8> GlyphDrawn;
        mutable QHash<char32_t, const FontInfo *> Substitutes;
    };

    struct ShapedLine
    {
        double Advance = 0; // font units
        QVector<QGlyphRun> Glyphs;
    };

    // Looked up by the template font's address first: a report asks for the
    // same few fonts tens of thousands of times.
    const FontInfo &fontInfo(const TReportFont &f)
    {
        if (const auto hit = m_fontsByAddress.constFind(&f); hit != m_fontsByAddress.cend())
            return **hit;
        const QString key = f.Family + QLatin1Char('|') + QString::number(f.Size) + QLatin1Char('|')
            + QString::number(int(f.Bold) | int(f.Italic) << 1 | int(f.Underline) << 2);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.insert(key, makeFont(f));
        m_fontsByAddress.insert(&f, it->get());
        return **it;
    }

    // One line of text, unbroken.
    const ShapedLine &line(const FontInfo &fi, const QString &text)
    {
        const auto key = qMakePair(&fi, text);
        auto it = m_lines.find(key);
        if (it == m_lines.end())
            it = m_lines.insert(key, shape(fi, text));
        return *it;
    }

    // A text broken into lines at a width: broken once, for every pass over
    // the report (the page-counting pass lays out every text that grows).
    template <class Make>
    const TextLines &wrapped(const FontInfo &fi, const QString &key, Make make)
    {
        const auto k = qMakePair(&fi, key);
        auto it = m_wrapped.find(k);
        if (it == m_wrapped.end())
            it = m_wrapped.insert(k, make());
        return *it;
    }

    // The stretches of a text drawn in a substitute face, as formats for the
    // text engine; none for a text the font draws whole.
    QList<QTextLayout::FormatRange> substitutions(const FontInfo &fi, const QString &text)
    {
        QList<QTextLayout::FormatRange> ranges;
        if (!fi.Raw.isValid())
            return ranges;
        // One glyph a character, surrogate pairs as one.
        const QVector<quint32> glyphs = fi.Raw.glyphIndexesForString(text);
        const FontInfo *last = nullptr;
        qsizetype i = 0;
        for (const quint32 glyph : glyphs) {
            if (i >= text.size())
                break;
            char32_t c = text.at(i).unicode();
            int length = 1;
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                length = 2;
            }
            const FontInfo *sub = substitute(fi, c, glyph);
            if (sub && sub == last && ranges.last().start + ranges.last().length == i) {
                ranges.last().length += length;
            } else if (sub) {
                QTextLayout::FormatRange range;
                range.start = int(i);
                range.length = length;
                range.format.setFont(sub->Font, QTextCharFormat::FontPropertiesAll);
                ranges.append(range);
            }
            last = sub;
            i += length;
        }
        return ranges;
    }

    // The glyph runs of a laid-out line, from the line's start on its baseline.
    static QVector<QGlyphRun> glyphsOf(const QTextLine &line)
    {
        QVector<QGlyphRun> runs;
        const QPointF origin(line.x(), line.y() + line.ascent());
        for (QGlyphRun run : line.glyphRuns()) {
            QVector<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p -= origin;
            run.setPositions(positions);
            runs.append(run);
        }
        return runs;
    }

private:
    static std::shared_ptr<FontInfo> makeFont(const TReportFont &f)
    {
        auto fi = std::make_shared<FontInfo>(FontInfo{ReportFont(f), QFontMetricsF(ReportFont(f)), {}, false, {}, {}});
        fi->Raw = QRawFont::fromFont(fi->Font);
        if (fi->Raw.isValid()) {
            // Pairs that a font with ligatures or kerning would draw closer.
            const QString probe = QStringLiteral("fi fl ff ffi ffl AV To Wa LT Yo 11 \u4e2d\u6587\uff0c");
            double sum = 0;
            bool complete = true;
            const QVector<quint32> glyphs = fi->Raw.glyphIndexesForString(probe);
            for (const quint32 g : glyphs)
                complete = complete && g != 0;
            for (const QPointF &a : fi->Raw.advancesForGlyphIndexes(glyphs))
                sum += a.x();
            fi->PlainShaping = complete && qAbs(sum - fi->Metrics.horizontalAdvance(probe)) < 1e-3;
        }
        return fi;
    }

    // The face a character is drawn with instead of the font, for a
    // character the font maps to a glyph that draws nothing: the text
    // engine's own fallback only acts for a character the font lacks. Null
    // for every other character, and when no face draws it.
    const FontInfo *substitute(const FontInfo &fi, char32_t c, quint32 glyph)
    {
        if (glyph == 0)
            return nullptr;
        if (glyph >= fi.GlyphDrawn.size())
            fi.GlyphDrawn.resize(glyph + 1, 0);
        quint8 &drawn = fi.GlyphDrawn[glyph];
        if (drawn == 0)
            drawn = drawsNothing(fi.Raw, glyph) ? 2 : 1;
        if (drawn == 1 || showsNothing(c))
            return nullptr;
        auto it = fi.Substitutes.find(c);
        if (it == fi.Substitutes.end()) {
            const QString family = substituteFamily(fi.Font, c);
            it = fi.Substitutes.insert(c, family.isEmpty() ? nullptr : &substituteFont(fi, family));
        }
        return *it;
    }

    const FontInfo &substituteFont(const FontInfo &fi, const QString &family)
    {
        QFont font = fi.Font;
        font.setFamily(family);
        const QString key = font.key();
        auto it = m_substituteFonts.find(key);
        if (it == m_substituteFonts.end())
            it = m_substituteFonts.insert(
                key, std::make_shared<FontInfo>(FontInfo{font, QFontMetricsF(font), QRawFont::fromFont(font), false, {}, {}}));
        return **it;
    }

    // Characters that shape to their own glyph in order: no combining
    // marks, no format or control characters, no script that joins or
    // reorders its letters.
    static bool plainText(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format)
                return false;
            switch (c.script()) {
            case QChar::Script_Common:
            case QChar::Script_Latin:
            case QChar::Script_Han:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
            case QChar::Script_Bopomofo:
            case QChar::Script_Greek:
            case QChar::Script_Cyrillic:
                break;
            default:
                return false;
            }
        }
        return true;
    }

    ShapedLine shape(const FontInfo &fi, const QString &text)
    {
        ShapedLine out;
        if (fi.PlainShaping && plainText(text)) {
            const QVector<quint32> glyphs = fi.Raw.glyphIndexesForString(text);
            bool complete = true;
            for (int i = 0; i < glyphs.size() && complete; ++i)
                complete = glyphs[i] != 0 && !substitute(fi, text.at(i).unicode(), glyphs[i]);
            if (complete) {
                const QVector<QPointF> advances = fi.Raw.advancesForGlyphIndexes(glyphs);
                QVector<QPointF> positions(glyphs.size());
                double x = 0;
                for (int i = 0; i < glyphs.size(); ++i) {
                    positions[i] = QPointF(x, 0);
                    x += advances[i].x();
                }
                QGlyphRun run;
                run.setRawFont(fi.Raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                out.Advance = x;
                out.Glyphs.append(run);
                return out;
            }
        }
        // A character the font lacks comes from a fallback font, one it
        // draws blank from a substitute face; other scripts need the full
        // shaping of the text engine.
        QTextLayout layout(text, fi.Font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        if (const QList<QTextLayout::FormatRange> formats = substitutions(fi, text); !formats.isEmpty())
            layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(1e9);
            line.setPosition(QPointF(0, 0));
            out.Advance = line.horizontalAdvance();
            out.Glyphs = glyphsOf(line);
        }
        layout.endLayout();
        return out;
    }

    QHash<QString, std::shared_ptr<FontInfo>> m_fonts;
    QHash<const TReportFont *, const FontInfo *> m_fontsByAddress;
    QHash<QPair<const FontInfo *, QString>, ShapedLine> m_lines;
    QHash<QPair<const FontInfo *, QString>, TextLines> m_wrapped;
    QHash<QString, std::shared_ptr<FontInfo>> m_substituteFonts;
};

class Builder
{
public:
    // A counting pass only finds how many pages there are: texts that cannot
    // grow take their box's height whatever they say, so it leaves them out.
    Builder(const TReportTemplate &tpl, const TReportDataSets &data, TextShaper &shaper, int totalPages,
            bool countingOnly)
        : m_tpl(tpl), m_data(data), m_shaper(shaper), m_totalPages(totalPages), m_countingOnly(countingOnly)
    {
    }

    TPreparedReport run()
    {
        m_report.Name = m_tpl.Name;
        startPage();
        for (const TReportDataSection &section : m_tpl.Sections) {
            const TReportDataSet *ds = m_data.ByName(section.DataSet);
            const int rows = ds->DataSet()->RowCount();
            m_lineDataSet = ds;
            m_line = 0;
            if (section.Header)
                place(*section.Header);
            if (section.Header && section.Header->Repeat)
                m_repeat = &*section.Header;
            if (section.Data)
                for (int r = 0; r < rows; ++r) {
                    m_rows[ds] = r;
                    m_line = r + 1;
                    place(*section.Data);
                }
            m_repeat = nullptr;
            if (section.Footer)
                place(*section.Footer);
            m_lineDataSet = nullptr;
        }
        if (m_tpl.Summary)
            place(*m_tpl.Summary);
        endPage();
        return m_report;
    }

private:
    const TReportPageSetup &page() const { return m_tpl.Page; }
    double footerTop() const
    {
        return page().Height - page().MarginBottom - (m_tpl.PageFooter ? m_tpl.PageFooter->Height : 0);
    }

    void startPage()
    {
        ++m_pageNo;
        m_page = TPreparedPage();
        m_page.Width = page().Width;
        m_page.Height = page().Height;
        m_y = page().MarginTop;
        if (m_pageNo == 1 && m_tpl.Title)
            emitBlock(layoutBand(*m_tpl.Title));
        if (m_tpl.PageHeader)
            emitBlock(layoutBand(*m_tpl.PageHeader));
        if (m_repeat)
            emitBlock(layoutBand(*m_repeat));
        m_freshY = m_y;
    }

    void endPage()
    {
        if (m_tpl.PageFooter) {
            m_y = footerTop();
            emitBlock(layoutBand(*m_tpl.PageFooter));
        }
        m_report.Pages.append(m_page);
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    void place(const TReportBand &band)
    {
        BandBlock block = layoutBand(band);
        for (int guard = 0; guard < 100000; ++guard) {
            const double avail = footerTop() - m_y;
            if (block.Height <= avail + kEps) {
                emitBlock(block);
                return;
            }
            const bool fresh = m_y <= m_freshY + kEps;
            if (block.Splittable && avail > kEps) {
                BandBlock first, rest;
                if (split(block, avail, first, rest)) {
                    emitBlock(first);
                    newPage();
                    block = rest;
                    continue;
                }
            }
            if (fresh) {
                // Taller than an empty page and not divisible: it is drawn
                // cut at the page's foot rather than pushing pages forever.
                emitBlock(block);
                m_y = footerTop();
                return;
            }
            newPage();
        }
    }

    void emitBlock(const BandBlock &block)
    {
        const QPointF offset(page().MarginLeft, m_y);
        for (const PlacedItem &p : block.Items) {
            TPreparedItem item = p.Item;
            item.Rect.translate(offset);
            item.P1 += offset;
            item.P2 += offset;
            m_page.Items.append(item);
        }
        m_y += block.Height;
    }

    // Divides a block at `avail`: what lies above goes on this page, the rest
    // (with the remaining lines of long texts) starts the next. False when
    // nothing of the block would stay on this page.
    bool split(const BandBlock &block, double avail, BandBlock &first, BandBlock &rest)
    {
        first = BandBlock();
        rest = BandBlock();
        first.Height = avail;
        bool anyFirst = false;
        double restHeight = block.Height - avail;
        for (const PlacedItem &p : block.Items) {
            const QRectF r = p.Item.Rect;
            if (r.bottom() <= avail + kEps) {
                first.Items.append(p);
                anyFirst = true;
                continue;
            }
            if (r.top() >= avail - kEps || !p.Splittable) {
                PlacedItem moved = p;
                const double shift = r.top() >= avail - kEps ? avail : r.top();
                moved.Item.Rect.translate(0, -shift);
                moved.Item.P1.ry() -= shift;
                moved.Item.P2.ry() -= shift;
                restHeight = qMax(restHeight, moved.Item.Rect.bottom());
                rest.Items.append(moved);
                continue;
            }
            // A long text crossing the cut: its whole lines above the cut stay,
            // the others continue at the top of the next page.
            const double room = avail - r.top();
            int keep = 0;
            while (keep < p.LineBottoms.size() && p.LineBottoms[keep] <= room - p.Padding + kEps)
                ++keep;
            PlacedItem tail = p;
            if (keep == 0) {
                tail.Item.Rect.moveTop(0);
                restHeight = qMax(restHeight, tail.Item.Rect.bottom());
                rest.Items.append(tail);
                rest.Splittable = true;
                continue;
            }
            PlacedItem head = p;
            head.Item.Lines = p.Item.Lines.mid(0, keep);
            head.LineTops = p.LineTops.mid(0, keep);
            head.LineBottoms = p.LineBottoms.mid(0, keep);
            head.Item.Rect.setBottom(avail);
            first.Items.append(head);
            anyFirst = true;
            const double delta = keep < p.LineTops.size() ? p.LineTops[keep] - p.Padding : 0;
            tail.Item.Lines = p.Item.Lines.mid(keep);
            tail.LineTops = p.LineTops.mid(keep);
            tail.LineBottoms = p.LineBottoms.mid(keep);
            for (TPreparedLine &l : tail.Item.Lines)
                l.Baseline -= delta;
            for (double &t : tail.LineTops)
                t -= delta;
            for (double &b : tail.LineBottoms)
                b -= delta;
            const double tailHeight = qMax(r.bottom() - avail,
                                           (tail.LineBottoms.isEmpty() ? 0 : tail.LineBottoms.last()) + p.Padding);
            tail.Item.Rect = QRectF(r.left(), 0, r.width(), tailHeight);
            tail.Splittable = tail.Item.Lines.size() > 1;
            restHeight = qMax(restHeight, tailHeight);
            rest.Items.append(tail);
            rest.Splittable = rest.Splittable || tail.Splittable;
        }
        rest.Height = restHeight;
        return anyFirst;
    }

    TextLines layoutText(QString text, const TReportFont &f, double widthMM, bool wrap, Qt::Alignment align)
    {
        TextLines out;
        const TextShaper::FontInfo &fi = m_shaper.fontInfo(f);
        const double unit = ReportFontUnitsPerMM;
        const double width = qMax(0.0, widthMM) * unit;
        text.remove(QLatin1Char('\r'));
        auto offset = [&](double natural) {
            if (align == Qt::AlignHCenter)
                return (width - natural) / 2 / unit;
            if (align == Qt::AlignRight)
                return (width - natural) / unit;
            return 0.0;
        };
        if (text.isEmpty())
            return out;
        const double lineHeight = fi.Metrics.ascent() + fi.Metrics.descent();
        if (!text.contains(QLatin1Char('\n'))) {
            const TextShaper::ShapedLine &shaped = m_shaper.line(fi, text);
            if (!wrap || shaped.Advance <= width) {
                out.Lines.append({text, offset(shaped.Advance), fi.Metrics.ascent() / unit, shaped.Advance / unit,
                                  fi.Metrics.ascent() / unit, fi.Metrics.descent() / unit, shaped.Glyphs});
                out.Tops.append(0);
                out.Bottoms.append(lineHeight / unit);
                out.Height = lineHeight / unit;
                return out;
            }
        }
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        const QString key = QString::number(width, 'g', 17) + QLatin1Char('|') + QString::number(int(wrap))
            + QLatin1Char('|') + QString::number(int(align)) + QLatin1Char('|') + text;
        return m_shaper.wrapped(
            fi, key, [&] { return breakIntoLines(text, fi, width, wrap, offset, m_shaper.substitutions(fi, text)); });
    }

    template <class Offset>
    static TextLines breakIntoLines(const QString &text, const TextShaper::FontInfo &fi, double width, bool wrap,
                                    Offset offset, const QList<QTextLayout::FormatRange> &substitutions)
    {
        const double unit = ReportFontUnitsPerMM;
        TextLines out;
        QTextLayout layout(text, fi.Font);
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
        layout.setTextOption(option);
        if (!substitutions.isEmpty())
            layout.setFormats(substitutions);
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wrap ? width : 1e9);
            line.setPosition(QPointF(0, y));
            QString part = text.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
                part.chop(1);
            const double natural = line.naturalTextWidth();
            out.Lines.append({part, offset(natural), (y + line.ascent()) / unit, natural / unit, line.ascent() / unit,
                              line.descent() / unit, TextShaper::glyphsOf(line)});
            out.Tops.append(y / unit);
            y += line.height();
            out.Bottoms.append(y / unit);
        }
        layout.endLayout();
        out.Height = y / unit;
        return out;
    }

    // A text's content with its expressions worked out; sourceLine is the
    // template line of the text, for what a total cannot work out.
    QString evaluate(const QVector<TReportExpr> &content, int sourceLine)
    {
        QString s;
        for (const TReportExpr &e : content) {
            switch (e.ExprKind) {
            case TReportExpr::Literal:
                s += e.Text;
                break;
            case TReportExpr::Page:
                s += e.Format.isEmpty() ? QString::number(m_pageNo) : FormatMoney(Money::fromInt(m_pageNo), e.Format);
                break;
            case TReportExpr::Pages:
                s += m_totalPages > 0 ? QString::number(m_totalPages) : QStringLiteral("0");
                break;
            case TReportExpr::Line:
                if (m_lineDataSet)
                    s += QString::number(m_line);
                break;
            case TReportExpr::Field: {
                const TReportDataSet *ds = m_data.ByName(e.DataSet);
                const int field = fieldOf(ds, e.Alias);
                const TReportField &def = ds->DataSet()->Field(field);
                s += FormatReportValue(ds->DataSet()->Value(m_rows.value(ds, 0), field), def.Kind,
                                       e.Format.isEmpty() ? def.DisplayFormat : e.Format);
                break;
            }
            case TReportExpr::Sum:
                s += sum(e, sourceLine);
                break;
            }
        }
        return s;
    }

    int fieldOf(const TReportDataSet *ds, const QString &alias)
    {
        const auto key = qMakePair(ds, alias);
        auto it = m_fieldCache.find(key);
        if (it == m_fieldCache.end())
            it = m_fieldCache.insert(key, ds->FieldIndexOfAlias(alias));
        return *it;
    }

    // The total of a field over all rows. A NULL or blank value adds
    // nothing; a value that is no amount (a text of fifteen digits, "nan")
    // or a total beyond the amount range cannot be added up: rather than a
    // smaller total, the mark prints and the report says which field.
    QString sum(const TReportExpr &e, int sourceLine)
    {
        const TReportDataSet *ds = m_data.ByName(e.DataSet);
        const int field = fieldOf(ds, e.Alias);
        const TReportTable *table = ds->DataSet();
        const TReportField &def = table->Field(field);
        const QString mark = ReportSumErrorMark();
        auto problem = [&](const QString &what) {
            const QString text = FormatText(_ucsvFR_MuBan_HangCuoWu, {qMax(1, sourceLine), what});
            if (!m_report.Problems.contains(text))
                m_report.Problems.append(text);
            return mark;
        };
        auto outOfRange = [&] { return problem(FormatText(_ucsvFR_HeJi_ChaoChuFanWei, {e.DataSet, e.Alias, mark})); };
        Money total;
        for (int r = 0; r < table->RowCount(); ++r) {
            const QVariant value = table->Value(r, field);
            if (!value.isValid() || value.isNull()
                || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
                continue;
            std::optional<Money> amount;
            try {
                amount = ReportAmount(value);
                if (amount)
                    total += *amount;
            } catch (const EPardexaError &) {
                return outOfRange();
            }
            if (!amount) {
                QString shown = FormatReportValue(value, def.Kind, QString());
                if (shown.size() > 40)
                    shown = shown.left(39) + QChar(0x2026);
                return problem(FormatText(_ucsvFR_HeJi_BuShiJinE, {e.DataSet, e.Alias, r + 1, shown, mark}));
            }
            if (!total.isWithinAmountRange())
                return outOfRange();
        }
        const QString format = e.Format.isEmpty() ? def.DisplayFormat : e.Format;
        if (!format.isEmpty())
            return FormatMoney(total, format);
        if (def.Kind == TReportFieldKind::Integer || def.Kind == TReportFieldKind::LargeInt)
            return FormatMoney(total, QStringLiteral("#0"));
        return FormatMoney(total, QStringLiteral("#0.00"));
    }

    QImage imageOf(const TReportObject &o)
    {
        if (o.ImageAlias.isEmpty())
            return o.InlineImage;
        const TReportDataSet *ds = m_data.ByName(o.ImageDataSet);
        const QVariant v = ds->DataSet()->Value(m_rows.value(ds, 0), fieldOf(ds, o.ImageAlias));
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        QImage img;
        if (v.typeId() == QMetaType::QByteArray)
            img.loadFromData(v.toByteArray());
        return img;
    }

    BandBlock layoutBand(const TReportBand &band)
    {
        BandBlock block;
        struct Grow { double Top, DesignBottom, Growth; };
        for (const TReportObject &o : band.Objects) {
            PlacedItem p;
            TPreparedItem &item = p.Item;
            item.ItemKind = o.ObjectKind;
            item.Rect = QRectF(o.X, o.Y, o.Width, o.Height);
            item.BorderSides = o.BorderSides;
            item.BorderWidth = o.BorderWidth;
            item.BorderColor = o.BorderColor;
            item.Fill = o.Fill;
            switch (o.ObjectKind) {
            case TReportObject::Text: {
                item.Font = o.Font;
                p.Padding = o.Padding;
                if (m_countingOnly && !o.Stretch)
                    break; // its box, whatever it says
                const TextLines lines = layoutText(evaluate(o.Content, o.SourceLine), o.Font, o.Width - 2 * o.Padding, o.WordWrap, o.HAlign);
                double height = o.Height;
                if (o.Stretch && lines.Height + 2 * o.Padding > height)
                    height = lines.Height + 2 * o.Padding;
                const double room = height - 2 * o.Padding;
                double top = o.Padding;
                if (lines.Height < room) {
                    if (o.VAlign == Qt::AlignVCenter)
                        top += (room - lines.Height) / 2;
                    else if (o.VAlign == Qt::AlignBottom)
                        top += room - lines.Height;
                }
                for (int i = 0; i < lines.Lines.size(); ++i) {
                    // A fixed box shows the lines it has room for; the first
                    // always shows, so a short box still says something.
                    if (i > 0 && top + lines.Bottoms[i] > height - o.Padding + kEps)
                        break;
                    TPreparedLine l = lines.Lines[i];
                    l.X += o.Padding;
                    l.Baseline += top;
                    item.Lines.append(l);
                    p.LineTops.append(top + lines.Tops[i]);
                    p.LineBottoms.append(top + lines.Bottoms[i]);
                }
                item.Rect.setHeight(height);
                p.Splittable = o.Stretch && item.Lines.size() > 1;
                break;
            }
            case TReportObject::Image:
                item.Image = imageOf(o);
                item.KeepAspect = o.KeepAspect;
                break;
            case TReportObject::Line:
                item.P1 = QPointF(o.X, o.Y);
                item.P2 = QPointF(o.X2, o.Y2);
                item.Rect = QRectF(item.P1, item.P2).normalized();
                break;
            case TReportObject::Rect:
                break;
            }
            block.Items.append(p);
        }
        // Whatever stands below a text that grew moves down with it; texts
        // stacked one under another push each other down in turn.
        QVector<int> order(block.Items.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int l, int r) { return band.Objects[l].Y < band.Objects[r].Y; });
        // Objects are visited from the top down, so a grown text that lies
        // above one object lies above every later one too: the texts that
        // still lie lower wait in a heap by their design bottom, and the
        // largest growth of those passed is all an object needs. This keeps
        // a band of thousands of stretching texts linear.
        auto lowerFirst = [](const Grow &l, const Grow &r) { return l.DesignBottom > r.DesignBottom; };
        std::priority_queue<Grow, std::vector<Grow>, decltype(lowerFirst)> pending(lowerFirst);
        double passedGrowth = 0; // the largest growth of the texts wholly above
        double growth = 0;
        for (const int i : order) {
            PlacedItem &p = block.Items[i];
            const TReportObject &o = band.Objects[i];
            while (!pending.empty() && o.Y >= pending.top().DesignBottom - kEps) {
                passedGrowth = qMax(passedGrowth, pending.top().Growth);
                pending.pop();
            }
            const double shift = passedGrowth;
            p.Item.Rect.translate(0, shift);
            p.Item.P1.ry() += shift;
            p.Item.P2.ry() += shift;
            const double ownGrowth = p.Item.Rect.height() - o.Height;
            if (o.ObjectKind == TReportObject::Text && ownGrowth > kEps)
                pending.push({o.Y, o.Y + o.Height, shift + ownGrowth});
            growth = qMax(growth, shift + qMax(0.0, o.ObjectKind == TReportObject::Text ? ownGrowth : 0.0));
            block.Splittable = block.Splittable || p.Splittable;
        }
        block.Height = band.Height + growth;
        for (const PlacedItem &p : block.Items)
            if (p.Item.ItemKind == TReportObject::Text)
                block.Height = qMax(block.Height, p.Item.Rect.bottom());
        return block;
    }

    const TReportTemplate &m_tpl;
    const TReportDataSets &m_data;
    TextShaper &m_shaper;
    int m_totalPages;
    bool m_countingOnly;
    TPreparedReport m_report;
    TPreparedPage m_page;
    int m_pageNo = 0;
    double m_y = 0, m_freshY = 0;
    const TReportBand *m_repeat = nullptr;
    const TReportDataSet *m_lineDataSet = nullptr;
    int m_line = 0;
    QHash<const TReportDataSet *, int> m_rows;
    QHash<QPair<const TReportDataSet *, QString>, int> m_fieldCache;
};

} // namespace

TPreparedReport BuildReport(const TReportTemplate &tpl, const TReportDataSets &data)
{
    CheckReportBindings(tpl, data);
    TextShaper shaper;
    if (!tpl.UsesPageCount())
        return Builder(tpl, data, shaper, 0, false).run();
    const int pages = Builder(tpl, data, shaper, 0, true).run().Pages.size();
    return Builder(tpl, data, shaper, pages, false).run();
}
