// The charge posting: a bill checked and stored in one transaction with its
// prepayment deduction, order flag and stock-out; every failure leaves the
// clinic as it was; an order's charge lines and their money.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "StockFixture.h"
#include "UChargePosting.h"
#include "UGloResourceString.h"
#include "UOneClickChargeData.h"
#include "UPrepaymentData.h"
#include "USqlKit.h"
#include "DataLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <random>

namespace {

// Builds a bill line by hand, without the database. JE_K1 and JE_K2 stay unset, so a line's amount
// comes from quantity times price, with the list price in DJ_K1 and the charged price in DJ_K2.
// Tests that need an exact amount set the two fields themselves.
ChargeBillLine priced(int quantity, const char *listPrice, const char *price)
{
    ChargeBillLine l;
    l.MLSN = 900;
    l.MC = QStringLiteral("诊查费");
    l.SL = quantity;
    l.DJ_K1 = Yuan(listPrice);
    l.DJ_K2 = Yuan(price);
    l.LB_3MDLB = _dbFieldValue_3MDLB_ZhenLiao;
    return l;
}

// Fills in only what the check weighs: the lines, the two shares of the total and the payment.
// Payer, doctor and way of payment keep their defaults, so such a request serves Check but is not
// a bill to post.
ChargeRequest bill(QVector<ChargeBillLine> lines, const char *outside, const char *personal, const char *paid)
{
    ChargeRequest r;
    r.lines = std::move(lines);
    r.outsideDue = Yuan(outside);
    r.personalDue = Yuan(personal);
    r.personalPaid = Yuan(paid);
    return r;
}

TEST(ChargeCheck, BillsAreRefusedInTheDesksOrderBeforeAnythingIsWritten)
{
    // Two at 5.00 charge 10.00, so the shares in the cases below must add up to 10.00. Each case
    // breaks one rule and keeps the others where it can: -0.01 with 10.01 still adds up to 10.00,
    // so only the sign of the outside due is wrong.
    const QVector<ChargeBillLine> ten{priced(2, "6.00", "5.00")};
    struct Case {
        const char *what;
        ChargeRequest request;
        ChargeRefusal refusal;
        QString reason;
    } cases[] = {
        {"no line", bill({}, "0", "0", "0"), ChargeRefusal::NoLines, _ucsvHuaJiaShouFei_CunPan_WuXiangMu},
        {"a quantity of 0", bill({priced(0, "1", "1")}, "0", "0", "0"), ChargeRefusal::NegativeLine,
         _ucsvHuaJiaShouFei_CunPan_JinEError_XiangMuFuShu},
        {"a negative price", bill({priced(1, "1", "-1")}, "0", "-1", "0"), ChargeRefusal::NegativeLine,
         _ucsvHuaJiaShouFei_CunPan_JinEError_XiangMuFuShu},
        {"only items priced 0", bill({priced(3, "2", "0")}, "0", "0", "0"), ChargeRefusal::ZeroTotal,
         _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE},
        {"less than half a cent", bill({priced(1, "0.004", "0.004")}, "0", "0", "0"), ChargeRefusal::ZeroTotal,
         _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE},
        {"a negative outside due", bill(ten, "-0.01", "10.01", "0"), ChargeRefusal::OutsideDue,
         _ucsvHuaJiaShouFei_CunPan_JinEError_SanFangYingFu},
        {"a negative personal due", bill(ten, "11", "-1", "0"), ChargeRefusal::PersonalDue,
         _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenYingFu},
        {"a negative payment", bill(ten, "0", "10", "-0.01"), ChargeRefusal::PersonalPaid,
         _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu},
        {"paid above the due", bill(ten, "4", "6", "6.01"), ChargeRefusal::PersonalPaid,
         _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu},
        {"shares a cent short", bill(ten, "1", "8.99", "0"), ChargeRefusal::SharesDoNotAddUp,
         _ucsvHuaJiaShouFei_CunPan_JinEError_ZongJinEBuDeng},
        {"an outside due above the total", bill(ten, "10.01", "0", "0"), ChargeRefusal::SharesDoNotAddUp,
         _ucsvHuaJiaShouFei_CunPan_JinEError_ZongJinEBuDeng},
    };
    // Some cases break two rules at once, and the expected refusal fixes which one is reported. A
    // quantity of 0 also makes the total 0 but counts as a bad line, and the price of -1 comes
    // with a personal due of -1 yet is refused for the line. Line checks therefore come before the
    // total, and the total before the shares.
    for (const Case &c : cases) {
        const ChargeCheck check = ChargePosting::Check(c.request);
        EXPECT_EQ(check.refusal, c.refusal) << c.what;
        EXPECT_EQ(check.reason, c.reason) << c.what;
    }

    // Nothing paid, or all of it: both are a bill.
    for (const char *paid : {"0", "10"})
        EXPECT_TRUE(ChargePosting::Check(bill(ten, "0", "10", paid)).Accepted()) << paid;
    // Arrears are the personal due less what was paid, here 10.00 - 0.00. An unpaid bill is
    // accepted and its debt recorded, not refused.
    EXPECT_EQ(ChargePosting::Check(bill(ten, "0", "10", "0")).figures.Arrears(), Yuan("10"));

    // 70.00 outside and 30.00 personal of 100.00 at a list total of 120.00.
    const ChargeCheck split = ChargePosting::Check(bill({priced(4, "30", "25")}, "70", "30", "30"));
    ASSERT_TRUE(split.Accepted());
    // The outside share is 70 of 100, so its part of the list total is 120.00 x 0.70 = 84.00 and
    // the personal part is the remaining 36.00. The K2 figures are the dues as they were given.
    EXPECT_EQ(split.figures.XJ_A1K1, Yuan("84"));
    EXPECT_EQ(split.figures.XJ_A2K1, Yuan("36"));
    EXPECT_EQ(split.figures.XJ_A1K2, Yuan("70"));
    EXPECT_EQ(split.figures.XJ_A2K2, Yuan("30"));
}

TEST(ChargeCheck, RunningSumsAreBroughtToTheCentAfterEveryLine)
{
    // 2 x 1.5 then 1 x 0.25: 3.00, then 3.25.
    EXPECT_EQ(ChargePosting::Totals({priced(2, "1.5", "1.5"), priced(1, "0.25", "0.25")}).TOTAL, Yuan("3.25"));
    // 0.20 + 0.10 is 0.30 exactly.
    EXPECT_EQ(ChargePosting::Totals({priced(1, "0.2", "0.2"), priced(1, "0.1", "0.1")}).TOTAL, Yuan("0.30"));
    // Each line's half cent goes up: 0.005 + 0.005 = 0.02, not 0.01.
    const ChargeFigures halves = ChargePosting::Totals({priced(1, "0.005", "0.005"), priced(1, "0.005", "0.005")});
    // Traced through the running sum: 0 + 0.005 becomes 0.01, then 0.01 + 0.005 = 0.015 becomes
    // 0.02. Rounding once at the end would give 0.01, so the step at which rounding happens is
    // part of the result.
    EXPECT_EQ(halves.TOTAL, Yuan("0.02"));
    // An exact amount given with the line counts, not quantity x mean price.
    ChargeBillLine mean = priced(300, "0.0017", "0.0017");
    // 300 x 0.0017 would be 0.51, a cent more than the 0.50 set here. A mean price has already
    // been rounded, so multiplying it back cannot be relied on for the money.
    mean.JE_K1 = mean.JE_K2 = Yuan("0.5");
    EXPECT_EQ(ChargePosting::Totals({mean}).TOTAL, Yuan("0.50"));
}

// The tables whose contents are compared before and after a posting that must fail. A write to a
// table missing from this list would go unnoticed, so a new table touched by the posting belongs
// here. Sequences are not covered: a number drawn by a failed posting stays used.
const QStringList kEveryTable{
    QStringLiteral("G_AE23_A1"), QStringLiteral("G_AE23_A2"),  QStringLiteral("G_AE22_A1"),
    QStringLiteral("G_AE22_A2"), QStringLiteral("G_AE22_A3"),  QStringLiteral("G_JCXXB_A3"),
    QStringLiteral("G_KC_R2"),   QStringLiteral("G_KC_C1"),    QStringLiteral("G_KC_C2"),
    QStringLiteral("G_3MMX"),    QStringLiteral("G_YIZHU_A1"), QStringLiteral("G_YIZHU_A2")};

// Gives each test one patient with 500.00 in a prepayment account and a small catalogue with known
// stock. A test usually goes from row() to newOrder(), lets orderBill() read the saved order back
// into a request, posts it, and then reads the result through header(), balance() and the stock
// helpers. deskBill() is the way in for bills that have no order.
class Posting : public StockTest
{
protected:
    // The base set-up must run first, because everything after it works through the data module
    // and the operator usd. A failed ASSERT here also keeps the test body from running on
    // half-made data.
    void SetUp() override
    {
        StockTest::SetUp();
        TPatientData pd;
        pd.aac003 = QStringLiteral("黄敏");
        // Deliberately neither of the two stored values for sex, so that the first posting test
        // can show that such a value reaches the charge document as an empty text.
        pd.xb = QStringLiteral("未说明");
        patient = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        ASSERT_GT(patient, 0);
        ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(int(patient), usd.UserSN));
        // The starting balance behind the later figures: 500.00 - 160.91 = 339.09 in the first
        // posting test, and 500.00 - 400.00 - 27.35 = 72.65 where two desks deduct.
        ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(int(patient), usd.UserSN, Yuan("500"),
                                                         _dbFieldValue_FuKuan_A2_XianJin, QString()));
        drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, Yuan("8.20"), Yuan("12.35"));
        // The drug lies in two batches, 15 in all, and the batch of ten expires first. Tests tell
        // from the two remainders in which order stock was drawn.
        std::tie(drugFive, drugTen) = fiveAndTen(drug);
        herb = newItem(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, Yuan("0.05"), Yuan("0.083"));
        herbBatch = batch(herb, 200);
        gauze = newItem(QStringLiteral("纱布"), _dbFieldValue_3MDLB_WeiCai, Yuan("1"), Yuan("2.5"));
        // Only three pieces of gauze, and no batch at all for the service and the examination
        // below: those two classes are charged without any stock.
        gauzeBatch = batch(gauze, 3);
        service = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao, Money(), Yuan("15"));
        exam = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan, Money(), Yuan("20"));
    }

    // One order row of a catalogue item.
    _YiZhuMingXiRec row(qint64 mlsn, int yongliang, int pindu, int tianshu, const char *price,
                        const QString &kind = _dbFieldValue_YiZhuMingXiFenLei_DanYao, bool selfProvided = false)
    {
        // Each item is read from the database once and then kept, which matters when a thousand
        // random orders build thousands of rows. A price changed after an item's first use would
        // not be seen by later rows of the same test.
        if (!catalogue.contains(mlsn))
            catalogue.insert(mlsn, {itemText(mlsn, "MC"), itemText(mlsn, "GG"), itemText(mlsn, "DW"),
                                    Money::fromVariant(item(mlsn, "DJ_SJ")).toDecimalText()});
        const QStringList &known = catalogue[mlsn];
        _YiZhuMingXiRec r;
        // Row numbers come from the fixture's own counter, so no two rows of a test share one. The
        // group number and the place in the group below take the same number, which makes each row
        // a group of its own unless a test changes them.
        r.MINGXIJILUSN = nextRow++;
        r.MLSN = mlsn;
        r.MC = known[0];
        r.GG = known[1];
        r.DW = known[2];
        r.FENLEI = kind;
        r.YONGLIANG = yongliang;
        r.PINDU = pindu;
        r.TIANSHU = tianshu;
        r.FENZUDADANHAO = r.MINGXIJILUSN;
        r.ZUNEIPAIXUHAO = r.MINGXIJILUSN;
        r.SHIFOUZIBEI = selfProvided;
        r.YBLB = QStringLiteral("甲类");
        // The list price is the catalogue's selling price, while the charged price is whatever the
        // test asks for. A test can so give a discount, or charge one item at two prices, and
        // still expect one list price.
        r.DANJIA_K1 = Money::fromVariant(known[3]);
        r.DANJIA_K2 = Yuan(price);
        return r;
    }

    qint64 newOrder(const QVector<_YiZhuMingXiRec> &rows, bool pushed = false)
    {
        // The number is drawn first because the save takes it from the caller. Saving again under
        // the same number replaces the order, which the test of an edited order relies on.
        const qint64 order = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        // The diagnosis is saved with spaces around it on purpose: the charge document must hold
        // it trimmed. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, order, usd.UserSN, patient, QDateTime::currentDateTime(),
                                                      QStringLiteral("口服"), QStringLiteral("  感冒  "),
                                                      QStringLiteral("J00"), _dbFieldValue_YiZhuYongYaoLeiXing_PuTong,
                                                      pushed, rows));
        return order;
    }

    TOrderListRow listRow(qint64 order)
    {
        for (const TOrderListRow &r : dm().ReadPatientOrders(patient))
            if (r.YIZHUJILUSN == order)
                return r;
        // The function returns a value, so it cannot stop the test with an ASSERT. It records the
        // failure and hands back an empty row, and the comparisons that follow will then fail as
        // well.
        ADD_FAILURE() << "order " << order << " is not in the list";
        return {};
    }

    TPatientData patientRecord() { return dm().RenYuan_DuQuDangAn(patient, &usd); }

    // The order list's bill of an order, prepared from its number.
    ChargeRequest orderBill(qint64 order, const QString &method, std::optional<Money> paid = std::nullopt,
                            bool withStockOut = true)
    {
        // The order is read at this moment, so the request is a snapshot and a later edit of the
        // order does not reach it. Tests of stale bills prepare the request first and change the
        // order afterwards.
        const TOrderBill bill = OneClickChargeData(dm()).PrepareOrderBill(order);
        // Without a given payment the whole total is paid. An explicit Money() is different: it
        // means that nothing is paid, and the total becomes arrears.
        return OneClickChargeData::Request(bill, method, paid.value_or(bill.TOTAL), withStockOut);
    }

    // A desk bill of catalogue items at their selling prices, no order.
    ChargeRequest deskBill(const QVector<std::pair<qint64, int>> &items, const QString &method,
                           std::optional<Money> paid = std::nullopt)
    {
        // The order number keeps its default, so the posting has no order to check or to flag, and
        // such a bill can only fail for its amounts, its stock or its payment.
        ChargeRequest r;
        for (const auto &[mlsn, quantity] : items) {
            ChargeBillLine l;
            l.MLSN = mlsn;
            l.MC = itemText(mlsn, "MC");
            l.GG = itemText(mlsn, "GG");
            l.DW = itemText(mlsn, "DW");
            l.SL = quantity;
            // List and charged price are the same, so a desk bill has no discount and its two
            // totals agree.
            l.DJ_K1 = l.DJ_K2 = Money::fromVariant(item(mlsn, "DJ_SJ"));
            l.LB_3MDLB = itemText(mlsn, "LB_3MDLB");
            r.lines << l;
        }
        r.BINGRENSN = patient;
        r.XM = QStringLiteral("黄敏");
        r.XB = _dbFieldValue_SEX_Female;
        r.YISHENGSN = usd.UserSN;
        r.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
        r.FUKUAN_A2 = method;
        // The due is taken from the same Totals that the check uses, and the outside due stays 0.
        // The shares therefore add up however the lines round, and a test has to change the
        // request itself to get a refusal over amounts.
        r.personalDue = ChargePosting::Totals(r.lines).TOTAL;
        r.personalPaid = paid.value_or(r.personalDue);
        r.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_ChuKu;
        // A desk stock-out is recorded under another type than that of an order. The type only
        // matters because the desk bill always asks for stock-out.
        r.CHUKUDANLEIXING = _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia;
        r.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        return r;
    }

    Money header(qint64 document, const char *column)
    {
        // The amount is cast to text in the query so that it reaches Money as exact decimals and
        // not as a floating-point number. The column name is pasted into the statement and has to
        // be a literal from a test.
        return Money::fromVariant(scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(32)) FROM G_AE23_A1 WHERE "
                                                        "SHOUFEIDANJUHAO = %2")
                                             .arg(QLatin1String(column))
                                             .arg(document)));
    }
    Money balance()
    {
        // A patient without an account reads as a balance of 0, so this helper cannot tell a
        // missing account from an empty one.
        const auto a = dm().ReadPrepaymentAccount(int(patient));
        return a ? a->Balance() : Money();
    }

    qint64 patient = -1;
    qint64 drug = -1, drugFive = -1, drugTen = -1, herb = -1, herbBatch = -1, gauze = -1, gauzeBatch = -1;
    qint64 service = -1, exam = -1;
    qint64 nextRow = 5000000;
    QHash<qint64, QStringList> catalogue; // name, pack size, unit, selling price
};

