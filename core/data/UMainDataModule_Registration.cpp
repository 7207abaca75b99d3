// Registration slips: waiting slips in G_GUAHAO_A1; accepted and returned
// slips in G_GUAHAO_A2. A slip number is in exactly one of the two tables;
// accepting, returning and handing back move the row.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Columns both tables share, in their order.
const QString kSharedColumns = QStringLiteral(
    "DANJUHAO, CAOZUOYUANSN, CAOZUOSHIJIAN, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, YUYUESHIJIAN, YUYUEYISHENGSN, "
    "YUYUEKESHISN, YUYUEBEIZHU, BINGRENSN, DAYINCISHU, ZUIHOUDAYINSHIJIAN, SHOUFEIXIANGMU_3MLSN, R_GUID, "
    "R_LASTMODIFYTIME, JIUZHENYOUXIANJIBIE, JIUZHENSHIJIANDUAN, JIUZHENSHUNXUHAO");
// The same columns as a move copies them: the row stamp is the time of the move.
const QString kSharedColumnsMoved = QStringLiteral(
    "DANJUHAO, CAOZUOYUANSN, CAOZUOSHIJIAN, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, YUYUESHIJIAN, YUYUEYISHENGSN, "
    "YUYUEKESHISN, YUYUEBEIZHU, BINGRENSN, DAYINCISHU, ZUIHOUDAYINSHIJIAN, SHOUFEIXIANGMU_3MLSN, R_GUID, "
    "LOCALTIMESTAMP, JIUZHENYOUXIANJIBIE, JIUZHENSHIJIANDUAN, JIUZHENSHUNXUHAO");

const QString kLockDay = QStringLiteral(
    "UPDATE OR INSERT INTO G_GUAHAO_PAIDUISUO (YUYUESHIJIAN, R_LASTMODIFYTIME) VALUES (:YUYUESHIJIAN, "
    "LOCALTIMESTAMP) MATCHING (YUYUESHIJIAN)");

// The group of a queue: class, department, day and doctor (the period of the
// day is not part of it). Accepted and returned slips keep their numbers.
const QString kHighestNumber = QStringLiteral(
    "SELECT MAX(N) FROM (SELECT JIUZHENSHUNXUHAO AS N FROM G_GUAHAO_A1 WHERE JIUZHENYOUXIANJIBIE = :JB1 "
    "AND YUYUEKESHISN = :KS1 AND YUYUESHIJIAN = :RQ1 AND YUYUEYISHENGSN = :YS1 "
    "UNION ALL SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A2 WHERE JIUZHENYOUXIANJIBIE = :JB2 "
    "AND YUYUEKESHISN = :KS2 AND YUYUESHIJIAN = :RQ2 AND YUYUEYISHENGSN = :YS2)");

const QString kRegister = QStringLiteral(
    "INSERT INTO G_GUAHAO_A1 (%1, YINGSHOUJINE) VALUES (:DANJUHAO, :CAOZUOYUANSN, LOCALTIMESTAMP, :SHOUFEIBIAOZHI, "
    "-1, :YUYUESHIJIAN, :YUYUEYISHENGSN, :YUYUEKESHISN, :YUYUEBEIZHU, :BINGRENSN, 0, NULL, :SHOUFEIXIANGMU_3MLSN, "
    "FUN_GENUUID_D(), LOCALTIMESTAMP, :JIUZHENYOUXIANJIBIE, :JIUZHENSHIJIANDUAN, :JIUZHENSHUNXUHAO, :YINGSHOUJINE)")
                              .arg(kSharedColumns);

const QString kWaitingSlipAddressee =
    QStringLiteral("SELECT YUYUEYISHENGSN, YUYUEKESHISN FROM G_GUAHAO_A1 WHERE DANJUHAO = :DANJUHAO");

const QString kAccept = QStringLiteral(
    "INSERT INTO G_GUAHAO_A2 (%1, JIEZHENYISHENGSN, JIEZHENSHIJIAN, SHIFOUTUIHAO, TUIHAOZHESN, TUIHAOSHIJIAN, "
    "TUIHAOBEIZHUXINXI, YINGSHOUJINE) SELECT %2, CAST(:JIEZHENYISHENGSN AS INTEGER), LOCALTIMESTAMP, FALSE, -1, "
    "NULL, NULL, YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = :DANJUHAO")
                            .arg(kSharedColumns, kSharedColumnsMoved);

const QString kReturn = QStringLiteral(
    "INSERT INTO G_GUAHAO_A2 (%1, JIEZHENYISHENGSN, JIEZHENSHIJIAN, SHIFOUTUIHAO, TUIHAOZHESN, TUIHAOSHIJIAN, "
    "TUIHAOBEIZHUXINXI, YINGSHOUJINE) SELECT %2, NULL, NULL, TRUE, CAST(:TUIHAOZHESN AS INTEGER), LOCALTIMESTAMP, "
    "CAST(:TUIHAOBEIZHUXINXI AS VARCHAR(50)), YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = :DANJUHAO")
                            .arg(kSharedColumns, kSharedColumnsMoved);

