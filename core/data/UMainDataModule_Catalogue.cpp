// The catalogue: sub-categories, items of the three catalogues, barcodes,
// insurance codes and special prices.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

// Runs the catalogue's writes and looks up the special price in force. The constants hold the SQL,
// and most methods check their input and then run the statements in a lambda that the kit executes
// as one write operation; throwing EGuardFailed inside it makes the operation report false. Items
// and barcodes are counted first and then updated or inserted. Insurance codes and special prices
// are replaced instead of edited: the old row is copied to a history table, deleted, and only then
// is the new one inserted.
const QString kInsertSubCategory = QStringLiteral(
    "INSERT INTO G_3MLB (LBSN, LBMC, R_GUID, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
    "VALUES (:LBSN, :LBMC, FUN_GENUUID_D(), LOCALTIMESTAMP, :SHIFOUXITONGGUANLI)");
const QString kUpdateSubCategory = QStringLiteral(
    "UPDATE G_3MLB SET R_LASTMODIFYTIME = LOCALTIMESTAMP, LBMC = :LBMC, SHIFOUXITONGGUANLI = :SHIFOUXITONGGUANLI "
    "WHERE LBSN = :LBSN");

const QString kCountItem = QStringLiteral("SELECT COUNT(*) FROM G_3MMX WHERE MLSN = :MLSN");
// A new item starts without stock; only the stock operations change KCSL.
const QString kInsertItem = QStringLiteral(
    "INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, YBJKBM, JSM, SCDWDZ, PZWH, YPCFYF1, "
    "YPCFYF2, YPSLBJ, BZXX, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL, JX, "
    "BAIFANGWEIZHI, MRYL) VALUES (:MLSN, :LB_3MDLB, :LBSN, :MC, :DW, :GG, :DJ_JJ, :DJ_SJ, :YBLB, :YBJKBM, :JSM, "
    ":SCDWDZ, :PZWH, :YPCFYF1, :YPCFYF2, :YPSLBJ, :BZXX, FUN_GENUUID_D(), :ISLOCKED, :YPSFCFY, :YPSFJY, "
    "LOCALTIMESTAMP, :SHIFOUXITONGGUANLI, 0, :JX, :BAIFANGWEIZHI, :MRYL)");
// Uses the same bind names as kInsertItem, so itemBinds serves both statements. A column added to
// one needs its bind there and a look at the other. R_GUID is not set here, so an item keeps the
// one it got at its insert.
const QString kUpdateItem = QStringLiteral(
    "UPDATE G_3MMX SET LB_3MDLB = :LB_3MDLB, LBSN = :LBSN, MC = :MC, DW = :DW, GG = :GG, YBLB = :YBLB, "
    "YBJKBM = :YBJKBM, JSM = :JSM, DJ_JJ = :DJ_JJ, DJ_SJ = :DJ_SJ, SCDWDZ = :SCDWDZ, PZWH = :PZWH, "
    "YPCFYF1 = :YPCFYF1, YPCFYF2 = :YPCFYF2, YPSLBJ = :YPSLBJ, BZXX = :BZXX, ISLOCKED = :ISLOCKED, "
    "YPSFCFY = :YPSFCFY, YPSFJY = :YPSFJY, R_LASTMODIFYTIME = LOCALTIMESTAMP, "
    "SHIFOUXITONGGUANLI = :SHIFOUXITONGGUANLI, JX = :JX, BAIFANGWEIZHI = :BAIFANGWEIZHI, MRYL = :MRYL "
    "WHERE MLSN = :MLSN");

constexpr int kBarcodeLength = 100; // G_3MMX_A2.TIAOXINGMA
// Barcode rows are looked up by item, not by code: the count decides whether the item's row is
// updated or a first one is inserted.
const QString kCountBarcode = QStringLiteral("SELECT COUNT(*) FROM G_3MMX_A2 WHERE MLSN = :MLSN");
const QString kInsertBarcode = QStringLiteral(
    "INSERT INTO G_3MMX_A2 (MLSN, TIAOXINGMA, SHULIANG, R_LASTMODIFYTIME) "
    "VALUES (:MLSN, :TIAOXINGMA, :SHULIANG, LOCALTIMESTAMP)");
