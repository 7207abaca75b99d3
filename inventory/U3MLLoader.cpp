/*
 * Builds the standard loader for the picker's copy of the catalogue: the copy's fields, its sort
 * order, the popup columns and the function that reads the rows. The result is returned by value
 * as plain data, and building it runs no query. The database is read when the holder calls Read,
 * which makes a short-lived TCatalogueData for that one call.
 */
#include "U3MLLoader.h"

#include "UCatalogueData.h"
#include "UListFields.h"

T3MLLoader Standard3MLLoader(TMyDataModule &dm)
{
    T3MLLoader loader;
    // These names match the columns of kPickerItems one for one, because a read column fills the
    // field of its name. Change the query and this list together.
    loader.Fields = {TextField(QStringLiteral("LBMC")),     KeyField(QStringLiteral("MLSN")),
                     TextField(QStringLiteral("MC")),       TextField(QStringLiteral("JX")),
                     TextField(QStringLiteral("GG")),       TextField(QStringLiteral("DW")),
                     PriceField(QStringLiteral("DJ_JJ")),   PriceField(QStringLiteral("DJ_SJ")),
                     TextField(QStringLiteral("YBLB")),     TextField(QStringLiteral("JSM")),
                     TextField(QStringLiteral("LB_3MDLB")), TextField(QStringLiteral("SCDWDZ")),
                     FlagField(QStringLiteral("YPSFCFY")),  FlagField(QStringLiteral("YPSFJY")),
                     TextField(QStringLiteral("BZXX")),     TextField(QStringLiteral("YPCFYF1")),
                     TextField(QStringLiteral("YPCFYF2")),  IntegerField(QStringLiteral("KCSL"))};
    // The query has no ORDER BY, so the picker's order comes from here alone.
    loader.IndexFieldNames = QStringLiteral("LB_3MDLB:A;MC:A;GG:A");
    // Widths are counted in characters: the name column gets 24 * 8 = 192.
    const int ch = 8; // about one Latin character of the grid's font
    loader.Columns = {{QStringLiteral("大类"), QStringLiteral("LB_3MDLB"), 6 * ch},
                      {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 8 * ch},
                      {QStringLiteral("项目名称"), QStringLiteral("MC"), 24 * ch},
                      {QStringLiteral("剂型"), QStringLiteral("JX"), 9 * ch},
                      {QStringLiteral("规格"), QStringLiteral("GG"), 14 * ch},
                      {QStringLiteral("单位"), QStringLiteral("DW"), 6 * ch},
                      {QStringLiteral("进价"), QStringLiteral("DJ_JJ"), 9 * ch},
                      {QStringLiteral("售价"), QStringLiteral("DJ_SJ"), 9 * ch},
                      {QStringLiteral("库存量"), QStringLiteral("KCSL"), 8 * ch},
                      {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 16 * ch},
                      {QStringLiteral("小类别"), QStringLiteral("LBMC"), 10 * ch},
                      {QStringLiteral("医保"), QStringLiteral("YBLB"), 6 * ch},
                      {QStringLiteral("处方药"), QStringLiteral("YPSFCFY"), 7 * ch},
                      {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 6 * ch}};
    TMyDataModule *module = &dm;
    // The function holds a bare pointer, so the data module must outlive each copy of the loader.
    loader.Read = [module] { return TCatalogueData(*module).ReadPickerItems(); };
    return loader;
}
