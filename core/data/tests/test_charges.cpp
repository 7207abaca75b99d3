// Charge documents: the money of a bill, writing and revoking documents with
// everything the charge caused, and the arrears of the patient's own share.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "StockFixture.h"
#include "UChargeDocumentData.h"
#include "UGloResourceString.h"
#include "UPrepaymentData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

namespace {

// Tests how a bill is split between an outside payer and the patient, how it is stored, how the
// patient's arrears are repaid or written off, and how revoking gives back what the charge took.
// The first group checks the arithmetic alone, on lines built by a small helper. The next fixture
// builds document headers and lines and writes them straight to the database. The last one derives
// from it and runs a whole desk sequence in one write transaction, so a failure at a late step
// must undo the earlier ones. Refused writes are mostly checked by comparing table fingerprints
// taken before and after.
_TShouFeiDanJuMingXiTempRec priced(int id, int quantity, const char *listPrice, const char *price)
{
    _TShouFeiDanJuMingXiTempRec l;
    l.MINGXIJILUSN = id;
    l.SL = quantity;
    l.DJ_K1 = Yuan(listPrice);
    l.DJ_K2 = Yuan(price);
    return l;
}

// With no payer's due the whole bill falls to the patient, so both his list share and his real
// share are 0.30 and the payer's list share is zero. Binary floating point would give
// 0.30000000000000004 for 0.20 + 0.10, which is why the comparison is exact.
TEST(ChargeMoney, TenthsAddUpExactly)
{
    TShouFeiDanMingXiDic lines;
    lines.insert(1, priced(1, 1, "0.20", "0.20"));
    lines.insert(2, priced(2, 1, "0.10", "0.10"));
    const auto a = ChargeAmounts(lines, Money());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K2, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A1K1, Money());
}

// Three pieces at 0.01 list and 0.02 real make 0.03 and 0.06. The payer takes half of the 0.06, so
// the list total is split in halves too: one share is rounded and the other is what remains.
TEST(ChargeMoney, TheListTotalSplitsWithoutLosingACent)
{
    // 0.03 split evenly: each half rounded alone would make 0.04.
    TShouFeiDanMingXiDic lines;
    lines.insert(1, priced(1, 3, "0.01", "0.02"));
    const auto a = ChargeAmounts(lines, Yuan("0.03"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A1K2 + a->XJ_A2K2, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.02")); // 0.015 away from zero
    EXPECT_EQ(a->XJ_A1K1, Yuan("0.01"));
    // The payer's due must lie between zero and the bill's total. Against a total of 0.06, both
    // 0.07 and -0.01 give no result at all rather than a clamped one.
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("0.07")).has_value());
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("-0.01")).has_value());
}

} // namespace

