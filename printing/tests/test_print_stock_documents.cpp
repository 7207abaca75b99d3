// The stock documents on paper: stock-in, stock-out, price adjustment,
// maintenance register and stocktaking, printed from a fresh database and
// read back from the PDF.
#include "ClinicTestKit.h"
#include "PrintDocumentFixture.h"
#include "UFrame_PRN_ChuKuDan.h"
#include "UFrame_PRN_PanDianDan.h"
#include "UFrame_PRN_PinMuTiaoJiaBiao.h"
#include "UFrame_PRN_RUKUDAN.h"
#include "UFrame_PRN_YaoPinYangHu.h"
#include "UReportDesigner.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

namespace {

using StockPrint = PrintDocumentTest;

// Collects one column of the printed lines in print order. A row without the alias gives an empty
// string instead of being skipped, so comparing with a list checks the values, their order and the
// number of rows at once.
QStringList column(const QVector<QMap<QString, QString>> &rows, const char *alias)
{
    QStringList values;
    for (const auto &row : rows)
        values << row.value(QString::fromUtf8(alias));
    return values;
}

} // namespace

TEST_F(StockPrint, AStockInSlipListsItsBatchesByLineIdWithItsTotalAtPurchasePrice)
{
    const qint64 item = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QString(),
                                QStringLiteral("哈药集团"), QStringLiteral("胶囊剂"));
    // The supplier's name is stored with spaces around it and expected trimmed in the header.
    const qint64 doc = stockInHeader(supplier(QStringLiteral(" 华东医药 ")));
    // Written out of order: the slip lists them by line id.
    batch(doc, item, QStringLiteral("阿莫西林胶囊"), 3, Money::fromRaw(12345), Money::fromInt(2),
          QStringLiteral("P-2"), QDate(2024, 2, 1), QDate(2026, 2, 1), 9002);
    // Key 999999 has no item on file. The name is still printed because it stands in the batch
    // row, while the category and the maker, looked up through the item, stay empty.
    batch(doc, 999999, QStringLiteral("已下架的药"), 10, Money::fromRaw(5000), Money::fromInt(9),
          QStringLiteral("P-1"), QDate(2024, 1, 1), QDate(2026, 1, 1), 9001);

    TFrame_PRN_RUKUDAN frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinRuKuDan(&usd, doc));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("进货单据号")), QString::number(doc));
    EXPECT_EQ(v.A.value(QStringLiteral("进货类型")), QStringLiteral("普通进货入库"));
    EXPECT_EQ(v.A.value(QStringLiteral("进货时间")), QStringLiteral("2024-06-01"));
    EXPECT_EQ(v.A.value(QStringLiteral("登记时间")), QStringLiteral("2024-06-01 09:41"));
    EXPECT_EQ(v.A.value(QStringLiteral("进货操作员")), usd.UserName);
    EXPECT_EQ(v.A.value(QStringLiteral("供货商名称")), QStringLiteral("华东医药"));
    // 3 x 1.2345 + 10 x 0.5 at purchase price; the selling price enters no total.
    EXPECT_EQ(v.A.value(QStringLiteral("进货总金额")), QStringLiteral("8.70"));
    EXPECT_EQ(column(v.B, "名称"), QStringList({QStringLiteral("已下架的药"), QStringLiteral("阿莫西林胶囊")}));
    // Prices have three decimals here: raw 12345 is 1.2345 and rounds up to 1.235, raw 5000 is 0.5
    // and prints as 0.500. The total above uses the unrounded price.
    EXPECT_EQ(column(v.B, "进货价"), QStringList({QStringLiteral("0.500"), QStringLiteral("1.235")}));
    EXPECT_EQ(column(v.B, "大类别"), QStringList({QString(), _dbFieldValue_3MDLB_XiYao}));
    EXPECT_EQ(column(v.B, "生产单位地址"), QStringList({QString(), QStringLiteral("哈药集团")}));
    EXPECT_EQ(column(v.B, "有效期"), QStringList({QStringLiteral("2026-01-01"), QStringLiteral("2026-02-01")}));

    // Without lines the slip still prints, with a total of 0.
    const qint64 empty = stockInHeader(123456, 98765);
    // The same frame prints again, so this also checks that the two lines of the first slip are
    // gone from its tables.
    ASSERT_TRUE(frame.DaYinRuKuDan(&usd, empty));
    const TPrintedValues e = printedValues();
    EXPECT_EQ(e.A.value(QStringLiteral("进货总金额")), QStringLiteral("0.00"));
    EXPECT_EQ(e.A.value(QStringLiteral("供货商名称")), QString());
    EXPECT_EQ(e.A.value(QStringLiteral("进货操作员")), QString());
    EXPECT_TRUE(e.B.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StockPrint, AStockOutSlipPricesItsLinesAtSellingPriceAndShowsTheBatchTheyDrewFrom)
{
    const qint64 item = newItem(QStringLiteral("布洛芬片"), _dbFieldValue_3MDLB_XiYao, QString(),
                                QStringLiteral("国药集团"), QStringLiteral("片剂"));
    exec(QStringLiteral("UPDATE G_3MMX SET PZWH = '国药准字H1' WHERE MLSN = %1").arg(item));
    // One code is padded and one is NULL: the first must print trimmed, the second empty.
    exec(QStringLiteral("INSERT INTO G_3MMX_A3 (MLSN, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, CAOZUOYUANSN, "
                        "DUIMASHIJIAN) VALUES (%1, ' XA01 ', 'SJ01', NULL, 1, LOCALTIMESTAMP)")
             .arg(item));
    // The padded batch number and both dates should appear on the line that drew from this batch.
    const qint64 stock = batch(0, item, QStringLiteral("布洛芬片"), 100, Money::fromInt(1), Money::fromInt(2),
                               QStringLiteral(" B240101 "), QDate(2024, 1, 1), QDate(2027, 1, 1));
    // No patient and a name of blanks only: the header shows customer 0 and an empty name.
    const qint64 sold = stockOutHeader(QVariant(), QStringLiteral("  "), QString());
    // Amounts to 3 x 2.505 = 7.515. It is written first but has the higher line id, so it prints
    // second.
    stockOutLine(sold, item, QStringLiteral("布洛芬片"), 3, Money::fromRaw(25050), Money::fromInt(1), stock, true, 8002);
    // Batch 777777 does not exist and the basic-medicine flag is NULL. The line must still print,
    // with empty batch fields and the flag read as false.
    stockOutLine(sold, item, QStringLiteral("布洛芬片"), 2, Money::fromInt(3), Money::fromInt(1), 777777, QVariant(),
                 8001);

    TFrame_PRN_ChuKuDan frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinChuKuDan(&usd, sold));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("客户ID")), QStringLiteral("0")) << "no patient: a return to the supplier";
    EXPECT_EQ(v.A.value(QStringLiteral("客户姓名")), QString());
    // 3 x 2.505 + 2 x 3 at selling price, summed by the database.
    EXPECT_EQ(v.A.value(QStringLiteral("出库单总金额")), QStringLiteral("13.52"));
    // The amount in words is compared with the conversion of 13.515, the sum before it is rounded
    // to cents.
    EXPECT_EQ(v.A.value(QStringLiteral("出库单总金额_大写")), TjzqFunPack::MoneySmallToBig(13.515));
    EXPECT_EQ(v.A.value(QStringLiteral("出库时间")), QStringLiteral("2024-06-03"));
    // Line 8001 drew from a batch row that is gone.
    EXPECT_EQ(column(v.B, "批号"), QStringList({QString(), QStringLiteral("B240101")}));
    EXPECT_EQ(column(v.B, "有效日期"), QStringList({QString(), QStringLiteral("2027-01-01")}));
    EXPECT_EQ(column(v.B, "生产日期"), QStringList({QString(), QStringLiteral("2024-01-01")}));
    // 2 x 3 gives 6.00 and 7.515 rounds up to 7.52.
    EXPECT_EQ(column(v.B, "小计金额"), QStringList({QStringLiteral("6.00"), QStringLiteral("7.52")}));
    EXPECT_EQ(column(v.B, "药品是否基药"), QStringList({_dbFieldValue_JiYao_False, _dbFieldValue_JiYao_True}));
    // Both lines carry the code, even the one whose batch is gone, because it belongs to the item
    // and not to the batch.
    EXPECT_EQ(column(v.B, "国家医保码"), QStringList({QStringLiteral("XA01"), QStringLiteral("XA01")}));
    EXPECT_EQ(column(v.B, "市州医保码"), QStringList({QString(), QString()}));
    EXPECT_EQ(column(v.B, "批准文号"), QStringList({QStringLiteral("国药准字H1"), QStringLiteral("国药准字H1")}));
    EXPECT_FALSE(printedText().contains(QStringLiteral("1899")));

    // This slip has a patient but no lines. Unlike a price adjustment, a stock-out slip without
    // lines prints, with a total of zero and none of the earlier lines.
    const qint64 toPatient = stockOutHeader(addPatient(QStringLiteral("冯十")), QStringLiteral("冯十"),
                                            _dbFieldValue_SEX_Male);
    ASSERT_TRUE(frame.DaYinChuKuDan(&usd, toPatient));
    const TPrintedValues w = printedValues();
    EXPECT_EQ(w.A.value(QStringLiteral("客户姓名")), QStringLiteral("冯十"));
    EXPECT_EQ(w.A.value(QStringLiteral("出库单总金额")), QStringLiteral("0.00"));
    EXPECT_EQ(w.A.value(QStringLiteral("出库单总金额_大写")), TjzqFunPack::MoneySmallToBig(0));
    EXPECT_TRUE(w.B.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StockPrint, APriceAdjustmentListsItsLinesByLineIdAndKeepsBothNotesApart)
{
    const qint64 item = newItem(QStringLiteral("板蓝根颗粒"), _dbFieldValue_3MDLB_ChengYao, QString(),
                                QStringLiteral("白云山"), QStringLiteral("颗粒剂"));
    // The document's note is padded and must come out trimmed in the header, apart from the notes
    // of its lines.
    const qint64 doc = priceAdjustmentHeader(QStringLiteral(" 七月调价 "));
    priceAdjustmentLine(doc, 7003, item, QStringLiteral("板蓝根颗粒"), Money::fromInt(10), Money::fromRaw(125000),
                        QStringLiteral("厂家提价"));
    priceAdjustmentLine(doc, 7001, item, QStringLiteral("板蓝根颗粒 小包装"), Money::fromInt(5), Money::fromInt(4),
                        QStringLiteral("促销"));
    // Kept for the second half of the test, where a header alone must be refused.
    const qint64 withoutLines = priceAdjustmentHeader(QStringLiteral("空"));

    TFrame_PRN_PinMuTiaoJiaBiao frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinTiaoJiaDan(&usd, doc));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("调价单备注")), QStringLiteral("七月调价"));
    EXPECT_EQ(v.A.value(QStringLiteral("调价操作员")), usd.UserName);
    EXPECT_EQ(v.A.value(QStringLiteral("调价时间")), QStringLiteral("2024-07-01"));
    EXPECT_EQ(column(v.B, "项目备注"), QStringList({QStringLiteral("促销"), QStringLiteral("厂家提价")}));
    EXPECT_EQ(column(v.B, "调价后单价"), QStringList({QStringLiteral("4.00"), QStringLiteral("12.50")}));
    // The dose form comes from the item, so the line with the different name shows the same one.
    EXPECT_EQ(column(v.B, "剂型"), QStringList({QStringLiteral("颗粒剂"), QStringLiteral("颗粒剂")}));

    // Removes the first print's PDF; left in place, it could be taken for output of the refused
    // call.
    QFile::remove(capturePath());
    // The counter runs on through the test, so the refused print is measured against its value
    // now: no change means the frame gave up before asking for a template.
    const int asked = chooserCalls;
    EXPECT_FALSE(frame.DaYinTiaoJiaDan(&usd, withoutLines)) << "a header without lines prints nothing";
    EXPECT_EQ(chooserCalls, asked);
    EXPECT_FALSE(printed());
}

