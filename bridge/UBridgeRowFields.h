#pragma once
// The packed values of a row ({"data":[N,<row>]}): one field per parameter
// or column, each behind a header byte. NULL is one byte with bit 0x80;
// a short field ("tiny", 0x20-0x3F and 0x60-0x7F) carries its length in the
// low five bits; 0x10 a big-endian 16-bit length; exactly 0x40 a JSON text
// behind a big-endian 32-bit length. Strings hold one byte per code unit up
// to 0xFE and, from the first larger unit on, a 0xFF marker and two bytes
// per unit, big-endian.

#include <QByteArray>
#include <QString>
#include <QVector>

struct TRowField {
    enum class Kind {
        Null,
        Short,     // tiny or 0x10 field: its payload
        Json,      // 0x40 field: the JSON text
        Callback,  // 0x02
        Continued, // 0x50: a string the sender means to complete with pulls
        Old,       // 0x00: a zero-terminated string of old senders
    };
    Kind kind = Kind::Null;
    quint8 header = 0;
    QByteArray payload;
};

// Splits a row into its fields; false (with a reason) for a field header no
// sender writes here or a field that runs past the row. Fields missing at
// the end of the row are not an error: they read as NULL.
bool SplitRowFields(const QByteArray &row, QVector<TRowField> &fields, QString &error);

// Strings in the field's own encoding.
QByteArray EncodeFieldString(QStringView text);
bool DecodeFieldString(const QByteArray &payload, QString &text);

// Field writers. A string field longer than 65535 encoded bytes cannot be
// written inline: false.
bool AppendStringField(QByteArray &row, QStringView text);
void AppendJsonField(QByteArray &row, const QByteArray &json);
void AppendNullField(QByteArray &row);
void AppendBooleanField(QByteArray &row, bool value);
// Integers: sign bit 0x40 for a value >= 0, then the magnitude big-endian
// without leading zero bytes.
void AppendIntegerField(QByteArray &row, qint64 value);
