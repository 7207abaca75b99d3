/*
 * Turns stream bytes into values one byte at a time, so a piece may end in the middle of any
 * token, and builds outgoing messages. Feed runs the lexer state m_lex, which gathers strings,
 * numbers, words and raw bytes, while token handles punctuation and m_stack holds one Frame per
 * open container with what may come next in it. Every finished value goes through finishValue,
 * which puts it in the innermost frame or, when none is open, queues it as a message. The first
 * failure stops the parser for good, but messages queued before it can still be taken.
 */
#include "UBridgeStream.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isCountedKey(const QString &key)
{
    return key == QLatin1String("data") || key == QLatin1String("metadata") || key == QLatin1String("callback");
}

} // namespace

TDbxStreamParser::TDbxStreamParser(bool errorEndsMessage) : m_errorEndsMessage(errorEndsMessage) {}

// Keeps just the first reason, drops the half-read message and returns false, so a caller can end
// with return fail(...).
bool TDbxStreamParser::fail(const QString &why)
{
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
    m_stack.clear();
    m_text.clear();
    m_raw.clear();
    return false;
}

// Refuses the message once its total passes maxMessageBytes; a message of exactly that size is
// accepted. finishValue sets the total back to zero.
bool TDbxStreamParser::countByte(qsizetype n)
{
    m_messageBytes += n;
    if (m_messageBytes > m_limits.maxMessageBytes)
        return fail(QStringLiteral("message larger than %1 bytes").arg(m_limits.maxMessageBytes));
    return true;
}

bool TDbxStreamParser::Feed(const char *data, qsizetype size)
{
    if (m_failed)
        return false;
    qsizetype i = 0;
    while (i < size) {
        // Counted raw bytes are taken in one piece.
        if (m_lex == Lex::Raw) {
            // A segment may arrive over several Feed calls: with 10 bytes left and 4 at hand, 4
            // are taken and m_rawLeft keeps 6. Its bytes were added to the message size when the
            // comma was read, so they are not counted here.
            const qsizetype take = qMin(m_rawLeft, size - i);
            m_raw.append(data + i, take);
            m_rawLeft -= take;
            i += take;
            if (m_rawLeft == 0) {
                m_lex = Lex::Between;
                QByteArray bytes;
                bytes.swap(m_raw);
                if (!finishValue(TJsonValue::Raw(bytes)))
                    return false;
            }
            continue;
        }
        const char c = data[i];
        // Bytes between messages are not part of any message.
        if (!(m_stack.isEmpty() && m_lex == Lex::Between && isBlank(c)) && !countByte())
            return false;
        switch (m_lex) {
        case Lex::Between:
            ++i;
            if (isBlank(c))
                break;
            if (m_stack.isEmpty() && c != '{')
                return fail(QStringLiteral("a message must be an object"));
            if (c == '"') {
                m_lex = Lex::String;
                m_text.clear();
            } else if (c == '-' || c == '+' || (c >= '0' && c <= '9')) {
                m_lex = Lex::Number;
                m_text = QString(QLatin1Char(c));
            } else if (c >= 'a' && c <= 'z') {
                m_lex = Lex::Word;
                m_word = QByteArray(1, c);
            } else if (!token(c)) {
                return false;
            }
            break;
        case Lex::String:
            ++i;
            if (c == '"') {
                m_lex = Lex::Between;
                QString s;
                s.swap(m_text);
                if (!finishValue(TJsonValue::String(s)))
                    return false;
            } else if (c == '\\') {
                m_lex = Lex::Escape;
            } else {
                // Without the uchar cast, a byte such as 0xE9 would be sign-extended where char is
                // signed and give 0xFFE9 in place of U+00E9.
                m_text.append(QChar(char16_t(uchar(c)))); // one byte, one code unit
            }
            break;
        case Lex::Escape:
            ++i;
            m_lex = Lex::String;
            switch (c) {
            case 'b': m_text.append(QChar(u'\b')); break;
            case 'f': m_text.append(QChar(u'\f')); break;
            case 'n': m_text.append(QChar(u'\n')); break;
            case 'r': m_text.append(QChar(u'\r')); break;
            case 't': m_text.append(QChar(u'\t')); break;
            case 'u':
                m_lex = Lex::Unicode;
                m_unicodeDigits = 0;
                m_unicode = 0;
                break;
            default:
                // Any other escaped character stands for itself.
                m_text.append(QChar(char16_t(uchar(c))));
                break;
            }
            break;
        case Lex::Unicode: {
            ++i;
            const int h = HexDigitValue(c);
            if (h < 0)
                return fail(QStringLiteral("bad \\u escape"));
            // Four digits build one code unit: 00e9 goes 0, 0, 14, then 14 * 16 + 9 = 233. A
            // character that needs a surrogate pair comes as two escapes, and each half is
            // appended on its own.
            m_unicode = char16_t(m_unicode * 16 + h);
            if (++m_unicodeDigits == 4) {
                m_text.append(QChar(m_unicode));
                m_lex = Lex::String;
            }
            break;
        }
        case Lex::Number:
            if (c >= '0' && c <= '9') {
                ++i;
                // The length is tested before the append, so at most 41 characters, sign included,
                // are held however many digits arrive.
                if (m_text.size() > 40)
                    return fail(QStringLiteral("number too long"));
                m_text.append(QLatin1Char(c));
                break;
            }
            // The byte after the number is read again as a token of its own.
            --m_messageBytes;
            if (!finishNumber())
                return false;
            break;
        case Lex::Word:
            if (c >= 'a' && c <= 'z') {
                ++i;
                // The longest known word, false, has five letters. A run of letters is cut off at
                // the seventh, and a six-letter one is refused by finishWord.
                if (m_word.size() > 5)
                    return fail(QStringLiteral("unknown word"));
                m_word.append(c);
                break;
            }
            --m_messageBytes;
            if (!finishWord())
                return false;
            break;
        case Lex::Raw:
            break; // handled above
        }
    }
    return true;
}

