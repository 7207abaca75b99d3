// Registration slips: queue numbers, accepting, handing back, returning and
// print counts, as the registration desk and the consulting rooms use them.
#include "ClinicTestKit.h"
#include "DataLogCapture.h"
#include "URegistrationData.h"
#include "RowSnapshot.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QSet>
#include <functional>

namespace {

// Follows registration slips between two tables: G_GUAHAO_A1 holds the waiting ones, G_GUAHAO_A2
// the accepted and the returned ones. Registering puts a slip into the first with a queue number,
// accepting or returning moves it to the second, and handing back brings an accepted one home
// again. The fixture draws a slip number from the sequence, registers a sample slip and leaves the
// moves to the tests. To prove that a refused call wrote nothing, they compare a fingerprint of
// these tables before and after, so the first one must be taken once the preparing steps are done.
const QStringList kSlipTables{QStringLiteral("G_GUAHAO_A1"), QStringLiteral("G_GUAHAO_A2")};

// desk is the operator at the registration desk, and patient is created for each test, because a
// slip for an unknown patient is refused.
class Registration : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first: NewPatient already writes through dm().
        FreshDatabaseTest::SetUp();
        desk.UserSN = 2;
        patient = int(NewPatient(dm(), QStringLiteral("刘洋")));
    }
    // The defaults give a valid morning slip of class A for one fixed day, so a test names only
    // what differs. Doctor, department, class and day together choose the queue: two calls with
    // equal arguments land in the same one. The blanks around YUYUEBEIZHU are there to be trimmed.
    _TGuaHaoDanDengJiRec slip(int doctor, int department, const QString &priority = QStringLiteral("A"),
                              const QString &period = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu,
                              const QDate &day = QDate(2024, 5, 6))
    {
        _TGuaHaoDanDengJiRec r;
        r.SHOUFEIBIAOZHI = true;
        r.YUYUESHIJIAN = QDateTime(day, QTime(0, 0));
        r.YUYUEYISHENGSN = doctor;
        r.YUYUEKESHISN = department;
        r.YUYUEBEIZHU = QStringLiteral("  复诊  ");
        r.BINGRENSN = patient;
        r.SHOUFEIXIANGMU_3MLSN = 55;
        r.JIUZHENYOUXIANJIBIE = priority;
        r.JIUZHENSHIJIANDUAN = period;
        r.YINGSHOUJINE = Yuan("8.00");
        return r;
    }
    // The number is drawn before the slip is registered, so a refused registration uses it up.
    // Slip numbers may therefore have gaps, unlike queue numbers.
    int nextNumber() { return int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_GUAHAO_A1_DANJUHAO"))); }
    // Registers and answers the slip number (-1 when refused).
    int registerSlip(const _TGuaHaoDanDengJiRec &r)
    {
        const int n = nextNumber();
        return dm().GuaHaoDan_DengJi(n, &desk, r) ? n : -1;
    }
    // Looks in both tables, because the slip may have been accepted or returned by now. It stands
    // in one of them at a time, so one row answers; the single arg() fills both %1 places.
    int queueNumber(int danjuhao)
    {
        return scalar(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = %1 UNION ALL "
                                     "SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(danjuhao))
            .toInt();
    }
    // DANJUHAO is unique, so the count works as a yes or no: 1 when the slip stands in that table,
    // 0 when it does not.
    int in(const char *table, int danjuhao)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DANJUHAO = %2").arg(QLatin1String(table)).arg(danjuhao))
            .toInt();
    }
    TmyUserSecurityData desk;
    int patient = -1;
};

