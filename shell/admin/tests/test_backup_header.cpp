// The backup file format: the header block byte for byte, its text tags, its
// limits, the refusal of damaged headers, the password rules, the backup
// list and the file side of writing a backup. No database is needed: a
// backup copies whatever file it is given.
#include "UBackupFileHeadBlock.h"
#include "UBackupFileOperations.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <sys/stat.h>

namespace {

// The folder comes from a macro the build defines as a string literal.
const QString kFixtureDir = QStringLiteral(PARDEXA_ADMIN_FIXTURES);
// The stored form of the fixture's password, 49 ASCII characters long. The writer test puts that
// count in the length byte before this text.
const QString kStoredSecret12 = QStringLiteral("$pb$MDEyMzQ1Njc4OWFi$bFahp/NgMFLtfYB7jjJSZEzO18QB");
const QString kDoctor = QStringLiteral("张医生");
const QString kOs = QStringLiteral("Debian GNU/Linux 12 (bookworm) (linux 6.1.0)");

// With no limit the whole file is read. A limit of 8192 gives just the header block of a backup.
QByteArray readFile(const QString &path, qint64 max = -1)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return max < 0 ? f.readAll() : f.read(max);
}

// A failed ASSERT leaves only this function, and the calling test runs on with the failure
// recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The same values as in the stored fixture file. If one changes here, the comparison with the
// file's bytes fails.
TBackupFileHeadBlock fixtureValues()
{
    TBackupFileHeadBlock head;
    head.m_strUserName = kDoctor;
    head.m_nUserSN = 7;
    head.m_nVersion1 = 0;
    head.m_nVersion2 = 978;
    head.m_bNeedPassword = true;
    head.m_strPassword = kStoredSecret12;
    head.m_dDateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    head.m_OSVersion = kOs;
    head.m_FireBirdVersion = QStringLiteral("3.0.11");
    head.m_FireBirdODS_V1 = QStringLiteral("12");
    head.m_FireBirdODS_V2 = QStringLiteral("0");
    return head;
}

// Four bytes, lowest first, whatever the host's byte order: 3 becomes 03 00 00 00 and -5 becomes
// FB FF FF FF.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A header block with the given field stream, scrambled as written.
QByteArray blockWithStream(const QByteArray &stream, qint32 declaredLength, quint32 flag = 0x02B3F9D1)
{
    // Layout: bytes 0 to 3 hold the format flag, 4 to 7 the stream length, and the stream starts
    // at 8. The length is passed separately from the stream so that a test can declare a wrong
    // one. A stream above 8184 bytes is cut to fit the block, and a shorter one is followed by
    // zeros.
    QByteArray block(TBackupFileHeadBlock::BlockSize, '\0');
    qToLittleEndian(flag, block.data());
    qToLittleEndian(declaredLength, block.data() + 4);
    std::memcpy(block.data() + 8, stream.constData(), size_t(qMin<qsizetype>(stream.size(), block.size() - 8)));
    // Done last, when all fields are in place, because the reader expects the scrambled form.
    TBackupFileHeadBlock::Scramble(block);
    return block;
}

// Uses a new object for each block, so no value from an earlier read can hide a failure.
bool readsBack(const QByteArray &block)
{
    TBackupFileHeadBlock head;
    head.MsgGlobalBuffer = block;
    return head.GetObjectFromBuffer();
}

// The field stream of a valid header with one field replaced.
QByteArray validStream(const QByteArray &userNameField = QByteArray(1, 18) + le32(0))
{
    // With the default name field the stream is 40 bytes long: name 0 to 4, operator 5 to 12,
    // versions 13 to 16, password flag 17, password text 18 to 22, time tag 23, time 24 to 31,
    // then four empty texts of two bytes each. The damaged-header cases below change bytes at
    // these offsets, so a change to the order or size of a field must be carried over there.
    QByteArray s = userNameField;
    s += QByteArray(8, '\0');            // operator 0
    // Two 16-bit numbers, low byte first: D2 03 is 0x03D2, which is 978.
    s += QByteArray::fromHex("0000d203"); // versions 0 and 978
    // The flag is a tag with no value after it: 8 for false, 9 for true.
    s += char(8);                         // no password
    s += char(18) + le32(0);              // empty password text
    s += char(17) + QByteArray::fromHex("0000000080252341"); // a date-time
    // Operating system, Firebird version and the two ODS parts, each as tag 6 with a one-byte
    // length of 0. The writer marks an empty text with tag 18 instead, and the reader takes both
    // forms.
    for (int i = 0; i < 4; ++i)
        s += char(6) + QByteArray(1, '\0');
    return s;
}

} // namespace

