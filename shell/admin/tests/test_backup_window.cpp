// Backup and restore of an embedded clinic database, driven through the
// backup window as the administrator uses it.
#include "TestProgramFolder.h"

#include "UAdminFileDialog.h"
#include "UBackupFileHeadBlock.h"
#include "UBackupFileOperations.h"
#include "UBackupRestoreData.h"
#include "UGloResourceString.h"
#include "UShuJuBeiFenYuHuiFuFrm.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

// Drives the real window against a fresh embedded database. A test sets the typed* fields,
// confirmAnswer and restorePassword, then calls open(), backup() or restoreRow(). The responders
// answer from those fields, and the outcome is read from messages, the counters and endedWith.
class BackupWindow : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because settings() and dm(), used below, rely on what it
        // prepares. TearDown mirrors this and calls the base last.
        FreshDatabaseTest::SetUp();
        ASSERT_TRUE(backupDir.isValid());
        usd.UserName = QStringLiteral("系统管理员");
        usd.UserSN = 1;
        settings().WriteParamEntryString(_TSQLite_IniRec::BackupFolder, backupDir.path());
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            messages << msg;
            return kind == TMessageBoxKind::Confirm ? confirmAnswer : mrOk;
        });
        // Stands in for the dialog that asks for the backup's name. It also checks at each call
        // that the prompts are right and that the main connection is still open at that moment.
        TjzqFunPack::SetInputQueryResponder([this](const QString &, const QStringList &prompts, QStringList &values) {
            ++nameDialogs;
            // The name, then the protection password twice, hidden (a prompt
            // starting with a control character).
            EXPECT_EQ(prompts, QStringList({_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng,
                                            QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa,
                                            QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ZaiCiShuRuBeiFenMiMa}));
            EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected()) << "the name is asked before anyone is disconnected";
            if (!typedName)
                return mrCancel;
            values = {*typedName, typedPassword, typedConfirmation.value_or(typedPassword)};
            return mrOk;
        });
        // Stands in for the password box at restore. It counts its calls, so a test can show that
        // the box did not appear at all.
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            ++passwordPrompts;
            EXPECT_EQ(request.prompt, QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa);
            value = restorePassword;
            return mrOk;
        });
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder([this](int code) { endedWith = code; });
    }
    void TearDown() override
    {
        // The window goes first, while the data module it works on still exists. The responders,
        // the process ender and the check time limit are set through static functions and would
        // otherwise carry over into the next test.
        window.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder(nullptr);
        TBackupRestoreData::SetCheckTimeLimit(0);
        SetOpenFileResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // Creates a new window, which reads the backup folder afresh. The former window is destroyed,
    // so a reference kept from an earlier call must not be used afterwards.
    TShuJuBeiFenYuHuiFuFrm &open()
    {
        window = std::make_unique<TShuJuBeiFenYuHuiFuFrm>(nullptr, &usd);
        return *window;
    }
    // Needs a window from open(). The returned path is where the file belongs, whether or not a
    // backup was made, so a test can also check that nothing was written. Leaving the password out
    // clears one typed earlier, but typedConfirmation stays as the test set it.
    QString backup(const QString &name, const QString &password = QString())
    {
        typedName = name;
        typedPassword = password;
        messages.clear();
        window->Button_KaiShiBeiFen->click();
        return TBackupFileOperations::BackupFilePath(backupDir.path(), name);
    }
    // Clears the messages first, so a test sees only those of this restore.
    void restoreRow(int row)
    {
        messages.clear();
        window->StringGrid1->selectRow(row);
        window->Button_HuanYuanBeiFen->click();
    }
    // Reads the note with the lowest LIUSHUISN, which is the one a test adds first to the fresh
    // database.
    QString marker()
    {
        return scalar(QStringLiteral("SELECT FIRST 1 NEIRONG FROM G_GERENDINGZHI_BIJI ORDER BY LIUSHUISN")).toString();
    }
    // Changes all notes, as there is no WHERE. The text goes into the SQL literal as it is, so it
    // must not contain an apostrophe.
    void setMarker(const QString &text)
    {
        exec(QStringLiteral("UPDATE G_GERENDINGZHI_BIJI SET NEIRONG = '%1'").arg(text));
    }
    // Reads the whole file, so two calls can be compared byte for byte. The comparison means
    // something only while no connection is writing to the database.
    QByteArray databaseBytes()
    {
        QFile f(folder().DatabaseFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Working files that a restore left beside the database. Their names start with a dot, hence
    // QDir::Hidden; an empty list means it tidied up.
    QStringList restoreLeftovers()
    {
        return QDir(folder().Path()).entryList({QStringLiteral(".pardexa-restore-*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir backupDir;
    TmyUserSecurityData usd;
    std::unique_ptr<TShuJuBeiFenYuHuiFuFrm> window;
    QStringList messages;
    int confirmAnswer = mrYes;
    // Unset means the administrator cancels the name dialog, which differs from typing an empty
    // name.
    std::optional<QString> typedName;
    QString typedPassword;
    std::optional<QString> typedConfirmation; // the password typed again; by default the same
    QString restorePassword;
    int nameDialogs = 0;
    int passwordPrompts = 0;
    // Stays empty until the window asks for the program to end, so a refused or failed restore can
    // be told from one that succeeded.
    std::optional<int> endedWith;
};

} // namespace

// Follows one note through the whole cycle: it is saved, backed up, changed and restored. The
// change in between matters, because a restore that did nothing would otherwise pass.
TEST_F(BackupWindow, ARestoreBringsBackWhatTheBackupHeldAndEndsTheProgram)
{
    ASSERT_GT(dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("标记"), QStringLiteral("备份前")), 0);
    TShuJuBeiFenYuHuiFuFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数据备份与还原"));
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), backupDir.path());
    EXPECT_EQ(w.StringGrid1->rowCount(), 0);

    const QString file = backup(QStringLiteral("周一备份"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(messages, QStringList({FormatText(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenChengGong, {file})}));
    // The mask keeps the nine permission bits. 0600 means that only the owner may read or write
    // the backup.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 3)->text(), QStringLiteral("系统管理员"));
    // The data version in the form the list shows it: 978 appears as 0.978.
    EXPECT_EQ(w.StringGrid1->item(0, 1)->text(), QStringLiteral("0.978"));
    EXPECT_EQ(w.StringGrid1->item(0, 4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.StringGrid1->item(0, 5)->text(), file);
    // The program goes on working after a backup.
    ASSERT_TRUE(dm().FDConnection_MainFireBird.Connected());
    setMarker(QStringLiteral("备份后改动"));

    restoreRow(0);
    EXPECT_EQ(passwordPrompts, 0) << "a backup without password restores without a prompt";
    ASSERT_EQ(messages.size(), 2);
    // The question names the backup by the text of its first column, so the administrator sees
    // which one is about to replace the data.
    EXPECT_EQ(messages[0], FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiShi,
                                      {w.StringGrid1->item(0, 0)->text()}));
    EXPECT_EQ(messages[1], _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    EXPECT_EQ(endedWith, -1);
    EXPECT_TRUE(restoreLeftovers().isEmpty());

    // The main connection is opened again before the note is read, since a successful restore is
    // meant to be followed by the end of the program.
    dm().FDConnection_MainFireBird.Open();
    EXPECT_EQ(marker(), QStringLiteral("备份前"));
}

// Only the first eight characters of the password count at backup, while the restore compares what
// is typed without cutting it. After a backup with abcdefghij, typing all ten is refused and
// abcdefgh is accepted.
TEST_F(BackupWindow, ATenCharacterPasswordNeedsItsFirstEightAtRestore)
{
    TShuJuBeiFenYuHuiFuFrm &w = open();
    backup(QStringLiteral("protected"), QStringLiteral("abcdefghij"));
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 4)->checkState(), Qt::Checked);

    restorePassword = QStringLiteral("abcdefghij");
    restoreRow(0);
    EXPECT_EQ(passwordPrompts, 1);
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu}));
    EXPECT_FALSE(endedWith);
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected()) << "a refused password disconnects nobody";

    restorePassword = QStringLiteral("abcdefgh");
    restoreRow(0);
    // Only the last message is compared, because the confirmation question comes before the
    // success message.
    EXPECT_EQ(messages.last(), _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    EXPECT_EQ(endedWith, -1);
}