TEST_F(Posting, AnOrderIsChargedWithItsStockOutAndPrepaymentInOneStep)
{
    // The drug in two rows at two prices, herbs for seven doses, a service
    // and a self-provided herb that is not charged.
    const qint64 order = newOrder({row(drug, 1, 3, 2, "12.35"), row(drug, 2, 1, 3, "11.00", _dbFieldValue_YiZhuMingXiFenLei_ZuYao),
                                   row(herb, 10, 1, 7, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
                                   row(gauze, 1, 1, 1, "2.5", _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, true),
                                   row(service, 1, 1, 1, "15", _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao)});
    // Five rows become three lines. Rows of the same item are merged even though their price and
    // kind differ, with quantities 1 x 3 x 2 + 2 x 1 x 3 = 12, and the self-provided gauze is left
    // out.
    const QVector<ChargeBillLine> lines = dm().ReadOrderChargeLines(order);
    ASSERT_EQ(lines.size(), 3);
    // 6 x 12.35 + 6 x 11.00 = 140.10 over 12: a mean of 11.675.
    EXPECT_EQ(lines[0].MLSN, drug);
    EXPECT_EQ(lines[0].SL, 12);
    EXPECT_EQ(*lines[0].JE_K2, Yuan("140.10"));
    EXPECT_EQ(lines[0].DJ_K2, Yuan("11.675"));
    EXPECT_EQ(lines[0].DJ_K1, Yuan("12.35"));
    EXPECT_EQ(lines[1].MLSN, herb);
    EXPECT_EQ(lines[1].SL, 70);
    EXPECT_EQ(lines[1].LB_3MDLB, _dbFieldValue_3MDLB_CaoYao);
    EXPECT_EQ(lines[2].MLSN, service);

    const ChargeRequest request = orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
    // One call checks the bill, writes the document with its lines, deducts the prepayment, flags
    // the order and takes the stock out. The checks below go through each of these, since all must
    // have happened under the one document number.
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, request);
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString();
    const qint64 n = out.SHOUFEIDANJUHAO;

    // 140.10 + 5.81 (70 x 0.083) + 15.00.
    EXPECT_EQ(header(n, "XJ_A2K2"), Yuan("160.91"));
    EXPECT_EQ(header(n, "XJ_A2K1"), Yuan("169.01")); // 148.20 + 5.81 + 15.00
    EXPECT_EQ(header(n, "XJ_A2K3"), Yuan("160.91"));
    // The order has no outside payer, so the outside share is 0 and the personal share carries the
    // whole total.
    EXPECT_EQ(header(n, "XJ_A1K2"), Money());
    EXPECT_EQ(balance(), Yuan("339.09"));
    const auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(h["SHOUFEIDANPICIHAO"].toLongLong(), n - 1);
    EXPECT_EQ(h["XM"], QStringLiteral("黄敏"));
    EXPECT_EQ(h["XB"], QString()) << "a sex other than 男/女 is stored empty";
    EXPECT_EQ(h["FUKUAN_A1"], _dbFieldValue_FuKuan_A1_WuDiSanFang);
    EXPECT_EQ(h["FUKUAN_A2"], _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
    EXPECT_EQ(h["YAOPINCAILIAOCHUKU"], _dbFieldValue_ShouFeiChuKu_ChuKu);
    EXPECT_EQ(h["SHOUFEIFANGSHI"], _dbFieldValue_ShouFeiFangShi_YiZhuShouFei);
    EXPECT_EQ(h["MENZHENZHENDUAN"], QStringLiteral("感冒"));
    EXPECT_EQ(h["ICDBIANMA"], QStringLiteral("J00"));
    EXPECT_EQ(h["YISHENGSN"], QString::number(usd.UserSN));
    EXPECT_EQ(h["SHOUFEIYUANSN"], QString::number(usd.UserSN));
    // The mean price is stored with its four decimals.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT CAST(DJ_K2 AS VARCHAR(32)) FROM G_AE23_A2 WHERE "
                                                       "SHOUFEIDANJUHAO = %1 AND MLSN = %2")
                                            .arg(n)
                                            .arg(drug))),
              Yuan("11.675"));
    EXPECT_EQ(count(QStringLiteral("G_AE23_A2"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(n)), 3);

    // The order carries the document; the deduction and the stock-out are linked to it.
    const TOrderState state = dm().ReadOrderState(order);
    EXPECT_TRUE(state.SHOUFEIBIAOZHI);
    EXPECT_EQ(state.SHOUFEIDANJUHAO, n);
    // The outcome's deduction is the key of the account entry. The entry must carry the document
    // number, because otherwise nothing would connect the money taken to the bill it paid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GUANLIANDANJUHAO FROM G_AE22_A3 WHERE MINGXIJILUHAO = %1").arg(out.deduction))
                  .toLongLong(),
              n);
    EXPECT_EQ(count(QStringLiteral("G_KC_C1"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(n)), 1);
    // Read without a condition, which works because this posting made the only stock document in
    // the table. An order's stock-out has its own type, different from the one a desk bill uses.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHUKUDANLEIXING FROM G_KC_C1")).toString(),
              _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia);
    // Earliest expiry first: the ten, then two of the five; the gauze is not charged.
    EXPECT_EQ(remainder(drugTen), 0);
    EXPECT_EQ(remainder(drugFive), 3);
    EXPECT_EQ(remainder(herbBatch), 130);
    EXPECT_EQ(remainder(gauzeBatch), 3);
    // 15 in stock less 12 charged. The item's own stock figure has to agree with the sum of its
    // batches, 0 + 3.
    EXPECT_EQ(kcsl(drug), 3);
    EXPECT_EQ(dm().TransactionDepth(), 0);

    // The charge of the order as the list reads it back.
    const auto charge = dm().ReadOrderCharge(order);
    ASSERT_TRUE(charge.has_value());
    EXPECT_EQ(charge->SHOUFEIDANJUHAO, n);
    EXPECT_EQ(charge->ZJE, Yuan("160.91"));
    EXPECT_EQ(charge->XM, QStringLiteral("黄敏"));
    // An order that was never charged yields no value, not a charge filled with zeros, so callers
    // must test for it before reading the fields.
    EXPECT_FALSE(dm().ReadOrderCharge(newOrder({row(service, 1, 1, 1, "15")})).has_value());
}

