// The stock views as the stock keeper reads them: what is in stock and what
// it is worth, what expires, what runs low, what to buy and how the stock
// moved, on one stock of the clinic's kind.
#include "StockViewFixture.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UGloResourceString_Inventory.h"
#include "UKuCunChaXunFrm.h"
#include "UKuCunDiLiangTiXingFrm.h"
#include "UKuCunYouXiaoQiDaoQiTiXingFrm.h"
#include "UPinMuJinHuoJiHuaFrm.h"
#include "UExportPopup.h"
#include "UTextFormat.h"
#include "UYaoCaiRuKuChuKuZongHeChaXunFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using StockViews = StockViewTest;

// The items of the fixture, each there for one of the views' rules.
struct Fixture {
    // These hold the numbers that item() hands out, the MLSN by which the rows are looked up
    // later. They have no starting value, so each must be assigned before a check reads it.
    qint64 twoBatches, expires30, expires31, expired, usedUp, expiresToday;
    qint64 atThreshold, aboveThreshold, zeroThreshold, negativeThreshold, locked, service;
    qint64 threeCosts, movedLongAgo, notMoved;
    qint64 heldBefore, atMidnight, twoLines, cancelledOut;
    TQueryPeriod period;
};

} // namespace

// One stock serves five windows: the items are built first, then each window runs once, and a
// table of cases compares what is shown. The items share the stock, so a new item or batch also
// moves the total lines, which is why the expected totals are read from the database and not
// written as fixed numbers.
TEST_F(StockViews, ThePartsNumbersOnOneStockFixture)
{
    Fixture f;
    // Two days back lies after the movement period below, which ends eleven days back, so these
    // stock-ins can't disturb its figures.
    const QDateTime recently = daysAgo(2);
    // Current stock: two batches of one item at their own selling prices.
    f.twoBatches = item(QStringLiteral("阿莫西林胶囊"));
    // The batches differ in selling price so that one price for the whole item would give a wrong
    // value: 10 * 2.50 + 5 * 3.00 = 40.00, on a quantity of 15.
    stockInAt({line(f.twoBatches, 10, "2", "2.50"), line(f.twoBatches, 5, "2", "3.00")}, recently);
    // Expiry: 30 and 31 days ahead, long expired, expired but used up, today.
    f.expires30 = item(QStringLiteral("头孢克肟分散片"));
    f.expires31 = item(QStringLiteral("布洛芬缓释胶囊"));
    f.expired = item(QStringLiteral("维生素C片"));
    f.usedUp = item(QStringLiteral("葡萄糖注射液"));
    f.expiresToday = item(QStringLiteral("板蓝根颗粒"), _dbFieldValue_3MDLB_ChengYao);
    // The reminder opens at 30 days, so 30 ahead is the last day listed and 31 is the first left
    // out. A batch that expires today already reads as expired, by 0 days.
    stockInAt({line(f.expires30, 3, "1", "2", today.addDays(30)), line(f.expires31, 3, "1", "2", today.addDays(31)),
               line(f.expired, 3, "1", "2", today.addDays(-400)), line(f.usedUp, 4, "1", "2", today.addDays(-10)),
               line(f.expiresToday, 2, "1", "2", today)},
              recently);
    // Issuing the full 4 leaves an empty batch whose date passed ten days ago. Its date alone
    // would list it in the reminder, so its absence there shows that the stock left counts too.
    stockOutAt(f.usedUp, 4, recently);
    // Low stock: thresholds against the stock on hand.
    f.atThreshold = item(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, 10);
    f.aboveThreshold = item(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, 10);
    // A zero threshold separates two views. With 5 received and 5 issued the stock is 0, which the
    // low stock window leaves out but the purchase plan lists, with its 5 issued.
    f.zeroThreshold = item(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai, 0);
    f.negativeThreshold = item(QStringLiteral("一次性输液器"), _dbFieldValue_3MDLB_WeiCai, -1);
    f.locked = item(QStringLiteral("停用的药"), _dbFieldValue_3MDLB_XiYao, 10);
    // The service item gets no stock-in. With 0 against a threshold of 10 it would count as low,
    // so its class is what keeps it off the list.
    f.service = item(QStringLiteral("针灸治疗"), _dbFieldValue_3MDLB_ZhenLiao, 10);
    stockInAt({line(f.atThreshold, 10, "1", "2"), line(f.aboveThreshold, 11, "1", "2"), line(f.zeroThreshold, 5, "1", "2"),
               line(f.locked, 1, "1", "2")},
              recently);
    stockOutAt(f.zeroThreshold, 5, recently);
    // The lock is written straight to the table after the stock-in. Stock 1 against threshold 10
    // would otherwise put the item in both the low stock list and the plan.
    exec(QStringLiteral("UPDATE G_3MMX SET ISLOCKED = TRUE WHERE MLSN = %1").arg(f.locked));
    // Purchase plan: three costs, a stock-out ten months ago, no movement.
    f.threeCosts = item(QStringLiteral("六味地黄丸"), _dbFieldValue_3MDLB_ChengYao, 100);
    // The quantities differ so that a plain average and a weighted one can't be confused: (2 + 2 +
    // 5) / 3 = 3.000, where weighting by quantity would give 26 / 10 = 2.600. The stock of 10
    // stays below the threshold of 100, which the plan needs to list the item.
    stockInAt({line(f.threeCosts, 1, "2", "9"), line(f.threeCosts, 7, "2", "9"), line(f.threeCosts, 2, "5", "9")},
              recently);
    f.movedLongAgo = item(QStringLiteral("甘草片"), _dbFieldValue_3MDLB_XiYao, 100);
    // Both moves fall within twelve months, so the plan lists the item, but they lie before its
    // reference months. The row therefore shows 0 received, 0 issued and an average cost of 0.000.
    stockInAt({line(f.movedLongAgo, 20, "1", "2")}, daysAgo(330));
    stockOutAt(f.movedLongAgo, 5, daysAgo(300));
    f.notMoved = item(QStringLiteral("川贝枇杷膏"), _dbFieldValue_3MDLB_ChengYao, 100);
    // Stock 3 is far below the threshold of 100, yet the only move is 400 days old. Without a move
    // in twelve months the plan drops the item.
    stockInAt({line(f.notMoved, 3, "1", "2")}, daysAgo(400));
    // Stock movement of a period of ten days, twenty days back.
    f.period = {today.addDays(-20), today.addDays(-11)};
    f.heldBefore = item(QStringLiteral("复方甘草口服液"));
    stockInAt({line(f.heldBefore, 10, "1", "2")}, daysAgo(30));
    // Ten received before the period and 4 issued within it give opening 10, issued 4 and closing
    // 10 - 4 = 6. Nothing comes in during the period, so the average cost received must read
    // 0.000.
    stockOutAt(f.heldBefore, 4, daysAgo(15));
    f.atMidnight = item(QStringLiteral("氯雷他定片"));
    // Midnight of the first day is the boundary between opening stock and receipts. The 6 must
    // appear once, as received, with an opening of 0.
    stockInAt({line(f.atMidnight, 6, "1", "2")}, QDateTime(f.period.Begin, QTime(0, 0)));
    f.twoLines = item(QStringLiteral("蒙脱石散"));
    // The average cost is again taken per line, (2 + 4) / 2 = 3.000, while the value follows the
    // quantities: 10 * 2 + 30 * 4 = 140.00. Average times quantity would give 120, so the two
    // columns can't be derived from each other.
    stockInAt({line(f.twoLines, 10, "2", "5"), line(f.twoLines, 30, "4", "5")}, daysAgo(12));
    f.cancelledOut = item(QStringLiteral("藿香正气水"));
    // Five in and five out before the period leave an opening of 0, and nothing moves within it,
    // so the item gets no row at all.
    stockInAt({line(f.cancelledOut, 5, "1", "2")}, daysAgo(60));
    stockOutAt(f.cancelledOut, 5, daysAgo(50));

    // What the windows show.
    auto &stock = open<TKuCunChaXunFrm>();
    // This handler runs the summary and the next one the detail list. They are separate queries,
    // so both must run before either grid is read.
    stock.Button1Click();
    stock.Button_ChaXunClick();
    auto &expiry = open<TKuCunYouXiaoQiDaoQiTiXingFrm>();
    expiry.Button_ChaXunClick();
    auto &low = open<TKuCunDiLiangTiXingFrm>();
    low.Button_ChaXunClick();
    auto &plan = open<TPinMuJinHuoJiHuaFrm>();
    plan.Button_ChaXunClick();
    auto &movement = open<TYaoCaiRuKuChuKuZongHeChaXunFrm>();
    // The window opens on last month's dates, so the period has to be set before the statistics
    // run.
    movement.DateEdit_Dt1->setDate(f.period.Begin);
    movement.DateEdit_Dt2->setDate(f.period.End);
    movement.Button_TongJiClick();

    // The detail value is added up from the rows shown, price times quantity left, and kept in
    // Money so that the comparison with 40.00 is made on a formatted amount.
    Money detailValue;
    for (int row : rowsOf(stock.MingXi, f.twoBatches))
        detailValue += Money::fromDouble(stock.MingXi->DataSet->Value(row, stock.MingXi->DataSet->FindField(QStringLiteral("SJ"))).toDouble())
            * stock.MingXi->DataSet->Value(row, stock.MingXi->DataSet->FindField(QStringLiteral("SHENGYUSHULIANG"))).toLongLong();
    // The texts are read from the grids while this table is built, so the windows must have run by
    // now. A "-" is expected where the item has no row in that view; such cases mostly ask for
    // MLSN or the quantity column.
    const struct {
        const char *what;
        QString shown;
        QString expected;
    } cases[] = {
        {"summary: the two batches' quantity", shownOf(stock.HuiZong, f.twoBatches, "SHENGYUSHULIANG"), "15"},
        {"summary: their value at their own prices", shownOf(stock.HuiZong, f.twoBatches, "SHENGYUSHOUJIAJINE"), "40.00"},
        {"detail: one row per batch", QString::number(rowsOf(stock.MingXi, f.twoBatches).size()), "2"},
        {"detail: the batches' value", FormatMoney(detailValue), "40.00"},
        {"summary: a used-up item", shownOf(stock.HuiZong, f.usedUp, "MLSN"), "-"},
        {"detail: a used-up batch", shownOf(stock.MingXi, f.usedUp, "MLSN"), "-"},
        {"expiry: in 30 days", shownOf(expiry.MingXi, f.expires30, "SHENGYUTIANSHU"), "余30天"},
        {"expiry: in 31 days", shownOf(expiry.MingXi, f.expires31, "SHENGYUTIANSHU"), "-"},
        {"expiry: long expired", shownOf(expiry.MingXi, f.expired, "SHENGYUTIANSHU"), "过期400天"},
        {"expiry: used up", shownOf(expiry.MingXi, f.usedUp, "SHENGYUTIANSHU"), "-"},
        {"expiry: the day itself", shownOf(expiry.MingXi, f.expiresToday, "SHENGYUTIANSHU"), "过期0天"},
        {"expiry: the longest expired first", column(expiry.MingXi, "MC").value(0), "维生素C片"},
        {"low stock: threshold 10, stock 10", shownOf(low.Dict, f.atThreshold, "KCSL"), "10"},
        {"low stock: threshold 10, stock 11", shownOf(low.Dict, f.aboveThreshold, "KCSL"), "-"},
        {"low stock: threshold 0, stock 0", shownOf(low.Dict, f.zeroThreshold, "KCSL"), "-"},
        {"low stock: threshold -1, stock 0", shownOf(low.Dict, f.negativeThreshold, "KCSL"), "-"},
        {"low stock: a locked item", shownOf(low.Dict, f.locked, "KCSL"), "-"},
        {"low stock: a service item", shownOf(low.Dict, f.service, "KCSL"), "-"},
        {"plan: highest cost", shownOf(plan.JinHuoJiHua, f.threeCosts, "JJ_MAX"), "5.000"},
        {"plan: lowest cost", shownOf(plan.JinHuoJiHua, f.threeCosts, "JJ_MIN"), "2.000"},
        {"plan: the plain average of the costs", shownOf(plan.JinHuoJiHua, f.threeCosts, "JJ_AVG"), "3.000"},
        {"plan: received in the reference months", shownOf(plan.JinHuoJiHua, f.threeCosts, "HeJiJinHuoLiang"), "10"},
        {"plan: threshold 0 with stock 0, moved", shownOf(plan.JinHuoJiHua, f.zeroThreshold, "HeJiChuKuLiang"), "5"},
        {"plan: moved ten months ago, received", shownOf(plan.JinHuoJiHua, f.movedLongAgo, "HeJiJinHuoLiang"), "0"},
        {"plan: moved ten months ago, issued", shownOf(plan.JinHuoJiHua, f.movedLongAgo, "HeJiChuKuLiang"), "0"},
        {"plan: moved ten months ago, costs", shownOf(plan.JinHuoJiHua, f.movedLongAgo, "JJ_AVG"), "0.000"},
        {"plan: no movement in twelve months", shownOf(plan.JinHuoJiHua, f.notMoved, "MLSN"), "-"},
        {"plan: above its threshold", shownOf(plan.JinHuoJiHua, f.aboveThreshold, "MLSN"), "-"},
        {"plan: a locked item", shownOf(plan.JinHuoJiHua, f.locked, "MLSN"), "-"},
        {"movement: opening", shownOf(movement.JG, f.heldBefore, "QICHU_SL"), "10"},
        {"movement: issued", shownOf(movement.JG, f.heldBefore, "QIJIAN_C_SL"), "4"},
        {"movement: closing", shownOf(movement.JG, f.heldBefore, "QIMO_SL"), "6"},
        {"movement: nothing received", shownOf(movement.JG, f.heldBefore, "QIJIAN_R_JJ_AVG"), "0.000"},
        {"movement: a stock-in at 00:00 of the first day", shownOf(movement.JG, f.atMidnight, "QIJIAN_R_SL"), "6"},
        {"movement: ... is not opening stock", shownOf(movement.JG, f.atMidnight, "QICHU_SL"), "0"},
        {"movement: two lines received", shownOf(movement.JG, f.twoLines, "QIJIAN_R_SL"), "40"},
        {"movement: their average cost", shownOf(movement.JG, f.twoLines, "QIJIAN_R_JJ_AVG"), "3.000"},
        {"movement: their value", shownOf(movement.JG, f.twoLines, "QIJIAN_R_JINE"), "140.00"},
        {"movement: earlier moves that cancel out", shownOf(movement.JG, f.cancelledOut, "MLSN"), "-"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each failing case, named by
    // its description.
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;

    // The total lines: the whole stock, at the batches' own prices.
    const Money stockValue = Money::fromVariant(
        scalar(QStringLiteral("SELECT CAST(SUM(SJ * SHENGYUSHULIANG) AS VARCHAR(32)) FROM G_KC_R2 WHERE SHENGYUSHULIANG > 0")));
    // The two total lines share the value but not the count: the detail counts batches and the
    // summary counts distinct items. The item with two batches adds 2 to the first and 1 to the
    // second.
    const int batches = scalar(QStringLiteral("SELECT COUNT(*) FROM G_KC_R2 WHERE SHENGYUSHULIANG > 0")).toInt();
    const int items = scalar(QStringLiteral("SELECT COUNT(DISTINCT MLSN) FROM G_KC_R2 WHERE SHENGYUSHULIANG > 0")).toInt();
    EXPECT_EQ(stock.MingXi->TotalLabel->text(),
              FormatText(_ucsvKuCunChaXun_MingXi_ZongJi, {batches, stockValue.roundedToCents().toDouble()}));
    EXPECT_EQ(stock.HuiZong->TotalLabel->text(),
              FormatText(_ucsvKuCunChaXun_HuiZong_ZongJi, {items, stockValue.roundedToCents().toDouble()}));
}

// The summary is held against KCSL, the quantity stored with each item, after receipts, issues, a
// revoked issue and a corrected receipt. An operation that updated one side and not the other
// would show up here.
TEST_F(StockViews, AfterAnyStockOperationsTheSummaryHoldsEachItemsRunningTotal)
{
    const qint64 a = item(QStringLiteral("甲药")), b = item(QStringLiteral("乙药")), c = item(QStringLiteral("丙药"));
    const qint64 d = item(QStringLiteral("丁药"));
    stockInAt({line(a, 10, "1", "2"), line(b, 7, "1", "2"), line(c, 3, "1", "2")}, daysAgo(9));
    stockInAt({line(a, 4, "1", "2.2", QDate(2029, 1, 1)), line(d, 2, "1", "2")}, daysAgo(5));
    // Twelve is more than the first batch's 10, so one batch can't cover the issue. Of 10 + 4
    // received, 2 remain.
    stockOutAt(a, 12, daysAgo(4));  // across both batches
    // The number returned for this issue is what the cancellation below needs. Revoking it must
    // bring the 7 back.
    const qint64 revoked = stockOutAt(b, 7, daysAgo(3));
    stockOutAt(c, 3, daysAgo(3));   // used up
    ASSERT_TRUE(dm().WuPinChuKu_CheXiao(&usd, revoked));
    // Item d was received once, so looking its batch up by MLSN finds a single row. The correction
    // needs both this batch number and the number of its stock-in document.
    const qint64 dBatch = scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_KC_R2 WHERE MLSN = %1").arg(d)).toLongLong();
    const qint64 dDocument = scalar(QStringLiteral("SELECT RUKUDANJUHAO FROM G_KC_R2 WHERE MLSN = %1").arg(d)).toLongLong();
    ASSERT_TRUE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, dDocument, dBatch, true, std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt));

    auto &w = open<TKuCunChaXunFrm>();
    w.Button1Click();
    QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MLSN, KCSL FROM G_3MMX WHERE LB_3MDLB IN ('西药', '草药', '成药', '卫材')"));
    // The count guards against a loop that never runs: if the query returned no rows, the
    // comparisons would pass without checking anything.
    int checked = 0;
    while (q.next()) {
        const qint64 mlsn = q.value(0).toLongLong();
        const int kcsl = q.value(1).toInt();
        // An item with nothing left has no summary row, so a stored quantity of 0 is matched with
        // "-" and not with "0".
        EXPECT_EQ(shownOf(w.HuiZong, mlsn, "SHENGYUSHULIANG"), kcsl > 0 ? QString::number(kcsl) : QStringLiteral("-"))
            << "item " << mlsn;
        ++checked;
    }
    EXPECT_EQ(checked, 4);
    // These fixed figures back up the comparison above, which would also pass if both sides were
    // wrong in the same way.
    EXPECT_EQ(shownOf(w.HuiZong, a, "SHENGYUSHULIANG"), QStringLiteral("2"));
    EXPECT_EQ(shownOf(w.HuiZong, b, "SHENGYUSHULIANG"), QStringLiteral("7"));
}

