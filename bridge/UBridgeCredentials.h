#pragma once
// The user name and password an app must present to the bridge: two
// workstation settings, by default the ones the apps are delivered with.
// The password is kept only as a PBKDF2 hash (the operators' stored form)
// and compared exactly: letter case, every code unit and trailing blanks
// count.

#include <QString>

class TIniCfgDataModule;

inline const QString kLianJieQiao_YongHuMing_Default = QStringLiteral("bseASHI");
inline const QString kLianJieQiao_MiMa_Default = QStringLiteral("7391562");

struct TBridgeCredentials {
    QString UserName;
    QString PasswordHash;

    // The delivered user name and password.
    static TBridgeCredentials Defaults();
    // The hash of a password in the form the bridge compares.
    static QString HashPassword(const QString &password);

    // Whether an app's user name and password are these; the time taken does
    // not depend on how much of either matches.
    bool Accepts(const QString &user, const QString &password) const;
    // Whether the delivered user name and password are still in force.
    bool AreDefaults() const;
};

// The settings of this workstation (the delivered ones where none is set).
TBridgeCredentials ReadBridgeCredentials(TIniCfgDataModule *settings);
// Stores a new user name and password; an empty one of either is refused
// (false, nothing stored).
bool WriteBridgeCredentials(TIniCfgDataModule *settings, const QString &user, const QString &password);
