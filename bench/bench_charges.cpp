// Writing and revoking a 15-line charge document with its stock-out and its
// prepayment deduction, on a clinic filled by our generators, timed apart.
// In one run, the ways taking turns: the desk's posting through our layer
// ("layer": ChargePosting, and the data module's revocation), the same SQL
// statements each prepared once per transaction ("limit", the headline's
// reference: the "_x" counters are the ratios to it), and the same
// statements prepared again at each use by plain queries ("bare"). Each way
// reports its mean, its worst round and the machine's load.
#include "BareCharge.h"
#include "UChargePosting.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "PatientGenerator.h"
#include "StockGenerator.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace {

TMyDataModule &dm()
{
    return BenchData();
}

constexpr int kLines = 15;

struct Clinic {
    TmyUserSecurityData usd;
    int patient = -1;
    QVector<BillLine> lines;
    TChargeAmounts amounts;
};

int nextNumber(const char *sequence)
{
    return int(SqlKit(dm()).DBExecProc_GetSequenceValue(QLatin1String(sequence)));
}

// A clinic with 2,000 patients, 600 stocked items of two batches each, a
// member with a prepayment account, and 400 earlier bills (40 of them the
// member's, which his points are summed over).
Clinic &clinic()
{
    static std::unique_ptr<Clinic> c;
    if (c)
        return *c;
    c = std::make_unique<Clinic>();
    {
        Clinic &made = *c;
        made.usd.UserSN = 1;
        GeneratePatients(dm(), 2000);
        const QVector<qint64> items = GenerateStock(dm(), 2000, 6);
        TPatientData pd;
        pd.aac003 = QStringLiteral("黄敏");
        pd.xb = _dbFieldValue_SEX_Female;
        made.patient = int(dm().RenYuan_ZengJiaDangAn(pd, &made.usd));
        if (made.patient <= 0 || !dm().HuiYuan_XinDengJiHuoDaKai(&made.usd, made.patient, QStringLiteral("01"), QString())
            || !dm().YuFuKuanZhangHu_KaiHu(made.patient, 1)
            || !dm().YuFuKuanZhangHu_YuFuFeiJiaoKuan(made.patient, 1, Money::fromInt(100000000),
                                                     _dbFieldValue_FuKuan_A2_XianJin, QString()))
            throw EPardexaError(QStringLiteral("the bench patient could not be set up"));
        // Fifteen items with enough stock for the bill (every revocation
        // gives it back, so each round meets the same stock).
        for (int i = 0; made.lines.size() < kLines; ++i) {
            const qint64 mlsn = items.at(i * 37 % items.size());
            QSqlQuery q = SqlKit(dm()).OpenQuery(
                QStringLiteral("SELECT MC, GG, DW, LB_3MDLB, DJ_SJ, KCSL FROM G_3MMX WHERE MLSN = :M"),
                {{QStringLiteral("M"), mlsn}});
            q.next();
            if (q.value(5).toInt() < 3) {
                q.finish();
                continue;
            }
            BillLine l{mlsn,           q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), 1 + int(made.lines.size()) % 3, Money::fromVariant(q.value(4)), Money()};
            l.price = MemberUnitPrice(l.list, Money::fromInt(100));
            q.finish();
            made.lines << l;
        }
        TShouFeiDanMingXiDic dic;
        for (int i = 0; i < kLines; ++i) {
            _TShouFeiDanJuMingXiTempRec r;
            r.MINGXIJILUSN = i + 1;
            r.SL = made.lines[i].sl;
            r.DJ_K1 = made.lines[i].list;
            r.DJ_K2 = made.lines[i].price;
            dic.insert(r.MINGXIJILUSN, r);
        }
        made.amounts = *ChargeAmounts(dic, Money());
        // Earlier bills without stock.
        QSqlQuery first = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MIN(AAC001) FROM G_JCXXB"));
        first.next();
        const int firstPatient = first.value(0).toInt();
        first.finish();
        for (int b = 0; b < 400; ++b) {
            _TShouFeiDanJuTempRec d;
            d.SHOUFEIDANPICIHAO = nextNumber("SEQ_G_AE23_DANJUHAO");
            d.SHOUFEIDANJUHAO = nextNumber("SEQ_G_AE23_DANJUHAO");
            d.BINGRENSN = b % 10 == 0 ? made.patient : firstPatient + b;
            d.XJ_A2K1 = d.XJ_A2K2 = d.XJ_A2K3 = Money::fromInt(30);
            d.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
            d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_XianJin;
            TShouFeiDanMingXiDic earlier;
            for (int k = 0; k < 3; ++k) {
                _TShouFeiDanJuMingXiTempRec r;
                r.SHOUFEIDANJUHAO = d.SHOUFEIDANJUHAO;
                r.MINGXIJILUSN = nextNumber("SEQ_KB02");
                r.MLSN = int(items.at(k));
                r.SL = 1;
                r.DJ_K1 = r.DJ_K2 = Money::fromInt(10);
                earlier.insert(r.MINGXIJILUSN, r);
            }
            if (!dm().ShouFeiDan_XieShouFeiDan(d, earlier, 0, 0, 0))
                throw EPardexaError(QStringLiteral("an earlier bill could not be written"));
        }
    }
    return *c;
}

