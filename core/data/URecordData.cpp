// Outpatient records (Western and Chinese medicine in one table), their
// deletion into the history with who, when and why, follow-up clones,
// signatures, the doctors' record templates and the record-content presets;
// and the backlog: records and orders a doctor put aside to finish later.
// Open backlog items live in G_DAIBAN_A1; revoked and handled ones move to
// G_DAIBAN_A2 with who and when, and their document stops being pending.
#include "URecordData.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"
#include "UTextSearch.h"

#include <QUuid>

namespace {


// Every column of a record in the order an insert writes them; the history
// table repeats them before its own three.
const QString kRecordColumns = QStringLiteral(
    "MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, CHUZHENFUZHEN, FABINGSHIJIAN, "
    "ZHILIAOXIAOGUO, ZHUSHU, BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, MENZHENZHENDUAN, MENZHENCHULI, TIWEN, XUEYA1, XUEYA2, "
    "XUETANG, TIZHONG, SHUXIESHIJIAN, SHENQIANZHESN, SHENQIANSHIJIAN, SHIFOUDAIBAN, R_GUID, R_LASTMODIFYTIME, "
    "MENZHENYIZHU, BIANZHENGFENXI, SHIFOUZHONGYI, ICDBIANMA");

// Chooses between insert and overwrite when a record is saved. It counts signed records too, so a
// save over a signed one goes to the overwrite, which then matches no row and is refused.
const QString kCountRecord = QStringLiteral("SELECT COUNT(*) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN");

// The values follow kRecordColumns position by position: the two NULLs fall on SHENQIANZHESN and
// SHENQIANSHIJIAN, so a new record starts unsigned, and R_GUID and R_LASTMODIFYTIME are made by
// the database. A new column has to be added at the same position here, in the history copy and in
// the clone, and by name in the overwrite.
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

// The copy keeps R_GUID and the signature, but R_LASTMODIFYTIME becomes the time of the move. The
// last three values are the deletion's time, operator and reason. The casts give the two
// parameters a type, which Firebird cannot work out for a bare parameter in a select list; the
// reason is held to 200 characters.
const QString kRecordToHistory = QStringLiteral(
    "INSERT INTO G_MR_A1T2 (%1, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) "
    "SELECT MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, CHUZHENFUZHEN, FABINGSHIJIAN, "
    "ZHILIAOXIAOGUO, ZHUSHU, BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, MENZHENZHENDUAN, MENZHENCHULI, TIWEN, XUEYA1, XUEYA2, "
    "XUETANG, TIZHONG, SHUXIESHIJIAN, SHENQIANZHESN, SHENQIANSHIJIAN, SHIFOUDAIBAN, R_GUID, LOCALTIMESTAMP, "
    "MENZHENYIZHU, BIANZHENGFENXI, SHIFOUZHONGYI, ICDBIANMA, LOCALTIMESTAMP, CAST(:CHEXIAOZHESN AS INTEGER), "
    "CAST(:CHEXIAOBEIZHUXINXI AS VARCHAR(200)) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN")
                                         .arg(kRecordColumns);

// Comes after kRecordToHistory in the same write, since that statement reads the row this one
// removes.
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

// The condition on SHENQIANZHESN makes a signature final until it is withdrawn: signing again
// changes no row, so the first signer and time stay. Null and numbers of 0 or less both count as
// unsigned, as in the overwrite.
const QString kSignRecord = QStringLiteral(
    "UPDATE G_MR_A1 SET SHENQIANZHESN = :SHENQIANZHESN, SHENQIANSHIJIAN = LOCALTIMESTAMP "
    "WHERE MENZHENJILUSN = :MENZHENJILUSN AND (SHENQIANZHESN IS NULL OR SHENQIANZHESN <= 0)");
// Has no condition on the signature, so a record that is already unsigned still counts as one
// changed row and withdrawing twice succeeds.
const QString kUnsignRecord = QStringLiteral(
    "UPDATE G_MR_A1 SET SHENQIANZHESN = NULL, SHENQIANSHIJIAN = NULL WHERE MENZHENJILUSN = :MENZHENJILUSN");

// LIUSHUISN is a value of the caller here, unlike in the presets' insert, where the database hands
// the key back.
const QString kInsertTemplate = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A3 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, SHIFOUZHONGYI, ZHUSHU, "
    "BINGSHI, TIGEJIANCHA, FUZHUJIANCHA, BIANZHENGFENXI, MENZHENZHENDUAN, MENZHENCHULI, MENZHENYIZHU, MINGCHENG, "
    "ZIDINGFENLEI) VALUES (:LIUSHUISN, FUN_GENUUID_D(), LOCALTIMESTAMP, :USERSN, :GONGXIANG, :SHIFOUZHONGYI, :ZHUSHU, "
    ":BINGSHI, :TIGEJIANCHA, :FUZHUJIANCHA, :BIANZHENGFENXI, :MENZHENZHENDUAN, :MENZHENCHULI, :MENZHENYIZHU, "
    ":MINGCHENG, :ZIDINGFENLEI)");

