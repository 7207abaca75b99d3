// Sub-categories, catalogue items, barcodes, insurance codes and special
// prices.
#include "StockFixture.h"
#include "UCatalogueData.h"
#include "UPardexaError.h"

#include <QSqlRecord>

#include <functional>

// ---------------------------------------------------------------------------
// Sub-categories and items

TEST_F(StockTest, SubCategoriesAreAddedAndRenamed)
{
    // Returns the new number, or -1 when nothing was stored, so callers test for a value above 0.
    // The blanks around the name are there to be trimmed.
    const qint64 lbsn = dm().SanDaMuluXiaoLeiBie_ZengJia(&usd, QStringLiteral("  抗生素  "), false);
    ASSERT_GT(lbsn, 0);
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_3MLB WHERE LBSN = %1").arg(lbsn));
    EXPECT_EQ(row.value(QStringLiteral("LBMC")), QStringLiteral("抗生素"));
    EXPECT_EQ(row.value(QStringLiteral("SHIFOUXITONGGUANLI")), QStringLiteral("false"));
    EXPECT_NE(row.value(QStringLiteral("R_GUID")), QStringLiteral("<null>"));
    // Numbers rise with each addition.
    EXPECT_GT(dm().SanDaMuluXiaoLeiBie_ZengJia(&usd, QStringLiteral("解热镇痛"), false), lbsn);

    // Renaming trims like adding does.
    EXPECT_TRUE(dm().SanDaMuluXiaoLeiBie_XiuGai(&usd, lbsn, QStringLiteral(" 抗感染药 "), false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LBMC FROM G_3MLB WHERE LBSN = %1").arg(lbsn)).toString(), QStringLiteral("抗感染药"));
    EXPECT_FALSE(dm().SanDaMuluXiaoLeiBie_XiuGai(&usd, 999999, QStringLiteral("x"), false)) << "nothing changed";
    // 51 characters are too long for the name; the count below stays at the two sub-categories
    // added earlier.
    EXPECT_EQ(dm().SanDaMuluXiaoLeiBie_ZengJia(&usd, QString(51, QLatin1Char('x')), false), -1);
    EXPECT_EQ(count(QStringLiteral("G_3MLB")), 2);
}

TEST_F(StockTest, SavingAnItemNeverTouchesItsStock)
{
    _T3MLRec rec;
    // The caller draws the item number. The same save call inserts when the number is new and
    // updates when it exists, which the second save below relies on.
    rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = _dbFieldValue_3MDLB_ChengYao;
    rec.MC = QStringLiteral(" 六味地黄丸 ");
    rec.GG = QStringLiteral("200丸");
    rec.DW = QStringLiteral("瓶");
    rec.DJ_JJ = Money::fromRaw(123456); // 12.3456: the column keeps three decimals
    rec.DJ_SJ = Money::fromRaw(189000);
    rec.YPSFJY = true;
    rec.MRYL = 8;
    ASSERT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
    EXPECT_EQ(kcsl(rec.MLSN), 0);
    // Unlike sub-category names, item texts keep their blanks, so a caller that wants them trimmed
    // must do so before saving.
    EXPECT_EQ(itemText(rec.MLSN, "MC"), QStringLiteral(" 六味地黄丸 ")) << "texts are stored as given";
    // Raw amounts count ten-thousandths: 123456 is 12.3456, which rounds to 12.346 in the column
    // and reads back as 123460. The selling price 18.9000 needs no rounding.
    EXPECT_EQ(Money::fromVariant(item(rec.MLSN, "DJ_JJ")), Money::fromRaw(123460));
    EXPECT_EQ(Money::fromVariant(item(rec.MLSN, "DJ_SJ")), Money::fromRaw(189000));
    EXPECT_TRUE(item(rec.MLSN, "YPSFJY").toBool());

    // Gives the item a stock of 30 between the two saves, so that a save writing the stock column
    // would be noticed.
    batch(rec.MLSN, 30);
    rec.MC = QStringLiteral("六味地黄丸(浓缩丸)");
    rec.ISLOCKED = true;
    ASSERT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
    EXPECT_EQ(kcsl(rec.MLSN), 30) << "the stock operations own the stock total";
    EXPECT_EQ(itemText(rec.MLSN, "MC"), QStringLiteral("六味地黄丸(浓缩丸)"));
    EXPECT_TRUE(item(rec.MLSN, "ISLOCKED").toBool());
    // The second save updated the row instead of adding another.
    EXPECT_EQ(count(QStringLiteral("G_3MMX")), 1);

    // One name of 101 characters fails the whole save, and the name stored before stays.
    rec.MC = QString(101, QChar(0x836F));
    EXPECT_FALSE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
    EXPECT_EQ(itemText(rec.MLSN, "MC"), QStringLiteral("六味地黄丸(浓缩丸)"));
}

// ---------------------------------------------------------------------------
// Barcodes

TEST_F(StockTest, BarcodesAreTrimmedCheckedAndReplaced)
{
    const qint64 mlsn = newItem(QStringLiteral("医用棉签"), _dbFieldValue_3MDLB_WeiCai);
    struct Case {
        const char *code;
        int quantity;
        bool ok;
    };
    // Codes are measured after trimming, so "  7  " counts as one character and is as short as
    // "7". The last two have a good code and fail on the quantity, which must be at least 1.
    const Case refused[] = {{"7", 1, false}, {"  7  ", 1, false}, {"", 1, false}, {"6901234", 0, false},
                            {"6901234", -1, false}};
    for (const Case &c : refused)
        EXPECT_FALSE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, c.quantity, QString::fromUtf8(c.code))) << c.code;
    EXPECT_FALSE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 1, QString(101, QLatin1Char('1'))));
    // An item number without an item is refused, so no barcode row can be left without its item.
    EXPECT_FALSE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, 999999, 1, QStringLiteral("6901234"))) << "no such item";
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 0);

    // Two characters after trimming is the shortest code accepted, one more than the refused "7".
    ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 10, QStringLiteral("  69 ")));
    ASSERT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 1, QStringLiteral(" 6901234567892 ")));
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 1) << "the second barcode replaces the first";
    // Both code and quantity must come from the second call: 1, not the 10 registered with the
    // first code.
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_3MMX_A2 WHERE MLSN = %1").arg(mlsn));
    EXPECT_EQ(row.value(QStringLiteral("TIAOXINGMA")), QStringLiteral("6901234567892"));
    EXPECT_EQ(row.value(QStringLiteral("SHULIANG")), QStringLiteral("1"));

    // Another item may carry the same barcode.
    const qint64 twin = newItem(QStringLiteral("医用棉签(大包)"), _dbFieldValue_3MDLB_WeiCai);
    // Barcodes are unique per item and not across items, so a lookup by barcode has to expect more
    // than one match.
    EXPECT_TRUE(dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, twin, 5, QStringLiteral("6901234567892")));

    EXPECT_TRUE(dm().SanDaMulu_TiaoXingMaShanChu(&usd, mlsn));
    EXPECT_TRUE(dm().SanDaMulu_TiaoXingMaShanChu(&usd, mlsn)) << "removing a missing barcode succeeds";
    // The remaining row is the twin's; removal goes by item number, not by the code the two share.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 1);

    // A database failure reaches the window as an error, its reason beneath.
    dm().FDConnection_MainFireBird.Close();
    // With the connection closed the write throws, whereas the refusals above return false.
    // Callers therefore have to deal with both outcomes.
    try {
        dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 1, QStringLiteral("6901234"));
        FAIL() << "no error raised";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("操作失败!\r\n"))) << e.message().toStdString();
        // The text after the heading is the reason kept in LastFailure, so the window and the
        // recorded failure agree.
        EXPECT_TRUE(e.message().endsWith(TMyDataModule::LastFailure().Reason)) << e.message().toStdString();
        EXPECT_EQ(TMyDataModule::LastFailure().Kind, TDataFailure::TKind::Database);
    }
}

