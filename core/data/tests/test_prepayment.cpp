// Prepayment accounts: what the prepayment window and the charging desk
// store, and that no path loses, invents or overdraws a patient's money.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "UGloResourceString.h"
#include "UPrepaymentData.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Fingerprints of these tables are compared before and after a refused or rolled back operation.
// Equal fingerprints show that it left no trace in any of the three, so a table added to the
// prepayment operations belongs in this list as well.
const QStringList kPrepaymentTables{QStringLiteral("G_AE22_A1"), QStringLiteral("G_AE22_A2"),
                                    QStringLiteral("G_AE22_A3")};

// Each test starts with one patient whose account is open, unlocked and empty. The helpers act on
// that patient as user 7; tests that need another patient or another user call the data module
// directly.
class Prepayment : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since NewPatient and the opening of the account already work
        // on its database. If the ASSERT below fails, the test body is not run.
        FreshDatabaseTest::SetUp();
        usd.UserSN = 7;
        patient = int(NewPatient(dm(), QStringLiteral("王芳")));
        ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(patient, 7));
    }
    // A negative number stands for the fixture's patient. A missing account is recorded as a
    // failure, but an empty account is returned so that the caller's comparisons can go on without
    // reading an empty optional.
    TPrepaymentAccount account(int who = -1)
    {
        const auto a = dm().ReadPrepaymentAccount(who < 0 ? patient : who);
        EXPECT_TRUE(a.has_value());
        return a.value_or(TPrepaymentAccount());
    }
    bool deposit(const char *amount, const QString &remark = QString())
    {
        return dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 7, Yuan(amount), _dbFieldValue_FuKuan_A2_XianJin, remark);
    }
    // Takes the highest row number over all patients, so it names the intended deposit only when
    // called before anyone else pays in.
    qint64 lastDeposit()
    {
        return scalar(QStringLiteral("SELECT MAX(MINGXIJILUHAO) FROM G_AE22_A2")).toLongLong();
    }
    // Answers the number of the new row in G_AE22_A3 when it is above 0, 0 when the balance is too
    // short, and -1 for the other refusals. The blanks around the remark are there on purpose: the
    // stored text must come back trimmed.
    qint64 deduct(const char *amount, bool overdraft, const QString &kind = _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan)
    {
        return dm().YuFuKuanZhangHu_KouYuFuFei(patient, 7, Yuan(amount), kind, QStringLiteral("  手工  "), overdraft);
    }
    // Passed only to the cancelling of deductions, where UserSN becomes the recorded voider. Tests
    // change it between calls to tell the voiders apart.
    TmyUserSecurityData usd;
    int patient = -1;
};

TEST_F(Prepayment, DepositRefundAndVoidRecomputeThePaidInTotal)
{
    EXPECT_EQ(account().XJ_K1, Money());
    EXPECT_EQ(account().XJ_K2, Money());
    EXPECT_FALSE(account().ISLOCKED);
    EXPECT_EQ(account().USERSN, 7);

    ASSERT_TRUE(deposit("100.00", QStringLiteral(" 首次预交 ")));
    EXPECT_EQ(account().XJ_K1, Yuan("100"));
    // The whole row is read because a fresh deposit must also carry the "not voided" state: flag
    // false, voider -1 and no time.
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE22_A2 WHERE MINGXIJILUHAO = %1").arg(lastDeposit()));
    EXPECT_EQ(row["JIAOFEIBEIZHU"], QStringLiteral("首次预交"));
    EXPECT_EQ(row["JIAOFEIFANGSHI"], QStringLiteral("现金"));
    EXPECT_EQ(row["ZUOFEIBIAOZHI"], QStringLiteral("false"));
    EXPECT_EQ(row["ZUOFEIZHESN"], QStringLiteral("-1"));
    EXPECT_EQ(row["ZUOFEISHIJIAN"], QStringLiteral("<null>"));

    // A refund is a deposit with a negative amount in the same table, so the total goes from 100
    // to 70.
    ASSERT_TRUE(deposit("-30.00"));
    const qint64 refund = lastDeposit();
    EXPECT_EQ(account().XJ_K1, Yuan("70"));

    // Voiding the refund takes its -30 out of the sum, which brings the total back up to 100. User
    // 9 differs from user 7, who booked it, so the column must hold the voider.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(patient, 9, refund));
    EXPECT_EQ(account().XJ_K1, Yuan("100"));
    const auto voided = RowSnapshot(dm(), QStringLiteral("SELECT ZUOFEIZHESN, ZUOFEISHIJIAN FROM G_AE22_A2 "
                                                         "WHERE MINGXIJILUHAO = %1").arg(refund));
    EXPECT_EQ(voided["ZUOFEIZHESN"], QStringLiteral("9"));

    // A void is final and keeps its first voider; an unknown number or the
    // deposit of another patient voids nothing.
    const int other = int(NewPatient(dm(), QStringLiteral("李雷")));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(other, 7));
    // Taken after the second account is opened, because the opening itself changes these tables.
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    EXPECT_FALSE(dm().YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(patient, 11, refund));
    EXPECT_FALSE(dm().YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(patient, 11, refund + 1000));
    // With consecutive numbers, refund - 1 is the 100.00 deposit of the first patient. The number
    // alone is not enough: the patient given must own the row.
    EXPECT_FALSE(dm().YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(other, 11, refund - 1));
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);
}

