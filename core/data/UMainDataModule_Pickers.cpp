// What the picker dialogs list of catalogue items, suppliers, ICD-10 codes
// and print templates (the patient, order, record, template and attachment
// picks are their subjects' own).
//
// Every search binds the typed text (UTextSearch.h). Conditions on the operator's own or shared rows are parenthesised:
// a search clause appended after them must not reach other operators'
// private rows.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UQueryRows.h"
#include "UTextSearch.h"

namespace {

// The searches of the picker dialogs, whose search box takes
// kPickerSearchTextMax characters.
QString searchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                        TBinds &binds)
{
    return SearchCondition(keyword, columns, typed, kPickerSearchTextMax, binds);
}

QString searchOrder(const QString &column, const QString &typed)
{
    return SearchOrder(column, typed, kPickerSearchTextMax);
}

// --- catalogue items and suppliers --------------------------------------------

const QString kItemPicks = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.ISLOCKED, A.SCDWDZ, A.YPSFCFY, A.YPSFJY, "
    "A.BZXX, A.LB_3MDLB FROM G_3MMX A LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN");

const QString kSupplierPicks = QStringLiteral(
    "SELECT GONGHUOSHANGSN, MINGCHENG, DIZHI, DIANHUA, LIANXIREN, LIANXIRENDIANHUA, KAIHUYINHANG, KAIHUMINGCHENG, "
    "KAIHUZHANGHAO, CHUANZHENHAOMA, DIANZIYOUJIAN, BEIZHUXINXI, JSM FROM G_GONGHUOSHANG WHERE NOT ISLOCKED");

// --- ICD-10 codes -------------------------------------------------------------------

const QString kIcdPicks = QStringLiteral(
    "SELECT ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, YBJKBM, SHIFOUXITONGGUANLI FROM G_AC04_A1");

// --- print templates ----------------------------------------------------------------

const QString kPrintTemplatesOfCategory = QStringLiteral(
    "SELECT LIUSHUISN, R_GUID, R_LASTMODIFYTIME, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
    "SHIFOUSHOUXUAN, ZHIDINGDAYINJI FROM G_AC02 WHERE MUBANFENLEI = :SQLMUBANFENLEI");

} // namespace

// ---------------------------------------------------------------------------
// Catalogue items and suppliers

TQueryRows TMyDataModule::SearchItemPicks(bool delistedToo, const QString &lb3mdlb, const QString &text)
{
    QString sql = kItemPicks + (delistedToo ? QStringLiteral(" WHERE TRUE ") : QStringLiteral(" WHERE NOT A.ISLOCKED "));
    TBinds binds;
    if (!lb3mdlb.isEmpty()) {
        sql += QStringLiteral(" AND A.LB_3MDLB = :LB_3MDLB ");
        binds.append({QStringLiteral("LB_3MDLB"), lb3mdlb});
    }
    sql += searchCondition(QStringLiteral("AND"), {{"A.MC", false}, {"UPPER(A.JSM)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(sql + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::SearchSupplierPicks(const QString &text)
{
    TBinds binds;
    const QString condition =
        searchCondition(QStringLiteral("AND"), {{"MINGCHENG", false}, {"UPPER(JSM)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(kSupplierPicks + condition + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "), binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// ICD-10 codes

TQueryRows TMyDataModule::ReadIcdCodePicks()
{
    QSqlQuery q = Kit().OpenQuery(kIcdPicks + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "));
    return ReadQueryRows(q);
}

TQueryRows TMyDataModule::SearchIcdCodePicks(const QString &text)
{
    TBinds binds;
    const QString condition = searchCondition(
        QStringLiteral("WHERE"),
        {{"MINGCHENG", false}, {"UPPER(PINYIN)", true}, {"UPPER(ICD10BIANMA)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(
        kIcdPicks + condition + searchOrder(QStringLiteral("MINGCHENG"), text) + QStringLiteral(" FETCH FIRST 500 ROWS ONLY "),
        binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// Print templates

TQueryRows TMyDataModule::ReadPrintTemplatesOfCategory(const QString &fenlei)
{
    QSqlQuery q = Kit().OpenQuery(kPrintTemplatesOfCategory, {{QStringLiteral("SQLMUBANFENLEI"), fenlei}});
    return ReadQueryRows(q);
}
