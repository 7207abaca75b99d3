// Four small stores beside the patient archive: family archives with their
// members (kept in step with G_JCXXB.JIATINGSN), attachments stored as BLOBs,
// health-monitoring values, and follow-up appointments (a booking lives in
// G_SF_A1; carrying it out moves it with the execution columns to G_SF_A2,
// revoking the execution moves it back; the number, R_GUID and booking data
// travel with every move).
#include "UArchiveData.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPatientData.h"
#include "USqlKit.h"
#include "UTextFormat.h"

namespace {

// The number is counted across the whole of G_JT_A1, with no family left out. That suits creation,
// where the new family has no row yet; a check made while renumbering an existing family would
// also count that family itself.
const QString kCountFamilyNumber = QStringLiteral("SELECT COUNT(*) FROM G_JT_A1 WHERE JIATINGBIANHAO = :JIATINGBIANHAO");
const QString kInsertFamily = QStringLiteral(
    "INSERT INTO G_JT_A1 (JIATINGSN, R_GUID, R_LASTMODIFYTIME, JIATINGBIANHAO) "
    "VALUES (:JIATINGSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :JIATINGBIANHAO)");

// G_JT_A2 is searched by person alone, because the code treats a person as belonging to at most
// one family. The delete below relies on the same rule: it names no family and takes the person
// out of whichever one holds him.
const QString kReadMembership = QStringLiteral("SELECT JIATINGSN FROM G_JT_A2 WHERE BINGRENSN = :BINGRENSN");
const QString kDeleteMembership = QStringLiteral("DELETE FROM G_JT_A2 WHERE BINGRENSN = :BINGRENSN");
const QString kInsertMembership = QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (:JIATINGSN, :BINGRENSN)");
const QString kStampFamily = QStringLiteral(
    "UPDATE G_JT_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE JIATINGSN = :JIATINGSN");
// The emptiness test is part of the delete itself, so zero deleted rows is a normal outcome and
// means that members remain.
const QString kDeleteEmptyFamily = QStringLiteral(
    "DELETE FROM G_JT_A1 WHERE JIATINGSN = :JIATINGSN "
    "AND NOT EXISTS (SELECT 1 FROM G_JT_A2 WHERE G_JT_A2.JIATINGSN = G_JT_A1.JIATINGSN)");
// AAC001 is given the same value that G_JT_A2 stores as BINGRENSN. JIATINGSN in G_JCXXB is a copy
// of the membership, so a change to G_JT_A2 has to be followed by this statement in the same
// transaction.
const QString kSetPatientFamily = QStringLiteral("UPDATE G_JCXXB SET JIATINGSN = :JIATINGSN WHERE AAC001 = :AAC001");

// R_LASTMODIFYTIME and DAORUSHIJIAN start out equal, but only the first moves when the summary is
// edited. GUANLIANDANJUHAO is fixed at -1 here; callers have no parameter for it.
const QString kInsertAttachment = QStringLiteral(
    "INSERT INTO G_FJ_A1 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, DAORUSHIJIAN, BINGRENSN, GUANLIANLEIXING, "
    "ZHAIYAO, GUANLIANDANJUHAO, FUJIANNEIRONG, YUANSHIWENJIANMING, BYTESIZE) VALUES (:LIUSHUISN, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :USERSN, LOCALTIMESTAMP, :BINGRENSN, :GUANLIANLEIXING, :ZHAIYAO, -1, :FUJIANNEIRONG, "
    ":YUANSHIWENJIANMING, :BYTESIZE)");
// DAORUSHIJIAN is left alone, so editing a summary does not change the attachment's place in the
// patient's list.
const QString kSetAttachmentSummary = QStringLiteral(
    "UPDATE G_FJ_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, ZHAIYAO = :ZHAIYAO WHERE LIUSHUISN = :LIUSHUISN");
const QString kDeleteAttachment = QStringLiteral("DELETE FROM G_FJ_A1 WHERE LIUSHUISN = :LIUSHUISN");
// The BLOB column is left out so that listing does not load file contents. The decimal divisors
// avoid whole-number division: 1,572,864 bytes gives 1.50, while a file of 1,000 bytes shows as
// 0.00.
const QString kPatientAttachments = QStringLiteral(
    "SELECT LIUSHUISN, DAORUSHIJIAN, ZHAIYAO, CAST(BYTESIZE / 1024.0 / 1024.0 AS NUMERIC(18,2)) AS MEGASIZE "
    "FROM G_FJ_A1 WHERE BINGRENSN = :SQLBINGRENSN ORDER BY DAORUSHIJIAN ASC");
const QString kAttachmentContent = QStringLiteral("SELECT FUJIANNEIRONG FROM G_FJ_A1 WHERE LIUSHUISN = :LIUSHUISN");

const QString kInsertMeasurement = QStringLiteral(
    "INSERT INTO G_JCXXB_A2 (MINGXIJILUSN, R_GUID, R_LASTMODIFYTIME, BINGRENSN, JIANCESHIJIAN, JIANCEXIANGMU, "
    "JIEGUO1, JIEGUO2, JIANCEBEIZHU, CAOZUOYUANSN) VALUES (:MINGXIJILUSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :BINGRENSN, "
    ":JIANCESHIJIAN, :JIANCEXIANGMU, :JIEGUO1, :JIEGUO2, :JIANCEBEIZHU, :CAOZUOYUANSN)");
const QString kDeleteMeasurement = QStringLiteral("DELETE FROM G_JCXXB_A2 WHERE MINGXIJILUSN = :MINGXIJILUSN");

// Three lists must agree position by position: these columns, the moved values below and the
// VALUES of kBook. A column added to one must be added to all three, or bookings are stored
// shifted or lose data when moved. The definition must also stay above the statements built from
// it, since constants in one source file are initialised in the order they are written.
const QString kBookingColumns = QStringLiteral(
    "SUIFANGJILUHAO, BINGRENSN, R_GUID, R_LASTMODIFYTIME, ZHIZUOSHIJIAN, YUYUERIQI, SUIFANGFANGSHI_K1, SIUFANGYUANYIN, "
    "YUYUEBEIZHU, USERSN_K1");
// The same columns as a move carries them: the stamp is the move's own.
const QString kMovedBookingValues = QStringLiteral(
    "SUIFANGJILUHAO, BINGRENSN, R_GUID, LOCALTIMESTAMP, ZHIZUOSHIJIAN, YUYUERIQI, SUIFANGFANGSHI_K1, SIUFANGYUANYIN, "
    "YUYUEBEIZHU, USERSN_K1");
// This is where R_GUID and ZHIZUOSHIJIAN get their values; the two moves select them from the
// existing row instead. Of the two adjacent LOCALTIMESTAMP values, the first is the modification
// stamp and the second the creation time that stays with the follow-up.
const QString kBook = QStringLiteral(
    "INSERT INTO G_SF_A1 (%1) VALUES (:SUIFANGJILUHAO, :BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, LOCALTIMESTAMP, "
    ":YUYUERIQI, :SUIFANGFANGSHI_K1, :SIUFANGYUANYIN, :YUYUEBEIZHU, :USERSN_K1)")
                             .arg(kBookingColumns);
const QString kDeleteBooking = QStringLiteral("DELETE FROM G_SF_A1 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO");
// Selecting from G_SF_A1 makes the insert its own existence check: with no booking under that
// number, zero rows are inserted. Parameters in a select list have no target column to take a type
// from, so each is cast explicitly; the casts also set widths of 100 for the result and 20 for the
// method.
const QString kCarryOut = QStringLiteral(
    "INSERT INTO G_SF_A2 (%1, SUIFANGRIQI, SUIFANGCHULIJIEGUO, SUIFANGZHESN, SUIFANGFANGSHI_K2, USERSN_K2) "
    "SELECT %2, CAST(:SUIFANGRIQI AS DATE), CAST(:SUIFANGCHULIJIEGUO AS VARCHAR(100)), CAST(:SUIFANGZHESN AS INTEGER), "
    "CAST(:SUIFANGFANGSHI_K2 AS VARCHAR(20)), CAST(:USERSN_K2 AS INTEGER) FROM G_SF_A1 "
    "WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO")
                                  .arg(kBookingColumns, kMovedBookingValues);
// Only the booking columns are named, so the execution date, result, person, method and operator
// are not carried back. They disappear when the G_SF_A2 row is deleted.
const QString kBackToBooked = QStringLiteral(
    "INSERT INTO G_SF_A1 (%1) SELECT %2 FROM G_SF_A2 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO")
                                      .arg(kBookingColumns, kMovedBookingValues);
const QString kDeleteCarriedOut = QStringLiteral("DELETE FROM G_SF_A2 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO");

// The family the person is actually in (-1: none).
qint64 familyOf(WriteTransaction &tx, qint64 bingrensn)
{
    QSqlQuery q = tx.Query(kReadMembership, {{QStringLiteral("BINGRENSN"), bingrensn}});
    // Only the first row is read. Callers test the sign of the result, so a family key is expected
    // to be zero or greater.
    TRowReader row(q);
    return row.Next() ? row.Int64("JIATINGSN") : -1;
}

// After a member left: the family is stamped, and deleted when nobody is
// left in it, so no empty family lingers in the archive.
void afterMemberLeft(WriteTransaction &tx, qint64 jiatingsn)
{
    // Call this only once the person's G_JT_A2 row is gone; otherwise NOT EXISTS still finds him
    // and the family stays. Neither row count is checked, because a family that survives is as
    // normal as one that is deleted.
    const TBinds family{{QStringLiteral("JIATINGSN"), jiatingsn}};
    tx.Execute(kStampFamily, family);
    tx.Execute(kDeleteEmptyFamily, family);
}

// The attachment's bytes; a stream that cannot be read whole, or is above
// the limit, is refused. The size is checked before anything is read.
QByteArray attachmentBytes(QIODevice *stream)
{
    // A stream that is already open is used as it is, and a closed one is opened here for reading.
    // Nothing in this function closes it, so that remains with the caller.
    if (!stream || (!stream->isOpen() && !stream->open(QIODevice::ReadOnly)))
        throw ERefusal(kArchiveRefused_AttachmentUnreadable);
    const auto tooLarge = [](qint64 size) {
        return ERefusal(FormatText(_ucsvFuJianTuPian_TaiDa, {size, kAttachmentMaxBytes}));
    };
    if (stream->isSequential()) {
        // Cannot be rewound or measured beforehand: read at most one byte
        // over the limit from where it stands.
        QByteArray bytes = stream->read(kAttachmentMaxBytes + 1);
        // Exactly kAttachmentMaxBytes passes. The extra byte is what tells a full-size file from a
        // larger one, so the size named in this refusal is the limit plus one, not the stream's
        // true length.
        if (bytes.size() > kAttachmentMaxBytes)
            throw tooLarge(bytes.size());
        return bytes;
    }
    // Here the size is known in advance, so an oversized file is refused without being loaded into
    // memory.
    if (stream->size() > kAttachmentMaxBytes)
        throw tooLarge(stream->size());
    // The caller may already have read part of the stream; without the rewind only the remainder
    // would be stored.
    if (!stream->seek(0))
        throw ERefusal(kArchiveRefused_AttachmentUnreadable);
    // readAll has no way to report an error, so a short read shows only as a length that differs
    // from the stream's size. An empty file passes, since 0 equals 0, and is stored with BYTESIZE
    // 0.
    QByteArray bytes = stream->readAll();
    if (bytes.size() != stream->size())
        throw ERefusal(kArchiveRefused_AttachmentUnreadable);
    return bytes;
}

} // namespace

