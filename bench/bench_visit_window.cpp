// The visit window offscreen on a clinic of 100,000 patients:
//  - opening a patient who has 500 visits, 500 orders, 300 charge documents
//    and 50 attachments from the old-patient list (the archive read, the
//    card filled, the six frames attached, the window drawn), beside the
//    reads the opening makes alone and their limit (the same statements
//    prepared once in one open read transaction); then the tabs the doctor
//    opens next: the account's query of the 300 documents and the list of
//    the 50 attachments;
//  - one keystroke in the search box "智能检索" (the list queried again and
//    drawn), beside the bare statement.
// Each figure comes with its worst case and the machine's load
// (/proc/loadavg) at the end of the run.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "OrderGenerator.h"
#include "PatientGenerator.h"

#include "UArchiveFramesData.h"
#include "UFrame_FuJianZiLiao.h"
#include "UFrame_GeRenZhangWu.h"
#include "UFrame_MenZhenRiZhi.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UMenZhenJiuZhenFrm.h"
#include "UPersonalAccountData.h"
#include "USqlKit.h"
#include "UVisitPatientData.h"
#include "UVisitRecordData.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>

#include <optional>

namespace {

// Three benchmarks drive the visit window as a doctor would and run the underlying reads beside
// it. They share one database and one patient, built by busyPatient() on its first call, which
// each benchmark makes before it starts measuring. CompareWays is handed one function for each way
// and passes it the number of operations to perform. The functions that drive the window also time
// every single operation themselves, because the worst case cannot be recovered from a time taken
// over several operations. The plain queries copy the shape of the window's own reads, so a change
// to those reads has to be repeated here for the comparison to stay fair.
constexpr int kPatients = 100000;
constexpr int kVisits = 500;
constexpr int kOrders = 500;
constexpr int kDocuments = 300;
constexpr int kAttachments = 50;

TMyDataModule &dm()
{
    return BenchData();
}

TmyUserSecurityData &doctor()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("系统管理员");
    return usd;
}

