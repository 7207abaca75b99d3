// One app connection in memory, driven by our own client: the handshake,
// connect, prepare and execute byte for byte as the wire description's
// examples give them, the other requests, and the limits that close only
// this connection.
#include "BridgeDatabaseDouble.h"
#include "BridgeTestClient.h"
#include "UBridgeRowFields.h"
#include "UBridgeSession.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// Drops the blanks before decoding, so a literal can be grouped by field: "0d 00010001" reads as a
// tag and a length and gives five bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Wraps one clear message as the app would, with 1024 as the compression threshold, the same
// number the session offers in its filter list. Used wherever a test hands the session text that
// the client class has no call for.
QByteArray frame(const QByteArray &clear)
{
    return EncodeFrames(clear, 1024);
}

TJsonValue request(const char *method, TJsonValue params)
{
    TJsonValue r = TJsonValue::Object();
    r.insert(QStringLiteral("method"), TJsonValue::String(QLatin1String(method)));
    r.insert(QStringLiteral("params"), std::move(params));
    return r;
}

// Joins a real session and dispatcher to a database double, with no socket: bytes go in through
// Receive and come out through TakeOutput. The tests either use the client, which does the
// framing, or compare raw bytes through answer(). Each test gets a fresh fixture, so handles start
// at 0 and the authentication count at zero.
class BridgeSession : public ::testing::Test
{
protected:
    BridgeSession()
    {
        TBridgeSessionHooks hooks;
        // Both hooks capture this, so they use the fixture's members and must not outlive it. The
        // comparison is exact and case-sensitive, which the refused login below depends on, and
        // the counter shows whether the session asked at all.
        hooks.Authenticate = [this](const QString &user, const QString &password, const QString &) {
            ++authentications;
            return user == QLatin1String("bseASHI") && password == QLatin1String("7391562");
        };
        hooks.Call = [this](int method, const QByteArray &row) { return dispatcher.Call(method, row, QStringLiteral("test")); };
        session = std::make_unique<TBridgeSession>(QStringLiteral("127.0.0.1:5000"), hooks);
        client = std::make_unique<TBridgeTestClient>(session.get());
    }

    // Brings the session to the state in which prepare and execute are allowed. An ASSERT in a
    // helper returns from the helper only, so after a failure here the calling test still runs on,
    // already marked as failed.
    void connect()
    {
        ASSERT_TRUE(client->Handshake());
        ASSERT_TRUE(client->Login(QStringLiteral("bseASHI"), QStringLiteral("7391562")).Ok);
    }

    // What the session sends for these bytes.
    QByteArray answer(const QByteArray &bytes)
    {
        // Goes past the client, so a test sees the exact frame bytes, and an empty result means
        // that the session sent nothing.
        session->Receive(bytes);
        return session->TakeOutput();
    }

    // The order of these members matters: methods takes a reference to db and dispatcher one to
    // methods, so each must be built after the one it refers to. Session and client come last and
    // are destroyed first, the client before the session whose raw pointer it was given.
    TBridgeDatabaseDouble db;
    TServerMethods1 methods{db};
    TBridgeDispatcher dispatcher{methods};
    int authentications = 0;
    std::unique_ptr<TBridgeSession> session;
    std::unique_ptr<TBridgeTestClient> client;
};

} // namespace

// The session speaks only after the five 05 bytes. Its offer is the byte 0d, a four-byte
// big-endian length and the JSON text, here 0x53 = 83 characters.
TEST_F(BridgeSession, HandshakeIsTheDocumentsExampleA)
{
    EXPECT_EQ(answer(hex("0505050505")).toHex(),
              (hex("0d00000053") + QByteArray("{\"ZLibCompression\":{\"FilterUnit\":\"DbxCompressionFilter\","
                                              "\"CompressMoreThan\":\"1024\"}}"))
                  .toHex());
    // The app answers with a filter list framed in the same way. Accepting it is silent, so the
    // proof is no output together with a session that is not closing.
    const QByteArray list = BridgeWire::FilterListJson();
    EXPECT_TRUE(answer(hex("0d00000053") + list).isEmpty());
    EXPECT_FALSE(session->Closing());
}

