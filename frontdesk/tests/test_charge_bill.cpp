// The charging desk's bill without a window: the running total, the payer
// split, the price actions and the item entry.
#include "UChargeBill.h"
#include "UMainDataModule_Catalogue.h"

#include <gtest/gtest.h>

namespace {

// Checks TChargeBill through the TBillAnswer each action returns and the rows it leaves behind,
// with prices written as decimal text. M turns such text into Money; text that does not parse is
// reported as a test failure and counts as zero, so the test can run on. The fixture gives each
// test an empty bill and one source of line numbers, which extra bills made inside a test share.
// Most tests fill the bill through the catalogue entry, and some load it from an order or a scan
// list instead.
Money M(const char *text)
{
    const std::optional<Money> m = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

// Name, unit and class end in a blank on purpose: a row's class is later expected as 西药 without
// it, so the bill has to trim what it takes over. The price passed in is the list price that
// percentages and restores go back to.
TOrderCatalogueItem catalogueItem(qint64 mlsn, const char *listPrice, const QString &lb = QStringLiteral("西药"))
{
    TOrderCatalogueItem i;
    i.MLSN = mlsn;
    i.MC = QStringLiteral("品目%1 ").arg(mlsn);
    i.GG = QStringLiteral("10片");
    i.DW = QStringLiteral("盒 ");
    i.LB_3MDLB = lb + QLatin1Char(' ');
    i.DJ_SJ = M(listPrice);
    i.DJ_JJ = M("1");
    return i;
}

class ChargeBillTest : public ::testing::Test
{
protected:
    // ids counts on from here, so lines get 100, 101, 102 and so on, and two bills in one test do
    // not share a number.
    qint64 nextId = 100;
    TChargeBill::TLineIdSource ids = [this] { return nextId++; };
    TChargeBill bill;

    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the line missing.
    void add(qint64 mlsn, const char *price, int quantity = 1, Money special = kNoSpecialPrice)
    {
        ASSERT_EQ(bill.AddItem(catalogueItem(mlsn, price), quantity, special, ids), TBillAnswer::Done);
    }
    // Lists the charged unit prices in row order with three fixed decimals, so 15 reads 15.000 and
    // a wrong third decimal shows.
    QStringList prices() const
    {
        QStringList out;
        for (const TChargeBillRow &r : bill.Rows())
            out << FormatMoney(r.DJ_K2, QStringLiteral("#0.000"));
        return out;
    }
};

} // namespace

TEST_F(ChargeBillTest, TotalBringsTheRunningSumToTheCentAfterEveryLine)
{
    struct Case {
        QVector<QPair<const char *, int>> lines; // unit price, quantity
        const char *total;
    };
    const Case cases[] = {
        {{{"0.004", 1}, {"0.004", 1}, {"0.004", 1}}, "0.00"}, // each 0.004 dropped
        {{{"0.005", 1}, {"0.005", 1}}, "0.02"},               // half up per line
        {{{"12.346", 3}}, "37.04"},
        {{{"0.1", 1}, {"0.2", 1}}, "0.30"},
        {{}, "0.00"},
    };
    for (const Case &c : cases) {
        TChargeBill b;
        // Each line needs its own item number, because adding the same item again would replace
        // the earlier line.
        qint64 mlsn = 1;
        for (const auto &[price, quantity] : c.lines)
            ASSERT_EQ(b.AddItem(catalogueItem(mlsn++, price), quantity, kNoSpecialPrice, ids), TBillAnswer::Done);
        EXPECT_EQ(FormatMoney(b.Total()), QString::fromLatin1(c.total));
    }
}

// The typed due is the payer's own share and the outside payer gets the rest: 100.00 with 12 typed
// leaves 88.00 outside. Without an outside payer the typed figure is ignored and the whole total
// is the payer's.
TEST_F(ChargeBillTest, TypedDueSplitsTheTotalInWholeCents)
{
    struct Case {
        const char *total;
        const char *due;
        bool outsidePayer;
        bool accepted;
        const char *outside;
        const char *paid;
    };
    const Case cases[] = {
        {"100.00", "30", true, true, "70.00", "30.00"},
        {"100.00", "12", true, true, "88.00", "12.00"},
        {"100.00", "120", true, false, "", ""},     // above the total: glows
        {"100.00", "abc", true, false, "", ""},     // no number
        {"100.00", "1.2.3", true, false, "", ""},   // two points
        {"100.00", "", true, true, "100.00", "0.00"}, // empty reads 0
        {"0.30", "0.30", true, true, "0.00", "0.30"},
        {"100.00", "30", false, true, "0.00", "100.00"}, // no outside payer: the total is due
    };
    for (const Case &c : cases) {
        const auto split = TChargeBill::SplitForDue(QString::fromLatin1(c.total), QString::fromLatin1(c.due),
                                                    c.outsidePayer);
        // The expected shares of a refused case are empty strings, so the loop moves on before
        // comparing them.
        ASSERT_EQ(split.has_value(), c.accepted) << c.total << " / " << c.due;
        if (!split)
            continue;
        EXPECT_EQ(split->outsideDue, QString::fromLatin1(c.outside)) << c.due;
        EXPECT_EQ(split->personalPaid, QString::fromLatin1(c.paid)) << c.due;
    }
}

TEST_F(ChargeBillTest, AddingAnItemTwiceReplacesItsLineUnderANewId)
{
    add(7, "10", 2);
    add(8, "5", 1);
    // Read before the item is added again, because that call drops the row holding this number.
    const qint64 firstId = bill.Rows()[0].MINGXIJILUSN;
    // The new quantity replaces the old one, 3 and not 2 + 3, and the line moves to the end of the
    // bill. At the special price it comes to 3 x 8.5 = 25.5.
    add(7, "10", 3, M("8.5"));
    ASSERT_EQ(bill.Rows().size(), 2);
    const TChargeBillRow &r = bill.Rows().last();
    EXPECT_EQ(r.MLSN, 7);
    EXPECT_EQ(r.SL, 3);
    EXPECT_NE(r.MINGXIJILUSN, firstId);
    EXPECT_TRUE(r.SHIFOUTEJIA) << "the special price is looked up again";
    EXPECT_EQ(r.XJ_K2(), M("25.5"));
    EXPECT_EQ(r.LB_3MDLB, QStringLiteral("西药"));
    // Lines entered from the catalogue carry -1 in both fields; lines loaded from an order take
    // the doctor number from the order.
    EXPECT_EQ(r.YISHENGSN, -1);
    EXPECT_EQ(r.YIZHUJILUSN, -1);
    EXPECT_EQ(bill.AddItem(catalogueItem(9, "1"), 0, kNoSpecialPrice, ids), TBillAnswer::NotPositive);
    EXPECT_EQ(bill.AddItem(catalogueItem(9, "1"), -2, kNoSpecialPrice, ids), TBillAnswer::NotPositive);
    EXPECT_EQ(bill.Rows().size(), 2);
}

// A special price of zero is a real price and differs from kNoSpecialPrice. Code that tested for
// "above zero" would charge 12 here instead of 0.
TEST_F(ChargeBillTest, SpecialPriceOfZeroIsInForceTypedScannedAndFromAnOrder)
{
    struct Case {
        Money special;
        bool flagged;
        const char *price;
    };
    const Case cases[] = {{kNoSpecialPrice, false, "12.000"}, {Money(), true, "0.000"}, {M("5.5"), true, "5.500"}};
    for (const Case &c : cases) {
        TChargeBill typed;
        ASSERT_EQ(typed.AddItem(catalogueItem(1, "12"), 2, c.special, ids), TBillAnswer::Done);
        EXPECT_EQ(typed.Rows()[0].SHIFOUTEJIA, c.flagged);
        EXPECT_EQ(FormatMoney(typed.Rows()[0].DJ_K2, QStringLiteral("#0.000")), QString::fromLatin1(c.price));

        // Scanned: the list comes back as the bill, flag and price kept.
        TChargeBill scanned;
        ASSERT_EQ(scanned.ReplaceFromScan(typed.ScanList(), ids), TBillAnswer::Done);
        EXPECT_EQ(scanned.Rows()[0].SHIFOUTEJIA, c.flagged);
        EXPECT_EQ(scanned.Rows()[0].DJ_K2, typed.Rows()[0].DJ_K2);

        // From an order: the order's price stays, the flag follows the same rule.
        TOrderBill order;
        order.YIZHUJILUSN = 55;
        order.YISHENGSN = 3;
        order.KESHISN = 4;
        ChargeBillLine l;
        l.MLSN = 1;
        l.SL = 2;
        l.DJ_K1 = M("12");
        l.DJ_K2 = c.flagged ? c.special : M("12");
        order.Lines = {l};
        TChargeBill fromOrder;
        // The callback only decides the flag, while the price is the one on the order line. No
        // fixed amount is set on that line, so its amount is quantity times price, as on the typed
        // bill.
        fromOrder.LoadOrder(order, [&](qint64) { return c.special; }, ids);
        EXPECT_EQ(fromOrder.Rows()[0].SHIFOUTEJIA, c.flagged);
        EXPECT_EQ(fromOrder.Rows()[0].XJ_K2(), typed.Rows()[0].XJ_K2());
        EXPECT_TRUE(fromOrder.IsOrderBill());
        EXPECT_EQ(fromOrder.Rows()[0].YISHENGSN, 3);
    }
}

// Percentages start from the list price, not the current one: after 50 percent, 100 percent brings
// back 10.010. The line amount uses the rounded price, so 3.333 at 50 percent is 1.667 and three
// of them make 5.001, not 4.9995.
TEST_F(ChargeBillTest, PercentagesLeaveSpecialLinesAndRoundToThreeDecimals)
{
    add(1, "10.01");
    add(2, "3.333", 3);
    add(3, "20", 1, M("15"));
    ASSERT_EQ(bill.ApplyPercentToAll(50), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"5.005", "1.667", "15.000"}));
    EXPECT_EQ(bill.Rows()[1].XJ_K2(), M("5.001"));
    ASSERT_EQ(bill.ApplyPercentToAll(100), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"10.010", "3.333", "15.000"}));

    // A single special line answers SpecialPrice, whereas the whole-bill action skips it and still
    // answers Done. An index past the last row answers Nothing.
    EXPECT_EQ(bill.ApplyPercent(2, 50), TBillAnswer::SpecialPrice);
    EXPECT_EQ(bill.ApplyPercent(0, 85), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"8.509", "3.333", "15.000"}));
    EXPECT_EQ(bill.ApplyPercent(9, 85), TBillAnswer::Nothing);

    // The ratio also starts from the list price: 10.01 x 0.9 = 9.009, although the line stood at
    // 8.509 just before.
    ASSERT_EQ(bill.ApplyMemberRatio(M("90")), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"9.009", "3.000", "15.000"}));
    ASSERT_EQ(bill.RestoreAllListPrices(), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"10.010", "3.333", "15.000"}));
}