const QString kArchiveRefused_FamilyNumberTaken = QStringLiteral("家庭编号已被其他家庭使用");
const QString kArchiveRefused_NoFamily = QStringLiteral("家庭档案不存在");
const QString kArchiveRefused_NotInFamily = QStringLiteral("该病人不属于任何家庭");
// Shared by three failures: a stream that is missing or cannot be opened, one that cannot be
// rewound, and one that yields fewer bytes than its size.
const QString kArchiveRefused_AttachmentUnreadable = QStringLiteral("附件文件无法完整读取");
const QString kArchiveRefused_NoAttachment = QStringLiteral("附件不存在(可能已被删除)");
const QString kArchiveRefused_NoMeasurement = QStringLiteral("健康监测记录不存在(可能已被删除)");
// Used both when deleting a booking and when carrying one out, since either needs the row to be in
// G_SF_A1 still.
const QString kArchiveRefused_NotBooked = QStringLiteral("随访预约不存在(可能已执行或已被删除)");
const QString kArchiveRefused_NotCarriedOut = QStringLiteral("随访预约没有执行记录(可能已撤销)");

// The facade methods at the end construct a new ArchiveData for each call, so nothing kept in a
// member lasts from one operation to the next.
ArchiveData::ArchiveData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// ---------------------------------------------------------------------------
// Families

