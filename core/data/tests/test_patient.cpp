/*
 * Runs the patient record operations of the data module against a fresh database and reads the
 * columns back with SQL, so that return values and stored rows are checked separately. Records are
 * created, changed, read, sealed and given a portrait, each under the user number held by the
 * fixture. A field takes part in a change only if its variant is valid, which is why many tests
 * tell "not given" from "given but empty". Refusals come back as -1 or false, while database
 * errors during a change are thrown.
 */
#include "RefusalCheck.h"
#include "TestProgramFolder.h"
#include "UPatientData.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QBuffer>

// Holds the acting user, whose number the operations write into the record. Tests may change it
// midway to tell one user's mark from another's.
class PatientArchive : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // This override replaces the inherited one, so the base must be called for the fresh
        // database to be set up.
        FreshDatabaseTest::SetUp();
        usd.UserSN = 17;
    }
    // Gives only the two required fields and passes the name on untrimmed. Returns the new AAC001,
    // or -1 when creation is refused.
    qint64 create(const QString &name, const QString &sex)
    {
        TPatientData pd;
        pd.aac003 = name;
        pd.xb = sex;
        return dm().RenYuan_ZengJiaDangAn(pd, &usd);
    }
    // The column name goes into the SQL as text, so pass literal names only. A NULL column comes
    // back as a null variant, which the tests check with isNull().
    QVariant column(qint64 aac001, const QString &col)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_JCXXB WHERE AAC001 = %2").arg(col).arg(aac001));
    }
    TmyUserSecurityData usd;
};

TEST_F(PatientArchive, CreateWithNameAndSexOnly)
{
    const qint64 id = create(QStringLiteral("  张三  "), _dbFieldValue_SEX_Male);
    ASSERT_GT(id, 0);
    EXPECT_EQ(column(id, QStringLiteral("AAC003")).toString(), QStringLiteral("张三"));
    EXPECT_EQ(column(id, QStringLiteral("XB")).toString(), QStringLiteral("男"));
    EXPECT_FALSE(column(id, QStringLiteral("ISLOCKED")).toBool());
    // -1 stands for "no user" here and for "no family" style links such as JIATINGSN; it is a
    // stored value and not NULL.
    EXPECT_EQ(column(id, QStringLiteral("LOCKUSERSN")).toInt(), -1);
    EXPECT_EQ(column(id, QStringLiteral("JIATINGSN")).toInt(), -1);
    EXPECT_EQ(column(id, QStringLiteral("CREATEUSERSN")).toInt(), 17);
    // Fields that were not given are stored as NULL, not as empty text or zero.
    for (const char *col : {"AAC002", "CSRQ", "LXDH", "TIZHONG", "RHXUEXING"})
        EXPECT_TRUE(column(id, QString::fromLatin1(col)).isNull()) << col;
    EXPECT_FALSE(column(id, QStringLiteral("R_GUID")).toString().isEmpty());
    // Creation also adds one row to G_JCXXB_A1 under the same number, with the portrait still
    // NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A1 WHERE AAC001 = %1 AND TOUXIANG IS NULL").arg(id)).toInt(), 1);

    // Name or sex missing: nothing is created and no number is drawn.
    TPatientData noSex;
    noSex.aac003 = QStringLiteral("李四");
    EXPECT_EQ(dm().RenYuan_ZengJiaDangAn(noSex, &usd), -1);
    TPatientData noName;
    noName.xb = _dbFieldValue_SEX_Female;
    EXPECT_EQ(dm().RenYuan_ZengJiaDangAn(noName, &usd), -1);
    // Still only the first record, after two refused creations.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB")).toInt(), 1);
}

