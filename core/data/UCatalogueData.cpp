// The catalogue: sub-categories, items of the three catalogues, barcodes,
// insurance codes, special prices, and the catalogue and supplier lists the
// pickers and the order sheet's search read.
#include "UCatalogueData.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPickerSearch.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

const QString kInsertSubCategory = QStringLiteral(
    "INSERT INTO G_3MLB (LBSN, LBMC, R_GUID, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
    "VALUES (:LBSN, :LBMC, FUN_GENUUID_D(), LOCALTIMESTAMP, :SHIFOUXITONGGUANLI)");
// R_GUID is left alone, so a renamed sub-category keeps the identifier it got when it was
// inserted.
const QString kUpdateSubCategory = QStringLiteral(
    "UPDATE G_3MLB SET R_LASTMODIFYTIME = LOCALTIMESTAMP, LBMC = :LBMC, SHIFOUXITONGGUANLI = :SHIFOUXITONGGUANLI "
    "WHERE LBSN = :LBSN");

// Serves two purposes: choosing between insert and update when an item is saved, and confirming
// that an item exists before a barcode or special price is attached to it.
const QString kCountItem = QStringLiteral("SELECT COUNT(*) FROM G_3MMX WHERE MLSN = :MLSN");
// A new item starts without stock; only the stock operations change KCSL.
const QString kInsertItem = QStringLiteral(
    "INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, YBJKBM, JSM, SCDWDZ, PZWH, YPCFYF1, "
    "YPCFYF2, YPSLBJ, BZXX, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL, JX, "
    "BAIFANGWEIZHI, MRYL) VALUES (:MLSN, :LB_3MDLB, :LBSN, :MC, :DW, :GG, :DJ_JJ, :DJ_SJ, :YBLB, :YBJKBM, :JSM, "
    ":SCDWDZ, :PZWH, :YPCFYF1, :YPCFYF2, :YPSLBJ, :BZXX, FUN_GENUUID_D(), :ISLOCKED, :YPSFCFY, :YPSFJY, "
    "LOCALTIMESTAMP, :SHIFOUXITONGGUANLI, 0, :JX, :BAIFANGWEIZHI, :MRYL)");
// KCSL is missing from this list on purpose of the rule above: an edit of the item must not
// overwrite stock counted elsewhere. YBJKBM is included, so saving an item also replaces the code
// that an insurance registration copied here.
const QString kUpdateItem = QStringLiteral(
    "UPDATE G_3MMX SET LB_3MDLB = :LB_3MDLB, LBSN = :LBSN, MC = :MC, DW = :DW, GG = :GG, YBLB = :YBLB, "
    "YBJKBM = :YBJKBM, JSM = :JSM, DJ_JJ = :DJ_JJ, DJ_SJ = :DJ_SJ, SCDWDZ = :SCDWDZ, PZWH = :PZWH, "
    "YPCFYF1 = :YPCFYF1, YPCFYF2 = :YPCFYF2, YPSLBJ = :YPSLBJ, BZXX = :BZXX, ISLOCKED = :ISLOCKED, "
    "YPSFCFY = :YPSFCFY, YPSFJY = :YPSFJY, R_LASTMODIFYTIME = LOCALTIMESTAMP, "
    "SHIFOUXITONGGUANLI = :SHIFOUXITONGGUANLI, JX = :JX, BAIFANGWEIZHI = :BAIFANGWEIZHI, MRYL = :MRYL "
    "WHERE MLSN = :MLSN");

// Counted in characters after trimming. The refusal text kCatalogueRefused_BarcodeLength names the
// same limit in words, so the two have to change together.
constexpr int kBarcodeLength = 100; // G_3MMX_A2.TIAOXINGMA
const QString kCountBarcode = QStringLiteral("SELECT COUNT(*) FROM G_3MMX_A2 WHERE MLSN = :MLSN");
const QString kInsertBarcode = QStringLiteral(
    "INSERT INTO G_3MMX_A2 (MLSN, TIAOXINGMA, SHULIANG, R_LASTMODIFYTIME) "
    "VALUES (:MLSN, :TIAOXINGMA, :SHULIANG, LOCALTIMESTAMP)");
// The row is found by item and not by code, so giving an item a new barcode replaces its old one.
const QString kUpdateBarcode = QStringLiteral(
    "UPDATE G_3MMX_A2 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, TIAOXINGMA = :TIAOXINGMA, SHULIANG = :SHULIANG "
    "WHERE MLSN = :MLSN");
const QString kDeleteBarcode = QStringLiteral("DELETE FROM G_3MMX_A2 WHERE MLSN = :MLSN");