// Reads a stored file and not the writer's own output, so a format change made to writer and
// reader alike is still noticed.
TEST(BackupHeader, TheFixtureOfProgramVersion0978ReadsBack)
{
    TBackupFileHeadBlock head;
    head.MsgGlobalBuffer = readFile(kFixtureDir + QStringLiteral("/backup_0978_protected.ovbak"), 8192);
    ASSERT_TRUE(head.GetObjectFromBuffer());
    EXPECT_EQ(head.m_strUserName, kDoctor);
    EXPECT_EQ(head.m_nUserSN, 7);
    EXPECT_EQ(head.m_nVersion1, 0);
    EXPECT_EQ(head.m_nVersion2, 978);
    EXPECT_TRUE(head.m_bNeedPassword);
    EXPECT_EQ(head.m_strPassword, kStoredSecret12);
    EXPECT_EQ(head.m_dDateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(head.m_OSVersion, kOs);
    EXPECT_EQ(head.m_FireBirdVersion, QStringLiteral("3.0.11"));
    EXPECT_EQ(head.m_FireBirdODS_V1, QStringLiteral("12"));
    EXPECT_EQ(head.m_FireBirdODS_V2, QStringLiteral("0"));
}

TEST(BackupHeader, WritingTheFixtureValuesGivesTheFixtureBytes)
{
    TBackupFileHeadBlock head = fixtureValues();
    ASSERT_TRUE(head.PutObjectToBuffer());
    const QByteArray fixture = readFile(kFixtureDir + QStringLiteral("/backup_0978_protected.ovbak"), 8192);
    ASSERT_EQ(head.MsgGlobalBuffer.size(), 8192);
    // Compares the whole block, including the scramble and the filling after the stream.
    EXPECT_EQ(head.MsgGlobalBuffer, fixture);

    // And the layout before the scramble, field by field.
    QByteArray plain = head.MsgGlobalBuffer;
    TBackupFileHeadBlock::Unscramble(plain);
    QByteArray stream;
    // The count is in UTF-16 units, not bytes: 3 units take 6 bytes, and 张, U+5F20, is stored as
    // 20 5F.
    stream += char(18) + le32(3) + QByteArray::fromHex("205f3b531f75"); // 张医生, UTF-16LE
    // The operator number 7 takes eight bytes, while each version number takes two.
    stream += QByteArray::fromHex("0700000000000000");
    stream += QByteArray::fromHex("0000d203");
    stream += char(9);
    stream += char(6) + QByteArray(1, char(49)) + kStoredSecret12.toLatin1();
    // Days since 30 December 1899: 5 March 2024 is day 45356, and 14:30 is 870 of 1440 minutes, a
    // fraction of about 0.604.
    double days = 45356.0 + (14 * 60 + 30) / 1440.0;
    QByteArray dayBytes(8, '\0');
    std::memcpy(dayBytes.data(), &days, 8);
    stream += char(17) + dayBytes;
    stream += char(6) + QByteArray(1, char(kOs.size())) + kOs.toLatin1();
    stream += char(6) + QByteArray(1, char(6)) + QByteArrayLiteral("3.0.11");
    stream += char(6) + QByteArray(1, char(2)) + QByteArrayLiteral("12");
    stream += char(6) + QByteArray(1, char(1)) + QByteArrayLiteral("0");
    EXPECT_EQ(plain.left(4), QByteArray::fromHex("d1f9b302"));
    // The declared length counts the stream alone, without the flag and the length field before
    // it.
    EXPECT_EQ(plain.mid(4, 4), le32(stream.size()));
    EXPECT_EQ(plain.mid(8, stream.size()), stream);
    // The rest of the block must be zero before the scramble, so equal values give equal blocks.
    EXPECT_EQ(plain.mid(8 + stream.size()), QByteArray(8192 - 8 - stream.size(), '\0'));
}

TEST(BackupHeader, TextTagsFollowTheTextsBytes)
{
    // In these cases tag 6 goes with ASCII text of up to 255 characters, 12 with longer ASCII
    // text, 18 with the Chinese and the empty texts, and 20 with accented Latin ones. The 255 and
    // 256 pair sits on either side of what a one-byte length can hold.
    const struct {
        QString text;
        quint8 tag;
    } cases[] = {
        {QStringLiteral("abc"), 6},
        {QString(255, QLatin1Char('a')), 6},
        {QString(256, QLatin1Char('a')), 12},
        {QStringLiteral("张三"), 18},
        {QStringLiteral("张a"), 18},
        {QStringLiteral("Café Müller"), 20},
        {QString(300, QLatin1Char('e')) + QStringLiteral("é"), 20},
        {QString(), 18},
        {kStoredSecret12, 6},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TBackupFileHeadBlock::StringTag(c.text), c.tag) << c.text.toStdString();
        TBackupFileHeadBlock head;
        // The name is the first field, so its tag can be read at a fixed place. The same text in
        // the later OS field reads back only if the reader steps over the name by exactly the
        // right number of bytes.
        head.m_strUserName = c.text;
        head.m_OSVersion = c.text;
        ASSERT_TRUE(head.PutObjectToBuffer());
        QByteArray plain = head.MsgGlobalBuffer;
        TBackupFileHeadBlock::Unscramble(plain);
        // Byte 8 is the first of the stream, after flag and length.
        EXPECT_EQ(quint8(plain[8]), c.tag) << c.text.toStdString();
        TBackupFileHeadBlock back;
        back.MsgGlobalBuffer = head.MsgGlobalBuffer;
        ASSERT_TRUE(back.GetObjectFromBuffer()) << c.text.toStdString();
        EXPECT_EQ(back.m_strUserName, c.text);
        EXPECT_EQ(back.m_OSVersion, c.text);
    }
}

