/*
 * Checks what families, picture attachments and health measurements leave in their tables, both
 * after accepted writes and after refused ones. The tests write through dm() with the user data in
 * usd, then read the rows back with plain SQL, so a return value is backed by what was stored.
 * Membership is recorded twice, in G_JT_A2 and in the patient's row of G_JCXXB, and the family
 * tests look at both. Calls that hand out a new number refuse with -1, the others with false; the
 * last test also pins the reason reported for a refusal.
 */
#include "ClinicalFixture.h"
#include "UArchiveData.h"
#include "UClinicalWriteHelpers.h"
#include "UPardexaError.h"
#include "UPatientData.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QTemporaryFile>

class Families : public ClinicalTest
{
protected:
    // Reads the family from the patient's own row, where the key column is AAC001 and not
    // BINGRENSN as in G_JT_A2. A patient in no family is expected to hold a stored -1; a null
    // would convert to 0 and fail that check.
    qint64 familyOf(qint64 patient)
    {
        return scalar(QStringLiteral("SELECT JIATINGSN FROM G_JCXXB WHERE AAC001 = %1").arg(patient)).toLongLong();
    }
    // Counts membership rows, independently of familyOf, so a write that updates just one of the
    // two places is noticed.
    int members(qint64 family) { return count(QStringLiteral("G_JT_A2"), QStringLiteral("JIATINGSN = %1").arg(family)); }
    // Exactly one row is required, so a duplicated family number fails as well as a missing one.
    bool familyExists(qint64 family) { return count(QStringLiteral("G_JT_A1"), QStringLiteral("JIATINGSN = %1").arg(family)) == 1; }
};

TEST_F(Families, NumbersAreUniqueUnlessBlankAndComparedAsTyped)
{
    const qint64 a = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("JT-001"));
    ASSERT_GT(a, 0);
    // The exact repeat is refused with -1, and the first family keeps the number.
    EXPECT_EQ(dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("JT-001")), -1);
    EXPECT_GT(dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral(" JT-001")), 0); // differs by its leading blank
    EXPECT_GT(dm().JiaTingDangAn_ChuangJian(&usd, QString()), 0);
    // Blanks alone count as no number, so this does not clash with the null number above; families
    // without a number may coexist.
    EXPECT_GT(dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("   ")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIATINGBIANHAO FROM G_JT_A1 WHERE JIATINGSN = %1").arg(a)).toString(),
              QStringLiteral("JT-001"));
    // A number of 51 characters is refused outright, not cut to fit.
    EXPECT_EQ(dm().JiaTingDangAn_ChuangJian(&usd, QString(51, QLatin1Char('9'))), -1);
    // Four rows remain from six calls: "JT-001", the one with the leading blank, and the two blank
    // numbers. The two refusals left nothing.
    EXPECT_EQ(count(QStringLiteral("G_JT_A1")), 4);
}

// Adding someone who already belongs elsewhere is a move: the old membership goes, and the old
// family goes with it if nobody is left.
TEST_F(Families, MovingAMemberLeavesNoEmptyFamilyBehind)
{
    const qint64 zhang = addPatient(), li = addPatient(QStringLiteral("李四")), wang = addPatient(QStringLiteral("王五"));
    const qint64 a = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("A")), b = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("B"));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, a, zhang));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, a, li));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, b, wang));
    // Backdates the stamps so that the year check after the move can pass only if the move itself
    // wrote a new time on the family left behind.
    exec(QStringLiteral("UPDATE G_JT_A1 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'"));

    // Zhang moves from A to B: one membership, A keeps Li and is stamped.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, b, zhang));
    // Counted by patient and not by family, because a leftover row under A would not show in the
    // count for B.
    EXPECT_EQ(count(QStringLiteral("G_JT_A2"), QStringLiteral("BINGRENSN = %1").arg(zhang)), 1);
    EXPECT_EQ(familyOf(zhang), b);
    EXPECT_EQ(members(a), 1);
    EXPECT_EQ(members(b), 2);
    EXPECT_GT(scalar(QStringLiteral("SELECT R_LASTMODIFYTIME FROM G_JT_A1 WHERE JIATINGSN = %1").arg(a)).toDateTime().date().year(), 2020);

    // Li, A's last member, moves too: A goes.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, b, li));
    EXPECT_FALSE(familyExists(a));
    // Wang was here from the start, Zhang and Li came over: three.
    EXPECT_EQ(members(b), 3);

    // Into a family that does not exist, or a person without an archive:
    // nothing changes.
    EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, 999999, li));
    EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, b, 987654));
    EXPECT_EQ(familyOf(li), b);
    EXPECT_EQ(members(b), 3);
}