TEST_F(Posting, StockLeavesOnlyWithStockOutAndOnlyForStockClasses)
{
    struct Case {
        const char *what;
        QVector<_YiZhuMingXiRec> rows;
        bool withStockOut;
        int stockDocuments;
    };
    // The first two cases must create no stock document, for opposite reasons: nothing on the bill
    // has stock, or the operator asked for no stock-out. The third mixes both classes and must
    // still create a single document.
    const Case cases[] = {
        {"services and tests with stock-out", {row(service, 1, 1, 1, "15"), row(exam, 1, 1, 1, "20")}, true, 0},
        {"drugs without stock-out", {row(drug, 1, 1, 1, "12.35"), row(gauze, 1, 1, 1, "2.5")}, false, 0},
        {"drugs and a service with stock-out", {row(drug, 1, 1, 1, "12.35"), row(service, 1, 1, 1, "15")}, true, 1},
    };
    for (const Case &c : cases) {
        // Counted anew for each case, because documents of earlier cases stay in the table.
        const int before = count(QStringLiteral("G_KC_C1"));
        const qint64 order = newOrder(c.rows);
        const ChargeOutcome out =
            ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_XianJin, std::nullopt, c.withStockOut));
        ASSERT_TRUE(out.Succeeded()) << c.what << ": " << out.reason.toStdString();
        EXPECT_EQ(count(QStringLiteral("G_KC_C1")) - before, c.stockDocuments) << c.what;
        // The outcome carries a stock document number above 0 only when one was made, so a caller
        // can use it to tell whether anything left the stock.
        EXPECT_EQ(out.CHUKUDANJUHAO > 0, c.stockDocuments > 0) << c.what;
        // The stored mode is what was asked for, not what happened: the services in the first case
        // are stored as charged with stock-out although no stock document exists.
        EXPECT_EQ(RowSnapshot(dm(), QStringLiteral("SELECT YAOPINCAILIAOCHUKU FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1")
                                        .arg(out.SHOUFEIDANJUHAO))["YAOPINCAILIAOCHUKU"],
                  c.withStockOut ? _dbFieldValue_ShouFeiChuKu_ChuKu : _dbFieldValue_ShouFeiChuKu_BuChuKu)
            << c.what;
    }
    // Only the last case drew stock, one of the 15. The second case charged a drug and gauze
    // without stock-out, so those two quantities must not have moved.
    EXPECT_EQ(kcsl(drug), 14);
    EXPECT_EQ(kcsl(gauze), 3);
}

TEST_F(Posting, NothingPaidInCashLeavesTheWholeTotalAsArrears)
{
    const qint64 order = newOrder({row(drug, 2, 1, 1, "1.5"), row(service, 1, 1, 1, "0.25")});
    // Money() is passed as the payment, so nothing is paid. Left out, the payment would default to
    // the full total and there would be no arrears.
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_XianJin, Money()));
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString();
    EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K2"), Yuan("3.25"));
    EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K3"), Money());
    EXPECT_EQ(ChargeArrears(header(out.SHOUFEIDANJUHAO, "XJ_A2K2"), header(out.SHOUFEIDANJUHAO, "XJ_A2K3"),
                            header(out.SHOUFEIDANJUHAO, "XJ_A2K4")),
              Yuan("3.25"));
    // The bill is in cash, so the account keeps its 500.00 although the patient now owes 3.25.
    // Arrears are not taken from the prepayment, and the outcome's deduction stays at -1.
    EXPECT_EQ(balance(), Yuan("500"));
    EXPECT_EQ(out.deduction, -1);
}

