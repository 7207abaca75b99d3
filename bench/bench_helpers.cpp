// The text helpers and the spreadsheet export at the sizes the clinic meets:
// - the search codes (pinyin initials) of 100,000 patient names, with the
//   pinyin dictionary of a fresh clinic database behind the rare characters;
// - the export of 65,535 rows x 20 columns (the spreadsheet's cap) to a file.
#include "MachineLoad.h"
#include "TestProgramFolder.h"
#include "UGridLink.h"
#include "UPardexaApplication.h"
#include "UjzqFunPack.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// 100,000 names of two or three characters: common surnames and given-name
// characters, one name in twenty with a character beyond GB2312 level 1.
QStringList patientNames()
{
    const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤欧阳");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀英华慧巧美红建国平玉兰桂珍文斌刚辉霞晨宇浩然子涵欣怡梓萱雨轩博文嘉怡思远");
    const QString rare = QStringLiteral("亍堃瓛喆昇玥淼犇赟翀");
    // The fixed seed yields the same names on every run, so the figures of two runs can be
    // compared.
    QRandomGenerator rng(20240501);
    QStringList names;
    names.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        QString n = surnames.at(rng.bounded(surnames.size()));
        // One or two given characters follow the surname, since bounded(2) returns 0 or 1.
        const int length = 1 + rng.bounded(2);
        // The rare character goes last in every twentieth name, at i = 0, 20, 40 and so on, which
        // makes 5,000 of the 100,000.
        for (int k = 0; k < length; ++k)
            n += (i % 20 == 0 && k == length - 1) ? rare.at(rng.bounded(rare.size()))
                                                  : given.at(rng.bounded(given.size()));
        names << n;
    }
    return names;
}

void SearchCodes_100000Names(benchmark::State &state)
{
    const QStringList names = patientNames();
    // Called ahead of the loop so that the one-time load does not land in the first pass and spoil
    // the worst figure.
    TjzqFunPack::jzqGetHZPinYin(names.first() + QStringLiteral("亍")); // the dictionary is loaded once per program
    qint64 letters = 0;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // One pass converts the whole list, so the reported milliseconds are per 100,000 names.
        // The summed lengths go to DoNotOptimize below, which keeps the compiler from dropping the
        // conversions.
        for (const QString &n : names)
            letters += TjzqFunPack::jzqGetHZPinYin(n).size();
        worst = qMax(worst, t.nsecsElapsed() / 1e9);
    }
    benchmark::DoNotOptimize(letters);
    // kIsRate divides the total by the run's time, which turns 100,000 names per pass into names
    // per second.
    state.counters["names"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(SearchCodes_100000Names)->Unit(benchmark::kMillisecond);

// 65,535 rows of 20 columns: 6 integers, 5 amounts, 5 Chinese texts, 3 dates
// and one flag, as a charge-document list would hold them.
struct ExportFixture {
    ExportFixture()
    {
        QVector<TMemField> fields;
        QVector<TLinkGridColumn> columns;
        // This table drives both the field definitions and the row values below, so a new type
        // here also needs its own case in the switch, or its column is filled with texts.
        const QMetaType::Type types[20] = {
            QMetaType::Int, QMetaType::QString, QMetaType::Double, QMetaType::QDate, QMetaType::Int,
            QMetaType::QString, QMetaType::Double, QMetaType::Bool, QMetaType::Int, QMetaType::QString,
            QMetaType::Double, QMetaType::QDate, QMetaType::Int, QMetaType::QString, QMetaType::Double,
            QMetaType::Int, QMetaType::QString, QMetaType::Double, QMetaType::QDate, QMetaType::Int};
        for (int c = 0; c < 20; ++c) {
            // Field and grid column are tied by the shared name, F0 to F19, while headlist takes
            // the column numbers 0 to 19.
            fields.push_back({QStringLiteral("F%1").arg(c), types[c]});
            columns.push_back({QStringLiteral("列%1名称").arg(c), QStringLiteral("F%1").arg(c)});
            headlist << c;
        }
        data.SetFields(fields);
        data.Open();
        const QStringList texts = {QStringLiteral("阿莫西林胶囊"), QStringLiteral("门诊挂号费"),
                                   QStringLiteral("复方甘草片"), QStringLiteral("张三丰"), QStringLiteral("输液治疗")};
        QRandomGenerator rng(7);
        for (int r = 0; r < 65535; ++r) {
            QVector<QVariant> row(20);
            for (int c = 0; c < 20; ++c) {
                switch (types[c]) {
                case QMetaType::Int: row[c] = int(rng.bounded(100000)); break;
                // Whole hundredths, from 0.00 to 999.99.
                case QMetaType::Double: row[c] = rng.bounded(100000) / 100.0; break;
                // 2024 has 366 days, so the offsets 0 to 365 reach from January 1 to December 31.
                case QMetaType::QDate: row[c] = QDate(2024, 1, 1).addDays(rng.bounded(366)); break;
                case QMetaType::Bool: row[c] = rng.bounded(2) == 1; break;
                default: row[c] = texts.at(rng.bounded(texts.size())); break;
                }
            }
            data.AppendRecord(row);
        }
        link.SetDataSource(&data);
        link.SetColumns(columns);
    }
    // The link is given the address of data, so data is declared first and therefore destroyed
    // after it.
    TMemDataSet data;
    TLinkGridToDataSource link;
    QList<int> headlist;
};

void Export_65535Rows_20Columns(benchmark::State &state)
{
    // Static, because the library may enter this function several times while it settles the
    // number of iterations, and each entry would otherwise build all 65,535 rows again.
    static ExportFixture fixture;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("bench.xls"));
    // The responder supplies the file name in place of an operator. It captures target by
    // reference, so it has to be taken out again before this function returns.
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return target; });
    qint64 bytes = 0;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString written;
        if (!TjzqFunPack::ExportGridToExcel(&fixture.link, &fixture.headlist, written))
            state.SkipWithError("export failed");
        worst = qMax(worst, t.nsecsElapsed() / 1e9);
        // Read after the worst time is taken, so that figure covers the export alone; the size
        // kept is that of the last pass.
        bytes = QFile(written).size();
    }
    ReportLoadAndWorst(state, worst);
    TjzqFunPack::SetSaveFileResponder(nullptr);
    state.counters["file_MiB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["cells"] = benchmark::Counter(65535.0 * 20.0 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(Export_65535Rows_20Columns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the application object is built, so this has to come
    // first; offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TPardexaApplication app(argc, argv);
    // Takes the library's own options, such as a filter, out of argc and argv.
    benchmark::Initialize(&argc, argv);
    TestProgramFolder folder; // its data module lends the helpers the dictionary
    folder.Data().FDConnection_MainFireBird.Open();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