// With false as the second argument the same method removes a member. The family passed in does
// not decide which one is left; the patient's recorded family does.
TEST_F(Families, RemovalUsesTheMembersOwnFamilyAndDeletesItWhenEmpty)
{
    const qint64 zhang = addPatient(), li = addPatient(QStringLiteral("李四"));
    const qint64 a = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("A")), b = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("B"));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, a, zhang));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, b, li));

    // Named with the wrong family, Zhang still leaves his own (A), and A,
    // now empty, goes; B is untouched.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, false, b, zhang));
    // The patient's own row must be reset too, not just the membership row deleted, or it would
    // point at a family that is gone.
    EXPECT_EQ(familyOf(zhang), -1);
    EXPECT_FALSE(familyExists(a));
    EXPECT_TRUE(familyExists(b));
    EXPECT_EQ(members(b), 1);

    // Someone in no family has nothing to remove.
    EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, false, b, zhang));
    // Li is the last one in B, so B disappears by the same rule, this time with the right family
    // named.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, false, b, li));
    EXPECT_FALSE(familyExists(b));
    EXPECT_EQ(count(QStringLiteral("G_JT_A2")), 0);
}

// Adds nothing to the fixture; a class of its own gives these tests their own suite name.
class Attachments : public ClinicalTest
{
};

TEST_F(Attachments, StreamAtItsEndIsStoredWholeWithItsSize)
{
    const qint64 patient = addPatient();
    QByteArray picture(300000, '\0');
    // Fills the picture with a pattern that repeats every 251 bytes and so does not line up with
    // power-of-two blocks: a lost or swapped block changes the content. Bytes 0, 1 and 2 are 0,
    // 138 and 25; zero bytes recur, so text handling that stops at a zero would be caught. The
    // cast is needed because 299999 * 7919 is 2375692081, beyond a 32-bit int.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((qint64(i) * 7919) % 251);
    QBuffer stream(&picture);
    stream.open(QIODevice::ReadOnly);
    // Leaves the stream where a caller that has just written or read it would. Reading on from
    // here yields nothing, so the method has to go back to the start to store the whole picture.
    stream.seek(stream.size());
    // Differs from the operator 1 that the health monitoring test finds with usd unchanged, so the
    // stored user is seen to come from this argument.
    usd.UserSN = 6;
    // The link type and the summary are stored trimmed, while the file name keeps its leading
    // blank. The checks below hold the three apart.
    const qint64 id = dm().FuJianTuPian_ZengJia(&usd, patient, &stream, QStringLiteral(" 未关联 "),
                                                QStringLiteral(" 摄像头_2024_05_06_10_15.JPG"), QStringLiteral(" 舌象 "));
    ASSERT_GT(id, 0);
    // The query needs no WHERE because this is the only attachment in the table. The snapshot
    // gives values as text and a null as "<null>".
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT USERSN, BINGRENSN, GUANLIANLEIXING, ZHAIYAO, GUANLIANDANJUHAO, "
                                                       "YUANSHIWENJIANMING, BYTESIZE, DAORUSHIJIAN FROM G_FJ_A1"));
    EXPECT_EQ(row[QStringLiteral("USERSN")], QStringLiteral("6"));
    EXPECT_EQ(row[QStringLiteral("GUANLIANLEIXING")], QStringLiteral("未关联"));
    EXPECT_EQ(row[QStringLiteral("ZHAIYAO")], QStringLiteral("舌象"));
    // No document number is passed in; an unlinked attachment carries -1 and not null.
    EXPECT_EQ(row[QStringLiteral("GUANLIANDANJUHAO")], QStringLiteral("-1"));
    EXPECT_EQ(row[QStringLiteral("YUANSHIWENJIANMING")], QStringLiteral(" 摄像头_2024_05_06_10_15.JPG"));
    EXPECT_EQ(row[QStringLiteral("BYTESIZE")], QString::number(picture.size()));
    EXPECT_NE(row[QStringLiteral("DAORUSHIJIAN")], QStringLiteral("<null>"));
    QBuffer back;
    // Compares the content itself, since BYTESIZE alone would also match a picture of the right
    // length with wrong bytes.
    ASSERT_TRUE(SqlKit(dm()).BLOB_DuShuJu(QStringLiteral("SELECT FUJIANNEIRONG FROM G_FJ_A1 WHERE LIUSHUISN = %1").arg(id), back));
    EXPECT_EQ(back.data(), picture);

    // The summary is replaced as typed; delete takes it away once.
    ASSERT_TRUE(dm().FuJianTuPian_XiuGai(&usd, id, QStringLiteral(" 舌苔薄白 ")));
    // Unlike the insert, which trims the summary, the change keeps the blanks at both ends.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHAIYAO FROM G_FJ_A1")).toString(), QStringLiteral(" 舌苔薄白 "));
    EXPECT_FALSE(dm().FuJianTuPian_XiuGai(&usd, 999999, QStringLiteral("x")));
    EXPECT_TRUE(dm().FuJianTuPian_ShanChu(&usd, id));
    EXPECT_FALSE(dm().FuJianTuPian_ShanChu(&usd, id));
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), 0);
}

