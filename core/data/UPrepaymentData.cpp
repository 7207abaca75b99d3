// Prepayment accounts: money a patient pays in advance (deposits, refunds as
// negative deposits) and what is taken from it (deductions), with the
// account's two totals summed anew from the rows after every change.
#include "UPrepaymentData.h"

#include "UDataGuards.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

// A new account starts unlocked with both totals at 0; from then on the totals are written only by
// the two recompute statements.
const QString kOpenAccount = QStringLiteral(
    "INSERT INTO G_AE22_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, XJ_K1, XJ_K2, CHUANGJIANSHIJIAN, ISLOCKED, USERSN) "
    "VALUES (:BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, 0, 0, LOCALTIMESTAMP, FALSE, :USERSN)");

// Serves twice: to refuse a second account, and to tell a missing account from a locked one when a
// deduction cannot take the row.
const QString kAccountCount = QStringLiteral("SELECT COUNT(*) FROM G_AE22_A1 WHERE BINGRENSN = :BINGRENSN");

// Sets the wanted state without asking for the present one, so locking a locked account still
// matches its row and is not refused.
const QString kLockOrUnlock = QStringLiteral(
    "UPDATE G_AE22_A1 SET ISLOCKED = :ISLOCKED, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :BINGRENSN");

// Taking the account row first serialises deductions from one account: a
// second workstation waits here until the first commits, then meets the
// changed row and starts over, reading the balance as it now stands.
const QString kHoldUnlockedAccount = QStringLiteral(
    "UPDATE G_AE22_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :BINGRENSN AND ISLOCKED = FALSE");

// Supplies every column accountFrom reads; a field added there must be added here too.
const QString kAccountRow = QStringLiteral(
    "SELECT BINGRENSN, XJ_K1, XJ_K2, ISLOCKED, CHUANGJIANSHIJIAN, USERSN FROM G_AE22_A1 WHERE BINGRENSN = :BINGRENSN");

// The number is given by the caller, who returns it as the receipt of the deduction. The -1 in
// ZUOFEIZHESN means nobody has voided it.
const QString kInsertDeduction = QStringLiteral(
    "INSERT INTO G_AE22_A3 (MINGXIJILUHAO, BINGRENSN, USERSN, KOUFEISHIJIAN, JINE_K2, KOUFEIBEIZHU, ZUOFEIBIAOZHI, "
    "KOUFEIFANGSHI, ZUOFEIZHESN, ZUOFEISHIJIAN, GUANLIANDANJUHAO) VALUES (:MINGXIJILUHAO, :BINGRENSN, :USERSN, "
    "LOCALTIMESTAMP, :JINE_K2, :KOUFEIBEIZHU, FALSE, :KOUFEIFANGSHI, -1, NULL, -1)");

// Cancelling is asked for by deduction number alone, so the account whose total must be summed
// anew is looked up with this.
const QString kDeductionPatient =
    QStringLiteral("SELECT BINGRENSN FROM G_AE22_A3 WHERE MINGXIJILUHAO = :MINGXIJILUHAO");
// Deletes whether or not the deduction was voided. Removing a voided one leaves the total as it
// was, since voided rows are not summed.
const QString kDeleteDeduction = QStringLiteral("DELETE FROM G_AE22_A3 WHERE MINGXIJILUHAO = :MINGXIJILUHAO");
// A void is final and keeps its first voider.
const QString kVoidDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET ZUOFEIBIAOZHI = TRUE, ZUOFEISHIJIAN = LOCALTIMESTAMP, ZUOFEIZHESN = :ZUOFEIZHESN "
    "WHERE MINGXIJILUHAO = :MINGXIJILUHAO AND ZUOFEIBIAOZHI = FALSE");

// Names no MINGXIJILUHAO, unlike the deduction's INSERT, so the row's number is left to the
// database.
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

// A deduction that meets another desk's deduction from the same account
// starts over this many times in all.
constexpr int kDeductionAttempts = 5;

// A remark is kept as text, an empty one too: a text never given would
// otherwise be stored as NULL.
QVariant remark(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A null QString stays null when trimmed and would bind as NULL; the literal is empty but not
    // null.
    return QVariant(trimmed.isNull() ? QStringLiteral("") : trimmed);
}

