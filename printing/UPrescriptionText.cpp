/*
 * Composes the drug text of a prescription from its order lines in three passes, one for each
 * kind: singleDrugs, groups and herbs. Each pass walks the whole list and skips lines of other
 * kinds, so the kinds have a fixed place in the text while lines keep their given order within it.
 * Alignment is done with spaces: texts are measured in one shared font, and the missing width is
 * divided by the width of a space. FromSession bounds the two herb counts before the layout uses
 * them.
 */
#include "UPrescriptionText.h"

#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UReportLayout.h"
#include "UReportTemplate.h"
#include "UTextFormat.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The metrics of the built-in template's face and size for the text
// (db/templates/chufangdan.xml), made once. In the monospaced face every
// width is a whole number of spaces, so the columns line up at any size.
const QFontMetricsF &metrics()
{
    // Created on the first call and not at program start, because Qt fonts need the application
    // object to exist.
    static const QFontMetricsF fm(ReportFont(TReportFont{ReportMonoFontFamily, 8.5}));
    return fm;
}

// A measured space; a face without one counts 10 units, as the layout does.
double spaceWidth()
{
    const double w = PrescriptionTextWidth(QStringLiteral(" "));
    return w > 0 ? w : 10;
}

QString selfProvided(bool shifouzibei)
{
    return shifouzibei ? QLatin1Char('[') + _ucsvT_YiZhu_ZiBei + QLatin1Char(']') : QString();
}

bool isKind(const TPrescriptionLine &l, const QString &kind)
{
    return TrimBlanks(l.FENLEI) == kind;
}

QString singleDrugs(const QVector<TPrescriptionLine> &lines, const TPrescriptionTextRules &rules)
{
    QString d;
    for (const TPrescriptionLine &l : lines) {
        if (!isKind(l, _dbFieldValue_YiZhuMingXiFenLei_DanYao))
            continue;
        // The total for the whole course: 2 each time, 3 times a day for 5 days give 30. Widening
        // the first factor makes the product 64-bit.
        const qint64 quantity = qint64(l.YONGLIANG) * l.PINDU * l.TIANSHU;
        d += kCrLf + TrimBlanks(l.MC) + QStringLiteral("  ") + TrimBlanks(l.GG) + QStringLiteral(" x ")
            + QString::number(quantity) + QLatin1Char(' ') + TrimBlanks(l.DW);
        d += selfProvided(l.SHIFOUZIBEI);
        const QString place = TrimBlanks(l.BAIFANGWEIZHI);
        if (rules.SingleStoragePlace && !place.isEmpty())
            d += QLatin1Char('<') + place + QLatin1Char('>');
        d += kCrLf + QStringLiteral("    ") + _ucsvT_YiZhu_DanYaoYongFa + QLatin1Char(':') + TrimBlanks(l.YONGFA);
    }
    return TrimBlanks(d);
}

// Collects runs of lines with the same group number, then pads each line and ends it with a bar.
// The lines must come sorted by group: a number that returns after another one starts a second
// block.
QString groups(const QVector<TPrescriptionLine> &lines)
{
    struct Group {
        qint64 number = -1;
        QStringList lines;
    };
    QVector<Group> retained;
    Group current;
    auto close = [&] {
        // The order sheet numbers its groups from a sequence; a group
        // without a positive number is no group of its.
        if (current.number > 0)
            retained.append(current);
    };
    for (const TPrescriptionLine &l : lines) {
        if (!isKind(l, _dbFieldValue_YiZhuMingXiFenLei_ZuYao))
            continue;
        if (l.FENZUDADANHAO != current.number) {
            close();
            current = Group{l.FENZUDADANHAO, {}};
        }
        // With LINCHUANGYONGLIANG blank, the line shows the count and unit after an x; otherwise
        // GG goes into brackets and that text takes the place of the count.
        QString line = TrimBlanks(l.LINCHUANGYONGLIANG).isEmpty()
                           ? TrimBlanks(l.MC) + QLatin1Char(' ') + TrimBlanks(l.GG) + QStringLiteral(" x ")
                                 + QString::number(l.YONGLIANG) + TrimBlanks(l.DW)
                           : TrimBlanks(l.MC) + QLatin1Char('(') + TrimBlanks(l.GG) + QLatin1Char(')')
                                 + l.LINCHUANGYONGLIANG;
        current.lines << line + selfProvided(l.SHIFOUZIBEI);
    }
    // The last group has no following line that would close it.
    close();

    const double space = spaceWidth();
    QString g;
    for (Group &group : retained) {
        QVector<double> widths;
        double widest = -1;
        for (const QString &line : group.lines) {
            widths << PrescriptionTextWidth(line);
            if (widths.last() > widest)
                widest = widths.last();
        }
        for (int i = 0; i < group.lines.size(); ++i) {
            // Halves to the even neighbour, as the bars were always placed.
            const long n = std::lrint((widest - widths[i]) / space);
            group.lines[i] += QString(int(qMax(0L, n)), QLatin1Char(' ')) + QStringLiteral(" |");
        }
        if (!group.lines.isEmpty()) {
            for (const TPrescriptionLine &first : lines) {
                if (first.FENZUDADANHAO != group.number)
                    continue;
                // The usage stands once, after the bar of the middle line: index 1 of 3 lines, 2
                // of 4, 0 of a single one. Its values come from the first line found with the
                // group's number.
                group.lines[int(group.lines.size() / 2)] += QStringLiteral("用法:") + TrimBlanks(first.YONGFA)
                    + QStringLiteral(" 每日") + QString::number(first.PINDU) + QStringLiteral("次") + QStringLiteral(" x ")
                    + QString::number(first.TIANSHU) + QStringLiteral("天");
                break;
            }
        }
        for (const QString &line : group.lines)
            g += line + kCrLf;
        g += kCrLf;
    }
    return g;
}

