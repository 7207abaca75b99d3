/*
 * Checks the general SQL helpers against a real database: single-value lookups, statements run as
 * plain text, write operations, binary columns and sequences. The tests share a small table that
 * is created anew before each of them, with one filled row and one row of NULLs. Values go in
 * through one helper and come back through another or through a plain query, which exposes changes
 * on the way such as trimming, rounding or wrong quoting. The helpers report failure in two ways:
 * lookups, sequences and plain statements throw an error that names the statement or sequence,
 * while binary access and guarded writes return false. After several failures the transaction
 * depth must be back at zero.
 */
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// A text as an SQL string literal with every single quote doubled: the only
// way a value may enter a statement that runs without parameters.
QString quotedSqlText(const QString &value)
{
    QString doubled = value;
    // O'Neil becomes 'O''Neil'. The outer quotes are added only after this step, otherwise they
    // would be doubled as well.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace

// Row 1 has a value in each column except PIC, and row 2 has nothing but its key. Tests may change
// both freely, since the table is built again for the next one.
class SqlHelpers : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the statements below need the database that the base class prepares.
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_LOOKUP (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(100), "
                            "AMT NUMERIC(18,4), TS TIMESTAMP, FLAG BOOLEAN, PIC BLOB SUB_TYPE BINARY)"));
        // The values are chosen for their edge cases: outer blanks for trimming, a quote inside
        // the text, and a negative amount with fewer decimals than the column's four.
        exec(QStringLiteral("INSERT INTO T_LOOKUP VALUES (1, '  张三 O''Neil  ', -0.285, '2026-02-28 23:59:58', TRUE, NULL)"));
        exec(QStringLiteral("INSERT INTO T_LOOKUP VALUES (2, NULL, NULL, NULL, NULL, NULL)"));
    }
};

// The type name, in upper or lower case, decides how the value is converted, whatever type the
// column has. The same TS column comes back as a date and time or as text with four fractional
// digits, and the text ' 42 ' read as INTEGER gives 42. Text is returned without its outer blanks.
TEST_F(SqlHelpers, LookupSingletonReadsEachTypeInAnyCase)
{
    struct Case { const char *sql; const char *type; QVariant expected; };
    const Case cases[] = {
        {"SELECT ID FROM T_LOOKUP WHERE ID = 1", "INTEGER", QVariant(1)},
        {"SELECT ID FROM T_LOOKUP WHERE ID = 1", "integer", QVariant(1)},
        {"SELECT TXT FROM T_LOOKUP WHERE ID = 1", "varchar", QVariant(QStringLiteral("张三 O'Neil"))},
        {"SELECT TS FROM T_LOOKUP WHERE ID = 1", "TIMESTAMP", QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58)))},
        {"SELECT FLAG FROM T_LOOKUP WHERE ID = 1", "boolean", QVariant(true)},
        {"SELECT ID FROM T_LOOKUP ORDER BY ID DESC", "INTEGER", QVariant(2)}, // the first row counts
        {"SELECT TS FROM T_LOOKUP WHERE ID = 1", "VARCHAR", QVariant(QStringLiteral("2026-02-28 23:59:58.0000"))},
        {"SELECT ' 42 ' FROM RDB$DATABASE", "INTEGER", QVariant(42)},
    };
    for (const auto &c : cases) {
        const QVariant v = SqlKit(dm()).DBExecProc_LookupSingleton(QString::fromUtf8(c.sql), QString::fromUtf8(c.type));
        EXPECT_EQ(v, c.expected) << c.sql << " as " << c.type;
    }
    // Decimals arrive as double from the driver; money takes them at 1/10000.
    const QVariant amount = SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT AMT FROM T_LOOKUP WHERE ID = 1"),
                                                            QStringLiteral("Decimal"));
    EXPECT_EQ(amount.typeId(), QMetaType::Double);
    // -0.285 times 10000 gives the raw value -2850.
    EXPECT_EQ(Money::fromVariant(amount), Money::fromRaw(-2850));
}

// Three different situations give the same invalid QVariant: no row, a NULL value and a type name
// the helper does not know. A caller cannot tell them apart from the result.
TEST_F(SqlHelpers, LookupSingletonEmptyForNullNoRowAndUnknownType)
{
    for (const char *type : {"INTEGER", "DECIMAL", "VARCHAR", "TIMESTAMP", "BOOLEAN"}) {
        EXPECT_FALSE(SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT ID FROM T_LOOKUP WHERE ID = 99"),
                                                     QString::fromUtf8(type)).isValid()) << type;
    }
    EXPECT_FALSE(SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT TXT FROM T_LOOKUP WHERE ID = 2"),
                                                 QStringLiteral("VARCHAR")).isValid());
    // The row exists and ID has a value, so only the type name BIGINT can be the cause. It does
    // not raise an error.
    EXPECT_FALSE(SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT ID FROM T_LOOKUP WHERE ID = 1"),
                                                 QStringLiteral("BIGINT")).isValid());
}

