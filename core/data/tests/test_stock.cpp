// Stock-out by batches, its revocation and the shortage check; stock-in, its
// corrections and selling-price adjustments; the drug maintenance register
// and the clearing of the stock.
#include "ClinicTestKit.h"
#include "StockFixture.h"
#include "UStockData.h"
#include "UTextFormat.h"

#include <QSqlRecord>

#include <atomic>
#include <functional>
#include <future>
#include <random>
#include <thread>

namespace {

// One draw in a result: the batch a line took from and the quantity taken.
struct Draw {
    qint64 batch;
    int sl;
};

// Keeps the dictionary's own order, so index 0 is the batch drawn first.
QVector<Draw> drawsOf(const TWuPinChuKuDict &dict)
{
    QVector<Draw> draws;
    for (const auto &entry : dict)
        draws.append({entry.second.RUKU_MINGXIJILUSN, entry.second.SL});
    return draws;
}

} // namespace

// ---------------------------------------------------------------------------
// Stock-out

TEST_F(StockTest, ItemModeDrawsInTheOrderAsked)
{
    // fromFive and fromTen are the quantities expected from the two batches that fiveAndTen makes,
    // 5 and 10 units, 15 together. On success they also decide how many result lines there must
    // be.
    struct Case {
        const char *name;
        bool expiryFirst;
        int request;
        bool ok;
        int fromFive;
        int fromTen;
        const char *shortage;
    };
    // The batch of ten expires first. Twelve by expiry take all 10 of it and 2 of the other; by
    // smallest remainder they take all 5 and then 7 of the ten. Fifteen empty both batches, and
    // twenty fail as a whole, 5 short.
    const Case cases[] = {
        {"earliest expiry first", true, 12, true, 2, 10, ""},
        {"smallest remainder first", false, 12, true, 5, 7, ""},
        {"exactly all", true, 15, true, 5, 10, ""},
        {"more than all", true, 20, false, 0, 0, "库存少 5 < 盒 >"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 mlsn = newItem(QStringLiteral("阿莫西林胶囊 ") + QLatin1String(c.name));
        const auto [five, ten] = fiveAndTen(mlsn);
        const QStringList before = stockState();
        TWuPinChuKuDict dict;
        // 901 is the caller's own key and does not survive the call: after a shortage the line is
        // found under the item number, after success under the number of the stored line.
        dict.insert(901, request(mlsn, c.request));
        EXPECT_EQ(sell(dict, c.expiryFirst), c.ok);
        if (!c.ok) {
            EXPECT_EQ(stockState(), before) << "nothing stored";
            ASSERT_EQ(dict.size(), 1);
            const _TWuPinChuKuTempRec &line = dict.value(mlsn);
            EXPECT_FALSE(line.FH_IsEnough);
            EXPECT_EQ(line.FH_CuoWuXinXi, QString::fromUtf8(c.shortage));
            EXPECT_EQ(line.SL, c.request) << "the failure gives back the item's requested quantity";
            continue;
        }
        EXPECT_EQ(remainder(five), 5 - c.fromFive);
        EXPECT_EQ(remainder(ten), 10 - c.fromTen);
        EXPECT_EQ(kcsl(mlsn), 15 - c.request);
        int lines = 0, total = 0;
        for (const auto &entry : dict) {
            const _TWuPinChuKuTempRec &r = entry.second;
            // The item has just two batches, so a line that is not from five must be from ten.
            EXPECT_EQ(r.SL, r.RUKU_MINGXIJILUSN == five ? c.fromFive : c.fromTen);
            EXPECT_TRUE(r.FH_IsEnough);
            EXPECT_EQ(r.FH_CuoWuXinXi, QStringLiteral("OK"));
            // The result's key is the number of the row in G_KC_C2. Quantity, batch and document
            // go into the same condition, so a count of 1 shows that answer and table agree on all
            // of them.
            EXPECT_EQ(count(QStringLiteral("G_KC_C2"), QStringLiteral("MINGXIJILUSN = %1 AND SL = %2 AND "
                                                                      "RUKU_MINGXIJILUSN = %3 AND CHUKUDANJUHAO = %4")
                                                       .arg(entry.first)
                                                       .arg(r.SL)
                                                       .arg(r.RUKU_MINGXIJILUSN)
                                                       .arg(r.FH_ChuKuDanJuHao)),
                      1);
            ++lines;
            total += r.SL;
        }
        // Each comparison adds 0 or 1, so two batches drawn give two lines, and a batch that gave
        // nothing must not appear.
        EXPECT_EQ(lines, (c.fromFive > 0) + (c.fromTen > 0)) << "one line per batch drawn";
        EXPECT_EQ(total, c.request);
        // The expiry order decides the first batch drawn: the first result.
        EXPECT_EQ(dict.begin()->second.RUKU_MINGXIJILUSN, c.expiryFirst ? ten : five);
    }
}

TEST_F(StockTest, StockOutDocumentRecordsWhoWhatAndForWhom)
{
    const qint64 mlsn = newItem(QStringLiteral("布洛芬缓释胶囊"));
    const qint64 b = batch(mlsn, 10);
    TWuPinChuKuDict dict;
    _TWuPinChuKuTempRec line = request(mlsn, 3);
    // Raw money counts ten-thousandths, so this price shows whether all four decimals reach the
    // table.
    line.SJ = Money::fromRaw(12345); // 1.2345
    line.YPSFJY = true;
    dict.insert(1, line);
    ASSERT_TRUE(sell(dict));
    const _TWuPinChuKuTempRec &r = dict.begin()->second;
    // RowSnapshot gives the columns as text, with NULL as <null> and booleans as true or false, so
    // a stored NULL is told apart from an empty string.
    const auto header = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_KC_C1 WHERE CHUKUDANJUHAO = %1").arg(r.FH_ChuKuDanJuHao));
    EXPECT_EQ(header.value(QStringLiteral("CAOZUOYUANSN")), QStringLiteral("1"));
    EXPECT_EQ(header.value(QStringLiteral("CHUKUDANLEIXING")), QStringLiteral("前台划价销售"));
    EXPECT_EQ(header.value(QStringLiteral("SHOUFEIDANJUHAO")), QStringLiteral("-1"));
    EXPECT_EQ(header.value(QStringLiteral("BINGRENSN")), QStringLiteral("42"));
    EXPECT_EQ(header.value(QStringLiteral("XM")), QStringLiteral("张三"));
    EXPECT_EQ(header.value(QStringLiteral("SHIFOUPEISONG")), QStringLiteral("true"));
    EXPECT_EQ(header.value(QStringLiteral("CHUKUPICIHAO")), QString::number(r.FH_ChuKuPiCiHao));
    EXPECT_NE(header.value(QStringLiteral("R_GUID")), QStringLiteral("<null>"));
    EXPECT_NE(header.value(QStringLiteral("HUAJIASHIJIAN")), QStringLiteral("<null>"));
    const auto stored = RowSnapshot(dm(), QStringLiteral("SELECT SJ, JJ, YPSFJY, YBLB, MC FROM G_KC_C2 WHERE RUKU_MINGXIJILUSN = %1").arg(b));
    EXPECT_EQ(moneyOf(stored.value(QStringLiteral("SJ"))), Money::fromRaw(12345));
    EXPECT_EQ(moneyOf(stored.value(QStringLiteral("JJ"))), Money::fromInt(2)) << "the batch's price";
    EXPECT_EQ(stored.value(QStringLiteral("YPSFJY")), QStringLiteral("true"));
    EXPECT_EQ(stored.value(QStringLiteral("YBLB")), QStringLiteral("甲类"));
    EXPECT_EQ(r.JJ, Money::fromInt(2));

    // The stock-out window gives neither patient nor dispenser: stored as NULL.
    TWuPinChuKuDict returned;
    // The last argument names the batch, which the call below needs because it draws in batch
    // mode, the true after the dictionary.
    returned.insert(2, request(mlsn, 1, b));
    ASSERT_TRUE(dm().WuPinChuKu_DengJi(&usd, returned, true, _dbFieldValue_ChuKuDanLeiXing_TuiHuoGongHuoShang, false,
                                       false, qint64(-1), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       true));
    const auto plain = RowSnapshot(
        dm(), QStringLiteral("SELECT * FROM G_KC_C1 WHERE CHUKUDANJUHAO = %1").arg(returned.begin()->second.FH_ChuKuDanJuHao));
    // -1 was passed as a value and is stored as such, while the name and the dispenser, left out
    // as std::nullopt, turn into NULL.
    EXPECT_EQ(plain.value(QStringLiteral("BINGRENSN")), QStringLiteral("-1"));
    EXPECT_EQ(plain.value(QStringLiteral("XM")), QStringLiteral("<null>"));
    EXPECT_EQ(plain.value(QStringLiteral("PEISONGYUANSN")), QStringLiteral("<null>"));
    EXPECT_EQ(plain.value(QStringLiteral("SHIFOUPEISONG")), QStringLiteral("false"));
}

TEST_F(StockTest, DocumentsPerClassShareOneRunNumber)
{
    const qint64 supply = newItem(QStringLiteral("一次性注射器"), _dbFieldValue_3MDLB_WeiCai);
    const qint64 drug = newItem(QStringLiteral("头孢克肟分散片"), _dbFieldValue_3MDLB_XiYao);
    const qint64 service = newItem(QStringLiteral("静脉注射"), _dbFieldValue_3MDLB_ZhenLiao);
    batch(supply, 50);
    batch(drug, 50);

    // Both passes draw from the same batches: twice 5 supplies and twice 2 drugs stay well within
    // the 50 of each.
    for (const bool allInOne : {false, true}) {
        SCOPED_TRACE(allInOne ? "all in one" : "per class");
        TWuPinChuKuDict dict;
        dict.insert(1, request(supply, 5)); // the supplies come first in the request
        dict.insert(2, request(service, 1));
        dict.insert(3, request(drug, 2));
        // The first pass leaves its documents behind, so the second has to be measured as a
        // difference.
        const int headersBefore = count(QStringLiteral("G_KC_C1"));
        ASSERT_TRUE(sell(dict, true, allInOne));
        ASSERT_EQ(dict.size(), 2) << "service lines never come back";
        const _TWuPinChuKuTempRec supplyLine = dict.begin()->second;
        // Result lines keep the request's order, supplies before drugs, even though the documents
        // are numbered the other way round.
        const _TWuPinChuKuTempRec drugLine = (dict.begin() + 1)->second;
        EXPECT_EQ(supplyLine.MLSN, supply);
        EXPECT_EQ(drugLine.MLSN, drug);
        // One call gets one run number, whether it wrote one document or two. It is what ties the
        // split documents together.
        EXPECT_EQ(supplyLine.FH_ChuKuPiCiHao, drugLine.FH_ChuKuPiCiHao);
        EXPECT_EQ(count(QStringLiteral("G_KC_C1")) - headersBefore, allInOne ? 1 : 2);
        if (allInOne) {
            EXPECT_EQ(supplyLine.FH_ChuKuDanJuHao, drugLine.FH_ChuKuDanJuHao);
        } else {
            // Documents are numbered in class order: drugs before supplies.
            EXPECT_LT(drugLine.FH_ChuKuDanJuHao, supplyLine.FH_ChuKuDanJuHao);
            for (const _TWuPinChuKuTempRec &r : {supplyLine, drugLine})
                EXPECT_EQ(count(QStringLiteral("G_KC_C2"), QStringLiteral("CHUKUDANJUHAO = %1 AND MLSN = %2")
                                                               .arg(r.FH_ChuKuDanJuHao)
                                                               .arg(r.MLSN)),
                          1);
        }
        // No difference is needed here, because the run number belongs to this pass alone.
        EXPECT_EQ(count(QStringLiteral("G_KC_C1"), QStringLiteral("CHUKUPICIHAO = %1").arg(supplyLine.FH_ChuKuPiCiHao)),
                  allInOne ? 1 : 2);
    }
}

TEST_F(StockTest, RequestsWithoutStockLinesOrWithBadQuantitiesChangeNothing)
{
    const qint64 drug = newItem(QStringLiteral("维生素C片"));
    const qint64 service = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan);
    batch(drug, 10);
    const QStringList before = stockState();

    TWuPinChuKuDict empty;
    EXPECT_FALSE(sell(empty));

    TWuPinChuKuDict services;
    // A service has no stock to draw. With nothing else in the request the call is refused and
    // leaves key 5 in place, whereas a shortage in item mode changes the key to the item number.
    services.insert(5, request(service, 1));
    EXPECT_FALSE(sell(services));
    ASSERT_EQ(services.size(), 1);
    EXPECT_TRUE(services.contains(5)) << "left as it was";

    for (const int bad : {0, -3}) {
        TWuPinChuKuDict dict;
        dict.insert(1, request(drug, 2));
        dict.insert(2, request(drug, bad));
        EXPECT_FALSE(sell(dict)) << bad;
        EXPECT_EQ(dict.keys(), (QVector<qint64>{1, 2})) << "left as it was";
    }
    // LastFailure keeps just the latest outcome, here the one for -3, so it has to be read before
    // the next stock call.
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_Quantity);
    TWuPinChuKuDict noSession;
    noSession.insert(1, request(drug, 1));
    EXPECT_FALSE(dm().WuPinChuKu_DengJi(nullptr, noSession, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false,
                                        true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        true));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoOperator);
    // Asked again because the calls in between have replaced the reason of the first refusal.
    EXPECT_FALSE(sell(services));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoStockLines);
    EXPECT_EQ(TMyDataModule::LastFailure().Kind, TDataFailure::TKind::Refused);
    EXPECT_EQ(stockState(), before);
}

