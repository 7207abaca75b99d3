// Backup and restore of a 1 GiB clinic database, against a plain copy of the
// same file in the same run. All three write with 64 KiB chunks and end with
// the data on disk (fsync), so the figures compare what the backup and the
// restore add: the header, the temporary name and rename, and for the restore
// the validation and test-open of the new file.
//
// The database is filled by the benchmark itself (work notes with 8000-byte
// texts) in the temporary folder of the run, which must have room for four
// copies; everything is deleted when the run ends.
#include "BenchDatabase.h"

#include "UBackupFileOperations.h"
#include "UBackupRestoreData.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kGiB = qint64(1) << 30;

const QString kFillChunk = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
    "WHILE (I < 8000) DO BEGIN "
    "INSERT INTO G_GERENDINGZHI_BIJI (LIUSHUISN, USERSN, ZHAIYAO, NEIRONG, TIANJIASHIJIAN) "
    "VALUES (GEN_ID(SEQ_KB02, 1), 1, 'bench', RPAD('', 8000, UUID_TO_CHAR(GEN_UUID())), LOCALTIMESTAMP); "
    "I = I + 1; END END");

struct BigDatabase {
    QString database;
    QTemporaryDir work;
    QString backupFile;
    QString error;

    BigDatabase()
    {
        TMyDataModule &dm = BenchData();
        TBackupRestoreData data(dm);
        database = data.ReadDatabaseIdentity().FileName;
        const qint64 room = QStorageInfo(QFileInfo(database).absolutePath()).bytesAvailable();
        if (room < 5 * kGiB) {
            error = QStringLiteral("less than 5 GiB free beside the database");
            return;
        }
        while (QFileInfo(database).size() < kGiB) {
            if (!SqlKit(dm).RunWriteOperation([](WriteTransaction &tx) { tx.Execute(kFillChunk); })) {
                error = QStringLiteral("filling the database failed");
                return;
            }
        }
        if (!data.CloseConnection(database, error))
            return;
        backupFile = work.filePath(QStringLiteral("bench.ovbak"));
    }
};

BigDatabase &big()
{
    static BigDatabase b;
    return b;
}

bool plainCopy(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = in >= 0 && out >= 0;
    QByteArray buffer(TBackupFileOperations::CopyChunkSize, Qt::Uninitialized);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer.constData(), size_t(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

void setup(benchmark::State &state)
{
    if (!big().error.isEmpty())
        state.SkipWithError(big().error.toUtf8().constData());
}

void finish(benchmark::State &state)
{
    const qint64 size = QFileInfo(big().database).size();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["MiB"] = double(size) / (1 << 20);
}

bool makeBackup()
{
    return TBackupFileOperations::BackupDBToDiskFile(QStringLiteral("bench"), big().database, big().backupFile,
                                                     QStringLiteral("secret"), QStringLiteral("Linux"),
                                                     QStringLiteral("3.0"), QStringLiteral("12"), QStringLiteral("0"), 1,
                                                     0, 978);
}

void Backup1GiB_PlainFileCopy(benchmark::State &state)
{
    setup(state);
    const QString copy = big().work.filePath(QStringLiteral("plain.copy"));
    for (auto _ : state)
        if (!plainCopy(big().database, copy))
            state.SkipWithError("copy failed");
    QFile::remove(copy);
    finish(state);
}
BENCHMARK(Backup1GiB_PlainFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Backup1GiB_BackupDBToDiskFile(benchmark::State &state)
{
    setup(state);
    for (auto _ : state)
        if (!makeBackup())
            state.SkipWithError("backup failed");
    finish(state);
}
BENCHMARK(Backup1GiB_BackupDBToDiskFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Backup1GiB_RestoreDiskFileToDB(benchmark::State &state)
{
    setup(state);
    if (big().error.isEmpty() && !QFileInfo::exists(big().backupFile) && !makeBackup())
        state.SkipWithError("backup failed");
    for (auto _ : state) {
        QString reason;
        if (!TBackupFileOperations::RestoreDiskFileToDB(big().database, big().backupFile, QStringLiteral("secret"), 0,
                                                        978, &reason))
            state.SkipWithError(reason.toUtf8().constData());
    }
    finish(state);
}
BENCHMARK(Backup1GiB_RestoreDiskFileToDB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