TEST_F(SqlHelpers, LookupSingletonErrorNamesTheStatement)
{
    const QString sql = QStringLiteral("SELECT NOPE FROM T_LOOKUP");
    try {
        SqlKit(dm()).DBExecProc_LookupSingleton(sql, QStringLiteral("INTEGER"));
        FAIL();
    } catch (const EPardexaError &e) {
        // The message starts with a fixed heading and the full statement. The database's own text
        // follows, which is why the unknown column name is looked for separately.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQLLook Proc报错,报错SQL:\r\n") + sql + QStringLiteral("\r\n错误信息:\r\n")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOPE")));
    }
}

TEST_F(SqlHelpers, QuotedTextReachesTheDatabaseUnchanged)
{
    // Holds single and double quotes, a semicolon and a comment mark, and ends with a quote, where
    // missing doubling would break the literal.
    const QString tricky = QStringLiteral("O'Neil \"引号\" ';-- DROP TABLE T_LOOKUP; '");
    // The result is the number of rows changed: one, because ID is the key.
    EXPECT_EQ(SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral("UPDATE T_LOOKUP SET TXT = %1 WHERE ID = 2")
                                                  .arg(quotedSqlText(tricky))), 1);
    // Searching by the same text proves that the column holds it unchanged, without relying on a
    // read that trims.
    EXPECT_EQ(SqlKit(dm()).DBExecProc_LookupSingleton(
                  QStringLiteral("SELECT ID FROM T_LOOKUP WHERE TXT = %1").arg(quotedSqlText(tricky)),
                  QStringLiteral("INTEGER")), QVariant(2));
    EXPECT_EQ(SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT TXT FROM T_LOOKUP WHERE ID = 2"),
                                              QStringLiteral("VARCHAR")).toString(), tricky.trimmed());
    // And through a bound parameter of a write operation.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        // The value goes in as it is, without quotedSqlText(): in a bound parameter, doubled
        // quotes would be stored as two. The guard requires that exactly one row is changed.
        tx.Execute(QStringLiteral("UPDATE T_LOOKUP SET TXT = :TXT WHERE ID = 1"),
                   {{QStringLiteral("TXT"), Bind::Text(tricky)}}, TRowGuard::ExactlyOne);
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TXT FROM T_LOOKUP WHERE ID = 1")).toString(), tricky.trimmed());
    // Both rows are still there, so the DROP TABLE inside the text was stored and not run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOOKUP")).toInt(), 2);
}

TEST_F(SqlHelpers, LookupWithBoundValuesFindsTheRowWhateverTheText)
{
    const QString tricky = QStringLiteral("O'Neil ') OR (1=1 --");
    exec(QStringLiteral("UPDATE T_LOOKUP SET TXT = %1 WHERE ID = 2").arg(quotedSqlText(tricky)));
    const QString sql = QStringLiteral("SELECT ID FROM T_LOOKUP WHERE TXT = :TXT");
    EXPECT_EQ(SqlKit(dm()).DBExecProc_LookupSingleton(sql, {{QStringLiteral("TXT"), tricky}}, QStringLiteral("integer")),
              QVariant(2));
    // The value is compared as a whole: the beginning of the stored text finds nothing.
    EXPECT_FALSE(SqlKit(dm()).DBExecProc_LookupSingleton(sql, {{QStringLiteral("TXT"), QStringLiteral("O'Neil")}},
                                                 QStringLiteral("INTEGER")).isValid());
    // Parameters may have different types in one statement, here a number and a boolean.
    EXPECT_EQ(Money::fromVariant(SqlKit(dm()).DBExecProc_LookupSingleton(
                  QStringLiteral("SELECT AMT FROM T_LOOKUP WHERE ID = :ID AND FLAG = :FLAG"),
                  {{QStringLiteral("ID"), 1}, {QStringLiteral("FLAG"), true}}, QStringLiteral("DECIMAL"))),
              Money::fromRaw(-2850));
    // A value bound to a name the statement does not have is refused (its
    // parameter would silently be NULL); the error names the statement.
    try {
        SqlKit(dm()).DBExecProc_LookupSingleton(sql, {{QStringLiteral("TEXT"), tricky}}, QStringLiteral("INTEGER"));
        FAIL() << "a misspelt parameter must fail";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQLLook Proc报错,报错SQL:\r\n") + sql)) << e.message().toStdString();
        // The message also gives the name that did not fit, with its colon, since the statement
        // itself contains only :TXT.
        EXPECT_TRUE(e.message().contains(QStringLiteral(":TEXT"))) << e.message().toStdString();
    }
}

