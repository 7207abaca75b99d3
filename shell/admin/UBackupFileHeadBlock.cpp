/*
 * Converts the description of a backup to and from a scrambled block of fixed size. For writing,
 * the fields are packed into a tagged little-endian stream, which goes into the block behind a
 * format flag and its length; then the whole block is scrambled. Reading undoes these steps in
 * reverse and checks block size, flag, lengths and tags on the way. Both directions share
 * MsgGlobalBuffer, so it must be filled before GetObjectFromBuffer and is ready to store after
 * PutObjectToBuffer.
 */
#include "UBackupFileHeadBlock.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The scramble keys of this program. Backups of a build with other keys are
// unreadable, so they never change.
constexpr quint8 kKeyEven = 0x5C;
constexpr quint8 kKeyOdd = 0xA7;
constexpr quint32 kPositionModulus = 241;

quint8 keyByte(int position)
{
    return (position % 2 == 0) ? kKeyEven : kKeyOdd;
}

// The result lies between 0 and 240 and so fits a byte. Position 0 gives 11; position 7 gives 270
// % 241 = 29.
quint8 positionByte(int position)
{
    return quint8((quint32(position) * 37u + 11u) % kPositionModulus);
}

// Day zero of the Delphi and OLE date format, in which a date is a count of days and the time of
// day its fraction.
const QDate &dayZero()
{
    static const QDate day(1899, 12, 30);
    return day;
}

// Day numbers of 0001-01-01 and 10000-01-01 relative to day zero.
constexpr double kFirstDay = -693593.0;
// The end is exclusive: 9999-12-31 is day 2958465, and its times stay below this bound.
constexpr double kEndDay = 2958466.0;
constexpr qint64 kMsecsPerDay = 86400000;

void putInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes tag, length and content. The length counts 16-bit units for UTF-16 and bytes otherwise,
// and takes four bytes except under the short tag, where it takes one. "abc" becomes the tag, 3
// and the three letters.
void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const quint8 tag = TBackupFileHeadBlock::StringTag(text);
    out.append(char(tag));
    switch (tag) {
    case TBackupFileHeadBlock::TagUtf16:
        putInt32(out, qint32(text.size()));
        for (const QChar ch : text) {
            out.append(char(ch.unicode() & 0xFF));
            out.append(char(ch.unicode() >> 8));
        }
        break;
    case TBackupFileHeadBlock::TagUtf8:
    case TBackupFileHeadBlock::TagUtf8Long:
        putInt32(out, qint32(utf8.size()));
        out.append(utf8);
        break;
    default:
        // One byte is enough for the length, since StringTag picks the short tag only for up to
        // 255 bytes.
        out.append(char(utf8.size()));
        out.append(utf8);
        break;
    }
}

// Reads the field stream with every length checked against what is left:
// a header comes from a file, and a length that points past the stream is
// a damaged or foreign file, never a reason to read beyond it.
class StreamReader
{
public:
    explicit StreamReader(const QByteArray &stream) : m_data(stream) {}

