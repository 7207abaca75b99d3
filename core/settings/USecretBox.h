#pragma once
// Keeps a secret (a database password) in the settings file in a form that is
// useless when the file is copied to another machine: AES-256-GCM under a key
// derived from this workstation's machine id and a random salt per value.
//
// Stored form: "pdx1:" + Base64(salt[16] | nonce[12] | tag[16] | ciphertext).

#include <QByteArray>
#include <QString>
#include <optional>

namespace SecretBox {

inline constexpr const char *kPrefix = "pdx1:";

QString Protect(const QString &plain);
// The plain text of a protected value; nothing when it was made on another
// machine or has been tampered with.
std::optional<QString> Unprotect(const QString &stored);
bool IsProtected(const QString &stored);

// The machine identity the key is derived from. Tests may replace it.
void SetMachineIdForTests(const QByteArray &id);

} // namespace SecretBox
