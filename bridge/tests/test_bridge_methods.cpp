// The eleven methods on a database double: what each answers, its failure
// values, the statement gate and the bindings, and the batches' all or
// nothing.
#include "BridgeDatabaseDouble.h"
#include "UServerMethodsUnit1.h"

#include <gtest/gtest.h>

namespace {

// A text that does not parse is recorded with EXPECT and not ASSERT, because ASSERT needs a
// function without a return value. The test then goes on with whatever value is left, so look at
// this failure first if several are reported.
TJsonValue json(const char *text)
{
    TJsonValue v;
    QString error;
    EXPECT_TRUE(ParseJson(QByteArray(text), v, error)) << text;
    return v;
}

QByteArray text(const TJsonValue &v)
{
    return JsonToAscii(v);
}

// The methods take the statement as a JSON value, just as a call delivers it. This wraps a good
// one; the tests for wrong argument types pass other JSON values directly.
TJsonValue sql(const char *statement)
{
    return TJsonValue::String(QString::fromUtf8(statement));
}

// The order of the members matters: methods is built from db, so db has to be declared first.
// GoogleTest makes a new fixture for every test, so nothing recorded in db carries over between
// tests, only between the steps of one test.
class BridgeMethods : public ::testing::Test
{
protected:
    TBridgeDatabaseDouble db;
    TServerMethods1 methods{db};
};

} // namespace

TEST_F(BridgeMethods, LookupsConvertTheFirstValueOrGiveTheirFailureValue)
{
    const char *q = "SELECT V FROM T";
    enum Kind { DateTime, Integer, String, Double, Blob };
    // Dates come back as days since 30 December 1899 with the time as a fraction: 18:00 on 12 May
    // 2021 is 44328 + 18/24 = 44328.75. A row holding NULL, given as a typed but null QVariant,
    // answers the same as no row. A value that cannot be converted counts as a failure, not as 0:
    // 2^40 does not fit the integer answer, while 5.0 and " 12 " do convert. For a blob, failure
    // and no data look alike, both being an empty list.
    const struct {
        Kind kind;
        QVariant value; // an invalid QVariant: no row
        bool fails;     // the statement fails in the database
        const char *expected;
    } cases[] = {
        {DateTime, QDateTime(QDate(2021, 5, 12), QTime(18, 0)), false, "44328.75"},
        {DateTime, QDate(2021, 5, 12), false, "44328"},
        {DateTime, QVariant(), false, "0"},
        {DateTime, QVariant(QMetaType::fromType<QDateTime>()), false, "0"},
        {DateTime, QStringLiteral("kein Datum"), false, ""},
        {DateTime, QVariant(), true, ""},
        {Integer, 17, false, "17"},
        {Integer, qint64(1) << 40, false, ""},
        {Integer, 5.0, false, "5"},
        {Integer, QStringLiteral(" 12 "), false, "12"},
        {Integer, QStringLiteral("abc"), false, ""},
        {Integer, QVariant(), false, "0"},
        {Integer, QVariant(), true, ""},
        {String, QStringLiteral("王小明"), false, "\"\\u738B\\u5C0F\\u660E\""},
        {String, QVariant(QMetaType::fromType<QString>()), false, "\"\""},
        {String, QVariant(), false, "\"\""},
        {String, 2.5, false, "\"2.5\""},
        {String, QVariant(), true, "null"},
        {Double, 44328.75, false, "44328.75"},
        {Double, QStringLiteral("1.5"), false, "1.5"},
        {Double, QStringLiteral("x"), false, ""},
        {Double, QVariant(), false, "0"},
        {Double, QVariant(), true, ""},
        {Blob, QByteArray("\x00\x7f\xff", 3), false, "[0,127,255]"},
        {Blob, QVariant(QMetaType::fromType<QByteArray>()), false, "[]"},
        {Blob, QVariant(), false, "[]"},
        {Blob, 7, false, "[]"},
        {Blob, QVariant(), true, "[]"},
    };
    for (const auto &c : cases) {
        // All cases share one statement, so both lists are emptied each time. A leftover entry in
        // Failing would otherwise go on into the cases that expect a value.
        db.Lookups.clear();
        db.Failing.clear();
        if (c.fails)
            db.Failing.append(QLatin1String(q));
        else
            db.Lookups.insert(QLatin1String(q), c.value);
        TJsonValue result;
        switch (c.kind) {
        case DateTime: result = methods.SQLLookup_Singleton_DateTime(sql(q)); break;
        case Integer: result = methods.SQLLookup_Singleton_Integer(sql(q)); break;
        case String: result = methods.SQLLookup_Singleton_String(sql(q)); break;
        case Double: result = methods.SQLLookup_Singleton_Double(sql(q)); break;
        case Blob: result = methods.SQLLookup_Singleton_BLOB(sql(q)); break;
        }
        EXPECT_EQ(text(result), QByteArray(c.expected)) << int(c.kind) << " " << c.value.toString().toStdString();
    }
}