// Copies the current codes with their original operator, note and registration time, and adds who
// voided them and when. Each history row takes a fresh number from SEQ_KB02, so one item can be
// archived many times.
const QString kArchiveInsuranceCodes = QStringLiteral(
    "INSERT INTO G_3MMX_A3B2 (MINGXIJILUSN, MLSN, R_LASTMODIFYTIME, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, "
    "JIWEI_FUMA, CAOZUOYUANSN, BEIZHUXINXI, DUIMASHIJIAN, ZUOFEISHIJIAN, ZUOFEIZHESN) "
    "SELECT NEXT VALUE FOR SEQ_KB02, MLSN, LOCALTIMESTAMP, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, JIWEI_FUMA, "
    "CAOZUOYUANSN, BEIZHUXINXI, DUIMASHIJIAN, LOCALTIMESTAMP, :ZUOFEIZHESN FROM G_3MMX_A3 WHERE MLSN = :MLSN");
const QString kDeleteInsuranceCodes = QStringLiteral("DELETE FROM G_3MMX_A3 WHERE MLSN = :MLSN");
// The catalogue shows the national code; this copy leaves the item's stamp.
const QString kSetCatalogueInsuranceCode = QStringLiteral("UPDATE G_3MMX SET YBJKBM = :YBJKBM WHERE MLSN = :MLSN");
// Has to follow the archive and delete statements, which clear the item's previous row out of this
// table.
const QString kInsertInsuranceCodes = QStringLiteral(
    "INSERT INTO G_3MMX_A3 (MLSN, R_LASTMODIFYTIME, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, JIWEI_FUMA, "
    "CAOZUOYUANSN, BEIZHUXINXI, DUIMASHIJIAN) VALUES (:MLSN, LOCALTIMESTAMP, :GUOJIA_FUMA, :SHENGJI_FUMA, "
    ":SHIZHOU_FUMA, :JIWEI_FUMA, :CAOZUOYUANSN, :BEIZHUXINXI, LOCALTIMESTAMP)");

// Special prices leave G_3MMX_A4B1 only through its history: %1 selects the
// rows to end.
const QString kArchiveSpecialPrices = QStringLiteral(
    "INSERT INTO G_3MMX_A4B2 (MINGXIJILUSN, MLSN, R_GUID, R_LASTMODIFYTIME, KAISHISHIJIAN, JIEZHISHIJIAN, "
    "DENGJIRENSN, BEIZHUXINXI, BIANGENGRENSN, DENGJISHIJIAN, YUANJIA, TEJIA, BIANGENGSHIJIAN) "
    "SELECT MINGXIJILUSN, MLSN, R_GUID, LOCALTIMESTAMP, KAISHISHIJIAN, JIEZHISHIJIAN, DENGJIRENSN, BEIZHUXINXI, "
    ":BIANGENGRENSN, DENGJISHIJIAN, YUANJIA, TEJIA, LOCALTIMESTAMP FROM G_3MMX_A4B1 WHERE %1");
// Takes the same %1 condition as the archive statement above. If the two differed, prices would be
// deleted without a history row or stay in force after being archived.
const QString kDeleteSpecialPrices = QStringLiteral("DELETE FROM G_3MMX_A4B1 WHERE %1");
const QString kSpecialPriceOfItem = QStringLiteral("MLSN = :MLSN");
// Ends a single price by its own number, whatever its item or period.
const QString kSpecialPriceById = QStringLiteral("MINGXIJILUSN = :MINGXIJILUSN");
// Not in force at the instant of the sweep: expired, or waiting for its start.
const QString kSpecialPricesNotInForce =
    QStringLiteral("NOT (CAST(:SWEEPTIME AS TIMESTAMP) BETWEEN KAISHISHIJIAN AND JIEZHISHIJIAN)");
// Expired only: its end lies before the instant of the sweep.
const QString kSpecialPricesExpired = QStringLiteral("JIEZHISHIJIAN < :SWEEPTIME");
// The row number comes from the caller and R_GUID is made here. Both go along unchanged into the
// history, so an ended price can still be matched to the row it was.
const QString kInsertSpecialPrice = QStringLiteral(
    "INSERT INTO G_3MMX_A4B1 (MINGXIJILUSN, MLSN, R_GUID, R_LASTMODIFYTIME, KAISHISHIJIAN, JIEZHISHIJIAN, "
    "DENGJIRENSN, BEIZHUXINXI, DENGJISHIJIAN, YUANJIA, TEJIA) VALUES (:MINGXIJILUSN, :MLSN, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :KAISHISHIJIAN, :JIEZHISHIJIAN, :DENGJIRENSN, :BEIZHUXINXI, LOCALTIMESTAMP, :YUANJIA, :TEJIA)");
// Both ends of the period are included. Without a given instant the
// server's clock decides.
const QString kSpecialPriceInForce = QStringLiteral(
    "SELECT TEJIA FROM G_3MMX_A4B1 WHERE MLSN = :MLSN "
    "AND COALESCE(CAST(:AT AS TIMESTAMP), LOCALTIMESTAMP) BETWEEN KAISHISHIJIAN AND JIEZHISHIJIAN");