TEST_F(StockTest, AFailedStockOutStoresNothingAndMarksEveryShortItem)
{
    const qint64 plenty = newItem(QStringLiteral("葡萄糖注射液"));
    const qint64 scarce = newItem(QStringLiteral("胰岛素注射液"));
    const qint64 none = newItem(QStringLiteral("硝酸甘油片"));
    batch(plenty, 100);
    batch(scarce, 2);
    const QStringList before = stockState();

    // Keys 11 to 14 are the caller's, while the answer is keyed by item. Short are scarce, with 3
    // asked of 2, and none, with 4 asked and no batch at all. plenty is asked for 5 + 5 = 10 of
    // 100 and could have been served alone.
    TWuPinChuKuDict dict;
    dict.insert(11, request(scarce, 3));
    dict.insert(12, request(plenty, 5));
    dict.insert(13, request(none, 4));
    dict.insert(14, request(plenty, 5)); // merged with line 12
    EXPECT_FALSE(sell(dict));
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(dict.keys(), (QVector<qint64>{scarce, plenty, none})) << "by item, in the request's order";
    EXPECT_FALSE(dict.value(scarce).FH_IsEnough);
    EXPECT_EQ(dict.value(scarce).FH_CuoWuXinXi, QStringLiteral("库存少 1 < 盒 >"));
    EXPECT_TRUE(dict.value(plenty).FH_IsEnough) << "keeps what the caller put in";
    // The two lines for this item come back as one with the summed request, even though nothing
    // was drawn.
    EXPECT_EQ(dict.value(plenty).SL, 10);
    EXPECT_EQ(dict.value(none).FH_CuoWuXinXi, QStringLiteral("库存少 4 < 盒 >"));
    // The reason names every short item as the shortage check lists it.
    EXPECT_EQ(TMyDataModule::LastFailure().Kind, TDataFailure::TKind::Refused);
    // The lines have a line break between them and none in front, unlike the answer of
    // WuPinChuKu_KuCunBuZuJianShi, which starts each line with one. plenty is not short and so is
    // not listed.
    EXPECT_EQ(TMyDataModule::LastFailure().Reason,
              QStringLiteral("[西药]  胰岛素注射液(10mg*20)    3  <盒>    库存少 1 < 盒 >\r\n"
                             "[西药]  硝酸甘油片(10mg*20)    4  <盒>    库存少 4 < 盒 >"));

    // A name too long for its column fails in the database: nothing stays,
    // and the line carries the database's reason (it is not short).
    TWuPinChuKuDict tooLong;
    _TWuPinChuKuTempRec line = request(plenty, 1);
    // Stock is sufficient here, so the failure comes when the line is written. The unchanged
    // stockState then shows that whatever the call had done up to that point was undone.
    line.MC = QString(101, QChar(0x836F));
    tooLong.insert(1, line);
    EXPECT_FALSE(sell(tooLong));
    EXPECT_EQ(stockState(), before);
    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Kind, TDataFailure::TKind::Database);
    EXPECT_FALSE(failure.Reason.isEmpty());
    // This flag tells the two failures apart: it turns false for a shortage and stays true when
    // the database refused. FH_CuoWuXinXi carries the explanation in both cases.
    EXPECT_TRUE(tooLong.value(plenty).FH_IsEnough);
    EXPECT_EQ(tooLong.value(plenty).FH_CuoWuXinXi, failure.Reason);
}

