// The order sheet's rows without widgets or database: amounts and summary,
// prices, reordering and splitting, adding items and templates, loading.
#include "UOrderSheetModel.h"

#include "UGloResourceString.h"
#include "UMainDataModule_Catalogue.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced unchecked, so every text passed in must parse as an amount.
Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Builds a row with a count and a number of days of 1, so its amount is simply the amount ordered
// times the price. DANJIA_K2 is the price charged and DANJIA_K1 the list price, which equals the
// charged one unless list is given. Tests that need other values set the fields afterwards.
TOrderSheetRow row(qint64 id, TOrderKind kind, qint64 group, qint64 place, int amount, const char *price,
                   const char *list = nullptr)
{
    TOrderSheetRow r;
    r.MINGXIJILUSN = id;
    // The catalogue number is kept apart from the row number, so a lookup that confuses the two
    // cannot pass by accident: row 1 has item 501.
    r.MLSN = id + 500;
    r.MC = QStringLiteral("项目%1").arg(id);
    r.FENLEI = OrderKind::Text(kind);
    r.QT_FENLEIXIANSHISHUNXU = int(kind);
    r.FENZUDADANHAO = group;
    r.ZUNEIPAIXUHAO = place;
    r.YONGLIANG = amount;
    r.PINDU = 1;
    r.TIANSHU = 1;
    r.DANJIA_K2 = money(price);
    r.DANJIA_K1 = money(list ? list : price);
    return r;
}

class OrderModel : public ::testing::Test
{
protected:
    // The number source is a running counter that also records what it hands out. The comma
    // expression appends first and then returns the same number, so the first draw gives 1001 and
    // drawn.last() is the number most recently given.
    OrderModel() : model([this] { return drawn.append(++counter), counter; }) {}

    // The model with these rows, as loaded (the group numbers then drawn).
    void load(const QVector<TOrderSheetRow> &rows)
    {
        // Loading draws group numbers itself. Clearing the record afterwards leaves drawn with
        // just the numbers taken by the step under test, while the counter runs on so that no
        // number comes twice.
        model.LoadRows(rows);
        drawn.clear();
    }
    // Row numbers in the order the model holds them, which is how the tests below observe sorting.
    QVector<qint64> order() const
    {
        QVector<qint64> ids;
        for (const TOrderSheetRow &r : model.Rows())
            ids << r.MINGXIJILUSN;
        return ids;
    }

    // Counter and record are declared before the model because members are built in declaration
    // order and the model's number source writes to both. Starting at 1000 keeps drawn numbers
    // clear of the small row and group numbers the tests choose.
    qint64 counter = 1000;
    QVector<qint64> drawn;
    TOrderSheetModel model;
};

// The amount is the price rounded to three decimals, times amount, times count, times days: 1.5 x
// 2 x 3 x 5 = 45.00. Rounding goes half up rather than cutting off: 0.0125 becomes 0.013, and
// 0.013 x 10 x 7 = 0.91, where the unrounded price would give 0.875. A self-provided row comes to
// zero whatever its price.
TEST_F(OrderModel, AmountsUseThePriceAtThreeDecimalsAndLeaveSelfProvidedRowsOut)
{
    struct Case {
        TOrderKind kind;
        int amount, pindu, tianshu;
        const char *price;
        bool selfProvided;
        const char *amountText;
    } cases[] = {
        {TOrderKind::ZuYao, 2, 3, 5, "1.5", false, "45.00"},
        // the fourth decimal goes before multiplying: 1.0004 is charged as 1.000
        {TOrderKind::DanYao, 100, 1, 1, "1.0004", false, "100.00"},
        {TOrderKind::CaoYao, 10, 1, 7, "0.0125", false, "0.91"},
        {TOrderKind::ZhenLiao, 50, 1, 1, "1", true, "0.00"},
    };
    for (const Case &c : cases) {
        TOrderSheetRow r = row(1, c.kind, 7, 1, c.amount, c.price);
        r.PINDU = c.pindu;
        r.TIANSHU = c.tianshu;
        r.SHIFOUZIBEI = c.selfProvided;
        EXPECT_EQ(FormatMoney(TOrderSheetModel::RowAmount(r)), QString::fromLatin1(c.amountText)) << c.price;
    }
}