namespace {

// The tables whose fingerprints show that a refused write left nothing behind. Stock and order
// tables are not among them; ChargePosting adds those in everyTable. A table that charging starts
// to write to belongs here too, or the comparisons will miss it.
const QStringList kChargeTables{QStringLiteral("G_AE23_A1"),    QStringLiteral("G_AE23_A2"),
                                QStringLiteral("G_AE23_A1T2"),  QStringLiteral("G_AE23_A2T2"),
                                QStringLiteral("G_AE23_GR_HX"), QStringLiteral("G_AE23_GR_HK"),
                                QStringLiteral("G_AE22_A1"),    QStringLiteral("G_AE22_A2"),
                                QStringLiteral("G_AE22_A3"),    QStringLiteral("G_JCXXB_A3")};

class ChargeDocuments : public StockTest
{
protected:
    // The cashier's number 4 turns up again as the text "4" in the checks on stored documents,
    // repayments and write-offs, so it can't be changed here alone.
    void SetUp() override
    {
        StockTest::SetUp();
        cashier.UserSN = 4;
        patient = int(NewPatient(dm(), QStringLiteral("黄敏")));
    }
    // Numbers come from the database's own sequence, so documents made in one test, or on two
    // workstations at once, don't collide.
    int nextDocument() { return int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"))); }
    int nextLine() { return int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"))); }
    _TShouFeiDanJuMingXiTempRec line(int document, const char *listPrice, const char *price, int quantity)
    {
        _TShouFeiDanJuMingXiTempRec l;
        l.SHOUFEIDANJUHAO = document;
        l.MINGXIJILUSN = nextLine();
        l.MLSN = 900 + l.MINGXIJILUSN % 7;
        l.MC = QStringLiteral("诊查费");
        l.GG = QStringLiteral("次");
        l.DW = QStringLiteral("次");
        l.SL = quantity;
        l.DJ_K1 = Yuan(listPrice);
        l.DJ_K2 = Yuan(price);
        l.YBLB = QStringLiteral("甲类");
        return l;
    }
    // A bill made up by the charging desk's rules: the payer's due as given,
    // the rest the patient's, of which he pays `paid` now.
    _TShouFeiDanJuTempRec header(int document, const TShouFeiDanMingXiDic &lines, Money payerDue, Money paid)
    {
        _TShouFeiDanJuTempRec d;
        d.SHOUFEIDANJUHAO = document;
        // Stands in for a batch number drawn just before the document number. The storing test
        // expects exactly n - 1; post() replaces it with a number it has really drawn.
        d.SHOUFEIDANPICIHAO = document - 1;
        d.SHOUFEIYUANSN = cashier.UserSN;
        d.BINGRENSN = patient;
        d.XM = QStringLiteral("黄敏");
        d.XB = QStringLiteral("女");
        // The payer's kind follows from the amount: a zero due means there is no outside payer. A
        // header with a payer's due but the other kind would contradict itself.
        d.FUKUAN_A1 = payerDue.isZero() ? _dbFieldValue_FuKuan_A1_WuDiSanFang : _dbFieldValue_FuKuan_A1_ZhiGongYiBao;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_XianJin;
        const auto a = ChargeAmounts(lines, payerDue);
        // A fatal ASSERT can't be used in a function that returns a value, so the failure is
        // recorded here and the check below keeps the empty result from being read.
        EXPECT_TRUE(a.has_value());
        if (a) {
            d.XJ_A1K1 = a->XJ_A1K1;
            d.XJ_A1K2 = a->XJ_A1K2;
            d.XJ_A2K1 = a->XJ_A2K1;
            d.XJ_A2K2 = a->XJ_A2K2;
        }
        // What is paid now is not part of the split and is not checked here. That lets a test hand
        // the writer a payment below, equal to or above the patient's due.
        d.XJ_A2K3 = paid;
        d.YISHENGSN = 12;
        d.KESHISN = 3;
        // Right for bills whose lines have no stock behind them. post() overrides this field, the
        // payment kind, the charging kind, the batch number and the payer after calling header().
        d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        d.MENZHENZHENDUAN = QStringLiteral("上呼吸道感染");
        d.ICDBIANMA = QStringLiteral("J06.9");
        return d;
    }
    // The bill of the arrears cases: 100.00, the outside payer 60.00, the
    // patient 40.00 of which he pays 30.00 now.
    int hundredBill()
    {
        const int n = nextDocument();
        TShouFeiDanMingXiDic lines;
        const auto l = line(n, "50.00", "50.00", 2);
        lines.insert(l.MINGXIJILUSN, l);
        // The number is returned even if the write fails; the failure is then recorded here and
        // the caller's own checks on the row fail after it.
        EXPECT_TRUE(dm().ShouFeiDan_XieShouFeiDan(header(n, lines, Yuan("60"), Yuan("30")), lines, 0, 0, 0));
        return n;
    }
    // The column name is put into the SQL text as it is, since a name can't be a bound value. Pass
    // literals of G_AE23_A1 columns.
    Money column(int document, const char *name)
    {
        return Money::fromVariant(scalar(QStringLiteral("SELECT %1 FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %2")
                                             .arg(QLatin1String(name))
                                             .arg(document)));
    }
    // Computed from the stored row and not from what the test passed in: the patient's due less
    // what he has paid less what was written off. After a repayment of 4.00 on the hundred bill
    // that is 40 - 34 - 0 = 6.00.
    Money arrears(int document)
    {
        return ChargeArrears(column(document, "XJ_A2K2"), column(document, "XJ_A2K3"), column(document, "XJ_A2K4"));
    }
    // When the account can't be read the test is marked as failed and zero is returned, so a zero
    // from here counts as a real balance only if that check passed.
    Money balance(int who)
    {
        const auto a = dm().ReadPrepaymentAccount(who);
        EXPECT_TRUE(a.has_value());
        return a ? a->Balance() : Money();
    }
    TmyUserSecurityData cashier;
    int patient = -1;
};

TEST_F(ChargeDocuments, ADocumentIsStoredAsTheDeskMadeIt)
{
    const int n = nextDocument();
    TShouFeiDanMingXiDic lines;
    // The due is 2 x 10.00 plus 3 x 3.333 = 9.999, rounded per line to 10.00, so 30.00. The list
    // total is 25.00 + 10.00 = 35.00. With 5.00 from the payer and 20.00 paid, 5.00 of the
    // patient's 25.00 stays open.
    for (const auto &l : {line(n, "12.50", "10.00", 2), line(n, "3.333", "3.333", 3)})
        lines.insert(l.MINGXIJILUSN, l);
    const _TShouFeiDanJuTempRec d = header(n, lines, Yuan("5.00"), Yuan("20.00"));
    ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(d, lines, 0, 0, 0));

    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(row["SHOUFEIDANPICIHAO"], QString::number(n - 1));
    EXPECT_EQ(row["SHOUFEIYUANSN"], QStringLiteral("4"));
    EXPECT_EQ(row["FUKUAN_A1"], QStringLiteral("城镇职工基本医疗保险"));
    EXPECT_EQ(row["MENZHENZHENDUAN"], QStringLiteral("上呼吸道感染"));
    // header() sets neither of these two, yet the stored row must have both.
    EXPECT_NE(row["R_GUID"], QStringLiteral("<null>"));
    EXPECT_NE(row["SHOUFEISHIJIAN"], QStringLiteral("<null>"));
    EXPECT_EQ(column(n, "XJ_A1K2") + column(n, "XJ_A2K2"), Yuan("30.00")); // 20.00 + 10.00 (9.999)
    EXPECT_EQ(column(n, "XJ_A1K1") + column(n, "XJ_A2K1"), Yuan("35.00")); // 25.00 + 10.00
    EXPECT_EQ(column(n, "XJ_A2K3"), Yuan("20"));
    // At writing, the first payment and the running payment are equal. Repayments later raise
    // XJ_A2K3 and leave XJ_A2K3_INIT as it was, so the sum taken at the desk stays known.
    EXPECT_EQ(column(n, "XJ_A2K3_INIT"), Yuan("20"));
    EXPECT_EQ(column(n, "XJ_A2K4"), Money());
    EXPECT_EQ(column(n, "XJ_A1K4"), Money());
    EXPECT_EQ(arrears(n), Yuan("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = %1").arg(n)).toInt(), 2);
    // Unit prices keep their third decimal; only the line's amount is rounded to cents. The last
    // key is the second line, because its number was drawn later.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT DJ_K2 FROM G_AE23_A2 WHERE MINGXIJILUSN = %1")
                                            .arg(lines.keys().last()))),
              Yuan("3.333"));

    // A header without lines, for a walk-in who is not on file.
    const int bare = nextDocument();
    // Splitting no lines with a zero due is valid. The 8.00 is then set by hand, so this also
    // shows that a document without lines may carry an amount of its own.
    _TShouFeiDanJuTempRec h = header(bare, {}, Money(), Money());
    // -1 means nobody on file and is accepted, whereas a number that looks real but matches no
    // patient is refused in the next test.
    h.BINGRENSN = -1;
    h.XJ_A2K2 = h.XJ_A2K1 = Yuan("8.00");
    h.XJ_A2K3 = Yuan("8.00");
    ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(h, {}, 0, 0, 0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = %1").arg(bare)).toInt(), 0);
}

