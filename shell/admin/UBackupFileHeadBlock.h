#pragma once
// The header block of a backup file: 8192 bytes at the start of the file that
// say who made the backup, when, with which program and engine, and whether a
// password protects it. The database copy follows at byte 8192.
//
// Block layout before the scramble (integers little-endian): the format flag
// (4 bytes), the length N of the field stream (4 bytes, signed), the field
// stream (N bytes, at most 8184), zero bytes to the end of the block.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class TBackupFileHeadBlock
{
public:
    static constexpr int BlockSize = 8192;
    static constexpr int MaxFieldStreamSize = BlockSize - 8;
    static constexpr quint32 FormatVerifyFlag = 0x02B3F9D1;

    // The tags of the values in the field stream.
    static constexpr quint8 TagAnsiShort = 6;   // 1-byte length, single-byte text
    static constexpr quint8 TagUtf8Long = 12;   // 4-byte length, UTF-8
    static constexpr quint8 TagUtf16 = 18;      // 4-byte count of UTF-16 units, UTF-16LE
    static constexpr quint8 TagUtf8 = 20;       // 4-byte length, UTF-8
    static constexpr quint8 TagDateTime = 17;   // then an 8-byte double
    static constexpr quint8 TagTrue = 9;
    static constexpr quint8 TagFalse = 8;

    TBackupFileHeadBlock();

    // Block to zeros, texts empty, operator -1, versions 0, no password, the
    // time now.
    void ClearContent();
    // Fields into the block, then the scramble. False (block left as built,
    // unscrambled) when the fields take more than 8184 bytes.
    bool PutObjectToBuffer();
    // Unscrambles the block and reads the fields out of it. False when the
    // block is not a header of this format or any field is malformed; the
    // fields are then left as they were.
    bool GetObjectFromBuffer();

    QByteArray MsgGlobalBuffer; // always BlockSize bytes
    quint32 m_nFormatVerifyFlag = FormatVerifyFlag;

    QString m_strUserName;
    qint64 m_nUserSN = -1;
    quint16 m_nVersion1 = 0;
    quint16 m_nVersion2 = 0;
    bool m_bNeedPassword = false;
    QString m_strPassword;
    QDateTime m_dDateTime;
    QString m_OSVersion;
    QString m_FireBirdVersion;
    QString m_FireBirdODS_V1;
    QString m_FireBirdODS_V2;

    // The block scramble and its inverse (position-dependent XOR).
    static void Scramble(QByteArray &block);
    static void Unscramble(QByteArray &block);

    // Date-times as days since 1899-12-30 with the time of day as fraction.
    static double DateTimeToDays(const QDateTime &dt);
    // Empty for a value that is no date-time (not finite, outside 0001-9999).
    static std::optional<QDateTime> DaysToDateTime(double days);

    // The tag the writer chooses for a text.
    static quint8 StringTag(const QString &text);

private:
    bool WriteFieldsToStream(QByteArray &stream) const;
    bool ReadFieldsFromStream(const QByteArray &stream);
};