TEST_F(BackupWindow, TheProtectionPasswordMustBeTypedTheSameTwice)
{
    TShuJuBeiFenYuHuiFuFrm &w = open();
    // Differs from the password only in its eighth character, so the comparison has to reach the
    // end of the text.
    typedConfirmation = QStringLiteral("abcdefgX");
    const QString file = backup(QStringLiteral("slip"), QStringLiteral("abcdefgh"));
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_MiMaBuYiZhi}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected()) << "nobody is disconnected for a refused backup";

    // Without a confirmation of its own the responder repeats the password, so the second attempt
    // matches and makes the file that the first one did not.
    typedConfirmation.reset();
    backup(QStringLiteral("slip"), QStringLiteral("abcdefgh"));
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 4)->checkState(), Qt::Checked);
}

TEST_F(BackupWindow, AForeignFileIsListedAsUnreadableAndItsRestoreSaysWhy)
{
    open();
    backup(QStringLiteral("good"));
    QFile foreign(backupDir.filePath(QStringLiteral("holiday photos.ovbak")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // 20000 bytes are more than the 8192 of a header, so the file is refused for what it contains
    // and not for being too short to hold one.
    foreign.write(QByteArray(20000, 'p'));
    foreign.close();

    // The foreign file was written after the first window had read the folder, so a new window is
    // needed to list it. The readable backup comes first, in row 0, and the foreign file in row 1.
    TShuJuBeiFenYuHuiFuFrm &w = open();
    ASSERT_EQ(w.StringGrid1->rowCount(), 2);
    EXPECT_TRUE(w.FDMemTable1[0].READABLE);
    EXPECT_FALSE(w.FDMemTable1[1].READABLE);
    EXPECT_EQ(w.StringGrid1->item(1, 0)->text(), _ucsvShuJuBeiFenYuHuiFu_WuFaDuQu);
    EXPECT_EQ(w.StringGrid1->item(1, 1)->text(), _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu);
    EXPECT_EQ(w.StringGrid1->item(1, 5)->text(), foreign.fileName());

    restoreRow(1);
    // A single message shows that the restore stopped before the confirmation question, which
    // would have been recorded as well.
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu + QStringLiteral("\r\n\r\n")
                                     + _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu}))
        << "refused before the question, nobody disconnected";
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected());
    EXPECT_FALSE(endedWith);
}