qint64 ArchiveData::JiaTingDangAn_ChuangJian(const QString &jiatingbianhao)
{
    // No key is listed for the operation, because the family's key comes from the sequence and is
    // not known yet.
    const TOperation operation{"JiaTingDangAn_ChuangJian", {}};
    return m_kit.RunKeyOperation(operation, QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 jiatingsn) {
        // Blank numbers may repeat; a typed number names one family. The
        // comparison takes the number as typed.
        if (!jiatingbianhao.trimmed().isEmpty()
            && CountRows(tx, kCountFamilyNumber, {{QStringLiteral("JIATINGBIANHAO"), PlainText(jiatingbianhao)}}) > 0)
            throw ERefusal(kArchiveRefused_FamilyNumberTaken);
        // The number passes through the same PlainText as in the count above, so the value
        // compared is the value stored. Trimming serves only the blank test and does not alter
        // what is saved.
        tx.Execute(kInsertFamily,
                   {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("JIATINGBIANHAO"), PlainText(jiatingbianhao)}},
                   TRowGuard::ExactlyOne);
    });
}

// Adding also covers moving. If person 7 is in family 3 and is added to family 5, previous is 3,
// his old row is deleted, (5, 7) is inserted, family 5 is stamped, his patient row gets 5, and
// family 3 is stamped and then deleted if he was its last member.
bool ArchiveData::JiaTingDangAn_XiuGaiChengYuan(bool bShiFouZengJia, qint64 jiatingsn, qint64 chengyuansn)
{
    const TOperation operation{"JiaTingDangAn_XiuGaiChengYuan", {{"JIATINGSN", jiatingsn}, {"BINGRENSN", chengyuansn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds member{{QStringLiteral("BINGRENSN"), chengyuansn}};
        // Whatever family the caller names, the person leaves the one he is
        // really in.
        const qint64 previous = familyOf(tx, chengyuansn);
        if (bShiFouZengJia) {
            // This removes the row that previous was read from, so the read has to stay ahead of
            // it. The count is not tested, because a person joining his first family has no row to
            // delete.
            tx.Execute(kDeleteMembership, member);
            tx.Execute(kInsertMembership,
                       {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("BINGRENSN"), chengyuansn}});
            // The stamp doubles as the check that the target family exists: zero updated rows
            // means there is none. By then the membership has already been rewritten, so the
            // refusal has to leave the lambda uncaught for the operation to fail as a whole.
            if (tx.Execute(kStampFamily, {{QStringLiteral("JIATINGSN"), jiatingsn}}) != 1)
                throw ERefusal(kArchiveRefused_NoFamily);
            if (tx.Execute(kSetPatientFamily,
                           {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("AAC001"), chengyuansn}})
                != 1)
                throw ERefusal(kPatientRefused_NotFound);
            // Adding someone to the family he is already in skips this step; his row was simply
            // deleted and inserted again, and the family has been stamped above.
            if (previous >= 0 && previous != jiatingsn)
                afterMemberLeft(tx, previous);
        } else {
            // In this branch jiatingsn plays no part in the writes; the family to tidy up is the
            // one found in G_JT_A2.
            if (previous < 0)
                throw ERefusal(kArchiveRefused_NotInFamily);
            // familyOf has just found a row, so deleting any number other than one contradicts
            // what was read and must not pass.
            tx.Execute(kDeleteMembership, member, TRowGuard::ExactlyOne);
            // The value -1 is the same mark for "no family" that familyOf returns. Unlike when
            // adding, the number of updated patient rows is not tested.
            tx.Execute(kSetPatientFamily, {{QStringLiteral("JIATINGSN"), -1}, {QStringLiteral("AAC001"), chengyuansn}});
            afterMemberLeft(tx, previous);
        }
    });
}