// Each case takes a good document, spoils one thing in a copy and expects a refusal with its own
// reason. Only the wrongness under test may differ from the good document, or another check could
// answer first.
TEST_F(ChargeDocuments, DocumentsThatDoNotAddUpOrLinkToNothingAreRefused)
{
    const int n = nextDocument();
    TShouFeiDanMingXiDic lines;
    const auto l = line(n, "10.00", "10.00", 1);
    lines.insert(l.MINGXIJILUSN, l);
    const _TShouFeiDanJuTempRec good = header(n, lines, Money(), Yuan("10"));

    // One cent above the largest amount a document may hold. Money itself can still represent it,
    // so the refusal has to come from the writer's range check.
    const Money beyond = Money::maxAmount() + Yuan("0.01");
    const QString databaseText; // the database's own reason: a text longer than its column
    // The three trailing numbers are the links to a stock-out, an order and a prepayment
    // deduction, in that order. Zero means no link, so a case that leaves them out tests the
    // document alone.
    struct Case {
        const char *what;
        std::function<void(_TShouFeiDanJuTempRec &, TShouFeiDanMingXiDic &)> spoil;
        QString reason;
        qint64 stockOut = 0, order = 0, deduction = 0;
    } cases[] = {
        {"no document number", [](auto &d, auto &) { d.SHOUFEIDANJUHAO = -1; }, kChargeRefused_DocumentNumber},
        {"dues that do not make up the lines", [](auto &d, auto &) { d.XJ_A2K2 = Yuan("9.99"); },
         kChargeRefused_DocumentMoney},
        {"paid more than due", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("10.01"); }, kChargeRefused_DocumentMoney},
        {"a negative payment", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("-1"); }, kChargeRefused_DocumentMoney},
        {"a part of a cent", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("9.999"); }, kChargeRefused_DocumentMoney},
        {"a due beyond the amount range", [&](auto &d, auto &) { d.XJ_A1K2 = beyond; }, QStringLiteral("金额超出范围")},
        {"a price beyond the amount range",
         [&](auto &, auto &m) { m.begin()->second.DJ_K1 = beyond; }, QStringLiteral("金额超出范围")},
        {"lines beyond what money carries",
         [](auto &, auto &m) {
             // Both prices are exactly at the limit and so pass the check on a single price. It is
             // the product with a quantity of 1,000,000 that goes out of range.
             m.begin()->second.SL = 1000000;
             m.begin()->second.DJ_K2 = m.begin()->second.DJ_K1 = Money::maxAmount();
         },
         QStringLiteral("金额超出范围")},
        {"a line of another document", [](auto &, auto &m) { m.begin()->second.SHOUFEIDANJUHAO += 1; },
         kChargeRefused_LineNumbers},
        {"a payer the clinic does not know", [](auto &d, auto &) { d.BINGRENSN = 313131; }, kChargeRefused_NoPayer},
        {"a name longer than its column", [](auto &d, auto &) { d.XM = QString(51, QLatin1Char('x')); }, databaseText},
        {"a payment text longer than its column", [](auto &d, auto &) { d.FUKUAN_A2 = QString(21, QLatin1Char('x')); },
         databaseText},
        {"a prepayment deduction that does not exist", [](auto &, auto &) {}, kChargeRefused_DeductionLink, 0, 0,
         987654},
        {"a stock-out that does not exist", [](auto &, auto &) {}, kChargeRefused_StockOutLink, 987654},
        {"an order that does not exist", [](auto &, auto &) {}, kChargeRefused_OrderLink, 0, 987654},
    };
    // Taken once before the loop and compared once after it, so a row left behind by any of the
    // cases makes the final comparison fail.
    const auto before = TablesFingerprint(dm(), kChargeTables);
    for (const Case &c : cases) {
        _TShouFeiDanJuTempRec d = good;
        TShouFeiDanMingXiDic m = lines;
        c.spoil(d, m);
        EXPECT_FALSE(dm().ShouFeiDan_XieShouFeiDan(d, m, c.stockOut, c.order, c.deduction)) << c.what;
        // A refused write must also close its transaction. One left open would turn the next write
        // into a nested part of it, and that write would not be committed on its own.
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
        const TDataFailure why = TMyDataModule::LastFailure();
        // A case without a reason text is one that the writer's own checks let through and the
        // database turned down. Its wording is the database's, so only the kind of failure is
        // compared.
        EXPECT_EQ(why.Kind, c.reason.isEmpty() ? TDataFailure::TKind::Database : TDataFailure::TKind::Refused) << c.what;
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(why.Reason, c.reason) << c.what;
        }
    }
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);
    // The unspoiled document goes through with the same number. That shows the refusals came from
    // the spoiled values and that none of the attempts had used the number up.
    EXPECT_TRUE(dm().ShouFeiDan_XieShouFeiDan(good, lines, 0, 0, 0));
    // The same number twice is one document.
    EXPECT_FALSE(dm().ShouFeiDan_XieShouFeiDan(good, lines, 0, 0, 0));
}

// A bill goes through a repayment, refusals and a write-off. The caller passes the arrears it
// believes to be open, and the write goes ahead only if the stored row still agrees, which keeps
// two desks from settling the same debt.
TEST_F(ChargeDocuments, ArrearsAreRepaidAndWrittenOffOnlyAsTheyStand)
{
    const int n = hundredBill();
    EXPECT_EQ(column(n, "XJ_A1K2"), Yuan("60"));
    EXPECT_EQ(column(n, "XJ_A2K2"), Yuan("40"));
    EXPECT_EQ(arrears(n), Yuan("10"));

    // 10.00 is what the caller saw as open and 4.00 is what is paid, so the paid total goes from
    // 30.00 to 34.00 and 6.00 stays open.
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("4"),
                                                    _dbFieldValue_FuKuan_A2_WeiXin));
    EXPECT_EQ(column(n, "XJ_A2K3"), Yuan("34"));
    EXPECT_EQ(column(n, "XJ_A2K3_INIT"), Yuan("30"));
    const auto repayment = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(Money::fromVariant(repayment["A2K3"]), Yuan("4"));
    EXPECT_EQ(repayment["FUKUAN_A2"], QStringLiteral("微信"));
    EXPECT_EQ(repayment["CAOZUOYUANSN"], QStringLiteral("4"));

    // The caller's figure is no longer the open arrears (6.00).
    const auto afterRepayment = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("4"),
                                                     _dbFieldValue_FuKuan_A2_WeiXin));
    struct Refused {
        const char *what;
        // Here the open figure is the true 6.00 in every case, so it is the amount alone that gets
        // the repayment refused. 6.01 shows that one cent too much is enough.
        const char *open, *amount;
    } refusedRepayments[] = {{"nothing", "6", "0"}, {"a negative amount", "6", "-1"}, {"more than is open", "6", "6.01"}};
    for (const Refused &r : refusedRepayments)
        EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan(r.open), Yuan(r.amount),
                                                         _dbFieldValue_FuKuan_A2_XianJin))
            << r.what;
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, 55555, Yuan("6"), Yuan("1"),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    // A write-off has to name the whole open amount: with 6.00 open, a cent less is refused as
    // well as a cent more. Writing off a part is not possible.
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("5.99")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.01")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Money()));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, 55555, Yuan("6")));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), afterRepayment);

    // Each refusal says why.
    struct Reason {
        // The calls are kept as functions so that each runs right before its reason is read;
        // LastFailure() tells of the latest failure, not of a chosen one.
        const char *what;
        std::function<bool()> write;
        QString reason;
    } reasons[] = {
        {"a repayment of nothing",
         [&] { return dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("6"), Money(), _dbFieldValue_FuKuan_A2_XianJin); },
         kChargeRefused_RepaymentAmount},
        {"a repayment on arrears that changed",
         [&] { return dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("4"), _dbFieldValue_FuKuan_A2_XianJin); },
         kChargeRefused_RepaymentArrears},
        {"a write-off of nothing", [&] { return dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Money()); },
         kChargeRefused_WriteOffAmount},
        {"a write-off of less than is open", [&] { return dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("5.99")); },
         kChargeRefused_WriteOffArrears},
        {"a write-off beyond the amount range",
         [&] { return dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Money::maxAmount() + Yuan("1")); },
         QStringLiteral("金额超出范围")},
        {"revoking a document that does not exist",
         [&] { return dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, 55555, QString()); }, kChargeRefused_NoDocument},
    };
    for (const Reason &r : reasons) {
        EXPECT_FALSE(r.write()) << r.what;
        EXPECT_EQ(TMyDataModule::LastFailure().Reason, r.reason) << r.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), afterRepayment);

    // Closes the bill: 40.00 due - 34.00 paid - 6.00 written off = 0. The log row keeps the amount
    // and who did it.
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.00")));
    EXPECT_EQ(column(n, "XJ_A2K4"), Yuan("6"));
    EXPECT_EQ(arrears(n), Money());
    const auto writeOff = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_GR_HX WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(Money::fromVariant(writeOff["A2K4"]), Yuan("6"));
    EXPECT_EQ(writeOff["CAOZUOYUANSN"], QStringLiteral("4"));

    // Nothing is open any more.
    const auto settled = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.00")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("6"), Yuan("1"),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    // The caller's figure of zero is now correct, but a repayment of nothing is still refused, so
    // no empty row gets into the repayment log.
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Money(), Money(),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), settled);
}

