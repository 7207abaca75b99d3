/*
 * Runs the embedded Firebird connection of a data module against a throwaway program folder and
 * checks what opening it does to the lock folder, the environment, the connection parameters and
 * the attachment count. Two routes lead to a connection: Open alone, or OpenConnectionAhead
 * followed by Open, and a broken folder has to fail with the same message on both. Open reports a
 * failure by throwing EPardexaError, while the ahead call leaves the reporting to Open. Further
 * tests cover copying the engine's dependent libraries into a target folder and building the
 * database text from server, port and path.
 */
#include "TestProgramFolder.h"
#include "UGloDefinition.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace {
// Creates the file or cuts an existing one down to the new content. The folder must exist already,
// as QFile does not create it. A failed ASSERT here leaves this helper, not the test that called
// it.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
// The attachments to the database other than the engine's own.
QVariant userAttachments(TestProgramFolder &folder)
{
    // The attachment that runs this query is counted too, so a folder with one open connection
    // gives 1, not 0.
    return SqlKit(folder.Data()).DBExecProc_LookupSingleton(
        QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"), QStringLiteral("INTEGER"));
}
} // namespace

TEST(EmbeddedConnect, EmptiesTheLockFolderAndConnects)
{
    TestProgramFolder folder;
    const QString temp = folder.Path() + QStringLiteral("tmp_fb/");
    touch(temp + QStringLiteral("fb_lock_leftover"));
    touch(temp + QStringLiteral("fb_init"));
    touch(temp + QStringLiteral(".hidden"));
    QDir().mkpath(temp + QStringLiteral("keep_dir"));

    folder.Data().FDConnection_MainFireBird.Open();
    ASSERT_TRUE(folder.Data().FDConnection_MainFireBird.Connected());
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("fb_lock_leftover")));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral(".hidden")));
    EXPECT_TRUE(QFileInfo(temp + QStringLiteral("keep_dir")).isDir()); // only files are removed
    // Both variables hold the folder without the trailing slash that temp has. encodeName turns
    // the path into bytes, which is what qgetenv returns.
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QFile::encodeName(folder.Path() + QStringLiteral("tmp_fb")));
    EXPECT_EQ(qgetenv("FIREBIRD_TMP"), QFile::encodeName(folder.Path() + QStringLiteral("tmp_fb")));
    EXPECT_EQ(folder.Data().FDConnection_MainFireBird.Params.at(QStringLiteral("Database")), folder.DatabaseFile());
    EXPECT_EQ(folder.Data().FDConnection_MainFireBird.Params.at(QStringLiteral("User_Name")), QStringLiteral("sysdba"));
    EXPECT_EQ(folder.Data().FDConnection_MainFireBird.Params.at(QStringLiteral("Password")), QStringLiteral("804257"));
    // A real query shows that the connection serves data, beyond what Connected() reports about
    // itself.
    EXPECT_EQ(SqlKit(folder.Data()).DBExecProc_LookupSingleton(QStringLiteral("SELECT V2 FROM G_AC01"), QStringLiteral("INTEGER")),
              QVariant(978));

    // Reconnecting after a close goes through the whole configuration again.
    folder.Data().FDConnection_MainFireBird.Close();
    EXPECT_FALSE(folder.Data().FDConnection_MainFireBird.Connected());
    // The settings change while the connection is closed. Parameters kept from the first connect
    // would still hold the old password after the next Open.
    folder.Settings().WriteParamEntryString(_TSQLite_IniRec::FBEmbeddedDBPassword, QStringLiteral("changed"));
    folder.Data().FDConnection_MainFireBird.Open();
    EXPECT_EQ(folder.Data().FDConnection_MainFireBird.Params.at(QStringLiteral("Password")), QStringLiteral("changed"));
}

TEST(EmbeddedConnect, MissingLockFolderFailsWithThePath)
{
    TestProgramFolder folder;
    // The folder itself goes, not just its files: Open empties an existing folder but does not
    // create a missing one.
    QDir(folder.Path() + QStringLiteral("tmp_fb")).removeRecursively();
    try {
        folder.Data().FDConnection_MainFireBird.Open();
        FAIL() << "connected without a lock folder";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().contains(folder.Path() + QStringLiteral("tmp_fb"))) << e.message().toStdString();
    }
    EXPECT_FALSE(folder.Data().FDConnection_MainFireBird.Connected());
}

