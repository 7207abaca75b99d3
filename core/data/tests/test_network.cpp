// The network edition against a real Firebird server on 127.0.0.1, started
// for this test run by the test command (see tests/fbserver).
#include "TestProgramFolder.h"
#include "UGloDefinition.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

namespace {
// Runs the data module in network mode. Host, port, database and password come from the test
// environment and are written to the settings, from which the connection takes them when it opens.
class NetworkEdition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env = TestServerEnvironment();
        // A failed ASSERT in SetUp keeps the test body from running, so without a server no test
        // goes on to connect with empty values.
        ASSERT_FALSE(env.isEmpty()) << "the test Firebird server is not running";
        folder.Data().SetNetworkEditionForTests(true);
    }
    void writeServerSettings(const QString &decoration)
    {
        // The decoration stands before the host and the user but after the port and the password,
        // so trimming is tried at both ends. The database path and the protocol are written plain.
        auto &s = folder.Settings();
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerIP, decoration + env.value(QStringLiteral("PARDEXA_TEST_FB_HOST")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerPort, env.value(QStringLiteral("PARDEXA_TEST_FB_PORT")) + decoration);
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBFullPathName, env.value(QStringLiteral("PARDEXA_TEST_FB_DATABASE")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBUser, decoration + QStringLiteral("SYSDBA"));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")) + decoration);
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBProtocol, QStringLiteral("TCP/IP"));
    }

    QHash<QString, QString> env;
    TestProgramFolder folder;
};
} // namespace

TEST_F(NetworkEdition, ConnectsWithTheTrimmedSettingsAndReads)
{
    writeServerSettings(QStringLiteral("  "));
    auto &conn = folder.Data().FDConnection_MainFireBird;
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    // Params shows what was handed to the driver; the address without the two spaces proves that
    // the trimming was done before connecting.
    EXPECT_EQ(conn.Params.at(QStringLiteral("Server")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(conn.Params.at(QStringLiteral("User_Name")), QStringLiteral("SYSDBA"));
    EXPECT_EQ(conn.Params.at(QStringLiteral("OSAuthent")), QStringLiteral("No"));
    EXPECT_EQ(conn.Params.at(QStringLiteral("Protocol")), QStringLiteral("TCP/IP"));
    EXPECT_EQ(SqlKit(folder.Data()).DBExecProc_LookupSingleton(QStringLiteral("SELECT V2 FROM G_AC01"), QStringLiteral("integer")),
              QVariant(978));
    EXPECT_GT(SqlKit(folder.Data()).DBExecProc_GetSequenceValue(QStringLiteral("seq_kb02")), 0);
    // The embedded lock folder plays no part in the network edition.
    EXPECT_TRUE(folder.Data().FDConnection_MainFireBird.Params.at(QStringLiteral("Database"))
                    .startsWith(QStringLiteral("/")));
}

TEST_F(NetworkEdition, SettingsAreReadAgainAtEveryConnect)
{
    writeServerSettings(QString());
    // Only the password is spoiled and the other settings stay good, so the failure comes from the
    // login.
    folder.Settings().WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, QStringLiteral("wrong password"));
    auto &conn = folder.Data().FDConnection_MainFireBird;
    EXPECT_THROW(conn.Open(), EPardexaError);
    EXPECT_FALSE(conn.Connected());

    writeServerSettings(QString());
    // The same connection object is opened again after its failure and has to pick up the
    // corrected password.
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    // Closed first, so that the next Open really connects again and meets the emptied settings.
    conn.Close();

    // Empty settings go to the driver empty and fail with its message.
    for (int id : {200, 201, 203, 204, 205, 206})
        folder.Settings().WriteParamEntryString(id, QString());
    EXPECT_THROW(conn.Open(), EPardexaError);
    // The parameters are filled anew even though Open fails; the values of the earlier good
    // connection may not remain in them.
    EXPECT_TRUE(conn.Params.at(QStringLiteral("Server")).isEmpty());
    EXPECT_TRUE(conn.Params.at(QStringLiteral("Database")).isEmpty());
}
