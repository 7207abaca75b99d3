// Departments, operators and the stored form of operator passwords.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UPersonPicture.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// The stored hash form: "$pb$" + 16 Base64 characters of a 12-byte salt + "$"
// + 28 Base64 characters of a 21-byte key, 49 characters in all.
constexpr int kSaltBytes = 12;
// 21 bytes are 168 bits, which is exactly 28 Base64 characters of 6 bits, so the stored key never
// ends in '='. Changing this size means changing kKeyChars with it.
constexpr int kKeyBytes = 21;
// The count is not written into the stored text. Changing it makes every hash stored so far fail
// to match, because the check derives the key again with this value.
constexpr int kIterations = 100000;
constexpr int kSaltChars = 16;
constexpr int kKeyChars = 28;
const QString kHashMarker = QStringLiteral("$pb$");
// 4 + 16 + 1 + 28 = 49. splitHashForm relies on this exact length before it indexes into the text.
constexpr int kHashLength = 4 + kSaltChars + 1 + kKeyChars;

// Derives the key with PBKDF2-HMAC-SHA256 over the UTF-8 bytes of the password. It does not trim:
// both callers pass a password already without trailing blanks, and they must keep doing so alike,
// or a hash made by one would not be matched by the other.
QByteArray derivedKey(const QString &password, const QByteArray &salt)
{
    const QByteArray utf8 = password.toUtf8();
    // Left uninitialized because a successful derivation overwrites all 21 bytes; on failure the
    // exception below keeps the buffer from being used.
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                          salt.size(), kIterations, EVP_sha256(), key.size(),
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        throw EPardexaError(QStringLiteral("PBKDF2 failed"));
    return key;
}

// Accepts the standard Base64 alphabet without '='. The check is needed because
// QByteArray::fromBase64 by default skips characters it does not know instead of reporting them.
bool isBase64Text(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
            || u == '/';
        if (!ok)
            return false;
    }
    return true;
}

// Salt and key of a stored value in the hash form; false for anything else
// (which is then a legacy value).
bool splitHashForm(const QString &stored, QByteArray &salt, QByteArray &key)
{
    // The length test must stand first: it guarantees that position 20, the second '$', and both
    // slices below lie inside the text.
    if (stored.size() != kHashLength || !stored.startsWith(kHashMarker) || stored.at(4 + kSaltChars) != QLatin1Char('$'))
        return false;
    const QStringView saltText = QStringView(stored).mid(4, kSaltChars);
    // The key starts at 4 + 16 + 1 = 21 and its 28 characters run to the end, position 48.
    const QStringView keyText = QStringView(stored).mid(4 + kSaltChars + 1, kKeyChars);
    // 16 and 28 characters carry exactly 12 and 21 bytes: no padding, no
    // spare bits, so the alphabet check is the whole validity check.
    if (!isBase64Text(saltText) || !isBase64Text(keyText))
        return false;
    salt = QByteArray::fromBase64(saltText.toLatin1());
    key = QByteArray::fromBase64(keyText.toLatin1());
    return salt.size() == kSaltBytes && key.size() == kKeyBytes;
}

QVariant photoBytes(QIODevice *stream)
{
    return Bind::Blob(StreamContent(stream)); // no stream or an empty one stores NULL
}

template <class T>
QVariant valueOrNull(const std::optional<T> &value)
{
    // An absent value becomes a null variant that still carries the type T, so the bind keeps its
    // column type.
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}

// Only an absent text becomes NULL here; a given one, even an empty one, goes through Bind::Text.
// The registration prefix uses prefixOrNull instead, which hands a given text to Bind::TextOrNull,
// as the department insert does.
QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? Bind::Text(*value) : Bind::NullText();
}

QVariant prefixOrNull(const std::optional<QString> &value)
{
    return value ? Bind::TextOrNull(*value) : Bind::NullText();
}

} // namespace