TEST(EmbeddedConnect, SecondInstanceOnTheSameFolderIsRefusedAndDeletesNothing)
{
    TestProgramFolder folder;
    folder.Data().FDConnection_MainFireBird.Open();
    const QString temp = folder.Path() + QStringLiteral("tmp_fb/");
    // Taken while the first instance is connected, so the list holds the files its engine has in
    // the folder, hidden ones included. The marker added next gives the check a file even if this
    // list is empty.
    const QStringList before = QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System);
    touch(temp + QStringLiteral("marker"));

    // The program starts its connection ahead; Open() alone must refuse too.
    for (const bool startedAhead : {false, true}) {
        SCOPED_TRACE(startedAhead ? "started ahead" : "Open alone");
        // Uses the same settings object as the first module and so lands on the same folder. It is
        // built anew in each pass, so nothing from the first pass reaches the second.
        TMyDataModule second(&folder.Settings(), QStringLiteral("second_instance"));
        second.SetSystemLibraryFolder(folder.Path() + QStringLiteral("syslib"));
        // This stands outside the try block: an exception from the ahead call would fail the test,
        // because the refusal has to come from Open.
        if (startedAhead)
            second.OpenConnectionAhead();
        try {
            second.FDConnection_MainFireBird.Open();
            ADD_FAILURE() << "a second instance connected";
        } catch (const EPardexaError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("只能运行一个实例"))) << e.message().toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("marker")));
        for (const QString &name : before)
            EXPECT_TRUE(QFileInfo::exists(temp + name)) << name.toStdString();
        // The first instance is undisturbed.
        EXPECT_TRUE(folder.Data().DBExecProc_GetDBServerDateTime().isValid());
    }
}

TEST(EmbeddedConnect, UnloadableClientLibraryReportsTheLoaderMessageAndGoesOn)
{
    TestProgramFolder folder;
    // Removing the file first makes touch create a new one. If the path were a link, writing
    // through it would change the file it points to.
    QFile::remove(folder.Path() + QStringLiteral("lib/libfbclient.so"));
    touch(folder.Path() + QStringLiteral("lib/libfbclient.so"), "not a library");
    QStringList shown;
    // The responder holds a reference to shown, a local of this test, so it must be taken out
    // again before the test ends.
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &msg) {
        shown << msg;
        return mrOk;
    });
    // The driver has its own client already, so the connect itself succeeds.
    folder.Data().FDConnection_MainFireBird.Open();
    TjzqFunPack::SetDialogResponder(nullptr);
    // The data layer shows nothing: the program's start shows the message.
    EXPECT_TRUE(shown.isEmpty());
    // The loader's message is kept in the data module for the caller to fetch, and it names the
    // library that could not be loaded.
    const QString error = folder.Data().ClientLibraryLoaderError();
    EXPECT_TRUE(error.contains(QStringLiteral("libfbclient.so"))) << error.toStdString();
    EXPECT_TRUE(folder.Data().FDConnection_MainFireBird.Connected());
}

// The program starts its connection ahead while it builds its windows.
TEST(EmbeddedConnectAhead, OpenFindsTheConnectionReadyAndKeepsOneAttachment)
{
    TestProgramFolder folder;
    const QString temp = folder.Path() + QStringLiteral("tmp_fb/");
    touch(temp + QStringLiteral("fb_lock_leftover"));
    TFDConnection &connection = folder.Data().FDConnection_MainFireBird;
    folder.Data().OpenConnectionAhead();
    EXPECT_FALSE(connection.Connected()) << "nothing is connected before Open";
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("fb_lock_leftover"))) << "the lock folder is emptied ahead";

    // A file that appears in the lock folder now is the engine's: Open must
    // not empty the folder a second time under the running engine.
    touch(temp + QStringLiteral("engine_file"));
    connection.Open();
    ASSERT_TRUE(connection.Connected());
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("engine_file")));
    // The query's own attachment is the 1. A result of 2 would mean that the attachment made ahead
    // is still open beside the real one.
    EXPECT_EQ(userAttachments(folder), QVariant(1))
        << "the attachment made ahead is gone once connected";

    // A later connect goes through the whole configuration again.
    connection.Close();
    // What was prepared ahead serves one Open. If the second Open used it again, the old password
    // would still stand in Params.
    folder.Settings().WriteParamEntryString(_TSQLite_IniRec::FBEmbeddedDBPassword, QStringLiteral("changed"));
    connection.Open();
    EXPECT_EQ(connection.Params.at(QStringLiteral("Password")), QStringLiteral("changed"));
}