TEST_F(Posting, MeanPricesKeepFourDecimalsWhileTheTotalIsTheRowsExactSum)
{
    // 50 x 0.001 + 100 x 0.002 = 0.25 over 150: a mean of 0.0017, and
    // 150 x 0.0017 would charge 0.26. The herbs come after the service
    // ("单药" sorts before "草药").
    const qint64 order = newOrder({row(herb, 50, 1, 1, "0.001", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
                                   row(herb, 10, 1, 10, "0.002", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
                                   row(service, 1, 1, 1, "0")});
    const QVector<ChargeBillLine> lines = dm().ReadOrderChargeLines(order);
    ASSERT_EQ(lines.size(), 2);
    // A service priced 0 is still a line of the bill. Only a negative price or an overall total of
    // 0 is refused, and here the herbs bring the total to 0.25.
    EXPECT_EQ(lines[0].MLSN, service);
    EXPECT_EQ(lines[1].SL, 150);
    EXPECT_EQ(lines[1].DJ_K2, Yuan("0.0017"));
    EXPECT_EQ(*lines[1].JE_K2, Yuan("0.25"));
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_WeiXin));
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString();
    // The header must follow the exact sum in JE_K2. The detail line below stores the rounded mean
    // 0.0017, so multiplying the stored quantity by the stored price does not give back the total.
    EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K2"), Yuan("0.25"));
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT CAST(DJ_K2 AS VARCHAR(32)) FROM G_AE23_A2 WHERE MLSN = %1")
                                            .arg(herb))),
              Yuan("0.0017"));

    // An order of self-provided lines only has nothing to charge.
    EXPECT_TRUE(dm().ReadOrderChargeLines(newOrder({row(drug, 1, 1, 1, "12.35", _dbFieldValue_YiZhuMingXiFenLei_DanYao, true)}))
                    .isEmpty());
}

TEST_F(Posting, EveryFailureLeavesEverythingAsItWas)
{
    // Four orders in the states the cases need: one really charged, one pushed to a backlog, one
    // open, and one that asks for 8 x 1 x 2 = 16 of a drug with 15 in stock.
    const qint64 charged = newOrder({row(service, 1, 1, 1, "15")});
    ASSERT_TRUE(ChargePosting::Post(dm(), usd, orderBill(charged, _dbFieldValue_FuKuan_A2_XianJin)).Succeeded());
    const qint64 pushed = newOrder({row(drug, 1, 1, 1, "12.35")}, true);
    const qint64 open = newOrder({row(drug, 2, 1, 1, "12.35"), row(herb, 10, 1, 1, "0.083"), row(service, 1, 1, 1, "15")});
    // One item short among three: 16 of the drug where 15 are in stock.
    const qint64 shortOrder =
        newOrder({row(gauze, 1, 1, 1, "2.5"), row(drug, 8, 1, 2, "12.35"), row(herb, 30, 1, 1, "0.083")});

    // The request is a function so that it is built when its case runs, after the case's own
    // preparation. The cases share one database and their order matters: the mark set on the open
    // order and the lock on the account stay until the last case takes them off.
    struct Case {
        const char *what;
        std::function<ChargeRequest()> request;
        QString reason;
        std::function<void()> before = [] {};
    };
    const Case cases[] = {
        {"one short item among three", [&] { return orderBill(shortOrder, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou); },
         _ucsvHuaJiaShouFei_CunPan_KuCunBuZu},
        {"an order charged already", [&] { return orderBill(open, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou); },
         _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao,
         [&] { exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE WHERE YIZHUJILUSN = %1").arg(open)); }},
        {"an order charged by an earlier document",
         [&] {
             ChargeRequest r = orderBill(open, _dbFieldValue_FuKuan_A2_XianJin);
             // Points the bill at an order that a real posting has charged, so the refusal has to
             // come from the order's state in the database and not from anything in the bill.
             r.YIZHUJILUSN = charged;
             return r;
         },
         _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao},
        {"an order pushed to a backlog", [&] { return orderBill(pushed, _dbFieldValue_FuKuan_A2_XianJin); },
         _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao},
        {"a prepayment balance too small",
         [&] { return deskBill({{drug, 15}, {service, 30}}, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou); },
         _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai},
        {"nothing to deduct", [&] { return deskBill({{drug, 1}}, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou, Money()); },
         _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai},
        {"a locked prepayment account", [&] { return deskBill({{drug, 1}}, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou); },
         _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai,
         [&] { ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(int(patient), true)); }},
        {"a payer without a prepayment account",
         [&] {
             ChargeRequest r = deskBill({{drug, 1}}, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
             // The new patient is written while the request is built, before the fingerprint is
             // taken, so this row does not count as a change left by the posting.
             r.BINGRENSN = NewPatient(dm(), QStringLiteral("无账户"));
             return r;
         },
         _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai},
        {"a refused bill", [&] { return deskBill({{drug, 1}}, _dbFieldValue_FuKuan_A2_XianJin, Yuan("12.36")); },
         _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu},
        {"a write error in the document's lines",
         [&] {
             // Takes back the earlier cases' mark on the order, and the next line unlocks the
             // account. The only thing left to fail is then the insert that the trigger refuses.
             exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = FALSE WHERE YIZHUJILUSN = %1").arg(open));
             ([&] { ASSERT_TRUE(dm().YuFuKuanZhangHu_SuoDingHuoJieSuo(int(patient), false)); })();
             return orderBill(open, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
         },
         _ucsvHuaJiaShouFei_CunPan_XieShouFeiDan_ShiBai,
         [&] {
             // The exception must exist before the trigger that raises it. The trigger stops the
             // first detail line, so whatever the posting has written up to that point must be
             // rolled back with it.
             exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
             exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_LINE FOR G_AE23_A2 BEFORE INSERT AS BEGIN "
                                 "EXCEPTION E_TEST_REFUSED; END"));
         }},
    };
    for (const Case &c : cases) {
        // The order of these steps matters: first the case's preparation, then the request, which
        // may write too, and only then the fingerprint. Taken earlier, it would blame the posting
        // for changes made by the test.
        c.before();
        const ChargeRequest request = c.request();
        const auto before = TablesFingerprint(dm(), kEveryTable);
        const qint64 drawn = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"));
        const ChargeOutcome out = ChargePosting::Post(dm(), usd, request);
        EXPECT_FALSE(out.Succeeded()) << c.what;
        EXPECT_EQ(out.SHOUFEIDANJUHAO, -1) << c.what;
        EXPECT_EQ(out.reason, c.reason) << c.what;
        // Equal fingerprints show that no row was left behind. The transaction depth is checked as
        // well, since a transaction left open would draw the next case's work into it.
        EXPECT_EQ(TablesFingerprint(dm(), kEveryTable), before) << c.what;
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
        EXPECT_FALSE(dm().InTransaction()) << c.what;
        // With no refusal set, the bill passed the check and failed later, during the writing. The
        // document sequence does not go back with the rollback, so the next number must still be
        // above the one drawn before, and a number is not given out twice.
        if (out.refusal == ChargeRefusal::None) {
            EXPECT_GT(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO")), drawn) << c.what;
        }
    }

    // The shortage names the short item only, on its own line.
    const ChargeOutcome shortage =
        ChargePosting::Post(dm(), usd, orderBill(shortOrder, _dbFieldValue_FuKuan_A2_XianJin));
    // There is one entry per bill line, in the order of the lines, and an entry is empty where the
    // stock is enough. The trigger of the last case is still in place, so this result also
    // requires the shortage to be found before any detail line is inserted.
    ASSERT_EQ(shortage.stockFeedback.size(), 3);
    EXPECT_TRUE(shortage.stockFeedback[0].isEmpty());
    EXPECT_EQ(shortage.stockFeedback[1], QStringLiteral("库存少 1 < 盒 >"));
    EXPECT_TRUE(shortage.stockFeedback[2].isEmpty());
    EXPECT_EQ(shortage.shortageLines,
              QStringLiteral("\r\n[西药]  阿莫西林胶囊(10mg*20)    16  盒    库存少 1 < 盒 >"));
    // The shortage text starts with its own line break and a second one is put before it, which
    // leaves one blank line between the general reason and the list of short items.
    EXPECT_EQ(OneClickChargeData::FailureReason(shortage),
              _ucsvHuaJiaShouFei_CunPan_KuCunBuZu + QStringLiteral("\r\n\r\n[西药]  阿莫西林胶囊(10mg*20)    16  盒    库存少 1 < 盒 >"));
}

TEST_F(Posting, AnOrderEditedAfterItsBillWasReadIsNotCharged)
{
    // The list reads the bill, the operator answers the boxes, and meanwhile
    // the doctor saves the order on his workstation with one more item and
    // another amount: the bill on the screen is no longer the order.
    const qint64 order = newOrder({row(drug, 1, 1, 1, "12.35"), row(service, 1, 1, 1, "15")});
    // Holds the order as first saved, at 12.35 + 15.00 = 27.35. The save that follows replaces the
    // rows under the same order number.
    const ChargeRequest request = orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
    ASSERT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(
        &usd, order, usd.UserSN, patient, QDateTime::currentDateTime(), QStringLiteral("口服"), QStringLiteral("感冒"),
        QStringLiteral("J00"), _dbFieldValue_YiZhuYongYaoLeiXing_PuTong, false,
        {row(drug, 2, 1, 1, "12.35"), row(service, 1, 1, 1, "15"), row(exam, 1, 1, 1, "20")}));
    // Taken after the doctor's save, so the comparison covers only what the refused posting might
    // have left behind.
    const auto before = TablesFingerprint(dm(), kEveryTable);
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, request);
    EXPECT_FALSE(out.Succeeded());
    // An order that changed gives the same reason as one already charged: in either case the bill
    // no longer matches an order that can be charged. Without this refusal the document would show
    // two items and the order three.
    EXPECT_EQ(out.reason, _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao);
    EXPECT_EQ(TablesFingerprint(dm(), kEveryTable), before);
    EXPECT_FALSE(dm().ReadOrderState(order).SHOUFEIBIAOZHI);

    // Read again, the order as it now stands is charged in full.
    const ChargeOutcome again = ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    ASSERT_TRUE(again.Succeeded()) << again.reason.toStdString();
    EXPECT_EQ(count(QStringLiteral("G_AE23_A2"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(again.SHOUFEIDANJUHAO)), 3);
    // 2 x 12.35 + 15.00 + 20.00 = 59.70, which is the edited order and not the 27.35 first read.
    EXPECT_EQ(header(again.SHOUFEIDANJUHAO, "XJ_A2K2"), Yuan("59.70"));
}

TEST_F(Posting, TwoWorkstationsChargingOneOrderMakeOneDocument)
{
    // The list on one workstation and the desk on the other. This desk's
    // transaction has begun when the other desk charges the same order and
    // commits; only then does this desk post, so the two always overlap.
    const qint64 order = newOrder({row(drug, 1, 1, 1, "12.35"), row(service, 1, 1, 1, "15")});
    // Both desks post this same request, so neither can be refused for a bill that differs from
    // the order. What must stop the second is the first one's commit.
    const ChargeRequest request = orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
    const Money balanceBefore = balance();
    const int stockBefore = kcsl(drug);
    // The two promises fix the order of events. The other desk waits for "begun", charges the
    // order and signals "charged"; this desk waits for that signal inside its open transaction
    // before it posts.
    std::promise<void> begun, charged;
    std::future<void> begunSignal = begun.get_future(), chargedSignal = charged.get_future();
    ChargeOutcome there, here;
    RunOnTwoWorkstations(
        dm(),
        [&](TMyDataModule &other) {
            begunSignal.wait();
            // The other thread gets its own operator record, so that the fixture's usd is not used
            // by two threads at once.
            TmyUserSecurityData who;
            who.UserSN = usd.UserSN;
            there = ChargePosting::Post(other, who, request);
            charged.set_value();
        },
        [&] {
            // The outer operation is open before the other desk commits, and the posting then runs
            // inside it. This forces the overlap that two threads left to themselves would only
            // meet by chance.
            SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
                begun.set_value();
                chargedSignal.wait();
                here = ChargePosting::Post(dm(), usd, request);
                // A refused posting returns an outcome and does not throw. The exception makes the
                // surrounding operation fail as well, so that it does not commit.
                if (!here.Succeeded())
                    throw EGuardFailed();
            });
        });
    EXPECT_TRUE(there.Succeeded()) << there.reason.toStdString();
    EXPECT_FALSE(here.Succeeded()) << "the order was charged meanwhile";
    EXPECT_EQ(dm().TransactionDepth(), 0);
    EXPECT_EQ(count(QStringLiteral("G_AE23_A1"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(dm().ReadOrderState(order).SHOUFEIDANJUHAO)), 1);
    // Money and stock moved once: 12.35 + 15.00 was deducted and one of the drug left the stock. A
    // second charge would show here even if its document had been removed.
    EXPECT_EQ(balance(), balanceBefore - Yuan("27.35"));
    EXPECT_EQ(kcsl(drug), stockBefore - 1);
    // An entry whose document number is still -1 would be a deduction or a stock-out that was made
    // but never tied to a bill. None may remain from the desk that lost.
    EXPECT_EQ(count(QStringLiteral("G_AE22_A3"), QStringLiteral("GUANLIANDANJUHAO = -1")), 0);
    EXPECT_EQ(count(QStringLiteral("G_KC_C1"), QStringLiteral("SHOUFEIDANJUHAO = -1")), 0);
}