// Walks back from the end, so inner and leading blanks survive: " a b \t" becomes " a b". isSpace
// also covers tabs and line breaks, and a text of blanks alone becomes empty.
QString WithoutTrailingBlanks(const QString &text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// ---------------------------------------------------------------------------
// Passwords (the login ignores blanks typed after a password, so both forms
// drop them)

QString TMyDataModule::PasswordHashWithSalt(const QString &mima, const QByteArray &salt)
{
    // Any other length would give a text that is not 49 characters long with the '$' at position
    // 20. splitHashForm would then take the hash for a plain stored value.
    if (salt.size() != kSaltBytes)
        throw EPardexaError(QStringLiteral("a password salt has 12 bytes"));
    const QByteArray key = derivedKey(WithoutTrailingBlanks(mima), salt);
    return kHashMarker + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

// Each call draws a new salt, so the same password gives a different text every time. Stored
// values can't be compared with a freshly made hash; use CaoZuoYuan_YanZhengMiMa, which takes the
// salt from the stored text.
QString TMyDataModule::CaoZuoYuan_ShengChengMiMa(const QString &mima)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // system() draws from the operating system's random source rather than from a seeded sequence.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return PasswordHashWithSalt(mima, salt);
}

// The shape of the stored value decides the path: a text in the hash form is compared only by its
// derived key, and everything else as plain text. LegacyMatch is kept apart from Match so that the
// caller knows the value still has to be replaced by a hash.
TPasswordCheck TMyDataModule::CaoZuoYuan_YanZhengMiMa(const QString &mima, const QVariant &stored)
{
    const QString password = WithoutTrailingBlanks(mima);
    // An operator without a stored password cannot be matched, not even by an empty entry. Without
    // this test toString() would turn the NULL into an empty text.
    if (!stored.isValid() || stored.isNull())
        return TPasswordCheck::NoMatch;
    const QString storedText = stored.toString();
    QByteArray salt, key;
    if (splitHashForm(storedText, salt, key)) {
        try {
            const QByteArray typed = derivedKey(password, salt);
            // CRYPTO_memcmp takes a time that does not depend on where the bytes differ, and
            // returns 0 when they are equal. It reads 21 bytes from each side, which splitHashForm
            // and derivedKey both guarantee.
            return CRYPTO_memcmp(typed.constData(), key.constData(), size_t(kKeyBytes)) == 0 ? TPasswordCheck::Match
                                                                                            : TPasswordCheck::NoMatch;
        } catch (const std::exception &) {
            return TPasswordCheck::NoMatch; // the comparison never fails: a key that cannot be derived matches nothing
        }
    }
    // The stored side is trimmed as well, since the typed one already is: a stored "abc " would
    // otherwise never match.
    return WithoutTrailingBlanks(storedText) == password ? TPasswordCheck::LegacyMatch : TPasswordCheck::NoMatch;
}

// ---------------------------------------------------------------------------
// Departments

qint64 TMyDataModule::KeShiBuMen_ZengJia(TmyUserSecurityData *, const QString &mc, const QString &fenlei,
                                         bool shifoujinyong, const QString &guahaodanqianzhui)
{
    // The new DEPTSN comes from the named sequence and reaches the insert as the lambda's second
    // argument. The row's GUID and modification time are made by the database, not bound here.
    return Kit().RunKeyOperation(QStringLiteral("SEQ_G_AE02_A1_DEPTSN"), [&](WriteTransaction &tx, qint64 deptsn) {
        tx.Execute(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, R_GUID, R_LASTMODIFYTIME, "
                                  "ISLOCKED, GUAHAODANQIANZHUI) VALUES (:DEPTSN, :DEPTNAME, :DEPTKIND, "
                                  "FUN_GENUUID_D(), LOCALTIMESTAMP, :ISLOCKED, :GUAHAODANQIANZHUI)"),
                   {{QStringLiteral("DEPTSN"), deptsn},
                    {QStringLiteral("DEPTNAME"), QVariant(mc)},
                    {QStringLiteral("DEPTKIND"), QVariant(fenlei)},
                    {QStringLiteral("ISLOCKED"), shifoujinyong},
                    {QStringLiteral("GUAHAODANQIANZHUI"), Bind::TextOrNull(guahaodanqianzhui)}});
    });
}

bool TMyDataModule::KeShiBuMen_XiuGai(TmyUserSecurityData *, int deptsn, const std::optional<QString> &mc,
                                      const std::optional<QString> &fenlei, const std::optional<bool> &shifoujinyong,
                                      const std::optional<QString> &guahaodanqianzhui)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Optionals are handed to the builder as they are, so a value that was not given stays
        // distinct from one given as empty.
        TUpdateBuilder update(QStringLiteral("G_AE02_A1"));
        update.Text(QStringLiteral("DEPTNAME"), mc)
            .Text(QStringLiteral("DEPTKIND"), fenlei)
            .Value(QStringLiteral("ISLOCKED"), shifoujinyong)
            .Text(QStringLiteral("GUAHAODANQIANZHUI"), guahaodanqianzhui, true);
        // A department that no longer exists changes nothing: reported as a
        // failure, not as a change that was made.
        tx.Execute(update.Sql(QStringLiteral("DEPTSN = :DEPTSN")),
                   update.Binds({{QStringLiteral("DEPTSN"), deptsn}}), TRowGuard::AtLeastOne);
    });
}