TEST_F(Prepayment, DeductionKeepsToTheBalanceUnlessOverdraftIsAllowed)
{
    ASSERT_TRUE(deposit("50.00"));
    // The limit is inclusive: 50.00 may be taken from a balance of 50.00 and leaves exactly 0.
    const qint64 whole = deduct("50.00", false);
    ASSERT_GT(whole, 0);
    EXPECT_EQ(account().Balance(), Money());
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE22_A3 WHERE MINGXIJILUHAO = %1").arg(whole));
    EXPECT_EQ(row["KOUFEIBEIZHU"], QStringLiteral("手工"));
    EXPECT_EQ(row["KOUFEIFANGSHI"], QStringLiteral("手工扣款"));
    EXPECT_EQ(row["GUANLIANDANJUHAO"], QStringLiteral("-1"));
    EXPECT_EQ(row["USERSN"], QStringLiteral("7"));

    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    // A short balance answers 0 and not -1, so a caller can tell it from the other refusals, and
    // no row is written.
    EXPECT_EQ(deduct("0.01", false), 0);
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);

    // Overdraft lifts only the balance check. Paid in 50.00 less 50.01 deducted gives -0.01, and
    // the new row gets a higher number than the one before.
    const qint64 over = deduct("0.01", true);
    EXPECT_GT(over, whole);
    EXPECT_EQ(account().Balance(), Yuan("-0.01"));
    EXPECT_EQ(account().XJ_K2, Yuan("50.01"));
}

TEST_F(Prepayment, RefusedDeductionsAnswerMinusOneAndWriteNothing)
{
    ASSERT_TRUE(deposit("20.00"));
    const int locked = int(NewPatient(dm(), QStringLiteral("锁定")));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(locked, 7));
    // The account is funded before it is locked, so the lock alone explains the refusal, and the
    // same account can pay without overdraft once it is unlocked at the end.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(locked, 7, Yuan("20"), _dbFieldValue_FuKuan_A2_XianJin, QString()));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(locked, true));
    const int withoutAccount = int(NewPatient(dm(), QStringLiteral("无账户")));

    // All cases run with overdraft allowed, so a short balance can never be what refuses them. The
    // amount 0.004 becomes 0.00 when rounded to the cent and is then refused like 0.
    struct Case {
        const char *what;
        int who;
        const char *amount;
        QString remark;
    } cases[] = {
        {"nothing to deduct", patient, "0", QString()},
        {"a negative amount", patient, "-5.00", QString()},
        {"less than a cent", patient, "0.004", QString()},
        {"a locked account", locked, "1.00", QString()},
        {"no account", withoutAccount, "1.00", QString()},
        {"an unknown patient", 999999, "1.00", QString()},
        {"a remark longer than its column", patient, "1.00", QString(51, QLatin1Char('x'))},
    };
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    for (const Case &c : cases) {
        EXPECT_EQ(dm().YuFuKuanZhangHu_KouYuFuFei(c.who, 7, Yuan(c.amount),
                                                  _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan, c.remark, true),
                  -1)
            << c.what;
        // A refusal must also close the transaction it opened. One left open would turn the next
        // case into a nested operation and could hold locks.
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);

    ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(locked, false));
    EXPECT_GT(dm().YuFuKuanZhangHu_KouYuFuFei(locked, 7, Yuan("1"), _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan,
                                              QString(), false),
              0);
}

