// Membership: member types and prices, opening, closing and reopening, and
// the points of the current period.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "UGloResourceString.h"
#include "UMembershipData.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a patient who is not a member yet and a second member type, VIP at 85.5 percent,
// beside what a new database holds. Calls run as user 3 until a test changes usd.UserSN.
class Membership : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the patient and the type are written through
        // dm() right after it.
        FreshDatabaseTest::SetUp();
        usd.UserSN = 3;
        patient = int(NewPatient(dm(), QStringLiteral("陈静")));
        exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                            "SHOUFEIBILI) VALUES ('VIP', '贵宾', TRUE, 85.500)"));
    }
    // A charge document of the payer at a given time, due split as given.
    void charge(int payer, const char *payerDue, const char *patientDue, const QString &when = QStringLiteral("LOCALTIMESTAMP"))
    {
        // Static, so the document numbers go on rising from 1001 over all calls, and two charges
        // in one database do not share a number.
        static int number = 1000;
        // The time is put into the statement as an SQL expression without quotes, so a caller
        // passes LOCALTIMESTAMP or a whole TIMESTAMP literal. The amounts go in as bare numbers,
        // the payer's into XJ_A1K2 and the patient's own into XJ_A2K2.
        exec(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, BINGRENSN, SHOUFEISHIJIAN, XJ_A1K2, XJ_A2K2) "
                            "VALUES (%1, %2, %3, %4, %5)")
                 .arg(++number)
                 .arg(payer)
                 .arg(when, QLatin1String(payerDue), QLatin1String(patientDue)));
    }
    QString row() { return QStringLiteral("SELECT * FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(patient); }
    int points() { return scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(patient)).toInt(); }
    struct Info {
        QString name, code;
        Money percent;
    };
    // Collects the three output arguments of the lookup in one value, so a test can check name,
    // code and percentage of the same reading.
    Info info(int who)
    {
        Info i;
        dm().HuiYuan_HuoQuGeRenXinXi(who, i.name, i.code, i.percent);
        return i;
    }
    TmyUserSecurityData usd;
    int patient = -1;
};

TEST_F(Membership, ANonMemberPaysTheListPrice)
{
    const Info i = info(patient);
    // A patient without a membership row still gets a full answer: a fixed name, a fixed code and
    // 100 percent. Pricing can therefore use the percentage without asking first whether there is
    // a membership.
    EXPECT_EQ(i.name, _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    EXPECT_EQ(i.code, QStringLiteral("(非会员)"));
    EXPECT_EQ(i.percent, Money::fromInt(100));
    // 100 percent has to give back the list price with its third decimal, 12.345, and not a price
    // rounded to cents.
    EXPECT_EQ(MemberUnitPrice(Yuan("12.345"), i.percent), Yuan("12.345"));

    // The type every new clinic has: members at 100 %.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A3C1 WHERE SHOUFEIBILI = 100 AND SHIYONGBIAOZHI")).toInt(), 1);
}

TEST_F(Membership, OpenCloseAndReopenKeepTheFirstRegistrationAndEarlierPoints)
{
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("VIP"), QStringLiteral("老客户")));
    const auto opened = RowSnapshot(dm(), row());
    EXPECT_EQ(opened["HUIYUANZHUANGTAI"], QStringLiteral("true"));
    EXPECT_EQ(opened["HUIYUANLEIXINGHAO"], QStringLiteral("VIP"));
    EXPECT_EQ(opened["DENGJIRENSN"], QStringLiteral("3"));
    EXPECT_EQ(opened["DANGQIANJIFEN"], QStringLiteral("0"));
    EXPECT_EQ(opened["SHANGCILEIJIJIFEN"], QStringLiteral("0"));
    EXPECT_EQ(opened["BEIZHUXINXI"], QStringLiteral("老客户"));
    EXPECT_EQ(info(patient).name, QStringLiteral("贵宾"));
    EXPECT_EQ(info(patient).percent, Yuan("85.5"));

    // Opening an open membership changes nothing.
    EXPECT_FALSE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("01"), QStringLiteral("x")));
    // The snapshot takes in all columns, so neither the type 01 nor the remark x of the refused
    // call may have reached the row.
    EXPECT_EQ(RowSnapshot(dm(), row()), opened);

    charge(patient, "2.40", "10.00");
    charge(patient, "0", "30.60");
    ASSERT_TRUE(dm().HuiYuan_ShuaXinJiFen(patient));
    // Both dues of both bills count: 2.40 + 10.00 + 0 + 30.60 = 43.00, which makes 43 points.
    EXPECT_EQ(points(), 43);

    ASSERT_TRUE(dm().HuiYuan_GuanBi(&usd, patient));
    // The snapshot is taken after this second, refused close, so it also shows that the points
    // carried over stay at 43 and are not replaced by the 0 of the closed period.
    EXPECT_FALSE(dm().HuiYuan_GuanBi(&usd, patient));
    const auto closed = RowSnapshot(dm(), row());
    EXPECT_EQ(closed["HUIYUANZHUANGTAI"], QStringLiteral("false"));
    // Closing moves the current points to SHANGCILEIJIJIFEN and sets the current ones to 0.
    EXPECT_EQ(closed["DANGQIANJIFEN"], QStringLiteral("0"));
    EXPECT_EQ(closed["SHANGCILEIJIJIFEN"], QStringLiteral("43"));
    // A closed member pays the list price and collects nothing.
    EXPECT_EQ(info(patient).percent, Money::fromInt(100));
    EXPECT_FALSE(dm().HuiYuan_ShuaXinJiFen(patient));
    EXPECT_EQ(RowSnapshot(dm(), row()), closed);

    // Another user reopens the membership. DENGJIRENSN must still be 3 afterwards; a 4 would mean
    // that the first registration had been overwritten.
    usd.UserSN = 4;
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("01"), QStringLiteral("再次入会")));
    const auto reopened = RowSnapshot(dm(), row());
    EXPECT_EQ(reopened["DENGJISHIJIAN"], opened["DENGJISHIJIAN"]);
    EXPECT_EQ(reopened["DENGJIRENSN"], QStringLiteral("3"));
    EXPECT_EQ(reopened["SHANGCILEIJIJIFEN"], QStringLiteral("43"));
    EXPECT_EQ(reopened["HUIYUANLEIXINGHAO"], QStringLiteral("01"));
    // Not strictly later, because closing and reopening may fall into the same tick of the clock.
    EXPECT_GE(reopened["DANGQIANJIFENKAISHISHIJIAN"], opened["DANGQIANJIFENKAISHISHIJIAN"]);
    // The new period starts at 0: the earlier bills are not counted again.
    ASSERT_TRUE(dm().HuiYuan_ShuaXinJiFen(patient));
    EXPECT_EQ(points(), 0);
}

