// Three small stores of the patient archive: family archives with their
// members (kept in step with G_JCXXB.JIATINGSN), attachments stored as BLOBs,
// and health-monitoring values.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Writes the archive's side tables. An operation normally runs as a lambda handed to Kit(), and
// its statements share one WriteTransaction; deleting a measurement is the exception and judges
// the row count itself. A family change has to keep three tables in agreement: the membership row
// in G_JT_A2, the stamp in G_JT_A1 and the patient's own JIATINGSN. Row guards make a statement
// that hits the wrong number of rows fail the operation. An attachment is read into memory before
// its transaction starts.
const QString kCountFamilyNumber = QStringLiteral("SELECT COUNT(*) FROM G_JT_A1 WHERE JIATINGBIANHAO = :JIATINGBIANHAO");
const QString kInsertFamily = QStringLiteral(
    "INSERT INTO G_JT_A1 (JIATINGSN, R_GUID, R_LASTMODIFYTIME, JIATINGBIANHAO) "
    "VALUES (:JIATINGSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :JIATINGBIANHAO)");

const QString kReadMembership = QStringLiteral("SELECT JIATINGSN FROM G_JT_A2 WHERE BINGRENSN = :BINGRENSN");
const QString kDeleteMembership = QStringLiteral("DELETE FROM G_JT_A2 WHERE BINGRENSN = :BINGRENSN");
const QString kInsertMembership = QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (:JIATINGSN, :BINGRENSN)");
const QString kStampFamily = QStringLiteral(
    "UPDATE G_JT_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE JIATINGSN = :JIATINGSN");
// The NOT EXISTS makes this harmless for a family that still has members: it then deletes no row.
// It can only judge correctly once the leaving member's row in G_JT_A2 is gone.
const QString kDeleteEmptyFamily = QStringLiteral(
    "DELETE FROM G_JT_A1 WHERE JIATINGSN = :JIATINGSN "
    "AND NOT EXISTS (SELECT 1 FROM G_JT_A2 WHERE G_JT_A2.JIATINGSN = G_JT_A1.JIATINGSN)");
const QString kSetPatientFamily = QStringLiteral("UPDATE G_JCXXB SET JIATINGSN = :JIATINGSN WHERE AAC001 = :AAC001");

// GUANLIANDANJUHAO is a literal -1, so attachments stored through here carry no document number.
// BYTESIZE is bound separately and has to be the length of the bytes in FUJIANNEIRONG.
const QString kInsertAttachment = QStringLiteral(
    "INSERT INTO G_FJ_A1 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, DAORUSHIJIAN, BINGRENSN, GUANLIANLEIXING, "
    "ZHAIYAO, GUANLIANDANJUHAO, FUJIANNEIRONG, YUANSHIWENJIANMING, BYTESIZE) VALUES (:LIUSHUISN, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :USERSN, LOCALTIMESTAMP, :BINGRENSN, :GUANLIANLEIXING, :ZHAIYAO, -1, :FUJIANNEIRONG, "
    ":YUANSHIWENJIANMING, :BYTESIZE)");
// Only the summary and the stamp change; the stored bytes, their size and the file name stay as
// imported.
const QString kSetAttachmentSummary = QStringLiteral(
    "UPDATE G_FJ_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, ZHAIYAO = :ZHAIYAO WHERE LIUSHUISN = :LIUSHUISN");
const QString kDeleteAttachment = QStringLiteral("DELETE FROM G_FJ_A1 WHERE LIUSHUISN = :LIUSHUISN");

const QString kInsertMeasurement = QStringLiteral(
    "INSERT INTO G_JCXXB_A2 (MINGXIJILUSN, R_GUID, R_LASTMODIFYTIME, BINGRENSN, JIANCESHIJIAN, JIANCEXIANGMU, "
    "JIEGUO1, JIEGUO2, JIANCEBEIZHU, CAOZUOYUANSN) VALUES (:MINGXIJILUSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :BINGRENSN, "
    ":JIANCESHIJIAN, :JIANCEXIANGMU, :JIEGUO1, :JIEGUO2, :JIANCEBEIZHU, :CAOZUOYUANSN)");

