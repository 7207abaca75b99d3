#pragma once
// Registration slips: the record the registration desk fills, and the queue
// number as people see it.

#include "UMoney.h"

#include <QDateTime>
#include <QString>

// One registration, as the registration desk hands it to GuaHaoDan_DengJi.
struct _TGuaHaoDanDengJiRec {
    int DANJUHAO = -1;             // the slip number (the operation uses its argument)
    int CAOZUOYUANSN = -1;         // the operation uses the session's operator
    bool SHOUFEIBIAOZHI = false;   // the registration fee is charged with the slip
    QDateTime YUYUESHIJIAN;        // the day of the visit
    int YUYUEYISHENGSN = -1;       // doctor; 0 or less: none
    int YUYUEKESHISN = -1;         // department; 0 or less: none
    QString YUYUEBEIZHU;
    int BINGRENSN = -1;
    int SHOUFEIXIANGMU_3MLSN = -1; // catalogue item of the fee
    QString JIUZHENYOUXIANJIBIE;   // priority class "A", "B" or "C"
    QString JIUZHENSHIJIANDUAN;    // period of the day
    Money YINGSHOUJINE;            // fee due
};

// The number on the printed slip ("挂号单统一号码") and in the consulting-room
// queue: prefix, priority class and queue number joined ("KA7").
QString RegistrationQueueNumber(const QString &prefix, const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao);
// The number in the slip maintenance list, with the period of the day after
// the prefix.
QString RegistrationListNumber(const QString &prefix, const QString &jiuzhenshijianduan,
                               const QString &jiuzhenyouxianjibie, int jiuzhenshunxuhao);