QString herbs(const QVector<TPrescriptionLine> &lines, const TPrescriptionTextRules &rules)
{
    const double space = spaceWidth();
    const double column =
        PrescriptionTextWidth(QString(rules.HerbColumnChars, QChar(0x6B63)) + QStringLiteral(" 88单位 ")); // 正
    QString h, usage;
    int days = 0, k = 0;
    const int perLine = rules.HerbsPerLine;
    for (const TPrescriptionLine &l : lines) {
        if (!isKind(l, _dbFieldValue_YiZhuMingXiFenLei_CaoYao))
            continue;
        // Each herb overwrites these two, so the usage line at the end shows the values of the
        // last herb.
        usage = TrimBlanks(l.YONGFA);
        days = l.TIANSHU;
        // The break goes before an item and not after it: with 4 per line, before the fifth and
        // the ninth herb, so a full last row is not followed by an empty one. The count must not
        // be 0, as it divides here.
        if (k % perLine == 0 && k != 0)
            h += kCrLf;
        QString item = TrimBlanks(l.MC) + QStringLiteral("  ") + QString::number(l.YONGLIANG) + TrimBlanks(l.DW);
        item += selfProvided(l.SHIFOUZIBEI);
        const QString paozhi = TrimBlanks(l.CAOYAOPAOZHI);
        if (!paozhi.isEmpty())
            item += QLatin1Char('{') + paozhi + QLatin1Char('}');
        const QString place = TrimBlanks(l.BAIFANGWEIZHI);
        if (rules.HerbStoragePlace && !place.isEmpty())
            item += QLatin1Char('<') + place + QLatin1Char('>');
        // Cut down to whole spaces so that the padding never passes the column: 38 missing at 5
        // per space gives 7 spaces. An item wider than the column gets none, and the next herb
        // follows it directly.
        const double filler = (column - PrescriptionTextWidth(item)) / space;
        if (filler > 0)
            item += QString(int(std::trunc(filler)), QLatin1Char(' '));
        h += item;
        ++k;
    }
    if (k > 0)
        h += kCrLf + FormatText(_ucsvT_YiZhu_CaoYaoYongFa, {days, usage});
    return TrimBlanks(h);
}

} // namespace

TPrescriptionTextRules TPrescriptionTextRules::FromSession(const _TXiTongGuiZeCanShuRecord &rec)
{
    TPrescriptionTextRules r;
    // The rules window keeps both counts in range; a rule record that was
    // never read (both 0) must not stop the text, least of all by a division
    // by zero.
    r.HerbsPerLine = qBound(1, rec.GLO_CAOYAOCHUFANG_HANGSHULIANG, 30);
    // A count of 0 becomes 3 here and 1 above, not the 6 and 4 the struct starts with.
    r.HerbColumnChars = qBound(3, rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU, 12);
    r.HerbStoragePlace = rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI;
    r.SingleStoragePlace = rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI;
    r.EndMarker = rec.GLO_CHUFANGJIEWEITISHIKONGBAI;
    return r;
}

double PrescriptionTextWidth(const QString &text)
{
    return metrics().horizontalAdvance(text);
}

QString ComposePrescriptionText(const QVector<TPrescriptionLine> &lines, const TPrescriptionTextRules &rules,
                                bool jieweikongbaibiaozhi)
{
    // Returning here also keeps the end marker off an empty prescription.
    if (lines.isEmpty())
        return QString();
    QString t = TrimBlanks(singleDrugs(lines, rules) + kCrLf + kCrLf + TrimBlanks(groups(lines)));
    t = TrimBlanks(t + kCrLf + kCrLf + herbs(lines, rules));
    if (jieweikongbaibiaozhi && rules.EndMarker)
        t += kCrLf + _ucsvYiZhuShuXie_Dayin_JieWeiKongBaiTiShi;
    return t;
}
