/*
 * Expands printf-like message patterns from a list of variants, trims text by character code and
 * matches LIKE patterns. The initializer-list form of FormatText hands over to the list form,
 * which walks the pattern once and takes one argument for each placeholder it recognises. The
 * trims and LikeMatches keep no state between calls and do not depend on the formatter.
 */
#include "UTextFormat.h"

QString FormatText(const QString &pattern, std::initializer_list<QVariant> args)
{
    return FormatText(pattern, QVariantList(args));
}

QString FormatText(const QString &pattern, const QVariantList &args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    // Moves on only after a recognised placeholder, so %% and unknown kinds use up no argument.
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        bool leftAlign = false;
        if (pattern.at(j) == QLatin1Char('-')) {
            leftAlign = true;
            ++j;
        }
        int width = 0;
        while (j < pattern.size() && pattern.at(j).isDigit())
            width = width * 10 + pattern.at(j++).digitValue();
        int precision = -1;
        if (j < pattern.size() && pattern.at(j) == QLatin1Char('.')) {
            ++j;
            precision = 0;
            while (j < pattern.size() && pattern.at(j).isDigit())
                precision = precision * 10 + pattern.at(j++).digitValue();
        }
        // The pattern ended inside a placeholder: "%5.2" is copied as it stands and the walk
        // stops.
        if (j >= pattern.size()) {
            out += pattern.mid(i);
            break;
        }
        const QChar kind = pattern.at(j).toLower();
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        QString piece;
        switch (kind.unicode()) {
        case 's':
            piece = arg.toString();
            // For text the precision is a maximum length: %.3s turns "abcdef" into "abc".
            if (precision >= 0)
                piece.truncate(precision);
            break;
        case 'd':
            piece = QString::number(arg.toLongLong());
            break;
        case 'u':
            piece = QString::number(arg.toULongLong());
            break;
        case 'x':
            piece = QString::number(arg.toULongLong(), 16).toUpper();
            break;
        case 'f':
            piece = QString::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision);
            break;
        default:
            out += pattern.mid(i, j - i + 1);
            i = j;
            continue;
        }
        ++next;
        // The width only pads; a longer piece is never cut to fit.
        if (piece.size() < width)
            piece = leftAlign ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        i = j;
    }
    return out;
}

QString TrimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    // The b < e test ends the walk on text made only of blanks, which then gives an empty string.
    while (b < e && s.at(b).unicode() < 33)
        ++b;
    while (e > b && s.at(e - 1).unicode() < 33)
        --e;
    return s.mid(b, e - b);
}

QString TrimRightBlanks(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() < 33)
        --e;
    return s.left(e);
}

bool LikeMatches(QStringView value, QStringView pattern, Qt::CaseSensitivity cs)
{
    // The usual walk with one remembered "%": on a mismatch the last "%"
    // takes one more character and the rest is tried again.
    qsizetype v = 0, p = 0, starP = -1, starV = 0;
    const qsizetype n = value.size(), m = pattern.size();
    // Value "abab" against "%ab": the "%" first takes nothing and "ab" matches, but two characters
    // are left over. The "%" then takes one character, then two, and the last "ab" ends value and
    // pattern together.
    while (v < n) {
        if (p < m && pattern[p] == u'%') {
            starP = p++;
            starV = v;
        } else if (p < m
                   && (pattern[p] == u'_'
                       || pattern[p] == (cs == Qt::CaseInsensitive ? value[v].toCaseFolded() : value[v]))) {
            ++v;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    // A "%" left at the end may stand for nothing, so "ab" matches "ab%"; other leftovers mean no
    // match.
    while (p < m && pattern[p] == u'%')
        ++p;
    return p == m;
}