TEST_F(Posting, ARevocationWithinItsDayLimitGivesEverythingBack)
{
    const qint64 order = newOrder({row(drug, 4, 1, 1, "12.35"), row(herb, 10, 1, 3, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
                                   row(service, 1, 1, 1, "15")});
    // What a charge changes and its revocation must give back.
    auto restorable = [&] {
        return QStringList{stockState().join(QLatin1Char(';')), balance().toDecimalText(),
                           QString::number(count(QStringLiteral("G_AE22_A3"))),
                           QString::number(count(QStringLiteral("G_KC_C2")))};
    };
    // Compared as a list of texts, so a failing comparison shows which part was not given back:
    // the stock, the balance, the account entries or the stock-out details.
    const QStringList before = restorable();
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString();
    // Charged yesterday: two calendar days counting both ends.
    exec(QStringLiteral("UPDATE G_AE23_A1 SET SHOUFEISHIJIAN = DATEADD(-1 DAY TO LOCALTIMESTAMP)"));
    const auto charge = dm().ReadOrderCharge(order);
    ASSERT_TRUE(charge.has_value());
    const QDateTime now = dm().DBExecProc_GetDBServerDateTime();
    EXPECT_EQ(OneClickChargeData::DaysSinceCharge(charge->SHOUFEISHIJIAN, now), 2);
    EXPECT_EQ(charge->DAYS, 2);
    // A charge made yesterday counts as day 2: a limit of 1 allows only today's charges and a
    // limit of 2 still includes it. A charge made today counts as 1 and not as 0.
    EXPECT_FALSE(OneClickChargeData::WithinRevocationLimit(*charge, 1));
    EXPECT_TRUE(OneClickChargeData::WithinRevocationLimit(*charge, 2));
    EXPECT_EQ(OneClickChargeData::DaysSinceCharge(now, now), 1);

    ASSERT_TRUE(dm().ShouFeiDan_CheXiaoShouFeiDan(&usd, int(charge->SHOUFEIDANJUHAO), QStringLiteral("退费")));
    // The row counts are back as well, so the deduction and the stock-out details are taken away
    // and not balanced by opposite entries.
    EXPECT_EQ(restorable(), before);
    const TOrderState state = dm().ReadOrderState(order);
    // The order has lost both its mark and its document number. Both must go: the mark would block
    // a new charge, and the number would point to a revoked document.
    EXPECT_TRUE(state.Chargeable());
    EXPECT_EQ(state.SHOUFEIDANJUHAO, -1);
    EXPECT_FALSE(dm().ReadOrderCharge(order).has_value());
    // Uncharged again, it is charged again.
    EXPECT_TRUE(ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_XianJin)).Succeeded());
}

