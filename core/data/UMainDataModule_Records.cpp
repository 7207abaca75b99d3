// Outpatient records (Western and Chinese medicine in one table), their
// deletion into the history with who, when and why, follow-up clones,
// signatures, and the doctors' record templates.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"

#include <QSqlQuery>

namespace {

// Every column of a record in the order an insert writes them; the history
// table repeats them before its own three.
const QString kRecordColumns = QStringLiteral(
    "MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, CHUZHENFUZHEN, FABINGSHIJIAN, "
    "ZHILIAOXIAOGUO, ZHUSHU, BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, MENZHENZHENDUAN, MENZHENCHULI, TIWEN, XUEYA1, XUEYA2, "
    "XUETANG, TIZHONG, SHUXIESHIJIAN, SHENQIANZHESN, SHENQIANSHIJIAN, SHIFOUDAIBAN, R_GUID, R_LASTMODIFYTIME, "
    "MENZHENYIZHU, BIANZHENGFENXI, SHIFOUZHONGYI, ICDBIANMA");

// Lets the save choose between insert and overwrite. It matches the key alone, so a signed record
// counts as stored and goes to the overwrite, whose own condition then refuses it.
const QString kCountRecord = QStringLiteral("SELECT COUNT(*) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN");

// The values follow kRecordColumns by position, so a column added or moved there needs the same
// change here, in kRecordToHistory and in kCloneRecord. The two NULLs fall on SHENQIANZHESN and
// SHENQIANSHIJIAN: a new record starts unsigned. The database fills R_GUID and R_LASTMODIFYTIME,
// so recordValues binds neither.
const QString kInsertRecord = QStringLiteral(
    "INSERT INTO G_MR_A1 (%1) VALUES (:MENZHENJILUSN, :SHUXIEZHESN, :MENZHENSHIJIAN, :BINGRENSN, :MENZHENLEIXING, "
    ":CHUZHENFUZHEN, :FABINGSHIJIAN, :ZHILIAOXIAOGUO, :ZHUSHU, :BINGSHI, :TIGEJIANCHA, :FUZHUJIANCHA, "
    ":MENZHENZHENDUAN, :MENZHENCHULI, :TIWEN, :XUEYA1, :XUEYA2, :XUETANG, :TIZHONG, :SHUXIESHIJIAN, NULL, NULL, "
    ":SHIFOUDAIBAN, FUN_GENUUID_D(), LOCALTIMESTAMP, :MENZHENYIZHU, :BIANZHENGFENXI, :SHIFOUZHONGYI, :ICDBIANMA)")
                                      .arg(kRecordColumns);

// A signed record is closed: the store never rewrites it. The key, R_GUID
// and the signature keep their stored values.
const QString kOverwriteUnsignedRecord = QStringLiteral(
    "UPDATE G_MR_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, SHUXIEZHESN = :SHUXIEZHESN, MENZHENSHIJIAN = :MENZHENSHIJIAN, "
    "BINGRENSN = :BINGRENSN, MENZHENLEIXING = :MENZHENLEIXING, CHUZHENFUZHEN = :CHUZHENFUZHEN, "
    "FABINGSHIJIAN = :FABINGSHIJIAN, ZHILIAOXIAOGUO = :ZHILIAOXIAOGUO, ZHUSHU = :ZHUSHU, BINGSHI = :BINGSHI, "
    "TIGEJIANCHA = :TIGEJIANCHA, FUZHUJIANCHA = :FUZHUJIANCHA, MENZHENZHENDUAN = :MENZHENZHENDUAN, "
    "MENZHENCHULI = :MENZHENCHULI, TIWEN = :TIWEN, XUEYA1 = :XUEYA1, XUEYA2 = :XUEYA2, XUETANG = :XUETANG, "
    "TIZHONG = :TIZHONG, SHUXIESHIJIAN = :SHUXIESHIJIAN, SHIFOUDAIBAN = :SHIFOUDAIBAN, MENZHENYIZHU = :MENZHENYIZHU, "
    "BIANZHENGFENXI = :BIANZHENGFENXI, SHIFOUZHONGYI = :SHIFOUZHONGYI, ICDBIANMA = :ICDBIANMA "
    "WHERE MENZHENJILUSN = :MENZHENJILUSN AND (SHENQIANZHESN IS NULL OR SHENQIANZHESN <= 0)");

// Copies the row inside the database, signature and R_GUID included, so the history keeps what was
// stored and not what a caller holds. Two values differ from a plain copy: R_LASTMODIFYTIME
// becomes the time of the deletion, and the three history columns at the end take the time, the
// operator and the remark. The casts give the parameters a type, which a bare parameter in a
// select list cannot take from a column. The remark is typed as 200 characters.
const QString kRecordToHistory = QStringLiteral(
    "INSERT INTO G_MR_A1T2 (%1, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) "
    "SELECT MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, CHUZHENFUZHEN, FABINGSHIJIAN, "
    "ZHILIAOXIAOGUO, ZHUSHU, BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, MENZHENZHENDUAN, MENZHENCHULI, TIWEN, XUEYA1, XUEYA2, "
    "XUETANG, TIZHONG, SHUXIESHIJIAN, SHENQIANZHESN, SHENQIANSHIJIAN, SHIFOUDAIBAN, R_GUID, LOCALTIMESTAMP, "
    "MENZHENYIZHU, BIANZHENGFENXI, SHIFOUZHONGYI, ICDBIANMA, LOCALTIMESTAMP, CAST(:CHEXIAOZHESN AS INTEGER), "
    "CAST(:CHEXIAOBEIZHUXINXI AS VARCHAR(200)) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN")
                                         .arg(kRecordColumns);

// Matches the key alone, signed or not. It must run after kRecordToHistory, which selects from
// this very row.
const QString kDeleteRecord = QStringLiteral("DELETE FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN");

// The follow-up visit starts from the record's texts, as a new unsigned
// record of today, with its own measurements and diagnosis code to come.
const QString kCloneRecord = QStringLiteral(
    "INSERT INTO G_MR_A1 (%1) SELECT CAST(:NEW_MENZHENJILUSN AS INTEGER), CAST(:SHUXIEZHESN AS INTEGER), "
    "LOCALTIMESTAMP, BINGRENSN, MENZHENLEIXING, CAST(:CHUZHENFUZHEN AS VARCHAR(20)), FABINGSHIJIAN, ZHILIAOXIAOGUO, "
    "ZHUSHU, BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, MENZHENZHENDUAN, MENZHENCHULI, -1, -1, -1, -1, -1, LOCALTIMESTAMP, "
    "NULL, NULL, FALSE, FUN_GENUUID_D(), LOCALTIMESTAMP, MENZHENYIZHU, BIANZHENGFENXI, SHIFOUZHONGYI, NULL "
    "FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN")
                                     .arg(kRecordColumns);

// The condition treats NULL, 0 and negative numbers as unsigned, the same test as in the
// overwrite. A record that is already signed matches no row, so a second signature cannot replace
// the first or its time.
const QString kSignRecord = QStringLiteral(
    "UPDATE G_MR_A1 SET SHENQIANZHESN = :SHENQIANZHESN, SHENQIANSHIJIAN = LOCALTIMESTAMP "
    "WHERE MENZHENJILUSN = :MENZHENJILUSN AND (SHENQIANZHESN IS NULL OR SHENQIANZHESN <= 0)");
// Clears both signature columns together, after which the overwrite accepts the record again. It
// has no condition on the signature, so an unsigned record still matches and the call succeeds on
// it.
const QString kUnsignRecord = QStringLiteral(
    "UPDATE G_MR_A1 SET SHENQIANZHESN = NULL, SHENQIANSHIJIAN = NULL WHERE MENZHENJILUSN = :MENZHENJILUSN");

// The key is bound from the caller's record and not drawn from a sequence here, so it has to be
// obtained before the call. R_GUID and the modification time come from the database.
const QString kInsertTemplate = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A3 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, SHIFOUZHONGYI, ZHUSHU, "
    "BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, BIANZHENGFENXI, MENZHENZHENDUAN, MENZHENCHULI, MENZHENYIZHU, MINGCHENG, "
    "ZIDINGFENLEI) VALUES (:LIUSHUISN, FUN_GENUUID_D(), LOCALTIMESTAMP, :USERSN, :GONGXIANG, :SHIFOUZHONGYI, :ZHUSHU, "
    ":BINGSHI, :TIGEJIANCHA, :FUZHUJIANCHA, :BIANZHENGFENXI, :MENZHENZHENDUAN, :MENZHENCHULI, :MENZHENYIZHU, "
    ":MINGCHENG, :ZIDINGFENLEI)");

