/*
 * Checks the settings store against real SQLite files, each test in its own temporary folder.
 * Values go in through the store and are read back through it, often from a second instance, so
 * that they come from the file. Where the stored form matters, rawColumn and rawExec open a second
 * connection to the same file and go around the store's conversions. One test replaces the
 * process-wide machine id and must put it back.
 */
#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"
#include "USecretBox.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Reads the raw column as stored in the file, bypassing the store.
QVariant rawColumn(const QString &file, int id, const char *column)
{
    // The inner block ends the query and the database handle before removeDatabase, which expects
    // the connection to be out of use. That is why the result is declared outside.
    QVariant out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // The column argument is put in as text, so an expression such as COUNT(*) works too.
        q.exec(QStringLiteral("SELECT %1 FROM AA10A1 WHERE AAA102 = %2").arg(QLatin1String(column)).arg(id));
        if (q.next())
            out = q.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return out;
}

void rawExec(const QString &file, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

class SettingsStore : public ::testing::Test
{
protected:
    // A new fixture object is made for each test, so each starts with an empty folder, which is
    // removed afterwards.
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsStore, NewFileGetsTheTableTheVersionRowAndOwnerOnlyMode)
{
    TIniCfgDataModule store(dir.path());
    EXPECT_EQ(QFileInfo(store.FileName()).fileName(), QStringLiteral("dbvelt.db3"));
    // Row 1 comes from the constructor, which inserts the integer 1 and the local time.
    EXPECT_EQ(store.ReadParamEntryInteger(1), QVariant(1));
    const QDateTime created = store.ReadParamEntryDateTime(1).toDateTime();
    // The stamp comes from the clock, so the test allows two minutes either way.
    EXPECT_LT(qAbs(created.secsTo(QDateTime::currentDateTime())), 120);

    // None of these ids has a row in a new file, so the answer must be an invalid QVariant and not
    // an empty text.
    for (int id : {10, 34, 200, 205, 305 + 1000})
        EXPECT_FALSE(store.ReadParamEntryString(id).isValid()) << id;
    EXPECT_FALSE(store.ReadParamEntryInteger(34).isValid());
    EXPECT_EQ(store.ReadParamEntryBLOB(400), nullptr);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.FileName()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsStore, ValuesRoundTripByKind)
{
    {
        TIniCfgDataModule store(dir.path());
        // Blanks and the tab around the text are trimmed by the write.
        store.WriteParamEntryString(_TSQLite_IniRec::FBServerIP, QStringLiteral("  192.0.2.7 \t"));
        // Quotes of both kinds and non-Latin characters come back unchanged because the value is
        // bound and not pasted into the SQL.
        store.WriteParamEntryString(_TSQLite_IniRec::BeiJingTuPian, QStringLiteral("/图片/O'Neil \"bg\".png"));
        store.WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMianPiFuXuHao, 3);
        // The second write takes the conflict branch, so 5 replaces 3 in the same row.
        store.WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMianPiFuXuHao, 5);
        store.WriteParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_X, -12.5);
        const QDateTime when(QDate(2026, 2, 28), QTime(23, 59, 58, 123));
        store.WriteParamEntryDateTime(1000, when);
        QBuffer blob;
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end: 2 + 7 + 1 = 10 bytes.
        blob.setData(QByteArray("\x00\x01picture\xff", 10));
        blob.open(QIODevice::ReadWrite);
        // Leaves the position in the middle, so the test fails if the write does not rewind.
        blob.seek(7);
        store.WriteParamEntryBLOB(1001, &blob);
        store.FlushAndClose();
    }
    TIniCfgDataModule store(dir.path()); // a fresh open sees what was written
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::FBServerIP).toString(), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::BeiJingTuPian).toString(),
              QStringLiteral("/图片/O'Neil \"bg\".png"));
    EXPECT_EQ(store.ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMianPiFuXuHao), QVariant(5));
    EXPECT_DOUBLE_EQ(store.ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_X).toDouble(), -12.5);
    // The milliseconds must survive, so the stored text has to carry them.
    EXPECT_EQ(store.ReadParamEntryDateTime(1000).toDateTime(),
              QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 123)));
    auto blob = store.ReadParamEntryBLOB(1001);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->pos(), 0);
    EXPECT_EQ(blob->data(), QByteArray("\x00\x01picture\xff", 10)); // whole stream, rewound first
    EXPECT_EQ(rawColumn(store.FileName(), 34, "COUNT(*)").toInt(), 1);
}

TEST_F(SettingsStore, AbsentRowDiffersFromPresentEmptyValue)
{
    TIniCfgDataModule store(dir.path());
    store.WriteParamEntryString(_TSQLite_IniRec::FBServerDBUser, QStringLiteral("SYSDBA"));
    // The row of 204 exists now, but its integer column is empty: reads as 0.
    EXPECT_EQ(store.ReadParamEntryInteger(_TSQLite_IniRec::FBServerDBUser), QVariant(0));
    // The same case the other way round: the integer write creates the row, and its text column is
    // then present but empty.
    store.WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog, 1);
    const QVariant text = store.ReadParamEntryString(_TSQLite_IniRec::NeedPrintDialog);
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(text.toString(), QString());
    EXPECT_FALSE(store.ReadParamEntryString(_TSQLite_IniRec::FBServerDBProtocol).isValid());
    // Blanks are trimmed to nothing, yet the write still creates the row, so the read is valid and
    // empty where it was invalid one line earlier.
    store.WriteParamEntryString(_TSQLite_IniRec::FBServerDBProtocol, QStringLiteral("   "));
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::FBServerDBProtocol), QVariant(QString()));
    // Writing another kind keeps the earlier value of the row.
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::FBServerDBUser).toString(), QStringLiteral("SYSDBA"));
}

