#pragma once
// The bridge's data class: the database work of the methods the Android apps
// call, on a connection of the bridge's own. It is made, used and freed on
// the bridge's worker thread, which runs one call at a time; the program's
// own connection is never touched from there, so a call never runs on it
// while the user interface works, and a batch commits or rolls back alone.
//
// The connection logs in as the bridge's database account, whose grants in
// the database kit (db/schema/900_bridge_account.sql) decide what the apps'
// SQL may read and change: the engine refuses everything else, whatever
// statement arrives, and the method then answers as for any database error.
//
// - Embedded edition: an attachment inside the program's own process names
//   its user and is asked for no password (there is no server to ask); the
//   engine applies that user's grants. Only the worker names this user.
// - Network edition: the account must exist on the server. Before the
//   worker logs in, it sets the account's password to a fresh random one
//   through a short connection with the workstation's own login (which must
//   be allowed to manage users, as SYSDBA is); the password lives in memory
//   only, for as long as the connection.
//
// Two rules go beyond what grants can say: no statement may reach the
// operators' password hashes (Firebird grants reading whole tables only),
// and a GetDataBySQL result is capped in rows and bytes.

#include "UMainDataModule.h"
#include "UServerMethodsUnit1.h"

#include <functional>
#include <memory>

inline const QString kBridgeDatabaseUser = QStringLiteral("PARDEXA_BRIDGE");

// What the worker needs to open the bridge's connection: the program's
// connection parameters (database, server, the workstation's login) and its
// edition, taken on the program's thread.
struct TBridgeAccount {
    TConnectionParams Params;
    bool Network = false;
};
TBridgeAccount BridgeAccountOf(TMyDataModule &dm);

class BridgeData : public TBridgeDatabase
{
public:
    // Connects as the bridge's account on the calling thread, the one that
    // then uses and frees the object. A failure raises EPardexaError with
    // the reason in the clinic's words and the database's message.
    explicit BridgeData(const TBridgeAccount &account);
    ~BridgeData() override;
    BridgeData(const BridgeData &) = delete;
    BridgeData &operator=(const BridgeData &) = delete;

    // A GetDataBySQL result larger than this fails as a whole.
    int MaxDataSetRows = 100000;
    qint64 MaxDataSetBytes = qint64(32) << 20;

    QVariant LookupFirstValue(const TBridgeStatement &statement) override;
    qint64 Execute(const TBridgeStatement &statement) override;
    int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit) override;
    TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) override;

private:
    TFDConnection m_connection;
};

// What the bridge window's server makes its methods' database with: taken on
// the program's thread from its connection, it opens a BridgeData on the
// worker thread when the server first starts.
std::function<std::unique_ptr<TBridgeDatabase>()> BridgeDatabaseFactory(TMyDataModule &dm);