// Builds one set of binds that fits both kInsertRecord and kOverwriteUnsignedRecord: each of the
// two names all 25 values. A placeholder added to one statement must therefore appear in the other
// as well, or the shared set no longer fits both.
TBinds recordValues(const _MenZhenRiZhiRec &r)
{
    // In the insert this is the new key, in the overwrite it is the WHERE value; the overwrite
    // does not set it.
    return {{QStringLiteral("MENZHENJILUSN"), r.MENZHENJILUSN},
            {QStringLiteral("SHUXIEZHESN"), r.SHUXIEZHESN},
            {QStringLiteral("MENZHENSHIJIAN"), DateTimeOrNull(r.MENZHENSHIJIAN)},
            {QStringLiteral("BINGRENSN"), r.BINGRENSN},
            {QStringLiteral("MENZHENLEIXING"), PlainText(r.MENZHENLEIXING)},
            {QStringLiteral("CHUZHENFUZHEN"), PlainText(r.CHUZHENFUZHEN)},
            {QStringLiteral("FABINGSHIJIAN"), DateTimeOrNull(r.FABINGSHIJIAN)},
            {QStringLiteral("ZHILIAOXIAOGUO"), PlainText(r.ZHILIAOXIAOGUO)},
            {QStringLiteral("ZHUSHU"), PlainText(r.ZHUSHU)},
            {QStringLiteral("BINGSHI"), PlainText(r.BINGSHI)},
            {QStringLiteral("TIGEJIANCHA"), PlainText(r.TIGEJIANCHA)},
            {QStringLiteral("FUZHUJIANCHA"), PlainText(r.FUZHUJIANCHA)},
            {QStringLiteral("MENZHENZHENDUAN"), PlainText(r.MENZHENZHENDUAN)},
            {QStringLiteral("MENZHENCHULI"), PlainText(r.MENZHENCHULI)},
            {QStringLiteral("TIWEN"), DecimalValue(r.TIWEN)},
            {QStringLiteral("XUEYA1"), DecimalValue(r.XUEYA1)},
            {QStringLiteral("XUEYA2"), DecimalValue(r.XUEYA2)},
            {QStringLiteral("XUETANG"), DecimalValue(r.XUETANG)},
            {QStringLiteral("TIZHONG"), DecimalValue(r.TIZHONG)},
            {QStringLiteral("SHUXIESHIJIAN"), DateTimeOrNull(r.SHUXIESHIJIAN)},
            {QStringLiteral("SHIFOUDAIBAN"), r.SHIFOUDAIBAN},
            {QStringLiteral("MENZHENYIZHU"), PlainText(r.MENZHENYIZHU)},
            {QStringLiteral("BIANZHENGFENXI"), PlainText(r.BIANZHENGFENXI)},
            {QStringLiteral("SHIFOUZHONGYI"), r.SHIFOUZHONGYI},
            {QStringLiteral("ICDBIANMA"), PlainText(r.ICDBIANMA)}};
}

} // namespace

