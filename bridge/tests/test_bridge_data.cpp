// The eleven methods on the bridge's own connection to a fresh clinic
// database, logged in as the bridge's account: what each answers and
// stores, the failure values, the batches' all or nothing, and what the
// account, the statement gate and the protected columns let through.
#include "TestProgramFolder.h"

#include "UBridgeData.h"
#include "UServerMethodsUnit1.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

namespace {

// The call helper switches over these. A value without a case there would fall through to an empty
// answer, which reads the same as a failed Integer lookup.
enum class M { DateTime, Integer, String, Double, Blob, Exec, Batch, Data, Echo, Reverse };

// A call and what it must answer.
struct Call {
    M method;
    const char *first;  // the statement (a JSON array for a batch)
    const char *second; // the parameter list(s)
    // Either the whole answer or, after a '~', a part of it; see matches().
    const char *expected;
};

// A null text gives a default value. Bad text is recorded by ADD_FAILURE, which does not stop the
// test: the call still goes ahead with whatever v holds by then.
TJsonValue json(const char *text)
{
    TJsonValue v;
    QString error;
    if (text && !ParseJson(QByteArray(text), v, error))
        ADD_FAILURE() << "bad JSON in a case: " << text;
    return v;
}

// Gives each value one spelling, so that the cases can state what they expect as plain text.
// Invalid and null values are sorted out first, which keeps a database NULL apart from an empty
// text. Bytes become lower-case hex: 89 50 4E 47 reads "89504e47".
QString rendered(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        // A QTime ends up here too, and QVariant writes it with milliseconds: six in the evening
        // reads "18:00:00.000".
        return v.toString();
    }
}