TEST_F(Registration, QueueNumbersCountPerClassDepartmentDayAndDoctor)
{
    const int first = registerSlip(slip(12, 3));
    ASSERT_GT(first, 0);
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(first));
    EXPECT_EQ(row["CAOZUOYUANSN"], QStringLiteral("2"));
    EXPECT_EQ(row["SHOUFEIDANJUHAO"], QStringLiteral("-1"));
    EXPECT_EQ(row["YUYUEBEIZHU"], QStringLiteral("复诊"));
    EXPECT_EQ(row["DAYINCISHU"], QStringLiteral("0"));
    EXPECT_EQ(row["ZUIHOUDAYINSHIJIAN"], QStringLiteral("<null>"));
    EXPECT_EQ(row["JIUZHENSHIJIANDUAN"], QStringLiteral("上午"));
    // Compared as money and not as text, so 8.00 and 8 are equal whatever number of decimals the
    // column returns.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(first))),
              Yuan("8"));

    // The order of the cases matters, since they build on the slip above, which took number 1.
    // Afternoon gets 2 and evening 3, because the period does not split a queue. Class B starts at
    // 1 and its next slip gets 2. The evening slip's " A " must count as class A, so the class is
    // trimmed before it is counted.
    struct Case {
        const char *what;
        _TGuaHaoDanDengJiRec rec;
        int expected;
    } cases[] = {
        {"same group, other period", slip(12, 3, QStringLiteral("A"), _dbFieldValue_GuaHaoJiuZhenShiJianDuan_XiaWu), 2},
        {"class B", slip(12, 3, QStringLiteral("B")), 1},
        {"another doctor", slip(15, 3), 1},
        {"another department", slip(12, 4), 1},
        {"another day", slip(12, 3, QStringLiteral("A"), _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu, QDate(2024, 5, 7)), 1},
        {"same group, evening", slip(12, 3, QStringLiteral(" A "), _dbFieldValue_GuaHaoJiuZhenShiJianDuan_WanJian), 3},
        {"class B again", slip(12, 3, QStringLiteral("B"), _dbFieldValue_GuaHaoJiuZhenShiJianDuan_TeYue), 2},
    };
    // Keeps the slip of the first case, number 2 in the same queue as first, so that it can be
    // returned below.
    int second = -1;
    for (const Case &c : cases) {
        const int n = registerSlip(c.rec);
        ASSERT_GT(n, 0) << c.what;
        EXPECT_EQ(queueNumber(n), c.expected) << c.what;
        if (second < 0)
            second = n;
    }

    // Returned and accepted slips keep their places: no number comes free.
    ASSERT_TRUE(dm().GuaHaoDan_TuiHaoTuiFei(second, &desk, QStringLiteral("病人不看了")));
    TmyUserSecurityData doctor;
    doctor.UserSN = 12;
    doctor.UserDeptSN = 3;
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(first, &doctor));
    // Number 1 is accepted, 2 returned and only 3 still waits. Counting the waiting rows would
    // give 2 again; the right answer is 4.
    EXPECT_EQ(queueNumber(registerSlip(slip(12, 3))), 4);

    // Handed back, an accepted slip waits again at its old place.
    ASSERT_TRUE(dm().GuaHaoDan_CheXiaoJieZhen(first));
    EXPECT_EQ(in("G_GUAHAO_A1", first), 1);
    EXPECT_EQ(queueNumber(first), 1);
}

// An operator may accept when he is the slip's doctor, when his department equals the slip's, or
// when the slip names neither. Both -1 and 0 on the slip count as naming nobody.
TEST_F(Registration, WhoMayAcceptASlip)
{
    // The departments are compared even when both are -1: operator 31 without one may accept the
    // slip for doctor 15 without one, but not the slip for doctor 15 in department 3.
    struct Case {
        const char *what;
        int slipDoctor, slipDepartment, operatorSN, operatorDepartment;
        bool accepted;
    } cases[] = {
        {"a doctor of the slip's department", 15, 3, 20, 3, true},
        {"the slip's own doctor in another department", 12, 3, 12, 4, true},
        {"a doctor of another department", 12, 3, 21, 4, false},
        {"anybody, when the slip names nobody", -1, -1, 30, 9, true},
        {"anybody, when the slip names doctor 0 and department 0", 0, 0, 30, 9, true},
        {"an operator without department, slip for another doctor without one", 15, -1, 31, -1, true},
        {"an operator without department, slip for another doctor of a department", 15, 3, 31, -1, false},
        {"an operator without department, slip for him", 31, -1, 31, -1, true},
        {"a slip for a department only, operator of another", -1, 3, 32, 5, false},
        {"a slip for a department only, operator of it", -1, 3, 32, 3, true},
    };
    for (const Case &c : cases) {
        const int n = registerSlip(slip(c.slipDoctor, c.slipDepartment));
        ASSERT_GT(n, 0) << c.what;
        TmyUserSecurityData op;
        op.UserSN = c.operatorSN;
        op.UserDeptSN = c.operatorDepartment;
        // Taken after registering, so the new slip is included and only a wrong acceptance can
        // change the result.
        const auto before = TablesFingerprint(dm(), kSlipTables);
        EXPECT_EQ(dm().GuaHaoDan_QueRenJieZhen(n, &op), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(in("G_GUAHAO_A1", n), 0) << c.what;
            const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(n));
            // The row names the operator who accepted, not the doctor the slip asked for: in the
            // first case 20, not 15.
            EXPECT_EQ(row["JIEZHENYISHENGSN"], QString::number(c.operatorSN)) << c.what;
            EXPECT_NE(row["JIEZHENSHIJIAN"], QStringLiteral("<null>"));
            // Accepted and returned slips share this table, and these columns tell them apart. An
            // acceptance must leave no trace of a return in them.
            EXPECT_EQ(row["SHIFOUTUIHAO"], QStringLiteral("false"));
            EXPECT_EQ(row["TUIHAOZHESN"], QStringLiteral("-1"));
            EXPECT_EQ(row["TUIHAOSHIJIAN"], QStringLiteral("<null>"));
            EXPECT_EQ(row["TUIHAOBEIZHUXINXI"], QStringLiteral("<null>"));
            // Accepted elsewhere a moment ago: the second acceptance fails.
            const auto accepted = TablesFingerprint(dm(), kSlipTables);
            EXPECT_FALSE(dm().GuaHaoDan_QueRenJieZhen(n, &op)) << c.what;
            EXPECT_EQ(TablesFingerprint(dm(), kSlipTables), accepted) << c.what;
        } else {
            EXPECT_EQ(TablesFingerprint(dm(), kSlipTables), before) << c.what;
        }
    }
}

