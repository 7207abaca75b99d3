// What a grouped order sheet makes of an order's lines, without a window:
// which lines each sheet lists, how a line reads, what it costs, and the
// texts a print hands to the frame.
#include "UGloResourceString.h"
#include "UGroupedSheet.h"

#include <gtest/gtest.h>

namespace {

// Makes an order line in which a test names only what matters to it. With the defaults, dose,
// frequency, days and price are all 1, so a factor that is passed in shows up unchanged in the
// cost.
_YiZhuMingXiRec line(const QString &kind, qint64 group, qint64 place, const QString &mc, int yongliang = 1,
                     int pindu = 1, int tianshu = 1, Money price = Money::fromInt(1))
{
    _YiZhuMingXiRec l;
    l.FENLEI = kind;
    l.FENZUDADANHAO = group;
    l.ZUNEIPAIXUHAO = place;
    // Gives a line a number of its own as long as places stay below 100: group 30, place 2 becomes
    // 3002.
    l.MINGXIJILUSN = group * 100 + place;
    l.MC = mc;
    l.GG = QStringLiteral("500ml");
    l.DW = QStringLiteral("瓶");
    l.YONGLIANG = yongliang;
    l.PINDU = pindu;
    l.TIANSHU = tianshu;
    l.DANJIA_K2 = price;
    l.YONGFA = QStringLiteral("静滴");
    return l;
}

const QString ZuYao = _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
const QString ZhenLiao = _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
const QString JianCha = _dbFieldValue_YiZhuMingXiFenLei_JianCha;
const QString JianYan = _dbFieldValue_YiZhuMingXiFenLei_JianYan;

} // namespace

TEST(GroupedSheet, EachSheetListsItsOwnKindsByGroupAndPlace)
{
    // The lines are shuffled on purpose: group 30 stands before group 10, and place 2 before place
    // 1. The DanYao line is of a kind that none of the three sheets lists.
    const QVector<_YiZhuMingXiRec> order{
        line(ZuYao, 30, 2, QStringLiteral("维生素C")),   line(ZuYao, 10, 1, QStringLiteral("葡萄糖")),
        line(ZhenLiao, 5, 1, QStringLiteral("针灸")),   line(ZuYao, 30, 1, QStringLiteral("氯化钠")),
        line(JianYan, 2, 1, QStringLiteral("血常规")),  line(JianCha, 9, 1, QStringLiteral("胸片")),
        line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, 1, 1, QStringLiteral("阿莫西林")),
    };
    auto names = [](const QVector<_YiZhuMingXiRec> &lines) {
        QStringList n;
        for (const auto &l : lines)
            n << l.MC;
        return n.join(QLatin1Char(','));
    };
    // Group 10 comes first, then group 30 with place 1 before place 2, whatever order the lines
    // were written in.
    EXPECT_EQ(names(GroupedSheetLines(TGroupedSheetTraits::ShuYeDan(), order)),
              QStringLiteral("葡萄糖,氯化钠,维生素C"));
    EXPECT_EQ(names(GroupedSheetLines(TGroupedSheetTraits::ZhiLiaoDan(), order)), QStringLiteral("针灸"));
    // Exams before tests ("检查" sorts before "检验"), whatever their groups.
    EXPECT_EQ(names(GroupedSheetLines(TGroupedSheetTraits::JianChaJianYanShenQingDan(), order)),
              QStringLiteral("胸片,血常规"));
}

TEST(GroupedSheet, ALineShowsItsClinicalDoseInBracesAndWhatThePatientBrings)
{
    const auto &shuYe = TGroupedSheetTraits::ShuYeDan();
    const auto &jianCha = TGroupedSheetTraits::JianChaJianYanShenQingDan();
    // The name has blanks on both sides, which the text must drop. The rest reads as
    // specification, dose and unit: (500ml), 2, (瓶).
    _YiZhuMingXiRec l = line(ZuYao, 1, 1, QStringLiteral(" 葡萄糖 "), 2);
    EXPECT_EQ(LineText(shuYe, l), QStringLiteral("葡萄糖(500ml)  2(瓶)"));
    l.LINCHUANGYONGLIANG = QStringLiteral(" 250ml 慢滴 ");
    // The clinical dose is trimmed and stands in place of "2(瓶)", not beside it.
    EXPECT_EQ(LineText(shuYe, l), QStringLiteral("葡萄糖(500ml)  {250ml 慢滴}"));
    EXPECT_EQ(LineText(TGroupedSheetTraits::ZhiLiaoDan(), l), QStringLiteral("葡萄糖(500ml)  {250ml 慢滴}"));
    EXPECT_EQ(LineText(jianCha, l), QStringLiteral("葡萄糖(500ml)  2(瓶)")) << "the request always shows the dose";
    l.SHIFOUZIBEI = true;
    EXPECT_EQ(LineText(jianCha, l), QStringLiteral("葡萄糖(500ml)  2(瓶)[自备]"));
}

