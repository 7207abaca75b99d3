#pragma once
// What the print frames of the clinical records, registration slips and
// stock documents read. Texts come as stored (NULL as empty),
// date-times not on file as null ones, amounts exact; a value the frame
// prints empty when it was never recorded comes as an empty optional.

#include "UMainDataModule_Orders.h"
#include "UMoney.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// An outpatient record with its writer's name, as the visit record prints it.
struct TPrintVisitRecord {
    qint64 MENZHENJILUSN = -1;
    qint64 SHUXIEZHESN = -1;
    QDateTime MENZHENSHIJIAN;
    qint64 BINGRENSN = -1;
    QString MENZHENLEIXING;
    QString CHUZHENFUZHEN;
    QDateTime FABINGSHIJIAN;
    QString ZHILIAOXIAOGUO;
    QString ZHUSHU;
    QString BINGSHI;
    QString TIGEJIANCHA;
    QString FUZHUJIANCHA;
    QString MENZHENZHENDUAN;
    QString MENZHENCHULI;
    // Vital signs: no value when NULL (never recorded).
    std::optional<Money> TIWEN, XUEYA1, XUEYA2, XUETANG, TIZHONG;
    QString MENZHENYIZHU;
    QDateTime SHUXIESHIJIAN;
    qint64 SHENQIANZHESN = -1;
    QDateTime SHENQIANSHIJIAN;
    QString BIANZHENGFENXI;
    QString USERNAME; // the writer's name
};

// A waiting registration slip with its patient, doctor, department and fee
// item. BH is the shown number as the database concatenates it (empty when
// the prefix that applies is not set).
struct TPrintRegistrationSlip {
    qint64 DANJUHAO = -1;
    QDate YUYUESHIJIAN;
    qint64 YUYUEYISHENGSN = 0;
    QString YUYUEBEIZHU;
    qint64 DAYINCISHU = 0;
    QDateTime ZUIHOUDAYINSHIJIAN;
    qint64 YUYUEKESHISN = 0;
    qint64 BINGRENSN = 0;
    qint64 JIUZHENSHUNXUHAO = 0;
    QString JIUZHENYOUXIANJIBIE;
    Money YINGSHOUJINE;
    QDateTime CAOZUOSHIJIAN;
    QString JIUZHENSHIJIANDUAN;
    QString AAC003;
    QString XB;
    QString BM1;
    QString BM2;
    QString YUYUEYISHENGXINGMING;
    QString YUYUEKESHIMINGCHENG;
    QString GUAHAOFEIMINGCHENG;
    QString ZHENDUANSHI;
    QString BH;
};

// An order of the patient as the grouped sheet dialogs list it, with the
// history summary stored for its exam and lab request.
struct TPrintableOrderRow : TOrderListRow {
    QString JC_SHENQINGDAN_BINGSHIZHAIYAO;
};

// --- stock documents ---------------------------------------------------------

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