const QString kUpdateBarcode = QStringLiteral(
    "UPDATE G_3MMX_A2 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, TIAOXINGMA = :TIAOXINGMA, SHULIANG = :SHULIANG "
    "WHERE MLSN = :MLSN");
// The %1 is filled with a qint64, so only a number can enter the text.
const QString kDeleteBarcode = QStringLiteral("DELETE FROM G_3MMX_A2 WHERE MLSN = %1");

// Each archived row draws a key of its own from SEQ_KB02, because one item can pass through here
// many times. An item coded three times has two rows in the history and the third set in
// G_3MMX_A3. DUIMASHIJIAN keeps the old coding time, while ZUOFEISHIJIAN takes the present one.
const QString kArchiveInsuranceCodes = QStringLiteral(
    "INSERT INTO G_3MMX_A3B2 (MINGXIJILUSN, MLSN, R_LASTMODIFYTIME, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, "
    "JIWEI_FUMA, CAOZUOYUANSN, BEIZHUXINXI, DUIMASHIJIAN, ZUOFEISHIJIAN, ZUOFEIZHESN) "
    "SELECT NEXT VALUE FOR SEQ_KB02, MLSN, LOCALTIMESTAMP, GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA, JIWEI_FUMA, "
    "CAOZUOYUANSN, BEIZHUXINXI, DUIMASHIJIAN, LOCALTIMESTAMP, :ZUOFEIZHESN FROM G_3MMX_A3 WHERE MLSN = :MLSN");
const QString kDeleteInsuranceCodes = QStringLiteral("DELETE FROM G_3MMX_A3 WHERE MLSN = :MLSN");
// The catalogue shows the national code; this copy leaves the item's stamp.
const QString kSetCatalogueInsuranceCode = QStringLiteral("UPDATE G_3MMX SET YBJKBM = :YBJKBM WHERE MLSN = :MLSN");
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
// Must be given the same condition as kArchiveSpecialPrices, or rows would be deleted without a
// history entry or archived and left in force.
const QString kDeleteSpecialPrices = QStringLiteral("DELETE FROM G_3MMX_A4B1 WHERE %1");
// The conditions carry named binds, so whoever passes one to endSpecialPrices must supply exactly
// the name it contains.
const QString kSpecialPriceOfItem = QStringLiteral("MLSN = :MLSN");
const QString kSpecialPriceById = QStringLiteral("MINGXIJILUSN = :MINGXIJILUSN");
// Expired: its end lies before the instant of the sweep. One that has not
// begun yet is waiting, not expired, and stays.
const QString kSpecialPricesExpired = QStringLiteral("JIEZHISHIJIAN < :SWEEPTIME");
const QString kInsertSpecialPrice = QStringLiteral(
    "INSERT INTO G_3MMX_A4B1 (MINGXIJILUSN, MLSN, R_GUID, R_LASTMODIFYTIME, KAISHISHIJIAN, JIEZHISHIJIAN, "
    "DENGJIRENSN, BEIZHUXINXI, DENGJISHIJIAN, YUANJIA, TEJIA) VALUES (:MINGXIJILUSN, :MLSN, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :KAISHISHIJIAN, :JIEZHISHIJIAN, :DENGJIRENSN, :BEIZHUXINXI, LOCALTIMESTAMP, :YUANJIA, :TEJIA)");
// Both ends of the period are included. Without a given instant the
// server's clock decides.
const QString kSpecialPriceInForce = QStringLiteral(
    "SELECT TEJIA FROM G_3MMX_A4B1 WHERE MLSN = :MLSN "
    "AND COALESCE(CAST(:AT AS TIMESTAMP), LOCALTIMESTAMP) BETWEEN KAISHISHIJIAN AND JIEZHISHIJIAN");
