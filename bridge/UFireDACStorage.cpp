/*
 * Converts a table of typed columns and rows to a binary storage and back, and packs lists of such
 * tables into marshalled JSON. Writing goes from FDJSONDataSetsToJson through
 * WriteFDBinaryStorage, where StorageWriter gathers a body and a dictionary of names; the result
 * is deflated and put in base64. Reading takes the steps in reverse, and StorageReader loads the
 * dictionary before the body, which refers to names by number. Columns must come before rows,
 * because a value's width is known from its column's type. Writing errors throw through refuse,
 * while reading errors return false with a text.
 */
#include "UFireDACStorage.h"

#include "UBridgeFraming.h"
#include "UPardexaError.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ---------------------------------------------------------------------------
// Types

struct TypeInfo {
    TFDDataType type;
    const char *name;
};

// Serves both directions: FDDataTypeName looks up the name to write and typeByName the type to
// read. A type missing here would be written with an empty name and refused on reading.
const TypeInfo kTypes[] = {
    {TFDDataType::dtBoolean, "dtBoolean"},
    {TFDDataType::dtInt16, "dtInt16"},
    {TFDDataType::dtInt32, "dtInt32"},
    {TFDDataType::dtInt64, "dtInt64"},
    {TFDDataType::dtSingle, "dtSingle"},
    {TFDDataType::dtDouble, "dtDouble"},
    {TFDDataType::dtBCD, "dtBCD"},
    {TFDDataType::dtFmtBCD, "dtFmtBCD"},
    {TFDDataType::dtDate, "dtDate"},
    {TFDDataType::dtTime, "dtTime"},
    {TFDDataType::dtDateTimeStamp, "dtDateTimeStamp"},
    {TFDDataType::dtDateTime, "dtDateTime"},
    {TFDDataType::dtWideString, "dtWideString"},
    {TFDDataType::dtWideMemo, "dtWideMemo"},
    {TFDDataType::dtBlob, "dtBlob"},
    {TFDDataType::dtByteString, "dtByteString"},
};

// Leaves type untouched when the name is unknown; the comparison is case-sensitive.
bool typeByName(const QString &name, TFDDataType &type)
{
    for (const TypeInfo &t : kTypes)
        if (name == QLatin1String(t.name)) {
            type = t.type;
            return true;
        }
    return false;
}

// Days of the storage's date: 1 January of the year 1 is day 1.
const qint64 kDayOneJulian = QDate(1, 1, 1).toJulianDay();
constexpr qint64 kMsPerDay = 86400000;

// The added 1 makes the first day 1 and not 0, so 2 January of the year 1 is 2 and 1 January 2000
// is 730120. dateOfStorageDay must stay its exact inverse.
qint64 storageDay(const QDate &date)
{
    return date.toJulianDay() - kDayOneJulian + 1;
}

QDate dateOfStorageDay(qint64 day)
{
    return QDate::fromJulianDay(day - 1 + kDayOneJulian);
}

// ---------------------------------------------------------------------------
// Decimals: a length byte, the digit count, sign and scale, packed digits.

[[noreturn]] void refuse(const QString &what)
{
    // The exception passes out of WriteFDBinaryStorage, so a caller never gets a partly written
    // storage.
    throw EPardexaError(what);
}