// Paying arrears from the prepayment account touches the account, the bill and the repayment log.
// Each failure below strikes at a different point, and after each one all tables must be as
// before.
TEST_F(ChargeDocuments, RepaymentFromPrepaymentIsOneTransactionWithItsDeduction)
{
    const int n = hundredBill();
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(patient, 4));
    // 5.00 on the account against 10.00 open: the arrears would allow a repayment of 6.00, so it
    // is the balance that refuses it.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 4, Yuan("5"), _dbFieldValue_FuKuan_A2_XianJin, QString()));

    // Short of money: nothing at all is written, and the account says why.
    auto before = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("6"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kPrepaymentRefused_BalanceShort);
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);

    // The deduction succeeds but the arrears guard fails: the account is as it was.
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("9"), Yuan("3"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);

    // A write error after the deduction (here: the repayment log refuses
    // rows) leaves the account as it was too.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    // The trigger makes an insert into the repayment log fail inside the database, which no check
    // in the program can foresee. It has to be dropped again before the repayment that is meant to
    // succeed.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_HK FOR G_AE23_GR_HK BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_TEST_REFUSED; END"));
    before = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("3"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);
    exec(QStringLiteral("DROP TRIGGER T_TEST_REFUSE_HK"));

    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("3"),
                                                    _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(balance(patient), Yuan("2"));
    EXPECT_EQ(arrears(n), Yuan("7"));
    // No condition is needed: the failed attempts were rolled back, so the log and the deductions
    // hold a single row each.
    const qint64 repaymentId = scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_AE23_GR_HK")).toLongLong();
    const auto deduction = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE22_A3"));
    EXPECT_EQ(deduction["KOUFEIFANGSHI"], QStringLiteral("欠费回款抵扣"));
    EXPECT_EQ(deduction["KOUFEIBEIZHU"], QString()) << "an empty remark, not NULL";
    // The deduction points to the repayment's log row and not to the bill. For a deduction made
    // while charging, the same column holds the document number, so whoever looks up the link must
    // know which kind of deduction it is.
    EXPECT_EQ(deduction["GUANLIANDANJUHAO"], QString::number(repaymentId));
    EXPECT_EQ(Money::fromVariant(deduction["JINE_K2"]), Yuan("3"));
}

// Two desks change one member's documents, in an order forced by two promises. Whatever the
// outcome, his points must equal the rounded sum of the documents then stored.
TEST_F(ChargeDocuments, AMembersPointsNeverMissAChargeOrRevocationMadeOnAnotherDeskAtTheSameTime)
{
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&cashier, patient, QStringLiteral("01"), QString()));
    // Every document of the member, everything that counts for his points.
    auto documentsDue = [&] {
        return Money::fromVariant(scalar(QStringLiteral("SELECT COALESCE(SUM(XJ_A1K2 + XJ_A2K2), 0) FROM G_AE23_A1 "
                                                        "WHERE BINGRENSN = %1").arg(patient)));
    };
    auto points = [&] {
        return scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(patient)).toInt();
    };
    struct Bill {
        _TShouFeiDanJuTempRec header;
        TShouFeiDanMingXiDic lines;
    };
    // Draws numbers and builds the bill but writes nothing, so that both threads have their
    // documents ready and do nothing but the write under test.
    auto bill = [&](const char *price) {
        Bill b;
        const int n = nextDocument();
        const auto l = line(n, price, price, 1);
        b.lines.insert(l.MINGXIJILUSN, l);
        b.header = header(n, b.lines, Money(), Yuan(price));
        return b;
    };
    // A document worth 7.00 that the second case can revoke. If both charges of the first case
    // succeed the total is 127.00; a successful revocation together with the other desk's next
    // 20.00 then makes it 140.00.
    const Bill earlier = bill("7.00");
    ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(earlier.header, earlier.lines, 0, 0, 0));

    // This desk's transaction has begun when the other desk charges the same
    // member and commits; then this desk charges him, or revokes his earlier
    // document. Failing is allowed (the cashier tries again); leaving his
    // points without one of the two is not.
    struct Case {
        const char *what;
        bool revoke;
    } cases[] = {{"a charge", false}, {"a revocation", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Bill there = bill("20.00");
        const Bill here = bill("100.00");
        // One signal says that this desk's transaction is open, the other that the other desk is
        // done. Without them the two writes could simply run one after the other and the overlap
        // would go untested.
        std::promise<void> begun, charged;
        std::future<void> begunSignal = begun.get_future(), chargedSignal = charged.get_future();
        bool otherOk = false, thisOk = false;
        RunOnTwoWorkstations(
            dm(),
            [&](TMyDataModule &other) {
                begunSignal.wait();
                otherOk = other.ShouFeiDan_XieShouFeiDan(there.header, there.lines, 0, 0, 0);
                // Set whether or not the charge went through, so this desk isn't left waiting; the
                // result itself is checked after both have finished.
                charged.set_value();
            },
            [&] {
                thisOk = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
                    // The signal is given before this desk has written anything, so it holds no
                    // changed row the other desk would need. The body must run once only: setting
                    // a promise a second time throws.
                    begun.set_value();
                    chargedSignal.wait();
                    const bool done = c.revoke
                        ? dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, earlier.header.SHOUFEIDANJUHAO, QString())
                        : dm().ShouFeiDan_XieShouFeiDan(here.header, here.lines, 0, 0, 0);
                    if (!done)
                        throw EGuardFailed();
                });
            });
        ASSERT_TRUE(otherOk);
        const Money due = documentsDue();
        // The sum is rounded to whole yuan, and dividing the raw value by the scale turns it into
        // points. A total worked out from what this desk saw when its transaction began would lack
        // the other desk's 20.00.
        EXPECT_EQ(points(), int(due.roundedTo(0).raw() / Money::kScale))
            << "this desk " << (thisOk ? "succeeded" : "failed") << "; the documents are due " << due.toDouble();
        EXPECT_EQ(dm().TransactionDepth(), 0);
    }
}