TEST_F(ChargeBillTest, EnteredPriceIsRoundedAndMustBeAboveZero)
{
    add(1, "20", 2);
    add(2, "8", 1, M("6"));
    EXPECT_EQ(bill.SetPrice(0, M("12.3456")), TBillAnswer::Done);
    EXPECT_EQ(prices().first(), QStringLiteral("12.346"));
    EXPECT_EQ(bill.Rows()[0].XJ_K2(), M("24.692"));
    EXPECT_EQ(bill.SetPrice(0, Money()), TBillAnswer::NotPositive);
    EXPECT_EQ(bill.SetPrice(0, M("-1")), TBillAnswer::NotPositive);
    EXPECT_EQ(bill.SetPrice(1, M("1")), TBillAnswer::SpecialPrice);
    EXPECT_EQ(bill.RestoreListPrice(1), TBillAnswer::SpecialPrice);
    EXPECT_EQ(bill.RestoreListPrice(0), TBillAnswer::Done);
    EXPECT_EQ(prices(), (QStringList{"20.000", "6.000"}));
}

TEST_F(ChargeBillTest, WholeBillAmountIsSharedByListPrices)
{
    struct Case {
        QVector<const char *> list;    // ordinary lines, quantity 1
        QVector<const char *> special; // special-price lines at their price, quantity 1
        const char *amount;
        TBillAnswer answer;
        QStringList prices;
    };
    const Case cases[] = {
        {{"60", "40"}, {}, "90", TBillAnswer::Done, {"54.000", "36.000"}},
        {{"60", "40"}, {"10"}, "10", TBillAnswer::Done, {"0.000", "0.000", "10.000"}},     // T = St
        {{"60", "40"}, {"10"}, "9.99", TBillAnswer::BelowSpecialAmount, {"60.000", "40.000", "10.000"}},
        {{"60"}, {}, "0", TBillAnswer::NotPositive, {"60.000"}},
        {{}, {"10"}, "12", TBillAnswer::NothingToShare, {"10.000"}},                  // only special lines
        {{}, {"10"}, "10", TBillAnswer::Done, {"10.000"}},
        {{"0", "0"}, {"5"}, "8", TBillAnswer::NothingToShare, {"0.000", "0.000", "5.000"}}, // So = 0, T > St
        {{"10", "10", "10"}, {}, "10", TBillAnswer::Done, {"3.333", "3.333", "3.333"}},
    };
    for (const Case &c : cases) {
        bill = TChargeBill();
        qint64 mlsn = 1;
        for (const char *p : c.list)
            add(mlsn++, p);
        // The list price of 99 differs from the special price, so a share that wrongly counted it
        // would show in the result.
        for (const char *p : c.special)
            add(mlsn++, "99", 1, M(p));
        EXPECT_EQ(bill.SetWholeBillAmount(M(c.amount)), c.answer) << c.amount;
        EXPECT_EQ(prices(), c.prices) << c.amount;
    }
}

