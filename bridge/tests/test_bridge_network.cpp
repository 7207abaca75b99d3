// The network edition: the bridge's connection to a real Firebird server on
// 127.0.0.1 (started for this test run, see tests/fbserver), logged in as
// the bridge's account with a password the bridge sets itself.
#include "TestProgramFolder.h"

#include "UBridgeData.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The methods take JSON values, so a bare statement has to be wrapped as a JSON string first.
TJsonValue sql(const char *text)
{
    return TJsonValue::String(QString::fromUtf8(text));
}

// Each test gets a fixture of its own, with a program folder pointed at the test server and its
// main connection already open.
class BridgeNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env = TestServerEnvironment();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with empty
        // server settings.
        ASSERT_FALSE(env.isEmpty()) << "the test Firebird server is not running";
        auto &s = folder.Settings();
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerIP, env.value(QStringLiteral("PARDEXA_TEST_FB_HOST")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerPort, env.value(QStringLiteral("PARDEXA_TEST_FB_PORT")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBFullPathName, env.value(QStringLiteral("PARDEXA_TEST_FB_DATABASE")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBUser, env.value(QStringLiteral("PARDEXA_TEST_FB_USER")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBProtocol, QStringLiteral("TCP/IP"));
        folder.Data().SetNetworkEditionForTests(true);
        // Open comes last, once the server settings and the edition switch are in place.
        folder.Data().FDConnection_MainFireBird.Open();
    }

    QHash<QString, QString> env;
    TestProgramFolder folder;
};

} // namespace

TEST_F(BridgeNetwork, TheBridgeLogsInAsItsAccountAndTheServerKeepsItsGrants)
{
    BridgeData first(BridgeAccountOf(folder.Data()));
    TServerMethods1 methods(first);
    // The server itself evaluates CURRENT_USER, so the answer shows who is really logged in, not
    // which name was configured.
    EXPECT_EQ(JsonToAscii(methods.SQLLookup_Singleton_String(sql("SELECT CURRENT_USER FROM RDB$DATABASE"))),
              QByteArray("\"PARDEXA_BRIDGE\""));
    EXPECT_EQ(JsonToAscii(methods.SQLLookup_Singleton_Integer(sql("SELECT AM01A2_1 FROM G_AM01"))), QByteArray("523"));
    // This result is written as no text at all, unlike the word null expected from the lookup
    // below, so the two outcomes stay distinct.
    EXPECT_EQ(JsonToAscii(methods.SQLExec(sql("UPDATE G_AE01_A1 SET ISLOCKED = TRUE"), TJsonValue::Array())), QByteArray(""));
    EXPECT_EQ(JsonToAscii(methods.SQLLookup_Singleton_String(sql("SELECT YBJK_SHOUQUANMA FROM G_AC01_A2"))), QByteArray("null"));

    // Another bridge (a window opened again, or on another workstation)
    // gives the account a new password; a connection already made stays.
    BridgeData second(BridgeAccountOf(folder.Data()));
    TServerMethods1 again(second);
    EXPECT_EQ(JsonToAscii(again.SQLLookup_Singleton_Integer(sql("SELECT COUNT(*) FROM G_AM01"))), QByteArray("1"));
    // The first bridge is asked last, after the second one has proved its login, so this answer
    // comes after the password change.
    EXPECT_EQ(JsonToAscii(methods.SQLLookup_Singleton_Integer(sql("SELECT COUNT(*) FROM G_AM01"))), QByteArray("1"));
}

TEST_F(BridgeNetwork, ALoginThatMayNotManageUsersCannotSetUpTheAccount)
{
    {
        // The block ends the query before the bridge is built. CREATE OR ALTER also succeeds when
        // the user is left from an earlier run, as nothing here drops it.
        QSqlQuery q(ConnectionDatabase(folder.Data().FDConnection_MainFireBird));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE OR ALTER USER PDX_PLAIN_DESK PASSWORD 'Plain-2468'")))
            << q.lastError().text().toStdString();
    }
    // Only the name and password are replaced; server and database stay as they were, so the
    // login's rights are what differs.
    TBridgeAccount account = BridgeAccountOf(folder.Data());
    account.Params[QStringLiteral("User_Name")] = QStringLiteral("PDX_PLAIN_DESK");
    account.Params[QStringLiteral("Password")] = QStringLiteral("Plain-2468");
    try {
        BridgeData bridge(account);
        ADD_FAILURE() << "a plain login set up the bridge's account";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("连接桥无法设置它的数据库账户 PARDEXA_BRIDGE"))) << e.message().toStdString();
        // The message may end up in front of a user, so the password it was given must not appear
        // in it.
        EXPECT_FALSE(e.message().contains(QStringLiteral("Plain-2468")));
    }
}
