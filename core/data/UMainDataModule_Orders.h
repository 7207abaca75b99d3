#pragma once
// Doctor's orders: one order line as the order sheet hands it to the save,
// and the rows the patient's order list reads.

#include "UMoney.h"

#include <QDateTime>
#include <QString>

// One line of an order. Its quantity is YONGLIANG x PINDU x TIANSHU and its
// amount that quantity x DANJIA_K2; the store keeps the factors only.
struct _YiZhuMingXiRec {
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    QString FENLEI;
    int YONGLIANG = 0;
    int PINDU = 0;
    int TIANSHU = 0;
    QString LINCHUANGYONGLIANG;
    QString YONGFA;
    qint64 FENZUDADANHAO = -1;
    qint64 ZUNEIPAIXUHAO = -1;
    bool SHIFOUZIBEI = false;
    QString CAOYAOPAOZHI;
    bool SHIFOUZHENGDAN = false;
    qint64 ZHENGDANLEIXINGSN = 0;
    bool YPSFJY = false;
    QString YBLB;
    Money DANJIA_K1; // list price when the line was written
    Money DANJIA_K2; // price charged for the line
};

// One order of a patient's order list, with the ordering doctor's name.
struct TOrderListRow {
    qint64 YIZHUJILUSN = -1;
    qint64 BINGRENSN = -1;
    qint64 YIZHUZHESN = -1;
    QString USERNAME;
    QDateTime YIZHUSHIJIAN;
    QString YONGYAOYIZHU;
    QString LINCHUANGZHENDUAN;
    QString ICDBIANMA;
    QString YONGYAOLEIXING;
    bool SHOUFEIBIAOZHI = false;
    qint64 SHOUFEIDANJUHAO = -1;
    bool SHIFOUDAIBAN = false;
    QString YAOPINCAILIAOCHUKU; // the stock-out mode of its charge document (empty when uncharged)
};

// What pushing an order to its doctor's backlog came to.
enum class TOrderPush {
    Pushed,
    NotPushable, // pushed already, charged, or gone (also by another workstation at this moment)
    Failed,      // the backlog item could not be stored: nothing was changed
};