    // Hands out a pointer into the stream and moves past the bytes. The count is compared with
    // what is left, not added to the position, so a huge count cannot overflow. On failure the
    // position stays.
    bool bytes(qint64 count, const char **where)
    {
        if (count < 0 || count > m_data.size() - m_pos)
            return false;
        *where = m_data.constData() + m_pos;
        m_pos += count;
        return true;
    }
    bool byte(quint8 &value)
    {
        const char *p;
        if (!bytes(1, &p))
            return false;
        value = quint8(*p);
        return true;
    }
    template <class T>
    bool integer(T &value)
    {
        const char *p;
        if (!bytes(sizeof(T), &p))
            return false;
        value = qFromLittleEndian<T>(p);
        return true;
    }
    bool text(QString &value)
    {
        quint8 tag;
        if (!byte(tag))
            return false;
        const char *p;
        switch (tag) {
        case TBackupFileHeadBlock::TagAnsiShort: {
            quint8 length;
            if (!byte(length) || !bytes(length, &p))
                return false;
            // The writer puts only ASCII under this tag; higher bytes found here are read as
            // Latin-1.
            value = QString::fromLatin1(p, length);
            return true;
        }
        case TBackupFileHeadBlock::TagUtf8:
        case TBackupFileHeadBlock::TagUtf8Long: {
            qint32 length;
            if (!integer(length) || !bytes(length, &p))
                return false;
            value = QString::fromUtf8(p, length);
            return true;
        }
        case TBackupFileHeadBlock::TagUtf16: {
            qint32 units;
            // The size is computed in 64 bits: 1,500,000,000 units make 3,000,000,000 bytes, too
            // many for a 32-bit integer. The check precedes the resize, so a damaged count
            // allocates nothing.
            if (!integer(units) || units < 0 || !bytes(2 * qint64(units), &p))
                return false;
            value.resize(units);
            for (qint32 i = 0; i < units; ++i)
                value[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
            return true;
        }
        default:
            return false;
        }
    }
    // The tag itself is the value; no data byte follows it.
    bool boolean(bool &value)
    {
        quint8 tag;
        if (!byte(tag) || (tag != TBackupFileHeadBlock::TagTrue && tag != TBackupFileHeadBlock::TagFalse))
            return false;
        value = tag == TBackupFileHeadBlock::TagTrue;
        return true;
    }
    bool dateTime(QDateTime &value)
    {
        quint8 tag;
        quint64 bits;
        if (!byte(tag) || tag != TBackupFileHeadBlock::TagDateTime || !integer(bits))
            return false;
        double days;
        std::memcpy(&days, &bits, sizeof days);
        const std::optional<QDateTime> dt = TBackupFileHeadBlock::DaysToDateTime(days);
        if (!dt)
            return false;
        value = *dt;
        return true;
    }

private:
    // Only a reference, so the stream must outlive the reader.
    const QByteArray &m_data;
    qint64 m_pos = 0;
};

} // namespace

TBackupFileHeadBlock::TBackupFileHeadBlock()
{
    ClearContent();
}

void TBackupFileHeadBlock::ClearContent()
{
    MsgGlobalBuffer = QByteArray(BlockSize, '\0');
    m_strUserName.clear();
    m_nUserSN = -1;
    m_nVersion1 = 0;
    m_nVersion2 = 0;
    m_bNeedPassword = false;
    m_strPassword.clear();
    m_dDateTime = QDateTime::currentDateTime();
    m_OSVersion.clear();
    m_FireBirdVersion.clear();
    m_FireBirdODS_V1.clear();
    m_FireBirdODS_V2.clear();
}

// The order of the tests matters. UTF-16 wins when UTF-8 would be no shorter: "é" has 2 bytes for
// 1 unit. "abé" has 4 bytes against 6 and becomes TagUtf8. Plain ASCII is split by length, 255
// bytes still being short. An empty text gives 0 >= 0 and is written as UTF-16 with no units.
quint8 TBackupFileHeadBlock::StringTag(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() >= 2 * text.size())
        return TagUtf16;
    for (const char c : utf8)
        if (quint8(c) >= 0x80)
            return TagUtf8;
    if (utf8.size() > 255)
        return TagUtf8Long;
    return TagAnsiShort;
}

// The order of the fields is the file format and must match ReadFieldsFromStream. The plain
// integers carry no tag, so a shifted field would go unnoticed there.
bool TBackupFileHeadBlock::WriteFieldsToStream(QByteArray &stream) const
{
    stream.clear();
    putText(stream, m_strUserName);
    char bytes[8];
    qToLittleEndian(m_nUserSN, bytes);
    stream.append(bytes, 8);
    qToLittleEndian(m_nVersion1, bytes);
    stream.append(bytes, 2);
    qToLittleEndian(m_nVersion2, bytes);
    stream.append(bytes, 2);
    stream.append(char(m_bNeedPassword ? TagTrue : TagFalse));
    putText(stream, m_strPassword);
    stream.append(char(TagDateTime));
    const double days = DateTimeToDays(m_dDateTime);
    quint64 bits;
    std::memcpy(&bits, &days, sizeof bits);
    qToLittleEndian(bits, bytes);
    stream.append(bytes, 8);
    putText(stream, m_OSVersion);
    putText(stream, m_FireBirdVersion);
    putText(stream, m_FireBirdODS_V1);
    putText(stream, m_FireBirdODS_V2);
    return true;
}