// Many bills are written while the test keeps its own totals, and at the end the stored headers,
// lines and points are all checked against them. A rounding difference of one cent in a single
// bill is enough to fail.
TEST_F(ChargeDocuments, AThousandRandomBillsAddUpToTheCent)
{
    // Members of three types; bills of one to six lines at list or member
    // prices, some split with an outside payer, some paid only in part.
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('A', '银卡', TRUE, 95.000)"));
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('B', '金卡', TRUE, 87.500)"));
    const QStringList types{QStringLiteral("01"), QStringLiteral("A"), QStringLiteral("B")};
    QVector<int> payers;
    for (int i = 0; i < 6; ++i) {
        payers << int(NewPatient(dm(), QStringLiteral("会员%1").arg(i)));
        // The first three patients become members, one of each type; the other three stay without
        // a card, so bills without points are in the mix.
        if (i < 3) {
            ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&cashier, payers.last(), types[i], QString()));
        }
    }
    // The fixed seed makes the same bills on every run with the same standard library, so a
    // failure can be repeated. The bill's index is printed when a write is refused.
    std::mt19937 random(20240506);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QMap<int, Money> duePerPayer;
    Money allDue, allList;
    for (int bill = 0; bill < 1000; ++bill) {
        // header() takes the payer from the fixture's field, so it has to be set before the bill
        // is built.
        patient = payers[pick(0, payers.size() - 1)];
        QString name, code;
        Money percent;
        dm().HuiYuan_HuoQuGeRenXinXi(patient, name, code, percent);
        const int n = nextDocument();
        TShouFeiDanMingXiDic lines;
        for (int k = pick(1, 6); k > 0; --k) {
            _TShouFeiDanJuMingXiTempRec l = line(n, "0", "0", pick(1, 30));
            // A raw unit is a ten-thousandth, so the factor of 10 gives prices in thousandths: 1
            // becomes 0.001. The third decimal is what makes line amounts need rounding.
            l.DJ_K1 = Money::fromRaw(int64_t(pick(1, 99999)) * 10); // up to 99.999
            l.DJ_K2 = MemberUnitPrice(l.DJ_K1, percent);
            lines.insert(l.MINGXIJILUSN, l);
        }
        // Split once without a payer just to learn the total, because the payer's share drawn next
        // may not exceed it.
        const Money due = ChargeAmounts(lines, Money())->DUE_TOTAL;
        // About one bill in three has no payer. Otherwise a percentage of the due is cut down to
        // whole cents: 12.34 is 1234 cents, 33 % of that is 407.22, so 4.07. Cutting instead of
        // rounding keeps the share within the total.
        const Money payerDue = pick(0, 2) == 0 ? Money() : Money::fromRaw(due.raw() / 100 * pick(0, 100) / 100 * 100);
        const auto a = ChargeAmounts(lines, payerDue);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->XJ_A1K2 + a->XJ_A2K2, a->DUE_TOTAL);
        EXPECT_EQ(a->XJ_A1K1 + a->XJ_A2K1, a->LIST_TOTAL);
        // The patient pays 80 to 100 % of his share, again cut to whole cents, since the writer
        // refuses a part of a cent.
        const Money paid = Money::fromRaw(a->XJ_A2K2.raw() / 100 * pick(80, 100) / 100 * 100);
        ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(header(n, lines, payerDue, paid), lines, 0, 0, 0)) << bill;
        duePerPayer[patient] += a->DUE_TOTAL;
        allDue += a->DUE_TOTAL;
        allList += a->LIST_TOTAL;
    }
    // What the database holds adds up to what the desk computed, to the cent.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT SUM(XJ_A1K2 + XJ_A2K2) FROM G_AE23_A1"))), allDue);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT SUM(XJ_A1K1 + XJ_A2K1) FROM G_AE23_A1"))), allList);
    // Recomputes each header from its stored lines. The cast to two decimals is inside the sum, so
    // each line is rounded before adding, as the desk does; rounding the sum afterwards could
    // differ by cents.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A1 H WHERE H.XJ_A1K2 + H.XJ_A2K2 <> (SELECT "
                                    "SUM(CAST(L.SL * L.DJ_K2 AS NUMERIC(18,2))) FROM G_AE23_A2 L WHERE "
                                    "L.SHOUFEIDANJUHAO = H.SHOUFEIDANJUHAO)")).toInt(),
              0);
    // Every member's points are his dues since he joined, rounded once.
    for (int i = 0; i < 3; ++i) {
        // Points follow the running total and not the single bill: two bills of 0.40 make 0.80 and
        // so one point, while each rounded alone would give none. A member who drew no bill gets
        // the map's default of zero.
        const Money due = duePerPayer.value(payers[i]);
        const int expected = int(due.roundedTo(0).raw() / Money::kScale);
        EXPECT_EQ(scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(payers[i])).toInt(),
                  expected);
    }
}

} // namespace