TEST_F(ChargeBillTest, SavedBillRefusesEveryChange)
{
    add(1, "10", 2);
    const QStringList before = prices();
    // Setting a document number is what marks the bill as saved; the calls below are otherwise
    // valid ones.
    bill.m_CurrentShouFeiDanJuHao = 12;
    EXPECT_EQ(bill.AddItem(catalogueItem(2, "1"), 1, kNoSpecialPrice, ids), TBillAnswer::Saved);
    EXPECT_EQ(bill.RemoveLine(0), TBillAnswer::Saved);
    // SetQuantity answers Nothing here, not Saved, the same answer it gives for a line from an
    // order.
    EXPECT_EQ(bill.SetQuantity(0, 5), TBillAnswer::Nothing);
    EXPECT_EQ(bill.ApplyPercent(0, 50), TBillAnswer::Saved);
    EXPECT_EQ(bill.ApplyPercentToAll(50), TBillAnswer::Saved);
    EXPECT_EQ(bill.SetPrice(0, M("1")), TBillAnswer::Saved);
    EXPECT_EQ(bill.SetWholeBillAmount(M("1")), TBillAnswer::Saved);
    EXPECT_EQ(bill.RestoreListPrice(0), TBillAnswer::Saved);
    EXPECT_EQ(bill.RestoreAllListPrices(), TBillAnswer::Saved);
    EXPECT_EQ(bill.ApplyMemberRatio(M("90")), TBillAnswer::Saved);
    EXPECT_EQ(bill.ReplaceFromScan({}, ids), TBillAnswer::Saved);
    EXPECT_EQ(prices(), before);
    EXPECT_EQ(bill.Rows()[0].SL, 2);
}