TEST_F(Registration, ReturnHandBackAndPrintCountMoveOnlyTheRightSlips)
{
    // Both slips join the same queue; one stays waiting and the other is accepted, so that each
    // move can also be tried on a slip in the wrong state.
    const int waiting = registerSlip(slip(12, 3));
    const int accepted = registerSlip(slip(12, 3));
    ASSERT_GT(waiting, 0);
    TmyUserSecurityData doctor;
    doctor.UserSN = 12;
    doctor.UserDeptSN = 3;
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(accepted, &doctor));

    ASSERT_TRUE(dm().GuaHaoDan_ZengJiaDaYinCiShu(waiting, &desk));
    ASSERT_TRUE(dm().GuaHaoDan_ZengJiaDaYinCiShu(waiting, &desk));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DAYINCISHU FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(waiting)).toInt(), 2);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT ZUIHOUDAYINSHIJIAN FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(waiting)).isNull());

    // Only waiting slips are counted, returned or handed back as such.
    const auto before = TablesFingerprint(dm(), kSlipTables);
    EXPECT_FALSE(dm().GuaHaoDan_ZengJiaDaYinCiShu(accepted, &desk));
    EXPECT_FALSE(dm().GuaHaoDan_ZengJiaDaYinCiShu(999999, &desk));
    EXPECT_FALSE(dm().GuaHaoDan_TuiHaoTuiFei(accepted, &desk, QStringLiteral("x")));
    EXPECT_FALSE(dm().GuaHaoDan_CheXiaoJieZhen(waiting));
    // This slip is in the right state, and the 51 characters of the remark alone make the return
    // fail. It must then still wait unchanged.
    EXPECT_FALSE(dm().GuaHaoDan_TuiHaoTuiFei(waiting, &desk, QString(51, QLatin1Char('x'))));
    EXPECT_EQ(TablesFingerprint(dm(), kSlipTables), before);

    // Taken after the two prints and before the move, so the returned row must show a DAYINCISHU
    // of 2 as well.
    const auto waitingRow = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(waiting));
    ASSERT_TRUE(dm().GuaHaoDan_TuiHaoTuiFei(waiting, &desk, QStringLiteral(" 挂错科室 ")));
    const auto returned = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(waiting));
    EXPECT_EQ(returned["SHIFOUTUIHAO"], QStringLiteral("true"));
    EXPECT_EQ(returned["TUIHAOZHESN"], QStringLiteral("2"));
    // The remark of a return keeps its outer blanks, while YUYUEBEIZHU loses them on registration.
    EXPECT_EQ(returned["TUIHAOBEIZHUXINXI"], QStringLiteral(" 挂错科室 "));
    // The reverse of an acceptance: a returned slip has no accepting doctor and no time of
    // acceptance.
    EXPECT_EQ(returned["JIEZHENYISHENGSN"], QStringLiteral("<null>"));
    EXPECT_EQ(returned["JIEZHENSHIJIAN"], QStringLiteral("<null>"));
    // The move must carry the row over and not build a fresh one. A new R_GUID, a new
    // CAOZUOSHIJIAN or a print count set back to 0 would show here.
    for (const char *kept : {"R_GUID", "DAYINCISHU", "JIUZHENSHUNXUHAO", "CAOZUOSHIJIAN", "YUYUEBEIZHU", "SHOUFEIBIAOZHI"})
        EXPECT_EQ(returned[QLatin1String(kept)], waitingRow[QLatin1String(kept)]) << kept;
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT YINGSHOUJINE FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(waiting))),
              Yuan("8"));

    // A returned slip is final: its fee went back to the patient.
    const auto afterReturn = TablesFingerprint(dm(), kSlipTables);
    // The slip does stand in G_GUAHAO_A2, so finding it there is not enough: handing back must
    // also see that it was returned.
    EXPECT_FALSE(dm().GuaHaoDan_CheXiaoJieZhen(waiting));
    EXPECT_EQ(TablesFingerprint(dm(), kSlipTables), afterReturn);

    ASSERT_TRUE(dm().GuaHaoDan_CheXiaoJieZhen(accepted));
    EXPECT_EQ(in("G_GUAHAO_A1", accepted), 1);
    EXPECT_EQ(in("G_GUAHAO_A2", accepted), 0);
    // The first hand-back took the slip out of G_GUAHAO_A2, so the second finds nothing to move.
    EXPECT_FALSE(dm().GuaHaoDan_CheXiaoJieZhen(accepted)); // "Record Is Empty!"
}