TEST_F(Prepayment, CancellingADeductionDeletesOrVoidsItOnce)
{
    ASSERT_TRUE(deposit("100.00"));
    // The two deductions differ in kind and are cancelled in different ways below. Together they
    // make 50 of deductions.
    const qint64 desk = deduct("30.00", false, _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei);
    const qint64 manual = deduct("20.00", false);
    ASSERT_GT(desk, 0);
    ASSERT_GT(manual, 0);
    EXPECT_EQ(account().XJ_K2, Yuan("50"));

    // With true the row is deleted, and the total is recomputed from what remains: 50 - 30 = 20.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, desk, true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A3 WHERE MINGXIJILUHAO = %1").arg(desk)).toInt(), 0);
    EXPECT_EQ(account().XJ_K2, Yuan("20"));

    usd.UserSN = 8;
    // With false the row stays and is marked with the voider and the time. It no longer counts, so
    // the total falls to 0 although the row is still there.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, manual, false));
    const auto voided = RowSnapshot(dm(), QStringLiteral("SELECT ZUOFEIBIAOZHI, ZUOFEIZHESN, ZUOFEISHIJIAN "
                                                         "FROM G_AE22_A3 WHERE MINGXIJILUHAO = %1").arg(manual));
    EXPECT_EQ(voided["ZUOFEIBIAOZHI"], QStringLiteral("true"));
    EXPECT_EQ(voided["ZUOFEIZHESN"], QStringLiteral("8"));
    EXPECT_NE(voided["ZUOFEISHIJIAN"], QStringLiteral("<null>"));
    EXPECT_EQ(account().XJ_K2, Money());

    // Voiding again keeps the first voider; unknown numbers cancel nothing.
    usd.UserSN = 9;
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    EXPECT_FALSE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, manual, false));
    // The desk deduction was deleted above, so neither way of cancelling finds its row any more.
    EXPECT_FALSE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, desk, true));
    EXPECT_FALSE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, desk, false));
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);
}

TEST_F(Prepayment, AccountsAreOpenedOnceForKnownPatientsAndLockedOnlyWhenTheyExist)
{
    // Taken before every attempt below, including the new patient: putting a patient on file does
    // not touch the prepayment tables, only opening an account does.
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    EXPECT_FALSE(dm().YuFuKuanZhangHu_KaiHu(patient, 7));     // a second account
    EXPECT_FALSE(dm().YuFuKuanZhangHu_KaiHu(424242, 7));      // nobody on file
    const int withoutAccount = int(NewPatient(dm(), QStringLiteral("赵六")));
    EXPECT_FALSE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(withoutAccount, true));
    // Money is never booked to an account that does not exist.
    EXPECT_FALSE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(withoutAccount, 7, Yuan("10"), _dbFieldValue_FuKuan_A2_XianJin,
                                                      QString()));
    // This account exists and the amount is fine, so the remark of 51 characters is the only
    // ground for refusal.
    EXPECT_FALSE(deposit("10.00", QString(51, QLatin1Char('x'))));
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);

    ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(patient, true));
    EXPECT_TRUE(account().ISLOCKED);
    // Deposits do not look at the lock.
    EXPECT_TRUE(deposit("5.00"));
}

