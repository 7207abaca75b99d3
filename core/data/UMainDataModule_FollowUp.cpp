// Follow-up appointments: a booking lives in G_SF_A1; carrying it out moves
// it with the execution columns to G_SF_A2, revoking the execution moves it
// back. The number, R_GUID and booking data travel with every move.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"

namespace {

// Keeps a follow-up in one of two tables, and the table it is in tells its state. Booking inserts
// into G_SF_A1; carrying out and revoking copy the row to the other table and then delete the
// source, both within one transaction. Each statement must hit exactly one row, so an operation
// asked for in the wrong state fails. The two column lists below are shared by the statements and
// matched by position, so a change to one needs the same change in the other.
const QString kBookingColumns = QStringLiteral(
    "SUIFANGJILUHAO, BINGRENSN, R_GUID, R_LASTMODIFYTIME, ZHIZUOSHIJIAN, YUYUERIQI, SUIFANGFANGSHI_K1, SIUFANGYUANYIN, "
    "YUYUEBEIZHU, USERSN_K1");
// The same columns as a move carries them: the stamp is the move's own.
const QString kMovedBookingValues = QStringLiteral(
    "SUIFANGJILUHAO, BINGRENSN, R_GUID, LOCALTIMESTAMP, ZHIZUOSHIJIAN, YUYUERIQI, SUIFANGFANGSHI_K1, SIUFANGYUANYIN, "
    "YUYUEBEIZHU, USERSN_K1");

// The values follow kBookingColumns by position: the first LOCALTIMESTAMP is R_LASTMODIFYTIME, the
// second ZHIZUOSHIJIAN. A later move renews the first and keeps the second.
const QString kBook = QStringLiteral(
    "INSERT INTO G_SF_A1 (%1) VALUES (:SUIFANGJILUHAO, :BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, LOCALTIMESTAMP, "
    ":YUYUERIQI, :SUIFANGFANGSHI_K1, :SIUFANGYUANYIN, :YUYUEBEIZHU, :USERSN_K1)")
                             .arg(kBookingColumns);
const QString kDeleteBooking = QStringLiteral("DELETE FROM G_SF_A1 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO");
// The casts give the parameters a type, which they lack as bare items of a select list. Their
// lengths, 100 for the result and 20 for the manner, have to be changed along with the columns.
const QString kCarryOut = QStringLiteral(
    "INSERT INTO G_SF_A2 (%1, SUIFANGRIQI, SUIFANGCHULIJIEGUO, SUIFANGZHESN, SUIFANGFANGSHI_K2, USERSN_K2) "
    "SELECT %2, CAST(:SUIFANGRIQI AS DATE), CAST(:SUIFANGCHULIJIEGUO AS VARCHAR(100)), CAST(:SUIFANGZHESN AS INTEGER), "
    "CAST(:SUIFANGFANGSHI_K2 AS VARCHAR(20)), CAST(:USERSN_K2 AS INTEGER) FROM G_SF_A1 "
    "WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO")
                                  .arg(kBookingColumns, kMovedBookingValues);
// The execution columns are not copied back, so the date, result and staff recorded on execution
// are lost when it is revoked.
const QString kBackToBooked = QStringLiteral(
    "INSERT INTO G_SF_A1 (%1) SELECT %2 FROM G_SF_A2 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO")
                                      .arg(kBookingColumns, kMovedBookingValues);
const QString kDeleteCarriedOut = QStringLiteral("DELETE FROM G_SF_A2 WHERE SUIFANGJILUHAO = :SUIFANGJILUHAO");

} // namespace

// The new number serves the follow-up in both tables for its whole life. The column is spelled
// SIUFANGYUANYIN, and the bind name has to follow that spelling.
qint64 TMyDataModule::MenZhenSuiFang_YuYueDengJi(TmyUserSecurityData *, qint64 bingrensn, qint64 usersn_k1,
                                                 const QDate &yuyueriqi, const QString &suifangfangshi_k1,
                                                 const QString &suifangyuanyin, const QString &yuyuebeizhu)
{
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 jiluhao) {
        RequirePatient(tx, bingrensn);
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

// Looks in G_SF_A1 only: a follow-up already carried out is not deleted here but makes the call
// fail until its execution is revoked.
bool TMyDataModule::MenZhenSuiFang_YuYueShanChu(TmyUserSecurityData *, qint64 jiluhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kDeleteBooking, {{QStringLiteral("SUIFANGJILUHAO"), jiluhao}}, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::MenZhenSuiFang_YuYueZhiXing(TmyUserSecurityData *, qint64 jiluhao, qint64 suifangzhesn,
                                                qint64 usersn_k2, const QDate &suifangriqi,
                                                const QString &suifangjieguo, const QString &suifangfangshi_k2)
{
    // Exactly one row each: a follow-up that is not booked (carried out or
    // deleted elsewhere) is not reported as carried out.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The copy has to come first, since it selects from the booking that the next statement
        // deletes. Follow-up 41 then exists only in G_SF_A2.
        tx.Execute(kCarryOut,
                   {{QStringLiteral("SUIFANGRIQI"), RequiredDate(suifangriqi)},
                    {QStringLiteral("SUIFANGCHULIJIEGUO"), Bind::Text(suifangjieguo)},
                    {QStringLiteral("SUIFANGZHESN"), suifangzhesn},
                    {QStringLiteral("SUIFANGFANGSHI_K2"), Bind::Text(suifangfangshi_k2)},
                    {QStringLiteral("USERSN_K2"), usersn_k2},
                    {QStringLiteral("SUIFANGJILUHAO"), jiluhao}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kDeleteBooking, {{QStringLiteral("SUIFANGJILUHAO"), jiluhao}}, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::MenZhenSuiFang_YuYueCheXiaoZhiXing(TmyUserSecurityData *, qint64 jiluhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("SUIFANGJILUHAO"), jiluhao}};
        // The mirror image of carrying out, again copy before delete. Revoking twice fails at this
        // statement, because the second time G_SF_A2 has no row to copy.
        tx.Execute(kBackToBooked, key, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteCarriedOut, key, TRowGuard::ExactlyOne);
    });
}
