/*
 * Runs the backup and restore window of the clinic database. The constructor settles on a backup
 * folder, and ListBackupFiles() reads it into FDMemTable1 and shows it in the grid, where the grid
 * row and the list index are the same number. Backup and restore follow one order: checks and
 * questions first, then the other workstations are disconnected, the program's own connection is
 * closed, and TBackupFileOperations does the file work. A backup or a failed restore normally ends
 * by reopening the connection; a successful restore ends the process through a replaceable
 * function.
 */
#include "UShuJuBeiFenYuHuiFuFrm.h"

#include "UAdminFileDialog.h"
#include "UAdminWidgets.h"
#include "UBackupRestoreData.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// 24-hour clock without seconds, so five past two in the afternoon reads 14:05. The list and the
// restore question share it, so the operator sees the same text in both.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
// Readable on the light and on the dark skins.
const QColor kUnreadableText(0xE0, 0x40, 0x40);

TShuJuBeiFenYuHuiFuFrm::ProcessEnder &processEnder()
{
    // Created at the first call and handed out by reference, so that SetProcessEnder() can replace
    // the one copy which the restore later calls.
    static TShuJuBeiFenYuHuiFuFrm::ProcessEnder ender = [](int code) { _TLinuxFunSet::__exit(code); };
    return ender;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Joins the two version numbers for the message about a version mismatch: 3 and 2 give "3.2".
QString programVersion()
{
    return QStringLiteral("%1.%2").arg(_TAPPConfig_Rec::APP_V1).arg(_TAPPConfig_Rec::APP_V2);
}

} // namespace

TShuJuBeiFenYuHuiFuFrm::TShuJuBeiFenYuHuiFuFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("ShuJuBeiFenYuHuiFuFrm"));
    setWindowTitle(QStringLiteral("数据备份与还原"));

    Label_BeiFenWenJianJia = new QLabel(QStringLiteral("指定备份数据存放文件夹"), this);
    Edit_BeiFen_WenJianJia = new QLineEdit(this);
    Edit_BeiFen_WenJianJia->setObjectName(QStringLiteral("Edit_BeiFen_WenJianJia"));
    Edit_BeiFen_WenJianJia->setReadOnly(true);
    CornerButton_XuanZeBeiFenWenJianJia =
        button(QStringLiteral("CornerButton_XuanZeBeiFenWenJianJia"), QStringLiteral("选备份文件夹"), this);
    Label_LieBiao = new QLabel(QStringLiteral("备份文件夹包含的备份文件列表:"), this);

    StringGrid1 = new QTableWidget(0, 10, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Ten titles for the ten columns above. ListBackupFiles() fills the cells by fixed numbers, so
    // moving a title means changing the numbers there as well.
    SetUpListGrid(StringGrid1, {QStringLiteral("备份时间"), QStringLiteral("程序版本"), QStringLiteral("备份者ID"),
                                QStringLiteral("备份人"), QStringLiteral("密码保护"), QStringLiteral("备份文件名称及位置"),
                                QStringLiteral("数据库引擎版本"), QStringLiteral("主ODS"), QStringLiteral("次ODS"),
                                QStringLiteral("备份于OS平台版本")});
    StringGrid1->setWordWrap(false);

    Button_KaiShiBeiFen = button(QStringLiteral("Button_KaiShiBeiFen"), QStringLiteral("开始备份"), this);
    Button_HuanYuanBeiFen = button(QStringLiteral("Button_HuanYuanBeiFen"), QStringLiteral("还原备份"), this);
    Button_TuiChu = button(QStringLiteral("Button_TuiChu"), QStringLiteral("退出"), this);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Label_BeiFenWenJianJia);
    folderRow->addWidget(Edit_BeiFen_WenJianJia, 1);
    folderRow->addWidget(CornerButton_XuanZeBeiFenWenJianJia);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_KaiShiBeiFen);
    buttons->addWidget(Button_HuanYuanBeiFen);
    buttons->addSpacing(24);
    buttons->addWidget(Button_TuiChu);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(Label_LieBiao);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);
    resize(1100, 560);

    connect(CornerButton_XuanZeBeiFenWenJianJia, &QPushButton::clicked, this,
            &TShuJuBeiFenYuHuiFuFrm::CornerButton_XuanZeBeiFenWenJianJiaClick);
    connect(Button_KaiShiBeiFen, &QPushButton::clicked, this, &TShuJuBeiFenYuHuiFuFrm::Button_KaiShiBeiFenClick);
    connect(Button_HuanYuanBeiFen, &QPushButton::clicked, this, &TShuJuBeiFenYuHuiFuFrm::Button_HuanYuanBeiFenClick);
    connect(Button_TuiChu, &QPushButton::clicked, this, &QDialog::reject);

    // The saved folder, or the program's when none is saved or it does not
    // pass the probe (then the program's folder is saved instead).
    QString folder;
    // Without the settings module the window still works: the folder stays empty here, becomes the
    // program's folder below, and nothing is saved.
    if (IniCfgDataModule)
        folder = IniCfgDataModule->ReadParamEntryString(_TSQLite_IniRec::BackupFolder).toString();
    if (folder.isEmpty())
        folder = ProgramFolder();
    if (!TBackupFileOperations::FolderUsable(folder)) {
        folder = ProgramFolder();
        if (IniCfgDataModule)
            IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::BackupFolder, folder);
    }
    Edit_BeiFen_WenJianJia->setText(folder);
    // Has to come after the folder is in the edit field, because the listing takes its folder from
    // there.
    ListBackupFiles();
}

