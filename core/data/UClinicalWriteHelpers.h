#pragma once
// Pieces the clinical stores (records, orders, families, follow-ups, order
// templates) share inside their write operations. Internal to core/data.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

// A text exactly as given (blanks kept); an empty text stays an empty text,
// never NULL.
QVariant PlainText(const QString &text);
// A decimal column value rounded to four places (the nearest such value).
// A value that is not a finite number fails the write.
QVariant DecimalValue(double value);
QVariant DecimalValue(Money value);
// An unknown (invalid) date-time is stored as unknown.
QVariant DateTimeOrNull(const QDateTime &value);
// A date-time or date the row cannot do without. The driver would write a
// made-up zero value into a NOT NULL column instead of refusing the missing
// one, so the write is refused here (kClinicalRefused_NoDate).
QVariant RequiredDateTime(const QDateTime &value);
QVariant RequiredDate(const QDate &value);

// Sets the patient's last visit to the database clock. A patient number
// that names no archive refuses the write (kPatientRefused_NotFound):
// clinical data is never stored for a person the clinic does not know.
void StampLastVisit(WriteTransaction &tx, qint64 bingrensn);
// Refuses the write (kPatientRefused_NotFound) when no archive has this number.
void RequirePatient(WriteTransaction &tx, qint64 bingrensn);

// An order line read by its column names MINGXIJILUSN, MLSN, MC, GG, DW,
// FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA,
// FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN,
// ZHENGDANLEIXINGSN, YPSFJY, YBLB, DANJIA_K1, DANJIA_K2.
_YiZhuMingXiRec OrderLineFromRow(TRowReader &row);
// A number column that may be NULL: -1 for NULL, as the records hold "none".
qint64 NumberOrNone(TRowReader &row, const char *column);

// The columns of an outpatient record as its lists read them (the record
// table under the alias A), and a row read from them by name: one reader
// for every list of records. A vital sign that was not
// taken (NULL) reads as -1, as the editors store it.
const QString &PatientRecordColumns();
void ReadPatientRecordColumns(TRowReader &row, TPatientRecordRow &r);

// The refusals the clinical stores share, in the words the windows show.
extern const QString kClinicalRefused_NoOperator;
extern const QString kClinicalRefused_NoDate;

// Revokes every open backlog item of these kinds that points at the
// document, each as a nested write of the caller's transaction. False when
// one of them could not be revoked; the caller then fails as a whole.
bool RevokeOpenBacklogItems(TMyDataModule &dm, WriteTransaction &tx, const QStringList &kinds, qint64 document,
                            TmyUserSecurityData *usd);
