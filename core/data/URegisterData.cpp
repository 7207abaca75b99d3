// Medical certificates and the registers of consumable destruction and of
// disinfection: records only, they move no stock. The registers keep no
// history: a deleted row is gone, and deleting a row that is already gone
// leaves the register as asked.
#include "URegisterData.h"

#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

// Both times, last change and writing, are taken from the database clock. SHUXIESHIJIAN therefore
// has no placeholder, and a value set in the record for it would have no effect.
const QString kInsertCertificate = QStringLiteral(
    "INSERT INTO G_YXZMWS (WENSHUJILUHAO, R_GUID, R_LASTMODIFYTIME, BINGRENSN, SHUXIEZHESN, SHUXIESHIJIAN, "
    "WENSHUBIAOTI, BINGQING, ZHENDUANJICHULI, BEIZHUXINXI) VALUES (:WENSHUJILUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":BINGRENSN, :SHUXIEZHESN, LOCALTIMESTAMP, :WENSHUBIAOTI, :BINGQING, :ZHENDUANJICHULI, :BEIZHUXINXI)");
// The three delete statements share the placeholder name KEY, which the delete methods bind by
// that name; rename it in both places or in neither.
const QString kDeleteCertificate = QStringLiteral("DELETE FROM G_YXZMWS WHERE WENSHUJILUHAO = :KEY");

// The change-time column is spelled R_LASMODIFYTIME here and in the disinfection insert, but
// R_LASTMODIFYTIME in the certificate insert. A statement copied from one table to another has to
// take over the right spelling.
const QString kInsertDestruction = QStringLiteral(
    "INSERT INTO G_YLYP_HSDJ (MINGXIJILUHAO, R_GUID, R_LASMODIFYTIME, HUISUNRIQI, YOUXIAORIQI, CAOZUOYUANSN, "
    "JIANDUYUANSN, MLSN, MC, GG, DW, HUISUNSHULIANG, SCDWDZ, CHANPINPIHAO, GONGHUOSHANGSN, XIAODUFANGSHI, "
    "HUISUNFANGSHI, ZHONGMOCHULI, BEIZHUXINXI) VALUES (:MINGXIJILUHAO, FUN_GENUUID_D(), LOCALTIMESTAMP, :HUISUNRIQI, "
    ":YOUXIAORIQI, :CAOZUOYUANSN, :JIANDUYUANSN, :MLSN, :MC, :GG, :DW, :HUISUNSHULIANG, :SCDWDZ, :CHANPINPIHAO, "
    ":GONGHUOSHANGSN, :XIAODUFANGSHI, :HUISUNFANGSHI, :ZHONGMOCHULI, :BEIZHUXINXI)");
const QString kDeleteDestruction = QStringLiteral("DELETE FROM G_YLYP_HSDJ WHERE MINGXIJILUHAO = :KEY");

const QString kInsertDisinfection = QStringLiteral(
    "INSERT INTO G_XDMJDJ (MINGXIJILUHAO, R_GUID, R_LASMODIFYTIME, CAOZUOSHIJIAN, CHIXUSHIJIAN, CAOZUOYUANSN, "
    "XIAODUFANGSHI, XIAODUDUIXIANG, XIAODUYINZI, YINZINONGDU, BEIZHUXINXI) VALUES (:MINGXIJILUHAO, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :CAOZUOSHIJIAN, :CHIXUSHIJIAN, :CAOZUOYUANSN, :XIAODUFANGSHI, :XIAODUDUIXIANG, :XIAODUYINZI, "
    ":YINZINONGDU, :BEIZHUXINXI)");
const QString kDeleteDisinfection = QStringLiteral("DELETE FROM G_XDMJDJ WHERE MINGXIJILUHAO = :KEY");

// Left joins keep the certificate in the result when the patient or the writer has no matching
// row; the joined columns are then NULL. Inner joins would make such a certificate look as if it
// did not exist.
const QString kPrintCertificate = QStringLiteral(
    "SELECT A.WENSHUJILUHAO, A.BINGRENSN, A.SHUXIEZHESN, A.SHUXIESHIJIAN, A.WENSHUBIAOTI, A.BINGQING, "
    "A.ZHENDUANJICHULI, A.BEIZHUXINXI, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, B.WORKPLACE, "
    "C.USERNAME AS SHUXIEZHEMINGCHENG "
    "FROM G_YXZMWS A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "WHERE A.WENSHUJILUHAO = :WENSHUJILUHAO");

} // namespace

const QString kRegisterRefused_NoRecords = QStringLiteral("没有要登记的记录");
const QString kRegisterRefused_DestructionValues =
    QStringLiteral("毁损记录无效:毁损数量必须大于0,毁损日期和有效期必须填写");
const QString kRegisterRefused_DisinfectionTime = QStringLiteral("消毒记录无效:消毒时间必须填写");