// The four rows of known kind give 3 x 2 = 6, 2 x 3 x 5 x 1.5 = 45, 30 and 0, together 81. The
// self-provided treatment still counts as an item though it adds no money, whereas the fifth row
// adds neither to the count nor its 99 to the total.
TEST_F(OrderModel, SummaryCountsEveryKindAndSkipsRowsOfNoKind)
{
    QVector<TOrderSheetRow> rows{row(1, TOrderKind::DanYao, 5, 1, 3, "2"), row(2, TOrderKind::ZuYao, 6, 2, 2, "1.5"),
                                 row(3, TOrderKind::JianYan, 8, 3, 1, "30"), row(4, TOrderKind::ZhenLiao, 9, 4, 50, "1")};
    rows[1].PINDU = 3;
    rows[1].TIANSHU = 5;
    rows[3].SHIFOUZIBEI = true;
    TOrderSheetRow odd = row(5, TOrderKind::None, 3, 5, 1, "99");
    odd.FENLEI = QStringLiteral("其他类");
    rows << odd;
    load(rows);
    const TOrderSummary s = model.Summary();
    EXPECT_EQ(s.TotalCount(), 4);
    EXPECT_EQ(s.Total(), money("81"));
    // Amounts are padded on the left to six characters, so 6.00 has two leading spaces and 45.00
    // has one. Kinds without rows are still listed, with zeros.
    EXPECT_EQ(s.Text(), QStringLiteral("单药1项,小计  6.00元; 组药1项,小计 45.00元; 草药0项,小计  0.00元\r\n"
                                       "诊疗1项,小计  0.00元; 检查0项,小计  0.00元; 检验1项,小计 30.00元; "
                                       "合计4项,共 81.00元(不计自备)"));
    // The row of no kind stays and is saved, first in the sheet's order.
    EXPECT_EQ(model.LinesToSave().size(), 5);
    // Row 5 has the highest place number and still comes first, because the kind is compared
    // before the place.
    EXPECT_EQ(order().first(), 5);
}

// What the user typed comes back in two parts: the group titles hold usage, count and days, the
// rows hold their own amount and remarks. Reading back has to join them by group number, and only
// for the kinds that take these values from a title.
TEST_F(OrderModel, ReadBackGivesGroupedRowsTheirTitlesValues)
{
    load({row(1, TOrderKind::CaoYao, 50, 1, 10, "1"), row(2, TOrderKind::CaoYao, 50, 2, 12, "1"),
          row(3, TOrderKind::ZuYao, 60, 3, 2, "1"), row(4, TOrderKind::DanYao, 70, 4, 1, "1"),
          row(5, TOrderKind::JianCha, 80, 5, 1, "1")});
    TSheetReadBack sheet;
    sheet.groups.insert(50, {QStringLiteral("水煎服"), 1, 7});
    // The blanks around the usage are there on purpose: the stored value must be trimmed, here and
    // in the single drug's own usage below.
    sheet.groups.insert(60, {QStringLiteral(" 静滴 "), 3, 5});
    // An examination group is given 4 and 9, yet its row must keep 1 and 1. Taking them over would
    // multiply the charge by 36.
    sheet.groups.insert(80, {QStringLiteral("空腹"), 4, 9});
    sheet.rows = {{1, TOrderKind::CaoYao, 9, {}, {}, QStringLiteral("先煎"), false},
                  {2, TOrderKind::CaoYao, 12, {}, {}, {}, true},
                  {3, TOrderKind::ZuYao, 2, {}, QStringLiteral("半支"), {}, false},
                  {4, TOrderKind::DanYao, 6, QStringLiteral(" 口服 "), {}, {}, false},
                  {5, TOrderKind::JianCha, 1, {}, {}, {}, false},
                  {99, TOrderKind::DanYao, 5, {}, {}, {}, false}}; // a rectangle whose row is gone
    model.ReadBack(sheet);
    auto r = [this](qint64 id) { return *model.Find(id); };
    EXPECT_EQ(r(1).TIANSHU, 7);
    EXPECT_EQ(r(1).YONGFA, QStringLiteral("水煎服"));
    EXPECT_EQ(r(1).YONGLIANG, 9);
    EXPECT_EQ(r(1).CAOYAOPAOZHI, QStringLiteral("先煎"));
    EXPECT_EQ(r(2).TIANSHU, 7);
    EXPECT_TRUE(r(2).SHIFOUZIBEI);
    EXPECT_EQ(r(3).PINDU, 3);
    EXPECT_EQ(r(3).TIANSHU, 5);
    EXPECT_EQ(r(3).YONGFA, QStringLiteral("静滴"));
    EXPECT_EQ(r(3).LINCHUANGYONGLIANG, QStringLiteral("半支"));
    EXPECT_EQ(r(4).YONGFA, QStringLiteral("口服"));
    EXPECT_EQ(r(4).YONGLIANG, 6);
    EXPECT_EQ(r(5).PINDU, 1); // examinations have no counts of their own
    EXPECT_EQ(r(5).TIANSHU, 1);
    // The entry for row 99 must be passed over without creating a row.
    EXPECT_EQ(model.Count(), 5);
}