TEST_F(StockViews, TheSummarysSupplierCountsOnlyThatSuppliersBatches)
{
    // The apostrophe in the second name would end a quoted SQL text early if the name were ever
    // pasted into the statement.
    const qint64 north = supplier(QStringLiteral("华北医药")), south = supplier(QStringLiteral("O'Neil 医药"));
    const qint64 a = item(QStringLiteral("阿莫西林胶囊")), b = item(QStringLiteral("布洛芬缓释胶囊"));
    stockInAt({line(a, 10, "1", "2"), line(b, 3, "1", "2")}, daysAgo(3), north);
    stockInAt({line(a, 5, "1", "3")}, daysAgo(2), south);

    auto &w = open<TKuCunChaXunFrm>();
    // The answer has to be prepared before the click, because the click is what asks the picker.
    // Part of the name is enough; the edit then shows the full name.
    answerPicker(QStringLiteral("O'Neil"));
    w.Edit_HuiZong_GongHuoShang->Button()->click();
    // The Tag carries the supplier's number, which becomes the condition. The rest of the test
    // depends on it, so a wrong pick stops here.
    ASSERT_EQ(w.Edit_HuiZong_GongHuoShang->Tag(), south);
    EXPECT_EQ(w.Edit_HuiZong_GongHuoShang->text(), QStringLiteral("O'Neil 医药"));
    w.Button1->click();
    // Item b came from the other supplier only and drops out. Of item a the 5 at 3 remain, worth
    // 15.00, not the 15 units it has in total.
    EXPECT_EQ(w.HuiZong->RecordCount(), 1);
    EXPECT_EQ(shownOf(w.HuiZong, a, "SHENGYUSHULIANG"), QStringLiteral("5"));
    EXPECT_EQ(shownOf(w.HuiZong, a, "SHENGYUSHOUJIAJINE"), QStringLiteral("15.00"));
    EXPECT_EQ(w.HuiZong->TotalLabel->text(), FormatText(_ucsvKuCunChaXun_HuiZong_ZongJi, {1, 15.0}));

    // The picked name went nowhere near the statement: only its number.
    const QString statement = w.Queries().SummaryQuery().Statement();
    EXPECT_FALSE(statement.contains(QStringLiteral("Neil")));
    EXPECT_TRUE(statement.contains(QStringLiteral(" AND B.GONGHUOSHANGSN = %1 ").arg(south)));

    // Cancelling the picker takes the condition off again.
    answerPicker(QString(), false);
    w.Edit_HuiZong_GongHuoShang->Button()->click();
    // A Tag of -1 means no condition. With it the next run counts both suppliers again: 10 + 5 =
    // 15.
    EXPECT_EQ(w.Edit_HuiZong_GongHuoShang->Tag(), -1);
    EXPECT_EQ(w.Edit_HuiZong_GongHuoShang->text(), QStringLiteral("(全部)"));
    w.Button1->click();
    EXPECT_EQ(shownOf(w.HuiZong, a, "SHENGYUSHULIANG"), QStringLiteral("15"));
}

