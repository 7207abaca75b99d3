#pragma once
// The registration queue of the visit window: the slips one doctor may see
// on one day. Widget-free; accepting and giving back are the data module's
// registration operations.

#include "UMainDataModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

struct TQueueSlipRow {
    qint64 DANJUHAO = -1;
    QDate YUYUESHIJIAN;
    qint64 YUYUEYISHENGSN = -1;
    qint64 YUYUEKESHISN = -1;
    qint64 BINGRENSN = -1;
    int JIUZHENSHUNXUHAO = -1;
    QString JIUZHENYOUXIANJIBIE;
    qint64 JIEZHENYISHENGSN = -1;
    QString YUYUEBEIZHU;
    QString JIUZHENSHIJIANDUAN;
    QDateTime JIEZHENSHIJIAN; // invalid while waiting
    bool SHIFOUJIEZHEN = false; // accepted
    QString AAC003;
    QString XB;
    QString YUYUEYISHENGXINGMING; // "(科室所有)" when the slip names no doctor
    QString YUYUEKESHIMINGCHENG;  // "(所有)" when it names neither
    QString BH_QIANZUI;           // the doctor's prefix without a department, else the department's
    QString BH;                   // prefix, priority and sequence number: "AB12"
};

// What the queue is read for: the operator, his department, the day and the
// switch "显示已接挂号单".
struct TQueueQuery {
    qint64 SQLYUYUEYISHENGSN = -1;
    qint64 SQLJIEZHENYISHENGSN = -1;
    qint64 SQLYUYUEKESHISN = -1;
    QDate SQLYUYUESHIJIAN1;
    QDate SQLYUYUESHIJIAN2;
    bool SQLXIANZHIYIZHEN = false;
};

class TVisitQueueData
{
public:
    explicit TVisitQueueData(TMyDataModule &dm) : m_dm(dm) {}

    // The waiting slips of the day for the operator, his department or
    // nobody, and (with the switch on) the slips of the day he accepted and
    // that were not returned; by reserved doctor and department descending,
    // then day, period, priority and sequence number.
    QVector<TQueueSlipRow> ReadQueue(const TQueueQuery &query);

private:
    TMyDataModule &m_dm;
};