// Covers a window that is deleted without having gone through done(); after a normal close this
// second call does nothing.
TShuJuBeiFenYuHuiFuFrm::~TShuJuBeiFenYuHuiFuFrm()
{
    FormClose();
}

void TShuJuBeiFenYuHuiFuFrm::SetProcessEnder(ProcessEnder ender)
{
    // An empty function puts the default ending back. The setting is shared by the whole process,
    // not kept per window.
    processEnder() = ender ? std::move(ender) : [](int code) { _TLinuxFunSet::__exit(code); };
}

// QDialog brings accept, reject and the closing of the window together here, so the settings are
// flushed whichever way the dialog ends.
void TShuJuBeiFenYuHuiFuFrm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TShuJuBeiFenYuHuiFuFrm::FormClose()
{
    // done(), the destructor and a successful restore all come here, so one window can call this
    // two or three times; the flag lets the first call through and keeps the settings module from
    // being closed again.
    if (m_closed)
        return;
    m_closed = true;
    if (IniCfgDataModule)
        IniCfgDataModule->FlushAndClose();
}

void TShuJuBeiFenYuHuiFuFrm::ListBackupFiles()
{
    StringGrid1->setUpdatesEnabled(false);
    FDMemTable1 = TBackupFileOperations::ListBackupFiles(Edit_BeiFen_WenJianJia->text());
    // Going through zero rows drops the old cells. An unreadable file fills just columns 0, 1 and
    // 5, and would otherwise show the remaining columns of whatever backup stood in that row
    // before.
    StringGrid1->setRowCount(0);
    StringGrid1->setRowCount(FDMemTable1.size());
    for (int r = 0; r < FDMemTable1.size(); ++r) {
        const TBackupListRow &row = FDMemTable1[r];
        if (!row.READABLE) {
            // Marked, with the reason, so that nobody takes it for a backup
            // to rely on; only its name is certain.
            QTableWidgetItem *mark = TextCell(_ucsvShuJuBeiFenYuHuiFu_WuFaDuQu);
            mark->setForeground(kUnreadableText);
            mark->setToolTip(row.PROBLEM);
            StringGrid1->setItem(r, 0, mark);
            QTableWidgetItem *why = TextCell(row.PROBLEM);
            why->setForeground(kUnreadableText);
            StringGrid1->setItem(r, 1, why);
            StringGrid1->setItem(r, 5, TextCell(row.FULLPATHNAME));
            continue;
        }
        StringGrid1->setItem(r, 0, TextCell(row.BACKUPDATETIME.toString(kTimeFormat)));
        StringGrid1->setItem(r, 1, TextCell(row.VERSTRING));
        StringGrid1->setItem(r, 2, TextCell(QString::number(row.USERSN)));
        StringGrid1->setItem(r, 3, TextCell(row.USERNAME));
        StringGrid1->setItem(r, 4, CheckCell(row.NEEDPASSWORD));
        StringGrid1->setItem(r, 5, TextCell(row.FULLPATHNAME));
        StringGrid1->setItem(r, 6, TextCell(row.FBVER));
        StringGrid1->setItem(r, 7, TextCell(row.FBODSMAJOR));
        StringGrid1->setItem(r, 8, TextCell(row.FBODSMINOR));
        StringGrid1->setItem(r, 9, TextCell(row.OSVER));
    }
    FitColumns(StringGrid1, 600);
    // Gives the restore button a current row to work on; with an empty folder there is none and
    // the button does nothing.
    if (!FDMemTable1.isEmpty())
        StringGrid1->selectRow(0);
    StringGrid1->setUpdatesEnabled(true);
}

