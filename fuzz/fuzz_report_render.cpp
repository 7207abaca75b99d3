// The template render path: a template that the parser accepts, bound to
// datasets that publish every alias it names, laid out and drawn, with field
// values taken from the input. Layout ends in pages or in the engine's error;
// drawing and the RTF export never fail.
//
// Input: the template, then optionally a NUL byte and field values, one a
// line. A line starting with "d" is a double ("dnan", "d9.19e14"), "i" an
// integer, "b" a Boolean, "t" a date and time (ISO), "n" a NULL; any other
// line is a text.
#include "FuzzApp.h"
#include "UPardexaError.h"
#include "UReportLayout.h"
#include "UReportRender.h"
#include "UReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>

namespace {

QVariant valueOf(const QByteArray &line)
{
    const QByteArray rest = line.mid(1);
    switch (line.isEmpty() ? 0 : line[0]) {
    case 'd':
        return rest.toDouble();
    case 'i':
        return rest.toLongLong();
    case 'b':
        return rest == "1";
    case 't':
        return QDateTime::fromString(QString::fromLatin1(rest), Qt::ISODate);
    case 'n':
        return QVariant();
    default:
        return QString::fromUtf8(line);
    }
}

constexpr TReportFieldKind kKinds[] = {
    TReportFieldKind::String,   TReportFieldKind::Integer,  TReportFieldKind::LargeInt,
    TReportFieldKind::Date,     TReportFieldKind::DateTime, TReportFieldKind::Currency,
    TReportFieldKind::Decimal,  TReportFieldKind::Boolean,  TReportFieldKind::Blob,
};
constexpr const char *kFormats[] = {"", "#0.00", "#,##0.000", "yyyy-MM-dd", "是;否", "0"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const int cut = input.indexOf('\0');
    const QByteArray templateBytes = cut < 0 ? input : input.left(cut);
    QList<QByteArray> lines = cut < 0 ? QList<QByteArray>() : input.mid(cut + 1).split('\n');
    if (lines.size() > 200)
        lines = lines.mid(0, 200);
    if (lines.isEmpty())
        lines << QByteArray("1.5");

    TReportTemplate t;
    try {
        t = ParseReportTemplate(templateBytes);
    } catch (const EPardexaError &) {
        return 0;
    }

    // Each dataset publishes exactly the aliases the template names; the
    // kind and display format of a field follow from its alias.
    TReportTable tables[3];
    TReportDataSet sets[3] = {TReportDataSet(QStringLiteral("F_A")), TReportDataSet(QStringLiteral("F_B")),
                              TReportDataSet(QStringLiteral("F_C"))};
    QVector<TReportField> fields[3];
    QSet<QString> published[3];
    for (const auto &ref : t.UsedAliases()) {
        const int k = ref.first.at(2).unicode() - u'A';
        if (published[k].contains(ref.second))
            continue;
        published[k].insert(ref.second);
        const QString name = QStringLiteral("F%1").arg(fields[k].size());
        const uint h = qHash(ref.second);
        fields[k].append({name, kKinds[h % 9], 50, QString::fromUtf8(kFormats[(h / 9) % 6])});
        sets[k].FieldAliases << name + QLatin1Char('=') + ref.second;
    }
    const int rows[3] = {1, int(qBound(qsizetype(1), lines.size(), qsizetype(40))), 3};
    int next = 0;
    for (int k = 0; k < 3; ++k) {
        tables[k].CreateDataSet(fields[k]);
        for (int r = 0; r < rows[k]; ++r) {
            tables[k].Append();
            for (const TReportField &f : fields[k])
                tables[k].SetValue(r, f.Name, valueOf(lines[next++ % lines.size()]));
        }
        sets[k].SetDataSet(&tables[k]);
    }
    TReportDataSets bound;
    bound.F_A = &sets[0];
    bound.F_B = &sets[1];
    bound.F_C = &sets[2];

    TPreparedReport prepared;
    try {
        prepared = BuildReport(t, bound);
    } catch (const EPardexaError &e) {
        if (e.message().isEmpty())
            FuzzFail("a layout error without a message");
        return 0;
    }
    if (prepared.Pages.isEmpty())
        FuzzFail("a report without a page");

    // Drawn small: what matters is that every number reaching the painter is
    // one it can take.
    for (int i = 0; i < prepared.Pages.size() && i < 3; ++i) {
        const TPreparedPage &page = prepared.Pages[i];
        QImage image(qMax(1, qRound(page.Width / 4)), qMax(1, qRound(page.Height / 4)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, page, 0.25, 0.25);
    }
    if (prepared.Pages.size() <= 20)
        ReportToRtf(prepared);
    return 0;
}
