// The finance journal: entries booked by hand, voided in place and only once.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "UFinanceData.h"

#include <gtest/gtest.h>

namespace {

// Income entries go to G_AE30 and expenses to G_AE31. The tests share one user and one accounting
// date, so differences between entries come from the arguments under test.
class FinanceJournal : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class has to set up first, because this override replaces its SetUp and would
        // otherwise skip it.
        FreshDatabaseTest::SetUp();
        // This number is expected back both as the operator who booked and as the one who voided.
        usd.UserSN = 5;
    }
    TmyUserSecurityData usd;
    const QDateTime march{QDate(2024, 3, 15), QTime(0, 0)};
};

TEST_F(FinanceJournal, EveryBookingIsAnEntryOfItsOwn)
{
    const qint64 a = dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("120.50"), march, QStringLiteral(" 房租收入 "),
                                                       QStringLiteral(" 三月 "));
    // After trimming, this equals the first entry in amount, date, subject and remark. It must
    // still become a second row, as two equal payments on one day are not a duplicate.
    const qint64 b = dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("120.50"), march, QStringLiteral("房租收入"),
                                                       QStringLiteral("三月"));
    // A negative expense is accepted and keeps its sign.
    const qint64 c = dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Yuan("-3.25"), march, QStringLiteral("水电"), QString());
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    // The expense is numbered after both incomes although it lies in another table. A separate
    // count starting at 1 for expenses would fail here.
    ASSERT_GT(c, b);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE30")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE31")).toInt(), 1);

    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE30 WHERE MINGXIJILUSN = %1").arg(a));
    EXPECT_EQ(row["MINGCHENG"], QStringLiteral("房租收入"));
    EXPECT_EQ(row["BZXX"], QStringLiteral("三月"));
    EXPECT_EQ(row["CAOZUOYUANSN"], QStringLiteral("5"));
    EXPECT_EQ(row["YOUXIAOBIAOZHI"], QStringLiteral("true"));
    // A new entry is valid, and both fields about voiding stay null until it is voided.
    EXPECT_EQ(row["ZUOFEIZHESN"], QStringLiteral("<null>"));
    EXPECT_EQ(row["ZUOFEISHIJIAN"], QStringLiteral("<null>"));
    EXPECT_NE(row["R_GUID"], QStringLiteral("<null>"));
    EXPECT_NE(row["DENGZHANGSHIJIAN"], QStringLiteral("<null>"));
    // The accounting date is the one passed in; the booking time checked above is filled in
    // without the caller giving it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAIWUSHIJIAN FROM G_AE30 WHERE MINGXIJILUSN = %1").arg(a)).toDateTime(),
              march);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT JINE FROM G_AE31 WHERE MINGXIJILUSN = %1").arg(c))),
              Yuan("-3.25"));
}

TEST_F(FinanceJournal, AnEntryIsVoidedOnceAndOnlyInItsOwnJournal)
{
    const qint64 income = dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("80"), march, QStringLiteral("培训"), QString());
    const qint64 expense = dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Yuan("30"), march, QStringLiteral("耗材"), QString());
    ASSERT_GT(income, 0);
    ASSERT_GT(expense, 0);

    // Each number is tried in the wrong journal first. As the two numbers differ, a hit here would
    // mean that the wrong table had been searched or changed.
    EXPECT_FALSE(dm().CaiWuShouZhi_ZhiChuZuoFei(&usd, income));
    EXPECT_FALSE(dm().CaiWuShouZhi_ShouRuZuoFei(&usd, expense));
    // This number lies beyond both entries and belongs to neither journal.
    EXPECT_FALSE(dm().CaiWuShouZhi_ShouRuZuoFei(&usd, expense + 1000));

    ASSERT_TRUE(dm().CaiWuShouZhi_ShouRuZuoFei(&usd, income));
    const QString voidedRow = QStringLiteral("SELECT YOUXIAOBIAOZHI, ZUOFEIZHESN, ZUOFEISHIJIAN FROM G_AE30 "
                                             "WHERE MINGXIJILUSN = %1").arg(income);
    // Kept for comparison after the second attempt, including the time of voiding.
    const auto first = RowSnapshot(dm(), voidedRow);
    EXPECT_EQ(first["YOUXIAOBIAOZHI"], QStringLiteral("false"));
    EXPECT_EQ(first["ZUOFEIZHESN"], QStringLiteral("5"));
    EXPECT_NE(first["ZUOFEISHIJIAN"], QStringLiteral("<null>"));

    TmyUserSecurityData other;
    other.UserSN = 6;
    // A different user tries, so an overwrite would show as 6 in place of 5 in the row compared
    // next.
    EXPECT_FALSE(dm().CaiWuShouZhi_ShouRuZuoFei(&other, income));
    EXPECT_EQ(RowSnapshot(dm(), voidedRow), first);

    // The earlier attempt through the income journal left the expense open, so it can still be
    // voided here, under the number of the user who does it.
    ASSERT_TRUE(dm().CaiWuShouZhi_ZhiChuZuoFei(&other, expense));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZUOFEIZHESN FROM G_AE31 WHERE MINGXIJILUSN = %1").arg(expense)).toInt(), 6);
}

