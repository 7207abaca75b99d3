// The log file beside the settings: only the program's own warnings, rotated
// at its limit into three files at most, readable by the clinic's account only.
#include "URotatingLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

// Sends messages through Qt's logging into TRotatingLog and examines the files left in a temporary
// directory. One category belongs to the program and one is foreign, to show what is filtered out.
// A recording handler goes in before the log, so `forwarded` shows what is passed on. A flood of
// lines then forces rotation, and the log is uninstalled before the files are measured.
Q_LOGGING_CATEGORY(lcTestData, "pardexa.data")
Q_LOGGING_CATEGORY(lcOther, "other.library")

QStringList forwarded;
void previousHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    forwarded << message;
}

// An unreadable file counts as empty, so checks that a text is absent prove something only beside
// one that finds a text.
QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RotatingLog, WritesTheProgramsWarningsRotatesAtItsLimitAndKeepsThreeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pardexa.log"));
    forwarded.clear();
    // Must come before Install, which passes messages on to the handler it finds. The one replaced
    // here is kept for the end.
    const QtMessageHandler before = qInstallMessageHandler(&previousHandler);
    TRotatingLog::Install(path, 400);

    qCWarning(lcTestData).noquote() << "GuaHaoDan_DengJi DANJUHAO=7 refused: 病人档案不存在";
    qCWarning(lcOther) << "not ours";
    qCDebug(lcTestData) << "a debug line";
    const QByteArray first = content(path);
    EXPECT_TRUE(first.contains("pardexa.data: GuaHaoDan_DengJi DANJUHAO=7 refused: 病人档案不存在"));
    EXPECT_FALSE(first.contains("not ours"));
    EXPECT_FALSE(first.contains("a debug line"));
    EXPECT_EQ(first.count('\n'), 1);
    // Every message still reaches the handler that was there before.
    EXPECT_EQ(forwarded.size(), 3);
    // Only the group and other read and write bits are compared; the owner's are left open.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Each message has at least 47 characters, so 40 of them exceed 1880 bytes, more than three
    // files of 400 can hold: the oldest must go.
    for (int i = 0; i < 40; ++i)
        qCWarning(lcTestData).noquote() << QStringLiteral("line %1 ").arg(i) + QString(40, QLatin1Char('x'));
    TRotatingLog::Uninstall();
    qInstallMessageHandler(before);

    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("pardexa.log"), QStringLiteral("pardexa.log.1"),
                                   QStringLiteral("pardexa.log.2")}));
    for (const QString &name : files) {
        const QString file = dir.filePath(name);
        EXPECT_LE(QFileInfo(file).size(), 400) << name.toStdString();
        // A file ending in a line break shows that rotation did not cut a line in two.
        EXPECT_TRUE(content(file).endsWith('\n')) << name.toStdString();
    }
    EXPECT_TRUE(content(path).contains("line 39 "));
    // Nothing more is written once it is taken away.
    const qint64 size = QFileInfo(path).size();
    qCWarning(lcTestData) << "after";
    EXPECT_EQ(QFileInfo(path).size(), size);
}

} // namespace
