// The prescription's drug text as the doctor and the pharmacy read it.
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UPrescriptionText.h"

#include <gtest/gtest.h>

namespace {

// Builds a line with fixed specification, unit and usage, so a test states just what it is about.
// With the defaults the total equals the dose (1 x 1), and group -1 means the line belongs to no
// group.
TPrescriptionLine line(const QString &kind, const QString &mc, int yongliang, int pindu = 1, int tianshu = 1,
                       qint64 group = -1)
{
    TPrescriptionLine l;
    l.FENLEI = kind;
    l.MC = mc;
    l.GG = QStringLiteral("0.25g");
    l.DW = QStringLiteral("片");
    l.YONGLIANG = yongliang;
    l.PINDU = pindu;
    l.TIANSHU = tianshu;
    l.FENZUDADANHAO = group;
    l.YONGFA = QStringLiteral("口服");
    return l;
}

// A herb's days are printed as its number of doses, so the default 7 becomes 中药共取 7 副; the grams
// are for one dose and are not multiplied.
TPrescriptionLine herb(const QString &mc, int grams, int days = 7)
{
    TPrescriptionLine l = line(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, mc, grams, 1, days);
    l.DW = QStringLiteral("g");
    l.YONGFA = QStringLiteral("水煎服");
    return l;
}

// The end marker is off by default, so the other tests can compare the drug text without it.
TPrescriptionTextRules rules(bool endMarker = false)
{
    TPrescriptionTextRules r;
    r.HerbsPerLine = 4;
    r.HerbColumnChars = 6;
    r.EndMarker = endMarker;
    return r;
}

const QString kMarker = QStringLiteral("----处方正文结尾,以下空白----");

} // namespace

TEST(PrescriptionText, ASingleDrugShowsItsTotalQuantityThenItsUsageIndented)
{
    // The blanks around the name and the usage are there to be trimmed: neither shows in the
    // expected text.
    TPrescriptionLine l = line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("  阿莫西林胶囊 "), 2, 3, 5);
    l.YONGFA = QStringLiteral(" 饭后口服 ");
    // The whole quantity is printed, 2 x 3 x 5 = 30, and no line break follows the usage.
    EXPECT_EQ(ComposePrescriptionText({l}, rules(), false),
              QStringLiteral("阿莫西林胶囊  0.25g x 30 片\r\n    用法:饭后口服"));

    // Brought by the patient, with the storage place shown only where the rule asks for it.
    l.SHIFOUZIBEI = true;
    l.BAIFANGWEIZHI = QStringLiteral("A3");
    // The line keeps its storage place in both calls that follow, so the rule alone makes the
    // difference; the place comes after the [自备] mark.
    TPrescriptionTextRules withPlace = rules();
    withPlace.SingleStoragePlace = true;
    EXPECT_TRUE(ComposePrescriptionText({l}, withPlace, false).startsWith(QStringLiteral("阿莫西林胶囊  0.25g x 30 片[自备]<A3>\r\n")));
    EXPECT_TRUE(ComposePrescriptionText({l}, rules(), false).startsWith(QStringLiteral("阿莫西林胶囊  0.25g x 30 片[自备]\r\n")));
}

TEST(PrescriptionText, AGroupEndsInAColumnOfBarsWithItsUsageOnceOnTheMiddleLine)
{
    const QString zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
    // Equal widths: no filler, each line ends in " |" at once.
    TPrescriptionLine a = line(zu, QStringLiteral("葡萄糖"), 1, 2, 3, 11), b = line(zu, QStringLiteral("氯化钠"), 1, 2, 3, 11);
    // The second drug keeps 口服, yet the group prints 静滴: the usage is taken from the first line
    // and shown on another.
    a.YONGFA = QStringLiteral("静滴");
    // In a group the quantity is one dose, 1片 and not 1 x 2 x 3 = 6, because times and days are
    // part of the usage. Its place fits index count / 2: the second line of two or of three, and
    // the sole line of a group of one.
    EXPECT_EQ(ComposePrescriptionText({a, b}, rules(), false),
              QStringLiteral("葡萄糖 0.25g x 1片 |\r\n氯化钠 0.25g x 1片 |用法:静滴 每日2次 x 3天"));

    // A clinical dose is printed as stored, blanks and all; the shorter lines
    // are filled up to the widest, so the bars stand in one column.
    TPrescriptionLine c = line(zu, QStringLiteral("头孢曲松钠"), 1, 1, 2, 12);
    // A clinical dose takes the place of the "x 1片" part and moves the specification into
    // brackets.
    c.LINCHUANGYONGLIANG = QStringLiteral(" 2.0g  ");
    const TPrescriptionLine d = line(zu, QStringLiteral("注射用水"), 10, 1, 2, 12);
    const TPrescriptionLine e = line(zu, QStringLiteral("利多卡因"), 2, 1, 2, 12);
    // Counting a Chinese character as two columns, the three texts are 24, 21 and 20 wide, so they
    // get 0, 3 and 4 blanks of filler, then the one blank before the bar.
    const QStringList shown = ComposePrescriptionText({c, d, e}, rules(), false).split(QStringLiteral("\r\n"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("头孢曲松钠(0.25g) 2.0g   |"));
    EXPECT_EQ(shown[1], QStringLiteral("注射用水 0.25g x 10片    |用法:口服 每日1次 x 2天")) << "the usage on the second of three";
    EXPECT_EQ(shown[2], QStringLiteral("利多卡因 0.25g x 2片     |"));
    for (const QString &s : shown)
        EXPECT_DOUBLE_EQ(PrescriptionTextWidth(s.left(s.indexOf(QLatin1Char('|')))),
                         PrescriptionTextWidth(shown[0].left(shown[0].indexOf(QLatin1Char('|')))));
    // A group without a positive number is no group.
    EXPECT_EQ(ComposePrescriptionText({line(zu, QStringLiteral("维生素C"), 1, 1, 1, 0)}, rules(), false), QString());
}

TEST(PrescriptionText, HerbsStandInColumnsWithANewLineEveryFewHerbsAndTheDoseCountLast)
{
    QVector<TPrescriptionLine> herbs;
    const char *names[] = {"当归", "川芎", "白芍", "熟地黄", "黄芪", "党参", "甘草", "茯苓", "白术"};
    for (const char *n : names)
        herbs << herb(QString::fromUtf8(n), 10);
    herbs[1].CAOYAOPAOZHI = QStringLiteral("酒炒");
    herbs[2].SHIFOUZIBEI = true;
    const QStringList shown = ComposePrescriptionText(herbs, rules(), false).split(QStringLiteral("\r\n"));
    // Nine herbs at four a line fill three lines, and the dose count adds the fourth.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("当归  10g"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("川芎  10g{酒炒}")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("白芍  10g[自备]")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("黄芪  10g"))) << "the 5th herb begins the second line";
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("白术  10g"))) << "the 9th herb begins the third line";
    EXPECT_EQ(shown[3], QStringLiteral("中药共取 7 副  水煎服"));
    // Every herb of a line starts at a multiple of the column width.
    const double column = PrescriptionTextWidth(QStringLiteral("正正正正正正 88单位 "));
    const double space = PrescriptionTextWidth(QStringLiteral(" "));
    const QString first = shown[0];
    for (const char *n : {"川芎", "白芍", "熟地黄"}) {
        const double x = PrescriptionTextWidth(first.left(first.indexOf(QString::fromUtf8(n))));
        // Rounds to the nearest column. The filler is made of whole blanks, so a start may miss
        // the exact multiple by less than one blank; requiring a column above 0 rules out a herb
        // at the line's beginning.
        const double columns = std::round(x / column);
        EXPECT_GT(columns, 0);
        EXPECT_LT(std::abs(x - columns * column), space) << n;
    }
}