namespace {

// The charging desk's sequence, driven by the tests inside one write
// transaction: prepayment deduction, order flag, stock-out by batches,
// numbers, document (with the member's points).
class ChargePosting : public ChargeDocuments
{
protected:
    // Gives the patient a card at 90 % and 500.00 on his account, then one drug, one herb and one
    // service. The prices with three decimals and the 90 % make member prices that need rounding.
    void SetUp() override
    {
        ChargeDocuments::SetUp();
        exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                            "SHOUFEIBILI) VALUES ('VIP', '贵宾', TRUE, 90.000)"));
        ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&cashier, patient, QStringLiteral("VIP"), QString()));
        ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(patient, cashier.UserSN));
        ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, cashier.UserSN, Yuan("500"),
                                                         _dbFieldValue_FuKuan_A2_XianJin, QString()));
        drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, Yuan("8.20"), Yuan("12.35"));
        // Two batches of one drug, five and ten pieces, 15 together. The ten expires first, so a
        // bill for up to ten pieces leaves the five untouched.
        std::tie(drugFive, drugTen) = fiveAndTen(drug);
        herb = newItem(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, Yuan("0.05"), Yuan("0.083"));
        herbBatch = batch(herb, 200);
        // Has no batch, and its class is not one that stocked() knows, so it is charged without
        // anything leaving stock.
        service = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao, Money(), Yuan("15"));
    }

    // Registers an order for the fixture's patient that is not yet charged. Its own number is what
    // a bill refers to; it is not tied to the items that bill lists.
    qint64 newOrder()
    {
        const qint64 order = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&cashier, order, 12, patient, QDateTime::currentDateTime(),
                                                      QStringLiteral("口服"), QStringLiteral("感冒"), QString(),
                                                      _dbFieldValue_YiZhuYongYaoLeiXing_PuTong, false, {}));
        return order;
    }

    struct Bill {
        QVector<std::pair<qint64, int>> items; // item, quantity
        bool fromPrepayment = true;
        qint64 order = 0;
        Money payerDue;
        std::optional<Money> paidNow; // default: the patient's whole due
        int payer = -1;               // default: the fixture's patient
    };

    // Decides by the item's class whether a line takes goods out of stock. A stocked class left
    // out here would be charged while its quantity stays as it was.
    bool stocked(qint64 mlsn)
    {
        const QString c = itemText(mlsn, "LB_3MDLB");
        return c == _dbFieldValue_3MDLB_XiYao || c == _dbFieldValue_3MDLB_CaoYao || c == _dbFieldValue_3MDLB_ChengYao
            || c == _dbFieldValue_3MDLB_WeiCai;
    }

    // Posts the bill as the charging desk does: the document number, or -1
    // when any step failed (and then nothing of it is stored).
    int post(const Bill &bill)
    {
        // The payer's number is resolved once here and used for the price, the account, the
        // stock-out and the document, so that all of them concern the same person.
        const int payer = bill.payer > 0 ? bill.payer : patient;
        QString typeName, typeCode;
        Money percent;
        dm().HuiYuan_HuoQuGeRenXinXi(payer, typeName, typeCode, percent);
        int document = -1;
        // Every step joins this one transaction. A step that reports failure is turned into
        // EGuardFailed, which undoes the steps before it, for instance a deduction already made
        // when the stock turns out to be short.
        const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
            // Prices first: list price and member price per line.
            TShouFeiDanMingXiDic lines;
            TWuPinChuKuDict stock;
            for (const auto &[mlsn, quantity] : bill.items) {
                _TShouFeiDanJuMingXiTempRec l;
                // The line number is drawn early because the stock request below is stored under
                // the same key, which ties each stock-out to its charge line.
                l.MINGXIJILUSN = nextLine();
                l.MLSN = int(mlsn);
                l.MC = itemText(mlsn, "MC");
                l.GG = itemText(mlsn, "GG");
                l.DW = itemText(mlsn, "DW");
                l.SL = quantity;
                l.DJ_K1 = Money::fromVariant(item(mlsn, "DJ_SJ"));
                l.DJ_K2 = MemberUnitPrice(l.DJ_K1, percent);
                l.YBLB = itemText(mlsn, "YBLB");
                lines.insert(l.MINGXIJILUSN, l);
                if (stocked(mlsn))
                    stock.insert(l.MINGXIJILUSN, request(mlsn, quantity));
            }
            // There is no result when the payer's due is negative or above the total; stopping
            // here also keeps the empty value from being read below.
            const auto amounts = ChargeAmounts(lines, bill.payerDue);
            if (!amounts)
                throw EGuardFailed();
            const Money paid = bill.paidNow.value_or(amounts->XJ_A2K2);
            qint64 deduction = 0;
            if (bill.fromPrepayment) {
                // The money is taken before the document exists, so the deduction can't name it
                // yet. Its number is passed on to the document's writer, after which the deduction
                // holds the document number. A number below 1 means it was refused.
                deduction = dm().YuFuKuanZhangHu_KouYuFuFei(payer, cashier.UserSN, paid,
                                                            _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei,
                                                            QString(), false);
                if (deduction < 1)
                    throw EGuardFailed();
            }
            // Marking succeeds for an order that is not yet charged, so a second bill for the same
            // order stops here, before any stock is taken.
            if (bill.order > 0 && !dm().MarkOrderForCharge(bill.order))
                throw EGuardFailed();
            qint64 stockOut = 0;
            if (!stock.isEmpty()) {
                if (!dm().WuPinChuKu_DengJi(&cashier, stock, false,
                                            bill.order > 0 ? _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia
                                                           : _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia,
                                            false, true, qint64(payer), QStringLiteral("黄敏"),
                                            _dbFieldValue_SEX_Female, qint64(cashier.UserSN),
                                            QDateTime::currentDateTime(), true))
                    throw EGuardFailed();
                // The call writes the stock-out's number back into the requests. Reading it from
                // the first entry is enough, as the whole bill goes out under one stock-out
                // document.
                stockOut = stock.begin()->second.FH_ChuKuDanJuHao;
            }
            const int batchNumber = nextDocument();
            const int number = nextDocument();
            TShouFeiDanMingXiDic numbered;
            // The lines were built before the document had a number. They are copied with the
            // number filled in, since the writer refuses a line that carries another document's
            // number.
            for (auto entry : lines) {
                entry.second.SHOUFEIDANJUHAO = number;
                numbered.insert(entry.first, entry.second);
            }
            _TShouFeiDanJuTempRec d = header(number, numbered, bill.payerDue, paid);
            d.SHOUFEIDANPICIHAO = batchNumber;
            d.BINGRENSN = payer;
            d.FUKUAN_A2 = bill.fromPrepayment ? _dbFieldValue_FuKuan_A2_YuFuFeiDiKou : _dbFieldValue_FuKuan_A2_XianJin;
            d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_ChuKu;
            d.SHOUFEIFANGSHI = bill.order > 0 ? _dbFieldValue_ShouFeiFangShi_YiZhuShouFei
                                              : _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
            if (!dm().ShouFeiDan_XieShouFeiDan(d, numbered, stockOut, bill.order, deduction))
                throw EGuardFailed();
            // Set after the last step, but the caller still gets -1 if the operation as a whole
            // fails, because the result is chosen by its return value.
            document = number;
        });
        return ok ? document : -1;
    }

    // What a charge changes and its revocation must give back.
    QStringList restorable()
    {
        QStringList rows;
        for (const char *sql : {
                 "SELECT MINGXIJILUSN, SHENGYUSHULIANG FROM G_KC_R2 ORDER BY 1",
                 "SELECT MLSN, KCSL FROM G_3MMX ORDER BY 1",
                 "SELECT COUNT(*), 0 FROM G_KC_C1",
                 "SELECT COUNT(*), 0 FROM G_KC_C2",
                 "SELECT YIZHUJILUSN, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO FROM G_YIZHU_A1 ORDER BY 1",
                 "SELECT BINGRENSN, XJ_K1, XJ_K2 FROM G_AE22_A1 ORDER BY 1",
                 "SELECT MINGXIJILUHAO, JINE_K2 FROM G_AE22_A3 ORDER BY 1",
                 "SELECT AAC001, DANGQIANJIFEN FROM G_JCXXB_A3 ORDER BY 1",
             }) {
            QSqlQuery q = SqlKit(dm()).OpenQuery(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << QString::fromLatin1(sql).section(QLatin1Char(' '), -3, -3) + QLatin1Char(':')
                        + cells.join(QLatin1Char('|'));
            }
            q.finish();
        }
        return rows;
    }
    // All that posting may touch, for the cases where nothing at all may change. It compares whole
    // tables and is therefore stricter than restorable().
    const QStringList everyTable = kChargeTables
        + QStringList{QStringLiteral("G_KC_R2"), QStringLiteral("G_KC_C1"), QStringLiteral("G_KC_C2"),
                      QStringLiteral("G_3MMX"), QStringLiteral("G_YIZHU_A1")};

    qint64 drug = -1, drugFive = -1, drugTen = -1, herb = -1, herbBatch = -1, service = -1;
};