// Today is the database's date, not the workstation's. When a patient has several records of the
// day, the one with the highest number is taken, even if another has a later visit time.
const QString kTodayRecordDiagnosis = QStringLiteral(
    "SELECT A.ICDBIANMA, A.MENZHENZHENDUAN FROM G_MR_A1 A WHERE A.BINGRENSN = :BINGRENSN "
    "AND CAST(A.MENZHENSHIJIAN AS DATE) = CAST(LOCALTIMESTAMP AS DATE) "
    "ORDER BY A.MENZHENJILUSN DESC FETCH FIRST 1 ROWS ONLY");

// The LEFT JOIN keeps records whose writer has no user row. The record number as second sort key
// gives records with the same visit time a fixed order.
const QString kPatientRecords = QStringLiteral(
    "SELECT %1, B.USERNAME AS SHUXIEZHE FROM G_MR_A1 A LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN "
    "WHERE A.BINGRENSN = :BINGRENSN ORDER BY A.MENZHENSHIJIAN DESC, A.MENZHENJILUSN DESC")
                                      .arg(PatientRecordColumns());

// The parentheses around the OR matter: the search appends further AND conditions, which would
// otherwise bind to GONGXIANG alone and let a user's own templates skip them.
const QString kRecordTemplatePicks = QStringLiteral(
    "SELECT A.LIUSHUISN, A.USERSN, A.GONGXIANG, A.SHIFOUZHONGYI, A.ZIDINGFENLEI, A.ZHUSHU, A.MENZHENZHENDUAN, "
    "A.MINGCHENG, B.USERNAME FROM G_GERENDINGZHI_A3 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");

// Leaves out pending records and patients whose ISLOCKED is true. IS NOT TRUE lets a null ISLOCKED
// through, whereas a null SHIFOUDAIBAN drops the record, because NOT of a null is not true. The
// WHERE is always present, so further filters can simply be appended with AND.
const QString kRecordPicks = QStringLiteral(
    "SELECT B.AAC001, B.AAC003, B.XB, B.CSRQ, A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.ZHUSHU, "
    "A.MENZHENZHENDUAN, A.SHIFOUZHONGYI, A.BINGSHI, C.USERNAME FROM G_MR_A1 A "
    "INNER JOIN G_JCXXB B ON B.AAC001 = A.BINGRENSN LEFT JOIN G_AE01_A1 C ON C.USERSN = A.SHUXIEZHESN "
    "WHERE (NOT A.SHIFOUDAIBAN) AND (B.ISLOCKED IS NOT TRUE)");

// --- the backlog ----------------------------------------------------------

const QString kPushItem = QStringLiteral(
    "INSERT INTO G_DAIBAN_A1 (DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN, ZHAIYAO, MINGXI) "
    "VALUES (LOCALTIMESTAMP, :LEIXING, :GUANLIANDANJUHAO, :FASONGZHESN, :JIESHOUZHESN, :ZHAIYAO, :MINGXI)");

// Fetches what is needed to find the linked document; it has to run while the item is still in the
// open table.
const QString kReadItem = QStringLiteral("SELECT LEIXING, GUANLIANDANJUHAO FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO");

// Serves as target list and select list in both moves to the history, so the two sides cannot get
// out of step when a column is added.
const QString kItemColumns = QStringLiteral(
    "DANJUHAO, DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN, ZHAIYAO, MINGXI");

// The values after the shared columns tell the two endings apart: a revoked item has SHIFOUSHANCHU
// true with SHANCHUSHIJIAN and SHANCHUZHESN filled, and both BANLI columns null.
const QString kRevokedToHistory = QStringLiteral(
    "INSERT INTO G_DAIBAN_A2 (%1, SHIFOUSHANCHU, SHANCHUSHIJIAN, SHANCHUZHESN, BANLISHIJIAN, BANLIZHESN) "
    "SELECT %1, TRUE, LOCALTIMESTAMP, CAST(:USERSN AS INTEGER), NULL, NULL FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO")
                                      .arg(kItemColumns);

// The mirror image of the revoked move: SHIFOUSHANCHU is false, the SHANCHU time and user stay
// null, and the operator goes into BANLIZHESN. The target column order is the same in both, so
// only the values differ.
const QString kHandledToHistory = QStringLiteral(
    "INSERT INTO G_DAIBAN_A2 (%1, SHIFOUSHANCHU, SHANCHUSHIJIAN, SHANCHUZHESN, BANLISHIJIAN, BANLIZHESN) "
    "SELECT %1, FALSE, NULL, NULL, LOCALTIMESTAMP, CAST(:USERSN AS INTEGER) FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO")
                                      .arg(kItemColumns);

// Runs after one of the two history moves, which select from the row it removes.
const QString kDeleteItem = QStringLiteral("DELETE FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO");