TEST_F(ChargeBillTest, OrderLinesKeepTheirExactAmountsAndCannotBeRemovedOrRequantified)
{
    TOrderBill order;
    order.YIZHUJILUSN = 9;
    ChargeBillLine l;
    l.MLSN = 4;
    l.SL = 3;
    // 3 x 3.3333 is 9.9999, so the order also brings its own amount of 10, which the bill keeps as
    // long as the price is untouched.
    l.DJ_K1 = M("3.3333");
    l.DJ_K2 = M("3.3333");
    l.JE_K1 = M("10");
    l.JE_K2 = M("10");
    order.Lines = {l};
    bill.LoadOrder(order, [](qint64) { return kNoSpecialPrice; }, ids);
    EXPECT_EQ(bill.Total(), M("10"));
    EXPECT_EQ(bill.RemoveLine(0), TBillAnswer::Nothing);
    EXPECT_EQ(bill.SetQuantity(0, 1), TBillAnswer::Nothing);
    // A price changed at the desk prices the line anew.
    EXPECT_EQ(bill.ApplyPercent(0, 50), TBillAnswer::Done);
    // The new price is 3.3333 x 0.5 rounded to 1.667, and 3 x 1.667 = 5.001. The order's fixed
    // amount no longer fits, so the posting line must carry none.
    EXPECT_EQ(bill.Rows()[0].XJ_K2(), M("5.001"));
    EXPECT_EQ(bill.PostingLines()[0].YPSFJY, false);
    EXPECT_FALSE(bill.PostingLines()[0].JE_K2.has_value());
}

// Empty text counts as zero, but text that is only partly a number is refused as a whole: 12a does
// not read as 12, and a comma is no decimal point.
TEST_F(ChargeBillTest, AmountEditsReadOnlyAmounts)
{
    EXPECT_EQ(TChargeBill::AmountOf(QString()), Money());
    EXPECT_EQ(TChargeBill::AmountOf(QStringLiteral("12.5")), M("12.5"));
    for (const char *bad : {"12a", "1.2.3", "abc", "1,5"})
        EXPECT_FALSE(TChargeBill::AmountOf(QString::fromLatin1(bad)).has_value()) << bad;
}
