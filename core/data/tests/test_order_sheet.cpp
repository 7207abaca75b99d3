// What the order-writing frame reads: the rows of each source, the header,
// the catalogue with its stock-only list, template lines, today's diagnosis,
// the patient's records and the common-item menu.
#include "OrderSheetFixture.h"


#include <algorithm>

namespace {

// Finds the first row with this catalogue number, or nullptr if there is none. The result points
// into the vector passed in, so it is valid only as long as that vector lives unchanged.
const TOrderSheetRow *byItem(const QVector<TOrderSheetRow> &rows, qint64 mlsn)
{
    for (const TOrderSheetRow &r : rows)
        if (r.MLSN == mlsn)
            return &r;
    return nullptr;
}

TEST_F(OrderSheetTest, EachSourceLoadsItsRowsIdsAndPrices)
{
    const qint64 patient = addPatient();
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10");
    const qint64 herb = newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 gone = newItem(QStringLiteral("已停用药"), _dbFieldValue_3MDLB_ChengYao, "7");
    // The prices on the lines differ from those of the catalogue (the drug has 9 and 8.5 here
    // against 10 there), so each source shows where it takes its price from.
    const QVector<_YiZhuMingXiRec> lines{
        orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 11, 2, "9", "8.5"),
        orderLine(herb, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 12, 15, "0.4", "0.4"),
        orderLine(gone, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 11, 1, "7", "7")};
    const qint64 order = saveOrder(patient, lines);
    // Collected before the delisting and the price change below, so reading it later shows that
    // both are looked up at the time of reading and not when the order was collected.
    const qint64 collected =
        dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, order, QStringLiteral("感冒方"), QString(), QString());
    ASSERT_GT(collected, 0);
    delist(gone);
    setPrice(drug, "12.5");

    // The order itself: every line as stored, ids, prices and flags.
    const QVector<TOrderSheetRow> own = dm().ReadOrderSheetRows(TOrderSheetSource::OwnOrder, order);
    ASSERT_EQ(own.size(), 3);
    const TOrderSheetRow &d = *byItem(own, drug);
    EXPECT_EQ(d.MINGXIJILUSN, lines[0].MINGXIJILUSN);
    EXPECT_EQ(d.YIZHUJILUSN, order);
    EXPECT_EQ(d.DANJIA_K1, *Money::parse(QStringLiteral("9")));
    EXPECT_EQ(d.DANJIA_K2, *Money::parse(QStringLiteral("8.5")));
    // The class and the flag stored with the line come back here, not those of the catalogue,
    // which the sources below have to deliver instead.
    EXPECT_EQ(d.YBLB, QStringLiteral("旧类"));
    EXPECT_FALSE(d.YPSFJY);
    EXPECT_EQ(d.LB_3MDLB, _dbFieldValue_3MDLB_XiYao);
    EXPECT_EQ(d.QT_YONGFA1, QStringLiteral("口服"));
    EXPECT_EQ(d.QT_YONGFA2, QStringLiteral("外用"));
    EXPECT_EQ(d.FENZUDADANHAO, 11);
    EXPECT_EQ(d.ZUNEIPAIXUHAO, lines[0].ZUNEIPAIXUHAO);
    // An order keeps its delisted items when it is read for itself; only taking lines over into
    // another order drops them.
    EXPECT_TRUE(byItem(own, gone));

    // The latest price and the collected order use today's catalogue price for both columns, 12.5
    // for the drug. The recorded price keeps the two values of the line, 9 and 8.5.
    struct Case {
        TOrderSheetSource source;
        qint64 id;
        const char *drugList, *drugPrice, *herbPrice;
    } cases[] = {
        {TOrderSheetSource::EarlierOrderLatestPrice, order, "12.5", "12.5", "0.5"},
        {TOrderSheetSource::EarlierOrderRecordedPrice, order, "9", "8.5", "0.4"},
        {TOrderSheetSource::CollectedOrder, collected, "12.5", "12.5", "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.source));
        const QVector<TOrderSheetRow> rows = dm().ReadOrderSheetRows(c.source, c.id);
        ASSERT_EQ(rows.size(), 2); // the delisted drug is not taken over
        EXPECT_FALSE(byItem(rows, gone));
        const TOrderSheetRow &r = *byItem(rows, drug);
        EXPECT_GT(r.MINGXIJILUSN, lines[2].MINGXIJILUSN); // a new line id
        // The rows of one reading need different ids as well, since an order with the same line id
        // twice cannot be saved.
        EXPECT_NE(r.MINGXIJILUSN, byItem(rows, herb)->MINGXIJILUSN);
        EXPECT_EQ(r.DANJIA_K1, *Money::parse(QString::fromLatin1(c.drugList)));
        EXPECT_EQ(r.DANJIA_K2, *Money::parse(QString::fromLatin1(c.drugPrice)));
        EXPECT_EQ(byItem(rows, herb)->DANJIA_K2, *Money::parse(QString::fromLatin1(c.herbPrice)));
        EXPECT_EQ(r.YBLB, _dbFieldValue_3DICT_Insure_A); // today's catalogue flags
        EXPECT_TRUE(r.YPSFJY);
        EXPECT_EQ(r.FENZUDADANHAO, 11); // the grouping stays
        EXPECT_EQ(r.YONGLIANG, 2);
    }
    // An unknown order gives no rows and is not an error.
    EXPECT_TRUE(dm().ReadOrderSheetRows(TOrderSheetSource::OwnOrder, 987654).isEmpty());
}