TEST(BackupHeader, AFieldStreamOf8184BytesFitsAnd8185DoNot)
{
    TBackupFileHeadBlock probe;
    ASSERT_TRUE(probe.PutObjectToBuffer());
    QByteArray plain = probe.MsgGlobalBuffer;
    TBackupFileHeadBlock::Unscramble(plain);
    // With every text empty this is 52: name 5, operator 8, versions 4, flag 1, password 5, time 9
    // and four more texts of 5.
    const int base = qFromLittleEndian<qint32>(plain.constData() + 4); // everything empty
    // The OS text as a tag-12 string: one byte of it is one byte of stream
    // once it is longer than 255 (its length field grows from 1 to 4 bytes).
    const int fits = 8184 - base;
    // An empty text takes five bytes, a tag and a four-byte count, and so do the tag and length
    // before a tag-12 text. The stream is therefore base plus the number of characters: 52 + 8132
    // = 8184 fits, one more character does not.
    for (const int extra : {0, 1}) {
        TBackupFileHeadBlock head;
        head.m_dDateTime = probe.m_dDateTime;
        head.m_OSVersion = QString(fits + extra, QLatin1Char('x'));
        // Kept to show that a refused write changes nothing in the buffer.
        const QByteArray before = head.MsgGlobalBuffer;
        EXPECT_EQ(head.PutObjectToBuffer(), extra == 0) << extra;
        if (extra == 0) {
            QByteArray block = head.MsgGlobalBuffer;
            TBackupFileHeadBlock::Unscramble(block);
            EXPECT_EQ(qFromLittleEndian<qint32>(block.constData() + 4), 8184);
            EXPECT_TRUE(readsBack(head.MsgGlobalBuffer));
        } else {
            EXPECT_EQ(head.MsgGlobalBuffer, before) << "a refused header leaves the block as it was";
        }
    }
    // The reader holds to the same limit on the declared length.
    EXPECT_TRUE(readsBack(blockWithStream(validStream(), validStream().size())));
    // The stream itself is intact here. Only the declared length exceeds the 8192 - 8 = 8184 bytes
    // the block has room for.
    EXPECT_FALSE(readsBack(blockWithStream(validStream(), 8185)));
}