// Gives the sweep its instant from the server's clock, the same clock that decides a price lookup
// without a given time.
const QString kServerTime = QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE");

// --- what the pickers and the order sheet list ---------------------------------

const QString kItemPicks = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.ISLOCKED, A.SCDWDZ, A.YPSFCFY, A.YPSFJY, "
    "A.BZXX, A.LB_3MDLB FROM G_3MMX A LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN");

// Ends inside its WHERE clause, so the search condition can be added with AND.
const QString kSupplierPicks = QStringLiteral(
    "SELECT GONGHUOSHANGSN, MINGCHENG, DIZHI, DIANHUA, LIANXIREN, LIANXIRENDIANHUA, KAIHUYINHANG, KAIHUMINGCHENG, "
    "KAIHUZHANGHAO, CHUANZHENHAOMA, DIANZIYOUJIAN, BEIZHUXINXI, JSM FROM G_GONGHUOSHANG WHERE NOT ISLOCKED");

// The LEFT JOIN keeps items without a sub-category in the list. The text ends inside the WHERE
// clause, because the stock condition below is appended to it.
const QString kOrderCatalogue = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.JSM, A.LB_3MDLB, A.SCDWDZ, A.YPSFCFY, "
    "A.YPSFJY, A.BZXX, A.YPCFYF1, A.YPCFYF2, A.KCSL, A.JX, A.MRYL, A.LBSN "
    "FROM G_3MMX A LEFT JOIN G_3MLB B ON A.LBSN = B.LBSN WHERE (NOT A.ISLOCKED)");
// Drugs, herbs and supplies only while in stock; every other class always.
const QString kOrderCatalogueStockOnly = kOrderCatalogue + QStringLiteral(
    " AND ((TRIM(A.LB_3MDLB) IN (:SQLDLB_XIYAO1, :SQLDLB_CAOYAO1, :SQLDLB_CHENGYAO1, :SQLDLB_WEICAI1) AND A.KCSL > 0) "
    "OR TRIM(A.LB_3MDLB) NOT IN (:SQLDLB_XIYAO2, :SQLDLB_CAOYAO2, :SQLDLB_CHENGYAO2, :SQLDLB_WEICAI2))");

const QString kSubCategories = QStringLiteral("SELECT LBSN, LBMC FROM G_3MLB ORDER BY LBMC ASC");

// One list serves both kInsertItem and kUpdateItem, which use the same parameter names. A new
// column therefore has to be added to both statements and here. Stock is in none of the three as a
// parameter: the insert writes a literal 0.
TBinds itemBinds(const _T3MLRec &r)
{
    return {{QStringLiteral("MLSN"), r.MLSN},
            {QStringLiteral("LB_3MDLB"), r.LB_3MDLB},
            {QStringLiteral("LBSN"), r.LBSN},
            {QStringLiteral("MC"), r.MC},
            {QStringLiteral("DW"), r.DW},
            {QStringLiteral("GG"), r.GG},
            {QStringLiteral("DJ_JJ"), Bind::Amount(r.DJ_JJ)},
            {QStringLiteral("DJ_SJ"), Bind::Amount(r.DJ_SJ)},
            {QStringLiteral("YBLB"), r.YBLB},
            {QStringLiteral("YBJKBM"), r.YBJKBM},
            {QStringLiteral("JSM"), r.JSM},
            {QStringLiteral("SCDWDZ"), r.SCDWDZ},
            {QStringLiteral("PZWH"), r.PZWH},
            {QStringLiteral("YPCFYF1"), r.YPCFYF1},
            {QStringLiteral("YPCFYF2"), r.YPCFYF2},
            {QStringLiteral("YPSLBJ"), r.YPSLBJ},
            {QStringLiteral("BZXX"), r.BZXX},
            {QStringLiteral("ISLOCKED"), r.ISLOCKED},
            {QStringLiteral("YPSFCFY"), r.YPSFCFY},
            {QStringLiteral("YPSFJY"), r.YPSFJY},
            {QStringLiteral("SHIFOUXITONGGUANLI"), r.SHIFOUXITONGGUANLI},
            {QStringLiteral("JX"), r.JX},
            {QStringLiteral("BAIFANGWEIZHI"), r.BAIFANGWEIZHI},
            {QStringLiteral("MRYL"), r.MRYL}};
}

bool itemExists(WriteTransaction &tx, qint64 mlsn)
{
    // Counts within the caller's transaction, so the answer belongs to the same unit of work as
    // the write that depends on it.
    return CountRows(tx, kCountItem, {{QStringLiteral("MLSN"), mlsn}}) == 1;
}

