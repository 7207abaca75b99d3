/*
 * Stores the operators' work notes and reads them back. Writes go through the kit's operations,
 * which hand a transaction to a lambda; adding a note also draws its number from a sequence.
 * Changing and deleting address a note by that number alone, while listing selects by operator.
 * The TMyDataModule methods at the end build a NoteData for one call and pass its answer through.
 */
#include "UNoteData.h"

#include "UGloDefinition.h"
#include "UMainDataModule.h"
#include "URowReader.h"
#include "USqlKit.h"

namespace {

// Both the time of adding and the time of last change come from the database's clock, so notes
// from different workstations sort by one clock.
const QString kInsertNote = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_BIJI (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, ZHAIYAO, TIANJIASHIJIAN, NEIRONG) "
    "VALUES (:LIUSHUISN, FUN_GENUUID_D(), LOCALTIMESTAMP, :USERSN, :ZHAIYAO, LOCALTIMESTAMP, :NEIRONG)");
// TIANJIASHIJIAN is left alone, so an edited note keeps its place in the list.
const QString kUpdateNote = QStringLiteral(
    "UPDATE G_GERENDINGZHI_BIJI SET R_LASTMODIFYTIME = LOCALTIMESTAMP, ZHAIYAO = :ZHAIYAO, NEIRONG = :NEIRONG "
    "WHERE LIUSHUISN = :LIUSHUISN");
const QString kDeleteNote = QStringLiteral("DELETE FROM G_GERENDINGZHI_BIJI WHERE LIUSHUISN = :LIUSHUISN");
// The note number breaks ties between notes added at the same moment, which keeps their order
// fixed from one read to the next.
const QString kNotes = QStringLiteral(
    "SELECT LIUSHUISN, USERSN, ZHAIYAO, NEIRONG, TIANJIASHIJIAN FROM G_GERENDINGZHI_BIJI WHERE USERSN = :SQLUSERSN "
    "ORDER BY TIANJIASHIJIAN DESC, LIUSHUISN DESC");

} // namespace

NoteData::NoteData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

qint64 NoteData::AddNote(const TmyUserSecurityData &usd, const QString &zhaiyao, const QString &neirong)
{
    // The key drawn from SEQ_KB02 reaches the lambda as the note's LIUSHUISN and is also what the
    // caller gets back.
    return m_kit.RunKeyOperation({"GeRenBiJi_ZengJia", {{"USERSN", usd.UserSN}}}, QStringLiteral("SEQ_KB02"),
                                 [&](WriteTransaction &tx, qint64 key) {
                                     tx.Execute(kInsertNote, {{QStringLiteral("LIUSHUISN"), key},
                                                              {QStringLiteral("USERSN"), usd.UserSN},
                                                              {QStringLiteral("ZHAIYAO"), QVariant(zhaiyao)},
                                                              {QStringLiteral("NEIRONG"), QVariant(neirong)}});
                                 });
}

bool NoteData::ChangeNote(qint64 liushuisn, const QString &zhaiyao, const QString &neirong)
{
    // A note deleted meanwhile on another workstation saves nothing, and the
    // answer says so.
    return m_kit.RunWriteOperation({"GeRenBiJi_XiuGai", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // An UPDATE that matches no row is no error to the database; the row guard turns it into a
        // failed operation.
        tx.Execute(kUpdateNote,
                   {{QStringLiteral("ZHAIYAO"), QVariant(zhaiyao)},
                    {QStringLiteral("NEIRONG"), QVariant(neirong)},
                    {QStringLiteral("LIUSHUISN"), liushuisn}},
                   TRowGuard::AtLeastOne);
    });
}

bool NoteData::DeleteNote(qint64 liushuisn)
{
    return m_kit.RunWriteOperation({"GeRenBiJi_ShanChu", {{"LIUSHUISN", liushuisn}}}, [&](WriteTransaction &tx) {
        // Guarded in the same way, so deleting a note that is already gone answers False.
        tx.Execute(kDeleteNote, {{QStringLiteral("LIUSHUISN"), liushuisn}}, TRowGuard::AtLeastOne);
    });
}

QVector<TWorkNoteRow> NoteData::ReadNotes(qint64 usersn)
{
    // Stays empty for an operator without notes, which is a normal answer and not a failure.
    QVector<TWorkNoteRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kNotes, {{QStringLiteral("SQLUSERSN"), usersn}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("LIUSHUISN"), row.Int64("USERSN"), row.Text("ZHAIYAO"), row.Text("NEIRONG"),
                     row.DateTime("TIANJIASHIJIAN")});
    return rows;
}

// ---------------------------------------------------------------------------
// TMyDataModule forwards

qint64 TMyDataModule::GeRenBiJi_ZengJia(TmyUserSecurityData *usd, const QString &zhaiyao, const QString &neirong)
{
    // The note needs an owner, so without a user nothing is sent to the database and the answer is
    // -1, the same as for a failed insert.
    return usd ? NoteData(*this).AddNote(*usd, zhaiyao, neirong) : -1;
}

bool TMyDataModule::GeRenBiJi_XiuGai(TmyUserSecurityData *, qint64 liushuisn, const QString &zhaiyao,
                                     const QString &neirong)
{
    return NoteData(*this).ChangeNote(liushuisn, zhaiyao, neirong);
}

bool TMyDataModule::GeRenBiJi_ShanChu(TmyUserSecurityData *, qint64 liushuisn)
{
    return NoteData(*this).DeleteNote(liushuisn);
}

QVector<TWorkNoteRow> TMyDataModule::ReadWorkNotes(qint64 usersn)
{
    return NoteData(*this).ReadNotes(usersn);
}