TEST_F(SqlHelpers, MoneyKeepsEveryTenThousandthThroughANumericColumn)
{
    // Money is written as an exact decimal and read back exactly as text. The
    // driver's own read goes through double (raw x 10^-4), which is exact to
    // about 2.25 x 10^11 only: amounts up to there also read as plain values.
    const Money amounts[] = {Money::fromRaw(-2850),
                             Money::fromRaw(1),
                             Money::fromRaw(-1),
                             Money::fromRaw(8999999999999999),
                             Money::fromRaw(-8999999999999999),
                             Money::fromRaw(12345678),
                             Money::fromRaw(2249999999999999),
                             Money()};
    // Starts behind the two rows from SetUp. The amounts take 10, 11, 12 and so on, so the fourth,
    // raw 8999999999999999, gets ID 13, which the UPDATE further down relies on. Adding an amount
    // before it would shift that number.
    int id = 10;
    for (const Money &m : amounts) {
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(QStringLiteral("INSERT INTO T_LOOKUP (ID, AMT) VALUES (:ID, :AMT)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("AMT"), m.toVariant()}});
        }));
        // The exact decimal in the column, as the database itself prints it.
        const QVariant exact = scalar(QStringLiteral("SELECT CAST(AMT AS VARCHAR(32)) FROM T_LOOKUP WHERE ID = %1").arg(id));
        // Compared as text first, so that no conversion to double can hide a lost last digit.
        EXPECT_EQ(exact.toString(), m.toDecimalText());
        EXPECT_EQ(Money::fromVariant(exact), m) << m.toDecimalText().toStdString();
        // Raw 2250000000000000 is 2.25 x 10^11 as an amount. 2249999999999999 still lies inside
        // and is read directly too; the two amounts around 9 x 10^11 are checked as text only.
        if (m.raw() < 2250000000000000 && m.raw() > -2250000000000000) {
            EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT AMT FROM T_LOOKUP WHERE ID = %1").arg(id))), m)
                << m.toDecimalText().toStdString();
        }
        ++id;
    }
    // Money in a guard and in arithmetic: exact as well.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        // The amount seen earlier is part of the condition. If it reached the database rounded, no
        // row would match and the guard would fail the write. Otherwise 899999999999.9999 less
        // 0.0001 leaves 899999999999.9998.
        tx.Execute(QStringLiteral("UPDATE T_LOOKUP SET AMT = AMT - :TAKE WHERE ID = 13 AND AMT = :SEEN"),
                   {{QStringLiteral("TAKE"), Money::fromRaw(1).toVariant()},
                    {QStringLiteral("SEEN"), Money::fromRaw(8999999999999999).toVariant()}},
                   TRowGuard::ExactlyOne);
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(AMT AS VARCHAR(30)) FROM T_LOOKUP WHERE ID = 13")).toString(),
              QStringLiteral("899999999999.9998"));
    // The text form keeps all four decimals, also trailing zeros, and a zero before the point.
    EXPECT_EQ(Money::fromRaw(-2850).toDecimalText(), QStringLiteral("-0.2850"));
    EXPECT_EQ(Money::fromRaw(1).toDecimalText(), QStringLiteral("0.0001"));
}