const QString kDeleteWaiting = QStringLiteral("DELETE FROM G_GUAHAO_A1 WHERE DANJUHAO = :DANJUHAO");

// A returned slip is final: its fee went back to the patient.
const QString kHandBack = QStringLiteral(
    "INSERT INTO G_GUAHAO_A1 (%1, YINGSHOUJINE) SELECT %2, YINGSHOUJINE FROM G_GUAHAO_A2 "
    "WHERE DANJUHAO = :DANJUHAO AND SHIFOUTUIHAO = FALSE")
                              .arg(kSharedColumns, kSharedColumnsMoved);
const QString kDeleteMoved = QStringLiteral("DELETE FROM G_GUAHAO_A2 WHERE DANJUHAO = :DANJUHAO");

const QString kCountPrint = QStringLiteral(
    "UPDATE G_GUAHAO_A1 SET DAYINCISHU = DAYINCISHU + 1, ZUIHOUDAYINSHIJIAN = LOCALTIMESTAMP, "
    "R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE DANJUHAO = :DANJUHAO");

const QString kSlipPrefix = QStringLiteral(
    "SELECT CASE WHEN S.YUYUEKESHISN > 0 THEN D.GUAHAODANQIANZHUI ELSE U.GUAHAODANQIANZHUI END FROM "
    "(SELECT YUYUEKESHISN, YUYUEYISHENGSN FROM G_GUAHAO_A1 WHERE DANJUHAO = :DJ1 UNION ALL "
    "SELECT YUYUEKESHISN, YUYUEYISHENGSN FROM G_GUAHAO_A2 WHERE DANJUHAO = :DJ2) S "
    "LEFT JOIN G_AE02_A1 D ON D.DEPTSN = S.YUYUEKESHISN LEFT JOIN G_AE01_A1 U ON U.USERSN = S.YUYUEYISHENGSN");

// A registration that meets another desk's registration of the same day
// waits for it and then starts over; this bounds how often.
constexpr int kRegistrationAttempts = 12;

bool isPriorityClass(const QString &value)
{
    return value == _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_A || value == _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_B
        || value == _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_C;
}

bool isPeriodOfDay(const QString &value)
{
    return value == _dbFieldValue_GuaHaoJiuZhenShiJianDuan_QuanTian
        || value == _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu
        || value == _dbFieldValue_GuaHaoJiuZhenShiJianDuan_XiaWu
        || value == _dbFieldValue_GuaHaoJiuZhenShiJianDuan_WanJian
        || value == _dbFieldValue_GuaHaoJiuZhenShiJianDuan_TeYue;
}

} // namespace

QString RegistrationQueueNumber(const QString &prefix, const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao)
{
    return prefix + jiuzhenyouxianjibie + QString::number(jiuzhenshunxuhao);
}

QString RegistrationListNumber(const QString &prefix, const QString &jiuzhenshijianduan,
                               const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao)
{
    return prefix + jiuzhenshijianduan + jiuzhenyouxianjibie + QString::number(jiuzhenshunxuhao);
}