// ---------------------------------------------------------------------------
// Insurance codes

TEST_F(StockTest, InsuranceCodesKeepTheirHistory)
{
    const qint64 mlsn = newItem(QStringLiteral("二甲双胍片"));
    // Users 5 and 6 register one after the other, which lets the history tell the person who
    // entered the codes from the one who replaced them.
    usd.UserSN = 5;
    ASSERT_TRUE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, mlsn, QStringLiteral(" XA10BAE001 "), QStringLiteral("S1"),
                                                    QStringLiteral("C1"), QStringLiteral("J1"), QStringLiteral(" 首次 ")));
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A3B2")), 0) << "nothing to replace the first time";
    usd.UserSN = 6;
    ASSERT_TRUE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, mlsn, QStringLiteral("XA10BAE002"), QStringLiteral("S2"),
                                                    QStringLiteral("C2"), QStringLiteral("J2"), QStringLiteral("更正")));
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A3")), 1);
    // Registering anew first puts the codes in force into G_3MMX_A3B2, leaving a single current
    // row per item in G_3MMX_A3.
    ASSERT_EQ(count(QStringLiteral("G_3MMX_A3B2")), 1);
    const auto current = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_3MMX_A3 WHERE MLSN = %1").arg(mlsn));
    EXPECT_EQ(current.value(QStringLiteral("GUOJIA_FUMA")), QStringLiteral("XA10BAE002"));
    EXPECT_EQ(current.value(QStringLiteral("CAOZUOYUANSN")), QStringLiteral("6"));
    const auto old = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_3MMX_A3B2 WHERE MLSN = %1").arg(mlsn));
    // The old row keeps its code, note and registrant 5, and gains registrant 6 in ZUOFEIZHESN
    // with the time of the replacement. Code and note also show that they were trimmed when first
    // stored.
    EXPECT_EQ(old.value(QStringLiteral("GUOJIA_FUMA")), QStringLiteral("XA10BAE001"));
    EXPECT_EQ(old.value(QStringLiteral("BEIZHUXINXI")), QStringLiteral("首次"));
    EXPECT_EQ(old.value(QStringLiteral("CAOZUOYUANSN")), QStringLiteral("5"));
    EXPECT_EQ(old.value(QStringLiteral("ZUOFEIZHESN")), QStringLiteral("6"));
    EXPECT_NE(old.value(QStringLiteral("ZUOFEISHIJIAN")), QStringLiteral("<null>"));
    EXPECT_GT(old.value(QStringLiteral("MINGXIJILUSN")).toLongLong(), 0);
    // The item's own row repeats the code from GUOJIA_FUMA, so a registration has to write both
    // tables or they would drift apart.
    EXPECT_EQ(itemText(mlsn, "YBJKBM"), QStringLiteral("XA10BAE002"));

    // Unknown item, too long a code: refused, the codes in force stay.
    EXPECT_FALSE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, 999999, QStringLiteral("X"), QString(), QString(), QString(),
                                                     QString()));
    EXPECT_FALSE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, mlsn, QString(201, QLatin1Char('X')), QString(), QString(),
                                                     QString(), QString()));
    // A refused registration must not archive anything: the history still has the one row from the
    // earlier replacement.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A3B2")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GUOJIA_FUMA FROM G_3MMX_A3 WHERE MLSN = %1").arg(mlsn)).toString(),
              QStringLiteral("XA10BAE002"));
}