// ---------------------------------------------------------------------------
// Attachments

qint64 ArchiveData::FuJianTuPian_ZengJia(TmyUserSecurityData *usd, qint64 aac001, QIODevice *neirong,
                                         const QString &guanlianleixing, const QString &yuanshiwenjianming,
                                         const QString &zhaiyaoxinxi)
{
    const TOperation operation{"FuJianTuPian_ZengJia", {{"BINGRENSN", aac001}}};
    // This form of RunKeyOperation is given no sequence name: the lambda draws the key itself and
    // returns it. That lets the file be read first, so an unreadable or oversized one is refused
    // before a number is used or a statement is run.
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        // Checked first because usd->UserSN is read when the insert is bound.
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        const QByteArray content = attachmentBytes(neirong);
        const qint64 liushuisn = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        RequirePatient(tx, aac001);
        // BYTESIZE is taken from the bytes being stored, not from the stream, so the size shown in
        // the list matches the BLOB.
        tx.Execute(kInsertAttachment,
                   {{QStringLiteral("LIUSHUISN"), liushuisn},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("BINGRENSN"), aac001},
                    {QStringLiteral("GUANLIANLEIXING"), Bind::Text(guanlianleixing)},
                    {QStringLiteral("ZHAIYAO"), Bind::Text(zhaiyaoxinxi)},
                    {QStringLiteral("FUJIANNEIRONG"), Bind::Blob(content)},
                    {QStringLiteral("YUANSHIWENJIANMING"), PlainText(yuanshiwenjianming)},
                    {QStringLiteral("BYTESIZE"), qint64(content.size())}},
                   TRowGuard::ExactlyOne);
        return liushuisn;
    });
}

