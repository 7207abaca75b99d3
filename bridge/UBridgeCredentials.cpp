#include "UBridgeCredentials.h"

#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"

#include <openssl/crypto.h>

namespace {

// The operators' stored form drops trailing blanks, because the login
// ignores blanks typed after a password. The bridge compares exactly, so the
// text it hashes ends in a separator that no password ends in.
const QChar kExactEnd(0x1F);

QString exactForm(const QString &password)
{
    return password + kExactEnd;
}

bool sameText(const QString &a, const QString &b)
{
    // Equal lengths are compared in constant time; a length differing is not
    // a secret worth hiding (the user name is not secret, the password is
    // compared as a hash).
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

const QString &defaultHash()
{
    // A fixed salt: the delivered password is public anyway, and its hash is
    // made once per run.
    static const QString hash =
        TMyDataModule::PasswordHashWithSalt(exactForm(kLianJieQiao_MiMa_Default), QByteArray("pardexa-brdg", 12));
    return hash;
}

} // namespace

TBridgeCredentials TBridgeCredentials::Defaults()
{
    return {kLianJieQiao_YongHuMing_Default, defaultHash()};
}

QString TBridgeCredentials::HashPassword(const QString &password)
{
    return TMyDataModule::CaoZuoYuan_ShengChengMiMa(exactForm(password));
}

bool TBridgeCredentials::Accepts(const QString &user, const QString &password) const
{
    // The password is checked whatever the user name, so that a wrong name
    // takes as long as a wrong password.
    const bool passwordOk =
        TMyDataModule::CaoZuoYuan_YanZhengMiMa(exactForm(password), PasswordHash) == TPasswordCheck::Match;
    const bool userOk = sameText(user, UserName);
    return passwordOk && userOk && !UserName.isEmpty();
}

bool TBridgeCredentials::AreDefaults() const
{
    return UserName == kLianJieQiao_YongHuMing_Default
        && TMyDataModule::CaoZuoYuan_YanZhengMiMa(exactForm(kLianJieQiao_MiMa_Default), PasswordHash)
        == TPasswordCheck::Match;
}

TBridgeCredentials ReadBridgeCredentials(TIniCfgDataModule *settings)
{
    TBridgeCredentials c = TBridgeCredentials::Defaults();
    if (!settings)
        return c;
    const QVariant user = settings->ReadParamEntryString(_TSQLite_IniRec::LianJieQiao_YongHuMing);
    const QVariant hash = settings->ReadParamEntryString(_TSQLite_IniRec::LianJieQiao_MiMa);
    if (user.isValid() && !user.toString().isEmpty())
        c.UserName = user.toString();
    if (hash.isValid() && !hash.toString().isEmpty())
        c.PasswordHash = hash.toString();
    return c;
}

bool WriteBridgeCredentials(TIniCfgDataModule *settings, const QString &user, const QString &password)
{
    if (!settings || user.isEmpty() || password.isEmpty())
        return false;
    settings->WriteParamEntryString(_TSQLite_IniRec::LianJieQiao_YongHuMing, user);
    settings->WriteParamEntryString(_TSQLite_IniRec::LianJieQiao_MiMa, TBridgeCredentials::HashPassword(password));
    return true;
}