TEST_F(PatientArchive, TextsAreCutThenStrippedAndTooLongRequiredTextFails)
{
    TPatientData pd;
    pd.aac003 = QStringLiteral("王五");
    pd.xb = _dbFieldValue_SEX_Female;
    // 151 characters in all. Cut to 100 they are the blank and 99 letters, and stripping then
    // leaves 99. Stripping first would leave 100, so the expected length fixes the order of the
    // two steps.
    pd.lxdz_txdz = QStringLiteral(" ") + QString(150, QChar(0x8DEF)); // "路" x150 after a blank
    pd.ABOXueXing = QStringLiteral(" O ");
    pd.TiZhong = 62.55;
    pd.csrq = QDateTime(QDate(1980, 2, 29), QTime(0, 0));
    const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
    ASSERT_GT(id, 0);
    EXPECT_EQ(column(id, QStringLiteral("LXDZ_TXDZ")).toString(), QString(99, QChar(0x8DEF)));
    EXPECT_EQ(column(id, QStringLiteral("ABOXUEXING")).toString(), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(column(id, QStringLiteral("TIZHONG")).toDouble(), 62.55);
    EXPECT_EQ(column(id, QStringLiteral("CSRQ")).toDateTime().date(), QDate(1980, 2, 29));

    TPatientData change;
    change.aac001 = id;
    // A change cuts the name to 50 characters, unlike creation below, which refuses the same 60.
    change.aac003 = QString(60, QLatin1Char('N'));
    ASSERT_TRUE(dm().RenYuan_XiuGaiDangAn(change, &usd));
    EXPECT_EQ(column(id, QStringLiteral("AAC003")).toString(), QString(50, QLatin1Char('N')));

    // On creation the name is not cut: too long for its column, nothing is stored.
    TPatientData tooLong;
    tooLong.aac003 = QString(60, QLatin1Char('N'));
    tooLong.xb = _dbFieldValue_SEX_Male;
    EXPECT_EQ(dm().RenYuan_ZengJiaDangAn(tooLong, &usd), -1);
    // The failed creation must leave no row behind in the second table either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A1")).toInt(), 1);
}

TEST_F(PatientArchive, ChangeWritesOnlyGivenFieldsAndStampsTheVisit)
{
    const qint64 id = create(QStringLiteral("赵六"), _dbFieldValue_SEX_Male);
    // Sets an old visit time and an AAC002 directly, so that the change below can be seen to renew
    // the first and leave the second alone.
    exec(QStringLiteral("UPDATE G_JCXXB SET ZUIJINJIUZHENSHIJIAN = TIMESTAMP '2001-01-01 00:00:00', "
                        "AAC002 = '110101199003077777' WHERE AAC001 = %1").arg(id));
    TPatientData pd;
    pd.aac001 = id;
    pd.lxdh = QStringLiteral(" 13800138000 ");
    ASSERT_TRUE(dm().RenYuan_XiuGaiDangAn(pd, &usd));
    EXPECT_EQ(column(id, QStringLiteral("LXDH")).toString(), QStringLiteral("13800138000"));
    EXPECT_EQ(column(id, QStringLiteral("AAC002")).toString(), QStringLiteral("110101199003077777"));
    EXPECT_EQ(column(id, QStringLiteral("AAC003")).toString(), QStringLiteral("赵六"));
    EXPECT_GT(column(id, QStringLiteral("ZUIJINJIUZHENSHIJIAN")).toDateTime().date().year(), 2001);

    TPatientData unknown;
    unknown.aac001 = 999999;
    unknown.lxdh = QStringLiteral("1");
    EXPECT_FALSE(dm().RenYuan_XiuGaiDangAn(unknown, &usd)); // nothing written is not a success
    // Without AAC001 there is no record to address, and the result is false, as for an unknown
    // number.
    TPatientData noKey;
    noKey.lxdh = QStringLiteral("1");
    EXPECT_FALSE(dm().RenYuan_XiuGaiDangAn(noKey, &usd));

    // A database error reaches the caller.
    TPatientData bad;
    bad.aac001 = id;
    // The field is a variant and accepts text; the failure appears only when the change is run,
    // and as an exception rather than false.
    bad.TiZhong = QStringLiteral("not a number");
    EXPECT_THROW(dm().RenYuan_XiuGaiDangAn(bad, &usd), EPardexaError);
}

TEST_F(PatientArchive, ReadGivesEveryFieldAndAnUnknownBirthDateStaysUnknown)
{
    const qint64 id = create(QStringLiteral(" 钱七 "), _dbFieldValue_SEX_Unknown);
    TPatientData pd = dm().RenYuan_DuQuDangAn(id, &usd);
    EXPECT_EQ(pd.aac001.toLongLong(), id);
    EXPECT_EQ(pd.aac003.toString(), QStringLiteral("钱七"));
    // A valid variant counts as given, so writing a read record back writes these fields too.
    EXPECT_TRUE(pd.lxdh.isValid()); // NULL reads as a given empty text
    EXPECT_EQ(pd.lxdh.toString(), QString());
    EXPECT_TRUE(pd.TiZhong.isValid());
    EXPECT_EQ(pd.TiZhong.toDouble(), 0.0);
    EXPECT_TRUE(pd.csrq.isValid());
    // The variant is valid but the date inside it is not. This pair carries "unknown" through a
    // read and a write, and ends as NULL again.
    EXPECT_FALSE(pd.csrq.toDateTime().isValid());

    // Written back unchanged, the unknown birth date is still unknown.
    ASSERT_TRUE(dm().RenYuan_XiuGaiDangAn(pd, &usd));
    EXPECT_TRUE(column(id, QStringLiteral("CSRQ")).isNull());
    // This comparison holds for NULL and for empty text alike, so it does not settle which of them
    // is stored.
    EXPECT_EQ(column(id, QStringLiteral("LXDH")).toString(), QString());

    // For an unknown number the fields stay invalid; callers can tell by aac001.
    const TPatientData none = dm().RenYuan_DuQuDangAn(987654, &usd);
    EXPECT_FALSE(none.aac001.isValid());
    EXPECT_FALSE(none.aac003.isValid());
    EXPECT_FALSE(none.csrq.isValid());
}

TEST_F(PatientArchive, SealAndUnsealAlternate)
{
    const qint64 id = create(QStringLiteral("孙八"), _dbFieldValue_SEX_Male);
    // Differs from the 17 that created the record, so LOCKUSERSN must come from the user who
    // seals.
    usd.UserSN = 5;
    EXPECT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, true, &usd));
    EXPECT_TRUE(column(id, QStringLiteral("ISLOCKED")).toBool());
    EXPECT_EQ(column(id, QStringLiteral("LOCKUSERSN")).toInt(), 5);
    // Sealing twice is refused, as is unsealing twice; an unknown number is refused too.
    EXPECT_FALSE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, true, &usd));
    EXPECT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, false, &usd));
    EXPECT_EQ(column(id, QStringLiteral("LOCKUSERSN")).toInt(), -1);
    EXPECT_FALSE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, false, &usd));
    EXPECT_FALSE(dm().RenYuan_FengCunHuoJieFengCunDangAn(424242, true, &usd));
}

