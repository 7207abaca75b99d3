// The order list's one-click charge of a 15-line order with its stock-out
// and prepayment deduction, on a catalogue of 20,000 items with 200,000
// batches, and the revocation of that charge, timed apart. In one run, the
// ways taking turns: our layer (the bill prepared from the order's number
// and posted; the data module's revocation), the same SQL statements each
// prepared once per transaction ("limit", the headline's reference: the "_x"
// counters are the ratios to it), and the same statements prepared again at
// each use by plain queries ("bare"). What one benchmark times the other
// undoes outside the timing, so each round meets the same stock and
// account. Each way reports its mean, its worst round and the machine's load.
#include "BareCharge.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "StockGenerator.h"
#include "UGloResourceString.h"
#include "UOneClickChargeData.h"
#include "UPardexaError.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kItems = 20000;
constexpr int kBatchesPerItem = 10;
constexpr int kLines = 15;

TMyDataModule &dm()
{
    return BenchData();
}

struct Clinic {
    TmyUserSecurityData usd;
    TPatientData patient;
    qint64 order = -1;
    TOrderListRow row;
};

// The catalogue and its stock, a patient with a prepayment account, and his
// order of fifteen stocked items whose earliest batch holds what the order
// takes (so the bare statements may draw from that batch alone).
Clinic &clinic()
{
    static std::unique_ptr<Clinic> c;
    if (c)
        return *c;
    c = std::make_unique<Clinic>();
    Clinic &made = *c;
    made.usd.UserSN = 1;
    const QVector<qint64> items = GenerateStock(dm(), kItems, kBatchesPerItem);
    made.patient.aac003 = QStringLiteral("黄敏");
    made.patient.xb = _dbFieldValue_SEX_Female;
    const qint64 patient = dm().RenYuan_ZengJiaDangAn(made.patient, &made.usd);
    made.patient.aac001 = patient;
    if (patient <= 0 || !dm().YuFuKuanZhangHu_KaiHu(int(patient), 1)
        || !dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(int(patient), 1, Money::fromInt(100000000),
                                                 _dbFieldValue_FuKuan_A2_XianJin, QString()))
        throw EPardexaError(QStringLiteral("the bench patient could not be set up"));
    QVector<_YiZhuMingXiRec> rows;
    for (int i = 0; rows.size() < kLines; ++i) {
        const qint64 mlsn = items.at(i * 53 % items.size());
        const int quantity = 1 + int(rows.size()) % 3;
        QSqlQuery first = SqlKit(dm()).OpenQuery(
            QStringLiteral("SELECT FIRST 1 SHENGYUSHULIANG FROM G_KC_R2 WHERE MLSN = :M AND SHENGYUSHULIANG > 0 "
                           "ORDER BY YOUXIAORIQI NULLS LAST, SHENGYUSHULIANG, MINGXIJILUSN"),
            {{QStringLiteral("M"), mlsn}});
        const bool enough = first.next() && first.value(0).toInt() >= quantity;
        first.finish();
        if (!enough)
            continue;
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MC, GG, DW, DJ_SJ FROM G_3MMX WHERE MLSN = :M"),
                                     {{QStringLiteral("M"), mlsn}});
        q.next();
        _YiZhuMingXiRec r;
        r.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        r.MLSN = mlsn;
        r.MC = q.value(0).toString();
        r.GG = q.value(1).toString();
        r.DW = q.value(2).toString();
        r.FENLEI = _dbFieldValue_YiZhuMingXiFenLei_DanYao;
        r.YONGLIANG = quantity;
        r.PINDU = 1;
        r.TIANSHU = 1;
        r.FENZUDADANHAO = r.ZUNEIPAIXUHAO = r.MINGXIJILUSN;
        r.DANJIA_K1 = r.DANJIA_K2 = Money::fromVariant(q.value(3));
        q.finish();
        rows << r;
    }
    made.order = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    if (!dm().MenZhenYiZhu_ZengJiaHuoFuGai(&made.usd, made.order, 1, patient, QDateTime::currentDateTime(),
                                           QStringLiteral("口服"), QStringLiteral("上呼吸道感染"), QStringLiteral("J06.9"),
                                           _dbFieldValue_YiZhuYongYaoLeiXing_PuTong, false, rows))
        throw EPardexaError(QStringLiteral("the bench order could not be written"));
    for (const TOrderListRow &r : dm().ReadPatientOrders(patient))
        if (r.YIZHUJILUSN == made.order)
            made.row = r;
    return made;
}

void fail(const char *what)
{
    throw EPardexaError(QString::fromLatin1(what));
}

// ---------------------------------------------------------------------------
// Through the order list's data path

qint64 chargeWithOperations(Clinic &c)
{
    OneClickChargeData charging(dm());
    const TOrderBill bill = charging.PrepareOrderBill(c.order);
    if (!bill.Chargeable())
        fail("the bench order is not chargeable");
    return charging.PostOrderBill(c.usd, bill, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou, bill.TOTAL, true).SHOUFEIDANJUHAO;
}

// ---------------------------------------------------------------------------
// The same statements by hand

