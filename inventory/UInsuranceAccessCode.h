#pragma once
// The stored form of the insurance interface's authorization code
// (G_AC01_A2.YBJK_SHOUQUANMA). Every workstation's insurance interface must
// turn it back into the code, so it is protected under a key of the clinic,
// derived from the clinic's rule row that every workstation reads, not under
// a key of one workstation; the database's access control guards both, as it
// guards the clinic data beside them. The protection keeps the code out of
// sight wherever the column alone is seen (a listing, an export, a copy of
// the table) and shows any change made to it.
//
// Stored form: "ybk1:" + Base64url without padding of (SIV[16] | ciphertext):
// SIV = the first 16 bytes of HMAC-SHA256 of the code under the
// authentication key, ciphertext = AES-256-CTR of the code's UTF-8 under the
// encryption key with the SIV as counter block. Both keys come from the
// clinic key by HKDF-SHA256. A code of 50 ASCII characters takes 93 of the
// column's 100 characters.

#include <QByteArray>
#include <QString>
#include <optional>

namespace InsuranceAccessCode {

inline constexpr const char *kPrefix = "ybk1:";
// The most characters the stored form may take.
inline constexpr int kStoredMax = 100;

// The stored form of a code under the clinic key; an empty code stays
// empty. Nothing when the stored form would not fit the column.
std::optional<QString> Protect(const QString &code, const QByteArray &clinicKey);
// The code of a stored value: a protected one opened under the clinic key,
// one stored before it was protected as it is. Nothing for a protected
// value that does not open (another clinic's key, or changed).
std::optional<QString> Reveal(const QString &stored, const QByteArray &clinicKey);
bool IsProtected(const QString &stored);

} // namespace InsuranceAccessCode