void TShuJuBeiFenYuHuiFuFrm::CornerButton_XuanZeBeiFenWenJianJiaClick()
{
    const QString picked =
        AskOpenFileName(this, QStringLiteral("选备份文件夹"), Edit_BeiFen_WenJianJia->text());
    if (picked.isEmpty())
        return;
    // The operator picks a file and its folder is taken: /data/bak/a.dat gives /data/bak. A folder
    // that fails the probe leaves the field, the saved setting and the list as they were.
    const QString folder = QFileInfo(picked).absolutePath();
    if (!TBackupFileOperations::FolderUsable(folder)) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_BeiFenLuJingCuoWu);
        return;
    }
    Edit_BeiFen_WenJianJia->setText(folder);
    if (IniCfgDataModule)
        IniCfgDataModule->WriteParamEntryString(_TSQLite_IniRec::BackupFolder, folder);
    ListBackupFiles();
}

void TShuJuBeiFenYuHuiFuFrm::reopenConnection()
{
    // The program goes on working on the database after a backup, and after
    // a restore that failed (which left the database as it was).
    TBackupRestoreData(*MyDataModule).ReopenConnection();
}

// Collects the name and password, checks them and the database file, and only then interrupts
// anyone. The database identity is read at the start because its file name and engine versions are
// still needed after the connection is closed.
void TShuJuBeiFenYuHuiFuFrm::Button_KaiShiBeiFenClick()
{
    TBackupRestoreData data(*MyDataModule);
    const TDatabaseIdentity db = data.ReadDatabaseIdentity();
    const QString osDescription = TBackupFileOperations::OperatingSystemDescription();

    // The name is asked for before anyone is disconnected, so that a cancel
    // leaves the other workstations working.
    int result = mrCancel;
    QStringList values;
    // The protection password is hidden as it is typed, and typed twice: a
    // typing slip nobody saw would make the backup impossible to restore.
    TjzqFunPack::InputQuery_Multi(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng,
                                  {_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng,
                                   QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa,
                                   QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ZaiCiShuRuBeiFenMiMa},
                                  {TBackupFileOperations::ProposedBackupName(), QString(), QString()},
                                  [&](int modalResult, const QStringList &entered) {
                                      result = modalResult;
                                      values = entered;
                                  });
    // The callback fills result and values by reference, so they must be set by the time
    // InputQuery_Multi returns. If it is not called, result is still mrCancel and nothing happens.
    if (result != mrOk)
        return;
    // The values come in the order of the prompts: 0 is the name, 1 the password, 2 the password
    // again. The restore trims the typed password too, so spaces around it make no difference on
    // either side.
    const QString name = values.value(0).trimmed();
    const QString password = values.value(1).trimmed();
    if (name.isEmpty())
        return;
    if (!TBackupFileOperations::BackupNameAcceptable(name)) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_BeiFenWenJianMingCuoWu);
        return;
    }
    // Two blank entries are equal as well, so the password may be left out.
    if (values.value(2).trimmed() != password) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_MiMaBuYiZhi);
        return;
    }
    const QString backupFile = TBackupFileOperations::BackupFilePath(Edit_BeiFen_WenJianJia->text(), name);
    if (!QFileInfo(db.FileName).isFile()) {
        // Not reachable from this workstation: nobody is disconnected for a
        // backup that cannot be made.
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenShiBai);
        return;
    }

    // From here on other people's work is interrupted, so a new check that can refuse the backup
    // belongs above this line.
    data.DisconnectOtherAttachments();
    QString error;
    bool ok = data.CloseConnection(db.FileName, error);
    bool shutDown = false;
    // Just the network edition needs this step. If the shutdown throws, ok turns false so that no
    // copy is made, and shutDown stays false so that the database is not brought online below.
    if (ok && data.NetworkEdition()) {
        // The server keeps everyone out while its file is copied.
        try {
            data.ShutDownDatabase(db.FileName);
            shutDown = true;
        } catch (const EPardexaError &) {
            ok = false;
        }
    }
    // The copy is skipped when an earlier step failed. Without a logged-in operator the backup is
    // recorded with an empty name and the number -1.
    ok = ok
        && TBackupFileOperations::BackupDBToDiskFile(m_pUSD ? m_pUSD->UserName : QString(), db.FileName, backupFile,
                                                     password, osDescription, db.EngineVersion, db.OdsMajor,
                                                     db.OdsMinor, m_pUSD ? m_pUSD->UserSN : -1,
                                                     _TAPPConfig_Rec::APP_V1, _TAPPConfig_Rec::APP_V2);
    QString onlineError;
    // Depends on shutDown and not on ok: a failed copy must not leave the database closed to the
    // other workstations. The error is kept for later, so that the operator first learns how the
    // backup itself went.
    if (shutDown) {
        try {
            data.BringDatabaseOnline(db.FileName);
        } catch (const EPardexaError &e) {
            onlineError = e.message();
        }
    }
    if (ok) {
        TjzqFunPack::MessageBox_Information(FormatText(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenChengGong, {backupFile}));
        ListBackupFiles();
    } else {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenShiBai);
    }
    if (!onlineError.isEmpty())
        throw EPardexaError(onlineError);
    reopenConnection();
}

