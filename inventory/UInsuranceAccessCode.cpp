/*
 * Seals a short text into a printable form and opens it again; the same text and key give the same
 * result each time. Protect makes a tag over the plain bytes and uses it as the counter block for
 * the encryption; Reveal goes the other way, decrypting first and then recomputing the tag to
 * compare. Both derive their two keys afresh from the clinic key, so nothing is kept between
 * calls.
 */
#include "UInsuranceAccessCode.h"

#include <QMessageAuthenticationCode>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace InsuranceAccessCode {
namespace {

constexpr int kSiv = 16;
const QByteArray kSalt = QByteArrayLiteral("pardexa insurance interface authorization code");

QByteArray hmac(const QByteArray &key, const QByteArray &message)
{
    // Qt takes the message before the key, the reverse of this helper's order.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// HKDF-SHA256 (RFC 5869) for one 32-byte output block.
QByteArray derive(const QByteArray &clinicKey, const char *purpose)
{
    // The salt is the HMAC key and the clinic key the message, as HKDF's extract step has it. The
    // salt and the purpose labels are part of the stored format: with any of them altered, values
    // already stored no longer open.
    const QByteArray prk = hmac(kSalt, clinicKey);
    // The byte 1 is HKDF's block counter. One block is 32 bytes, just the size of an AES-256 key,
    // so no loop is needed.
    return hmac(prk, QByteArray(purpose) + '\x01');
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-256-CTR runs the same way in both directions.
std::optional<QByteArray> ctr(const QByteArray &key, const QByteArray &counter, const QByteArray &in)
{
    QByteArray out(in.size() + 16, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    // The chain stops at the first failure, so a null context never reaches OpenSSL.
    bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(counter.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    if (!ok)
        return std::nullopt;
    out.truncate(total + len);
    return out;
}

constexpr QByteArray::Base64Options kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

bool IsProtected(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

std::optional<QString> Protect(const QString &code, const QByteArray &clinicKey)
{
    if (code.isEmpty())
        return QString();
    const QByteArray plain = code.toUtf8();
    // Cut to 16 bytes because the tag also serves as the AES counter block, which has that size.
    const QByteArray siv = hmac(derive(clinicKey, "authentication"), plain).left(kSiv);
    const std::optional<QByteArray> cipher = ctr(derive(clinicKey, "encryption"), siv, plain);
    if (!cipher)
        return std::nullopt;
    const QString stored = QLatin1String(kPrefix) + QString::fromLatin1((siv + *cipher).toBase64(kBase64));
    // The limit depends on UTF-8 bytes, not characters: 55 bytes give 71 with the tag, 95 in
    // Base64 and 100 with the prefix, which fits; 56 bytes give 101 and are refused.
    if (stored.size() > kStoredMax)
        return std::nullopt;
    return stored;
}

std::optional<QString> Reveal(const QString &stored, const QByteArray &clinicKey)
{
    if (!IsProtected(stored))
        return stored;
    // Without the abort option Qt skips invalid characters, and a damaged value would be decoded
    // as if it were whole.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(kPrefix))).toLatin1(),
                                                        kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kSiv)
        return std::nullopt;
    const QByteArray siv = decoded.decoded.left(kSiv);
    const std::optional<QByteArray> plain = ctr(derive(clinicKey, "encryption"), siv, decoded.decoded.mid(kSiv));
    if (!plain)
        return std::nullopt;
    // Decrypting under a wrong key does not fail, it yields other bytes; only this comparison
    // finds that out, so the plain text must not be used before it.
    const QByteArray check = hmac(derive(clinicKey, "authentication"), *plain).left(kSiv);
    if (CRYPTO_memcmp(check.constData(), siv.constData(), kSiv) != 0)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

} // namespace InsuranceAccessCode