TEST_F(StockTest, CheckingOnlyComputesTheLinesButWritesNothing)
{
    const qint64 mlsn = newItem(QStringLiteral("氯雷他定片"));
    const auto [five, ten] = fiveAndTen(mlsn);
    const QStringList before = stockState();
    TWuPinChuKuDict dict;
    dict.insert(1, request(mlsn, 12));
    // The true right after the document type asks for the calculation only; in the other direct
    // calls of these tests it is false.
    ASSERT_TRUE(dm().WuPinChuKu_DengJi(&usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_DiaoBoChuKu, true, true,
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
    EXPECT_EQ(stockState(), before);
    const QVector<Draw> draws = drawsOf(dict);
    // The same split as a real stock-out by expiry: all 10 from the batch that expires first, then
    // the missing 2 from the other.
    ASSERT_EQ(draws.size(), 2);
    EXPECT_EQ(draws[0].batch, ten);
    EXPECT_EQ(draws[0].sl, 10);
    EXPECT_EQ(draws[1].batch, five);
    EXPECT_EQ(draws[1].sl, 2);
    for (const auto &entry : dict) {
        EXPECT_GT(entry.first, 0) << "would-be line ids";
        EXPECT_GT(entry.second.FH_ChuKuDanJuHao, 0);
        EXPECT_GT(entry.second.FH_ChuKuPiCiHao, 0);
        EXPECT_EQ(entry.second.FH_CuoWuXinXi, QStringLiteral("OK"));
    }
}

TEST_F(StockTest, BatchModeDrawsEachNamedBatchOnItsOwn)
{
    const qint64 mlsn = newItem(QStringLiteral("奥美拉唑肠溶胶囊"));
    const qint64 other = newItem(QStringLiteral("甲硝唑片"));
    // Three batches of one item, 24 units together, and a fourth batch that belongs to another
    // item.
    const qint64 a = batch(mlsn, 10);
    const qint64 b = batch(mlsn, 10);
    const qint64 empty = batch(mlsn, 4);
    const qint64 foreign = batch(other, 10);
    auto returnToSupplier = [&](TWuPinChuKuDict &dict) {
        return dm().WuPinChuKu_DengJi(&usd, dict, true, _dbFieldValue_ChuKuDanLeiXing_TuiHuoGongHuoShang, false, false,
                                      qint64(-1), std::nullopt, std::nullopt, qint64(usd.UserSN),
                                      QDateTime::currentDateTime(), true);
    };

    // Two lines of one item naming two batches: each draws from its own.
    TWuPinChuKuDict two;
    // a gives 3 + 1 = 4 and keeps 6, b gives 7 and keeps 3, so the item falls by 11 from 24 to 13.
    // Three request lines become two result lines, one for each batch.
    two.insert(1, request(mlsn, 3, a));
    two.insert(2, request(mlsn, 7, b));
    two.insert(3, request(mlsn, 1, a)); // a second line on batch a adds to it
    ASSERT_TRUE(returnToSupplier(two));
    EXPECT_EQ(remainder(a), 6);
    EXPECT_EQ(remainder(b), 3);
    EXPECT_EQ(kcsl(mlsn), 24 - 11);
    EXPECT_EQ(two.size(), 2);

    // Drain one batch; naming it again gives no line of quantity 0 but a
    // shortage, and nothing is stored.
    TWuPinChuKuDict drain;
    drain.insert(1, request(mlsn, 4, empty));
    ASSERT_TRUE(returnToSupplier(drain));
    // Asserted, because the checks that follow mean nothing unless the batch is really empty.
    ASSERT_EQ(remainder(empty), 0);
    const QStringList before = stockState();
    TWuPinChuKuDict fromEmpty;
    fromEmpty.insert(21, request(mlsn, 1, empty));
    fromEmpty.insert(22, request(mlsn, 1, b));
    EXPECT_FALSE(returnToSupplier(fromEmpty));
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(count(QStringLiteral("G_KC_C2"), QStringLiteral("SL = 0")), 0);
    ASSERT_EQ(fromEmpty.keys(), (QVector<qint64>{21, 22})) << "by the caller's key of each batch's line";
    EXPECT_EQ(fromEmpty.value(21).FH_CuoWuXinXi, QStringLiteral("库存少 1 < 盒 >"));
    EXPECT_TRUE(fromEmpty.value(22).FH_IsEnough);

    // A named batch with 3 left and a request of 5: short by 2.
    TWuPinChuKuDict tooMuch;
    // b kept 3 after the first stock-out. Batch a still has 6 of the same item, but a named batch
    // is not topped up from another one, so 5 - 3 = 2 are missing.
    tooMuch.insert(1, request(mlsn, 5, b));
    EXPECT_FALSE(returnToSupplier(tooMuch));
    EXPECT_EQ(tooMuch.value(1).FH_CuoWuXinXi, QStringLiteral("库存少 2 < 盒 >"));

    // A batch of another item is never drawn for this one.
    TWuPinChuKuDict wrongItem;
    // The batch exists and holds 10, so the mismatch between item and batch is what makes this
    // fail.
    wrongItem.insert(1, request(mlsn, 1, foreign));
    EXPECT_FALSE(returnToSupplier(wrongItem));
    EXPECT_EQ(remainder(foreign), 10);
    // before was taken ahead of the three refused calls, so this one comparison covers them all.
    EXPECT_EQ(stockState(), before);
}

TEST_F(StockTest, RevocationGivesEverythingBackOnce)
{
    const qint64 mlsn = newItem(QStringLiteral("复方甘草片"));
    const auto [five, ten] = fiveAndTen(mlsn);
    const QStringList before = stockState();
    TWuPinChuKuDict dict;
    dict.insert(1, request(mlsn, 12));
    ASSERT_TRUE(sell(dict));
    // Kept from the result, because the revocation is asked for by document number, not by item or
    // line.
    const qint64 document = dict.begin()->second.FH_ChuKuDanJuHao;

    // The 12 came as 10 and 2 from two batches. Each batch gets back its own part, and the item's
    // total returns to 15.
    EXPECT_TRUE(dm().WuPinChuKu_CheXiao(&usd, document));
    EXPECT_EQ(remainder(five), 5);
    EXPECT_EQ(remainder(ten), 10);
    EXPECT_EQ(kcsl(mlsn), 15);
    EXPECT_EQ(count(QStringLiteral("G_KC_C1")), 0);
    EXPECT_EQ(count(QStringLiteral("G_KC_C2")), 0);
    EXPECT_EQ(stockState(), before);
    // Giving the 12 back once more would show 27 units where 15 were received.
    EXPECT_FALSE(dm().WuPinChuKu_CheXiao(&usd, document)) << "a second revocation finds no document";
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoStockOut);
    EXPECT_EQ(stockState(), before);

    // A document whose batch is gone restores nothing.
    TWuPinChuKuDict again;
    again.insert(1, request(mlsn, 7));
    // Smallest remainder first: the 7 take all 5 of five and 2 of ten, so this document depends on
    // both batches.
    ASSERT_TRUE(sell(again, false));
    const qint64 second = again.begin()->second.FH_ChuKuDanJuHao;
    const QStringList drawn = stockState();
    // The batch is removed directly in the table. ten could still take its 2 back, but a partial
    // return would leave the document half undone, so none of it may happen.
    exec(QStringLiteral("DELETE FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(five));
    const QStringList withoutBatch = stockState();
    EXPECT_FALSE(dm().WuPinChuKu_CheXiao(&usd, second));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_BatchGone);
    EXPECT_EQ(stockState(), withoutBatch);
    // Shows that stockState does notice a missing batch; otherwise the equality above would prove
    // little.
    EXPECT_NE(withoutBatch, drawn);
}

TEST_F(StockTest, ShortageCheckTellsWhatIsMissing)
{
    const qint64 drug = newItem(QStringLiteral("阿司匹林肠溶片"));
    const qint64 herb = newItem(QStringLiteral("当归"), _dbFieldValue_3MDLB_CaoYao);
    const qint64 service = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao);
    batch(drug, 10);
    batch(herb, 2);
    const QStringList before = stockState();

    // Lines of one item are summed before they are compared: 4 + 6 is exactly the 10 on hand, and
    // equal is enough.
    TWuPinChuKuDict covered;
    covered.insert(1, request(drug, 4));
    covered.insert(2, request(drug, 6));
    EXPECT_EQ(dm().WuPinChuKu_KuCunBuZuJianShi(&usd, covered), QStringLiteral("OK"));

    TWuPinChuKuDict onlyServices;
    // A service is not counted as stock, so its having no batch is no shortage. WuPinChuKu_DengJi
    // refuses the same kind of request, since there it would have nothing to draw.
    onlyServices.insert(1, request(service, 1));
    EXPECT_EQ(dm().WuPinChuKu_KuCunBuZuJianShi(&usd, onlyServices), QStringLiteral("OK"));

    TWuPinChuKuDict shortOf;
    shortOf.insert(1, request(herb, 3));
    shortOf.insert(2, request(drug, 5));
    shortOf.insert(3, request(drug, 7));
    // The herb is 1 short with 3 asked of 2, the drug 2 short with 5 + 7 = 12 asked of 10. The
    // list follows the request, herb first, and shows the summed quantity.
    EXPECT_EQ(dm().WuPinChuKu_KuCunBuZuJianShi(&usd, shortOf),
              QStringLiteral("\r\n[草药]  当归(10mg*20)    3  <盒>    库存少 1 < 盒 >"
                             "\r\n[西药]  阿司匹林肠溶片(10mg*20)    12  <盒>    库存少 2 < 盒 >"));
    EXPECT_EQ(stockState(), before);
}

// ---------------------------------------------------------------------------
// Stock-in, corrections, selling-price adjustment

TEST_F(StockTest, StockInCreatesBatchesAndKeepsPricesInStep)
{
    const qint64 mlsn = newItem(QStringLiteral("蒙脱石散"), _dbFieldValue_3MDLB_XiYao, Money::fromInt(2), Money::fromInt(3));
    // This line keeps the prices that stockInLine fills in, which equal the catalogue's. Only
    // blanks are added, to be trimmed on storing.
    _PinMuRuKuMingXiRec same = stockInLine(mlsn, 10);
    same.CHANPINPIHAO = QStringLiteral("  B2024-07  ");
    same.MC = QStringLiteral(" 蒙脱石散 ");
    // Both lines are for one item in one document, so the second line's prices are the ones that
    // remain in the catalogue.
    _PinMuRuKuMingXiRec newPrices = stockInLine(mlsn, 6);
    newPrices.JJ_now = Money::fromRaw(21500);  // 2.15
    newPrices.SJ_now = Money::fromRaw(32500);  // 3.25
    const qint64 djh = stockIn({same, newPrices});
    ASSERT_GT(djh, 0);

    EXPECT_EQ(kcsl(mlsn), 16) << "two lines, two batches, both quantities";
    EXPECT_EQ(count(QStringLiteral("G_KC_R2"), QStringLiteral("RUKUDANJUHAO = %1").arg(djh)), 2);
    const auto first = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(same.MINGXIJILUSN));
    EXPECT_EQ(first.value(QStringLiteral("CHANPINPIHAO")), QStringLiteral("B2024-07"));
    EXPECT_EQ(first.value(QStringLiteral("MC")), QStringLiteral("蒙脱石散"));
    EXPECT_EQ(first.value(QStringLiteral("RUKUSHULIANG")), QStringLiteral("10"));
    EXPECT_EQ(first.value(QStringLiteral("SHENGYUSHULIANG")), QStringLiteral("10"));
    EXPECT_EQ(first.value(QStringLiteral("YOUXIAORIQI")), QStringLiteral("2030-01-01"));
    const auto header = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_KC_R1 WHERE RUKUDANJUHAO = %1").arg(djh));
    EXPECT_EQ(header.value(QStringLiteral("RUKUDANLEIXING")), QStringLiteral("普通进货入库"));
    EXPECT_EQ(header.value(QStringLiteral("GONGHUOSHANGSN")), QStringLiteral("7"));
    EXPECT_EQ(header.value(QStringLiteral("CAOZUOYUANSN")), QStringLiteral("1"));

    // The first line's prices equal the catalogue's: no adjustment for it.
    // The second one takes over the purchase price and adjusts the selling
    // price through one document of one line.
    EXPECT_EQ(Money::fromVariant(item(mlsn, "DJ_JJ")), Money::fromRaw(21500));
    EXPECT_EQ(Money::fromVariant(item(mlsn, "DJ_SJ")), Money::fromRaw(32500));
    ASSERT_EQ(count(QStringLiteral("G_KC_T1")), 1);
    ASSERT_EQ(count(QStringLiteral("G_KC_T2")), 1);
    // The alias keeps the header's remark apart from the line's columns. With one document and one
    // line, as just counted, the join gives a single row.
    const auto adjustment = RowSnapshot(dm(), QStringLiteral("SELECT T1.BEIZHUXINXI AS DOCREMARK, T2.* FROM G_KC_T1 T1 "
                                                             "JOIN G_KC_T2 T2 ON T2.TIAOJIADANJUHAO = T1.TIAOJIADANJUHAO"));
    EXPECT_EQ(adjustment.value(QStringLiteral("DOCREMARK")), QStringLiteral("物品入库同步调价"));
    EXPECT_EQ(adjustment.value(QStringLiteral("BZXX")), QStringLiteral("物品入库同步调价"));
    EXPECT_EQ(adjustment.value(QStringLiteral("MLSN")), QString::number(mlsn));
    EXPECT_EQ(moneyOf(adjustment.value(QStringLiteral("DJ1"))), Money::fromInt(3));
    EXPECT_EQ(moneyOf(adjustment.value(QStringLiteral("DJ2"))), Money::fromRaw(32500));

    // A price that differs only in the fourth decimal is a different price.
    _PinMuRuKuMingXiRec tiny = stockInLine(mlsn, 1);
    // One raw unit is 0.0001. A comparison rounded to cents would take the two prices as equal and
    // write no second adjustment.
    tiny.SJ_now = tiny.SJ_before + Money::fromRaw(1);
    ASSERT_GT(stockIn({tiny}), 0);
    EXPECT_EQ(count(QStringLiteral("G_KC_T1")), 2);
}

