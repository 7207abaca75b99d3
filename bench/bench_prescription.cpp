// The prescription of a 40-line order (single drugs, infusion groups and
// herbs): composing its drug text, alone ("compose", goal 5 ms at most) and
// with the reading of the order's lines ("read_compose"); then its print
// through the frame on the built-in template into PDF ("print", from the
// database to the file), its page laid out and drawn by the engine ("pdf",
// goal at most twice the bare page) beside a bare QPainter page of the same
// content ("bare").
//   bench_prescription [--benchmark_...]
#include "BarePage.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "OrderGenerator.h"
#include "UFRDataModule.h"
#include "UFrame_PRN_YiZhu.h"
#include "UGloResourceString.h"
#include "UPrescriptionText.h"
#include "UReportRender.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TmyUserSecurityData &session()
{
    static TmyUserSecurityData usd;
    static bool ready = false;
    if (!ready) {
        usd.UserSN = 1;
        BenchData().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
        usd.XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN = false;
        usd.XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = false;
        ready = true;
    }
    return usd;
}

TFRDataModule &reports()
{
    static TFRDataModule module;
    FRDataModule = &module;
    return module;
}

// A patient's order of 40 lines as the order sheet saves it.
qint64 fortyLineOrder()
{
    static const qint64 order = [] {
        TMyDataModule &dm = BenchData();
        TPatientData pd;
        pd.aac003 = QStringLiteral("王小明");
        pd.xb = _dbFieldValue_SEX_Male;
        pd.csrq = QDateTime(QDate(1990, 3, 15), QTime(0, 0));
        const qint64 patient = dm.RenYuan_ZengJiaDangAn(pd, &session());
        const qint64 id = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        if (!dm.MenZhenYiZhu_ZengJiaHuoFuGai(&session(), id, 1, patient, QDateTime::currentDateTime(),
                                             QStringLiteral("饭后服用"), QStringLiteral("上呼吸道感染; 气血两虚"),
                                             QStringLiteral("J06.900"), QStringLiteral("中西药"), false,
                                             MakeOrderLines(dm, 40)))
            throw EPardexaError(QStringLiteral("order fixture"));
        return id;
    }();
    return order;
}

void PrescriptionText(benchmark::State &state)
{
    const qint64 order = fortyLineOrder();
    const QVector<TPrescriptionLine> lines = BenchData().ReadPrescriptionLines(order);
    const TPrescriptionTextRules rules = TPrescriptionTextRules::FromSession(session().XiTongGuiZeCanShuRec);
    TFrame_PRN_YiZhu frame;
    QString text;
    CompareWays(state, 1,
                {{"compose", [&](int) { text = ComposePrescriptionText(lines, rules, true); }},
                 {"read_compose", [&](int) { text = frame.GetYiZhuChuFangYaoPinNeiRong(&session(), order, true); }}},
                "compose");
    state.counters["lines"] = double(lines.size());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(PrescriptionText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void PrescriptionToPdf(benchmark::State &state)
{
    reports();
    const qint64 order = fortyLineOrder();
    TFrame_PRN_YiZhu frame;
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("print.pdf")), pdf = dir.filePath(QStringLiteral("page.pdf")),
                  bare = dir.filePath(QStringLiteral("bare.pdf"));
    TReport::SetPrintCaptureFile(printed);
    if (!frame.DaYinChuFangDan(&session(), order, TPatientData())) {
        state.SkipWithError("the prescription did not print");
        return;
    }
    const TPreparedReport prepared = reports().frxReport1.PreparedPages();
    const int pages = int(prepared.Pages.size());
    CompareWays(state, pages,
                {{"print", [&](int) { frame.DaYinChuFangDan(&session(), order, TPatientData()); }},
                 {"pdf",
                  [&](int) {
                      reports().frxReport1.PrepareReport();
                      ExportReportToPdf(reports().frxReport1.PreparedPages(), pdf);
                  }},
                 {"bare", [&](int) { bareReportToPdf(prepared, bare); }}},
                "bare");
    TReport::SetPrintCaptureFile(QString());
    state.counters["pages"] = pages;
    state.counters["pdf_KiB"] = double(QFileInfo(pdf).size()) / 1024.0;
    state.counters["bare_KiB"] = double(QFileInfo(bare).size()) / 1024.0;
}
BENCHMARK(PrescriptionToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