bool TMyDataModule::GuaHaoDan_DengJi(int danjuhao, TmyUserSecurityData *usd, const _TGuaHaoDanDengJiRec &ghRec)
{
    const QString priority = ghRec.JIUZHENYOUXIANJIBIE.trimmed();
    const QString period = ghRec.JIUZHENSHIJIANDUAN.trimmed();
    const QDate day = ghRec.YUYUESHIJIAN.date();
    // The class is part of the number people are called by, the period
    // sorts the lists: only the stored values make sense.
    if (danjuhao <= 0 || !day.isValid() || !isPriorityClass(priority) || !isPeriodOfDay(period)
        || ghRec.YINGSHOUJINE.isNegative())
        return false;

    for (int attempt = 0; attempt < kRegistrationAttempts; ++attempt) {
        bool dayTaken = false;
        const bool ok = Kit().RunWriteOperation([&](WriteTransaction &tx) {
            // The day's row is taken before the queue is counted, so two
            // desks never number one group at once. When another desk holds
            // it, this waits for that desk's commit and then fails on the
            // changed row: the registration starts over and sees that slip.
            try {
                tx.Execute(kLockDay, {{QStringLiteral("YUYUESHIJIAN"), day}});
            } catch (...) {
                dayTaken = true;
                throw;
            }
            if (!PatientOnFile(tx, ghRec.BINGRENSN))
                throw EGuardFailed();

            QSqlQuery highest = tx.Query(kHighestNumber, {{QStringLiteral("JB1"), priority},
                                                          {QStringLiteral("KS1"), ghRec.YUYUEKESHISN},
                                                          {QStringLiteral("RQ1"), day},
                                                          {QStringLiteral("YS1"), ghRec.YUYUEYISHENGSN},
                                                          {QStringLiteral("JB2"), priority},
                                                          {QStringLiteral("KS2"), ghRec.YUYUEKESHISN},
                                                          {QStringLiteral("RQ2"), day},
                                                          {QStringLiteral("YS2"), ghRec.YUYUEYISHENGSN}});
            // The next number of the group: numbering by slip number would
            // give two slips one number when desks register them out of the
            // order in which they drew their slip numbers.
            const int number = (FetchNext(highest) ? highest.value(0).toInt() : 0) + 1;
            highest.finish();

            tx.Execute(kRegister,
                       {{QStringLiteral("DANJUHAO"), danjuhao},
                        {QStringLiteral("CAOZUOYUANSN"), usd ? usd->UserSN : -1},
                        {QStringLiteral("SHOUFEIBIAOZHI"), ghRec.SHOUFEIBIAOZHI},
                        {QStringLiteral("YUYUESHIJIAN"), day},
                        {QStringLiteral("YUYUEYISHENGSN"), ghRec.YUYUEYISHENGSN},
                        {QStringLiteral("YUYUEKESHISN"), ghRec.YUYUEKESHISN},
                        {QStringLiteral("YUYUEBEIZHU"), Bind::Text(ghRec.YUYUEBEIZHU)},
                        {QStringLiteral("BINGRENSN"), ghRec.BINGRENSN},
                        {QStringLiteral("SHOUFEIXIANGMU_3MLSN"), ghRec.SHOUFEIXIANGMU_3MLSN},
                        {QStringLiteral("JIUZHENYOUXIANJIBIE"), priority},
                        {QStringLiteral("JIUZHENSHIJIANDUAN"), period},
                        {QStringLiteral("JIUZHENSHUNXUHAO"), number},
                        {QStringLiteral("YINGSHOUJINE"), ghRec.YINGSHOUJINE.toVariant()}},
                       TRowGuard::ExactlyOne);
        });
        if (ok)
            return true;
        // Only a fresh transaction sees the other desk's slip: inside a
        // caller's transaction the caller has to start over.
        if (!dayTaken || TransactionDepth() > 0)
            return false;
    }
    return false;
}

bool TMyDataModule::GuaHaoDan_QueRenJieZhen(int danjuhao, TmyUserSecurityData *usd)
{
    if (!usd)
        return false;
    int doctor = 0, department = 0;
    try {
        QSqlQuery q = Kit().OpenQuery(kWaitingSlipAddressee, {{QStringLiteral("DANJUHAO"), danjuhao}});
        if (FetchNext(q)) {
            doctor = q.value(0).toInt();
            department = q.value(1).toInt();
        }
        q.finish();
    } catch (...) {
        return false;
    }
    // Numbers of 0 or less name nobody: an operator without a department
    // (-1) is not thereby in the department of a slip that names none.
    const bool forThisDoctor = doctor > 0 && doctor == usd->UserSN;
    const bool forThisDepartment = department > 0 && department == usd->UserDeptSN;
    const bool forAnybody = doctor <= 0 && department <= 0;
    if (!forThisDoctor && !forThisDepartment && !forAnybody)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        tx.Execute(kAccept, TBinds{{QStringLiteral("JIEZHENYISHENGSN"), usd->UserSN}} + key, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteWaiting, key, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::GuaHaoDan_CheXiaoJieZhen(int danjuhao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        tx.Execute(kHandBack, key, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteMoved, key, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::GuaHaoDan_TuiHaoTuiFei(int danjuhao, TmyUserSecurityData *usd, const QString &bzxx)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        tx.Execute(kReturn,
                   TBinds{{QStringLiteral("TUIHAOZHESN"), usd ? usd->UserSN : -1},
                          {QStringLiteral("TUIHAOBEIZHUXINXI"), QVariant(bzxx)}}
                       + key,
                   TRowGuard::ExactlyOne);
        tx.Execute(kDeleteWaiting, key, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::GuaHaoDan_ZengJiaDaYinCiShu(int danjuhao, TmyUserSecurityData *)
{
    // Only a waiting slip is counted; anything else is reported, not
    // passed off as counted.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kCountPrint, {{QStringLiteral("DANJUHAO"), danjuhao}}, TRowGuard::ExactlyOne);
    });
}

QString TMyDataModule::RegistrationSlipPrefix(int danjuhao)
{
    QSqlQuery q = Kit().OpenQuery(kSlipPrefix, {{QStringLiteral("DJ1"), danjuhao}, {QStringLiteral("DJ2"), danjuhao}});
    const QString prefix = FetchNext(q) ? q.value(0).toString().trimmed() : QString();
    q.finish();
    return prefix;
}