TEST_F(Attachments, OversizedOrOrphanAttachmentsAreRefused)
{
    const qint64 patient = addPatient();
    // A file one byte over the limit: refused from its size, before reading.
    QTemporaryFile big;
    ASSERT_TRUE(big.open());
    // Resizing gives the file its length without building that much data in memory.
    ASSERT_TRUE(big.resize(kAttachmentMaxBytes + 1));
    EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, patient, &big, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                        QStringLiteral("big.png"), QString()),
              -1);
    // Reading would have moved the position on from zero, so this shows that the size alone
    // decided.
    EXPECT_EQ(big.pos(), 0);

    // The hex escape ends at the P because P is no hex digit; a letter from A to F there would be
    // taken into the escape.
    QByteArray small("\x89PNG small");
    QBuffer stream(&small);
    stream.open(QIODevice::ReadOnly);
    // From here each call has one thing wrong: an unknown patient, then no stream, then a file
    // name of 251 characters.
    EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, 987654, &stream, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                        QStringLiteral("a.png"), QString()),
              -1);
    EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, patient, nullptr, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                        QStringLiteral("a.png"), QString()),
              -1);
    EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, patient, &stream, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                        QString(251, QLatin1Char('n')), QString()),
              -1);
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), 0);

    // Exactly at the limit is taken.
    QTemporaryFile limit;
    ASSERT_TRUE(limit.open());
    ASSERT_TRUE(limit.resize(kAttachmentMaxBytes));
    EXPECT_GT(dm().FuJianTuPian_ZengJia(&usd, patient, &limit, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                        QStringLiteral("scan.jpg"), QString()),
              0);
    // The limit is inclusive, and the refusals above stored nothing, so the single row read here
    // is this file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BYTESIZE FROM G_FJ_A1")).toLongLong(), kAttachmentMaxBytes);
}

class HealthMonitoring : public ClinicalTest
{
};

