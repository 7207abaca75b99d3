// Prepayment accounts: money a patient pays in advance (deposits, refunds as
// negative deposits) and what is taken from it (deductions), with the
// account's two totals summed anew from the rows after every change.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kOpenAccount = QStringLiteral(
    "INSERT INTO G_AE22_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, XJ_K1, XJ_K2, CHUANGJIANSHIJIAN, ISLOCKED, USERSN) "
    "VALUES (:BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, 0, 0, LOCALTIMESTAMP, FALSE, :USERSN)");

const QString kLockOrUnlock = QStringLiteral(
    "UPDATE G_AE22_A1 SET ISLOCKED = :ISLOCKED, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :BINGRENSN");

// Taking the account row first serialises deductions from one account: a
// second workstation waits here until the first commits and then fails on
// the changed row instead of reading a balance that is no longer true.
const QString kHoldUnlockedAccount = QStringLiteral(
    "UPDATE G_AE22_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :BINGRENSN AND ISLOCKED = FALSE");

const QString kAccountRow = QStringLiteral(
    "SELECT BINGRENSN, XJ_K1, XJ_K2, ISLOCKED, CHUANGJIANSHIJIAN, USERSN FROM G_AE22_A1 WHERE BINGRENSN = :BINGRENSN");

const QString kInsertDeduction = QStringLiteral(
    "INSERT INTO G_AE22_A3 (MINGXIJILUHAO, BINGRENSN, USERSN, KOUFEISHIJIAN, JINE_K2, KOUFEIBEIZHU, ZUOFEIBIAOZHI, "
    "KOUFEIFANGSHI, ZUOFEIZHESN, ZUOFEISHIJIAN, GUANLIANDANJUHAO) VALUES (:MINGXIJILUHAO, :BINGRENSN, :USERSN, "
    "LOCALTIMESTAMP, :JINE_K2, :KOUFEIBEIZHU, FALSE, :KOUFEIFANGSHI, -1, NULL, -1)");

const QString kDeductionPatient =
    QStringLiteral("SELECT BINGRENSN FROM G_AE22_A3 WHERE MINGXIJILUHAO = :MINGXIJILUHAO");
const QString kDeleteDeduction = QStringLiteral("DELETE FROM G_AE22_A3 WHERE MINGXIJILUHAO = :MINGXIJILUHAO");
// A void is final and keeps its first voider.
const QString kVoidDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET ZUOFEIBIAOZHI = TRUE, ZUOFEISHIJIAN = LOCALTIMESTAMP, ZUOFEIZHESN = :ZUOFEIZHESN "
    "WHERE MINGXIJILUHAO = :MINGXIJILUHAO AND ZUOFEIBIAOZHI = FALSE");

const QString kInsertDeposit = QStringLiteral(
    "INSERT INTO G_AE22_A2 (BINGRENSN, USERSN, JIAOFEISHIJIAN, JINE_K1, JIAOFEIBEIZHU, ZUOFEIBIAOZHI, "
    "JIAOFEIFANGSHI, ZUOFEIZHESN, ZUOFEISHIJIAN) VALUES (:BINGRENSN, :USERSN, LOCALTIMESTAMP, :JINE_K1, "
    ":JIAOFEIBEIZHU, FALSE, :JIAOFEIFANGSHI, -1, NULL)");

// Both keys: a deposit is voided only on the account it belongs to.
const QString kVoidDeposit = QStringLiteral(
    "UPDATE G_AE22_A2 SET ZUOFEIBIAOZHI = TRUE, ZUOFEIZHESN = :ZUOFEIZHESN, ZUOFEISHIJIAN = LOCALTIMESTAMP "
    "WHERE MINGXIJILUHAO = :MINGXIJILUHAO AND BINGRENSN = :BINGRENSN AND ZUOFEIBIAOZHI = FALSE");

// The totals are never moved by the changed amount: they are summed anew
// inside the transaction of the change, so they count the row just written
// and everything other workstations committed before.
const QString kRecomputePaidIn = QStringLiteral(
    "UPDATE G_AE22_A1 A SET R_LASTMODIFYTIME = LOCALTIMESTAMP, XJ_K1 = COALESCE((SELECT SUM(D.JINE_K1) "
    "FROM G_AE22_A2 D WHERE D.BINGRENSN = A.BINGRENSN AND D.ZUOFEIBIAOZHI = FALSE), 0) "
    "WHERE A.BINGRENSN = :BINGRENSN");
const QString kRecomputeDeducted = QStringLiteral(
    "UPDATE G_AE22_A1 A SET R_LASTMODIFYTIME = LOCALTIMESTAMP, XJ_K2 = COALESCE((SELECT SUM(K.JINE_K2) "
    "FROM G_AE22_A3 K WHERE K.BINGRENSN = A.BINGRENSN AND K.ZUOFEIBIAOZHI = FALSE), 0) "
    "WHERE A.BINGRENSN = :BINGRENSN");

TPrepaymentAccount accountFrom(QSqlQuery &q)
{
    TPrepaymentAccount a;
    a.BINGRENSN = q.value(0).toInt();
    a.XJ_K1 = Money::fromVariant(q.value(1));
    a.XJ_K2 = Money::fromVariant(q.value(2));
    a.ISLOCKED = q.value(3).toBool();
    a.CHUANGJIANSHIJIAN = q.value(4).toDateTime();
    a.USERSN = q.value(5).toInt();
    return a;
}

} // namespace