TEST_F(BridgeSession, HandshakeDeviationsCloseWithoutAWord)
{
    const QByteArray list = BridgeWire::FilterListJson();
    QByteArray otherUnit = list;
    // The replacement name has the same 20 characters as the real one, so the length 0x53 still
    // fits and the name alone is what the session can object to.
    otherUnit.replace("DbxCompressionFilter", "OtherCompressionUnit");
    // Some inputs go wrong in the opening bytes and others only after a correct 0505050505. The
    // length 00010001 is 65537, one more than 64 KiB, and only the header is given, so the refusal
    // cannot wait for the body.
    const struct {
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {hex("0505050506"), "not five 05"},
        {QByteArray("GET / HTTP/1.1\r\n"), "not the protocol"},
        {hex("0505050505 07 00000010"), "the public-key filter"},
        {hex("0505050505 06 00000000"), "no filter list"},
        {hex("0505050505 0d 00010001"), "a filter list over the limit"},
        {hex("0505050505 0d") + QByteArray::fromHex("00000053") + otherUnit, "another filter unit"},
    };
    for (const auto &c : cases) {
        // Every case needs its own session because a refusal ends it. The hooks stay empty, as no
        // case gets as far as a login.
        TBridgeSession s(QStringLiteral("p"), {});
        s.Receive(c.bytes);
        EXPECT_TRUE(s.Closing()) << c.why;
        const QByteArray out = s.TakeOutput();
        // Where the five 05 bytes were right, the session's own offer may already be in the
        // output. No error text may take its place at the front.
        EXPECT_TRUE(out.isEmpty() || out.startsWith(hex("0d00000053"))) << c.why;
    }
}

TEST_F(BridgeSession, ConnectIsTheDocumentsExampleC)
{
    ASSERT_TRUE(client->Handshake());
    const QByteArray connect =
        "{\"method\":\"connect\",\"params\":[{\"DriverName\":\"DataSnap\",\"HostName\":\"192.168.1.20\",\"Port\":\"50882\","
        "\"CommunicationProtocol\":\"tcp/ip\",\"DSAuthenticationUser\":\"bseASHI\","
        "\"DSAuthenticationPassword\":\"7391562\"}]}";
    // In the reply header 0000001c is 28: the flag byte 02 for uncompressed content and the 27
    // characters of the JSON text. The length therefore counts the flag but not the 0d or itself.
    EXPECT_EQ(answer(frame(connect)).toHex(),
              (hex("0d0000001c02") + QByteArray("{\"result\":[0,\"DataSnap\",2]}")).toHex());
    EXPECT_TRUE(session->Authenticated());
}

TEST_F(BridgeSession, RefusedCredentialsGetAnErrorReplyAndTheConnectionCloses)
{
    ASSERT_TRUE(client->Handshake());
    // The user name differs from the accepted one in letter case only. The reply must still reach
    // the client, hence Closed is false, while the session itself is already closing: the error is
    // sent first and the connection ends after it.
    const TClientReply reply = client->Login(QStringLiteral("bseashi"), QStringLiteral("7391562"));
    EXPECT_FALSE(reply.Ok);
    EXPECT_FALSE(reply.Closed);
    EXPECT_TRUE(reply.Error.startsWith(QStringLiteral("Remote error: ")));
    EXPECT_TRUE(session->Refused());
    EXPECT_TRUE(session->Closing());

    // Without the password property the password is empty.
    TBridgeSession s(QStringLiteral("p"), {[](const QString &, const QString &password, const QString &) {
                                                // This hook accepts any password that is not empty,
                                                // whoever the user is, so a refusal can only mean
                                                // that the missing property arrived as an empty
                                                // string.
                                                return !password.isEmpty();
                                            },
                                            {}});
    TBridgeTestClient c(&s);
    ASSERT_TRUE(c.Handshake());
    TJsonValue props = TJsonValue::Object();
    props.insert(QStringLiteral("DSAuthenticationUser"), TJsonValue::String(QStringLiteral("bseASHI")));
    TJsonValue params = TJsonValue::Array();
    params.append(props);
    EXPECT_FALSE(c.Request(request("connect", params)).Ok);
    EXPECT_TRUE(s.Closing());
}