// The family the person is actually in (-1: none).
qint64 familyOf(WriteTransaction &tx, qint64 bingrensn)
{
    // Read from G_JT_A2, not from the copy in G_JCXXB, so a copy that has drifted cannot misdirect
    // a move. The query is finished before returning because the caller goes on to change the same
    // table in this transaction.
    QSqlQuery q = tx.Query(kReadMembership, {{QStringLiteral("BINGRENSN"), bingrensn}});
    const qint64 family = FetchNext(q) ? q.value(0).toLongLong() : -1;
    q.finish();
    return family;
}

// After a member left: the family is stamped, and deleted when nobody is
// left in it, so no empty family lingers in the archive.
void afterMemberLeft(WriteTransaction &tx, qint64 jiatingsn)
{
    // Call this after the membership row is deleted. Neither statement has a row guard, since
    // deleting no family is the normal result while others remain in it.
    const TBinds family{{QStringLiteral("JIATINGSN"), jiatingsn}};
    tx.Execute(kStampFamily, family);
    tx.Execute(kDeleteEmptyFamily, family);
}

// The attachment's bytes, or nothing when the stream cannot be read whole
// or is above the limit. The size is checked before anything is read.
std::optional<QByteArray> attachmentBytes(QIODevice *stream)
{
    if (!stream)
        return std::nullopt;
    // A stream opened here is left open; closing it remains the caller's business.
    if (!stream->isOpen() && !stream->open(QIODevice::ReadOnly))
        return std::nullopt;
    if (stream->isSequential()) {
        // Cannot be rewound or measured beforehand: read at most one byte
        // over the limit from where it stands.
        QByteArray bytes = stream->read(kAttachmentMaxBytes + 1);
        // The extra byte tells a full stream from an oversized one: with the limit at 20,971,520
        // bytes, reading 20,971,521 means too large, while exactly 20,971,520 is accepted.
        if (bytes.size() > kAttachmentMaxBytes)
            return std::nullopt;
        return bytes;
    }
    // Rewinding makes the result independent of where the caller left the position, so the whole
    // file is stored even if part of it was already read.
    if (stream->size() > kAttachmentMaxBytes || !stream->seek(0))
        return std::nullopt;
    QByteArray bytes = stream->readAll();
    // A short read would otherwise be archived as a truncated file. An empty file passes, 0
    // against 0, and yields an empty array, which is not the same as nothing.
    if (bytes.size() != stream->size())
        return std::nullopt;
    return bytes;
}

} // namespace

qint64 TMyDataModule::JiaTingDangAn_ChuangJian(TmyUserSecurityData *, const QString &jiatingbianhao)
{
    // The key comes from SEQ_KB02, which the finance journal and the follow-ups draw on too, so
    // family keys are unique but not consecutive.
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 jiatingsn) {
        // Blank numbers may repeat; a typed number names one family. The
        // comparison takes the number as typed.
        if (!jiatingbianhao.trimmed().isEmpty()) {
            // Check and insert belong to the same operation; throwing here leaves before anything
            // is written.
            if (CountRows(tx, kCountFamilyNumber, {{QStringLiteral("JIATINGBIANHAO"), PlainText(jiatingbianhao)}}) > 0)
                throw EGuardFailed();
        }
        tx.Execute(kInsertFamily,
                   {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("JIATINGBIANHAO"), PlainText(jiatingbianhao)}},
                   TRowGuard::ExactlyOne);
    });
}