TEST_F(OrderSheetTest, HeaderChargeStateAndBacklogItems)
{
    const qint64 patient = addPatient();
    // Saved without lines: the header has to be readable by itself.
    const qint64 order = saveOrder(patient, {});
    const std::optional<TOrderSheetHeader> h = dm().ReadOrderSheetHeader(order);
    // Stops the test before the empty optional would be dereferenced.
    ASSERT_TRUE(h);
    EXPECT_EQ(h->LINCHUANGZHENDUAN, QStringLiteral("上呼吸道感染"));
    EXPECT_EQ(h->ICDBIANMA, QStringLiteral("J06.900"));
    EXPECT_EQ(h->YONGYAOYIZHU, QStringLiteral("多饮水"));
    EXPECT_EQ(h->YONGYAOLEIXING, _dbFieldValue_YiZhuYongYaoLeiXing_JiZhen);
    EXPECT_EQ(h->YIZHUSHIJIAN, QDateTime(QDate(2024, 5, 6), QTime(10, 20)));
    EXPECT_FALSE(h->SHOUFEIBIAOZHI);
    // A number without an order gives an empty optional, which a caller can tell from an order
    // whose fields are empty.
    EXPECT_FALSE(dm().ReadOrderSheetHeader(order + 1000));

    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE WHERE YIZHUJILUSN = %1").arg(order));
    EXPECT_TRUE(dm().ReadOrderSheetHeader(order)->SHOUFEIBIAOZHI);

    // Two items are pushed under the same number but of different kinds. Only the one of kind
    // MenZhenYiZhu counts; a count by number alone would give 2.
    EXPECT_EQ(dm().CountOrderBacklogItems(order), 0);
    ASSERT_TRUE(dm().DaiBan_TuiSong(order, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QStringLiteral("x"), QString()));
    ASSERT_TRUE(dm().DaiBan_TuiSong(order, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X, QStringLiteral("x"), QString()));
    EXPECT_EQ(dm().CountOrderBacklogItems(order), 1);
}

