/*
 * Holds the JSON value type and turns it from and into text. ParseJson runs a recursive reader
 * once over the bytes, building arrays and objects through append and insert; AppendValue walks
 * the finished tree in the same order and leaves the quoting of texts to a writer function, so
 * JSON text and the message stream share one walk. Copies of an array, object or raw value share
 * one container until one of them is changed. The number helpers in between decide which texts are
 * numbers, for the reader as well as for callers that convert a value.
 */
#include "UBridgeJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// ---------------------------------------------------------------------------
// Values

namespace {
// Returned by reference where there is nothing to return, so they must outlive the call; a local
// would leave the caller with a dangling reference.
const QString kEmptyKey;
const QByteArray kEmptyBytes;
const TJsonValue kUndefined;
} // namespace

TJsonValue TJsonValue::Null()
{
    TJsonValue v;
    v.m_kind = Kind::Null;
    return v;
}

TJsonValue TJsonValue::Boolean(bool value)
{
    TJsonValue v;
    v.m_kind = value ? Kind::True : Kind::False;
    return v;
}

// Whole numbers within 64 bits are held in m_int without a text, others as they came. "42" becomes
// the integer 42, while "3.0", "1E2" and a number beyond 64 bits stay texts, so text() gives back
// the exact input either way.
TJsonValue TJsonValue::Number(const QString &text)
{
    TJsonValue v;
    v.m_kind = Kind::Number;
    qint64 n = 0;
    // Keep the compact form only when the text is exactly what the integer
    // would write again ("007" and "-0" keep their text).
    if (ParseDecimalInteger(text, n) && QString::number(n) == text) {
        v.m_canonicalInt = true;
        v.m_int = n;
    } else {
        v.m_text = text;
    }
    return v;
}

TJsonValue TJsonValue::Integer(qint64 value)
{
    TJsonValue v;
    v.m_kind = Kind::Number;
    v.m_canonicalInt = true;
    v.m_int = value;
    return v;
}

// m_canonicalInt stays false, so text() answers the empty m_text; setting it would turn the value
// into 0.
TJsonValue TJsonValue::EmptyNumber()
{
    TJsonValue v;
    v.m_kind = Kind::Number;
    return v;
}

TJsonValue TJsonValue::String(const QString &text)
{
    TJsonValue v;
    v.m_kind = Kind::String;
    v.m_text = text;
    return v;
}

TJsonValue TJsonValue::Array()
{
    TJsonValue v;
    v.m_kind = Kind::Array;
    return v;
}

TJsonValue TJsonValue::Object()
{
    TJsonValue v;
    v.m_kind = Kind::Object;
    return v;
}

// The bytes live in the container and not in m_text or the items, so size() is 0 for a raw value
// and rawBytes() is the way to them.
TJsonValue TJsonValue::Raw(const QByteArray &bytes)
{
    TJsonValue v;
    v.m_kind = Kind::Raw;
    v.container().raw = bytes;
    return v;
}

// The digits of a compact integer are made anew at each call; Number() has checked that they equal
// the original text.
QString TJsonValue::text() const
{
    if (m_kind == Kind::Number && m_canonicalInt)
        return QString::number(m_int);
    return m_text;
}

// Goes by the value and not by the form: "007" and "-0", which Number() kept as texts, still give
// 7 and 0. On false, value is left as it was.
bool TJsonValue::integerValue(qint64 &value) const
{
    if (m_kind != Kind::Number)
        return false;
    if (m_canonicalInt) {
        value = m_int;
        return true;
    }
    return ParseDecimalInteger(m_text, value);
}

const QByteArray &TJsonValue::rawBytes() const
{
    return m_container && m_kind == Kind::Raw ? m_container->raw : kEmptyBytes;
}

// The container comes with the first element, so a missing one means there are none. For an object
// this is the number of members.
int TJsonValue::size() const
{
    return m_container ? int(m_container->items.size()) : 0;
}