TEST(BackupHeader, DamagedOrForeignHeadersAreRefused)
{
    const QByteArray ok = validStream();
    // Each block spoils the valid stream or its frame in one way. Declaring one byte less cuts off
    // the length byte of the last text. The UTF-16 count 0x40000000 makes 0x80000000 bytes when
    // doubled, which no longer fits a signed 32-bit number, so the check must not rely on such a
    // product.
    const struct {
        const char *what;
        QByteArray block;
    } cases[] = {
        {"another format flag", blockWithStream(ok, ok.size(), 0x02B3F9D2)},
        {"a block of zeros", QByteArray(8192, '\0')},
        {"not scrambled", [&] {
             // The helper has already scrambled the block, so undoing that gives the plain form,
             // which the reader must refuse.
             QByteArray b = blockWithStream(ok, ok.size());
             TBackupFileHeadBlock::Unscramble(b);
             return b;
         }()},
        {"a negative stream length", blockWithStream(ok, -1)},
        {"a stream that ends early", blockWithStream(ok, ok.size() - 1)},
        {"an unknown text tag", blockWithStream(validStream(QByteArray(1, 7) + QByteArray(1, '\0')), ok.size())},
        {"a negative text length", blockWithStream(validStream(QByteArray(1, 20) + le32(-5)), ok.size())},
        {"a text longer than the stream", blockWithStream(validStream(QByteArray(1, 12) + le32(100000)), ok.size())},
        {"a UTF-16 count past the stream", blockWithStream(validStream(QByteArray(1, 18) + le32(0x40000000)), ok.size())},
        {"a boolean that is no boolean", [&] {
             QByteArray s = ok;
             // Offset 17 is the password flag, where only 8 and 9 are valid.
             s[5 + 8 + 4] = char(1);
             return blockWithStream(s, s.size());
         }()},
        {"a time without its tag", [&] {
             QByteArray s = ok;
             // Offset 23 is the tag before the time, which must be 17.
             s[5 + 8 + 4 + 1 + 5] = char(16);
             return blockWithStream(s, s.size());
         }()},
        {"a time that is not a number", [&] {
             QByteArray s = ok;
             // Offset 24 starts the time. These eight bytes, lowest first, are the double
             // 0x7FF8000000000000, a NaN. The explicit size is needed because the literal contains
             // zero bytes.
             std::memcpy(s.data() + 5 + 8 + 4 + 1 + 5 + 1, "\0\0\0\0\0\0\xf8\x7f", 8);
             return blockWithStream(s, s.size());
         }()},
        {"a block too short", QByteArray(100, '\0')},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(readsBack(c.block)) << c.what;
    // Without this check a mistake in validStream() would make the refusals above pass for the
    // wrong reason.
    EXPECT_TRUE(readsBack(blockWithStream(ok, ok.size()))) << "the stream the cases spoil is itself valid";
}

TEST(BackupHeader, TimesRoundTripThroughDaysSince1899)
{
    // An ordinary time, day zero itself, a time before day zero, and the last millisecond of a
    // day, which must not be rounded into the next one.
    const QDateTime times[] = {
        QDateTime(QDate(2024, 3, 5), QTime(14, 30)),
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(1899, 12, 29), QTime(6, 0)),
        QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59, 999)),
    };
    for (const QDateTime &t : times)
        EXPECT_EQ(TBackupFileHeadBlock::DaysToDateTime(TBackupFileHeadBlock::DateTimeToDays(t)), t)
            << t.toString(Qt::ISODateWithMs).toStdString();
    // Before day zero the whole part counts days back while the fraction still counts forward from
    // midnight: 06:00 on day -1 is -1.25, not the -0.75 of a continuous scale.
    EXPECT_DOUBLE_EQ(TBackupFileHeadBlock::DateTimeToDays(times[2]), -1.25);
    // Day counts outside the supported range give no date at all, so callers have to test the
    // result.
    EXPECT_FALSE(TBackupFileHeadBlock::DaysToDateTime(1e300));
    EXPECT_FALSE(TBackupFileHeadBlock::DaysToDateTime(-1e7));
}