// Throws at the first file that cannot be removed, with the system's reason and the path, so the
// restore does not go on over a leftover file. The caller must already have closed the connection.
void TShuJuBeiFenYuHuiFuFrm::clearEngineTempFolder()
{
    const QString folder =
        ProgramFolder() + QString::fromUtf8(_TAPPConfig_Rec::Firebird_LinuxEmb_Temp_SubFolder);
    // Hidden files have to be asked for, as Qt leaves them out by default. Subfolders are not
    // listed and therefore stay.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        QFile f(file.absoluteFilePath());
        if (!f.remove())
            throw EPardexaError(f.errorString() + QStringLiteral(": ") + file.absoluteFilePath());
    }
    QFile init(folder + QStringLiteral("/fb_init"));
    if (init.exists() && !init.remove())
        TjzqFunPack::MessageBox_Error(init.errorString());
}

// Goes through the refusals in turn (unreadable, file gone, other version, wrong password, not
// confirmed) while the database is still in use, so that each of them can simply return. After the
// disconnection a failure has to reopen the connection.
void TShuJuBeiFenYuHuiFuFrm::Button_HuanYuanBeiFenClick()
{
    const int current = StringGrid1->currentRow();
    if (FDMemTable1.isEmpty() || current < 0 || current >= FDMemTable1.size())
        return;
    const TBackupListRow row = FDMemTable1[current];
    if (!row.READABLE) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu + QStringLiteral("\r\n\r\n")
                                      + row.PROBLEM);
        return;
    }

    TBackupRestoreData data(*MyDataModule);
    const QString dbFile = data.ReadDatabaseIdentity().FileName;
    const QString backupFile = row.FULLPATHNAME.trimmed();
    // The list shows the folder as it was when last read; the file may have been moved or deleted
    // since.
    if (!QFileInfo(backupFile).isFile()) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu);
        return;
    }
    // Both version numbers must be equal: a program of version 3.2 refuses a backup of 3.1 as well
    // as one of 3.3.
    if (row.VER1 != _TAPPConfig_Rec::APP_V1 || row.VER2 != _TAPPConfig_Rec::APP_V2) {
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_BanBenCuoWu, {row.VERSTRING, programVersion()}));
        return;
    }
    QString typed;
    if (row.NEEDPASSWORD) {
        // jzqUParam is shared with other code, so it is emptied first and val1 cannot hold an
        // earlier answer.
        jzqUParam->EmptyValue();
        // Hidden as it is typed (a prompt starting with a control character).
        if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(),
                                    QStringLiteral("\x01") + _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa, jzqUParam)
            != mrOk)
            return;
        typed = jzqUParam->val1.toString().trimmed();
        if (!TBackupFileOperations::PasswordAccepted(typed, row.PASSWORDSTRING)) {
            TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu);
            return;
        }
    }
    // Starts as a refusal, so that anything but an explicit yes leaves the database alone.
    int answer = mrNo;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiShi, {row.BACKUPDATETIME.toString(kTimeFormat)}),
        [&](int modalResult) { answer = modalResult; });
    if (answer != mrYes)
        return;

    data.DisconnectOtherAttachments();
    QString error;
    bool ok = data.CloseConnection(dbFile, error);
    // The engine's folder is emptied after the connection is closed, because an open connection
    // may still use the files in it.
    if (ok) {
        try {
            clearEngineTempFolder();
        } catch (...) {
            // The program keeps running after this error, so it needs its connection back before
            // the exception goes on to the caller.
            reopenConnection();
            throw;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // For a backup without a password typed is still empty here. A failure puts its reason
        // into error, which also serves a failed CloseConnection above.
        ok = TBackupFileOperations::RestoreDiskFileToDB(dbFile, backupFile, typed, _TAPPConfig_Rec::APP_V1,
                                                        _TAPPConfig_Rec::APP_V2, &error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        // The reason is the staff's to see: a damaged copy, a check that
        // did not finish, a full disk.
        TjzqFunPack::MessageBox_Error(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShiBai
                                      + (error.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + error));
        reopenConnection();
        return;
    }
    TjzqFunPack::MessageBox_Information(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    // Everything of the restore is on disk (synced and renamed) by now; the
    // workstation settings are flushed before the process ends. The program
    // ends without asking anyone (closing the main window would ask whether
    // to quit, and no answer may keep it running on the replaced database).
    FormClose();
    processEnder()(-1);
}