TEST(GroupedSheet, ALineCostsDoseTimesFrequencyTimesDaysTimesPriceAndNothingWhenBrought)
{
    const _YiZhuMingXiRec l = line(ZhenLiao, 1, 1, QStringLiteral("理疗"), 2, 3, 5, Money::fromRaw(12345));
    // Dose 2, frequency 3 and 5 days make 30 times the price. Raw values are whole numbers, so the
    // product is exact with no rounding on the way.
    EXPECT_EQ(LineNodeData(TGroupedSheetTraits::ZhiLiaoDan(), l, 7)._XiangMuJinE, Money::fromRaw(12345 * 30));
    EXPECT_EQ(LineNodeData(TGroupedSheetTraits::ShuYeDan(), l, 7)._XiangMuJinE, Money()) << "no amounts on infusions";
    _YiZhuMingXiRec brought = l;
    brought.SHIFOUZIBEI = true;
    EXPECT_EQ(LineNodeData(TGroupedSheetTraits::ZhiLiaoDan(), brought, 7)._XiangMuJinE, Money());
}

TEST(GroupedSheet, AnInfusionGroupGetsOneNodePerDoseOfTheDayTheOthersOne)
{
    // An infusion sheet takes the frequency as the number of nodes, with 0 and negative values
    // both giving none. A treatment group gets one node whatever its frequency is.
    const struct {
        int pindu;
        int infusion;
        int treatment;
    } cases[] = {{2, 2, 1}, {1, 1, 1}, {0, 0, 1}, {-1, 0, 1}};
    for (const auto &c : cases) {
        _YiZhuMingXiRec l = line(ZuYao, 1, 1, QStringLiteral("x"), 1, c.pindu);
        EXPECT_EQ(GroupNodeCount(TGroupedSheetTraits::ShuYeDan(), l), c.infusion) << c.pindu;
        EXPECT_EQ(GroupNodeCount(TGroupedSheetTraits::ZhiLiaoDan(), l), c.treatment) << c.pindu;
    }
}

TEST(GroupedSheet, ThePrintCarriesTheTickedGroupsTitlesLinesAndAmountInOrder)
{
    const auto &traits = TGroupedSheetTraits::ZhiLiaoDan();
    _YiZhuMingXiRec first = line(ZhenLiao, 4, 1, QStringLiteral("针灸"), 1, 1, 3);
    first.YONGFA = QStringLiteral("每日一次");
    // The groups are numbered 1 and 3, as if the second had been left unticked. The print must
    // keep these numbers and not count anew.
    TTickedGroup one{GroupNodeData(first, 7, 1), {QStringLiteral("针灸(次)  1(次)"), QStringLiteral("拔罐(次)  1(次)")},
                     {Money::fromInt(30), Money::fromInt(15)}};
    TTickedGroup three{GroupNodeData(first, 7, 3), {QStringLiteral("推拿(次)  1(次)")}, {Money::fromRaw(5)}};
    const TGroupedSheetPrint p = ComposeGroupedSheet(traits, {one, three});
    // Lines are separated by CRLF and groups by an empty line, with no break after the last line.
    EXPECT_EQ(p.AllGroups, QStringLiteral("===== 第 1 组, 用法: 每日一次,共 3次 =====\r\n针灸(次)  1(次)\r\n拔罐(次)  1(次)"
                                          "\r\n\r\n===== 第 3 组, 用法: 每日一次,共 3次 =====\r\n推拿(次)  1(次)"));
    // 30 + 15 + 0.0005. Money keeps four decimals in its raw value, so 45.0005 is 450005.
    EXPECT_EQ(p.Amount, Money::fromRaw(450005));
    ASSERT_EQ(p.Groups.size(), 2);
    EXPECT_EQ(p.Groups[0].Text, QStringLiteral("针灸(次)  1(次)\r\n拔罐(次)  1(次)"));
    EXPECT_EQ(p.Groups[1].ShunXuHao, 3);
    EXPECT_EQ(ComposeGroupedSheet(traits, {}).AllGroups, QString()) << "nothing ticked: an empty sheet";
    // One node is worded differently by each sheet: the request leaves out the days, while the
    // infusion sheet writes them as "x 3天".
    EXPECT_EQ(GroupTitle(TGroupedSheetTraits::JianChaJianYanShenQingDan(), one.Node),
              QStringLiteral("===== 第 1 组检查检验, 医嘱: 每日一次 ====="));
    EXPECT_EQ(GroupTitle(TGroupedSheetTraits::ShuYeDan(), one.Node), QStringLiteral("===== 第 1 组, 用法: 每日一次 x 3天 ====="));
}