bool TMyDataModule::YuFuKuanZhangHu_KaiHu(int bingrensn, int usersn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (!PatientOnFile(tx, bingrensn))
            throw EGuardFailed(); // no account for a patient the clinic does not know
        tx.Execute(kOpenAccount, {{QStringLiteral("BINGRENSN"), bingrensn}, {QStringLiteral("USERSN"), usersn}},
                   TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::YuFuKuanZhangHu_SuoDingHuoJieSuo(int bingrensn, bool bSuoDing)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kLockOrUnlock, {{QStringLiteral("ISLOCKED"), bSuoDing}, {QStringLiteral("BINGRENSN"), bingrensn}},
                   TRowGuard::ExactlyOne);
    });
}

qint64 TMyDataModule::YuFuKuanZhangHu_KouYuFuFei(int bingrensn, int usersn, Money je, const QString &koukuanfangshi,
                                                 const QString &bz, bool yunxutouzhi)
{
    // A patient's money moves in whole cents.
    const Money amount = je.roundedToCents();
    if (amount <= Money())
        return -1;
    try {
        WriteTransaction tx(*this);
        if (tx.Execute(kHoldUnlockedAccount, {{QStringLiteral("BINGRENSN"), bingrensn}}) != 1)
            return -1; // no account, or a locked one
        QSqlQuery q = tx.Query(kAccountRow, {{QStringLiteral("BINGRENSN"), bingrensn}});
        if (!FetchNext(q))
            return -1;
        const Money balance = accountFrom(q).Balance();
        q.finish();
        if (!yunxutouzhi && balance.cents() < amount.cents())
            return 0; // short: the transaction level goes back untouched
        const qint64 number = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        tx.Execute(kInsertDeduction,
                   {{QStringLiteral("MINGXIJILUHAO"), number},
                    {QStringLiteral("BINGRENSN"), bingrensn},
                    {QStringLiteral("USERSN"), usersn},
                    {QStringLiteral("JINE_K2"), amount.toVariant()},
                    {QStringLiteral("KOUFEIBEIZHU"), Bind::Text(bz)},
                    {QStringLiteral("KOUFEIFANGSHI"), QVariant(koukuanfangshi)}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kRecomputeDeducted, {{QStringLiteral("BINGRENSN"), bingrensn}}, TRowGuard::ExactlyOne);
        tx.Commit();
        return number;
    } catch (const std::exception &) {
        Kit().Fail();
        return -1;
    }
}

bool TMyDataModule::YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(TmyUserSecurityData *usd, qint64 mingxijiluhao,
                                                          bool bshanchujilu)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("MINGXIJILUHAO"), mingxijiluhao}};
        QSqlQuery q = tx.Query(kDeductionPatient, key);
        if (!FetchNext(q))
            throw EGuardFailed(); // an unknown deduction cancels nothing
        const int bingrensn = q.value(0).toInt();
        q.finish();
        if (bshanchujilu)
            tx.Execute(kDeleteDeduction, key, TRowGuard::ExactlyOne);
        else
            tx.Execute(kVoidDeduction, TBinds{{QStringLiteral("ZUOFEIZHESN"), usd ? usd->UserSN : -1}} + key,
                       TRowGuard::ExactlyOne);
        tx.Execute(kRecomputeDeducted, {{QStringLiteral("BINGRENSN"), bingrensn}}, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::YuFuKuanZhangHu_YuFuFeiJiaoKuan(int bingrensn, int usersn, Money je,
                                                    const QString &jiaofeifangshi, const QString &bz)
{
    const Money amount = je.roundedToCents();
    if (amount.isZero())
        return false; // neither a deposit nor a refund
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kInsertDeposit,
                   {{QStringLiteral("BINGRENSN"), bingrensn},
                    {QStringLiteral("USERSN"), usersn},
                    {QStringLiteral("JINE_K1"), amount.toVariant()},
                    {QStringLiteral("JIAOFEIBEIZHU"), Bind::Text(bz)},
                    {QStringLiteral("JIAOFEIFANGSHI"), Bind::Text(jiaofeifangshi)}},
                   TRowGuard::ExactlyOne);
        // Money paid into no account would be lost from every balance.
        tx.Execute(kRecomputePaidIn, {{QStringLiteral("BINGRENSN"), bingrensn}}, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(int bingrensn, int usersn, qint64 mingxijiluhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kVoidDeposit,
                   {{QStringLiteral("ZUOFEIZHESN"), usersn},
                    {QStringLiteral("MINGXIJILUHAO"), mingxijiluhao},
                    {QStringLiteral("BINGRENSN"), bingrensn}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kRecomputePaidIn, {{QStringLiteral("BINGRENSN"), bingrensn}}, TRowGuard::ExactlyOne);
    });
}

std::optional<TPrepaymentAccount> TMyDataModule::ReadPrepaymentAccount(int bingrensn)
{
    QSqlQuery q = Kit().OpenQuery(kAccountRow, {{QStringLiteral("BINGRENSN"), bingrensn}});
    if (!FetchNext(q))
        return std::nullopt;
    const TPrepaymentAccount account = accountFrom(q);
    q.finish();
    return account;
}