// Item and class exclude each other in both directions: picking an item resets the class, and
// choosing a class drops the item. A refused pick is the third case: it clears the item but leaves
// the class alone.
TEST_F(StockViews, ItemAndClassAreNeverBothAConditionAndOnlyStockItemsArePicked)
{
    const qint64 a = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 herb = item(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao);
    // The number isn't kept, since this item is only ever reached by name through the picker, to
    // be refused there.
    item(QStringLiteral("针灸治疗"), _dbFieldValue_3MDLB_ZhenLiao);
    stockInAt({line(a, 10, "1", "2"), line(herb, 8, "1", "2")}, daysAgo(1));

    auto &w = open<TKuCunChaXunFrm>();
    w.ComboBox_MX_3MLDLB->setCurrentIndex(2); // 草药
    answerPicker(QStringLiteral("阿莫西林"));
    w.Edit_MX_3ML->Button()->click();
    EXPECT_EQ(w.Edit_MX_3ML->Tag(), a);
    EXPECT_EQ(w.ComboBox_MX_3MLDLB->currentIndex(), 0) << "a picked item sets the class back to (全部)";
    // Choosing a class clears the item, so if resetting the list to 0 ran that handler, the item
    // just picked would be lost and the Tag would be -1.
    EXPECT_EQ(w.Edit_MX_3ML->Tag(), a) << "without running the class list's handler";
    w.Button_ChaXun->click();
    EXPECT_EQ(column(w.MingXi, "MC"), QStringList{QStringLiteral("阿莫西林胶囊")});

    // The pick above put the list back to 0, so this is a real change of index; a combo box
    // reports no change when the same index is set again.
    w.ComboBox_MX_3MLDLB->setCurrentIndex(2);
    EXPECT_EQ(w.Edit_MX_3ML->Tag(), -1) << "a chosen class drops the item";
    w.Button_ChaXun->click();
    EXPECT_EQ(column(w.MingXi, "MC"), QStringList{QStringLiteral("黄芪")});

    answerPicker(QStringLiteral("针灸"));
    w.Edit_MX_3ML->Button()->click();
    EXPECT_EQ(w.Edit_MX_3ML->Tag(), -1);
    EXPECT_EQ(w.Edit_MX_3ML->text(), QStringLiteral("(全部)"));
    // The refusal is reported as an error, and the fixture's list of messages has it as the latest
    // entry.
    EXPECT_EQ(shown.last(), QStringLiteral("error: ") + _ucsvWuPinRuKuMingXiChaXun_XuanZeCuoWu);
    EXPECT_EQ(w.ComboBox_MX_3MLDLB->currentIndex(), 2) << "a refused item leaves the class";
}