// Moves the special prices that the condition selects into their history,
// recording who ended them.
void endSpecialPrices(WriteTransaction &tx, const QString &condition, const TBinds &binds, int enderSN)
{
    // The copy has to come before the delete, as it reads the rows the delete removes. The ender
    // is added to this statement's values only; the delete has no such parameter. When the
    // condition selects nothing, both statements affect no rows and that is not an error.
    tx.Execute(kArchiveSpecialPrices.arg(condition), TBinds{{QStringLiteral("BIANGENGRENSN"), enderSN}} + binds);
    tx.Execute(kDeleteSpecialPrices.arg(condition), binds);
}

} // namespace

const QString kCatalogueRefused_NoOperator = QStringLiteral("没有登录的操作员");
const QString kCatalogueRefused_NoSubCategory = QStringLiteral("该小类别不存在");
const QString kCatalogueRefused_NoItem = QStringLiteral("该品目不在目录中");
const QString kCatalogueRefused_BarcodeLength = QStringLiteral("条形码必须有2到100个字符");
const QString kCatalogueRefused_BarcodeQuantity = QStringLiteral("条形码代表的数量必须大于0");
const QString kCatalogueRefused_SpecialPricePeriod =
    QStringLiteral("特价的开始时间和截止时间必须填写,开始时间不能晚于截止时间");
const QString kCatalogueRefused_NegativePrice = QStringLiteral("价格不能小于0");

CatalogueData::CatalogueData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// ---------------------------------------------------------------------------
// Sub-categories and items

qint64 CatalogueData::SanDaMuluXiaoLeiBie_ZengJia(TmyUserSecurityData *, const QString &mc, bool shifouxitongguanli)
{
    // The sequence named here supplies the new row's key, which reaches the lambda as lbsn. The
    // operator argument is not used, so the row does not record who created it.
    return m_kit.RunKeyOperation({"SanDaMuluXiaoLeiBie_ZengJia", {}}, QStringLiteral("SEQ_G_3MLBSN"),
                                 [&](WriteTransaction &tx, qint64 lbsn) {
                                     tx.Execute(kInsertSubCategory,
                                                {{QStringLiteral("LBSN"), lbsn},
                                                 {QStringLiteral("LBMC"), Bind::Text(mc)},
                                                 {QStringLiteral("SHIFOUXITONGGUANLI"), shifouxitongguanli}},
                                                TRowGuard::AtLeastOne);
                                 });
}

bool CatalogueData::SanDaMuluXiaoLeiBie_XiuGai(TmyUserSecurityData *, qint64 lbsn, const QString &mc,
                                               bool shifouxitongguanli)
{
    return m_kit.RunWriteOperation({"SanDaMuluXiaoLeiBie_XiuGai", {{"LBSN", lbsn}}}, [&](WriteTransaction &tx) {
        const int changed = tx.Execute(kUpdateSubCategory, {{QStringLiteral("LBMC"), Bind::Text(mc)},
                                                            {QStringLiteral("SHIFOUXITONGGUANLI"), shifouxitongguanli},
                                                            {QStringLiteral("LBSN"), lbsn}});
        // No changed row means that no sub-category has this number. Refusing tells the caller so,
        // where a plain success would hide that nothing was saved.
        if (changed < 1)
            throw ERefusal(kCatalogueRefused_NoSubCategory);
    });
}

// Saves an item whether or not it is in the catalogue yet; the record's MLSN decides. With MLSN
// 500 absent, the first call inserts it with stock 0, and a second call finds it and updates the
// other columns without touching the stock.
bool CatalogueData::SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(TmyUserSecurityData *, const _T3MLRec &_rec)
{
    return m_kit.RunWriteOperation({"SanDaMulu_JiChuXinXiZengJiaHuoXiuGai", {{"MLSN", _rec.MLSN}}},
                                   [&](WriteTransaction &tx) {
                                       // The count and the write share one transaction, so the
                                       // choice of statement rests on what this transaction sees.
                                       const bool exists =
                                           CountRows(tx, kCountItem, {{QStringLiteral("MLSN"), _rec.MLSN}}) > 0;
                                       tx.Execute(exists ? kUpdateItem : kInsertItem, itemBinds(_rec),
                                                  TRowGuard::AtLeastOne);
                                   });
}

// ---------------------------------------------------------------------------
// Barcodes