bool ArchiveData::FuJianTuPian_XiuGai(qint64 liushuisn, const QString &zhaiyaoxinxi)
{
    return m_kit.RunWriteOperation({"FuJianTuPian_XiuGai", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // The row count is the existence check, so no separate read is needed. An attachment
        // deleted in the meantime gives zero rows and a refusal, not a silent success.
        if (tx.Execute(kSetAttachmentSummary,
                       {{QStringLiteral("ZHAIYAO"), PlainText(zhaiyaoxinxi)}, {QStringLiteral("LIUSHUISN"), liushuisn}})
            != 1)
            throw ERefusal(kArchiveRefused_NoAttachment);
    });
}

bool ArchiveData::FuJianTuPian_ShanChu(qint64 liushuisn)
{
    return m_kit.RunWriteOperation({"FuJianTuPian_ShanChu", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // Deleting the same attachment twice is refused the second time, so the caller learns that
        // nothing was removed.
        if (tx.Execute(kDeleteAttachment, {{QStringLiteral("LIUSHUISN"), liushuisn}}) != 1)
            throw ERefusal(kArchiveRefused_NoAttachment);
    });
}

TQueryRows ArchiveData::ReadPatientAttachmentList(qint64 bingrensn)
{
    // Rows come back with the oldest import first. Each carries the LIUSHUISN that
    // ReadAttachmentContent needs to fetch the bytes of one attachment.
    QSqlQuery q = m_kit.OpenQuery(kPatientAttachments, {{QStringLiteral("SQLBINGRENSN"), bingrensn}});
    return ReadQueryRows(q);
}

bool ArchiveData::ReadAttachmentContent(qint64 liushuisn, QBuffer &ms)
{
    return m_kit.BLOB_DuShuJu(kAttachmentContent, {{QStringLiteral("LIUSHUISN"), liushuisn}}, ms);
}

// ---------------------------------------------------------------------------
// Health monitoring

