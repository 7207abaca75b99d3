#pragma once
// The catalogue as a subject of the data layer: sub-categories (G_3MLB),
// items (G_3MMX, without their stock total: the stock's), barcodes
// (G_3MMX_A2), insurance codes (G_3MMX_A3 and its history), special prices
// (G_3MMX_A4B1 and its history), the suppliers, and the catalogue as the
// pickers and the order sheet's search list it. TMyDataModule forwards its
// catalogue operations here; their statements live in the .cpp only.

#include "UMainDataModule_Catalogue.h"
#include "UQueryRows.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class CatalogueData
{
public:
    explicit CatalogueData(TMyDataModule &dm);

    // Each write answers False (-1 for a new sub-category) when it refused
    // or failed; the reason is then TMyDataModule::LastFailure().
    qint64 SanDaMuluXiaoLeiBie_ZengJia(TmyUserSecurityData *usd, const QString &mc, bool shifouxitongguanli);
    bool SanDaMuluXiaoLeiBie_XiuGai(TmyUserSecurityData *usd, qint64 lbsn, const QString &mc, bool shifouxitongguanli);
    bool SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(TmyUserSecurityData *usd, const _T3MLRec &_rec);
    // A refused barcode answers False; a database failure raises "操作失败!"
    // with the database's reason beneath it.
    bool SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(TmyUserSecurityData *usd, qint64 mlsn, int dancishuliang,
                                              const QString &tiaoxingma);
    bool SanDaMulu_TiaoXingMaShanChu(TmyUserSecurityData *usd, qint64 mlsn);
    bool SanDaMulu_YiBaoFuMaXinXiDengJi(TmyUserSecurityData *usd, qint64 mlsn, const QString &guojia_bm,
                                        const QString &shengji_bm, const QString &shizhou_bm, const QString &jiwei_bm,
                                        const QString &beizhuxinxi);
    bool SanDaMulu_TeJiaZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 mlsn,
                                const QDateTime &kaishishijian, const QDateTime &jiezhishijian, Money yuanjia,
                                Money tejia, const QString &beizhuxinxi);
    // With an id of 1 or more: ends that special price, whatever its period.
    // Below 1: ends every special price not in force on the server's clock,
    // the expired ones and those not yet begun alike.
    bool SanDaMulu_TeJiaTingZhi(TmyUserSecurityData *usd, qint64 MINGXIJILUSN);
    // Ends only the special prices whose period is over on the server's
    // clock; those not yet begun stay, waiting. For a window that accepts
    // special prices starting later and must keep them.
    bool SanDaMulu_TeJiaGuoQiTingZhi(TmyUserSecurityData *usd);
    // The special price in force at `at` (an invalid `at`: now on the
    // server's clock), or kNoSpecialPrice. A database failure raises.
    Money SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn, const QDateTime &at = QDateTime());

    // Up to 200 catalogue items (listed ones unless delistedToo, of one class
    // when lb3mdlb is given) by name or search code; up to 200 suppliers in
    // use by name or search code. Database errors raise.
    TQueryRows SearchItemPicks(bool delistedToo, const QString &lb3mdlb, const QString &text);
    TQueryRows SearchSupplierPicks(const QString &text);
    // Every listed item as the order sheet's search lists it; with stockOnly
    // drugs, herbs and supplies only while they are in stock. The
    // sub-categories by name. Database errors raise.
    QVector<TOrderCatalogueItem> ReadOrderCatalogue(bool stockOnly);
    QVector<TCatalogueSubCategory> ReadCatalogueSubCategories();

private:
    bool sweepSpecialPrices(TmyUserSecurityData *usd, const char *operation, bool waitingToo);

    TSqlKit &m_kit;
};

// The refusals of catalogue writes, in the words the windows show.
extern const QString kCatalogueRefused_NoOperator;
extern const QString kCatalogueRefused_NoSubCategory;
extern const QString kCatalogueRefused_NoItem;
extern const QString kCatalogueRefused_BarcodeLength;
extern const QString kCatalogueRefused_BarcodeQuantity;
extern const QString kCatalogueRefused_SpecialPricePeriod;
extern const QString kCatalogueRefused_NegativePrice;
