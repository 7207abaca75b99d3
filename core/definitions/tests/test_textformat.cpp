/*
 * Checks placeholder filling and the two trims against exact expected texts, including missing
 * arguments, a lone percent sign and blanks that must survive.
 */
#include "UTextFormat.h"

#include <gtest/gtest.h>

TEST(FormatText, FillsPlaceholdersLikeTheVocabularyExpects)
{
    struct Case { const char *pattern; QVariantList args; const char *out; };
    // %8.2f rounds 3.14159 to "3.14" and puts four blanks before it. A "%d" inside an argument
    // stays as text, because inserted pieces are not scanned again.
    const Case cases[] = {
        {"a %s b", {QStringLiteral("x")}, "a x b"},
        {"%d 副  %s", {3, QStringLiteral("水煎")}, "3 副  水煎"},
        {"[%8.2f]", {3.14159}, "[    3.14]"},
        {"[%6.2f]", {-1.5}, "[ -1.50]"},
        {"[%-5s]", {QStringLiteral("ab")}, "[ab   ]"},
        {"100%%", {}, "100%"},
        {"%s and %s", {QStringLiteral("one")}, "one and "},
        {"%x", {255}, "FF"},
        {"tail %", {}, "tail %"},
        {"%s", {QStringLiteral("it's \"quoted\" %d")}, "it's \"quoted\" %d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.out)) << c.pattern;
}

TEST(TrimBlanks, RemovesOnlyCharactersBelowCode33)
{
    const QString fullWidthSpace = QString(QChar(0x3000));
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t\r\n当归\x01 ")), QStringLiteral("当归"));
    EXPECT_EQ(TrimBlanks(fullWidthSpace + QStringLiteral("当归") + fullWidthSpace),
              fullWidthSpace + QStringLiteral("当归") + fullWidthSpace);
    // Only the right end is trimmed, so the two leading blanks stay.
    EXPECT_EQ(TrimRightBlanks(QStringLiteral("  用法 \r\n")), QStringLiteral("  用法"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\r\n")), QString());
    EXPECT_EQ(TrimRightBlanks(QString()), QString());
}