TEST(PrescriptionText, TheEndMarkerFollowsOnALineOfItsOwnWhenAskedAndAllowed)
{
    const TPrescriptionLine pill = line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("维生素C"), 1);
    const QString body = ComposePrescriptionText({pill}, rules(), false);
    // The rule and the argument must both be true; the next two checks switch off one at a time.
    EXPECT_EQ(ComposePrescriptionText({pill}, rules(true), true), body + QStringLiteral("\r\n") + kMarker);
    EXPECT_EQ(ComposePrescriptionText({pill}, rules(false), true), body) << "the rule forbids it";
    EXPECT_EQ(ComposePrescriptionText({pill}, rules(true), false), body) << "not asked for";

    // Treatments only: no drug text, yet the marker stands after a line break.
    const TPrescriptionLine treatment = line(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, QStringLiteral("针灸"), 1);
    EXPECT_EQ(ComposePrescriptionText({treatment}, rules(true), true), QStringLiteral("\r\n") + kMarker);
    // Compared with the treatment above, what decides is whether the order has lines at all, not
    // whether there is drug text.
    EXPECT_EQ(ComposePrescriptionText({}, rules(true), true), QString()) << "an order without lines";
}

TEST(PrescriptionText, TheThreePartsAreSeparatedByOneBlankLine)
{
    const QString text =
        ComposePrescriptionText({line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("维生素C"), 1),
                                 line(_dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("葡萄糖"), 1, 1, 1, 5),
                                 herb(QStringLiteral("甘草"), 6)},
                                rules(), false);
    // Even the last herb of a line is filled up to the column width. With Chinese characters as
    // two columns that is 20 - 8 = 12 blanks, and int() drops any fraction of a blank.
    EXPECT_EQ(text.toStdString(), (QStringLiteral("维生素C  0.25g x 1 片\r\n    用法:口服\r\n\r\n葡萄糖 0.25g x 1片 |用法:口服 每日1次 x 1天"
                                   "\r\n\r\n甘草  6g") +
                        QString(int((PrescriptionTextWidth(QStringLiteral("正正正正正正 88单位 "))
                                     - PrescriptionTextWidth(QStringLiteral("甘草  6g")))
                                    / PrescriptionTextWidth(QStringLiteral(" "))),
                                QLatin1Char(' ')) +
                        QStringLiteral("\r\n中药共取 7 副  水煎服")).toStdString());
}

TEST(PrescriptionText, RulesNeverReadLeaveTheHerbCountsWithinTheirBounds)
{
    _TXiTongGuiZeCanShuRecord unread; // both counts 0
    // Zeros are raised to the lower bounds, 1 herb a line and 3 characters a column, so the
    // composer is never handed a count of 0 by this route.
    const TPrescriptionTextRules r = TPrescriptionTextRules::FromSession(unread);
    EXPECT_EQ(r.HerbsPerLine, 1);
    EXPECT_EQ(r.HerbColumnChars, 3);
    // Two herbs with one a line make the composer break between them at the smallest setting; that
    // it yields text is all that is checked.
    EXPECT_FALSE(ComposePrescriptionText({herb(QStringLiteral("甘草"), 6), herb(QStringLiteral("大枣"), 3)}, r, false).isEmpty());
}
