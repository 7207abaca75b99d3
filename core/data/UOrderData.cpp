// Doctor's orders: a header in G_YIZHU_A1 with its lines in G_YIZHU_A2.
// Saving replaces all lines of an uncharged order; deleting moves the order
// into the history twins; cloning starts a new order from an old one. Also
// what the order sheet, the order pickers and the print frames read of the
// orders. The order templates are in UOrderData_Templates.cpp.
#include "UOrderData.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintSubtotals.h"
#include "USqlKit.h"
#include "UTextFormat.h"
#include "UTextSearch.h"

namespace {

// The one column list for writing order lines, put in as %1 by the insert, the history copy and
// the clone insert. The VALUES lists of the two inserts follow it by position, so a column added
// or moved here has to be added or moved there as well. The history copy uses it on both sides and
// stays in step by itself. It must stand above the constants that use it, because they are
// initialized in the order of the file.
const QString kLineColumns = QStringLiteral(
    "YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, "
    "DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, "
    "YPSFJY, YBLB");

// Serves two purposes: saving learns from it whether the order exists and whose it is, and cloning
// reads the patient back from the header it has just written.
const QString kReadOrderPatient = QStringLiteral("SELECT BINGRENSN FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");
// Read after a deletion matched no header, to tell a charged order from one that is gone.
const QString kCountOrder = QStringLiteral("SELECT COUNT(*) FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// Only an uncharged order is rewritten; its patient, charge columns, R_GUID
// and request summary stay. Leading blanks of the advice are its layout.
const QString kOverwriteUnchargedHeader = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, YIZHUZHESN = :YIZHUZHESN, YIZHUSHIJIAN = :YIZHUSHIJIAN, "
    "YONGYAOYIZHU = :YONGYAOYIZHU, LINCHUANGZHENDUAN = :LINCHUANGZHENDUAN, YONGYAOLEIXING = :YONGYAOLEIXING, "
    "SHIFOUDAIBAN = :SHIFOUDAIBAN, ICDBIANMA = :ICDBIANMA WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// Has no charge condition of its own. Both callers run it after a header statement limited to
// uncharged orders has matched exactly one row; run earlier, it would strip the lines of a charged
// order.
const QString kDeleteLines = QStringLiteral("DELETE FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// A new order starts uncharged, with -1 as the number of its charge document and without a request
// summary; the summary comes later through kSetRequestSummary.
const QString kInsertHeader = QStringLiteral(
    "INSERT INTO G_YIZHU_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO) VALUES (:BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :YIZHUZHESN, :YIZHUSHIJIAN, "
    ":YONGYAOYIZHU, :LINCHUANGZHENDUAN, :YIZHUJILUSN, :YONGYAOLEIXING, FALSE, -1, :SHIFOUDAIBAN, :ICDBIANMA, NULL)");

// Line id and place within the group come from the caller here, whereas kInsertClonedLine draws
// both from the sequence.
const QString kInsertLine = QStringLiteral(
    "INSERT INTO G_YIZHU_A2 (%1) VALUES (:YIZHUJILUSN, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :FENLEI, :YONGLIANG, "
    ":PINDU, :TIANSHU, :LINCHUANGYONGLIANG, :YONGFA, :DANJIA_K1, :DANJIA_K2, :FENZUDADANHAO, :ZUNEIPAIXUHAO, "
    ":SHIFOUZIBEI, :CAOYAOPAOZHI, :SHIFOUZHENGDAN, :ZHENGDANLEIXINGSN, :YPSFJY, :YBLB)")
                                    .arg(kLineColumns);

// Copies the header as it stands, its R_GUID included, and adds when, by whom and with what remark
// it was withdrawn. The casts give the bound values a type, which a bare parameter in a select
// list does not have. For a charged or unknown order it copies no row and raises nothing; the
// deletion finds that out from kDeleteUnchargedHeader.
const QString kHeaderToHistory = QStringLiteral(
    "INSERT INTO G_YIZHU_A1T2 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) "
    "SELECT BINGRENSN, R_GUID, LOCALTIMESTAMP, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, LINCHUANGZHENDUAN, YIZHUJILUSN, "
    "YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, JC_SHENQINGDAN_BINGSHIZHAIYAO, "
    "LOCALTIMESTAMP, CAST(:CHEXIAOZHESN AS INTEGER), CAST(:CHEXIAOBEIZHUXINXI AS VARCHAR(200)) "
    "FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// Copies the lines whatever the charge flag says. For a charged order the copy goes away again
// with the refusal that follows in the same transaction.
const QString kLinesToHistory = QStringLiteral(
    "INSERT INTO G_YIZHU_A2T2 (%1) SELECT %1 FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN").arg(kLineColumns);

// Its row count decides the whole deletion: 1 means that the order was there and uncharged, 0 that
// it was charged or is not there.
const QString kDeleteUnchargedHeader = QStringLiteral(
    "DELETE FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// The lines of the old order whose item is still listed, in the order the
// new line ids are drawn so that every group keeps its inner order.
const QString kReadListedLines = QStringLiteral(
    "SELECT A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, A.YONGFA, "
    "A.FENZUDADANHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN, B.YPSFJY, B.YBLB, "
    "A.DANJIA_K1, A.DANJIA_K2, B.DJ_SJ FROM G_YIZHU_A2 A JOIN G_3MMX B ON B.MLSN = A.MLSN "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN AND B.ISLOCKED = FALSE "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

// The line id and the place within the group are both drawn from the sequence, so the order in
// which the lines are inserted becomes their order within the group. The group number itself is
// taken over unchanged.
const QString kInsertClonedLine = QStringLiteral(
    "INSERT INTO G_YIZHU_A2 (%1) VALUES (:YIZHUJILUSN, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, :GG, :DW, :FENLEI, "
    ":YONGLIANG, :PINDU, :TIANSHU, :LINCHUANGYONGLIANG, :YONGFA, :DANJIA_K1, :DANJIA_K2, :FENZUDADANHAO, "
    "NEXT VALUE FOR SEQ_KB02, :SHIFOUZIBEI, :CAOYAOPAOZHI, :SHIFOUZHENGDAN, :ZHENGDANLEIXINGSN, :YPSFJY, :YBLB)")
                                          .arg(kLineColumns);

// The copy keeps patient, advice, diagnosis and request summary, but belongs to the operator,
// carries the present time and a new R_GUID, and is neither charged nor pushed, whatever the old
// order was. An unknown old number selects nothing, so the row count is 0.
const QString kCloneHeader = QStringLiteral(
    "INSERT INTO G_YIZHU_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO) SELECT BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, CAST(:YIZHUZHESN AS INTEGER), "
    "LOCALTIMESTAMP, YONGYAOYIZHU, LINCHUANGZHENDUAN, CAST(:NEW_YIZHUJILUSN AS INTEGER), YONGYAOLEIXING, FALSE, -1, "
    "FALSE, ICDBIANMA, JC_SHENQINGDAN_BINGSHIZHAIYAO FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :OLD_YIZHUJILUSN");

// Unlike the header update of a save, this has no charge condition: the summary of a charged order
// can be changed too.
const QString kSetRequestSummary = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, JC_SHENQINGDAN_BINGSHIZHAIYAO = :BINGSHIZHAIYAO "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN");

// The columns of an order as its lists show it; the order list adds the
// stock-out mode of its charge document, the grouped sheets the request's
// history summary.
const QString kOrderListColumns = QStringLiteral(
    "A.YIZHUJILUSN, A.BINGRENSN, A.YIZHUZHESN, B.USERNAME, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, "
    "A.ICDBIANMA, A.YONGYAOLEIXING, A.SHOUFEIBIAOZHI, A.SHOUFEIDANJUHAO, A.SHIFOUDAIBAN");

// The left joins keep an order whose doctor or charge document is not found; its name or stock-out
// mode is then null. The order number as second sort key gives orders of the same time a fixed
// sequence.
const QString kReadPatientOrders = QStringLiteral(
    "SELECT %1, C.YAOPINCAILIAOCHUKU FROM G_YIZHU_A1 A LEFT JOIN G_AE01_A1 B ON A.YIZHUZHESN = B.USERSN "
    "LEFT JOIN G_AE23_A1 C ON A.SHOUFEIDANJUHAO = C.SHOUFEIDANJUHAO WHERE A.BINGRENSN = :BINGRENSN "
    "ORDER BY A.YIZHUSHIJIAN DESC, A.YIZHUJILUSN DESC")
                                         .arg(kOrderListColumns);

// Pushed orders are left out. A null flag also drops the order, since NOT of null is not true.
const QString kPrintableOrders = QStringLiteral(
    "SELECT %1, A.JC_SHENQINGDAN_BINGSHIZHAIYAO FROM G_YIZHU_A1 A LEFT JOIN G_AE01_A1 B ON A.YIZHUZHESN = B.USERSN "
    "WHERE A.BINGRENSN = :SQLBINGRENSN AND NOT A.SHIFOUDAIBAN ORDER BY A.YIZHUSHIJIAN DESC, A.YIZHUJILUSN DESC")
                                       .arg(kOrderListColumns);

// Only an order that is neither pushed nor charged is pushed.
const QString kMarkOrderPushed = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHIFOUDAIBAN = FALSE AND SHOUFEIBIAOZHI = FALSE");

// Sorted by kind, group, place within the group and at last line id, the same sequence as
// kPrescriptionLines. A reader that lets the last line of a kind win, as
// OrderCharging::HerbDoseCount does, gets a result that depends on this order.
const QString kReadOrderLines = QStringLiteral(
    "SELECT MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, "
    "FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, YPSFJY, YBLB, "
    "DANJIA_K1, DANJIA_K2 FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN "
    "ORDER BY FENLEI, FENZUDADANHAO, ZUNEIPAIXUHAO, MINGXIJILUSN");

// --- the order sheet ------------------------------------------------------------

// The sheet's rows, from an order or a collected whole order. The four
// sources differ only in these fixed pieces; nothing typed ever enters the
// text, the source's number is bound.
struct SheetStatementPieces {
    const char *table;     // order lines or collected lines
    const char *lineId;    // the stored line id or a new one
    const char *prices;    // the recorded prices or today's list price
    const char *flags;     // the stored flags or today's catalogue's
    const char *condition; // every line, or only those whose item is listed
};

// The markers take the pieces as follows: %1 line id, %2 flags, %3 prices, %4 table, %5 condition.
// That is not the field order of the struct, whose initializers go by position, so a new piece
// needs care in both places. The call of arg with several strings replaces them in one pass, so
// text in a piece is not searched for markers again. The statement has no ORDER BY: the rows may
// come in any sequence.
QString sheetStatement(const SheetStatementPieces &p)
{
    return QStringLiteral(
               "SELECT %1, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, "
               "A.YONGFA, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, "
               "A.ZHENGDANLEIXINGSN, %2, %3, A.YIZHUJILUSN, B.LB_3MDLB, B.YPCFYF1 AS QT_YONGFA1, "
               "B.YPCFYF2 AS QT_YONGFA2 FROM %4 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
               "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN%5")
        .arg(QLatin1String(p.lineId), QLatin1String(p.flags), QLatin1String(p.prices), QLatin1String(p.table),
             QLatin1String(p.condition));
}

// Both tables are read under the alias A and key their lines by YIZHUJILUSN, so the other pieces
// fit either of them.
const char *const kOrderLineTable = "G_YIZHU_A2";
const char *const kCollectedLineTable = "G_GERENDINGZHI_A4_B2";
// An order opened as itself keeps the ids its lines are stored under.
const char *const kStoredLineId = "A.MINGXIJILUSN";
// The id is drawn while reading, so each reading uses up sequence numbers even if the sheet is not
// saved afterwards. It is the sequence NewOrderLineId draws from, which keeps the two kinds of new
// line apart. The alias gives the column the name that the stored id has.
const char *const kNewLineId = "CAST(NEXT VALUE FOR SEQ_KB02 AS INTEGER) AS MINGXIJILUSN";
// The two prices can differ from each other and from today's list price; an order's own sheet has
// to show them as they were recorded.
const char *const kRecordedPrices = "A.DANJIA_K1, A.DANJIA_K2";
// One list price fills both columns: a line recorded at 12.00 and 10.00 whose item now sells at
// 13.00 comes back with 13.00 twice.
const char *const kLatestPrices = "B.DJ_SJ AS DANJIA_K1, B.DJ_SJ AS DANJIA_K2";
const char *const kStoredFlags = "A.YPSFJY, A.YBLB";
// Lines taken over into a new order get the flags the catalogue holds now, even where their prices
// stay the recorded ones.
const char *const kCatalogueFlags = "B.YPSFJY, B.YBLB";
// Without a condition the left join also keeps lines whose item is delisted or gone from the
// catalogue, so an existing order opens with all its lines; the catalogue columns are null for a
// missing item.
const char *const kEveryLine = "";
// A delisted item, or one no longer in the catalogue, is not taken over.
const char *const kListedLines = " AND (NOT B.ISLOCKED)";

// Picks the statement for a source. All four texts are built on the first call and kept in
// function statics, so the returned reference stays valid for the rest of the program.
const QString &sheetStatementFor(TOrderSheetSource source)
{
    // The one source that changes nothing: stored ids, prices and flags, and each line whether its
    // item is still listed or not.
    static const QString own =
        sheetStatement({kOrderLineTable, kStoredLineId, kRecordedPrices, kStoredFlags, kEveryLine});
    // For taking over an earlier order at today's prices. The list condition also removes items
    // missing from the catalogue: their ISLOCKED is null after the left join, and NOT of null does
    // not pass the WHERE.
    static const QString latest =
        sheetStatement({kOrderLineTable, kNewLineId, kLatestPrices, kCatalogueFlags, kListedLines});
    // Differs from the statement above in the prices alone; the flags still come from the
    // catalogue.
    static const QString recorded =
        sheetStatement({kOrderLineTable, kNewLineId, kRecordedPrices, kCatalogueFlags, kListedLines});
    // A collected order is read at today's list price; there is no variant with recorded prices.
    static const QString collected =
        sheetStatement({kCollectedLineTable, kNewLineId, kLatestPrices, kCatalogueFlags, kListedLines});
    // Without a default branch a compiler can warn when a source is added to the enumeration and
    // not handled here. CollectedOrder leaves the switch and is answered by the return below it,
    // which gives the function a result on each path.
    switch (source) {
    case TOrderSheetSource::OwnOrder:
        return own;
    case TOrderSheetSource::EarlierOrderLatestPrice:
        return latest;
    case TOrderSheetSource::EarlierOrderRecordedPrice:
        return recorded;
    case TOrderSheetSource::CollectedOrder:
        break;
    }
    return collected;
}

const QString kReadHeader = QStringLiteral(
    "SELECT ICDBIANMA, YONGYAOYIZHU, YONGYAOLEIXING, LINCHUANGZHENDUAN, YIZHUSHIJIAN, SHOUFEIBIAOZHI "
    "FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// --- the order pickers ------------------------------------------------------------

const QString kProvenPrescriptionPicks = QStringLiteral(
    "SELECT A.LIUSHUISN, A.USERSN, A.GONGXIANG, A.MINGCHENG, A.YONGFA, A.ZIDINGFENLEI, A.BZXX, B.USERNAME "
    "FROM G_GERENDINGZHI_A2_B1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE A.SHIFOUZHONGYAO AND (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");
// The left join keeps a line whose item is no longer in the catalogue, with a null ISLOCKED, so
// the picker can still show it. Reading stops after 200 lines.
const QString kProvenPrescriptionPickLines = QStringLiteral(
    "SELECT A.LIUSHUISN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.CAOYAOPAOZHI, B.ISLOCKED "
    "FROM G_GERENDINGZHI_A2_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN WHERE A.LIUSHUISN = :SQLLIUSHUISN "
    "ORDER BY A.ZUNEIPAIXUHAO ASC FETCH FIRST 200 ROWS ONLY");
// The inner join counts the lines whose item is in the catalogue and locked. A line whose item is
// missing there is not counted: of five lines with one locked and one missing item the answer is
// 1.
const QString kProvenPrescriptionDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_GERENDINGZHI_A2_B2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.LIUSHUISN = :LIUSHUISN");

// The brackets around the OR matter, because the search condition is appended with AND. Without
// them AND would bind to the shared part alone, and the operator's own entries would come back
// whatever text was searched for.
const QString kCollectedOrderPicks = QStringLiteral(
    "SELECT A.YIZHUJILUSN, A.USERSN, A.GONGXIANG, A.MINGCHENG, A.ZIDINGFENLEI, A.BZXX, B.USERNAME "
    "FROM G_GERENDINGZHI_A4_B1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");
// Columns common to the lines of collected orders and of orders; both statements must name their
// line table A.
const QString kPickLineColumns = QStringLiteral(
    "A.YIZHUJILUSN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, "
    "A.LINCHUANGYONGLIANG, A.YONGFA, A.DANJIA_K2, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, "
    "A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN");
// Begins with a blank because it is joined directly to the end of a WHERE condition.
const QString kPickLineOrder = QStringLiteral(" ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO");
// The call of arg binds tighter than the plus, so the columns are filled in first and the sorting
// is appended to the finished text.
const QString kCollectedOrderPickLines =
    QStringLiteral("SELECT %1, B.ISLOCKED FROM G_GERENDINGZHI_A4_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN "
                   "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN")
        .arg(kPickLineColumns)
    + kPickLineOrder;
const QString kCollectedOrderDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_GERENDINGZHI_A4_B2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN");

// An order without a patient record still passes: ISLOCKED is null then, and null IS NOT TRUE
// holds, where a plain NOT would drop the row. The text ends inside its WHERE clause, so
// SearchOrderPicks can append further conditions with AND.
const QString kOrderPicks = QStringLiteral(
    "SELECT A.BINGRENSN, A.YIZHUZHESN, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, A.YIZHUJILUSN, "
    "A.SHOUFEIBIAOZHI, A.SHIFOUDAIBAN, A.YONGYAOLEIXING, B.USERNAME, C.AAC003, C.XB, C.JSM, C.CSRQ, C.LXDZ_TXDZ, "
    "C.CARD_HYK, C.LXDH FROM G_YIZHU_A1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.YIZHUZHESN "
    "LEFT JOIN G_JCXXB C ON C.AAC001 = A.BINGRENSN WHERE (C.ISLOCKED IS NOT TRUE) AND (NOT A.SHIFOUDAIBAN)");
// Does not join the catalogue, so unlike the lines of a collected order these rows do not say
// whether an item is delisted; CountDelistedOrderLines answers that for the order as a whole.
const QString kOrderPickLines =
    QStringLiteral("SELECT %1 FROM G_YIZHU_A2 A WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN").arg(kPickLineColumns)
    + kPickLineOrder;
const QString kOrderDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_YIZHU_A2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN");

// --- what the print frames read ------------------------------------------------------

const QString kPrintOrderHeader = QStringLiteral(
    "SELECT B.AAC001, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, B.PROFESSIONAL, B.CARD_SBK, B.ALLERGYDRUG, "
    "B.PASTILLNESS, B.BM1, B.BM2, A.YIZHUZHESN, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, A.YIZHUJILUSN, "
    "A.YONGYAOLEIXING, C.USERNAME AS YISHENGMINGCHENG, D.DEPTNAME "
    "FROM G_YIZHU_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON A.YIZHUZHESN = C.USERSN LEFT JOIN G_AE02_A1 D ON C.DEPTSN = D.DEPTSN "
    "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN");

// Prices and flags are those stored with the line. The catalogue supplies just BAIFANGWEIZHI, and
// through the left join a line without a catalogue item is still printed.
const QString kPrescriptionLines = QStringLiteral(
    "SELECT A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, "
    "A.YONGFA, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN, "
    "A.YPSFJY, A.YBLB, A.DANJIA_K1, A.DANJIA_K2, B.BAIFANGWEIZHI "
    "FROM G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

// Quantity x price of the lines the patient does not bring himself.
const QString kPrescriptionSubtotals =
    PrintSubtotalsStatement(QStringLiteral("A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2"),
                            QStringLiteral("G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                           "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN AND NOT A.SHIFOUZIBEI"));

// Gives a value for each named marker of kInsertLine; a column added to that statement needs its
// entry here. The order number is the argument and not taken from the line, so lines that were
// read from another order are stored under the order being saved. The prices go through
// DecimalValue, unlike the other numbers.
TBinds lineValues(qint64 yizhujilusn, const _YiZhuMingXiRec &l)
{
    return {{QStringLiteral("YIZHUJILUSN"), yizhujilusn},
            {QStringLiteral("MINGXIJILUSN"), l.MINGXIJILUSN},
            {QStringLiteral("MLSN"), l.MLSN},
            {QStringLiteral("MC"), Bind::Text(l.MC)},
            {QStringLiteral("GG"), Bind::Text(l.GG)},
            {QStringLiteral("DW"), Bind::Text(l.DW)},
            {QStringLiteral("FENLEI"), Bind::Text(l.FENLEI)},
            {QStringLiteral("YONGLIANG"), l.YONGLIANG},
            {QStringLiteral("PINDU"), l.PINDU},
            {QStringLiteral("TIANSHU"), l.TIANSHU},
            {QStringLiteral("LINCHUANGYONGLIANG"), Bind::Text(l.LINCHUANGYONGLIANG)},
            {QStringLiteral("YONGFA"), Bind::Text(l.YONGFA)},
            {QStringLiteral("DANJIA_K1"), DecimalValue(l.DANJIA_K1)},
            {QStringLiteral("DANJIA_K2"), DecimalValue(l.DANJIA_K2)},
            {QStringLiteral("FENZUDADANHAO"), l.FENZUDADANHAO},
            {QStringLiteral("ZUNEIPAIXUHAO"), l.ZUNEIPAIXUHAO},
            {QStringLiteral("SHIFOUZIBEI"), l.SHIFOUZIBEI},
            {QStringLiteral("CAOYAOPAOZHI"), Bind::Text(l.CAOYAOPAOZHI)},
            {QStringLiteral("SHIFOUZHENGDAN"), l.SHIFOUZHENGDAN},
            {QStringLiteral("ZHENGDANLEIXINGSN"), l.ZHENGDANLEIXINGSN},
            {QStringLiteral("YPSFJY"), l.YPSFJY},
            {QStringLiteral("YBLB"), Bind::Text(l.YBLB)}};
}

// Reads the columns of kOrderListColumns, so it fits the two statements built from that list. What
// a list has beyond them its own method reads after this call.
void readOrderListRow(TRowReader &row, TOrderListRow &r)
{
    r.YIZHUJILUSN = row.Int64("YIZHUJILUSN");
    r.BINGRENSN = row.Int64("BINGRENSN");
    r.YIZHUZHESN = NumberOrNone(row, "YIZHUZHESN");
    r.USERNAME = row.Text("USERNAME");
    r.YIZHUSHIJIAN = row.DateTime("YIZHUSHIJIAN");
    r.YONGYAOYIZHU = row.Text("YONGYAOYIZHU");
    r.LINCHUANGZHENDUAN = row.Text("LINCHUANGZHENDUAN");
    r.ICDBIANMA = row.Text("ICDBIANMA");
    r.YONGYAOLEIXING = row.Text("YONGYAOLEIXING");
    r.SHOUFEIBIAOZHI = row.Bool("SHOUFEIBIAOZHI");
    r.SHOUFEIDANJUHAO = NumberOrNone(row, "SHOUFEIDANJUHAO");
    r.SHIFOUDAIBAN = row.Bool("SHIFOUDAIBAN");
}

// The key is the name of the marker in the statement, without its colon, and differs between the
// pickers. The statement must name its count SL.
int delistedCount(TSqlKit &kit, const QString &sql, const QString &key, qint64 value)
{
    QSqlQuery q = kit.OpenQuery(sql, {{key, value}});
    TRowReader row(q);
    return row.Next() ? row.Int("SL") : 0;
}

} // namespace

const QString kOrderRefused_Charged = _ucsvMenZhenYiZhu_BianGengError_YiShouFei;
const QString kOrderRefused_NotFound = QStringLiteral("当前门诊医嘱不存在，可能已被删除!");
// One text for three cases, because the update that marks the order reports only that no row
// matched and not which condition failed.
const QString kOrderRefused_NotPushable = QStringLiteral("该医嘱已推送待办、已收费或已被删除,不能推送待办");
const QString kOrderRefused_BacklogItem = QStringLiteral("医嘱的待办事项未能推送,医嘱没有推送待办");

// The data module is kept beside the kit because the backlog items are pushed and revoked through
// it. The facade makes a new object for each call, so nothing may be kept here from one call to
// the next.
OrderData::OrderData(TMyDataModule &dm) : m_dm(dm), m_kit(SqlKit(dm)) {}

// Stores an order under a number the caller has already drawn: when a header with that number
// exists it is overwritten and its lines are replaced, otherwise the header is inserted. Header,
// lines and the patient's last visit are written in one transaction. A refusal or a database error
// does not reach the caller as an exception; the result is then false, and the reason is found in
// TSqlKit::LastFailure.
bool OrderData::MenZhenYiZhu_ZengJiaHuoFuGai(qint64 yizhujilusn, qint64 yizhuzhesn, qint64 bingrensn,
                                             const QDateTime &yizhushijian, const QString &yongyaoyizhu,
                                             const QString &linchuangzhenduan, const QString &icdbianma,
                                             const QString &yongyaoleixing, bool SHIFOUDAIBAN,
                                             const QVector<_YiZhuMingXiRec> &shujubiao)
{
    const TOperation operation{"MenZhenYiZhu_ZengJiaHuoFuGai", {{"YIZHUJILUSN", yizhujilusn}, {"BINGRENSN", bingrensn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), yizhujilusn}};
        // Looked up inside the transaction, so the choice between overwriting and inserting
        // belongs to the same unit of work as the writes that follow from it.
        bool stored = false;
        qint64 patient = bingrensn;
        {
            // The enclosing block ends this query before the first write of the transaction.
            QSqlQuery q = tx.Query(kReadOrderPatient, key);
            TRowReader row(q);
            stored = row.Next();
            // The order keeps its own patient; that is the one whose visit it is.
            if (stored)
                patient = row.Int64("BINGRENSN");
        }
        if (stored) {
            // Charged meanwhile: nothing of this save is stored.
            if (tx.Execute(kOverwriteUnchargedHeader,
                           {{QStringLiteral("YIZHUZHESN"), yizhuzhesn},
                            {QStringLiteral("YIZHUSHIJIAN"), RequiredDateTime(yizhushijian)},
                            {QStringLiteral("YONGYAOYIZHU"), QVariant(WithoutTrailingBlanks(yongyaoyizhu))},
                            {QStringLiteral("LINCHUANGZHENDUAN"), Bind::Text(linchuangzhenduan)},
                            {QStringLiteral("YONGYAOLEIXING"), PlainText(yongyaoleixing)},
                            {QStringLiteral("SHIFOUDAIBAN"), SHIFOUDAIBAN},
                            {QStringLiteral("ICDBIANMA"), Bind::Text(icdbianma)},
                            {QStringLiteral("YIZHUJILUSN"), yizhujilusn}})
                != 1)
                throw ERefusal(kOrderRefused_Charged);
            // All old lines go, so a line missing from the new list is thereby deleted, and an
            // empty list leaves a header without lines. The deletion has to come before the
            // inserts, since lines that stay in the order may return under the same ids.
            tx.Execute(kDeleteLines, key);
        } else {
            // The guard demands exactly one stored row, so lines are not written for a header that
            // was not inserted.
            tx.Execute(kInsertHeader,
                       {{QStringLiteral("BINGRENSN"), bingrensn},
                        {QStringLiteral("YIZHUZHESN"), yizhuzhesn},
                        {QStringLiteral("YIZHUSHIJIAN"), RequiredDateTime(yizhushijian)},
                        {QStringLiteral("YONGYAOYIZHU"), Bind::Text(yongyaoyizhu)},
                        {QStringLiteral("LINCHUANGZHENDUAN"), Bind::Text(linchuangzhenduan)},
                        {QStringLiteral("YIZHUJILUSN"), yizhujilusn},
                        {QStringLiteral("YONGYAOLEIXING"), Bind::Text(yongyaoleixing)},
                        {QStringLiteral("SHIFOUDAIBAN"), SHIFOUDAIBAN},
                        {QStringLiteral("ICDBIANMA"), Bind::Text(icdbianma)}},
                       TRowGuard::ExactlyOne);
        }
        // Runs for a new and an overwritten order alike. The line ids must already be set in the
        // records, because the statement draws none.
        for (const _YiZhuMingXiRec &line : shujubiao)
            tx.Execute(kInsertLine, lineValues(yizhujilusn, line));
        // For an overwritten order this is the stored patient, not the one passed in: if the order
        // belongs to patient 7 and the call names 9, the header stays with 7 and the visit of 7 is
        // stamped.
        StampLastVisit(tx, patient);
    });
}

// Copies header and lines to the history tables, deletes them and revokes the order's open backlog
// items, in one transaction. The copies must come before the deletions, because they select from
// the live rows. Unlike the other write methods this one does not return false: a failure is
// raised as EPardexaError with the text for the user, so callers need a handler and not a check of
// the result.
bool OrderData::MenZhenYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &shanchubeizhuxinxi)
{
    // The order list shows the failure's own text: the refusal's, or the
    // failed statement's error. An inner failure (the backlog item's) stays
    // the reason in LastFailure; the list shows what could not be done.
    QString shown;
    const bool done = m_kit.RunWriteOperation({"MenZhenYiZhu_ShanChu", {{"YIZHUJILUSN", yizhujilusn}}}, [&](WriteTransaction &tx) {
        // The exception ends inside RunWriteOperation, which reports just false. The text is
        // therefore also kept in the outer variable, from where it is raised again below.
        const auto refuse = [&](const QString &text) {
            shown = text;
            return ERefusal(text);
        };
        // Checked before the first statement, because the history row takes the operator's number.
        if (!usd)
            throw refuse(kClinicalRefused_NoOperator);
        // Puts the failed statement and the database's message into one text. It leaves the outer
        // text empty, so for such an error the final message is taken from LastFailure.
        const auto run = [&](const QString &sql, const TBinds &binds) {
            try {
                return tx.Execute(sql, binds);
            } catch (const EPardexaError &e) {
                throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException, {sql, e.message()}));
            }
        };
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), yizhujilusn}};
        // The row count is not looked at here. Zero rows mean a charged or missing order, and the
        // header deletion below tells these two apart.
        run(kHeaderToHistory, {{QStringLiteral("CHEXIAOZHESN"), usd->UserSN},
                               {QStringLiteral("CHEXIAOBEIZHUXINXI"), Bind::Text(shanchubeizhuxinxi)},
                               {QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
        run(kLinesToHistory, key);
        // A charged order is the refusal the user must read; an order that
        // is not there (any more) says so, it was never charged.
        if (run(kDeleteUnchargedHeader, key) != 1)
            throw refuse(CountRows(tx, kCountOrder, key) > 0 ? _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu
                                                             : kOrderRefused_NotFound);
        // Reached only when the header deletion matched its one row, so the lines belong to an
        // order known to be uncharged.
        run(kDeleteLines, key);
        // Works in the same transaction as the deletion: if the items cannot be revoked, the
        // refusal also takes back the deletions and the history copies.
        if (!RevokeOpenBacklogItems(m_dm, tx, {_dbFieldValue_DaiBanLeiXing_MenZhenYiZhu}, yizhujilusn, usd))
            throw refuse(_ucsvMenZhenYiZhu_ShanChu_DaiBanCuoWu);
    });
    // A refusal's own text comes first. With an inner failure LastFailure holds the inner reason,
    // so reading it alone would show the user the cause and not what could not be done.
    if (!done)
        throw EPardexaError(shown.isEmpty() ? TSqlKit::LastFailure().Reason : shown);
    // True is the one value returned; each failure has left by the exception above.
    return true;
}

// Starts a new order from an old one, whatever the old one's charge state, under a number the
// caller has drawn. Lines whose item is locked or missing from the catalogue are left out, so the
// copy can have fewer lines than its source. With shifouyuanjia true the recorded prices are kept,
// otherwise the present list price is used.
bool OrderData::MenZhenYiZhu_KeLong(TmyUserSecurityData *usd, qint64 old_yizhujilusn, qint64 new_yizhujilusn,
                                    bool shifouyuanjia)
{
    const TOperation operation{"MenZhenYiZhu_KeLong",
                               {{"OLD_YIZHUJILUSN", old_yizhujilusn}, {"NEW_YIZHUJILUSN", new_yizhujilusn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // The operator becomes the ordering doctor of the copy, so there is no order to write
        // without one.
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // The lines are collected in memory first, so the reading is finished before the header
        // and the lines are written.
        QVector<TBinds> lines;
        {
            QSqlQuery q = tx.Query(kReadListedLines, {{QStringLiteral("YIZHUJILUSN"), old_yizhujilusn}});
            TRowReader row(q);
            while (row.Next()) {
                // At current prices the selling price is both the list price
                // and the price charged, self-provided lines included.
                const auto price = [&](const char *column) {
                    // A missing price is passed on as null and does not turn into a price of zero.
                    return row.IsNull(column) ? row.Value(column) : DecimalValue(row.Money(column));
                };
                // With recorded prices 8.00 and 7.50 and a list price of 9.00, true gives 8.00 and
                // 7.50, and false gives 9.00 for both.
                const QVariant k1 = price(shifouyuanjia ? "DANJIA_K1" : "DJ_SJ");
                const QVariant k2 = price(shifouyuanjia ? "DANJIA_K2" : "DJ_SJ");
                // Line id and place within the group are absent on purpose: kInsertClonedLine
                // draws them, and it has no markers for them.
                lines.append({{QStringLiteral("YIZHUJILUSN"), new_yizhujilusn},
                              {QStringLiteral("MLSN"), row.Value("MLSN")},
                              {QStringLiteral("MC"), row.Value("MC")},
                              {QStringLiteral("GG"), row.Value("GG")},
                              {QStringLiteral("DW"), row.Value("DW")},
                              {QStringLiteral("FENLEI"), row.Value("FENLEI")},
                              {QStringLiteral("YONGLIANG"), row.Value("YONGLIANG")},
                              {QStringLiteral("PINDU"), row.Value("PINDU")},
                              {QStringLiteral("TIANSHU"), row.Value("TIANSHU")},
                              {QStringLiteral("LINCHUANGYONGLIANG"), row.Value("LINCHUANGYONGLIANG")},
                              {QStringLiteral("YONGFA"), row.Value("YONGFA")},
                              {QStringLiteral("DANJIA_K1"), k1},
                              {QStringLiteral("DANJIA_K2"), k2},
                              {QStringLiteral("FENZUDADANHAO"), row.Value("FENZUDADANHAO")},
                              {QStringLiteral("SHIFOUZIBEI"), row.Value("SHIFOUZIBEI")},
                              {QStringLiteral("CAOYAOPAOZHI"), row.Value("CAOYAOPAOZHI")},
                              {QStringLiteral("SHIFOUZHENGDAN"), row.Value("SHIFOUZHENGDAN")},
                              {QStringLiteral("ZHENGDANLEIXINGSN"), row.Value("ZHENGDANLEIXINGSN")},
                              {QStringLiteral("YPSFJY"), row.Value("YPSFJY")},
                              {QStringLiteral("YBLB"), row.Value("YBLB")}});
            }
        }
        // The header first: an old order that does not exist leaves nothing.
        if (tx.Execute(kCloneHeader, {{QStringLiteral("YIZHUZHESN"), usd->UserSN},
                                      {QStringLiteral("NEW_YIZHUJILUSN"), new_yizhujilusn},
                                      {QStringLiteral("OLD_YIZHUJILUSN"), old_yizhujilusn}})
            != 1)
            throw ERefusal(kOrderRefused_NotFound);
        // The inserts must follow the order in which the lines were read, since the sequence
        // numbers drawn here fix the places within the groups. When no item is listed any more,
        // the copy is stored as a header without lines and still counts as done.
        for (const TBinds &line : lines)
            tx.Execute(kInsertClonedLine, line);
        // The call does not name the patient. He is read from the new header, where kCloneHeader
        // has just copied him from the old order, so the stamp goes to the patient the copy
        // belongs to.
        QSqlQuery q = tx.Query(kReadOrderPatient, {{QStringLiteral("YIZHUJILUSN"), new_yizhujilusn}});
        TRowReader patient(q);
        const qint64 bingrensn = patient.Next() ? patient.Int64("BINGRENSN") : -1;
        StampLastVisit(tx, bingrensn);
    });
}

// Replaces the request summary of a stored order and touches nothing else but its modification
// time. Blanks at the end are cut off, while leading ones stay.
bool OrderData::MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(qint64 yizhujilusn, const QString &bingshizhaiyao)
{
    const TOperation operation{"MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao", {{"YIZHUJILUSN", yizhujilusn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // Any count other than 1 means that the number is unknown. A summary can therefore be
        // stored only after the order itself has been saved.
        if (tx.Execute(kSetRequestSummary,
                       {{QStringLiteral("BINGSHIZHAIYAO"), QVariant(WithoutTrailingBlanks(bingshizhaiyao))},
                        {QStringLiteral("YIZHUJILUSN"), yizhujilusn}})
            != 1)
            throw ERefusal(kOrderRefused_NotFound);
    });
}

// Marks the order as pending and creates its backlog item for the operator, who is both of the
// users handed to DaiBan_TuiSong. The mark comes first and works as the lock: its condition lets
// one push through, and a second one finds no row to mark. The caller gets three answers, Pushed,
// NotPushable and Failed, and no exception for a refusal.
TOrderPush OrderData::PushOrderToBacklog(TmyUserSecurityData *usd, qint64 yizhujilusn)
{
    // Failed is the answer unless the marking itself goes wrong. A missing operator or a backlog
    // item that was not created therefore comes back as Failed, not as NotPushable.
    TOrderPush refused = TOrderPush::Failed;
    const bool pushed = m_kit.RunWriteOperation({"PushOrderToBacklog", {{"YIZHUJILUSN", yizhujilusn}}}, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // Pushed or charged meanwhile (also while another workstation holds
        // the order in a push of its own): nothing to push.
        int marked = 0;
        // A database error while marking is answered like an order that cannot be pushed, as with
        // a row held by another transaction. The database's message is added on a second line, so
        // the reason keeps the difference.
        try {
            marked = tx.Execute(kMarkOrderPushed, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
        } catch (const EPardexaError &e) {
            refused = TOrderPush::NotPushable;
            throw ERefusal(kOrderRefused_NotPushable + QLatin1Char('\n') + e.message());
        }
        // No row matched: the order is already pushed, charged or no longer there.
        if (marked != 1) {
            refused = TOrderPush::NotPushable;
            throw ERefusal(kOrderRefused_NotPushable);
        }
        // A pending mark without its backlog item would hold the order with
        // nothing to release it.
        if (!m_dm.DaiBan_TuiSong(yizhujilusn, usd->UserSN, usd->UserSN, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu,
                                 _ucsvYiZhuShuXie_DaiBan, QString()))
            throw ERefusal(kOrderRefused_BacklogItem);
    });
    return pushed ? TOrderPush::Pushed : refused;
}

// The number is used up as soon as it is drawn. An order that is not saved afterwards leaves a
// gap, so the numbers must not be taken for a count of orders.
qint64 OrderData::NewOrderNumber()
{
    return m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
}

// Shares its sequence with the cloned lines and the sheet's new lines, so ids from all three ways
// can stand in one table.
qint64 OrderData::NewOrderLineId()
{
    return m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}

// The patient's orders with the newest first, pushed and charged ones included; a patient without
// orders gives an empty list.
QVector<TOrderListRow> OrderData::ReadPatientOrders(qint64 bingrensn)
{
    QVector<TOrderListRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kReadPatientOrders, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    while (row.Next()) {
        TOrderListRow r;
        readOrderListRow(row, r);
        // Only this list joins the charge document, so the shared row reader leaves the stock-out
        // mode to it.
        r.YAOPINCAILIAOCHUKU = row.Text("YAOPINCAILIAOCHUKU");
        rows.append(r);
    }
    return rows;
}

// An unknown order and an order without lines both give an empty list; a caller that must tell
// them apart has to read the header.
QVector<_YiZhuMingXiRec> OrderData::ReadOrderLines(qint64 yizhujilusn)
{
    QVector<_YiZhuMingXiRec> lines;
    QSqlQuery q = m_kit.OpenQuery(kReadOrderLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    while (row.Next())
        lines.append(OrderLineFromRow(row));
    return lines;
}

// What the id means depends on the source: for CollectedOrder it is the number of a collected
// order, otherwise that of an order. A wrong pairing raises nothing and reads the lines of
// whatever carries that number in the other table.
QVector<TOrderSheetRow> OrderData::ReadOrderSheetRows(TOrderSheetSource source, qint64 id)
{
    QVector<TOrderSheetRow> rows;
    QSqlQuery q = m_kit.OpenQuery(sheetStatementFor(source), {{QStringLiteral("SQLYIZHUJILUSN"), id}});
    TRowReader row(q);
    while (row.Next()) {
        TOrderSheetRow r;
        // Assigns the common line part of the row alone; the fields the sheet has beyond it are
        // filled one by one below.
        static_cast<_YiZhuMingXiRec &>(r) = OrderLineFromRow(row);
        // This is the number of the source. For lines taken over it is not the order they will be
        // saved under, which the save gets as its own argument.
        r.YIZHUJILUSN = NumberOrNone(row, "YIZHUJILUSN");
        r.LB_3MDLB = row.Text("LB_3MDLB");
        r.QT_YONGFA1 = row.Text("QT_YONGFA1");
        r.QT_YONGFA2 = row.Text("QT_YONGFA2");
        rows.append(r);
    }
    return rows;
}

// Nothing for an unknown order, so the caller can tell it from a stored order whose texts are
// empty.
std::optional<TOrderSheetHeader> OrderData::ReadOrderSheetHeader(qint64 yizhujilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kReadHeader, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TOrderSheetHeader h;
    h.ICDBIANMA = row.Text("ICDBIANMA");
    h.YONGYAOYIZHU = row.Text("YONGYAOYIZHU");
    h.YONGYAOLEIXING = row.Text("YONGYAOLEIXING");
    h.LINCHUANGZHENDUAN = row.Text("LINCHUANGZHENDUAN");
    h.YIZHUSHIJIAN = row.DateTime("YIZHUSHIJIAN");
    h.SHOUFEIBIAOZHI = row.Bool("SHOUFEIBIAOZHI");
    return h;
}

// ---------------------------------------------------------------------------
// The order pickers

TQueryRows OrderData::SearchProvenPrescriptionPicks(int usersn, const QString &text)
{
    // Limits the result to the operator's own entries and those shared by others; the marker
    // stands in the fixed part of the statement.
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    // The condition is built in a statement of its own because it is also handed the binds and may
    // add to them. Inside the OpenQuery call below, the order in which the two arguments are
    // evaluated would not be fixed.
    const QString condition = SearchCondition(
        QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.JSM)", true}, {"UPPER(A.ZIDINGFENLEI)", true}}, text,
        kPickerSearchTextMax, binds);
    // The limit applies after sorting by name, so with more than 200 matches the later names are
    // missing until the text is narrowed.
    QSqlQuery q = m_kit.OpenQuery(kProvenPrescriptionPicks + condition
                                      + QStringLiteral(" ORDER BY A.MINGCHENG ASC FETCH FIRST 200 ROWS ONLY "),
                                  binds);
    return ReadQueryRows(q);
}

TQueryRows OrderData::ReadProvenPrescriptionPickLines(qint64 liushuisn)
{
    QSqlQuery q = m_kit.OpenQuery(kProvenPrescriptionPickLines, {{QStringLiteral("SQLLIUSHUISN"), liushuisn}});
    return ReadQueryRows(q);
}

int OrderData::CountDelistedProvenPrescriptionLines(qint64 liushuisn)
{
    // The key must be LIUSHUISN here, as the prescriptions are not numbered like the two kinds of
    // orders.
    return delistedCount(m_kit, kProvenPrescriptionDelisted, QStringLiteral("LIUSHUISN"), liushuisn);
}

// Works like the search for proven prescriptions, with own and shared entries by name and at most
// 200 of them, but on the collected orders and without a condition on their kind.
TQueryRows OrderData::SearchCollectedOrderPicks(int usersn, const QString &text)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = SearchCondition(
        QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.JSM)", true}, {"UPPER(A.ZIDINGFENLEI)", true}}, text,
        kPickerSearchTextMax, binds);
    QSqlQuery q = m_kit.OpenQuery(kCollectedOrderPicks + condition
                                      + QStringLiteral(" ORDER BY A.MINGCHENG ASC FETCH FIRST 200 ROWS ONLY "),
                                  binds);
    return ReadQueryRows(q);
}

TQueryRows OrderData::ReadCollectedOrderPickLines(qint64 yizhujilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kCollectedOrderPickLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

// Tells the caller how many lines would be missing because of locked items when the collected
// order is taken over, since the sheet statement drops those lines without a message.
int OrderData::CountDelistedCollectedOrderLines(qint64 yizhujilusn)
{
    return delistedCount(m_kit, kCollectedOrderDelisted, QStringLiteral("YIZHUJILUSN"), yizhujilusn);
}

// Finds unpushed orders, newest first and at most 200. A patient number of 0 or less means orders
// of all patients, and the text is compared with the patient's columns, not with those of the
// order.
TQueryRows OrderData::SearchOrderPicks(qint64 bingrensn, bool unchargedOnly, const QString &text)
{
    QString sql = kOrderPicks;
    TBinds binds;
    if (bingrensn > 0) {
        // Condition and value are added together, so the statement has no marker without a value
        // and no value without a marker.
        sql += QStringLiteral(" AND A.BINGRENSN = :BINGRENSN ");
        binds.append({QStringLiteral("BINGRENSN"), bingrensn});
    }
    if (unchargedOnly)
        sql += QStringLiteral(" AND (NOT A.SHOUFEIBIAOZHI) ");
    sql += SearchCondition(QStringLiteral("AND"), {{"C.AAC003", false}, {"UPPER(C.JSM)", true}}, text,
                           kPickerSearchTextMax, binds);
    // Sorting and limit come last, after each optional condition, because nothing can be added to
    // the WHERE clause behind them.
    QSqlQuery q =
        m_kit.OpenQuery(sql + QStringLiteral(" ORDER BY A.YIZHUSHIJIAN DESC FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

TQueryRows OrderData::ReadOrderPickLines(qint64 yizhujilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kOrderPickLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

int OrderData::CountDelistedOrderLines(qint64 yizhujilusn)
{
    // Counts locked items in the stored lines of the order, the lines that are dropped when the
    // order is cloned or taken over into a sheet.
    return delistedCount(m_kit, kOrderDelisted, QStringLiteral("YIZHUJILUSN"), yizhujilusn);
}

// ---------------------------------------------------------------------------
// What the print frames read

std::optional<TPrintOrderHeader> OrderData::ReadPrintOrderHeader(qint64 yizhujilusn)
{
    // The patient is joined with an inner join, so an order whose patient record is missing gives
    // nothing, just like an unknown order. Doctor and department are left joins: without them the
    // header is still returned, with their names null in the row.
    QSqlQuery q = m_kit.OpenQuery(kPrintOrderHeader, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TPrintOrderHeader h;
    h.AAC001 = row.Int64("AAC001");
    h.AAC003 = row.Text("AAC003");
    h.XB = row.Text("XB");
    h.CSRQ = row.DateTime("CSRQ");
    h.LXDZ_TXDZ = row.Text("LXDZ_TXDZ");
    h.LXDH = row.Text("LXDH");
    h.PROFESSIONAL = row.Text("PROFESSIONAL");
    h.CARD_SBK = row.Text("CARD_SBK");
    h.ALLERGYDRUG = row.Text("ALLERGYDRUG");
    h.PASTILLNESS = row.Text("PASTILLNESS");
    h.BM1 = row.Text("BM1");
    h.BM2 = row.Text("BM2");
    h.YIZHUZHESN = row.Int64("YIZHUZHESN");
    h.YIZHUSHIJIAN = row.DateTime("YIZHUSHIJIAN");
    h.YONGYAOYIZHU = row.Text("YONGYAOYIZHU");
    h.LINCHUANGZHENDUAN = row.Text("LINCHUANGZHENDUAN");
    h.YIZHUJILUSN = row.Int64("YIZHUJILUSN");
    h.YONGYAOLEIXING = row.Text("YONGYAOLEIXING");
    h.YISHENGMINGCHENG = row.Text("YISHENGMINGCHENG");
    h.DEPTNAME = row.Text("DEPTNAME");
    return h;
}

// The stored lines in print order, self-provided ones included. The subtotals leave those out, so
// the printed lines can add up to more than the subtotals show.
QVector<TPrescriptionLine> OrderData::ReadPrescriptionLines(qint64 yizhujilusn)
{
    QVector<TPrescriptionLine> lines;
    QSqlQuery q = m_kit.OpenQuery(kPrescriptionLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    while (row.Next()) {
        TPrescriptionLine l;
        static_cast<_YiZhuMingXiRec &>(l) = OrderLineFromRow(row);
        l.BAIFANGWEIZHI = row.Text("BAIFANGWEIZHI");
        lines.append(l);
    }
    return lines;
}

TPrintSubtotals OrderData::ReadPrescriptionSubtotals(qint64 yizhujilusn)
{
    // A line of 2 per dose, 3 times a day for 5 days at a DANJIA_K2 of 1.50 adds 2 x 3 x 5 x 1.50
    // = 45.00. The other price, DANJIA_K1, plays no part.
    return ReadPrintSubtotals(m_kit, kPrescriptionSubtotals, QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn);
}

// The patient's orders for printing, newest first, without the pushed ones, so the list can be
// shorter than that of ReadPatientOrders.
QVector<TPrintableOrderRow> OrderData::ReadPrintableOrders(qint64 bingrensn)
{
    QVector<TPrintableOrderRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kPrintableOrders, {{QStringLiteral("SQLBINGRENSN"), bingrensn}});
    TRowReader row(q);
    while (row.Next()) {
        TPrintableOrderRow r;
        // Leaves the stock-out mode of the row unset, because this statement does not join the
        // charge document.
        readOrderListRow(row, r);
        r.JC_SHENQINGDAN_BINGSHIZHAIYAO = row.Text("JC_SHENQINGDAN_BINGSHIZHAIYAO");
        rows.append(r);
    }
    return rows;
}

// ---------------------------------------------------------------------------
// The facade's order operations

bool TMyDataModule::MenZhenYiZhu_ZengJiaHuoFuGai(TmyUserSecurityData *, qint64 yizhujilusn, qint64 yizhuzhesn,
                                                 qint64 bingrensn, const QDateTime &yizhushijian,
                                                 const QString &yongyaoyizhu, const QString &linchuangzhenduan,
                                                 const QString &icdbianma, const QString &yongyaoleixing,
                                                 bool SHIFOUDAIBAN, const QVector<_YiZhuMingXiRec> &shujubiao)
{
    // The operator's record is not used: who ordered is given by yizhuzhesn alone.
    return OrderData(*this).MenZhenYiZhu_ZengJiaHuoFuGai(yizhujilusn, yizhuzhesn, bingrensn, yizhushijian, yongyaoyizhu,
                                                         linchuangzhenduan, icdbianma, yongyaoleixing, SHIFOUDAIBAN,
                                                         shujubiao);
}

bool TMyDataModule::MenZhenYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &shanchubeizhuxinxi)
{
    // A failure leaves here as an exception too, as the facade does not turn it into false.
    return OrderData(*this).MenZhenYiZhu_ShanChu(usd, yizhujilusn, shanchubeizhuxinxi);
}

bool TMyDataModule::MenZhenYiZhu_KeLong(TmyUserSecurityData *usd, qint64 old_yizhujilusn, qint64 new_yizhujilusn,
                                        qint64, bool shifouyuanjia)
{
    // The fourth argument is ignored; the patient of the copy is the one stored with the old
    // order.
    return OrderData(*this).MenZhenYiZhu_KeLong(usd, old_yizhujilusn, new_yizhujilusn, shifouyuanjia);
}

bool TMyDataModule::MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(TmyUserSecurityData *, qint64 yizhujilusn,
                                                                     const QString &bingshizhaiyao)
{
    // The operator is not used, so the change of the summary does not record who made it.
    return OrderData(*this).MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(yizhujilusn, bingshizhaiyao);
}

TOrderPush TMyDataModule::PushOrderToBacklog(TmyUserSecurityData *usd, qint64 yizhujilusn)
{
    return OrderData(*this).PushOrderToBacklog(usd, yizhujilusn);
}

qint64 TMyDataModule::NewOrderNumber()
{
    // Needed before the first save of an order, since the save takes the number as given and
    // inserts or overwrites by it.
    return OrderData(*this).NewOrderNumber();
}

qint64 TMyDataModule::NewOrderLineId()
{
    return OrderData(*this).NewOrderLineId();
}

QVector<TOrderListRow> TMyDataModule::ReadPatientOrders(qint64 bingrensn)
{
    return OrderData(*this).ReadPatientOrders(bingrensn);
}

QVector<_YiZhuMingXiRec> TMyDataModule::ReadOrderLines(qint64 yizhujilusn)
{
    return OrderData(*this).ReadOrderLines(yizhujilusn);
}

QVector<TOrderSheetRow> TMyDataModule::ReadOrderSheetRows(TOrderSheetSource source, qint64 id)
{
    // For the sources that draw new line ids this is not a pure read: a repeated call returns the
    // same lines under other ids.
    return OrderData(*this).ReadOrderSheetRows(source, id);
}

std::optional<TOrderSheetHeader> TMyDataModule::ReadOrderSheetHeader(qint64 yizhujilusn)
{
    return OrderData(*this).ReadOrderSheetHeader(yizhujilusn);
}

TQueryRows TMyDataModule::SearchProvenPrescriptionPicks(int usersn, const QString &text)
{
    return OrderData(*this).SearchProvenPrescriptionPicks(usersn, text);
}

TQueryRows TMyDataModule::ReadProvenPrescriptionPickLines(qint64 liushuisn)
{
    return OrderData(*this).ReadProvenPrescriptionPickLines(liushuisn);
}

int TMyDataModule::CountDelistedProvenPrescriptionLines(qint64 liushuisn)
{
    return OrderData(*this).CountDelistedProvenPrescriptionLines(liushuisn);
}

TQueryRows TMyDataModule::SearchCollectedOrderPicks(int usersn, const QString &text)
{
    return OrderData(*this).SearchCollectedOrderPicks(usersn, text);
}

TQueryRows TMyDataModule::ReadCollectedOrderPickLines(qint64 yizhujilusn)
{
    return OrderData(*this).ReadCollectedOrderPickLines(yizhujilusn);
}

int TMyDataModule::CountDelistedCollectedOrderLines(qint64 yizhujilusn)
{
    return OrderData(*this).CountDelistedCollectedOrderLines(yizhujilusn);
}

TQueryRows TMyDataModule::SearchOrderPicks(qint64 bingrensn, bool unchargedOnly, const QString &text)
{
    return OrderData(*this).SearchOrderPicks(bingrensn, unchargedOnly, text);
}

TQueryRows TMyDataModule::ReadOrderPickLines(qint64 yizhujilusn)
{
    return OrderData(*this).ReadOrderPickLines(yizhujilusn);
}

int TMyDataModule::CountDelistedOrderLines(qint64 yizhujilusn)
{
    return OrderData(*this).CountDelistedOrderLines(yizhujilusn);
}

std::optional<TPrintOrderHeader> TMyDataModule::ReadPrintOrderHeader(qint64 yizhujilusn)
{
    return OrderData(*this).ReadPrintOrderHeader(yizhujilusn);
}

QVector<TPrescriptionLine> TMyDataModule::ReadPrescriptionLines(qint64 yizhujilusn)
{
    return OrderData(*this).ReadPrescriptionLines(yizhujilusn);
}

TPrintSubtotals TMyDataModule::ReadPrescriptionSubtotals(qint64 yizhujilusn)
{
    return OrderData(*this).ReadPrescriptionSubtotals(yizhujilusn);
}

QVector<TPrintableOrderRow> TMyDataModule::ReadPrintableOrders(qint64 bingrensn)
{
    return OrderData(*this).ReadPrintableOrders(bingrensn);
}