TEST_F(StockPrint, AMaintenanceRegisterPrintsATemperatureNeverTakenEmpty)
{
    const qint64 item = newItem(QStringLiteral("藿香正气水"), _dbFieldValue_3MDLB_ChengYao);
    const qint64 doc = maintenanceHeader(98765); // its operator's row is gone
    // The temperature is NULL and the humidity 55.25, which prints as 55.3 with its one decimal.
    maintenanceLine(doc, 6002, item, QStringLiteral("藿香正气水"), QVariant(), QStringLiteral("55.25"));
    // A humidity of 0 is a reading and prints as 0.0, unlike the NULL temperature of the other
    // line, which stays empty.
    maintenanceLine(doc, 6001, item, QStringLiteral("藿香正气水"), QStringLiteral("25.5"), 0);
    const qint64 withoutLines = maintenanceHeader();

    TFrame_PRN_YaoPinYangHu frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinYangHuDengJiBiao(&usd, doc));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("养护时间")), QStringLiteral("2024-08-01"));
    // A missing operator row empties the name but does not keep the register from printing.
    EXPECT_EQ(v.A.value(QStringLiteral("操作员名称")), QString());
    EXPECT_EQ(column(v.B, "温度"), QStringList({QStringLiteral("25.5"), QString()}));
    EXPECT_EQ(column(v.B, "湿度"), QStringList({QStringLiteral("0.0"), QStringLiteral("55.3")}));
    EXPECT_EQ(column(v.B, "存放位置"), QStringList({QStringLiteral("A架3层"), QStringLiteral("A架3层")}));

    // As with the price adjustment, the old PDF goes first so that printed() speaks of the refused
    // call alone.
    QFile::remove(capturePath());
    const int asked = chooserCalls;
    EXPECT_FALSE(frame.DaYinYangHuDengJiBiao(&usd, withoutLines));
    EXPECT_EQ(chooserCalls, asked) << "a register without lines asks for no template";
    EXPECT_FALSE(printed());
}