// A new total first pays for the special-price rows at their fixed price, and the rest is spread
// over the other rows in proportion to their list prices. The base here is 2 x 10 + 2 x 5 = 30 at
// list price plus 3 at special price. The self-provided row's 6 is in neither sum.
TEST_F(OrderModel, DiscountedTotalSharesTheRestByListPriceAndRefusesWhatItCannotShare)
{
    TOrderSheetRow a = row(1, TOrderKind::DanYao, 5, 1, 2, "10");
    TOrderSheetRow b = row(2, TOrderKind::DanYao, 5, 2, 2, "5");
    TOrderSheetRow c = row(3, TOrderKind::DanYao, 5, 3, 1, "3", "4");
    TOrderSheetRow own = row(4, TOrderKind::DanYao, 5, 4, 1, "6");
    own.SHIFOUZIBEI = true;
    load({a, b, c, own});
    // Loaded rows never carry a special price; this one was added at one.
    const_cast<TOrderSheetRow *>(model.Find(3))->SHIFOUTEJIA = true;

    EXPECT_EQ(model.DiscountBase().specialTotal, money("3"));
    // The special row's list price of 4 stays out of this sum, since that row takes no part in the
    // sharing.
    EXPECT_EQ(model.DiscountBase().listTotal, money("30"));
    EXPECT_EQ(model.DiscountBase().Offer(), money("33"));

    EXPECT_EQ(model.ApplyDiscountedTotal(money("2")), TSheetChange::BelowSpecialTotal);
    // Zero is also below the special total of 3, so this result shows that the check for a
    // positive amount comes first.
    EXPECT_EQ(model.ApplyDiscountedTotal(money("0")), TSheetChange::NotPositive);
    // A refused total must leave the prices as they were.
    EXPECT_EQ(model.Find(1)->DANJIA_K2, money("10"));

    // 27 less the special 3 leaves 24 to share over 30, a factor of 0.8: 10 becomes 8, 5 becomes 4
    // and the self-provided 6 becomes 4.8. Charged are 2 x 8 + 2 x 4 + 3 = 27, the total asked
    // for.
    EXPECT_EQ(model.ApplyDiscountedTotal(money("27")), TSheetChange::Done);
    EXPECT_EQ(model.Find(1)->DANJIA_K2, money("8"));
    EXPECT_EQ(model.Find(2)->DANJIA_K2, money("4"));
    EXPECT_EQ(model.Find(3)->DANJIA_K2, money("3"));
    EXPECT_EQ(model.Find(4)->DANJIA_K2, money("4.8")); // self-provided: priced, not charged
    EXPECT_EQ(model.Summary().Total(), money("27"));

    // A total equal to the special total is the lowest one accepted. Nothing is left to share, so
    // the factor is 0 and the other prices drop to zero.
    EXPECT_EQ(model.ApplyDiscountedTotal(money("3")), TSheetChange::Done);
    EXPECT_EQ(model.Find(1)->DANJIA_K2, Money());

    // Only the special-price row (and a self-provided one) left: nothing can
    // take a share, and no price moves.
    model.DeleteRow(1);
    model.DeleteRow(2);
    // With rows 1 and 2 gone the list total is 0, so going on would mean dividing by zero. The
    // total of 5 is above the special 3, so neither of the earlier refusals applies. Row 4 still
    // has the zero price from the step before.
    EXPECT_EQ(model.ApplyDiscountedTotal(money("5")), TSheetChange::NothingToDiscount);
    EXPECT_EQ(model.Find(3)->DANJIA_K2, money("3"));
    EXPECT_EQ(model.Find(4)->DANJIA_K2, Money());
}