// Reads the row the reader stands on, so the caller must have had a successful Next first.
TPrepaymentAccount accountFrom(TRowReader &row)
{
    TPrepaymentAccount a;
    a.BINGRENSN = row.Int("BINGRENSN");
    a.XJ_K1 = row.Money("XJ_K1");
    a.XJ_K2 = row.Money("XJ_K2");
    a.ISLOCKED = row.Bool("ISLOCKED");
    a.CHUANGJIANSHIJIAN = row.DateTime("CHUANGJIANSHIJIAN");
    a.USERSN = row.Int("USERSN");
    return a;
}

// Money paid into no account would be lost from every balance.
void recompute(WriteTransaction &tx, const QString &statement, int bingrensn)
{
    // No row updated means there is no account. The exception leaves the transaction body, so the
    // deposit or deduction written just before is not kept either.
    if (tx.Execute(statement, {{QStringLiteral("BINGRENSN"), bingrensn}}) != 1)
        throw ERefusal(kPrepaymentRefused_NoAccount);
}

} // namespace

const QString kPrepaymentRefused_NoPatient = QStringLiteral("病人档案不存在,不能开设预付费账户");
const QString kPrepaymentRefused_AccountExists = QStringLiteral("该病人已经有预付费账户,不能重复建立账户");
const QString kPrepaymentRefused_NoAccount = QStringLiteral("该病人还没有开设预付费账户");
const QString kPrepaymentRefused_Locked = QStringLiteral("预付费账户已被锁定,不能扣费");
const QString kPrepaymentRefused_NothingToDeduct = QStringLiteral("扣费金额必须大于0");
const QString kPrepaymentRefused_BalanceShort = QStringLiteral("预付费账户余额不足");
// The row count behind this refusal cannot tell an unknown deduction from a voided one, so the
// text names both. The deposit's refusal below covers a third case, the wrong account.
const QString kPrepaymentRefused_NoDeduction = QStringLiteral("该扣费记录不存在或已经作废");
const QString kPrepaymentRefused_NoDeposit = QStringLiteral("该缴款记录不存在、已经作废或不属于这个账户");

PrepaymentData::PrepaymentData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// Opens an account after two checks in the same transaction: the patient must be on file and must
// not have an account yet.
bool PrepaymentData::YuFuKuanZhangHu_KaiHu(int bingrensn, int usersn)
{
    return m_kit.RunWriteOperation({"YuFuKuanZhangHu_KaiHu", {{"BINGRENSN", bingrensn}}}, [&](WriteTransaction &tx) {
        const TBinds patient{{QStringLiteral("BINGRENSN"), bingrensn}};
        if (!PatientOnFile(tx, bingrensn))
            throw ERefusal(kPrepaymentRefused_NoPatient);
        if (CountRows(tx, kAccountCount, patient) > 0)
            throw ERefusal(kPrepaymentRefused_AccountExists);
        tx.Execute(kOpenAccount, patient + TBinds{{QStringLiteral("USERSN"), usersn}}, TRowGuard::ExactlyOne);
    });
}