TEST(BackupFileNames, NamesThatWouldLeaveTheFolderOrHideAreRefused)
{
    // Refused are names with a path separator, with a leading dot, with a zero character, and
    // empty ones. The zero character matters because a QString keeps it, while a system call would
    // end the name there and see only "a". Spaces, Chinese text and a typed extension are
    // accepted.
    const struct {
        QString name;
        bool accepted;
    } cases[] = {
        {QStringLiteral("门诊管护备份包_1A2B3C4D"), true},
        {QStringLiteral("周五 backup.ovbak"), true},
        {QStringLiteral("../clinic"), false},
        {QStringLiteral("sub/clinic"), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TBackupFileOperations::BackupNameAcceptable(c.name), c.accepted) << c.name.toStdString();
    // The extension is added even when the name already ends in it, so the file name is always the
    // typed name plus .ovbak.
    EXPECT_EQ(TBackupFileOperations::BackupFilePath(QStringLiteral("/srv/bak"), QStringLiteral("x.ovbak")),
              QStringLiteral("/srv/bak/x.ovbak.ovbak"));
    const QString proposed = TBackupFileOperations::ProposedBackupName();
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("门诊管护备份包_")));
    // The fixed prefix is followed by eight characters without lower-case letters.
    EXPECT_EQ(proposed.size(), QStringLiteral("门诊管护备份包_").size() + 8);
    EXPECT_EQ(proposed.right(8), proposed.right(8).toUpper());
    EXPECT_FALSE(TBackupFileOperations::OperatingSystemDescription().contains(QLatin1Char('\n')));
}

namespace {
// Gives each test a temporary folder with a made-up database file. The folder and its contents are
// removed with the fixture.
class BackupFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("TAVO_DATA.FDB"));
        // 196731 bytes, not a multiple of 65536, so a copy made in blocks of that size has to
        // handle a short last one.
        payload = QByteArray(3 * 65536 + 123, '\0');
        // i * 7 alone would repeat every 256 bytes. The slow i / 251 part shifts the pattern, so a
        // block that is copied twice or in the wrong order shows up.
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7 + i / 251);
        writeFile(source, payload);
    }
    // Fixed values for all but the file, the password and the user: operator 3, version 0.978. The
    // tests below expect these numbers back.
    bool backup(const QString &target, const QString &password, const QString &user = QStringLiteral("王五"))
    {
        return TBackupFileOperations::BackupDBToDiskFile(user, source, target, password, QStringLiteral("Linux"),
                                                         QStringLiteral("3.0.11"), QStringLiteral("12"),
                                                         QStringLiteral("0"), 3, 0, 978);
    }
    QTemporaryDir dir;
    QString source;
    QByteArray payload;
};
} // namespace

TEST_F(BackupFiles, ABackupIsTheHeaderThenTheDatabaseByteForByteOwnerOnly)
{
    const QString target = dir.filePath(QStringLiteral("b.ovbak"));
    ASSERT_TRUE(backup(target, QString()));
    const QByteArray written = readFile(target);
    ASSERT_EQ(written.size(), 8192 + payload.size());
    EXPECT_EQ(written.mid(8192), payload);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for others, since
    // the file holds a full copy of the database.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QString user, os, fb, ods1, ods2, pwd;
    // The starting values differ from the expected ones, as does the true below, so an output that
    // is never filled in fails the test.
    int sn = 0, v1 = -1, v2 = -1;
    QDateTime made;
    bool protectedBackup = true;
    ASSERT_TRUE(TBackupFileOperations::ReadBackupFileInfo(target, user, os, fb, ods1, ods2, sn, v1, v2, made, pwd,
                                                          protectedBackup));
    EXPECT_EQ(user, QStringLiteral("王五"));
    EXPECT_EQ(sn, 3);
    EXPECT_EQ(v2, 978);
    EXPECT_FALSE(protectedBackup) << "an empty password protects nothing";
    EXPECT_TRUE(pwd.isEmpty());
    // The time is taken while the backup is written, so a minute of difference is allowed.
    EXPECT_LE(qAbs(made.secsTo(QDateTime::currentDateTime())), 60);
    // Only the backup is left in the folder: no temporary file stays behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Sorting goes by character code, which puts the capital T before the small b.
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("TAVO_DATA.FDB"), QStringLiteral("b.ovbak")}));
}