// RDB$DATABASE is Firebird's system table with a single row, which makes this yield exactly one
// value.
const QString kServerTime = QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE");

// Binds every column that the item insert and update share. The two Money prices go through
// toVariant, and the remaining fields are bound as the record holds them. KCSL is not bound, since
// the insert writes a literal 0 and the update leaves it out.
TBinds itemBinds(const _T3MLRec &r)
{
    return {{QStringLiteral("MLSN"), r.MLSN},
            {QStringLiteral("LB_3MDLB"), r.LB_3MDLB},
            {QStringLiteral("LBSN"), r.LBSN},
            {QStringLiteral("MC"), r.MC},
            {QStringLiteral("DW"), r.DW},
            {QStringLiteral("GG"), r.GG},
            {QStringLiteral("DJ_JJ"), r.DJ_JJ.toVariant()},
            {QStringLiteral("DJ_SJ"), r.DJ_SJ.toVariant()},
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

// Takes the caller's transaction, so the check and the writes that depend on it belong to the same
// operation.
bool itemExists(WriteTransaction &tx, qint64 mlsn)
{
    return CountRows(tx, kCountItem, {{QStringLiteral("MLSN"), mlsn}}) == 1;
}

// Moves the special prices that the condition selects into their history,
// recording who ended them.
void endSpecialPrices(WriteTransaction &tx, const QString &condition, const TBinds &binds, int enderSN)
{
    // The archive runs first because it selects the rows that the delete removes. Only its text
    // names BIANGENGRENSN, so the delete gets the plain condition binds. Neither call demands a
    // row, which lets an item without an earlier special price pass.
    tx.Execute(kArchiveSpecialPrices.arg(condition), TBinds{{QStringLiteral("BIANGENGRENSN"), enderSN}} + binds);
    tx.Execute(kDeleteSpecialPrices.arg(condition), binds);
}

} // namespace

// ---------------------------------------------------------------------------
// Sub-categories and items

qint64 TMyDataModule::SanDaMuluXiaoLeiBie_ZengJia(TmyUserSecurityData *, const QString &mc, bool shifouxitongguanli)
{
    return Kit().RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        // The key is drawn before the insert so that it can be both stored and returned. Firebird
        // sequences are not rolled back, so a failed insert can leave a gap in the numbers.
        const qint64 lbsn = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MLBSN"));
        tx.Execute(kInsertSubCategory,
                   {{QStringLiteral("LBSN"), lbsn},
                    {QStringLiteral("LBMC"), Bind::Text(mc)},
                    {QStringLiteral("SHIFOUXITONGGUANLI"), shifouxitongguanli}},
                   TRowGuard::AtLeastOne);
        return lbsn;
    });
}

// Changes the name and the system-managed flag of an existing sub-category. An unknown lbsn
// matches no row and fails the AtLeastOne guard instead of passing silently.
bool TMyDataModule::SanDaMuluXiaoLeiBie_XiuGai(TmyUserSecurityData *, qint64 lbsn, const QString &mc,
                                               bool shifouxitongguanli)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kUpdateSubCategory,
                   {{QStringLiteral("LBMC"), Bind::Text(mc)},
                    {QStringLiteral("SHIFOUXITONGGUANLI"), shifouxitongguanli},
                    {QStringLiteral("LBSN"), lbsn}},
                   TRowGuard::AtLeastOne);
    });
}

bool TMyDataModule::SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(TmyUserSecurityData *, const _T3MLRec &_rec)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The caller's MLSN alone decides between the two statements: a known number is updated
        // and an unknown one becomes a new item under that number. No key is drawn here, so the
        // record must already carry its own.
        const bool exists = CountRows(tx, kCountItem, {{QStringLiteral("MLSN"), _rec.MLSN}}) > 0;
        tx.Execute(exists ? kUpdateItem : kInsertItem, itemBinds(_rec), TRowGuard::AtLeastOne);
    });
}