// Saves a record under the key it carries, whether or not that key is stored yet. The caller picks
// the number beforehand, and the result tells only whether the save went through, not which of the
// two statements ran.
bool TMyDataModule::MenZhenRiZhi_ZengJiaHuoFuGai(TmyUserSecurityData *, const _MenZhenRiZhiRec &menzhenrizhishuju)
{
    const _MenZhenRiZhiRec &r = menzhenrizhishuju;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds values = recordValues(r);
        // The count runs in the same transaction as the write it selects. For a signed record it
        // gives 1, the overwrite then matches 0 rows, and the guard turns that into a failed save.
        const bool stored = CountRows(tx, kCountRecord, {{QStringLiteral("MENZHENJILUSN"), r.MENZHENJILUSN}}) > 0;
        // Exactly one row: a signed record (or one deleted meanwhile by the
        // overwrite's rival) fails the save instead of silently changing.
        tx.Execute(stored ? kOverwriteUnsignedRecord : kInsertRecord, values, TRowGuard::ExactlyOne);
        // Reached only once the write has passed its guard, so a refused save does not get as far
        // as the patient's last visit.
        StampLastVisit(tx, r.BINGRENSN);
    });
}

// Moves a record into the history table and withdraws its open backlog items as one operation. The
// remark is kept in the history row together with the operator who deleted the record.
bool TMyDataModule::MenZhenRiZhi_ShanChu(TmyUserSecurityData *usd, qint64 MENZHENJILUSN,
                                         const QString &shanchubeizhuxinxi)
{
    // The operator's number goes into the history row, so a deletion without an operator is
    // refused before anything is written.
    if (!usd)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("MENZHENJILUSN"), MENZHENJILUSN}};
        // The guard makes the copy a condition for the delete: an unknown key copies 0 rows and
        // stops here, so no record is removed without its history row.
        tx.Execute(kRecordToHistory,
                   {{QStringLiteral("CHEXIAOZHESN"), usd->UserSN},
                    {QStringLiteral("CHEXIAOBEIZHUXINXI"), Bind::Text(shanchubeizhuxinxi)},
                    {QStringLiteral("MENZHENJILUSN"), MENZHENJILUSN}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kDeleteRecord, key, TRowGuard::ExactlyOne);
        // Both record kinds are passed, so the stored SHIFOUZHONGYI need not be read first to know
        // which backlog type applies. A false result is turned into an exception because the
        // lambda returns nothing, and ending it normally would count as success.
        if (!RevokeOpenBacklogItems(*this, tx,
                                    {_dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z},
                                    MENZHENJILUSN, usd))
            throw EGuardFailed();
    });
}

