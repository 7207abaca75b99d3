/*
 * Splits a packed row into fields and builds such rows one field at a time. The splitter goes by
 * header bits and lengths alone and cannot tell an integer from a string, so its caller must know
 * the type of each field and decode the payload, for strings with DecodeFieldString. The append
 * functions write at the end of the row, so the order of the calls is the order of the columns.
 */
#include "UBridgeRowFields.h"

#include <QtEndian>

// On failure the fields before the bad one stay in the list, and the error names the bad one by
// its zero-based index.
bool SplitRowFields(const QByteArray &row, QVector<TRowField> &fields, QString &error)
{
    fields.clear();
    qsizetype pos = 0;
    const qsizetype n = row.size();
    auto need = [&](qsizetype count) {
        if (n - pos < count) {
            error = QStringLiteral("field %1 runs past the row").arg(fields.size());
            return false;
        }
        return true;
    };
    while (pos < n) {
        TRowField f;
        f.header = quint8(row.at(pos++));
        const quint8 h = f.header;
        // The order of the tests is the readers' own.
        if (h & 0x80) {
            f.kind = TRowField::Kind::Null;
        } else if (h & 0x20) {
            const qsizetype len = h & 0x1F;
            if (!need(len))
                return false;
            f.kind = TRowField::Kind::Short;
            f.payload = row.mid(pos, len);
            pos += len;
        } else if (h == 0x02) {
            f.kind = TRowField::Kind::Callback;
        } else if (h & 0x10) {
            if (!need(2))
                return false;
            const qsizetype len = qFromBigEndian<quint16>(row.constData() + pos);
            pos += 2;
            if (!need(len))
                return false;
            // Only bit 0x40 tells the two apart: 0x10 is a whole string, 0x50 one the sender means
            // to continue.
            f.kind = (h & 0x40) ? TRowField::Kind::Continued : TRowField::Kind::Short;
            f.payload = row.mid(pos, len);
            pos += len;
        } else if (h == 0x40) {
            if (!need(4))
                return false;
            const quint32 len = qFromBigEndian<quint32>(row.constData() + pos);
            pos += 4;
            if (!need(qsizetype(len)))
                return false;
            f.kind = TRowField::Kind::Json;
            f.payload = row.mid(pos, qsizetype(len));
            pos += qsizetype(len);
        } else if (h == 0x00) {
            const qsizetype end = row.indexOf('\0', pos);
            if (end < 0) {
                error = QStringLiteral("unterminated field %1").arg(fields.size());
                return false;
            }
            f.kind = TRowField::Kind::Old;
            f.payload = row.mid(pos, end - pos);
            pos = end + 1;
        } else {
            error = QStringLiteral("field %1 has header 0x%2").arg(fields.size()).arg(h, 2, 16, QLatin1Char('0'));
            return false;
        }
        fields.append(f);
    }
    return true;
}

QByteArray EncodeFieldString(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype i = 0;
    // 0xFF cannot stand as a single byte because it is the marker, so U+00FF becomes FF 00 FF.
    // After the marker small units take two bytes too: U+0100 followed by "a" gives FF 01 00 00
    // 61.
    for (; i < text.size() && text.at(i).unicode() <= 0xFE; ++i)
        out.append(char(text.at(i).unicode()));
    if (i < text.size()) {
        out.append(char(0xFF));
        for (; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            out.append(char(u >> 8));
            out.append(char(u & 0xFF));
        }
    }
    return out;
}

bool DecodeFieldString(const QByteArray &payload, QString &text)
{
    text.clear();
    qsizetype i = 0;
    for (; i < payload.size() && uchar(payload.at(i)) != 0xFF; ++i)
        text.append(QChar(char16_t(uchar(payload.at(i)))));
    if (i == payload.size())
        return true;
    ++i; // the marker
    // Each unit after the marker takes two bytes, so an odd rest is cut short; text then keeps
    // what came before the marker.
    if ((payload.size() - i) % 2)
        return false;
    for (; i < payload.size(); i += 2)
        text.append(QChar(char16_t((uchar(payload.at(i)) << 8) | uchar(payload.at(i + 1)))));
    return true;
}

bool AppendStringField(QByteArray &row, QStringView text)
{
    const QByteArray bytes = EncodeFieldString(text);
    if (bytes.size() > 0xFFFF)
        return false;
    // 31 is the most the low five bits can hold. A string of 300 bytes gets the header 10 01 2C
    // instead.
    if (bytes.size() <= 31) {
        row.append(char(0x20 + bytes.size()));
    } else {
        row.append(char(0x10));
        row.append(char(bytes.size() >> 8));
        row.append(char(bytes.size() & 0xFF));
    }
    row.append(bytes);
    return true;
}

void AppendJsonField(QByteArray &row, const QByteArray &json)
{
    char header[5];
    header[0] = 0x40;
    qToBigEndian(quint32(json.size()), header + 1);
    row.append(header, 5);
    row.append(json);
}

void AppendNullField(QByteArray &row)
{
    row.append(char(0xC0));
}

void AppendBooleanField(QByteArray &row, bool value)
{
    // The value sits in bit 0x40 of a zero-length field. True is thus the same byte as the integer
    // 0, and false the same as an empty string.
    row.append(char(value ? 0x60 : 0x20));
}

void AppendIntegerField(QByteArray &row, qint64 value)
{
    // Subtracting in unsigned arithmetic also gives the magnitude of the lowest qint64, which has
    // no positive counterpart.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QByteArray bytes;
    for (quint64 m = magnitude; m; m >>= 8)
        bytes.prepend(char(m & 0xFF));
    // 300 becomes 62 01 2C, -1 becomes 21 01, and 0 is the bare header 60.
    row.append(char(0x20 | (value >= 0 ? 0x40 : 0) | bytes.size()));
    row.append(bytes);
}
