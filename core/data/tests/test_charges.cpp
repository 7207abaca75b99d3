// Charge documents: the money of a bill, writing and revoking documents, and
// the arrears of the patient's own share.
#include "ClinicTestKit.h"
#include "RowSnapshot.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ChargeMoney, TenthsAddUpExactly)
{
    TShouFeiDanMingXiDic lines;
    lines[1].SL = 1;
    lines[1].DJ_K1 = lines[1].DJ_K2 = Yuan("0.20");
    lines[2].SL = 1;
    lines[2].DJ_K1 = lines[2].DJ_K2 = Yuan("0.10");
    const auto a = ChargeAmounts(lines, Money());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K2, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.30"));
    EXPECT_EQ(a->XJ_A1K1, Money());
}

TEST(ChargeMoney, TheListTotalSplitsWithoutLosingACent)
{
    // 0.03 split evenly: each half rounded alone would make 0.04.
    TShouFeiDanMingXiDic lines;
    lines[1].SL = 3;
    lines[1].DJ_K1 = Yuan("0.01");
    lines[1].DJ_K2 = Yuan("0.02");
    const auto a = ChargeAmounts(lines, Yuan("0.03"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->DUE_TOTAL, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A1K2 + a->XJ_A2K2, Yuan("0.06"));
    EXPECT_EQ(a->XJ_A2K1, Yuan("0.02")); // 0.015 away from zero
    EXPECT_EQ(a->XJ_A1K1, Yuan("0.01"));
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("0.07")).has_value());
    EXPECT_FALSE(ChargeAmounts(lines, Yuan("-0.01")).has_value());
}

} // namespace