// Two kinds of failure are told apart: Refused comes from the module's own checks, Database from
// an error the database raised. Either way the call must leave one reason and one log line.
TEST_F(Registration, RefusedRegistrationsWriteNothingAndLeaveTheirReasonOnce)
{
    const int taken = registerSlip(slip(12, 3));
    ASSERT_GT(taken, 0);
    using Kind = TDataFailure::TKind;
    struct Case {
        const char *what;
        _TGuaHaoDanDengJiRec rec;
        // 0 lets the loop draw a fresh number from the sequence. Other values are passed on as
        // they stand: taken, which is used already, or -1, which is no valid slip number.
        int number;
        Kind kind;
        QString reason; // the whole reason of a refusal, a part of the database's text
    } cases[] = {
        {"an unknown patient", slip(12, 3), 0, Kind::Refused, kRegistrationRefused_NoPatient},
        {"a class that does not exist", slip(12, 3, QStringLiteral("D")), 0, Kind::Refused,
         kRegistrationRefused_SlipValues},
        {"a period that does not exist", slip(12, 3, QStringLiteral("A"), QStringLiteral("中午")), 0, Kind::Refused,
         kRegistrationRefused_SlipValues},
        {"no day", slip(12, 3, QStringLiteral("A"), _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu, QDate()), 0,
         Kind::Refused, kRegistrationRefused_SlipValues},
        {"a remark longer than its column", slip(12, 3), 0, Kind::Database, QStringLiteral("truncation")},
        {"a negative fee", slip(12, 3), 0, Kind::Refused, kRegistrationRefused_SlipValues},
        {"a slip number already used", slip(12, 3), taken, Kind::Database, QStringLiteral("PRIMARY or UNIQUE KEY")},
        {"no slip number", slip(12, 3), -1, Kind::Refused, kRegistrationRefused_SlipValues},
    };
    // Cases 0, 4 and 5 start as valid slips and get their bad field here by index. Whoever inserts
    // or reorders cases must adjust these indexes.
    cases[0].rec.BINGRENSN = 888888;
    // A remark is free text that may tell of the patient's complaint: it
    // never reaches the log.
    const QString remark = QStringLiteral("主诉胸痛三天伴气短") + QString(42, QChar(0x75DB));
    // 9 characters and 42 more make 51, which gets past the module's checks and fails in the
    // database. The loop searches the log line for words from the start of this text.
    cases[4].rec.YUYUEBEIZHU = remark;
    cases[5].rec.YINGSHOUJINE = Yuan("-8");
    // The third table is watched too, so a refused registration may leave no change there either.
    const QStringList tables = kSlipTables + QStringList{QStringLiteral("G_GUAHAO_PAIDUISUO")};
    const auto before = TablesFingerprint(dm(), tables);
    // Created after the preparing registration. Taken() has to hand out only the lines since its
    // last call, or the check for one line would fail from the second case on.
    DataLogCapture log;
    for (const Case &c : cases) {
        const int n = c.number != 0 ? c.number : nextNumber();
        EXPECT_FALSE(dm().GuaHaoDan_DengJi(n, &desk, c.rec)) << c.what;
        // A refusal must also close its transaction; one left open would enclose the next case.
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
        const TDataFailure failure = TMyDataModule::LastFailure();
        EXPECT_EQ(failure.Kind, c.kind) << c.what;
        EXPECT_EQ(failure.Operation, QStringLiteral("GuaHaoDan_DengJi")) << c.what;
        // The module's own reasons are fixed texts and are compared whole. The database adds
        // details around its message, so only a known part is looked for.
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(failure.Reason, c.reason) << c.what;
        } else {
            EXPECT_TRUE(failure.Reason.contains(c.reason)) << c.what << " " << failure.Reason.toStdString();
        }
        // The order counts in this comparison: first the slip number, then the patient's number.
        const QList<QPair<QString, qint64>> keys{{QStringLiteral("DANJUHAO"), n},
                                                 {QStringLiteral("BINGRENSN"), c.rec.BINGRENSN}};
        EXPECT_EQ(failure.Keys, keys) << c.what;

        const QStringList lines = log.Taken();
        ASSERT_EQ(lines.size(), 1) << c.what;
        // The blank after %1 belongs to the check: without it, number 1 would also match a line
        // about 12.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("GuaHaoDan_DengJi DANJUHAO=%1 ").arg(n))) << lines[0].toStdString();
        if (c.kind == Kind::Refused) {
            EXPECT_TRUE(lines[0].endsWith(c.reason)) << lines[0].toStdString();
        }
        EXPECT_FALSE(lines[0].contains(QStringLiteral("胸痛"))) << c.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), tables), before);

    // A write that succeeds clears the reason and logs nothing.
    ASSERT_GT(registerSlip(slip(12, 3)), 0);
    EXPECT_FALSE(TMyDataModule::LastFailure().Failed());
    EXPECT_TRUE(log.Taken().isEmpty());
}