TEST_F(BridgeSession, RequestsBeforeConnectAreRefusedAndClose)
{
    ASSERT_TRUE(client->Handshake());
    // Prepare gives the handle, which may be 0, or a negative number when the request fails, so
    // the test has to be for >= 0 and not for non-zero.
    EXPECT_FALSE(client->Prepare(QStringLiteral("EchoString")) >= 0);
    EXPECT_TRUE(session->Closing());
    // The request is turned away without running the hook: a session that has not logged in does
    // not try credentials on its own.
    EXPECT_EQ(authentications, 0);
}

TEST_F(BridgeSession, PrepareAndExecuteAreTheDocumentsExampleDAndE)
{
    connect();
    const QByteArray prepare =
        "{\"method\":\"prepare\",\"params\":[-1,false,\"DataSnap.ServerMethod\",\"TServerMethods1.EchoString\"]}";
    // The length 00000084 is 132: one flag byte and 131 characters. The two parameter entries are
    // the argument and the return value, and the row of an execute has its slots in this same
    // order.
    EXPECT_EQ(answer(frame(prepare)),
              hex("0d0000008402")
                  + QByteArray("{\"result\":[{\"handle\":[0]},{\"fields\":[0,false]},{\"parameters\":[2,"
                               "[26,0,1,0,0,\"Value\",0,0,0],[26,0,4,0,0,\"ReturnParameter\",0,0,0]]}]}"));
    // The input row 22 48 69 is the tiny string "Hi" (its header is the
    // character '"').
    const QByteArray execute("{\"method\":\"execute\",\"params\":[{\"handle\":[0]},{\"data\":[3,\"Hi]}]}");
    // Guards the literal itself. The data segment is counted, so after "3," the parser must take
    // exactly three bytes, and the unpaired quote among them opens no string.
    ASSERT_EQ(execute.size(), 63);
    // The four data bytes are c0, a null in the slot of the input argument, and then the short
    // string "Hi" as the return value. The length 0000002c is 44, the flag and 43 bytes of
    // message.
    EXPECT_EQ(answer(frame(execute)).toHex(),
              (hex("0d0000002c02") + QByteArray("{\"result\":[{\"rows\":[0]},{\"data\":[4,") + hex("c0224869")
               + QByteArray("]}]}"))
                  .toHex());
    // The same with the trailing null of the result slot.
    const TClientReply again = client->Execute(0, hex("224869c0"));
    ASSERT_TRUE(again.Ok);
    EXPECT_EQ(again.Row, hex("c0224869"));
}

TEST_F(BridgeSession, HandlesAreTheLowestFreeSlotAndCloseWithoutReply)
{
    connect();
    EXPECT_EQ(client->Prepare(QStringLiteral("EchoString")), 0);
    EXPECT_EQ(client->Prepare(QStringLiteral("ReverseString")), 1);
    EXPECT_EQ(client->Prepare(QStringLiteral("reversestring")), 2) << "method names in any case";
    TJsonValue params = TJsonValue::Array();
    params.append(TJsonValue::Integer(0));
    // Closing handle 0 leaves 1 and 2 in use, so the next prepare must get 0 again and not 3.
    // Since no reply comes, a client that waited for one here would hang.
    EXPECT_TRUE(answer(frame(StreamBytes(request("command_close", params)))).isEmpty());
    EXPECT_EQ(client->Prepare(QStringLiteral("GETDB3TierVer1And2")), 0);
    // Handle 7 was never given out. The request fails with a message that names the handle, and
    // the session stays usable for the calls that follow.
    const TClientReply closed = client->Execute(7, QByteArray());
    EXPECT_FALSE(closed.Ok);
    EXPECT_TRUE(closed.Error.contains(QStringLiteral("handle")));

    // An unknown method is an error of that request; the connection goes on.
    EXPECT_LT(client->Prepare(QStringLiteral("DropEverything")), 0);
    const TClientReply reply = client->Call(QStringLiteral("ReverseString"), StringRow(QStringLiteral("abc")));
    ASSERT_TRUE(reply.Ok) << reply.Error.toStdString();
    QByteArray payload;
    // Starts as the opposite of what is expected, so the check below passes only if ResultField
    // really sets it. Index 1 is the return value, as index 0 is the slot of the one argument.
    bool isJson = true;
    ASSERT_TRUE(ResultField(reply.Row, 1, payload, isJson));
    EXPECT_FALSE(isJson);
    EXPECT_EQ(payload, QByteArray("cba"));
    EXPECT_FALSE(session->Closing());
}