// Percentages, restoring and member prices change many rows at once and pass over special-price
// rows silently, while setting one row's price reports why it was refused.
TEST_F(OrderModel, PriceChangesKeepSpecialPricesAndRoundAsTheClinicCharges)
{
    TOrderSheetRow special = row(3, TOrderKind::DanYao, 5, 3, 1, "8.5", "10");
    load({row(1, TOrderKind::DanYao, 5, 1, 1, "10"), row(2, TOrderKind::DanYao, 5, 2, 1, "2.345"), special});
    // The flag is set after loading, as loading clears it. The cast is needed because Find gives
    // read-only access.
    const_cast<TOrderSheetRow *>(model.Find(3))->SHIFOUTEJIA = true;

    model.ApplyPercentage(80);
    EXPECT_EQ(model.Find(1)->DANJIA_K2, money("8"));
    EXPECT_EQ(model.Find(2)->DANJIA_K2, money("1.876"));
    EXPECT_EQ(model.Find(3)->DANJIA_K2, money("8.5"));
    // The percentage is taken from the list price, not from the price already reduced: 2.345 x
    // 0.33 = 0.77385, kept as 0.7739. Applied to the 1.876 of the step before it would give about
    // 0.619, and repeated discounts would pile up.
    model.ApplyPercentage(33);
    EXPECT_EQ(model.Find(2)->DANJIA_K2, money("0.7739")); // kept at 1/10000, not cut to 3 decimals

    model.RestoreListPrices();
    EXPECT_EQ(model.Find(2)->DANJIA_K2, money("2.345"));
    EXPECT_EQ(model.Find(3)->DANJIA_K2, money("8.5"));

    // A price typed for one row is rounded before it is stored, so 9.9996 becomes 10.
    EXPECT_EQ(model.SetRowPrice(1, money("9.9996")), TSheetChange::Done);
    EXPECT_EQ(model.Find(1)->DANJIA_K2, money("10"));
    EXPECT_EQ(model.SetRowPrice(1, money("0")), TSheetChange::NotPositive);
    EXPECT_EQ(model.SetRowPrice(3, money("1")), TSheetChange::SpecialPrice);
    EXPECT_EQ(model.SetRowPrice(42, money("1")), TSheetChange::NoRow);

    TOrderSheetRow tiny = row(4, TOrderKind::DanYao, 5, 4, 1, "0.0125");
    TOrderSheetRow member = row(5, TOrderKind::DanYao, 5, 5, 1, "12.34");
    load({tiny, member});
    // The argument is a percentage of the list price, but unlike ApplyPercentage the result is
    // rounded to three decimals: 0.0125 x 0.9 = 0.01125 becomes 0.011, and 12.34 x 0.9 = 11.106
    // fits as it is.
    model.ApplyMemberPrice(money("90"));
    EXPECT_EQ(model.Find(4)->DANJIA_K2, money("0.011"));
    EXPECT_EQ(model.Find(5)->DANJIA_K2, money("11.106"));
}

// Drop takes the dragged row, the row it lands on and the kind. Places are always exchanged; when
// the groups differ, the dragged row also joins the target's group and takes over its usage, count
// and days, since those belong to the whole group.
TEST_F(OrderModel, DraggingReordersAndMovesBetweenGroups)
{
    const qint64 G1 = 100, G2 = 200;
    // Builds fresh rows for each case, as every drop changes them. Only G1 has usage, count and
    // days set, so values taken over from the target group are easy to tell from a row's own.
    auto groups = [&] {
        QVector<TOrderSheetRow> rows{row(1, TOrderKind::ZuYao, G1, 10, 1, "1"), row(2, TOrderKind::ZuYao, G1, 20, 1, "1"),
                                     row(3, TOrderKind::ZuYao, G2, 30, 1, "1"), row(4, TOrderKind::ZuYao, G2, 40, 1, "1")};
        rows[0].YONGFA = rows[1].YONGFA = QStringLiteral("静滴");
        rows[0].PINDU = rows[1].PINDU = 2;
        rows[0].TIANSHU = rows[1].TIANSHU = 3;
        return rows;
    };
    // b onto a: the two exchange places.
    load(groups());
    EXPECT_TRUE(model.Drop(2, 1, TOrderKind::ZuYao));
    EXPECT_EQ(order(), (QVector<qint64>{2, 1, 3, 4}));

    // d onto a: d takes a's place in G1 with G1's values, a takes d's number.
    load(groups());
    EXPECT_TRUE(model.Drop(4, 1, TOrderKind::ZuYao));
    // Groups are compared before places: row 1 now has place 40 but stays in G1, so it still comes
    // before row 3 with place 30 in G2.
    EXPECT_EQ(order(), (QVector<qint64>{4, 2, 1, 3}));
    const TOrderSheetRow &d = *model.Find(4);
    EXPECT_EQ(d.FENZUDADANHAO, G1);
    EXPECT_EQ(d.ZUNEIPAIXUHAO, 10);
    EXPECT_EQ(d.YONGFA, QStringLiteral("静滴"));
    EXPECT_EQ(d.PINDU, 2);
    EXPECT_EQ(d.TIANSHU, 3);
    EXPECT_EQ(model.Find(1)->ZUNEIPAIXUHAO, 40);

    // Not onto itself, not a row of another kind, never a whole-order row.
    load(groups());
    EXPECT_FALSE(model.CanDrag(1, 1, TOrderKind::ZuYao));
    EXPECT_FALSE(model.CanDrag(1, 3, TOrderKind::ZhenLiao));
    // A whole-order row can be neither dragged nor dropped on, so both directions are tried, and
    // the order must not change after either refusal.
    const_cast<TOrderSheetRow *>(model.Find(3))->SHIFOUZHENGDAN = true;
    EXPECT_FALSE(model.Drop(3, 1, TOrderKind::ZuYao));
    EXPECT_FALSE(model.Drop(1, 3, TOrderKind::ZuYao));
    EXPECT_EQ(order(), (QVector<qint64>{1, 2, 3, 4}));

    // Single drugs only exchange places; their one group stays.
    load({row(1, TOrderKind::DanYao, 9, 10, 1, "1"), row(2, TOrderKind::DanYao, 9, 20, 1, "1")});
    EXPECT_TRUE(model.Drop(2, 1, TOrderKind::DanYao));
    EXPECT_EQ(order(), (QVector<qint64>{2, 1}));
    EXPECT_EQ(model.Find(2)->FENZUDADANHAO, 9);
}