// Two connections look at the same database. The program's own, behind dm(), seeds the rows and
// reads the checks; the bridge's, logged in as its account, carries the calls under test. A check
// therefore sees what the bridge has committed, and it is not bound by the bridge account's
// rights.
class BridgeDataTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // A patient on file with a waiting slip for the administrator, a
        // promotional text and a picture.
        exec(QStringLiteral("UPDATE G_AE01_A1 SET ZHENDUANSHI = '3诊室' WHERE USERSN = 1"));
        exec(QStringLiteral("INSERT INTO G_JCXXB (AAC001, AAC003, XB, ZUIJINJIUZHENSHIJIAN) VALUES (1, '张三', '男', LOCALTIMESTAMP)"));
        // The lookups read these values back: 7 as the place in the queue, 12.5 as the amount, and
        // the time as a count of days since 1899-12-30. 2021-05-12 is day 44328 and 18 of 24 hours
        // are .75, hence 44328.75. The appointment's day, 2020-01-01, is 43831 in the same count.
        exec(QStringLiteral(
            "INSERT INTO G_GUAHAO_A1 (DANJUHAO, BINGRENSN, YUYUESHIJIAN, YUYUEYISHENGSN, YUYUEKESHISN, JIUZHENSHUNXUHAO, "
            "JIUZHENYOUXIANJIBIE, SHOUFEIBIAOZHI, YINGSHOUJINE, CAOZUOSHIJIAN) VALUES (1, 1, '2020-01-01', 1, 1, 7, '普通', "
            "FALSE, 12.5, '2021-05-12 18:00:00')"));
        exec(QStringLiteral("INSERT INTO G_AM01_A2 (MINGXIJILUSN, ZHANSHIPING_WENZI) VALUES (1, '欢迎')"));
        // These four bytes read as [137,80,78,71] from the BLOB lookup and as 89504e47 in a data
        // set.
        exec(QStringLiteral("INSERT INTO G_AM01_A1 (MINGXIJILUSN, ZHANSHIPING_TUPIAN) VALUES (1, x'89504E47')"));
        // The account is taken from the program's connection, so dm() has to be ready by now. The
        // methods are built on *bridge, which must exist before them and outlive them.
        bridge = std::make_unique<BridgeData>(BridgeAccountOf(dm()));
        methods = std::make_unique<TServerMethods1>(*bridge);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the methods go before the bridge they were built on, and both
        // before the base class's own teardown.
        methods.reset();
        bridge.reset();
        FreshDatabaseTest::TearDown();
    }

    // One call, its answer as text: a JSON result as the apps receive it,
    // "error: <message>" for an error of the call, a data set as its rows
    // ("a|b;c|d").
    QString call(M method, const char *first, const char *second = nullptr)
    {
        // Batch, Echo and Reverse leave this unused: a batch parses its text as a JSON array, and
        // the other two take the bare text.
        const TJsonValue sql = TJsonValue::String(QString::fromUtf8(first));
        // An EBridgeCallError is turned into an answer; another exception leaves the helper, and
        // gtest reports the case's test as failed.
        try {
            switch (method) {
            case M::DateTime: return QString::fromLatin1(JsonToAscii(methods->SQLLookup_Singleton_DateTime(sql)));
            case M::Integer: return QString::fromLatin1(JsonToAscii(methods->SQLLookup_Singleton_Integer(sql)));
            case M::String: return QString::fromLatin1(JsonToAscii(methods->SQLLookup_Singleton_String(sql)));
            case M::Double: return QString::fromLatin1(JsonToAscii(methods->SQLLookup_Singleton_Double(sql)));
            case M::Blob: return QString::fromLatin1(JsonToAscii(methods->SQLLookup_Singleton_BLOB(sql)));
            case M::Exec: return QString::fromLatin1(JsonToAscii(methods->SQLExec(sql, json(second))));
            case M::Batch: return QString::fromLatin1(JsonToAscii(methods->SQLExec_Batch(json(first), json(second))));
            case M::Echo: return methods->EchoString(QString::fromUtf8(first));
            case M::Reverse: return methods->ReverseString(QString::fromUtf8(first));
            case M::Data: {
                const TFDJSONDataSets list = methods->GetDataBySQL(sql, json(second));
                QStringList rows;
                // value(0) gives an empty table when the list holds none, so no data set and no
                // rows read the same here. The loop's reference to Rows keeps that temporary table
                // alive until the last row.
                for (const QVector<QVariant> &row : list.DataSets.value(0).Rows) {
                    QStringList values;
                    for (const QVariant &v : row)
                        values << rendered(v);
                    // Texts are not escaped: a case whose values hold '|' or ';' would seem to
                    // have more fields or rows than it has.
                    rows << values.join(QLatin1Char('|'));
                }
                return rows.join(QLatin1Char(';'));
            }
            }
        } catch (const EBridgeCallError &e) {
            // In these cases GetDataBySQL answers a refusal this way, and so does a batch with an
            // element of the wrong kind. The lookups and SQLExec answer with their failure value
            // instead.
            return QStringLiteral("error: ") + e.message();
        }
        return QString();
    }

    // Answers: exactly the text, or "~part" for an answer containing it.
    static bool matches(const QString &answer, const char *expected)
    {
        // "~NOSUCH" accepts whatever wording the database chooses as long as it names the column.
        // An empty expectation matches an empty answer alone.
        const QString e = QString::fromUtf8(expected);
        return e.startsWith(QLatin1Char('~')) ? answer.contains(e.mid(1)) : answer == e;
    }

    // What an app could change or reach, read on the program's connection.
    QString fingerprint()
    {
        // Joins counts and contents into one text, so that a single comparison finds a change in
        // any of them. COALESCE is needed because || with a NULL gives NULL and would blank out
        // the rest. GEN_ID with a step of 0 reads the generator without moving it; generators
        // stand outside transactions, so even a rolled-back call that advanced this one would
        // show.
        return rendered(scalar(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS) || '/' || (SELECT LIST(USERSN || USERNAME || COALESCE(USERPASSWORD, '') || "
            "IIF(ISLOCKED, 'L', '')) FROM G_AE01_A1) || '/' || (SELECT COUNT(*) FROM G_AM01_A2) || '/' || "
            "(SELECT COUNT(*) FROM G_GUAHAO_A1) || '/' || (SELECT COALESCE(AM01A2_3_SHA256, '-') || AM01A2_1 FROM G_AM01) || '/' || "
            "(SELECT GEN_ID(SEQ_KB01, 0) FROM RDB$DATABASE) || '/' || (SELECT COUNT(*) FROM RDB$USER_PRIVILEGES) "
            "FROM RDB$DATABASE")));
    }

    // Declared before methods, so that the members' own destruction, which runs backwards, also
    // removes the methods first.
    std::unique_ptr<BridgeData> bridge;
    std::unique_ptr<TServerMethods1> methods;
};

} // namespace