TEST_F(Prepayment, AmountsAreRoundedToCentsHalfAwayFromZeroAlsoForRefunds)
{
    // The half cent goes away from zero: 10.005 becomes 10.01.
    ASSERT_TRUE(deposit("10.005"));
    EXPECT_EQ(account().XJ_K1, Yuan("10.01"));
    ASSERT_TRUE(deposit("-0.015"));
    // The stored row is read because the total would not show a wrong rounding. 10.01 - 0.02 is
    // 9.99, but so is 10.00 - 0.01, which rounding toward zero would give.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT JINE_K1 FROM G_AE22_A2 WHERE MINGXIJILUHAO = %1")
                                            .arg(lastDeposit()))),
              Yuan("-0.02"));
    EXPECT_EQ(account().XJ_K1, Yuan("9.99"));
    // 0.20 + 0.10 is 0.30 exactly, so a deduction of 0.30 is not "short".
    ASSERT_TRUE(deposit("-9.69"));
    EXPECT_EQ(account().Balance(), Yuan("0.30"));
    // Empties the account, so that the 0.30 to be deducted is made up of the two deposits that
    // follow.
    ASSERT_TRUE(deposit("-0.30"));
    ASSERT_TRUE(deposit("0.20"));
    ASSERT_TRUE(deposit("0.10"));
    EXPECT_GT(deduct("0.30", false), 0);
    EXPECT_EQ(account().Balance(), Money());
}

TEST_F(Prepayment, DeductionInsideACallersTransactionGoesBackWithIt)
{
    ASSERT_TRUE(deposit("40.00"));
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    qint64 inner = -1;
    // The deduction joins the transaction already open here instead of committing by itself. The
    // exception makes RunWriteOperation answer false and undo everything, including a deduction
    // that had already answered with a row number.
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
        inner = deduct("25.00", false, _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei);
        EXPECT_GT(inner, 0);
        EXPECT_EQ(account().XJ_K2, Yuan("25")); // seen inside the caller's transaction
        throw EGuardFailed();                  // a later step of the charge fails
    }));
    // The number in inner now names a row that is gone, so a caller must not use it after its own
    // transaction has failed.
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);
    // A short balance inside the caller's transaction leaves the caller's work.
    EXPECT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
        // The first deduction leaves 10 of the 40. The second finds too little and answers 0, but
        // must neither roll back the first nor end the outer transaction, hence the depth of 1.
        EXPECT_GT(deduct("30.00", false), 0);
        EXPECT_EQ(deduct("30.00", false), 0);
        EXPECT_EQ(dm().TransactionDepth(), 1);
    }));
    // The outer transaction committed with the one granted deduction: 40 - 30 = 10.
    EXPECT_EQ(account().Balance(), Yuan("10"));
}

TEST_F(Prepayment, TwoWorkstationsDeductingFromOneAccountNeverOverdrawIt)
{
    ASSERT_TRUE(deposit("6.00"));
    // Both workstations count into this one variable, so it has to be atomic.
    std::atomic<int> granted{0};
    // Each station tries six times for 1.00, twelve attempts against 6.00, so at least six of them
    // must go without. Only answers above 0 count as granted.
    auto drain = [&](TMyDataModule &station) {
        for (int i = 0; i < 6; ++i)
            if (station.YuFuKuanZhangHu_KouYuFuFei(patient, 7, Yuan("1.00"),
                                                   _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(),
                                                   false)
                > 0)
                ++granted;
    };
    RunOnTwoWorkstations(dm(), drain, [&] { drain(dm()); });

    // Each deduction that was granted is a row; the account never went
    // below zero and its total is the sum of the rows.
    EXPECT_LE(granted.load(), 6);
    // Six grants are the ceiling, not a promise: the test requires at least one and leaves room
    // for attempts that come back without a grant.
    EXPECT_GE(granted.load(), 1);
    // Compares what the callers were told with what was stored. A granted answer without a row
    // would lose a deduction, and a row without a granted answer would charge the patient
    // unnoticed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A3")).toInt(), granted.load());
    EXPECT_EQ(account().XJ_K2, Money::fromInt(granted.load()));
    EXPECT_GE(account().Balance(), Money());
    // What is left can still be taken to the last cent, and no further.
    const Money left = account().Balance();
    // After six grants nothing is left, and a deduction of 0 would be refused with -1, so this
    // step is skipped. After four grants, for example, the remaining 2.00 is taken whole.
    if (!left.isZero()) {
        EXPECT_GT(dm().YuFuKuanZhangHu_KouYuFuFei(patient, 7, left, _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei,
                                                  QString(), false),
                  0);
    }
    EXPECT_EQ(deduct("0.01", false), 0);
}