bool ArchiveData::JianKangJianCe_ZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 BINGRENSN,
                                         const QString &JIANCEXIANGMU, const QString &JIANCEBEIZHU, double JIEGUO1,
                                         double JIEGUO2, const QDateTime &jianceshijian)
{
    // The record's key comes from the caller here instead of being drawn from a sequence, which is
    // why the method returns success and not a new number.
    const TOperation operation{"JianKangJianCe_ZengJia", {{"MINGXIJILUSN", MINGXIJILUSN}, {"BINGRENSN", BINGRENSN}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        RequirePatient(tx, BINGRENSN);
        // The operator recorded is the one in usd, so the null check above has to stay ahead of
        // this statement.
        tx.Execute(kInsertMeasurement,
                   {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN},
                    {QStringLiteral("BINGRENSN"), BINGRENSN},
                    {QStringLiteral("JIANCESHIJIAN"), RequiredDateTime(jianceshijian)},
                    {QStringLiteral("JIANCEXIANGMU"), PlainText(JIANCEXIANGMU)},
                    {QStringLiteral("JIEGUO1"), DecimalValue(JIEGUO1)},
                    {QStringLiteral("JIEGUO2"), DecimalValue(JIEGUO2)},
                    {QStringLiteral("JIANCEBEIZHU"), PlainText(JIANCEBEIZHU)},
                    {QStringLiteral("CAOZUOYUANSN"), usd->UserSN}},
                   TRowGuard::ExactlyOne);
    });
}

// Failure reaches the caller in two ways: a record that is already gone gives false, while a
// database failure is thrown as EPardexaError. Callers have to be ready for both.
bool ArchiveData::JianKangJianCe_ShanChu(qint64 MINGXIJILUSN)
{
    const bool deleted =
        m_kit.RunWriteOperation({"JianKangJianCe_ShanChu", {{"MINGXIJILUSN", MINGXIJILUSN}}}, [&](WriteTransaction &tx) {
            if (tx.Execute(kDeleteMeasurement, {{QStringLiteral("MINGXIJILUSN"), MINGXIJILUSN}}) != 1)
                throw ERefusal(kArchiveRefused_NoMeasurement);
        });
    // A database failure reaches the caller as the statement's error.
    const TDataFailure failure = TSqlKit::LastFailure();
    // Testing deleted first means that whatever LastFailure holds after a successful delete is
    // ignored. The message combines the SQL text with the reason the database gave.
    if (!deleted && failure.Kind == TDataFailure::TKind::Database)
        throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException, {kDeleteMeasurement, failure.Reason}));
    return deleted;
}

// ---------------------------------------------------------------------------
// Follow-up appointments

qint64 ArchiveData::MenZhenSuiFang_YuYueDengJi(qint64 bingrensn, qint64 usersn_k1, const QDate &yuyueriqi,
                                               const QString &suifangfangshi_k1, const QString &suifangyuanyin,
                                               const QString &yuyuebeizhu)
{
    const TOperation operation{"MenZhenSuiFang_YuYueDengJi", {{"BINGRENSN", bingrensn}}};
    // Families draw their keys from SEQ_KB02 too, so follow-up numbers can have gaps, and a number
    // is meaningful only together with its table.
    return m_kit.RunKeyOperation(operation, QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 jiluhao) {
        RequirePatient(tx, bingrensn);
        // The bind name SIUFANGYUANYIN follows the spelling of the column and of the placeholder
        // in kBook, which differs from the parameter suifangyuanyin. Correcting it here alone
        // would leave the placeholder without a value.
        tx.Execute(kBook,
                   {{QStringLiteral("SUIFANGJILUHAO"), jiluhao},
                    {QStringLiteral("BINGRENSN"), bingrensn},
                    {QStringLiteral("YUYUERIQI"), RequiredDate(yuyueriqi)},
                    {QStringLiteral("SUIFANGFANGSHI_K1"), Bind::Text(suifangfangshi_k1)},
                    {QStringLiteral("SIUFANGYUANYIN"), Bind::Text(suifangyuanyin)},
                    {QStringLiteral("YUYUEBEIZHU"), Bind::Text(yuyuebeizhu)},
                    {QStringLiteral("USERSN_K1"), usersn_k1}},
                   TRowGuard::ExactlyOne);
    });
}

