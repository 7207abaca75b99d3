// Laying out a template at the element limit: about 19,000 stretching texts
// in one data band, over 10 rows. A template is outside input, so the cost of
// laying out the largest one the parser accepts must grow in step with its
// size, never with its square.
//   bench_report_layout_limit [--benchmark_...]
// The arguments are the number of texts; "us_per_text" should stay about the
// same from the smallest to the largest.
#include "UReport.h"
#include "UReportTemplate.h"

#include <benchmark/benchmark.h>

namespace {

// Texts in rows of 20 across the band, 2 mm apart; each text is too long
// for its 9 mm box, so each one stretches and pushes the rows below it down.
QByteArray StretchingTemplate(int texts)
{
    QByteArray xml = "<report name=\"limit\"><page paper=\"A4\"/><dataset name=\"F_B\"><data height=\"2000\">";
    for (int i = 0; i < texts; ++i)
        xml += "<text x=\"" + QByteArray::number((i % 20) * 9.5) + "\" y=\""
            + QByteArray::number((i / 20) * 2 % 2000) + "\" width=\"9\" height=\"1\" stretch=\"yes\">[F_B.名称]</text>";
    xml += "</data></dataset></report>";
    return xml;
}

void BM_LayoutTemplateAtTheElementLimit(benchmark::State &state)
{
    const int texts = int(state.range(0));
    TReportTable B({{QStringLiteral("MC"), TReportFieldKind::String, 50, {}}});
    for (int r = 0; r < 10; ++r) {
        B.Append();
        B.SetValue(QStringLiteral("MC"), QStringLiteral("复方甘草口服溶液 %1").arg(r));
    }
    TReportDataSet F_A(QStringLiteral("F_A")), F_B(QStringLiteral("F_B")), F_C(QStringLiteral("F_C"));
    F_B.SetDataSet(&B);
    F_B.FieldAliases = {QStringLiteral("MC=名称")};
    const QByteArray xml = StretchingTemplate(texts);
    if (xml.size() > TReportTemplateLimits::MaxBytes) {
        state.SkipWithError("the template is over the size limit");
        return;
    }
    TReport report(&F_A, &F_B, &F_C);
    report.LoadFromBytes(xml);
    for (auto _ : state)
        report.PrepareReport();
    state.counters["template_kib"] = double(xml.size()) / 1024;
    state.counters["pages"] = report.PreparedPages().Pages.size();
    state.counters["us_per_text"] = benchmark::Counter(double(texts) * 10 * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutTemplateAtTheElementLimit)->Arg(2000)->Arg(19000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