// The cases run in order on one database and build on each other. The text of row 1 goes through
// x1, x2, x3, NULL and x5, a batch adds row 30, and the later GetDataBySQL case expects
// "1|x5;30|b" from both. Moving or dropping a case changes what the following ones find.
TEST_F(BridgeDataTest, EachMethodAnswersAndStoresAsTheAppsExpect)
{
    // The lookups convert where nothing is lost: ' 12 ' reads as 12 and 5.0 as 5. 3000000000 is
    // beyond the 2147483647 of a 32-bit integer and counts as a failure, not as a wrapped number.
    // A CHAR(5) keeps its padding, so 'ab' comes back with three blanks.
    const struct {
        M method;
        // A batch needs one parameter list for each statement: two statements with three lists
        // answer false and store nothing. When the second of three inserts repeats key 1, row 20
        // from before it is undone and row 21 is not stored either. An element of the wrong kind,
        // such as 5 for a statement, is an error of the call instead of false.
        const char *first;  // the statement (a JSON array for a batch)
        // The list holds pairs of type and value, and a type left without a value at the end is
        // passed over. Type names are matched in any case, but " VARCHAR" with its blank is not
        // recognised and binds NULL. INTEGER refuses 3.5, and BLOB takes bytes from 0 to 255, so
        // [1,256] fails. DATE drops the .75 of 44328.75, while TIMESTAMP keeps it as 18:00.
        const char *second; // the parameter list(s)
        const char *expected;
        const char *checkSql = nullptr; // read afterwards on the program's connection
        // Read when checkSql is set, and written the way rendered() gives it: 00ff for two bytes,
        // NULL for no value.
        const char *checkValue = nullptr;
    } cases[] = {
        // Lookups: the first column of the first row; no row or NULL reads
        // as 0, "" or []; a failure gives the method's failure value.
        {M::DateTime, "SELECT CAOZUOSHIJIAN FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", nullptr, "44328.75"},
        {M::DateTime, "SELECT CAOZUOSHIJIAN FROM G_GUAHAO_A1 WHERE DANJUHAO = -1", nullptr, "0"},
        {M::DateTime, "SELECT CAST(NULL AS TIMESTAMP) FROM RDB$DATABASE", nullptr, "0"},
        {M::DateTime, "SELECT CAST('2021-05-12' AS DATE) FROM RDB$DATABASE", nullptr, "44328"},
        {M::DateTime, "SELECT NOSUCH FROM G_GUAHAO_A1", nullptr, ""},
        {M::DateTime, "SELECT 'kein Datum' FROM RDB$DATABASE", nullptr, ""},
        {M::Integer, "SELECT JIUZHENSHUNXUHAO, 99 FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", nullptr, "7"},
        {M::Integer, "SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = -1", nullptr, "0"},
        {M::Integer, "SELECT AAC003 FROM G_JCXXB WHERE AAC001 = 1", nullptr, ""},
        {M::Integer, "SELECT CAST(3000000000 AS BIGINT) FROM RDB$DATABASE", nullptr, ""},
        {M::Integer, "SELECT ' 12 ' FROM RDB$DATABASE", nullptr, "12"},
        {M::Integer, "SELECT 5.0 FROM RDB$DATABASE", nullptr, "5"},
        {M::String, "SELECT AAC003 FROM G_JCXXB WHERE AAC001 = 1", nullptr, "\"\\u5F20\\u4E09\""},
        {M::String, "SELECT CAST(NULL AS VARCHAR(5)) FROM RDB$DATABASE", nullptr, "\"\""},
        {M::String, "SELECT AAC003 FROM G_JCXXB WHERE AAC001 = -1", nullptr, "\"\""},
        {M::String, "SELECT CAST('ab' AS CHAR(5)) FROM RDB$DATABASE", nullptr, "\"ab   \""},
        {M::String, "SELECT AAC003 FROM NOSUCH", nullptr, "null"},
        {M::String, "SELECT CAST(2.5 AS DOUBLE PRECISION) FROM RDB$DATABASE", nullptr, "\"2.5\""},
        {M::Double, "SELECT YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", nullptr, "12.5"},
        {M::Double, "SELECT YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = -1", nullptr, "0"},
        {M::Double, "SELECT 1 / 0 FROM RDB$DATABASE", nullptr, ""},
        {M::Double, "SELECT '1.5' FROM RDB$DATABASE", nullptr, "1.5"},
        {M::Blob, "SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = 1", nullptr, "[137,80,78,71]"},
        {M::Blob, "SELECT AM01A2_3 FROM G_AM01", nullptr, "[]"},
        {M::Blob, "SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = -1", nullptr, "[]"},
        {M::Blob, "SELECT ZHANSHIPING_TUPIAN FROM NOSUCH", nullptr, "[]"},
        {M::Blob, "SELECT 7 FROM RDB$DATABASE", nullptr, "[]"},

        // SQLExec: the rows affected; the pairs bind :SQLPA1, :SQLPA2, ...
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = 'x1' WHERE MINGXIJILUSN = 1", "[]", "1",
         "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "x1"},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :SQLPA1 WHERE MINGXIJILUSN = 1",
         "[\"VARCHAR\",\"x2\",\"INTEGER\"]", "1", "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "x2"},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :SQLPA1 WHERE MINGXIJILUSN = 1", "[\"varchar\",\"x3\"]", "1",
         "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "x3"},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :SQLPA1 WHERE MINGXIJILUSN = 1", "[\" VARCHAR\",\"x4\"]", "1",
         "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "NULL"},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :sqlpa1 WHERE MINGXIJILUSN = 1", "[\"VARCHAR\",\"x5\"]", "1",
         "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "x5"},
        {M::Exec, "UPDATE G_GUAHAO_A1 SET JIUZHENSHUNXUHAO = :SQLPA1 WHERE DANJUHAO = 1", "[\"INTEGER\",3.5]", "",
         "SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", "7"},
        {M::Exec, "UPDATE G_GUAHAO_A1 SET JIUZHENSHUNXUHAO = :SQLPA1 WHERE DANJUHAO = 1", "[\"INTEGER\",3000000000]", "",
         "SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", "7"},
        {M::Exec, "UPDATE G_GUAHAO_A1 SET YUYUESHIJIAN = :SQLPA1, ZUIHOUDAYINSHIJIAN = :SQLPA2 WHERE DANJUHAO = 1",
         "[\"DATE\",44328.75,\"TIMESTAMP\",44328.75]", "1",
         "SELECT YUYUESHIJIAN || ' ' || ZUIHOUDAYINSHIJIAN FROM G_GUAHAO_A1 WHERE DANJUHAO = 1",
         "2021-05-12 2021-05-12 18:00:00.0000"},
        {M::Exec, "UPDATE G_GUAHAO_A1 SET SHOUFEIBIAOZHI = :SQLPA1, YINGSHOUJINE = :SQLPA2 WHERE DANJUHAO = 1",
         "[\"BOOLEAN\",true,\"DECIMAL\",20.25]", "1",
         "SELECT SHOUFEIBIAOZHI || ' ' || YINGSHOUJINE FROM G_GUAHAO_A1 WHERE DANJUHAO = 1", "TRUE 20.2500"},
        {M::Exec, "UPDATE G_AM01_A1 SET ZHANSHIPING_TUPIAN = :SQLPA1 WHERE MINGXIJILUSN = 1", "[\"BLOB\",[1,256]]", "",
         "SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = 1", "89504e47"},
        {M::Exec, "UPDATE G_AM01_A1 SET ZHANSHIPING_TUPIAN = :SQLPA1 WHERE MINGXIJILUSN = 1", "[\"BLOB\",[0,255]]", "1",
         "SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = 1", "00ff"},
        {M::Exec, "DELETE FROM G_AM01_A2 WHERE MINGXIJILUSN = -5", "[]", "0"},
        {M::Exec, "INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (1)", "[]", ""},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = :SQLPA1 WHERE MINGXIJILUSN = 1", "[]", ""},

        // Batches: all or nothing.
        {M::Batch,
         "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (10)\",\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (11)\"]",
         "[[],[],[]]", "false", "SELECT COUNT(*) FROM G_AM01_A2 WHERE MINGXIJILUSN IN (10, 11)", "0"},
        {M::Batch, "[]", "[]", "true"},
        {M::Batch,
         "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (20)\",\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (1)\","
         "\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (21)\"]",
         "[[],[],[]]", "false", "SELECT COUNT(*) FROM G_AM01_A2 WHERE MINGXIJILUSN IN (20, 21)", "0"},
        {M::Batch,
         "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN, ZHANSHIPING_WENZI) VALUES (:SQLPA1, :SQLPA2)\","
         "\"UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = 'b' WHERE MINGXIJILUSN = 30\"]",
         "[[\"INTEGER\",30,\"VARCHAR\",\"a\"],[]]", "true",
         "SELECT MINGXIJILUSN || ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = 30", "30b"},
        {M::Batch, "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (40)\",5]", "[[],[]]", "~error: ",
         "SELECT COUNT(*) FROM G_AM01_A2 WHERE MINGXIJILUSN = 40", "0"},
        {M::Batch, "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (41)\",\"DELETE FROM G_AM01_A2\"]", "[[],\"x\"]",
         "~error: ", "SELECT COUNT(*) FROM G_AM01_A2 WHERE MINGXIJILUSN = 41", "0"},

        // GetDataBySQL: the rows, or an error with the database's message.
        {M::Data, "SELECT MINGXIJILUSN, ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN <= :SQLPA1 ORDER BY 1",
         "[\"INTEGER\",30]", "1|x5;30|b"},
        {M::Data, "SELECT COALESCE(CAST(:SQLPA1 AS VARCHAR(10)), 'NULL bound') FROM RDB$DATABASE", "[\"BLOB\",[1,2]]",
         "NULL bound"},
        {M::Data, "SELECT NOSUCH FROM G_AM01_A2", "[]", "~NOSUCH"},
        {M::Data, "SELECT MINGXIJILUSN FROM G_AM01_A2 WHERE MINGXIJILUSN = :SQLPA1", "[\"INTEGER\",\"1\"]", "~error: "},

        // The two without SQL.
        {M::Reverse, "abc", nullptr, "cba"},
        {M::Reverse, "王a", nullptr, "a王"},
        {M::Echo, "", nullptr, ""},
    };
    for (const auto &c : cases) {
        // EXPECT lets the remaining cases run after a failure; as they build on each other, the
        // first one reported is the one to look at.
        const QString answer = call(c.method, c.first, c.second);
        EXPECT_TRUE(matches(answer, c.expected))
            << c.first << " " << (c.second ? c.second : "") << "\n  answered: " << answer.toStdString()
            << "\n  expected: " << c.expected;
        // A refused write is checked as well: the queue number must still be 7 after 3.5 and
        // 3000000000 were turned down.
        if (c.checkSql) {
            EXPECT_EQ(rendered(scalar(QString::fromUtf8(c.checkSql))), QString::fromUtf8(c.checkValue)) << c.first;
        }
    }
}