TEST_F(HealthMonitoring, ValuesAreKeptAtFourDecimalsAndDeletedOnce)
{
    const qint64 patient = addPatient();
    // Expected values are decimal text parsed to Money, which keeps the comparison exact where
    // comparing doubles would not be.
    struct Case {
        const QString kind;
        double first, second;
        const char *storedFirst, *storedSecond;
    };
    // Pins rounding to four decimals with halves going away from zero: 6.123456 gives 6.1235,
    // 0.00005 gives 0.0001 and -0.28505 gives -0.2851. Cutting off instead would give 0.0000 and
    // -0.2850 for the last two.
    const QList<Case> cases = {
        {_dbFieldValue_JianKangJianCeLeiXing_XueYa, 135, 85, "135", "85"},
        {_dbFieldValue_JianKangJianCeLeiXing_TiWen, 36.85, 0, "36.85", "0"},
        {_dbFieldValue_JianKangJianCeLeiXing_XueTang, 6.123456, 0, "6.1235", "0"},
        {_dbFieldValue_JianKangJianCeLeiXing_NiaoSuan, 0.00005, 0, "0.0001", "0"},
        {_dbFieldValue_JianKangJianCeLeiXing_TiZhong, -0.28505, 0, "-0.2851", "0"},
    };
    qint64 id = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The caller supplies the record number for measurements, so the five cases become 1001 to
        // 1005; the checks after the loop rely on these numbers.
        ++id;
        ASSERT_TRUE(dm().JianKangJianCe_ZengJia(&usd, id, patient, c.kind, QStringLiteral(" 早餐后 "), c.first, c.second,
                                                QDateTime(QDate(2024, 6, 1), QTime(7, 30))));
        EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT JIEGUO1 FROM G_JCXXB_A2 WHERE MINGXIJILUSN = %1").arg(id))),
                  *Money::parse(QString::fromLatin1(c.storedFirst)));
        EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT JIEGUO2 FROM G_JCXXB_A2 WHERE MINGXIJILUSN = %1").arg(id))),
                  *Money::parse(QString::fromLatin1(c.storedSecond)));
    }
    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT JIANCEBEIZHU, CAOZUOYUANSN, JIANCEXIANGMU FROM G_JCXXB_A2 "
                                                       "WHERE MINGXIJILUSN = 1001"));
    // The remark keeps its blanks, unlike an attachment's summary.
    EXPECT_EQ(row[QStringLiteral("JIANCEBEIZHU")], QStringLiteral(" 早餐后 "));
    EXPECT_EQ(row[QStringLiteral("CAOZUOYUANSN")], QStringLiteral("1"));

    EXPECT_TRUE(dm().JianKangJianCe_ShanChu(&usd, 1001));
    EXPECT_FALSE(dm().JianKangJianCe_ShanChu(&usd, 1001));
    // Five were stored and 1001 was deleted, which leaves four.
    EXPECT_EQ(count(QStringLiteral("G_JCXXB_A2")), 4);

    // The same id twice, no time, no archive, a remark too long: nothing stored.
    const QDateTime when(QDate(2024, 6, 1), QTime(8, 0));
    // Uses 1002 because that row still exists; 1001 has just been deleted and would not test a
    // duplicate.
    EXPECT_FALSE(dm().JianKangJianCe_ZengJia(&usd, 1002, patient, _dbFieldValue_JianKangJianCeLeiXing_XinLv, QString(), 72, 0, when));
    EXPECT_FALSE(dm().JianKangJianCe_ZengJia(&usd, 2000, patient, _dbFieldValue_JianKangJianCeLeiXing_XinLv, QString(), 72, 0, QDateTime()));
    EXPECT_FALSE(dm().JianKangJianCe_ZengJia(&usd, 2001, 987654, _dbFieldValue_JianKangJianCeLeiXing_XinLv, QString(), 72, 0, when));
    EXPECT_FALSE(dm().JianKangJianCe_ZengJia(&usd, 2002, patient, _dbFieldValue_JianKangJianCeLeiXing_XinLv,
                                             QString(101, QLatin1Char('r')), 72, 0, when));
    EXPECT_EQ(count(QStringLiteral("G_JCXXB_A2")), 4);
}