bool CatalogueData::SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(TmyUserSecurityData *, qint64 mlsn, int dancishuliang,
                                                         const QString &tiaoxingma)
{
    // Trimmed before the length test and before saving: " 69 " counts as two characters, passes,
    // and is stored without the blanks.
    const QString code = tiaoxingma.trimmed();
    const TOperation operation{"SanDaMulu_TiaoXingMaZengJiaHuoXiuGai", {{"MLSN", mlsn}}};
    const bool ok = m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // The argument checks sit inside the operation, so a bad code or quantity is refused by
        // the same route as an unknown item.
        if (code.size() < 2 || code.size() > kBarcodeLength)
            throw ERefusal(kCatalogueRefused_BarcodeLength);
        if (dancishuliang <= 0)
            throw ERefusal(kCatalogueRefused_BarcodeQuantity);
        // Checked before the barcode table is touched, so a code is not stored for an item the
        // catalogue does not hold.
        if (!itemExists(tx, mlsn))
            throw ERefusal(kCatalogueRefused_NoItem);
        const TBinds binds{{QStringLiteral("MLSN"), mlsn},
                           {QStringLiteral("TIAOXINGMA"), code},
                           {QStringLiteral("SHULIANG"), dancishuliang}};
        // An item has one barcode row at most by this route: the first call inserts it, later
        // calls overwrite both code and quantity.
        const bool exists = CountRows(tx, kCountBarcode, {{QStringLiteral("MLSN"), mlsn}}) > 0;
        tx.Execute(exists ? kUpdateBarcode : kInsertBarcode, binds, TRowGuard::AtLeastOne);
    });
    // A refused barcode is bad input; a failure of the database reaches the
    // window as an error, with the database's reason beneath "操作失败!".
    const TDataFailure failure = TSqlKit::LastFailure();
    // Callers meet two kinds of failure: false for a refusal, with the reason in LastFailure, and
    // an exception when the database failed.
    if (!ok && failure.Kind == TDataFailure::TKind::Database)
        throw EPardexaError(_ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") + failure.Reason);
    return ok;
}

bool CatalogueData::SanDaMulu_TiaoXingMaShanChu(TmyUserSecurityData *, qint64 mlsn)
{
    // Removing a barcode the item does not have leaves it as asked.
    return m_kit.RunWriteOperation({"SanDaMulu_TiaoXingMaShanChu", {{"MLSN", mlsn}}}, [&](WriteTransaction &tx) {
        tx.Execute(kDeleteBarcode, {{QStringLiteral("MLSN"), mlsn}});
    });
}

// ---------------------------------------------------------------------------
// Insurance codes

bool CatalogueData::SanDaMulu_YiBaoFuMaXinXiDengJi(TmyUserSecurityData *usd, qint64 mlsn, const QString &guojia_bm,
                                                   const QString &shengji_bm, const QString &shizhou_bm,
                                                   const QString &jiwei_bm, const QString &beizhuxinxi)
{
    const TOperation operation{"SanDaMulu_YiBaoFuMaXinXiDengJi", {{"MLSN", mlsn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // Tested first because usd->UserSN is read below for both the archive and the new row.
        if (!usd)
            throw ERefusal(kCatalogueRefused_NoOperator);
        const TBinds item{{QStringLiteral("MLSN"), mlsn}};
        // The order matters: archive the old codes, delete them, copy the national code to the
        // catalogue, insert the new codes. For a first registration the archive and delete find no
        // row, which is fine. The refusal further down comes after these two writes, so they must
        // stay in its transaction.
        tx.Execute(kArchiveInsuranceCodes, TBinds{{QStringLiteral("ZUOFEIZHESN"), usd->UserSN}} + item);
        tx.Execute(kDeleteInsuranceCodes, item);
        // Codes for an item that is not in the catalogue are refused.
        if (tx.Execute(kSetCatalogueInsuranceCode, TBinds{{QStringLiteral("YBJKBM"), Bind::Text(guojia_bm)}} + item)
            != 1)
            throw ERefusal(kCatalogueRefused_NoItem);
        // All four codes are replaced together; a code the caller leaves empty is not filled in
        // from the previous registration.
        tx.Execute(kInsertInsuranceCodes,
                   {{QStringLiteral("MLSN"), mlsn},
                    {QStringLiteral("GUOJIA_FUMA"), Bind::Text(guojia_bm)},
                    {QStringLiteral("SHENGJI_FUMA"), Bind::Text(shengji_bm)},
                    {QStringLiteral("SHIZHOU_FUMA"), Bind::Text(shizhou_bm)},
                    {QStringLiteral("JIWEI_FUMA"), Bind::Text(jiwei_bm)},
                    {QStringLiteral("CAOZUOYUANSN"), usd->UserSN},
                    {QStringLiteral("BEIZHUXINXI"), Bind::Text(beizhuxinxi)}},
                   TRowGuard::AtLeastOne);
    });
}

// ---------------------------------------------------------------------------
// Special prices

bool CatalogueData::SanDaMulu_TeJiaZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 mlsn,
                                           const QDateTime &kaishishijian, const QDateTime &jiezhishijian,
                                           Money yuanjia, Money tejia, const QString &beizhuxinxi)
{
    const TOperation operation{"SanDaMulu_TeJiaZengJia", {{"MINGXIJILUSN", MINGXIJILUSN}, {"MLSN", mlsn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kCatalogueRefused_NoOperator);
        // A start equal to the end is accepted, since both ends belong to the period. The validity
        // tests come first because an order between invalid times means nothing.
        if (!kaishishijian.isValid() || !jiezhishijian.isValid() || kaishishijian > jiezhishijian)
            throw ERefusal(kCatalogueRefused_SpecialPricePeriod);
        // Zero is allowed for either price; only amounts below it are refused.
        if (tejia.isNegative() || yuanjia.isNegative())
            throw ERefusal(kCatalogueRefused_NegativePrice);
        const QVariant special = Bind::Amount(tejia);
        const QVariant list = Bind::Amount(yuanjia);
        if (!itemExists(tx, mlsn))
            throw ERefusal(kCatalogueRefused_NoItem);
        // The item's previous special price, whatever its period, goes to
        // the history first: an item has at most one.
        endSpecialPrices(tx, kSpecialPriceOfItem, {{QStringLiteral("MLSN"), mlsn}}, usd->UserSN);
        // If item 7 had price row 41 and row 42 is now added, 41 has just moved to the history
        // with this operator as its ender, and 42 is the item's one remaining row.
        // SanDaMulu_TeJiaHuoQuJinE relies on that when it reads a single row.
        tx.Execute(kInsertSpecialPrice,
                   {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN},
                    {QStringLiteral("MLSN"), mlsn},
                    {QStringLiteral("KAISHISHIJIAN"), kaishishijian},
                    {QStringLiteral("JIEZHISHIJIAN"), jiezhishijian},
                    {QStringLiteral("DENGJIRENSN"), usd->UserSN},
                    {QStringLiteral("BEIZHUXINXI"), Bind::Text(beizhuxinxi)},
                    {QStringLiteral("YUANJIA"), list},
                    {QStringLiteral("TEJIA"), special}},
                   TRowGuard::AtLeastOne);
    });
}