// A refusal comes in the method's usual failure form, so the answer alone does not tell whether
// the gate, the account's rights or the column protection stopped the call. The password column is
// tried in quotes, in lower case, inside a subquery and through '*', with and without a table
// alias.
TEST_F(BridgeDataTest, TheAccountTheGateAndTheProtectedColumnsRefuseWhatAppsMayNotDo)
{
    // The join among the allowed calls reads this picture back as ffd8.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET USERPICTURE = x'FFD8' WHERE USERSN = 1"));
    // Taken after the last set-up write. The allowed calls insert slips and texts that would
    // change it, so they have to stay behind the last comparison.
    const QString before = fingerprint();
    const Call refused[] = {
        // The gate: one statement of the method's kind.
        {M::String, "SELECT 1 FROM RDB$DATABASE; DELETE FROM G_GUAHAO_A1", nullptr, "null"},
        {M::Exec, "EXECUTE BLOCK AS BEGIN DELETE FROM G_AM01_A2; END", "[]", ""},
        {M::Exec, "DROP TABLE G_AM01_A2", "[]", ""},
        {M::Exec, "GRANT ALL ON G_AE01_A1 TO PUBLIC", "[]", ""},
        {M::Exec, "EXECUTE PROCEDURE PROCE04", "[]", ""},
        {M::Batch, "[\"INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (50)\",\"ALTER TABLE G_AM01_A2 DROP R_GUID\"]",
         "[[],[]]", "false"},
        // The account: no write beyond the queue, registration and TV
        // lists, no read of what the apps do not show.
        {M::Exec, "UPDATE G_AE01_A1 SET ISLOCKED = TRUE", "[]", ""},
        {M::Exec, "DELETE FROM G_AE01_A1", "[]", ""},
        {M::Exec, "INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (9, 'x', 'x', FALSE)", "[]", ""},
        {M::Exec, "UPDATE G_AM01 SET AM01A2_1 = 1", "[]", ""},
        {M::Exec, "DELETE FROM G_JCXXB", "[]", ""},
        {M::String, "SELECT YBJK_SHOUQUANMA FROM G_AC01_A2", nullptr, "null"},
        {M::Integer, "SELECT COUNT(*) FROM G_MR_A1", nullptr, ""},
        {M::Integer, "SELECT COUNT(*) FROM G_AE23_A1", nullptr, ""},
        {M::Integer, "SELECT GEN_ID(SEQ_KB01, 1) FROM RDB$DATABASE", nullptr, ""},
        {M::Integer, "SELECT NEXTVALUE FROM PROCE01('SEQ_KB01')", nullptr, ""},
        {M::Data, "SELECT * FROM G_YIZHU_A1", "[]", "~error: "},
        // The operators' password hashes.
        {M::String, "SELECT USERPASSWORD FROM G_AE01_A1", nullptr, "null"},
        {M::String, "SELECT \"USERPASSWORD\" FROM G_AE01_A1", nullptr, "null"},
        {M::Data, "SELECT * FROM G_AE01_A1", "[]", "~G_AE01_A1"},
        {M::Data, "SELECT U.* FROM G_AE01_A1 U", "[]", "~G_AE01_A1"},
        {M::Data, "SELECT B FROM (SELECT * FROM G_AE01_A1) D (A, B, C)", "[]", "~G_AE01_A1"},
        {M::Exec, "UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = (SELECT FIRST 1 userpassword FROM G_AE01_A1)", "[]", ""},
    };
    for (const auto &c : refused) {
        const QString answer = call(c.method, c.first, c.second);
        EXPECT_TRUE(matches(answer, c.expected)) << c.first << "\n  answered: " << answer.toStdString();
        // Compared after each call and not once at the end, so that a change is reported with the
        // statement that made it.
        EXPECT_EQ(fingerprint(), before) << c.first;
    }
    // The batch's first statement, the insert of row 50, is of a kind the bridge accepts. The row
    // must be absent because the ALTER TABLE beside it fails the whole batch.
    EXPECT_EQ(rendered(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A2 WHERE MINGXIJILUSN = 50"))),
              QStringLiteral("0"));

    // What the TV display and the registration read and write goes through.
    const Call allowed[] = {
        {M::String, "SELECT CURRENT_USER FROM RDB$DATABASE", nullptr, "\"PARDEXA_BRIDGE\""},
        {M::String, "SELECT AM01A3_ZHANSHIPING_JIAOHAO_XM FROM G_AM01", nullptr, "\"\\u6A21\\u7CCA\""},
        {M::Blob, "SELECT AM01A2_3 FROM G_AM01", nullptr, "[]"},
        {M::Data, "SELECT MINGXIJILUSN, ZHANSHIPING_TUPIAN FROM G_AM01_A1", "[]", "1|89504e47"},
        {M::Data, "SELECT ZHANSHIPING_WENZI FROM G_AM01_A2", "[]", "欢迎"},
        {M::Data,
         "SELECT G.JIUZHENSHUNXUHAO, P.AAC003, U.USERNAME, U.ZHENDUANSHI, U.USERPICTURE, D.DEPTNAME FROM G_GUAHAO_A1 G "
         "JOIN G_JCXXB P ON P.AAC001 = G.BINGRENSN LEFT JOIN G_AE01_A1 U ON U.USERSN = G.YUYUEYISHENGSN "
         "LEFT JOIN G_AE02_A1 D ON D.DEPTSN = G.YUYUEKESHISN WHERE G.YUYUESHIJIAN = :SQLPA1",
         "[\"DATE\",43831]", "7|张三|系统管理员|3诊室|ffd8|管理科"},
        {M::Integer, "SELECT COUNT(*) FROM G_AE01_A1 WHERE ISDOCTORROLE OR USERSN = 1", nullptr, "1"},
        {M::Exec,
         "INSERT INTO G_GUAHAO_A1 (DANJUHAO, BINGRENSN, YUYUESHIJIAN, JIUZHENSHUNXUHAO, R_GUID, CAOZUOSHIJIAN) "
         "VALUES (GEN_ID(SEQ_G_GUAHAO_A1_DANJUHAO, 1) + 100, 1, CURRENT_DATE, 8, FUN_GENUUID_D(), LOCALTIMESTAMP)",
         "[]", "1"},
        {M::Exec, "UPDATE OR INSERT INTO G_GUAHAO_PAIDUISUO (YUYUESHIJIAN, R_LASTMODIFYTIME) VALUES (CURRENT_DATE, LOCALTIMESTAMP)",
         "[]", "1"},
        {M::Exec, "INSERT INTO G_AM01_A2 (MINGXIJILUSN, ZHANSHIPING_WENZI) VALUES (GEN_ID(SEQ_KB02, 1), :SQLPA1)",
         "[\"VARCHAR\",\"候诊\"]", "1"},
    };
    // COUNT(*) on the operators' table passes although SELECT * does not: a star in "(*)" does not
    // count as taking every column. UPDATE OR INSERT passes as a change by its leading UPDATE. The
    // new slip's number is moved up by 100, clear of the seeded slip 1. For the inserts, the count
    // of affected rows is all that is checked.
    for (const auto &c : allowed) {
        const QString answer = call(c.method, c.first, c.second);
        EXPECT_TRUE(matches(answer, c.expected)) << c.first << "\n  answered: " << answer.toStdString();
    }
}

// The comparison works both ways: a grant that is absent fails it just as an extra one does. The
// letters are Firebird's: S, I, U and D for select, insert, update and delete, X for execute and G
// for the use of a generator.
TEST_F(BridgeDataTest, TheAccountHoldsOnlyTheReviewedGrants)
{
    // A grant added anywhere but in the reviewed kit file shows up here.
    QStringList grants;
    // Grants to PUBLIC are listed too, since the bridge's account holds them like every other
    // user; those on system tables are left out by their prefixes. TRIM takes off the blanks that
    // pad the system tables' names.
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT TRIM(RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
        "WHERE (RDB$USER = 'PARDEXA_BRIDGE' OR (RDB$USER = 'PUBLIC' AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
        "AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$')) "
        "ORDER BY 1")));
    // The query has no DISTINCT: a privilege recorded twice, for two columns for instance, gives
    // two equal lines and fails the comparison.
    while (q.next())
        grants << q.value(0).toString();
    const QStringList reviewed = {
        "PARDEXA_BRIDGE D G_AM01_A1", "PARDEXA_BRIDGE D G_AM01_A2", "PARDEXA_BRIDGE D G_GUAHAO_A1",
        "PARDEXA_BRIDGE D G_GUAHAO_A2", "PARDEXA_BRIDGE I G_AM01_A1", "PARDEXA_BRIDGE I G_AM01_A2",
        "PARDEXA_BRIDGE I G_GUAHAO_A1", "PARDEXA_BRIDGE I G_GUAHAO_A2", "PARDEXA_BRIDGE I G_GUAHAO_PAIDUISUO",
        "PARDEXA_BRIDGE S G_3MMX", "PARDEXA_BRIDGE S G_AC01", "PARDEXA_BRIDGE S G_AE01_A1", "PARDEXA_BRIDGE S G_AE02_A1",
        "PARDEXA_BRIDGE S G_AM01", "PARDEXA_BRIDGE S G_AM01_A1", "PARDEXA_BRIDGE S G_AM01_A2",
        "PARDEXA_BRIDGE S G_GUAHAO_A1", "PARDEXA_BRIDGE S G_GUAHAO_A2", "PARDEXA_BRIDGE S G_GUAHAO_PAIDUISUO",
        "PARDEXA_BRIDGE S G_JCXXB", "PARDEXA_BRIDGE U G_AM01_A1", "PARDEXA_BRIDGE U G_AM01_A2",
        "PARDEXA_BRIDGE U G_GUAHAO_A1", "PARDEXA_BRIDGE U G_GUAHAO_A2", "PARDEXA_BRIDGE U G_GUAHAO_PAIDUISUO",
        "PARDEXA_BRIDGE G SEQ_G_GUAHAO_A1_DANJUHAO", "PARDEXA_BRIDGE G SEQ_KB02", "PARDEXA_BRIDGE X FUN_GENUUID_D",
    };
    // Both sides are sorted by the same rule here, so neither the server's collation nor the order
    // of the list above matters.
    QStringList expected = reviewed;
    expected.sort();
    grants.sort();
    EXPECT_EQ(grants, expected);
}