// ---------------------------------------------------------------------------
// Barcodes

bool TMyDataModule::SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(TmyUserSecurityData *, qint64 mlsn, int dancishuliang,
                                                         const QString &tiaoxingma)
{
    // Trimmed before measuring, so surrounding blanks neither count nor get stored: " 12 " is kept
    // as "12" and accepted, while " 7 " shrinks to one character and is refused.
    const QString code = tiaoxingma.trimmed();
    // Checked before the database is touched, so a code of 101 characters or a quantity of 0
    // returns false as bad input and does not end in the exception below.
    if (code.size() < 2 || code.size() > kBarcodeLength || dancishuliang <= 0)
        return false;
    // Set inside the lambda and read after it, because the operation's false result alone does not
    // tell an unknown item from a database failure.
    bool unknownItem = false;
    const bool ok = Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (!itemExists(tx, mlsn)) {
            unknownItem = true;
            throw EGuardFailed();
        }
        const TBinds binds{{QStringLiteral("MLSN"), mlsn},
                           {QStringLiteral("TIAOXINGMA"), code},
                           {QStringLiteral("SHULIANG"), dancishuliang}};
        const bool exists = CountRows(tx, kCountBarcode, {{QStringLiteral("MLSN"), mlsn}}) > 0;
        tx.Execute(exists ? kUpdateBarcode : kInsertBarcode, binds, TRowGuard::AtLeastOne);
    });
    // A barcode for no item is bad input; every other failure is the
    // database's, and the window hears of it as an error.
    if (!ok && !unknownItem)
        throw EPardexaError(_ucsvT_CaoZuo_ShiBai);
    // At this point false can only mean that the item is unknown.
    return ok;
}

bool TMyDataModule::SanDaMulu_TiaoXingMaShanChu(TmyUserSecurityData *, qint64 mlsn)
{
    // A failure here comes back as false, unlike the barcode change above, which throws for
    // database errors.
    try {
        Kit().APPExeDelUpdSQLWithouParam(kDeleteBarcode.arg(mlsn));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Insurance codes

bool TMyDataModule::SanDaMulu_YiBaoFuMaXinXiDengJi(TmyUserSecurityData *usd, qint64 mlsn, const QString &guojia_bm,
                                                   const QString &shengji_bm, const QString &shizhou_bm,
                                                   const QString &jiwei_bm, const QString &beizhuxinxi)
{
    // The user's number goes into both the history row and the new row, so nothing is started
    // without a user.
    if (!usd)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds item{{QStringLiteral("MLSN"), mlsn}};
        // The order matters: the old codes are archived, then deleted, and only then is the new
        // row inserted, otherwise the archive would also pick up the new codes. For an item coded
        // for the first time both statements touch no row, which is why they carry no row guard.
        tx.Execute(kArchiveInsuranceCodes, TBinds{{QStringLiteral("ZUOFEIZHESN"), usd->UserSN}} + item);
        tx.Execute(kDeleteInsuranceCodes, item);
        // Codes for an item that is not in the catalogue are refused.
        tx.Execute(kSetCatalogueInsuranceCode, TBinds{{QStringLiteral("YBJKBM"), Bind::Text(guojia_bm)}} + item,
                   TRowGuard::ExactlyOne);
        // The new row records the same user as CAOZUOYUANSN who was just written as ZUOFEIZHESN of
        // the old one. All four codes are stored here, whereas the catalogue row received only the
        // national one.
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

bool TMyDataModule::SanDaMulu_TeJiaZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 mlsn,
                                           const QDateTime &kaishishijian, const QDateTime &jiezhishijian,
                                           Money yuanjia, Money tejia, const QString &beizhuxinxi)
{
    // A start equal to the end is accepted and gives a price valid for that single instant. Prices
    // of 0 are accepted too; only negative ones are refused.
    if (!usd || !kaishishijian.isValid() || !jiezhishijian.isValid() || kaishishijian > jiezhishijian
        || tejia.isNegative() || yuanjia.isNegative())
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Checked before the old price is ended, so an unknown item stops the operation before any
        // row has moved.
        if (!itemExists(tx, mlsn))
            throw EGuardFailed();
        // The item's previous special price, whatever its period, goes to
        // the history first: an item has at most one.
        endSpecialPrices(tx, kSpecialPriceOfItem, {{QStringLiteral("MLSN"), mlsn}}, usd->UserSN);
        // The record key comes from the caller. It follows the price into the history unchanged,
        // since the archive copies MINGXIJILUSN instead of drawing a new one.
        tx.Execute(kInsertSpecialPrice,
                   {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN},
                    {QStringLiteral("MLSN"), mlsn},
                    {QStringLiteral("KAISHISHIJIAN"), kaishishijian},
                    {QStringLiteral("JIEZHISHIJIAN"), jiezhishijian},
                    {QStringLiteral("DENGJIRENSN"), usd->UserSN},
                    {QStringLiteral("BEIZHUXINXI"), Bind::Text(beizhuxinxi)},
                    {QStringLiteral("YUANJIA"), yuanjia.toVariant()},
                    {QStringLiteral("TEJIA"), tejia.toVariant()}},
                   TRowGuard::AtLeastOne);
    });
}