// Puts a person into a family or takes him out of his present one. Adding is also moving: if
// person 7 is in family 3 and is added to 5, his old row goes, (5, 7) is inserted, family 5 is
// stamped, his JIATINGSN becomes 5, and family 3 is stamped and dropped if he was its last member.
// On removal jiatingsn is not used.
bool TMyDataModule::JiaTingDangAn_XiuGaiChengYuan(TmyUserSecurityData *, bool bShiFouZengJia, qint64 jiatingsn,
                                                  qint64 chengyuansn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds member{{QStringLiteral("BINGRENSN"), chengyuansn}};
        // Whatever family the caller names, the person leaves the one he is
        // really in.
        const qint64 previous = familyOf(tx, chengyuansn);
        if (bShiFouZengJia) {
            // No guard, because a person in no family has no row to delete. Deleting before
            // inserting keeps him in one family at a time.
            tx.Execute(kDeleteMembership, member);
            tx.Execute(kInsertMembership, {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("BINGRENSN"), chengyuansn}});
            // The stamp doubles as the check that the family exists: an unknown number updates no
            // row, and the guard then rejects the membership just inserted.
            tx.Execute(kStampFamily, {{QStringLiteral("JIATINGSN"), jiatingsn}}, TRowGuard::ExactlyOne);
            tx.Execute(kSetPatientFamily, {{QStringLiteral("JIATINGSN"), jiatingsn}, {QStringLiteral("AAC001"), chengyuansn}},
                       TRowGuard::ExactlyOne);
            // Adding someone to the family he is already in leaves nobody behind, so the clean-up
            // is skipped.
            if (previous >= 0 && previous != jiatingsn)
                afterMemberLeft(tx, previous);
        } else {
            if (previous < 0)
                throw EGuardFailed(); // in no family: nothing to remove
            tx.Execute(kDeleteMembership, member, TRowGuard::ExactlyOne);
            // -1 marks a patient without a family, matching what familyOf returns. Unlike on
            // joining, there is no guard, so a membership can be removed even when G_JCXXB has no
            // such patient.
            tx.Execute(kSetPatientFamily, {{QStringLiteral("JIATINGSN"), -1}, {QStringLiteral("AAC001"), chengyuansn}});
            afterMemberLeft(tx, previous);
        }
    });
}

qint64 TMyDataModule::FuJianTuPian_ZengJia(TmyUserSecurityData *usd, qint64 aac001, QIODevice *neirong,
                                           const QString &guanlianleixing, const QString &yuanshiwenjianming,
                                           const QString &zhaiyaoxinxi)
{
    // The user's number is stored with the attachment, so without a user nothing is done and the
    // stream is not touched.
    if (!usd)
        return -1;
    // Reading comes before the transaction, so a slow or refused stream never holds one open.
    const std::optional<QByteArray> content = attachmentBytes(neirong);
    if (!content)
        return -1;
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB01"), [&](WriteTransaction &tx, qint64 liushuisn) {
        RequirePatient(tx, aac001);
        tx.Execute(kInsertAttachment,
                   {{QStringLiteral("LIUSHUISN"), liushuisn},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("BINGRENSN"), aac001},
                    {QStringLiteral("GUANLIANLEIXING"), Bind::Text(guanlianleixing)},
                    {QStringLiteral("ZHAIYAO"), Bind::Text(zhaiyaoxinxi)},
                    {QStringLiteral("FUJIANNEIRONG"), Bind::Blob(*content)},
                    {QStringLiteral("YUANSHIWENJIANMING"), PlainText(yuanshiwenjianming)},
                    {QStringLiteral("BYTESIZE"), qint64(content->size())}},
                   TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::FuJianTuPian_XiuGai(TmyUserSecurityData *, qint64 liushuisn, const QString &zhaiyaoxinxi)
{
    // The guard turns an unknown attachment number into a failure instead of a silent success.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kSetAttachmentSummary,
                   {{QStringLiteral("ZHAIYAO"), PlainText(zhaiyaoxinxi)}, {QStringLiteral("LIUSHUISN"), liushuisn}},
                   TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::FuJianTuPian_ShanChu(TmyUserSecurityData *, qint64 liushuisn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kDeleteAttachment, {{QStringLiteral("LIUSHUISN"), liushuisn}}, TRowGuard::ExactlyOne);
    });
}

// Unlike the family and attachment operations, this one takes its key MINGXIJILUSN from the
// caller, who must supply an unused one. Both results go through DecimalValue, and the user is
// required because his number is stored.
bool TMyDataModule::JianKangJianCe_ZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 BINGRENSN,
                                           const QString &JIANCEXIANGMU, const QString &JIANCEBEIZHU, double JIEGUO1,
                                           double JIEGUO2, const QDateTime &jianceshijian)
{
    if (!usd)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        RequirePatient(tx, BINGRENSN);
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

// True only when exactly one row was deleted; a number not on file gives 0 rows and so false.
bool TMyDataModule::JianKangJianCe_ShanChu(TmyUserSecurityData *, qint64 MINGXIJILUSN)
{
    // The key is a number of ours, written as a literal; database errors
    // reach the caller as the statement error.
    return Kit().APPExeDelUpdSQLWithouParam(
               QStringLiteral("DELETE FROM G_JCXXB_A2 WHERE MINGXIJILUSN = %1").arg(MINGXIJILUSN))
        == 1;
}