// Splitting moves one row into a newly numbered group and makes that the latest group of its kind,
// so the next item added without asking for a new group lands beside the split row.
TEST_F(OrderModel, SplitStartsTheKindsLatestGroupThatTheNextItemJoins)
{
    load({row(1, TOrderKind::JianCha, 100, 10, 1, "5"), row(2, TOrderKind::JianCha, 100, 20, 1, "5"),
          row(3, TOrderKind::JianCha, 100, 30, 1, "5"), row(4, TOrderKind::DanYao, 90, 40, 1, "5")});
    EXPECT_EQ(model.Split(2), TSheetChange::Done);
    const qint64 split = model.Find(2)->FENZUDADANHAO;
    EXPECT_EQ(split, drawn.last());
    EXPECT_EQ(model.m_ZuiJinJianChaFenZuDaDanHao, split);
    // The single drug comes first by kind. Among the examinations the new group number is above
    // 100, so row 2 moves behind rows 1 and 3 although its place number is lower than row 3's.
    EXPECT_EQ(order(), (QVector<qint64>{4, 1, 3, 2}));

    TOrderCatalogueItem exam;
    exam.MLSN = 77;
    exam.MC = QStringLiteral("血常规");
    exam.LB_3MDLB = _dbFieldValue_3MDLB_JianCha;
    exam.DJ_SJ = money("12");
    const qint64 added = model.AddItem(exam, TOrderKind::JianCha, 1, kNoSpecialPrice, false);
    EXPECT_EQ(model.Find(added)->FENZUDADANHAO, split);

    // Single drugs share one fixed group and cannot be split off.
    EXPECT_EQ(model.Split(4), TSheetChange::NotGrouped);
    const_cast<TOrderSheetRow *>(model.Find(1))->SHIFOUZHENGDAN = true;
    EXPECT_EQ(model.Split(1), TSheetChange::WholeOrder);
    // The refusal must come before the group is changed.
    EXPECT_EQ(model.Find(1)->FENZUDADANHAO, 100);
}

// The kind of a new row depends on both the item's class and the button used. Medicines and herbs
// are accepted only under certain buttons, while examinations, tests, supplies and registration
// items get a fixed kind in these cases even when the button says otherwise.
TEST_F(OrderModel, EachClassBecomesTheKindItsButtonAllowsOrIsRefused)
{
    using K = TOrderKind;
    struct Case {
        const QString *cls;
        K button;
        K kind;
        // Null marks the refused combinations, for which no prompt is checked.
        const QString *prompt;
    } cases[] = {
        {&_dbFieldValue_3MDLB_XiYao, K::DanYao, K::DanYao, &_ucsvYiZhuShuXie_LuRuDanYaoShuLiang},
        {&_dbFieldValue_3MDLB_ChengYao, K::ZuYao, K::ZuYao, &_ucsvYiZhuShuXie_LuRuZuYaoShuLiang},
        {&_dbFieldValue_3MDLB_XiYao, K::ZhenLiao, K::ZhenLiao, &_ucsvYiZhuShuXie_LuRuZuYaoShuLiang},
        {&_dbFieldValue_3MDLB_XiYao, K::CaoYao, K::None, nullptr},
        {&_dbFieldValue_3MDLB_ChengYao, K::JianCha, K::None, nullptr},
        {&_dbFieldValue_3MDLB_CaoYao, K::CaoYao, K::CaoYao, &_ucsvYiZhuShuXie_LuRuZhongYaoShuLiang},
        {&_dbFieldValue_3MDLB_CaoYao, K::ZhenLiao, K::ZhenLiao, &_ucsvYiZhuShuXie_LuRuZuYaoShuLiang},
        {&_dbFieldValue_3MDLB_CaoYao, K::DanYao, K::None, nullptr},
        {&_dbFieldValue_3MDLB_CaoYao, K::ZuYao, K::None, nullptr},
        {&_dbFieldValue_3MDLB_JianCha, K::DanYao, K::JianCha, &_ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang},
        {&_dbFieldValue_3MDLB_JianYan, K::ZhenLiao, K::JianYan, &_ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang},
        {&_dbFieldValue_3MDLB_WeiCai, K::ZhenLiao, K::ZhenLiao, &_ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang},
        {&_dbFieldValue_3MDLB_GuaHao, K::JianCha, K::ZhenLiao, &_ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang},
    };
    for (const Case &c : cases) {
        // The added blank checks that the class is trimmed before it is compared.
        EXPECT_EQ(TOrderSheetModel::KindForItem(QStringLiteral(" ") + *c.cls, c.button), c.kind) << c.cls->toStdString();
        if (c.prompt) {
            EXPECT_EQ(TOrderSheetModel::AmountPrompt(*c.cls, c.button), *c.prompt) << c.cls->toStdString();
        }
    }
    EXPECT_EQ(TOrderSheetModel::KindForItem(QStringLiteral("未知"), K::ZhenLiao), K::None);
}