TEST_F(OrderSheetTest, StockOnlyCatalogueHidesDrugsWithoutStockButNotTreatments)
{
    const qint64 lbsn = dm().SanDaMuluXiaoLeiBie_ZengJia(&usd, QStringLiteral("抗生素"), false);
    // Only this item has stock, a short code and a sub-category. The others have a stock of 0, and
    // the last one is also delisted, so it has to be missing from both lists.
    const qint64 inStock = newItem(QStringLiteral("头孢"), _dbFieldValue_3MDLB_XiYao, "5", 3, QStringLiteral("TB"), lbsn);
    const qint64 empty = newItem(QStringLiteral("青霉素"), _dbFieldValue_3MDLB_XiYao, "5", 0);
    const qint64 supply = newItem(QStringLiteral("纱布"), _dbFieldValue_3MDLB_WeiCai, "1", 0);
    const qint64 treatment = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, "30", 0);
    const qint64 delisted = newItem(QStringLiteral("停用"), _dbFieldValue_3MDLB_ZhenLiao, "30", 0);
    delist(delisted);

    // Sorts the numbers so that the order of reading does not matter. The expected lists name the
    // items in the order they were made, so the comparison counts on newItem giving rising
    // numbers.
    auto ids = [](const QVector<TOrderCatalogueItem> &items) {
        QVector<qint64> v;
        for (const TOrderCatalogueItem &i : items)
            v << i.MLSN;
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(ids(dm().ReadOrderCatalogue(false)), (QVector<qint64>{inStock, empty, supply, treatment}));
    // The supply goes the way of the drug and is hidden at a stock of 0, while the treatment stays
    // in the list with the same stock.
    EXPECT_EQ(ids(dm().ReadOrderCatalogue(true)), (QVector<qint64>{inStock, treatment}));

    const QVector<TOrderCatalogueItem> all = dm().ReadOrderCatalogue(true);
    const auto it = std::find_if(all.begin(), all.end(), [&](const TOrderCatalogueItem &i) { return i.MLSN == inStock; });
    EXPECT_EQ(it->LBMC, QStringLiteral("抗生素"));
    EXPECT_EQ(it->LBSN, lbsn);
    EXPECT_EQ(it->KCSL, 3);
    EXPECT_EQ(it->MRYL, 10);
    EXPECT_EQ(it->JSM, QStringLiteral("TB"));
    EXPECT_EQ(it->DJ_SJ, Money::fromInt(5));

    const QVector<TCatalogueSubCategory> categories = dm().ReadCatalogueSubCategories();
    // Looks for the new sub-category among all of them, so that others already in the database do
    // not matter.
    EXPECT_TRUE(std::any_of(categories.begin(), categories.end(),
                            [&](const TCatalogueSubCategory &c) { return c.LBSN == lbsn && c.LBMC == QStringLiteral("抗生素"); }));
}

TEST_F(OrderSheetTest, TemplateLinesLeaveDelistedHerbsOut)
{
    const qint64 prescription = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("银翘散"), QString());
    QVector<qint64> herbs;
    for (int i = 0; i < 5; ++i) {
        herbs << newItem(QStringLiteral("草药%1").arg(i), _dbFieldValue_3MDLB_CaoYao, "0.3");
        // The doses run from 9 to 13, one for each herb, so a dose tells which herb a line belongs
        // to.
        ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, prescription, herbs.last(), 9 + i, QStringLiteral("先煎")));
    }
    // The usage is set on the prescription as a whole, and reading gives it to the lines as their
    // YONGFA. The empty arguments stand for values that are not to be changed.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, prescription, {}, {}, QStringLiteral("水煎服"), {}, {}));
    delist(herbs[2]);
    const QVector<TOrderTemplateLine> lines = dm().ReadOrderTemplateLines(prescription);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].MLSN, herbs[0]);
    // With herb 2 delisted, herb 3 moves up to index 2 and brings its dose of 9 + 3 = 12. The
    // remaining lines keep their order.
    EXPECT_EQ(lines[2].MLSN, herbs[3]);
    EXPECT_EQ(lines[2].YONGLIANG, 12);
    EXPECT_EQ(lines[0].YONGFA, QStringLiteral("水煎服"));
    EXPECT_EQ(lines[0].YIZHUFENLEI, _dbFieldValue_YiZhuMingXiFenLei_CaoYao);
    EXPECT_EQ(lines[0].CAOYAOPAOZHI, QStringLiteral("先煎"));
    EXPECT_EQ(lines[0].DJ_SJ, *Money::parse(QStringLiteral("0.3")));
    EXPECT_TRUE(dm().ReadOrderTemplateLines(prescription + 999).isEmpty());
}