TEST_F(BackupWindow, ABackupOfAnotherDataVersionIsRefusedNamingBothVersions)
{
    TShuJuBeiFenYuHuiFuFrm &w = open();
    const QString file = backup(QStringLiteral("old"));
    // Rewrite its header as an older program would have written it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    TBackupFileHeadBlock head;
    // The header takes up the first 8192 bytes and the database follows it. Only this part is
    // read, changed and written back at position 0, so the payload stays as the backup made it.
    head.MsgGlobalBuffer = f.read(8192);
    ASSERT_TRUE(head.GetObjectFromBuffer());
    head.m_nVersion2 = 977;
    ASSERT_TRUE(head.PutObjectToBuffer());
    f.seek(0);
    f.write(head.MsgGlobalBuffer);
    f.close();

    // The changed header is seen only when the folder is read again.
    open();
    restoreRow(0);
    EXPECT_EQ(messages, QStringList({FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_BanBenCuoWu,
                                                {QStringLiteral("0.977"), QStringLiteral("0.978")})}));
    EXPECT_FALSE(endedWith);
    // And the restore itself refuses it too, whoever calls it.
    QString reason;
    // Calls the file operation directly, without the window's own check, with 978 as the expected
    // version. Both layers have to refuse a backup marked 977.
    EXPECT_FALSE(TBackupFileOperations::RestoreDiskFileToDB(folder().DatabaseFile(), file, QString(), 0, 978, &reason));
    (void)w;
}