// Works on the decimal text, so values given as text lose no digits to binary rounding. With
// columnScale 2, -12.5 becomes the digits 1250 with scale 2 and is written as the bytes 04 04 82
// 12 50: the length of what follows, the digit count, sign and scale, then two digits to a byte.
QByteArray packDecimal(const QVariant &value, int columnScale, const QString &column)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            refuse(QStringLiteral("列 %1 的数值无效").arg(column));
        // Fixed notation keeps exponents out, which the digit check below would refuse. The
        // precision is held to 0 to 18 places; a column with a larger scale gets its further zeros
        // in the padding step.
        text = QString::number(d, 'f', qBound(0, columnScale, 18));
        break;
    }
    default:
        text = value.toString().trimmed();
        break;
    }
    bool negative = false;
    QStringView v(text);
    if (v.startsWith(QLatin1Char('-')) || v.startsWith(QLatin1Char('+'))) {
        negative = v.at(0) == QLatin1Char('-');
        v = v.mid(1);
    }
    const qsizetype point = v.indexOf(QLatin1Char('.'));
    QString whole = (point < 0 ? v : v.left(point)).toString();
    QString fraction = point < 0 ? QString() : v.mid(point + 1).toString();
    auto digitsOnly = [](const QString &s) {
        for (const QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // One side of the point may be empty, so "5." and ".5" pass, while an empty text, a lone
    // point, a second sign or an exponent is refused.
    if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction))
        refuse(QStringLiteral("列 %1 的数值无效: %2").arg(column, text));
    // Just the whole part loses its leading zeros. For 0.05 it becomes empty and the digits are 05
    // with scale 2, so the count still covers the scale, as the reader requires.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Pads short fractions but does not cut long ones: 1.2345 in a column of scale 2 keeps four
    // places, and its own scale byte says 4.
    while (fraction.size() < columnScale)
        fraction.append(QLatin1Char('0'));
    QString digits = whole + fraction;
    int scale = int(fraction.size());
    // Reached by a plain zero without a fraction, whose whole part was stripped to nothing. One
    // digit has to remain to be packed.
    if (digits.isEmpty()) {
        digits = QStringLiteral("0");
        scale = 0;
    }
    // The scale shares its byte with the sign bit 0x80, and the reader takes it from the low six
    // bits, so 63 is the largest that fits.
    if (digits.size() > 64 || scale > 63)
        refuse(QStringLiteral("列 %1 的数值超出范围").arg(column));
    // A zero carries no sign, so -0.00 is stored as 0.00.
    if (digits.count(QLatin1Char('0')) == digits.size())
        negative = false;
    QByteArray out;
    const int packed = int((digits.size() + 1) / 2);
    out.append(char(2 + packed));
    out.append(char(digits.size()));
    out.append(char((negative ? 0x80 : 0) | scale));
    for (int i = 0; i < packed; ++i) {
        const int hi = digits.at(2 * i).unicode() - '0';
        // An odd digit count leaves the last low half at 0: 125 packs as 12 50. The digit count
        // tells the reader to ignore that half.
        const int lo = 2 * i + 1 < digits.size() ? digits.at(2 * i + 1).unicode() - '0' : 0;
        out.append(char((hi << 4) | lo));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Writer

class StorageWriter
{
public:
    // Joins the parts: a 12-byte header, the body and the dictionary. The header is 4 bytes of
    // mark, 2 of version, 2 of zeros and 4 for the dictionary's offset, which is therefore 12 plus
    // the body size. The dictionary comes last because names are still being added while the body
    // is written.
    QByteArray finish()
    {
        QByteArray out("ADBS", 4);
        appendLE<quint16>(out, kFDStorageVersion);
        out.append(2, '\0');
        appendLE<quint32>(out, quint32(12 + m_body.size()));
        out.append(m_body);
        for (const QString &name : m_names) {
            appendLE<quint16>(out, quint16(name.size() * 2));
            appendUtf16(out, name);
        }
        return out;
    }

    // An object starts with 0xFF and a one-byte name number, so object names must be registered
    // among the first 256. Property names take two bytes and have no such limit. Each begin needs
    // its own end.
    void begin(const char *object)
    {
        const int i = index(QLatin1String(object));
        if (i > 255)
            refuse(QStringLiteral("数据集对象名过多"));
        m_body.append(char(0xFF));
        m_body.append(char(i));
    }
    void end() { m_body.append(char(0xFE)); }

    void boolean(const char *name, bool value)
    {
        property(name);
        m_body.append(char(value ? 1 : 0));
    }
    void integer(const char *name, qint32 value)
    {
        property(name);
        appendLE<qint32>(m_body, value);
    }
    void longWord(const char *name, quint32 value)
    {
        property(name);
        appendLE<quint32>(m_body, value);
    }
    // The length is in bytes, not characters: "Name" is written as 8 followed by four UTF-16
    // units.
    void text(const char *name, const QString &value)
    {
        property(name);
        appendLE<quint32>(m_body, quint32(value.size() * 2));
        appendUtf16(m_body, value);
    }
    void enumeration(const char *name, const QString &value)
    {
        // The value's name is registered before the property's.
        const int v = index(value);
        property(name);
        appendLE<quint16>(m_body, quint16(v));
    }

    void columnValue(int column, const TFDColumn &c, const QVariant &value);

private:
    // Writes the low byte first whatever the byte order of the machine, matching le in the reader.
    template <class T>
    static void appendLE(QByteArray &out, T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        out.append(bytes, sizeof(T));
    }
    static void appendUtf16(QByteArray &out, const QString &text)
    {
        for (const QChar c : text)
            appendLE<quint16>(out, c.unicode());
    }

    // Numbers names in the order of first use and reuses the number afterwards. The number is the
    // position in m_names, which finish writes in the same order, so names must not be removed or
    // reordered.
    int index(const QString &name)
    {
        const auto it = m_index.constFind(name);
        if (it != m_index.constEnd())
            return *it;
        // Indices 254 and 255 hold two dummy names, as the platform's writer
        // puts them there.
        if (m_names.size() == 254) {
            // A property number goes out low byte first, so 254 would start with FE and 255 with
            // FF, which the reader takes for an end or a begin. The next real name gets 256,
            // written as 00 01.
            m_names.append(QStringLiteral("<end>"));
            m_names.append(QStringLiteral("<begin>"));
        }
        m_names.append(name);
        m_index.insert(name, int(m_names.size() - 1));
        return int(m_names.size() - 1);
    }
    void property(const char *name) { appendLE<quint16>(m_body, quint16(index(QLatin1String(name)))); }

    QByteArray m_body;
    QVector<QString> m_names;
    QHash<QString, int> m_index;
};

// Writes the column number and then the value in the layout of the column's type; readValue has to
// match it case by case. The cases that break leave ok for the check at the end, the others return
// directly. NULL has no form here, so the caller must leave such values out.
void StorageWriter::columnValue(int column, const TFDColumn &c, const QVariant &value)
{
    appendLE<quint16>(m_body, quint16(column));
    bool ok = true;
    // The range is checked before the value is narrowed: 40000 in a dtInt16 column is refused,
    // where a bare cast would turn it into -25536.
    auto integral = [&](qint64 lo, qint64 hi) {
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < lo || n > hi)
            refuse(QStringLiteral("列 %1 的整数超出范围: %2").arg(c.Name, value.toString()));
        return n;
    };
    switch (c.DataType) {
    case TFDDataType::dtBoolean:
        // A Boolean in a row takes two bytes, unlike a Boolean property, which takes one.
        appendLE<quint16>(m_body, value.toBool() ? 0xFFFF : 0);
        return;
    case TFDDataType::dtInt16:
        appendLE<qint16>(m_body, qint16(integral(-32768, 32767)));
        return;
    case TFDDataType::dtInt32:
        appendLE<qint32>(m_body, qint32(integral(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
        return;
    case TFDDataType::dtInt64:
        appendLE<qint64>(m_body, integral(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
        return;
    case TFDDataType::dtSingle: {
        const float f = value.toFloat(&ok);
        quint32 bits;
        // Copies the bit pattern into an integer of the same size, so that appendLE can fix its
        // byte order. The reader does the reverse.
        std::memcpy(&bits, &f, 4);
        appendLE<quint32>(m_body, bits);
        break;
    }
    case TFDDataType::dtDouble: {
        const double d = value.toDouble(&ok);
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        appendLE<quint64>(m_body, bits);
        break;
    }
    case TFDDataType::dtBCD:
    case TFDDataType::dtFmtBCD:
        m_body.append(packDecimal(value, c.Scale, c.Name));
        return;
    case TFDDataType::dtDate: {
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        ok = d.isValid();
        // The guard keeps an invalid date away from storageDay. The 0 written in its place never
        // gets out, because the check at the end throws.
        appendLE<qint32>(m_body, ok ? qint32(storageDay(d)) : 0);
        break;
    }
    case TFDDataType::dtTime: {
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        ok = t.isValid();
        // Milliseconds since midnight, so 01:00 is 3600000.
        appendLE<qint32>(m_body, ok ? t.msecsSinceStartOfDay() : 0);
        break;
    }
    case TFDDataType::dtDateTimeStamp: {
        const QDateTime dt = value.toDateTime();
        ok = dt.isValid();
        const QDate d = dt.date();
        const QTime t = dt.time();
        // Six 2-byte parts and 4 bytes of milliseconds make 16 bytes, and the year alone is
        // signed. No time zone is stored: the clock reading goes out as it stands, and the reader
        // makes a local time of it.
        appendLE<qint16>(m_body, qint16(d.year()));
        appendLE<quint16>(m_body, quint16(d.month()));
        appendLE<quint16>(m_body, quint16(d.day()));
        appendLE<quint16>(m_body, quint16(t.hour()));
        appendLE<quint16>(m_body, quint16(t.minute()));
        appendLE<quint16>(m_body, quint16(t.second()));
        appendLE<quint32>(m_body, quint32(t.msec()));
        break;
    }
    case TFDDataType::dtDateTime: {
        const QDateTime dt = value.toDateTime();
        ok = dt.isValid();
        // Day and time become one count of milliseconds: 2 January of the year 1 at 01:00 is 2 *
        // 86400000 + 3600000 = 176400000. A double holds such whole numbers exactly over the
        // normal range of dates.
        const double ms = double(storageDay(dt.date()) * kMsPerDay + dt.time().msecsSinceStartOfDay());
        quint64 bits;
        std::memcpy(&bits, &ms, 8);
        appendLE<quint64>(m_body, bits);
        break;
    }
    case TFDDataType::dtWideString:
    case TFDDataType::dtWideMemo: {
        const QString s = value.toString();
        appendLE<quint32>(m_body, quint32(s.size() * 2));
        appendUtf16(m_body, s);
        return;
    }
    case TFDDataType::dtBlob:
    case TFDDataType::dtByteString: {
        const QByteArray b = value.toByteArray();
        appendLE<quint32>(m_body, quint32(b.size()));
        m_body.append(b);
        return;
    }
    }
    // Part of the value is already in m_body by now, which does no harm because the exception
    // abandons the whole writer.
    if (!ok)
        refuse(QStringLiteral("列 %1 的值无法转换: %2").arg(c.Name, value.toString()));
}

// NULL is stored by leaving the value out of its row; the reader then keeps an invalid QVariant in
// that place.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// ---------------------------------------------------------------------------
// Reader

class StorageReader
{
public:
    explicit StorageReader(const QByteArray &bytes) : m_b(bytes) {}

    bool read(TFDDataSetTable &table, QString &error)
    {
        // Some failures record no reason, such as a decimal whose length byte is under 2, and get
        // the general text. The table may already be partly filled when this returns false.
        if (!readAll(table)) {
            error = m_error.isEmpty() ? QStringLiteral("truncated storage") : m_error;
            return false;
        }
        return true;
    }

private:
    bool fail(const QString &why)
    {
        // The first reason is the most exact one, and outer calls often fail again on the way up:
        // a missing byte in beginObject keeps "truncated" and not "object expected".
        if (m_error.isEmpty())
            m_error = why + QStringLiteral(" at byte %1").arg(m_pos);
        return false;
    }

    template <class T>
    bool le(T &value)
    {
        // The bound is m_end, not the size of the buffer, so a value in the body cannot run on
        // into the dictionary. The position does not move on failure.
        if (m_end - m_pos < qsizetype(sizeof(T)))
            return fail(QStringLiteral("truncated"));
        value = qFromLittleEndian<T>(m_b.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool byte(quint8 &value) { return le(value); }
    // Does not advance, because the byte may be a marker or the low half of a two-byte number that
    // le must still read whole.
    bool peek(quint8 &value)
    {
        if (m_pos >= m_end)
            return fail(QStringLiteral("truncated"));
        value = quint8(m_b.at(m_pos));
        return true;
    }
    bool utf16(quint32 bytes, QString &out)
    {
        // Both tests come before the resize, so a false length cannot cause a large allocation. A
        // length of 14 gives 7 code units.
        if (bytes % 2 || qsizetype(bytes) > m_end - m_pos)
            return fail(QStringLiteral("bad text length"));
        out.resize(qsizetype(bytes / 2));
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = QChar(qFromLittleEndian<quint16>(m_b.constData() + m_pos + 2 * i));
        m_pos += bytes;
        return true;
    }
    bool name(int index, QString &out)
    {
        if (index < 0 || index >= m_names.size())
            return fail(QStringLiteral("unknown dictionary index %1").arg(index));
        out = m_names.at(index);
        return true;
    }

    bool readAll(TFDDataSetTable &table)
    {
        if (m_b.size() < 12 || !m_b.startsWith("ADBS"))
            return fail(QStringLiteral("not a binary storage"));
        m_pos = 4;
        m_end = m_b.size();
        quint16 version = 0, pad = 0;
        quint32 dictionary = 0;
        if (!le(version) || !le(pad) || !le(dictionary))
            return false;
        if (version < 5)
            return fail(QStringLiteral("storage version %1 not read").arg(version));
        // An offset under 12 would fall inside the header. An offset equal to the size passes and
        // gives an empty dictionary, after which the first name lookup fails.
        if (dictionary < 12 || dictionary > quint32(m_b.size()))
            return fail(QStringLiteral("bad dictionary offset"));
        // The dictionary first: the body refers to it.
        m_pos = dictionary;
        m_end = m_b.size();
        while (m_pos < m_end) {
            quint16 len = 0;
            QString n;
            if (!le(len) || !utf16(len, n))
                return false;
            m_names.append(n);
        }
        // Goes back to the body, which runs from the end of the header to the start of the
        // dictionary.
        m_pos = 12;
        m_end = dictionary;
        m_table = &table;
        QString object;
        if (!beginObject(object) || object != QLatin1String("Manager"))
            return fail(QStringLiteral("the storage does not start with its manager"));
        // Reading stops at the end marker of Manager; bytes between it and the dictionary are not
        // looked at.
        return readObject(object, 0);
    }

    bool beginObject(QString &object)
    {
        quint8 marker = 0, index = 0;
        if (!byte(marker) || marker != 0xFF || !byte(index))
            return fail(QStringLiteral("object expected"));
        return name(index, object);
    }

    // The properties and children of an object whose name has been read.
    bool readObject(const QString &object, int depth)
    {
        // Each level is one recursive call, so the limit keeps the input from using up the stack.
        // In a storage written here Manager is at depth 0 and a row's Original at depth 5.
        if (depth > 16)
            return fail(QStringLiteral("nested too deeply"));
        // Inside these three objects the two-byte numbers are column numbers followed by values,
        // not dictionary numbers of properties.
        const bool values = object == QLatin1String("Original") || object == QLatin1String("Current")
            || object == QLatin1String("Proposed");
        const bool column = object == QLatin1String("Column");
        if (column) {
            // A property left out has its default: a column allows no NULL
            // unless it says so.
            TFDColumn c;
            c.AllowNull = false;
            m_table->Columns.append(c);
        }
        // Starts each row with one invalid QVariant per column, so a value that is left out reads
        // as NULL. ColumnList must have been read by now, or the row would have no places.
        if (object == QLatin1String("Row"))
            m_row = QVector<QVariant>(m_table->Columns.size());
        // The result has room for one table; a second would mix its columns and rows into the
        // first.
        if (object == QLatin1String("Table") && ++m_tablesSeen > 1)
            return fail(QStringLiteral("more than one table"));
        for (;;) {
            quint8 next = 0;
            if (!peek(next))
                return false;
            // The first byte decides: FE ends the object, FF starts a child, and anything else is
            // the low half of a number. This holds as long as the writer keeps numbers with such a
            // low byte out of these places.
            if (next == 0xFE) {
                ++m_pos;
                break;
            }
            if (next == 0xFF) {
                QString child;
                if (!beginObject(child) || !readObject(child, depth + 1))
                    return false;
                continue;
            }
            quint16 index = 0;
            if (!le(index))
                return false;
            if (values) {
                if (!readValue(index))
                    return false;
                continue;
            }
            QString prop;
            if (!name(index, prop) || !readProperty(object, prop, column))
                return false;
        }
        // The row is stored when its Original part ends. Values of a Current or Proposed part that
        // follows still go into m_row but no longer reach the stored copy.
        if (object == QLatin1String("Original"))
            m_table->Rows.append(m_row);
        return true;
    }

    // The storage does not mark the width of a property, so it is chosen by name. A new property
    // wider than one byte must be added to one of the sets, or it would be read as a flag and its
    // other bytes taken for the next property. Properties the table does not need are read all the
    // same, to keep the position right.
    bool readProperty(const QString &object, const QString &prop, bool column)
    {
        // Texts, 4-byte integers, 8-byte numbers and enumerations by name;
        // the rest are Booleans, except RowID, which a row counts with.
        static const QSet<QString> texts = {
            QStringLiteral("Name"), QStringLiteral("SourceName"), QStringLiteral("Caption"),
            QStringLiteral("Expression"), QStringLiteral("OriginTabName"), QStringLiteral("OriginColName"),
            QStringLiteral("SourceDataTypeName"), QStringLiteral("SourceDirectory"), QStringLiteral("SourceGenerator")};
        static const QSet<QString> ints = {
            QStringLiteral("SourceID"), QStringLiteral("TabID"), QStringLiteral("MinimumCapacity"),
            QStringLiteral("Precision"), QStringLiteral("Scale"), QStringLiteral("Size"),
            QStringLiteral("AutoIncrementSeed"), QStringLiteral("AutoIncrementStep"), QStringLiteral("SourceDataType"),
            QStringLiteral("SourcePrecision"), QStringLiteral("SourceScale"), QStringLiteral("SourceSize"),
            QStringLiteral("Locale"), QStringLiteral("InlineDataSize"), QStringLiteral("SavePoint")};
        static const QSet<QString> enums = {QStringLiteral("DataType"), QStringLiteral("RowState"),
                                            QStringLiteral("RowPriorState")};
        // Points at the column readObject has just appended, and is null for other objects, whose
        // values are then mostly dropped.
        TFDColumn *c = column ? &m_table->Columns.last() : nullptr;
        if (texts.contains(prop)) {
            quint32 len = 0;
            QString value;
            if (!le(len) || !utf16(len, value))
                return false;
            if (c && prop == QLatin1String("Name"))
                c->Name = value;
            else if (object == QLatin1String("Table") && prop == QLatin1String("Name"))
                m_table->Name = value;
            return true;
        }
        // RowID is read to get past it; rows keep the order in which they stand in the storage.
        if (ints.contains(prop) || (prop == QLatin1String("RowID") && object == QLatin1String("Row"))) {
            qint32 value = 0;
            if (!le(value))
                return false;
            if (c) {
                if (prop == QLatin1String("Precision"))
                    c->Precision = value;
                else if (prop == QLatin1String("Scale"))
                    c->Scale = value;
                else if (prop == QLatin1String("Size"))
                    c->Size = value;
                else if (prop == QLatin1String("SourcePrecision"))
                    c->SourcePrecision = value;
                else if (prop == QLatin1String("SourceScale"))
                    c->SourceScale = value;
                else if (prop == QLatin1String("SourceSize"))
                    c->SourceSize = value;
            }
            return true;
        }
        if (enums.contains(prop)) {
            quint16 index = 0;
            QString value;
            if (!le(index) || !name(index, value))
                return false;
            // The value is itself a dictionary number. An unknown type has to stop the reading
            // here, because the width of that column's values could not be known.
            if (c && prop == QLatin1String("DataType") && !typeByName(value, c->DataType))
                return fail(QStringLiteral("column type %1 not read").arg(value));
            return true;
        }
        quint8 flag = 0;
        if (!byte(flag))
            return false;
        if (c) {
            if (prop == QLatin1String("AllowNull"))
                c->AllowNull = flag != 0;
            else if (prop == QLatin1String("FixedLen"))
                c->FixedLen = flag != 0;
        }
        return true;
    }

    // Takes exactly the bytes columnValue writes for the type. One byte too many or too few would
    // make the next column number wrong.
    bool readValue(quint16 column)
    {
        if (column >= m_table->Columns.size())
            return fail(QStringLiteral("value of an unknown column %1").arg(column));
        const TFDColumn &c = m_table->Columns.at(column);
        QVariant v;
        switch (c.DataType) {
        case TFDDataType::dtBoolean: {
            quint16 x = 0;
            if (!le(x))
                return false;
            v = x != 0;
            break;
        }
        // Widened to int, so dtInt16 and dtInt32 columns both give int values.
        case TFDDataType::dtInt16: {
            qint16 x = 0;
            if (!le(x))
                return false;
            v = int(x);
            break;
        }
        case TFDDataType::dtInt32: {
            qint32 x = 0;
            if (!le(x))
                return false;
            v = int(x);
            break;
        }
        case TFDDataType::dtInt64: {
            qint64 x = 0;
            if (!le(x))
                return false;
            v = x;
            break;
        }
        case TFDDataType::dtSingle: {
            quint32 bits = 0;
            if (!le(bits))
                return false;
            float f;
            std::memcpy(&f, &bits, 4);
            v = f;
            break;
        }
        case TFDDataType::dtDouble: {
            quint64 bits = 0;
            if (!le(bits))
                return false;
            double d;
            std::memcpy(&d, &bits, 8);
            v = d;
            break;
        }
        case TFDDataType::dtBCD:
        case TFDDataType::dtFmtBCD: {
            quint8 len = 0, digits = 0, signScale = 0;
            if (!byte(len) || len < 2 || !byte(digits) || !byte(signScale))
                return false;
            const int packed = len - 2;
            // This test covers the whole packed part, which the digit loop then reads with at()
            // and without further checks. Four digits need 2 bytes, and so do three.
            if (packed != (digits + 1) / 2 || m_end - m_pos < packed)
                return fail(QStringLiteral("bad decimal"));
            QString text;
            for (int i = 0; i < digits; ++i) {
                const quint8 b = quint8(m_b.at(m_pos + i / 2));
                // Even positions are the high half of a byte and odd ones the low half, so 12 50
                // with four digits reads 1, 2, 5, 0.
                const int d = i % 2 ? b & 15 : b >> 4;
                if (d > 9)
                    return fail(QStringLiteral("bad decimal digit"));
                text.append(QLatin1Char(char('0' + d)));
            }
            m_pos += packed;
            const int scale = signScale & 0x3F;
            if (scale > digits)
                return fail(QStringLiteral("bad decimal scale"));
            // The value comes back as text with all its places: 1250 with scale 2 and the sign bit
            // gives -12.50, and 05 with scale 2 gives 0.05, as an empty whole part is shown as 0.
            QString whole = text.left(digits - scale);
            while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
                whole.remove(0, 1);
            if (whole.isEmpty())
                whole = QStringLiteral("0");
            v = ((signScale & 0x80) ? QStringLiteral("-") : QString()) + whole
                + (scale ? QLatin1Char('.') + text.right(scale) : QString());
            break;
        }
        case TFDDataType::dtDate: {
            qint32 day = 0;
            if (!le(day))
                return false;
            v = dateOfStorageDay(day);
            break;
        }
        case TFDDataType::dtTime: {
            qint32 ms = 0;
            if (!le(ms))
                return false;
            v = QTime::fromMSecsSinceStartOfDay(ms);
            break;
        }
        case TFDDataType::dtDateTimeStamp: {
            qint16 year = 0;
            quint16 month = 0, day = 0, hour = 0, minute = 0, second = 0;
            quint32 ms = 0;
            if (!le(year) || !le(month) || !le(day) || !le(hour) || !le(minute) || !le(second) || !le(ms))
                return false;
            // Parts that form no date, such as month 13, give an invalid QDateTime and no reading
            // error.
            v = QDateTime(QDate(year, month, day), QTime(hour, minute, second, int(ms)));
            break;
        }
        case TFDDataType::dtDateTime: {
            quint64 bits = 0;
            if (!le(bits))
                return false;
            double ms;
            std::memcpy(&ms, &bits, 8);
            // Excludes infinities and NaN and keeps the conversion to qint64 in range.
            if (!std::isfinite(ms) || std::fabs(ms) > 1e15)
                return fail(QStringLiteral("bad date-time"));
            const qint64 whole = qint64(ms);
            // Splits the count again: 176400000 gives day 2 and a rest of 3600000, which is 2
            // January of the year 1 at 01:00.
            v = QDateTime(dateOfStorageDay(whole / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(whole % kMsPerDay)));
            break;
        }
        case TFDDataType::dtWideString:
        case TFDDataType::dtWideMemo: {
            quint32 len = 0;
            QString s;
            if (!le(len) || !utf16(len, s))
                return false;
            v = s;
            break;
        }
        case TFDDataType::dtBlob:
        case TFDDataType::dtByteString: {
            quint32 len = 0;
            // A length cut short has already recorded "truncated", and that reason stays.
            if (!le(len) || qsizetype(len) > m_end - m_pos)
                return fail(QStringLiteral("bad byte length"));
            v = m_b.mid(m_pos, len);
            m_pos += len;
            break;
        }
        }
        // Values that stand outside a row, or belong to a column added after the row began, have
        // no place in m_row. They are parsed and dropped.
        if (column < m_row.size())
            m_row[column] = v;
        return true;
    }

    // A reference and not a copy, so the bytes must outlive the reader.
    const QByteArray &m_b;
    qsizetype m_pos = 0;
    // The end of the part being read: first the end of the dictionary, then its start while the
    // body is read.
    qsizetype m_end = 0;
    QVector<QString> m_names;
    QString m_error;
    TFDDataSetTable *m_table = nullptr;
    QVector<QVariant> m_row;
    int m_tablesSeen = 0;
};

// ---------------------------------------------------------------------------
// The marshalled list

TJsonValue marshalled(const char *type, int id, TJsonValue fields)
{
    TJsonValue o = TJsonValue::Object();
    o.insert(QStringLiteral("type"), TJsonValue::String(QLatin1String(type)));
    o.insert(QStringLiteral("id"), TJsonValue::Integer(id));
    o.insert(QStringLiteral("fields"), std::move(fields));
    return o;
}

// A JSON string as the older platforms marshal it: its text in a string
// builder. Newer unmarshallers still take this form; older ones know no other.
TJsonValue marshalledString(const QString &text, int &id)
{
    TJsonValue data = TJsonValue::Object();
    data.insert(QStringLiteral("FData"), TJsonValue::String(text));
    TJsonValue builderFields = TJsonValue::Object();
    // Taken before the builder's number, so the outer object has the lower one although it is put
    // together last. Each string uses two numbers, and the caller's counter moves on with them.
    const int stringId = id++;
    builderFields.insert(QStringLiteral("FStrBuffer"), marshalled("System.SysUtils.TStringBuilder", id++, std::move(data)));
    return marshalled("System.JSON.TJSONString", stringId, std::move(builderFields));
}

// Passes null through, so lookups along a path can be chained and tested once at the end.
const TJsonValue *fieldsOf(const TJsonValue *object)
{
    return object ? object->member(u"fields") : nullptr;
}

bool unmarshalledString(const TJsonValue *object, QString &text)
{
    const TJsonValue *fields = fieldsOf(object);
    if (!fields)
        return false;
    // The newer form holds the text directly in FValue and is tried first; otherwise the text is
    // looked for in the string builder's FData. text stays as it was when neither is found.
    if (const TJsonValue *value = fields->member(u"FValue"); value && value->isString()) {
        text = value->text();
        return true;
    }
    const TJsonValue *data = fieldsOf(fields->member(u"FStrBuffer"));
    data = data ? data->member(u"FData") : nullptr;
    if (!data || !data->isString())
        return false;
    text = data->text();
    return true;
}

} // namespace

QString FDDataTypeName(TFDDataType type)
{
    for (const TypeInfo &t : kTypes)
        if (t.type == type)
            return QLatin1String(t.name);
    return QString();
}

// dtWideMemo counts as a BLOB although it holds text. The answer decides both the BlobData
// property and the place of a value in its row.
bool FDIsBlobType(TFDDataType type)
{
    return type == TFDDataType::dtWideMemo || type == TFDDataType::dtBlob || type == TFDDataType::dtByteString;
}

// Writes the objects in nested order, and the reader relies on ColumnList coming before RowList.
// Throws when there are too many columns or a value does not fit its column.
QByteArray WriteFDBinaryStorage(const TFDDataSetTable &table)
{
    // A value starts with its column number, low byte first, so column 254 would begin with FE and
    // read as the end of the row's values. The limit must therefore stay at 254 columns or fewer.
    if (table.Columns.size() > kFDMaxColumns)
        refuse(QStringLiteral("数据集的列多于 %1 个").arg(kFDMaxColumns));
    StorageWriter w;
    w.begin("Manager");
    w.boolean("UpdatesRegistry", true);
    w.begin("TableList");
    w.begin("Table");
    w.text("Name", table.Name);
    w.integer("SourceID", 1);
    w.integer("TabID", 0);
    w.boolean("EnforceConstraints", false);
    w.integer("MinimumCapacity", 50);
    w.begin("ColumnList");
    for (int i = 0; i < table.Columns.size(); ++i) {
        const TFDColumn &c = table.Columns.at(i);
        const bool decimal = c.DataType == TFDDataType::dtBCD || c.DataType == TFDDataType::dtFmtBCD;
        const bool text = c.DataType == TFDDataType::dtWideString;
        // The properties a reader asks for, in its order; those at their
        // default are left out.
        w.begin("Column");
        w.text("Name", c.Name);
        w.text("SourceName", c.Name);
        // Counts from 1, while the column numbers in front of row values count from 0.
        w.integer("SourceID", i + 1);
        w.enumeration("DataType", FDDataTypeName(c.DataType));
        if (decimal && c.Precision > 0)
            w.integer("Precision", c.Precision);
        if (decimal && c.Scale > 0)
            w.integer("Scale", c.Scale);
        if (text && c.Size > 0)
            w.integer("Size", c.Size);
        w.boolean("Searchable", true);
        // Leaving this out means false, which is what readObject assumes for a new column.
        if (c.AllowNull)
            w.boolean("AllowNull", true);
        if (c.FixedLen)
            w.boolean("FixedLen", true);
        if (FDIsBlobType(c.DataType))
            w.boolean("BlobData", true);
        w.boolean("Base", true);
        if (c.AllowNull)
            w.boolean("OAllowNull", true);
        w.boolean("OInUpdate", true);
        w.boolean("OInWhere", true);
        w.text("OriginColName", c.Name);
        if (c.SourcePrecision > 0)
            w.integer("SourcePrecision", c.SourcePrecision);
        if (c.SourceScale > 0)
            w.integer("SourceScale", c.SourceScale);
        if (c.SourceSize > 0)
            w.integer("SourceSize", c.SourceSize);
        w.end();
    }
    w.end(); // ColumnList
    w.begin("ConstraintList");
    w.end();
    w.begin("ViewList");
    w.end();
    w.begin("RowList");
    // Values of BLOB columns follow the others in each row.
    QVector<int> order;
    // The first pass takes the ordinary columns and the second the BLOBs: for dtInt32, dtBlob,
    // dtBoolean the order is 0, 2, 1. Each value still carries its original column number, so the
    // reader puts it back in place.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < table.Columns.size(); ++i)
            if (FDIsBlobType(table.Columns.at(i).DataType) == (pass == 1))
                order.append(i);
    for (int r = 0; r < table.Rows.size(); ++r) {
        const QVector<QVariant> &row = table.Rows.at(r);
        w.begin("Row");
        w.longWord("RowID", quint32(r));
        w.begin("Original");
        // A row shorter than the column list is allowed; its missing values are left out like
        // NULLs.
        for (const int i : order)
            if (i < row.size() && !isNullValue(row.at(i)))
                w.columnValue(i, table.Columns.at(i), row.at(i));
        w.end();
        w.end();
    }
    w.end(); // RowList
    w.end(); // Table
    w.end(); // TableList
    w.begin("RelationList");
    w.end();
    w.begin("UpdatesJournal");
    w.begin("Changes");
    w.end();
    w.end();
    w.end(); // Manager
    return w.finish();
}

bool ReadFDBinaryStorage(const QByteArray &bytes, TFDDataSetTable &table, QString &error)
{
    // Clears what the caller's table held, so that old columns and rows do not mix with the new
    // ones.
    table = TFDDataSetTable();
    StorageReader reader(bytes);
    return reader.read(table, error);
}

TJsonValue FDJSONDataSetsToJson(const TFDJSONDataSets &list)
{
    // Numbers 1 and 2 belong to the list and its JSON object, which are built last, below.
    int id = 3;
    TJsonValue pairs = TJsonValue::Array();
    for (const TFDDataSetTable &table : list.DataSets) {
        const QByteArray storage = WriteFDBinaryStorage(table);
        const QByteArray packed = DeflateBlock(storage);
        // The first pair gets 3, its name 4 and 5 and its storage text 6 and 7, so the next pair
        // starts at 8.
        const int pairId = id++;
        TJsonValue pairFields = TJsonValue::Object();
        pairFields.insert(QStringLiteral("FJsonString"), marshalledString(table.Name, id));
        // The packed storage is binary, and base64 turns it into plain ASCII that a JSON string
        // can carry.
        pairFields.insert(QStringLiteral("FJsonValue"), marshalledString(QString::fromLatin1(packed.toBase64()), id));
        pairs.append(marshalled("System.JSON.TJSONPair", pairId, std::move(pairFields)));
    }
    TJsonValue objectFields = TJsonValue::Object();
    objectFields.insert(QStringLiteral("FMembers"), std::move(pairs));
    TJsonValue listFields = TJsonValue::Object();
    listFields.insert(QStringLiteral("FDataSets"), marshalled("System.JSON.TJSONObject", 2, std::move(objectFields)));
    return marshalled("Data.FireDACJSONReflect.TFDJSONDataSets", 1, std::move(listFields));
}

bool FDJSONDataSetsFromJson(const TJsonValue &json, TFDJSONDataSets &list, QString &error)
{
    list = TFDJSONDataSets();
    const TJsonValue *type = json.member(u"type");
    if (!type || type->text() != QLatin1String("Data.FireDACJSONReflect.TFDJSONDataSets")) {
        error = QStringLiteral("not a data-set list");
        return false;
    }
    // Follows fields, FDataSets, fields, FMembers. The inner test is needed because member is
    // called on the result of fieldsOf, which may be null.
    const TJsonValue *fields = fieldsOf(fieldsOf(&json) ? fieldsOf(&json)->member(u"FDataSets") : nullptr);
    const TJsonValue *members = fields ? fields->member(u"FMembers") : nullptr;
    if (!members || !members->isArray()) {
        error = QStringLiteral("the list holds no data sets");
        return false;
    }
    for (int i = 0; i < members->size(); ++i) {
        const TJsonValue *pair = fieldsOf(&members->at(i));
        QString name, base64;
        if (!pair || !unmarshalledString(pair->member(u"FJsonString"), name)
            || !unmarshalledString(pair->member(u"FJsonValue"), base64)) {
            error = QStringLiteral("data set %1 is not a name and a text").arg(i);
            return false;
        }
        QByteArray storage;
        // fromBase64 skips characters outside its alphabet, so a damaged text shows up here or in
        // the storage reader and not in the decoding.
        if (!InflateBlock(QByteArray::fromBase64(base64.toLatin1()), qsizetype(1) << 30, storage)) {
            error = QStringLiteral("data set %1 does not inflate").arg(name);
            return false;
        }
        TFDDataSetTable table;
        // The reader has already set error. Data sets read before this one stay in the list, so a
        // caller should not use it after a false result.
        if (!ReadFDBinaryStorage(storage, table, error))
            return false;
        // The pair's name replaces the one stored inside the table. Equal names are not merged;
        // the list keeps both in order.
        table.Name = name;
        list.DataSets.append(table);
    }
    return true;
}
