// Medical certificates and the registers of consumable destruction and of
// disinfection: records only, they move no stock.
#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

// Builds the insert and delete statements for three tables and runs each through the data module's
// Kit(). The certificate insert draws its own number and hands it back, while the two register
// inserts take a list whose rows already carry their numbers and report only success or failure.
// Those lists are checked in full before a write operation starts, and all rows of a list then go
// through one operation. Row ids and modification times are filled in by the database inside the
// SQL, so the records have no fields for them. The operator argument is not used by any of these
// methods.
const QString kInsertCertificate = QStringLiteral(
    "INSERT INTO G_YXZMWS (WENSHUJILUHAO, R_GUID, R_LASTMODIFYTIME, BINGRENSN, SHUXIEZHESN, SHUXIESHIJIAN, "
    "WENSHUBIAOTI, BINGQING, ZHENDUANJICHULI, BEIZHUXINXI) VALUES (:WENSHUJILUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":BINGRENSN, :SHUXIEZHESN, LOCALTIMESTAMP, :WENSHUBIAOTI, :BINGQING, :ZHENDUANJICHULI, :BEIZHUXINXI)");
const QString kDeleteCertificate = QStringLiteral("DELETE FROM G_YXZMWS WHERE WENSHUJILUHAO = :KEY");

// The placeholder names have to match the names bound in YiLiaoYongPinHuiSunDengJi_ZengJia; a new
// column needs a change in the column list, the VALUES list and the binds there. R_GUID and the
// modification time have no bind because the database supplies them.
const QString kInsertDestruction = QStringLiteral(
    "INSERT INTO G_YLYP_HSDJ (MINGXIJILUHAO, R_GUID, R_LASMODIFYTIME, HUISUNRIQI, YOUXIAORIQI, CAOZUOYUANSN, "
    "JIANDUYUANSN, MLSN, MC, GG, DW, HUISUNSHULIANG, SCDWDZ, CHANPINPIHAO, GONGHUOSHANGSN, XIAODUFANGSHI, "
    "HUISUNFANGSHI, ZHONGMOCHULI, BEIZHUXINXI) VALUES (:MINGXIJILUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :HUISUNRIQI, "
    ":YOUXIAORIQI, :CAOZUOYUANSN, :JIANDUYUANSN, :MLSN, :MC, :GG, :DW, :HUISUNSHULIANG, :SCDWDZ, :CHANPINPIHAO, "
    ":GONGHUOSHANGSN, :XIAODUFANGSHI, :HUISUNFANGSHI, :ZHONGMOCHULI, :BEIZHUXINXI)");
const QString kDeleteDestruction = QStringLiteral("DELETE FROM G_YLYP_HSDJ WHERE MINGXIJILUHAO = :KEY");

// CAOZUOSHIJIAN is bound from the record, so a disinfection can be entered after it took place;
// only the modification time is the moment of the insert.
const QString kInsertDisinfection = QStringLiteral(
    "INSERT INTO G_XDMJDJ (MINGXIJILUHAO, R_GUID, R_LASMODIFYTIME, CAOZUOSHIJIAN, CHIXUSHIJIAN, CAOZUOYUANSN, "
    "XIAODUFANGSHI, XIAODUDUIXIANG, XIAODUYINZI, YINZINONGDU, BEIZHUXINXI) VALUES (:MINGXIJILUHAO, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :CAOZUOSHIJIAN, :CHIXUSHIJIAN, :CAOZUOYUANSN, :XIAODUFANGSHI, :XIAODUDUIXIANG, :XIAODUYINZI, "
    ":YINZINONGDU, :BEIZHUXINXI)");
const QString kDeleteDisinfection = QStringLiteral("DELETE FROM G_XDMJDJ WHERE MINGXIJILUHAO = :KEY");

} // namespace

// The insert and the drawing of its number run in one key operation, whose result is the new
// certificate's number. The writing time is the database clock at the insert, and the record has
// no field to set another.
qint64 TMyDataModule::YiXueWenShu_ZengJia(TmyUserSecurityData *, const _YiXueWenShuRec &wenshushuju)
{
    return Kit().RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        // The number always comes from the database, whatever the record holds.
        const qint64 number = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_YIXUEZHENGMINGWENSHU_SN"));
        tx.Execute(kInsertCertificate,
                   {{QStringLiteral("WENSHUJILUHAO"), number},
                    {QStringLiteral("BINGRENSN"), wenshushuju.BINGRENSN},
                    {QStringLiteral("SHUXIEZHESN"), wenshushuju.SHUXIEZHESN},
                    {QStringLiteral("WENSHUBIAOTI"), Bind::Text(wenshushuju.WENSHUBIAOTI)},
                    {QStringLiteral("BINGQING"), Bind::Text(wenshushuju.BINGQING)},
                    // The diagnosis keeps its layout: leading blanks indent it on print.
                    {QStringLiteral("ZHENDUANJICHULI"), wenshushuju.ZHENDUANJICHULI},
                    {QStringLiteral("BEIZHUXINXI"), Bind::Text(wenshushuju.BEIZHUXINXI)}},
                   TRowGuard::AtLeastOne);
        // The caller has no other way to learn the number, since the record is const and its own
        // WENSHUJILUHAO stays as it was.
        return number;
    });
}