TEST_F(StockTest, StockInWhosePriceAdjustmentFailsStoresNothing)
{
    const qint64 mlsn = newItem(QStringLiteral("感冒灵颗粒"));
    // The next document numbers are taken already, so the adjustment that
    // the stock-in writes cannot be stored.
    const qint64 next = scalar(QStringLiteral("SELECT GEN_ID(SEQ_KB01, 0) FROM RDB$DATABASE")).toLongLong();
    // Five numbers in a row are occupied, so the adjustment still meets a taken one if a few are
    // used up before its turn.
    for (qint64 n = next + 1; n <= next + 5; ++n)
        exec(QStringLiteral("INSERT INTO G_KC_T1 (TIAOJIADANJUHAO, CAOZUOYUANSN, TIAOJIASHIJIAN) VALUES (%1, 1, LOCALTIMESTAMP)").arg(n));
    // Taken after the inserts above, so the planted rows belong to the state that has to come
    // back.
    const QStringList before = stockState();
    _PinMuRuKuMingXiRec line = stockInLine(mlsn, 5);
    // 9 against the catalogue's 3 calls for an adjustment. With equal prices the stock-in would
    // write none and would not meet the taken numbers.
    line.SJ_now = Money::fromInt(9);
    EXPECT_EQ(stockIn({line}), -1);
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(count(QStringLiteral("G_KC_R1")), 0);
    EXPECT_EQ(Money::fromVariant(item(mlsn, "DJ_SJ")), Money::fromInt(3)) << "the selling price stays old";
}

TEST_F(StockTest, BadStockInsAreRefusedWhole)
{
    const qint64 mlsn = newItem(QStringLiteral("红霉素软膏"));
    const QStringList before = stockState();
    struct Case {
        const char *name;
        // Alters a line that would otherwise be accepted, so what is refused is this one change.
        // The zero and negative cases set both quantity fields alike, which keeps them apart from
        // the case where the remainder differs from the quantity.
        std::function<void(_PinMuRuKuMingXiRec &)> spoil;
        QString reason; // empty: the database's own
    };
    const Case cases[] = {
        {"zero quantity", [](_PinMuRuKuMingXiRec &l) { l.RUKUSHULIANG = l.SHENGYUSHULIANG = 0; },
         kStockRefused_StockInQuantity},
        {"negative quantity", [](_PinMuRuKuMingXiRec &l) { l.RUKUSHULIANG = l.SHENGYUSHULIANG = -2; },
         kStockRefused_StockInQuantity},
        {"remainder not the quantity", [](_PinMuRuKuMingXiRec &l) { l.SHENGYUSHULIANG = 3; },
         kStockRefused_StockInQuantity},
        {"unknown item", [](_PinMuRuKuMingXiRec &l) { l.MLSN = 987654; }, kStockRefused_NoItem},
        {"negative price", [](_PinMuRuKuMingXiRec &l) { l.JJ_now = Money::fromInt(-1); }, kStockRefused_NegativePrice},
        {"a price the driver cannot read back",
         [](_PinMuRuKuMingXiRec &l) { l.SJ_now = Money::maxAmount() + Money::fromRaw(1); },
         QStringLiteral("金额超出范围")},
        {"batch number too long", [](_PinMuRuKuMingXiRec &l) { l.CHANPINPIHAO = QString(101, QLatin1Char('9')); },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The good line comes first, so a stock-in that stored line by line without undoing would
        // leave it behind, and stockState would show it.
        _PinMuRuKuMingXiRec good = stockInLine(mlsn, 4);
        _PinMuRuKuMingXiRec bad = stockInLine(mlsn, 4);
        c.spoil(bad);
        EXPECT_EQ(stockIn({good, bad}), -1);
        const TDataFailure failure = TMyDataModule::LastFailure();
        EXPECT_EQ(failure.Operation, QStringLiteral("WuPinRuKu_DengJi"));
        // The wording of a database error is not fixed here; its kind and the presence of some
        // text are what counts. The other reasons are the program's own and are compared exactly.
        if (c.reason.isEmpty()) {
            EXPECT_EQ(failure.Kind, TDataFailure::TKind::Database);
            EXPECT_FALSE(failure.Reason.isEmpty());
        } else {
            EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused);
            EXPECT_EQ(failure.Reason, c.reason);
        }
        EXPECT_EQ(stockState(), before);
        EXPECT_EQ(count(QStringLiteral("G_KC_R1")), 0);
    }
    // A stock-in without lines is refused as well, so no header is stored with nothing under it.
    EXPECT_EQ(stockIn({}), -1);
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoLines);
}

TEST_F(StockTest, ReceivedQuantityChangesStayWithinWhatWasDrawn)
{
    // remainderAfter and kcslAfter are equal in each row because the item has just this one batch.
    struct Case {
        int newQuantity;
        bool ok;
        int remainderAfter;
        int kcslAfter;
        QString reason;
    };
    // Received 10, 4 drawn, 6 left.
    const Case cases[] = {{12, true, 8, 8, {}},
                          {5, true, 1, 1, {}},
                          {4, true, 0, 0, {}},
                          {3, false, 6, 6, kStockRefused_BelowDrawn},
                          {10, false, 6, 6, kStockRefused_QuantityUnchanged},
                          {0, false, 6, 6, kStockRefused_BelowDrawn},
                          {-1, false, 6, 6, kStockRefused_BelowDrawn}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newQuantity);
        // A new item for each row starts the case from 10 received and 4 drawn, free of what the
        // row before did.
        const qint64 mlsn = newItem(QStringLiteral("板蓝根颗粒 %1").arg(c.newQuantity));
        const _PinMuRuKuMingXiRec line = stockInLine(mlsn, 10);
        const qint64 djh = stockIn({line});
        TWuPinChuKuDict dict;
        dict.insert(1, request(mlsn, 4));
        ASSERT_TRUE(sell(dict));
        EXPECT_EQ(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, line.MINGXIJILUSN, false, c.newQuantity,
                                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                        std::nullopt),
                  c.ok);
        // The successful rows expect an empty reason, so a call that succeeds has to leave
        // LastFailure without one.
        EXPECT_EQ(TMyDataModule::LastFailure().Reason, c.reason);
        EXPECT_EQ(remainder(line.MINGXIJILUSN), c.remainderAfter);
        EXPECT_EQ(kcsl(mlsn), c.kcslAfter);
        // The received quantity and the remainder must move together: both change on success, and
        // a refusal leaves the 10 as it was.
        EXPECT_EQ(scalar(QStringLiteral("SELECT RUKUSHULIANG FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(line.MINGXIJILUSN)).toInt(),
                  c.ok ? c.newQuantity : 10);
    }
}

