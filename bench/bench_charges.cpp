// Writing and revoking a 15-line charge document with its stock-out and its
// prepayment deduction, on a clinic filled by our generators. In one run:
// the data module's operations ("layer": the charging desk's sequence in one
// transaction, then the revocation), the bare SQL statements the same work
// needs run by plain queries in the same transactions ("bare"), and the same
// statements each prepared once per transaction ("limit"). The "_x" counters
// are the ratios to the bare statements.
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

struct BillLine {
    qint64 mlsn;
    QString mc, gg, dw, lb;
    int sl;
    Money list, price;
};

struct Clinic {
    TmyUserSecurityData usd;
    int patient = -1;
    QVector<BillLine> lines;
    TChargeAmounts amounts;
};

int nextNumber(const char *sequence)
{
    return int(dm().DBExecProc_GetSequenceValue(QLatin1String(sequence)));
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
            QSqlQuery q = dm().OpenQuery(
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
        QSqlQuery first = dm().OpenQuery(QStringLiteral("SELECT MIN(AAC001) FROM G_JCXXB"));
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
    const bool ok = dm().RunWriteOperation([&](WriteTransaction &) {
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

// Statements run by plain queries in the open transaction: each prepared
// where it is used, or (the limit) prepared once per transaction and run
// again with new values.
class Bare
{
public:
    explicit Bare(bool preparedOnce) : m_preparedOnce(preparedOnce) {}

    // The query stays valid until the next statement is run.
    QSqlQuery &run(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {})
    {
        QSqlQuery &q = statement(sql);
        for (const auto &b : binds)
            q.bindValue(QLatin1Char(':') + b.first, b.second);
        if (!q.exec())
            throw EPardexaError(q.lastError().text() + QStringLiteral(": ") + sql);
        return q;
    }
    int rows(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {})
    {
        QSqlQuery &q = run(sql, binds);
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    }
    QVariant value(const QString &sql, const QVector<QPair<QString, QVariant>> &binds = {})
    {
        QSqlQuery &q = run(sql, binds);
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    qint64 sequence(const char *name)
    {
        return value(QStringLiteral("EXECUTE PROCEDURE PROCE01(:SEQNAME)"), {{QStringLiteral("SEQNAME"), QLatin1String(name)}})
            .toLongLong();
    }
    // Prepared statements live only as long as their transaction.
    void endTransaction()
    {
        m_prepared.clear();
        m_oneOff.reset();
    }

private:
    QSqlQuery &statement(const QString &sql)
    {
        if (m_preparedOnce) {
            const auto it = m_prepared.find(sql);
            if (it != m_prepared.end())
                return *it->second;
        }
        auto q = std::make_unique<QSqlQuery>(dm().FDConnection_MainFireBird.Database());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw EPardexaError(q->lastError().text());
        std::unique_ptr<QSqlQuery> &slot = m_preparedOnce ? m_prepared[sql] : m_oneOff;
        slot = std::move(q);
        return *slot;
    }

    bool m_preparedOnce;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::unique_ptr<QSqlQuery> m_oneOff;
};

const QString kRecomputeDeducted = QStringLiteral(
    "UPDATE G_AE22_A1 A SET R_LASTMODIFYTIME = LOCALTIMESTAMP, XJ_K2 = COALESCE((SELECT SUM(K.JINE_K2) "
    "FROM G_AE22_A3 K WHERE K.BINGRENSN = A.BINGRENSN AND K.ZUOFEIBIAOZHI = FALSE), 0) WHERE A.BINGRENSN = :B");
const QString kRefreshPoints = QStringLiteral(
    "UPDATE G_JCXXB_A3 M SET DANGQIANJIFEN = CAST(COALESCE((SELECT SUM(C.XJ_A1K2 + C.XJ_A2K2) FROM G_AE23_A1 C "
    "WHERE C.BINGRENSN = M.AAC001 AND C.SHOUFEISHIJIAN >= M.DANGQIANJIFENKAISHISHIJIAN), 0) AS INTEGER) "
    "WHERE M.AAC001 = :A AND M.HUIYUANZHUANGTAI = TRUE");

int postBare(Clinic &c, Bare &b)
{
    QSqlDatabase db = dm().FDConnection_MainFireBird.Database();
    db.transaction();
    try {
        const QVector<QPair<QString, QVariant>> patient{{QStringLiteral("B"), c.patient}};
        b.rows(QStringLiteral("UPDATE G_AE22_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :B AND "
                              "ISLOCKED = FALSE"),
               patient);
        b.value(QStringLiteral("SELECT BINGRENSN, XJ_K1, XJ_K2, ISLOCKED, CHUANGJIANSHIJIAN, USERSN FROM G_AE22_A1 "
                               "WHERE BINGRENSN = :B"),
                patient);
        const qint64 deduction = b.sequence("SEQ_KB02");
        b.rows(QStringLiteral("INSERT INTO G_AE22_A3 (MINGXIJILUHAO, BINGRENSN, USERSN, KOUFEISHIJIAN, JINE_K2, "
                              "KOUFEIBEIZHU, ZUOFEIBIAOZHI, KOUFEIFANGSHI, ZUOFEIZHESN, ZUOFEISHIJIAN, GUANLIANDANJUHAO) "
                              "VALUES (:N, :B, 1, LOCALTIMESTAMP, :J, '', FALSE, :K, -1, NULL, -1)"),
               {{QStringLiteral("N"), deduction},
                {QStringLiteral("B"), c.patient},
                {QStringLiteral("J"), c.amounts.XJ_A2K2.toDouble()},
                {QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}});
        b.rows(kRecomputeDeducted, patient);

        QStringList ids;
        for (const BillLine &l : c.lines)
            ids << QString::number(l.mlsn);
        QSqlQuery &batches = b.run(QStringLiteral("SELECT MINGXIJILUSN, MLSN, SHENGYUSHULIANG, JJ FROM G_KC_R2 WHERE "
                                                 "SHENGYUSHULIANG > 0 AND MLSN IN (%1) ORDER BY MLSN, YOUXIAORIQI NULLS "
                                                 "LAST, SHENGYUSHULIANG, MINGXIJILUSN")
                                      .arg(ids.join(QLatin1Char(','))));
        struct Drawn {
            qint64 batch;
            int remainder;
            double jj;
        };
        QHash<qint64, Drawn> first;
        while (batches.next())
            if (!first.contains(batches.value(1).toLongLong()))
                first.insert(batches.value(1).toLongLong(),
                             {batches.value(0).toLongLong(), batches.value(2).toInt(), batches.value(3).toDouble()});
        batches.finish();
        const qint64 run = b.sequence("SEQ_KB01");
        const qint64 stockOut = b.sequence("SEQ_KB01");
        for (const BillLine &l : c.lines) {
            const Drawn d = first.value(l.mlsn);
            b.rows(QStringLiteral("UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG - :T WHERE MINGXIJILUSN = :M AND "
                                  "SHENGYUSHULIANG = :S"),
                   {{QStringLiteral("T"), l.sl}, {QStringLiteral("M"), d.batch}, {QStringLiteral("S"), d.remainder}});
            const qint64 line = b.sequence("SEQ_KB02");
            b.rows(QStringLiteral("INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, "
                                  "RUKU_MINGXIJILUSN, YPSFJY, YBLB) VALUES (:C, :L, :M, :MC, :GG, :DW, :SL, :SJ, :JJ, "
                                  ":R, FALSE, '')"),
                   {{QStringLiteral("C"), stockOut}, {QStringLiteral("L"), line}, {QStringLiteral("M"), l.mlsn},
                    {QStringLiteral("MC"), l.mc}, {QStringLiteral("GG"), l.gg}, {QStringLiteral("DW"), l.dw},
                    {QStringLiteral("SL"), l.sl}, {QStringLiteral("SJ"), l.price.toDouble()},
                    {QStringLiteral("JJ"), d.jj}, {QStringLiteral("R"), d.batch}});
            b.rows(QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL - :SL WHERE MLSN = :M"),
                   {{QStringLiteral("SL"), l.sl}, {QStringLiteral("M"), l.mlsn}});
        }
        b.rows(QStringLiteral("INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, "
                              "HUAJIASHIJIAN, CHUKUDANLEIXING, SHIFOUPEISONG, PEISONGSHIJIAN, PEISONGYUANSN, "
                              "SHOUFEIDANJUHAO, BINGRENSN, XM, XB, CHUKUPICIHAO) VALUES (:C, FUN_GENUUID_D(), "
                              "LOCALTIMESTAMP, 1, LOCALTIMESTAMP, :T, TRUE, LOCALTIMESTAMP, 1, -1, :B, :XM, :XB, :R)"),
               {{QStringLiteral("C"), stockOut}, {QStringLiteral("T"), _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia},
                {QStringLiteral("B"), c.patient}, {QStringLiteral("XM"), QStringLiteral("黄敏")},
                {QStringLiteral("XB"), _dbFieldValue_SEX_Female}, {QStringLiteral("R"), run}});

        b.sequence("SEQ_G_AE23_DANJUHAO");
        const qint64 document = b.sequence("SEQ_G_AE23_DANJUHAO");
        QVector<qint64> lineIds;
        for (int i = 0; i < kLines; ++i)
            lineIds << b.sequence("SEQ_KB02");
        b.rows(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, "
                              "R_GUID, R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, "
                              "XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, "
                              "BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, ICDBIANMA) VALUES (:P, :D, 1, "
                              "LOCALTIMESTAMP, FUN_GENUUID_D(), LOCALTIMESTAMP, :B, :XM, :XB, :A1, :A2, 0, 0, 0, 0, "
                              ":K1, :K2, :K3, :K3I, 0, -1, -1, '', :CK, :FS, '', '')"),
               {{QStringLiteral("P"), document - 1}, {QStringLiteral("D"), document}, {QStringLiteral("B"), c.patient},
                {QStringLiteral("XM"), QStringLiteral("黄敏")}, {QStringLiteral("XB"), _dbFieldValue_SEX_Female},
                {QStringLiteral("A1"), _dbFieldValue_FuKuan_A1_WuDiSanFang},
                {QStringLiteral("A2"), _dbFieldValue_FuKuan_A2_YuFuFeiDiKou},
                {QStringLiteral("K1"), c.amounts.XJ_A2K1.toDouble()}, {QStringLiteral("K2"), c.amounts.XJ_A2K2.toDouble()},
                {QStringLiteral("K3"), c.amounts.XJ_A2K2.toDouble()}, {QStringLiteral("K3I"), c.amounts.XJ_A2K2.toDouble()},
                {QStringLiteral("CK"), _dbFieldValue_ShouFeiChuKu_ChuKu},
                {QStringLiteral("FS"), _dbFieldValue_ShouFeiFangShi_JiDongShouFei}});
        for (int i = 0; i < kLines; ++i) {
            const BillLine &l = c.lines[i];
            b.rows(QStringLiteral("INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                                  "DJ_K2, YPSFJY, YBLB) VALUES (:D, :L, :M, :MC, :GG, :DW, :SL, :K1, :K2, FALSE, '')"),
                   {{QStringLiteral("D"), document}, {QStringLiteral("L"), lineIds[i]}, {QStringLiteral("M"), l.mlsn},
                    {QStringLiteral("MC"), l.mc}, {QStringLiteral("GG"), l.gg}, {QStringLiteral("DW"), l.dw},
                    {QStringLiteral("SL"), l.sl}, {QStringLiteral("K1"), l.list.toDouble()},
                    {QStringLiteral("K2"), l.price.toDouble()}});
        }
        b.rows(QStringLiteral("UPDATE G_KC_C1 SET SHOUFEIDANJUHAO = :D, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE "
                              "CHUKUDANJUHAO = :C AND SHOUFEIDANJUHAO = -1"),
               {{QStringLiteral("D"), document}, {QStringLiteral("C"), stockOut}});
        b.rows(QStringLiteral("UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :D WHERE MINGXIJILUHAO = :N AND GUANLIANDANJUHAO "
                              "= -1 AND ZUOFEIBIAOZHI = FALSE AND KOUFEIFANGSHI = :K"),
               {{QStringLiteral("D"), document}, {QStringLiteral("N"), deduction},
                {QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}});
        b.rows(kRefreshPoints, {{QStringLiteral("A"), c.patient}});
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
    QSqlDatabase db = dm().FDConnection_MainFireBird.Database();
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
        b.rows(kRecomputeDeducted, {{QStringLiteral("B"), c.patient}});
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
        b.rows(kRefreshPoints, {{QStringLiteral("A"), payer}});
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