// ---------------------------------------------------------------------------
// Special prices

TEST_F(StockTest, SpecialPriceIsInForceBetweenBothEndsIncluded)
{
    const qint64 mlsn = newItem(QStringLiteral("钙尔奇D片"));
    // A fixed day in the past keeps the boundary checks independent of when the test runs.
    const QDate day(2025, 6, 18);
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 501, mlsn, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(18, 0)),
                                           Money::fromInt(30), Money::fromRaw(255000), QStringLiteral(" 会员日 ")));
    struct Case {
        QTime at;
        Money expected;
    };
    // One second before the start and one minute after the end there is no special price; at 9:00
    // and 18:00 sharp there is. Raw 255000 is 25.50.
    const Case cases[] = {{QTime(8, 59, 59), kNoSpecialPrice},
                          {QTime(9, 0), Money::fromRaw(255000)},
                          {QTime(12, 30), Money::fromRaw(255000)},
                          {QTime(18, 0), Money::fromRaw(255000)},
                          {QTime(18, 1), kNoSpecialPrice}};
    for (const Case &c : cases)
        EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(mlsn, QDateTime(day, c.at)), c.expected) << c.at.toString().toStdString();
    // Without a time the lookup uses the current time of the database server.
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(mlsn), kNoSpecialPrice) << "not today on the server's clock";

    // Start equal to end: in force at exactly that instant. A price of 0 is
    // a price.
    const QDateTime instant(day, QTime(10, 15));
    // Registering 502 replaces 501, since an item has one special price at a time.
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 502, mlsn, instant, instant, Money::fromInt(30), Money(), QString()));
    // Money() is zero and must differ from kNoSpecialPrice, so callers have to compare with that
    // constant rather than test for zero.
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(mlsn, instant), Money());
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(mlsn, instant.addSecs(1)), kNoSpecialPrice);

    // Start after end, a negative price, no session: refused, the one in
    // force stays.
    EXPECT_FALSE(dm().SanDaMulu_TeJiaZengJia(&usd, 503, mlsn, instant.addSecs(1), instant, Money::fromInt(30),
                                            Money::fromInt(1), QString()));
    EXPECT_FALSE(dm().SanDaMulu_TeJiaZengJia(&usd, 504, mlsn, instant, instant, Money::fromInt(30), Money::fromInt(-1),
                                            QString()));
    EXPECT_FALSE(dm().SanDaMulu_TeJiaZengJia(nullptr, 505, mlsn, instant, instant, Money::fromInt(30),
                                            Money::fromInt(1), QString()));
    EXPECT_FALSE(dm().SanDaMulu_TeJiaZengJia(&usd, 506, 999999, instant, instant, Money::fromInt(30),
                                            Money::fromInt(1), QString()))
        << "no such item";
    // Had a refused call archived the old price before finding the mistake, 502 would be missing
    // here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_3MMX_A4B1 WHERE MLSN = %1").arg(mlsn)).toLongLong(), 502);

    // With the server's clock.
    const QDateTime now = dm().DBExecProc_GetDBServerDateTime();
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 507, mlsn, now.addSecs(-3600), now.addSecs(3600), Money::fromInt(30),
                                           Money::fromRaw(199000), QString()));
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(mlsn), Money::fromRaw(199000));
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(newItem(QStringLiteral("没有特价的品目"))), kNoSpecialPrice);
}