// An index out of range answers Undefined, so a caller can ask for an argument that was not sent
// and test isUndefined(). The reference holds only until this value is changed or destroyed.
const TJsonValue &TJsonValue::at(int i) const
{
    if (!m_container || i < 0 || i >= m_container->items.size())
        return kUndefined;
    return m_container->items.at(i);
}

const QString &TJsonValue::keyAt(int i) const
{
    if (!m_container || i < 0 || i >= m_container->keys.size())
        return kEmptyKey;
    return m_container->keys.at(i);
}

// A linear search in member order, which is what makes the first of several equal names win. The
// pointer goes into the container, so a later append() or insert() on this value can leave it
// dangling.
const TJsonValue *TJsonValue::member(QStringView key, Qt::CaseSensitivity cs) const
{
    if (m_kind != Kind::Object || !m_container)
        return nullptr;
    for (int i = 0; i < m_container->keys.size(); ++i)
        if (QStringView(m_container->keys.at(i)).compare(key, cs) == 0)
            return &m_container->items.at(i);
    return nullptr;
}

// append(), insert(), back() and Raw() reach the container through here. It is made on first use
// and, when another value shares it, replaced by a copy before the change, so the other value
// stays as it was. The copy is one level deep: nested values go on sharing their containers until
// they are changed themselves.
TJsonValue::Container &TJsonValue::container()
{
    if (!m_container)
        m_container = std::make_shared<Container>();
    else if (m_container.use_count() > 1)
        m_container = std::make_shared<Container>(*m_container); // copy on write
    return *m_container;
}

// Only the items grow, so this is for arrays; on an object it would leave fewer keys than items
// and break their pairing by index. The returned reference lasts until the next element is added.
TJsonValue &TJsonValue::append(TJsonValue value)
{
    Container &c = container();
    c.items.append(std::move(value));
    return c.items.last();
}

// Key and value are added in step because keyAt(i) and at(i) pair them by index. An existing name
// is not looked for, so a repeated one adds a second member.
TJsonValue &TJsonValue::insert(const QString &key, TJsonValue value)
{
    Container &c = container();
    c.keys.append(key);
    c.items.append(std::move(value));
    return c.items.last();
}

// Needs at least one element, since last() has no answer for an empty list. Going through
// container() also separates a shared value before the caller gets something it can write to.
TJsonValue &TJsonValue::back()
{
    return container().items.last();
}

// ---------------------------------------------------------------------------
// Numbers

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseDecimalInteger(QStringView text, qint64 &value)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.at(0) == QLatin1Char('-');
    if (negative)
        i = 1;
    if (i >= text.size())
        return false;
    // Accumulate negatively so that the lowest value fits too.
    qint64 acc = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Tested before the multiplication so that acc cannot overflow. With acc at
        // -922337203685477580, a next digit 8 gives that same number as the limit and passes,
        // reaching the lowest value; a 9 gives -922337203685477579 and is refused.
        if (acc < (std::numeric_limits<qint64>::min() + digit) / 10)
            return false;
        acc = acc * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a sign gets this far, but it is one beyond the largest
        // qint64, so acc cannot be negated.
        if (acc == std::numeric_limits<qint64>::min())
            return false;
        acc = -acc;
    }
    value = acc;
    return true;
}

namespace {

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
// Answers the length of the number at the start of the text (0: none).
qsizetype jsonNumberLength(const char *p, qsizetype n)
{
    qsizetype i = 0;
    auto digit = [&](qsizetype k) { return k < n && p[k] >= '0' && p[k] <= '9'; };
    if (i < n && p[i] == '-')
        ++i;
    if (!digit(i))
        return 0;
    // A leading zero ends the whole part: "012" gives 1, and the callers then refuse the digits
    // left over.
    if (p[i] == '0')
        ++i;
    else
        while (digit(i))
            ++i;
    // A point or an exponent without digits voids the whole number, so "1." gives 0 and not 1,
    // while "-2.5e+3" gives 7.
    if (i < n && p[i] == '.') {
        ++i;
        if (!digit(i))
            return 0;
        while (digit(i))
            ++i;
    }
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            ++i;
        if (!digit(i))
            return 0;
        while (digit(i))
            ++i;
    }
    return i;
}

} // namespace