// The first field of the file is the average over one minute: "0.52 0.48 0.40 ..." gives 0.52.
// Where the file cannot be opened the result is -1, which no real load can be.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// The clinic, and its busiest patient.
qint64 busyPatient()
{
    // The static keeps the filling to one run for the whole process. The patient is stored first,
    // because the records, orders, charge documents and attachments all carry the id returned for
    // it.
    static const qint64 id = [] {
        GeneratePatients(dm(), kPatients);
        TPatientData p;
        p.aac003 = QStringLiteral("欧阳慧敏");
        p.xb = _dbFieldValue_SEX_Female;
        p.jsm = QStringLiteral("OYHM");
        p.csrq = QDateTime(QDate(1958, 9, 17), QTime(0, 0));
        const qint64 patient = dm().RenYuan_ZengJiaDangAn(p, &doctor());
        const QString history = QStringLiteral("反复咳嗽、咳痰十余年,加重三天,夜间不能平卧。").repeated(4);
        for (int i = 0; i < kVisits; ++i) {
            _MenZhenRiZhiRec r;
            // Every record takes a new number from the sequence, so the call below adds 500
            // separate records and does not overwrite one of them.
            r.MENZHENJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
            r.SHUXIEZHESN = 1;
            // One visit every second day: the first is on 1 January 2022 and the last, with i =
            // 499, is 998 days later, on 25 September 2024.
            r.MENZHENSHIJIAN = QDateTime(QDate(2022, 1, 1).addDays(i * 2), QTime(9, 30));
            r.BINGRENSN = patient;
            r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_PuTong;
            r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen;
            r.FABINGSHIJIAN = r.MENZHENSHIJIAN.addDays(-3);
            r.ZHUSHU = QStringLiteral("咳嗽、咳痰加重三天");
            r.BINGSHI = history;
            r.MENZHENZHENDUAN = QStringLiteral("慢性阻塞性肺疾病急性加重");
            r.MENZHENCHULI = QStringLiteral("抗感染、化痰平喘。");
            // Every third record, starting with the first, has the flag set, which makes 167 of
            // the 500.
            r.SHIFOUZHONGYI = i % 3 == 0;
            r.TIWEN = 37.8;
            r.XUEYA1 = 138;
            r.XUEYA2 = 86;
            r.SHUXIESHIJIAN = r.MENZHENSHIJIAN;
            // A record that cannot be stored ends the run, since the opening would otherwise be
            // timed with a shorter history.
            if (!dm().MenZhenRiZhi_ZengJiaHuoFuGai(&doctor(), r))
                throw std::runtime_error("a benchmark record could not be stored");
        }
        GenerateOrders(dm(), {patient}, kOrders, 6);
        // The charge documents, over the last year, some of them in arrears.
        SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, "
            "R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, "
            "XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI) "
            "VALUES (NEXT VALUE FOR SEQ_G_AE23_DANJUHAO, NEXT VALUE FOR SEQ_G_AE23_DANJUHAO, 1, "
            "DATEADD(-:I DAY TO LOCALTIMESTAMP), FUN_GENUUID_D(), LOCALTIMESTAMP, %2, '欧阳慧敏', '女', '无第三方', "
            "'现金', 0, 0, 0, 0, 128.5, 120.35, IIF(MOD(:I, 7) = 0, 100, 120.35), IIF(MOD(:I, 7) = 0, 100, 120.35), "
            "0, 1, 1, '同步出库', '医嘱收费'); I = I + 1; END END")
                                                    .arg(kDocuments)
                                                    .arg(patient));
        // Scanned reports of about 150 KB each.
        QByteArray scan(150 * 1024, '\0');
        // The fixed seed gives the same bytes in every run. Random bytes also hardly compress, so
        // an attachment keeps its full size wherever it is stored or sent.
        QRandomGenerator random(20240506);
        for (char &c : scan)
            c = char(random.bounded(256));
        // Three bytes replace three bytes, so the length stays at 150 KB.
        scan.replace(0, 3, QByteArray("\xff\xd8\xff", 3));
        for (int i = 0; i < kAttachments; ++i) {
            // A new buffer for each attachment starts at position 0; one that had already been
            // read would be at its end.
            QBuffer stream;
            stream.setData(scan);
            // A result above zero counts as stored. All 50 attachments have the same content and
            // differ in file name and description.
            if (dm().FuJianTuPian_ZengJia(&doctor(), patient, &stream, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                          QStringLiteral("化验单%1.jpg").arg(i), QStringLiteral("第%1次复查").arg(i))
                <= 0)
                throw std::runtime_error("a benchmark attachment could not be stored");
        }
        return patient;
    }();
    return id;
}

std::unique_ptr<TMenZhenJiuZhenFrm> openWindow()
{
    auto window = std::make_unique<TMenZhenJiuZhenFrm>(nullptr, &doctor());
    // A fixed size keeps the drawn area, and with it the cost of painting, the same from run to
    // run.
    window->resize(1500, 900);
    window->show();
    // The events raised by show() are handled before the window is handed over, so the first timed
    // operation does not pay for them.
    QApplication::processEvents();
    return window;
}

