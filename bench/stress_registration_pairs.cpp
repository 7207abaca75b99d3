// Two registration desks registering into one queue group at the same
// moment, over and over: each pair of registrations starts together on two
// connections of one embedded database. Counts the registrations refused
// and checks that the numbers given are distinct and consecutive.
//
//   stress_registration_pairs [PAIRS]     (default 1000)
//
// Exits 1 when a registration was refused or a number is missing or given
// twice. Not a test: it runs for a minute or more.
#include "ClinicTestKit.h"
#include "MachineLoad.h"
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Lets two threads start each round together.
class TPairStart
{
public:
    // The first of the two callers sleeps until m_round moves on; the second resets the count,
    // advances the round and wakes the sleeper. Waiting on the round and not on the count means
    // that a spurious wake-up goes back to sleep, and that a thread already back for the next
    // round cannot be mistaken for this one. Two threads must call it equally often, or the last
    // caller waits for good.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const long round = m_round;
        if (++m_arrived == 2) {
            m_arrived = 0;
            ++m_round;
            m_cv.notify_all();
            return;
        }
        m_cv.wait(lock, [&] { return m_round != round; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_arrived = 0;
    long m_round = 0;
};

// Each desk fills its own result without a lock. main reads them after RunOnTwoWorkstations has
// returned.
struct TDeskResult {
    int refused = 0;
    QStringList reasons;
    std::vector<qint64> nanoseconds;
};

_TGuaHaoDanDengJiRec slipOf(int patient)
{
    _TGuaHaoDanDengJiRec r;
    r.SHOUFEIBIAOZHI = true;
    r.YUYUESHIJIAN = QDateTime(QDate(2024, 5, 6), QTime(0, 0));
    // These two values put every slip into one queue group. The query in main repeats 12 and 3, so
    // they have to be changed together.
    r.YUYUEYISHENGSN = 12;
    r.YUYUEKESHISN = 3;
    r.BINGRENSN = patient;
    r.SHOUFEIXIANGMU_3MLSN = 55;
    r.JIUZHENYOUXIANJIBIE = QStringLiteral("A");
    r.JIUZHENSHIJIANDUAN = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu;
    r.YINGSHOUJINE = Money::fromRaw(80000);
    return r;
}

void registerPairs(TMyDataModule &desk, TmyUserSecurityData &session, int patient, int pairs, TPairStart &start,
                   TDeskResult &result)
{
    const _TGuaHaoDanDengJiRec slip = slipOf(patient);
    for (int i = 0; i < pairs; ++i) {
        // Drawn before the common start, so that neither the meeting of the threads nor the
        // measured time includes it.
        const int number = int(desk.NewRegistrationSlipNumber());
        start.Wait();
        QElapsedTimer timer;
        timer.start();
        // A number of zero or less counts as a refusal without trying to register. The loop goes
        // on in either case, because the other desk waits for a partner in each round.
        const bool registered = number > 0 && desk.GuaHaoDan_DengJi(number, &session, slip);
        // Refused registrations are timed too, so a finished loop leaves exactly as many times as
        // pairs. main uses that to see whether the second desk came to the end.
        result.nanoseconds.push_back(timer.nsecsElapsed());
        if (!registered) {
            ++result.refused;
            result.reasons << TMyDataModule::LastFailure().Reason;
        }
    }
}

// Takes a copy, so sorting leaves the caller's order alone.
double percentileMs(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 2000 values, p = 0.5 gives index 1000; p = 1.0 would give 2000, one past the end, and
    // is cut back to 1999, the largest value.
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return double(values[at]) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi turns text that is no number into 0, which becomes one pair here.
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

    TestProgramFolder folder;
    TMyDataModule &first = folder.Data();
    first.FDConnection_MainFireBird.Open();
    TPatientData pd;
    pd.aac003 = QStringLiteral("刘洋");
    pd.xb = QStringLiteral("男");
    const int patient = int(first.RenYuan_ZengJiaDangAn(pd, nullptr));
    // Exit code 2 means that the run could not be carried out, apart from 1 for a bad result.
    if (patient <= 0) {
        std::fprintf(stderr, "no patient could be stored\n");
        return 2;
    }

    TPairStart start;
    TDeskResult here, there;
    const double loadBefore = MachineLoad();
    QElapsedTimer wall;
    wall.start();
    RunOnTwoWorkstations(
        first,
        [&](TMyDataModule &second) {
            TmyUserSecurityData session;
            session.UserSN = 3;
            registerPairs(second, session, patient, pairs, start, there);
        },
        [&] {
            TmyUserSecurityData session;
            session.UserSN = 2;
            registerPairs(first, session, patient, pairs, start, here);
        });
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double loadAfter = MachineLoad();
    if (int(there.nanoseconds.size()) != pairs) {
        std::fprintf(stderr, "the second desk stopped early\n");
        return 2;
    }

    // The numbers of the group, as stored.
    std::vector<int> numbers;
    {
        // Sorted, so that the check below can compare each number with its position.
        QSqlQuery q = SqlKit(first).OpenQuery(QStringLiteral(
            "SELECT JIUZHENSHUNXUHAO AS N FROM G_GUAHAO_A1 WHERE YUYUEYISHENGSN = 12 AND YUYUEKESHISN = 3 "
            "ORDER BY JIUZHENSHUNXUHAO"));
        TRowReader row(q);
        while (row.Next())
            numbers.push_back(row.Int("N"));
    }
    const int refused = here.refused + there.refused;
    const int expected = 2 * pairs - refused;
    // Refusals lower the expected count: 1000 pairs with 3 refusals must leave 1997 rows numbered
    // 1 to 1997. A repeated number shows as a mismatch: in 1, 2, 2, 4 the third row holds 2
    // instead of 3.
    bool consecutive = int(numbers.size()) == expected;
    for (int i = 0; consecutive && i < expected; ++i)
        consecutive = numbers[size_t(i)] == i + 1;

    std::vector<qint64> all = here.nanoseconds;
    all.insert(all.end(), there.nanoseconds.begin(), there.nanoseconds.end());
    double mean = 0;
    for (qint64 ns : all)
        mean += double(ns) / 1e6;
    // There is at least one time to divide by, since pairs is at least 1 and the second desk was
    // checked above.
    mean /= double(all.size());
    std::printf("pairs: %d (registrations %d) in %.1f s\n", pairs, 2 * pairs, seconds);
    std::printf("refused: %d (desk 1: %d, desk 2: %d)\n", refused, here.refused, there.refused);
    std::printf("numbers stored: %zu, distinct and consecutive from 1: %s\n", numbers.size(),
                consecutive ? "yes" : "NO");
    std::printf("registration ms: mean %.2f, p50 %.2f, p99 %.2f, worst %.2f\n", mean, percentileMs(all, 0.5),
                percentileMs(all, 0.99), percentileMs(all, 1.0));
    std::printf("machine load (1 min): %.2f before, %.2f after\n", loadBefore, loadAfter);
    QStringList reasons = here.reasons + there.reasons;
    reasons.removeDuplicates();
    for (const QString &reason : reasons)
        std::printf("reason: %s\n", qPrintable(reason.simplified()));
    // One refusal fails the run even when the stored numbers are consecutive.
    return refused == 0 && consecutive ? 0 : 1;
}
