/*
 * Walks a script once, character by character, and cuts it into statements and commits. Comments,
 * quoted text and q'…' literals are consumed whole, so a terminator inside them cuts nothing. The
 * pieces gather in two buffers, one as written and one without comments, and finish() looks at the
 * second to decide whether they form a SET TERM, a COMMIT or a statement.
 */
#include "USqlScriptSplitter.h"

#include <QRegularExpression>

namespace {

bool identifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The closing delimiter of a q'…' literal opened with this one.
QChar closingOf(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

class Splitter
{
public:
    explicit Splitter(const QString &script) : s(script) {}

    QVector<TScriptStep> run()
    {
        // A byte order mark would otherwise become the start of the first statement's text.
        if (s.startsWith(QChar(0xFEFF)))
            i = 1;
        while (i < s.size()) {
            const QChar c = s[i];
            const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                int end = s.indexOf(QLatin1Char('\n'), i);
                comment(end < 0 ? s.size() : end);
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const int end = s.indexOf(QStringLiteral("*/"), i + 2);
                comment(end < 0 ? s.size() : end + 2);
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // With ';' as terminator, 'a;b' stays one piece here and does not end the
                // statement.
                quoted(c);
            } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'')
                       && i + 2 < s.size() && (i == 0 || !identifierChar(s[i - 1]))) {
                alternativeQuoted();
            } else if (QStringView(s).mid(i).startsWith(terminator)) {
                // The terminator is never empty, since SET TERM captures at least one character,
                // so this step moves on.
                i += int(terminator.size());
                finish();
            } else {
                code(s.mid(i, 1));
                ++i;
            }
        }
        // The last statement needs no terminator; an empty rest adds no step.
        finish();
        return steps;
    }

private:
    // Statement text: comments inside a statement stay (a procedure keeps its
    // comments in its stored source); those before it are dropped.
    void comment(int end)
    {
        const QString part = s.mid(i, end - i);
        if (startLine)
            text += part;
        commands += QLatin1Char(' ');
        line += int(part.count(QLatin1Char('\n')));
        i = end;
    }
    void quoted(QChar quote)
    {
        int j = i + 1;
        for (;;) {
            j = s.indexOf(quote, j);
            if (j < 0) {
                j = s.size();
                break;
            }
            if (j + 1 < s.size() && s[j + 1] == quote) {
                j += 2; // a doubled quote stands for itself
                continue;
            }
            ++j;
            break;
        }
        code(s.mid(i, j - i));
        i = j;
    }
    void alternativeQuoted()
    {
        const QChar close = closingOf(s[i + 2]);
        const int end = s.indexOf(QString(close) + QLatin1Char('\''), i + 3);
        const int j = end < 0 ? int(s.size()) : end + 2;
        code(s.mid(i, j - i));
        i = j;
    }
    void code(const QString &part)
    {
        if (!startLine) {
            if (part.trimmed().isEmpty()) {
                line += int(part.count(QLatin1Char('\n')));
                return;
            }
            startLine = line;
        }
        text += part;
        commands += part;
        line += int(part.count(QLatin1Char('\n')));
    }
    void finish()
    {
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
        // In "SET TERM ^ ;" the old terminator ends the command, so this reads "SET TERM ^" and
        // '^' takes over until "SET TERM ; ^".
        const QString command = commands.simplified();
        if (!command.isEmpty()) {
            const QRegularExpressionMatch term = setTerm.match(command);
            if (term.hasMatch())
                terminator = term.captured(1);
            else if (commit.match(command).hasMatch())
                steps.append({TScriptStep::Commit, command, startLine});
            else
                steps.append({TScriptStep::Statement, text.trimmed(), startLine});
        }
        text.clear();
        commands.clear();
        startLine = 0;
    }

    // Only a reference: the script must outlive the splitter.
    const QString &s;
    int i = 0;
    int line = 1;
    int startLine = 0;
    QString terminator = QStringLiteral(";");
    QString text;
    QString commands; // the statement without its comments
    QVector<TScriptStep> steps;
};

} // namespace

QVector<TScriptStep> SplitSqlScript(const QString &script)
{
    return Splitter(script).run();
}
