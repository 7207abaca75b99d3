#pragma once
// Charge documents: the header and line records the charging callers fill,
// and the money of a header computed from its lines.

#include "UMoney.h"
#include "UOrderedDictionary.h"

#include <QString>
#include <optional>

// The header of a charge document. Suffix K1 is the list-price amount, K2 the
// amount due, K3 the amount paid; group A1 is the outside payer's part, A2
// the patient's own part.
struct _TShouFeiDanJuTempRec {
    int SHOUFEIDANJUHAO = -1;
    int SHOUFEIDANPICIHAO = -1;
    int SHOUFEIYUANSN = -1;
    int BINGRENSN = -1; // the payer; 0 or less: nobody on file
    QString XM;
    QString XB;
    QString FUKUAN_A1;  // outside payer kind
    QString FUKUAN_A2;  // personal payment method
    Money XJ_A1K1;
    Money XJ_A1K2;
    Money XJ_A1K3;
    Money XJ_A2K1;
    Money XJ_A2K2;
    Money XJ_A2K3;      // paid at the desk (also kept as XJ_A2K3_INIT)
    int YISHENGSN = -1;
    int KESHISN = -1;
    QString YAOPINCAILIAOCHUKU;
    QString SHOUFEIFANGSHI;
    QString BZXX;
    QString MENZHENZHENDUAN;
    QString ICDBIANMA;
};

// One line of a charge document.
struct _TShouFeiDanJuMingXiTempRec {
    int SHOUFEIDANJUHAO = -1;
    int MINGXIJILUSN = -1;
    int MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    Money DJ_K1; // list unit price
    Money DJ_K2; // unit price charged
    bool YPSFJY = false;
    QString YBLB;
    // The line's exact amounts at list and charged price, when its unit
    // prices are rounded means (one item in several rows of an order): SL x
    // mean can miss the rows' own sum by a cent. Unset: SL x unit price.
    std::optional<Money> JE_K1;
    std::optional<Money> JE_K2;

    Money ListAmount() const { return JE_K1 ? *JE_K1 : DJ_K1.multipliedBy(Money::fromInt(SL)); }
    Money Amount() const { return JE_K2 ? *JE_K2 : DJ_K2.multipliedBy(Money::fromInt(SL)); }
};

// The lines of a document by line id (MINGXIJILUSN), in the caller's order.
using TShouFeiDanMingXiDic = TOrderedDictionary<int, _TShouFeiDanJuMingXiTempRec>;

// The money columns of a header as its lines and the outside payer's due
// make them: totals are the lines' amounts, the running sum brought to the
// cent after every line (half away from zero);
// the list total is split in the proportion of the dues. The patient's part
// of the list total is rounded and the payer's is the rest, so the two parts
// always add up to the list total to the cent.
struct TChargeAmounts {
    Money LIST_TOTAL;
    Money DUE_TOTAL;
    Money XJ_A1K1;
    Money XJ_A1K2;
    Money XJ_A2K1;
    Money XJ_A2K2;
};
// No value when the payer's due is negative or above the total due.
std::optional<TChargeAmounts> ChargeAmounts(const TShouFeiDanMingXiDic &lines, Money payerDue);
// The arrears of a document: what the patient owes of his due after what he
// paid and what was written off.
inline Money ChargeArrears(Money xj_a2k2, Money xj_a2k3, Money xj_a2k4)
{
    return xj_a2k2 - (xj_a2k3 + xj_a2k4);
}