TEST_F(StockTest, CorrectionsChangeOnlyABatchOfTheirDocument)
{
    const qint64 mlsn = newItem(QStringLiteral("双黄连口服液"));
    const _PinMuRuKuMingXiRec line = stockInLine(mlsn, 10);
    const qint64 djh = stockIn({line});
    const _PinMuRuKuMingXiRec otherLine = stockInLine(mlsn, 3);
    const qint64 otherDocument = stockIn({otherLine});
    const QDateTime newTime(QDate(2024, 5, 20), QTime(14, 45));

    // The quantity is left out, so the other fields are corrected alone. Leaving it out is not the
    // same as repeating the old quantity, which would be refused.
    ASSERT_TRUE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, line.MINGXIJILUSN, false, std::nullopt,
                                                      Money::fromRaw(18800), QStringLiteral("  X-99 "),
                                                      QDate(2024, 1, 2), QDate(2027, 3, 4), newTime));
    const auto b = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(line.MINGXIJILUSN));
    EXPECT_EQ(moneyOf(b.value(QStringLiteral("JJ"))), Money::fromRaw(18800));
    EXPECT_EQ(b.value(QStringLiteral("CHANPINPIHAO")), QStringLiteral("X-99"));
    EXPECT_EQ(b.value(QStringLiteral("SHENGCHANRIQI")), QStringLiteral("2024-01-02"));
    EXPECT_EQ(b.value(QStringLiteral("YOUXIAORIQI")), QStringLiteral("2027-03-04"));
    // The time is kept in the document's header and not in the batch, so correcting it for one
    // line moves it for the whole stock-in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RUKUSHIJIAN FROM G_KC_R1 WHERE RUKUDANJUHAO = %1").arg(djh)).toDateTime(), newTime);

    // A batch that does not exist, or belongs to another document, is no
    // success and changes nothing.
    const QStringList before = stockState();
    // The header's time is read separately, for the check after the calls that name the wrong
    // document.
    const QVariant otherTime = scalar(QStringLiteral("SELECT RUKUSHIJIAN FROM G_KC_R1 WHERE RUKUDANJUHAO = %1").arg(otherDocument));
    EXPECT_FALSE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, 999999, false, std::nullopt, std::nullopt,
                                                       QStringLiteral("Y"), std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoBatch);
    // In ten-thousandths this is 9.2 × 10^18, which still fits a signed 64-bit number, yet it lies
    // above the largest amount accepted and is refused.
    EXPECT_FALSE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, line.MINGXIJILUSN, false, std::nullopt,
                                                       Money::fromInt(920000000000000), std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, QStringLiteral("金额超出范围"));
    // Batch and document both exist but do not belong together. A new time is given too, because
    // the header of otherDocument could be changed on its own even when no batch matches.
    EXPECT_FALSE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, otherDocument, line.MINGXIJILUSN, false, 12,
                                                       std::nullopt, QStringLiteral("Y"), std::nullopt, std::nullopt,
                                                       newTime.addDays(1)));
    // The deletion must make the same check, or a batch could be removed through a document it is
    // not part of.
    EXPECT_FALSE(dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, otherDocument, line.MINGXIJILUSN, true, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt));
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RUKUSHIJIAN FROM G_KC_R1 WHERE RUKUDANJUHAO = %1").arg(otherDocument)), otherTime);
    EXPECT_EQ(count(QStringLiteral("G_KC_R2"), QStringLiteral("CHANPINPIHAO = 'Y'")), 0);
}

TEST_F(StockTest, OnlyUntouchedBatchesCanBeDeleted)
{
    const qint64 mlsn = newItem(QStringLiteral("云南白药气雾剂"));
    const _PinMuRuKuMingXiRec a = stockInLine(mlsn, 5);
    const _PinMuRuKuMingXiRec b = stockInLine(mlsn, 8);
    const qint64 djh = stockIn({a, b});
    // The true asks for deletion, so no new values are given along with it.
    auto remove = [&](qint64 batchId) {
        return dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, batchId, true, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    };
    TWuPinChuKuDict dict;
    // Drawn in batch mode so that the 2 come from a for certain; in item mode b could have
    // supplied them.
    dict.insert(1, request(mlsn, 2, a.MINGXIJILUSN));
    ASSERT_TRUE(dm().WuPinChuKu_DengJi(&usd, dict, true, _dbFieldValue_ChuKuDanLeiXing_ShiWuBaoSun, false, false,
                                       qint64(-1), std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
    EXPECT_FALSE(remove(a.MINGXIJILUSN)) << "a stock-out line refers to it";
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_BatchDrawn);
    // Revoking removes the stock-out line and returns the 2, after which nothing refers to the
    // batch any more.
    ASSERT_TRUE(dm().WuPinChuKu_CheXiao(&usd, dict.begin()->second.FH_ChuKuDanJuHao));
    EXPECT_TRUE(remove(a.MINGXIJILUSN)) << "its only stock-out was revoked";
    // The whole 5 of a leave the item's total, and the 8 of b remain.
    EXPECT_EQ(kcsl(mlsn), 8);
    EXPECT_EQ(count(QStringLiteral("G_KC_R1"), QStringLiteral("RUKUDANJUHAO = %1").arg(djh)), 1)
        << "one batch of the document is left";
    EXPECT_FALSE(remove(a.MINGXIJILUSN)) << "gone already";
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoBatch);
    EXPECT_TRUE(remove(b.MINGXIJILUSN));
    EXPECT_EQ(kcsl(mlsn), 0);
    EXPECT_EQ(count(QStringLiteral("G_KC_R1")), 0) << "the header goes with its last batch";
}

TEST_F(StockTest, SellingPriceAdjustmentSetsTheCatalogueOnly)
{
    const qint64 mlsn = newItem(QStringLiteral("健胃消食片"));
    const qint64 b = batch(mlsn, 5);
    _PinMuShouJiaTiaoZhengRec line;
    // The caller draws the numbers itself, from two sequences: SEQ_KB02 for the line and SEQ_KB01
    // for the document.
    line.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    line.MLSN = mlsn;
    line.MC = QStringLiteral(" 健胃消食片 ");
    line.DJ1 = Money::fromInt(3);
    // 4.56 in ten-thousandths, against an old price of 3.
    line.DJ2 = Money::fromRaw(45600);
    line.BZXX = QStringLiteral(" 供货价上涨 ");
    const qint64 djh = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    ASSERT_TRUE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, djh, QStringLiteral(" 季度调价 "), {line}));
    EXPECT_EQ(Money::fromVariant(item(mlsn, "DJ_SJ")), Money::fromRaw(45600));
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT SJ FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b))),
              Money::fromInt(3))
        << "batches keep the price they came with";
    EXPECT_EQ(scalar(QStringLiteral("SELECT BEIZHUXINXI FROM G_KC_T1 WHERE TIAOJIADANJUHAO = %1").arg(djh)).toString(),
              QStringLiteral("季度调价"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BZXX FROM G_KC_T2 WHERE TIAOJIADANJUHAO = %1").arg(djh)).toString(),
              QStringLiteral("供货价上涨"));

    const QStringList before = stockState();
    _PinMuShouJiaTiaoZhengRec unknown = line;
    unknown.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    unknown.MLSN = 424242;
    // The offset gives a document number not used yet, so the refusal does not come from a
    // duplicate. The three calls after it do the same with offsets of their own.
    EXPECT_FALSE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, djh + 100000, QString(), {unknown}));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoItem);
    // This copy keeps the number of the line already stored. That the reason is still the price
    // shows that prices are checked before a row is written.
    _PinMuShouJiaTiaoZhengRec negative = line;
    negative.DJ2 = Money::fromInt(-1);
    EXPECT_FALSE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, djh + 100001, QString(), {negative}));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NegativePrice);
    _PinMuShouJiaTiaoZhengRec dear = line;
    dear.DJ2 = Money::fromInt(920000000000000);
    EXPECT_FALSE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, djh + 100003, QString(), {dear}));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, QStringLiteral("金额超出范围"));
    EXPECT_FALSE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, djh + 100002, QString(), {}));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoLines);
    // Covers the four refusals above together: none of them left a document, a line or a new
    // price.
    EXPECT_EQ(stockState(), before);
}

// ---------------------------------------------------------------------------
// Invariants under a long mixed sequence

