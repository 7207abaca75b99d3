// Medical certificates and the registers of consumable destruction and of
// disinfection.
#include "RowSnapshot.h"
#include "TestProgramFolder.h"

#include <gtest/gtest.h>

class Registers : public FreshDatabaseTest
{
protected:
    int count(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

    _YiLiaoYongPinHuiSunDengJiRec destruction(qint64 id)
    {
        _YiLiaoYongPinHuiSunDengJiRec r;
        r.MINGXIJILUHAO = id;
        r.HUISUNRIQI = QDate(2025, 4, 2);
        r.YOUXIAORIQI = QDate(2025, 3, 31);
        r.CAOZUOYUANSN = 1;
        r.JIANDUYUANSN = 2;
        r.MLSN = 300;
        r.MC = QStringLiteral(" 一次性输液器 ");
        r.DW = QStringLiteral("套");
        r.HUISUNSHULIANG = 20;
        r.CHANPINPIHAO = QStringLiteral(" 20240301 ");
        r.GONGHUOSHANGSN = 7;
        r.XIAODUFANGSHI = QStringLiteral("高压蒸汽");
        r.HUISUNFANGSHI = QStringLiteral("毁形");
        r.ZHONGMOCHULI = QStringLiteral("医废转运");
        return r;
    }
    _XiaoDuMieJunRec disinfection(qint64 id, const QDateTime &at)
    {
        _XiaoDuMieJunRec r;
        r.MINGXIJILUHAO = id;
        r.CAOZUOSHIJIAN = at;
        r.CAOZUOYUANSN = 3;
        r.XIAODUFANGSHI = QStringLiteral("紫外线照射");
        r.XIAODUDUIXIANG = QStringLiteral(" 治疗室 ");
        r.CHIXUSHIJIAN = QStringLiteral("30分钟");
        return r;
    }
};

TEST_F(Registers, CertificatesGetTheirNumberFromTheDatabase)
{
    _YiXueWenShuRec rec;
    rec.WENSHUJILUHAO = 424242; // ignored
    rec.BINGRENSN = 17;
    rec.SHUXIEZHESN = 1;
    rec.WENSHUBIAOTI = QStringLiteral("  诊断证明书 ");
    rec.BINGQING = QStringLiteral(" 发热三天 ");
    rec.ZHENDUANJICHULI = QStringLiteral("    上呼吸道感染，建议休息三天");
    const qint64 first = dm().YiXueWenShu_ZengJia(nullptr, rec);
    const qint64 second = dm().YiXueWenShu_ZengJia(nullptr, rec);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_NE(first, 424242);
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_YXZMWS WHERE WENSHUJILUHAO = %1").arg(first));
    EXPECT_EQ(row.value(QStringLiteral("WENSHUBIAOTI")), QStringLiteral("诊断证明书"));
    EXPECT_EQ(row.value(QStringLiteral("BINGQING")), QStringLiteral("发热三天"));
    EXPECT_EQ(row.value(QStringLiteral("ZHENDUANJICHULI")), QStringLiteral("    上呼吸道感染，建议休息三天"));
    EXPECT_EQ(row.value(QStringLiteral("BINGRENSN")), QStringLiteral("17"));
    EXPECT_NE(row.value(QStringLiteral("SHUXIESHIJIAN")), QStringLiteral("<null>"));

    rec.WENSHUBIAOTI = QString(51, QLatin1Char('T'));
    EXPECT_EQ(dm().YiXueWenShu_ZengJia(nullptr, rec), -1);
    EXPECT_EQ(count("G_YXZMWS"), 2);

    EXPECT_TRUE(dm().YiXueWenShu_ShanChu(nullptr, first));
    EXPECT_TRUE(dm().YiXueWenShu_ShanChu(nullptr, first)) << "already gone is no failure";
    EXPECT_EQ(count("G_YXZMWS"), 1);
}

TEST_F(Registers, DestructionRecordsAreStoredAllOrNone)
{
    EXPECT_FALSE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {}));
    ASSERT_TRUE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {destruction(11), destruction(12)}));
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_YLYP_HSDJ WHERE MINGXIJILUHAO = 11"));
    EXPECT_EQ(row.value(QStringLiteral("MC")), QStringLiteral("一次性输液器"));
    EXPECT_EQ(row.value(QStringLiteral("CHANPINPIHAO")), QStringLiteral("20240301"));
    EXPECT_EQ(row.value(QStringLiteral("HUISUNRIQI")), QStringLiteral("2025-04-02"));
    EXPECT_EQ(row.value(QStringLiteral("JIANDUYUANSN")), QStringLiteral("2"));
    EXPECT_NE(row.value(QStringLiteral("R_LASMODIFYTIME")), QStringLiteral("<null>"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_KC_C1")).toInt(), 0) << "a record moves no stock";

    // The third of three fails in the database: none of them is stored.
    _YiLiaoYongPinHuiSunDengJiRec tooLong = destruction(23);
    tooLong.BEIZHUXINXI = QString(51, QLatin1Char('R'));
    EXPECT_FALSE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {destruction(21), destruction(22), tooLong}));
    _YiLiaoYongPinHuiSunDengJiRec none = destruction(24);
    none.HUISUNSHULIANG = 0;
    EXPECT_FALSE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {none}));
    EXPECT_FALSE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {destruction(11)})) << "the id is taken";
    EXPECT_EQ(count("G_YLYP_HSDJ"), 2);

    EXPECT_TRUE(dm().YiLiaoYongPinHuiSunDengJi_ShanChu(nullptr, 11));
    EXPECT_TRUE(dm().YiLiaoYongPinHuiSunDengJi_ShanChu(nullptr, 11));
    EXPECT_EQ(count("G_YLYP_HSDJ"), 1);
}

TEST_F(Registers, DisinfectionKeepsItsTimeOfDay)
{
    const QDateTime at(QDate(2025, 4, 2), QTime(14, 30));
    EXPECT_FALSE(dm().XiaoDuMieJun_ZengJia(nullptr, {}));
    ASSERT_TRUE(dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(31, at), disinfection(32, at.addDays(1))}));
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_XDMJDJ WHERE MINGXIJILUHAO = 31"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAOZUOSHIJIAN FROM G_XDMJDJ WHERE MINGXIJILUHAO = 31")).toDateTime(), at);
    EXPECT_EQ(row.value(QStringLiteral("XIAODUDUIXIANG")), QStringLiteral("治疗室"));
    EXPECT_EQ(row.value(QStringLiteral("CHIXUSHIJIAN")), QStringLiteral("30分钟"));

    _XiaoDuMieJunRec noObject = disinfection(33, at);
    noObject.XIAODUDUIXIANG = QString(51, QLatin1Char('O'));
    EXPECT_FALSE(dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(34, at), noObject}));
    EXPECT_EQ(count("G_XDMJDJ"), 2);

    EXPECT_TRUE(dm().XiaoDuMieJun_ShanChu(nullptr, 32));
    EXPECT_TRUE(dm().XiaoDuMieJun_ShanChu(nullptr, 32));
    EXPECT_EQ(count("G_XDMJDJ"), 1);
}
