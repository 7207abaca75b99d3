#pragma once
// The clinic data module: the one Firebird connection of the program, the SQL
// helpers every window uses, and the clinic-data write operations.

#include "UGloDefinition.h"
#include "UWriteTransaction.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>

class TIniCfgDataModule;

// The connection parameters by the names the Firebird driver knows them.
using TConnectionParams = std::map<QString, QString>;

// One named Firebird connection with a before-connect hook, opened on demand.
class TFDConnection
{
public:
    explicit TFDConnection(const QString &connectionName);
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    // Runs the before-connect hook, then connects. Any error of either raises
    // EPardexaError with the driver's or the hook's message.
    void Open();
    void Close();
    bool Connected() const;

    QSqlDatabase Database() const;
    const QString &ConnectionName() const { return m_name; }

    TConnectionParams Params;
    std::function<void()> OnBeforeConnect;

    // The text the Firebird client receives as the database: "host/port:path"
    // for a server, the path alone for an embedded file.
    static QString DatabaseText(const TConnectionParams &params);

private:
    QString m_name;
};

class TMyDataModule
{
public:
    explicit TMyDataModule(TIniCfgDataModule *settings = nullptr,
                           const QString &connectionName = QStringLiteral("FDConnection_MainFireBird"));
    ~TMyDataModule();
    TMyDataModule(const TMyDataModule &) = delete;
    TMyDataModule &operator=(const TMyDataModule &) = delete;

    void DataModuleCreate();
    void DataModuleDestroy();

    // --- connection --------------------------------------------------------
    TFDConnection FDConnection_MainFireBird;
    void FDConnection_MainFireBirdBeforeConnect();
    // Copies the embedded client's missing shared libraries from the
    // program's "ov_dependence" folder into the system library folder.
    bool FuZhiFBYiLaiKu(const QString &programFolder);
    bool FuZhiFBYiLaiKu(const QString &programFolder, const QString &targetFolder);
    // The system library folder the libraries are copied to (test seam).
    void SetSystemLibraryFolder(const QString &folder) { m_SystemLibraryFolder = folder; }
    // The edition is fixed by the build; tests of the other edition's
    // connection switch it here.
    void SetNetworkEditionForTests(bool network) { m_NetVersion = network; }

    // --- SQL helpers -------------------------------------------------------
    // Runs one INSERT/UPDATE/DELETE without parameters in a transaction of its
    // own (a savepoint when one is active); returns the rows changed.
    int APPExeDelUpdSQLWithouParam(const QString &sqlstr);
    // One value of a one-value SELECT, typed by "INTEGER", "DECIMAL",
    // "VARCHAR", "TIMESTAMP" or "BOOLEAN" (any case). Empty on NULL, no row or
    // an unknown type name.
    QVariant DBExecProc_LookupSingleton(const QString &sqlstr, const QString &dbfieldtypestr);
    // The next value of a sequence. A name that is not an identifier is
    // refused before any SQL runs.
    qint64 DBExecProc_GetSequenceValue(const QString &genname);
    QDateTime DBExecProc_GetDBServerDateTime();
    bool BLOB_DuShuJu(const QString &sqlstr, QBuffer &ms);
    bool BLOB_GengXinShuJu(const QString &sqlstr, QIODevice *ts);

    // Runs a write operation under the write convention: the body gets the
    // operation's transaction; any failure rolls it back and answers false.
    bool RunWriteOperation(const std::function<void(WriteTransaction &)> &body);
    // The same for operations that answer a new key: -1 on failure.
    qint64 RunKeyOperation(const std::function<qint64(WriteTransaction &)> &body);

    // A read-only query on the connection (inside a write it sees that write's
    // changes). Errors raise EPardexaError.
    QSqlQuery OpenQuery(const QString &sql, const TBinds &binds = {});

    // The transaction nesting of the connection (0: none active).
    int TransactionDepth() const { return m_TransactionDepth; }

    // The pinyin dictionary (character -> initials), filled on demand.
    QHash<QString, QString> m_HanZiPinYinDictionary;
    // --- pinyin dictionary lookup (Part 1.102) -----------------------------
    // Every character the dictionary knows replaced by its pinyin, the others
    // copied; empty for a text that is empty after trimming. The first lookup
    // loads G_AC04_A4 (database errors reach the caller).
    QString GetHanZiPinYin_ByDBLookup(const QString &hanzi);
    static const QString &FDQuery_OnlyForPinYin();
    // Lends TjzqFunPack the dictionary and the server clock (Part 1.106).
    void InstallHelperServices();
    void RemoveHelperServices();

    // --- patient archive -----------------------------------------------------
    // A new archive (name and sex required) with its empty portrait row: the
    // new AAC001, or -1.
    qint64 RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd);
    // Changes the given fields; a database error reaches the caller. False
    // when no archive has the number.
    bool RenYuan_XiuGaiDangAn(TPatientData &pd, TmyUserSecurityData *pusd);
    // Every field of the archive (an empty record for an unknown number).
    TPatientData RenYuan_DuQuDangAn(qint64 aac001, TmyUserSecurityData *pusd);
    bool RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd);
    bool RenYuan_TouXiangXiuGai(TmyUserSecurityData *usd, qint64 aac001, QIODevice *ts);
    bool RenYuan_TouXiangDuQu(TmyUserSecurityData *usd, qint64 aac001, QBuffer &ms);

private:
    friend class WriteTransaction;

    void configureEmbedded();
    void configureNetwork();
    void preloadClientLibrary(const QString &path);
    void takeInstanceLock(const QString &programFolder);
    QString embeddedPassword() const;

    TIniCfgDataModule *m_Settings;
    bool m_NetVersion = _TAPPConfig_Rec::IfNetVersion;
    QString m_SystemLibraryFolder;
    int m_TransactionDepth = 0;
    int m_InstanceLockFd = -1;
    QString m_InstanceLockFolder;
    void *m_ClientLibrary = nullptr;
};

// The single instance created at program start.
extern TMyDataModule *MyDataModule;

// The shared libraries the embedded client needs, in copy order.
const QStringList &EmbeddedClientLibraries();
