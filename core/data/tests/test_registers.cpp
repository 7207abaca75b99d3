// Medical certificates and the registers of consumable destruction and of
// disinfection.
#include "RowSnapshot.h"
#include "TestProgramFolder.h"
#include "URegisterData.h"

#include <gtest/gtest.h>

#include <functional>

// Checks how certificates, destruction records and disinfection records are written, read back and
// deleted through dm(). A test builds a record, or spoils one field of a valid sample from the two
// builders, hands it to the data module and then checks the stored row, the row count or the
// reported failure. The two registers take a list per call and must store all of it or nothing,
// while a certificate is written singly and answers its new number or -1. LastFailure() has to be
// read directly after the refused call, before another write replaces it. The expected counts rely
// on tables that start empty.
class Registers : public FreshDatabaseTest
{
protected:
    int count(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

    // The register accepts this record as it stands, so a test can spoil one field and know that
    // this field caused the refusal. MC and CHANPINPIHAO carry outer blanks on purpose: the stored
    // row must come back without them. The caller chooses the id, and an id already stored is
    // refused.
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
    // With a valid time the record is accepted as it stands; passing QDateTime() gives one that is
    // refused. The blanks around XIAODUDUIXIANG let a test see that they are trimmed.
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
    // The leading blanks must survive storage, while those around WENSHUBIAOTI and BINGQING are
    // cut off. One common trim over all text fields would break this.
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
    // The record above sets no writing time, so a value here shows that the insert supplied it.
    EXPECT_NE(row.value(QStringLiteral("SHUXIESHIJIAN")), QStringLiteral("<null>"));

    // 51 characters are too many for the title. The refusal comes back as -1 in place of a number,
    // and the two rows written above stay the only ones.
    rec.WENSHUBIAOTI = QString(51, QLatin1Char('T'));
    EXPECT_EQ(dm().YiXueWenShu_ZengJia(nullptr, rec), -1);
    EXPECT_EQ(count("G_YXZMWS"), 2);

    EXPECT_TRUE(dm().YiXueWenShu_ShanChu(nullptr, first));
    EXPECT_TRUE(dm().YiXueWenShu_ShanChu(nullptr, first)) << "already gone is no failure";
    EXPECT_EQ(count("G_YXZMWS"), 1);
}

TEST_F(Registers, DestructionRecordsAreStoredAllOrNone)
{
    // An empty list is a refusal, not a write that trivially succeeds.
    EXPECT_FALSE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {}));
    ASSERT_TRUE(dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {destruction(11), destruction(12)}));
    // The snapshot holds values as text, which is why the date and the numbers are compared with
    // strings and SQL null appears as "<null>".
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
    // Still only 11 and 12. The refused calls offered 21 to 24 and a second 11, so a leftover from
    // any of them would raise the count.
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
    // Read as a QDateTime and not as snapshot text, so 14:30 is compared as a time. Storage that
    // kept only the date would give midnight and fail here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAOZUOSHIJIAN FROM G_XDMJDJ WHERE MINGXIJILUHAO = 31")).toDateTime(), at);
    EXPECT_EQ(row.value(QStringLiteral("XIAODUDUIXIANG")), QStringLiteral("治疗室"));
    EXPECT_EQ(row.value(QStringLiteral("CHIXUSHIJIAN")), QStringLiteral("30分钟"));

    _XiaoDuMieJunRec noObject = disinfection(33, at);
    noObject.XIAODUDUIXIANG = QString(51, QLatin1Char('O'));
    // Record 34 is valid and comes first, so it must vanish together with the failing 33.
    EXPECT_FALSE(dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(34, at), noObject}));
    EXPECT_EQ(count("G_XDMJDJ"), 2);

    EXPECT_TRUE(dm().XiaoDuMieJun_ShanChu(nullptr, 32));
    EXPECT_TRUE(dm().XiaoDuMieJun_ShanChu(nullptr, 32));
    EXPECT_EQ(count("G_XDMJDJ"), 1);
}