// Spoils copies of one good backup in six ways and restores each directly, comparing the database
// file after every attempt. It then checks how the window lists them and restores the slowest case
// through the window.
TEST_F(BackupWindow, ADamagedPayloadIsRefusedAndTheDatabaseStaysByteIdentical)
{
    ASSERT_GT(dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("标记"), QStringLiteral("原样")), 0);
    open();
    const QString good = backup(QStringLiteral("good"));
    const QByteArray goodBytes = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Writes a spoiled copy of the good backup under a new name in the backup folder and returns
    // its path. The good bytes are copied first, so each case starts from the same content.
    auto variant = [&](const QString &name, const std::function<void(QByteArray &)> &spoil) {
        QByteArray bytes = goodBytes;
        spoil(bytes);
        const QString path = backupDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Database page n starts at 8192 + n * 16384 in the backup, after the header. Page 16, for
    // example, starts at byte 270336.
    const int page = 16384;
    // Only the text before the first colon is kept, because details may follow it. The reasons are
    // therefore compared by their beginning.
    const QString damaged = _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuKuSunHuai.section(QLatin1Char(':'), 0, 0);
    const QString incomplete = _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng;
    // The engine never returns from a file with this page changed: only the
    // time limit ends its check (kept short for that case alone).
    const int checkLimit = 1500;
    // The message gives whole seconds, rounded up: 1500 ms become (1500 + 999) / 1000 = 2 in
    // integer division.
    const QString timedOut = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_JianChaChaoShi, {(checkLimit + 999) / 1000});
    // listedAsReadable tells how the window shows the file before any restore. A file cut at a
    // page boundary still holds whole pages and is listed as readable, so the damage comes out
    // only at restore. One cut 77 bytes past its middle ends inside a page and is already marked
    // in the list.
    const struct {
        const char *what;
        QString file;
        QStringList reasons; // what the refusal may start with
        bool listedAsReadable;
        int checkLimit = 0;  // 0: the default limit
    } cases[] = {
        {"cut at a page boundary", variant(QStringLiteral("cut.ovbak"), [&](QByteArray &b) { b.truncate(8192 + (b.size() - 8192) / 2 / page * page); }), {damaged}, true},
        {"cut inside a page", variant(QStringLiteral("cut2.ovbak"), [&](QByteArray &b) { b.truncate(b.size() / 2 + 77); }), {incomplete}, false},
        {"pages zeroed", variant(QStringLiteral("zero.ovbak"), [&](QByteArray &b) { b.replace(8192 + 260 * page, 5 * page, QByteArray(5 * page, '\0')); }), {damaged}, true},
        {"no database at all", variant(QStringLiteral("header.ovbak"), [&](QByteArray &b) { b.truncate(8192); }), {incomplete}, false},
        {"garbage after the header", variant(QStringLiteral("junk.ovbak"), [&](QByteArray &b) { b.replace(8192, 4096, QByteArray(4096, 'j')); }), {incomplete}, false},
        {"three bytes of a pointer page changed", variant(QStringLiteral("pointer.ovbak"), [&](QByteArray &b) {
             // The first byte of a Firebird page is its type, and 4 marks a pointer page. Checking
             // it guards the case against a template whose layout has changed. The three bytes are
             // overwritten 16 bytes into the page, so the type itself stays intact.
             const int at = 8192 + 16 * page;
             EXPECT_EQ(b.at(at), 4) << "page 16 of the template is a pointer page";
             b.replace(at + 16, 3, QByteArray(3, '\xff'));
         }), {timedOut, damaged}, true, checkLimit},
    };

    TBackupRestoreData data(dm());
    QString error;
    // The main connection is closed for the whole loop, because the restore works on the database
    // file itself and the file must not change between the byte comparisons.
    ASSERT_TRUE(data.CloseConnection(folder().DatabaseFile(), error)) << error.toStdString();
    const QByteArray before = databaseBytes();
    for (const auto &c : cases) {
        // Set anew for each case: five run with the default limit, and only the pointer page case
        // gets the short one.
        TBackupRestoreData::SetCheckTimeLimit(c.checkLimit);
        QString reason;
        EXPECT_FALSE(TBackupFileOperations::RestoreDiskFileToDB(folder().DatabaseFile(), c.file, QString(), 0, 978, &reason))
            << c.what;
        // The pointer page case may end in either of two ways, by the time limit or by a reported
        // error, so any listed reason will do.
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const QString &r) { return reason.startsWith(r); }))
            << c.what << ": " << reason.toStdString();
        // Compared with the bytes from before the loop, so a change is reported at the first case
        // that causes it.
        EXPECT_EQ(databaseBytes(), before) << c.what;
        EXPECT_TRUE(restoreLeftovers().isEmpty()) << c.what;
    }
    // marker() queries through the main connection, so it has to be open again first.
    data.ReopenConnection();
    EXPECT_EQ(marker(), QStringLiteral("原样"));

    // The list marks what cannot be a whole backup, and keeps the good one
    // first.
    open();
    // Returns -1 when the file is not listed. The slash before the name makes the whole file name
    // count, so cut.ovbak would not match a file called shortcut.ovbak.
    auto rowOf = [&](const QString &name) {
        for (int r = 0; r < window->FDMemTable1.size(); ++r)
            if (window->FDMemTable1[r].FULLPATHNAME.endsWith(QLatin1Char('/') + name))
                return r;
        return -1;
    };
    EXPECT_TRUE(window->FDMemTable1[rowOf(QStringLiteral("good.ovbak"))].READABLE);
    for (const auto &c : cases) {
        const int row = rowOf(QFileInfo(c.file).fileName());
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(window->FDMemTable1[row].READABLE, c.listedAsReadable) << c.what;
        EXPECT_EQ(window->StringGrid1->item(row, 0)->text() == _ucsvShuJuBeiFenYuHuiFu_WuFaDuQu, !c.listedAsReadable)
            << c.what;
    }

    // Through the window: the failure names its reason and the program goes
    // on, on its own database.
    TBackupRestoreData::SetCheckTimeLimit(checkLimit);
    // The short limit set just above ends the check after 1.5 seconds here too, as the engine may
    // not return from this file by itself.
    restoreRow(rowOf(QStringLiteral("pointer.ovbak")));
    ASSERT_EQ(messages.size(), 2); // the confirmation, then the failure
    EXPECT_TRUE(messages.last().startsWith(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShiBai + QStringLiteral("\r\n\r\n")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(timedOut) || messages.last().contains(damaged)) << messages.last().toStdString();
    EXPECT_FALSE(endedWith);
    EXPECT_TRUE(restoreLeftovers().isEmpty());
    // The window closed the connection for the attempt, so after a failure it has to bring it back
    // on the untouched database.
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected());
    EXPECT_EQ(marker(), QStringLiteral("原样"));
}

