#pragma once
// Stock as a subject of the data layer: batches and stock-in documents
// (G_KC_R1, G_KC_R2), stock-out documents (G_KC_C1, G_KC_C2), selling-price
// adjustments (G_KC_T1, G_KC_T2), the drug maintenance register (G_KCYH_A1,
// G_KCYH_A2), the items' stock totals (G_3MMX.KCSL), and these documents and
// the stocktaking documents as their print frames read them. TMyDataModule
// forwards its stock operations here; their statements live in the .cpp only.

#include "UMainDataModule_Stock.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class StockData
{
public:
    explicit StockData(TMyDataModule &dm);

    // Each write answers False when it refused or failed; the reason is then
    // TMyDataModule::LastFailure().
    //
    // A stock-out that meets another desk's change of the same batches or
    // items starts over in a fresh transaction, a few times, and so draws
    // from what is left; inside a caller's transaction it cannot, and fails
    // with LastFailure().Conflict set for the caller to start over. When it
    // fails at last, the short lines carry their shortage text and every
    // other line the failure's reason in FH_CuoWuXinXi.
    bool WuPinChuKu_DengJi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict, bool bzhidingrukuminxi,
                           const QString &chukudanleixing, bool bCheckEnoughOnly, bool bUseExpiredFirst,
                           const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                           const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                           const std::optional<QDateTime> &peisongshijian, bool bAllInOne);
    bool WuPinChuKu_CheXiao(TmyUserSecurityData *usd, qint64 chukudanjuhao);
    QString WuPinChuKu_KuCunBuZuJianShi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict);
    bool WuPinRuKu_DengJi(TmyUserSecurityData *usd, qint64 djh, qint64 gonghuoshangsn, const QString &rukuleixing,
                          const QDateTime &rukushijian, const QVector<_PinMuRuKuMingXiRec> &shujubiao);
    bool WuPinRuKu_JiuZhengRuKuMingXiJiLu(TmyUserSecurityData *usd, qint64 rukudanjuhao, qint64 mingxijilusn,
                                          bool bDeleted, const std::optional<int> &n_sl,
                                          const std::optional<Money> &n_jj, const std::optional<QString> &n_ph,
                                          const std::optional<QDate> &n_scrq, const std::optional<QDate> &n_yxrq,
                                          const std::optional<QDateTime> &n_rkrq);
    bool WuPinShouJiaTiaoZheng_DengJi(TmyUserSecurityData *usd, qint64 djh, const QString &beizhuxinxi,
                                      const QVector<_PinMuShouJiaTiaoZhengRec> &shujubiao);
    bool YaoPinYangHu_DengJi(TmyUserSecurityData *usd, qint64 djh, const QVector<_YaoPinYangHuMingXiRec> &shujubiao);
    bool YaoPinYangHu_ShanChuMingXi(TmyUserSecurityData *usd, qint64 djh, qint64 mingxijiluhao);
    bool YaoCaiKuCun_QingKong(TmyUserSecurityData *usd);

    // The documents as their print frames read them: no value (or no rows)
    // for a document that is not on file. A whole document is read as one
    // state of the database. Database errors raise.
    std::optional<TPrintStockIn> ReadPrintStockIn(qint64 rukudanjuhao);
    std::optional<TPrintStockOut> ReadPrintStockOut(qint64 chukudanjuhao);
    QVector<TPrintPriceAdjustmentLine> ReadPrintPriceAdjustment(qint64 tiaojiadanjuhao);
    std::optional<TPrintMaintenance> ReadPrintMaintenance(qint64 yanghudanjuhao);
    QVector<TPrintStocktakingLine> ReadPrintStocktaking(qint64 pandiandanjuhao);

private:
    TMyDataModule &m_dm;
    TSqlKit &m_kit;
};

// One short line of a stock-out as the shortage check lists it:
// "[class]  name(pack)    quantity  <unit>    shortage text".
QString StockShortageLine(const _TWuPinChuKuTempRec &line);

// The refusals of stock writes, in the words the stock windows show.
extern const QString kStockRefused_NoOperator;
extern const QString kStockRefused_NoStockLines;
extern const QString kStockRefused_Quantity;
extern const QString kStockRefused_NoStockOut;
extern const QString kStockRefused_BatchGone;
extern const QString kStockRefused_NoLines;
extern const QString kStockRefused_StockInTime;
extern const QString kStockRefused_StockInQuantity;
extern const QString kStockRefused_NegativePrice;
extern const QString kStockRefused_NoItem;
extern const QString kStockRefused_NoBatch;
extern const QString kStockRefused_BatchDrawn;
extern const QString kStockRefused_QuantityUnchanged;
extern const QString kStockRefused_BelowDrawn;
extern const QString kStockRefused_NoMaintenanceLine;
extern const QString kStockRefused_NoClearingRight;
