#pragma once
// What the apps' values mean on the way into a statement: the flat typed
// parameter list [type1, value1, type2, value2, ...] that binds :SQLPA1,
// :SQLPA2, ..., and the date-time serial (days since 30 December 1899, the
// fraction the time of day, the clinic's local time).

#include "UBridgeJson.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

enum class TBridgeParamType { Null, VarChar, Integer, Decimal, TimeStamp, Date, Boolean, Blob };

// One bound value: its statement parameter name ("SQLPA1"), its kind and
// value (QString, int, double, QDateTime, QDate, bool or QByteArray; an
// invalid QVariant for NULL).
struct TBridgeParam {
    QString Name;
    TBridgeParamType Type = TBridgeParamType::Null;
    QVariant Value;
};
using TBridgeParams = QVector<TBridgeParam>;

// Whether BLOB pairs are read (SQLExec and its batches) or bind NULL
// (GetDataBySQL, which does not know the type).
enum class TBlobParams { Read, AsNull };

// The bindings of a parameter list; false with the reason when the binding
// fails: the list is not an array, a type is not a JSON string, a value is
// not of the JSON kind its type needs, an INTEGER is not a whole number in
// 32 bits, a BLOB element is not a whole number from 0 to 255, or a date is
// out of the database's range. A trailing odd element is ignored.
bool DecodeParamList(const TJsonValue &list, TBlobParams blobs, TBridgeParams &params, QString &error);

// Date-time serials. A serial before the epoch keeps the time of day as a
// positive fraction (-1.25 is 29 December 1899 06:00). Dates run from the
// year 1 to 9999; false outside them or for a value that is not finite.
double DateTimeToSerial(const QDateTime &dt);
double DateToSerial(const QDate &date);
bool SerialToDateTime(double serial, QDateTime &dt);
// The date of the serial's whole days (the fraction dropped).
bool SerialToDate(double serial, QDate &date);