TEST_F(BackupFiles, APasswordIsTrimmedAndOnlyItsFirstEightCharactersCount)
{
    const QString target = dir.filePath(QStringLiteral("p.ovbak"));
    // Trimmed to "abcdefghij" and then cut to "abcdefgh", which is what gets stored in hashed
    // form.
    ASSERT_TRUE(backup(target, QStringLiteral("  abcdefghij  ")));
    const std::optional<TBackupListRow> row = TBackupFileOperations::ReadListRow(target);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->NEEDPASSWORD);
    EXPECT_EQ(row->PASSWORDSTRING.size(), 49);
    EXPECT_TRUE(row->PASSWORDSTRING.startsWith(QStringLiteral("$pb$")));
    EXPECT_FALSE(row->PASSWORDSTRING.contains(QStringLiteral("abcdefgh")));
    EXPECT_TRUE(TBackupFileOperations::PasswordAccepted(QStringLiteral("abcdefgh"), row->PASSWORDSTRING));
    EXPECT_TRUE(TBackupFileOperations::PasswordAccepted(QStringLiteral(" abcdefgh "), row->PASSWORDSTRING));
    // A typed password is trimmed but not cut, so even the ten characters the backup was made with
    // are refused here. A caller that wants them accepted has to shorten them first.
    EXPECT_FALSE(TBackupFileOperations::PasswordAccepted(QStringLiteral("abcdefghij"), row->PASSWORDSTRING));
    EXPECT_FALSE(TBackupFileOperations::PasswordAccepted(QStringLiteral("abcdefg"), row->PASSWORDSTRING));
    EXPECT_FALSE(TBackupFileOperations::PasswordAccepted(QString(), row->PASSWORDSTRING));
    // Files of older versions hold the plain password, compared exactly.
    EXPECT_TRUE(TBackupFileOperations::PasswordAccepted(QStringLiteral("Old8pass"), QStringLiteral("Old8pass")));
    EXPECT_FALSE(TBackupFileOperations::PasswordAccepted(QStringLiteral("old8pass"), QStringLiteral("Old8pass")));
    // The fixture's password.
    EXPECT_TRUE(TBackupFileOperations::PasswordAccepted(QStringLiteral("secret12"), kStoredSecret12));
}

TEST_F(BackupFiles, AnExistingBackupOfTheSameNameIsReplacedOnlyWhenTheNewOneIsComplete)
{
    const QString target = dir.filePath(QStringLiteral("same.ovbak"));
    ASSERT_TRUE(backup(target, QString(), QStringLiteral("first")));
    // A failing backup (its database is gone) leaves the old file untouched.
    const QByteArray before = readFile(target);
    // The source file does not exist, so the failure comes from the database side while the target
    // could be written.
    EXPECT_FALSE(TBackupFileOperations::BackupDBToDiskFile(QStringLiteral("second"), dir.filePath(QStringLiteral("gone.fdb")),
                                                          target, QString(), QString(), QString(), QString(), QString(),
                                                          1, 0, 978));
    EXPECT_EQ(readFile(target), before);
    ASSERT_TRUE(backup(target, QString(), QStringLiteral("second")));
    EXPECT_EQ(TBackupFileOperations::ReadListRow(target)->USERNAME, QStringLiteral("second"));
    // Into a folder that does not exist nothing can be written.
    EXPECT_FALSE(backup(dir.filePath(QStringLiteral("missing/x.ovbak")), QString()));
}

