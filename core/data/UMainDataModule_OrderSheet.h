#pragma once
// The order sheet: the rows the order-writing frame holds, the order header
// it shows, the template lines it inserts, and the patient's earlier records
// it shows beside the order (the catalogue its search lists is the
// catalogue's: UMainDataModule_Catalogue.h).

#include "UMainDataModule_Catalogue.h"
#include "UMainDataModule_Orders.h"
#include "UMainDataModule_Records.h"
#include "UMoney.h"

#include <QDateTime>
#include <QString>

// One row of the order sheet: an order line with what the sheet keeps of the
// catalogue beside it. The fields after the line's own are never stored with
// the order.
struct TOrderSheetRow : _YiZhuMingXiRec {
    qint64 YIZHUJILUSN = -1;
    // Display order of the row's kind (1 to 11); 0 for a row of no known
    // kind, which is kept and saved but neither drawn nor counted.
    int QT_FENLEIXIANSHISHUNXU = 0;
    QString QT_YONGFA1; // the item's two suggested usages
    QString QT_YONGFA2;
    QString LB_3MDLB;   // the item's catalogue class
    // Added at a special price in force: no price change of the sheet
    // touches it. Never set for a loaded row.
    bool SHIFOUTEJIA = false;
};

// Where the sheet's rows come from. Every source but the order itself loads
// only lines whose item is still listed, under new line ids, with the
// essential-drug flag and insurance class of today's catalogue.
enum class TOrderSheetSource {
    OwnOrder,                  // the order's lines exactly as stored
    EarlierOrderLatestPrice,   // another order's lines at today's list price
    EarlierOrderRecordedPrice, // another order's lines at the prices it recorded
    CollectedOrder,            // a collected whole order's lines at today's list price
};

// The header of a stored order as the sheet shows it.
struct TOrderSheetHeader {
    QString ICDBIANMA;
    QString YONGYAOYIZHU;
    QString YONGYAOLEIXING;
    QString LINCHUANGZHENDUAN;
    QDateTime YIZHUSHIJIAN;
    bool SHOUFEIBIAOZHI = false;
};

// One line of a proven prescription or common order item whose item is
// still listed, with its template's usage and kind and today's catalogue
// values.
struct TOrderTemplateLine {
    QString LB_3MDLB;
    Money DJ_SJ;
    bool YPSFJY = false;
    QString YBLB;
    QString YPCFYF1;
    QString YPCFYF2;
    qint64 LIUSHUISN = -1;
    QString YONGFA;
    QString YIZHUFENLEI;
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int YONGLIANG = 0;
    qint64 ZUNEIPAIXUHAO = -1;
    QString CAOYAOPAOZHI;
};

// One entry of the common-item menu: a common order item of the operator or
// a shared one, with its menu text (empty when a part of it is missing).
struct TCommonItemMenuRow {
    qint64 LIUSHUISN = -1;
    QString ZIDINGFENLEI;
    QString MINGCHENG;
    QString YIZHUFENLEI;
    QString XIANSHIMC;
};
