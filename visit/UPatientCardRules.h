#pragma once
// The patient card's rules that need no window: how typed weights, heights
// and birth dates become archive values, the birth-date aids (identity
// number, zodiac years), and the member-type change on saving.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class TMyDataModule;
class TmyUserSecurityData;

// Weight: 1 to 200 kg; height: 20 to 250 cm; anything else (empty,
// unparsable, out of range) is -1, not measured.
double CardWeight(const QString &text);
double CardHeight(const QString &text);

// The birth-date box's text as the card reads it.
enum class TBirthDateText {
    Valid,   // a real date "yyyyMMdd", year 1900 to 2100
    Unknown, // empty, or the zero date "18991230" an unknown date shows as
    Invalid  // anything else
};
TBirthDateText ClassifyBirthDateText(const QString &text, QDate *date = nullptr);

// The birth date the card stores. A valid text gives that date at the time
// of day of `now`. Nothing typed (or the unknown date) keeps the archive's
// date as it is (no value: the card leaves the field alone); only a new
// archive then takes `now`. An invalid text gives no value and `refused`.
std::optional<QDateTime> CardBirthDate(const QString &text, bool newArchive, const QDateTime &now, bool *refused);

// The birth-date text an identity number gives ("yyyyMMdd"), or nothing
// when the number does not pass the identity check. A 15-character number
// carries its date as "yyMMdd" of the 1900s.
QString BirthDateTextOfID(const QString &id);

// The ten years offered for the n-th animal (rat 1 … pig 12) from 1912 + n - 1
// on, every 12 years; each with its menu text ("1912年--113岁", or only
// "2031年" for a year after `currentYear`).
struct TZodiacYear {
    int year;
    QString text;
};
QVector<TZodiacYear> ZodiacYears(int animal, int currentYear);
// A zodiac year chosen: that year with today's month and day; 29 February
// becomes 28 February.
QDate ZodiacBirthDate(int year, const QDate &today);

// The member-type change on saving: before is the type the card was filled
// with, after the one chosen ("(非会员)" for none).
enum class TMemberTypeChange { None, Close, Open, Change };
TMemberTypeChange MemberTypeChangeOf(const QString &before, const QString &after);
// Carries the change out for the patient: False when the membership write
// failed (its reason is TMyDataModule::LastFailure()); True with no change.
bool ApplyMemberTypeChange(TMyDataModule &dm, TmyUserSecurityData *usd, int aac001, const QString &before,
                           const QString &after);
