#pragma once
// Record types of the catalogue operations of the clinic data module:
// sub-categories, items of the three catalogues, barcodes, insurance codes
// and special prices, and the catalogue as the order sheet's search lists it.

#include "UMoney.h"

#include <QString>

// One catalogue item as the catalogue editors hand it over (G_3MMX without
// its stock total and stamps).
struct _T3MLRec {
    qint64 MLSN = -1;
    QString LB_3MDLB;
    qint64 LBSN = -1;
    QString MC;
    QString GG;
    QString DW;
    Money DJ_JJ;
    Money DJ_SJ;
    QString YBLB;
    QString YBJKBM;
    QString JSM;
    QString SCDWDZ;
    QString PZWH;
    QString YPCFYF1;
    QString YPCFYF2;
    int YPSLBJ = 0;
    QString BZXX;
    bool ISLOCKED = false;
    bool YPSFCFY = false;
    bool YPSFJY = false;
    bool SHIFOUXITONGGUANLI = false;
    QString JX;
    QString BAIFANGWEIZHI;
    int MRYL = 0;
};

// What the special-price lookup answers when no special price runs.
inline constexpr Money kNoSpecialPrice = Money::fromInt(-1);
// Whether what the lookup answered is a special price in force: one rule for
// every place that prices an item (typed, scanned, from an order, in the
// special-price window): a running special price of 0 or more is in force.
inline constexpr bool SpecialPriceInForce(Money lookedUp)
{
    return !lookedUp.isNegative();
}

// One listed catalogue item as the order sheet's search offers it.
struct TOrderCatalogueItem {
    QString LBMC; // its sub-category's name
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    Money DJ_JJ;
    Money DJ_SJ;
    QString YBLB;
    QString JSM;
    QString LB_3MDLB;
    QString SCDWDZ;
    bool YPSFCFY = false;
    bool YPSFJY = false;
    QString BZXX;
    QString YPCFYF1;
    QString YPCFYF2;
    int KCSL = 0;
    QString JX;
    int MRYL = 0;
    qint64 LBSN = -1; // -1: no sub-category
};

// A catalogue sub-category.
struct TCatalogueSubCategory {
    qint64 LBSN = -1;
    QString LBMC;
};