// Three things are told apart here: the rows shown, which follow the filter; the total, which
// follows the query; and the exported file, which follows the rows shown.
TEST_F(StockViews, TheFilterHidesRowsTheTotalKeepsTheWholeResultAndTheExportTakesWhatIsShown)
{
    const qint64 a = item(QStringLiteral("阿莫西林胶囊")), b = item(QStringLiteral("阿司匹林肠溶片"));
    const qint64 c = item(QStringLiteral("维生素'E'胶丸"));
    // The whole result is worth 25 + 15 + 5 + 16 = 61.00 over 4 batches. The filter used for the
    // export leaves the first two, worth 40.00, so the sums tell which rows were taken.
    stockInAt({line(a, 10, "1", "2.50"), line(a, 5, "1", "3"), line(b, 4, "1", "1.25"), line(c, 2, "1", "8")},
              daysAgo(1));
    auto &w = open<TKuCunChaXunFrm>();
    w.TabControl1->setCurrentWidget(w.TabItem_MingXi);
    w.Button_ChaXun->click();
    const QString total = w.MingXi->TotalLabel->text();
    EXPECT_EQ(total, FormatText(_ucsvKuCunChaXun_MingXi_ZongJi, {4, 61.0}));

    // The quotes are part of the name, so the filter must take them as plain text and not as the
    // end of a quoted value.
    w.MingXi->FilterEdit->setText(QStringLiteral("'E'"));
    EXPECT_EQ(column(w.MingXi, "MC"), QStringList{QStringLiteral("维生素'E'胶丸")});
    w.MingXi->FilterEdit->setText(QStringLiteral("阿莫"));
    EXPECT_EQ(w.MingXi->RecordCount(), 2);
    EXPECT_EQ(w.MingXi->TotalLabel->text(), total) << "the filter leaves the total of the whole result";

    QTemporaryDir out;
    // The responder answers the save dialog with a name that has no extension; the export is
    // expected to add .XLS itself. It must be set before the chooser runs.
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return out.filePath(QStringLiteral("库存明细")); });
    w.MingXi->ExportButton->click();
    TFrame_ShuJuDaoChu *chooser = w.Popup_DaoChuShuJu->Frame_ShuJuDaoChu1;
    w.Popup_DaoChuShuJu->hide();
    // The popup must be linked to the detail grid before its handler is called, or the file would
    // hold some other data.
    ASSERT_EQ(chooser->m_Linker, w.MingXi->Link);
    chooser->CornerButton_DaoChuClick();
    const QString file = out.filePath(QStringLiteral("库存明细.XLS"));
    ASSERT_TRUE(QFileInfo::exists(file)) << shown.join(QLatin1Char('\n')).toStdString();
    QProcess reader;
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    // The reader prints JSON: the row count, and the rows keyed by their number as text. Each cell
    // is an array whose second element is the value, hence the at(1) below.
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    EXPECT_EQ(book.value(QStringLiteral("nrows")).toInt(), 3) << "the title row and the two rows shown";
    const QJsonObject sheet = book.value(QStringLiteral("rows")).toObject();
    auto cell = [&](int row, int col) { return sheet.value(QString::number(row)).toArray().at(col).toArray().at(1); };
    QStringList titles;
    for (const QJsonValue title : sheet.value(QStringLiteral("0")).toArray())
        titles << title.toArray().at(1).toString();
    // Columns are found by their titles, so the test doesn't depend on their order in the file.
    const int name = int(titles.indexOf(QStringLiteral("名称"))), quantity = int(titles.indexOf(QStringLiteral("库存量")));
    const int price = int(titles.indexOf(QStringLiteral("售价")));
    ASSERT_GE(name, 0);
    QStringList exported;
    double value = 0;
    // Row 0 holds the titles, so the data starts at 1.
    for (int r = 1; r <= 2; ++r) {
        exported << cell(r, name).toString();
        value += cell(r, quantity).toDouble() * cell(r, price).toDouble();
    }
    EXPECT_EQ(exported, (QStringList{QStringLiteral("阿莫西林胶囊"), QStringLiteral("阿莫西林胶囊")}));
    EXPECT_DOUBLE_EQ(value, 40.0);

    // A new run clears the filter: every batch again, the same total.
    w.Button_ChaXun->click();
    EXPECT_EQ(w.MingXi->RecordCount(), 4);
    // The typed text stays in the edit although the new result is shown unfiltered.
    EXPECT_EQ(w.MingXi->FilterEdit->text(), QStringLiteral("阿莫"));
    EXPECT_EQ(w.MingXi->TotalLabel->text(), total);
}