TEST_F(BackupFiles, TheListShowsReadableBackupsNewestFirstThenTheUnreadableOnes)
{
    // What the list takes for a whole database: a Firebird header page and a
    // whole number of pages (two of 1024 bytes).
    QByteArray database(2048, '\0');
    database[0] = 1;                   // the header page
    // Low byte first: 00 04 is 0x0400, or 1024.
    database[16] = 0x00, database[17] = 0x04; // its page size, 1024
    // Also low byte first: 0x800C, the number 12 with the top bit set.
    database[18] = 0x0C, database[19] = char(0x80); // ODS 12 of Firebird
    auto headerFile = [&](const QString &name, const QDateTime &when) {
        TBackupFileHeadBlock head;
        head.m_dDateTime = when;
        head.m_nVersion2 = 978;
        head.m_strUserName = name;
        ASSERT_TRUE(head.PutObjectToBuffer());
        writeFile(dir.filePath(name), head.MsgGlobalBuffer + database);
    };
    // Written neither in date nor in name order, so the expected order can only come from the
    // dates in the headers.
    headerFile(QStringLiteral("older.ovbak"), QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    headerFile(QStringLiteral("newest.ovbak"), QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    headerFile(QStringLiteral("middle.ovbak"), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    // This file and the others that must not appear are dated 2025, so one listed by mistake would
    // stand at the top. The extension counts only in lower case.
    headerFile(QStringLiteral("other.OVBAK"), QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    headerFile(QStringLiteral("no-extension"), QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    // Longer than a header block, so it is refused for its content, while the 100 zero bytes below
    // are too short to hold a header.
    writeFile(dir.filePath(QStringLiteral("damaged.ovbak")), QByteArray(9000, 'x'));
    writeFile(dir.filePath(QStringLiteral("short.ovbak")), QByteArray(100, '\0'));
    // A folder is not a backup even with the right extension, and subfolders are not searched.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ovbak"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    headerFile(QStringLiteral("sub/inside.ovbak"), QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    // A symbolic link is left out, so the newest backup appears only once.
    QFile::link(dir.filePath(QStringLiteral("newest.ovbak")), dir.filePath(QStringLiteral("link.ovbak")));
    QFile::copy(kFixtureDir + QStringLiteral("/backup_0978_protected.ovbak"), dir.filePath(QStringLiteral("fixture.ovbak")));

    const QVector<TBackupListRow> rows = TBackupFileOperations::ListBackupFiles(dir.path());
    QStringList names;
    for (const TBackupListRow &r : rows)
        names << QFileInfo(r.FULLPATHNAME).fileName();
    // A foreign or damaged header, and a header whose database copy is cut
    // short (the fixture holds a header only), are listed after the others,
    // by name, marked with the reason.
    EXPECT_EQ(names, QStringList({QStringLiteral("newest.ovbak"), QStringLiteral("middle.ovbak"),
                                  QStringLiteral("older.ovbak"), QStringLiteral("damaged.ovbak"),
                                  QStringLiteral("fixture.ovbak"), QStringLiteral("short.ovbak")}));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].READABLE, i < 3) << names[i].toStdString();
    EXPECT_EQ(rows[3].PROBLEM, _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu);
    EXPECT_EQ(rows[5].PROBLEM, _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu);
    // Here the header itself is readable, so the row still carries its version, operator and
    // password flag, although the backup cannot be used.
    EXPECT_EQ(rows[4].PROBLEM, _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng);
    EXPECT_EQ(rows[4].VERSTRING, QStringLiteral("0.978"));
    EXPECT_EQ(rows[4].USERSN, 7);
    EXPECT_TRUE(rows[4].NEEDPASSWORD);
    EXPECT_EQ(rows[4].FULLPATHNAME, dir.filePath(QStringLiteral("fixture.ovbak")));
}

TEST_F(BackupFiles, TheFolderProbeNeedsAFolderItCanWriteIn)
{
    EXPECT_TRUE(TBackupFileOperations::FolderUsable(dir.path()));
    // An old probe file left behind is no obstacle, and none stays behind.
    writeFile(dir.filePath(QStringLiteral("nullfile.tag")), "old");
    EXPECT_TRUE(TBackupFileOperations::FolderUsable(dir.path()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nullfile.tag"))));
    EXPECT_FALSE(TBackupFileOperations::FolderUsable(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(TBackupFileOperations::FolderUsable(source)) << "a file is no folder";
    EXPECT_FALSE(TBackupFileOperations::FolderUsable(QString()));
    // A folder that exists but takes no new files, even from root, whom permission bits would not
    // stop.
    EXPECT_FALSE(TBackupFileOperations::FolderUsable(QStringLiteral("/proc")));
}
