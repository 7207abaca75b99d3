// What the templates window lists: only the operator's own templates, found
// by a search that takes the typed text literally, with delisted items marked.
#include "OrderSheetFixture.h"

namespace {

// Keeps the rows in the order they were read, so comparing the result with a list checks the
// sorting as well as the selection.
QStringList names(const QVector<TProvenPrescriptionRow> &rows)
{
    QStringList n;
    for (const auto &r : rows)
        n << r.MINGCHENG;
    return n;
}

TEST_F(OrderSheetTest, ProvenPrescriptionsOfTheOperatorFoundLiterally)
{
    // A second operator. The ownership checks mean something only while this number differs from
    // usd.UserSN.
    TmyUserSecurityData other;
    other.UserSN = 42;
    // The initials are stored in lower case here and searched as YQ below, which is how the test
    // shows that case does not matter.
    const qint64 a = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QStringLiteral("外感"), QStringLiteral("银翘散"), QStringLiteral("yqs"));
    // The name holds both wildcards of SQL LIKE. If a typed % were not taken literally, it would
    // match all three of the operator's rows instead of this one.
    dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QStringLiteral("内科"), QStringLiteral("100%_方"), QStringLiteral("FANG"));
    // This row has no category, and the quote in its name would end an SQL text literal if it were
    // pasted in unescaped.
    dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("王氏'验方"), QStringLiteral("WSYF"));
    const qint64 foreign = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&other, QStringLiteral("外感"), QStringLiteral("他人银翘"), QStringLiteral("TRYQ"));
    // The foreign row shares the category 外感 and the characters 银翘 with the first one, so two of
    // the searches below would return it too if the owner were not part of the condition.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&other, foreign, {}, {}, {}, true, {})); // shared, still not his own
    // The searches below still find this row by its old category, name and initials, so the
    // arguments left empty change none of these.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, a, {}, {}, QStringLiteral("水煎服"), {}, QStringLiteral("经典方")));

    // The empty search must list all three own rows, the one without a category first. The last
    // case is a single backslash, which must be looked for like any other character and is in none
    // of the rows.
    struct Case {
        const char *search;
        QStringList found;
    } cases[] = {
        {"", {QStringLiteral("王氏'验方"), QStringLiteral("100%_方"), QStringLiteral("银翘散")}},
        {"银翘", {QStringLiteral("银翘散")}},
        {"外感", {QStringLiteral("银翘散")}},       // by category
        {"YQ", {QStringLiteral("银翘散")}},         // by initials, any case
        {"%", {QStringLiteral("100%_方")}},
        {"_", {QStringLiteral("100%_方")}},
        {"'", {QStringLiteral("王氏'验方")}},
        {"\\", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(dm().ReadOwnProvenPrescriptions(usd.UserSN, QString::fromUtf8(c.search))), c.found) << c.search;
    // first() needs a non-empty list; the second case of the table checks the same search.
    const TProvenPrescriptionRow r = dm().ReadOwnProvenPrescriptions(usd.UserSN, QStringLiteral("银翘")).first();
    EXPECT_EQ(r.YONGFA, QStringLiteral("水煎服"));
    EXPECT_EQ(r.BZXX, QStringLiteral("经典方"));
    // Sharing was set on the other operator's row only, and the change to this row left the flag
    // out.
    EXPECT_FALSE(r.GONGXIANG);
    EXPECT_TRUE(r.JIANLIRIQI.isValid());

    const qint64 herb = newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 gone = newItem(QStringLiteral("停用草药"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, a, herb, 15, QStringLiteral("后下")));
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, a, gone, 9, QString()));
    // Delisted after both lines were added: a line already in a template stays listed and is only
    // marked as locked.
    delist(gone);
    const QVector<TProvenPrescriptionLine> lines = dm().ReadProvenPrescriptionLines(a);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].MC, QStringLiteral("金银花"));
    EXPECT_EQ(lines[0].CAOYAOPAOZHI, QStringLiteral("后下"));
    EXPECT_FALSE(lines[0].ISLOCKED);
    EXPECT_TRUE(lines[1].ISLOCKED);
}

TEST_F(OrderSheetTest, CommonItemsAndCollectedOrdersOfTheOperator)
{
    const qint64 drug = newItem(QStringLiteral("布洛芬"), _dbFieldValue_3MDLB_XiYao, "3", 0, QStringLiteral("BLF"));
    const qint64 supply = newItem(QStringLiteral("纱布"), _dbFieldValue_3MDLB_WeiCai, "1", 0, QStringLiteral("SB"));
    ASSERT_GT(dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(&usd, QStringLiteral("布洛芬"), QStringLiteral("止痛"),
                                                                _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("口服"),
                                                                QString(), QStringLiteral("布洛芬"), QStringLiteral("0.2g"),
                                                                QStringLiteral("片"), drug, 6), 0);
    ASSERT_GT(dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(&usd, QStringLiteral("纱布"), QString(),
                                                                _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, QStringLiteral("外用"),
                                                                QString(), QStringLiteral("纱布"), QString(), QStringLiteral("块"),
                                                                supply, 2), 0);
    // The template exists before its item is delisted, so the row must still be returned, with
    // ISLOCKED set.
    delist(supply);
    QVector<TCommonItemRow> items = dm().ReadOwnCommonItems(usd.UserSN, QString());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].MC, QStringLiteral("纱布")); // no category sorts first
    EXPECT_TRUE(items[0].ISLOCKED);
    EXPECT_EQ(items[0].YIZHUFENLEI, _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao);
    EXPECT_EQ(items[1].YONGLIANG, 6);
    EXPECT_EQ(items[1].YONGFA, QStringLiteral("口服"));
    // BLF was given to newItem and not to the call that made the template, and it is typed here in
    // lower case.
    EXPECT_EQ(dm().ReadOwnCommonItems(usd.UserSN, QStringLiteral("blf")).size(), 1);
    EXPECT_EQ(dm().ReadOwnCommonItems(usd.UserSN, QStringLiteral("止痛")).size(), 1);
    // An operator number without templates gives an empty list, not the rows of somebody else.
    EXPECT_TRUE(dm().ReadOwnCommonItems(77, QString()).isEmpty());

    const qint64 patient = addPatient();
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "3", "2.5")});
    const qint64 collected = dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, order, QStringLiteral("感冒_方"),
                                                                              QStringLiteral("外感"), QStringLiteral("GMF"));
    ASSERT_GT(collected, 0);
    const QVector<TCollectedOrderRow> orders = dm().ReadOwnCollectedOrders(usd.UserSN, QStringLiteral("_"));
    ASSERT_EQ(orders.size(), 1);
    // The list carries the key that the collecting call returned, and that key also opens the
    // lines below.
    EXPECT_EQ(orders[0].YIZHUJILUSN, collected);
    EXPECT_EQ(orders[0].ZIDINGFENLEI, QStringLiteral("外感"));
    EXPECT_TRUE(dm().ReadOwnCollectedOrders(usd.UserSN, QStringLiteral("%x")).isEmpty());
    const QVector<TCollectedOrderLine> lines = dm().ReadCollectedOrderLines(collected);
    ASSERT_EQ(lines.size(), 1);
    // The expected price is parsed from the same text that went into the order line, so no
    // floating-point rounding enters the comparison.
    EXPECT_EQ(lines[0].DANJIA_K2, *Money::parse(QStringLiteral("2.5")));
    EXPECT_FALSE(lines[0].ISLOCKED);
}

} // namespace
