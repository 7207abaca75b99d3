// The stored form of operator passwords and the check the login makes.
#include "TestProgramFolder.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Twelve bytes, which Base64 turns into exactly 16 characters with no padding. The stored form is
// then 4 for "$pb$", 16 for the salt, 1 for "$" and 28 for the 21-byte key: 49 characters.
const QByteArray kFixedSalt = QByteArrayLiteral("pardexa-salt");

} // namespace

// Known answers computed independently (Python hashlib.pbkdf2_hmac, SHA-256,
// 100000 iterations, 21 bytes, standard Base64).
TEST(PasswordForm, KnownAnswersForAFixedSalt)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // The first two rows differ only in trailing blanks and share one stored value, so blanks at
    // the end are dropped before hashing. The last row shows that an empty password is hashed like
    // any other.
    const Case cases[] = {
        {QStringLiteral("门诊Ab1"), QStringLiteral("$pb$cGFyZGV4YS1zYWx0$Ipknpjp4cSJZOTSiRp5ZJRYtrIiZ")},
        {QStringLiteral("门诊Ab1  "), QStringLiteral("$pb$cGFyZGV4YS1zYWx0$Ipknpjp4cSJZOTSiRp5ZJRYtrIiZ")},
        {QStringLiteral("Tadm2468"), QStringLiteral("$pb$cGFyZGV4YS1zYWx0$bjvq+wMeTGFGgDL7VxG5L5z1Hhww")},
        {QString(), QStringLiteral("$pb$cGFyZGV4YS1zYWx0$LYHh87HwlpjjHcyMjZ1SJE/7yj8E")},
    };
    for (const Case &c : cases) {
        const QString stored = TMyDataModule::PasswordHashWithSalt(c.typed, kFixedSalt);
        EXPECT_EQ(stored, c.stored) << c.typed.toStdString();
        EXPECT_EQ(stored.size(), 49);
        // A value in the hash form must give Match; LegacyMatch here would mean it had been
        // compared as plain text.
        EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(c.typed, stored), TPasswordCheck::Match);
    }
    // Eleven bytes would encode to 16 characters ending in "=", which the stored form does not
    // allow, so a salt of the wrong length is refused with an exception.
    EXPECT_THROW(TMyDataModule::PasswordHashWithSalt(QStringLiteral("x"), QByteArray(11, 'a')), EPardexaError);
}

// Only the stored string is handed to the check, so the salt has to be read back out of it.
// Trailing white space, tabs included, is ignored in what is typed; case and leading blanks count.
TEST(PasswordForm, NewPasswordsGetTheirOwnSaltAndBothVerify)
{
    const QString a = TMyDataModule::CaoZuoYuan_ShengChengMiMa(QStringLiteral("same1"));
    const QString b = TMyDataModule::CaoZuoYuan_ShengChengMiMa(QStringLiteral("same1"));
    static const QRegularExpression form(QStringLiteral("^\\$pb\\$[A-Za-z0-9+/]{16}\\$[A-Za-z0-9+/]{28}$"));
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
    // The same password twice must give two different strings, which holds only if a new salt is
    // drawn on each call.
    EXPECT_NE(a, b);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("same1"), a), TPasswordCheck::Match);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("same1"), b), TPasswordCheck::Match);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("same1 \t"), b), TPasswordCheck::Match);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("Same1"), a), TPasswordCheck::NoMatch);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral(" same1"), a), TPasswordCheck::NoMatch);
}