// Returns the number of the new follow-up record, drawn from SEQ_G_MZRZ_SN, or -1 without an
// operator. The source record is only read, so it may be signed; the copy starts unsigned in any
// case.
qint64 TMyDataModule::MenZhenRiZhi_KeLong(TmyUserSecurityData *usd, qint64 MENZHENJILUSN)
{
    if (!usd)
        return -1;
    return Kit().RunKeyOperation(QStringLiteral("SEQ_G_MZRZ_SN"), [&](WriteTransaction &tx, qint64 newNumber) {
        // The operator becomes the writer of the copy, whoever wrote the source. The five -1
        // values in the statement mark the vital signs as not measured, as in _MenZhenRiZhiRec. If
        // the source key is unknown, the select yields no row, nothing is inserted and the guard
        // trips.
        tx.Execute(kCloneRecord,
                   {{QStringLiteral("NEW_MENZHENJILUSN"), newNumber},
                    {QStringLiteral("SHUXIEZHESN"), usd->UserSN},
                    {QStringLiteral("CHUZHENFUZHEN"), _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen},
                    {QStringLiteral("MENZHENJILUSN"), MENZHENJILUSN}},
                   TRowGuard::ExactlyOne);
    });
}

// Signs the record or takes the signature back, depending on shifoushenqian. While the signature
// stands, MenZhenRiZhi_ZengJiaHuoFuGai cannot overwrite the record; taking it back opens the
// record for editing again.
bool TMyDataModule::MenZhenRiZhi_ShenQian(TmyUserSecurityData *usd, qint64 MENZHENJILUSN, bool shifoushenqian)
{
    // Only a logged-in operator can sign: a number of 0 or less would read
    // as "unsigned" again.
    if (!usd || (shifoushenqian && usd->UserSN <= 0))
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Signing fails on an unknown key and on a record that is already signed, since neither
        // matches a row. Taking back fails only on the unknown key.
        if (shifoushenqian)
            tx.Execute(kSignRecord,
                       {{QStringLiteral("SHENQIANZHESN"), usd->UserSN}, {QStringLiteral("MENZHENJILUSN"), MENZHENJILUSN}},
                       TRowGuard::ExactlyOne);
        else
            tx.Execute(kUnsignRecord, {{QStringLiteral("MENZHENJILUSN"), MENZHENJILUSN}}, TRowGuard::ExactlyOne);
    });
}

// Adds a template and never overwrites one: this is a plain insert, with no look-up of the key as
// in the record save.
bool TMyDataModule::MenZhenRiZhiMuBan_ZengJia(TmyUserSecurityData *, const _MenZhenRiZhiMuBanRec &menzhenrizhimuban)
{
    const _MenZhenRiZhiMuBanRec &t = menzhenrizhimuban;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The owner is the USERSN in the record handed over, not the operator passed as first
        // argument, which is not used here.
        tx.Execute(kInsertTemplate,
                   {{QStringLiteral("LIUSHUISN"), t.LIUSHUISN},
                    {QStringLiteral("USERSN"), t.USERSN},
                    {QStringLiteral("GONGXIANG"), t.GONGXIANG},
                    {QStringLiteral("SHIFOUZHONGYI"), t.SHIFOUZHONGYI},
                    {QStringLiteral("ZHUSHU"), PlainText(t.ZHUSHU)},
                    {QStringLiteral("BINGSHI"), PlainText(t.BINGSHI)},
                    {QStringLiteral("TIGEJIANCHA"), PlainText(t.TIGEJIANCHA)},
                    {QStringLiteral("FUZHUJIANCHA"), PlainText(t.FUZHUJIANCHA)},
                    {QStringLiteral("BIANZHENGFENXI"), PlainText(t.BIANZHENGFENXI)},
                    {QStringLiteral("MENZHENZHENDUAN"), PlainText(t.MENZHENZHENDUAN)},
                    {QStringLiteral("MENZHENCHULI"), PlainText(t.MENZHENCHULI)},
                    {QStringLiteral("MENZHENYIZHU"), PlainText(t.MENZHENYIZHU)},
                    {QStringLiteral("MINGCHENG"), PlainText(t.MINGCHENG)},
                    {QStringLiteral("ZIDINGFENLEI"), PlainText(t.ZIDINGFENLEI)}},
                   TRowGuard::ExactlyOne);
    });
}