void VisitWindow_OpenBusyPatient(benchmark::State &state)
{
    const qint64 patient = busyPatient();
    auto window = openWindow();
    window->Edit_JianSuoBingRen->setText(QStringLiteral("欧阳慧敏"));
    // The name must match exactly one archive, because SetRecNo(0) below makes the first row the
    // one that the double click opens.
    if (window->PatientRows().size() != 1)
        state.SkipWithError("the busy patient is not found by name");
    window->FDQuery_PatientList->SetRecNo(0);
    double worst = 0;
    std::optional<ReadTransaction> held;
    // What opening reads of the database: the archive, the portrait, the
    // member types, the records and the orders.
    const auto reads = [&] {
        benchmark::DoNotOptimize(dm().RenYuan_DuQuDangAn(patient, &doctor()));
        QBuffer portrait;
        benchmark::DoNotOptimize(dm().RenYuan_TouXiangDuQu(&doctor(), patient, portrait));
        QString name, type;
        Money ratio;
        dm().HuiYuan_HuoQuGeRenXinXi(int(patient), name, type, ratio);
        benchmark::DoNotOptimize(TVisitRecordData(dm()).ReadRecordList(patient));
        benchmark::DoNotOptimize(dm().ReadPatientOrders(patient));
    };
    // The result holds one time for each way in the order of the list. perOperation[0] is read
    // below as the time of "open", so that way has to stay first.
    const std::vector<double> perOperation = CompareWays(
        state, 1,
        {{"open",
          [&](int n) {
              for (int i = 0; i < n; ++i) {
                  QElapsedTimer t;
                  t.start();
                  // The handler is called directly, without a mouse event. repaint() then draws
                  // before the clock is read, so the figure includes the painting.
                  window->StringGrid_PatientListCellDblClick();
                  window->repaint();
                  worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
              }
          }},
         {"reads",
          [&](int n) {
              for (int i = 0; i < n; ++i)
                  reads();
          }},
         {"limit", [&](int n) {
              // The transaction is opened by the first call of this way and kept for its later
              // calls, so opening it is paid for once.
              if (!held)
                  held.emplace(dm());
              for (int i = 0; i < n; ++i)
                  reads();
          }}});
    // The held transaction ends here, once all ways have run.
    held.reset();
    // The count is taken from the window itself after the timing, as evidence that the opening
    // really loaded the whole history.
    if (window->Frame_MenZhenRiZhi1->FDQuery_MZRZ->RecordCount() != kVisits)
        state.SkipWithError("the record list does not hold 500 records");
    // CompareWays returns seconds, so this figure is multiplied by 1,000, while worst was already
    // collected in milliseconds.
    state.counters["open_ms"] = perOperation[0] * 1e3;
    state.counters["open_worst_ms"] = worst;
    state.counters["load1"] = loadAverage();
}
BENCHMARK(VisitWindow_OpenBusyPatient)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The account's documents as a plain query: prepared, bound, run and read.
void bareAccount(qint64 patient, const QDate &from, const QDate &to)
{
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    q.setForwardOnly(true);
    // In the generated data every seventh document, counted from the first, has 100 in XJ_A2K3
    // against 120.35 in XJ_A2K2. GERENQIANFEIJINE is then 120.35 - (100 + 0) = 20.35, and 0 for
    // the others. ZJE is 0 + 120.35, and YHJE is 0 - 0 + 128.5 - 120.35 = 8.15.
    q.prepare(QStringLiteral(
        "SELECT A.SHOUFEIDANJUHAO, A.SHOUFEISHIJIAN, A.BINGRENSN, A.XM, A.XB, "
        "A.XJ_A2K2 - (A.XJ_A2K3 + A.XJ_A2K4) AS GERENQIANFEIJINE, A.XJ_A1K2 + A.XJ_A2K2 AS ZJE, "
        "A.XJ_A1K1 - A.XJ_A1K2 + A.XJ_A2K1 - A.XJ_A2K2 AS YHJE, A.FUKUAN_A1, A.FUKUAN_A2, A.XJ_A1K2, A.XJ_A2K2, "
        "A.SHOUFEIFANGSHI, A.YAOPINCAILIAOCHUKU, B.USERNAME AS YISHENGMINGCHENG, C.USERNAME AS SHOUFEIYUANMINGCHENG, "
        "D.DEPTNAME FROM G_AE23_A1 A JOIN G_JCXXB E ON A.BINGRENSN = E.AAC001 "
        "LEFT JOIN G_AE01_A1 B ON A.YISHENGSN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.SHOUFEIYUANSN = C.USERSN "
        "LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN "
        "WHERE A.SHOUFEISHIJIAN >= ? AND A.SHOUFEISHIJIAN < ? AND E.AAC001 = ? AND TRUE "
        "ORDER BY A.SHOUFEISHIJIAN DESC, A.SHOUFEIDANJUHAO DESC"));
    // The values are bound by position: begin, end, patient. The end is midnight after the last
    // day and is compared with "<", so a period up to 5 March includes everything before 6 March
    // 00:00.
    q.addBindValue(QDateTime(from, QTime(0, 0)));
    q.addBindValue(QDateTime(to.addDays(1), QTime(0, 0)));
    q.addBindValue(int(patient));
    q.exec();
    int rows = 0;
    while (q.next()) {
        // 17 is the number of columns in the select list above and must be changed together with
        // it.
        for (int c = 0; c < 17; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    q.finish();
    benchmark::DoNotOptimize(rows);
}

// The tabs opened next: the account's query of the 300 documents with its
// footer, and the list of the 50 attachments with the first picture.
void VisitWindow_AccountAndAttachmentTabs(benchmark::State &state)
{
    const qint64 patient = busyPatient();
    // The patient is passed to the constructor here, so this benchmark needs no search and no
    // double click before it uses the tabs.
    auto window = std::make_unique<TMenZhenJiuZhenFrm>(nullptr, &doctor(), patient);
    window->resize(1500, 900);
    window->show();
    QApplication::processEvents();
    double worstAccount = 0, worstAttachments = 0;
    TPersonalAccountQuery query;
    query.bingrensn = patient;
    // The newest generated document is from the day of the run and the oldest is 299 days older,
    // so a period of 365 days covers all 300.
    query.from = QDate::currentDate().addDays(-365);
    query.to = QDate::currentDate();
    CompareWays(state, 1,
                {{"account",
                  [&](int n) {
                      for (int i = 0; i < n; ++i) {
                          QElapsedTimer t;
                          t.start();
                          // click() runs the connected slots before it returns, so the query and
                          // the filling of the tab lie between the start of the clock and its
                          // reading.
                          window->Frame_GeRenZhangWu1->Button_ChaXun->click();
                          window->repaint();
                          worstAccount = std::max(worstAccount, double(t.nsecsElapsed()) / 1e6);
                      }
                  }},
                 {"account_read",
                  [&](int n) {
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(TPersonalAccountData(dm()).ReadDocuments(query));
                  }},
                 {"account_bare",
                  [&](int n) {
                      for (int i = 0; i < n; ++i)
                          bareAccount(patient, query.from, query.to);
                  }},
                 {"attachments",
                  [&](int n) {
                      for (int i = 0; i < n; ++i) {
                          QElapsedTimer t;
                          t.start();
                          // The refresh button makes the frame read its list again on each pass,
                          // where merely showing the tab again might not.
                          window->Frame_FuJianZiLiao1->Button_ShuaXin->click();
                          window->repaint();
                          worstAttachments = std::max(worstAttachments, double(t.nsecsElapsed()) / 1e6);
                      }
                  }},
                 {"attachments_read",
                  [&](int n) {
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(TArchiveFramesData(dm()).ReadAttachments(patient));
                  }}},
                "account_read");
    state.counters["account_worst_ms"] = worstAccount;
    state.counters["attachments_worst_ms"] = worstAttachments;
    state.counters["load1"] = loadAverage();
}
BENCHMARK(VisitWindow_AccountAndAttachmentTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A doctor types: initials letter by letter, a name in characters, digits
// of a phone number, the box cleared in between.
const QStringList kKeystrokes = {
    QStringLiteral("w"),  QStringLiteral("wf"), QStringLiteral("wfj"), QString(),           QStringLiteral("张"),
    QStringLiteral("张伟"), QString(),           QStringLiteral("1"),   QStringLiteral("139"), QStringLiteral("1391"),
    QString(),           QStringLiteral("l"),  QStringLiteral("ln"),  QStringLiteral("路"), QString(),
};

// Walks through the keystrokes and starts again after the last one. Each way owns a separate
// Typist, so all of them type the same sequence from its beginning, whatever order the ways run
// in.
struct Typist {
    const QString &next()
    {
        const QString &t = kKeystrokes.at(at);
        at = (at + 1) % kKeystrokes.size();
        return t;
    }
    int at = 0;
};

// Builds a LIKE pattern that finds the text anywhere in a column. The wildcards and the backslash
// itself get a backslash in front, so they match literally: 5%_a becomes %5\%\_a%. The statement
// using the pattern must name the backslash in its ESCAPE clause, as bareSearch does.
QString contains(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

// The search as a plain query, in the same shape as the window's (the
// archives chosen first, the name index walked for one character only):
// prepared, bound, run and read to its end.
void bareSearch(const QString &text)
{
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    q.setForwardOnly(true);
    // With an empty box there is no condition, and the 300 archives with the latest
    // ZUIJINJIUZHENSHIJIAN are listed.
    QString condition, inner = QStringLiteral("A.ZUIJINJIUZHENSHIJIAN DESC"),
                       outer = QStringLiteral("P.ZUIJINJIUZHENSHIJIAN DESC");
    if (!text.isEmpty()) {
        condition = QStringLiteral("AND (A.AAC003 LIKE ? ESCAPE '\\' OR A.CARD_HYK LIKE ? ESCAPE '\\' OR A.BM1 LIKE ? "
                                   "ESCAPE '\\' OR A.LXDZ_TXDZ LIKE ? ESCAPE '\\' OR A.LXDH LIKE ? ESCAPE '\\' "
                                   "OR UPPER(A.JSM) LIKE ? ESCAPE '\\')");
        // The concatenation turns the sort key into an expression, so Firebird cannot take the
        // order from an index on the plain column and sorts the matches instead. A single
        // character matches many names, and walking the index in name order can stop as soon as
        // 300 are found.
        inner = text.size() > 1 ? QStringLiteral("A.AAC003 || '' ASC") : QStringLiteral("A.AAC003 ASC");
        outer = QStringLiteral("P.AAC003 ASC");
    }
    // The inner select limits the archives to 300 before the join, so G_JCXXB_A3 is looked up for
    // those rows only. The outer select sorts again, because a join does not promise to keep the
    // order of its input.
    q.prepare(QStringLiteral(
                  "SELECT P.AAC001, P.AAC002, P.AAC003, P.XB, P.CSRQ, P.LXDZ_TXDZ, P.JSM, P.BM1, P.BM2, P.CARD_HYK, "
                  "P.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) FROM (SELECT FIRST 300 A.AAC001, "
                  "A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
                  "A.ZUIJINJIUZHENSHIJIAN FROM G_JCXXB A WHERE COALESCE(A.ISLOCKED, FALSE) = FALSE %1 ORDER BY %2) P "
                  "LEFT JOIN G_JCXXB_A3 B ON P.AAC001 = B.AAC001 ORDER BY %3")
                  .arg(condition, inner, outer));
    if (!text.isEmpty()) {
        // The first five conditions take the text as typed. The sixth compares with UPPER(A.JSM)
        // and so needs capitals: "wfj" is bound as %WFJ%. The number of bindings must match the
        // question marks in the condition.
        for (int i = 0; i < 5; ++i)
            q.addBindValue(contains(text));
        q.addBindValue(contains(text.toUpper()));
    }
    q.exec();
    int rows = 0;
    while (q.next()) {
        // 12 is the number of columns in the outer select list.
        for (int c = 0; c < 12; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    q.finish();
    benchmark::DoNotOptimize(rows);
}

void VisitWindow_SearchKeystroke(benchmark::State &state)
{
    // Called only for the data it creates; the id is not needed here.
    busyPatient();
    auto window = openWindow();
    Typist inWindow, inData, bare;
    double worst = 0;
    // One operation is one keystroke, so 15 operations go exactly once round the list and give
    // each text the same weight.
    const int n = int(kKeystrokes.size());
    CompareWays(state, n,
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i) {
                          QElapsedTimer t;
                          t.start();
                          // QLineEdit reports a change only when the new text differs from the old
                          // one. Neighbouring entries of the list all differ, also from the last
                          // back to the first, so no keystroke passes without a change. An edited
                          // list has to keep this.
                          window->Edit_JianSuoBingRen->setText(inWindow.next());
                          window->StringGrid_PatientList->viewport()->repaint();
                          worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
                      }
                  }},
                 {"read",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          benchmark::DoNotOptimize(TVisitPatientData(dm()).SearchPatients(inData.next()));
                  }},
                 {"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          bareSearch(bare.next());
                  }}},
                "bare");
    state.counters["window_worst_ms"] = worst;
    state.counters["load1"] = loadAverage();
}
BENCHMARK(VisitWindow_SearchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
