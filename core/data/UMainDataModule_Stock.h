#pragma once
// Record types of the stock operations of the clinic data module: stock-out
// by batches, stock-in, selling-price adjustment and the drug maintenance
// register, and the stock documents as printed.

#include "UMoney.h"
#include "UOrderedDictionary.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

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

// --- stock documents as their print frames read them ----------------------------
// Texts come as stored (NULL as empty), date-times not on file as null ones,
// amounts exact; a value the frame prints empty when it was never recorded
// comes as an empty optional.

// The item a stock line names: its id, name, pack size and unit as the
// line stored them, and its category, manufacturer and dosage form from the
// catalogue (empty when the item left it).
struct TPrintItemColumns {
    qint64 MLSN = -1;
    QString LB_3MDLB;
    QString MC;
    QString GG;
    QString DW;
    QString SCDWDZ;
    QString JX;
};

struct TPrintStockInHeader {
    qint64 RUKUDANJUHAO = -1;
    qint64 CAOZUOYUANSN = -1;
    QDateTime RUKUSHIJIAN;
    qint64 GONGHUOSHANGSN = -1;
    QString RUKUDANLEIXING;
    QDateTime DENGJISHIJIAN;
    QString CAOZUOYUANXINGMING;
    QString GONGHUOSHANGMINGCHENG;
};

// A batch of a stock-in document.
struct TPrintStockInLine : TPrintItemColumns {
    qint64 MINGXIJILUSN = -1;
    qint64 RUKUSHULIANG = 0;
    Money JJ;
    Money SJ;
    QString CHANPINPIHAO;
    QDate SHENGCHANRIQI;
    QDate YOUXIAORIQI;
};

// A stock-in document as its slip prints it; Total is purchase price x
// quantity received over its batches (0 without any).
struct TPrintStockIn {
    TPrintStockInHeader Header;
    Money Total;
    QVector<TPrintStockInLine> Lines; // by line id
};

struct TPrintStockOutHeader {
    QString CAOZUOYUANXINGMING;
    qint64 CHUKUDANJUHAO = -1;
    qint64 CAOZUOYUANSN = -1;
    QDateTime HUAJIASHIJIAN;
    QString CHUKUDANLEIXING;
    qint64 BINGRENSN = 0; // 0: no patient
    QString XM;
    QString XB;
};

// A stock-out line with the batch it drew from (empty when that batch row is
// gone) and its item's current catalogue data and insurance codes.
struct TPrintStockOutLine : TPrintItemColumns {
    qint64 MINGXIJILUSN = -1;
    QString PZWH;
    qint64 SL = 0;
    Money SJ;
    Money JJ;
    bool YPSFJY = false; // as stored on the line; NULL reads as false
    QString YBLB;
    QString GUOJIA_FUMA;
    QString SHENGJI_FUMA;
    QString SHIZHOU_FUMA;
    QString CHANPINPIHAO;
    QDate SHENGCHANRIQI;
    QDate YOUXIAORIQI;
};

// A stock-out document as its slip prints it; Total is quantity x selling
// price over its lines (0 without any).
struct TPrintStockOut {
    TPrintStockOutHeader Header;
    Money Total;
    QVector<TPrintStockOutLine> Lines; // by line id
};

// A line of a selling-price adjustment with its document's header values.
struct TPrintPriceAdjustmentLine : TPrintItemColumns {
    qint64 TIAOJIADANJUHAO = -1;
    qint64 CAOZUOYUANSN = -1;
    QDateTime TIAOJIASHIJIAN;
    QString DANJUBEIZHU;
    qint64 MINGXIJILUSN = -1;
    Money DJ1;
    Money DJ2;
    QString XIANGMUBEIZHU;
    QString USERNAME;
};

struct TPrintMaintenanceHeader {
    qint64 YANGHUDANJUHAO = -1;
    qint64 CAOZUOYUANSN = -1;
    QDateTime YANGHUSHIJIAN;
    QString CAOZUOYUANMINGCHENG;
};

struct TPrintMaintenanceLine : TPrintItemColumns {
    qint64 MINGXIJILUHAO = -1;
    QString CUNFANGWEIZHI;
    QString WAIGUAN;
    QString BAOZHUANG;
    QString CHUCUNQINGKUANG;
    QString YANGHUJIELUN;
    std::optional<Money> WENDU; // no value: not measured
    std::optional<Money> SHIDU;
};

struct TPrintMaintenance {
    TPrintMaintenanceHeader Header;
    QVector<TPrintMaintenanceLine> Lines; // by line id
};

// A stocktaking line with its document's header values; the difference and
// its two amounts are the database's, from what the line stored.
struct TPrintStocktakingLine : TPrintItemColumns {
    QDateTime PANDIANSHIJIAN;
    QString DANJUBEIZHUXINXI;
    qint64 PANDIANDANJUHAO = -1;
    qint64 MINGXIJILUSN = -1;
    Money DJ_JJ;
    Money DJ_SJ;
    QString YBLB;
    bool YPSFJY = false; // the item's current flag; NULL or no item reads as false
    qint64 SL_ZHANGMIAN = 0;
    qint64 SL_SHIJI = 0;
    qint64 YINGKUISHULIANG = 0;
    Money JINJIA_YINGKUIJINE;
    Money SHOUJIA_YINGKUIJINE;
    QString YINGKUILEIXING;
    qint64 YINGKUI_GUANLIANDANJUHAO = -1;
    QString BEIZHUXINXI;
    QString YINGKUIYUANYIN;
    QString USERNAME;
};