TEST_F(StockTest, InvariantsHoldAfterALongRandomSequence)
{
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced. The
    // standard lays down the generator's output but not the distribution's, so another standard
    // library may take different steps.
    std::mt19937 random(20261217);
    // Gives 0 to n - 1 and needs n to be at least 1, which is why the lists are tested for being
    // empty before a pick.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    QVector<qint64> items;
    // Two classes alternate, so that a stock-out can fall into several documents.
    for (int i = 0; i < 6; ++i)
        items << newItem(QStringLiteral("品目%1").arg(i), i % 2 ? _dbFieldValue_3MDLB_CaoYao : _dbFieldValue_3MDLB_XiYao);
    // Changed only after a call has reported success, and by what its answer or the stored rows
    // say.
    QHash<qint64, int> expected; // the item totals the answers promise
    // A drained batch stays in this list, so later steps can name it again and meet a shortage. It
    // leaves when its deletion succeeds.
    QVector<QPair<qint64, qint64>> batches; // (stock-in document, batch)
    QVector<qint64> documents;              // stock-outs not yet revoked
    // Entries of revoked documents stay here but are not read again, since the final check goes
    // through documents.
    QHash<qint64, int> documentTotal;
    int succeeded = 0;
    // Stock-outs own two of the six cases, so they come up about twice as often as each other kind
    // of step.
    for (int step = 0; step < 240; ++step) {
        switch (pick(6)) {
        case 0: { // stock-in of one or two lines
            QVector<_PinMuRuKuMingXiRec> lines;
            // One or two lines of 1 to 20 units, with expiry dates spread over 400 days. Both
            // lines may be for the same item, which then gets two batches.
            for (int n = 1 + pick(2); n > 0; --n)
                lines << stockInLine(items[pick(items.size())], 1 + pick(20), QDate(2025, 1, 1).addDays(pick(400)));
            const qint64 djh = stockIn(lines);
            ASSERT_GT(djh, 0);
            for (const auto &l : lines) {
                expected[l.MLSN] += l.RUKUSHULIANG;
                batches << qMakePair(djh, l.MINGXIJILUSN);
            }
            break;
        }
        case 1:
        case 2: { // stock-out by item or by batch
            // Batch mode comes up in about one stock-out of three and needs a batch to name, so
            // the first stock-outs may have to go by item.
            const bool batchMode = pick(3) == 0 && !batches.isEmpty();
            TWuPinChuKuDict dict;
            // n counts down from at most 3 and serves as the key, so the lines of a request cannot
            // overwrite one another.
            for (int n = 1 + pick(3); n > 0; --n) {
                if (batchMode) {
                    const qint64 b = batches[pick(batches.size())].second;
                    const QVariant owner = scalar(QStringLiteral("SELECT MLSN FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b));
                    if (owner.isValid())
                        dict.insert(n, request(owner.toLongLong(), 1 + pick(6), b));
                } else {
                    dict.insert(n, request(items[pick(items.size())], 1 + pick(15)));
                }
            }
            if (dict.isEmpty())
                break;
            const bool ok = dm().WuPinChuKu_DengJi(&usd, dict, batchMode, _dbFieldValue_ChuKuDanLeiXing_DiaoBoChuKu,
                                                   false, pick(2) == 0, std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, std::nullopt, pick(2) == 0);
            // A refusal for lack of stock is a normal outcome here. The model then stays as it is,
            // so a refused call that had moved stock after all would show in the sums at the end.
            if (ok) {
                ++succeeded;
                for (const auto &entry : dict) {
                    // The dictionary now holds the lines as drawn, so the quantities come from the
                    // answer and not from the request.
                    expected[entry.second.MLSN] -= entry.second.SL;
                    // Several lines can share a document. It must be listed once, or a later step
                    // would revoke it a second time and fail.
                    if (!documents.contains(entry.second.FH_ChuKuDanJuHao))
                        documents << entry.second.FH_ChuKuDanJuHao;
                    documentTotal[entry.second.FH_ChuKuDanJuHao] += entry.second.SL;
                }
            }
            break;
        }
        case 3: { // revocation
            if (documents.isEmpty())
                break;
            // takeAt removes the document as it picks it, so it is revoked at most once.
            const qint64 document = documents.takeAt(pick(documents.size()));
            // The lines are read before the revocation, because that deletes them and the model
            // would no longer know what to add back.
            const QVector<QPair<qint64, int>> lines = [&] {
                QVector<QPair<qint64, int>> l;
                QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MLSN, SL FROM G_KC_C2 WHERE CHUKUDANJUHAO = %1").arg(document));
                while (q.next())
                    l << qMakePair(q.value(0).toLongLong(), q.value(1).toInt());
                q.finish();
                return l;
            }();
            ASSERT_TRUE(dm().WuPinChuKu_CheXiao(&usd, document));
            for (const auto &l : lines)
                expected[l.first] += l.second;
            break;
        }
        case 4: { // received-quantity change
            if (batches.isEmpty())
                break;
            const auto [djh, b] = batches[pick(batches.size())];
            // Read before the call, because the old quantity is gone afterwards. Going from 10 to
            // 12, for example, adds 2 to the item's total.
            const QVariant received = scalar(QStringLiteral("SELECT RUKUSHULIANG FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b));
            const QVariant mlsn = scalar(QStringLiteral("SELECT MLSN FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b));
            // Gives -2 to 22, so quantities that must be refused are tried as well. Either outcome
            // is accepted here, and the sums at the end judge it.
            const int wanted = pick(25) - 2;
            if (dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, b, false, wanted, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt))
                expected[mlsn.toLongLong()] += wanted - received.toInt();
            break;
        }
        case 5: { // batch deletion
            if (batches.isEmpty())
                break;
            const int index = pick(batches.size());
            const auto [djh, b] = batches[index];
            // The row is gone after a deletion, so quantity and item are read first. Only a batch
            // without stock-out lines can be deleted, hence the full received quantity leaves the
            // total.
            const QVariant received = scalar(QStringLiteral("SELECT RUKUSHULIANG FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b));
            const QVariant mlsn = scalar(QStringLiteral("SELECT MLSN FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(b));
            if (dm().WuPinRuKu_JiuZhengRuKuMingXiJiLu(&usd, djh, b, true, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt)) {
                expected[mlsn.toLongLong()] -= received.toInt();
                // Removed only on success: a batch that could not be deleted is still there for
                // later steps.
                batches.remove(index);
            }
            break;
        }
        }
    }
    EXPECT_GT(succeeded, 20) << "the sequence must really move stock";

    // Three accounts have to agree: the model built from the answers, the item's stored total, and
    // the sum over its batches.
    for (const qint64 mlsn : items) {
        EXPECT_EQ(kcsl(mlsn), expected.value(mlsn)) << mlsn;
        EXPECT_EQ(kcsl(mlsn),
                  scalar(QStringLiteral("SELECT COALESCE(SUM(SHENGYUSHULIANG), 0) FROM G_KC_R2 WHERE MLSN = %1").arg(mlsn)).toInt())
            << "stock on hand is the sum of the batches";
    }
    // A remainder below zero would mean an overdrawn batch, one above the received quantity that
    // something was given back twice.
    EXPECT_EQ(count(QStringLiteral("G_KC_R2"), QStringLiteral("SHENGYUSHULIANG < 0 OR SHENGYUSHULIANG > RUKUSHULIANG")), 0);
    // Deleted batches and revoked stock-outs have taken their rows with them, so the equation has
    // to hold for each batch that is left. A batch received with 10 and now at 6 needs stock-out
    // lines that add up to 4.
    EXPECT_EQ(count(QStringLiteral("G_KC_R2 R"),
                    QStringLiteral("R.RUKUSHULIANG - R.SHENGYUSHULIANG <> (SELECT COALESCE(SUM(C.SL), 0) FROM G_KC_C2 C "
                                   "WHERE C.RUKU_MINGXIJILUSN = R.MINGXIJILUSN)")),
              0)
        << "what left a batch is what its stock-out lines drew";
    // A line must not outlive its header, as it would if a revocation stopped halfway.
    EXPECT_EQ(count(QStringLiteral("G_KC_C2 C"), QStringLiteral("NOT EXISTS (SELECT 1 FROM G_KC_C1 H "
                                                                "WHERE H.CHUKUDANJUHAO = C.CHUKUDANJUHAO)")),
              0);
    // Documents still standing must hold the quantities their answers gave, untouched by the
    // revocation of others.
    for (const qint64 document : documents)
        EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(SL) FROM G_KC_C2 WHERE CHUKUDANJUHAO = %1").arg(document)).toInt(),
                  documentTotal.value(document));
}

// ---------------------------------------------------------------------------
// Drug maintenance register and stock clearing

TEST_F(StockTest, MaintenanceLinesGoOneByOneWithTheirDocument)
{
    const qint64 mlsn = newItem(QStringLiteral("藿香正气水"));
    // The blanks around the name and after the place show whether both are trimmed on storing.
    auto maintenanceLine = [&](double wendu, double shidu) {
        _YaoPinYangHuMingXiRec l;
        l.MINGXIJILUHAO = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        l.MLSN = mlsn;
        l.MC = QStringLiteral(" 藿香正气水 ");
        l.CUNFANGWEIZHI = QStringLiteral("阴凉库 A-3 ");
        l.YANGHUJIELUN = QStringLiteral("合格");
        l.WENDU = wendu;
        l.SHIDU = shidu;
        return l;
    };
    const qint64 first = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    // A negative temperature with a fraction, so that sign and decimals are both checked.
    const _YaoPinYangHuMingXiRec cold = maintenanceLine(-5.5, 60);
    const _YaoPinYangHuMingXiRec warm = maintenanceLine(22.3, 45.5);
    ASSERT_TRUE(dm().YaoPinYangHu_DengJi(&usd, first, {cold, warm}));
    const qint64 second = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    const _YaoPinYangHuMingXiRec only = maintenanceLine(18, 50);
    ASSERT_TRUE(dm().YaoPinYangHu_DengJi(&usd, second, {only}));
    // The number is far from those used above, so the refusal comes from the empty list and not
    // from a duplicate.
    EXPECT_FALSE(dm().YaoPinYangHu_DengJi(&usd, second + 1000000, {}));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoLines);

    const auto stored = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_KCYH_A2 WHERE MINGXIJILUHAO = %1").arg(cold.MINGXIJILUHAO));
    // The snapshot holds text, hence the conversion back to a number; the comparison allows for
    // rounding in the last places.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("WENDU")).toDouble(), -5.5);
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("SHIDU")).toDouble(), 60);
    EXPECT_EQ(stored.value(QStringLiteral("MC")), QStringLiteral("藿香正气水"));
    EXPECT_EQ(stored.value(QStringLiteral("CUNFANGWEIZHI")), QStringLiteral("阴凉库 A-3"));

    // A line named with the wrong document removes nothing, and never the
    // header of the document it claimed.
    EXPECT_FALSE(dm().YaoPinYangHu_ShanChuMingXi(&usd, second, cold.MINGXIJILUHAO));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoMaintenanceLine);
    EXPECT_EQ(count(QStringLiteral("G_KCYH_A1")), 2);
    EXPECT_EQ(count(QStringLiteral("G_KCYH_A2")), 3);

    // The header has to stay while warm is still under it, and goes with the next call. second
    // keeps its own header throughout.
    EXPECT_TRUE(dm().YaoPinYangHu_ShanChuMingXi(&usd, first, cold.MINGXIJILUHAO));
    EXPECT_EQ(count(QStringLiteral("G_KCYH_A1"), QStringLiteral("YANGHUDANJUHAO = %1").arg(first)), 1) << "one line left";
    EXPECT_TRUE(dm().YaoPinYangHu_ShanChuMingXi(&usd, first, warm.MINGXIJILUHAO));
    EXPECT_EQ(count(QStringLiteral("G_KCYH_A1"), QStringLiteral("YANGHUDANJUHAO = %1").arg(first)), 0) << "gone with its last line";
    EXPECT_EQ(count(QStringLiteral("G_KCYH_A1"), QStringLiteral("YANGHUDANJUHAO = %1").arg(second)), 1);
    EXPECT_FALSE(dm().YaoPinYangHu_ShanChuMingXi(&usd, first, warm.MINGXIJILUHAO)) << "nothing left to remove";
}

namespace {
// Every table of the database with its number of rows.
QMap<QString, int> rowCounts(TMyDataModule &dm)
{
    // The names are collected and that query is finished before the counting queries open on the
    // same connection. The condition keeps ordinary tables and leaves out system tables and views;
    // TRIM takes off the padding of the name column.
    QStringList tables;
    QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    QMap<QString, int> counts;
    for (const QString &table : tables) {
        // The names come from the database's own catalogue, so a table added later is counted
        // without a change here.
        QSqlQuery c = SqlKit(dm).OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        c.next();
        counts.insert(table, c.value(0).toInt());
        c.finish();
    }
    return counts;
}
} // namespace

TEST_F(StockTest, ClearingEmptiesTheStockAndNothingElse)
{
    const qint64 drug = newItem(QStringLiteral("甘草片"));
    const qint64 untouched = newItem(QStringLiteral("从未入库的品目"));
    batch(drug, 20);
    TWuPinChuKuDict dict;
    dict.insert(1, request(drug, 5));
    ASSERT_TRUE(sell(dict));
    // A barcode and a special price belong to the item and not to its stock. They give the
    // clearing something it must leave alone.
    ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, drug, 1, QStringLiteral("6901234567892")));
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 77, drug, QDateTime::currentDateTime().addDays(-1),
                                           QDateTime::currentDateTime().addDays(1), Money::fromInt(3), Money::fromInt(2),
                                           QString()));
    _YaoPinYangHuMingXiRec line;
    line.MINGXIJILUHAO = 5;
    line.MLSN = drug;
    ASSERT_TRUE(dm().YaoPinYangHu_DengJi(&usd, 6, {line}));
    // Written by SQL, so that G_KC_P1 and G_KC_P2 have a row to clear like the other stock tables.
    exec(QStringLiteral("INSERT INTO G_KC_P1 (PANDIANDANJUHAO, CAOZUOYUANSN, PANDIANSHIJIAN) VALUES (1, 1, LOCALTIMESTAMP)"));
    exec(QStringLiteral("INSERT INTO G_KC_P2 (PANDIANDANJUHAO, MINGXIJILUSN, MLSN, MC, SL_ZHANGMIAN, SL_SHIJI, "
                        "YINGKUI_GUANLIANDANJUHAO) VALUES (1, 2, %1, 'x', 1, 1, -1)").arg(drug));
    _PinMuShouJiaTiaoZhengRec adjustment;
    adjustment.MINGXIJILUSN = 3;
    adjustment.MLSN = drug;
    adjustment.DJ1 = Money::fromInt(3);
    adjustment.DJ2 = Money::fromInt(4);
    ASSERT_TRUE(dm().WuPinShouJiaTiaoZheng_DengJi(&usd, 4, QString(), {adjustment}));
    ASSERT_EQ(kcsl(untouched), 0);

    // The tables that must end up empty. The steps above put at least one row into each, and the
    // loop after the clearing checks that too.
    const QStringList stockTables{"G_KC_C2", "G_KC_C1", "G_KC_R2", "G_KC_R1", "G_KC_T2",
                                  "G_KC_T1", "G_KC_P2", "G_KC_P1", "G_KCYH_A2", "G_KCYH_A1"};
    const QMap<QString, int> before = rowCounts(dm());
    // Names and prices in one string, taken after the adjustment to 4. KCSL is left out, because
    // clearing sets it to 0 while names and prices stay.
    const QString catalogueBefore = RowSnapshot(dm(), QStringLiteral("SELECT LIST(MC || DJ_SJ || DJ_JJ, ';') FROM G_3MMX")).first();

    // Rights control on and no grant: refused, nothing changes.
    TmyUserSecurityData clerk;
    // Rights control is on and no right has been added, so the refusal rests on the missing grant.
    clerk.UserSN = 9;
    clerk.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
    EXPECT_FALSE(dm().YaoCaiKuCun_QingKong(&clerk));
    // A missing session is refused like a user without the right, with the same reason.
    EXPECT_FALSE(dm().YaoCaiKuCun_QingKong(nullptr));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kStockRefused_NoClearingRight);
    EXPECT_EQ(rowCounts(dm()), before);
    // 20 received less the 5 sold.
    EXPECT_EQ(kcsl(drug), 15);

    // The same user with this one right added is let through, so the right is what decides.
    _TQuanXianRecord grant;
    grant.SHIFOUSHOUQUAN = true;
    clerk.AppendRightItem(_TQuanXian_Rec::YeWuGuiZe_QingKongKuCun, grant);
    ASSERT_TRUE(dm().YaoCaiKuCun_QingKong(&clerk));
    const QMap<QString, int> after = rowCounts(dm());
    // Goes through the tables as they were before, so a table that had rows and then disappeared
    // would read as 0 and fail.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (stockTables.contains(it.key())) {
            // An empty table would pass the next check without proving anything.
            EXPECT_GT(it.value(), 0) << it.key().toStdString() << " had rows to clear";
            EXPECT_EQ(after.value(it.key()), 0) << it.key().toStdString();
        } else {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " is not stock";
        }
    }
    EXPECT_EQ(count(QStringLiteral("G_3MMX"), QStringLiteral("KCSL <> 0")), 0);
    EXPECT_EQ(RowSnapshot(dm(), QStringLiteral("SELECT LIST(MC || DJ_SJ || DJ_JJ, ';') FROM G_3MMX")).first(), catalogueBefore);
    // The special price runs from yesterday to tomorrow and still applies. The normal price is the
    // 4 set by the adjustment.
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(drug), Money::fromInt(2));
    EXPECT_EQ(Money::fromVariant(item(drug, "DJ_SJ")), Money::fromInt(4)) << "prices stay";

    // After clearing every stock item is short until new stock comes in.
    TWuPinChuKuDict later;
    later.insert(1, request(drug, 1));
    EXPECT_FALSE(sell(later));
}