TEST_F(StockTest, EndedSpecialPricesMoveToTheirHistory)
{
    // One reading of the server's clock serves as the base of all periods, so they relate to each
    // other exactly.
    const QDateTime now = dm().DBExecProc_GetDBServerDateTime();
    const qint64 running = newItem(QStringLiteral("进行中的特价"));
    const qint64 expired = newItem(QStringLiteral("昨天结束的特价"));
    const qint64 tomorrow = newItem(QStringLiteral("明天开始的特价"));
    usd.UserSN = 3;
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 601, running, now.addDays(-1), now.addDays(1), Money::fromInt(10),
                                           Money::fromInt(8), QString()));
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 602, expired, now.addDays(-3), now.addDays(-1), Money::fromInt(10),
                                           Money::fromInt(7), QString()));
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 603, tomorrow, now.addDays(1), now.addDays(2), Money::fromInt(10),
                                           Money::fromInt(6), QString()));
    // The expired price is still in G_3MMX_A4B1 at this point. The lookup judges the period itself
    // and does not depend on a sweep having run.
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(expired), kNoSpecialPrice);

    // Replacing a special price moves the old one to history with its id
    // and the new registrant as the one who ended it.
    usd.UserSN = 4;
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, 604, running, now.addDays(-1), now.addDays(5), Money::fromInt(10),
                                           Money::fromInt(9), QString()));
    // Reads the history row by the id the price was registered with. It queries again at each
    // call, so it can be used before and after a sweep.
    auto history = [&](qint64 id) {
        return RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_3MMX_A4B2 WHERE MINGXIJILUSN = %1").arg(id));
    };
    EXPECT_EQ(history(601).value(QStringLiteral("BIANGENGRENSN")), QStringLiteral("4"));
    // The registrant stays 3 while the one who ended the price is 4; moving a price must not
    // overwrite the first with the second.
    EXPECT_EQ(history(601).value(QStringLiteral("DENGJIRENSN")), QStringLiteral("3"));
    EXPECT_EQ(moneyOf(history(601).value(QStringLiteral("TEJIA"))), Money::fromInt(8));
    EXPECT_NE(history(601).value(QStringLiteral("BIANGENGSHIJIAN")), QStringLiteral("<null>"));
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(running), Money::fromInt(9));

    // The sweep of expired prices: the expired one goes, the one starting
    // tomorrow waits and the one running stays.
    usd.UserSN = 5;
    // Called on CatalogueData itself. It ends prices whose end has passed, a narrower choice than
    // the sweep further down, which also takes those not yet begun.
    ASSERT_TRUE(CatalogueData(dm()).SanDaMulu_TeJiaGuoQiTingZhi(&usd));
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B1"), QStringLiteral("MLSN = %1").arg(expired)), 0);
    EXPECT_EQ(history(602).value(QStringLiteral("BIANGENGRENSN")), QStringLiteral("5"));
    // 603 and 604 are both still here: the first has not begun, the second runs for another five
    // days.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B1"), QStringLiteral("MINGXIJILUSN IN (603, 604)")), 2);
    // Asked for a moment one minute into tomorrow's period, where price 603 applies.
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(tomorrow, now.addDays(1).addSecs(60)), Money::fromInt(6));

    // The sweep with an id below 1 ends every price not in force: the one
    // starting tomorrow goes too, the one running stays.
    usd.UserSN = 6;
    // Any id below 1 selects by period instead of by id, so passing an unset id here ends prices
    // rather than doing nothing.
    ASSERT_TRUE(dm().SanDaMulu_TeJiaTingZhi(&usd, -1));
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B1"), QStringLiteral("MINGXIJILUSN = 603")), 0);
    EXPECT_EQ(history(603).value(QStringLiteral("BIANGENGRENSN")), QStringLiteral("6"));
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(tomorrow, now.addDays(1).addSecs(60)), kNoSpecialPrice);
    EXPECT_EQ(dm().SanDaMulu_TeJiaHuoQuJinE(running), Money::fromInt(9));

    // Stopping by id ends a special price whatever its period.
    ASSERT_TRUE(dm().SanDaMulu_TeJiaTingZhi(&usd, 604));
    // 604 was still running, which shows that its period plays no part when an id is given.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B1")), 0);
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B2"), QStringLiteral("MINGXIJILUSN = 604")), 1);
    EXPECT_TRUE(dm().SanDaMulu_TeJiaTingZhi(&usd, 604)) << "ending nothing succeeds";
    // One row each for 601 replaced, 602 expired, 603 swept and 604 stopped. The repeated stop of
    // 604 added no second row.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A4B2")), 4);
    // The session is needed even for a sweep, because each history row names who ended the price.
    EXPECT_FALSE(dm().SanDaMulu_TeJiaTingZhi(nullptr, -1));
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kCatalogueRefused_NoOperator);
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(StockTest, ARefusedCatalogueWriteSaysWhyAndChangesNothing)
{
    const qint64 mlsn = newItem(QStringLiteral("阿莫西林胶囊"));
    const QDateTime start(QDate(2025, 6, 18), QTime(9, 0));
    // One ten-thousandth above the largest amount, the smallest step Money can express.
    const Money beyond = Money::maxAmount() + Money::fromRaw(1);
    // Valid apart from its price, so the refusal can be put down to the amount. It carries the
    // number of the existing item and is saved successfully at the end with a smaller price.
    _T3MLRec dear;
    dear.MLSN = mlsn;
    dear.LB_3MDLB = _dbFieldValue_3MDLB_XiYao;
    dear.MC = QStringLiteral("阿莫西林胶囊");
    dear.DJ_SJ = Money::fromInt(920000000000000);
    // Every row of the catalogue's tables as text.
    auto catalogueState = [&] {
        QStringList rows;
        for (const char *table : {"G_3MLB", "G_3MMX", "G_3MMX_A2", "G_3MMX_A3", "G_3MMX_A3B2", "G_3MMX_A4B1"}) {
            QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            while (q.next()) {
                // The table name leads each line, so rows with the same cells in different tables
                // remain distinct.
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(QLatin1Char('|'));
            }
            // Ends the query before the next table is read and before any write follows.
            q.finish();
        }
        // The queries have no ORDER BY, and the database may return rows in any order; sorting
        // makes two readings comparable.
        rows.sort();
        return rows;
    };
    // Read after the item was created and before the first refused write, as the state everything
    // must still have afterwards.
    const QStringList before = catalogueState();
    // A write that must be refused and the exact reason it must give. The write is stored as a
    // function so that it runs inside the loop, right before its outcome is read.
    struct Case {
        const char *what;
        std::function<bool()> write;
        QString reason;
    };
    // Each case breaks one rule and keeps the other arguments acceptable, so the reason that comes
    // back belongs to that rule. The special prices use ids 701 to 707, which would appear in the
    // table if a write went through.
    const Case cases[] = {
        {"renaming a sub-category that is not there",
         [&] { return dm().SanDaMuluXiaoLeiBie_XiuGai(&usd, 999999, QStringLiteral("x"), false); },
         kCatalogueRefused_NoSubCategory},
        {"an item price the driver cannot read back",
         [&] { return dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, dear); }, QStringLiteral("金额超出范围")},
        {"a one-character barcode",
         [&] { return dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 1, QStringLiteral(" 7 ")); },
         kCatalogueRefused_BarcodeLength},
        {"a barcode standing for no unit",
         [&] { return dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, mlsn, 0, QStringLiteral("6901234")); },
         kCatalogueRefused_BarcodeQuantity},
        {"a barcode for no item",
         [&] { return dm().SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&usd, 999999, 1, QStringLiteral("6901234")); },
         kCatalogueRefused_NoItem},
        {"insurance codes for no item",
         [&] {
             // The item is looked up before the codes are stored, giving the same reason as a
             // barcode for an item that does not exist.
             return dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, 999999, QStringLiteral("X"), {}, {}, {}, {});
         },
         kCatalogueRefused_NoItem},
        {"insurance codes without a session",
         [&] { return dm().SanDaMulu_YiBaoFuMaXinXiDengJi(nullptr, mlsn, QStringLiteral("X"), {}, {}, {}, {}); },
         kCatalogueRefused_NoOperator},
        {"a special price ending before it starts",
         [&] {
             // One second is enough for the period to be refused; start equal to end, used by the
             // cases below, is allowed.
             return dm().SanDaMulu_TeJiaZengJia(&usd, 701, mlsn, start, start.addSecs(-1), Money::fromInt(3),
                                                Money::fromInt(2), {});
         },
         kCatalogueRefused_SpecialPricePeriod},
        {"a special price without an end",
         [&] {
             // A default QDateTime is invalid and counts as a wrong period, not as a price without
             // limit.
             return dm().SanDaMulu_TeJiaZengJia(&usd, 702, mlsn, start, QDateTime(), Money::fromInt(3),
                                                Money::fromInt(2), {});
         },
         kCatalogueRefused_SpecialPricePeriod},
        {"a negative special price",
         [&] {
             return dm().SanDaMulu_TeJiaZengJia(&usd, 703, mlsn, start, start, Money::fromInt(3), Money::fromInt(-2),
                                                {});
         },
         kCatalogueRefused_NegativePrice},
        {"a special price the driver cannot read back",
         [&] {
             return dm().SanDaMulu_TeJiaZengJia(&usd, 704, mlsn, start, start, Money::fromInt(3), beyond, {});
         },
         QStringLiteral("金额超出范围")},
        {"a list price the driver cannot read back",
         [&] {
             // The list price is checked as well as the special price, which is an ordinary 2
             // here.
             return dm().SanDaMulu_TeJiaZengJia(&usd, 705, mlsn, start, start, Money::fromInt(920000000000000),
                                                Money::fromInt(2), {});
         },
         QStringLiteral("金额超出范围")},
        {"a special price for no item",
         [&] {
             return dm().SanDaMulu_TeJiaZengJia(&usd, 706, 999999, start, start, Money::fromInt(3), Money::fromInt(2),
                                                {});
         },
         kCatalogueRefused_NoItem},
        {"a special price without a session",
         [&] {
             return dm().SanDaMulu_TeJiaZengJia(nullptr, 707, mlsn, start, start, Money::fromInt(3),
                                                Money::fromInt(2), {});
         },
         kCatalogueRefused_NoOperator},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.write()) << c.what;
        // Read straight after the write, since the failure is kept in one shared place and a later
        // operation may replace it.
        const TDataFailure failure = TMyDataModule::LastFailure();
        // Refused stands apart from Database, the kind a broken connection gives: the operation
        // itself declined the input.
        EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused) << c.what;
        EXPECT_EQ(failure.Reason, c.reason) << c.what;
    }
    // Compared once after all cases, so a difference says that some case wrote something but not
    // which one.
    EXPECT_EQ(catalogueState(), before);

    // The largest amount the driver reads back exactly is stored and read back.
    dear.DJ_SJ = Money::maxAmount();
    // The limit itself is accepted, while the case with one step more was refused.
    ASSERT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, dear));
    // The table holds a single item, so it is the first entry. Reading through the catalogue call,
    // not raw SQL, takes the amount along the path the program uses.
    EXPECT_EQ(dm().ReadOrderCatalogue(false).value(0).DJ_SJ, Money::maxAmount());
}
