#pragma once
// What the print frames of the clinical records and registration slips read
// (the stock documents' are the stock's: UMainDataModule_Stock.h). Texts
// come as stored (NULL as empty), date-times not on file as null ones,
// amounts exact; a value the frame prints empty when it was never recorded
// comes as an empty optional.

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