bool PrepaymentData::YuFuKuanZhangHu_SuoDingHuoJieSuo(int bingrensn, bool bSuoDing)
{
    const TOperation operation{"YuFuKuanZhangHu_SuoDingHuoJieSuo", {{"BINGRENSN", bingrensn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // With no condition on the lock state, a count other than 1 can only mean the account is
        // missing.
        if (tx.Execute(kLockOrUnlock, {{QStringLiteral("ISLOCKED"), bSuoDing}, {QStringLiteral("BINGRENSN"), bingrensn}})
            != 1)
            throw ERefusal(kPrepaymentRefused_NoAccount);
    });
}

// Takes an amount from the account and answers the deduction's number, 0 when the balance is too
// small, or -1 for any other refusal or failure. The order matters: hold the account row, read the
// balance, insert the deduction, sum the total anew.
qint64 PrepaymentData::YuFuKuanZhangHu_KouYuFuFei(int bingrensn, int usersn, Money je, const QString &koukuanfangshi,
                                                  const QString &bz, bool yunxutouzhi)
{
    // A patient's money moves in whole cents.
    const Money amount = je.roundedToCents();
    // The number and the flag live outside the lambda because the body may run up to
    // kDeductionAttempts times and the answer is formed after it.
    qint64 number = -1;
    bool balanceShort = false;
    const TOperation operation{"YuFuKuanZhangHu_KouYuFuFei", {{"BINGRENSN", bingrensn}}};
    const bool deducted = m_kit.RunWriteOperation(operation, kDeductionAttempts, [&](WriteTransaction &tx) {
        // Cleared on each attempt, so the answer reflects the last run and not an earlier one.
        balanceShort = false;
        // Tests the rounded amount: 0.004 becomes 0.00 and is refused, as is anything negative.
        // Giving money back goes through a negative deposit instead.
        if (amount <= Money())
            throw ERefusal(kPrepaymentRefused_NothingToDeduct);
        RequireAmountInRange(amount);
        const TBinds patient{{QStringLiteral("BINGRENSN"), bingrensn}};
        // Must precede the reading of the balance; two desks could otherwise both see the same
        // money and both spend it. The UPDATE skips locked accounts, so on a miss the count
        // decides which refusal is true.
        if (tx.Execute(kHoldUnlockedAccount, patient) != 1)
            throw ERefusal(CountRows(tx, kAccountCount, patient) == 0 ? kPrepaymentRefused_NoAccount
                                                                        : kPrepaymentRefused_Locked);
        // The inner block closes the query before the transaction goes on to write.
        Money balance;
        {
            QSqlQuery q = tx.Query(kAccountRow, patient);
            TRowReader row(q);
            if (!row.Next())
                throw ERefusal(kPrepaymentRefused_NoAccount);
            balance = accountFrom(row).Balance();
        }
        // Compared in whole cents, and the full balance may be spent: with 50.00 on the account,
        // 5000 against 5000 passes, while 50.01 gives 5000 against 5001 and is refused. With
        // yunxutouzhi the test is skipped and the account may go below zero.
        if (!yunxutouzhi && balance.cents() < amount.cents()) {
            balanceShort = true; // answered 0: the transaction level goes back untouched
            throw ERefusal(kPrepaymentRefused_BalanceShort);
        }
        // Drawn after all the checks above, so a refusal uses up no number. An attempt that starts
        // over draws a new one, and the last one drawn is the one stored.
        number = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        tx.Execute(kInsertDeduction,
                   {{QStringLiteral("MINGXIJILUHAO"), number},
                    {QStringLiteral("BINGRENSN"), bingrensn},
                    {QStringLiteral("USERSN"), usersn},
                    {QStringLiteral("JINE_K2"), Bind::Amount(amount)},
                    {QStringLiteral("KOUFEIBEIZHU"), remark(bz)},
                    {QStringLiteral("KOUFEIFANGSHI"), QVariant(koukuanfangshi)}},
                   TRowGuard::ExactlyOne);
        // Comes after the INSERT so that the sum includes the new row.
        recompute(tx, kRecomputeDeducted, bingrensn);
    });
    // The number may already be set when a later step fails, so only the operation's result says
    // whether it counts.
    if (deducted)
        return number;
    return balanceShort ? 0 : -1;
}

// Cancels a deduction by deleting its row or by marking it void, as bshanchujilu says, and then
// sums the account's deductions anew. The money returns to the balance because the row no longer
// counts.
bool PrepaymentData::YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(TmyUserSecurityData *usd, qint64 mingxijiluhao,
                                                           bool bshanchujilu)
{
    const TOperation operation{"YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan", {{"MINGXIJILUHAO", mingxijiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("MINGXIJILUHAO"), mingxijiluhao}};
        int bingrensn = -1;
        {
            // The account has to be read before the change: once the row is deleted, nothing links
            // the number to its account.
            QSqlQuery q = tx.Query(kDeductionPatient, key);
            TRowReader row(q);
            if (!row.Next())
                throw ERefusal(kPrepaymentRefused_NoDeduction); // an unknown deduction cancels nothing
            bingrensn = row.Int("BINGRENSN");
        }
        // Only the void records who did it, with -1 when no user is given; a deletion leaves no
        // trace in this table.
        const int changed = bshanchujilu
            ? tx.Execute(kDeleteDeduction, key)
            : tx.Execute(kVoidDeduction, TBinds{{QStringLiteral("ZUOFEIZHESN"), usd ? usd->UserSN : -1}} + key);
        // Catches a deduction that is already void, which the void statement does not match.
        if (changed != 1)
            throw ERefusal(kPrepaymentRefused_NoDeduction);
        recompute(tx, kRecomputeDeducted, bingrensn);
    });
}