// The grammar is checked over the whole text first, because strtod alone would also take leading
// blanks, "0x10" or "inf". The empty number fails here as well.
bool JsonNumberToDouble(const QString &text, double &value)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || jsonNumberLength(latin.constData(), latin.size()) != latin.size())
        return false;
    // strtod follows the C locale's '.', which is the only one a number has here.
    char *end = nullptr;
    const double v = std::strtod(latin.constData(), &end);
    // A well-formed number can still be too large: "1e999" comes back as infinity and is refused.
    if (end != latin.constData() + latin.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString FormatJsonDouble(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Also catches negative zero, which %g would write as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[40];
    // The longest result, a sign, 15 digits, a point and an exponent such as e-308, has 22
    // characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    // %g writes "1e+20" and "1.5e-07"; the general format writes "1E20" and
    // "1.5E-7".
    QByteArray out(buf);
    const int e = out.indexOf('e');
    if (e >= 0) {
        QByteArray mantissa = out.left(e);
        QByteArray exponent = out.mid(e + 1);
        bool negative = false;
        if (exponent.startsWith('+'))
            exponent.remove(0, 1);
        else if (exponent.startsWith('-')) {
            negative = true;
            exponent.remove(0, 1);
        }
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        out = mantissa + 'E' + (negative ? "-" : "") + exponent;
    }
    return QString::fromLatin1(out);
}

// ---------------------------------------------------------------------------
// Reading JSON text

namespace {

// A single pass with m_i as the one read position: on success each read function leaves it just
// past what it has read. A false ends the whole parse, and the output may then hold a half-built
// value. The reader points into the bytes without copying them, so the text must outlive it.
class JsonReader
{
public:
    JsonReader(const QByteArray &text, const TJsonLimits &limits) : m_p(text.constData()), m_n(text.size()), m_limits(limits) {}

    bool parse(TJsonValue &value, QString &error)
    {
        skipBlanks();
        if (m_i >= m_n) {
            value = TJsonValue();
            return true;
        }
        if (!readValue(value, 0)) {
            error = m_error;
            return false;
        }
        skipBlanks();
        if (m_i < m_n) {
            error = QStringLiteral("text after the JSON value at byte %1").arg(m_i);
            return false;
        }
        return true;
    }

private:
    // Keeps the first reason, and answers false so that callers can return it directly.
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why + QStringLiteral(" at byte %1").arg(m_i);
        return false;
    }

    void skipBlanks()
    {
        while (m_i < m_n && (m_p[m_i] == ' ' || m_p[m_i] == '\t' || m_p[m_i] == '\r' || m_p[m_i] == '\n'))
            ++m_i;
    }

    // Counted before a value is read, so a long array of tiny values stops at the limit instead of
    // growing on. Member names are not counted.
    bool countNode()
    {
        if (++m_nodes > m_limits.maxNodes)
            return fail(QStringLiteral("too many JSON values"));
        return true;
    }

    // Compares only the length of the word, so "trueish" passes here; whoever reads on then
    // refuses the "ish".
    bool literal(const char *word)
    {
        const qsizetype len = qsizetype(std::strlen(word));
        if (m_n - m_i < len || std::memcmp(m_p + m_i, word, size_t(len)) != 0)
            return fail(QStringLiteral("unknown word"));
        m_i += len;
        return true;
    }

    // Chooses by the first character. depth is the number of arrays and objects already open, and
    // the limit is tested where another one opens: with maxDepth 64, 64 nested arrays pass and the
    // 65th is refused, which also bounds the recursion.
    bool readValue(TJsonValue &out, int depth)
    {
        if (!countNode())
            return false;
        skipBlanks();
        if (m_i >= m_n)
            return fail(QStringLiteral("the text ends where a value is expected"));
        const char c = m_p[m_i];
        switch (c) {
        case '{':
            return readObject(out, depth + 1);
        case '[':
            return readArray(out, depth + 1);
        case '"': {
            QString s;
            if (!readString(s))
                return false;
            out = TJsonValue::String(s);
            return true;
        }
        case 't':
            out = TJsonValue::Boolean(true);
            return literal("true");
        case 'f':
            out = TJsonValue::Boolean(false);
            return literal("false");
        case 'n':
            out = TJsonValue::Null();
            return literal("null");
        default: {
            const qsizetype len = jsonNumberLength(m_p + m_i, m_n - m_i);
            // A trailing comma in an array ends here too: in "[1,]" the ']' arrives as the start
            // of a value.
            if (len == 0)
                return fail(QStringLiteral("not a JSON value"));
            out = TJsonValue::Number(QString::fromLatin1(m_p + m_i, len));
            m_i += len;
            return true;
        }
        }
    }

    bool readArray(TJsonValue &out, int depth)
    {
        if (depth > m_limits.maxDepth)
            return fail(QStringLiteral("JSON nested too deeply"));
        out = TJsonValue::Array();
        ++m_i; // '['
        skipBlanks();
        if (m_i < m_n && m_p[m_i] == ']') {
            ++m_i;
            return true;
        }
        for (;;) {
            TJsonValue element;
            if (!readValue(element, depth))
                return false;
            out.append(std::move(element));
            skipBlanks();
            if (m_i >= m_n)
                return fail(QStringLiteral("unterminated array"));
            if (m_p[m_i] == ',') {
                ++m_i;
                continue;
            }
            if (m_p[m_i] == ']') {
                ++m_i;
                return true;
            }
            return fail(QStringLiteral("',' or ']' expected"));
        }
    }

    bool readObject(TJsonValue &out, int depth)
    {
        if (depth > m_limits.maxDepth)
            return fail(QStringLiteral("JSON nested too deeply"));
        out = TJsonValue::Object();
        ++m_i; // '{'
        skipBlanks();
        if (m_i < m_n && m_p[m_i] == '}') {
            ++m_i;
            return true;
        }
        // Each comma leads back to a required name, so {"a":1,} fails at the brace.
        for (;;) {
            skipBlanks();
            if (m_i >= m_n || m_p[m_i] != '"')
                return fail(QStringLiteral("a member name expected"));
            QString key;
            if (!readString(key))
                return false;
            skipBlanks();
            if (m_i >= m_n || m_p[m_i] != ':')
                return fail(QStringLiteral("':' expected"));
            ++m_i;
            TJsonValue member;
            if (!readValue(member, depth))
                return false;
            out.insert(key, std::move(member));
            skipBlanks();
            if (m_i >= m_n)
                return fail(QStringLiteral("unterminated object"));
            if (m_p[m_i] == ',') {
                ++m_i;
                continue;
            }
            if (m_p[m_i] == '}') {
                ++m_i;
                return true;
            }
            return fail(QStringLiteral("',' or '}' expected"));
        }
    }

    // A string in UTF-8 with JSON escapes; an escape of any other character
    // stands for that character (the apps' own readers are as lenient).
    bool readString(QString &out)
    {
        ++m_i; // '"'
        // Plain bytes gather here and are decoded together, since a character of several bytes
        // would be damaged if decoded byte by byte.
        QByteArray utf8;
        auto flushUtf8 = [&] {
            if (!utf8.isEmpty()) {
                out += QString::fromUtf8(utf8);
                utf8.clear();
            }
        };
        while (m_i < m_n) {
            const char c = m_p[m_i++];
            if (c == '"') {
                flushUtf8();
                return true;
            }
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            if (m_i >= m_n)
                break;
            const char e = m_p[m_i++];
            switch (e) {
            case 'b': utf8.append('\b'); break;
            case 'f': utf8.append('\f'); break;
            case 'n': utf8.append('\n'); break;
            case 'r': utf8.append('\r'); break;
            case 't': utf8.append('\t'); break;
            case 'u': {
                if (m_n - m_i < 4)
                    return fail(QStringLiteral("short \\u escape"));
                int unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = HexDigitValue(m_p[m_i + k]);
                    if (h < 0)
                        return fail(QStringLiteral("bad \\u escape"));
                    unit = unit * 16 + h;
                }
                m_i += 4;
                flushUtf8();
                out += QChar(char16_t(unit));
                break;
            }
            default:
                // If the escaped character has several bytes, this adds the first and the others
                // follow as plain bytes.
                utf8.append(e);
                break;
            }
        }
        return fail(QStringLiteral("unterminated string"));
    }

    const char *m_p;
    qsizetype m_n;
    qsizetype m_i = 0;
    qsizetype m_nodes = 0;
    TJsonLimits m_limits;
    QString m_error;
};

} // namespace

