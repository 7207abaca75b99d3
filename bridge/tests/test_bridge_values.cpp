// The values on the wire: JSON texts as the apps' JSON classes read and
// write them, the message stream's tokens, the packed row fields, the
// parameter lists and the date-time serial.
#include "UBridgeJson.h"
#include "UBridgeParams.h"
#include "UBridgeRowFields.h"
#include "UBridgeStream.h"

#include <gtest/gtest.h>

namespace {

// Blanks only group the fields of a literal, as in "40 00000002 3137", and are removed before
// decoding.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Meant for texts that must parse. A failure marks the test as failed but does not stop it, and
// the value is returned all the same.
TJsonValue json(const char *text)
{
    TJsonValue v;
    QString error;
    EXPECT_TRUE(ParseJson(QByteArray(text), v, error)) << text << ": " << error.toStdString();
    return v;
}

QByteArray jsonField(const TJsonValue &v)
{
    QByteArray row;
    AppendJsonField(row, JsonToAscii(v));
    return row;
}

} // namespace

// A JSON field is 40, a four-byte big-endian length and the ASCII text, so 17 becomes 40 00000002
// 3137. EmptyNumber writes no text and has length 0, while Null writes the word null with length
// 4; the two must not be mixed up.
TEST(BridgeValues, ResultFieldsAreTheDocumentedBytes)
{
    TJsonValue blobFailure = TJsonValue::Array();
    TJsonValue versions = TJsonValue::Array();
    versions.append(TJsonValue::Integer(0));
    versions.append(TJsonValue::Integer(0));
    const struct {
        TJsonValue value;
        const char *bytes;
    } cases[] = {
        {TJsonValue::Integer(17), "40 00000002 3137"},
        {TJsonValue::Number(FormatJsonDouble(44328.75)), "40 00000008 34343332382e3735"},
        {TJsonValue::EmptyNumber(), "40 00000000"},
        {TJsonValue::Null(), "40 00000004 6e756c6c"},
        {blobFailure, "40 00000002 5b5d"},
        {TJsonValue::Boolean(true), "40 00000004 74727565"},
        {TJsonValue::Boolean(false), "40 00000005 66616c7365"},
        {versions, "40 00000005 5b302c305d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jsonField(c.value).toHex(), hex(c.bytes).toHex()) << c.bytes;

    QByteArray argument;
    AppendJsonField(argument, JsonToAscii(TJsonValue::String(QStringLiteral("SELECT COUNT(*) FROM G_AM01"))));
    // The length 0x1d is 29: the 27 characters of the statement and its two quotation marks.
    EXPECT_EQ(argument.left(5), hex("40 0000001d"));
    EXPECT_EQ(argument.mid(5), QByteArray("\"SELECT COUNT(*) FROM G_AM01\""));
}

TEST(BridgeValues, JsonTextIsPureAsciiWithTheAppsEscapes)
{
    EXPECT_EQ(JsonToAscii(TJsonValue::String(QStringLiteral("a/b\"c\\d\n\t王\x01"))),
              QByteArray("\"a\\/b\\\"c\\\\d\\n\\t\\u738B\\u0001\""));
    // Characters above U+FFFF travel as two escaped surrogates.
    EXPECT_EQ(JsonToAscii(TJsonValue::String(QString::fromUtf8("\xF0\x9F\x98\x80"))), QByteArray("\"\\uD83D\\uDE00\""));

    // Both escaped and raw UTF-8 text is read, and an escaped slash.
    EXPECT_EQ(json("\"\\u8BCA\\/\"").text(), QStringLiteral("诊/"));
    EXPECT_EQ(json("\"\xE8\xAF\x8A/\"").text(), QStringLiteral("诊/"));
    EXPECT_EQ(json("\"\\uD83D\\uDE00\"").text(), QString::fromUtf8("\xF0\x9F\x98\x80"));

    // A round trip keeps every member and the exact number texts.
    const TJsonValue v = json(" {\"a\":[1,-2.50,3e2,true,null,\"x\"],\"a\":{}} ");
    // Only the blanks around the value are lost. The name "a" occurs twice and both members stay
    // in order, and -2.50 and 3e2 keep their spelling because numbers are not converted on the
    // way.
    EXPECT_EQ(JsonToAscii(v), QByteArray("{\"a\":[1,-2.50,3e2,true,null,\"x\"],\"a\":{}}"));
    // Text of blanks alone is no error: the parse succeeds and gives an undefined value, which
    // callers have to tell apart from null.
    EXPECT_TRUE(json("   ").isUndefined());
}

TEST(BridgeValues, JsonReaderRefusesWhatIsNotOneValueAndKeepsItsLimits)
{
    // Each text breaks one rule of the JSON grammar, such as a trailing comma, a leading zero, a
    // point without digits or a second value after the first. A refusal must also leave a message
    // in error.
    for (const char *bad : {"[1,]", "{\"a\" 1}", "01", "1.", "-", "[1] 2", "\"open", "tru", "{\"a\":1,}", "[\"\\u12G4\"]",
                            ".5", "+1", "[1 2]"}) {
        TJsonValue v;
        QString error;
        EXPECT_FALSE(ParseJson(QByteArray(bad), v, error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    TJsonLimits limits;
    // Three nested arrays are just allowed and a fourth is refused. For the node limit,
    // [1,2,3,4,5] has five numbers, and the array itself makes six.
    limits.maxDepth = 3;
    limits.maxNodes = 5;
    TJsonValue v;
    QString error;
    EXPECT_TRUE(ParseJson("[[[1]]]", v, error, limits));
    EXPECT_FALSE(ParseJson("[[[[1]]]]", v, error, limits));
    EXPECT_FALSE(ParseJson("[1,2,3,4,5]", v, error, limits));
    EXPECT_FALSE(ParseJson(QByteArray(100000, '['), v, error));
}

TEST(BridgeValues, NumbersAreWrittenInGeneralFormatWithFifteenDigits)
{
    // Fifteen significant digits turn 0.1 + 0.2, which is 0.30000000000000004 as a double, into
    // 0.3, and round the 18-digit number to 1.23456789012346E17. Exponents have a capital E and
    // neither a plus sign nor padding, and negative zero loses its sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {44328.75, "44328.75"}, {0, "0"}, {-0.0, "0"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"},
        {0.0001, "0.0001"}, {123456789012345678.0, "1.23456789012346E17"}, {0.1 + 0.2, "0.3"}, {-7.5, "-7.5"},
        {2147483648.0, "2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatJsonDouble(c.value), QLatin1String(c.text)) << c.text;
    // JSON has no spelling for infinity or NaN, so the text is empty and the caller gets nothing
    // to write as a number.
    EXPECT_TRUE(FormatJsonDouble(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_TRUE(FormatJsonDouble(std::nan("")).isEmpty());

    qint64 n = 0;
    // The smallest qint64 has no positive counterpart: the same digits without the sign are one
    // above the maximum and must be refused, as the next check shows. Fractions and empty text are
    // no integers either.
    EXPECT_TRUE(ParseDecimalInteger(u"-9223372036854775808", n));
    EXPECT_EQ(n, std::numeric_limits<qint64>::min());
    EXPECT_FALSE(ParseDecimalInteger(u"9223372036854775808", n));
    EXPECT_FALSE(ParseDecimalInteger(u"3.5", n));
    EXPECT_FALSE(ParseDecimalInteger(u"", n));
}

TEST(BridgeValues, StringFieldsCarryOneOrTwoBytesPerCodeUnit)
{
    // A short string has one header byte, 20 plus the number of encoded bytes. Units take one byte
    // each until one does not fit; then ff marks the switch and all later units take two bytes,
    // high byte first. In "3诊室" that is 33, ff, 8bca, 5ba4: six bytes, header 26. U+00FF needs the
    // switch as well, since its single byte would be the marker.
    const struct {
        QString text;
        const char *bytes;
    } cases[] = {
        {QString(), "20"},
        {QStringLiteral("Hi"), "22 4869"},
        {QString::fromUtf8("a\xC3\xBF"), "24 61ff00ff"},
        {QStringLiteral("3诊室"), "26 33ff8bca5ba4"},
    };
    for (const auto &c : cases) {
        QByteArray row;
        ASSERT_TRUE(AppendStringField(row, c.text));
        EXPECT_EQ(row.toHex(), hex(c.bytes).toHex());
        QString back;
        // Skipping one byte is right only for these short strings; the longer form below has a
        // three-byte header.
        ASSERT_TRUE(DecodeFieldString(row.mid(1), back));
        EXPECT_EQ(back, c.text);
    }
    QByteArray row;
    // Forty bytes take the longer form: 10, a two-byte length (0028) and the text, 43 bytes in
    // all.
    ASSERT_TRUE(AppendStringField(row, QString(40, QLatin1Char('x'))));
    EXPECT_EQ(row.left(3), hex("10 0028"));
    // Each of these units takes two bytes, so with the marker the text would need 80001 bytes,
    // more than the two-byte length can express.
    EXPECT_EQ(row.size(), 43);
    // More than 65535 encoded bytes cannot be written inline.
    EXPECT_FALSE(AppendStringField(row, QString(40000, QChar(0x738B))));
    QString text;
    EXPECT_FALSE(DecodeFieldString(hex("61ff00"), text)); // half a code unit after the marker
}

TEST(BridgeValues, RowFieldsSplitByTheirHeaders)
{
    // Builds one row with a field of each kind, in this order: null, short string, JSON, callback
    // (02), long string (10), continued (50) and the old form, which starts with 00 and runs to
    // the next 00.
    QByteArray row = hex("c0 2248 69");
    AppendJsonField(row, "[1]");
    row.append(hex("02"));
    row.append(hex("10 0003 414243"));
    row.append(hex("50 0001 41"));
    row.append(QByteArray("old\0", 4).prepend('\0'));
    QVector<TRowField> fields;
    QString error;
    ASSERT_TRUE(SplitRowFields(row, fields, error)) << error.toStdString();
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0].kind, TRowField::Kind::Null);
    EXPECT_EQ(fields[1].kind, TRowField::Kind::Short);
    EXPECT_EQ(fields[1].payload, QByteArray("Hi"));
    EXPECT_EQ(fields[2].kind, TRowField::Kind::Json);
    EXPECT_EQ(fields[2].payload, QByteArray("[1]"));
    EXPECT_EQ(fields[3].kind, TRowField::Kind::Callback);
    EXPECT_EQ(fields[4].payload, QByteArray("ABC"));
    EXPECT_EQ(fields[5].kind, TRowField::Kind::Continued);
    EXPECT_EQ(fields[6].kind, TRowField::Kind::Old);
    EXPECT_EQ(fields[6].payload, QByteArray("old"));

    // Lengths that run past the end of the row, a length cut in half, an old-form string without
    // its closing 00 and headers that match no kind must all fail and never read beyond the data.
    for (const char *bad : {"23 4142", "40 000000ff 41", "10 00", "08 00", "01", "00 41"}) {
        EXPECT_FALSE(SplitRowFields(hex(bad), fields, error)) << bad;
    }

    // Zero is the header 60 alone. Positive numbers take as few bytes as they need, high byte
    // first, so 300 is 62 012c. A negative number is stored as its magnitude under a 2x header: -5
    // is 21 05.
    const struct {
        qint64 value;
        const char *bytes;
    } integers[] = {{0, "60"}, {1, "6101"}, {300, "62012c"}, {-5, "2105"}, {2147483647, "647fffffff"}};
    for (const auto &c : integers) {
        QByteArray r;
        AppendIntegerField(r, c.value);
        EXPECT_EQ(r.toHex(), hex(c.bytes).toHex()) << c.value;
    }
}

TEST(BridgeValues, StreamTokenizerReadsCountedSegmentsAndOneByteStrings)
{
    // A data segment whose raw bytes hold '"', ']' and '}', a negative count,
    // blanks between the count and the comma, a Latin-1 byte and an escape.
    const QByteArray stream = QByteArray("{\"params\":[{\"data\":[3,\"Hi]}]}")
        + QByteArray("{\"result\":[{\"data\":[-4   ,}]\"\xE9]}],\"t\":\"caf\xE9 \\u8BCA\\\"\\q\"}");
    TDbxStreamParser parser;
    // Byte by byte: messages may end anywhere in a frame.
    for (const char c : stream)
        ASSERT_TRUE(parser.Feed(&c, 1)) << parser.Error().toStdString();
    // Both messages are complete by now, and they come out one at a time in the order they
    // arrived.
    ASSERT_TRUE(parser.HasMessage());
    const TJsonValue first = parser.TakeMessage();
    const TJsonValue *data = first.member(u"params")->at(0).member(u"data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->at(1).rawBytes(), QByteArray("\"Hi"));
    ASSERT_TRUE(parser.HasMessage());
    const TJsonValue second = parser.TakeMessage();
    const TJsonValue *data2 = second.member(u"result")->at(0).member(u"data");
    qint64 n = 0;
    ASSERT_TRUE(data2->at(0).integerValue(n));
    EXPECT_EQ(n, -4);
    // The size of the count alone says how many bytes belong to the segment, so -4 also takes
    // four, brackets and quote included. They stay raw bytes and are not decoded as text.
    EXPECT_EQ(data2->at(1).rawBytes(), QByteArray("}]\"\xE9"));
    // The lone byte E9 is read as Latin-1 and becomes é, where a UTF-8 reader would reject it. An
    // escape without a meaning of its own, \q, gives the letter itself.
    EXPECT_EQ(second.member(u"t")->text(), QStringLiteral("café 诊\"q"));
    EXPECT_FALSE(parser.HasMessage());

    // Written back, the stream has one byte per Latin-1 unit and escapes the rest.
    QByteArray out;
    AppendStreamString(out, QStringLiteral("é诊\"/\n"));
    // The stream differs from JsonToAscii here: é stays one raw byte and the slash is not escaped.
    EXPECT_EQ(out, QByteArray("\"\xE9\\u8BCA\\\"/\\n\""));
    EXPECT_EQ(StreamBytes(DataSegment("\"Hi")), QByteArray("{\"data\":[3,\"Hi]}"));
    EXPECT_EQ(StreamBytes(DataSegment("ab", true)), QByteArray("{\"data\":[-2,ab]}"));
}

TEST(BridgeValues, StreamTokenizerRefusesMalformedStreamsAndKeepsItsLimits)
{
    // A message has to be an object, so a bare array or string is refused although it is valid
    // JSON. After a failure the parser cannot know where the next message starts, hence even "{}"
    // is turned away.
    for (const char *bad : {"[1]", "\"x\"", "{\"a\":1,}", "{\"a\":01.5}", "{\"a\":tru}", "{\"a\" 1}", "}", "{\"a\":[1,2}",
                            "{\"data\":[x,1]}", "{\"a\":\"\\u12z4\"}", "{1:2}"}) {
        TDbxStreamParser parser;
        EXPECT_FALSE(parser.Feed(QByteArray(bad))) << bad;
        EXPECT_TRUE(parser.Failed());
        EXPECT_FALSE(parser.Feed(QByteArray("{}"))) << "a failed stream stays failed";
    }
    TStreamLimits limits;
    limits.maxMessageBytes = 64;
    limits.maxDepth = 4;
    {
        TDbxStreamParser parser;
        parser.SetLimits(limits);
        // The object counts as a level: with three arrays inside it the depth is exactly 4. The
        // next text has one array more and fails on the same parser.
        EXPECT_TRUE(parser.Feed(QByteArray("{\"a\":[[[1]]]}")));
        EXPECT_FALSE(parser.Feed(QByteArray("{\"a\":[[[[1]]]]}")));
    }
    {
        // A counted segment larger than the message limit is refused at its
        // count, before any of its bytes are held.
        TDbxStreamParser parser;
        parser.SetLimits(limits);
        EXPECT_FALSE(parser.Feed(QByteArray("{\"data\":[2000000000,")));
    }
    {
        TDbxStreamParser parser;
        parser.SetLimits(limits);
        // The string never ends, so the limit has to act while the message is still arriving; 106
        // bytes are already more than 64.
        EXPECT_FALSE(parser.Feed(QByteArray("{\"a\":\"") + QByteArray(100, 'x')));
    }
    {
        // The client's view of an error reply: complete without its outer brace.
        TDbxStreamParser client(true);
        // ErrorReplyBytes opens two objects and closes only the inner one. With true, the parser
        // hands the message over at that inner brace; if it waited for the outer one, a client
        // would never see the error.
        ASSERT_TRUE(client.Feed(ErrorReplyBytes(QStringLiteral("TDBXError"), 0, QStringLiteral("诊"))));
        ASSERT_TRUE(client.HasMessage());
        EXPECT_EQ(client.TakeMessage().member(u"error")->member(u"message")->text(), QStringLiteral("诊"));
        EXPECT_EQ(ErrorReplyBytes(QStringLiteral("E"), 0, QStringLiteral("m")),
                  QByteArray("{\"error\":{\"name\":\"E\",\"code\":0,\"message\":\"m\"}"));
    }
}

TEST(BridgeValues, ParameterListsBindByPairs)
{
    struct Case {
        const char *list;
        bool ok;
        QVector<TBridgeParamType> types;
    };
    using T = TBridgeParamType;
    // Type names match in any letter case but are not trimmed. INTEGER takes whole numbers of 32
    // bits, so -2147483648 passes and 3000000000 does not. BLOB takes an array of whole numbers
    // from 0 to 255, and 1e9 lies beyond the last day a TIMESTAMP can hold.
    const Case cases[] = {
        {"[]", true, {}},
        {"[\"VARCHAR\",\"x\",\"INTEGER\"]", true, {T::VarChar}}, // the odd element is ignored
        {"[\"varchar\",\"x\"]", true, {T::VarChar}},
        {"[\" VARCHAR\",\"x\"]", true, {T::Null}}, // no type matches: NULL
        {"[\"INTEGER\",3.5]", false, {}},
        {"[\"INTEGER\",3000000000]", false, {}},
        {"[\"INTEGER\",-2147483648]", true, {T::Integer}},
        {"[\"INTEGER\",\"5\"]", false, {}},
        {"[\"DECIMAL\",1.25,\"BOOLEAN\",true]", true, {T::Decimal, T::Boolean}},
        {"[\"BOOLEAN\",1]", false, {}},
        {"[\"TIMESTAMP\",44328.75,\"DATE\",44328.75]", true, {T::TimeStamp, T::Date}},
        {"[\"TIMESTAMP\",1e9]", false, {}},
        {"[\"BLOB\",[0,255,7]]", true, {T::Blob}},
        {"[\"BLOB\",[0,256]]", false, {}},
        {"[\"BLOB\",[1.5]]", false, {}},
        {"[5,\"x\"]", false, {}},
        {"[\"VARCHAR\",5]", false, {}},
        {"{}", false, {}},
    };
    for (const Case &c : cases) {
        TBridgeParams params;
        QString error;
        EXPECT_EQ(DecodeParamList(json(c.list), TBlobParams::Read, params, error), c.ok) << c.list;
        if (!c.ok)
            continue;
        // Must stop on a mismatch, because the loop below indexes c.types by the size of params.
        // Names count from 1, so the first pair is SQLPA1.
        ASSERT_EQ(params.size(), c.types.size()) << c.list;
        for (int i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i].Type, c.types[i]) << c.list;
            EXPECT_EQ(params[i].Name, QStringLiteral("SQLPA%1").arg(i + 1));
            EXPECT_EQ(params[i].Value.isValid(), c.types[i] != T::Null) << c.list;
        }
    }
    TBridgeParams params;
    QString error;
    ASSERT_TRUE(DecodeParamList(json("[\"TIMESTAMP\",44328.75,\"DATE\",44328.75,\"BLOB\",[1,2]]"), TBlobParams::Read, params, error));
    // The fraction .75 is three quarters of a day, 18:00. DATE takes the same serial and drops the
    // time.
    EXPECT_EQ(params[0].Value.toDateTime(), QDateTime(QDate(2021, 5, 12), QTime(18, 0)));
    EXPECT_EQ(params[1].Value.toDate(), QDate(2021, 5, 12));
    EXPECT_EQ(params[2].Value.toByteArray(), QByteArray("\x01\x02", 2));
    // Where BLOB is not known it binds NULL, whatever its value.
    ASSERT_TRUE(DecodeParamList(json("[\"BLOB\",[999]]"), TBlobParams::AsNull, params, error));
    EXPECT_EQ(params[0].Type, T::Null);
}

TEST(BridgeValues, DateTimeSerialsCountDaysFromTheEndOf1899)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day. Before
    // that day the fraction still runs forward in time: -1.25 is one day back and then 06:00, not
    // 18:00 two days back.
    const struct {
        QDateTime dt;
        double serial;
    } cases[] = {
        {QDateTime(QDate(2021, 5, 12), QTime(18, 0)), 44328.75},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), -693593},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), 2958465.99999998843},
    };
    for (const auto &c : cases) {
        // The tolerance of 1e-9 days is under a tenth of a millisecond. The way back is compared
        // exactly, so the conversion has to round to the millisecond.
        EXPECT_NEAR(DateTimeToSerial(c.dt), c.serial, 1e-9) << c.dt.toString().toStdString();
        QDateTime back;
        ASSERT_TRUE(SerialToDateTime(c.serial, back));
        EXPECT_EQ(back, c.dt);
    }
    QDateTime dt;
    // One day past 31 December 9999, one day before 1 January of year 1, and NaN lie outside the
    // range and are refused.
    EXPECT_FALSE(SerialToDateTime(2958466, dt));
    EXPECT_FALSE(SerialToDateTime(-693594, dt));
    EXPECT_FALSE(SerialToDateTime(std::nan(""), dt));
    QDate d;
    // The whole part is cut towards zero, so -1.75 belongs to day -1, the 29th; rounding down
    // would give the 28th.
    ASSERT_TRUE(SerialToDate(-1.75, d));
    EXPECT_EQ(d, QDate(1899, 12, 29));
}
