#pragma once
// The charging desk's own reads: the doctors a bill can name and the ids of
// new bill lines. Everything else the desk reads or writes goes through the
// data module's operations (catalogue, orders, patients, memberships, the
// charge posting).

#include "UMainDataModule_Catalogue.h"
#include "UMainDataModule_OrderSheet.h"
#include "UQueryRows.h"

#include <QDateTime>

#include <QString>
#include <QVector>

class TMyDataModule;

// A doctor the desk offers: an unlocked operator in the doctor's role.
struct TDeskDoctor {
    qint64 USERSN = -1;
    QString USERNAME;
    qint64 DEPTSN = -1; // -1: no department
    QString USERSEX;
    QString DEPTNAME;
    QString MC_A0; // "name  [department]"
};

// A catalogue item found by its barcode, with the units one scan counts.
struct TBarcodeHit {
    TOrderCatalogueItem item;
    int SAOMIAOSHULIANG = 0;
    QString TIAOXINGMA;
};

// A registration fee item: a listed catalogue item of the class "挂号".
struct TRegistrationFeeItem {
    qint64 MLSN = -1;
    QString MC;
    Money DJ_SJ;
};

// Whom a slip is for: a doctor (with his own fee item, 0 when he has none)
// or a clinical department.
struct TRegistrationTarget {
    QString text;
    qint64 YISHENGSN = -1;
    qint64 KESHISN = -1;
    qint64 GUAHAOFEISN = -1;
};

class FrontDeskData
{
public:
    explicit FrontDeskData(TMyDataModule &dm);

    // The doctors by department name, then by name.
    QVector<TDeskDoctor> ReadDoctors();
    // The id of a new bill line.
    qint64 NewBillLineId();
    // The listed (not locked) items that carry this barcode, compared as it
    // stands; none for an empty code.
    QVector<TBarcodeHit> ReadBarcodeItems(const QString &tiaoxingma);

    // The slip lists of the front desk, each slip with its person, reserved
    // doctor and department, fee item and queue number text BH (prefix,
    // period, priority, sequence; NULL when the prefix is NULL). Waiting
    // slips of every day, newest first; accepted slips received in the
    // period, newest first; returned slips returned in the period. The
    // period runs from the start of the first day to the last instant of
    // the second.
    // The registration desk's lists: the fee items (no order), then the
    // doctors by number followed by the clinical departments.
    QVector<TRegistrationFeeItem> ReadRegistrationFeeItems();
    QVector<TRegistrationTarget> ReadRegistrationTargets();
    // How many other person files carry this identity number.
    int CountPersonsWithIdentity(const QString &aac002, qint64 except);

    TQueryRows ReadWaitingSlips();
    TQueryRows ReadAcceptedSlips(const QDate &from, const QDate &to);
    TQueryRows ReadReturnedSlips(const QDate &from, const QDate &to);

private:
    TMyDataModule &m_dm;
};