TEST(EmbeddedConnectAhead, FailuresAreReportedByOpenAsWithoutIt)
{
    struct Case {
        const char *name;
        // Runs on a fresh folder before anything is started, so the damage done for one case does
        // not carry over to the next.
        std::function<void(TestProgramFolder &)> breakIt;
        QString expected; // a part of the message Open raises
    };
    const std::vector<Case> cases = {
        {"no lock folder",
         [](TestProgramFolder &f) { QDir(f.Path() + QStringLiteral("tmp_fb")).removeRecursively(); },
         QStringLiteral("tmp_fb")},
        {"no database file", [](TestProgramFolder &f) { QFile::remove(f.DatabaseFile()); },
         QString::fromUtf8(_TAPPConfig_Rec::Firebird_DB_FileName)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestProgramFolder folder;
        c.breakIt(folder);
        // Must not throw although the folder is already broken; the error has to wait for the Open
        // inside the try block.
        folder.Data().OpenConnectionAhead();
        try {
            folder.Data().FDConnection_MainFireBird.Open();
            // ADD_FAILURE records the fault and goes on, so the remaining cases still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << "connected";
        } catch (const EPardexaError &e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << e.message().toStdString();
        }
        EXPECT_FALSE(folder.Data().FDConnection_MainFireBird.Connected());
    }
}

TEST(EmbeddedConnectAhead, ADataModuleGoneBeforeOpenLeavesNoAttachmentBehind)
{
    TestProgramFolder folder;
    {
        // The inner scope destroys this module before the folder's own module opens. If it still
        // held the folder by then, Open would be refused as for a second instance.
        TMyDataModule early(&folder.Settings(), QStringLiteral("started_ahead_only"));
        early.SetSystemLibraryFolder(folder.Path() + QStringLiteral("syslib"));
        early.OpenConnectionAhead();
    } // the program ended before its login, say
    folder.Data().FDConnection_MainFireBird.Open();
    EXPECT_EQ(userAttachments(folder), QVariant(1));
}

TEST(LibraryCopy, CopiesOnlyMissingLibrariesNeverReplacesAndIgnoresErrors)
{
    TestProgramFolder folder;
    const QString source = folder.Path() + QStringLiteral("ov_dependence/");
    const QString target = folder.Path() + QStringLiteral("target/");
    QDir().mkpath(target);
    // Each name stands for one case: libtommath is missing in the target and gets copied, libtinfo
    // is a file there already, libicuuc is a dangling link there, and libicuio is a link in the
    // source. libncurses is in neither place.
    touch(source + QStringLiteral("libtommath.so.0"), "new tommath");
    touch(source + QStringLiteral("libtinfo.so.5"), "new tinfo");
    touch(source + QStringLiteral("libicuuc.so.60"), "new icuuc");
    touch(target + QStringLiteral("libtinfo.so.5"), "installed tinfo");
    // A link in the target counts as present, even a dangling one.
    QFile::link(QStringLiteral("/nonexistent/libicuuc.so.60"), target + QStringLiteral("libicuuc.so.60"));
    // A link in the source is not followed.
    QFile::link(QStringLiteral("/etc/hostname"), source + QStringLiteral("libicuio.so.60"));

    EXPECT_TRUE(folder.Data().FuZhiFBYiLaiKu(folder.Path(), target));

    // Gives a marker text for a file that cannot be opened, so a missing copy is not mistaken for
    // an empty one.
    auto content = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(content(target + QStringLiteral("libtommath.so.0")), QByteArray("new tommath"));
    EXPECT_EQ(content(target + QStringLiteral("libtinfo.so.5")), QByteArray("installed tinfo"));
    // Asked with isSymLink because exists() follows the link and would answer false for a dangling
    // one, whether or not it was left alone.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("libicuuc.so.60")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("libicuio.so.60")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("libncurses.so.5")));

    // An unwritable target: every copy fails silently.
    EXPECT_TRUE(folder.Data().FuZhiFBYiLaiKu(folder.Path(), folder.Path() + QStringLiteral("no/such/folder")));
}

TEST(NetworkConnect, DatabaseTextForTheClient)
{
    struct Case { const char *server, *port, *db, *expected; };
    // The server is followed by a slash and the port if there is one, then a colon and the
    // database. With an empty port, "clinic-server" and "clinic" give "clinic-server:clinic"; with
    // an empty server the database text stands alone, without a colon.
    const Case cases[] = {
        {"127.0.0.1", "3050", "/data/TAVO_DATA.FDB", "127.0.0.1/3050:/data/TAVO_DATA.FDB"},
        {"clinic-server", "", "clinic", "clinic-server:clinic"},
        {"", "", "/local/file.fdb", "/local/file.fdb"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        TConnectionParams p{{QStringLiteral("Server"), QString::fromUtf8(c.server)},
                            {QStringLiteral("Port"), QString::fromUtf8(c.port)},
                            {QStringLiteral("Database"), QString::fromUtf8(c.db)}};
        EXPECT_EQ(TFDConnection::DatabaseText(p), QString::fromUtf8(c.expected));
    }
}