TEST_F(PatientArchive, PortraitStoreReadAndClear)
{
    const qint64 id = create(QStringLiteral("周九"), _dbFieldValue_SEX_Female);
    QBuffer out;
    // The row in G_JCXXB_A1 exists already, but its portrait is NULL, and that reads as false.
    EXPECT_FALSE(dm().RenYuan_TouXiangDuQu(&usd, id, out));

    QBuffer jpeg;
    // The length is given outright: 4 leading bytes and 15 of text make 19.
    jpeg.setData(QByteArray("\xff\xd8\xff\xe0 portrait bytes", 19));
    jpeg.open(QIODevice::ReadOnly);
    ASSERT_TRUE(dm().RenYuan_TouXiangXiuGai(&usd, id, &jpeg));
    ASSERT_TRUE(dm().RenYuan_TouXiangDuQu(&usd, id, out));
    EXPECT_EQ(out.data(), jpeg.data());
    // The buffer is left at its start, so a caller can read the picture without seeking.
    EXPECT_EQ(out.pos(), 0);

    // A null device clears the portrait, and reading then fails as it did before one was stored.
    ASSERT_TRUE(dm().RenYuan_TouXiangXiuGai(&usd, id, nullptr));
    EXPECT_FALSE(dm().RenYuan_TouXiangDuQu(&usd, id, out));
}

TEST_F(PatientArchive, EveryRefusalSaysWhyAndADatabaseFailureStillReachesTheWindow)
{
    const qint64 id = create(QStringLiteral("孙八"), _dbFieldValue_SEX_Male);
    const QString key = QStringLiteral("AAC001=%1").arg(id);
    TPatientData nameless;
    nameless.xb = _dbFieldValue_SEX_Female;
    // The key is empty because a refused creation has no number to name.
    ExpectRefused(QStringLiteral("RenYuan_ZengJiaDangAn"), QString(), kPatientRefused_NameAndSex,
                  [&] { EXPECT_EQ(dm().RenYuan_ZengJiaDangAn(nameless, &usd), -1); });
    // The order matters from here on: a new record is unsealed, so unsealing is refused first, and
    // it must then be sealed for the second sealing to be refused.
    ExpectRefused(QStringLiteral("RenYuan_FengCunHuoJieFengCunDangAn"), key, kPatientRefused_NotSealed,
                  [&] { EXPECT_FALSE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, false, &usd)); });
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, true, &usd));
    ExpectRefused(QStringLiteral("RenYuan_FengCunHuoJieFengCunDangAn"), key, kPatientRefused_SealedAlready,
                  [&] { EXPECT_FALSE(dm().RenYuan_FengCunHuoJieFengCunDangAn(id, true, &usd)); });
    TPatientData unknown;
    unknown.aac001 = 987654;
    unknown.lxdh = QStringLiteral("13800000000");
    ExpectRefused(QStringLiteral("RenYuan_XiuGaiDangAn"), QStringLiteral("AAC001=987654"), kPatientRefused_NotFound,
                  [&] { EXPECT_FALSE(dm().RenYuan_XiuGaiDangAn(unknown, &usd)); });

    // A value the database refuses (a blood group longer than its column)
    // reaches the window as an error, and the trail holds the database's
    // reason without the value typed.
    TPatientData bad;
    bad.aac001 = id;
    bad.ABOXueXing = QStringLiteral("AB型Rh阴性稀有血型样本");
    // Set up just before the failing call, so that the single line expected below belongs to it
    // and not to the refusals above.
    DataLogCapture log;
    EXPECT_THROW(dm().RenYuan_XiuGaiDangAn(bad, &usd), EPardexaError);
    // Taken right after the throw, before another operation can replace it.
    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Kind, TDataFailure::TKind::Database);
    EXPECT_EQ(failure.Operation, QStringLiteral("RenYuan_XiuGaiDangAn"));
    const QStringList lines = log.Taken();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("RenYuan_XiuGaiDangAn %1 failed: ").arg(key)))
        << lines[0].toStdString();
    // Looks for a piece from the middle of the typed value, so a shortened quotation containing it
    // would be caught as well.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("稀有"))) << lines[0].toStdString();
    // The refused change must leave the column as it was, which is NULL since creation.
    EXPECT_TRUE(column(id, QStringLiteral("ABOXUEXING")).isNull());
}
