// Registration slips: waiting slips in G_GUAHAO_A1; accepted and returned
// slips in G_GUAHAO_A2. A slip number is in exactly one of the two tables;
// accepting, returning and handing back move the row.
#include "URegistrationData.h"

#include "UDataGuards.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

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
    "SELECT MAX(N) AS HIGHEST FROM (SELECT JIUZHENSHUNXUHAO AS N FROM G_GUAHAO_A1 WHERE JIUZHENYOUXIANJIBIE = :JB1 "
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
    "SELECT CASE WHEN S.YUYUEKESHISN > 0 THEN D.GUAHAODANQIANZHUI ELSE U.GUAHAODANQIANZHUI END AS PREFIX FROM "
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

const QString kRegistrationRefused_SlipValues =
    QStringLiteral("挂号信息无效:单据号、就诊日期、优先级别、就诊时间段或应收金额不正确");
const QString kRegistrationRefused_NoPatient = QStringLiteral("病人档案不存在,不能挂号");
const QString kRegistrationRefused_DayBusy = QStringLiteral("其他工作站正在为同一天挂号,请稍后重试");
const QString kRegistrationRefused_NoOperator = QStringLiteral("没有登录的操作员");
const QString kRegistrationRefused_NotAddressee = QStringLiteral("该挂号单挂给了其他医生或科室");
const QString kRegistrationRefused_NotWaiting = QStringLiteral("该挂号单不在候诊中(已接诊、已退号或不存在)");
const QString kRegistrationRefused_NotAccepted = QStringLiteral("该挂号单不是已接诊的挂号单(未接诊、已退号或不存在)");

QString RegistrationQueueNumber(const QString &prefix, const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao)
{
    return prefix + jiuzhenyouxianjibie + QString::number(jiuzhenshunxuhao);
}

QString RegistrationListNumber(const QString &prefix, const QString &jiuzhenshijianduan,
                               const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao)
{
    return prefix + jiuzhenshijianduan + jiuzhenyouxianjibie + QString::number(jiuzhenshunxuhao);
}

RegistrationData::RegistrationData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

bool RegistrationData::GuaHaoDan_DengJi(int danjuhao, TmyUserSecurityData *usd, const _TGuaHaoDanDengJiRec &ghRec)
{
    const QString priority = ghRec.JIUZHENYOUXIANJIBIE.trimmed();
    const QString period = ghRec.JIUZHENSHIJIANDUAN.trimmed();
    const QDate day = ghRec.YUYUESHIJIAN.date();
    const TOperation operation{"GuaHaoDan_DengJi", {{"DANJUHAO", danjuhao}, {"BINGRENSN", ghRec.BINGRENSN}}};
    return m_kit.RunWriteOperation(operation, kRegistrationAttempts, [&](WriteTransaction &tx) {
        // The class is part of the number people are called by, the period
        // sorts the lists: only the stored values make sense.
        if (danjuhao <= 0 || !day.isValid() || !isPriorityClass(priority) || !isPeriodOfDay(period)
            || ghRec.YINGSHOUJINE.isNegative())
            throw ERefusal(kRegistrationRefused_SlipValues);
        // The day's row is taken before the queue is counted, so two desks
        // never number one group at once. When another desk holds it, this
        // waits for that desk's commit and then fails on the changed row:
        // the registration starts over and sees that slip.
        try {
            tx.Execute(kLockDay, {{QStringLiteral("YUYUESHIJIAN"), day}});
        } catch (const EPardexaError &e) {
            throw ETryAgain(kRegistrationRefused_DayBusy + QLatin1Char('\n') + e.message());
        }
        if (!PatientOnFile(tx, ghRec.BINGRENSN))
            throw ERefusal(kRegistrationRefused_NoPatient);

        QSqlQuery q = tx.Query(kHighestNumber, {{QStringLiteral("JB1"), priority},
                                                {QStringLiteral("KS1"), ghRec.YUYUEKESHISN},
                                                {QStringLiteral("RQ1"), day},
                                                {QStringLiteral("YS1"), ghRec.YUYUEYISHENGSN},
                                                {QStringLiteral("JB2"), priority},
                                                {QStringLiteral("KS2"), ghRec.YUYUEKESHISN},
                                                {QStringLiteral("RQ2"), day},
                                                {QStringLiteral("YS2"), ghRec.YUYUEYISHENGSN}});
        // The next number of the group: numbering by slip number would give
        // two slips one number when desks register them out of the order in
        // which they drew their slip numbers.
        int number = 1;
        {
            TRowReader highest(q);
            if (highest.Next())
                number = highest.Int("HIGHEST") + 1;
        }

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
}

bool RegistrationData::GuaHaoDan_QueRenJieZhen(int danjuhao, TmyUserSecurityData *usd)
{
    const TOperation operation{"GuaHaoDan_QueRenJieZhen", {{"DANJUHAO", danjuhao}, {"USERSN", usd ? usd->UserSN : -1}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (!usd)
            throw ERefusal(kRegistrationRefused_NoOperator);
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        int doctor = 0, department = 0;
        {
            QSqlQuery q = tx.Query(kWaitingSlipAddressee, key);
            TRowReader slip(q);
            if (!slip.Next())
                throw ERefusal(kRegistrationRefused_NotWaiting);
            doctor = slip.Int("YUYUEYISHENGSN");
            department = slip.Int("YUYUEKESHISN");
        }
        // The department test is plain equality: in a clinic that keeps no
        // departments (-1 everywhere) any doctor may take a slip addressed to
        // a colleague, as the desk there expects.
        const bool forThisDoctor = doctor > 0 && doctor == usd->UserSN;
        const bool forThisDepartment = department == usd->UserDeptSN;
        const bool forAnybody = doctor <= 0 && department <= 0;
        if (!forThisDoctor && !forThisDepartment && !forAnybody)
            throw ERefusal(kRegistrationRefused_NotAddressee);
        tx.Execute(kAccept, TBinds{{QStringLiteral("JIEZHENYISHENGSN"), usd->UserSN}} + key, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteWaiting, key, TRowGuard::ExactlyOne);
    });
}

bool RegistrationData::GuaHaoDan_CheXiaoJieZhen(int danjuhao)
{
    return m_kit.RunWriteOperation({"GuaHaoDan_CheXiaoJieZhen", {{"DANJUHAO", danjuhao}}}, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        if (tx.Execute(kHandBack, key) != 1)
            throw ERefusal(kRegistrationRefused_NotAccepted);
        tx.Execute(kDeleteMoved, key, TRowGuard::ExactlyOne);
    });
}

bool RegistrationData::GuaHaoDan_TuiHaoTuiFei(int danjuhao, TmyUserSecurityData *usd, const QString &bzxx)
{
    return m_kit.RunWriteOperation({"GuaHaoDan_TuiHaoTuiFei", {{"DANJUHAO", danjuhao}}}, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("DANJUHAO"), danjuhao}};
        const int moved = tx.Execute(kReturn,
                                     TBinds{{QStringLiteral("TUIHAOZHESN"), usd ? usd->UserSN : -1},
                                            {QStringLiteral("TUIHAOBEIZHUXINXI"), QVariant(bzxx)}}
                                         + key);
        if (moved != 1)
            throw ERefusal(kRegistrationRefused_NotWaiting);
        tx.Execute(kDeleteWaiting, key, TRowGuard::ExactlyOne);
    });
}