// Only the kit is set up here, so an instance is cheap to build and the facade methods below make
// a new one for each call.
RegisterData::RegisterData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// The user argument is unnamed because nothing here reads it; the writer stored with the
// certificate is the record's own SHUXIEZHESN. The sequence number reaches the insert through the
// callback's number parameter, and the result of RunKeyOperation is handed back unchanged.
qint64 RegisterData::YiXueWenShu_ZengJia(TmyUserSecurityData *, const _YiXueWenShuRec &wenshushuju)
{
    // The number always comes from the database, whatever the record holds.
    const TOperation operation{"YiXueWenShu_ZengJia", {{"BINGRENSN", wenshushuju.BINGRENSN}}};
    return m_kit.RunKeyOperation(
        operation, QStringLiteral("SEQ_G_YIXUEZHENGMINGWENSHU_SN"), [&](WriteTransaction &tx, qint64 number) {
            // The bound names must match the placeholders of kInsertCertificate one for one. Most
            // texts pass through Bind::Text; the diagnosis is bound directly for the reason given
            // beside it.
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
        });
}

// The whole list is handled inside one RunWriteOperation call, so its rows share one transaction
// object. The operation's details carry the number of records rather than their contents.
bool RegisterData::YiLiaoYongPinHuiSunDengJi_ZengJia(TmyUserSecurityData *,
                                                     const QVector<_YiLiaoYongPinHuiSunDengJiRec> &shujubiao)
{
    const TOperation operation{"YiLiaoYongPinHuiSunDengJi_ZengJia", {{"RECORDS", shujubiao.size()}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // Without this check an empty list would pass both loops and the operation would end
        // without any refusal, although nothing had been registered.
        if (shujubiao.isEmpty())
            throw ERefusal(kRegisterRefused_NoRecords);
        // The complete list is checked before the first insert. With three records of quantities
        // 5, 2 and 0, the third one refuses the call while no insert has run yet. Zero and
        // negative quantities are both refused, and each date must be valid on its own; the two
        // are not compared with each other.
        for (const _YiLiaoYongPinHuiSunDengJiRec &r : shujubiao)
            if (r.HUISUNSHULIANG <= 0 || !r.HUISUNRIQI.isValid() || !r.YOUXIAORIQI.isValid())
                throw ERefusal(kRegisterRefused_DestructionValues);
        // MINGXIJILUHAO is taken from the record, unlike the certificate number, which comes from
        // a sequence. The caller has to fill it in before the call, with a different number for
        // each row it adds.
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

// Follows the same order as the destruction register: refuse an empty list, check all records,
// then insert them through one transaction object. Here too the record brings its own
// MINGXIJILUHAO.
bool RegisterData::XiaoDuMieJun_ZengJia(TmyUserSecurityData *, const QVector<_XiaoDuMieJunRec> &shujubiao)
{
    const TOperation operation{"XiaoDuMieJun_ZengJia", {{"RECORDS", shujubiao.size()}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (shujubiao.isEmpty())
            throw ERefusal(kRegisterRefused_NoRecords);
        // The time of the procedure is the one field checked. The duration, agent and
        // concentration go in as entered, empty texts included, without a refusal from this
        // method.
        for (const _XiaoDuMieJunRec &r : shujubiao)
            if (!r.CAOZUOSHIJIAN.isValid())
                throw ERefusal(kRegisterRefused_DisinfectionTime);
        // CHIXUSHIJIAN and YINZINONGDU are bound as texts, not as numbers, so they can hold a unit
        // along with the figure.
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

// The number alone selects the row; neither the user nor the certificate's writer takes part in
// the decision, so any restriction on who may delete has to be applied by the caller.
bool RegisterData::YiXueWenShu_ShanChu(TmyUserSecurityData *, qint64 wenshujiluhao)
{
    return m_kit.RunWriteOperation({"YiXueWenShu_ShanChu", {{"WENSHUJILUHAO", wenshujiluhao}}},
                                   [&](WriteTransaction &tx) {
                                       // No row guard is passed, in contrast to the inserts: a
                                       // number that matches nothing is an accepted outcome, and a
                                       // repeated delete is not turned into a refusal here.
                                       tx.Execute(kDeleteCertificate, {{QStringLiteral("KEY"), wenshujiluhao}});
                                   });
}

// The parameter is called mingxijilusn, yet it is the value of the MINGXIJILUHAO column, the same
// number the insert took from the record.
bool RegisterData::YiLiaoYongPinHuiSunDengJi_ShanChu(TmyUserSecurityData *, qint64 mingxijilusn)
{
    return m_kit.RunWriteOperation({"YiLiaoYongPinHuiSunDengJi_ShanChu", {{"MINGXIJILUHAO", mingxijilusn}}},
                                   [&](WriteTransaction &tx) {
                                       tx.Execute(kDeleteDestruction, {{QStringLiteral("KEY"), mingxijilusn}});
                                   });
}

bool RegisterData::XiaoDuMieJun_ShanChu(TmyUserSecurityData *, qint64 mingxijilusn)
{
    return m_kit.RunWriteOperation({"XiaoDuMieJun_ShanChu", {{"MINGXIJILUHAO", mingxijilusn}}},
                                   [&](WriteTransaction &tx) {
                                       // As with the other two deletes, the missing row guard is
                                       // intended; adding one would change what a second delete of
                                       // the same number means.
                                       tx.Execute(kDeleteDisinfection, {{QStringLiteral("KEY"), mingxijilusn}});
                                   });
}

// An empty optional means that no certificate has this number. A certificate without a matching
// patient or writer still yields a filled structure, because of the left joins in the statement.
std::optional<TPrintCertificate> RegisterData::ReadPrintCertificate(qint64 wenshujiluhao)
{
    QSqlQuery q = m_kit.OpenQuery(kPrintCertificate, {{QStringLiteral("WENSHUJILUHAO"), wenshujiluhao}});
    TRowReader row(q);
    // An executed query stands before its first row, so this step has to come before any column is
    // read. Only that first row is used.
    if (!row.Next())
        return std::nullopt;
    TPrintCertificate c;
    c.WENSHUJILUHAO = row.Int64("WENSHUJILUHAO");
    c.BINGRENSN = row.Int64("BINGRENSN");
    c.SHUXIEZHESN = row.Int64("SHUXIEZHESN");
    // This is the database time set at the insert, not the time of printing.
    c.SHUXIESHIJIAN = row.DateTime("SHUXIESHIJIAN");
    c.WENSHUBIAOTI = row.Text("WENSHUBIAOTI");
    c.BINGQING = row.Text("BINGQING");
    c.ZHENDUANJICHULI = row.Text("ZHENDUANJICHULI");
    c.BEIZHUXINXI = row.Text("BEIZHUXINXI");
    // The fields from here to WORKPLACE belong to the patient's row and are read anew each time.
    // They are not stored with the certificate, so a reprint shows the patient's present details,
    // for instance a changed telephone number.
    c.AAC002 = row.Text("AAC002");
    c.AAC003 = row.Text("AAC003");
    c.XB = row.Text("XB");
    c.CSRQ = row.DateTime("CSRQ");
    c.LXDZ_TXDZ = row.Text("LXDZ_TXDZ");
    c.LXDH = row.Text("LXDH");
    c.WORKPLACE = row.Text("WORKPLACE");
    // The name must be read by its alias from the statement, since the column itself is called
    // USERNAME.
    c.SHUXIEZHEMINGCHENG = row.Text("SHUXIEZHEMINGCHENG");
    return c;
}

// ---------------------------------------------------------------------------
// The facade's register operations

qint64 TMyDataModule::YiXueWenShu_ZengJia(TmyUserSecurityData *usd, const _YiXueWenShuRec &wenshushuju)
{
    // The temporary lives until the full expression ends, which covers the whole call; the other
    // forwarding methods below rely on the same pattern and keep no register object between calls.
    return RegisterData(*this).YiXueWenShu_ZengJia(usd, wenshushuju);
}

bool TMyDataModule::YiXueWenShu_ShanChu(TmyUserSecurityData *usd, qint64 wenshujiluhao)
{
    return RegisterData(*this).YiXueWenShu_ShanChu(usd, wenshujiluhao);
}

bool TMyDataModule::YiLiaoYongPinHuiSunDengJi_ZengJia(TmyUserSecurityData *usd,
                                                      const QVector<_YiLiaoYongPinHuiSunDengJiRec> &shujubiao)
{
    // The checks on the list are left to RegisterData, so callers of the facade meet the same
    // refusals as direct callers.
    return RegisterData(*this).YiLiaoYongPinHuiSunDengJi_ZengJia(usd, shujubiao);
}

bool TMyDataModule::YiLiaoYongPinHuiSunDengJi_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn)
{
    return RegisterData(*this).YiLiaoYongPinHuiSunDengJi_ShanChu(usd, mingxijilusn);
}

bool TMyDataModule::XiaoDuMieJun_ZengJia(TmyUserSecurityData *usd, const QVector<_XiaoDuMieJunRec> &shujubiao)
{
    return RegisterData(*this).XiaoDuMieJun_ZengJia(usd, shujubiao);
}

bool TMyDataModule::XiaoDuMieJun_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn)
{
    return RegisterData(*this).XiaoDuMieJun_ShanChu(usd, mingxijilusn);
}

std::optional<TPrintCertificate> TMyDataModule::ReadPrintCertificate(qint64 wenshujiluhao)
{
    // The optional is passed on as it is, so callers must test it before using the certificate.
    return RegisterData(*this).ReadPrintCertificate(wenshujiluhao);
}
