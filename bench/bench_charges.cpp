// Writing and revoking a 15-line charge document with its stock-out and its
// prepayment deduction, on a clinic filled by our generators. In one run:
// the data module's operations ("layer": the charging desk's sequence in one
// transaction, then the revocation), the bare SQL statements the same work
// needs run by plain queries in the same transactions ("bare"), and the same
// statements each prepared once per transaction ("limit"). The "_x" counters
// are the ratios to the bare statements.
#include "BareCharge.h"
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
// Through the data module

int postWithOperations(Clinic &c)
{
    int document = -1;
    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &) {
        const qint64 deduction = dm().YuFuKuanZhangHu_KouYuFuFei(
            c.patient, c.usd.UserSN, c.amounts.XJ_A2K2, _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei, QString(),
            false);
        if (deduction < 1)
            throw EGuardFailed();
        TWuPinChuKuDict stock;
        for (int i = 0; i < kLines; ++i) {
            const BillLine &l = c.lines[i];
            _TWuPinChuKuTempRec r;
            r.MLSN = l.mlsn;
            r.MC = l.mc;
            r.GG = l.gg;
            r.DW = l.dw;
            r.SL = l.sl;
            r.SJ = l.price;
            r.LB_3MDLB = l.lb;
            stock.insert(i + 1, r);
        }
        if (!dm().WuPinChuKu_DengJi(&c.usd, stock, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false, true,
                                    qint64(c.patient), QStringLiteral("黄敏"), _dbFieldValue_SEX_Female,
                                    qint64(c.usd.UserSN), QDateTime::currentDateTime(), true))
            throw EGuardFailed();
        const qint64 stockOut = stock.begin()->second.FH_ChuKuDanJuHao;
        _TShouFeiDanJuTempRec d;
        d.SHOUFEIDANPICIHAO = nextNumber("SEQ_G_AE23_DANJUHAO");
        d.SHOUFEIDANJUHAO = nextNumber("SEQ_G_AE23_DANJUHAO");
        d.SHOUFEIYUANSN = c.usd.UserSN;
        d.BINGRENSN = c.patient;
        d.XM = QStringLiteral("黄敏");
        d.XB = _dbFieldValue_SEX_Female;
        d.FUKUAN_A1 = _dbFieldValue_FuKuan_A1_WuDiSanFang;
        d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_YuFuFeiDiKou;
        d.XJ_A2K1 = c.amounts.XJ_A2K1;
        d.XJ_A2K2 = d.XJ_A2K3 = c.amounts.XJ_A2K2;
        d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_ChuKu;
        d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
        TShouFeiDanMingXiDic lines;
        for (const BillLine &l : c.lines) {
            _TShouFeiDanJuMingXiTempRec r;
            r.SHOUFEIDANJUHAO = d.SHOUFEIDANJUHAO;
            r.MINGXIJILUSN = nextNumber("SEQ_KB02");
            r.MLSN = int(l.mlsn);
            r.MC = l.mc;
            r.GG = l.gg;
            r.DW = l.dw;
            r.SL = l.sl;
            r.DJ_K1 = l.list;
            r.DJ_K2 = l.price;
            lines.insert(r.MINGXIJILUSN, r);
        }
        if (!dm().ShouFeiDan_XieShouFeiDan(d, lines, stockOut, 0, deduction))
            throw EGuardFailed();
        document = d.SHOUFEIDANJUHAO;
    });
    return ok ? document : -1;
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

