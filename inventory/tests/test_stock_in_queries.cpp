// The stock-in queries: the posted lines of a period one by one, and
// totalled per item, where item, type and supplier choose lines before they
// are totalled and the class chooses whole items.
#include "StockViewFixture.h"
#include "UGloResourceString_Inventory.h"
#include "UTextFormat.h"
#include "UStockDocumentData.h"
#include "USqlKit.h"
#include "UWuPinRuKuHuiZongFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

using StockInSummary = StockViewTest;
using StockInDetail = StockViewTest;

} // namespace

// Four documents fall in the period and one before it. The totals are checked without conditions
// first, then each condition is run on the same data, so the amounts in the cases are parts of the
// first sums.
TEST_F(StockInSummary, ItemsAreTotalledOverTheirLinesAndConditionsChooseLinesOrItems)
{
    const qint64 amox = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 herb = item(QStringLiteral("当归"), _dbFieldValue_3MDLB_CaoYao);
    const qint64 huadong = supplier(QStringLiteral("华东医药"));
    const QDateTime inPeriod = daysAgo(3);
    stockInAt({line(amox, 10, "1.5", "3"), line(amox, 4, "2", "3")}, inPeriod);
    stockInAt({line(herb, 5, "1", "2")}, inPeriod, huadong);
    // The same supplier delivers the drug too: the supplier condition takes
    // that line, not the drug's other lines.
    stockInAt({line(amox, 2, "1.75", "3")}, inPeriod, huadong);
    // The transfer calls WuPinRuKu_DengJi itself, because the stockInAt calls here name no
    // document type. That call takes its document number from the caller, so one is drawn from
    // SEQ_KB01 first.
    const qint64 moved = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    ASSERT_TRUE(dm().WuPinRuKu_DengJi(&usd, moved, 7, _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu, inPeriod,
                                      {line(herb, 7, "1.25", "2")}));
    // If this line slipped in, it would show at once: the quantity would be 116, the highest cost
    // price 9 and the amount 926.50.
    stockInAt({line(amox, 100, "9", "9")}, daysAgo(40)); // outside the period

    auto &w = open<TWuPinRuKuHuiZongFrm>();
    w.DateEdit_Dt1->setDate(today.addDays(-7));
    w.DateEdit_Dt2->setDate(today);
    // The count is read straight after the click, so the query has to be finished when click()
    // returns.
    auto run = [&] {
        w.Button_TongJi->click();
        return w.HuiZong->RecordCount();
    };

    // Five lines of the period, three of the drug and two of the herb, must come out as two rows.
    ASSERT_EQ(run(), 2);
    // 10 + 4 + 2, over two documents.
    EXPECT_EQ(shownOf(w.HuiZong, amox, "ZONGRUKUSHULIANG"), QStringLiteral("16"));
    EXPECT_EQ(shownOf(w.HuiZong, amox, "JJ_MIN"), QStringLiteral("1.500"));
    EXPECT_EQ(shownOf(w.HuiZong, amox, "JJ_MAX"), QStringLiteral("2.000"));
    // 10 x 1.5 + 4 x 2 + 2 x 1.75 at the lines' own prices.
    EXPECT_EQ(shownOf(w.HuiZong, amox, "RUKUJINE"), QStringLiteral("26.50"));
    // 5 x 1 + 7 x 1.25: without a type condition the transfer counts along with the ordinary
    // stock-in.
    EXPECT_EQ(shownOf(w.HuiZong, herb, "RUKUJINE"), QStringLiteral("13.75"));
    EXPECT_EQ(shownOf(w.HuiZong, herb, "LB_3MDLB"), _dbFieldValue_3MDLB_CaoYao);
    // Two items, and 26.50 + 13.75 = 40.25 over both rows.
    EXPECT_EQ(w.HuiZong->TotalLabel->text(), FormatText(_ucsvWuPinRuKuHuiZong_TongJiHuiZong, {2, 40.25}));
    // Sorted by class, then name.
    EXPECT_EQ(column(w.HuiZong, "MC"), QStringList({QStringLiteral("当归"), QStringLiteral("阿莫西林胶囊")}));

    // An empty class or type and a supplier of -1 leave that condition out. The transfer alone
    // gives 7 x 1.25 = 8.75; the supplier's own lines give 5 x 1 = 5.00 and 2 x 1.75 = 3.50.
    const struct {
        const char *name;
        QString stockClass, type;
        qint64 supplier;
        QStringList shown; // item: amount
    } cases[] = {
        {"class herbs", _dbFieldValue_3MDLB_CaoYao, QString(), -1, {QStringLiteral("当归:13.75")}},
        {"transfers only", QString(), _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu, -1, {QStringLiteral("当归:8.75")}},
        {"one supplier's lines", QString(), QString(), huadong,
         {QStringLiteral("当归:5.00"), QStringLiteral("阿莫西林胶囊:3.50")}},
        {"class and supplier", _dbFieldValue_3MDLB_XiYao, QString(), huadong, {QStringLiteral("阿莫西林胶囊:3.50")}},
        {"stocktaking surpluses", QString(), _dbFieldValue_RuKuDanLeiXing_PanYingBuShangZhang, -1, {}},
    };
    // The window is shared by the cases and keeps its conditions, so each case sets class, type
    // and supplier anew. Entry 0 of a box stands for no condition.
    for (const auto &c : cases) {
        w.ComboBox_3MLDLB->setCurrentIndex(c.stockClass.isEmpty() ? 0 : w.ComboBox_3MLDLB->findText(c.stockClass));
        w.ComboBox_RuKuLeiXing->setCurrentIndex(c.type.isEmpty() ? 0 : w.ComboBox_RuKuLeiXing->findText(c.type));
        if (c.supplier > 0)
            w.Edit_GongHuoShang->SetPicked(c.supplier, QStringLiteral("华东医药"));
        else
            w.Edit_GongHuoShang->Reset();
        run();
        QStringList shown;
        // Names and amounts are read in the order of the rows, so the comparison covers the
        // sorting and the number of rows too; an empty expected list means no rows.
        const QStringList names = column(w.HuiZong, "MC"), amounts = column(w.HuiZong, "RUKUJINE");
        for (int i = 0; i < names.size(); ++i)
            shown << names[i] + QLatin1Char(':') + amounts[i];
        EXPECT_EQ(shown, c.shown) << c.name;
    }

    // A period without stock-ins: no rows, a total of 0 items and 0.00.
    w.ComboBox_3MLDLB->setCurrentIndex(0);
    w.ComboBox_RuKuLeiXing->setCurrentIndex(0);
    w.Edit_GongHuoShang->Reset();
    // This period lies between the document of 40 days ago and those of 3 days ago. With the
    // conditions lifted, the empty result is due to the dates alone.
    w.DateEdit_Dt1->setDate(today.addDays(-30));
    w.DateEdit_Dt2->setDate(today.addDays(-20));
    EXPECT_EQ(run(), 0);
    // Written out instead of built with FormatText, so the padding before the amount is checked as
    // well.
    EXPECT_EQ(w.HuiZong->TotalLabel->text(), QStringLiteral("共 0 项 合计进价金额     0.00 元"));
}