TEST_F(Prepayment, TheDeskThatLosesARaceForTheAccountSeesTheNewBalance)
{
    // The other desk has taken 8.00 of the 10.00 and not yet committed when
    // this desk asks for 5.00; it commits only once this desk's deduction
    // has begun. This desk then answers as the account now stands: short.
    ASSERT_TRUE(deposit("10.00"));
    // Starts at a value the deduction is not expected to give, so the 0 checked below must come
    // from the call.
    qint64 answer = 99;
    TDataFailure why;
    // The first function is the other desk's work, kept uncommitted; the second is this desk's
    // attempt, which runs against it.
    WhileAnotherDeskHolds(
        dm(),
        [&](TMyDataModule &other) {
            ASSERT_GT(other.YuFuKuanZhangHu_KouYuFuFei(patient, 8, Yuan("8.00"),
                                                       _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(),
                                                       false),
                      0);
        },
        [&] {
            answer = deduct("5.00", false, _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei);
            // Read directly after the deduction, so that it tells about this call and not a later
            // one.
            why = TMyDataModule::LastFailure();
        });
    // Judged by the old balance of 10.00 the 5.00 would be granted and the account would end at
    // -3.00. The answer has to follow the 2.00 left after the other desk's commit.
    EXPECT_EQ(answer, 0) << why.Reason.toStdString();
    // Losing the race is reported as an ordinary refusal and not as a database failure, so the
    // desk can tell the user that the balance is short.
    EXPECT_EQ(why.Kind, TDataFailure::TKind::Refused);
    EXPECT_EQ(account().Balance(), Yuan("2.00"));
    // The only row is the other desk's 8.00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A3")).toInt(), 1);
}

TEST_F(Prepayment, ADepositOfNothingIsTheWindowsToRefuseAndAnAmountBeyondTheRangeIsRefusedHere)
{
    // The operation takes any amount in range, 0 too: the window refuses 0.
    ASSERT_TRUE(deposit("0.00"));
    ASSERT_TRUE(deposit("0.004")); // brought to the cent: 0
    // Both deposits are stored as rows of 0, so a caller that does not refuse 0 itself leaves
    // empty entries in the account's history.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A2 WHERE JINE_K1 = 0")).toInt(), 2);
    EXPECT_EQ(account().XJ_K1, Money());

    // An amount the driver could not read back exactly is stored nowhere,
    // so every later read of the account still works.
    const Money beyond = Money::maxAmount() + Yuan("0.01");
    const auto before = TablesFingerprint(dm(), kPrepaymentTables);
    // Overdraft is allowed for the deduction, so the range is what refuses it and not the empty
    // balance. Its numeric answer is turned into "was a row written" to fit the other two.
    struct Case {
        const char *what;
        std::function<bool()> write;
    } cases[] = {
        {"a deposit", [&] { return dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 7, beyond, _dbFieldValue_FuKuan_A2_XianJin, QString()); }},
        {"a refund", [&] { return dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 7, -beyond, _dbFieldValue_FuKuan_A2_XianJin, QString()); }},
        {"a deduction with overdraft",
         [&] {
             return dm().YuFuKuanZhangHu_KouYuFuFei(patient, 7, Money::fromInt(920000000000000),
                                                    _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan, QString(), true)
                 > 0;
         }},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.write()) << c.what;
        // The reason is checked as well, since a plain false could come from some other refusal.
        EXPECT_EQ(TMyDataModule::LastFailure().Reason, QStringLiteral("金额超出范围")) << c.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), kPrepaymentTables), before);
    // The largest amount in range goes in and reads back as it was.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 7, Money::maxAmount(), _dbFieldValue_FuKuan_A2_XianJin,
                                                     QString()));
    // The account held only deposits of 0 until now, so the total equals the limit itself and is
    // still in range.
    EXPECT_EQ(account().XJ_K1, Money::maxAmount());
}

