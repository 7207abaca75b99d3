#pragma once
// Record types of the patient archive besides the master record
// (TPatientData, shared by every part of the program).

#include <QDateTime>
#include <QString>

// One patient of the recent-patients list.
struct TRecentPatientRow {
    qint64 AAC001 = -1;
    QString AAC003;             // name, trimmed
    QString XB;                 // sex, trimmed
    QDateTime CSRQ;             // birth date; invalid when unknown
    QString LXDZ_TXDZ;          // postal address, trimmed
    QDateTime ZUIJINJIUZHENSHIJIAN; // last visit; invalid when none
};