bool TBackupFileHeadBlock::ReadFieldsFromStream(const QByteArray &stream)
{
    StreamReader in(stream);
    // Everything is read into locals first, so a stream that breaks off halfway leaves the
    // object's fields untouched.
    QString userName, password, osVersion, engineVersion, odsMajor, odsMinor;
    qint64 userSN;
    quint16 version1, version2;
    bool needPassword;
    QDateTime made;
    if (!in.text(userName) || !in.integer(userSN) || !in.integer(version1) || !in.integer(version2)
        || !in.boolean(needPassword) || !in.text(password) || !in.dateTime(made) || !in.text(osVersion)
        || !in.text(engineVersion) || !in.text(odsMajor) || !in.text(odsMinor))
        return false;
    m_strUserName = userName;
    m_nUserSN = userSN;
    m_nVersion1 = version1;
    m_nVersion2 = version2;
    m_bNeedPassword = needPassword;
    m_strPassword = password;
    m_dDateTime = made;
    m_OSVersion = osVersion;
    m_FireBirdVersion = engineVersion;
    m_FireBirdODS_V1 = odsMajor;
    m_FireBirdODS_V2 = odsMinor;
    return true;
}

// Layout: flag in bytes 0 to 3, stream length in 4 to 7, the stream from 8, zeros after it. A
// stream that is too long fails before the buffer is changed. MaxFieldStreamSize must leave room
// for the 8 leading bytes within BlockSize.
bool TBackupFileHeadBlock::PutObjectToBuffer()
{
    QByteArray stream;
    if (!WriteFieldsToStream(stream) || stream.size() > MaxFieldStreamSize)
        return false;
    MsgGlobalBuffer = QByteArray(BlockSize, '\0');
    qToLittleEndian(m_nFormatVerifyFlag, MsgGlobalBuffer.data());
    qToLittleEndian(qint32(stream.size()), MsgGlobalBuffer.data() + 4);
    std::memcpy(MsgGlobalBuffer.data() + 8, stream.constData(), size_t(stream.size()));
    Scramble(MsgGlobalBuffer);
    return true;
}

bool TBackupFileHeadBlock::GetObjectFromBuffer()
{
    if (MsgGlobalBuffer.size() != BlockSize)
        return false;
    // Works in place, so the buffer holds plain content afterwards. A second call would scramble
    // it again and fail at the flag; refill the buffer first.
    Unscramble(MsgGlobalBuffer);
    const quint32 flag = qFromLittleEndian<quint32>(MsgGlobalBuffer.constData());
    const qint32 length = qFromLittleEndian<qint32>(MsgGlobalBuffer.constData() + 4);
    if (flag != m_nFormatVerifyFlag || length < 0 || length > MaxFieldStreamSize)
        return false;
    return ReadFieldsFromStream(MsgGlobalBuffer.mid(8, length));
}

void TBackupFileHeadBlock::Scramble(QByteArray &block)
{
    char *p = block.data();
    for (int i = 0; i < block.size(); ++i) {
        p[i] = char(quint8(p[i]) ^ keyByte(i));
        p[i] = char(quint8(p[i]) ^ positionByte(i));
    }
}

// XOR undoes itself, so the same two bytes restore the original. A zero at position 0 is stored as
// 0x5C ^ 0x0B = 0x57 and comes back as zero.
void TBackupFileHeadBlock::Unscramble(QByteArray &block)
{
    char *p = block.data();
    for (int i = 0; i < block.size(); ++i) {
        p[i] = char(quint8(p[i]) ^ positionByte(i));
        p[i] = char(quint8(p[i]) ^ keyByte(i));
    }
}

// 1899-12-31 12:00 gives 1.5. 1899-12-29 18:00 is day -1 with fraction 0.75 and gives -1.75.
double TBackupFileHeadBlock::DateTimeToDays(const QDateTime &dt)
{
    const double days = double(dayZero().daysTo(dt.date()));
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    // Before day zero the fraction still counts forward from midnight.
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<QDateTime> TBackupFileHeadBlock::DaysToDateTime(double days)
{
    // NaN passes both range comparisons, so it needs the separate test.
    if (!std::isfinite(days) || days < kFirstDay || days >= kEndDay)
        return std::nullopt;
    // Truncation goes towards zero, which matches the writing side: -1.75 splits into day -1 and
    // 0.75, hence 1899-12-29 18:00.
    const double whole = std::trunc(days);
    qint64 msecs = qint64(std::llround(std::fabs(days - whole) * double(kMsecsPerDay)));
    // A fraction just below 1 can round up to 86400000, which is no valid time of day; it becomes
    // 23:59:59.999 of the same day.
    if (msecs >= kMsecsPerDay)
        msecs = kMsecsPerDay - 1;
    const QDate date = dayZero().addDays(qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}