const QString kBareChargeLines = QStringLiteral(
    "SELECT A.MLSN, MAX(A.MC), MAX(A.GG), MAX(A.DW), SUM(A.YONGLIANG * A.PINDU * A.TIANSHU), "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K1), 0) AS VARCHAR(32)), "
    "CAST(COALESCE(SUM(A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2), 0) AS VARCHAR(32)), "
    "MAX(B.LB_3MDLB), MAX(A.YPSFJY), MAX(A.YBLB) FROM G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
    "WHERE (NOT A.SHIFOUZIBEI) AND A.YIZHUJILUSN = :O GROUP BY A.MLSN ORDER BY MIN(A.FENLEI), MIN(A.ZUNEIPAIXUHAO)");

qint64 chargeBare(Clinic &c, Bare &b)
{
    const QVector<QPair<QString, QVariant>> order{{QStringLiteral("O"), c.order}};
    if (b.value(QStringLiteral("SELECT COUNT(*) FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :O AND SHOUFEIBIAOZHI = FALSE AND "
                               "SHIFOUDAIBAN = FALSE"),
                order)
            .toInt()
        != 1)
        fail("the bench order is not chargeable");
    b.value(QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = :U"), {{QStringLiteral("U"), c.row.YIZHUZHESN}});
    QVector<BillLine> lines;
    Money list, total;
    QSqlQuery &q = b.run(kBareChargeLines, order);
    while (q.next()) {
        const int sl = q.value(4).toInt();
        const Money listAmount = Money::fromVariant(q.value(5)), amount = Money::fromVariant(q.value(6));
        lines.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(7).toString(), sl, Money::fromRaw(listAmount.raw() / sl), Money::fromRaw(amount.raw() / sl)});
        list = (list + listAmount).roundedToCents();
        total = (total + amount).roundedToCents();
    }
    q.finish();

    QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
    db.transaction();
    try {
        BareDocument d;
        d.patient = c.patient.aac001.toInt();
        d.XM = QStringLiteral("黄敏");
        d.XB = _dbFieldValue_SEX_Female;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_YuFuFeiDiKou;
        d.listTotal = list;
        d.total = total;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_YiZhuShouFei;
        d.order = c.order;
        d.deduction = BareDeductPrepayment(b, d.patient, total);
        if (b.rows(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
                                  "WHERE YIZHUJILUSN = :O AND SHOUFEIBIAOZHI = FALSE AND SHIFOUDAIBAN = FALSE AND "
                                  "SHOUFEIDANJUHAO = -1"),
                   order)
            != 1)
            fail("the bench order could not be flagged");
        b.value(QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE"));
        d.stockOut = BareStockOut(b, lines, _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia, d.patient);
        const qint64 document = BareWriteDocument(b, lines, d);
        b.endTransaction();
        db.commit();
        return document;
    } catch (...) {
        b.endTransaction();
        db.rollback();
        return -1;
    }
}

qint64 &charged()
{
    static qint64 document = -1;
    return document;
}

void revokeCharge(Clinic &c)
{
    if (charged() <= 0 || !dm().ShouFeiDan_CheXiaoShouFeiDan(&c.usd, int(charged()), QStringLiteral("基准")))
        fail("the charge could not be revoked");
    charged() = -1;
}

void chargeOrder(Clinic &c)
{
    charged() = chargeWithOperations(c);
    if (charged() <= 0)
        fail("the order could not be charged");
}

// Charging: the order charged each way in turn, each charge revoked outside
// the timing.
void OrderCharge_OneClick(benchmark::State &state)
{
    Clinic &c = clinic();
    auto byHand = [&c](bool preparedOnce) {
        return [&c, preparedOnce](int) {
            Bare b(preparedOnce);
            charged() = chargeBare(c, b);
            if (charged() <= 0)
                fail("the charge by hand failed");
        };
    };
    const auto revoke = [&c] { revokeCharge(c); };
    CompareWays(state, 1,
                {{"layer", [&c](int) { chargeOrder(c); }, revoke},
                 {"limit", byHand(true), revoke},
                 {"bare", byHand(false), revoke}},
                "limit");
}
BENCHMARK(OrderCharge_OneClick)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// Revoking: the charge revoked each way in turn, the order charged again
// outside the timing.
void OrderCharge_Revoke(benchmark::State &state)
{
    Clinic &c = clinic();
    chargeOrder(c);
    auto byHand = [](bool preparedOnce) {
        return [preparedOnce](int) {
            Bare b(preparedOnce);
            if (charged() <= 0 || !BareRevokeDocument(b, int(charged())))
                fail("the revocation by hand failed");
            charged() = -1;
        };
    };
    const auto chargeAgain = [&c] { chargeOrder(c); };
    CompareWays(state, 1,
                {{"layer", [&c](int) { revokeCharge(c); }, chargeAgain},
                 {"limit", byHand(true), chargeAgain},
                 {"bare", byHand(false), chargeAgain}},
                "limit");
    revokeCharge(c);
}
BENCHMARK(OrderCharge_Revoke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
