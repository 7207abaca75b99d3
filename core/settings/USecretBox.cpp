/*
 * Encrypts short texts with AES-256-GCM under a key bound to this machine. Protect draws a fresh
 * salt and nonce, derives the key from the salt and the machine id, and packs all but the key into
 * one Base64 text behind a prefix. Unprotect cuts that text up again, derives the same key and
 * returns the text only if the tag matches. Both sides depend on the same sizes, order of parts
 * and key recipe, so changing one of these makes stored values unreadable.
 */
#include "USecretBox.h"

#include "UPardexaError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace SecretBox {
namespace {

// A static inside the function is built at first use, and the returned reference serves both the
// setter and machineId.
QByteArray &machineIdOverride()
{
    static QByteArray id;
    return id;
}

// The first non-empty source wins: the override, the two id files, then the host name. If the
// winning source changes, values protected earlier no longer decrypt.
QByteArray machineId()
{
    if (!machineIdOverride().isEmpty())
        return machineIdOverride();
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray id = f.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return QHostInfo::localHostName().toUtf8();
}

QByteArray deriveKey(const QByteArray &salt)
{
    // 32 bytes is the key length AES-256 needs.
    QByteArray key(32, '\0');
    // The literal's explicit zero byte is part of the array and separates the fixed label from the
    // machine id.
    const QByteArray secret = QByteArrayLiteral("pardexa workstation setting key\0") + machineId();
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          1000, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw EPardexaError(QStringLiteral("无法生成工作站密钥"));
    return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Byte lengths of the three leading parts of the blob. Protect writes and Unprotect cuts by them.
constexpr int kSalt = 16, kNonce = 12, kTag = 16;

} // namespace

// Looks at the prefix alone; whether the rest can be decrypted is found out only in Unprotect.
bool IsProtected(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

QString Protect(const QString &plain)
{
    // New random salt and nonce at each call mean that equal texts give different stored forms, so
    // stored values cannot be compared for equality.
    QByteArray salt(kSalt, '\0'), nonce(kNonce, '\0'), tag(kTag, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSalt) != 1
        || RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonce) != 1)
        throw EPardexaError(QStringLiteral("无法生成随机数"));
    const QByteArray key = deriveKey(salt);
    const QByteArray in = plain.toUtf8();
    QByteArray out(in.size() + 16, '\0');

    // The smart pointer frees the context on the throwing path too.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    // The order matters: cipher first, then nonce length, then key and nonce, since the nonce is
    // read with the length set before. The && chain stops at the first failure.
    bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    total += len;
    // GCM has its tag ready only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) == 1;
    if (!ok)
        throw EPardexaError(QStringLiteral("无法保护密码设置"));
    out.truncate(total);
    // The text "pw" gives 16 + 12 + 16 + 2 = 46 bytes, which is 64 Base64 characters after the
    // prefix.
    return QLatin1String(kPrefix) + QString::fromLatin1((salt + nonce + tag + out).toBase64());
}

std::optional<QString> Unprotect(const QString &stored)
{
    if (!IsProtected(stored))
        return std::nullopt;
    const QByteArray blob = QByteArray::fromBase64(stored.mid(int(strlen(kPrefix))).toLatin1());
    // Shorter data would leave the parts below incomplete. Exactly 44 bytes passes and stands for
    // an empty text.
    if (blob.size() < kSalt + kNonce + kTag)
        return std::nullopt;
    const QByteArray salt = blob.left(kSalt);
    const QByteArray nonce = blob.mid(kSalt, kNonce);
    QByteArray tag = blob.mid(kSalt + kNonce, kTag);
    const QByteArray cipher = blob.mid(kSalt + kNonce + kTag);
    const QByteArray key = deriveKey(salt);
    QByteArray out(cipher.size() + 16, '\0');

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1;
    total = len;
    // The final step compares the tag set here with the computed one. Until it succeeds, the bytes
    // in out are unverified and must not be used; a wrong key or changed data ends in nullopt.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    if (!ok)
        return std::nullopt;
    total += len;
    out.truncate(total);
    return QString::fromUtf8(out);
}

void SetMachineIdForTests(const QByteArray &id)
{
    // An empty id switches the override off again.
    machineIdOverride() = id;
}

} // namespace SecretBox