// Uncorrected, the two documents would give a quantity of 14, a highest price of 2 and an amount
// of 23.00. The first line is cut from 10 to 6 and the second revoked, which leaves 6 x 1.5 =
// 9.00.
TEST_F(StockInSummary, ARevokedOrCorrectedLineCountsAsItNowStands)
{
    const qint64 amox = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 first = stockInAt({line(amox, 10, "1.5", "3")}, daysAgo(1));
    // Kept in a variable because the revocation below needs its MINGXIJILUSN, which line() has
    // already filled in.
    const _PinMuRuKuMingXiRec second = line(amox, 4, "2", "3");
    const qint64 other = stockInAt({second}, daysAgo(1));
    // The document has a single line, so its number alone finds the line's MINGXIJILUSN.
    const qint64 firstBatch = scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_KC_R2 WHERE RUKUDANJUHAO = %1").arg(first))
                                  .toLongLong();
    // Corrects the quantity to 6; the fields passed as nullopt are not part of the correction.
    ASSERT_TRUE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, first, firstBatch, false, 6, std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt));
    // Here the flag is true and no new values are given: the line is revoked.
    ASSERT_TRUE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, other, second.MINGXIJILUSN, true, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt));
    auto &w = open<TWuPinRuKuHuiZongFrm>();
    w.DateEdit_Dt1->setDate(today.addDays(-7));
    w.DateEdit_Dt2->setDate(today);
    w.Button_TongJi->click();
    ASSERT_EQ(w.HuiZong->RecordCount(), 1);
    EXPECT_EQ(shownOf(w.HuiZong, amox, "ZONGRUKUSHULIANG"), QStringLiteral("6"));
    // The 2 of the revoked line no longer counts towards the highest price.
    EXPECT_EQ(shownOf(w.HuiZong, amox, "JJ_MAX"), QStringLiteral("1.500"));
    EXPECT_EQ(shownOf(w.HuiZong, amox, "RUKUJINE"), QStringLiteral("9.00"));
}