TEST_F(FinanceJournal, EntriesThatCouldNotBeFoundAgainAreRefused)
{
    const QStringList tables{QStringLiteral("G_AE30"), QStringLiteral("G_AE31")};
    // Taken over both tables, so a refused entry that landed in the other journal would be noticed
    // too.
    const auto before = TablesFingerprint(dm(), tables);
    // No accounting date, no subject, texts longer than their columns.
    EXPECT_EQ(dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("1"), QDateTime(), QStringLiteral("挂账"), QString()), -1);
    // Three blanks count as no subject.
    EXPECT_EQ(dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Yuan("1"), march, QStringLiteral("   "), QString()), -1);
    EXPECT_EQ(dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("1"), march, QString(101, QLatin1Char('x')), QString()), -1);
    EXPECT_EQ(dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Yuan("1"), march, QStringLiteral("耗材"),
                                                QString(101, QLatin1Char('x'))),
              -1);
    EXPECT_EQ(TablesFingerprint(dm(), tables), before);
    // A refusal must also close the transaction it opened; one left open would take in later
    // writes.
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(FinanceJournal, ARefusedEntrySaysWhyAndAnAmountBeyondTheRangeIsNeverBooked)
{
    const qint64 income = dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("80"), march, QStringLiteral("培训"), QString());
    ASSERT_GT(income, 0);
    // One cent above the largest amount. The expense case uses its negative, so the range is
    // checked at both ends.
    const Money beyond = Money::maxAmount() + Yuan("0.01");
    struct Case {
        const char *what;
        // Returns true if the write went through, with a new entry number turned into true by the
        // test for being above 0. Thus false is the expected answer in each case.
        std::function<bool()> write;
        QString reason;
    } cases[] = {
        {"no accounting date",
         [&] { return dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("1"), QDateTime(), QStringLiteral("挂账"), QString()) > 0; },
         kFinanceRefused_NoDate},
        {"an income without a subject",
         [&] { return dm().CaiWuShouZhi_ShouRuDengZhang(&usd, Yuan("1"), march, QStringLiteral(" "), QString()) > 0; },
         QStringLiteral("必须录入收入科目名称")},
        {"an expense without a subject",
         [&] { return dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Yuan("1"), march, QString(), QString()) > 0; },
         QStringLiteral("必须录入支出科目名称")},
        {"an income beyond the amount range",
         [&] { return dm().CaiWuShouZhi_ShouRuDengZhang(&usd, beyond, march, QStringLiteral("培训"), QString()) > 0; },
         QStringLiteral("金额超出范围")},
        {"an expense beyond the amount range",
         [&] { return dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, -beyond, march, QStringLiteral("耗材"), QString()) > 0; },
         QStringLiteral("金额超出范围")},
        {"voiding an income twice",
         [&] { return dm().CaiWuShouZhi_ShouRuZuoFei(&usd, income) && dm().CaiWuShouZhi_ShouRuZuoFei(&usd, income); },
         kFinanceRefused_NoEntry},
        {"voiding an income as an expense", [&] { return dm().CaiWuShouZhi_ZhiChuZuoFei(&usd, income); },
         kFinanceRefused_NoEntry},
    };
    // The order matters little except for the income booked above: one case voids it and then
    // tries again, and the && lets the second attempt run only if the first succeeded.
    for (const Case &c : cases) {
        EXPECT_FALSE(c.write()) << c.what;
        // Fetched straight after the write, so that it describes this case and not another call.
        const TDataFailure why = TMyDataModule::LastFailure();
        EXPECT_EQ(why.Kind, TDataFailure::TKind::Refused) << c.what;
        EXPECT_EQ(why.Reason, c.reason) << c.what;
    }
    // Voiding marks the row and does not delete it, so the one income is still counted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE30")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE31")).toInt(), 0);
    // The largest amount in range is booked and reads back as it was.
    const qint64 largest = dm().CaiWuShouZhi_ZhiChuDengZhang(&usd, Money::maxAmount(), march, QStringLiteral("设备"), QString());
    // The upper bound itself belongs to the range; only amounts beyond it are refused.
    ASSERT_GT(largest, 0);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT JINE FROM G_AE31 WHERE MINGXIJILUSN = %1").arg(largest))),
              Money::maxAmount());
}

} // namespace