// The pending marks leave R_LASTMODIFYTIME alone: the document itself did
// not change.
const QString kRecordNotPending = QStringLiteral(
    "UPDATE G_MR_A1 SET SHIFOUDAIBAN = FALSE WHERE MENZHENJILUSN = :GUANLIANDANJUHAO");
// Uses the same placeholder name as kRecordNotPending although the key column differs, so one bind
// list fits whichever statement the item's kind selects.
const QString kOrderNotPending = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = FALSE WHERE YIZHUJILUSN = :GUANLIANDANJUHAO");

// The document number alone does not say whether it means a record or an order, so the kind must
// be part of the condition; otherwise a record's item with the same number would be counted as
// well.
const QString kCountBacklogItems = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = :GUANLIANDANJUHAO AND LEIXING = :LEIXING");

// --- record-content presets --------------------------------------------------

const QString kPresetColumns = QStringLiteral(
    "SELECT LIUSHUISN, USERSN, GONGXIANG, JSM, DALEI, ZHONGLEI, XIAOLEI, R_GUID, R_LASTMODIFYTIME, DINGZHIKEMU, "
    "NEIRONG FROM G_GERENDINGZHI_A1 ");
// Equal levels come out in the order the presets were added.
const QString kPresetOrder = QStringLiteral(" ORDER BY DALEI DESC, ZHONGLEI DESC, XIAOLEI DESC, LIUSHUISN");
// Lists the presets a user owns for one subject, whether shared or not; those shared by others are
// left to kMenuPresets.
const QString kOwnPresets =
    kPresetColumns + QStringLiteral("WHERE USERSN = :SQLUSERSN AND DINGZHIKEMU = :SQLDINGZHIKEMU") + kPresetOrder;
// The parentheses keep the subject condition in force for the user's own and the shared presets
// alike. A preset that is both own and shared comes out once, as this is one condition and not a
// union.
const QString kMenuPresets = kPresetColumns
    + QStringLiteral("WHERE (GONGXIANG OR USERSN = :SQLUSERSN) AND DINGZHIKEMU = :SQLDINGZHIKEMU") + kPresetOrder;
// A new preset starts unshared and without levels; BingLiNeiRongYuShe_XiuGai fills these in later.
// RETURNING hands back the key, so the caller can address the new row at once.
const QString kInsertPreset = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A1 (USERSN, GONGXIANG, JSM, DALEI, ZHONGLEI, XIAOLEI, R_GUID, R_LASTMODIFYTIME, "
    "DINGZHIKEMU, NEIRONG) VALUES (:USERSN, FALSE, NULL, NULL, NULL, NULL, :R_GUID, :R_LASTMODIFYTIME, :DINGZHIKEMU, "
    ":NEIRONG) RETURNING LIUSHUISN");
const QString kDeletePreset = QStringLiteral("DELETE FROM G_GERENDINGZHI_A1 WHERE LIUSHUISN = :LIUSHUISN");

