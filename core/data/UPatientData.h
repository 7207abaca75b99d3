#pragma once
// The patient archive as a subject of the data layer: one G_JCXXB row per
// person with its portrait row in G_JCXXB_A1. TMyDataModule forwards its
// archive operations here; their statements live in the .cpp only.

#include "UMainDataModule_Patient.h"
#include "UQueryRows.h"

#include <QString>
#include <QVector>

class QBuffer;
class QIODevice;
class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;
struct TPatientData;

class PatientData
{
public:
    explicit PatientData(TMyDataModule &dm);

    // A refused or failed write answers -1 or False; the reason is then
    // TMyDataModule::LastFailure().
    qint64 RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd);
    // A database failure raises EPardexaError with the database's text (and
    // leaves it in LastFailure too); an unknown number answers False.
    bool RenYuan_XiuGaiDangAn(TPatientData &pd);
    TPatientData RenYuan_DuQuDangAn(qint64 aac001);
    bool RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd);
    bool RenYuan_TouXiangXiuGai(qint64 aac001, QIODevice *ts);
    bool RenYuan_TouXiangDuQu(qint64 aac001, QBuffer &ms);
    QVector<TRecentPatientRow> ReadRecentPatients();
    // The patient picker: the most recent visitors, or the search on the
    // number, name, cards, other names and pinyin initials; sealed archives
    // only when asked.
    TQueryRows ReadRecentPatientPicks(bool sealedToo);
    TQueryRows SearchPatientPicks(bool sealedToo, const QString &text);

private:
    TSqlKit &m_kit;
};

// The refusals of archive writes, in the words the windows show.
extern const QString kPatientRefused_NameAndSex;
extern const QString kPatientRefused_NoNumber;
extern const QString kPatientRefused_NotFound;
extern const QString kPatientRefused_SealedAlready;
extern const QString kPatientRefused_NotSealed;