TEST_F(SettingsStore, SpecialIds)
{
    TIniCfgDataModule store(dir.path());
    EXPECT_DOUBLE_EQ(store.ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale).toDouble(), 1.0);
    store.WriteParamEntryDouble(_TSQLite_IniRec::Main3D_Scale, 0.01);
    // The floor is applied on writing: the file itself holds 0.05, not 0.01.
    EXPECT_DOUBLE_EQ(rawColumn(store.FileName(), 305, "AKC264").toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(store.ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale).toDouble(), 0.05);
    // Written past the store, since its own write would raise 0.02 to 0.05. Such a value reads as
    // 1.0.
    rawExec(store.FileName(), QStringLiteral("UPDATE AA10A1 SET AKC264 = 0.02 WHERE AAA102 = 305"));
    EXPECT_DOUBLE_EQ(store.ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale).toDouble(), 1.0);

    store.WriteParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_FontColor, 0x00123456);
    // Compared as unsigned, because with the top byte set the int is negative.
    EXPECT_EQ(uint32_t(store.ReadParamEntryInteger(_TSQLite_IniRec::FaPiaoTaoDa_FontColor).toInt()), 0xFF123456u);
}

TEST_F(SettingsStore, DatabasePasswordIsNeverStoredInTheClear)
{
    const QString password = QStringLiteral("s3cr'et 口令");
    {
        TIniCfgDataModule store(dir.path());
        // The blanks around the password are cut before encryption, so the later read gives the
        // bare password.
        store.WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, QStringLiteral("  ") + password + QStringLiteral(" "));
    }
    TIniCfgDataModule store(dir.path());
    const QString raw = rawColumn(store.FileName(), 205, "AAA103").toString();
    EXPECT_FALSE(raw.contains(QStringLiteral("s3cr")));
    EXPECT_TRUE(SecretBox::IsProtected(raw));
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::FBServerDBPassword).toString(), password);

    // Two writes of the same password give different stored forms.
    store.WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, password);
    // Salt and nonce are drawn anew, so the stored text differs although the password is the same.
    EXPECT_NE(rawColumn(store.FileName(), 205, "AAA103").toString(), raw);

    // Copied to another machine, the value cannot be read back.
    SecretBox::SetMachineIdForTests("another-workstation");
    // Another machine id gives another key, the tag check fails and the store turns that into an
    // empty text.
    EXPECT_EQ(store.ReadParamEntryString(_TSQLite_IniRec::FBServerDBPassword).toString(), QString());
    // The override is static and outlives this test, so it is cleared here; otherwise later tests
    // in the process would run under the substitute id.
    SecretBox::SetMachineIdForTests(QByteArray());
}

TEST_F(SettingsStore, LegacyPlainPasswordStillReadsAndIsProtectedAtTheNextWrite)
{
    {
        // Opened and closed only to create the table, so that the row can be inserted from
        // outside.
        TIniCfgDataModule store(dir.path());
    }
    const QString file = dir.filePath(QStringLiteral("dbvelt.db3"));
    rawExec(file, QStringLiteral("INSERT INTO AA10A1 (AAA102, AAA103) VALUES (205, ' 804257 ')"));
    TIniCfgDataModule store(dir.path());
    EXPECT_EQ(store.ReadParamEntryString(205).toString(), QStringLiteral("804257"));
    // Reading and writing back is what converts the value. The read alone leaves the plain text in
    // the file.
    store.WriteParamEntryString(205, store.ReadParamEntryString(205).toString());
    EXPECT_FALSE(rawColumn(file, 205, "AAA103").toString().contains(QStringLiteral("804257")));
    EXPECT_EQ(store.ReadParamEntryString(205).toString(), QStringLiteral("804257"));
}

TEST_F(SettingsStore, TamperedProtectedValueReadsEmpty)
{
    TIniCfgDataModule store(dir.path());
    store.WriteParamEntryString(205, QStringLiteral("pw"));
    const QString stored = rawColumn(store.FileName(), 205, "AAA103").toString();
    const QString prefix = QString::fromLatin1(SecretBox::kPrefix);
    QByteArray blob = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    // The ciphertext is the last part of the blob, so its last byte belongs to the encrypted text
    // and not to the salt, nonce or tag.
    blob[blob.size() - 1] = char(blob[blob.size() - 1] ^ 0x01); // one bit of the ciphertext
    const QString raw = prefix + QString::fromLatin1(blob.toBase64());
    rawExec(store.FileName(), QStringLiteral("UPDATE AA10A1 SET AAA103 = '%1' WHERE AAA102 = 205").arg(raw));
    // A failed tag check shows up as an empty text and does not throw.
    EXPECT_EQ(store.ReadParamEntryString(205).toString(), QString());
}
