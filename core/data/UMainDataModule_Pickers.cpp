// What the picker dialogs list, the attachments the picture viewer pages
// through, the print templates the template choice offers, and the
// record-content presets with their three writes.
//
// Every search binds the typed text: it is trimmed, cut to the length the
// search box takes, its wildcard characters escaped so that a typed "%" or
// "_" matches itself, and wrapped in wildcards. A column searched with the
// upper-cased text is upper-cased itself, so that letter case never hides a
// row. Conditions on the operator's own or shared rows are parenthesised:
// a search clause appended after them must not reach other operators'
// private rows.

#include "UMainDataModule.h"
#include "UPickerSearch.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>
#include <QUuid>

namespace {

// --- patients ---------------------------------------------------------------

const QString kPatientPicks = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.ISLOCKED, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
    "A.LXDH, A.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) AS HUIYUANZHUANGTAI "
    "FROM G_JCXXB A LEFT JOIN G_JCXXB_A3 B ON B.AAC001 = A.AAC001");

QString patientFilter(bool sealedToo)
{
    return sealedToo ? QStringLiteral(" WHERE TRUE ") : QStringLiteral(" WHERE (A.ISLOCKED IS NOT TRUE) ");
}

// --- order templates and orders -------------------------------------------------

const QString kProvenPrescriptionPicks = QStringLiteral(
    "SELECT A.LIUSHUISN, A.USERSN, A.GONGXIANG, A.MINGCHENG, A.YONGFA, A.ZIDINGFENLEI, A.BZXX, B.USERNAME "
    "FROM G_GERENDINGZHI_A2_B1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE A.SHIFOUZHONGYAO AND (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");
const QString kProvenPrescriptionLines = QStringLiteral(
    "SELECT A.LIUSHUISN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.CAOYAOPAOZHI, B.ISLOCKED "
    "FROM G_GERENDINGZHI_A2_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN WHERE A.LIUSHUISN = :SQLLIUSHUISN "
    "ORDER BY A.ZUNEIPAIXUHAO ASC FETCH FIRST 200 ROWS ONLY");
const QString kProvenPrescriptionDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_GERENDINGZHI_A2_B2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.LIUSHUISN = :LIUSHUISN");

const QString kCollectedOrderPicks = QStringLiteral(
    "SELECT A.YIZHUJILUSN, A.USERSN, A.GONGXIANG, A.MINGCHENG, A.ZIDINGFENLEI, A.BZXX, B.USERNAME "
    "FROM G_GERENDINGZHI_A4_B1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");
const QString kOrderLineColumns = QStringLiteral(
    "A.YIZHUJILUSN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, "
    "A.LINCHUANGYONGLIANG, A.YONGFA, A.DANJIA_K2, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, "
    "A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN");
const QString kOrderLineOrder = QStringLiteral(" ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO");
const QString kCollectedOrderLines =
    QStringLiteral("SELECT %1, B.ISLOCKED FROM G_GERENDINGZHI_A4_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN "
                   "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN")
        .arg(kOrderLineColumns)
    + kOrderLineOrder;
const QString kCollectedOrderDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_GERENDINGZHI_A4_B2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN");

const QString kOrderPicks = QStringLiteral(
    "SELECT A.BINGRENSN, A.YIZHUZHESN, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, A.YIZHUJILUSN, "
    "A.SHOUFEIBIAOZHI, A.SHIFOUDAIBAN, A.YONGYAOLEIXING, B.USERNAME, C.AAC003, C.XB, C.JSM, C.CSRQ, C.LXDZ_TXDZ, "
    "C.CARD_HYK, C.LXDH FROM G_YIZHU_A1 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.YIZHUZHESN "
    "LEFT JOIN G_JCXXB C ON C.AAC001 = A.BINGRENSN WHERE (C.ISLOCKED IS NOT TRUE) AND (NOT A.SHIFOUDAIBAN)");
const QString kOrderLines =
    QStringLiteral("SELECT %1 FROM G_YIZHU_A2 A WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN").arg(kOrderLineColumns)
    + kOrderLineOrder;
const QString kOrderDelisted = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_YIZHU_A2 A INNER JOIN G_3MMX B ON A.MLSN = B.MLSN AND B.ISLOCKED "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN");

// --- records, record templates, ICD-10 codes -------------------------------------

const QString kRecordTemplatePicks = QStringLiteral(
    "SELECT A.LIUSHUISN, A.USERSN, A.GONGXIANG, A.SHIFOUZHONGYI, A.ZIDINGFENLEI, A.ZHUSHU, A.MENZHENZHENDUAN, "
    "A.MINGCHENG, B.USERNAME FROM G_GERENDINGZHI_A3 A LEFT JOIN G_AE01_A1 B ON B.USERSN = A.USERSN "
    "WHERE (A.USERSN = :SQLUSERSN OR A.GONGXIANG)");