TEST_F(Prepayment, RemarksNotGivenAreStoredEmptyAndRefusalsSayWhy)
{
    ASSERT_TRUE(deposit("20.00"));
    // Calls the data module directly, because deduct() always passes a remark and this test needs
    // one that is not given.
    const qint64 desk = dm().YuFuKuanZhangHu_KouYuFuFei(patient, 7, Yuan("5"),
                                                        _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(), false);
    ASSERT_GT(desk, 0);
    // RowSnapshot shows a NULL as "<null>", so comparing with an empty string proves that the
    // column holds empty text and not NULL.
    EXPECT_EQ(RowSnapshot(dm(), QStringLiteral("SELECT KOUFEIBEIZHU FROM G_AE22_A3 WHERE MINGXIJILUHAO = %1").arg(desk))
                  ["KOUFEIBEIZHU"],
              QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A3 WHERE KOUFEIBEIZHU IS NULL")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE22_A2 WHERE JIAOFEIBEIZHU IS NULL")).toInt(), 0);

    const int locked = int(NewPatient(dm(), QStringLiteral("锁定")));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(locked, 7));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(locked, true));
    const int withoutAccount = int(NewPatient(dm(), QStringLiteral("无账户")));
    // The functions run in the loop below and not while the array is built. The balance is then 20
    // - 5 = 15.00, so 15.01 is short by one cent. None of the cases writes anything, so their
    // order does not change that balance. The deductions on the locked and the missing account
    // allow overdraft, so their reason cannot be the balance.
    struct Case {
        const char *what;
        std::function<qint64()> write; // the answer: False and -1 as -1
        // Only the short balance answers 0. The operations that return a bool are mapped to 1 or
        // -1 so that one table can hold them all.
        qint64 answer;
        QString reason;
    } cases[] = {
        {"nothing to deduct", [&] { return deduct("0", false); }, -1, kPrepaymentRefused_NothingToDeduct},
        {"a short balance", [&] { return deduct("15.01", false); }, 0, kPrepaymentRefused_BalanceShort},
        {"a locked account",
         [&] {
             return dm().YuFuKuanZhangHu_KouYuFuFei(locked, 7, Yuan("1"), _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan,
                                                    QString(), true);
         },
         -1, kPrepaymentRefused_Locked},
        {"no account",
         [&] {
             return dm().YuFuKuanZhangHu_KouYuFuFei(withoutAccount, 7, Yuan("1"),
                                                    _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan, QString(), true);
         },
         -1, kPrepaymentRefused_NoAccount},
        {"a deposit to no account",
         [&] {
             return dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(withoutAccount, 7, Yuan("1"), _dbFieldValue_FuKuan_A2_XianJin, QString())
                 ? 1 : -1;
         },
         -1, kPrepaymentRefused_NoAccount},
        {"locking no account", [&] { return dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(withoutAccount, true) ? 1 : -1; }, -1,
         kPrepaymentRefused_NoAccount},
        {"a second account", [&] { return dm().YuFuKuanZhangHu_KaiHu(patient, 7) ? 1 : -1; }, -1,
         kPrepaymentRefused_AccountExists},
        {"an account for nobody on file", [&] { return dm().YuFuKuanZhangHu_KaiHu(424242, 7) ? 1 : -1; }, -1,
         kPrepaymentRefused_NoPatient},
        {"cancelling an unknown deduction",
         [&] { return dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&usd, desk + 1000, true) ? 1 : -1; }, -1,
         kPrepaymentRefused_NoDeduction},
        {"voiding an unknown deposit",
         [&] { return dm().YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(patient, 7, lastDeposit() + 1000) ? 1 : -1; }, -1,
         kPrepaymentRefused_NoDeposit},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.write(), c.answer) << c.what;
        // Fetched before any other call to the data module, since it describes the latest failure.
        // The kind must be Refused: a rule said no, as opposed to a failing database.
        const TDataFailure why = TMyDataModule::LastFailure();
        EXPECT_EQ(why.Kind, TDataFailure::TKind::Refused) << c.what;
        EXPECT_EQ(why.Reason, c.reason) << c.what;
    }
}

} // namespace
