#pragma once
// Fills a message pattern the way the vocabulary writes them:
// %s text, %d integer, %u unsigned, %x hexadecimal, %f fixed-point with an
// optional width and precision (%8.2f), a leading '-' to pad on the right,
// and %% for a percent sign. Missing arguments leave the placeholder empty.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <initializer_list>

QString FormatText(const QString &pattern, std::initializer_list<QVariant> args);
QString FormatText(const QString &pattern, const QVariantList &args);

// The program's trims: every character below code 33 (blanks, tabs, line
// breaks, control characters) counts as blank, and nothing else does, so a
// full-width space inside Chinese text is kept.
QString TrimBlanks(const QString &s);
QString TrimRightBlanks(const QString &s);

// Whether the value matches the LIKE pattern: "%" stands for any run of
// characters and "_" for any one character; a quote is only a quote.
// Ignoring letter case, the pattern must be given case-folded.
bool LikeMatches(QStringView value, QStringView pattern, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