TEST(PasswordForm, StoredValuesThatAreNotTheHashFormAreLegacy)
{
    // Positions in this string: 0 to 3 "$pb$", 4 to 19 the salt, 20 the separator, 21 to 48 the
    // key. Each variant below breaks one of these parts.
    const QString good = TMyDataModule::PasswordHashWithSalt(QStringLiteral("abc"), kFixedSalt);
    QString badSalt = good;
    badSalt[6] = QLatin1Char('*');          // not Base64
    QString noSeparator = good;
    noSeparator[20] = QLatin1Char('A');     // the "$" between salt and key
    // 47 characters plus "==" is 49 again, so the length alone cannot tell this value from a real
    // hash.
    const QString padded = good.left(47) + QStringLiteral("=="); // padding is not part of the form
    const QString shortened = good.left(48);

    struct Case {
        const char *what;
        QVariant stored;
        QString typed;
        TPasswordCheck expected;
    };
    // Null and empty differ: a null stored value matches nothing, while an empty one is a legacy
    // password that empty input matches. Malformed hashes fall back to text comparison, so they
    // match themselves and not the password they came from. A well-formed hash is never compared
    // as text, so typing it gives NoMatch.
    const Case cases[] = {
        {"null never matches", QVariant(QMetaType::fromType<QString>()), QString(), TPasswordCheck::NoMatch},
        {"invalid never matches", QVariant(), QString(), TPasswordCheck::NoMatch},
        {"empty stored, empty typed", QVariant(QString(QLatin1String(""))), QString(), TPasswordCheck::LegacyMatch},
        {"legacy with trailing blanks typed", QVariant(QStringLiteral("abc123")), QStringLiteral("abc123   "),
         TPasswordCheck::LegacyMatch},
        {"legacy stored with trailing blanks", QVariant(QStringLiteral("abc123  ")), QStringLiteral("abc123"),
         TPasswordCheck::LegacyMatch},
        {"legacy other case", QVariant(QStringLiteral("abc123")), QStringLiteral("ABC123"), TPasswordCheck::NoMatch},
        {"legacy leading blank", QVariant(QStringLiteral("abc123")), QStringLiteral(" abc123"),
         TPasswordCheck::NoMatch},
        {"malformed salt compared as text", QVariant(badSalt), badSalt, TPasswordCheck::LegacyMatch},
        {"malformed salt, real password", QVariant(badSalt), QStringLiteral("abc"), TPasswordCheck::NoMatch},
        {"missing separator compared as text", QVariant(noSeparator), noSeparator, TPasswordCheck::LegacyMatch},
        {"padded compared as text", QVariant(padded), padded, TPasswordCheck::LegacyMatch},
        {"48 characters compared as text", QVariant(shortened), QStringLiteral("abc"), TPasswordCheck::NoMatch},
        {"hash form typed as password", QVariant(good), good, TPasswordCheck::NoMatch},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(c.typed, c.stored), c.expected) << c.what;
}

// Adds no members. The tests work on the operator row USERSN = 1, which they expect in the fresh
// database without inserting it.
class KitAdministrator : public FreshDatabaseTest
{
};

// The database kit hashes the administrator's password with its own tool;
// the program must accept what it made.
TEST_F(KitAdministrator, KitMadeHashVerifiesWithTheProgram)
{
    const QVariant stored = scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    // A missing or null value reads as an empty text and stops the test here.
    ASSERT_EQ(stored.toString().size(), 49);
    EXPECT_TRUE(stored.toString().startsWith(QStringLiteral("$pb$")));
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QString::fromUtf8(kTestAdminPassword), stored),
              TPasswordCheck::Match);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("pardexa"), stored), TPasswordCheck::NoMatch);
}

// The login's path: a legacy value matches once, is rewritten through the
// change operation, and afterwards is the hash form and still matches.
TEST_F(KitAdministrator, LegacyValueIsRewrittenAsHash)
{
    // Written with plain SQL so that the value stays unhashed. Its trailing blank is ignored when
    // "old pw" is compared with it.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET USERPASSWORD = 'old pw ' WHERE USERSN = 1"));
    const QVariant legacy = scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    ASSERT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("old pw"), legacy), TPasswordCheck::LegacyMatch);

    // Only the password is set. The operator's name, left unset, must survive the change, which
    // the last check confirms.
    TOperatorValues onlyPassword;
    onlyPassword.mima = QStringLiteral("old pw");
    ASSERT_TRUE(dm().CaoZuoYuan_XiuGai(nullptr, 1, onlyPassword));

    // Read again, because the variant fetched earlier still holds the legacy text.
    const QVariant rewritten = scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    EXPECT_EQ(rewritten.toString().size(), 49);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("old pw"), rewritten), TPasswordCheck::Match);
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERNAME FROM G_AE01_A1 WHERE USERSN = 1")).toString(),
              QStringLiteral("系统管理员"));
}

TEST_F(KitAdministrator, NullPasswordCannotLogIn)
{
    // NULL must not be taken for an empty legacy password, which empty input would match. Both a
    // null and an empty typed text are tried.
    exec(QStringLiteral("UPDATE G_AE01_A1 SET USERPASSWORD = NULL WHERE USERSN = 1"));
    const QVariant stored = scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QString(), stored), TPasswordCheck::NoMatch);
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral(""), stored), TPasswordCheck::NoMatch);
}
