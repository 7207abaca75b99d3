// Printing a 500-line stocktaking table and a long visit record to PDF
// through their print frames on the built-in templates: what the stock
// keeper and the doctor wait for, from the database to the file ("print"),
// beside a bare QPainter page of the same content ("bare"), with the
// document's reading ("read"), the engine's layout and its drawing apart.
// Counters are microseconds per page, ratios to bare.
//   bench_print_documents [--benchmark_...]
#include "BarePage.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "UFRDataModule.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UFrame_PRN_PanDianDan.h"
#include "UGloResourceString.h"
#include "UReportRender.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The session a stock keeper prints with: the clinic's rules, straight to the
// printer (here the capture file) without a dialog.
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

// A count of `lines` items, a third short, a third over, a third matching.
qint64 generateStocktaking(int lines)
{
    TMyDataModule &dm = BenchData();
    const qint64 doc = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_KC_P1_PANDIANDANJUHAO"));
    const bool ok = SqlKit(dm).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("INSERT INTO G_KC_P1 (PANDIANDANJUHAO, CAOZUOYUANSN, PANDIANSHIJIAN, BEIZHUXINXI) "
                                  "VALUES (:ID, 1, LOCALTIMESTAMP, '年终盘点')"),
                   {{QStringLiteral("ID"), doc}});
        for (int i = 0; i < lines; ++i) {
            const int book = 10 + i % 40, counted = book + (i % 3) - 1;
            tx.Execute(QStringLiteral("INSERT INTO G_KC_P2 (PANDIANDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, "
                                      "SL_ZHANGMIAN, SL_SHIJI, YINGKUILEIXING, YINGKUI_GUANLIANDANJUHAO, BEIZHUXINXI, "
                                      "YINGKUIYUANYIN, DJ_JJ, DJ_SJ) VALUES (:DOC, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, "
                                      "'100ml/瓶', '瓶', :BOOK, :COUNTED, :KIND, -1, '', :WHY, :JJ, :SJ)"),
                       {{QStringLiteral("DOC"), doc},
                        {QStringLiteral("MLSN"), 100000 + i},
                        {QStringLiteral("MC"), QStringLiteral("复方甘草口服溶液%1").arg(i)},
                        {QStringLiteral("BOOK"), book},
                        {QStringLiteral("COUNTED"), counted},
                        {QStringLiteral("KIND"), counted < book   ? QStringLiteral("盘亏")
                                                 : counted > book ? QStringLiteral("盘盈")
                                                                  : QStringLiteral("相符")},
                        {QStringLiteral("WHY"), counted == book ? QString() : QStringLiteral("破损")},
                        {QStringLiteral("JJ"), Money::fromRaw(32500 + 10000 * (i % 7)).toVariant()},
                        {QStringLiteral("SJ"), Money::fromRaw(45000 + 10000 * (i % 7)).toVariant()}});
        }
    });
    if (!ok)
        throw EPardexaError(QStringLiteral("stocktaking fixture"));
    return doc;
}

// A record whose seven long texts are each near their 2000 characters.
qint64 generateLongRecord(qint64 patient)
{
    auto text = [](int n) {
        QString t;
        const QString line = QStringLiteral("患者自述症状反复发作伴有乏力纳差夜寐欠安二便调舌淡苔白脉细第%1段").arg(n);
        while (t.size() + line.size() + 1 <= 2000)
            t += line + QLatin1Char('\n');
        return t;
    };
    _MenZhenRiZhiRec r;
    r.MENZHENJILUSN = SqlKit(BenchData()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
    r.SHUXIEZHESN = 1;
    r.MENZHENSHIJIAN = QDateTime::currentDateTime();
    r.BINGRENSN = patient;
    r.MENZHENLEIXING = QStringLiteral("普通门诊");
    r.CHUZHENFUZHEN = QStringLiteral("复诊");
    r.ZHUSHU = QStringLiteral("反复乏力三月");
    r.BINGSHI = text(1);
    r.TIGEJIANCHA = text(2);
    r.FUZHUJIANCHA = text(3);
    r.MENZHENZHENDUAN = text(4);
    r.BIANZHENGFENXI = text(5);
    r.MENZHENCHULI = text(6);
    r.MENZHENYIZHU = text(7);
    r.TIWEN = 36.8;
    if (!BenchData().MenZhenRiZhi_ZengJiaHuoFuGai(&session(), r))
        throw EPardexaError(QStringLiteral("record fixture"));
    return r.MENZHENJILUSN;
}

// One print through its frame, beside its reading alone and the bare page of
// what it printed.
void compare(benchmark::State &state, const std::function<bool()> &print, const std::function<void()> &read)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf")), bare = dir.filePath(QStringLiteral("bare.pdf"));
    TReport::SetPrintCaptureFile(pdf);
    if (!print()) {
        state.SkipWithError("the document did not print");
        return;
    }
    const TPreparedReport prepared = reports().frxReport1.PreparedPages();
    const int pages = prepared.Pages.size();
    CompareWays(state, pages,
                {{"print", [&](int) { print(); }},
                 {"read", [&](int) { read(); }},
                 {"layout", [&](int) { reports().frxReport1.PrepareReport(); }},
                 {"draw", [&](int) { ExportReportToPdf(prepared, bare + QStringLiteral(".pdf")); }},
                 {"bare", [&](int) { bareReportToPdf(prepared, bare); }}},
                "bare");
    TReport::SetPrintCaptureFile(QString());
    state.counters["pages"] = pages;
    state.counters["print_KiB_per_page"] = double(QFileInfo(pdf).size()) / 1024.0 / pages;
}

void StocktakingTableToPdf(benchmark::State &state)
{
    reports();
    static const qint64 doc = generateStocktaking(int(state.range(0)));
    TFrame_PRN_PanDianDan frame;
    compare(
        state, [&] { return frame.DaYinPanDianDan(&session(), doc); },
        [&] { benchmark::DoNotOptimize(BenchData().ReadPrintStocktaking(doc)); });
}
BENCHMARK(StocktakingTableToPdf)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void LongVisitRecordToPdf(benchmark::State &state)
{
    reports();
    static const qint64 patient = [] {
        TPatientData pd;
        pd.aac003 = QStringLiteral("王建国");
        pd.xb = _dbFieldValue_SEX_Male;
        pd.csrq = QDateTime(QDate(1958, 9, 12), QTime(0, 0));
        return BenchData().RenYuan_ZengJiaDangAn(pd, &session());
    }();
    static const qint64 record = generateLongRecord(patient);
    const TPatientData pd = BenchData().RenYuan_DuQuDangAn(patient, &session());
    TFrame_PRN_MenZhenRiZhi frame;
    compare(
        state, [&] { return frame.DaYinMenZhenRiZhi(&session(), record, pd); },
        [&] { benchmark::DoNotOptimize(BenchData().ReadPrintVisitRecord(record)); });
}
BENCHMARK(LongVisitRecordToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