bool revokeBare(Clinic &c, Bare &b, int document)
{
    QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
    const QVector<QPair<QString, QVariant>> doc{{QStringLiteral("D"), document}};
    if (b.value(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc).toInt() == 0)
        return false;
    db.transaction();
    try {
        const int payer = b.value(QStringLiteral("SELECT BINGRENSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc).toInt();
        const qint64 stockOut =
            b.value(QStringLiteral("SELECT CHUKUDANJUHAO FROM G_KC_C1 WHERE SHOUFEIDANJUHAO = :D"), doc).toLongLong();
        const QVector<QPair<QString, QVariant>> out{{QStringLiteral("C"), stockOut}};
        b.value(QStringLiteral("SELECT COUNT(*) FROM G_KC_C1 WHERE CHUKUDANJUHAO = :C"), out);
        QSqlQuery &lines = b.run(
            QStringLiteral("SELECT MLSN, SL, RUKU_MINGXIJILUSN FROM G_KC_C2 WHERE CHUKUDANJUHAO = :C ORDER BY MINGXIJILUSN"),
            out);
        QVector<std::tuple<qint64, int, qint64>> drawn;
        while (lines.next())
            drawn.append({lines.value(0).toLongLong(), lines.value(1).toInt(), lines.value(2).toLongLong()});
        lines.finish();
        for (const auto &[mlsn, sl, batch] : drawn) {
            b.rows(QStringLiteral("UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG + :SL WHERE MINGXIJILUSN = :M"),
                   {{QStringLiteral("SL"), sl}, {QStringLiteral("M"), batch}});
            b.rows(QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :SL WHERE MLSN = :M"),
                   {{QStringLiteral("SL"), sl}, {QStringLiteral("M"), mlsn}});
        }
        b.rows(QStringLiteral("DELETE FROM G_KC_C2 WHERE CHUKUDANJUHAO = :C"), out);
        b.rows(QStringLiteral("DELETE FROM G_KC_C1 WHERE CHUKUDANJUHAO = :C"), out);
        b.value(QStringLiteral("SELECT YIZHUJILUSN FROM G_YIZHU_A1 WHERE SHOUFEIDANJUHAO = :D"), doc);
        const qint64 deduction =
            b.value(QStringLiteral("SELECT MINGXIJILUHAO FROM G_AE22_A3 WHERE KOUFEIFANGSHI = :K AND GUANLIANDANJUHAO = :D"),
                    {{QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}, {QStringLiteral("D"), document}})
                .toLongLong();
        b.value(QStringLiteral("SELECT B.MINGXIJILUHAO FROM G_AE22_A3 B JOIN G_AE23_GR_HK A ON A.MINGXIJILUSN = "
                               "B.GUANLIANDANJUHAO WHERE B.ZUOFEIBIAOZHI = FALSE AND B.KOUFEIFANGSHI = :K AND "
                               "A.SHOUFEIDANJUHAO = :D"),
                {{QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan}, {QStringLiteral("D"), document}});
        const QVector<QPair<QString, QVariant>> ded{{QStringLiteral("N"), deduction}};
        b.value(QStringLiteral("SELECT BINGRENSN FROM G_AE22_A3 WHERE MINGXIJILUHAO = :N"), ded);
        b.rows(QStringLiteral("DELETE FROM G_AE22_A3 WHERE MINGXIJILUHAO = :N"), ded);
        b.rows(kBareRecomputeDeducted, {{QStringLiteral("B"), c.patient}});
        b.rows(QStringLiteral("DELETE FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(QStringLiteral("DELETE FROM G_AE23_GR_HX WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(QStringLiteral("INSERT INTO G_AE23_A1T2 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, "
                              "SHOUFEISHIJIAN, R_GUID, R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, "
                              "XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, "
                              "KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, ICDBIANMA, "
                              "CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) SELECT SHOUFEIDANPICIHAO, "
                              "SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, LOCALTIMESTAMP, BINGRENSN, XM, XB, "
                              "FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, "
                              "XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, "
                              "MENZHENZHENDUAN, ICDBIANMA, LOCALTIMESTAMP, 1, '基准' FROM G_AE23_A1 WHERE "
                              "SHOUFEIDANJUHAO = :D"),
               doc);
        b.rows(QStringLiteral("INSERT INTO G_AE23_A2T2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                              "DJ_K2, YPSFJY, YBLB) SELECT SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                              "DJ_K2, YPSFJY, YBLB FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :D"),
               doc);
        b.rows(QStringLiteral("DELETE FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(QStringLiteral("DELETE FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(kBareRefreshPoints, {{QStringLiteral("A"), payer}});
        b.endTransaction();
        db.commit();
        return true;
    } catch (...) {
        b.endTransaction();
        db.rollback();
        return false;
    }
}

void fail(const char *what)
{
    throw EPardexaError(QString::fromLatin1(what));
}

// One round: the document written and revoked, each way in turn.
void Charge_WriteAndRevoke(benchmark::State &state)
{
    Clinic &c = clinic();
    auto byHand = [&c](bool preparedOnce) {
        return [&c, preparedOnce](int n) {
            Bare b(preparedOnce);
            for (int i = 0; i < n; ++i) {
                const int document = postBare(c, b);
                if (document < 0 || !revokeBare(c, b, document))
                    fail("the charge by hand or its revocation failed");
            }
        };
    };
    CompareWays(state, 1,
                {{"layer",
                  [&c](int n) {
                      for (int i = 0; i < n; ++i) {
                          const int document = postWithOperations(c);
                          if (document < 0 || !dm().ShouFeiDan_CheXiaoShouFeiDan(&c.usd, document, QStringLiteral("基准")))
                              fail("the charge or its revocation failed");
                      }
                  }},
                 {"bare", byHand(false)},
                 {"limit", byHand(true)}},
                "bare");
}
BENCHMARK(Charge_WriteAndRevoke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
