// What the picker dialogs list of ICD-10 codes and print templates (the
// patient, catalogue, supplier, order, record, template and attachment picks
// are their subjects' own).
//
// Every search binds the typed text (UPickerSearch.h). Conditions on the operator's own or shared rows are parenthesised:
// a search clause appended after them must not reach other operators'
// private rows.

#include "UMainDataModule.h"
#include "UPickerSearch.h"
#include "USqlKit.h"

#include "UQueryRows.h"

namespace {

// --- ICD-10 codes -------------------------------------------------------------------

const QString kIcdPicks = QStringLiteral(
    "SELECT ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, YBJKBM, SHIFOUXITONGGUANLI FROM G_AC04_A1");

// --- print templates ----------------------------------------------------------------

const QString kPrintTemplatesOfCategory = QStringLiteral(
    "SELECT LIUSHUISN, R_GUID, R_LASTMODIFYTIME, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
    "SHIFOUSHOUXUAN, ZHIDINGDAYINJI FROM G_AC02 WHERE MUBANFENLEI = :SQLMUBANFENLEI");

} // namespace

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
    const QString condition = PickerSearchCondition(
        QStringLiteral("WHERE"),
        {{"MINGCHENG", false}, {"UPPER(PINYIN)", true}, {"UPPER(ICD10BIANMA)", true}}, text, binds);
    QSqlQuery q = Kit().OpenQuery(
        kIcdPicks + condition + PickerSearchOrder(QStringLiteral("MINGCHENG"), text) + QStringLiteral(" FETCH FIRST 500 ROWS ONLY "),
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
