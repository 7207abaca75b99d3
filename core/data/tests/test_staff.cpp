// Departments and operators: what the staff and department windows store.
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UStyleDataModule.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QSqlQuery>
#include <QThread>

namespace {

// Each test gets a new style module on top of the fresh database. Loading an operator without a
// photo is expected to give a portrait from this module's image list, so the tests compare with
// the same list through portrait().
class Staff : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        m_style = std::make_unique<TStyleDataModule>();
        // The global pointer is set once the module is fully built, so code that goes through it
        // meets a usable object.
        StyleDataModule = m_style.get();
    }
    void TearDown() override
    {
        // The global goes to null before the module is destroyed, so it is not left pointing at
        // freed memory. The database goes last, in the reverse order of SetUp.
        StyleDataModule = nullptr;
        m_style.reset();
        FreshDatabaseTest::TearDown();
    }
    // A name that is not in the list gives a null image rather than an error. Two null images
    // would compare equal, so the default-portrait test checks the sizes first.
    QImage portrait(const char *name) { return m_style->m_ImageList_Person.value(QLatin1String(name)); }
    std::unique_ptr<TStyleDataModule> m_style;

    QVariant deptValue(qint64 deptsn, const char *column)
    {
        // A column name cannot be a bound parameter, so it goes into the SQL text. Callers pass
        // fixed names.
        return scalar(QStringLiteral("SELECT %1 FROM G_AE02_A1 WHERE DEPTSN = %2").arg(QLatin1String(column)).arg(deptsn));
    }
    QVariant userValue(qint64 usersn, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_AE01_A1 WHERE USERSN = %2").arg(QLatin1String(column)).arg(usersn));
    }
    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // Every value given, as the staff window gives them.
    TOperatorValues fullOperator(qint64 deptsn)
    {
        // tupian is left unset, so an operator made from these values has no photo unless the test
        // adds one.
        TOperatorValues v;
        v.xm = QStringLiteral("张三");
        v.xb = _dbFieldValue_SEX_Male;
        v.mima = QStringLiteral("pw1");
        v.bumenbianhao = int(deptsn);
        v.dianhua = QStringLiteral("13800000000");
        v.shenfenzheng = QStringLiteral("110101199003071234");
        v.shifoujinyong = false;
        v.hushijiaose = false;
        v.yishengjiaose = true;
        v.caozuoyuanjiaose = true;
        v.zhiwu = QStringLiteral("主任");
        v.zhicheng = QStringLiteral("主治医师");
        v.zhenduanshi = QStringLiteral("3号诊室");
        v.guahaofeisn = -1;
        // The blanks matter: the add test expects A alone in the column.
        v.guahaodanqianzhui = QStringLiteral(" A ");
        return v;
    }

    QByteArray pngBytes(const QColor &colour)
    {
        // Eight pixels square, so the picture cannot be taken for a 64 by 64 default portrait. PNG
        // keeps colours exactly, which lets a pixel be compared after loading.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

} // namespace

// On adding, the name is stored with its outer blanks, while KeShiBuMen_XiuGai is expected to trim
// it. The prefix is trimmed: " W " becomes W, and blanks or a null string both become NULL.
TEST_F(Staff, DepartmentAddStoresNameAsGivenAndPrefixTrimmedOrNull)
{
    struct Case {
        QString name;
        QString prefix;
        QVariant storedPrefix;
    };
    const Case cases[] = {
        {QStringLiteral("内科"), QStringLiteral("   "), QVariant()},
        {QStringLiteral("  O'Brien \"外科\" "), QStringLiteral(" W "), QVariant(QStringLiteral("W"))},
        {QStringLiteral("儿科"), QString(), QVariant()},
    };
    for (const Case &c : cases) {
        const qint64 deptsn = dm().KeShiBuMen_ZengJia(nullptr, c.name, _dbFieldValue_DEPTKIND_LINCHUANG, true, c.prefix);
        ASSERT_GE(deptsn, 1);
        EXPECT_EQ(deptValue(deptsn, "DEPTNAME").toString(), c.name);
        EXPECT_EQ(deptValue(deptsn, "DEPTKIND").toString(), _dbFieldValue_DEPTKIND_LINCHUANG);
        EXPECT_TRUE(deptValue(deptsn, "ISLOCKED").toBool());
        EXPECT_EQ(deptValue(deptsn, "GUAHAODANQIANZHUI").isNull(), c.storedPrefix.isNull());
        // NULL also reads as an empty string, so the null check above is what tells the two apart.
        if (!c.storedPrefix.isNull()) {
            EXPECT_EQ(deptValue(deptsn, "GUAHAODANQIANZHUI").toString(), c.storedPrefix.toString());
        }
        // 32 hexadecimal digits and 4 hyphens: the usual GUID text without braces.
        EXPECT_EQ(deptValue(deptsn, "R_GUID").toString().size(), 36);
    }
}

