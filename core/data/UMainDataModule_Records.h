#pragma once
// Outpatient records and record templates: what the record editors hand to
// the data module, and the records as their lists read them.

#include <QDateTime>
#include <QString>

// One outpatient record (Western or Chinese medicine). Vital signs are -1
// when not measured; an invalid date-time is stored as unknown (NULL).
struct _MenZhenRiZhiRec {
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
    double TIWEN = -1;
    double XUEYA1 = -1;
    double XUEYA2 = -1;
    double XUETANG = -1;
    double TIZHONG = -1;
    QDateTime SHUXIESHIJIAN;
    bool SHIFOUDAIBAN = false;
    QString MENZHENYIZHU;
    QString BIANZHENGFENXI;
    bool SHIFOUZHONGYI = false;
    QString ICDBIANMA;
};

// One record template of a doctor.
struct _MenZhenRiZhiMuBanRec {
    qint64 LIUSHUISN = -1;
    qint64 USERSN = -1;
    bool GONGXIANG = false;
    bool SHIFOUZHONGYI = false;
    QString ZHUSHU;
    QString BINGSHI;
    QString TIGEJIANCHA;
    QString FUZHUJIANCHA;
    QString BIANZHENGFENXI;
    QString MENZHENZHENDUAN;
    QString MENZHENCHULI;
    QString MENZHENYIZHU;
    QString MINGCHENG;
    QString ZIDINGFENLEI;
};

// A diagnosis written in an outpatient record, with its ICD code.
struct TRecordDiagnosis {
    QString MENZHENZHENDUAN;
    QString ICDBIANMA;
};

// One of the patient's outpatient records, with its writer's name.
struct TPatientRecordRow : _MenZhenRiZhiRec {
    QString SHUXIEZHE;
    qint64 SHENQIANZHESN = -1;
    QDateTime SHENQIANSHIJIAN;
    QString R_GUID;
};