// Follows an item from the catalogue into a row: texts are trimmed, the group comes from the
// model's current numbers, and the price charged is the special price if there is one, otherwise
// the list price.
TEST_F(OrderModel, AnAddedItemTakesItsGroupPriceAndUsage)
{
    model.StartNewOrder(555);
    // Two lasting groups, for single drugs and herbs, and the latest group of each of the four
    // other kinds.
    EXPECT_EQ(drawn.size(), 6);
    const qint64 danYao = model.m_DanYaoFenZuDaDanHao, zhenLiao = model.m_ZuiJinZhenLiaoFenZuDaDanHao;

    TOrderCatalogueItem drug;
    drug.MLSN = 11;
    drug.MC = QStringLiteral(" 阿莫西林胶囊 ");
    drug.GG = QStringLiteral("0.25g*24");
    drug.DW = QStringLiteral("盒");
    drug.LB_3MDLB = _dbFieldValue_3MDLB_XiYao;
    drug.DJ_SJ = money("10");
    drug.YPCFYF1 = QStringLiteral(" 口服 ");
    drug.YPCFYF2 = QStringLiteral("外用");
    drug.YBLB = QStringLiteral("甲类 ");
    const qint64 a = model.AddItem(drug, TOrderKind::DanYao, 2, money("8.5"), false);
    const TOrderSheetRow &r = *model.Find(a);
    EXPECT_EQ(r.MC, QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(r.FENZUDADANHAO, danYao);
    EXPECT_EQ(r.YIZHUJILUSN, 555);
    EXPECT_EQ(r.YONGFA, QStringLiteral("口服"));
    EXPECT_EQ(r.QT_YONGFA2, QStringLiteral("外用"));
    EXPECT_EQ(r.DANJIA_K1, money("10"));
    EXPECT_EQ(r.DANJIA_K2, money("8.5"));
    EXPECT_TRUE(r.SHIFOUTEJIA);
    EXPECT_EQ(r.ZHENGDANLEIXINGSN, -1);
    // The row number is drawn before the place number. As drawn numbers rise, a later item sorts
    // behind earlier ones in its group.
    EXPECT_LT(r.MINGXIJILUSN, r.ZUNEIPAIXUHAO);
    // Comparing addresses proves that the stored row itself is returned. The same drug under
    // another kind is no duplicate, as the next check shows.
    EXPECT_EQ(model.DuplicateOf(drug, TOrderKind::DanYao), &r);
    EXPECT_EQ(model.DuplicateOf(drug, TOrderKind::ZuYao), nullptr);

    // A special price of 0 running is in force like any other.
    drug.MLSN = 12;
    EXPECT_TRUE(model.Find(model.AddItem(drug, TOrderKind::DanYao, 1, money("0"), false))->SHIFOUTEJIA);
    drug.MLSN = 13;
    // Added as a treatment, the drug does not get the catalogue's default usage, though the item
    // still carries one.
    const TOrderSheetRow &plain = *model.Find(model.AddItem(drug, TOrderKind::ZhenLiao, 1, kNoSpecialPrice, false));
    EXPECT_FALSE(plain.SHIFOUTEJIA);
    EXPECT_EQ(plain.DANJIA_K2, money("10"));
    EXPECT_EQ(plain.FENZUDADANHAO, zhenLiao);
    EXPECT_TRUE(plain.YONGFA.isEmpty());

    // Three treatments in the latest group; the next one in a new group
    // that later ones join as well.
    const qint64 second = model.AddItem(drug, TOrderKind::ZhenLiao, 1, kNoSpecialPrice, true);
    const qint64 third = model.AddItem(drug, TOrderKind::ZhenLiao, 1, kNoSpecialPrice, false);
    EXPECT_NE(model.Find(second)->FENZUDADANHAO, zhenLiao);
    EXPECT_EQ(model.Find(third)->FENZUDADANHAO, model.Find(second)->FENZUDADANHAO);
}

// Adding an item takes more than one number, and any draw may throw. The source here gives the
// first number and fails on the second, the point where a half-built row could be left behind; the
// sheet must still hold just its one row.
TEST_F(OrderModel, NothingIsAddedWhenANumberCannotBeDrawn)
{
    load({row(1, TOrderKind::ZhenLiao, 5, 1, 1, "1")});
    int calls = 0;
    // Replaced after loading, so the draws made by loading do not use up the count. The counter is
    // captured by reference, which lets the reset below arm the failure again.
    model.SetNumberSource([&calls]() -> qint64 {
        if (++calls == 2)
            throw EPardexaError(QStringLiteral("sequence unavailable"));
        return 9000 + calls;
    });
    TOrderCatalogueItem item;
    item.MLSN = 1;
    item.LB_3MDLB = _dbFieldValue_3MDLB_ZhenLiao;
    EXPECT_THROW(model.AddItem(item, TOrderKind::ZhenLiao, 1, kNoSpecialPrice, false), EPardexaError);
    EXPECT_EQ(model.Count(), 1);

    calls = 0;
    TOrderTemplateLine herb;
    herb.YIZHUFENLEI = _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    herb.MLSN = 1;
    // Two lines are applied as a unit: a failure part way must not leave the first herb on the
    // sheet.
    EXPECT_THROW(model.ApplyTemplate({herb, herb}, {}, false), EPardexaError);
    EXPECT_EQ(model.Count(), 1);
}

// ApplyTemplate turns each line into a row and returns the number of the last one. A herb or
// single drug already on the sheet is replaced, whereas an examination is added again.
TEST_F(OrderModel, TemplatesAddCommonItemsAndReplaceHerbsAndSingleDrugs)
{
    model.StartNewOrder(77);
    TOrderSheetRow herbOnSheet = row(1, TOrderKind::CaoYao, model.m_CaoYaoFenZuDaDanHao, 1, 30, "0.5");
    herbOnSheet.MLSN = 201;
    TOrderSheetRow drugOnSheet = row(2, TOrderKind::DanYao, model.m_DanYaoFenZuDaDanHao, 2, 1, "3");
    drugOnSheet.MLSN = 301;
    const qint64 herbGroup = model.m_CaoYaoFenZuDaDanHao;
    {
        QVector<TOrderSheetRow> rows{herbOnSheet, drugOnSheet};
        model.LoadRows(rows);
    }
    // The loaded herb row carries this group number, so loading keeps it instead of drawing a new
    // one.
    EXPECT_EQ(model.m_CaoYaoFenZuDaDanHao, herbGroup);

    // A prescription of four listed herbs (the fifth was delisted and never
    // read), one of them already on the sheet.
    QVector<TOrderTemplateLine> prescription;
    for (int i = 0; i < 4; ++i) {
        TOrderTemplateLine l;
        l.YIZHUFENLEI = _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
        l.MLSN = 200 + i;
        l.MC = QStringLiteral("草药%1").arg(i);
        l.YONGLIANG = 6 + i;
        l.YONGFA = QStringLiteral("水煎服");
        l.CAOYAOPAOZHI = i == 1 ? QStringLiteral("后下") : QString();
        l.YPCFYF1 = QStringLiteral("不用");
        l.DJ_SJ = money("0.2");
        prescription << l;
    }
    // The second argument looks up a special price by catalogue number; here only 203 has one. The
    // last argument asks for a new group, but herbs stay in their single group regardless.
    const qint64 last = model.ApplyTemplate(
        prescription, [](qint64 mlsn) { return mlsn == 203 ? money("0.1") : kNoSpecialPrice; }, true);
    int herbs = 0;
    for (const TOrderSheetRow &r : model.Rows())
        if (r.FENLEI == _dbFieldValue_YiZhuMingXiFenLei_CaoYao) {
            ++herbs;
            EXPECT_EQ(r.FENZUDADANHAO, herbGroup);
            EXPECT_EQ(r.YONGFA, QStringLiteral("水煎服"));
            // The catalogue usage given in the lines is not carried over to herb rows, while the
            // single drug further down does keep it.
            EXPECT_TRUE(r.QT_YONGFA1.isEmpty());
        }
    EXPECT_EQ(herbs, 4);
    const TOrderSheetRow *replaced = nullptr;
    for (const TOrderSheetRow &r : model.Rows())
        if (r.MLSN == 201)
            replaced = &r;
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->YONGLIANG, 7);
    EXPECT_EQ(replaced->CAOYAOPAOZHI, QStringLiteral("后下"));
    EXPECT_EQ(model.Find(last)->MLSN, 203);
    EXPECT_TRUE(model.Find(last)->SHIFOUTEJIA);
    EXPECT_EQ(model.Find(last)->DANJIA_K2, money("0.1"));

    // A common single-drug item replaces the same drug and sorts last.
    TOrderTemplateLine common;
    common.YIZHUFENLEI = _dbFieldValue_YiZhuMingXiFenLei_DanYao;
    common.MLSN = 301;
    common.YONGLIANG = 4;
    common.YONGFA = QStringLiteral("口服 tid");
    common.YPCFYF1 = QStringLiteral("口服");
    const qint64 drug = model.ApplyTemplate({common}, {}, false);
    // Replacing means a new row with a new number, so the old row number no longer finds anything.
    EXPECT_EQ(model.Find(2), nullptr);
    EXPECT_EQ(model.Find(drug)->YONGLIANG, 4);
    EXPECT_EQ(model.Find(drug)->QT_YONGFA1, QStringLiteral("口服"));

    // A common examination twice: one group at the first entry of the
    // choice, two groups at the second.
    TOrderTemplateLine exam;
    exam.YIZHUFENLEI = _dbFieldValue_YiZhuMingXiFenLei_JianCha;
    exam.MLSN = 400;
    const qint64 e1 = model.ApplyTemplate({exam}, {}, false);
    const qint64 e2 = model.ApplyTemplate({exam}, {}, false);
    EXPECT_EQ(model.Find(e1)->FENZUDADANHAO, model.Find(e2)->FENZUDADANHAO);
    // With the last argument true each call opens its own group, where the two calls before both
    // joined the latest one.
    const qint64 e3 = model.ApplyTemplate({exam}, {}, true);
    const qint64 e4 = model.ApplyTemplate({exam}, {}, true);
    EXPECT_NE(model.Find(e3)->FENZUDADANHAO, model.Find(e4)->FENZUDADANHAO);

    // A common item of any other kind ("卫材" was stored as "诊疗") is a treatment.
    TOrderTemplateLine supply;
    supply.YIZHUFENLEI = _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
    supply.MLSN = 500;
    EXPECT_EQ(model.Find(model.ApplyTemplate({supply}, {}, false))->QT_FENLEIXIANSHISHUNXU, 7);
    // An empty template adds nothing and has no last row, so -1 is returned.
    EXPECT_EQ(model.ApplyTemplate({}, {}, false), -1);
}