TEST_F(StockPrint, AStocktakingShortageIsNegativeInQuantityAndInBothAmounts)
{
    const qint64 item = newItem(QStringLiteral("复方丹参片"), _dbFieldValue_3MDLB_ChengYao, QString(),
                                QStringLiteral("天士力"), QStringLiteral("片剂"));
    // Marks the item as a basic medicine, so its two lines differ in that column from the line
    // whose item is not on file.
    exec(QStringLiteral("UPDATE G_3MMX SET YPSFJY = TRUE WHERE MLSN = %1").arg(item));
    const qint64 doc = stocktakingHeader(QStringLiteral(" 三季度盘点 "));
    // 10 on the books and 7 counted is -3: at 1.234 purchase price that makes -3.702, at 2.5
    // selling price -7.5.
    stocktakingLine(doc, 5002, item, QStringLiteral("复方丹参片"), 10, 7, Money::fromRaw(12340), Money::fromRaw(25000),
                    QStringLiteral("盘亏"), QStringLiteral("货架"));
    // Equal counts give 0 in the quantity and in both amounts. The item is not on file, so the
    // basic-medicine column falls back to false.
    stocktakingLine(doc, 5001, 999999, QStringLiteral("停用的药"), 4, 4, Money::fromInt(1), Money::fromInt(2),
                    QStringLiteral("相符"));
    // A surplus keeps its plus side: 5 - 2 = 3, worth 3 x 1 = 3 at purchase price and 3 x 3 = 9 at
    // selling price.
    stocktakingLine(doc, 5003, item, QStringLiteral("复方丹参片"), 2, 5, Money::fromInt(1), Money::fromInt(3),
                    QStringLiteral("盘盈"));

    TFrame_PRN_PanDianDan frame;
    useContractTemplate(frame.Contract());
    ASSERT_TRUE(frame.DaYinPanDianDan(&usd, doc));
    const TPrintedValues v = printedValues();
    EXPECT_EQ(v.A.value(QStringLiteral("盘点单据号")), QString::number(doc));
    EXPECT_EQ(v.A.value(QStringLiteral("单据备注")), QStringLiteral("三季度盘点"));
    EXPECT_EQ(v.A.value(QStringLiteral("盘点操作员")), usd.UserName);
    EXPECT_EQ(column(v.B, "流水号"), QStringList({QStringLiteral("5001"), QStringLiteral("5002"), QStringLiteral("5003")}));
    EXPECT_EQ(column(v.B, "盈亏数量"), QStringList({QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("3")}));
    // The values reach the template without fixed decimals, hence 0, -3.702 and 3 side by side;
    // giving them the same decimals is left to the template.
    EXPECT_EQ(column(v.B, "按进价盈亏金额"), QStringList({QStringLiteral("0"), QStringLiteral("-3.702"), QStringLiteral("3")}));
    EXPECT_EQ(column(v.B, "按售价盈亏金额"), QStringList({QStringLiteral("0"), QStringLiteral("-7.5"), QStringLiteral("9")}));
    // Two of the lines were written without a note, and their column stays empty.
    EXPECT_EQ(column(v.B, "品目备注"), QStringList({QString(), QStringLiteral("货架"), QString()}));
    EXPECT_EQ(column(v.B, "药品是否基药"),
              QStringList({_dbFieldValue_JiYao_False, _dbFieldValue_JiYao_True, _dbFieldValue_JiYao_True}));
    // Every line repeats the key of its document.
    EXPECT_EQ(column(v.B, "盘点单据号"), QStringList(3, QString::number(doc)));
    EXPECT_TRUE(errors.isEmpty());
}