const QString kIcdPicks = QStringLiteral(
    "SELECT ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, YBJKBM, SHIFOUXITONGGUANLI FROM G_AC04_A1");

const QString kRecordPicks = QStringLiteral(
    "SELECT B.AAC001, B.AAC003, B.XB, B.CSRQ, A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.ZHUSHU, "
    "A.MENZHENZHENDUAN, A.SHIFOUZHONGYI, A.BINGSHI, C.USERNAME FROM G_MR_A1 A "
    "INNER JOIN G_JCXXB B ON B.AAC001 = A.BINGRENSN LEFT JOIN G_AE01_A1 C ON C.USERSN = A.SHUXIEZHESN "
    "WHERE (NOT A.SHIFOUDAIBAN) AND (B.ISLOCKED IS NOT TRUE)");

// --- print templates ----------------------------------------------------------------

const QString kPrintTemplatesOfCategory = QStringLiteral(
    "SELECT LIUSHUISN, R_GUID, R_LASTMODIFYTIME, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
    "SHIFOUSHOUXUAN, ZHIDINGDAYINJI FROM G_AC02 WHERE MUBANFENLEI = :SQLMUBANFENLEI");

// --- attachments ----------------------------------------------------------------------

const QString kPatientAttachments = QStringLiteral(
    "SELECT LIUSHUISN, DAORUSHIJIAN, ZHAIYAO, CAST(BYTESIZE / 1024.0 / 1024.0 AS NUMERIC(18,2)) AS MEGASIZE "
    "FROM G_FJ_A1 WHERE BINGRENSN = :SQLBINGRENSN ORDER BY DAORUSHIJIAN ASC");
const QString kAttachmentContent = QStringLiteral("SELECT FUJIANNEIRONG FROM G_FJ_A1 WHERE LIUSHUISN = :LIUSHUISN");

// --- record-content presets --------------------------------------------------------

const QString kPresetColumns = QStringLiteral(
    "SELECT LIUSHUISN, USERSN, GONGXIANG, JSM, DALEI, ZHONGLEI, XIAOLEI, R_GUID, R_LASTMODIFYTIME, DINGZHIKEMU, "
    "NEIRONG FROM G_GERENDINGZHI_A1 ");
// Equal levels come out in the order the presets were added.
const QString kPresetOrder = QStringLiteral(" ORDER BY DALEI DESC, ZHONGLEI DESC, XIAOLEI DESC, LIUSHUISN");
const QString kOwnPresets =
    kPresetColumns + QStringLiteral("WHERE USERSN = :SQLUSERSN AND DINGZHIKEMU = :SQLDINGZHIKEMU") + kPresetOrder;
const QString kMenuPresets = kPresetColumns
    + QStringLiteral("WHERE (GONGXIANG OR USERSN = :SQLUSERSN) AND DINGZHIKEMU = :SQLDINGZHIKEMU") + kPresetOrder;
const QString kInsertPreset = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A1 (USERSN, GONGXIANG, JSM, DALEI, ZHONGLEI, XIAOLEI, R_GUID, R_LASTMODIFYTIME, "
    "DINGZHIKEMU, NEIRONG) VALUES (:USERSN, FALSE, NULL, NULL, NULL, NULL, :R_GUID, :R_LASTMODIFYTIME, :DINGZHIKEMU, "
    ":NEIRONG) RETURNING LIUSHUISN");
const QString kDeletePreset = QStringLiteral("DELETE FROM G_GERENDINGZHI_A1 WHERE LIUSHUISN = :LIUSHUISN");

