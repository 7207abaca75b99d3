// A backup onto a disk that fills up: the failure is reported and no half
// file is left under the backup's name (run by run_with_tiny_disk.sh).
#include "UBackupFileOperations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(BackupOntoAFullDisk, FailsAndLeavesNoHalfFileUnderTheFinalName)
{
    const QString disk = qEnvironmentVariable("PARDEXA_TINY_DISK");
    ASSERT_FALSE(disk.isEmpty()) << "run this test through shell/admin/tests/run_with_tiny_disk.sh";
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("TAVO_DATA.FDB"));
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * 1024 * 1024, 'd'));
    }
    // An earlier backup of the same name that fits on the disk.
    const QString target = QDir(disk).filePath(QStringLiteral("full.ovbak"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100 * 1024, 'o'));
    }

    EXPECT_FALSE(TBackupFileOperations::BackupDBToDiskFile(QStringLiteral("admin"), database, target, QString(),
                                                          QStringLiteral("Linux"), QStringLiteral("3.0"),
                                                          QStringLiteral("12"), QStringLiteral("0"), 1, 0, 978));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray(100 * 1024, 'o')) << "the earlier backup is untouched";
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("full.ovbak")}))
        << "no temporary file stays behind";
}