// The built-in stocktaking sheet printed a whole amount beside one of three
// decimals ("-6" beside "-3.702"): both amount columns now show cents, as
// their totals do.
TEST_F(StockPrint, TheBuiltInStocktakingSheetShowsBothAmountsWithTheSameDecimals)
{
    // Drops the fixture's chooser so that the print uses the template stored in the database,
    // whose layout is what this test is about.
    TPrintFrame::SetTemplateChooser(nullptr);
    const qint64 item = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    const qint64 doc = stocktakingHeader(QStringLiteral("三季度盘点"));
    // The ids are drawn from the sequence one statement at a time, so they rise and the lines
    // print in the order written here.
    stocktakingLine(doc, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), 10, 7, Money::fromRaw(12340),
                    Money::fromInt(2), QStringLiteral("盘亏"));
    stocktakingLine(doc, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), 4, 4, Money::fromInt(1),
                    Money::fromInt(2), QStringLiteral("相符"));
    // Chosen to need rounding: 3 x 0.125 = 0.375 prints as 0.38.
    stocktakingLine(doc, next("SEQ_KB02"), item, QStringLiteral("阿莫西林胶囊"), 2, 5, Money::fromRaw(1250),
                    Money::fromRaw(25000), QStringLiteral("盘盈"));
    TFrame_PRN_PanDianDan pandian;
    ASSERT_TRUE(pandian.DaYinPanDianDan(&usd, doc));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Each line: 盈亏, the quantity, the amount at purchase and at selling price.
    QStringList rows;
    // The result word anchors each match, followed by a whole quantity and two amounts of any
    // form, so an amount with the wrong decimals is still captured and shows up in the comparison.
    const QRegularExpression row(QStringLiteral("(盘亏|相符|盘盈)\\s+(-?\\d+)\\s+(\\S+)\\s+(\\S+)"));
    for (auto it = row.globalMatch(printedText()); it.hasNext();) {
        const auto m = it.next();
        // The result word is left out; the order of the rows tells the three lines apart.
        rows << m.captured(2) + QLatin1Char(' ') + m.captured(3) + QLatin1Char(' ') + m.captured(4);
    }
    EXPECT_EQ(rows, QStringList({QStringLiteral("-3 -3.70 -6.00"), QStringLiteral("0 0.00 0.00"),
                                 QStringLiteral("3 0.38 7.50")}))
        << printedText().toStdString();
    // The total is summed first and rounded afterwards: -3.702 + 0 + 0.375 = -3.327 gives -3.33,
    // whereas the rounded amounts would add up to -3.32. At selling price it is -6 + 7.5 = 1.50.
    EXPECT_TRUE(printedText().contains(QStringLiteral("按进价盈亏金额合计: -3.33 按售价盈亏金额合计: 1.50")))
        << printedText().toStdString();
}

