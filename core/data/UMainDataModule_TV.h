#pragma once
// The records of the TV display subject: the settings row of G_AM01 and the
// rows of the picture and text lists, as the TV display content window
// reads them.

#include <QDateTime>
#include <QString>

// The first settings row of G_AM01: its key and the AM01A3_ columns as
// stored (a NULL number reads as -1, a NULL text as empty, a NULL flag as
// false; colours as unsigned 32-bit values).
struct TTVDisplaySettings {
    qint64 LIUSHUISN = -1;
    QString ZHANSHIPING_FANGSHI;
    QString JIAOHAO_1;
    QString JIAOHAO_2;
    QString JIAOHAO_XM;
    qint64 JIAOHAO_ZH = -1;
    qint64 JIAOHAO_YS = -1;
    qint64 JIAOHAO_ZJ = -1;
    bool JIAOHAOBIAO_XINGMING = false;
    bool JIAOHAOBIAO_YISHENGKESHI = false;
    bool JIAOHAOBIAO_ZHENDUANSHI = false;
    bool JIAOHAOBIAO_TOUXIANG = false;
    bool JIAOHAOBIAO_DISEJIAOTI = false;
    qint64 WENZI_ZIHAO = -1;
    qint64 WENZI_YANSE1 = -1;
    qint64 WENZI_YANSE2 = -1;
    qint64 ZUOKONGBAI = -1;
    qint64 YOUKONGBAI = -1;
};

// One picture or text of the lists, in MINGXIJILUSN order with its running
// number (1, 2, ...). Pictures are listed without their bytes.
struct TTVDisplayListRow {
    qint64 MINGXIJILUSN = 0;
    int SHUNXUHAO = 0;
    QDateTime R_LASTMODIFYTIME;
    QString ZHANSHIPING_WENZI; // texts only
};