TEST_F(BridgeSession, OtherRequestsGetTheirRepliesOrAnError)
{
    connect();
    const struct {
        const char *method;
        const char *reply; // empty: no reply at all; "error": an error reply
    } cases[] = {
        {"next_result", "{\"result\":[false,0,false,-1]}"},
        {"vendor_property", "{\"result\":[\"\"]}"},
        {"reader_close", ""},
        {"txbegin", "error"},
        {"more_blob", "error"},
        {"whatever", "error"},
        {"connect", "error"},
    };
    // All the requests run on one session in turn, so each also shows that the one before it, even
    // when refused with an error, left the connection open.
    for (const auto &c : cases) {
        TJsonValue params = TJsonValue::Array();
        params.append(TJsonValue::Integer(0));
        const QByteArray out = answer(frame(StreamBytes(request(c.method, params))));
        if (!*c.reply) {
            EXPECT_TRUE(out.isEmpty()) << c.method;
        } else if (QByteArray(c.reply) == "error") {
            EXPECT_TRUE(out.contains("{\"error\":{\"name\":\"TDBXError\",\"code\":0,\"message\":\"Remote error: ")) << c.method;
        } else {
            // Skips the six bytes before the text: 0d, the four length bytes and the flag.
            EXPECT_EQ(out.mid(6), QByteArray(c.reply)) << c.method;
        }
    }
    // Invocation metadata is passed over.
    EXPECT_TRUE(answer(frame("{\"metadata\":[2,{}]}")).isEmpty());
    EXPECT_FALSE(session->Closing());
    TJsonValue params = TJsonValue::Array();
    params.append(TJsonValue::Integer(0));
    // Disconnect is as silent as reader_close, but it ends the session, so it has to come after
    // the other requests.
    EXPECT_TRUE(answer(frame(StreamBytes(request("disconnect", params)))).isEmpty());
    EXPECT_TRUE(session->Closing());
}

TEST_F(BridgeSession, DatabaseMetadataIsTheOneRowTable)
{
    connect();
    // This execute needs no prepare: its first parameter carries the command in a "fields" list
    // where other calls carry a "handle".
    TJsonValue fields = TJsonValue::Array();
    fields.append(TJsonValue::Integer(-1));
    fields.append(TJsonValue::Boolean(false));
    fields.append(TJsonValue::String(QStringLiteral("Dbx.MetaData")));
    fields.append(TJsonValue::String(QStringLiteral("GetDatabase")));
    TJsonValue first = TJsonValue::Object();
    first.insert(QStringLiteral("fields"), fields);
    TJsonValue params = TJsonValue::Array();
    params.append(first);
    const TClientReply table = client->Request(request("execute", params));
    ASSERT_TRUE(table.Ok);
    const TJsonValue *columns = table.Message.member(u"result")->at(0).member(u"table")->at(1).member(u"columns");
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->at(0).text(), QStringLiteral("17"));
    EXPECT_EQ(columns->at(1).at(0).text(), QStringLiteral("QuoteChar"));
    // The one request is answered by two messages, the table description and then its data, so the
    // second must be read separately. Left unread, it would be taken for the reply to the next
    // request.
    const TClientReply data = client->ReadReply();
    ASSERT_TRUE(data.Ok);
    EXPECT_EQ(data.Message.member(u"data")->at(0).text(), QStringLiteral("-37"));
    // The row is 37 bytes, the size of the count -37, and splits into 17 fields to match the first
    // element of columns: two quote characters, the integer 7fffffff, three empty strings, "2008",
    // "DataSnap", two more quote characters and seven empty strings.
    EXPECT_EQ(data.Row.toHex(), hex("21222122647fffffff2020202432303038284461746153 6e61702122212220202020202020").toHex());
}