// Families, attachments and health monitoring, refused: each says why.
TEST_F(Families, EveryRefusalOfTheArchiveSaysWhyInTheClinicsWords)
{
    // The loner stays outside any family throughout, which makes him fit both for the removal that
    // finds no family and for the move into a missing one.
    const qint64 patient = addPatient(), loner = addPatient(QStringLiteral("李四"));
    const qint64 family = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("JT-001"));
    ASSERT_GT(family, 0);
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, patient));
    QTemporaryFile big;
    ASSERT_TRUE(big.open());
    ASSERT_TRUE(big.resize(kAttachmentMaxBytes + 1));
    // Serves as the unknown number for a family, an attachment and a measurement alike.
    const qint64 missing = 999999;
    const QString memberKeys = QStringLiteral("JIATINGSN=%1 BINGRENSN=%2");
    // One refusal: the operation and keys it should be reported under, the reason expected, and
    // the call that provokes it. The call checks its own return value, since some refuse with -1
    // and others with false.
    struct Case {
        QString operation, keys, reason;
        std::function<void()> write;
    };
    // The lambdas capture by reference, so they must run while the locals above are alive, as the
    // loop below does.
    const Case cases[] = {
        {QStringLiteral("JiaTingDangAn_ChuangJian"), QString(), kArchiveRefused_FamilyNumberTaken,
         [&] { EXPECT_EQ(dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("JT-001")), -1); }},
        {QStringLiteral("JiaTingDangAn_XiuGaiChengYuan"), memberKeys.arg(family).arg(loner), kArchiveRefused_NotInFamily,
         [&] { EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, false, family, loner)); }},
        {QStringLiteral("JiaTingDangAn_XiuGaiChengYuan"), memberKeys.arg(missing).arg(loner), kArchiveRefused_NoFamily,
         [&] { EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, missing, loner)); }},
        {QStringLiteral("JiaTingDangAn_XiuGaiChengYuan"), memberKeys.arg(family).arg(987654), kPatientRefused_NotFound,
         [&] { EXPECT_FALSE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, family, 987654)); }},
        {QStringLiteral("FuJianTuPian_ZengJia"), QStringLiteral("BINGRENSN=%1").arg(patient),
         FormatText(_ucsvFuJianTuPian_TaiDa, {kAttachmentMaxBytes + 1, kAttachmentMaxBytes}),
         [&] {
             // The expected text names the actual size first and the limit second, here one byte
             // apart.
             EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, patient, &big, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                                 QStringLiteral("big.png"), QString()),
                       -1);
         }},
        {QStringLiteral("FuJianTuPian_ZengJia"), QStringLiteral("BINGRENSN=%1").arg(patient),
         kArchiveRefused_AttachmentUnreadable,
         [&] {
             // Operation and keys equal those of the oversized case; the reason alone tells the
             // two refusals apart.
             EXPECT_EQ(dm().FuJianTuPian_ZengJia(&usd, patient, nullptr, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                                 QStringLiteral("a.png"), QString()),
                       -1);
         }},
        {QStringLiteral("FuJianTuPian_XiuGai"), QStringLiteral("LIUSHUISN=%1").arg(missing), kArchiveRefused_NoAttachment,
         [&] { EXPECT_FALSE(dm().FuJianTuPian_XiuGai(&usd, missing, QStringLiteral("摘要"))); }},
        {QStringLiteral("FuJianTuPian_ShanChu"), QStringLiteral("LIUSHUISN=%1").arg(missing), kArchiveRefused_NoAttachment,
         [&] { EXPECT_FALSE(dm().FuJianTuPian_ShanChu(&usd, missing)); }},
        {QStringLiteral("JianKangJianCe_ShanChu"), QStringLiteral("MINGXIJILUSN=%1").arg(missing), kArchiveRefused_NoMeasurement,
         [&] { EXPECT_FALSE(dm().JianKangJianCe_ShanChu(&usd, missing)); }},
        {QStringLiteral("JianKangJianCe_ZengJia"), QStringLiteral("MINGXIJILUSN=2000 BINGRENSN=%1").arg(patient),
         kClinicalRefused_NoDate,
         [&] {
             // The keys name the record number and the patient even though nothing is stored under
             // them.
             EXPECT_FALSE(dm().JianKangJianCe_ZengJia(&usd, 2000, patient, _dbFieldValue_JianKangJianCeLeiXing_XinLv,
                                                      QString(), 72, 0, QDateTime()));
         }},
    };
    for (const Case &c : cases)
        ExpectRefused(c.operation, c.keys, c.reason, c.write);
    // What the setup made is still there and nothing more: one family with one member.
    EXPECT_EQ(count(QStringLiteral("G_JT_A1")), 1);
    EXPECT_EQ(members(family), 1);
    EXPECT_EQ(familyOf(loner), -1);
    // Counts cannot be negative, so a sum of zero means that both tables are empty.
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")) + count(QStringLiteral("G_JCXXB_A2")), 0);
}
