/*
 * Judges a statement from its text alone, splitting it into tokens in one pass without parsing its
 * grammar. CheckStatement turns down an overlong text, then makes one Scanner, whose scan fills in
 * keyword, names and parameters as it goes while it gathers the shape and the rewritten text.
 * CheckStatement copies those two over and only then judges the keyword. Literals and comments are
 * consumed whole, so a semicolon or colon inside them is not taken for syntax. A Scanner serves
 * one scan, since its position is not set back.
 */
#include "UStatementGate.h"

namespace {

constexpr int kShapeLength = 200;

bool identifierStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool identifierPart(QChar c)
{
    const char16_t u = c.unicode();
    return identifierStart(c) || (u >= '0' && u <= '9') || u == '$';
}

bool digit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool blank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v';
}

// The closing delimiter of an alternative-quote literal q'<open>...<close>'.
QChar closingDelimiter(QChar open)
{
    // A character without a partner closes itself: q'[it's]' ends at ]' and q'!it's!' at !'.
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

class Scanner
{
public:
    // m_s refers to the caller's text, which must outlive the scanner; m_text is a copy in which
    // parameter names are put in upper case.
    explicit Scanner(const QString &sql) : m_s(sql), m_text(sql) {}

    // Walks the whole text; false with the reason when it is not one
    // complete statement.
    bool scan(TStatementCheck &out)
    {
        const qsizetype n = m_s.size();
        while (m_i < n) {
            const QChar c = m_s.at(m_i);
            if (blank(c)) {
                ++m_i;
                m_gap = true;
                continue;
            }
            // A line comment at the end of the text needs no line break. It counts as a gap, so
            // the words around it stay apart in the shape.
            if (c == QLatin1Char('-') && m_i + 1 < n && m_s.at(m_i + 1) == QLatin1Char('-')) {
                const qsizetype end = m_s.indexOf(QLatin1Char('\n'), m_i);
                m_i = end < 0 ? n : end + 1;
                m_gap = true;
                continue;
            }
            if (c == QLatin1Char('/') && m_i + 1 < n && m_s.at(m_i + 1) == QLatin1Char('*')) {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                if (end < 0)
                    return refuse(out, QStringLiteral("unterminated comment"));
                m_i = end + 2;
                m_gap = true;
                continue;
            }
            if (c == QLatin1Char('\'')) {
                if (!quoted(QLatin1Char('\'')))
                    return refuse(out, QStringLiteral("unterminated literal"));
                push(QStringLiteral("?"));
                continue;
            }
            if (c == QLatin1Char('"')) {
                const qsizetype start = m_i;
                if (!quoted(QLatin1Char('"')))
                    return refuse(out, QStringLiteral("unterminated quoted name"));
                const QString name = m_s.mid(start, m_i - start);
                // Quoted names keep their case while bare words are recorded in upper case, so
                // "Abc" and Abc give two entries, Abc and ABC.
                addName(out, name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
                push(name);
                continue;
            }
            // Must stand before the name branch, or q would be read as a word and the quote as an
            // ordinary literal. In q'[it's]' k starts at 3, passes the quote at 5 and stops at 7;
            // m_i goes on at 9.
            if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && m_i + 2 < n && m_s.at(m_i + 1) == QLatin1Char('\'')) {
                const QChar close = closingDelimiter(m_s.at(m_i + 2));
                qsizetype k = m_i + 3;
                while (k + 1 < n && !(m_s.at(k) == close && m_s.at(k + 1) == QLatin1Char('\'')))
                    ++k;
                if (k + 1 >= n)
                    return refuse(out, QStringLiteral("unterminated literal"));
                m_i = k + 2;
                push(QStringLiteral("?"));
                continue;
            }
            if (identifierStart(c)) {
                const qsizetype start = m_i;
                while (m_i < n && identifierPart(m_s.at(m_i)))
                    ++m_i;
                const QString word = m_s.mid(start, m_i - start);
                // Only the first token can be the keyword. Text that opens with a parenthesis
                // leaves it empty and is refused as "not a statement"; leading comments are no
                // tokens and do not matter.
                if (out.Keyword.isEmpty() && !m_anyToken)
                    out.Keyword = word.toUpper();
                addName(out, word.toUpper());
                push(word);
                continue;
            }
            if (digit(c) || (c == QLatin1Char('.') && m_i + 1 < n && digit(m_s.at(m_i + 1)))) {
                // A sign belongs to the number only right after e or E: 1.5e-3 is one token, 5-2
                // is three. Looking back at m_i - 1 stays inside the text, because the first
                // character is a digit or a point and is accepted by the earlier tests.
                while (m_i < n && (identifierPart(m_s.at(m_i)) || m_s.at(m_i) == QLatin1Char('.')
                                   || ((m_s.at(m_i) == QLatin1Char('+') || m_s.at(m_i) == QLatin1Char('-'))
                                       && (m_s.at(m_i - 1) == QLatin1Char('e') || m_s.at(m_i - 1) == QLatin1Char('E')))))
                    ++m_i;
                push(QStringLiteral("?"));
                continue;
            }
            if (c == QLatin1Char(':') && m_i + 1 < n && identifierStart(m_s.at(m_i + 1))) {
                const qsizetype start = ++m_i;
                while (m_i < n && identifierPart(m_s.at(m_i)))
                    ++m_i;
                const QString name = m_s.mid(start, m_i - start).toUpper();
                if (!out.Parameters.contains(name))
                    out.Parameters.append(name);
                m_text.replace(start, name.size(), name); // same length: positions hold
                push(QLatin1Char(':') + name);
                continue;
            }
            // Refused even as the last character, as in DELETE FROM T; with nothing behind it.
            if (c == QLatin1Char(';'))
                return refuse(out, QStringLiteral("more than one statement"));
            // COUNT(*) does not set the flag, even with blanks around the star, because m_last is
            // the opening parenthesis and nextIs skips blanks. T.* sets it, and so does the star
            // in 2 * 3.
            if (c == QLatin1Char('*') && !(m_last == QLatin1String("(") && nextIs(m_i + 1, QLatin1Char(')'))))
                out.SelectsAll = true;
            ++m_i;
            push(QString(c));
        }
        return true;
    }

    QString shape() const { return m_shape; }
    QString text() const { return m_text; }

private:
    static void addName(TStatementCheck &out, const QString &name)
    {
        if (!out.Names.contains(name))
            out.Names.append(name);
    }

    // Whether the next character after blanks from position i is c.
    bool nextIs(qsizetype i, QChar c) const
    {
        while (i < m_s.size() && blank(m_s.at(i)))
            ++i;
        return i < m_s.size() && m_s.at(i) == c;
    }

    bool refuse(TStatementCheck &out, const QString &why)
    {
        out.Refusal = why;
        return false;
    }

    // A literal or quoted name; a doubled quote stands for one.
    bool quoted(QChar q)
    {
        // Starts on the opening quote and ends behind the closing one. In 'it''s' the pair at 3
        // and 4 is stepped over together and the quote at 6 closes, leaving m_i at 7.
        const qsizetype n = m_s.size();
        ++m_i;
        while (m_i < n) {
            if (m_s.at(m_i) == q) {
                if (m_i + 1 < n && m_s.at(m_i + 1) == q) {
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return true;
            }
            ++m_i;
        }
        return false;
    }

    void push(const QString &token)
    {
        // m_last and m_anyToken are kept up even when the shape is full, because scan goes on
        // deciding by them.
        m_last = token;
        if (m_shape.size() < kShapeLength) {
            if (m_gap && !m_shape.isEmpty())
                m_shape.append(QLatin1Char(' '));
            m_shape.append(token);
            // With the ellipsis a cut shape has 201 characters, so the length test above keeps
            // later tokens out.
            if (m_shape.size() > kShapeLength)
                m_shape = m_shape.left(kShapeLength) + QStringLiteral("…");
        }
        m_gap = false;
        m_anyToken = true;
    }

    const QString &m_s;
    qsizetype m_i = 0;
    bool m_gap = false;
    bool m_anyToken = false;
    QString m_shape;
    QString m_text;
    QString m_last; // the last token
};

} // namespace

TStatementCheck CheckStatement(const QString &sql, TStatementUse use)
{
    TStatementCheck out;
    if (sql.size() > kMaxStatementLength) {
        out.Refusal = QStringLiteral("statement longer than %1 characters").arg(kMaxStatementLength);
        out.Shape = sql.left(40) + QStringLiteral("…");
        return out;
    }
    Scanner scanner(sql);
    const bool complete = scanner.scan(out);
    // Copied before the verdict, so a refused statement still has its shape as far as the scan
    // got.
    out.Shape = scanner.shape();
    out.Text = scanner.text();
    if (!complete)
        return out;
    if (out.Keyword.isEmpty()) {
        out.Refusal = QStringLiteral("not a statement");
        return out;
    }
    const QStringList allowed = use == TStatementUse::Read
        ? QStringList{QStringLiteral("SELECT"), QStringLiteral("WITH")}
        : QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")};
    if (!allowed.contains(out.Keyword)) {
        out.Refusal = QStringLiteral("%1 is not allowed here").arg(out.Keyword);
        return out;
    }
    // The one place that allows a statement; the returns above leave Allowed as it was made.
    out.Allowed = true;
    return out;
}