TEST_F(Posting, PushingAnOrderStoresItsMarkAndItsBacklogItemTogether)
{
    const qint64 order = newOrder({row(drug, 1, 1, 1, "12.35")});
    auto items = [&] { return count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(order)); };

    // The backlog refuses the item: the order is not marked either.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_ITEM FOR G_DAIBAN_A1 BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_TEST_REFUSED; END"));
    EXPECT_EQ(dm().PushOrderToBacklog(&usd, order), TOrderPush::Failed);
    EXPECT_FALSE(dm().ReadOrderState(order).SHIFOUDAIBAN);
    EXPECT_EQ(items(), 0);
    // Removed again so that the pushes below can succeed. The failed attempt must have left the
    // order in a state from which it can still be pushed.
    exec(QStringLiteral("DROP TRIGGER T_TEST_REFUSE_ITEM"));

    ASSERT_EQ(dm().PushOrderToBacklog(&usd, order), TOrderPush::Pushed);
    EXPECT_TRUE(dm().ReadOrderState(order).SHIFOUDAIBAN);
    const auto item = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = %1").arg(order));
    EXPECT_EQ(item["LEIXING"], QStringLiteral("门诊医嘱"));
    EXPECT_EQ(item["ZHAIYAO"], QStringLiteral("医嘱书写"));
    EXPECT_EQ(item["FASONGZHESN"], QString::number(usd.UserSN));
    EXPECT_EQ(item["JIESHOUZHESN"], QString::number(usd.UserSN));
    // Pushed already, charged or gone: nothing to push.
    EXPECT_EQ(dm().PushOrderToBacklog(&usd, order), TOrderPush::NotPushable);
    const qint64 charged = newOrder({row(service, 1, 1, 1, "15")});
    ASSERT_TRUE(ChargePosting::Post(dm(), usd, orderBill(charged, _dbFieldValue_FuKuan_A2_XianJin)).Succeeded());
    EXPECT_EQ(dm().PushOrderToBacklog(&usd, charged), TOrderPush::NotPushable);
    EXPECT_EQ(dm().PushOrderToBacklog(&usd, 987654), TOrderPush::NotPushable);
    EXPECT_EQ(items(), 1);
    // A pushed order is not charged until the backlog releases it.
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_XianJin));
    EXPECT_EQ(out.reason, _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao);
    // The list shows the charge document's stock-out mode.
    for (const TOrderListRow &r : dm().ReadPatientOrders(patient))
        EXPECT_EQ(r.YAOPINCAILIAOCHUKU, r.YIZHUJILUSN == charged ? _dbFieldValue_ShouFeiChuKu_ChuKu : QString());

    // Two workstations pushing one order: one item.
    const qint64 both = newOrder({row(service, 1, 1, 1, "15")});
    // Atomic because both workstations run on their own threads and may add to it at the same
    // time.
    std::atomic<int> pushed{0};
    auto push = [&](TMyDataModule &station) {
        TmyUserSecurityData who;
        who.UserSN = usd.UserSN;
        // Only a reported Pushed is counted, so it does not matter which workstation wins or how
        // the other one is turned away. Unlike the charging test, nothing here sets the order of
        // the two.
        if (station.PushOrderToBacklog(&who, both) == TOrderPush::Pushed)
            ++pushed;
    };
    RunOnTwoWorkstations(dm(), push, [&] { push(dm()); });
    EXPECT_EQ(pushed.load(), 1);
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(both)), 1);
}

// Amounts in thousandths of a yuan: the order prices' own precision.
qint64 centsHalfUp(qint64 thousandths)
{
    // Adding 5 before the division rounds halves up: 15 thousandths give 20 / 10 = 2 cents, and 14
    // give 19 / 10 = 1. This holds for amounts of 0 and above only, because integer division cuts
    // towards zero.
    return (thousandths + 5) / 10;
}

TEST_F(Posting, AThousandRandomOrdersMatchADecimalReference)
{
    // Catalogue items of every class; random orders of one to eight rows,
    // an item often in several rows at different prices, some rows
    // self-provided. The reference sums quantity x price per item in
    // thousandths, brings each item to the cent (half up) and adds.
    QVector<qint64> items{drug, herb, gauze, service, exam};
    // Five more items in two classes, none with a batch. They can be charged all the same, because
    // the orders posted in this test ask for no stock-out.
    for (int i = 0; i < 5; ++i)
        items << newItem(QStringLiteral("品目%1").arg(i), i % 2 ? _dbFieldValue_3MDLB_ChengYao : _dbFieldValue_3MDLB_FuWu,
                         Money(), Money::fromRaw(1000 * (i + 1) + 70));
    // A fixed seed repeats the same orders on every run with the same standard library, so a
    // failing order number can be looked up again.
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int posted = 0;
    for (int o = 0; o < 1000; ++o) {
        QVector<_YiZhuMingXiRec> rows;
        std::map<qint64, std::pair<qint64, qint64>> reference; // item -> list, charged sum in thousandths
        for (int k = pick(1, 8); k > 0; --k) {
            const qint64 mlsn = items[pick(0, int(items.size()) - 1)];
            const qint64 list = pick(0, 99999), price = pick(0, 99999); // up to 99.999
            _YiZhuMingXiRec r = row(mlsn, pick(1, 12), pick(1, 4), pick(1, 14), "0");
            // Money counts in ten-thousandths of a yuan, so thousandths are multiplied by 10:
            // 99999 becomes 999990, which is 99.999. The list price is replaced too, so one item
            // may have several list prices within an order.
            r.DANJIA_K1 = Money::fromRaw(list * 10);
            r.DANJIA_K2 = Money::fromRaw(price * 10);
            r.SHIFOUZIBEI = pick(0, 9) == 0;
            // A self-provided row adds no entry to the reference. An order made only of such rows
            // therefore expects no lines at all and a total of 0.
            if (!r.SHIFOUZIBEI) {
                const qint64 q = qint64(r.YONGLIANG) * r.PINDU * r.TIANSHU;
                reference[mlsn].first += q * list;
                reference[mlsn].second += q * price;
            }
            rows << r;
        }
        qint64 listCents = 0, cents = 0;
        for (const auto &[mlsn, sums] : reference) {
            // Each item is rounded after its rows are summed and before the items are added.
            // Rounding each row, or only the grand total, could differ by cents. Since the items
            // are then whole cents, the order of the lines does not change the sum.
            listCents += centsHalfUp(sums.first);
            cents += centsHalfUp(sums.second);
        }
        const qint64 order = newOrder(rows);
        const QVector<ChargeBillLine> lines = dm().ReadOrderChargeLines(order);
        ASSERT_EQ(lines.size(), int(reference.size())) << "order " << o;
        const ChargeFigures f = ChargePosting::Totals(lines);
        // A cent is 100 of Money's raw units, so the comparison is between whole numbers and
        // leaves no tolerance for a rounding error.
        ASSERT_EQ(f.TOTAL.raw(), cents * 100) << "order " << o;
        ASSERT_EQ(f.LIST_TOTAL.raw(), listCents * 100) << "order " << o;
        // Every twentieth order is posted without stock-out: the stored
        // document holds the same figures.
        if (o % 20 == 0 && cents > 0) {
            const ChargeOutcome out =
                ChargePosting::Post(dm(), usd, orderBill(order, _dbFieldValue_FuKuan_A2_XianJin, std::nullopt, false));
            ASSERT_TRUE(out.Succeeded()) << "order " << o << ": " << out.reason.toStdString();
            EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K2").raw(), cents * 100) << "order " << o;
            EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K1").raw(), listCents * 100) << "order " << o;
            ++posted;
        }
    }
    // Guards against a change of the generator that leaves most of the chosen orders without a
    // total: the check of stored documents would then pass while checking hardly anything.
    EXPECT_GT(posted, 40);
}

// Every field of a bill, one text each, so that two bills compare field by
// field and a difference names the field.
QStringList billText(const ChargeRequest &r)
{
    // A field added to the request must be added here too, or two bills could differ in it and
    // still compare as equal.
    QStringList t{QStringLiteral("BINGRENSN=%1").arg(r.BINGRENSN), QStringLiteral("XM=") + r.XM,
                  QStringLiteral("XB=") + r.XB, QStringLiteral("YISHENGSN=%1").arg(r.YISHENGSN),
                  QStringLiteral("KESHISN=%1").arg(r.KESHISN), QStringLiteral("FUKUAN_A1=") + r.FUKUAN_A1,
                  QStringLiteral("FUKUAN_A2=") + r.FUKUAN_A2,
                  QStringLiteral("outsideDue=") + r.outsideDue.toDecimalText(),
                  QStringLiteral("personalDue=") + r.personalDue.toDecimalText(),
                  QStringLiteral("personalPaid=") + r.personalPaid.toDecimalText(),
                  QStringLiteral("YAOPINCAILIAOCHUKU=") + r.YAOPINCAILIAOCHUKU,
                  QStringLiteral("CHUKUDANLEIXING=") + r.CHUKUDANLEIXING,
                  QStringLiteral("SHOUFEIFANGSHI=") + r.SHOUFEIFANGSHI,
                  QStringLiteral("MENZHENZHENDUAN=") + r.MENZHENZHENDUAN, QStringLiteral("ICDBIANMA=") + r.ICDBIANMA,
                  QStringLiteral("YIZHUJILUSN=%1").arg(r.YIZHUJILUSN),
                  QStringLiteral("linesAreTheOrders=%1").arg(r.linesAreTheOrders)};
    // An amount that was not set is written as "-", so that it does not look like an amount of 0.
    // The difference counts, because a set amount takes the place of quantity times price.
    for (const ChargeBillLine &l : r.lines)
        t << QStringLiteral("line %1 %2 %3 %4 %5 x%6 %7/%8 %9/%10 %11 %12 %13")
                 .arg(l.MINGXIJILUSN)
                 .arg(l.MLSN)
                 .arg(l.MC, l.GG, l.DW)
                 .arg(l.SL)
                 .arg(l.DJ_K1.toDecimalText(), l.DJ_K2.toDecimalText(),
                      l.JE_K1 ? l.JE_K1->toDecimalText() : QStringLiteral("-"),
                      l.JE_K2 ? l.JE_K2->toDecimalText() : QStringLiteral("-"))
                 .arg(l.YPSFJY)
                 .arg(l.YBLB, l.LB_3MDLB);
    return t;
}