// ---------------------------------------------------------------------------
// Several workstations on one stock

namespace {
// Another workstation: a data module of its own with its own connection to
// the same database. A connection serves only the thread that opened it.
class OtherWorkstation
{
public:
    // The name identifies the connection in Qt's registry, so each workstation needs a name of its
    // own.
    OtherWorkstation(TMyDataModule &first, TIniCfgDataModule &settings, const QString &name)
        : Data(&settings, name), m_name(name)
    {
        // With no handler run before connecting, the connection opens with the parameters copied
        // on the next line, those of the fixture's own database.
        Data.FDConnection_MainFireBird.OnBeforeConnect = nullptr;
        Data.FDConnection_MainFireBird.Params = first.FDConnection_MainFireBird.Params;
    }
    // Separate from the constructor, so that a test can build the object on one thread and connect
    // on the thread that will use it.
    void Open() { Data.FDConnection_MainFireBird.Open(); }
    void Close()
    {
        // Closed first and removed after, since Qt wants no queries open on a connection that is
        // removed. Call this on the thread that opened it.
        Data.FDConnection_MainFireBird.Close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Works on a dictionary of its own, so the line passed in is not changed and two threads can
    // share it. Whether the request was served is all that comes back.
    bool Sell(TmyUserSecurityData &usd, const _TWuPinChuKuTempRec &line)
    {
        TWuPinChuKuDict dict;
        dict.insert(1, line);
        return Data.WuPinChuKu_DengJi(&usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false, true,
                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    }

    TMyDataModule Data;

private:
    QString m_name;
};
} // namespace

TEST_F(StockTest, ABatchDrawnByAnotherWorkstationMeanwhileIsNeverOverdrawn)
{
    const qint64 mlsn = newItem(QStringLiteral("硝苯地平缓释片"));
    const qint64 b = batch(mlsn, 5);
    OtherWorkstation other(dm(), settings(), QStringLiteral("other_workstation"));
    other.Open();
    {
        // This workstation's transaction has begun (its view of the stock is
        // taken) when the other one draws 3 of the 5 and commits.
        WriteTransaction charge(dm());
        ASSERT_TRUE(other.Sell(usd, request(mlsn, 3)));
        TWuPinChuKuDict dict;
        // 4 of 5 looks possible in this transaction's view, but 2 are left. The clash comes up as
        // an update conflict, not as a shortage, because the old view still shows enough.
        dict.insert(1, request(mlsn, 4));
        EXPECT_FALSE(sell(dict)) << "4 of the 5 it saw are no longer there";
        // Inside the charge's transaction the stock-out cannot start over:
        // it tells the charge so, with the database's reason on its line.
        const TDataFailure failure = TMyDataModule::LastFailure();
        // Marks a failure that came from a concurrent change and may go away in a new transaction.
        // A plain shortage leaves it false.
        EXPECT_TRUE(failure.Conflict);
        EXPECT_EQ(failure.Kind, TDataFailure::TKind::Database);
        EXPECT_TRUE(failure.Reason.contains(QStringLiteral("update conflicts with concurrent update")))
            << failure.Reason.toStdString();
        EXPECT_EQ(dict.value(mlsn).FH_CuoWuXinXi, failure.Reason);
    }
    other.Close();
    // 5 less the 3 of the other desk: the failed draw left no trace in the batch, the total or the
    // stock-out lines.
    EXPECT_EQ(remainder(b), 2);
    EXPECT_EQ(kcsl(mlsn), 2);
    EXPECT_EQ(count(QStringLiteral("G_KC_C2")), 1);
}

TEST_F(StockTest, TwoWorkstationsDrawingTheLastUnitsNeverOverdraw)
{
    const qint64 mlsn = newItem(QStringLiteral("抢手的疫苗"));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Even rounds offer one batch of 5 and odd rounds two, while both desks ask for 5. One
        // desk is to be served in the first case and both in the second.
        const int batches = 1 + round % 2;
        for (int i = 0; i < batches; ++i)
            batch(mlsn, 5);
        const _TWuPinChuKuTempRec line = request(mlsn, 5);
        OtherWorkstation first(dm(), settings(), QStringLiteral("racer_a_%1").arg(round));
        OtherWorkstation second(dm(), settings(), QStringLiteral("racer_b_%1").arg(round));
        // One promise releases both threads; the shared future lets each of them wait for it.
        std::promise<void> go;
        const std::shared_future<void> start = go.get_future().share();
        // Each desk reports when its connection is open, so connecting is over before the start
        // and the two draws come close together.
        std::promise<void> firstReady, secondReady;
        std::atomic<bool> firstOk{false}, secondOk{false};
        std::atomic<int> errors{0};
        // Opening, drawing and closing all happen on the desk's own thread. An exception that left
        // the thread function would end the whole program, so it is counted here and checked after
        // the join.
        auto race = [&](OtherWorkstation &ws, std::promise<void> &ready, std::atomic<bool> &ok) {
            try {
                ws.Open();
                ready.set_value();
                start.wait();
                ok = ws.Sell(usd, line);
                ws.Close();
            } catch (...) {
                ++errors;
                // The main thread waits for this signal, so it must come on failure too. If it was
                // given already, setting it again throws, and that is ignored.
                try {
                    ready.set_value();
                } catch (...) {
                }
            }
        };
        std::thread a(race, std::ref(first), std::ref(firstReady), std::ref(firstOk));
        std::thread b(race, std::ref(second), std::ref(secondReady), std::ref(secondOk));
        firstReady.get_future().wait();
        secondReady.get_future().wait();
        go.set_value();
        // Both threads are joined before the ASSERT below, because returning while a thread object
        // is still joinable would end the program.
        a.join();
        b.join();
        ASSERT_EQ(errors.load(), 0);

        // Never more than there is, and the desk that met the other's draw
        // started over and drew from what was left.
        const int served = int(firstOk) + int(secondOk);
        // 1 of 1 or 2 of 2: a desk refused without need counts as a failure just like one served
        // too much.
        EXPECT_EQ(served, batches);
        EXPECT_EQ(kcsl(mlsn), 5 * (batches - served));
        EXPECT_EQ(kcsl(mlsn),
                  scalar(QStringLiteral("SELECT COALESCE(SUM(SHENGYUSHULIANG), 0) FROM G_KC_R2 WHERE MLSN = %1").arg(mlsn)).toInt());
        EXPECT_EQ(count(QStringLiteral("G_KC_R2"), QStringLiteral("SHENGYUSHULIANG < 0")), 0);
        // Over all rounds so far, the stock-out lines must add up to what has left the batches.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(SUM(SL), 0) FROM G_KC_C2")).toInt(),
                  scalar(QStringLiteral("SELECT SUM(RUKUSHULIANG - SHENGYUSHULIANG) FROM G_KC_R2")).toInt());