TEST_F(Registration, EachRefusedMoveOfASlipSaysWhy)
{
    const int waiting = registerSlip(slip(12, 3));
    const int accepted = registerSlip(slip(12, 3));
    ASSERT_GT(accepted, 0);
    // other is neither doctor 12 nor in department 3, so no rule lets him accept the slips
    // registered above.
    TmyUserSecurityData doctor, other;
    doctor.UserSN = 12;
    doctor.UserDeptSN = 3;
    other.UserSN = 13;
    other.UserDeptSN = 4;
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(accepted, &doctor));

    // The moves are callables, so they run only after the fingerprint is taken and the log capture
    // has begun. None of them may change a slip, which is why waiting and accepted can serve in
    // several cases.
    struct Case {
        const char *what;
        std::function<bool()> move;
        const char *operation;
        QString reason;
    } cases[] = {
        {"accepting another doctor's slip", [&] { return dm().GuaHaoDan_QueRenJieZhen(waiting, &other); },
         "GuaHaoDan_QueRenJieZhen", kRegistrationRefused_NotAddressee},
        {"accepting without an operator", [&] { return dm().GuaHaoDan_QueRenJieZhen(waiting, nullptr); },
         "GuaHaoDan_QueRenJieZhen", kRegistrationRefused_NoOperator},
        {"accepting an accepted slip", [&] { return dm().GuaHaoDan_QueRenJieZhen(accepted, &doctor); },
         "GuaHaoDan_QueRenJieZhen", kRegistrationRefused_NotWaiting},
        {"handing back a waiting slip", [&] { return dm().GuaHaoDan_CheXiaoJieZhen(waiting); },
         "GuaHaoDan_CheXiaoJieZhen", kRegistrationRefused_NotAccepted},
        {"returning an accepted slip", [&] { return dm().GuaHaoDan_TuiHaoTuiFei(accepted, &desk, QString()); },
         "GuaHaoDan_TuiHaoTuiFei", kRegistrationRefused_NotWaiting},
        {"counting a print of an accepted slip", [&] { return dm().GuaHaoDan_ZengJiaDaYinCiShu(accepted, &desk); },
         "GuaHaoDan_ZengJiaDaYinCiShu", kRegistrationRefused_NotWaiting},
    };
    const auto before = TablesFingerprint(dm(), kSlipTables);
    DataLogCapture log;
    for (const Case &c : cases) {
        EXPECT_FALSE(c.move()) << c.what;
        // Copied before the next move, which would replace it.
        const TDataFailure failure = TMyDataModule::LastFailure();
        EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused) << c.what;
        EXPECT_EQ(failure.Operation, QLatin1String(c.operation)) << c.what;
        EXPECT_EQ(failure.Reason, c.reason) << c.what;
        EXPECT_EQ(log.Taken().size(), 1) << c.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), kSlipTables), before);
}