TEST_F(BackupWindow, CancellingTheNameLeavesOthersConnectedAndABackupEndsThem)
{
    // Another attachment to the same database (another workstation).
    const QString other = QStringLiteral("other_workstation");
    {
        // The handle lives only in this block, so that removeDatabase() at the end finds no copy
        // in use. The connection itself stays open under its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), other);
        db.setDatabaseName(folder().DatabaseFile());
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(QStringLiteral("x"));
        ASSERT_TRUE(db.open());
    }
    // Tells whether the other attachment is still alive by running a real query. Passing false
    // keeps the lookup from opening the connection by itself, so a closed one is not quietly
    // revived.
    auto otherWorks = [&] {
        QSqlQuery q(QSqlDatabase::database(other, false));
        const bool ok = q.exec(QStringLiteral("SELECT V2 FROM G_AC01")) && q.next();
        q.finish();
        return ok;
    };
    TShuJuBeiFenYuHuiFuFrm &w = open();
    // An unset name makes the responder answer with Cancel.
    typedName.reset();
    w.Button_KaiShiBeiFen->click();
    EXPECT_EQ(nameDialogs, 1);
    EXPECT_TRUE(otherWorks());
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected());
    backup(QStringLiteral("   ")); // an empty name does nothing either
    EXPECT_TRUE(otherWorks());
    EXPECT_TRUE(messages.isEmpty());

    // The first name would lead out of the backup folder and the second would make a hidden file.
    // Both are refused with a message before anybody is disconnected.
    for (const QString &bad : {QStringLiteral("../escape"), QStringLiteral(".hidden")}) {
        backup(bad);
        EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_BeiFenWenJianMingCuoWu})) << bad.toStdString();
        EXPECT_TRUE(otherWorks());
    }
    // Hidden files are included, so a file made for .hidden would show up as well. The next check
    // looks in the parent folder, where ../escape would have landed.
    EXPECT_EQ(QDir(backupDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(backupDir.filePath(QStringLiteral("../escape.ovbak"))));

    // The suffix is added even when the typed name already ends with it, so name.ovbak becomes
    // name.ovbak.ovbak.
    const QString file = backup(QStringLiteral("name.ovbak"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(file.endsWith(QStringLiteral("name.ovbak.ovbak")));
    EXPECT_FALSE(otherWorks()) << "the other workstation was disconnected for the copy";
    // The connection is closed before it is removed, although its attachment has already been
    // ended by the backup.
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);
}

TEST_F(BackupWindow, TheFolderIsChosenThroughAFileInItAndMustPassTheProbe)
{
    // A saved folder that no longer works gives way to the program's folder.
    settings().WriteParamEntryString(_TSQLite_IniRec::BackupFolder, backupDir.filePath(QStringLiteral("gone")));
    TShuJuBeiFenYuHuiFuFrm &w = open();
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), folder().Path());
    // The fallback is saved as well as shown, so the setting no longer names the missing folder.
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::BackupFolder).toString(), folder().Path());

    // The stored header of an older backup, before a whole database.
    QTemporaryDir other;
    {
        QFile header(QStringLiteral(PARDEXA_ADMIN_FIXTURES) + QStringLiteral("/backup_0978_protected.ovbak"));
        QFile database(TestProgramFolder::TemplateDatabase());
        QFile fixture(other.filePath(QStringLiteral("fixture.ovbak")));
        ASSERT_TRUE(header.open(QIODevice::ReadOnly) && database.open(QIODevice::ReadOnly)
                    && fixture.open(QIODevice::WriteOnly));
        // Joins the first 8192 bytes of the stored file to the current template database, which
        // gives a backup with an old header and a complete payload.
        fixture.write(header.read(8192) + database.readAll());
    }
    QString answer;
    // The responder captures answer by reference, so each click gets the value set last. As answer
    // is local to this test, TearDown has to drop the responder.
    SetOpenFileResponder([&](const QString &, const QString &) { return answer; });
    w.CornerButton_XuanZeBeiFenWenJianJia->click(); // cancelled
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), folder().Path());

    answer = other.filePath(QStringLiteral("fixture.ovbak"));
    w.CornerButton_XuanZeBeiFenWenJianJia->click();
    // The administrator picks a file, and the folder that contains it becomes the backup folder.
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), other.path());
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::BackupFolder).toString(), other.path());
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 0)->text(), QStringLiteral("2024-03-05 14:30"));
    EXPECT_EQ(w.StringGrid1->item(0, 3)->text(), QStringLiteral("张医生"));

    // The file exists and can be chosen, but on Linux no ordinary file can be created in /proc, so
    // that folder fails the probe. The folder chosen before stays in use.
    answer = QStringLiteral("/proc/version");
    w.CornerButton_XuanZeBeiFenWenJianJia->click();
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_BeiFenLuJingCuoWu}));
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), other.path());

    // The fixture's backup is of another database state but the right
    // version; a wrong password is refused before anything happens.
    restorePassword = QStringLiteral("wrong");
    restoreRow(0);
    // The password error is the only message, so the confirmation question was never reached.
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu}));
}