// ---------------------------------------------------------------------------
// Operators

qint64 TMyDataModule::CaoZuoYuan_ZengJia(TmyUserSecurityData *, const TOperatorValues &v)
{
    // The Firebird driver cannot send NULL into a NOT NULL column (it sends 0
    // or an empty text instead), so the required values are checked here: no
    // operator without a name or a department. An absent flag means off.
    if (!v.xm || !v.bumenbianhao)
        return -1;
    // The name and department test has already returned -1 by now, so a refused operator uses up
    // no number of this sequence.
    return Kit().RunKeyOperation(QStringLiteral("SEQ_G_AE01_A1_USERSN"), [&](WriteTransaction &tx, qint64 usersn) {
        // The bind list, including the password hash, is built before Execute is entered. If the
        // key derivation throws, this insert is not sent.
        tx.Execute(
            QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, USERPASSWORD, DEPTSN, USERPICTURE, USERSEX, "
                           "R_GUID, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, ISOPERATORROLE, R_LASTMODIFYTIME, TELNO, "
                           "IDNO, ZHIWU, ZHICHENG, ZHENDUANSHI, GUAHAOFEISN, GUAHAODANQIANZHUI) VALUES (:USERSN, "
                           ":USERNAME, :USERPASSWORD, :DEPTSN, :USERPICTURE, :USERSEX, FUN_GENUUID_D(), "
                           ":ISNURSEROLE, :ISDOCTORROLE, :ISLOCKED, :ISOPERATORROLE, LOCALTIMESTAMP, :TELNO, :IDNO, "
                           ":ZHIWU, :ZHICHENG, :ZHENDUANSHI, :GUAHAOFEISN, :GUAHAODANQIANZHUI)"),
            {{QStringLiteral("USERSN"), usersn},
             {QStringLiteral("USERNAME"), textOrNull(v.xm)},
             {QStringLiteral("USERPASSWORD"), v.mima ? QVariant(CaoZuoYuan_ShengChengMiMa(*v.mima)) : Bind::NullText()},
             {QStringLiteral("DEPTSN"), valueOrNull(v.bumenbianhao)},
             {QStringLiteral("USERPICTURE"), photoBytes(v.tupian)},
             {QStringLiteral("USERSEX"), textOrNull(v.xb)},
             {QStringLiteral("ISNURSEROLE"), v.hushijiaose.value_or(false)},
             {QStringLiteral("ISDOCTORROLE"), v.yishengjiaose.value_or(false)},
             {QStringLiteral("ISLOCKED"), v.shifoujinyong.value_or(false)},
             {QStringLiteral("ISOPERATORROLE"), v.caozuoyuanjiaose.value_or(false)},
             {QStringLiteral("TELNO"), textOrNull(v.dianhua)},
             {QStringLiteral("IDNO"), textOrNull(v.shenfenzheng)},
             {QStringLiteral("ZHIWU"), textOrNull(v.zhiwu)},
             {QStringLiteral("ZHICHENG"), textOrNull(v.zhicheng)},
             {QStringLiteral("ZHENDUANSHI"), textOrNull(v.zhenduanshi)},
             {QStringLiteral("GUAHAOFEISN"), valueOrNull(v.guahaofeisn)},
             {QStringLiteral("GUAHAODANQIANZHUI"), prefixOrNull(v.guahaodanqianzhui)}},
            TRowGuard::AtLeastOne);
    });
}