namespace {

const QStringList kChargeTables{QStringLiteral("G_AE23_A1"),    QStringLiteral("G_AE23_A2"),
                                QStringLiteral("G_AE23_A1T2"),  QStringLiteral("G_AE23_A2T2"),
                                QStringLiteral("G_AE23_GR_HX"), QStringLiteral("G_AE23_GR_HK"),
                                QStringLiteral("G_AE22_A1"),    QStringLiteral("G_AE22_A2"),
                                QStringLiteral("G_AE22_A3"),    QStringLiteral("G_JCXXB_A3")};

class ChargeDocuments : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        cashier.UserSN = 4;
        patient = int(NewPatient(dm(), QStringLiteral("黄敏")));
    }
    int nextDocument() { return int(dm().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO"))); }
    int nextLine() { return int(dm().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"))); }
    _TShouFeiDanJuMingXiTempRec line(int document, const char *listPrice, const char *price, int quantity)
    {
        _TShouFeiDanJuMingXiTempRec l;
        l.SHOUFEIDANJUHAO = document;
        l.MINGXIJILUSN = nextLine();
        l.MLSN = 900 + l.MINGXIJILUSN % 7;
        l.MC = QStringLiteral("诊查费");
        l.GG = QStringLiteral("次");
        l.DW = QStringLiteral("次");
        l.SL = quantity;
        l.DJ_K1 = Yuan(listPrice);
        l.DJ_K2 = Yuan(price);
        l.YBLB = QStringLiteral("甲类");
        return l;
    }
    // A bill made up by the charging desk's rules: the payer's due as given,
    // the rest the patient's, of which he pays `paid` now.
    _TShouFeiDanJuTempRec header(int document, const TShouFeiDanMingXiDic &lines, Money payerDue, Money paid)
    {
        _TShouFeiDanJuTempRec d;
        d.SHOUFEIDANJUHAO = document;
        d.SHOUFEIDANPICIHAO = document - 1;
        d.SHOUFEIYUANSN = cashier.UserSN;
        d.BINGRENSN = patient;
        d.XM = QStringLiteral("黄敏");
        d.XB = QStringLiteral("女");
        d.FUKUAN_A1 = payerDue.isZero() ? _dbFieldValue_FuKuan_A1_WuDiSanFang : _dbFieldValue_FuKuan_A1_ZhiGongYiBao;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_XianJin;
        const auto a = ChargeAmounts(lines, payerDue);
        EXPECT_TRUE(a.has_value());
        if (a) {
            d.XJ_A1K1 = a->XJ_A1K1;
            d.XJ_A1K2 = a->XJ_A1K2;
            d.XJ_A2K1 = a->XJ_A2K1;
            d.XJ_A2K2 = a->XJ_A2K2;
        }
        d.XJ_A2K3 = paid;
        d.YISHENGSN = 12;
        d.KESHISN = 3;
        d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        d.MENZHENZHENDUAN = QStringLiteral("上呼吸道感染");
        d.ICDBIANMA = QStringLiteral("J06.9");
        return d;
    }
    // The bill of the arrears cases: 100.00, the outside payer 60.00, the
    // patient 40.00 of which he pays 30.00 now.
    int hundredBill()
    {
        const int n = nextDocument();
        TShouFeiDanMingXiDic lines;
        const auto l = line(n, "50.00", "50.00", 2);
        lines.insert(l.MINGXIJILUSN, l);
        EXPECT_TRUE(dm().ShouFeiDan_XieShouFeiDan(header(n, lines, Yuan("60"), Yuan("30")), lines, 0, 0, 0));
        return n;
    }
    Money column(int document, const char *name)
    {
        return Money::fromVariant(scalar(QStringLiteral("SELECT %1 FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %2")
                                             .arg(QLatin1String(name))
                                             .arg(document)));
    }
    Money arrears(int document)
    {
        return ChargeArrears(column(document, "XJ_A2K2"), column(document, "XJ_A2K3"), column(document, "XJ_A2K4"));
    }
    Money balance(int who)
    {
        const auto a = dm().ReadPrepaymentAccount(who);
        EXPECT_TRUE(a.has_value());
        return a ? a->Balance() : Money();
    }
    TmyUserSecurityData cashier;
    int patient = -1;
};

TEST_F(ChargeDocuments, ADocumentIsStoredAsTheDeskMadeIt)
{
    const int n = nextDocument();
    TShouFeiDanMingXiDic lines;
    for (const auto &l : {line(n, "12.50", "10.00", 2), line(n, "3.333", "3.333", 3)})
        lines.insert(l.MINGXIJILUSN, l);
    const _TShouFeiDanJuTempRec d = header(n, lines, Yuan("5.00"), Yuan("20.00"));
    ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(d, lines, 0, 0, 0));

    const auto row = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(row["SHOUFEIDANPICIHAO"], QString::number(n - 1));
    EXPECT_EQ(row["SHOUFEIYUANSN"], QStringLiteral("4"));
    EXPECT_EQ(row["FUKUAN_A1"], QStringLiteral("城镇职工基本医疗保险"));
    EXPECT_EQ(row["MENZHENZHENDUAN"], QStringLiteral("上呼吸道感染"));
    EXPECT_NE(row["R_GUID"], QStringLiteral("<null>"));
    EXPECT_NE(row["SHOUFEISHIJIAN"], QStringLiteral("<null>"));
    EXPECT_EQ(column(n, "XJ_A1K2") + column(n, "XJ_A2K2"), Yuan("30.00")); // 20.00 + 10.00 (9.999)
    EXPECT_EQ(column(n, "XJ_A1K1") + column(n, "XJ_A2K1"), Yuan("35.00")); // 25.00 + 10.00
    EXPECT_EQ(column(n, "XJ_A2K3"), Yuan("20"));
    EXPECT_EQ(column(n, "XJ_A2K3_INIT"), Yuan("20"));
    EXPECT_EQ(column(n, "XJ_A2K4"), Money());
    EXPECT_EQ(column(n, "XJ_A1K4"), Money());
    EXPECT_EQ(arrears(n), Yuan("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = %1").arg(n)).toInt(), 2);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT DJ_K2 FROM G_AE23_A2 WHERE MINGXIJILUSN = %1")
                                            .arg(lines.lastKey()))),
              Yuan("3.333"));

    // A header without lines.
    const int bare = nextDocument();
    _TShouFeiDanJuTempRec h = header(bare, {}, Money(), Money());
    h.XJ_A2K2 = h.XJ_A2K1 = Yuan("8.00");
    h.XJ_A2K3 = Yuan("8.00");
    ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(h, {}, 0, 0, 0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = %1").arg(bare)).toInt(), 0);
}