// The department's prefix comes first, then the doctor's, and a slip that names neither has an
// empty one.
TEST_F(Registration, TheShownNumberCarriesTheDepartmentsOrTheDoctorsPrefix)
{
    const qint64 dept = dm().KeShiBuMen_ZengJia(&desk, QStringLiteral("内科"), _dbFieldValue_DEPTKIND_LINCHUANG, false,
                                                QStringLiteral("K"));
    TOperatorValues v;
    v.xm = QStringLiteral("周医生");
    v.bumenbianhao = int(dept);
    v.guahaodanqianzhui = QStringLiteral("Z");
    const qint64 doctor = dm().CaoZuoYuan_ZengJia(&desk, v);
    ASSERT_GT(dept, 0);
    ASSERT_GT(doctor, 0);

    // Names both, so K and Z compete and K must win. The next slip has no department and falls
    // back to the doctor's Z.
    const int toDepartment = registerSlip(slip(int(doctor), int(dept)));
    const int toDoctor = registerSlip(slip(int(doctor), -1, QStringLiteral("C")));
    const int toNobody = registerSlip(slip(-1, -1));
    EXPECT_EQ(dm().RegistrationSlipPrefix(toDepartment), QStringLiteral("K"));
    EXPECT_EQ(dm().RegistrationSlipPrefix(toDoctor), QStringLiteral("Z"));
    EXPECT_EQ(dm().RegistrationSlipPrefix(toNobody), QString());
    // Prefix, class and number are joined without separators: K, A and 7 give KA7. The list form
    // puts the period between prefix and class.
    EXPECT_EQ(RegistrationQueueNumber(QStringLiteral("K"), QStringLiteral("A"), 7), QStringLiteral("KA7"));
    EXPECT_EQ(RegistrationListNumber(QStringLiteral("K"), QStringLiteral("上午"), QStringLiteral("A"), 7),
              QStringLiteral("K上午A7"));

    // Accepted slips keep showing their prefix.
    TmyUserSecurityData doc;
    doc.UserSN = int(doctor);
    doc.UserDeptSN = int(dept);
    // The slip names no department, so the doctor may accept it because it is addressed to him.
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(toDoctor, &doc));
    // This was the first slip of class C for this doctor without a department, hence number 1 and
    // ZC1. Prefix and number must both still be found after the move to G_GUAHAO_A2.
    EXPECT_EQ(RegistrationQueueNumber(dm().RegistrationSlipPrefix(toDoctor), QStringLiteral("C"), queueNumber(toDoctor)),
              QStringLiteral("ZC1"));
}

TEST_F(Registration, TwentyRegistrationsFromTwoDesksAtOnceGetDistinctConsecutiveNumbers)
{
    // Both loops add to this one counter, so it has to be atomic.
    std::atomic<int> refused{0};
    auto registerTen = [&](TMyDataModule &station) {
        for (int i = 0; i < 10; ++i) {
            // The sequence gives out distinct slip numbers, so the two desks compete only for
            // places in the queue: all slips share doctor 12, department 3, class A and one day.
            const int n = int(SqlKit(station).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_GUAHAO_A1_DANJUHAO")));
            if (!station.GuaHaoDan_DengJi(n, &desk, slip(12, 3)))
                ++refused;
        }
    };
    // The same loop runs on the station the helper passes in and on dm(), ten slips each.
    RunOnTwoWorkstations(dm(), registerTen, [&] { registerTen(dm()); });
    EXPECT_EQ(refused.load(), 0);

    QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 ORDER BY JIUZHENSHUNXUHAO"));
    QList<int> numbers;
    while (q.next())
        numbers << q.value(0).toInt();
    q.finish();
    // Two desks with ten slips each must fill 1 to 20. In the sorted list a number given twice, a
    // gap or a lost slip would make the comparison fail.
    QList<int> expected;
    for (int i = 1; i <= 20; ++i)
        expected << i;
    EXPECT_EQ(numbers, expected);
}

} // namespace
