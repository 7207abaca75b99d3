// What the backup and restore need of the embedded database: the facts a
// header records, letting go of the file, and the checks a restored file
// must pass before it may replace the clinic's database.
#include "TestProgramFolder.h"
#include "UBackupRestoreData.h"
#include "UFirebirdServices.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Gives each test a fresh clinic database plus helpers that make a second database file beside it,
// damage it byte by byte or change it through SQL. Tests then hand that side file to
// TBackupRestoreData and check both the verdict and that the file has been let go of.
class BackupRestoreData : public FreshDatabaseTest
{
protected:
    // A copy of the template database beside the clinic's, as a restore
    // writes it.
    QString sideCopy(const QString &name = QStringLiteral("side.fdb"))
    {
        const QString path = folder().Path() + name;
        // QFile::copy does not overwrite, so a file already there under this name would make the
        // copy fail.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestProgramFolder::TemplateDatabase(), path));
        // The copy inherits the permissions of the template; if that is read-only, neither
        // overwrite nor a writing attachment would work on it.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    void overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
    {
        // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file.
        // Just the bytes from the offset on are replaced.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Runs statements on a file through a connection of its own.
    void execOn(const QString &path, const QStringList &statements)
    {
        {
            // The inner block ends the life of db and the queries before removeDatabase runs; Qt
            // requires that no copy of a connection is left when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("side"));
            db.setDatabaseName(path);
            db.setUserName(QStringLiteral("sysdba"));
            db.setPassword(QStringLiteral("x"));
            ASSERT_TRUE(db.open());
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
        // Callers check or damage the file next, so the helper does not return successfully while
        // the engine still holds it.
        ASSERT_TRUE(TBackupRestoreData::WaitUntilReleased(path));
    }
};

} // namespace

TEST_F(BackupRestoreData, TheIdentityNamesTheOpenFileTheStructureAndTheEngine)
{
    TBackupRestoreData data(dm());
    const TDatabaseIdentity id = data.ReadDatabaseIdentity();
    EXPECT_EQ(id.FileName, folder().DatabaseFile());
    // Major version 12 is the on-disk structure of Firebird 3, matching the engine version below.
    // The minor version may differ between builds, so it just has to be present.
    EXPECT_EQ(id.OdsMajor, QStringLiteral("12"));
    EXPECT_FALSE(id.OdsMinor.isEmpty());
    EXPECT_TRUE(id.EngineVersion.startsWith(QStringLiteral("3."))) << id.EngineVersion.toStdString();
}

TEST_F(BackupRestoreData, ClosingLetsTheEmbeddedEngineReleaseTheFileAndReopeningWorks)
{
    TBackupRestoreData data(dm());
    EXPECT_TRUE(TBackupRestoreData::FileOpenInThisProcess(folder().DatabaseFile()));
    data.DisconnectOtherAttachments(); // nobody else: nothing to end, no error
    QString error;
    ASSERT_TRUE(data.CloseConnection(folder().DatabaseFile(), error)) << error.toStdString();
    EXPECT_FALSE(TBackupRestoreData::FileOpenInThisProcess(folder().DatabaseFile()));
    data.ReopenConnection();
    // Reading a value through the fixture's connection shows that it is usable again, beyond the
    // mere absence of an error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT V2 FROM G_AC01")).toInt(), 978);
}

TEST_F(BackupRestoreData, ACleanCopyPassesTheRestoreChecksAndIsLetGoOf)
{
    TBackupRestoreData data(dm());
    const QString side = sideCopy();
    QString error;
    EXPECT_TRUE(data.CheckRestoredFile(side, 0, 978, error)) << error.toStdString();
    // A restore puts the checked file in place of another, so the check must leave no attachment
    // behind in this process.
    EXPECT_FALSE(TBackupRestoreData::FileOpenInThisProcess(side));
}

TEST_F(BackupRestoreData, ACopyTakenDuringAShutdownIsBroughtOnline)
{
    TBackupRestoreData data(dm());
    const QString side = sideCopy();
    // Firebird records the shutdown state in the database file itself, so a copy made meanwhile
    // carries it along and refuses ordinary attachments.
    TFirebirdServices(QString(), QString(), QStringLiteral("SYSDBA"), QString()).ShutDown(side);
    ASSERT_TRUE(TBackupRestoreData::WaitUntilReleased(side));
    QString error;
    EXPECT_TRUE(data.CheckRestoredFile(side, 0, 978, error)) << error.toStdString();
    // Online now: an ordinary attachment reads it.
    execOn(side, {QStringLiteral("SELECT V1 FROM G_AC01")});
}

TEST_F(BackupRestoreData, DamagedOrForeignFilesFailTheRestoreChecks)
{
    TBackupRestoreData data(dm());
    const qint64 size = QFile(TestProgramFolder::TemplateDatabase()).size();
    // A way to spoil the copy and the V2 value the check is told to expect; what names the case in
    // failure output.
    struct Case {
        const char *what;
        std::function<void(const QString &)> spoil;
        int v2;
    };
    // The first two cuts differ in alignment: dividing by 16384 and multiplying again rounds down
    // to a whole page, so half of 10,000,000 bytes becomes 305 pages or 4,997,120 bytes. The
    // zeroed stretch covers pages 260 to 264. The last case leaves the file alone and asks for 979
    // where it holds 978.
    const std::vector<Case> cases = {
        {"cut at a page boundary", [&](const QString &p) { QFile(p).resize(size / 2 / 16384 * 16384); }, 978},
        {"cut inside a page", [&](const QString &p) { QFile(p).resize(size / 2 + 100); }, 978},
        {"pages zeroed in the middle", [&](const QString &p) { overwrite(p, 260 * 16384, QByteArray(5 * 16384, '\0')); }, 978},
        {"not a database at all", [&](const QString &p) { overwrite(p, 0, QByteArray(4096, 'x')); }, 978},
        {"another data version", [&](const QString &p) { execOn(p, {QStringLiteral("UPDATE G_AC01 SET V2 = 977")}); }, 978},
        {"expected another version", [](const QString &) {}, 979},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Every case gets a file name of its own, side0.fdb, side1.fdb and so on, so nothing from
        // one case can affect the next.
        const QString side = sideCopy(QStringLiteral("side%1.fdb").arg(n++));
        c.spoil(side);
        QString error;
        EXPECT_FALSE(data.CheckRestoredFile(side, 0, c.v2, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // A failed check has to let go of the file as well, or the caller could not delete it on
        // every platform.
        EXPECT_FALSE(TBackupRestoreData::FileOpenInThisProcess(side)) << c.what;
    }
    // The clinic's own database was never touched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT V2 FROM G_AC01")).toInt(), 978);
}

TEST_F(BackupRestoreData, WithoutTheCheckToolsARestoredFileIsRefusedNamingThem)
{
    TBackupRestoreData data(dm());
    const QString side = sideCopy();
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // An empty directory as the whole search path means no external tool can be found there.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    QString error;
    const bool ok = data.CheckRestoredFile(side, 0, 978, error);
    // Put back before the expectations, because the environment belongs to the process and later
    // tests need the tools.
    qputenv("PATH", path);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_QueShaoGongJu, {QStringLiteral("gfix")}));
}

TEST_F(BackupRestoreData, TheSideFilesOfARestoreThatWasCutOffGoAtTheNextStart)
{
    // Built from the prefix the code itself uses plus six characters, the way a temporary file
    // name ends. The second name looks similar but must survive, which keeps the clean-up from
    // deleting files by a loose match.
    const QString leftover = folder().Path() + TBackupRestoreData::SideFilePrefix() + QStringLiteral("Xk3p9Q");
    const QString unrelated = folder().Path() + QStringLiteral(".pardexa-restored-notes");
    for (const QString &file : {leftover, unrelated}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a database");
    }
    // The next start connects anew.
    dm().FDConnection_MainFireBird.Close();
    // The clean-up is tied to opening the main connection, so closing and opening it stands in for
    // a program start.
    dm().FDConnection_MainFireBird.Open();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_EQ(scalar(QStringLiteral("SELECT V2 FROM G_AC01")).toInt(), 978);
}