TEST_F(BridgeSession, RepliesOverTheThresholdGoCompressed)
{
    connect();
    // Find the argument lengths whose echo reply is 1024 and 1025 bytes.
    int found = 0;
    for (int len = 950; len < 1050 && found < 2; ++len) {
        const QString text(len, QLatin1Char('x'));
        QByteArray row;
        AppendStringField(row, text);
        TJsonValue handle = TJsonValue::Object();
        TJsonValue h = TJsonValue::Array();
        h.append(TJsonValue::Integer(0));
        handle.insert(QStringLiteral("handle"), h);
        // Prepared once, in the first round. All later rounds execute handle 0 again, which works
        // because a handle stays valid after an execute.
        if (len == 950) {
            ASSERT_EQ(client->Prepare(QStringLiteral("EchoString")), 0);
        }
        const QByteArray out = answer(frame(StreamBytes(request("execute", [&] {
            TJsonValue p = TJsonValue::Array();
            p.append(handle);
            p.append(DataSegment(row));
            return p;
        }()))));
        // A new decoder for each reply, so no state carries over. The size is measured on the
        // decoded text, while the flag is read from the raw frame at offset 5.
        TFrameDecoder decoder;
        QByteArray clear;
        ASSERT_TRUE(decoder.Feed(out.constData(), out.size(), clear));
        // The threshold means "more than": 1024 bytes still go plain and 1025 is the first size to
        // be compressed.
        if (clear.size() == 1024) {
            EXPECT_EQ(out.at(5), BridgeWire::kPlain);
            ++found;
        } else if (clear.size() == 1025) {
            EXPECT_EQ(out.at(5), BridgeWire::kCompressed);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST_F(BridgeSession, AppsThresholdIsTheOneUsed)
{
    ASSERT_TRUE(client->Handshake(2048));
    EXPECT_EQ(session->CompressMoreThan(), 2048);
    ASSERT_TRUE(client->Login(QStringLiteral("bseASHI"), QStringLiteral("7391562")).Ok);
    // The reply has over 1500 bytes, above the 1024 that the session offered but below the 2048
    // that the app sent back. Plain content therefore shows that the app's number won.
    const TClientReply reply = client->Call(QStringLiteral("EchoString"), StringRow(QString(1500, QLatin1Char('x'))));
    ASSERT_TRUE(reply.Ok);
    EXPECT_EQ(client->LastRawInput().at(5), BridgeWire::kPlain);
}

TEST_F(BridgeSession, GetDataBySqlTravelsAsTheMarshalledList)
{
    connect();
    TFDDataSetTable rows = IdNameTable();
    for (int i = 0; i < 200; ++i)
        rows.Rows.append({i, QStringLiteral("病人%1").arg(i)});
    // The double finds a data set by the exact SQL text, so this key and the statement in the call
    // below must stay identical.
    db.DataSets.insert(QStringLiteral("SELECT ID, NAME FROM T"), rows);

    const TClientReply reply =
        client->Call(QStringLiteral("GetDataBySQL"), JsonRow({"\"SELECT ID, NAME FROM T\"", "[]"}));
    ASSERT_TRUE(reply.Ok) << reply.Error.toStdString();
    // Two nulls stand in the slots of the two arguments, then 40 opens a JSON field. The result is
    // therefore at index 2.
    EXPECT_EQ(reply.Row.left(3), hex("c0c040"));
    QByteArray payload;
    bool isJson = false;
    ASSERT_TRUE(ResultField(reply.Row, 2, payload, isJson));
    ASSERT_TRUE(isJson);
    TJsonValue json;
    QString error;
    ASSERT_TRUE(ParseJson(payload, json, error));
    TFDJSONDataSets list;
    ASSERT_TRUE(FDJSONDataSetsFromJson(json, list, error)) << error.toStdString();
    ASSERT_EQ(list.DataSets.size(), 1);
    EXPECT_EQ(list.DataSets[0].Rows.size(), 200);
    EXPECT_EQ(list.DataSets[0].Rows[199][1].toString(), QStringLiteral("病人199"));

    // A failing statement is an error reply with the database's message.
    const TClientReply failed = client->Call(QStringLiteral("GetDataBySQL"), JsonRow({"\"SELECT NOPE FROM T\"", "[]"}));
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(failed.Error, QStringLiteral("Remote error: Dynamic SQL Error: Column unknown"));
    EXPECT_FALSE(session->Closing());
}

TEST_F(BridgeSession, FailureValuesTravelAsTheDocumentSays)
{
    connect();
    // Each result is a JSON field: 40, a four-byte length and the text. 4000000000 is a field with
    // no text at all, which differs from the four letters null (6e756c6c); the others spell [],
    // false and [0,0].
    const struct {
        const char *method;
        QVector<QByteArray> args;
        const char *result; // the result field
    } cases[] = {
        {"SQLLookup_Singleton_Integer", {"\"SELECT X FROM NOWHERE\""}, "4000000000"},
        {"SQLLookup_Singleton_String", {"\"SELECT X FROM NOWHERE\""}, "400000000 46e756c6c"},
        {"SQLLookup_Singleton_BLOB", {"\"SELECT X FROM NOWHERE\""}, "40000000025b5d"},
        {"SQLExec", {"\"DROP TABLE T\"", "[]"}, "4000000000"},
        {"SQLExec_Batch", {"[\"A\"]", "[]"}, "400000000566616c7365"},
        {"GETDB3TierVer1And2", {}, "40000000055b302c305d"},
        // A NULL or empty argument reads as no value: the failure value.
        {"SQLLookup_Singleton_Integer", {""}, "4000000000"},
    };
    for (const auto &c : cases) {
        QByteArray row;
        for (const QByteArray &a : c.args)
            AppendJsonField(row, a);
        const TClientReply reply = client->Call(QLatin1String(c.method), row);
        ASSERT_TRUE(reply.Ok) << c.method << reply.Error.toStdString();
        // Every argument slot comes back as the single byte c0, so skipping as many bytes as there
        // are arguments lands on the result field.
        EXPECT_EQ(reply.Row.mid(c.args.size()).toHex(), hex(c.result).toHex()) << c.method;
    }
    // Here the argument is a null field (c0) and not a JSON field of length zero, and the outcome
    // has to be the failure value too.
    const TClientReply nullArgument = client->Call(QStringLiteral("SQLLookup_Singleton_BLOB"), hex("c0"));
    ASSERT_TRUE(nullArgument.Ok);
    EXPECT_EQ(nullArgument.Row, hex("c0 40000000025b5d"));
}

TEST_F(BridgeSession, LimitsCloseTheConnection)
{
    // The bare headers declare one byte too many, 65537 and 16777217, and must be refused without
    // waiting for a body. The 80 brackets inside an object make 81 levels. In "00000002 0541" the
    // length covers the flag 05 and one byte of content.
    const struct {
        bool connected;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {false, hex("0d 00010001"), "a frame over 64 KiB before connect"},
        {true, hex("0d 01000001"), "a frame over 16 MiB"},
        {false, frame("{\"method\":\"connect\",\"params\":[\"" + QByteArray(70000, 'x')), "a message over 64 KiB before connect"},
        {true, frame(QByteArray(80, '[').prepend("{\"a\":")), "nesting beyond 64 levels"},
        {true, frame("{\"method\" 1}"), "a message that cannot be read"},
        {true, hex("0d 00000002 0541"), "an unknown frame flag"},
        {true, [] {
             // 16 MiB and one byte of zeros deflate to a tiny block, so the frame length is well
             // within bounds and only the inflated size breaks the limit. The frame is built by
             // hand: the length goes in big-endian after the 0d and counts the flag as well as the
             // block.
             QByteArray bomb = QByteArray(1, BridgeWire::kCompressed) + DeflateBlock(QByteArray((16 << 20) + 1, '\0'));
             QByteArray header = hex("0d00000000");
             qToBigEndian(quint32(bomb.size()), header.data() + 1);
             return header + bomb;
         }(),
         "a zlib bomb"},
    };
    for (const auto &c : cases) {
        // Each case gets its own session and a hook that accepts everyone, so the limit under test
        // is the only reason left for closing. Logging in raises the frame limit from 64 KiB to 16
        // MiB.
        TBridgeSessionHooks hooks;
        hooks.Authenticate = [](const QString &, const QString &, const QString &) { return true; };
        TBridgeSession s(QStringLiteral("p"), hooks);
        TBridgeTestClient cl(&s);
        ASSERT_TRUE(cl.Handshake());
        if (c.connected) {
            ASSERT_TRUE(cl.Login(QStringLiteral("u"), QStringLiteral("p")).Ok);
        }
        s.Receive(c.bytes);
        EXPECT_TRUE(s.Closing()) << c.why;
    }
}