TEST_F(Registers, ARefusedRecordSaysWhyAndStoresNothing)
{
    _YiLiaoYongPinHuiSunDengJiRec noQuantity = destruction(41);
    noQuantity.HUISUNSHULIANG = 0;
    _YiLiaoYongPinHuiSunDengJiRec noDate = destruction(42);
    noDate.YOUXIAORIQI = QDate();
    const QDateTime at(QDate(2025, 4, 2), QTime(9, 0));
    struct Case {
        const char *what;
        // Kept as a callable so that the write runs inside the loop, with its failure read before
        // the next write. Run while the table is built, the later writes would replace the earlier
        // reasons.
        std::function<bool()> write;
        QString reason;
    };
    // In the quantity and the time case a valid record, 40 or 43, precedes the bad one. Either
    // would show up in the counts below if lists were stored piece by piece.
    const Case cases[] = {
        {"no destruction record", [&] { return dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {}); },
         kRegisterRefused_NoRecords},
        {"a quantity of 0",
         [&] { return dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {destruction(40), noQuantity}); },
         kRegisterRefused_DestructionValues},
        {"no expiry date", [&] { return dm().YiLiaoYongPinHuiSunDengJi_ZengJia(nullptr, {noDate}); },
         kRegisterRefused_DestructionValues},
        {"no disinfection record", [&] { return dm().XiaoDuMieJun_ZengJia(nullptr, {}); },
         kRegisterRefused_NoRecords},
        {"no time of disinfection",
         [&] { return dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(43, at), disinfection(44, QDateTime())}); },
         kRegisterRefused_DisinfectionTime},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.write()) << c.what;
        const TDataFailure failure = TMyDataModule::LastFailure();
        EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused) << c.what;
        EXPECT_EQ(failure.Reason, c.reason) << c.what;
    }
    EXPECT_EQ(count("G_YLYP_HSDJ"), 0);
    EXPECT_EQ(count("G_XDMJDJ"), 0);

    // A record the database refuses carries the database's own reason.
    EXPECT_TRUE(dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(45, at)}));
    // The same record was stored a moment ago, so its values pass the module's own checks and only
    // the taken id can fail.
    EXPECT_FALSE(dm().XiaoDuMieJun_ZengJia(nullptr, {disinfection(45, at)}));
    EXPECT_EQ(TMyDataModule::LastFailure().Kind, TDataFailure::TKind::Database);
    EXPECT_EQ(TMyDataModule::LastFailure().Operation, QStringLiteral("XiaoDuMieJun_ZengJia"));
    EXPECT_FALSE(TMyDataModule::LastFailure().Reason.isEmpty());
}

TEST_F(Registers, ACertificateIsReadForPrintWithItsPatientAndWriter)
{
    // AAC001 is 17, like BINGRENSN below: this link brings the patient's name into the printed
    // certificate.
    exec(QStringLiteral("INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC002, AAC003, XB, ISLOCKED) "
                        "VALUES (LOCALTIMESTAMP, 17, '110101199001011234', '李四', '男', FALSE)"));
    _YiXueWenShuRec rec;
    rec.BINGRENSN = 17;
    rec.SHUXIEZHESN = 1;
    rec.WENSHUBIAOTI = QStringLiteral("诊断证明书");
    rec.ZHENDUANJICHULI = QStringLiteral("  休息三天");
    const qint64 number = dm().YiXueWenShu_ZengJia(nullptr, rec);
    ASSERT_GT(number, 0);
    // The insert does not ask for an existing patient, so a certificate may point to no row in
    // G_JCXXB.
    rec.BINGRENSN = 99; // no archive
    const qint64 orphan = dm().YiXueWenShu_ZengJia(nullptr, rec);

    const std::optional<TPrintCertificate> c = dm().ReadPrintCertificate(number);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->WENSHUJILUHAO, number);
    EXPECT_EQ(c->WENSHUBIAOTI, QStringLiteral("诊断证明书"));
    EXPECT_EQ(c->ZHENDUANJICHULI, QStringLiteral("  休息三天"));
    EXPECT_EQ(c->AAC003, QStringLiteral("李四"));
    EXPECT_EQ(c->AAC002, QStringLiteral("110101199001011234"));
    // The certificate was written with the writer's number 1 only; the name is looked up when it
    // is read.
    EXPECT_EQ(c->SHUXIEZHEMINGCHENG, QStringLiteral("系统管理员"));
    EXPECT_TRUE(c->SHUXIESHIJIAN.isValid());

    // A missing patient must not hide the certificate: it is still found and keeps BINGRENSN 99,
    // with the patient's fields empty or invalid.
    const std::optional<TPrintCertificate> gone = dm().ReadPrintCertificate(orphan);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->BINGRENSN, 99);
    EXPECT_TRUE(gone->AAC003.isEmpty());
    EXPECT_FALSE(gone->CSRQ.isValid());
    // Only a number without a certificate gives an empty optional. orphan was the last number
    // given out here, so one 1000 higher is unused.
    EXPECT_FALSE(dm().ReadPrintCertificate(orphan + 1000).has_value());
}