QStringList figuresText(const ChargeFigures &f)
{
    return {f.LIST_TOTAL.toDecimalText(), f.TOTAL.toDecimalText(), f.XJ_A1K1.toDecimalText(),
            f.XJ_A1K2.toDecimalText(),    f.XJ_A2K1.toDecimalText(), f.XJ_A2K2.toDecimalText(),
            f.XJ_A2K3.toDecimalText()};
}

TEST_F(Posting, TheBillOfAnOrderNumberAloneIsTheBillTheListMadeFromItsRows)
{
    // The list used to put the bill together from what it showed: the
    // order's row (doctor, diagnosis), the patient it was opened on and the
    // doctor's department read apart. The bill prepared from the order's
    // number alone must be that same bill.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET DEPTSN = 7 WHERE USERSN = %1").arg(usd.UserSN));
    const qint64 herb2 = newItem(QStringLiteral("当归"), _dbFieldValue_3MDLB_CaoYao, Yuan("0.1"), Yuan("0.12"));
    batch(herb2, 500);
    // Works out the charged price from the row's list price. The price passed to row() is
    // overwritten, which is why those cases pass "0".
    auto memberPrice = [](_YiZhuMingXiRec r) {
        r.DANJIA_K2 = MemberUnitPrice(r.DANJIA_K1, Yuan("85.5"));
        return r;
    };
    // Puts rows into one group with their places in it, in place of the group of its own that
    // row() gives each of them.
    auto grouped = [](_YiZhuMingXiRec r, qint64 group, qint64 place) {
        r.FENZUDADANHAO = group;
        r.ZUNEIPAIXUHAO = place;
        return r;
    };
    struct Case {
        const char *what;
        QVector<_YiZhuMingXiRec> rows;
        qint64 doctor;        // 0: the fixture's operator, who has a department
        QString method;
        const char *paid;     // empty: the whole total
        bool withStockOut;
    };
    const QString cash = _dbFieldValue_FuKuan_A2_XianJin;
    // The cases share one stock, so their quantities have to fit together. Those with stock-out
    // take 12 + 1 = 13 of the 15 drugs and 70 + 70 = 140 of the 200 herbs. A new case that draws
    // more could fail for lack of stock and not for what it is meant to show.
    const Case cases[] = {
        {"herbs for seven doses",
         {row(herb, 10, 1, 7, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
          row(herb2, 6, 1, 7, "0.12", _dbFieldValue_YiZhuMingXiFenLei_CaoYao)},
         0, cash, "", true},
        {"a group of drugs",
         {grouped(row(drug, 1, 3, 2, "12.35", _dbFieldValue_YiZhuMingXiFenLei_ZuYao), 1, 1),
          grouped(row(gauze, 1, 1, 2, "2.5", _dbFieldValue_YiZhuMingXiFenLei_ZuYao), 1, 2)},
         0, cash, "10", false},
        {"services and a test",
         {row(service, 1, 1, 1, "15", _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao),
          row(exam, 1, 1, 1, "20", _dbFieldValue_YiZhuMingXiFenLei_JianYan)},
         0, _dbFieldValue_FuKuan_A2_WeiXin, "0", true},
        {"self-provided rows left out",
         {row(drug, 2, 1, 1, "12.35", _dbFieldValue_YiZhuMingXiFenLei_DanYao, true),
          row(herb, 10, 1, 3, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao, true), row(service, 1, 1, 1, "15")},
         0, cash, "", true},
        {"member prices and one item at two prices",
         {memberPrice(row(drug, 1, 3, 2, "0")), memberPrice(row(herb, 10, 1, 7, "0", _dbFieldValue_YiZhuMingXiFenLei_CaoYao)),
          row(drug, 2, 1, 3, "11.00", _dbFieldValue_YiZhuMingXiFenLei_ZuYao)},
         0, cash, "", true},
        {"paid from the prepayment account by a doctor without a department",
         {row(drug, 1, 1, 1, "12.35"), row(service, 1, 1, 1, "15")}, 4242, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou, "", true},
    };
    for (const Case &c : cases) {
        const qint64 doctor = c.doctor > 0 ? c.doctor : usd.UserSN;
        // Saved directly and not through newOrder(), because the doctor varies and the diagnosis
        // code gets spaces around it too. Both texts must come out trimmed.
        const qint64 order = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        ASSERT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, order, doctor, patient, QDateTime::currentDateTime(),
                                                      QStringLiteral("口服"), QStringLiteral("  感冒  "),
                                                      QStringLiteral(" J00 "), _dbFieldValue_YiZhuYongYaoLeiXing_PuTong,
                                                      false, c.rows))
            << c.what;

        // The list's way: its row, its patient, the department read apart.
        const TOrderListRow listed = listRow(order);
        const TPatientData pd = patientRecord();
        ChargeRequest today;
        today.lines = dm().ReadOrderChargeLines(order);
        const Money total = ChargePosting::Totals(today.lines).TOTAL;
        today.BINGRENSN = pd.aac001.toLongLong();
        today.XM = pd.aac003.toString();
        today.XB = pd.xb.toString();
        today.YISHENGSN = listed.YIZHUZHESN;
        // The department belongs to the doctor who wrote the order, not to the operator at the
        // desk. In the last case these are two different people.
        today.KESHISN = dm().ReadOperatorDepartment(listed.YIZHUZHESN);
        today.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
        today.FUKUAN_A2 = c.method;
        today.personalDue = total;
        // An empty text means that the whole total is paid, while "0" is a payment of nothing. The
        // test looks at the first character only to tell the two apart.
        today.personalPaid = *c.paid ? Yuan(c.paid) : total;
        today.YAOPINCAILIAOCHUKU = c.withStockOut ? _dbFieldValue_ShouFeiChuKu_ChuKu : _dbFieldValue_ShouFeiChuKu_BuChuKu;
        today.CHUKUDANLEIXING = _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia;
        today.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_YiZhuShouFei;
        today.MENZHENZHENDUAN = listed.LINCHUANGZHENDUAN.trimmed();
        today.ICDBIANMA = listed.ICDBIANMA.trimmed();
        today.YIZHUJILUSN = order;
        today.linesAreTheOrders = true;

        OneClickChargeData charging(dm());
        const TOrderBill bill = charging.PrepareOrderBill(order);
        ASSERT_TRUE(bill.Chargeable()) << c.what << ": " << bill.Reason.toStdString();
        EXPECT_EQ(bill.TOTAL, total) << c.what;
        const Money paid = *c.paid ? Yuan(c.paid) : bill.TOTAL;
        const ChargeRequest prepared = OneClickChargeData::Request(bill, c.method, paid, c.withStockOut);
        // Compared before anything is posted, since the posting changes the order and it could not
        // be prepared as chargeable again.
        EXPECT_EQ(billText(prepared), billText(today)) << c.what;
        EXPECT_EQ(figuresText(ChargePosting::Check(prepared).figures), figuresText(ChargePosting::Check(today).figures))
            << c.what;
        EXPECT_EQ(bill.KESHISN, c.doctor > 0 ? -1 : 7) << c.what;

        // And it is what the posting stores.
        const ChargeOutcome out = charging.PostOrderBill(usd, bill, c.method, paid, c.withStockOut);
        ASSERT_TRUE(out.Succeeded()) << c.what << ": " << out.reason.toStdString();
        EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K2"), total) << c.what;
        EXPECT_EQ(header(out.SHOUFEIDANJUHAO, "XJ_A2K3"), paid) << c.what;
    }
}