bool ParseJson(const QByteArray &text, TJsonValue &value, QString &error, const TJsonLimits &limits)
{
    JsonReader reader(text, limits);
    return reader.parse(value, error);
}

// ---------------------------------------------------------------------------
// Writing JSON text

void AppendQuotedText(QByteArray &out, QStringView text, char16_t maxPlainUnit, bool escapeSlash)
{
    static const char hex[] = "0123456789ABCDEF";
    out.append('"');
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '"': out.append("\\\""); continue;
        case '\\': out.append("\\\\"); continue;
        case '\b': out.append("\\b"); continue;
        case '\f': out.append("\\f"); continue;
        case '\n': out.append("\\n"); continue;
        case '\r': out.append("\\r"); continue;
        case '\t': out.append("\\t"); continue;
        case '/':
            if (escapeSlash) {
                out.append("\\/");
                continue;
            }
            break;
        default: break;
        }
        if (u < 32 || u > maxPlainUnit) {
            const char esc[6] = {'\\', 'u', hex[(u >> 12) & 15], hex[(u >> 8) & 15], hex[(u >> 4) & 15], hex[u & 15]};
            out.append(esc, 6);
        } else {
            // One byte for each unit, which holds only while maxPlainUnit is at most 255; a higher
            // limit would cut units down to their low byte.
            out.append(char(u));
        }
    }
    out.append('"');
}