// Ends one special price, or sweeps the table when no real number is given. For a number from 1
// up, the price is ended even while it is in force.
bool CatalogueData::SanDaMulu_TeJiaTingZhi(TmyUserSecurityData *usd, qint64 MINGXIJILUSN)
{
    // A number of 0 or below selects the sweep: it ends expired prices and those still waiting for
    // their start, and leaves the ones in force.
    if (MINGXIJILUSN < 1)
        return sweepSpecialPrices(usd, "SanDaMulu_TeJiaTingZhi", true);
    const TOperation operation{"SanDaMulu_TeJiaTingZhi", {{"MINGXIJILUSN", MINGXIJILUSN}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kCatalogueRefused_NoOperator);
        // There is no check on the number of rows, so a number without a price moves nothing and
        // is not refused.
        endSpecialPrices(tx, kSpecialPriceById, {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN}}, usd->UserSN);
    });
}

// The milder sweep: a special price entered in advance survives it, unlike the one that
// SanDaMulu_TeJiaTingZhi starts for a number below 1.
bool CatalogueData::SanDaMulu_TeJiaGuoQiTingZhi(TmyUserSecurityData *usd)
{
    return sweepSpecialPrices(usd, "SanDaMulu_TeJiaGuoQiTingZhi", false);
}

// Take a sweep at 10:00. A price from 09:00 to 12:00 stays; one that ended at 09:59 goes to the
// history; one that starts at 11:00 goes only when waitingToo is set. The operation name is passed
// in so that each caller is recorded under its own.
bool CatalogueData::sweepSpecialPrices(TmyUserSecurityData *usd, const char *operation, bool waitingToo)
{
    return m_kit.RunWriteOperation({operation, {}}, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kCatalogueRefused_NoOperator);
        // One instant for both statements, so that a price whose state
        // changes between them is neither deleted unarchived nor archived
        // twice.
        const QVariant now = ReadSingleValue(tx, kServerTime);
        // A price that ends exactly at the sweep's instant is kept by both conditions: BETWEEN
        // includes its ends, and the other comparison is strict.
        endSpecialPrices(tx, waitingToo ? kSpecialPricesNotInForce : kSpecialPricesExpired,
                         {{QStringLiteral("SWEEPTIME"), now}}, usd->UserSN);
    });
}

// Answers the special price in force for the item at the given time, or kNoSpecialPrice. It only
// reads, so prices past their end are ignored here whether or not a sweep has moved them yet.
Money CatalogueData::SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn, const QDateTime &at)
{
    // An invalid time becomes a null that still has the date-time type, and COALESCE in the
    // statement then takes the server's clock instead.
    const QVariant instant = at.isValid() ? QVariant(at) : QVariant(QMetaType::fromType<QDateTime>());
    try {
        QSqlQuery q =
            m_kit.OpenQuery(kSpecialPriceInForce, {{QStringLiteral("MLSN"), mlsn}, {QStringLiteral("AT"), instant}});
        TRowReader row(q);
        // One row is enough, because adding a special price first ends the item's previous one. A
        // row without an amount counts as no special price.
        if (row.Next() && !row.IsNull("TEJIA"))
            return row.Money("TEJIA");
    } catch (const EPardexaError &e) {
        // Adds the statement to the database's message, so the error shows which lookup failed.
        throw EPardexaError(FormatText(_ucsvSQLLookException, {kSpecialPriceInForce, e.message()}));
    }
    // Reached when no period covers the instant. Callers recognise this case by comparing with the
    // constant.
    return kNoSpecialPrice;
}