// Follows one bill with drug, herb, service and order through posting, then revokes it and
// compares the state with the one before. The revoked document must survive in the history tables.
TEST_F(ChargePosting, AFullBillAndItsRevocation)
{
    const qint64 order = newOrder();
    // Taken after the order is made, so revoking has to return the order to uncharged and not
    // remove it.
    const QStringList before = restorable();
    Bill bill;
    bill.items = {{drug, 12}, {herb, 30}, {service, 1}};
    bill.order = order;
    const int n = post(bill);
    ASSERT_GT(n, 0);

    // 12 x 12.35 at 90 % (11.115) = 133.38; 30 x 0.083 at 90 % (0.075) = 2.25 (2.247); 13.50.
    EXPECT_EQ(column(n, "XJ_A2K2"), Yuan("149.13"));
    EXPECT_EQ(column(n, "XJ_A2K1"), Yuan("165.69")); // 148.20 + 2.49 + 15.00
    // 500.00 - 149.13. The deduction is the patient's member-price due, not the list total of
    // 165.69.
    EXPECT_EQ(balance(patient), Yuan("350.87"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(patient)).toInt(), 149);
    // Earliest expiry first: the ten, then two of the five.
    EXPECT_EQ(remainder(drugTen), 0);
    EXPECT_EQ(remainder(drugFive), 3);
    EXPECT_EQ(remainder(herbBatch), 170);
    EXPECT_EQ(kcsl(drug), 3);
    EXPECT_EQ(count(QStringLiteral("G_KC_C1"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(n)), 1);
    const auto orderRow = RowSnapshot(dm(), QStringLiteral("SELECT SHOUFEIBIAOZHI, SHOUFEIDANJUHAO FROM G_YIZHU_A1 "
                                                           "WHERE YIZHUJILUSN = %1").arg(order));
    EXPECT_EQ(orderRow["SHOUFEIBIAOZHI"], QStringLiteral("true"));
    EXPECT_EQ(orderRow["SHOUFEIDANJUHAO"], QString::number(n));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GUANLIANDANJUHAO FROM G_AE22_A3")).toInt(), n);
    // Header and lines are kept now because revoking removes both from their tables, and the
    // history is compared with these copies.
    const auto header = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    const QStringList lines = TableFingerprint(dm(), QStringLiteral("G_AE23_A2"));

    TmyUserSecurityData revoker;
    // A different user from the cashier, so the history row shows that it records who revoked and
    // not who charged.
    revoker.UserSN = 9;
    ASSERT_TRUE(dm().ShouFeiDan_CheXiaoShouFeiDan(&revoker, n, QStringLiteral("  开错药  ")));
    EXPECT_EQ(restorable(), before);
    EXPECT_EQ(count(QStringLiteral("G_AE23_A1")), 0);
    EXPECT_EQ(count(QStringLiteral("G_AE23_A2")), 0);

    auto history = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_A1T2 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    // Each take() removes the column it checks. What is left must then equal the original row,
    // apart from the modification time, which may have moved on.
    EXPECT_EQ(history.take(QStringLiteral("CHEXIAOZHESN")), QStringLiteral("9"));
    EXPECT_EQ(history.take(QStringLiteral("CHEXIAOBEIZHUXINXI")), QStringLiteral("开错药"));
    EXPECT_NE(history.take(QStringLiteral("CHEXIAOSHIJIAN")), QStringLiteral("<null>"));
    EXPECT_GE(history.take(QStringLiteral("R_LASTMODIFYTIME")), header.value(QStringLiteral("R_LASTMODIFYTIME")));
    auto original = header;
    original.remove(QStringLiteral("R_LASTMODIFYTIME"));
    EXPECT_EQ(history, original); // R_GUID and every amount as they were
    EXPECT_EQ(TableFingerprint(dm(), QStringLiteral("G_AE23_A2T2")), lines);

    // Revoking twice: nothing is opened, nothing changes.
    const auto revoked = TablesFingerprint(dm(), everyTable);
    EXPECT_FALSE(dm().ShouFeiDan_CheXiaoShouFeiDan(&revoker, n, QStringLiteral("again")));
    EXPECT_EQ(TablesFingerprint(dm(), everyTable), revoked);
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

// Each bill fails at another step of post(), after different amounts of work have been done. The
// comparison covers stock, orders and accounts as well as the charge tables.
TEST_F(ChargePosting, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    const qint64 charged = newOrder();
    Bill first;
    first.items = {{service, 1}};
    first.order = charged;
    ASSERT_GT(post(first), 0);
    const int withoutAccount = int(NewPatient(dm(), QStringLiteral("无账户")));
    const int poor = int(NewPatient(dm(), QStringLiteral("余额少")));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(poor, 4));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(poor, 4, Yuan("10"), _dbFieldValue_FuKuan_A2_XianJin, QString()));
    const qint64 open = newOrder();

    struct Case {
        const char *what;
        Bill bill;
        bool injectWriteError = false;
    };
    Bill shortage, chargedAgain, noAccount, tooLittle, writeError;
    // The five of the herb are there, but 16 of the drug are asked for and 15 exist. What was
    // already taken for the bill, the prepayment included, must come back.
    shortage.items = {{herb, 5}, {drug, 16}};
    chargedAgain.items = {{drug, 1}};
    chargedAgain.order = charged;
    noAccount.items = {{drug, 1}};
    noAccount.payer = withoutAccount;
    // One piece costs 12.35 and the account holds 10.00, so the account exists and is merely
    // short.
    tooLittle.items = {{drug, 1}};
    tooLittle.payer = poor;
    // The deduction, the order mark and the stock-out all succeed before the document's lines are
    // refused, which makes this the case with the most to undo.
    writeError.items = {{drug, 2}, {herb, 10}, {service, 1}};
    writeError.order = open;
    const Case cases[] = {
        {"a shortage", shortage},
        {"an order already charged", chargedAgain},
        {"a payer without a prepayment account", noAccount},
        {"a prepayment balance too small", tooLittle},
        {"a write error in the document's lines", writeError, true},
    };
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    for (const Case &c : cases) {
        // The trigger is not dropped afterwards, so this case has to stay last. Any case behind it
        // would fail on the trigger and not for its own reason.
        if (c.injectWriteError)
            exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_LINE FOR G_AE23_A2 BEFORE INSERT AS BEGIN "
                                "EXCEPTION E_TEST_REFUSED; END"));
        const auto before = TablesFingerprint(dm(), everyTable);
        EXPECT_EQ(post(c.bill), -1) << c.what;
        EXPECT_EQ(TablesFingerprint(dm(), everyTable), before) << c.what;
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
    }
}