TEST_F(Membership, PointsAreTheDueOfThePeriodRoundedHalfAwayFromZero)
{
    // payer and own are the two dues of one bill, points their rounded sum: 0.20 + 0.30 = 0.50
    // gives 1, 1.49 gives 1, 2.50 gives 3, 12.40 - 0.90 = 11.50 gives 12 and -0.50 gives -1.
    // Rounding to even would turn 2.50 into 2, and rounding each due by itself would turn 0.20 and
    // 0.30 into 0.
    struct Case {
        const char *payer, *own;
        int points;
    } cases[] = {{"0.20", "0.30", 1}, {"0", "1.49", 1}, {"1.00", "1.50", 3}, {"12.40", "-0.90", 12}, {"0", "-0.50", -1}};
    for (const Case &c : cases) {
        // Each case has a member of its own, since points add up over the period and a shared
        // member would carry the bills of the cases before.
        const int member = int(NewPatient(dm(), QStringLiteral("会员")));
        ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, member, QStringLiteral("01"), QString()));
        // The bill has to come after joining: it is stamped with the current time, and only bills
        // from the start of the period on count.
        charge(member, c.payer, c.own);
        // A bill from before the period began adds nothing.
        charge(member, "100", "100", QStringLiteral("TIMESTAMP '2001-01-01 08:00:00'"));
        ASSERT_TRUE(dm().HuiYuan_ShuaXinJiFen(member));
        EXPECT_EQ(scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(member)).toInt(),
                  c.points)
            << c.payer << " + " << c.own;
    }
}