TEST_F(Posting, AnOrderThatCannotBeChargedSaysWhyBeforeAndAfterTheWayOfPaymentIsAsked)
{
    // The three orders fail at different points: one has rows but none to charge, one has a line
    // of 2 x 0 and so a total of 0, and one is held by a backlog.
    const qint64 selfProvided = newOrder({row(drug, 1, 1, 1, "12.35", _dbFieldValue_YiZhuMingXiFenLei_DanYao, true)});
    const qint64 free = newOrder({row(service, 2, 1, 1, "0")});
    const qint64 pushed = newOrder({row(service, 1, 1, 1, "15")}, true);
    struct Case {
        const char *what;
        qint64 order;
        TOrderBill::TRefusal refusal;
        QString reason;
    } cases[] = {
        {"an order pushed to a backlog", pushed, TOrderBill::TRefusal::NotChargeable, _ucsvMenZhenYiZhu_ShouFei_YiShouFei},
        {"an order that is not on file", 987654, TOrderBill::TRefusal::NotChargeable, _ucsvMenZhenYiZhu_ShouFei_YiShouFei},
        {"only self-provided rows", selfProvided, TOrderBill::TRefusal::NoLines, _ucsvMenZhenYiZhu_ShouFei_WuXiangMu},
        {"a total of 0", free, TOrderBill::TRefusal::ZeroTotal, _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE},
    };
    OneClickChargeData charging(dm());
    const auto before = TablesFingerprint(dm(), kEveryTable);
    for (const Case &c : cases) {
        const TOrderBill bill = charging.PrepareOrderBill(c.order);
        // The missing order and the pushed one share a refusal and a text. The bill only says that
        // the order cannot be charged now, and it says so before the operator is asked how to pay.
        EXPECT_EQ(bill.Refusal, c.refusal) << c.what;
        EXPECT_EQ(bill.Reason, c.reason) << c.what;
        // Posted all the same, the posting refuses it too.
        EXPECT_FALSE(charging.PostOrderBill(usd, bill, _dbFieldValue_FuKuan_A2_XianJin, bill.TOTAL, true).Succeeded())
            << c.what;
    }
    // One comparison covers all cases: neither preparing the bills nor the refused postings may
    // have changed a row.
    EXPECT_EQ(TablesFingerprint(dm(), kEveryTable), before);
}

TEST_F(Posting, APostingThatMeetsAnotherDesksStockOutStartsOverAndDrawsFromWhatIsLeft)
{
    // The other desk has drawn the ten of the earliest batch and not yet
    // committed when this desk posts three; it commits once this desk's
    // posting has begun, so this desk's first attempt meets a batch it can
    // no longer change. Started over, it draws from the batch of five.
    const _TWuPinChuKuTempRec tenOfTheDrug = request(drug, 10);
    const ChargeRequest bill = deskBill({{drug, 3}, {service, 1}}, _dbFieldValue_FuKuan_A2_XianJin);
    ChargeOutcome out;
    TDataFailure why;
    WhileAnotherDeskHolds(
        dm(),
        [&](TMyDataModule &other) {
            TmyUserSecurityData who;
            who.UserSN = usd.UserSN;
            TWuPinChuKuDict stock;
            stock.insert(1, tenOfTheDrug);
            // The other desk takes the whole batch that expires first, which is the batch this
            // desk's three would otherwise come from.
            ASSERT_TRUE(other.WuPinChuKu_DengJi(&who, stock, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false,
                                                true, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, true));
        },
        [&] {
            out = ChargePosting::Post(dm(), usd, bill);
            // Read directly after the posting, so that it still belongs to it. It only serves to
            // explain a failure in the message below.
            why = TMyDataModule::LastFailure();
        });
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString() << " / " << why.Reason.toStdString();
    EXPECT_EQ(remainder(drugTen), 0);
    // All three came from the batch of five, 5 - 3 = 2. Together with the ten of the other desk
    // the stock falls from 15 to 2, so neither stock-out has overwritten the other.
    EXPECT_EQ(remainder(drugFive), 2);
    EXPECT_EQ(kcsl(drug), 2);
    EXPECT_EQ(count(QStringLiteral("G_KC_C1"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(out.SHOUFEIDANJUHAO)), 1);
    // One document, whose stock-out drew from the batch of five alone.
    EXPECT_EQ(count(QStringLiteral("G_AE23_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_KC_C2"), QStringLiteral("RUKU_MINGXIJILUSN = %1").arg(drugFive)), 1);
}

TEST_F(Posting, APostingThatMeetsAnotherDesksDeductionStartsOverAndPaysFromTheNewBalance)
{
    // The other desk takes 400.00 of the 500.00 and commits once this desk's
    // posting has begun; this desk's 27.35 still fits in what is left.
    const qint64 order = newOrder({row(drug, 1, 1, 1, "12.35"), row(service, 1, 1, 1, "15")});
    const ChargeRequest request = orderBill(order, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou);
    ChargeOutcome out;
    WhileAnotherDeskHolds(
        dm(),
        [&](TMyDataModule &other) {
            // The amount is chosen so that both deductions fit: 500.00 - 400.00 leaves 100.00,
            // enough for 27.35. The desk has to wait or start over, but it has no reason to
            // refuse.
            ASSERT_GT(other.YuFuKuanZhangHu_KouYuFuFei(int(patient), usd.UserSN, Yuan("400"),
                                                       _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan, QString(),
                                                       false),
                      0);
        },
        [&] { out = ChargePosting::Post(dm(), usd, request); });
    ASSERT_TRUE(out.Succeeded()) << out.reason.toStdString();
    // 500.00 - 400.00 - 27.35. Had this desk written a balance worked out from what it read first,
    // the result would be 472.65 and the other deduction would be lost.
    EXPECT_EQ(balance(), Yuan("72.65"));
    EXPECT_EQ(count(QStringLiteral("G_AE22_A3"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(out.SHOUFEIDANJUHAO)), 1);
    // The desk's deduction keeps an empty remark, not NULL.
    EXPECT_EQ(count(QStringLiteral("G_AE22_A3"), QStringLiteral("KOUFEIBEIZHU IS NULL")), 0);
}

TEST_F(Posting, ABillBeyondTheAmountRangeIsRefusedBeforeAnythingIsWritten)
{
    ChargeRequest bill = deskBill({{service, 1}}, _dbFieldValue_FuKuan_A2_XianJin);
    // One cent above the largest amount, as a single line. The due and the payment are set to
    // match it, so that the range is the only rule broken.
    bill.lines[0].DJ_K1 = bill.lines[0].DJ_K2 = Money::maxAmount() + Yuan("0.01");
    bill.personalDue = bill.personalPaid = bill.lines[0].DJ_K2.roundedToCents();
    const auto before = TablesFingerprint(dm(), kEveryTable);
    const ChargeOutcome out = ChargePosting::Post(dm(), usd, bill);
    EXPECT_EQ(out.refusal, ChargeRefusal::AmountOutOfRange);
    EXPECT_EQ(out.reason, QStringLiteral("金额超出范围"));
    // Lines within the range whose total is not.
    bill = deskBill({{service, 2}}, _dbFieldValue_FuKuan_A2_XianJin);
    // Each price is just within the range and only 2 x the largest amount is not. The due is still
    // the 30.00 of the original bill, so the range has to be tested before the shares are compared
    // with the total.
    bill.lines[0].DJ_K1 = bill.lines[0].DJ_K2 = Money::maxAmount();
    EXPECT_EQ(ChargePosting::Check(bill).refusal, ChargeRefusal::AmountOutOfRange);
    EXPECT_EQ(TablesFingerprint(dm(), kEveryTable), before);
}

TEST_F(Posting, AFailedPostingLeavesItsFirstCauseAndOneLogLine)
{
    // Paid from an account that holds too little: the desk reads its own
    // words, the trail says what the account said.
    DataLogCapture log;
    // 15 x 12.35 + 30 x 15.00 = 635.25 against a balance of 500.00. The 15 drugs are exactly what
    // is in stock, so the account is the only cause of the failure.
    const ChargeOutcome out =
        ChargePosting::Post(dm(), usd, deskBill({{drug, 15}, {service, 30}}, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(out.reason, _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai);
    const TDataFailure why = TMyDataModule::LastFailure();
    // The failure is filed under the posting as a whole, but its reason is the one the account
    // gave first. Later steps and the rollback must not replace it with a more general one.
    EXPECT_EQ(why.Operation, QStringLiteral("ChargePosting"));
    EXPECT_EQ(why.Kind, TDataFailure::TKind::Refused);
    EXPECT_EQ(why.Reason, kPrepaymentRefused_BalanceShort);
    const QStringList lines = log.Taken();
    // The refusal passes through several layers on its way out, and only one of them may write it
    // to the log.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
    // A desk bill has no order, hence the -1. The payer appears by number only, and the last check
    // makes sure that the name stays out of the log.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ChargePosting YIZHUJILUSN=-1 BINGRENSN=%1 refused: ").arg(patient)))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("黄敏")));
}

} // namespace
