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
