// The dashboard's reminder counts on a small clinic whose every row was
// chosen to sit just inside or just outside one of the six rules; the
// expected figures are counted by hand from the fixture.
#include "ClinicTestKit.h"
#include "StockFixture.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

namespace {

class ReminderCounts : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        today = dm().DBExecProc_GetDBServerDateTime().date();
        patient = int(NewPatient(dm(), QStringLiteral("王芳")));
    }

    qint64 item(const QString &name, const QString &cls, int threshold, bool locked = false)
    {
        const qint64 mlsn = newItem(name, cls);
        _T3MLRec rec;
        rec.MLSN = mlsn;
        rec.LB_3MDLB = cls;
        rec.MC = name;
        rec.DW = QStringLiteral("盒");
        rec.DJ_JJ = Money::fromInt(2);
        rec.DJ_SJ = Money::fromInt(3);
        rec.YPSLBJ = threshold;
        rec.ISLOCKED = locked;
        EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
        return mlsn;
    }

    // Draws a whole batch, so that it has no stock left.
    void drawAll(qint64 mlsn, qint64 batchId, int quantity)
    {
        TWuPinChuKuDict dict;
        dict.insert(1, request(mlsn, quantity, batchId));
        ASSERT_TRUE(dm().WuPinChuKu_DengJi(&usd, dict, true, _dbFieldValue_ChuKuDanLeiXing_ShiWuBaoSun, false, false,
                                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
        ASSERT_EQ(remainder(batchId), 0);
    }

    // A charge document without lines of a walk-in's own share: due, paid
    // at the desk. Its number.
    int chargeDocument(const char *due, const char *paid) { return chargeDocument(Yuan(due), Yuan(paid)); }
    int chargeDocument(Money due, Money paid)
    {
        _TShouFeiDanJuTempRec d;
        d.SHOUFEIDANJUHAO = int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO")));
        d.SHOUFEIDANPICIHAO = d.SHOUFEIDANJUHAO;
        d.SHOUFEIYUANSN = usd.UserSN;
        d.BINGRENSN = patient;
        d.XM = QStringLiteral("王芳");
        d.XB = _dbFieldValue_SEX_Female;
        d.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_XianJin;
        d.XJ_A2K1 = d.XJ_A2K2 = due;
        d.XJ_A2K3 = paid;
        d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        EXPECT_TRUE(dm().ShouFeiDan_XieShouFeiDan(d, {}, 0, 0, 0))
            << due.toDecimalText().toStdString() << " " << paid.toDecimalText().toStdString();
        return d.SHOUFEIDANJUHAO;
    }

    int registration(const QDate &day)
    {
        _TGuaHaoDanDengJiRec r;
        r.YUYUESHIJIAN = QDateTime(day, QTime(0, 0));
        r.YUYUEYISHENGSN = 1;
        r.BINGRENSN = patient;
        r.JIUZHENYOUXIANJIBIE = QStringLiteral("A");
        r.JIUZHENSHIJIANDUAN = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu;
        r.YINGSHOUJINE = Yuan("8.00");
        const int n = int(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_GUAHAO_A1_DANJUHAO")));
        EXPECT_TRUE(dm().GuaHaoDan_DengJi(n, &usd, r));
        return n;
    }

    qint64 followUp(const QDate &day)
    {
        const qint64 n = dm().MenZhenSuiFang_YuYueDengJi(&usd, patient, 1, day, QStringLiteral("电话"),
                                                         QStringLiteral("复查"), QString());
        EXPECT_GT(n, 0);
        return n;
    }

    QDate today;
    int patient = -1;
};

} // namespace

TEST_F(ReminderCounts, AnEmptyClinicCountsNothing)
{
    const TReminderCounts counts = dm().ReadReminderCounts();
    EXPECT_EQ(counts.KuCunDaoQi, 0);
    EXPECT_EQ(counts.KuCunDiLiang, 0);
    EXPECT_EQ(counts.TeJiaHuoDong, 0);
    EXPECT_EQ(counts.QianFei, 0);
    EXPECT_EQ(counts.QianFeiJinE, Money());
    EXPECT_EQ(counts.GuaHaoDan, 0);
    EXPECT_EQ(counts.SuiFang, 0);
}

TEST_F(ReminderCounts, EachCountTakesTheRowsOnItsSideOfTheLine)
{
    // Expiring batches: expired yesterday and due in exactly 30 days count;
    // due in 31 days, without an expiry date, or used up do not.
    const qint64 xiyao = item(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, 10);
    batch(xiyao, 10, today.addDays(-1));
    const qint64 caoyao = item(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao, 5);
    batch(caoyao, 6, today.addDays(31));
    const qint64 chengyao = item(QStringLiteral("六味地黄丸"), _dbFieldValue_3MDLB_ChengYao, 0);
    batch(chengyao, 2, QDate());
    const qint64 spare = item(QStringLiteral("布洛芬片"), _dbFieldValue_3MDLB_XiYao, 0);
    batch(spare, 3, today.addDays(30));
    drawAll(spare, batch(spare, 4, today.addDays(5)), 4);

    // Low stock: at the threshold (10 of 10) and below it (0 of 3) count;
    // above it (6 of 5), no threshold, a locked item and a service do not.
    item(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai, 3);
    item(QStringLiteral("停用药"), _dbFieldValue_3MDLB_XiYao, 10, true);
    item(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, 5);

    // Special prices: one running, one not begun, one over.
    const QDateTime now = dm().DBExecProc_GetDBServerDateTime();
    auto special = [&](qint64 mlsn, const QDateTime &from, const QDateTime &to) {
        const qint64 id = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        EXPECT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, id, mlsn, from, to, Yuan("3"), Yuan("2"), QString()));
    };
    special(xiyao, now.addDays(-1), now.addDays(1));
    special(caoyao, now.addSecs(3600), now.addDays(2));
    special(chengyao, now.addDays(-2), now.addSecs(-3600));

    // Arrears: 40 + 20.25 + 0.01 owed; a paid-up document, one whose
    // arrears were written off and one repaid in full owe nothing.
    chargeDocument("100", "60");
    const int partlyRepaid = chargeDocument("50.50", "20");
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&usd, patient, partlyRepaid, Yuan("30.50"), Yuan("10.25"),
                                                    _dbFieldValue_FuKuan_A2_XianJin));
    chargeDocument("0.01", "0");
    chargeDocument("80", "80");
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&usd, chargeDocument("30", "10"), Yuan("20")));
    const int repaid = chargeDocument("12", "2");
    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&usd, patient, repaid, Yuan("10"), Yuan("10"),
                                                    _dbFieldValue_FuKuan_A2_XianJin));

    // Today's waiting slips: one; yesterday's, tomorrow's and an accepted
    // one of today do not count.
    registration(today);
    registration(today.addDays(-1));
    registration(today.addDays(1));
    TmyUserSecurityData doctor;
    doctor.UserSN = 1;
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(registration(today), &doctor));

    // Follow-ups from 3 days before to 3 days after today, both ends in; a
    // carried-out one of today no longer waits.
    for (int offset : {-4, -3, 0, 3, 4})
        followUp(today.addDays(offset));
    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, followUp(today), 1, 1, today, QStringLiteral("好转"),
                                                 QStringLiteral("电话")));

    const TReminderCounts counts = dm().ReadReminderCounts();
    EXPECT_EQ(counts.KuCunDaoQi, 2);
    EXPECT_EQ(counts.KuCunDiLiang, 2);
    EXPECT_EQ(counts.TeJiaHuoDong, 1);
    EXPECT_EQ(counts.QianFei, 3);
    EXPECT_EQ(counts.QianFeiJinE, Yuan("60.26"));
    EXPECT_EQ(counts.GuaHaoDan, 1);
    EXPECT_EQ(counts.SuiFang, 3);
    EXPECT_FALSE(dm().InTransaction()) << "the counts leave no transaction open";
}

TEST_F(ReminderCounts, ArrearsBeyondWhatADoubleHoldsSumToTheCent)
{
    // Near 4.5 x 10^13 a double steps by 1/128: read through one, the sum
    // would come back as ...0.0312. Beyond the amount range the data layer
    // writes, such a document can only be one stored before that range was
    // kept, or by another program: it is stored here as it would stand.
    exec(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, SHOUFEIDANPICIHAO, BINGRENSN, SHOUFEISHIJIAN, XJ_A1K2, "
                        "XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4) VALUES (%1, %1, %2, LOCALTIMESTAMP, 0, "
                        "45000000000000.01, 45000000000000.01, 0, 0, 0)")
             .arg(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO")))
             .arg(patient));
    chargeDocument("0.02", "0");
    const TReminderCounts counts = dm().ReadReminderCounts();
    EXPECT_EQ(counts.QianFei, 2);
    EXPECT_EQ(counts.QianFeiJinE.toDecimalText().toStdString(), "45000000000000.0300");
}