// One row with a column of each kind goes through GetDataBySQL, is written as JSON and read back,
// and is then compared by position in name, type and value.
TEST_F(BridgeDataTest, DataSetsCarryEachColumnTypeAndTravelIntact)
{
    const TJsonValue sql = TJsonValue::String(QStringLiteral(
        "SELECT CAST(-2 AS SMALLINT) AS S, JIUZHENSHUNXUHAO, CAST(-2 AS BIGINT) AS B, YINGSHOUJINE, CAST(1.5 AS FLOAT) AS F, "
        "CAST(44328.75 AS DOUBLE PRECISION) AS D, YUYUESHIJIAN, CAST('18:00:00' AS TIME) AS T, CAOZUOSHIJIAN, "
        "CAST('ab' AS CHAR(5)) AS C, JIUZHENYOUXIANJIBIE, CAST('文本' AS BLOB SUB_TYPE TEXT) AS BT, "
        "(SELECT ZHANSHIPING_TUPIAN FROM G_AM01_A1 WHERE MINGXIJILUSN = 1) AS BB, SHOUFEIBIAOZHI, YUYUEBEIZHU "
        "FROM G_GUAHAO_A1 WHERE DANJUHAO = 1"));
    const TFDJSONDataSets list = methods->GetDataBySQL(sql, TJsonValue::Array());
    // What the app receives: the marshalled list, read back as it would.
    TFDJSONDataSets received;
    QString error;
    // ASSERT here and on the sizes below, because the following lines index into the result.
    ASSERT_TRUE(FDJSONDataSetsFromJson(FDJSONDataSetsToJson(list), received, error)) << error.toStdString();
    ASSERT_EQ(received.DataSets.size(), 1);
    const TFDDataSetTable &t = received.DataSets[0];
    EXPECT_EQ(t.Name, kGetDataBySQLDataSetName);
    // One entry for each column of the select list, in its order. The checks after the loop also
    // go by position (1, 3, 9 and 10), so a column put in between shifts them.
    const struct {
        const char *name;
        TFDDataType type;
        const char *value;
    } columns[] = {
        {"S", TFDDataType::dtInt16, "-2"},
        {"JIUZHENSHUNXUHAO", TFDDataType::dtInt32, "7"},
        {"B", TFDDataType::dtInt64, "-2"},
        {"YINGSHOUJINE", TFDDataType::dtBCD, "12.5000"},
        {"F", TFDDataType::dtSingle, "1.5"},
        {"D", TFDDataType::dtDouble, "44328.75"},
        {"YUYUESHIJIAN", TFDDataType::dtDate, "2020-01-01"},
        {"T", TFDDataType::dtTime, "18:00:00.000"},
        {"CAOZUOSHIJIAN", TFDDataType::dtDateTimeStamp, "2021-05-12T18:00:00.000"},
        {"C", TFDDataType::dtWideString, "ab   "},
        {"JIUZHENYOUXIANJIBIE", TFDDataType::dtWideString, "普通"},
        {"BT", TFDDataType::dtWideMemo, "文本"},
        {"BB", TFDDataType::dtBlob, "89504e47"},
        {"SHOUFEIBIAOZHI", TFDDataType::dtBoolean, "false"},
        {"YUYUEBEIZHU", TFDDataType::dtWideString, "NULL"},
    };
    // The loop reads columns[i] and Rows[0][i] together; with a differing count or no row it would
    // run past an end.
    ASSERT_EQ(t.Columns.size(), int(std::size(columns)));
    ASSERT_EQ(t.Rows.size(), 1);
    for (int i = 0; i < t.Columns.size(); ++i) {
        EXPECT_EQ(t.Columns[i].Name, QString::fromUtf8(columns[i].name));
        // Compared as names, so that a failure prints the type's name and not a bare number.
        EXPECT_EQ(FDDataTypeName(t.Columns[i].DataType), FDDataTypeName(columns[i].type)) << columns[i].name;
        EXPECT_EQ(rendered(t.Rows[0][i]), QString::fromUtf8(columns[i].value)) << columns[i].name;
    }
    // Column 3 is YINGSHOUJINE. Its scale of 4 is why the stored 12.5 comes back as 12.5000.
    const TFDColumn &amount = t.Columns[3];
    EXPECT_EQ(amount.Precision, 18);
    EXPECT_EQ(amount.Scale, 4);
    // Column 9 is the CHAR(5): fixed length, which goes with the padded "ab   " above. Column 10
    // varies in length, so its size of 10 is a limit and 普通 arrives without blanks.
    EXPECT_EQ(t.Columns[9].Size, 5);
    EXPECT_TRUE(t.Columns[9].FixedLen);
    EXPECT_EQ(t.Columns[10].Size, 10);
    // Column 1 is the queue number: it is reported as nullable even though this row holds a 7.
    EXPECT_TRUE(t.Columns[1].AllowNull);
}