// Single drugs and herbs have one group per order, so loading takes it from the rows or draws one
// if there is none. The other kinds always get new latest groups, so items added later do not join
// a loaded group.
TEST_F(OrderModel, LoadingKeepsTheSingleDrugAndHerbGroupsAndStartsNewOthers)
{
    TOrderSheetRow danyao = row(1, TOrderKind::DanYao, 41, 1, 1, "1");
    TOrderSheetRow zuyao = row(2, TOrderKind::ZuYao, 42, 2, 1, "1");
    // Zeroed display positions and rows passed in the wrong order leave it to loading to bring the
    // sheet into order.
    danyao.QT_FENLEIXIANSHISHUNXU = zuyao.QT_FENLEIXIANSHISHUNXU = 0;
    zuyao.SHIFOUTEJIA = true;
    // LoadRows is called directly because the fixture's load would clear the record of drawn
    // numbers that is checked next.
    model.LoadRows({zuyao, danyao});
    EXPECT_EQ(drawn.size(), 5); // four latest groups and the herbs' missing one
    EXPECT_EQ(model.m_DanYaoFenZuDaDanHao, 41);
    EXPECT_EQ(model.m_CaoYaoFenZuDaDanHao, drawn[4]);
    EXPECT_EQ(model.m_ZuiJinZhenLiaoFenZuDaDanHao, drawn[0]);
    EXPECT_EQ(model.m_ZuiJinZuYaoFenZuDaDanHao, drawn[1]);
    EXPECT_NE(model.m_ZuiJinZuYaoFenZuDaDanHao, 42);
    EXPECT_EQ(order(), (QVector<qint64>{1, 2}));
    EXPECT_FALSE(model.Find(2)->SHIFOUTEJIA);
}

} // namespace
