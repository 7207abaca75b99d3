/*
 * Tests the steps behind the start button without opening a window: finding the program folder,
 * putting the library path together and reporting that there is nothing to start. The first two
 * are fed from tables of byte strings. The last one calls the real startMainProgram, which changes
 * this process's environment and would replace the process if it succeeded, so it is only pointed
 * at folders with no startable program.
 */
#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One row of the table below. The expected folder keeps its closing '/', so a file name can be
// appended directly; empty means that no folder is known.
struct FolderCase {
    const char *situation;
    QByteArray argumentZero;
    QByteArray realExecutable;
    QByteArray expectedFolder;
};

TEST(ProgramFolder, IsTheFolderOfArgumentZeroOrElseOfTheRealExecutable)
{
    // The folder is everything up to and including the last '/': "./pardexa_launch" gives "./" and
    // "/pardexa_launch" gives "/". Without any '/' in argument zero the same cut is made on the
    // real executable's path. The bytes ff fe in the last row are not valid UTF-8, so a detour
    // through QString would not bring them back.
    const FolderCase cases[] = {
        {"started by full path", "/opt/clinic/pardexa_launch", "/srv/real/pardexa_launch", "/opt/clinic/"},
        {"started through a link: the link's folder, not resolved", "/home/desk/link/pardexa_launch",
         "/opt/clinic/pardexa_launch", "/home/desk/link/"},
        {"started by a relative path", "./pardexa_launch", "/opt/clinic/pardexa_launch", "./"},
        {"started from a sub-folder", "clinic/pardexa_launch", "/opt/clinic/pardexa_launch", "clinic/"},
        {"launcher in the root folder", "/pardexa_launch", "/pardexa_launch", "/"},
        {"started by bare name: never the working directory", "pardexa_launch", "/opt/clinic/pardexa_launch",
         "/opt/clinic/"},
        {"no argument zero at all", "", "/opt/clinic/pardexa_launch", "/opt/clinic/"},
        {"bare name and no real location: no folder", "pardexa_launch", "", ""},
        {"folder name that is not valid text is kept byte for byte", "/opt/\xff\xfe/pardexa_launch", "",
         "/opt/\xff\xfe/"},
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ProgramStart::programFolder(c.argumentZero, c.realExecutable), c.expectedFolder);
    }
}

TEST(ProgramFolder, RealExecutableIsThisRunningProgram)
{
    const QByteArray real = ProgramStart::realExecutablePath();
    ASSERT_FALSE(real.isEmpty());
    EXPECT_TRUE(real.startsWith('/'));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(real)));
}

struct LibraryPathCase {
    const char *situation;
    QByteArray folder;
    QByteArray previous;
    QByteArray expected;
};

TEST(LibraryPath, ShippedLibrariesComeFirstAndTheOldPathStaysBehindUnchanged)
{
    // A ':' is added only when there is an old value. After "/opt/clinic/ov_dependence/" alone it
    // would leave an empty entry, which the dynamic linker reads as the current directory.
    const LibraryPathCase cases[] = {
        {"nothing before", "/opt/clinic/", "", "/opt/clinic/ov_dependence/"},
        {"one folder before", "/opt/clinic/", "/usr/local/lib", "/opt/clinic/ov_dependence/:/usr/local/lib"},
        {"a list before, odd entries kept as they were", "/opt/clinic/", "/a::/b:",
         "/opt/clinic/ov_dependence/:/a::/b:"},
        {"relative program folder", "./", "/a", "./ov_dependence/:/a"},
    };
    for (const LibraryPathCase &c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ProgramStart::libraryPathValue(c.folder, c.previous), c.expected);
    }
}

// Keeps the test process's own library path as it was.
class StartWithoutMainProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hadLibraryPath = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
        m_libraryPath = qgetenv("LD_LIBRARY_PATH");
        ASSERT_TRUE(m_folder.isValid());
    }
    void TearDown() override
    {
        // Putting back an empty value with qputenv would turn an unset variable into one that is
        // set but empty.
        if (m_hadLibraryPath)
            qputenv("LD_LIBRARY_PATH", m_libraryPath);
        else
            qunsetenv("LD_LIBRARY_PATH");
    }

    // QTemporaryDir's path has no closing '/', while the tests append file names directly to this
    // value.
    QByteArray folder() const { return QFile::encodeName(m_folder.path()) + '/'; }

    QTemporaryDir m_folder;
    bool m_hadLibraryPath = false;
    QByteArray m_libraryPath;
};

TEST_F(StartWithoutMainProgram, NothingThatCouldBeStartedCountsAsMissing)
{
    enum class Setup { Nothing, FolderNamedLikeTheProgram, LinkToNowhere };
    const struct {
        const char *situation;
        Setup setup;
    } cases[] = {
        {"no file of that name", Setup::Nothing},
        {"a folder named pardexa", Setup::FolderNamedLikeTheProgram},
        {"a symbolic link whose target is gone", Setup::LinkToNowhere},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        // A fresh folder for each case, so that the directory or link made for one cannot decide
        // the outcome of the next.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString mainProgram = folder.filePath(QStringLiteral("pardexa"));
        if (c.setup == Setup::FolderNamedLikeTheProgram) {
            ASSERT_TRUE(QDir().mkdir(mainProgram));
        }
        if (c.setup == Setup::LinkToNowhere) {
            // The target comes first and the link's name second. "gone" is never created, so the
            // name pardexa exists in the folder but leads nowhere.
            ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")), mainProgram));
        }

        const QByteArray launcher = QFile::encodeName(folder.filePath(QStringLiteral("pardexa_launch")));
        EXPECT_EQ(ProgramStart::startMainProgram(launcher), ProgramStart::Outcome::MainProgramMissing);
    }
}

TEST_F(StartWithoutMainProgram, LibraryPathIsSetEvenWhenTheProgramIsMissing)
{
    // The old value is taken from this process's own environment, so it has to be in place before
    // the call. The call returns because m_folder holds no main program.
    qputenv("LD_LIBRARY_PATH", "/a:/b");
    ProgramStart::startMainProgram(folder() + "pardexa_launch");
    EXPECT_EQ(qgetenv("LD_LIBRARY_PATH"), folder() + "ov_dependence/:/a:/b");
}

} // namespace