bool RegistrationData::GuaHaoDan_ZengJiaDaYinCiShu(int danjuhao, TmyUserSecurityData *)
{
    // Only a waiting slip is counted; anything else is reported, not passed
    // off as counted.
    return m_kit.RunWriteOperation({"GuaHaoDan_ZengJiaDaYinCiShu", {{"DANJUHAO", danjuhao}}}, [&](WriteTransaction &tx) {
        if (tx.Execute(kCountPrint, {{QStringLiteral("DANJUHAO"), danjuhao}}) != 1)
            throw ERefusal(kRegistrationRefused_NotWaiting);
    });
}

QString RegistrationData::RegistrationSlipPrefix(int danjuhao)
{
    QSqlQuery q = m_kit.OpenQuery(kSlipPrefix, {{QStringLiteral("DJ1"), danjuhao}, {QStringLiteral("DJ2"), danjuhao}});
    TRowReader row(q);
    return row.Next() ? row.Trimmed("PREFIX") : QString();
}

qint64 RegistrationData::NewRegistrationSlipNumber()
{
    return m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_GUAHAO_A1_DANJUHAO"));
}

// ---------------------------------------------------------------------------
// The facade's registration operations

bool TMyDataModule::GuaHaoDan_DengJi(int danjuhao, TmyUserSecurityData *usd, const _TGuaHaoDanDengJiRec &ghRec)
{
    return RegistrationData(*this).GuaHaoDan_DengJi(danjuhao, usd, ghRec);
}

bool TMyDataModule::GuaHaoDan_QueRenJieZhen(int danjuhao, TmyUserSecurityData *usd)
{
    return RegistrationData(*this).GuaHaoDan_QueRenJieZhen(danjuhao, usd);
}

bool TMyDataModule::GuaHaoDan_CheXiaoJieZhen(int danjuhao)
{
    return RegistrationData(*this).GuaHaoDan_CheXiaoJieZhen(danjuhao);
}

bool TMyDataModule::GuaHaoDan_TuiHaoTuiFei(int danjuhao, TmyUserSecurityData *usd, const QString &bzxx)
{
    return RegistrationData(*this).GuaHaoDan_TuiHaoTuiFei(danjuhao, usd, bzxx);
}

bool TMyDataModule::GuaHaoDan_ZengJiaDaYinCiShu(int danjuhao, TmyUserSecurityData *usd)
{
    return RegistrationData(*this).GuaHaoDan_ZengJiaDaYinCiShu(danjuhao, usd);
}

QString TMyDataModule::RegistrationSlipPrefix(int danjuhao)
{
    return RegistrationData(*this).RegistrationSlipPrefix(danjuhao);
}

qint64 TMyDataModule::NewRegistrationSlipNumber()
{
    return RegistrationData(*this).NewRegistrationSlipNumber();
}