int delistedCount(TMyDataModule &dm, const QString &sql, const QString &key, qint64 value)
{
    const QVariant count = SqlKit(dm).DBExecProc_LookupSingleton(sql, {{key, value}}, QStringLiteral("INTEGER"));
    return count.isValid() ? count.toInt() : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Patients

TQueryRows TMyDataModule::ReadRecentPatientPicks(bool sealedToo)
{
    QSqlQuery q = Kit().OpenQuery(kPatientPicks + patientFilter(sealedToo)
                            + QStringLiteral(" ORDER BY A.ZUIJINJIUZHENSHIJIAN DESC FETCH FIRST 100 ROWS ONLY "));
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::SearchPatientPicks(bool sealedToo, const QString &text)
{
    TBinds binds;
    const QString condition = PickerSearchCondition(QStringLiteral("AND"),
                                                    {{"A.AAC002", false},
                                                     {"A.AAC003", false},
                                                     {"A.CARD_SBK", false},
                                                     {"A.CARD_HYK", false},
                                                     {"A.BM1", false},
                                                     {"A.BM2", false},
                                                     {"UPPER(A.JSM)", true}},
                                                    text, binds);
    QSqlQuery q = Kit().OpenQuery(kPatientPicks + patientFilter(sealedToo) + condition
                                + PickerSearchOrder(QStringLiteral("A.AAC003"), text)
                                + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "),
                            binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// Proven prescriptions, collected orders, earlier orders

TQueryRows TMyDataModule::SearchProvenPrescriptionPicks(int usersn, const QString &text)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = PickerSearchCondition(
        QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.JSM)", true}, {"UPPER(A.ZIDINGFENLEI)", true}},
        text, binds);
    QSqlQuery q = Kit().OpenQuery(kProvenPrescriptionPicks + condition
                                + QStringLiteral(" ORDER BY A.MINGCHENG ASC FETCH FIRST 200 ROWS ONLY "),
                            binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::ReadProvenPrescriptionPickLines(qint64 liushuisn)
{
    QSqlQuery q = Kit().OpenQuery(kProvenPrescriptionLines, {{QStringLiteral("SQLLIUSHUISN"), liushuisn}});
    return ReadQueryRows(q);
}

int TMyDataModule::CountDelistedProvenPrescriptionLines(qint64 liushuisn)
{
    return delistedCount(*this, kProvenPrescriptionDelisted, QStringLiteral("LIUSHUISN"), liushuisn);
}

TQueryRows TMyDataModule::SearchCollectedOrderPicks(int usersn, const QString &text)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = PickerSearchCondition(
        QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.JSM)", true}, {"UPPER(A.ZIDINGFENLEI)", true}},
        text, binds);
    QSqlQuery q = Kit().OpenQuery(kCollectedOrderPicks + condition
                                + QStringLiteral(" ORDER BY A.MINGCHENG ASC FETCH FIRST 200 ROWS ONLY "),
                            binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::ReadCollectedOrderPickLines(qint64 yizhujilusn)
{
    QSqlQuery q = Kit().OpenQuery(kCollectedOrderLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

int TMyDataModule::CountDelistedCollectedOrderLines(qint64 yizhujilusn)
{
    return delistedCount(*this, kCollectedOrderDelisted, QStringLiteral("YIZHUJILUSN"), yizhujilusn);
}

TQueryRows TMyDataModule::SearchOrderPicks(qint64 bingrensn, bool unchargedOnly, const QString &text)
{
    QString sql = kOrderPicks;
    TBinds binds;
    if (bingrensn > 0) {
        sql += QStringLiteral(" AND A.BINGRENSN = :BINGRENSN ");
        binds.append({QStringLiteral("BINGRENSN"), bingrensn});
    }
    if (unchargedOnly)
        sql += QStringLiteral(" AND (NOT A.SHOUFEIBIAOZHI) ");
    sql += PickerSearchCondition(QStringLiteral("AND"), {{"C.AAC003", false}, {"UPPER(C.JSM)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(sql + QStringLiteral(" ORDER BY A.YIZHUSHIJIAN DESC FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::ReadOrderPickLines(qint64 yizhujilusn)
{
    QSqlQuery q = Kit().OpenQuery(kOrderLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

int TMyDataModule::CountDelistedOrderLines(qint64 yizhujilusn)
{
    return delistedCount(*this, kOrderDelisted, QStringLiteral("YIZHUJILUSN"), yizhujilusn);
}

// ---------------------------------------------------------------------------
// Record templates, ICD-10 codes, outpatient records

TQueryRows TMyDataModule::SearchRecordTemplatePicks(int usersn, bool shifouzhongyi, const QString &text)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    QString sql = kRecordTemplatePicks
        + (shifouzhongyi ? QStringLiteral(" AND A.SHIFOUZHONGYI ") : QStringLiteral(" AND (NOT A.SHIFOUZHONGYI ) "));
    sql += PickerSearchCondition(QStringLiteral("AND"), {{"A.MINGCHENG", false}, {"UPPER(A.ZIDINGFENLEI)", true}},
                                 text, binds);
    QSqlQuery q = Kit().OpenQuery(sql + QStringLiteral(" FETCH FIRST 300 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::ReadIcdCodePicks()
{
    QSqlQuery q = Kit().OpenQuery(kIcdPicks + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "));
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::SearchIcdCodePicks(const QString &text)
{
    TBinds binds;
    const QString condition = PickerSearchCondition(
        QStringLiteral("WHERE"),
        {{"MINGCHENG", false}, {"UPPER(PINYIN)", true}, {"UPPER(ICD10BIANMA)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(
        kIcdPicks + condition + PickerSearchOrder(QStringLiteral("MINGCHENG"), text) + QStringLiteral(" FETCH FIRST 500 ROWS ONLY "),
        binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::SearchRecordPicks(qint64 bingrensn, qint64 shuxiezhesn, const QString &text)
{
    QString sql = kRecordPicks;
    TBinds binds;
    if (bingrensn > 0) {
        sql += QStringLiteral(" AND A.BINGRENSN = :BINGRENSN ");
        binds.append({QStringLiteral("BINGRENSN"), bingrensn});
    }
    if (shuxiezhesn > 0) {
        sql += QStringLiteral(" AND A.SHUXIEZHESN = :SHUXIEZHESN ");
        binds.append({QStringLiteral("SHUXIEZHESN"), shuxiezhesn});
    }
    sql += PickerSearchCondition(QStringLiteral("AND"),
                                 {{"B.AAC003", false},
                                  {"UPPER(B.JSM)", true},
                                  {"UPPER(A.ZHUSHU)", true},
                                  {"UPPER(A.MENZHENZHENDUAN)", true}},
                                 text, binds);
    QSqlQuery q =
        Kit().OpenQuery(sql + QStringLiteral(" ORDER BY A.MENZHENSHIJIAN DESC FETCH FIRST 300 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// Print templates

TQueryRows TMyDataModule::ReadPrintTemplatesOfCategory(const QString &fenlei)
{
    QSqlQuery q = Kit().OpenQuery(kPrintTemplatesOfCategory, {{QStringLiteral("SQLMUBANFENLEI"), fenlei}});
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// Attachments

TQueryRows TMyDataModule::ReadPatientAttachmentList(qint64 bingrensn)
{
    QSqlQuery q = Kit().OpenQuery(kPatientAttachments, {{QStringLiteral("SQLBINGRENSN"), bingrensn}});
    return ReadQueryRows(q);
}

bool TMyDataModule::ReadAttachmentContent(qint64 liushuisn, QBuffer &ms)
{
    return Kit().BLOB_DuShuJu(kAttachmentContent, {{QStringLiteral("LIUSHUISN"), liushuisn}}, ms);
}

// ---------------------------------------------------------------------------
// Record-content presets

TQueryRows TMyDataModule::ReadOwnRecordPresets(int usersn, const QString &kemu)
{
    QSqlQuery q = Kit().OpenQuery(kOwnPresets, {{QStringLiteral("SQLUSERSN"), usersn}, {QStringLiteral("SQLDINGZHIKEMU"), kemu}});
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::ReadRecordPresetsForMenu(int usersn, const QString &kemu)
{
    QSqlQuery q =
        Kit().OpenQuery(kMenuPresets, {{QStringLiteral("SQLUSERSN"), usersn}, {QStringLiteral("SQLDINGZHIKEMU"), kemu}});
    return ReadQueryRows(q);
}

qint64 TMyDataModule::BingLiNeiRongYuShe_ZengJia(TmyUserSecurityData *usd, const QString &kemu)
{
    if (!usd || kemu.trimmed().isEmpty())
        return -1;
    return Kit().RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        QSqlQuery q = tx.Query(kInsertPreset,
                               {{QStringLiteral("USERSN"), usd->UserSN},
                                {QStringLiteral("R_GUID"), QUuid::createUuid().toString(QUuid::WithBraces).toUpper()},
                                {QStringLiteral("R_LASTMODIFYTIME"), DBExecProc_GetDBServerDateTime()},
                                {QStringLiteral("DINGZHIKEMU"), kemu},
                                {QStringLiteral("NEIRONG"), _ucsvBingLiNeiRongYuShe_ShuRu_TiShi}});
        if (!FetchNext(q))
            throw EPardexaError(QStringLiteral("no key returned"));
        const qint64 key = q.value(0).toLongLong();
        q.finish();
        return key;
    });
}

bool TMyDataModule::BingLiNeiRongYuShe_XiuGai(qint64 liushuisn, const std::optional<bool> &gongxiang,
                                              const std::optional<QString> &dalei,
                                              const std::optional<QString> &zhonglei,
                                              const std::optional<QString> &xiaolei,
                                              const std::optional<QString> &neirong)
{
    // The row keeps the time it was created: the grid's edits do not renew it.
    TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A1"), false);
    update.Value(QStringLiteral("GONGXIANG"), gongxiang)
        .Text(QStringLiteral("DALEI"), dalei, true)
        .Text(QStringLiteral("ZHONGLEI"), zhonglei, true)
        .Text(QStringLiteral("XIAOLEI"), xiaolei, true)
        .Text(QStringLiteral("NEIRONG"), neirong, true);
    if (!update.HasValues())
        return true;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(update.Sql(QStringLiteral("LIUSHUISN = :LIUSHUISN")),
                   update.Binds({{QStringLiteral("LIUSHUISN"), liushuisn}}), TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::BingLiNeiRongYuShe_ShanChu(qint64 liushuisn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kDeletePreset, {{QStringLiteral("LIUSHUISN"), liushuisn}}, TRowGuard::ExactlyOne);
    });
}