bool TDbxStreamParser::finishNumber()
{
    m_lex = Lex::Between;
    QString text;
    text.swap(m_text);
    QStringView digits(text);
    // The plus sign is taken off here, while a minus sign stays for ParseDecimalInteger. Fractions
    // have no place in the stream: in 12.5 the number ends at 12 and the point is then refused.
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    qint64 value = 0;
    if (!ParseDecimalInteger(digits, value))
        return fail(QStringLiteral("bad number"));
    return finishValue(TJsonValue::Integer(value));
}

bool TDbxStreamParser::finishWord()
{
    m_lex = Lex::Between;
    const QByteArray word = m_word;
    m_word.clear();
    if (word == "true")
        return finishValue(TJsonValue::Boolean(true));
    if (word == "false")
        return finishValue(TJsonValue::Boolean(false));
    if (word == "null")
        return finishValue(TJsonValue::Null());
    return fail(QStringLiteral("unknown word"));
}

bool TDbxStreamParser::token(char punct)
{
    switch (punct) {
    case '{':
        return openContainer(true);
    case '[':
        return openContainer(false);
    case '}':
        return closeContainer(true);
    case ']':
        return closeContainer(false);
    case ':': {
        // finishValue sets Expect::Colon after a member name, so a colon is accepted there and
        // nowhere else.
        if (m_stack.isEmpty() || m_stack.last().expect != Expect::Colon)
            return fail(QStringLiteral("unexpected ':'"));
        m_stack.last().expect = Expect::Value;
        return true;
    }
    case ',': {
        if (m_stack.isEmpty() || m_stack.last().expect != Expect::CommaOrEnd)
            return fail(QStringLiteral("unexpected ','"));
        Frame &f = m_stack.last();
        if (f.value.isObject()) {
            // Going to Key and not back to KeyOrEnd makes a trailing comma an error: in {"a":1,}
            // the brace meets Expect::Key and closeContainer refuses it. Arrays get the same
            // effect from Value.
            f.expect = Expect::Key;
            return true;
        }
        f.expect = Expect::Value;
        // "[N," of a counted member: the next |N| bytes are the segment.
        if (f.counted && f.value.size() == 1) {
            // The size is 1 just at the first comma, so in "data":[5,abcde,7] the five letters are
            // raw and the 7 is an ordinary number. A counted array without a comma is an ordinary
            // array.
            qint64 n = 0;
            if (!f.value.at(0).integerValue(n))
                return fail(QStringLiteral("a counted segment needs a byte count"));
            const qint64 count = n < 0 ? -n : n;
            // Comparing with the room left, rather than adding first, keeps a huge count from
            // overflowing the total. The whole segment is charged before its bytes arrive.
            if (count > m_limits.maxMessageBytes - m_messageBytes)
                return fail(QStringLiteral("segment larger than the message limit"));
            if (!countByte(qsizetype(count)))
                return false;
            // There are no bytes to wait for, so the empty segment is finished at once; otherwise
            // it would stay open until Feed got another byte.
            if (count == 0)
                return finishValue(TJsonValue::Raw(QByteArray()));
            m_lex = Lex::Raw;
            m_rawLeft = qsizetype(count);
            m_raw.clear();
            // At most 1 MiB is reserved up front; beyond that the buffer grows with the bytes that
            // really arrive, not with the announced count.
            m_raw.reserve(qsizetype(qMin<qint64>(count, qint64(1) << 20)));
        }
        return true;
    }
    default:
        return fail(QStringLiteral("unexpected byte 0x%1").arg(uchar(punct), 2, 16, QLatin1Char('0')));
    }
}