// Changes the operator through the same optional values as the insert, but without requiring a
// name or a department. A row count of zero, as for an unknown USERSN, trips the AtLeastOne guard
// instead of passing as a change.
bool TMyDataModule::CaoZuoYuan_XiuGai(TmyUserSecurityData *, int usersn, const TOperatorValues &v)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_AE01_A1"));
        // Password and photo need a conversion first, so their absence is passed on explicitly as
        // nullopt. A given password is hashed anew with its own salt. A photo stream that exists
        // but is empty is still a given value: photoBytes turns it into NULL and the photo is
        // cleared, whereas nullptr leaves the column out of the given values.
        update.Text(QStringLiteral("USERNAME"), v.xm)
            .Text(QStringLiteral("USERSEX"), v.xb)
            .Value(QStringLiteral("USERPASSWORD"),
                   v.mima ? std::optional<QVariant>(CaoZuoYuan_ShengChengMiMa(*v.mima)) : std::nullopt)
            .Value(QStringLiteral("DEPTSN"), v.bumenbianhao)
            .Text(QStringLiteral("TELNO"), v.dianhua)
            .Text(QStringLiteral("IDNO"), v.shenfenzheng)
            .Value(QStringLiteral("ISLOCKED"), v.shifoujinyong)
            .Value(QStringLiteral("ISNURSEROLE"), v.hushijiaose)
            .Value(QStringLiteral("ISDOCTORROLE"), v.yishengjiaose)
            .Value(QStringLiteral("ISOPERATORROLE"), v.caozuoyuanjiaose)
            .Value(QStringLiteral("USERPICTURE"),
                   v.tupian ? std::optional<QVariant>(photoBytes(v.tupian)) : std::nullopt)
            .Text(QStringLiteral("ZHIWU"), v.zhiwu)
            .Text(QStringLiteral("ZHICHENG"), v.zhicheng)
            .Text(QStringLiteral("ZHENDUANSHI"), v.zhenduanshi)
            .Value(QStringLiteral("GUAHAOFEISN"), v.guahaofeisn)
            .Text(QStringLiteral("GUAHAODANQIANZHUI"), v.guahaodanqianzhui, true);
        tx.Execute(update.Sql(QStringLiteral("USERSN = :USERSN")), update.Binds({{QStringLiteral("USERSN"), usersn}}),
                   TRowGuard::AtLeastOne);
    });
}

// Fills the personal fields of the session from one joined row and leaves the rights list alone;
// FillLoginSession adds that afterwards. It does not look at ISLOCKED or the operator role, so
// those are for the caller to have settled.
bool TMyDataModule::CaoZuoYuan_TiQuXinXi(int usersn, TmyUserSecurityData *usd)
{
    // The left join keeps an operator whose department row is missing; the department name is then
    // empty.
    QSqlQuery q = Kit().OpenQuery(
        QStringLiteral("SELECT U.USERSN, U.USERNAME, U.TELNO, U.IDNO, U.USERPICTURE, U.USERSEX, U.DEPTSN, U.ZHIWU, "
                       "U.ZHICHENG, U.ZHENDUANSHI, D.DEPTNAME FROM G_AE01_A1 U LEFT JOIN G_AE02_A1 D "
                       "ON D.DEPTSN = U.DEPTSN WHERE U.USERSN = :USERSN"),
        {{QStringLiteral("USERSN"), usersn}});
    // usd is not written before this point, so a false answer leaves the caller's session as it
    // was.
    if (!FetchNext(q)) {
        q.finish();
        return false;
    }
    // Reads the current row of q by reference, so it may be called only before q.finish().
    auto text = [&](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    usd->UserName = text("USERNAME");
    usd->UserSN = q.value(QStringLiteral("USERSN")).toInt();
    usd->UserTelNo = text("TELNO");
    usd->UserIDNo = text("IDNO");
    usd->UserSex = text("USERSEX");
    // A NULL department number becomes 0.
    usd->UserDeptSN = q.value(QStringLiteral("DEPTSN")).toInt();
    usd->UserDeptName = text("DEPTNAME");
    usd->ZhiWu = text("ZHIWU");
    usd->ZhiCheng = text("ZHICHENG");
    usd->ZhenDuanShi = text("ZHENDUANSHI");
    // Taken out before finish(), because the query's values cannot be read once it is inactive.
    const QVariant picture = q.value(QStringLiteral("USERPICTURE"));
    q.finish();

    usd->UserPicture = QImage();
    // The default picture depends on UserSex, which must be set before this. Any sex other than
    // the male constant, including an empty one, passes false.
    if (picture.isNull())
        usd->UserPicture = DefaultPersonPicture(usd->UserSex == _dbFieldValue_SEX_Male);
    else
        usd->UserPicture = QImage::fromData(picture.toByteArray()); // undecodable data leaves it empty
    return true;
}