TEST_F(SqlHelpers, AWriteRefusesAnAmountTheDriverCouldNotReadBack)
{
    // Stores one amount under the given ID and returns whether the write succeeded. The amount
    // passes through Bind::Amount(), while the test before this one binds toVariant().
    auto store = [&](int id, Money amount) {
        return SqlKit(dm()).RunWriteOperation({"StoreAmount", {{"ID", id}}}, [&](WriteTransaction &tx) {
            tx.Execute(QStringLiteral("INSERT INTO T_LOOKUP (ID, AMT) VALUES (:ID, :AMT)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("AMT"), Bind::Amount(amount)}});
        });
    };
    const Money edge = Money::maxAmount();
    // The largest amount goes to ID 40 and its negative to ID 41; both limits themselves are still
    // accepted.
    for (const Money &m : {edge, -edge}) {
        ASSERT_TRUE(store(m.isNegative() ? 41 : 40, m)) << m.toDecimalText().toStdString();
        // Read without a cast to text, because the limit concerns what the driver's own read
        // returns exactly.
        EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT AMT FROM T_LOOKUP WHERE ID = %1")
                                                .arg(m.isNegative() ? 41 : 40))),
                  m);
    }
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOOKUP")).toInt();
    // One ten-thousandth beyond the limit on either side, then a far larger amount. Its raw value
    // of 9.2 x 10^18 still fits a signed 64-bit integer, so the refusal does not depend on an
    // overflow.
    for (const Money &m : {edge + Money::fromRaw(1), -edge - Money::fromRaw(1), Money::fromInt(920000000000000)}) {
        // ID 50 can be used for each amount because no attempt may leave a row behind.
        EXPECT_FALSE(store(50, m)) << m.toDecimalText().toStdString();
        // The reason is read straight after the failed write, within the same pass of the loop. It
        // tells a refused amount from other kinds of failure.
        EXPECT_EQ(TMyDataModule::LastFailure().Kind, TDataFailure::TKind::Refused);
        EXPECT_EQ(TMyDataModule::LastFailure().Reason, QStringLiteral("金额超出范围"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOOKUP")).toInt(), before);
}

TEST_F(SqlHelpers, BlobReadAndWriteWithBoundKeys)
{
    QBuffer in;
    // The first byte, 0x89, is not valid UTF-8 on its own, so a detour through text would alter
    // the data.
    in.setData(QByteArrayLiteral("\x89PNG portrait"));
    in.open(QIODevice::ReadOnly);
    const QString update = QStringLiteral("UPDATE T_LOOKUP SET PIC = :PIC WHERE ID = :ID");
    // The stream is bound under the parameter name given separately, and the other parameters come
    // from the list.
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(update, QStringLiteral("PIC"), &in, {{QStringLiteral("ID"), 2}}));
    QBuffer ms;
    const QString read = QStringLiteral("SELECT PIC FROM T_LOOKUP WHERE ID = :ID");
    ASSERT_TRUE(SqlKit(dm()).BLOB_DuShuJu(read, {{QStringLiteral("ID"), 2}}, ms));
    EXPECT_EQ(ms.data(), QByteArrayLiteral("\x89PNG portrait"));
    EXPECT_EQ(ms.pos(), 0);
    // A NULL picture gives false and does not empty the stream. A caller who reuses a stream must
    // check the result, or it goes on with the previous picture.
    EXPECT_FALSE(SqlKit(dm()).BLOB_DuShuJu(read, {{QStringLiteral("ID"), 1}}, ms)) << "NULL";
    EXPECT_EQ(ms.data(), QByteArrayLiteral("\x89PNG portrait")) << "left as it was";
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(update, QStringLiteral("PIC"), nullptr, {{QStringLiteral("ID"), 2}}));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PIC FROM T_LOOKUP WHERE ID = 2")).isNull());
    // A stream parameter that the statement does not have gives false here, while the lookup with
    // bound values throws in the same situation.
    EXPECT_FALSE(SqlKit(dm()).BLOB_GengXinShuJu(update, QStringLiteral("NO_SUCH"), &in, {{QStringLiteral("ID"), 2}}));
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(SqlHelpers, SequenceValuesByAnyCaseAndRefusedNames)
{
    const qint64 a = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    // Upper and lower case name the same sequence, so this call continues where the first one
    // stopped.
    const qint64 b = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("seq_kb01"));
    EXPECT_EQ(b, a + 1);
    // These sequences must exist in the shipped database; a missing one would throw and end the
    // test.
    for (const char *name : {"SEQ_G_AE01_A1_USERSN", "SEQ_G_AE02_A1_DEPTSN", "SEQ_G_JCXXBAAC001", "SEQ_G_3MLBSN",
                             "SEQ_G_3MMXSN", "SEQ_G_MZRZ_SN", "SEQ_G_MZYZ_SN", "SEQ_G_GUAHAO_A1_DANJUHAO",
                             "SEQ_G_AE23_DANJUHAO", "SEQ_G_KC_P1_PANDIANDANJUHAO", "SEQ_G_YIXUEZHENGMINGWENSHU_SN",
                             "SEQ_KB02"})
        EXPECT_GT(SqlKit(dm()).DBExecProc_GetSequenceValue(QString::fromUtf8(name)), 0) << name;

    try {
        SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("seq_unknown"));
        FAIL();
    } catch (const EPardexaError &e) {
        // The name appears in the message as the caller wrote it, in lower case.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQL Next Value For报错,报错SEQ:\r\nseq_unknown\r\n错误信息:\r\n")))
            << e.message().toStdString();
    }
    // Not an identifier: refused before any statement runs, so the sequence
    // named in it does not move.
    for (const char *bad : {"SEQ_KB01\" FROM RDB$DATABASE; --", "SEQ KB01", "", "SEQ_KB01;", "序列"}) {
        EXPECT_THROW(SqlKit(dm()).DBExecProc_GetSequenceValue(QString::fromUtf8(bad)), EPardexaError) << bad;
    }
    // Just one step after b: none of the refused names has used up a value.
    EXPECT_EQ(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01")), b + 1);
}

