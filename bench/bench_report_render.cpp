// Rendering a long stock-in document (about 200 pages) to PDF on the built-in
// template: the time a stock keeper waits for a year's receipts to print,
// beside a bare QPainter page of the same content.
//   bench_report_render [--benchmark_...]
#include "BarePage.h"
#include "Comparison.h"
#include "UReport.h"
#include "UReportRender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// An in-memory stock-in document, built whole in the constructor so that no database is read.
// Table A holds one header row, B one row for each of `lines` items, and F_A and F_B present them
// under the Chinese names of their aliases. F_C gets no table here and is there because TReport
// takes three datasets.
struct StockInDocument
{
    TReportTable A, B;
    // Declared after A and B, so destroyed before them: the constructor hands F_A and F_B the
    // addresses of those tables, and a table must not go first.
    TReportDataSet F_A{QStringLiteral("F_A")}, F_B{QStringLiteral("F_B")}, F_C{QStringLiteral("F_C")};

    explicit StockInDocument(int lines)
    {
        A.CreateDataSet({{QStringLiteral("JIGOUMINGCHENG"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("JIGOUDIANHUA"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("JIGOUDIZHI"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("RUKUDANJUHAO"), TReportFieldKind::Integer, 0, {}},
                         {QStringLiteral("RUKULEIXING"), TReportFieldKind::String, 20, {}},
                         {QStringLiteral("RUKUSHIJIAN"), TReportFieldKind::DateTime, 0, QStringLiteral("yyyy-MM-dd HH:mm")},
                         {QStringLiteral("RUKUYUAN"), TReportFieldKind::String, 20, {}},
                         {QStringLiteral("RUKUZONGJINE"), TReportFieldKind::Currency, 0, QStringLiteral("#0.00")},
                         {QStringLiteral("GONGHUOSHANGMINGCHENG"), TReportFieldKind::String, 50, {}},
                         {QStringLiteral("DENGJISHIJIAN"), TReportFieldKind::DateTime, 0, {}}});
        // One header row with five of the ten fields set; telephone, address, operator, total and
        // registration time keep whatever an unset field holds.
        A.Append();
        A.SetValue(QStringLiteral("JIGOUMINGCHENG"), QStringLiteral("Corlan综合门诊"));
        A.SetValue(QStringLiteral("RUKUDANJUHAO"), 20240001);
        A.SetValue(QStringLiteral("RUKULEIXING"), QStringLiteral("普通进货入库"));
        A.SetValue(QStringLiteral("RUKUSHIJIAN"), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        A.SetValue(QStringLiteral("GONGHUOSHANGMINGCHENG"), QStringLiteral("华康医药有限公司"));
        F_A.SetDataSet(&A);
        F_A.FieldAliases = {QStringLiteral("JIGOUMINGCHENG=机构名称"), QStringLiteral("JIGOUDIANHUA=机构电话"),
                            QStringLiteral("JIGOUDIZHI=机构地址"), QStringLiteral("RUKUDANJUHAO=进货单据号"),
                            QStringLiteral("RUKULEIXING=进货类型"), QStringLiteral("RUKUSHIJIAN=进货时间"),
                            QStringLiteral("RUKUYUAN=进货操作员"), QStringLiteral("RUKUZONGJINE=进货总金额"),
                            QStringLiteral("GONGHUOSHANGMINGCHENG=供货商名称"), QStringLiteral("DENGJISHIJIAN=登记时间")};
        // names and aliases are parallel lists of 13 entries, paired by index when the aliases are
        // joined below. A column added to one must be added to the other at the same place, or
        // later columns get the wrong alias.
        const QStringList names{QStringLiteral("MLSN"), QStringLiteral("LB_3MDLB"), QStringLiteral("MC"), QStringLiteral("GG"),
                                QStringLiteral("DW"), QStringLiteral("RUKUSHULIANG"), QStringLiteral("DJ_JJ"), QStringLiteral("DJ_SJ"),
                                QStringLiteral("CHANPINPIHAO"), QStringLiteral("SHENGCHANRIQI"), QStringLiteral("YOUXIAORIQI"),
                                QStringLiteral("SCDWDZ"), QStringLiteral("JX")};
        const QStringList aliases{QStringLiteral("目录ID"), QStringLiteral("大类别"), QStringLiteral("名称"), QStringLiteral("规格"),
                                  QStringLiteral("单位"), QStringLiteral("进货数量"), QStringLiteral("进货价"), QStringLiteral("销售价"),
                                  QStringLiteral("批号"), QStringLiteral("生产日期"), QStringLiteral("有效期"),
                                  QStringLiteral("生产单位地址"), QStringLiteral("剂型")};
        QVector<TReportField> fields;
        // The kind follows from the name, the first match winning: the DJ prefix gives Currency
        // with two decimals, RUKUSHULIANG Decimal, an ending in RIQI Date, and the rest String. A
        // new column whose name fits one of these patterns takes that kind without further notice.
        for (const QString &n : names)
            fields.append({n, n.startsWith(QLatin1String("DJ")) ? TReportFieldKind::Currency
                              : n == QLatin1String("RUKUSHULIANG") ? TReportFieldKind::Decimal
                              : n.endsWith(QLatin1String("RIQI")) ? TReportFieldKind::Date
                                                                  : TReportFieldKind::String,
                           50, n.startsWith(QLatin1String("DJ")) ? QStringLiteral("#0.00") : QString()});
        B.CreateDataSet(fields);
        // The values cycle with the row number, so the document is the same in every run. Row 30
        // gets quantity 10 + 30 = 40, prices 3.25 + 2 = 5.25 and 4.5 + 2 = 6.5 (30 % 7 is 2), and
        // batch B230030. MLSN, LB_3MDLB, SHENGCHANRIQI and JX stay unset.
        for (int i = 0; i < lines; ++i) {
            B.Append();
            B.SetValue(QStringLiteral("MC"), QStringLiteral("复方甘草口服溶液%1").arg(i));
            B.SetValue(QStringLiteral("GG"), QStringLiteral("100ml/瓶"));
            B.SetValue(QStringLiteral("DW"), QStringLiteral("瓶"));
            B.SetValue(QStringLiteral("RUKUSHULIANG"), 10 + i % 50);
            B.SetValue(QStringLiteral("DJ_JJ"), 3.25 + i % 7);
            B.SetValue(QStringLiteral("DJ_SJ"), 4.5 + i % 7);
            B.SetValue(QStringLiteral("CHANPINPIHAO"), QStringLiteral("B%1").arg(230000 + i));
            // i % 12 + 1 keeps the month within 1 to 12 and the day is fixed at 1, so the date is
            // valid for every row; row 30 gives 1 July 2026.
            B.SetValue(QStringLiteral("YOUXIAORIQI"), QDate(2026, 1 + i % 12, 1));
            B.SetValue(QStringLiteral("SCDWDZ"), QStringLiteral("广东省广州市白云区"));
        }
        F_B.SetDataSet(&B);
        // Each entry reads field=alias, such as "MC=名称", with the field's own name first.
        for (int i = 0; i < names.size(); ++i)
            F_B.FieldAliases << names[i] + QLatin1Char('=') + aliases[i];
    }
};

QByteArray builtInStockInTemplate()
{
    // PARDEXA_TEMPLATES_DIR has to be a string literal set by the build, since it is joined to the
    // file name at compile time.
    QFile f(QStringLiteral(PARDEXA_TEMPLATES_DIR "/rukudan.xml"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The whole print as the stock keeper waits for it ("pdf": layout and
// drawing), its two halves apart ("layout", "draw"), and the bare page of the
// same content ("bare"). Counters are microseconds per page, ratios to bare.
void StockInDocumentToPdf(benchmark::State &state)
{
    StockInDocument doc(int(state.range(0)));
    // The report is given the addresses of datasets inside doc, so doc is declared first and
    // outlives it.
    TReport report(&doc.F_A, &doc.F_B, &doc.F_C);
    report.LoadFromBytes(builtInStockInTemplate());
    // Laid out once before the comparison: "draw" and "bare" need finished pages, and the page
    // count is needed as the divisor.
    report.PrepareReport();
    // Held in a variable of its own, so "draw" and "bare" work from this one layout while "pdf"
    // and "layout" keep preparing the report again.
    const TPreparedReport prepared = report.PreparedPages();
    const int pages = prepared.Pages.size();
    // The directory and both files vanish when dir is destroyed, so the file sizes have to be read
    // before this function returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stock.pdf")), bare = dir.filePath(QStringLiteral("bare.pdf"));
    // The lambdas ignore their count argument: one call handles the whole document, which is why
    // the page count is passed as the amount of work.
    CompareWays(state, pages,
                {{"pdf",
                  [&](int) {
                      report.PrepareReport();
                      ExportReportToPdf(report.PreparedPages(), pdf);
                  }},
                 {"layout", [&](int) { report.PrepareReport(); }},
                 {"draw", [&](int) { ExportReportToPdf(prepared, pdf); }},
                 {"bare", [&](int) { bareReportToPdf(prepared, bare); }}},
                "bare");
    state.counters["pages"] = pages;
    // "pdf" and "draw" write to the same path, so this is the size of the file written last; both
    // draw the same document. A file of 4,096,000 bytes over 200 pages gives 4000 / 200 = 20 KiB a
    // page.
    state.counters["pdf_KiB_per_page"] = double(QFileInfo(pdf).size()) / 1024.0 / pages;
    state.counters["bare_KiB_per_page"] = double(QFileInfo(bare).size()) / 1024.0 / pages;
}
// About 29 lines a page on the landscape A4 template: 5800 lines are 200 pages.
BENCHMARK(StockInDocumentToPdf)->Arg(5800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