TEST_F(BridgeMethods, StatementsTheGateRefusesNeverReachTheDatabase)
{
    // The double is given an answer for the DELETE, so a statement that slipped past the gate
    // would return 1 and be noticed.
    db.Lookups.insert(QStringLiteral("DELETE FROM T"), 1);
    EXPECT_EQ(text(methods.SQLLookup_Singleton_Integer(sql("DELETE FROM T"))), QByteArray(""));
    // The text begins as an allowed SELECT. It is the second statement behind the semicolon that
    // must get the whole text refused, so looking at the first word is not enough.
    EXPECT_EQ(text(methods.SQLLookup_Singleton_String(sql("SELECT 1 FROM RDB$DATABASE; DELETE FROM G_AE01_A1"))), QByteArray("null"));
    // The gate depends on the method: a SELECT is fine for a lookup, but SQLExec refuses it.
    EXPECT_EQ(text(methods.SQLExec(sql("SELECT 1 FROM RDB$DATABASE"), json("[]"))), QByteArray(""));
    EXPECT_EQ(text(methods.SQLExec(sql("EXECUTE BLOCK AS BEGIN DELETE FROM T; END"), json("[]"))), QByteArray(""));
    EXPECT_EQ(text(methods.SQLExec(sql("DROP TABLE T"), json("[]"))), QByteArray(""));
    // LastCall describes the latest call, here the DROP TABLE, so this line has to stay directly
    // behind it.
    EXPECT_TRUE(methods.LastCall().Outcome.startsWith(QStringLiteral("refused")));
    // The first statement is allowed and only the second is refused. Since the transaction count
    // must still be 0 at the end, the gate has to look at the whole batch before the first
    // statement starts.
    EXPECT_EQ(text(methods.SQLExec_Batch(json("[\"INSERT INTO T VALUES (1)\",\"GRANT ALL ON T TO PUBLIC\"]"),
                                         json("[[],[]]"))),
              QByteArray("false"));
    // This method has no failure value of its own to return, so a refusal arrives as an exception,
    // and its message has to name the keyword that was refused. Reaching the line after the call
    // means nothing was thrown.
    try {
        methods.GetDataBySQL(sql("EXECUTE BLOCK AS BEGIN END"), json("[]"));
        ADD_FAILURE() << "GetDataBySQL ran a refused statement";
    } catch (const EBridgeCallError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("EXECUTE")));
    }
    // An argument that is not a text is refused the same way.
    EXPECT_EQ(text(methods.SQLLookup_Singleton_Integer(TJsonValue())), QByteArray(""));
    EXPECT_EQ(text(methods.SQLExec(json("5"), json("[]"))), QByteArray(""));
    // Nothing is cleared in this test, so these two counts cover every call above. New refusal
    // cases belong before them.
    EXPECT_EQ(db.Executed.size(), 0);
    EXPECT_EQ(db.Transactions, 0);
}