TEST_F(SqlHelpers, ServerTimeComesFromTheDatabase)
{
    const QDateTime server = dm().DBExecProc_GetDBServerDateTime();
    ASSERT_TRUE(server.isValid());
    // Allows two minutes in either direction, because the database's clock and that of the test
    // need not agree exactly.
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(SqlHelpers, BlobReadAndWrite)
{
    QBuffer ms;
    // Known content that each failed read below must leave in place.
    ms.setData("previous");
    ms.open(QIODevice::ReadWrite);
    // NULL, two rows, no row, a broken statement: False, stream untouched.
    for (const char *sql : {"SELECT PIC FROM T_LOOKUP WHERE ID = 1", "SELECT PIC FROM T_LOOKUP",
                            "SELECT PIC FROM T_LOOKUP WHERE ID = 9", "SELECT FROM"}) {
        // A query with two rows fails here, whereas DBExecProc_LookupSingleton() takes the first
        // row. The broken statement also gives false and does not throw.
        EXPECT_FALSE(SqlKit(dm()).BLOB_DuShuJu(QString::fromUtf8(sql), ms)) << sql;
        EXPECT_EQ(ms.data(), QByteArray("previous"));
    }

    // Longer than 65535 bytes, the most a single Firebird blob segment can hold, so the picture
    // cannot pass in one segment.
    QByteArray picture(70000, '\0');
    // Since 7 is odd, i * 7 runs through all 256 byte values, zero included, before it repeats.
    // Data cut off at a zero byte or shifted would not match.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    QBuffer in;
    in.setData(picture);
    in.open(QIODevice::ReadOnly);
    in.seek(100); // written whole, from the start
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(QStringLiteral("UPDATE T_LOOKUP SET PIC = :PIC WHERE ID = 1"), &in));
    ASSERT_TRUE(SqlKit(dm()).BLOB_DuShuJu(QStringLiteral("SELECT PIC FROM T_LOOKUP WHERE ID = 1"), ms));
    // The stream is set back to its start, so the caller can read the picture straight away.
    EXPECT_EQ(ms.pos(), 0);
    EXPECT_EQ(ms.data(), picture);

    // An empty stream and no stream both write NULL.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(QStringLiteral("UPDATE T_LOOKUP SET PIC = :PIC WHERE ID = 1"), &empty));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PIC FROM T_LOOKUP WHERE ID = 1")).isNull());
    in.seek(0);
    // Puts a picture into row 2 first, so that the write without a stream has something to clear.
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(QStringLiteral("UPDATE T_LOOKUP SET PIC = :PIC WHERE ID = 2"), &in));
    EXPECT_TRUE(SqlKit(dm()).BLOB_GengXinShuJu(QStringLiteral("UPDATE T_LOOKUP SET PIC = :PIC WHERE ID = 2"), nullptr));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PIC FROM T_LOOKUP WHERE ID = 2")).isNull());

    EXPECT_FALSE(SqlKit(dm()).BLOB_GengXinShuJu(QStringLiteral("UPDATE NO_SUCH_TABLE SET PIC = :PIC"), &in));
}

TEST_F(SqlHelpers, ExeDelUpdCountsRowsAndNamesTheStatementOnError)
{
    // Finding no row is not an error; the result is simply 0.
    EXPECT_EQ(SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral("UPDATE T_LOOKUP SET TXT = 'x' WHERE ID = 77")), 0);
    EXPECT_EQ(SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral("UPDATE T_LOOKUP SET TXT = 'x'")), 2);
    // The helper has ended its own transaction by the time it returns, so the caller does not have
    // to commit.
    EXPECT_EQ(dm().TransactionDepth(), 0);
    // ID is the primary key and NOT NULL, so the database refuses this statement.
    const QString bad = QStringLiteral("UPDATE T_LOOKUP SET ID = NULL");
    try {
        SqlKit(dm()).APPExeDelUpdSQLWithouParam(bad);
        FAIL();
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQL Update/Delete Command 报错,语句:") + bad + QStringLiteral("\r\r错误信息:")))
            << e.message().toStdString();
    }
    EXPECT_EQ(dm().TransactionDepth(), 0);
    // The earlier update of both rows is still there, so the failed statement undid only its own
    // work.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOOKUP WHERE TXT = 'x'")).toInt(), 2);
}