TEST_F(Staff, DepartmentChangeTrimsGivenValuesAndKeepsAbsentOnes)
{
    const qint64 deptsn = dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("药房一"), _dbFieldValue_DEPTKIND_YAOFANG,
                                                  false, QStringLiteral("Y"));
    ASSERT_GE(deptsn, 1);
    // The stamp is moved back by hand so that the next change shows in the year alone, with no
    // waiting and no dependence on the clock's resolution.
    exec(QStringLiteral("UPDATE G_AE02_A1 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00' WHERE DEPTSN = %1")
             .arg(deptsn));

    // Nothing given: only the stamp moves.
    ASSERT_TRUE(dm().KeShiBuMen_XiuGai(nullptr, int(deptsn), std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(deptValue(deptsn, "DEPTNAME").toString(), QStringLiteral("药房一"));
    EXPECT_EQ(deptValue(deptsn, "GUAHAODANQIANZHUI").toString(), QStringLiteral("Y"));
    EXPECT_GT(deptValue(deptsn, "R_LASTMODIFYTIME").toDateTime().date().year(), 2020);

    // A blank prefix is a given value and clears the column to NULL, unlike std::nullopt above,
    // which left Y in place.
    ASSERT_TRUE(dm().KeShiBuMen_XiuGai(nullptr, int(deptsn), QStringLiteral("  中药房 '西' "),
                                       QStringLiteral(" 药房 "), true, QStringLiteral("  ")));
    EXPECT_EQ(deptValue(deptsn, "DEPTNAME").toString(), QStringLiteral("中药房 '西'"));
    EXPECT_EQ(deptValue(deptsn, "DEPTKIND").toString(), QStringLiteral("药房"));
    EXPECT_TRUE(deptValue(deptsn, "ISLOCKED").toBool());
    EXPECT_TRUE(deptValue(deptsn, "GUAHAODANQIANZHUI").isNull());

    // An unknown department changes nothing, and the answer says so.
    const qint64 before = count(QStringLiteral("G_AE02_A1"));
    // The row count catches a change that would insert the unknown department instead of refusing
    // it.
    EXPECT_FALSE(dm().KeShiBuMen_XiuGai(nullptr, 987654, QStringLiteral("无"), std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(count(QStringLiteral("G_AE02_A1")), before);
}

// Too long for its column: refused as a failure, never cut short, and no
// error escapes to the caller.
TEST_F(Staff, TooLongTextsAreRefusedNotTruncated)
{
    // One character over the limit. In UTF-8 this character takes three bytes, so the 50 accepted
    // further down show that the limit counts characters, not bytes.
    const QString name51 = QString(51, QChar(0x79D1)); // 51 × "科"
    const qint64 depts = count(QStringLiteral("G_AE02_A1"));
    EXPECT_EQ(dm().KeShiBuMen_ZengJia(nullptr, name51, _dbFieldValue_DEPTKIND_LINCHUANG, false, QString()), -1);
    // The name is short here, so the six-letter prefix must be what is refused.
    EXPECT_EQ(dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("科"), _dbFieldValue_DEPTKIND_LINCHUANG, false,
                                      QStringLiteral("ABCDEF")),
              -1);
    EXPECT_EQ(count(QStringLiteral("G_AE02_A1")), depts);
    // Exactly 50 Chinese characters fit.
    EXPECT_GE(dm().KeShiBuMen_ZengJia(nullptr, QString(50, QChar(0x79D1)), _dbFieldValue_DEPTKIND_LINCHUANG, false,
                                      QString()),
              1);

    // Department 1 and operator 1 come with the fresh database, and the tests rely on their
    // starting values.
    EXPECT_FALSE(dm().KeShiBuMen_XiuGai(nullptr, 1, name51, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(deptValue(1, "DEPTNAME").toString(), QStringLiteral("管理科"));

    TOperatorValues v = fullOperator(1);
    v.xm = name51;
    const qint64 users = count(QStringLiteral("G_AE01_A1"));
    EXPECT_EQ(dm().CaoZuoYuan_ZengJia(nullptr, v), -1);
    EXPECT_EQ(count(QStringLiteral("G_AE01_A1")), users);

    TOperatorValues change;
    change.zhenduanshi = name51;
    EXPECT_FALSE(dm().CaoZuoYuan_XiuGai(nullptr, 1, change));
    EXPECT_TRUE(userValue(1, "ZHENDUANSHI").isNull());
}

TEST_F(Staff, OperatorAddStoresTrimmedTextsHashedPasswordAndPhoto)
{
    TOperatorValues v = fullOperator(1);
    v.xm = QStringLiteral("  O'Neil \"李\" 四 ");
    const QByteArray photo = pngBytes(Qt::green);
    QBuffer stream;
    stream.setData(photo);
    stream.open(QIODevice::ReadOnly);
    stream.seek(photo.size()); // the operation rewinds it
    v.tupian = &stream;

    const qint64 usersn = dm().CaoZuoYuan_ZengJia(nullptr, v);
    // Operator 1 is there from the start, so a new number is at least 2.
    ASSERT_GE(usersn, 2);
    EXPECT_EQ(userValue(usersn, "USERNAME").toString(), QStringLiteral("O'Neil \"李\" 四"));
    EXPECT_EQ(userValue(usersn, "GUAHAODANQIANZHUI").toString(), QStringLiteral("A"));
    EXPECT_EQ(userValue(usersn, "GUAHAOFEISN").toInt(), -1);
    EXPECT_EQ(userValue(usersn, "ZHENDUANSHI").toString(), QStringLiteral("3号诊室"));
    EXPECT_TRUE(userValue(usersn, "ISDOCTORROLE").toBool());
    EXPECT_FALSE(userValue(usersn, "ISNURSEROLE").toBool());
    EXPECT_EQ(userValue(usersn, "USERPICTURE").toByteArray(), photo);
    const QVariant stored = userValue(usersn, "USERPASSWORD");
    // The stored text itself is not compared. Its 49 characters against the three of pw1 show that
    // it is not the password as typed, and the check function has to accept it.
    EXPECT_EQ(stored.toString().size(), 49);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("pw1"), stored), TPasswordCheck::Match);

    // Without a photo the column is NULL; a missing department fails.
    TOperatorValues noPhoto = fullOperator(1);
    const qint64 second = dm().CaoZuoYuan_ZengJia(nullptr, noPhoto);
    ASSERT_GE(second, 1);
    EXPECT_TRUE(userValue(second, "USERPICTURE").isNull());
    TOperatorValues noDept = fullOperator(1);
    noDept.bumenbianhao.reset();
    // Name and department are required; absent flags are off.
    const qint64 users = count(QStringLiteral("G_AE01_A1"));
    // Pass 0 lacks the department, pass 1 the name. Each starts from a full set, so exactly one
    // value is missing and the printed number tells which.
    for (int missing = 0; missing < 2; ++missing) {
        TOperatorValues incomplete = fullOperator(1);
        if (missing == 0)
            incomplete.bumenbianhao.reset();
        else
            incomplete.xm.reset();
        EXPECT_EQ(dm().CaoZuoYuan_ZengJia(nullptr, incomplete), -1) << missing;
    }
    EXPECT_EQ(count(QStringLiteral("G_AE01_A1")), users);
    TOperatorValues noFlags = fullOperator(1);
    noFlags.shifoujinyong.reset();
    // fullOperator sets this flag to true, so the false expected below must come from its absence.
    noFlags.yishengjiaose.reset();
    const qint64 third = dm().CaoZuoYuan_ZengJia(nullptr, noFlags);
    ASSERT_GE(third, 1);
    EXPECT_FALSE(userValue(third, "ISLOCKED").toBool());
    EXPECT_FALSE(userValue(third, "ISDOCTORROLE").toBool());
}

TEST_F(Staff, OperatorChangeOnlyTouchesGivenValues)
{
    // Unlike in the add test, the buffer is handed over without being opened; the photo is still
    // expected to be stored.
    QBuffer photo;
    photo.setData(pngBytes(Qt::red));
    TOperatorValues v = fullOperator(1);
    v.tupian = &photo;
    const qint64 usersn = dm().CaoZuoYuan_ZengJia(nullptr, v);
    ASSERT_GE(usersn, 1);
    const QString password = userValue(usersn, "USERPASSWORD").toString();

    // No photo given: photo and password stay.
    TOperatorValues rename;
    rename.xm = QStringLiteral(" 王五 ");
    // A blank prefix clears the column, while fields left unset keep their value.
    rename.guahaodanqianzhui = QStringLiteral(" ");
    ASSERT_TRUE(dm().CaoZuoYuan_XiuGai(nullptr, int(usersn), rename));
    EXPECT_EQ(userValue(usersn, "USERNAME").toString(), QStringLiteral("王五"));
    EXPECT_TRUE(userValue(usersn, "GUAHAODANQIANZHUI").isNull());
    EXPECT_FALSE(userValue(usersn, "USERPICTURE").isNull());
    EXPECT_EQ(userValue(usersn, "USERPASSWORD").toString(), password);
    EXPECT_EQ(userValue(usersn, "ZHICHENG").toString(), QStringLiteral("主治医师"));

    // Only an empty photo stream given: the photo is cleared.
    QBuffer empty;
    TOperatorValues clearPhoto;
    // A stream with no bytes means remove the photo, whereas an unset tupian, as in the rename
    // above, means keep it.
    clearPhoto.tupian = &empty;
    ASSERT_TRUE(dm().CaoZuoYuan_XiuGai(nullptr, int(usersn), clearPhoto));
    EXPECT_TRUE(userValue(usersn, "USERPICTURE").isNull());
    EXPECT_EQ(userValue(usersn, "USERNAME").toString(), QStringLiteral("王五"));

    // An unknown operator is a failure.
    EXPECT_FALSE(dm().CaoZuoYuan_XiuGai(nullptr, 987654, rename));
}

TEST_F(Staff, LoadingAnOperatorFillsTheSession)
{
    TOperatorValues v = fullOperator(1);
    v.xm = QStringLiteral(" 赵六 ");
    const qint64 usersn = dm().CaoZuoYuan_ZengJia(nullptr, v);
    ASSERT_GE(usersn, 1);

    TmyUserSecurityData usd;
    ASSERT_TRUE(dm().CaoZuoYuan_TiQuXinXi(int(usersn), &usd));
    EXPECT_EQ(usd.UserSN, usersn);
    EXPECT_EQ(usd.UserName, QStringLiteral("赵六"));
    EXPECT_EQ(usd.UserDeptSN, 1);
    EXPECT_EQ(usd.UserDeptName, QStringLiteral("管理科"));
    EXPECT_EQ(usd.UserTelNo, QStringLiteral("13800000000"));
    EXPECT_EQ(usd.UserIDNo, QStringLiteral("110101199003071234"));
    EXPECT_EQ(usd.UserSex, QStringLiteral("男"));
    EXPECT_EQ(usd.ZhiWu, QStringLiteral("主任"));
    EXPECT_EQ(usd.ZhiCheng, QStringLiteral("主治医师"));
    EXPECT_EQ(usd.ZhenDuanShi, QStringLiteral("3号诊室"));
    EXPECT_EQ(usd.UserPicture, portrait("Male"));

    // An unknown operator leaves the session as it was.
    EXPECT_FALSE(dm().CaoZuoYuan_TiQuXinXi(987654, &usd));
    // usd still holds the first load, so a failed load that reset or overwrote the name would show
    // here.
    EXPECT_EQ(usd.UserName, QStringLiteral("赵六"));
}

TEST_F(Staff, DefaultPortraitFollowsTheSexAndAStoredPhotoWins)
{
    const QImage male = portrait("Male");
    const QImage female = portrait("Female");
    ASSERT_EQ(male.size(), QSize(64, 64));
    ASSERT_EQ(female.size(), QSize(64, 64));
    // If both portraits were the same, the table below could not tell them apart.
    ASSERT_NE(male, female);

    struct Case {
        QString sex;
        QImage expected;
    };
    const Case cases[] = {
        {QStringLiteral(" 男 "), male},
        {_dbFieldValue_SEX_Female, female},
        {_dbFieldValue_SEX_Unknown, female},
        {QString(), female},
    };
    for (const Case &c : cases) {
        // Written by SQL directly, so the blanks around 男 reach the column as they stand, and the
        // load must ignore them. The other three values, the empty one included, lead to the
        // female portrait.
        exec(QStringLiteral("UPDATE G_AE01_A1 SET USERSEX = '%1' WHERE USERSN = 1").arg(c.sex));
        TmyUserSecurityData usd;
        ASSERT_TRUE(dm().CaoZuoYuan_TiQuXinXi(1, &usd));
        EXPECT_EQ(usd.UserPicture, c.expected) << c.sex.toStdString();
    }

    QBuffer photo;
    photo.setData(pngBytes(Qt::blue));
    TOperatorValues v;
    v.tupian = &photo;
    ASSERT_TRUE(dm().CaoZuoYuan_XiuGai(nullptr, 1, v));
    TmyUserSecurityData usd;
    // Preset to a default portrait, so a load that left the picture alone would fail the checks
    // below.
    usd.UserPicture = male;
    ASSERT_TRUE(dm().CaoZuoYuan_TiQuXinXi(1, &usd));
    EXPECT_EQ(usd.UserPicture.size(), QSize(8, 8));
    EXPECT_EQ(QColor(usd.UserPicture.pixel(3, 3)), QColor(Qt::blue));
}

TEST_F(Staff, OperatorWithoutDepartmentStillLoads)
{
    // The test takes a number that no department has. A load that insisted on a matching
    // department would find no operator at all; instead the number is kept and the department's
    // name stays empty.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET DEPTSN = 4711 WHERE USERSN = 1"));
    TmyUserSecurityData usd;
    ASSERT_TRUE(dm().CaoZuoYuan_TiQuXinXi(1, &usd));
    EXPECT_EQ(usd.UserDeptSN, 4711);
    EXPECT_TRUE(usd.UserDeptName.isEmpty());
    EXPECT_EQ(usd.UserName, QStringLiteral("系统管理员"));
}
