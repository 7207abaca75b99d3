#pragma once
// Doctor's orders as a subject of the data layer: the orders with their
// lines and deleted history, what the order sheet, the order pickers and the
// print frames read of them, and the doctors' order templates (proven
// prescriptions, common items, collected whole orders). TMyDataModule
// forwards these operations here; their statements live in the .cpp files
// only (UOrderData.cpp: orders; UOrderData_Templates.cpp: templates).

#include "UMainDataModule_OrderSheet.h"
#include "UMainDataModule_Orders.h"
#include "UMainDataModule_Presets.h"
#include "UMainDataModule_Print.h"
#include "UMainDataModule_PrintDocuments.h"
#include "UQueryRows.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class OrderData
{
public:
    explicit OrderData(TMyDataModule &dm);

    // Each write answers False or -1 when it refused or failed; the reason is
    // then TMyDataModule::LastFailure().
    bool MenZhenYiZhu_ZengJiaHuoFuGai(qint64 yizhujilusn, qint64 yizhuzhesn, qint64 bingrensn,
                                      const QDateTime &yizhushijian, const QString &yongyaoyizhu,
                                      const QString &linchuangzhenduan, const QString &icdbianma,
                                      const QString &yongyaoleixing, bool SHIFOUDAIBAN,
                                      const QVector<_YiZhuMingXiRec> &shujubiao);
    // Raises EPardexaError with the failure's text instead of answering False.
    bool MenZhenYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &shanchubeizhuxinxi);
    bool MenZhenYiZhu_KeLong(TmyUserSecurityData *usd, qint64 old_yizhujilusn, qint64 new_yizhujilusn,
                             bool shifouyuanjia);
    bool MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(qint64 yizhujilusn, const QString &bingshizhaiyao);
    TOrderPush PushOrderToBacklog(TmyUserSecurityData *usd, qint64 yizhujilusn);
    qint64 NewOrderNumber();
    qint64 NewOrderLineId();

    QVector<TOrderListRow> ReadPatientOrders(qint64 bingrensn);
    QVector<_YiZhuMingXiRec> ReadOrderLines(qint64 yizhujilusn);
    QVector<TOrderSheetRow> ReadOrderSheetRows(TOrderSheetSource source, qint64 id);
    std::optional<TOrderSheetHeader> ReadOrderSheetHeader(qint64 yizhujilusn);

    // --- the order pickers ------------------------------------------------
    TQueryRows SearchProvenPrescriptionPicks(int usersn, const QString &text);
    TQueryRows ReadProvenPrescriptionPickLines(qint64 liushuisn);
    int CountDelistedProvenPrescriptionLines(qint64 liushuisn);
    TQueryRows SearchCollectedOrderPicks(int usersn, const QString &text);
    TQueryRows ReadCollectedOrderPickLines(qint64 yizhujilusn);
    int CountDelistedCollectedOrderLines(qint64 yizhujilusn);
    TQueryRows SearchOrderPicks(qint64 bingrensn, bool unchargedOnly, const QString &text);
    TQueryRows ReadOrderPickLines(qint64 yizhujilusn);
    int CountDelistedOrderLines(qint64 yizhujilusn);

    // --- what the print frames read ------------------------------------------
    std::optional<TPrintOrderHeader> ReadPrintOrderHeader(qint64 yizhujilusn);
    QVector<TPrescriptionLine> ReadPrescriptionLines(qint64 yizhujilusn);
    TPrintSubtotals ReadPrescriptionSubtotals(qint64 yizhujilusn);
    QVector<TPrintableOrderRow> ReadPrintableOrders(qint64 bingrensn);

    // --- order templates (UOrderData_Templates.cpp) ---------------------------
    qint64 YanFangChangYongYiZhu_YanFang_ZengJia(TmyUserSecurityData *usd, const QString &zdfl, const QString &mc,
                                                 const QString &jsm);
    bool YanFangChangYongYiZhu_YanFang_ShanChu(qint64 sn);
    // A new proven prescription of the operator holding the herbs of an
    // order, all in one write: its key; 0 when the order holds no herbs
    // (nothing is written); -1 when anything failed (nothing is written,
    // the reason is TMyDataModule::LastFailure()).
    qint64 CollectOrderHerbsAsPrescription(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &zdfl,
                                           const QString &mc, const QString &jsm);
    bool YanFangChangYongYiZhu_YanFang_XiuGai(qint64 sn, const std::optional<QString> &mc,
                                              const std::optional<QString> &zdfl, const std::optional<QString> &yongfa,
                                              const std::optional<bool> &shifougongxiang,
                                              const std::optional<QString> &bzxx);
    qint64 YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(qint64 yanfangsn, qint64 yizhuliushuisn);
    bool YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(qint64 yanfangsn, qint64 mlsn, int yongliang,
                                                     const QString &paozhi);
    bool YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(qint64 yanfangsn, qint64 mingxijilusn);
    qint64 YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(TmyUserSecurityData *usd, const QString &yizhumingcheng,
                                                       const QString &zidingfenlei, const QString &yizhufenlei,
                                                       const QString &yongfa, const QString &jsm, const QString &mc,
                                                       const QString &gg, const QString &dw, qint64 mlsn, int yl);
    bool YanFangChangYongYiZhu_ShanChuChangYongYiZhu(qint64 sn);
    // A common item of the operator from a catalogue item: its name,
    // specification, unit and order category are read from the catalogue
    // (a herb or an item withdrawn is refused). Answers the line's key, or -1
    // (nothing written, the reason is TMyDataModule::LastFailure()).
    qint64 AddCommonItemOfCatalogue(TmyUserSecurityData *usd, qint64 mlsn, int yongliang, const QString &yongfa,
                                    const QString &zidingfenlei);
    qint64 YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(TmyUserSecurityData *usd, qint64 yuanyizhujilusn,
                                                       const QString &yizhumingcheng, const QString &zidingfenlei,
                                                       const QString &jsm);
    bool YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(qint64 jilusn);
    bool YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(qint64 sn, const std::optional<QString> &mc,
                                                    const std::optional<QString> &zdfl,
                                                    const std::optional<bool> &shifougongxiang,
                                                    const std::optional<QString> &bzxx);
    QVector<TProvenPrescriptionRow> ReadOwnProvenPrescriptions(int usersn, const QString &search);
    QVector<TProvenPrescriptionLine> ReadProvenPrescriptionLines(qint64 liushuisn);
    QVector<TCommonItemRow> ReadOwnCommonItems(int usersn, const QString &search);
    QVector<TCollectedOrderRow> ReadOwnCollectedOrders(int usersn, const QString &search);
    QVector<TCollectedOrderLine> ReadCollectedOrderLines(qint64 yizhujilusn);
    QVector<TOrderTemplateLine> ReadOrderTemplateLines(qint64 liushuisn);
    QVector<TCommonItemMenuRow> ReadCommonItemMenu(int usersn);

private:
    bool deleteTemplate(const char *operation, qint64 sn);

    TMyDataModule &m_dm;
    TSqlKit &m_kit;
};

// The refusals of order writes, in the words the windows show.
extern const QString kOrderRefused_Charged;
extern const QString kOrderRefused_NotFound;
extern const QString kOrderRefused_NotPushable;
extern const QString kOrderRefused_BacklogItem;
extern const QString kOrderTemplateRefused_NotFound;
extern const QString kOrderTemplateRefused_NotPrescription;
extern const QString kOrderTemplateRefused_Delisted;
extern const QString kOrderTemplateRefused_HerbNotFound;
extern const QString kCollectedOrderRefused_NotFound;
extern const QString kCommonItemRefused_Delisted;
