#pragma once
// Fills a message pattern the way the vocabulary writes them:
// %s text, %d integer, %u unsigned, %x hexadecimal, %f fixed-point with an
// optional width and precision (%8.2f), a leading '-' to pad on the right,
// and %% for a percent sign. Missing arguments leave the placeholder empty.

#include <QString>
#include <QVariant>
#include <initializer_list>

QString FormatText(const QString &pattern, std::initializer_list<QVariant> args);
QString FormatText(const QString &pattern, const QVariantList &args);

// The program's trims: every character below code 33 (blanks, tabs, line
// breaks, control characters) counts as blank, and nothing else does, so a
// full-width space inside Chinese text is kept.
QString TrimBlanks(const QString &s);
QString TrimRightBlanks(const QString &s);