// Works in two ways: a key of 1 or more ends that one price whatever its period, while 0 or a
// negative key sweeps out the expired prices of all items. A caller that passes an unset key of 0
// therefore starts the sweep.
bool TMyDataModule::SanDaMulu_TeJiaTingZhi(TmyUserSecurityData *usd, qint64 MINGXIJILUSN)
{
    if (!usd)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (MINGXIJILUSN >= 1) {
            // No row is demanded, so a key that is no longer in G_3MMX_A4B1 ends nothing and is
            // not treated as an error.
            endSpecialPrices(tx, kSpecialPriceById, {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN}}, usd->UserSN);
            return;
        }
        // One instant for both statements, so that a price expiring between
        // them is neither deleted unarchived nor archived twice.
        const QVariant now = ReadSingleValue(tx, kServerTime);
        // With an instant of 12:00, a price that ended at 11:59 is moved and one ending at exactly
        // 12:00 stays. This matches kSpecialPriceInForce, whose BETWEEN still counts that last
        // instant as in force.
        endSpecialPrices(tx, kSpecialPricesExpired, {{QStringLiteral("SWEEPTIME"), now}}, usd->UserSN);
    });
}

Money TMyDataModule::SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn)
{
    // The default QDateTime is invalid, which the overload below turns into a null and so into the
    // server's present time.
    return SanDaMulu_TeJiaHuoQuJinE(mlsn, QDateTime());
}

Money TMyDataModule::SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn, const QDateTime &at)
{
    // An invalid time becomes a null that still has the QDateTime type, so the bind stays a
    // timestamp and COALESCE falls through to LOCALTIMESTAMP.
    const QVariant instant = at.isValid() ? QVariant(at) : QVariant(QMetaType::fromType<QDateTime>());
    QVariant price;
    try {
        // One row is enough, because SanDaMulu_TeJiaZengJia ends an item's earlier price before it
        // inserts the next.
        QSqlQuery q = Kit().OpenQuery(kSpecialPriceInForce, {{QStringLiteral("MLSN"), mlsn}, {QStringLiteral("AT"), instant}});
        if (FetchNext(q))
            price = q.value(0);
        q.finish();
    } catch (const EPardexaError &e) {
        // Rethrown with the SQL text beside the database's message, so that the error shows which
        // lookup failed.
        throw EPardexaError(FormatText(_ucsvSQLLookException, {kSpecialPriceInForce, e.message()}));
    }
    // Both a missing row and a NULL price give kNoSpecialPrice. Callers must compare with that
    // constant and not test for zero, since a special price of 0 can be registered and is returned
    // as 0.
    return price.isValid() && !price.isNull() ? Money::fromVariant(price) : kNoSpecialPrice;
}