// One bind list for both the insert and the overwrite, which use the same set of placeholders. The
// signature columns are absent on purpose of the statements: a save can neither set nor clear a
// signature, which only MenZhenRiZhi_ShenQian does.
TBinds recordValues(const _MenZhenRiZhiRec &r)
{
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

// Covers both reasons why an overwrite can match no row after the count found the record: it is
// signed, or it was deleted in between.
const QString kRecordRefused_Signed = QStringLiteral("门诊日志已审签(或已被删除),不能修改");
const QString kRecordRefused_NotFound = QStringLiteral("门诊日志不存在(可能已被删除)");
// Tells the user that the record was not deleted, so it holds only if the throw also undoes the
// history copy and the delete made before it in the same write.
const QString kRecordRefused_BacklogItemStays =
    QStringLiteral("这份门诊日志的待办事项无法撤销，门诊日志没有删除，请稍后再试!");
// Also what the second of two users sees when both finish the same item, since the first has moved
// it out of the open table.
const QString kBacklogRefused_NotOpen = QStringLiteral("待办事项不存在(可能已被处理或撤销)");
const QString kPresetRefused_NoSubject = QStringLiteral("没有指定预设内容所属的科目");
const QString kPresetRefused_NotFound = QStringLiteral("预设内容不存在(可能已被删除)");

// Keeps no state between calls: each facade method at the end creates a RecordData for its one
// call. The kit is obtained from the parameter, so the order in which the two members are
// initialized does not matter.
RecordData::RecordData(TMyDataModule &dm) : m_dm(dm), m_kit(SqlKit(dm)) {}

// Saves a record under the number it carries: a number not yet stored is inserted, a stored one is
// overwritten if unsigned. The number must be set beforehand, as none is drawn here. The count,
// the write and the patient's visit stamp share one write transaction.
bool RecordData::MenZhenRiZhi_ZengJiaHuoFuGai(const _MenZhenRiZhiRec &r)
{
    const TOperation operation{"MenZhenRiZhi_ZengJiaHuoFuGai",
                               {{"MENZHENJILUSN", r.MENZHENJILUSN}, {"BINGRENSN", r.BINGRENSN}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds values = recordValues(r);
        // For example, with record 120 stored and unsigned the count is 1 and the overwrite
        // changes one row; with 120 signed the count is still 1 but the overwrite changes none,
        // and the save is refused.
        const bool stored = CountRows(tx, kCountRecord, {{QStringLiteral("MENZHENJILUSN"), r.MENZHENJILUSN}}) > 0;
        if (stored) {
            // A signed record (or one deleted meanwhile by the overwrite's
            // rival) fails the save instead of silently changing.
            if (tx.Execute(kOverwriteUnsignedRecord, values) != 1)
                throw ERefusal(kRecordRefused_Signed);
        } else {
            // The signature columns get NULL here, whatever the passed record says about them.
            tx.Execute(kInsertRecord, values, TRowGuard::ExactlyOne);
        }
        // Reached on both paths, but only after the record was written: a refused overwrite throws
        // before it and leaves the patient's row as it was.
        StampLastVisit(tx, r.BINGRENSN);
    });
}

// Moves a record into the history table and revokes its open backlog items, all in one write. The
// order is fixed: copy, delete, then the backlog. The signature is not consulted, so signed
// records can be moved as well, and the copy keeps their signature.
bool RecordData::MenZhenRiZhi_ShanChu(TmyUserSecurityData *usd, qint64 menzhenjilusn,
                                      const QString &shanchubeizhuxinxi)
{
    return m_kit.RunWriteOperation({"MenZhenRiZhi_ShanChu", {{"MENZHENJILUSN", menzhenjilusn}}}, [&](WriteTransaction &tx) {
        // Checked before the first statement because the history row needs the operator's number.
        // Throwing inside the operation lets a missing operator be reported in the same way as the
        // other refusals.
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        const TBinds key{{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}};
        // An INSERT from a SELECT that finds nothing succeeds with zero rows, so the row count is
        // the only sign that the record does not exist.
        if (tx.Execute(kRecordToHistory,
                       {{QStringLiteral("CHEXIAOZHESN"), usd->UserSN},
                        {QStringLiteral("CHEXIAOBEIZHUXINXI"), Bind::Text(shanchubeizhuxinxi)},
                        {QStringLiteral("MENZHENJILUSN"), menzhenjilusn}})
            != 1)
            throw ERefusal(kRecordRefused_NotFound);
        tx.Execute(kDeleteRecord, key, TRowGuard::ExactlyOne);
        // Both record kinds are passed, because Western and Chinese records share one table and
        // one key, and the item may stand under either. An order's item with the same number is of
        // another kind and is not asked for.
        if (!RevokeOpenBacklogItems(m_dm, tx,
                                    {_dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z},
                                    menzhenjilusn, usd))
            throw ERefusal(kRecordRefused_BacklogItemStays);
    });
}

// Creates the follow-up record and returns its number. For example, if record 120 is cloned and
// the sequence gives 345, record 345 holds the texts of 120 with the operator as writer and a
// visit time of now, while 120 stays unchanged.
qint64 RecordData::MenZhenRiZhi_KeLong(TmyUserSecurityData *usd, qint64 menzhenjilusn)
{
    const TOperation operation{"MenZhenRiZhi_KeLong", {{"MENZHENJILUSN", menzhenjilusn}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // Drawn before the insert, because the statement needs the number as a value and the
        // caller needs it as the result.
        const qint64 newNumber = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
        // The source row supplies patient and texts, and the binds replace number, writer and
        // visit kind. If the source does not exist, the SELECT yields nothing and zero rows are
        // inserted, which is turned into a refusal here instead of returning a number without a
        // record.
        if (tx.Execute(kCloneRecord, {{QStringLiteral("NEW_MENZHENJILUSN"), newNumber},
                                      {QStringLiteral("SHUXIEZHESN"), usd->UserSN},
                                      {QStringLiteral("CHUZHENFUZHEN"), _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen},
                                      {QStringLiteral("MENZHENJILUSN"), menzhenjilusn}})
            != 1)
            throw ERefusal(kRecordRefused_NotFound);
        return newNumber;
    });
}

// Signs a record or withdraws its signature, depending on shifoushenqian. Both directions require
// an operator, but only signing stores the operator's number, so only signing requires it to be
// above 0.
bool RecordData::MenZhenRiZhi_ShenQian(TmyUserSecurityData *usd, qint64 menzhenjilusn, bool shifoushenqian)
{
    const TOperation operation{"MenZhenRiZhi_ShenQian", {{"MENZHENJILUSN", menzhenjilusn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // Only a logged-in operator can sign: a number of 0 or less would read
        // as "unsigned" again.
        if (!usd || (shifoushenqian && usd->UserSN <= 0))
            throw ERefusal(kClinicalRefused_NoOperator);
        if (shifoushenqian) {
            // No changed row means that the record is already signed or does not exist; the
            // statement cannot tell the two apart, so they share one message.
            if (tx.Execute(kSignRecord, {{QStringLiteral("SHENQIANZHESN"), usd->UserSN},
                                         {QStringLiteral("MENZHENJILUSN"), menzhenjilusn}})
                != 1)
                throw ERefusal(_ucsvMenZhenRiZhi_ShenQianShiBai);
        } else if (tx.Execute(kUnsignRecord, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}}) != 1) {
            // The withdrawal matches a stored record in either state, so here zero rows can only
            // mean that the record is gone.
            throw ERefusal(kRecordRefused_NotFound);
        }
    });
}

