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
#include <memory>
#include <sys/stat.h>

namespace {

class BackupWindow : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        ASSERT_TRUE(backupDir.isValid());
        usd.UserName = QStringLiteral("系统管理员");
        usd.UserSN = 1;
        settings().WriteParamEntryString(_TSQLite_IniRec::BackupFolder, backupDir.path());
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            messages << msg;
            return kind == TMessageBoxKind::Confirm ? confirmAnswer : mrOk;
        });
        TjzqFunPack::SetInputQueryResponder([this](const QString &, const QStringList &prompts, QStringList &values) {
            ++nameDialogs;
            EXPECT_EQ(prompts.size(), 2);
            EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected()) << "the name is asked before anyone is disconnected";
            if (!typedName)
                return mrCancel;
            values = {*typedName, typedPassword};
            return mrOk;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            ++passwordPrompts;
            EXPECT_EQ(request.prompt, _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa);
            value = restorePassword;
            return mrOk;
        });
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder([this](int code) { endedWith = code; });
    }
    void TearDown() override
    {
        window.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder(nullptr);
        SetOpenFileResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    TShuJuBeiFenYuHuiFuFrm &open()
    {
        window = std::make_unique<TShuJuBeiFenYuHuiFuFrm>(nullptr, &usd);
        return *window;
    }
    QString backup(const QString &name, const QString &password = QString())
    {
        typedName = name;
        typedPassword = password;
        messages.clear();
        window->Button_KaiShiBeiFen->click();
        return TBackupFileOperations::BackupFilePath(backupDir.path(), name);
    }
    void restoreRow(int row)
    {
        messages.clear();
        window->StringGrid1->selectRow(row);
        window->Button_HuanYuanBeiFen->click();
    }
    QString marker()
    {
        return scalar(QStringLiteral("SELECT FIRST 1 NEIRONG FROM G_GERENDINGZHI_BIJI ORDER BY LIUSHUISN")).toString();
    }
    void setMarker(const QString &text)
    {
        exec(QStringLiteral("UPDATE G_GERENDINGZHI_BIJI SET NEIRONG = '%1'").arg(text));
    }
    QByteArray databaseBytes()
    {
        QFile f(folder().DatabaseFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QStringList restoreLeftovers()
    {
        return QDir(folder().Path()).entryList({QStringLiteral(".pardexa-restore-*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir backupDir;
    TmyUserSecurityData usd;
    std::unique_ptr<TShuJuBeiFenYuHuiFuFrm> window;
    QStringList messages;
    int confirmAnswer = mrYes;
    std::optional<QString> typedName;
    QString typedPassword;
    QString restorePassword;
    int nameDialogs = 0;
    int passwordPrompts = 0;
    std::optional<int> endedWith;
};

} // namespace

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
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 3)->text(), QStringLiteral("系统管理员"));
    EXPECT_EQ(w.StringGrid1->item(0, 1)->text(), QStringLiteral("0.978"));
    EXPECT_EQ(w.StringGrid1->item(0, 4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.StringGrid1->item(0, 5)->text(), file);
    // The program goes on working after a backup.
    ASSERT_TRUE(dm().FDConnection_MainFireBird.Connected());
    setMarker(QStringLiteral("备份后改动"));

    restoreRow(0);
    EXPECT_EQ(passwordPrompts, 0) << "a backup without password restores without a prompt";
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiShi,
                                      {w.StringGrid1->item(0, 0)->text()}));
    EXPECT_EQ(messages[1], _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    EXPECT_EQ(endedWith, -1);
    EXPECT_TRUE(restoreLeftovers().isEmpty());

    dm().FDConnection_MainFireBird.Open();
    EXPECT_EQ(marker(), QStringLiteral("备份前"));
}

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
    EXPECT_EQ(messages.last(), _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    EXPECT_EQ(endedWith, -1);
}

TEST_F(BackupWindow, ABackupOfAnotherDataVersionIsRefusedNamingBothVersions)
{
    TShuJuBeiFenYuHuiFuFrm &w = open();
    const QString file = backup(QStringLiteral("old"));
    // Rewrite its header as an older program would have written it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    TBackupFileHeadBlock head;
    head.MsgGlobalBuffer = f.read(8192);
    ASSERT_TRUE(head.GetObjectFromBuffer());
    head.m_nVersion2 = 977;
    ASSERT_TRUE(head.PutObjectToBuffer());
    f.seek(0);
    f.write(head.MsgGlobalBuffer);
    f.close();

    open();
    restoreRow(0);
    EXPECT_EQ(messages, QStringList({FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_BanBenCuoWu,
                                                {QStringLiteral("0.977"), QStringLiteral("0.978")})}));
    EXPECT_FALSE(endedWith);
    // And the restore itself refuses it too, whoever calls it.
    QString reason;
    EXPECT_FALSE(TBackupFileOperations::RestoreDiskFileToDB(folder().DatabaseFile(), file, QString(), 0, 978, &reason));
    (void)w;
}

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
    auto variant = [&](const QString &name, const std::function<void(QByteArray &)> &spoil) {
        QByteArray bytes = goodBytes;
        spoil(bytes);
        const QString path = backupDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const int page = 16384;
    const struct {
        const char *what;
        QString file;
    } cases[] = {
        {"cut at a page boundary", variant(QStringLiteral("cut.ovbak"), [&](QByteArray &b) { b.truncate(8192 + (b.size() - 8192) / 2 / page * page); })},
        {"cut inside a page", variant(QStringLiteral("cut2.ovbak"), [&](QByteArray &b) { b.truncate(b.size() / 2 + 77); })},
        {"pages zeroed", variant(QStringLiteral("zero.ovbak"), [&](QByteArray &b) { b.replace(8192 + 260 * page, 5 * page, QByteArray(5 * page, '\0')); })},
        {"no database at all", variant(QStringLiteral("header.ovbak"), [&](QByteArray &b) { b.truncate(8192); })},
        {"garbage after the header", variant(QStringLiteral("junk.ovbak"), [&](QByteArray &b) { b.replace(8192, 4096, QByteArray(4096, 'j')); })},
    };

    TBackupRestoreData data(dm());
    QString error;
    ASSERT_TRUE(data.CloseConnection(folder().DatabaseFile(), error)) << error.toStdString();
    const QByteArray before = databaseBytes();
    for (const auto &c : cases) {
        QString reason;
        EXPECT_FALSE(TBackupFileOperations::RestoreDiskFileToDB(folder().DatabaseFile(), c.file, QString(), 0, 978, &reason))
            << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
        EXPECT_EQ(databaseBytes(), before) << c.what;
        EXPECT_TRUE(restoreLeftovers().isEmpty()) << c.what;
    }
    data.ReopenConnection();
    EXPECT_EQ(marker(), QStringLiteral("原样"));

    // Through the window: the failure is reported and the program goes on.
    open();
    const int row = [&] {
        for (int r = 0; r < window->FDMemTable1.size(); ++r)
            if (window->FDMemTable1[r].FULLPATHNAME.endsWith(QStringLiteral("/cut.ovbak")))
                return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    restoreRow(row);
    EXPECT_EQ(messages.last(), _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShiBai);
    EXPECT_FALSE(endedWith);
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected());
    EXPECT_EQ(marker(), QStringLiteral("原样"));
}

TEST_F(BackupWindow, CancellingTheNameLeavesOthersConnectedAndABackupEndsThem)
{
    // Another attachment to the same database (another workstation).
    const QString other = QStringLiteral("other_workstation");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), other);
        db.setDatabaseName(folder().DatabaseFile());
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(QStringLiteral("x"));
        ASSERT_TRUE(db.open());
    }
    auto otherWorks = [&] {
        QSqlQuery q(QSqlDatabase::database(other, false));
        const bool ok = q.exec(QStringLiteral("SELECT V2 FROM G_AC01")) && q.next();
        q.finish();
        return ok;
    };
    TShuJuBeiFenYuHuiFuFrm &w = open();
    typedName.reset();
    w.Button_KaiShiBeiFen->click();
    EXPECT_EQ(nameDialogs, 1);
    EXPECT_TRUE(otherWorks());
    EXPECT_TRUE(dm().FDConnection_MainFireBird.Connected());
    backup(QStringLiteral("   ")); // an empty name does nothing either
    EXPECT_TRUE(otherWorks());
    EXPECT_TRUE(messages.isEmpty());

    for (const QString &bad : {QStringLiteral("../escape"), QStringLiteral(".hidden")}) {
        backup(bad);
        EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_BeiFenWenJianMingCuoWu})) << bad.toStdString();
        EXPECT_TRUE(otherWorks());
    }
    EXPECT_EQ(QDir(backupDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(backupDir.filePath(QStringLiteral("../escape.ovbak"))));

    const QString file = backup(QStringLiteral("name.ovbak"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(file.endsWith(QStringLiteral("name.ovbak.ovbak")));
    EXPECT_FALSE(otherWorks()) << "the other workstation was disconnected for the copy";
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);
}

TEST_F(BackupWindow, TheFolderIsChosenThroughAFileInItAndMustPassTheProbe)
{
    // A saved folder that no longer works gives way to the program's folder.
    settings().WriteParamEntryString(_TSQLite_IniRec::BackupFolder, backupDir.filePath(QStringLiteral("gone")));
    TShuJuBeiFenYuHuiFuFrm &w = open();
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), folder().Path());
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::BackupFolder).toString(), folder().Path());

    QTemporaryDir other;
    QFile::copy(QStringLiteral(PARDEXA_ADMIN_FIXTURES) + QStringLiteral("/backup_0978_protected.ovbak"),
                other.filePath(QStringLiteral("fixture.ovbak")));
    QString answer;
    SetOpenFileResponder([&](const QString &, const QString &) { return answer; });
    w.CornerButton_XuanZeBeiFenWenJianJia->click(); // cancelled
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), folder().Path());

    answer = other.filePath(QStringLiteral("fixture.ovbak"));
    w.CornerButton_XuanZeBeiFenWenJianJia->click();
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), other.path());
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::BackupFolder).toString(), other.path());
    ASSERT_EQ(w.StringGrid1->rowCount(), 1);
    EXPECT_EQ(w.StringGrid1->item(0, 0)->text(), QStringLiteral("2024-03-05 14:30"));
    EXPECT_EQ(w.StringGrid1->item(0, 3)->text(), QStringLiteral("张医生"));

    answer = QStringLiteral("/proc/version");
    w.CornerButton_XuanZeBeiFenWenJianJia->click();
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_BeiFenLuJingCuoWu}));
    EXPECT_EQ(w.Edit_BeiFen_WenJianJia->text(), other.path());

    // The fixture's backup is of another database state but the right
    // version; a wrong password is refused before anything happens.
    restorePassword = QStringLiteral("wrong");
    restoreRow(0);
    EXPECT_EQ(messages, QStringList({_ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu}));
}