TEST_F(ChargeDocuments, DocumentsThatDoNotAddUpOrLinkToNothingAreRefused)
{
    const int n = nextDocument();
    TShouFeiDanMingXiDic lines;
    const auto l = line(n, "10.00", "10.00", 1);
    lines.insert(l.MINGXIJILUSN, l);
    const _TShouFeiDanJuTempRec good = header(n, lines, Money(), Yuan("10"));

    struct Case {
        const char *what;
        std::function<void(_TShouFeiDanJuTempRec &, TShouFeiDanMingXiDic &)> spoil;
        qint64 stockOut = 0, order = 0, deduction = 0;
    } cases[] = {
        {"no document number", [](auto &d, auto &) { d.SHOUFEIDANJUHAO = -1; }},
        {"dues that do not make up the lines", [](auto &d, auto &) { d.XJ_A2K2 = Yuan("9.99"); }},
        {"paid more than due", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("10.01"); }},
        {"a negative payment", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("-1"); }},
        {"a part of a cent", [](auto &d, auto &) { d.XJ_A2K3 = Yuan("9.999"); }},
        {"a line of another document", [](auto &, auto &m) { m.first().SHOUFEIDANJUHAO += 1; }},
        {"a name longer than its column", [](auto &d, auto &) { d.XM = QString(51, QLatin1Char('x')); }},
        {"a payment text longer than its column", [](auto &d, auto &) { d.FUKUAN_A2 = QString(21, QLatin1Char('x')); }},
        {"a prepayment deduction that does not exist", [](auto &, auto &) {}, 0, 0, 987654},
    };
    const auto before = TablesFingerprint(dm(), kChargeTables);
    for (const Case &c : cases) {
        _TShouFeiDanJuTempRec d = good;
        TShouFeiDanMingXiDic m = lines;
        c.spoil(d, m);
        EXPECT_FALSE(dm().ShouFeiDan_XieShouFeiDan(d, m, c.stockOut, c.order, c.deduction)) << c.what;
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
    }
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);
    EXPECT_TRUE(dm().ShouFeiDan_XieShouFeiDan(good, lines, 0, 0, 0));
    // The same number twice is one document.
    EXPECT_FALSE(dm().ShouFeiDan_XieShouFeiDan(good, lines, 0, 0, 0));
}

TEST_F(ChargeDocuments, ArrearsAreRepaidAndWrittenOffOnlyAsTheyStand)
{
    const int n = hundredBill();
    EXPECT_EQ(column(n, "XJ_A1K2"), Yuan("60"));
    EXPECT_EQ(column(n, "XJ_A2K2"), Yuan("40"));
    EXPECT_EQ(arrears(n), Yuan("10"));

    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("4"),
                                                    _dbFieldValue_FuKuan_A2_WeiXin));
    EXPECT_EQ(column(n, "XJ_A2K3"), Yuan("34"));
    EXPECT_EQ(column(n, "XJ_A2K3_INIT"), Yuan("30"));
    const auto repayment = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(Money::fromVariant(repayment["A2K3"]), Yuan("4"));
    EXPECT_EQ(repayment["FUKUAN_A2"], QStringLiteral("微信"));
    EXPECT_EQ(repayment["CAOZUOYUANSN"], QStringLiteral("4"));

    // The caller's figure is no longer the open arrears (6.00).
    const auto afterRepayment = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("4"),
                                                     _dbFieldValue_FuKuan_A2_WeiXin));
    struct Refused {
        const char *what;
        const char *open, *amount;
    } refusedRepayments[] = {{"nothing", "6", "0"}, {"a negative amount", "6", "-1"}, {"more than is open", "6", "6.01"}};
    for (const Refused &r : refusedRepayments)
        EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan(r.open), Yuan(r.amount),
                                                         _dbFieldValue_FuKuan_A2_XianJin))
            << r.what;
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, 55555, Yuan("6"), Yuan("1"),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("5.99")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.01")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Money()));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, 55555, Yuan("6")));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), afterRepayment);

    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.00")));
    EXPECT_EQ(column(n, "XJ_A2K4"), Yuan("6"));
    EXPECT_EQ(arrears(n), Money());
    const auto writeOff = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE23_GR_HX WHERE SHOUFEIDANJUHAO = %1").arg(n));
    EXPECT_EQ(Money::fromVariant(writeOff["A2K4"]), Yuan("6"));
    EXPECT_EQ(writeOff["CAOZUOYUANSN"], QStringLiteral("4"));

    // Nothing is open any more.
    const auto settled = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHeXiao(&cashier, n, Yuan("6.00")));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("6"), Yuan("1"),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Money(), Money(),
                                                     _dbFieldValue_FuKuan_A2_XianJin));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), settled);
}