// ---------------------------------------------------------------------------
// Through our layer: the desk's bill posted

int postWithOperations(Clinic &c)
{
    ChargeRequest bill;
    for (const BillLine &l : c.lines) {
        ChargeBillLine line;
        line.MLSN = int(l.mlsn);
        line.MC = l.mc;
        line.GG = l.gg;
        line.DW = l.dw;
        line.LB_3MDLB = l.lb;
        line.SL = l.sl;
        line.DJ_K1 = l.list;
        line.DJ_K2 = l.price;
        bill.lines << line;
    }
    bill.BINGRENSN = c.patient;
    bill.XM = QStringLiteral("黄敏");
    bill.XB = _dbFieldValue_SEX_Female;
    bill.YISHENGSN = c.usd.UserSN;
    bill.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
    bill.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_YuFuFeiDiKou;
    bill.personalDue = bill.personalPaid = c.amounts.XJ_A2K2;
    bill.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_ChuKu;
    bill.CHUKUDANLEIXING = _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia;
    bill.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
    return int(ChargePosting::Post(dm(), c.usd, bill).SHOUFEIDANJUHAO);
}

// ---------------------------------------------------------------------------
// The same statements by hand

int postBare(Clinic &c, Bare &b)
{
    QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
    db.transaction();
    try {
        BareDocument d;
        d.patient = c.patient;
        d.XM = QStringLiteral("黄敏");
        d.XB = _dbFieldValue_SEX_Female;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_YuFuFeiDiKou;
        d.listTotal = c.amounts.XJ_A2K1;
        d.total = c.amounts.XJ_A2K2;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        d.deduction = BareDeductPrepayment(b, c.patient, c.amounts.XJ_A2K2);
        b.value(QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE"));
        d.stockOut = BareStockOut(b, c.lines, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, c.patient);
        const qint64 document = BareWriteDocument(b, c.lines, d);
        b.endTransaction();
        db.commit();
        return int(document);
    } catch (...) {
        b.endTransaction();
        db.rollback();
        return -1;
    }
}

void fail(const char *what)
{
    throw EPardexaError(QString::fromLatin1(what));
}

// The documents written but not yet revoked, newest last.
QVector<int> &written()
{
    static QVector<int> documents;
    return documents;
}

void revokeNewest(Clinic &c)
{
    if (written().isEmpty() || !dm().ShouFeiDan_CheXiaoShouFeiDan(&c.usd, written().takeLast(), QStringLiteral("基准")))
        fail("a charge could not be revoked");
}

void writeOne(Clinic &c)
{
    const int document = postWithOperations(c);
    if (document < 0)
        fail("a charge could not be written");
    written() << document;
}

// Writing: each way writes one document per round; it is revoked outside
// the timing, so every round meets the same stock and account.
void Charge_Write(benchmark::State &state)
{
    Clinic &c = clinic();
    auto byHand = [&c](bool preparedOnce) {
        return [&c, preparedOnce](int n) {
            Bare b(preparedOnce);
            for (int i = 0; i < n; ++i) {
                const int document = postBare(c, b);
                if (document < 0)
                    fail("the charge by hand failed");
                written() << document;
            }
        };
    };
    const auto revoke = [&c] { revokeNewest(c); };
    CompareWays(state, 1,
                {{"layer", [&c](int n) { for (int i = 0; i < n; ++i) writeOne(c); }, revoke},
                 {"limit", byHand(true), revoke},
                 {"bare", byHand(false), revoke}},
                "limit");
}
BENCHMARK(Charge_Write)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// Revoking: each way revokes the document written (outside the timing) the
// round before.
void Charge_Revoke(benchmark::State &state)
{
    Clinic &c = clinic();
    writeOne(c);
    auto byHand = [](bool preparedOnce) {
        return [preparedOnce](int n) {
            Bare b(preparedOnce);
            for (int i = 0; i < n; ++i)
                if (written().isEmpty() || !BareRevokeDocument(b, written().takeLast()))
                    fail("the revocation by hand failed");
        };
    };
    const auto writeNext = [&c] { writeOne(c); };
    CompareWays(state, 1,
                {{"layer", [&c](int n) { for (int i = 0; i < n; ++i) revokeNewest(c); }, writeNext},
                 {"limit", byHand(true), writeNext},
                 {"bare", byHand(false), writeNext}},
                "limit");
    revokeNewest(c);
}
BENCHMARK(Charge_Revoke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