        // What is left goes, so that every round races for the last units.
        if (const int left = kcsl(mlsn)) {
            // If the checks above held, nothing is left and this is skipped. After a failed round
            // it empties the stock, so the next round does not start with surplus units.
            TWuPinChuKuDict rest;
            rest.insert(1, request(mlsn, left));
            ASSERT_TRUE(sell(rest));
        }
    }
}

// Another desk draws a request from its own connection in a transaction it
// holds until this desk's stock-out has begun, then commits: the two
// overlap for certain, and the batches this desk read are changed under it.
TEST_F(StockTest, ADeskThatLosesTheRaceForABatchStartsOverAndIsServedFromWhatIsLeft)
{
    // The number of this desk's attachment lets the other desk find out when a transaction of it
    // has begun.
    const qint64 here = AttachmentOf(dm());
    // Copied here, on the thread that uses this module, because the other desk's callback needs
    // the parameters.
    const TConnectionParams params = dm().FDConnection_MainFireBird.Params;
    struct Case {
        const char *what;
        QVector<int> batches;  // the item's batches, earliest expiry first
        int otherTakes;        // what the other desk draws (from the first batch)
        int thisTakes;         // what this desk asks for
        bool served;           // whether this desk's stock-out is served in the end
    };
    // The other desk takes the 5 of the first batch in each case. With {5, 5} the second batch
    // serves this desk, and with {8} the 3 left are just enough. {5} leaves nothing, and {5, 2}
    // leaves 2 where 4 are asked, so 2 are missing.
    const Case cases[] = {
        {"another batch holds enough", {5, 5}, 5, 5, true},
        {"what is left of the same batch holds enough", {8}, 5, 3, true},
        {"nothing is left", {5}, 5, 5, false},
        {"too little is left", {5, 2}, 5, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 mlsn = newItem(QString::fromUtf8(c.what));
        QVector<qint64> ids;
        // Expiry dates one day apart give the batches a clear order, so both desks reach for the
        // first one first.
        for (int i = 0; i < c.batches.size(); ++i)
            ids << batch(mlsn, c.batches[i], QDate(2030, 1, 1).addDays(i));
        // Tells this desk that the other one has drawn but not yet committed.
        std::promise<void> held;
        std::future<void> heldSignal = held.get_future();
        bool otherServed = false;
        bool served = false;
        TDataFailure why;
        TWuPinChuKuDict dict;
        dict.insert(1, request(mlsn, c.thisTakes));
        TWuPinChuKuDict theirs;
        theirs.insert(1, request(mlsn, c.otherTakes));
        RunOnTwoWorkstations(
            dm(),
            [&](TMyDataModule &other) {
                // Remembers whether the signal was given inside the operation, since a promise can
                // be set only once.
                bool holding = false;
                EXPECT_TRUE(SqlKit(other).RunWriteOperation({"OtherDesk", {}}, [&](WriteTransaction &) {
                    // Drawn inside a write operation of the other desk, so its changes stay
                    // uncommitted until the callback returns.
                    otherServed = other.WuPinChuKu_DengJi(&usd, theirs, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia,
                                                          false, true, std::nullopt, std::nullopt, std::nullopt,
                                                          std::nullopt, std::nullopt, true);
                    holding = true;
                    // The signal comes first and the wait after it. The other way round each desk
                    // would wait for the other: this one for the signal, the other one for a
                    // transaction that has not begun.
                    held.set_value();
                    EXPECT_TRUE(AwaitTransactionOf(params, here));
                }));
                if (!holding)
                    held.set_value(); // this desk must not wait for a hold that never came
            },
            [&] {
                heldSignal.wait();
                served = sell(dict);
                // Read right after the call, before another operation replaces it.
                why = TMyDataModule::LastFailure();
            });
        ASSERT_TRUE(otherServed);
        EXPECT_EQ(served, c.served);
        int stock = 0;
        for (const int b : c.batches)
            stock += b;
        // For {8}, served: 8 - 5 - 3 = 0. For {5, 2}, not served: 7 - 5 = 2, which must all still
        // be there.
        const int left = stock - c.otherTakes - (c.served ? c.thisTakes : 0);
        EXPECT_EQ(kcsl(mlsn), left);
        int remainders = 0;
        for (const qint64 id : ids) {
            EXPECT_GE(remainder(id), 0);
            remainders += remainder(id);
        }
        EXPECT_EQ(remainders, left);
        if (c.served) {
            EXPECT_FALSE(why.Failed());
            // With a single batch there is none to pass over, so the line is compared with -1,
            // which matches no batch. With two, the draw must come from the second.
            for (const auto &entry : dict)
                EXPECT_NE(entry.second.RUKU_MINGXIJILUSN, c.batches.size() > 1 ? ids[0] : qint64(-1))
                    << "the batch drawn by the other desk is passed over";
        } else {
            // The last attempt saw what the other desk left: the shortage,
            // on the line and as the reason, in the clinic's words.
            const QString shortage = FormatText(_ucsvWuPinChuKuDengJi_ChuKu_KuCunBuZu,
                                                {c.thisTakes - (stock - c.otherTakes), QStringLiteral("盒")});
            // The missing quantity is what was asked less what the other desk left: for {5, 2}
            // that is 4 - (7 - 5) = 2.
            EXPECT_FALSE(dict.value(mlsn).FH_IsEnough);
            EXPECT_EQ(dict.value(mlsn).FH_CuoWuXinXi, shortage);
            EXPECT_EQ(why.Kind, TDataFailure::TKind::Refused);
            // The reason puts class, name and quantity in front of the shortage, so only its end
            // is compared.
            EXPECT_TRUE(why.Reason.endsWith(shortage)) << why.Reason.toStdString();
            // The conflict was dealt with by starting over. What is reported is the outcome of the
            // last attempt, a shortage that trying again would not change.
            EXPECT_FALSE(why.Conflict);
        }
    }
}