// Three deductions hang on one bill: one from the desk and two from later repayments. Revoking
// must find all three, through the document and through its repayment rows, and leave other
// deductions alone.
TEST_F(ChargePosting, RevokingGivesBackThePrepaymentOfTheChargeAndOfItsRepayments)
{
    // 3 x 11.115 = 33.35: the outside payer 10.00, the patient 23.35, of
    // which he pays 10.00 from his account at the desk.
    Bill bill;
    bill.items = {{drug, 3}};
    bill.payerDue = Yuan("10");
    bill.paidNow = Yuan("10");
    const QStringList before = restorable();
    const int n = post(bill);
    ASSERT_GT(n, 0);
    EXPECT_EQ(arrears(n), Yuan("13.35"));
    // Each call names the arrears left by the one before: 13.35 - 5.00 = 8.35, then 8.35 - 3.00 =
    // 5.35, which is written off.
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("13.35"), Yuan("5"),
                                                    _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("8.35"), Yuan("3"),
                                                    _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("5.35")));
    EXPECT_EQ(count(QStringLiteral("G_AE22_A3")), 3);
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 2);

    // A manual deduction of the same account is none of the document's business.
    const qint64 manual = dm().YuFuKuanZhangHu_KouYuFuFei(patient, 4, Yuan("1"),
                                                          _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan,
                                                          QString(), false);
    ASSERT_GT(manual, 0);
    ASSERT_TRUE(dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, n, QString()));
    EXPECT_EQ(count(QStringLiteral("G_AE22_A3")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MINGXIJILUHAO FROM G_AE22_A3")).toLongLong(), manual);
    EXPECT_EQ(balance(patient), Yuan("499")); // 500 less the manual 1.00
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HK")), 0);
    EXPECT_EQ(count(QStringLiteral("G_AE23_GR_HX")), 0);
    // The manual 1.00 is taken back by its own route first; otherwise the balance would stand at
    // 499.00 and the comparison with the start would fail.
    ASSERT_TRUE(dm().YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(&cashier, manual, true));
    EXPECT_EQ(restorable(), before);
    // The history keeps the last amounts paid and written off.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT XJ_A2K3 FROM G_AE23_A1T2"))), Yuan("18"));
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT XJ_A2K3_INIT FROM G_AE23_A1T2"))), Yuan("10"));
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT XJ_A2K4 FROM G_AE23_A1T2"))), Yuan("5.35"));
}

// Twelve pieces came from two batches: ten from one and two from the other. If one batch can't
// take its share back, the other must not get its share either, and the document stays charged.
TEST_F(ChargePosting, ARevocationThatCannotGiveTheStockBackChangesNothing)
{
    Bill bill;
    bill.items = {{drug, 12}, {service, 1}};
    const int n = post(bill);
    ASSERT_GT(n, 0);
    // The batch the stock came from is gone: its quantity cannot go back.
    exec(QStringLiteral("DELETE FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(drugTen));
    const auto before = TablesFingerprint(dm(), everyTable);
    EXPECT_FALSE(dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, n, QStringLiteral("x")));
    EXPECT_EQ(TablesFingerprint(dm(), everyTable), before);

    // A remark longer than its column is refused the same way.
    Bill herbs;
    herbs.items = {{herb, 7}};
    const int m = post(herbs);
    ASSERT_GT(m, 0);
    const auto second = TablesFingerprint(dm(), everyTable);
    EXPECT_FALSE(dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, m, QString(201, QLatin1Char('x'))));
    EXPECT_EQ(TablesFingerprint(dm(), everyTable), second);
    // At exactly 200 characters the same revocation goes through, so it was the length of the
    // remark and nothing else that stopped it.
    EXPECT_TRUE(dm().ShouFeiDan_CheXiaoShouFeiDan(&cashier, m, QString(200, QLatin1Char('x'))));
}

// Both stations try the same step at once and exactly one may win. The counters are atomic because
// the two attempts run in parallel.
TEST_F(ChargePosting, TwoWorkstationsChargingOneOrderOrRevokingOneDocument)
{
    const qint64 order = newOrder();
    std::atomic<int> taken{0};
    auto take = [&](TMyDataModule &station) {
        if (station.MarkOrderForCharge(order))
            ++taken;
    };
    RunOnTwoWorkstations(dm(), take, [&] { take(dm()); });
    EXPECT_EQ(taken.load(), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SHOUFEIBIAOZHI FROM G_YIZHU_A1 WHERE YIZHUJILUSN = %1").arg(order)).toBool());

    // Names no order, so the one marked above doesn't get in its way. The four pieces come from
    // the batch of ten.
    Bill bill;
    bill.items = {{drug, 4}};
    const int n = post(bill);
    ASSERT_GT(n, 0);
    std::atomic<int> revoked{0};
    auto revoke = [&](TMyDataModule &station) {
        if (station.ShouFeiDan_CheXiaoShouFeiDan(&cashier, n, QStringLiteral("同时撤销")))
            ++revoked;
    };
    RunOnTwoWorkstations(dm(), revoke, [&] { revoke(dm()); });
    EXPECT_EQ(revoked.load(), 1);
    // Ten and not 14: the four pieces went back once. The same holds for the total of 15, the
    // account and the single history row.
    EXPECT_EQ(remainder(drugTen), 10);
    EXPECT_EQ(kcsl(drug), 15);
    EXPECT_EQ(balance(patient), Yuan("500"));
    EXPECT_EQ(count(QStringLiteral("G_AE23_A1T2")), 1);
}

} // namespace
