#pragma once
// What the visit window and its frames read of the patient archive: the
// old-patient list (most recent visits first, or found by a typed text) and
// the family a patient belongs to. Widget-free; the windows hold no statement.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// One row of the old-patient list.
struct TVisitPatientRow {
    qint64 AAC001 = -1;
    QString AAC002;
    QString AAC003;
    QString XB;
    QDateTime CSRQ; // invalid when not given
    QString LXDZ_TXDZ;
    QString JSM;
    QString BM1;
    QString BM2;
    QString CARD_HYK;
    QDateTime ZUIJINJIUZHENSHIJIAN;
    bool HUIYUANZHUANGTAI = false; // an open membership
};

// The list as the window opens it, and after any search.
inline constexpr int kVisitPatientListFirst = 200;
inline constexpr int kVisitPatientListSearch = 300;
// The longest search text taken (the search box holds no more).
inline constexpr int kVisitPatientSearchTextMax = 50;

class TVisitPatientData
{
public:
    explicit TVisitPatientData(TMyDataModule &dm) : m_dm(dm) {}

    // At most `limit` archives that are not sealed, most recent visit first.
    QVector<TVisitPatientRow> ReadRecentPatients(int limit);
    // Up to kVisitPatientListSearch archives that are not sealed whose name,
    // member card, custom code 1, address or phone holds the text as typed,
    // or whose pinyin initials hold it in capitals; by name. The text is
    // trimmed and cut to kVisitPatientSearchTextMax; "%" and "_" match only
    // themselves. An empty text lists the most recent visits.
    QVector<TVisitPatientRow> SearchPatients(const QString &text);

    // The family the archive belongs to (G_JCXXB.JIATINGSN), -1 when it
    // belongs to none or does not exist.
    qint64 ReadFamilyOf(qint64 aac001);

private:
    TMyDataModule &m_dm;
};
