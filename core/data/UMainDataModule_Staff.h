#pragma once
// Record types of departments, operators and their passwords.

#include <QIODevice>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

// The values of an operator that the staff window adds or changes; an absent
// value is not given. The photo is given as a stream: nullptr is absent, an
// empty stream clears the photo.
struct TOperatorValues {
    std::optional<QString> xm;            // USERNAME
    std::optional<QString> xb;            // USERSEX
    std::optional<QString> mima;          // password as typed
    std::optional<int> bumenbianhao;      // DEPTSN
    std::optional<QString> dianhua;       // TELNO
    std::optional<QString> shenfenzheng;  // IDNO
    std::optional<bool> shifoujinyong;    // ISLOCKED
    std::optional<bool> hushijiaose;      // ISNURSEROLE
    std::optional<bool> yishengjiaose;    // ISDOCTORROLE
    std::optional<bool> caozuoyuanjiaose; // ISOPERATORROLE
    QIODevice *tupian = nullptr;          // USERPICTURE (not owned)
    std::optional<QString> zhiwu;         // ZHIWU
    std::optional<QString> zhicheng;      // ZHICHENG
    std::optional<QString> zhenduanshi;   // ZHENDUANSHI
    std::optional<int> guahaofeisn;       // GUAHAOFEISN
    std::optional<QString> guahaodanqianzhui; // GUAHAODANQIANZHUI
};

// A text without its trailing blanks (leading ones stay).
QString WithoutTrailingBlanks(const QString &text);

// What a typed password is worth against a stored value. A legacy match is a
// match against a plain stored value, which the caller then stores hashed.
enum class TPasswordCheck { NoMatch, Match, LegacyMatch };