TEST_F(StockPrint, TheBuiltInTemplatesPrintTheStockDocumentsWithTheirSums)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    // A name longer than its column goes on to more lines of its row: cut at
    // the column's edge it could read as another item.
    const QString name = QStringLiteral("注射用头孢哌酮钠舒巴坦钠复方制剂末名称");
    const qint64 item = newItem(name, _dbFieldValue_3MDLB_XiYao);
    const qint64 in = stockInHeader(supplier(QStringLiteral("供货商甲")));
    const qint64 stock = batch(in, item, name, 5, Money::fromInt(2), Money::fromInt(3));
    const qint64 out = stockOutHeader(QVariant(), QString(), QString());
    // 2 x 3 = 6, the amount the stock-out case looks for in words.
    stockOutLine(out, item, name, 2, Money::fromInt(3), Money::fromInt(2), stock, true);
    const qint64 adjustment = priceAdjustmentHeader(QString());
    priceAdjustmentLine(adjustment, next("SEQ_KB02"), item, name, Money::fromInt(3),
                        Money::fromInt(4), QString());
    // The trailing underscore is needed because register is a reserved word in C++.
    const qint64 register_ = maintenanceHeader();
    maintenanceLine(register_, next("SEQ_KB02"), item, name, QVariant(), QVariant());
    const qint64 count = stocktakingHeader(QString());
    // One piece short, 4 - 5, gives the -1 looked for below.
    stocktakingLine(count, next("SEQ_KB02"), item, name, 5, 4, Money::fromInt(2),
                    Money::fromInt(3), QStringLiteral("盘亏"));

    // The frames are declared ahead of the table because its lambdas hold them by reference and
    // run later, in the loop.
    TFrame_PRN_RUKUDAN rukudan;
    TFrame_PRN_ChuKuDan chukudan;
    TFrame_PRN_PinMuTiaoJiaBiao tiaojia;
    TFrame_PRN_YaoPinYangHu yanghu;
    TFrame_PRN_PanDianDan pandian;
    const struct {
        const char *what;
        std::function<bool()> print;
        // A text that depends on the document's data or its sums. The line break after the
        // stock-in total makes sure the number ends at 5.
        const char *shows;
    } cases[] = {
        {"stock-in", [&] { return rukudan.DaYinRuKuDan(&usd, in); }, "进货数量合计: 5\n"},
        {"stock-out", [&] { return chukudan.DaYinChuKuDan(&usd, out); }, "陆圆整"},
        {"price adjustment", [&] { return tiaojia.DaYinTiaoJiaDan(&usd, adjustment); }, "4.00"},
        {"maintenance", [&] { return yanghu.DaYinYangHuDengJiBiao(&usd, register_); }, "合格"},
        {"stocktaking", [&] { return pandian.DaYinPanDianDan(&usd, count); }, "-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must read its own PDF, not the one left by the case before.
        QFile::remove(capturePath());
        ASSERT_TRUE(c.print());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(printedText().contains(QString::fromUtf8(c.shows))) << printedText().toStdString();
        // The wrapped name is broken over several lines in the extracted text, so breaks and
        // spaces are taken out before looking for it whole.
        EXPECT_TRUE(printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).contains(name));
        // A name that goes on to more lines must make its row grow, not run into the words beneath
        // or beside it.
        EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty())
            << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    }
}