// A result over a cap must come as an error and not as a shortened list, which an app could not
// tell from a complete one.
TEST_F(BridgeDataTest, DataSetsOverTheCapsFailAsAWhole)
{
    // Together with row 1 from SetUp this makes four rows.
    for (int id = 2; id <= 4; ++id)
        exec(QStringLiteral("INSERT INTO G_AM01_A2 (MINGXIJILUSN, ZHANSHIPING_WENZI) VALUES (%1, '%2')")
                 .arg(id)
                 .arg(QString(100, QLatin1Char('x'))));
    const char *all = "SELECT MINGXIJILUSN, ZHANSHIPING_WENZI FROM G_AM01_A2";
    bridge->MaxDataSetRows = 4;
    // Four rows are joined by three semicolons, and none of the texts holds one.
    EXPECT_EQ(call(M::Data, all, "[]").count(QLatin1Char(';')), 3) << "four rows: at the cap";
    bridge->MaxDataSetRows = 3;
    // The message gives the cap in force, here the 3 set just above.
    EXPECT_TRUE(call(M::Data, all, "[]").startsWith(QStringLiteral("error: 查询结果超过连接桥的上限(最多 3 行")));
    // Raised well above four rows, so that the size in bytes is what fails the next call.
    bridge->MaxDataSetRows = 100;
    bridge->MaxDataSetBytes = 500; // three texts of 100 characters take 600 bytes and more
    EXPECT_TRUE(call(M::Data, all, "[]").startsWith(QStringLiteral("error: 查询结果超过")));
    // The small byte cap still applies, yet a single short row passes: the size is counted for
    // each data set anew, and the failed calls before leave the connection usable.
    EXPECT_EQ(call(M::Data, "SELECT MINGXIJILUSN FROM G_AM01_A2 WHERE MINGXIJILUSN = 1", "[]"), QStringLiteral("1"));
}