// Stores the whole list or refuses it. MINGXIJILUHAO is taken from each record as it stands, so
// the caller has to set it beforehand; it is not checked here, and its default is -1.
bool TMyDataModule::YiLiaoYongPinHuiSunDengJi_ZengJia(TmyUserSecurityData *,
                                                      const QVector<_YiLiaoYongPinHuiSunDengJiRec> &shujubiao)
{
    // An empty list counts as a refusal, not as a success with nothing to do.
    if (shujubiao.isEmpty())
        return false;
    // This pass ends before the first insert, so quantities of 5 and 0 in one list return false
    // with not even the 5 written. A record left at its defaults fails as well, because its
    // quantity is 0 and its dates are invalid. The two dates are not compared with each other.
    for (const _YiLiaoYongPinHuiSunDengJiRec &r : shujubiao)
        if (r.HUISUNSHULIANG <= 0 || !r.HUISUNRIQI.isValid() || !r.YOUXIAORIQI.isValid())
            return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // The loop sits inside the operation, not around it, so that the rows share one
        // transaction.
        for (const _YiLiaoYongPinHuiSunDengJiRec &r : shujubiao)
            tx.Execute(kInsertDestruction,
                       {{QStringLiteral("MINGXIJILUHAO"), r.MINGXIJILUHAO},
                        {QStringLiteral("HUISUNRIQI"), r.HUISUNRIQI},
                        {QStringLiteral("YOUXIAORIQI"), r.YOUXIAORIQI},
                        {QStringLiteral("CAOZUOYUANSN"), r.CAOZUOYUANSN},
                        {QStringLiteral("JIANDUYUANSN"), r.JIANDUYUANSN},
                        {QStringLiteral("MLSN"), r.MLSN},
                        {QStringLiteral("MC"), Bind::Text(r.MC)},
                        {QStringLiteral("GG"), Bind::Text(r.GG)},
                        {QStringLiteral("DW"), Bind::Text(r.DW)},
                        {QStringLiteral("HUISUNSHULIANG"), r.HUISUNSHULIANG},
                        {QStringLiteral("SCDWDZ"), Bind::Text(r.SCDWDZ)},
                        {QStringLiteral("CHANPINPIHAO"), Bind::Text(r.CHANPINPIHAO)},
                        {QStringLiteral("GONGHUOSHANGSN"), r.GONGHUOSHANGSN},
                        {QStringLiteral("XIAODUFANGSHI"), Bind::Text(r.XIAODUFANGSHI)},
                        {QStringLiteral("HUISUNFANGSHI"), Bind::Text(r.HUISUNFANGSHI)},
                        {QStringLiteral("ZHONGMOCHULI"), Bind::Text(r.ZHONGMOCHULI)},
                        {QStringLiteral("BEIZHUXINXI"), Bind::Text(r.BEIZHUXINXI)}},
                       TRowGuard::AtLeastOne);
    });
}

// Works like the destruction register: check the list first, then insert its rows in one operation
// under the numbers the records bring along.
bool TMyDataModule::XiaoDuMieJun_ZengJia(TmyUserSecurityData *, const QVector<_XiaoDuMieJunRec> &shujubiao)
{
    if (shujubiao.isEmpty())
        return false;
    // Only the time of the operation is required. A default QDateTime is invalid, so a record
    // whose time was never set is refused, while empty texts and ids of -1 pass this check.
    for (const _XiaoDuMieJunRec &r : shujubiao)
        if (!r.CAOZUOSHIJIAN.isValid())
            return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        for (const _XiaoDuMieJunRec &r : shujubiao)
            tx.Execute(kInsertDisinfection,
                       {{QStringLiteral("MINGXIJILUHAO"), r.MINGXIJILUHAO},
                        {QStringLiteral("CAOZUOSHIJIAN"), r.CAOZUOSHIJIAN},
                        {QStringLiteral("CHIXUSHIJIAN"), Bind::Text(r.CHIXUSHIJIAN)},
                        {QStringLiteral("CAOZUOYUANSN"), r.CAOZUOYUANSN},
                        {QStringLiteral("XIAODUFANGSHI"), Bind::Text(r.XIAODUFANGSHI)},
                        {QStringLiteral("XIAODUDUIXIANG"), Bind::Text(r.XIAODUDUIXIANG)},
                        {QStringLiteral("XIAODUYINZI"), Bind::Text(r.XIAODUYINZI)},
                        {QStringLiteral("YINZINONGDU"), Bind::Text(r.YINZINONGDU)},
                        {QStringLiteral("BEIZHUXINXI"), Bind::Text(r.BEIZHUXINXI)}},
                       TRowGuard::AtLeastOne);
    });
}

// The registers keep no history: a deleted row is gone, and deleting a row
// that is already gone leaves the register as asked.
bool TMyDataModule::YiXueWenShu_ShanChu(TmyUserSecurityData *, qint64 wenshujiluhao)
{
    // No row guard is passed here, unlike on the inserts, so that a delete matching no row is not
    // treated as an error.
    return Kit().RunWriteOperation(
        [&](WriteTransaction &tx) { tx.Execute(kDeleteCertificate, {{QStringLiteral("KEY"), wenshujiluhao}}); });
}

bool TMyDataModule::YiLiaoYongPinHuiSunDengJi_ShanChu(TmyUserSecurityData *, qint64 mingxijilusn)
{
    // Removes a single register row by its own number; the other rows stored with it from the same
    // list stay.
    return Kit().RunWriteOperation(
        [&](WriteTransaction &tx) { tx.Execute(kDeleteDestruction, {{QStringLiteral("KEY"), mingxijilusn}}); });
}

bool TMyDataModule::XiaoDuMieJun_ShanChu(TmyUserSecurityData *, qint64 mingxijilusn)
{
    // The statement's only placeholder is :KEY, as in the other two deletes, so the bind name
    // stays KEY although the column is MINGXIJILUHAO.
    return Kit().RunWriteOperation(
        [&](WriteTransaction &tx) { tx.Execute(kDeleteDisinfection, {{QStringLiteral("KEY"), mingxijilusn}}); });
}
