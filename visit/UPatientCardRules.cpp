/*
 * Turns typed card text into archive values and carries out a membership change with at most one
 * data module call. Nothing is kept between calls, and the current time, day or year comes in as
 * an argument. Birth dates are classified first and only then kept, replaced or refused.
 */
#include "UPatientCardRules.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UjzqFunPack.h"

namespace {

double inRange(const QString &text, double low, double high)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Both bounds are inclusive. A decimal comma does not parse, and "nan" parses but fails the
    // comparisons, so both give -1.
    return ok && v >= low && v <= high ? v : -1;
}

} // namespace

double CardWeight(const QString &text)
{
    return inRange(text, 1, 200);
}

double CardHeight(const QString &text)
{
    return inRange(text, 20, 250);
}

TBirthDateText ClassifyBirthDateText(const QString &text, QDate *date)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("18991230"))
        return TBirthDateText::Unknown;
    QDateTime parsed;
    // Only the date part is used afterwards, so the midnight passed here has no effect on the
    // result.
    if (!TjzqFunPack::CombineDateStrAndTTimeToTDateTime(t, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), parsed))
        return TBirthDateText::Invalid;
    if (date)
        *date = parsed.date();
    return TBirthDateText::Valid;
}

std::optional<QDateTime> CardBirthDate(const QString &text, bool newArchive, const QDateTime &now, bool *refused)
{
    if (refused)
        *refused = false;
    QDate date;
    switch (ClassifyBirthDateText(text, &date)) {
    case TBirthDateText::Valid:
        return QDateTime(date, now.time());
    case TBirthDateText::Unknown:
        // A typo or an unknown date must never overwrite a stored birth date.
        if (newArchive)
            return now;
        // No value with refused still false means "leave the field alone"; the same empty result
        // with refused true means an invalid text.
        return std::nullopt;
    case TBirthDateText::Invalid:
        break;
    }
    if (refused)
        *refused = true;
    return std::nullopt;
}

QString BirthDateTextOfID(const QString &id)
{
    const QString t = id.trimmed().toUpper();
    if (TjzqFunPack::IDVerifyOK(t) != QStringLiteral("OK"))
        return QString();
    if (t.size() == 18)
        return t.mid(6, 8);
    // For the short form, "900307" at offset 6 becomes "19900307".
    return QStringLiteral("19") + t.mid(6, 6);
}

QVector<TZodiacYear> ZodiacYears(int animal, int currentYear)
{
    QVector<TZodiacYear> years;
    for (int i = 0; i < 10; ++i) {
        // Animal 1 starts at 1911 + 1 = 1912; animal 12 ends at 1911 + 12 + 108 = 2031.
        const int year = 1911 + animal + 12 * i;
        QString text = QString::number(year) + _ucsvT_Year;
        if (year <= currentYear)
            text += QStringLiteral("--") + QString::number(currentYear - year) + _ucsvFunction_BirthdayToAge_Year;
        years.append({year, text});
    }
    return years;
}

QDate ZodiacBirthDate(int year, const QDate &today)
{
    // The day is capped even when the chosen year is a leap year, so the date exists in either
    // case.
    const int day = today.month() == 2 && today.day() == 29 ? 28 : today.day();
    return QDate(year, today.month(), day);
}

TMemberTypeChange MemberTypeChangeOf(const QString &before, const QString &after)
{
    // Equality is tested first, so staying a non-member is None rather than Close.
    if (before == after)
        return TMemberTypeChange::None;
    if (after == _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan)
        return TMemberTypeChange::Close;
    if (before == _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan)
        return TMemberTypeChange::Open;
    return TMemberTypeChange::Change;
}

bool ApplyMemberTypeChange(TMyDataModule &dm, TmyUserSecurityData *usd, int aac001, const QString &before,
                           const QString &after)
{
    switch (MemberTypeChangeOf(before, after)) {
    case TMemberTypeChange::None:
        return true;
    case TMemberTypeChange::Close:
        return dm.HuiYuan_GuanBi(usd, aac001);
    case TMemberTypeChange::Open:
        return dm.HuiYuan_XinDengJiHuoDaKai(usd, aac001, after, QString());
    case TMemberTypeChange::Change:
        return dm.HuiYuan_XiuGaiXinXi(usd, aac001, after, std::nullopt);
    }
    return false;
}
