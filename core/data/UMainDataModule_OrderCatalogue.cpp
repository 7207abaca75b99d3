// What the order sheet's search lists of the catalogue: its listed items
// and its sub-categories. These are reads of the catalogue's tables and
// belong with the catalogue's other operations.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UGloResourceString.h"

namespace {

// Reads the catalogue into plain value lists without changing anything. One base query serves both
// forms of the item list, and the stock condition is appended to it as text, so the base must keep
// ending in its WHERE clause: an ORDER BY added there would break the longer form. Items come in
// no fixed order, sub-categories by name. The LEFT JOIN keeps items whose sub-category is missing;
// their LBMC is null.
const QString kCatalogue = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.JSM, A.LB_3MDLB, A.SCDWDZ, A.YPSFCFY, "
    "A.YPSFJY, A.BZXX, A.YPCFYF1, A.YPCFYF2, A.KCSL, A.JX, A.MRYL, A.LBSN "
    "FROM G_3MMX A LEFT JOIN G_3MLB B ON A.LBSN = B.LBSN WHERE (NOT A.ISLOCKED)");
// Drugs, herbs and supplies only while in stock; every other class always.
const QString kCatalogueStockOnly = kCatalogue + QStringLiteral(
    " AND ((TRIM(A.LB_3MDLB) IN (:SQLDLB_XIYAO1, :SQLDLB_CAOYAO1, :SQLDLB_CHENGYAO1, :SQLDLB_WEICAI1) AND A.KCSL > 0) "
    "OR TRIM(A.LB_3MDLB) NOT IN (:SQLDLB_XIYAO2, :SQLDLB_CAOYAO2, :SQLDLB_CHENGYAO2, :SQLDLB_WEICAI2))");

const QString kSubCategories = QStringLiteral("SELECT LBSN, LBMC FROM G_3MLB ORDER BY LBMC ASC");

} // namespace

QVector<TOrderCatalogueItem> TMyDataModule::ReadOrderCatalogue(bool stockOnly)
{
    TBinds binds;
    // Each class value is bound twice, under the suffixes 1 and 2, because the condition names it
    // once in IN and once in NOT IN: four classes, eight binds. A class added to the condition
    // needs its line here too. The plain query has no placeholders and gets no binds.
    if (stockOnly)
        for (const char *n : {"1", "2"})
            binds << qMakePair(QStringLiteral("SQLDLB_XIYAO") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_XiYao))
                  << qMakePair(QStringLiteral("SQLDLB_CAOYAO") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_CaoYao))
                  << qMakePair(QStringLiteral("SQLDLB_CHENGYAO") + QLatin1String(n),
                               QVariant(_dbFieldValue_3MDLB_ChengYao))
                  << qMakePair(QStringLiteral("SQLDLB_WEICAI") + QLatin1String(n), QVariant(_dbFieldValue_3MDLB_WeiCai));
    QVector<TOrderCatalogueItem> items;
    QSqlQuery q = Kit().OpenQuery(stockOnly ? kCatalogueStockOnly : kCatalogue, binds);
    TRowReader row(q);
    while (row.Next()) {
        TOrderCatalogueItem i;
        // Columns are fetched by name, so their order in the SELECT is free, but a name has to
        // change in both places.
        i.LBMC = row.Text("LBMC");
        i.MLSN = NumberOrNone(row, "MLSN");
        i.MC = row.Text("MC");
        i.GG = row.Text("GG");
        i.DW = row.Text("DW");
        i.DJ_JJ = row.Money("DJ_JJ");
        i.DJ_SJ = row.Money("DJ_SJ");
        i.YBLB = row.Text("YBLB");
        i.JSM = row.Text("JSM");
        i.LB_3MDLB = row.Text("LB_3MDLB");
        i.SCDWDZ = row.Text("SCDWDZ");
        i.YPSFCFY = row.Bool("YPSFCFY");
        i.YPSFJY = row.Bool("YPSFJY");
        i.BZXX = row.Text("BZXX");
        i.YPCFYF1 = row.Text("YPCFYF1");
        i.YPCFYF2 = row.Text("YPCFYF2");
        i.KCSL = row.Int("KCSL");
        i.JX = row.Text("JX");
        i.MRYL = row.Int("MRYL");
        i.LBSN = NumberOrNone(row, "LBSN");
        items.append(i);
    }
    return items;
}

QVector<TCatalogueSubCategory> TMyDataModule::ReadCatalogueSubCategories()
{
    QVector<TCatalogueSubCategory> list;
    QSqlQuery q = Kit().OpenQuery(kSubCategories);
    TRowReader row(q);
    // The braces fill the entry by position, number first and name second.
    while (row.Next())
        list.append({NumberOrNone(row, "LBSN"), row.Text("LBMC")});
    return list;
}
