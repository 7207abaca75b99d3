#pragma once
// The doctors' order templates as the templates window lists them: proven
// prescriptions with their herbs, common order items, and collected whole
// orders with their lines; each with whether its item is delisted.

#include "UMainDataModule_Orders.h"

#include <QDate>
#include <QString>

// The longest text the templates window searches for.
inline constexpr int kTemplateSearchTextMax = 50;

struct TProvenPrescriptionRow {
    qint64 LIUSHUISN = -1;
    bool GONGXIANG = false;
    QString ZIDINGFENLEI;
    QString MINGCHENG;
    QString YONGFA;
    QString BZXX;
    QDate JIANLIRIQI;
};

// One herb of a proven prescription.
struct TProvenPrescriptionLine {
    qint64 LIUSHUISN = -1;
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int YONGLIANG = 0;
    qint64 ZUNEIPAIXUHAO = -1;
    QString CAOYAOPAOZHI;
    bool ISLOCKED = false; // also when the item is gone from the catalogue
};

// A common order item with its one line.
struct TCommonItemRow {
    qint64 LIUSHUISN = -1;
    qint64 MINGXIJILUSN = -1;
    bool ISLOCKED = false;
    QString YIZHUFENLEI;
    bool GONGXIANG = false;
    QString ZIDINGFENLEI;
    QString MINGCHENG;
    QString MC;
    QString GG;
    int YONGLIANG = 0;
    QString DW;
    QString YONGFA;
    QDate JIANLIRIQI;
    qint64 MLSN = -1;
};

struct TCollectedOrderRow {
    qint64 YIZHUJILUSN = -1;
    bool GONGXIANG = false;
    QString ZIDINGFENLEI;
    QString MINGCHENG;
    QDate JIANLIRIQI;
    QString BZXX;
};

// One line of a collected whole order.
struct TCollectedOrderLine : _YiZhuMingXiRec {
    bool ISLOCKED = false;
};