TEST_F(StockInDetail, LinesOfThePeriodComeWithTheirDocumentAndTheConditionsChooseThem)
{
    const qint64 amox = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 herb = item(QStringLiteral("当归"), _dbFieldValue_3MDLB_CaoYao);
    const qint64 huadong = supplier(QStringLiteral("华东医药"));
    // Two lines under one document: each row has to bring the document's number, supplier and user
    // with it.
    const qint64 first = stockInAt({line(amox, 10, "1.5", "3"), line(herb, 4, "2.25", "3")}, daysAgo(2), huadong);
    const qint64 moved = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    ASSERT_TRUE(dm().WuPinRuKu_DengJi(&usd, moved, 7, _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu, daysAgo(1),
                                      {line(amox, 3, "2", "3")}));
    stockInAt({line(amox, 1, "1", "3")}, daysAgo(30)); // outside the period
    TStockInDetailQuery query(dm());
    const TQueryPeriod week{today.addDays(-7), today};

    const TQueryRows all = query.Run(week, {});
    ASSERT_EQ(all.Rows.size(), 3);
    // The row is looked up by its item, so the test does not depend on the order of the lines. The
    // -1 stops the test below before it is used as a row number.
    int herbRow = -1;
    for (int r = 0; r < all.Rows.size(); ++r)
        if (all.Value(r, QStringLiteral("MLSN")).toLongLong() == herb)
            herbRow = r;
    ASSERT_GE(herbRow, 0);
    EXPECT_EQ(all.Value(herbRow, QStringLiteral("RUKUDANJUHAO")).toLongLong(), first);
    // 4 x 2.25 = 9.
    EXPECT_EQ(Money::fromVariant(all.Value(herbRow, QStringLiteral("RKXJ"))), Money::fromInt(9));
    EXPECT_EQ(all.Value(herbRow, QStringLiteral("MINGCHENG")).toString(), QStringLiteral("华东医药"));
    EXPECT_EQ(all.Value(herbRow, QStringLiteral("USERNAME")).toString(), usd.UserName);
    EXPECT_EQ(all.Value(herbRow, QStringLiteral("LB_3MDLB")).toString(), _dbFieldValue_3MDLB_CaoYao);
    // Nothing has been taken from the batch, so what is left equals what came in.
    EXPECT_EQ(all.Value(herbRow, QStringLiteral("SHENGYUSHULIANG")).toInt(), 4);

    // Conditions are item, class, type and supplier, in that order. The drug has two lines in the
    // period, 10 and the transferred 3; its line of 30 days ago must not make it three.
    const struct {
        const char *name;
        TStockInConditions conditions;
        int rows;
    } cases[] = {
        {"one item", {amox, QString(), QString(), -1}, 2},
        {"one class", {-1, _dbFieldValue_3MDLB_CaoYao, QString(), -1}, 1},
        {"transfers", {-1, QString(), _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu, -1}, 1},
        {"one supplier", {-1, QString(), QString(), huadong}, 2},
        {"item and supplier", {amox, QString(), QString(), huadong}, 1},
        {"a class with no quote trouble", {-1, QStringLiteral("西药' OR '1'='1"), QString(), -1}, 0},
    };
    // The class text with quotes must be compared as a plain value. It names no class, so 0 rows
    // are right; read as SQL it could match lines.
    for (const auto &c : cases)
        EXPECT_EQ(query.Run(week, c.conditions).Rows.size(), c.rows) << c.name;
}