// Adds a template under the number and owner it carries. There is no overwrite path as there is
// for records: each call inserts one row, and the time stamp and R_GUID come from the database.
bool RecordData::MenZhenRiZhiMuBan_ZengJia(const _MenZhenRiZhiMuBanRec &t)
{
    const TOperation operation{"MenZhenRiZhiMuBan_ZengJia", {{"LIUSHUISN", t.LIUSHUISN}, {"USERSN", t.USERSN}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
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

// An empty optional means that the patient has no record today. A record without a diagnosis code
// still gives a value, so callers should test the optional and the texts separately.
std::optional<TRecordDiagnosis> RecordData::ReadTodayRecordDiagnosis(qint64 bingrensn)
{
    QSqlQuery q = m_kit.OpenQuery(kTodayRecordDiagnosis, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    // The result takes the diagnosis text first and the code second, the reverse of the
    // statement's column order; reading by name keeps the two from being swapped.
    return TRecordDiagnosis{row.Text("MENZHENZHENDUAN"), row.Text("ICDBIANMA")};
}

// Returns the patient's records newest first, as the statement orders them, and an empty list if
// there are none.
QVector<TPatientRecordRow> RecordData::ReadPatientRecords(qint64 bingrensn)
{
    QVector<TPatientRecordRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kPatientRecords, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    while (row.Next()) {
        // Created anew for each record, so no value of the previous row can remain in a field that
        // is not read.
        TPatientRecordRow r;
        ReadPatientRecordColumns(row, r);
        // The writer's name comes from the joined user table and is not part of the shared column
        // list, so it is read on its own.
        r.SHUXIEZHE = row.Text("SHUXIEZHE");
        rows.append(r);
    }
    return rows;
}

// Finds templates of one kind of medicine, the user's own and the shared ones, narrowed by the
// search text. The statement grows in steps, and its binds must grow with it.
TQueryRows RecordData::SearchRecordTemplatePicks(int usersn, bool shifouzhongyi, const QString &text)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    QString sql = kRecordTemplatePicks
        + (shifouzhongyi ? QStringLiteral(" AND A.SHIFOUZHONGYI ") : QStringLiteral(" AND (NOT A.SHIFOUZHONGYI ) "));
    // Gets the bind list together with the text, so it has to run before the list is handed to
    // OpenQuery; the placeholders of its condition need their values there.
    sql += SearchCondition(QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.ZIDINGFENLEI)", true}}, text,
                           kPickerSearchTextMax, binds);
    // Appended last, as the limit must follow all conditions. With 450 matches the picker gets 300
    // and the user has to narrow the search.
    QSqlQuery q = m_kit.OpenQuery(sql + QStringLiteral(" FETCH FIRST 300 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

// Searches finished records for the picker. Patient and writer are optional filters: a number of 0
// or less means no restriction. With bingrensn -1 and shuxiezhesn 7, only the writer's condition
// is added, and records of all unlocked patients can appear.
TQueryRows RecordData::SearchRecordPicks(qint64 bingrensn, qint64 shuxiezhesn, const QString &text)
{
    QString sql = kRecordPicks;
    TBinds binds;
    // Condition and bind are added together, here and for the writer, so that the list holds no
    // value without a placeholder in the statement.
    if (bingrensn > 0) {
        sql += QStringLiteral(" AND A.BINGRENSN = :BINGRENSN ");
        binds.append({QStringLiteral("BINGRENSN"), bingrensn});
    }
    if (shuxiezhesn > 0) {
        sql += QStringLiteral(" AND A.SHUXIEZHESN = :SHUXIEZHESN ");
        binds.append({QStringLiteral("SHUXIEZHESN"), shuxiezhesn});
    }
    // Covers the patient's name and JSM as well as the complaint and diagnosis columns; patient
    // columns can be searched because the statement joins the patient table.
    sql += SearchCondition(QStringLiteral("AND"),
                           {{"B.AAC003", false},
                            {"UPPER(B.JSM)", true},
                            {"UPPER(A.ZHUSHU)", true},
                            {"UPPER(A.MENZHENZHENDUAN)", true}},
                           text, kPickerSearchTextMax, binds);
    // The sort takes effect before the limit, so with more than 300 matches the most recent visits
    // are the ones kept.
    QSqlQuery q =
        m_kit.OpenQuery(sql + QStringLiteral(" ORDER BY A.MENZHENSHIJIAN DESC FETCH FIRST 300 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// The backlog

bool RecordData::DaiBan_TuiSong(qint64 gldjh, qint64 sendersn, qint64 acceptersn, const QString &lx,
                                const QString &zhaiyao, const QString &mingxi)
{
    // Only adds the item to the open backlog. The document's own pending mark is not set here; for
    // a record it is saved with the record's other fields. lx decides later which document table
    // is updated when the item is finished.
    const TOperation operation{"DaiBan_TuiSong", {{"GUANLIANDANJUHAO", gldjh}, {"JIESHOUZHESN", acceptersn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // DANJUHAO is not among the inserted columns: the item's number is left to the database,
        // and the time is the database's as well.
        tx.Execute(kPushItem,
                   {{QStringLiteral("LEIXING"), Bind::Text(lx)},
                    {QStringLiteral("GUANLIANDANJUHAO"), gldjh},
                    {QStringLiteral("FASONGZHESN"), sendersn},
                    {QStringLiteral("JIESHOUZHESN"), acceptersn},
                    {QStringLiteral("ZHAIYAO"), Bind::Text(zhaiyao)},
                    {QStringLiteral("MINGXI"), Bind::Text(mingxi)}},
                   TRowGuard::AtLeastOne);
    });
}

// The common path of revoking and handling an item: read it, copy it to the history, delete it,
// then clear the document's pending mark. For item 15 of a record kind with document 88, row 15
// leaves G_DAIBAN_A1 for G_DAIBAN_A2 and record 88 gets SHIFOUDAIBAN false. The flag revoked only
// selects the history statement.
bool RecordData::finishBacklogItem(const char *operation, qint64 djh, TmyUserSecurityData *usd, bool revoked)
{
    return m_kit.RunWriteOperation({operation, {{"DANJUHAO", djh}}}, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        QString kind;
        qint64 document = -1;
        {
            // The enclosing block ends the query's life before the writes below, so no read of the
            // item is still open while its row is deleted. Kind and document number are therefore
            // copied into variables outside it.
            QSqlQuery q = tx.Query(kReadItem, {{QStringLiteral("DANJUHAO"), djh}});
            TRowReader item(q);
            if (!item.Next())
                throw ERefusal(kBacklogRefused_NotOpen); // revoked or handled meanwhile elsewhere
            // Trimmed because the kind is compared exactly below; with padding left on, it would
            // match none of the kinds and the document would stay pending.
            kind = item.Trimmed("LEIXING");
            document = item.Int64("GUANLIANDANJUHAO");
        }
        // Both history statements use these two placeholder names, so one list serves either of
        // them.
        const TBinds itemKeys{{QStringLiteral("USERSN"), usd->UserSN}, {QStringLiteral("DANJUHAO"), djh}};
        tx.Execute(revoked ? kRevokedToHistory : kHandledToHistory, itemKeys, TRowGuard::ExactlyOne);
        // Without this the item would remain open and could be finished a second time, leaving two
        // history rows.
        tx.Execute(kDeleteItem, {{QStringLiteral("DANJUHAO"), djh}}, TRowGuard::ExactlyOne);

        // A document deleted meanwhile changes no row; the item still moves.
        const TBinds doc{{QStringLiteral("GUANLIANDANJUHAO"), document}};
        // The two record kinds differ only in the medicine and lead to the same table. An item of
        // any other kind is moved without touching a document.
        if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X || kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z)
            tx.Execute(kRecordNotPending, doc);
        else if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu)
            tx.Execute(kOrderNotPending, doc);
    });
}

// Ends an item as withdrawn: the history row names the operator in SHANCHUZHESN.
bool RecordData::DaiBan_CheXiao(qint64 djh, TmyUserSecurityData *usd)
{
    return finishBacklogItem("DaiBan_CheXiao", djh, usd, true);
}

// Ends an item as dealt with: the history row names the operator in BANLIZHESN. The document loses
// its pending mark in just the same way as on a revocation.
bool RecordData::DaiBan_XiangYingChuLi(qint64 djh, TmyUserSecurityData *usd)
{
    return finishBacklogItem("DaiBan_XiangYingChuLi", djh, usd, false);
}

// Counts open items only, because finished ones have left this table. The result therefore drops
// to 0 once the order's last item is revoked or handled.
int RecordData::CountOrderBacklogItems(qint64 yizhujilusn)
{
    QSqlQuery q = m_kit.OpenQuery(kCountBacklogItems, {{QStringLiteral("GUANLIANDANJUHAO"), yizhujilusn},
                                                       {QStringLiteral("LEIXING"), _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu}});
    TRowReader row(q);
    return row.Next() ? row.Int("SL") : 0;
}

// ---------------------------------------------------------------------------
// Record-content presets

TQueryRows RecordData::ReadOwnRecordPresets(int usersn, const QString &kemu)
{
    // The subject is compared as passed, without trimming, so it must be the same text under which
    // BingLiNeiRongYuShe_ZengJia stored the preset.
    QSqlQuery q =
        m_kit.OpenQuery(kOwnPresets, {{QStringLiteral("SQLUSERSN"), usersn}, {QStringLiteral("SQLDINGZHIKEMU"), kemu}});
    return ReadQueryRows(q);
}

// Differs from ReadOwnRecordPresets only in also listing presets other users have shared; the
// columns and the order are the same.
TQueryRows RecordData::ReadRecordPresetsForMenu(int usersn, const QString &kemu)
{
    QSqlQuery q =
        m_kit.OpenQuery(kMenuPresets, {{QStringLiteral("SQLUSERSN"), usersn}, {QStringLiteral("SQLDINGZHIKEMU"), kemu}});
    return ReadQueryRows(q);
}

// Adds a preset for the operator and one subject and returns its key. The row starts with a fixed
// prompt text as its content, which is meant to be replaced through BingLiNeiRongYuShe_XiuGai.
qint64 RecordData::BingLiNeiRongYuShe_ZengJia(TmyUserSecurityData *usd, const QString &kemu)
{
    // Built before the operator is checked, so a missing one is described as -1 here instead of
    // being dereferenced.
    const TOperation operation{"BingLiNeiRongYuShe_ZengJia", {{"USERSN", usd ? usd->UserSN : -1}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // Trimming serves only this test: a subject of blanks is refused, while an accepted one is
        // stored exactly as passed.
        if (kemu.trimmed().isEmpty())
            throw ERefusal(kPresetRefused_NoSubject);
        // Run as a query and not through Execute, because the RETURNING clause delivers the new
        // key as a result row.
        QSqlQuery q = tx.Query(kInsertPreset,
                               {{QStringLiteral("USERSN"), usd->UserSN},
                                {QStringLiteral("R_GUID"), QUuid::createUuid().toString(QUuid::WithBraces).toUpper()},
                                {QStringLiteral("R_LASTMODIFYTIME"), m_dm.DBExecProc_GetDBServerDateTime()},
                                {QStringLiteral("DINGZHIKEMU"), kemu},
                                {QStringLiteral("NEIRONG"), _ucsvBingLiNeiRongYuShe_ShuRu_TiShi}});
        TRowReader row(q);
        // An insert that returns no row is a technical failure and nothing the user can correct,
        // hence an EPardexaError and not a refusal.
        if (!row.Next())
            throw EPardexaError(QStringLiteral("no key returned"));
        return row.Int64("LIUSHUISN");
    });
}

// Changes the columns for which a value is passed, so a grid can send just the cell that was
// edited. With only dalei set, DALEI is the one column to be written.
bool RecordData::BingLiNeiRongYuShe_XiuGai(qint64 liushuisn, const std::optional<bool> &gongxiang,
                                           const std::optional<QString> &dalei, const std::optional<QString> &zhonglei,
                                           const std::optional<QString> &xiaolei, const std::optional<QString> &neirong)
{
    // The row keeps the time it was created: the grid's edits do not renew it.
    TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A1"), false);
    // The column names are fixed here and the values travel as binds. Owner and subject are not
    // offered, so a preset keeps both for life.
    update.Value(QStringLiteral("GONGXIANG"), gongxiang)
        .Text(QStringLiteral("DALEI"), dalei, true)
        .Text(QStringLiteral("ZHONGLEI"), zhonglei, true)
        .Text(QStringLiteral("XIAOLEI"), xiaolei, true)
        .Text(QStringLiteral("NEIRONG"), neirong, true);
    // With no column to set there would be no valid UPDATE to build. The call then counts as a
    // success without looking at the database, so it does not show whether the preset still
    // exists.
    if (!update.HasValues())
        return true;
    return m_kit.RunWriteOperation({"BingLiNeiRongYuShe_XiuGai", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // The key's bind is handed to the builder, so that the list passed on covers both the
        // changed columns and the condition.
        if (tx.Execute(update.Sql(QStringLiteral("LIUSHUISN = :LIUSHUISN")),
                       update.Binds({{QStringLiteral("LIUSHUISN"), liushuisn}}))
            != 1)
            throw ERefusal(kPresetRefused_NotFound);
    });
}

bool RecordData::BingLiNeiRongYuShe_ShanChu(qint64 liushuisn)
{
    return m_kit.RunWriteOperation({"BingLiNeiRongYuShe_ShanChu", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // Zero rows means that the preset was already removed, for example from another
        // workstation; this is reported as a refusal and not taken as success.
        if (tx.Execute(kDeletePreset, {{QStringLiteral("LIUSHUISN"), liushuisn}}) != 1)
            throw ERefusal(kPresetRefused_NotFound);
    });
}

// ---------------------------------------------------------------------------
// The facade's record, backlog and preset operations

bool TMyDataModule::MenZhenRiZhi_ZengJiaHuoFuGai(TmyUserSecurityData *, const _MenZhenRiZhiRec &menzhenrizhishuju)
{
    // The operator argument is not used: the writer stored with the record is the SHUXIEZHESN it
    // carries, so callers must fill that in.
    return RecordData(*this).MenZhenRiZhi_ZengJiaHuoFuGai(menzhenrizhishuju);
}

bool TMyDataModule::MenZhenRiZhi_ShanChu(TmyUserSecurityData *usd, qint64 MENZHENJILUSN,
                                         const QString &shanchubeizhuxinxi)
{
    return RecordData(*this).MenZhenRiZhi_ShanChu(usd, MENZHENJILUSN, shanchubeizhuxinxi);
}

qint64 TMyDataModule::MenZhenRiZhi_KeLong(TmyUserSecurityData *usd, qint64 MENZHENJILUSN)
{
    return RecordData(*this).MenZhenRiZhi_KeLong(usd, MENZHENJILUSN);
}

bool TMyDataModule::MenZhenRiZhi_ShenQian(TmyUserSecurityData *usd, qint64 MENZHENJILUSN, bool shifoushenqian)
{
    return RecordData(*this).MenZhenRiZhi_ShenQian(usd, MENZHENJILUSN, shifoushenqian);
}

bool TMyDataModule::MenZhenRiZhiMuBan_ZengJia(TmyUserSecurityData *, const _MenZhenRiZhiMuBanRec &menzhenrizhimuban)
{
    // As with saving a record, the operator argument is ignored and the owner is the USERSN inside
    // the template.
    return RecordData(*this).MenZhenRiZhiMuBan_ZengJia(menzhenrizhimuban);
}

std::optional<TRecordDiagnosis> TMyDataModule::ReadTodayRecordDiagnosis(qint64 bingrensn)
{
    return RecordData(*this).ReadTodayRecordDiagnosis(bingrensn);
}

QVector<TPatientRecordRow> TMyDataModule::ReadPatientRecords(qint64 bingrensn)
{
    return RecordData(*this).ReadPatientRecords(bingrensn);
}

TQueryRows TMyDataModule::SearchRecordTemplatePicks(int usersn, bool shifouzhongyi, const QString &text)
{
    return RecordData(*this).SearchRecordTemplatePicks(usersn, shifouzhongyi, text);
}

TQueryRows TMyDataModule::SearchRecordPicks(qint64 bingrensn, qint64 shuxiezhesn, const QString &text)
{
    return RecordData(*this).SearchRecordPicks(bingrensn, shuxiezhesn, text);
}

bool TMyDataModule::DaiBan_TuiSong(qint64 gldjh, qint64 sendersn, qint64 acceptersn, const QString &lx,
                                   const QString &zhaiyao, const QString &mingxi)
{
    return RecordData(*this).DaiBan_TuiSong(gldjh, sendersn, acceptersn, lx, zhaiyao, mingxi);
}

bool TMyDataModule::DaiBan_CheXiao(qint64 djh, TmyUserSecurityData *usd)
{
    // The argument order is item first, operator second, the reverse of the record operations
    // above.
    return RecordData(*this).DaiBan_CheXiao(djh, usd);
}

bool TMyDataModule::DaiBan_XiangYingChuLi(qint64 djh, TmyUserSecurityData *usd)
{
    return RecordData(*this).DaiBan_XiangYingChuLi(djh, usd);
}

int TMyDataModule::CountOrderBacklogItems(qint64 yizhujilusn)
{
    return RecordData(*this).CountOrderBacklogItems(yizhujilusn);
}

TQueryRows TMyDataModule::ReadOwnRecordPresets(int usersn, const QString &kemu)
{
    return RecordData(*this).ReadOwnRecordPresets(usersn, kemu);
}

TQueryRows TMyDataModule::ReadRecordPresetsForMenu(int usersn, const QString &kemu)
{
    return RecordData(*this).ReadRecordPresetsForMenu(usersn, kemu);
}

qint64 TMyDataModule::BingLiNeiRongYuShe_ZengJia(TmyUserSecurityData *usd, const QString &kemu)
{
    return RecordData(*this).BingLiNeiRongYuShe_ZengJia(usd, kemu);
}

bool TMyDataModule::BingLiNeiRongYuShe_XiuGai(qint64 liushuisn, const std::optional<bool> &gongxiang,
                                              const std::optional<QString> &dalei,
                                              const std::optional<QString> &zhonglei,
                                              const std::optional<QString> &xiaolei,
                                              const std::optional<QString> &neirong)
{
    // The optionals are passed on untouched, so an unset one keeps its meaning of leaving the
    // column alone, which differs from passing an empty text.
    return RecordData(*this).BingLiNeiRongYuShe_XiuGai(liushuisn, gongxiang, dalei, zhonglei, xiaolei, neirong);
}

bool TMyDataModule::BingLiNeiRongYuShe_ShanChu(qint64 liushuisn)
{
    return RecordData(*this).BingLiNeiRongYuShe_ShanChu(liushuisn);
}