TEST_F(OrderSheetTest, TodaysLatestRecordGivesTheDiagnosis)
{
    const qint64 patient = addPatient();
    // The day is taken from the server's clock, so that the records below fall on the same today
    // that the reading goes by.
    const QDateTime now = serverNow();
    addRecord(patient, now.addDays(-1), QStringLiteral("昨天的诊断"), QStringLiteral("A00"));
    // With only yesterday's record there is no diagnosis, rather than the latest one of an earlier
    // day.
    EXPECT_FALSE(dm().ReadTodayRecordDiagnosis(patient));
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 1)), QStringLiteral("早上的诊断"), QStringLiteral("B01"));
    // Written later but dated one second earlier, so record number and time disagree and the test
    // can tell which decides. Midnight is also the first moment that belongs to today, and both
    // times are so early that they hardly ever lie ahead of the clock.
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 0)), QStringLiteral("后写的诊断"), QString());
    const std::optional<TRecordDiagnosis> d = dm().ReadTodayRecordDiagnosis(patient);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->MENZHENZHENDUAN, QStringLiteral("后写的诊断")); // the higher record number wins
    // The winning record has no code, and it is not filled up with B01 from the other record.
    EXPECT_TRUE(d->ICDBIANMA.isEmpty());
}

TEST_F(OrderSheetTest, PatientRecordsNewestFirstWithTheirWriter)
{
    const qint64 patient = addPatient();
    const qint64 older = addRecord(patient, QDateTime(QDate(2024, 1, 2), QTime(9, 0)), QStringLiteral("旧"), QString());
    const qint64 newer = addRecord(patient, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), QStringLiteral("新"), QString(), true);
    // The record of the other patient is the newest of all, so it would come first if the reading
    // did not keep to the patient.
    addRecord(addPatient(QStringLiteral("李四")), QDateTime(QDate(2024, 3, 3), QTime(9, 0)), QStringLiteral("他人"), QString());
    const QVector<TPatientRecordRow> rows = dm().ReadPatientRecords(patient);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].MENZHENJILUSN, newer);
    EXPECT_EQ(rows[1].MENZHENJILUSN, older);
    EXPECT_EQ(rows[0].SHUXIEZHE, QStringLiteral("系统管理员"));
    EXPECT_TRUE(rows[0].SHIFOUZHONGYI);
    EXPECT_DOUBLE_EQ(rows[0].TIWEN, 37.8);
    EXPECT_LT(rows[0].XUEYA1, 0);
}

TEST_F(OrderSheetTest, CommonItemMenuHoldsOwnAndSharedItemsOnly)
{
    const qint64 drug = newItem(QStringLiteral("布洛芬"), _dbFieldValue_3MDLB_XiYao, "3");
    const qint64 mine = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &usd, QStringLiteral("布洛芬"), QStringLiteral("止痛"), _dbFieldValue_YiZhuMingXiFenLei_DanYao,
        QStringLiteral("口服 tid"), QString(), QStringLiteral("布洛芬"), QStringLiteral("0.2g"), QStringLiteral("片"), drug, 6);
    ASSERT_GT(mine, 0);
    // A second user makes two items, of which only the shared one may show up in the first user's
    // menu.
    TmyUserSecurityData other;
    other.UserSN = 77;
    const qint64 theirs = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &other, QStringLiteral("他人私有"), QString(), _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("口服"),
        QString(), QStringLiteral("布洛芬"), QString(), QStringLiteral("片"), drug, 1);
    const qint64 shared = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &other, QStringLiteral("他人共享"), QString(), _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("空腹"),
        QString(), QStringLiteral("布洛芬"), QString(), QStringLiteral("次"), drug, 1);
    ASSERT_GT(theirs, 0);
    ASSERT_GT(shared, 0);
    // The item is picked by its name, so the other user's private item keeps its flag and stays
    // hidden.
    exec(QStringLiteral("UPDATE G_GERENDINGZHI_A2_B1 SET GONGXIANG = TRUE WHERE MINGCHENG = '他人共享'"));

    const QVector<TCommonItemMenuRow> menu = dm().ReadCommonItemMenu(usd.UserSN);
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].MINGCHENG, QStringLiteral("布洛芬")); // by kind: "单药" before "检查"
    // The text for display joins the name, the quantity and unit in brackets, and the usage: 布洛芬,
    // 6 and 片, then 口服 tid.
    EXPECT_EQ(menu[0].XIANSHIMC, QStringLiteral("布洛芬[6片]-- (口服 tid)"));
    EXPECT_EQ(menu[0].ZIDINGFENLEI, QStringLiteral("止痛"));
    EXPECT_EQ(menu[1].MINGCHENG, QStringLiteral("他人共享"));
}

} // namespace