TEST_F(Membership, TypesAndMembershipsOfNobodyAreRefused)
{
    const QStringList tables{QStringLiteral("G_JCXXB_A3"), QStringLiteral("G_JCXXB_A3C1")};
    // One fingerprint is taken before all the cases and compared after them, so a trace left by
    // any of the failed writes is noticed, also by the one that fails inside the database.
    const auto before = TablesFingerprint(dm(), tables);
    const QString databaseFailed; // the database's own text: a value too long for its column
    struct Case {
        const char *what;
        std::function<bool()> write;
        QString reason;
    } cases[] = {
        {"a member nobody on file", [&] { return dm().HuiYuan_XinDengJiHuoDaKai(&usd, 777777, QStringLiteral("01"), QString()); },
         kMembershipRefused_NoPatient},
        {"a type the clinic does not have",
         [&] { return dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("NONE"), QString()); },
         kMembershipRefused_NoType},
        {"a remark longer than its column",
         [&] { return dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("01"), QString(201, QLatin1Char('x'))); },
         databaseFailed},
        {"changing a patient who is no member",
         [&] { return dm().HuiYuan_XiuGaiXinXi(&usd, patient, QStringLiteral("01"), std::nullopt); },
         kMembershipRefused_NoMembership},
        {"closing a patient who is no member", [&] { return dm().HuiYuan_GuanBi(&usd, patient); },
         kMembershipRefused_NotOpen},
        {"refreshing a patient who is no member", [&] { return dm().HuiYuan_ShuaXinJiFen(patient); },
         kMembershipRefused_NotOpen},
        {"changing a type the clinic does not have",
         [&] { return dm().HuiYuanGuiZe_XiuGai(QStringLiteral("NONE"), true, std::nullopt, std::nullopt); },
         kMembershipRefused_NoType},
        {"a negative percentage",
         [&] { return dm().HuiYuanGuiZe_XiuGai(QStringLiteral("VIP"), std::nullopt, std::nullopt, Yuan("-1")); },
         kMembershipRefused_NegativePercent},
        {"a percentage beyond the amount range",
         [&] {
             // One yuan above the largest amount, so the value itself can still be built while the
             // write has to refuse it.
             return dm().HuiYuanGuiZe_XiuGai(QStringLiteral("VIP"), std::nullopt, std::nullopt,
                                             Money::maxAmount() + Yuan("1"));
         },
         QStringLiteral("金额超出范围")},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.write()) << c.what;
        // Read straight after the write, so that it describes this case and not another call.
        const TDataFailure why = TMyDataModule::LastFailure();
        // A case without a reason has to fail in the database; the others have to be refused by
        // the module's own check, with exactly the reason given.
        EXPECT_EQ(why.Kind, c.reason.isEmpty() ? TDataFailure::TKind::Database : TDataFailure::TKind::Refused) << c.what;
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(why.Reason, c.reason) << c.what;
        }
    }
    EXPECT_EQ(TablesFingerprint(dm(), tables), before);

    // Opening one that is open already changes nothing and says so.
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("01"), QString()));
    const auto open = RowSnapshot(dm(), row());
    // Asks for VIP while the open membership is of type 01. The unchanged row shows that opening
    // does not double as a change of type.
    EXPECT_FALSE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("VIP"), QString()));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kMembershipRefused_AlreadyOpen);
    EXPECT_EQ(RowSnapshot(dm(), row()), open);
}

TEST_F(Membership, ChangingAMemberAndAType)
{
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, patient, QStringLiteral("01"), QStringLiteral("a")));
    EXPECT_FALSE(dm().HuiYuan_XiuGaiXinXi(&usd, patient, QStringLiteral("NONE"), std::nullopt));
    // A missing value means leave as it is. This call sets only the type and the next one only the
    // remark; the row has to hold both afterwards, so the second call may not have cleared VIP.
    // The spaces around the type number are dropped before it is looked up.
    ASSERT_TRUE(dm().HuiYuan_XiuGaiXinXi(&usd, patient, QStringLiteral(" VIP "), std::nullopt));
    ASSERT_TRUE(dm().HuiYuan_XiuGaiXinXi(&usd, patient, std::nullopt, QStringLiteral("  备注  ")));
    const auto r = RowSnapshot(dm(), row());
    EXPECT_EQ(r["HUIYUANLEIXINGHAO"], QStringLiteral("VIP"));
    EXPECT_EQ(r["BEIZHUXINXI"], QStringLiteral("备注"));

    // A type taken out of use still prices its members.
    ASSERT_TRUE(dm().HuiYuanGuiZe_XiuGai(QStringLiteral(" VIP "), false, QStringLiteral(" 金卡 "), Yuan("90.125")));
    // The membership row was not touched since the type was changed, so the new name and the
    // 90.125 percent are taken from the type at the time of reading.
    const Info i = info(patient);
    EXPECT_EQ(i.name, QStringLiteral("金卡"));
    EXPECT_EQ(i.code, QStringLiteral("VIP"));
    EXPECT_EQ(i.percent, Yuan("90.125"));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT SHIYONGBIAOZHI FROM G_JCXXB_A3C1 WHERE HUIYUANLEIXINGHAO = 'VIP'")).toBool());
}

// Needs no database: the price is list times percent divided by 100, rounded to three decimals
// with halves away from zero. For 12.34 at 85.5 percent that is 10.5507, so 10.551. A percentage
// of 0 gives a price of 0, and a negative list price keeps its sign.
TEST(MemberPrice, ListPriceTimesPercentToThreeDecimals)
{
    struct Case {
        const char *list, *percent, *price;
    } cases[] = {
        {"12.34", "85.5", "10.551"},   // 10.5507
        {"0.01", "50", "0.005"},
        {"0.001", "50", "0.001"},      // 0.0005 rounds away from zero
        {"19.99", "100", "19.99"},
        {"7.777", "0", "0"},
        {"3.333", "33.333", "1.111"},  // 1.11098889
        {"-10.00", "85.5", "-8.55"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MemberUnitPrice(Yuan(c.list), Yuan(c.percent)), Yuan(c.price)) << c.list << " x " << c.percent;
}

} // namespace