// Before the first run the total line has its label and no figures; after a run on an empty stock
// it shows zero items and a zero value. Finding nothing is a normal result and raises no message.
TEST_F(StockViews, AnEmptyStockShowsAZeroTotalWithoutAMessage)
{
    auto &w = open<TKuCunChaXunFrm>();
    EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem_HuiZong) << "the summary opens first";
    EXPECT_EQ(w.HuiZong->TotalLabel->text(), QStringLiteral("总计:"));
    w.Button1->click();
    EXPECT_EQ(w.HuiZong->RecordCount(), 0);
    EXPECT_EQ(w.HuiZong->TotalLabel->text(), FormatText(_ucsvKuCunChaXun_HuiZong_ZongJi, {0, 0.0}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(StockViews, TheExpiryReminderHoldsItsDaysToTheRangeAndExportsTheTextShown)
{
    const qint64 a = item(QStringLiteral("头孢克肟分散片"));
    // One batch lies ahead and one has expired, so the number of days decides about the first
    // while the second is listed either way.
    stockInAt({line(a, 3, "1", "2", today.addDays(90)), line(a, 2, "1", "2", today.addDays(-3))}, daysAgo(1));
    auto &w = open<TKuCunYouXiaoQiDaoQiTiXingFrm>();
    EXPECT_EQ(w.NumberBox_TS->value(), 30);
    // Values outside 1 to 180 are moved to the nearer end: 400 becomes 180 and 0 becomes 1.
    w.NumberBox_TS->setValue(400);
    EXPECT_EQ(w.NumberBox_TS->value(), 180);
    w.NumberBox_TS->setValue(0);
    EXPECT_EQ(w.NumberBox_TS->value(), 1);
    w.Button_ChaXun->click();
    EXPECT_EQ(column(w.MingXi, "SHENGYUTIANSHU"), QStringList{QStringLiteral("过期3天")});
    // Ninety days ahead with a limit of 90 is again the edge that still counts, and the expired
    // batch comes first.
    w.NumberBox_TS->setValue(90);
    w.Button_ChaXun->click();
    EXPECT_EQ(column(w.MingXi, "SHENGYUTIANSHU"), (QStringList{QStringLiteral("过期3天"), QStringLiteral("余90天")}));

    QTemporaryDir out;
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return out.filePath(QStringLiteral("到期")); });
    w.MingXi->ExportButton->click();
    w.Popup_DaoChuShuJu->hide();
    w.Popup_DaoChuShuJu->Frame_ShuJuDaoChu1->CornerButton_DaoChuClick();
    QProcess reader;
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), out.filePath(QStringLiteral("到期.XLS"))});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    const QJsonObject sheet =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toObject();
    const QJsonArray titles = sheet.value(QStringLiteral("0")).toArray();
    // It stays at -1 if the title is missing, and the assertion after the loop stops the test
    // before the index is used.
    int days = -1;
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i).toArray().at(1).toString() == QStringLiteral("到期天数"))
            days = i;
    ASSERT_GE(days, 0);
    // The exported cell holds the wording from the grid, not the bare number of days.
    EXPECT_EQ(sheet.value(QStringLiteral("1")).toArray().at(days).toArray().at(1).toString(), QStringLiteral("过期3天"));
}

