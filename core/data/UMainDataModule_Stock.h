#pragma once
// Record types of the stock operations of the clinic data module: stock-out
// by batches, stock-in, selling-price adjustment and the drug maintenance
// register.

#include "UMoney.h"
#include "UOrderedDictionary.h"

#include <QDate>
#include <QString>
#include <QVector>

// One stock-out request line in, one result line out.
struct _TWuPinChuKuTempRec {
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;                       // requested; out: drawn from one batch
    Money JJ;                         // out: purchase price of the batch drawn
    Money SJ;                         // selling price per unit
    QString LB_3MDLB;                 // only the four stock classes are drawn
    bool YPSFJY = false;
    QString YBLB;
    qint64 RUKU_MINGXIJILUSN = -1;    // in: the batch (batch mode); out: the batch drawn
    bool FH_IsEnough = true;
    QString FH_CuoWuXinXi;            // out: "OK" or the shortage text
    qint64 FH_ChuKuDanJuHao = -1;     // out: stock-out document
    qint64 FH_ChuKuPiCiHao = -1;      // out: stock-out run
};

// A stock-out request by the caller's keys; afterwards the result lines: by
// new line id on success; on failure one merged line per item, by MLSN (in
// batch mode one per item and batch, by the caller's key of its first line).
using TWuPinChuKuDict = TOrderedDictionary<qint64, _TWuPinChuKuTempRec>;

// One stock-in line: a new batch.
struct _PinMuRuKuMingXiRec {
    qint64 MINGXIJILUSN = -1;   // batch id, drawn when the line was entered
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int RUKUSHULIANG = 0;
    int SHENGYUSHULIANG = 0;    // equals the received quantity
    Money JJ_before;            // the catalogue's purchase price when entered
    Money JJ_now;
    Money SJ_before;            // the catalogue's selling price when entered
    Money SJ_now;
    QString CHANPINPIHAO;
    QDate SHENGCHANRIQI;
    QDate YOUXIAORIQI;
    QString YAOPINDIANZIJIANGUANMA;
};

// One line of a selling-price adjustment.
struct _PinMuShouJiaTiaoZhengRec {
    qint64 MINGXIJILUSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    Money DJ1; // before
    Money DJ2; // after
    QString BZXX;
};

// One inspected item of a drug maintenance document.
struct _YaoPinYangHuMingXiRec {
    qint64 MINGXIJILUHAO = -1;
    QString MC;
    QString GG;
    QString DW;
    QString CUNFANGWEIZHI;
    QString WAIGUAN;
    QString BAOZHUANG;
    QString CHUCUNQINGKUANG;
    QString YANGHUJIELUN;
    double WENDU = 0;  // degrees Celsius
    double SHIDU = 0;  // relative humidity, percent
    qint64 MLSN = -1;
};