// Books a payment, or a refund as a negative amount: 100.00 followed by -30.00 leaves XJ_K1 at
// 70.00. The lock is not tested, so a locked account still takes deposits.
bool PrepaymentData::YuFuKuanZhangHu_YuFuFeiJiaoKuan(int bingrensn, int usersn, Money je,
                                                     const QString &jiaofeifangshi, const QString &bz)
{
    // Any amount in whole cents, 0 included: the window is the one that
    // refuses to take nothing.
    const Money amount = je.roundedToCents();
    const TOperation operation{"YuFuKuanZhangHu_YuFuFeiJiaoKuan", {{"BINGRENSN", bingrensn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        tx.Execute(kInsertDeposit,
                   {{QStringLiteral("BINGRENSN"), bingrensn},
                    {QStringLiteral("USERSN"), usersn},
                    {QStringLiteral("JINE_K1"), Bind::Amount(amount)},
                    {QStringLiteral("JIAOFEIBEIZHU"), remark(bz)},
                    {QStringLiteral("JIAOFEIFANGSHI"), Bind::Text(jiaofeifangshi)}},
                   TRowGuard::ExactlyOne);
        // Also the check that the account exists: without one this refuses, and the deposit
        // inserted above goes with it.
        recompute(tx, kRecomputePaidIn, bingrensn);
    });
}

// Voids a deposit and sums the paid-in total anew. The balance is not tested, so voiding money
// already spent can leave the account below zero.
bool PrepaymentData::YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(int bingrensn, int usersn, qint64 mingxijiluhao)
{
    const TOperation operation{"YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan",
                               {{"BINGRENSN", bingrensn}, {"MINGXIJILUHAO", mingxijiluhao}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (tx.Execute(kVoidDeposit,
                       {{QStringLiteral("ZUOFEIZHESN"), usersn},
                        {QStringLiteral("MINGXIJILUHAO"), mingxijiluhao},
                        {QStringLiteral("BINGRENSN"), bingrensn}})
            != 1)
            throw ERefusal(kPrepaymentRefused_NoDeposit);
        recompute(tx, kRecomputePaidIn, bingrensn);
    });
}

// Reads the account without holding it, so the balance may be out of date a moment later; a
// deduction reads it again under its own hold. A patient without an account gives nullopt, while a
// locked account is returned with ISLOCKED set.
std::optional<TPrepaymentAccount> PrepaymentData::ReadPrepaymentAccount(int bingrensn)
{
    QSqlQuery q = m_kit.OpenQuery(kAccountRow, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    return accountFrom(row);
}

// ---------------------------------------------------------------------------
// The facade's prepayment operations

bool TMyDataModule::YuFuKuanZhangHu_KaiHu(int bingrensn, int usersn)
{
    return PrepaymentData(*this).YuFuKuanZhangHu_KaiHu(bingrensn, usersn);
}

bool TMyDataModule::YuFuKuanZhangHu_SuoDingHuoJieSuo(int bingrensn, bool bSuoDing)
{
    return PrepaymentData(*this).YuFuKuanZhangHu_SuoDingHuoJieSuo(bingrensn, bSuoDing);
}

qint64 TMyDataModule::YuFuKuanZhangHu_KouYuFuFei(int bingrensn, int usersn, Money je, const QString &koukuanfangshi,
                                                 const QString &bz, bool yunxutouzhi)
{
    // Callers must tell 0 from -1 here: 0 means the balance was short, -1 any other refusal or
    // failure.
    return PrepaymentData(*this).YuFuKuanZhangHu_KouYuFuFei(bingrensn, usersn, je, koukuanfangshi, bz, yunxutouzhi);
}

bool TMyDataModule::YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(TmyUserSecurityData *usd, qint64 mingxijiluhao,
                                                          bool bshanchujilu)
{
    // usd may be null; a void is then recorded under -1.
    return PrepaymentData(*this).YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(usd, mingxijiluhao, bshanchujilu);
}

bool TMyDataModule::YuFuKuanZhangHu_YuFuFeiJiaoKuan(int bingrensn, int usersn, Money je,
                                                    const QString &jiaofeifangshi, const QString &bz)
{
    return PrepaymentData(*this).YuFuKuanZhangHu_YuFuFeiJiaoKuan(bingrensn, usersn, je, jiaofeifangshi, bz);
}

bool TMyDataModule::YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(int bingrensn, int usersn, qint64 mingxijiluhao)
{
    return PrepaymentData(*this).YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(bingrensn, usersn, mingxijiluhao);
}

std::optional<TPrepaymentAccount> TMyDataModule::ReadPrepaymentAccount(int bingrensn)
{
    // An empty optional means no account was opened, which differs from an account whose totals
    // are 0.
    return PrepaymentData(*this).ReadPrepaymentAccount(bingrensn);
}