// ---------------------------------------------------------------------------
// The catalogue and the suppliers as the pickers and the order sheet list them

TQueryRows CatalogueData::SearchItemPicks(bool delistedToo, const QString &lb3mdlb, const QString &text)
{
    // WHERE TRUE selects everything, and is there so that the conditions added below can start
    // with AND in both cases.
    QString sql = kItemPicks + (delistedToo ? QStringLiteral(" WHERE TRUE ") : QStringLiteral(" WHERE NOT A.ISLOCKED "));
    TBinds binds;
    // An empty class leaves the condition out, so items of every class are searched.
    if (!lb3mdlb.isEmpty()) {
        sql += QStringLiteral(" AND A.LB_3MDLB = :LB_3MDLB ");
        binds.append({QStringLiteral("LB_3MDLB"), lb3mdlb});
    }
    // The search looks in the name and in the upper-cased JSM column. The binds list is handed
    // over to receive the values for the condition, so this has to come before the query is
    // opened.
    sql += PickerSearchCondition(QStringLiteral("AND"), {{"A.MC", false}, {"UPPER(A.JSM)", true}}, text, binds);
    // A picker gets 200 rows at the most; a longer or more exact search text brings the rest
    // within reach.
    QSqlQuery q = m_kit.OpenQuery(sql + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

TQueryRows CatalogueData::SearchSupplierPicks(const QString &text)
{
    TBinds binds;
    // Built in a statement of its own before OpenQuery. Inside that call, the order in which the
    // condition and the binds are evaluated would not be fixed, and the query could get the list
    // before it was filled.
    const QString condition =
        PickerSearchCondition(QStringLiteral("AND"), {{"MINGCHENG", false}, {"UPPER(JSM)", true}}, text, binds);
    QSqlQuery q = m_kit.OpenQuery(kSupplierPicks + condition + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

// Reads the catalogue for the order sheet without delisted items and without a row limit, unlike
// the pickers. The rows come in the order the server delivers them, as the statement sets none.
QVector<TOrderCatalogueItem> CatalogueData::ReadOrderCatalogue(bool stockOnly)
{
    TBinds binds;
    if (stockOnly)
        for (const char *n : {"1", "2"})
            binds << qMakePair(QStringLiteral("SQLDLB_XIYAO") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_XiYao))
                  << qMakePair(QStringLiteral("SQLDLB_CAOYAO") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_CaoYao))
                  << qMakePair(QStringLiteral("SQLDLB_CHENGYAO") + QLatin1String(n),
                               QVariant(_dbFieldValue_3MDLB_ChengYao))
                  << qMakePair(QStringLiteral("SQLDLB_WEICAI") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_WeiCai));
    QVector<TOrderCatalogueItem> items;
    // The statement and the binds follow the same flag: the plain list has no parameters and gets
    // an empty bind list.
    QSqlQuery q = m_kit.OpenQuery(stockOnly ? kOrderCatalogueStockOnly : kOrderCatalogue, binds);
    TRowReader row(q);
    while (row.Next()) {
        TOrderCatalogueItem i;
        i.LBMC = row.Text("LBMC");
        i.MLSN = row.Int64("MLSN");
        i.MC = row.Text("MC");
        i.GG = row.Text("GG");
        i.DW = row.Text("DW");
        i.DJ_JJ = row.Money("DJ_JJ");
        i.DJ_SJ = row.Money("DJ_SJ");
        i.YBLB = row.Text("YBLB");
        i.JSM = row.Text("JSM");
        i.LB_3MDLB = row.Text("LB_3MDLB");
        i.SCDWDZ = row.Text("SCDWDZ");
        i.YPSFCFY = row.Bool("YPSFCFY");
        i.YPSFJY = row.Bool("YPSFJY");
        i.BZXX = row.Text("BZXX");
        i.YPCFYF1 = row.Text("YPCFYF1");
        i.YPCFYF2 = row.Text("YPCFYF2");
        i.KCSL = row.Int("KCSL");
        i.JX = row.Text("JX");
        i.MRYL = row.Int("MRYL");
        // An item without a sub-category gets -1 here. The value comes from the item's own row and
        // not from the joined table, so it does not depend on whether the join found a name.
        i.LBSN = row.IsNull("LBSN") ? -1 : row.Int64("LBSN");
        items.append(i);
    }
    return items;
}

QVector<TCatalogueSubCategory> CatalogueData::ReadCatalogueSubCategories()
{
    QVector<TCatalogueSubCategory> list;
    QSqlQuery q = m_kit.OpenQuery(kSubCategories);
    TRowReader row(q);
    // The rows keep the statement's order by name, so the list can be shown as it is.
    while (row.Next())
        list.append({row.Int64("LBSN"), row.Text("LBMC")});
    return list;
}

// ---------------------------------------------------------------------------
// The facade's catalogue operations

qint64 TMyDataModule::SanDaMuluXiaoLeiBie_ZengJia(TmyUserSecurityData *usd, const QString &mc, bool shifouxitongguanli)
{
    // Like the other facade methods below, this builds a CatalogueData for the one call and drops
    // it afterwards. Nothing kept in that object would survive to the next call.
    return CatalogueData(*this).SanDaMuluXiaoLeiBie_ZengJia(usd, mc, shifouxitongguanli);
}

bool TMyDataModule::SanDaMuluXiaoLeiBie_XiuGai(TmyUserSecurityData *usd, qint64 lbsn, const QString &mc,
                                               bool shifouxitongguanli)
{
    return CatalogueData(*this).SanDaMuluXiaoLeiBie_XiuGai(usd, lbsn, mc, shifouxitongguanli);
}

bool TMyDataModule::SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(TmyUserSecurityData *usd, const _T3MLRec &_rec)
{
    return CatalogueData(*this).SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(usd, _rec);
}

bool TMyDataModule::SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(TmyUserSecurityData *usd, qint64 mlsn, int dancishuliang,
                                                         const QString &tiaoxingma)
{
    // Passes on both outcomes of the barcode write: false for refused input, and the EPardexaError
    // raised when the database failed.
    return CatalogueData(*this).SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(usd, mlsn, dancishuliang, tiaoxingma);
}

bool TMyDataModule::SanDaMulu_TiaoXingMaShanChu(TmyUserSecurityData *usd, qint64 mlsn)
{
    return CatalogueData(*this).SanDaMulu_TiaoXingMaShanChu(usd, mlsn);
}

bool TMyDataModule::SanDaMulu_YiBaoFuMaXinXiDengJi(TmyUserSecurityData *usd, qint64 mlsn, const QString &guojia_bm,
                                                   const QString &shengji_bm, const QString &shizhou_bm,
                                                   const QString &jiwei_bm, const QString &beizhuxinxi)
{
    // Five texts of the same type stand side by side, so the compiler would not notice two of them
    // swapped. The order is national, provincial, city and institution-level code, then the note.
    return CatalogueData(*this).SanDaMulu_YiBaoFuMaXinXiDengJi(usd, mlsn, guojia_bm, shengji_bm, shizhou_bm, jiwei_bm,
                                                               beizhuxinxi);
}

bool TMyDataModule::SanDaMulu_TeJiaZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 mlsn,
                                           const QDateTime &kaishishijian, const QDateTime &jiezhishijian,
                                           Money yuanjia, Money tejia, const QString &beizhuxinxi)
{
    // The list price comes before the special price. Both have the type Money, so exchanging them
    // would compile and store the wrong amounts.
    return CatalogueData(*this).SanDaMulu_TeJiaZengJia(usd, MINGXIJILUSN, mlsn, kaishishijian, jiezhishijian, yuanjia,
                                                       tejia, beizhuxinxi);
}