TEST_F(ChargeDocuments, RepaymentFromPrepaymentIsOneTransactionWithItsDeduction)
{
    const int n = hundredBill();
    ASSERT_TRUE(dm().YuFuKuanZhangHu_KaiHu(patient, 4));
    ASSERT_TRUE(dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(patient, 4, Yuan("5"), _dbFieldValue_FuKuan_A2_XianJin, QString()));

    // Short of money: nothing at all is written.
    auto before = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("6"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);

    // The deduction succeeds but the arrears guard fails: the account is as it was.
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("9"), Yuan("3"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);

    // A write error after the deduction (here: the repayment log refuses
    // rows) leaves the account as it was too.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_HK FOR G_AE23_GR_HK BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_TEST_REFUSED; END"));
    before = TablesFingerprint(dm(), kChargeTables);
    EXPECT_FALSE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("3"),
                                                     _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(TablesFingerprint(dm(), kChargeTables), before);
    exec(QStringLiteral("DROP TRIGGER T_TEST_REFUSE_HK"));

    ASSERT_TRUE(dm().ShouFeiDan_GeRenQianFeiHuiKuan(&cashier, patient, n, Yuan("10"), Yuan("3"),
                                                    _dbFieldValue_FuKuan_A2_YuFuFeiDiKou));
    EXPECT_EQ(balance(patient), Yuan("2"));
    EXPECT_EQ(arrears(n), Yuan("7"));
    const qint64 repaymentId = scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_AE23_GR_HK")).toLongLong();
    const auto deduction = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_AE22_A3"));
    EXPECT_EQ(deduction["KOUFEIFANGSHI"], QStringLiteral("欠费回款抵扣"));
    EXPECT_EQ(deduction["GUANLIANDANJUHAO"], QString::number(repaymentId));
    EXPECT_EQ(Money::fromVariant(deduction["JINE_K2"]), Yuan("3"));
}

TEST_F(ChargeDocuments, AThousandRandomBillsAddUpToTheCent)
{
    // Members of three types; bills of one to six lines at list or member
    // prices, some split with an outside payer, some paid only in part.
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('A', '银卡', TRUE, 95.000)"));
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('B', '金卡', TRUE, 87.500)"));
    const QStringList types{QStringLiteral("01"), QStringLiteral("A"), QStringLiteral("B")};
    QVector<int> payers;
    for (int i = 0; i < 6; ++i) {
        payers << int(NewPatient(dm(), QStringLiteral("会员%1").arg(i)));
        if (i < 3) {
            ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&cashier, payers.last(), types[i], QString()));
        }
    }
    std::mt19937 random(20240506);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QMap<int, Money> duePerPayer;
    Money allDue, allList;
    for (int bill = 0; bill < 1000; ++bill) {
        patient = payers[pick(0, payers.size() - 1)];
        QString name, code;
        Money percent;
        dm().HuiYuan_HuoQuGeRenXinXi(patient, name, code, percent);
        const int n = nextDocument();
        TShouFeiDanMingXiDic lines;
        for (int k = pick(1, 6); k > 0; --k) {
            _TShouFeiDanJuMingXiTempRec l = line(n, "0", "0", pick(1, 30));
            l.DJ_K1 = Money::fromRaw(int64_t(pick(1, 99999)) * 10); // up to 99.999
            l.DJ_K2 = MemberUnitPrice(l.DJ_K1, percent);
            lines.insert(l.MINGXIJILUSN, l);
        }
        const Money due = ChargeAmounts(lines, Money())->DUE_TOTAL;
        const Money payerDue = pick(0, 2) == 0 ? Money() : Money::fromRaw(due.raw() / 100 * pick(0, 100) / 100 * 100);
        const auto a = ChargeAmounts(lines, payerDue);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->XJ_A1K2 + a->XJ_A2K2, a->DUE_TOTAL);
        EXPECT_EQ(a->XJ_A1K1 + a->XJ_A2K1, a->LIST_TOTAL);
        const Money paid = Money::fromRaw(a->XJ_A2K2.raw() / 100 * pick(80, 100) / 100 * 100);
        ASSERT_TRUE(dm().ShouFeiDan_XieShouFeiDan(header(n, lines, payerDue, paid), lines, 0, 0, 0)) << bill;
        duePerPayer[patient] += a->DUE_TOTAL;
        allDue += a->DUE_TOTAL;
        allList += a->LIST_TOTAL;
    }
    // What the database holds adds up to what the desk computed, to the cent.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT SUM(XJ_A1K2 + XJ_A2K2) FROM G_AE23_A1"))), allDue);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT SUM(XJ_A1K1 + XJ_A2K1) FROM G_AE23_A1"))), allList);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A1 H WHERE H.XJ_A1K2 + H.XJ_A2K2 <> (SELECT "
                                    "SUM(CAST(L.SL * L.DJ_K2 AS NUMERIC(18,2))) FROM G_AE23_A2 L WHERE "
                                    "L.SHOUFEIDANJUHAO = H.SHOUFEIDANJUHAO)")).toInt(),
              0);
    // Every member's points are his dues since he joined, rounded once.
    for (int i = 0; i < 3; ++i) {
        const Money due = duePerPayer.value(payers[i]);
        const int expected = int(due.roundedTo(0).raw() / Money::kScale);
        EXPECT_EQ(scalar(QStringLiteral("SELECT DANGQIANJIFEN FROM G_JCXXB_A3 WHERE AAC001 = %1").arg(payers[i])).toInt(),
                  expected);
    }
}

} // namespace
