// The text of a record as the record list (list layout) and the writing
// windows (side-panel layout) show it, for both kinds of record.
#include "URecordText.h"

#include <gtest/gtest.h>

namespace {

// Text fields carry stray blanks on purpose, so that the expected texts prove what is trimmed. The
// syndrome analysis is filled for both kinds, which lets a western text betray itself if it prints
// it. The auxiliary examination is left unset, so its heading is expected with nothing behind it.
TPatientRecordRow sample(bool chinese)
{
    TPatientRecordRow r;
    r.MENZHENJILUSN = 1042;
    r.MENZHENLEIXING = QStringLiteral(" 普通门诊 ");
    r.CHUZHENFUZHEN = QStringLiteral("复诊");
    r.SHUXIEZHE = QStringLiteral("王医生 ");
    // Printed as a bare date, 2024-05-04, whereas the visit time below keeps hours and minutes and
    // drops its seconds: 08:05:31 becomes 08:05.
    r.FABINGSHIJIAN = QDateTime(QDate(2024, 5, 4), QTime(0, 0));
    r.MENZHENSHIJIAN = QDateTime(QDate(2024, 5, 6), QTime(8, 5, 31));
    r.ZHILIAOXIAOGUO = QStringLiteral("好转");
    // Rounded to one decimal: 37.26 is expected as 37.3.
    r.TIWEN = 37.26;
    r.XUEYA1 = 120;
    r.XUEYA2 = 80;
    r.XUETANG = 6.2;
    r.TIZHONG = 61.5;
    r.ZHUSHU = QStringLiteral("  咳嗽三天 ");
    // The history keeps its leading blanks and its inner line break and loses just the trailing
    // blanks, unlike the complaint above, which is trimmed on both sides.
    r.BINGSHI = QStringLiteral("  受凉后咳嗽\r\n夜间加重  ");
    r.TIGEJIANCHA = QStringLiteral("咽部充血");
    r.MENZHENZHENDUAN = QStringLiteral("急性支气管炎");
    r.BIANZHENGFENXI = QStringLiteral("风寒束肺");
    r.MENZHENCHULI = QStringLiteral("止咳");
    r.MENZHENYIZHU = QStringLiteral(" 多饮水 ");
    r.SHIFOUZHONGYI = chinese;
    return r;
}

// The last section has no line break after it, here and in the Chinese text.
const QString kWesternSections = QStringLiteral(
    "【主诉】:咳嗽三天\r\n【病史】:  受凉后咳嗽\r\n夜间加重\r\n【体格检查】:咽部充血\r\n【辅助检查】:\r\n"
    "【门诊诊断】:急性支气管炎\r\n【门诊处理】:止咳\r\n【门诊医嘱】:多饮水");
// The same columns stand under other headings here: TIGEJIANCHA under 【望闻诊切】, MENZHENZHENDUAN
// under 【中医诊断】 and MENZHENCHULI under 【中医治法】. BIANZHENGFENXI is the one section added.
const QString kChineseSections = QStringLiteral(
    "【主诉】:咳嗽三天\r\n【病史】:  受凉后咳嗽\r\n夜间加重\r\n【望闻诊切】:咽部充血\r\n【辅助检查】:\r\n"
    "【中医诊断】:急性支气管炎\r\n【辩证分析】:风寒束肺\r\n【中医治法】:止咳\r\n【门诊医嘱】:多饮水");

struct TextCase {
    const char *name;
    bool chinese;
    bool listLayout;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(TPatientRecordRow &);
    QString expected;
};

TEST(RecordText, GoldenTextsOfBothKindsInBothLayouts)
{
    const QString head = QStringLiteral("门诊流水ID:1042    门诊类型:普通门诊    初/复诊:复诊\r\n");
    // A missing vital sign takes its label along but not the two blanks in front of the next one,
    // so a line without a temperature starts with two blanks.
    const TextCase cases[] = {
        {"western list, every vital sign", false, true, [](TPatientRecordRow &) {},
         head + QStringLiteral("门诊医师:王医生    发病时间:2024-05-04    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n"
                               "【体温】:37.3℃  【血压】:120/80mmHg  【血糖】:6.20mmol/L  【体重】:61.5Kg\r\n")
             + kWesternSections},
        {"western side panel: no onset, sugar one decimal", false, false, [](TPatientRecordRow &) {},
         head + QStringLiteral("门诊医师:王医生    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n"
                               "【体温】:37.3℃  【血压】:120/80mmHg  【血糖】:6.2mmol/L  【体重】:61.5Kg\r\n")
             + kWesternSections},
        {"chinese list, every vital sign negative: an empty third line", true, true,
         [](TPatientRecordRow &r) { r.TIWEN = r.XUEYA1 = r.XUEYA2 = r.XUETANG = r.TIZHONG = -1; },
         head + QStringLiteral("门诊医师:王医生    发病时间:2024-05-04    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n\r\n")
             + kChineseSections},
        {"chinese side panel, blood pressure only", true, false,
         [](TPatientRecordRow &r) { r.TIWEN = r.XUETANG = r.TIZHONG = -1; },
         head + QStringLiteral("门诊医师:王医生    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n"
                               "  【血压】:120/80mmHg\r\n")
             + kChineseSections},
        {"a blood pressure with one value shows that value alone", false, false,
         [](TPatientRecordRow &r) { r.TIWEN = r.XUETANG = r.TIZHONG = r.XUEYA2 = -1; },
         head + QStringLiteral("门诊医师:王医生    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n"
                               "  【血压】:120mmHg\r\n")
             + kWesternSections},
        {"a measured 0 is shown", false, true,
         [](TPatientRecordRow &r) { r.TIWEN = r.XUEYA1 = r.XUEYA2 = r.TIZHONG = -1, r.XUETANG = 0; },
         head + QStringLiteral("门诊医师:王医生    发病时间:2024-05-04    就诊时间:2024-05-06 08:05    治疗效果:好转\r\n"
                               "  【血糖】:0.00mmol/L\r\n")
             + kWesternSections},
        // NULL columns read as not measured, no time, no text.
        {"NULLs: no times, no outcome, no writer, nothing measured", false, true,
         [](TPatientRecordRow &r) {
             // -1 stands for not measured; 0 is a reading, as the case above shows.
             r.TIWEN = r.XUEYA1 = r.XUEYA2 = r.XUETANG = r.TIZHONG = -1;
             // A missing time or outcome drops its label too, while a missing writer leaves 门诊医师:
             // standing.
             r.FABINGSHIJIAN = r.MENZHENSHIJIAN = QDateTime();
             r.ZHILIAOXIAOGUO = r.SHUXIEZHE = r.ZHUSHU = r.BINGSHI = r.TIGEJIANCHA = r.MENZHENZHENDUAN = QString();
             r.MENZHENCHULI = r.MENZHENYIZHU = QString();
         },
         head + QStringLiteral("门诊医师:\r\n\r\n【主诉】:\r\n【病史】:\r\n【体格检查】:\r\n【辅助检查】:\r\n【门诊诊断】:\r\n"
                               "【门诊处理】:\r\n【门诊医嘱】:")},
    };
    for (const TextCase &c : cases) {
        // A fresh sample for each case keeps one case's change out of the next.
        TPatientRecordRow r = sample(c.chinese);
        c.change(r);
        EXPECT_EQ(FormatMenZhenRiZhiText(r, c.listLayout), c.expected) << c.name;
    }
}

TEST(RecordText, AWesternTextNeverShowsTheSyndromeAnalysis)
{
    // The sample does hold 风寒束肺, so its absence from the text comes from the formatter and not
    // from an empty field.
    const TPatientRecordRow r = sample(false);
    EXPECT_FALSE(FormatMenZhenRiZhiText(r, true).contains(QStringLiteral("风寒束肺")));
    EXPECT_FALSE(FormatMenZhenRiZhiText(r, true).endsWith(QStringLiteral("\r\n")));
}

} // namespace