TEST_F(BridgeMethods, SqlExecBindsThePairsAndAnswersTheRowsAffected)
{
    // Parameters come as a flat list of type and value in turn, and pair n fills :SQLPAn. The type
    // is matched without regard to case but not trimmed, so "varchar" works while " VARCHAR" is
    // unknown and binds NULL. A known type with a value that does not fit stops the call: 3.5 is
    // not whole, 3000000000 exceeds 2147483647, and 256 is not a byte. A bound of -1 means the
    // statement must not run.
    const struct {
        const char *statement;
        const char *params;
        const char *expected;
        int bound; // values bound when it ran
    } cases[] = {
        {"UPDATE T SET A = 1", "[]", "3", 0},                                   // an empty list binds nothing
        {"UPDATE T SET A = :SQLPA1", "[\"INTEGER\",5,\"VARCHAR\"]", "3", 1},   // the odd element is ignored
        {"UPDATE T SET A = :SQLPA1", "[\"varchar\",\"x\"]", "3", 1},
        {"UPDATE T SET A = :SQLPA1", "[\" VARCHAR\",\"x\"]", "3", 1},          // binds NULL
        {"UPDATE T SET A = :SQLPA1", "[\"INTEGER\",3.5]", "", -1},
        {"UPDATE T SET A = :SQLPA1", "[\"INTEGER\",3000000000]", "", -1},
        {"UPDATE T SET A = :SQLPA1", "[\"BLOB\",[1,256]]", "", -1},
        {"UPDATE T SET A = :SQLPA1", "[]", "", -1},                             // a parameter without a value
        {"UPDATE T SET A = 1", "[\"INTEGER\",5]", "", -1},                      // a value without a parameter
        {"UPDATE T SET A = :SQLPA1", "{\"a\":1}", "", -1},
        {"UPDATE T SET A = :X", "[]", "", -1},
    };
    db.RowsAffected = 3;
    for (const auto &c : cases) {
        db.Executed.clear();
        EXPECT_EQ(text(methods.SQLExec(sql(c.statement), json(c.params))), QByteArray(c.expected))
            << c.statement << " " << c.params;
        // The answer alone would not show whether the statement ran, so a refused binding must
        // also leave no trace in the double.
        if (c.bound < 0) {
            EXPECT_TRUE(db.Executed.isEmpty()) << c.params;
        } else {
            ASSERT_EQ(db.Executed.size(), 1);
            EXPECT_EQ(db.Executed[0].Params.size(), c.bound);
        }
    }
    db.Executed.clear();
    // The table above only counts bound values. This repeats its case with the leading space to
    // see that the one value bound really is NULL and not "x".
    methods.SQLExec(sql("UPDATE T SET A = :SQLPA1"), json("[\" VARCHAR\",\"x\"]"));
    ASSERT_EQ(db.Executed.size(), 1);
    EXPECT_FALSE(db.Executed[0].Params[0].Value.isValid());

    db.Executed.clear();
    // Two types in one call, to show that each pair reaches its own parameter. Day 44328 is 12 May
    // 2021; the check goes through toDate, so it says nothing about what becomes of the .75. The
    // blob arrives as a list of byte values.
    methods.SQLExec(sql("UPDATE T SET D = :SQLPA1, E = :SQLPA2"), json("[\"DATE\",44328.75,\"BLOB\",[0,255]]"));
    ASSERT_EQ(db.Executed.size(), 1);
    EXPECT_EQ(db.Executed[0].Params[0].Value.toDate(), QDate(2021, 5, 12));
    EXPECT_EQ(db.Executed[0].Params[1].Value.toByteArray(), QByteArray("\x00\xff", 2));

    // This statement passes the gate and has nothing to bind, so the failure can only come from
    // the database itself.
    db.Failing.append(QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(text(methods.SQLExec(sql("DELETE FROM T"), json("[]"))), QByteArray(""));
}

TEST_F(BridgeMethods, BatchesRunAllOrNothing)
{
    const char *ok1 = "INSERT INTO T VALUES (1)";
    const char *ok2 = "INSERT INTO T VALUES (2)";
    const char *bad = "INSERT INTO T VALUES (3)";
    // The double is set to fail on this exact text, so the INSERT with value 3 in the cases below
    // has to be spelled the same way.
    db.Failing.append(QLatin1String(bad));
    // There are two kinds of failure. A statement that fails, a value that does not fit or lists
    // of unequal length answer false, while an element of the wrong JSON type makes the call
    // throw. In both, nothing may be committed: with 1, 3, 2 the first INSERT has already run when
    // 3 fails and must be undone. An empty batch succeeds without committing a statement.
    const struct {
        const char *statements;
        const char *params;
        const char *expected; // "error": the call fails
        int committed;
    } cases[] = {
        {"[]", "[]", "true", 0},
        {"[\"INSERT INTO T VALUES (1)\",\"INSERT INTO T VALUES (2)\"]", "[[],[]]", "true", 2},
        {"[\"INSERT INTO T VALUES (1)\",\"INSERT INTO T VALUES (2)\"]", "[[],[],[]]", "false", 0},
        {"[\"INSERT INTO T VALUES (1)\",\"INSERT INTO T VALUES (3)\",\"INSERT INTO T VALUES (2)\"]", "[[],[],[]]", "false", 0},
        {"[\"INSERT INTO T VALUES (1)\",\"INSERT INTO T VALUES (:SQLPA1)\"]", "[[],[\"BLOB\",[256]]]", "false", 0},
        {"[\"INSERT INTO T VALUES (1)\",5]", "[[],[]]", "error", 0},
        {"[\"INSERT INTO T VALUES (1)\",\"INSERT INTO T VALUES (2)\"]", "[[],\"x\"]", "error", 0},
        // A failing statement before a malformed element: the failure counts.
        {"[\"INSERT INTO T VALUES (3)\",5]", "[[],[]]", "false", 0},
        {"\"INSERT INTO T VALUES (1)\"", "[[]]", "false", 0},
    };
    Q_UNUSED(ok1);
    Q_UNUSED(ok2);
    for (const auto &c : cases) {
        db.Committed.clear();
        QByteArray result;
        // The exception is turned into the word "error" so that one table can hold both kinds of
        // failure.
        try {
            result = text(methods.SQLExec_Batch(json(c.statements), json(c.params)));
        } catch (const EBridgeCallError &) {
            result = "error";
        }
        EXPECT_EQ(result, QByteArray(c.expected)) << c.statements << " " << c.params;
        EXPECT_EQ(db.Committed.size(), c.committed) << c.statements;
    }
    // Lengths that differ start no transaction at all.
    const int before = db.Transactions;
    methods.SQLExec_Batch(json("[\"INSERT INTO T VALUES (1)\"]"), json("[]"));
    EXPECT_EQ(db.Transactions, before);

    // A failing commit reaches the app as an error of the call.
    db.CommitFails = true;
    EXPECT_THROW(methods.SQLExec_Batch(json("[\"INSERT INTO T VALUES (1)\"]"), json("[[]]")), EBridgeCallError);
}

TEST_F(BridgeMethods, GetDataBySqlListsOneDataSetOrFailsWithTheDatabasesMessage)
{
    // The table is registered without a name. The name checked below must therefore be put in by
    // the method, which matters because the app finds the data set in the list by it.
    TFDDataSetTable rows;
    TFDColumn c;
    c.Name = QStringLiteral("A");
    c.DataType = TFDDataType::dtInt32;
    rows.Columns = {c};
    rows.Rows = {{1}, {2}};
    db.DataSets.insert(QStringLiteral("SELECT A FROM T WHERE B = :SQLPA1"), rows);

    // 999 is not a byte, and SQLExec would refuse it. GetDataBySQL does not look at the value of a
    // BLOB pair and binds NULL, so the query runs.
    const TFDJSONDataSets list = methods.GetDataBySQL(sql("SELECT A FROM T WHERE B = :SQLPA1"), json("[\"BLOB\",[999]]"));
    ASSERT_EQ(list.DataSets.size(), 1);
    EXPECT_EQ(list.DataSets[0].Name, kGetDataBySQLDataSetName);
    EXPECT_EQ(list.DataSets[0].Rows.size(), 2);
    ASSERT_EQ(db.Executed.size(), 1);
    EXPECT_EQ(db.Executed[0].Params[0].Type, TBridgeParamType::Null) << "BLOB binds NULL here";
    EXPECT_EQ(methods.LastCall().Rows, 2);

    try {
        // No data set is registered for this statement, so the double fails it. The app must get
        // the database's message word for word, with nothing put before or after it.
        methods.GetDataBySQL(sql("SELECT X FROM T"), json("[]"));
        ADD_FAILURE();
    } catch (const EBridgeCallError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dynamic SQL Error: Column unknown"));
    }
    // Ignoring the value is limited to BLOB: an INTEGER that is not whole still fails the call
    // here, as it does in SQLExec.
    EXPECT_THROW(methods.GetDataBySQL(sql("SELECT A FROM T WHERE B = :SQLPA1"), json("[\"INTEGER\",1.5]")), EBridgeCallError);
}

TEST_F(BridgeMethods, TheMethodsWithoutSql)
{
    // These methods take plain strings, not JSON values. The mixed text shows that reversing works
    // on characters and not on UTF-8 bytes, which would tear 王 apart.
    EXPECT_EQ(methods.ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(methods.ReverseString(QStringLiteral("王a")), QStringLiteral("a王"));
    // Qt treats a null and an empty QString as equal, so this accepts either as the echo.
    EXPECT_EQ(methods.EchoString(QString()), QString());
    EXPECT_EQ(methods.EchoString(QStringLiteral("诊室")), QStringLiteral("诊室"));
    EXPECT_EQ(text(methods.GETDB3TierVer1And2()), QByteArray("[0,0]"));
}