bool TDbxStreamParser::openContainer(bool object)
{
    if (m_stack.isEmpty()) {
        if (!object)
            return fail(QStringLiteral("a message must be an object"));
    } else {
        const Expect e = m_stack.last().expect;
        if (e != Expect::Value && e != Expect::ValueOrEnd)
            return fail(QStringLiteral("unexpected container"));
    }
    if (m_stack.size() >= m_limits.maxDepth)
        return fail(QStringLiteral("message nested too deeply"));
    // Containers are counted when they open and other values in finishValue, member names among
    // them, so {"a":1} costs three nodes.
    if (++m_nodes > m_limits.maxNodes)
        return fail(QStringLiteral("message has too many values"));
    Frame f;
    f.value = object ? TJsonValue::Object() : TJsonValue::Array();
    f.expect = object ? Expect::KeyOrEnd : Expect::ValueOrEnd;
    // The new frame is not on the stack yet, so last() is the parent and its key is the member
    // this array belongs to. An array directly inside a counted array has an array as parent and
    // is not counted itself.
    f.counted = !object && !m_stack.isEmpty() && m_stack.last().value.isObject() && isCountedKey(m_stack.last().key);
    m_stack.append(std::move(f));
    return true;
}

bool TDbxStreamParser::closeContainer(bool object)
{
    if (m_stack.isEmpty())
        return fail(QStringLiteral("unbalanced close"));
    Frame &f = m_stack.last();
    if (f.value.isObject() != object)
        return fail(QStringLiteral("mismatched close"));
    const bool emptyOk = object ? f.expect == Expect::KeyOrEnd : f.expect == Expect::ValueOrEnd;
    if (!emptyOk && f.expect != Expect::CommaOrEnd)
        return fail(QStringLiteral("unexpected close"));
    // The value is moved out before its frame is removed, because f refers into m_stack.
    // finishValue then finds the parent as the innermost frame.
    TJsonValue done = std::move(f.value);
    m_stack.removeLast();
    return finishValue(std::move(done));
}

bool TDbxStreamParser::finishValue(TJsonValue value)
{
    if (!value.isArray() && !value.isObject() && ++m_nodes > m_limits.maxNodes)
        return fail(QStringLiteral("message has too many values"));
    if (m_stack.isEmpty()) {
        // A complete top-level object.
        m_done.enqueue(std::move(value));
        // The byte and node limits apply to one message, so both counters start again for the
        // next.
        m_messageBytes = 0;
        m_nodes = 0;
        return true;
    }
    Frame &f = m_stack.last();
    switch (f.expect) {
    case Expect::KeyOrEnd:
    case Expect::Key:
        if (!value.isString())
            return fail(QStringLiteral("a member name expected"));
        f.key = value.text();
        f.expect = Expect::Colon;
        return true;
    case Expect::Value:
    case Expect::ValueOrEnd:
        if (f.value.isObject()) {
            // This must be worked out before the insert, which raises the size from 0 to 1. A
            // nested error object arrives here after its own frame is gone, so the stack size is 1
            // for it as well as for a plain value.
            const bool firstIsError = m_errorEndsMessage && m_stack.size() == 1 && f.value.size() == 0
                && f.key == QLatin1String("error");
            f.value.insert(f.key, std::move(value));
            if (firstIsError) {
                TJsonValue done = std::move(f.value);
                // With the stack empty, the second call takes the top-level path and queues the
                // object as if its closing brace had come. f must not be used after this.
                m_stack.clear();
                return finishValue(std::move(done));
            }
        } else {
            f.value.append(std::move(value));
        }
        f.expect = Expect::CommaOrEnd;
        return true;
    case Expect::Colon:
    case Expect::CommaOrEnd:
        break;
    }
    return fail(QStringLiteral("a value where none is expected"));
}

// ---------------------------------------------------------------------------
// Writing

void AppendStreamString(QByteArray &out, QStringView text)
{
    // One byte per code unit up to 255; '/' as itself.
    AppendQuotedText(out, text, 255, false);
}

QByteArray StreamBytes(const TJsonValue &value)
{
    QByteArray out;
    AppendValue(out, value, AppendStreamString, true);
    return out;
}

TJsonValue DataSegment(const QByteArray &row, bool last)
{
    TJsonValue segment = TJsonValue::Array();
    // The sign marks the end and the magnitude gives the length: a row of 5 bytes gives 5, or -5
    // when it is the last. The parser uses the magnitude and leaves the signed number in the
    // array.
    segment.append(TJsonValue::Integer(last ? -qint64(row.size()) : qint64(row.size())));
    segment.append(TJsonValue::Raw(row));
    TJsonValue data = TJsonValue::Object();
    data.insert(QStringLiteral("data"), std::move(segment));
    return data;
}

QByteArray ErrorReplyBytes(const QString &name, int code, const QString &message)
{
    TJsonValue inner = TJsonValue::Object();
    inner.insert(QStringLiteral("name"), TJsonValue::String(name));
    inner.insert(QStringLiteral("code"), TJsonValue::Integer(code));
    inner.insert(QStringLiteral("message"), TJsonValue::String(message));
    // The outer brace is written by hand because StreamBytes would close the object. A parser made
    // with errorEndsMessage completes the message at the inner object's closing brace.
    QByteArray out("{");
    AppendStreamString(out, u"error");
    out.append(':');
    out.append(StreamBytes(inner));
    return out; // the outer object stays open
}