// Only G_SF_A1 is touched, so a follow-up that was carried out cannot be deleted this way; its
// execution has to be revoked first, which brings the row back.
bool ArchiveData::MenZhenSuiFang_YuYueShanChu(qint64 jiluhao)
{
    const TOperation operation{"MenZhenSuiFang_YuYueShanChu", {{"SUIFANGJILUHAO", jiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (tx.Execute(kDeleteBooking, {{QStringLiteral("SUIFANGJILUHAO"), jiluhao}}) != 1)
            throw ERefusal(kArchiveRefused_NotBooked);
    });
}

bool ArchiveData::MenZhenSuiFang_YuYueZhiXing(qint64 jiluhao, qint64 suifangzhesn, qint64 usersn_k2,
                                              const QDate &suifangriqi, const QString &suifangjieguo,
                                              const QString &suifangfangshi_k2)
{
    // A follow-up that is not booked (carried out or deleted elsewhere) is
    // not reported as carried out.
    const TOperation operation{"MenZhenSuiFang_YuYueZhiXing", {{"SUIFANGJILUHAO", jiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // The copy must come before the delete because it reads the booking row. For follow-up 42,
        // its G_SF_A1 row is selected into G_SF_A2 along with the execution values, and only then
        // removed; running it again finds no source row and is refused.
        if (tx.Execute(kCarryOut, {{QStringLiteral("SUIFANGRIQI"), RequiredDate(suifangriqi)},
                                   {QStringLiteral("SUIFANGCHULIJIEGUO"), Bind::Text(suifangjieguo)},
                                   {QStringLiteral("SUIFANGZHESN"), suifangzhesn},
                                   {QStringLiteral("SUIFANGFANGSHI_K2"), Bind::Text(suifangfangshi_k2)},
                                   {QStringLiteral("USERSN_K2"), usersn_k2},
                                   {QStringLiteral("SUIFANGJILUHAO"), jiluhao}})
            != 1)
            throw ERefusal(kArchiveRefused_NotBooked);
        // One row was copied, so exactly one must go. Anything else would leave the follow-up in
        // both tables or show that the booking changed midway.
        tx.Execute(kDeleteBooking, {{QStringLiteral("SUIFANGJILUHAO"), jiluhao}}, TRowGuard::ExactlyOne);
    });
}

bool ArchiveData::MenZhenSuiFang_YuYueCheXiaoZhiXing(qint64 jiluhao)
{
    const TOperation operation{"MenZhenSuiFang_YuYueCheXiaoZhiXing", {{"SUIFANGJILUHAO", jiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("SUIFANGJILUHAO"), jiluhao}};
        // Again the copy comes first, since deleting the G_SF_A2 row would destroy its source.
        // Zero copied rows means the follow-up is not carried out at present, so a second
        // revocation is refused.
        if (tx.Execute(kBackToBooked, key) != 1)
            throw ERefusal(kArchiveRefused_NotCarriedOut);
        // After this the execution details are gone, and carrying the follow-up out again needs
        // them to be supplied anew.
        tx.Execute(kDeleteCarriedOut, key, TRowGuard::ExactlyOne);
    });
}

// ---------------------------------------------------------------------------
// The facade's archive operations

qint64 TMyDataModule::JiaTingDangAn_ChuangJian(TmyUserSecurityData *, const QString &jiatingbianhao)
{
    // The user argument is left unnamed because creating a family records no operator. The same
    // holds for the other facade methods here that leave it unnamed.
    return ArchiveData(*this).JiaTingDangAn_ChuangJian(jiatingbianhao);
}

bool TMyDataModule::JiaTingDangAn_XiuGaiChengYuan(TmyUserSecurityData *, bool bShiFouZengJia, qint64 jiatingsn,
                                                  qint64 chengyuansn)
{
    return ArchiveData(*this).JiaTingDangAn_XiuGaiChengYuan(bShiFouZengJia, jiatingsn, chengyuansn);
}

qint64 TMyDataModule::FuJianTuPian_ZengJia(TmyUserSecurityData *usd, qint64 aac001, QIODevice *neirong,
                                           const QString &guanlianleixing, const QString &yuanshiwenjianming,
                                           const QString &zhaiyaoxinxi)
{
    // usd is passed on because the attachment row stores who imported it; a null one is refused
    // inside the operation.
    return ArchiveData(*this).FuJianTuPian_ZengJia(usd, aac001, neirong, guanlianleixing, yuanshiwenjianming,
                                                   zhaiyaoxinxi);
}

bool TMyDataModule::FuJianTuPian_XiuGai(TmyUserSecurityData *, qint64 liushuisn, const QString &zhaiyaoxinxi)
{
    return ArchiveData(*this).FuJianTuPian_XiuGai(liushuisn, zhaiyaoxinxi);
}

bool TMyDataModule::FuJianTuPian_ShanChu(TmyUserSecurityData *, qint64 liushuisn)
{
    return ArchiveData(*this).FuJianTuPian_ShanChu(liushuisn);
}

TQueryRows TMyDataModule::ReadPatientAttachmentList(qint64 bingrensn)
{
    return ArchiveData(*this).ReadPatientAttachmentList(bingrensn);
}

bool TMyDataModule::ReadAttachmentContent(qint64 liushuisn, QBuffer &ms)
{
    return ArchiveData(*this).ReadAttachmentContent(liushuisn, ms);
}

bool TMyDataModule::JianKangJianCe_ZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 BINGRENSN,
                                           const QString &JIANCEXIANGMU, const QString &JIANCEBEIZHU, double JIEGUO1,
                                           double JIEGUO2, const QDateTime &jianceshijian)
{
    // The user is needed here as well, since the measurement row stores its operator.
    return ArchiveData(*this).JianKangJianCe_ZengJia(usd, MINGXIJILUSN, BINGRENSN, JIANCEXIANGMU, JIANCEBEIZHU,
                                                     JIEGUO1, JIEGUO2, jianceshijian);
}

