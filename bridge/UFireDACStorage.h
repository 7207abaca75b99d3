#pragma once
// The result of GetDataBySQL as the apps load it: a data-set list whose one
// data set travels as Base64(zlib(binary storage)) inside a marshalled
// object. The binary storage ("ADBS") is a tree of named objects and
// properties whose names sit in a dictionary at the end; every integer is
// little-endian and every text UTF-16LE.
//
// One writer makes the bytes; the reader beside it reads what the writer
// makes (and the same layout from elsewhere), so tests and our own client can
// look inside a reply.

#include "UBridgeJson.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

// The column types of the storage, by the names the stream stores.
enum class TFDDataType {
    dtBoolean,
    dtInt16,
    dtInt32,
    dtInt64,
    dtSingle,
    dtDouble,
    dtBCD,
    dtFmtBCD,
    dtDate,
    dtTime,
    dtDateTimeStamp,
    dtDateTime,
    dtWideString,
    dtWideMemo,
    dtBlob,
    dtByteString,
};
QString FDDataTypeName(TFDDataType type);
// BLOB types: their values come after the others in a row.
bool FDIsBlobType(TFDDataType type);

struct TFDColumn {
    QString Name;
    TFDDataType DataType = TFDDataType::dtWideString;
    int Precision = 0;    // decimal types: digits
    int Scale = 0;        // decimal types: digits after the point
    int Size = 0;         // string types: characters
    bool AllowNull = true;
    bool FixedLen = false; // CHAR columns
    // What the database reports of the column (0: not reported).
    int SourcePrecision = 0;
    int SourceScale = 0;
    int SourceSize = 0;
};

// Values by column type: bool; integers; float/double; a decimal as its
// text, an integer or a double (written with the column's scale); QDate;
// QTime; QDateTime; QString; QByteArray. A null QVariant (or an invalid one)
// is NULL.
struct TFDDataSetTable {
    QString Name;
    QVector<TFDColumn> Columns;
    QVector<QVector<QVariant>> Rows;
};

struct TFDJSONDataSets {
    QVector<TFDDataSetTable> DataSets;
};

// The name the one data set of GetDataBySQL is listed under: the apps take
// it by position, and the platform names an unnamed data set by its query.
inline const QString kGetDataBySQLDataSetName = QStringLiteral("m_FDQuery_ComUse");
// The storage version written.
inline constexpr int kFDStorageVersion = 15;
// More columns cannot be told apart from the stream's object markers.
inline constexpr int kFDMaxColumns = 254;

// The binary storage of one table. Raises EPardexaError for a value that
// its column type cannot hold (the message says which).
QByteArray WriteFDBinaryStorage(const TFDDataSetTable &table);
// Reads the first table of a binary storage; false with a reason for
// anything else. Values come back as the writer takes them (decimals as
// their text).
bool ReadFDBinaryStorage(const QByteArray &bytes, TFDDataSetTable &table, QString &error);

// The marshalled list as the apps' unmarshaller reads it (older and newer
// platforms alike): each data set as Base64 of its zlib-compressed storage.
// Raises EPardexaError as WriteFDBinaryStorage.
TJsonValue FDJSONDataSetsToJson(const TFDJSONDataSets &list);
// Reads such a list back (also the newer platforms' string form).
bool FDJSONDataSetsFromJson(const TJsonValue &json, TFDJSONDataSets &list, QString &error);