// The built-in stock documents put a long supplier, customer or note on
// more lines instead of cutting it at the edge of its box.
TEST_F(StockPrint, TheBuiltInTemplatesCutNoLongValueOfTheHeader)
{
    TPrintFrame::SetTemplateChooser(nullptr);
    // The last characters matter: the cases look for the end of each long value, which is what a
    // cut at the edge of its box would lose.
    const QString note = QStringLiteral("季度末全面盘点及近效期药品集中核对调整说明末备注");
    const qint64 item = newItem(QStringLiteral("甘草片"), _dbFieldValue_3MDLB_XiYao);
    const qint64 in = stockInHeader(supplier(QStringLiteral("华东医药股份有限公司黄山市屯溪区医药物流配送中心末供货商")));
    const qint64 stock = batch(in, item, QStringLiteral("甘草片"), 5, Money::fromInt(2), Money::fromInt(3));
    // There is no patient, yet a name that is not blank is expected on the slip.
    const qint64 out = stockOutHeader(QVariant(), QStringLiteral("黄山市屯溪区社区卫生服务中心药房末客户"), QString());
    stockOutLine(out, item, QStringLiteral("甘草片"), 2, Money::fromInt(3), Money::fromInt(2), stock, true);
    const qint64 adjustment = priceAdjustmentHeader(note);
    priceAdjustmentLine(adjustment, next("SEQ_KB02"), item, QStringLiteral("甘草片"), Money::fromInt(3),
                        Money::fromInt(4), QString());
    // Shares its note with the price adjustment, so both cases look for the same ending.
    const qint64 count = stocktakingHeader(note);
    stocktakingLine(count, next("SEQ_KB02"), item, QStringLiteral("甘草片"), 5, 4, Money::fromInt(2),
                    Money::fromInt(3), QStringLiteral("盘亏"));

    TFrame_PRN_RUKUDAN rukudan;
    TFrame_PRN_ChuKuDan chukudan;
    TFrame_PRN_PinMuTiaoJiaBiao tiaojia;
    TFrame_PRN_PanDianDan pandian;
    const struct {
        const char *what;
        std::function<bool()> print;
        // The tail of the long header value, not the whole of it; finding it shows that the text
        // was carried through to its end.
        const char *end;
    } cases[] = {
        {"stock-in", [&] { return rukudan.DaYinRuKuDan(&usd, in); }, "配送中心末供货商"},
        {"stock-out", [&] { return chukudan.DaYinChuKuDan(&usd, out); }, "药房末客户"},
        {"price adjustment", [&] { return tiaojia.DaYinTiaoJiaDan(&usd, adjustment); }, "调整说明末备注"},
        {"stocktaking", [&] { return pandian.DaYinPanDianDan(&usd, count); }, "调整说明末备注"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(capturePath());
        ASSERT_TRUE(c.print());
        // Takes out the line breaks that wrapping puts inside the value, which would otherwise
        // split the ending searched for.
        const QString text = printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.end))) << text.toStdString();
        EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty()) << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    }
    // Checked once after the loop, since messages from any of the four prints stay in the list.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StockPrint, AStockDocumentNotOnFileIsFalseBeforeAnyTableIsTouched)
{
    TFrame_PRN_RUKUDAN rukudan;
    TFrame_PRN_ChuKuDan chukudan;
    TFrame_PRN_PinMuTiaoJiaBiao tiaojia;
    TFrame_PRN_YaoPinYangHu yanghu;
    TFrame_PRN_PanDianDan pandian;
    // A template is ready, so a false result cannot come from the lack of one.
    useContractTemplate(rukudan.Contract());
    // What an earlier print left in the tables stays.
    rukudan.FR_MT_A.SetValue(0, QStringLiteral("RUKULEIXING"), QStringLiteral("earlier"));
    // This document exists but has no lines; a stocktaking is refused then, just like one not on
    // file.
    const qint64 headerOnly = stocktakingHeader(QString());
    // Zero, a negative key and a positive one without a row must all be refused alike. The casts
    // give the list a single element type.
    for (qint64 key : {qint64(0), qint64(-1), qint64(424242)}) {
        EXPECT_FALSE(rukudan.DaYinRuKuDan(&usd, key));
        EXPECT_FALSE(chukudan.DaYinChuKuDan(&usd, key));
        EXPECT_FALSE(tiaojia.DaYinTiaoJiaDan(&usd, key));
        EXPECT_FALSE(yanghu.DaYinYangHuDengJiBiao(&usd, key));
        EXPECT_FALSE(pandian.DaYinPanDianDan(&usd, key));
    }
    EXPECT_FALSE(pandian.DaYinPanDianDan(&usd, headerOnly)) << "a count without lines";
    // Still the value set above after three refused prints: the frame looks the document up before
    // it refills its tables.
    EXPECT_EQ(rukudan.FR_MT_A.Value(0, rukudan.FR_MT_A.FieldIndex(QStringLiteral("RUKULEIXING"))).toString(),
              QStringLiteral("earlier"));
    // No frame asked for a template, so the lookup also comes before the choice of one.
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(errors.isEmpty());
}