bool TMyDataModule::JianKangJianCe_ShanChu(TmyUserSecurityData *, qint64 MINGXIJILUSN)
{
    // The EPardexaError for a database failure passes straight through, as nothing is caught here.
    return ArchiveData(*this).JianKangJianCe_ShanChu(MINGXIJILUSN);
}

qint64 TMyDataModule::MenZhenSuiFang_YuYueDengJi(TmyUserSecurityData *, qint64 bingrensn, qint64 usersn_k1,
                                                 const QDate &yuyueriqi, const QString &suifangfangshi_k1,
                                                 const QString &suifangyuanyin, const QString &yuyuebeizhu)
{
    // The operator stored with the booking is usersn_k1, not the user object, so the caller must
    // supply the right number itself.
    return ArchiveData(*this).MenZhenSuiFang_YuYueDengJi(bingrensn, usersn_k1, yuyueriqi, suifangfangshi_k1,
                                                         suifangyuanyin, yuyuebeizhu);
}

bool TMyDataModule::MenZhenSuiFang_YuYueShanChu(TmyUserSecurityData *, qint64 jiluhao)
{
    return ArchiveData(*this).MenZhenSuiFang_YuYueShanChu(jiluhao);
}

bool TMyDataModule::MenZhenSuiFang_YuYueZhiXing(TmyUserSecurityData *, qint64 jiluhao, qint64 suifangzhesn,
                                                qint64 usersn_k2, const QDate &suifangriqi,
                                                const QString &suifangjieguo, const QString &suifangfangshi_k2)
{
    // Two people are passed separately: suifangzhesn is stored in SUIFANGZHESN and usersn_k2 in
    // USERSN_K2. Both are plain qint64 and adjacent, so the compiler would not notice them being
    // swapped.
    return ArchiveData(*this).MenZhenSuiFang_YuYueZhiXing(jiluhao, suifangzhesn, usersn_k2, suifangriqi,
                                                          suifangjieguo, suifangfangshi_k2);
}

bool TMyDataModule::MenZhenSuiFang_YuYueCheXiaoZhiXing(TmyUserSecurityData *, qint64 jiluhao)
{
    return ArchiveData(*this).MenZhenSuiFang_YuYueCheXiaoZhiXing(jiluhao);
}
