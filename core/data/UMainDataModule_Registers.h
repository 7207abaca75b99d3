#pragma once
// Record types of the register operations of the clinic data module: medical
// certificates (as stored and as printed), consumable destruction and
// disinfection.

#include <QDate>
#include <QDateTime>
#include <QString>

// One medical certificate; its number comes from the database.
struct _YiXueWenShuRec {
    qint64 WENSHUJILUHAO = -1; // not used on storing
    qint64 BINGRENSN = -1;
    qint64 SHUXIEZHESN = -1;
    QString WENSHUBIAOTI;
    QString BINGQING;
    QString ZHENDUANJICHULI;
    QString BEIZHUXINXI;
};

// One destruction of used medical consumables.
struct _YiLiaoYongPinHuiSunDengJiRec {
    qint64 MINGXIJILUHAO = -1;
    QDate HUISUNRIQI;
    QDate YOUXIAORIQI;
    qint64 CAOZUOYUANSN = -1;
    qint64 JIANDUYUANSN = -1;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int HUISUNSHULIANG = 0;
    QString SCDWDZ;
    QString CHANPINPIHAO;
    qint64 GONGHUOSHANGSN = -1;
    QString XIAODUFANGSHI;
    QString HUISUNFANGSHI;
    QString ZHONGMOCHULI;
    QString BEIZHUXINXI;
};

// One disinfection or sterilisation.
struct _XiaoDuMieJunRec {
    qint64 MINGXIJILUHAO = -1;
    QDateTime CAOZUOSHIJIAN; // date and time of day
    qint64 CAOZUOYUANSN = -1;
    QString XIAODUFANGSHI;
    QString XIAODUDUIXIANG;
    QString XIAODUYINZI;
    QString YINZINONGDU;
    QString BEIZHUXINXI;
    QString CHIXUSHIJIAN;
};

// A medical certificate with its patient (empty when his archive is gone)
// and its writer.
struct TPrintCertificate {
    qint64 WENSHUJILUHAO = -1;
    qint64 BINGRENSN = -1;
    qint64 SHUXIEZHESN = -1;
    QDateTime SHUXIESHIJIAN;
    QString WENSHUBIAOTI;
    QString BINGQING;
    QString ZHENDUANJICHULI;
    QString BEIZHUXINXI;
    QString AAC002;
    QString AAC003;
    QString XB;
    QDateTime CSRQ;
    QString LXDZ_TXDZ;
    QString LXDH;
    QString WORKPLACE;
    QString SHUXIEZHEMINGCHENG;
};