void AppendJsonString(QByteArray &out, QStringView text)
{
    AppendQuotedText(out, text, 127, true);
}

// Adds to what out already holds. Member names go through writeText like string values, so one
// writer sets the escaping throughout; numbers bypass it, so their text must be valid already.
void AppendValue(QByteArray &out, const TJsonValue &v, TTextWriter writeText, bool rawAsBytes)
{
    switch (v.kind()) {
    case TJsonValue::Kind::Undefined:
    case TJsonValue::Kind::Null:
        out.append("null");
        return;
    case TJsonValue::Kind::False:
        out.append("false");
        return;
    case TJsonValue::Kind::True:
        out.append("true");
        return;
    case TJsonValue::Kind::Number:
        out.append(v.text().toLatin1());
        return;
    case TJsonValue::Kind::String:
        writeText(out, v.text());
        return;
    case TJsonValue::Kind::Raw:
        // Written as a text, each byte becomes the character of the same value: byte 0xE9 reaches
        // the writer as unit 0xE9.
        if (rawAsBytes)
            out.append(v.rawBytes());
        else
            writeText(out, QString::fromLatin1(v.rawBytes()));
        return;
    case TJsonValue::Kind::Array:
        out.append('[');
        for (int i = 0; i < v.size(); ++i) {
            if (i)
                out.append(',');
            AppendValue(out, v.at(i), writeText, rawAsBytes);
        }
        out.append(']');
        return;
    case TJsonValue::Kind::Object:
        out.append('{');
        for (int i = 0; i < v.size(); ++i) {
            if (i)
                out.append(',');
            writeText(out, v.keyAt(i));
            out.append(':');
            AppendValue(out, v.at(i), writeText, rawAsBytes);
        }
        out.append('}');
        return;
    }
}

// A raw segment must go out as a quoted text here, because its bytes put in directly could be
// above 127.
QByteArray JsonToAscii(const TJsonValue &value)
{
    QByteArray out;
    AppendValue(out, value, AppendJsonString, false);
    return out;
}