TEST_F(StockViews, TheLowStockFilterFindsAnItemByItsSearchCodeInEitherCase)
{
    const qint64 a = item(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, 10);
    const qint64 b = item(QStringLiteral("当归"), _dbFieldValue_3MDLB_CaoYao, 10);
    // Stocks of 2 and 3 against thresholds of 10 put both herbs on the list, so the filter has a
    // row to hide.
    stockInAt({line(a, 2, "1", "2"), line(b, 3, "1", "2")}, daysAgo(1));
    auto &w = open<TKuCunDiLiangTiXingFrm>();
    w.Button_ChaXun->click();
    ASSERT_EQ(w.Dict->RecordCount(), 2);
    // The code is made of the first letters of huang qi. Each text replaces the one before,
    // without a new query, and must leave just that herb.
    for (const char *typed : {"hq", "HQ", "黄"}) {
        w.Dict->FilterEdit->setText(QString::fromUtf8(typed));
        EXPECT_EQ(column(w.Dict, "MC"), QStringList{QStringLiteral("黄芪")}) << typed;
    }
}

TEST_F(StockViews, TheMovementWindowOpensOnLastMonthWithNothingShown)
{
    // A fixed clock in January makes the previous month fall in the previous year, so month and
    // year both have to step back: 2024-01-15 gives 2023-12-01 to 2023-12-31.
    QueryKit::SetWorkstationClock([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    auto &w = open<TYaoCaiRuKuChuKuZongHeChaXunFrm>();
    EXPECT_EQ(w.DateEdit_Dt1->date(), QDate(2023, 12, 1));
    EXPECT_EQ(w.DateEdit_Dt2->date(), QDate(2023, 12, 31));
    // The window opens with its dates filled in but without running the query, so the data set
    // isn't open until the button is clicked.
    EXPECT_FALSE(w.JG->IsOpen());
    EXPECT_EQ(w.JG->RecordCount(), 0);

    // An end before the begin moves nothing and says nothing (a stock-in
    // after the begin is no opening stock either).
    const qint64 a = item(QStringLiteral("阿莫西林胶囊"));
    stockInAt({line(a, 10, "1", "2")}, daysAgo(3));
    // The begin is 5 days back and the end 10 days back, with the stock-in 3 days back. The query
    // still runs and opens the data set, but it returns no rows.
    w.DateEdit_Dt1->setDate(today.addDays(-5));
    w.DateEdit_Dt2->setDate(today.addDays(-10));
    w.Button_TongJi->click();
    EXPECT_TRUE(w.JG->IsOpen());
    EXPECT_EQ(w.JG->RecordCount(), 0);
    EXPECT_TRUE(shown.isEmpty());
    // The same stock-in now lies within the dates and shows its 10, which proves that the empty
    // result came from the reversed dates and not from missing data.
    w.DateEdit_Dt1->setDate(today.addDays(-10));
    w.DateEdit_Dt2->setDate(today);
    w.Button_TongJi->click();
    EXPECT_EQ(shownOf(w.JG, a, "QIJIAN_R_SL"), QStringLiteral("10"));
}