// The designer opens on each document's sample: the institution's name, an
// empty line where the document has lines, and the sample values its
// document names; nothing is stored.
TEST_F(StockPrint, DesignOpensEachDocumentsSampleAndStoresNothing)
{
    // Taken before any designer opens and compared after the last one closes, so a template stored
    // by any of the five would show.
    const QStringList before = TableFingerprint(dm(), QStringLiteral("G_AC02"));
    TPrintFrame::SetTemplateChooser(nullptr);
    TFrame_PRN_RUKUDAN rukudan;
    TFrame_PRN_ChuKuDan chukudan;
    TFrame_PRN_PinMuTiaoJiaBiao tiaojia;
    TFrame_PRN_YaoPinYangHu yanghu;
    TFrame_PRN_PanDianDan pandian;
    // Reads a field of the first row. An empty table yields the text none, so that it cannot pass
    // for a row whose sample value is empty.
    auto value = [](const TReportTable &t, const char *field) {
        return t.RowCount() > 0 ? t.Value(0, t.FieldIndex(QLatin1String(field))) : QVariant(QStringLiteral("none"));
    };
    const struct {
        const char *what;
        TPrintFrame *frame;
        std::function<bool()> design;
        const char *field; // of FR_MT_B unless it is a header field below
        // The value expected in the sample line: empty text for the category, -1 for the
        // maintenance register's item key.
        QVariant sample;
    } cases[] = {
        {"stock-in", &rukudan, [&] { return rukudan.SheJiRuKuDan(&usd); }, "LB_3MDLB", QString()},
        {"stock-out", &chukudan, [&] { return chukudan.SheJiChuKuDan(&usd); }, "LB_3MDLB", QString()},
        {"price adjustment", &tiaojia, [&] { return tiaojia.SheJiTiaoJiaDan(&usd); }, "LB_3MDLB", QString()},
        {"maintenance", &yanghu, [&] { return yanghu.SheJiYangHuDengJiBiao(&usd); }, "MLSN", -1},
        {"stocktaking", &pandian, [&] { return pandian.SheJiDanDianDan(&usd); }, "LB_3MDLB", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool designerShown = false;
        // Must be queued before the design call, which blocks in a modal dialog; the callback runs
        // inside it and closes it. The flag proves that the designer itself was the active dialog.
        QTimer::singleShot(0, [&] {
            if (auto *designer = qobject_cast<TReportDesignerDialog *>(QApplication::activeModalWidget())) {
                designerShown = true;
                designer->reject();
            }
        });
        // Rejecting the dialog still counts as success, because the designer was shown.
        ASSERT_TRUE(c.design());
        EXPECT_TRUE(designerShown);
        EXPECT_EQ(c.frame->FR_MT_A.RowCount(), 1);
        EXPECT_EQ(value(c.frame->FR_MT_A, "JIGOUMINGCHENG"), QVariant(usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG));
        // The phone must be NULL, not merely empty: the sample fills in nothing of the institution
        // beyond its name.
        EXPECT_FALSE(value(c.frame->FR_MT_A, "JIGOUDIANHUA").isValid()) << "the institution's name alone";
        // Stops the test if the sample has no line, before a field of that line is compared.
        ASSERT_EQ(c.frame->FR_MT_B.RowCount(), 1);
        EXPECT_EQ(value(c.frame->FR_MT_B, c.field), c.sample);
    }
    // The sample's document number is -1, read after the designer has closed, so the sample row
    // stays in the frame's table.
    EXPECT_EQ(value(rukudan.FR_MT_A, "RUKUDANJUHAO"), QVariant(-1));
    EXPECT_EQ(TableFingerprint(dm(), QStringLiteral("G_AC02")), before);
}
