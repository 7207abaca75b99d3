#pragma once
// Record types of the catalogue operations of the clinic data module:
// sub-categories, items of the three catalogues, barcodes, insurance codes
// and special prices.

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