bool TMyDataModule::SanDaMulu_TeJiaTingZhi(TmyUserSecurityData *usd, qint64 MINGXIJILUSN)
{
    // A number below 1 passes through unchanged and starts a sweep over all items, so a caller
    // that means one price must hold its real number.
    return CatalogueData(*this).SanDaMulu_TeJiaTingZhi(usd, MINGXIJILUSN);
}

Money TMyDataModule::SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn)
{
    // Leaves the instant to the default argument of CatalogueData's method; the overload below is
    // the one for asking about a chosen time.
    return CatalogueData(*this).SanDaMulu_TeJiaHuoQuJinE(mlsn);
}

Money TMyDataModule::SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn, const QDateTime &at)
{
    return CatalogueData(*this).SanDaMulu_TeJiaHuoQuJinE(mlsn, at);
}

TQueryRows TMyDataModule::SearchItemPicks(bool delistedToo, const QString &lb3mdlb, const QString &text)
{
    return CatalogueData(*this).SearchItemPicks(delistedToo, lb3mdlb, text);
}

TQueryRows TMyDataModule::SearchSupplierPicks(const QString &text)
{
    return CatalogueData(*this).SearchSupplierPicks(text);
}

QVector<TOrderCatalogueItem> TMyDataModule::ReadOrderCatalogue(bool stockOnly)
{
    return CatalogueData(*this).ReadOrderCatalogue(stockOnly);
}

QVector<TCatalogueSubCategory> TMyDataModule::ReadCatalogueSubCategories()
{
    return CatalogueData(*this).ReadCatalogueSubCategories();
}
