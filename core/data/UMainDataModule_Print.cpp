// What the print frames read of orders and charge documents. Every amount
// is summed by the database and handed over as text, so it reaches the
// paper exactly as stored, however large.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kOrderHeader = QStringLiteral(
    "SELECT B.AAC001, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, B.PROFESSIONAL, B.CARD_SBK, B.ALLERGYDRUG, "
    "B.PASTILLNESS, B.BM1, B.BM2, A.YIZHUZHESN, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, A.YIZHUJILUSN, "
    "A.YONGYAOLEIXING, C.USERNAME AS YISHENGMINGCHENG, D.DEPTNAME "
    "FROM G_YIZHU_A1 A INNER JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON A.YIZHUZHESN = C.USERSN LEFT JOIN G_AE02_A1 D ON C.DEPTSN = D.DEPTSN "
    "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN");

const QString kPrescriptionLines = QStringLiteral(
    "SELECT A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, A.YONGFA, "
    "A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, B.BAIFANGWEIZHI "
    "FROM G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

// The five subtotals of a document's lines in one pass. %1 is the amount of
// one line, %2 the lines' table with the catalogue joined and the document's
// condition. The drug subtotals count only items still in the catalogue
// under one of the three drug classes; the insurance subtotals take the
// class stored on the line, and "other" includes the lines without one, so
// that the insurance subtotals add up to all lines.
const QString kSubtotalsPattern = QStringLiteral(
    "SELECT "
    "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL1, :SQL2, :SQL3) AND A.YPSFJY THEN %1 END), 0) AS VARCHAR(40)), "
    "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL4, :SQL5, :SQL6) AND NOT A.YPSFJY THEN %1 END), 0) AS VARCHAR(40)), "
    "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLJIALEI THEN %1 END), 0) AS VARCHAR(40)), "
    "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLYILEI THEN %1 END), 0) AS VARCHAR(40)), "
    "CAST(COALESCE(SUM(CASE WHEN A.YBLB IS NULL OR A.YBLB NOT IN (:SQLJIALEI2, :SQLYILEI2) THEN %1 END), 0) "
    "AS VARCHAR(40)) "
    "FROM %2");

const QString kPrescriptionSubtotals =
    kSubtotalsPattern.arg(QStringLiteral("A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2"),
                          QStringLiteral("G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                         "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN AND NOT A.SHIFOUZIBEI"));

const QString kChargeSlipSubtotals =
    kSubtotalsPattern.arg(QStringLiteral("A.SL * A.DJ_K2"),
                          QStringLiteral("G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                         "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO"));

const QString kChargeSlipHeader = QStringLiteral(
    "SELECT A.XM, A.XB, A.SHOUFEISHIJIAN, A.BINGRENSN, A.FUKUAN_A1, A.FUKUAN_A2, CAST(A.XJ_A1K2 AS VARCHAR(40)), "
    "CAST(A.XJ_A2K2 AS VARCHAR(40)), CAST(A.XJ_A1K2 + A.XJ_A2K2 AS VARCHAR(40)) AS ZJE, B.CSRQ, B.CARD_SBK, B.BM1, "
    "B.BM2, C.USERNAME AS YISHENGMINGCHENG, D.DEPTNAME, E.USERNAME AS SHOUFEIYUANMINGCHENG "
    "FROM G_AE23_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.YISHENGSN = C.USERSN "
    "LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN LEFT JOIN G_AE01_A1 E ON A.SHOUFEIYUANSN = E.USERSN "
    "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO");

const QString kChargeSlipCategories = QStringLiteral(
    "SELECT B.LB_3MDLB, CAST(COALESCE(SUM(A.SL * A.DJ_K2), 0) AS VARCHAR(40)) AS LB_3MDLB_XJ_K2 "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO "
    "GROUP BY B.LB_3MDLB");

const QString kChargeSlipLines = QStringLiteral(
    "SELECT B.LB_3MDLB, A.MLSN, A.MC, A.GG, A.DW, A.SL, C.LBMC, B.SCDWDZ, B.JX, CAST(A.DJ_K2 AS VARCHAR(40)), "
    "CAST(A.SL * A.DJ_K2 AS VARCHAR(40)) AS XJ_K2, A.YBLB, A.YPSFJY "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN LEFT JOIN G_3MLB C ON B.LBSN = C.LBSN "
    "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO ORDER BY A.MINGXIJILUSN");

TPrintSubtotals readSubtotals(TMyDataModule &dm, const QString &sql, const QString &keyName, qint64 key)
{
    const QVariant xiYao = _dbFieldValue_3MDLB_XiYao, caoYao = _dbFieldValue_3MDLB_CaoYao,
                   chengYao = _dbFieldValue_3MDLB_ChengYao, jiaLei = _dbFieldValue_3DICT_Insure_A,
                   yiLei = _dbFieldValue_3DICT_Insure_B;
    QSqlQuery q = SqlKit(dm).OpenQuery(sql, {{QStringLiteral("SQL1"), xiYao},
                                     {QStringLiteral("SQL2"), caoYao},
                                     {QStringLiteral("SQL3"), chengYao},
                                     {QStringLiteral("SQL4"), xiYao},
                                     {QStringLiteral("SQL5"), caoYao},
                                     {QStringLiteral("SQL6"), chengYao},
                                     {QStringLiteral("SQLJIALEI"), jiaLei},
                                     {QStringLiteral("SQLYILEI"), yiLei},
                                     {QStringLiteral("SQLJIALEI2"), jiaLei},
                                     {QStringLiteral("SQLYILEI2"), yiLei},
                                     {keyName, key}});
    TPrintSubtotals s;
    if (FetchNext(q)) {
        s.JiYao = AmountOrZero(q.value(0));
        s.FeiJiYao = AmountOrZero(q.value(1));
        s.YiBaoJiaLei = AmountOrZero(q.value(2));
        s.YiBaoYiLei = AmountOrZero(q.value(3));
        s.YiBaoQiTa = AmountOrZero(q.value(4));
    }
    q.finish();
    return s;
}

} // namespace

std::optional<TPrintOrderHeader> TMyDataModule::ReadPrintOrderHeader(qint64 yizhujilusn)
{
    QSqlQuery q = Kit().OpenQuery(kOrderHeader, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    if (!FetchNext(q))
        return std::nullopt;
    TPrintOrderHeader h;
    h.AAC001 = q.value(0).toLongLong();
    h.AAC003 = q.value(1).toString();
    h.XB = q.value(2).toString();
    h.CSRQ = DateTimeOrNull(q.value(3));
    h.LXDZ_TXDZ = q.value(4).toString();
    h.LXDH = q.value(5).toString();
    h.PROFESSIONAL = q.value(6).toString();
    h.CARD_SBK = q.value(7).toString();
    h.ALLERGYDRUG = q.value(8).toString();
    h.PASTILLNESS = q.value(9).toString();
    h.BM1 = q.value(10).toString();
    h.BM2 = q.value(11).toString();
    h.YIZHUZHESN = q.value(12).toLongLong();
    h.YIZHUSHIJIAN = DateTimeOrNull(q.value(13));
    h.YONGYAOYIZHU = q.value(14).toString();
    h.LINCHUANGZHENDUAN = q.value(15).toString();
    h.YIZHUJILUSN = q.value(16).toLongLong();
    h.YONGYAOLEIXING = q.value(17).toString();
    h.YISHENGMINGCHENG = q.value(18).toString();
    h.DEPTNAME = q.value(19).toString();
    q.finish();
    return h;
}

QVector<TPrescriptionLine> TMyDataModule::ReadPrescriptionLines(qint64 yizhujilusn)
{
    QVector<TPrescriptionLine> lines;
    QSqlQuery q = Kit().OpenQuery(kPrescriptionLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    while (FetchNext(q)) {
        TPrescriptionLine l;
        l.MC = q.value(0).toString();
        l.GG = q.value(1).toString();
        l.DW = q.value(2).toString();
        l.FENLEI = q.value(3).toString();
        l.YONGLIANG = q.value(4).toInt();
        l.PINDU = q.value(5).toInt();
        l.TIANSHU = q.value(6).toInt();
        l.LINCHUANGYONGLIANG = q.value(7).toString();
        l.YONGFA = q.value(8).toString();
        l.FENZUDADANHAO = q.value(9).toLongLong();
        l.ZUNEIPAIXUHAO = q.value(10).toLongLong();
        l.SHIFOUZIBEI = q.value(11).toBool();
        l.CAOYAOPAOZHI = q.value(12).toString();
        l.BAIFANGWEIZHI = q.value(13).toString();
        lines.append(l);
    }
    q.finish();
    return lines;
}

TPrintSubtotals TMyDataModule::ReadPrescriptionSubtotals(qint64 yizhujilusn)
{
    return readSubtotals(*this, kPrescriptionSubtotals, QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn);
}

std::optional<TChargeSlipHeader> TMyDataModule::ReadChargeSlipHeader(qint64 shoufeidanjuhao)
{
    QSqlQuery q = Kit().OpenQuery(kChargeSlipHeader, {{QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao}});
    if (!FetchNext(q))
        return std::nullopt;
    TChargeSlipHeader h;
    h.XM = q.value(0).toString();
    h.XB = q.value(1).toString();
    h.SHOUFEISHIJIAN = DateTimeOrNull(q.value(2));
    h.BINGRENSN = q.value(3).isNull() ? -1 : q.value(3).toLongLong();
    h.FUKUAN_A1 = q.value(4).toString();
    h.FUKUAN_A2 = q.value(5).toString();
    h.XJ_A1K2 = AmountOrZero(q.value(6));
    h.XJ_A2K2 = AmountOrZero(q.value(7));
    h.ZJE = AmountOrZero(q.value(8));
    h.CSRQ = DateTimeOrNull(q.value(9));
    h.CARD_SBK = q.value(10).toString();
    h.BM1 = q.value(11).toString();
    h.BM2 = q.value(12).toString();
    h.YISHENGMINGCHENG = q.value(13).toString();
    h.DEPTNAME = q.value(14).toString();
    h.SHOUFEIYUANMINGCHENG = q.value(15).toString();
    q.finish();
    return h;
}

TPrintSubtotals TMyDataModule::ReadChargeSlipSubtotals(qint64 shoufeidanjuhao)
{
    return readSubtotals(*this, kChargeSlipSubtotals, QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao);
}

QVector<TChargeSlipCategory> TMyDataModule::ReadChargeSlipCategories(qint64 shoufeidanjuhao)
{
    QVector<TChargeSlipCategory> rows;
    QSqlQuery q = Kit().OpenQuery(kChargeSlipCategories, {{QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao}});
    while (FetchNext(q))
        rows.append({q.value(0).toString(), AmountOrZero(q.value(1))});
    q.finish();
    return rows;
}

QVector<TChargeSlipLine> TMyDataModule::ReadChargeSlipLines(qint64 shoufeidanjuhao)
{
    QVector<TChargeSlipLine> lines;
    QSqlQuery q = Kit().OpenQuery(kChargeSlipLines, {{QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao}});
    while (FetchNext(q)) {
        TChargeSlipLine l;
        l.LB_3MDLB = q.value(0).toString();
        l.MLSN = q.value(1).isNull() ? -1 : q.value(1).toLongLong();
        l.MC = q.value(2).toString();
        l.GG = q.value(3).toString();
        l.DW = q.value(4).toString();
        l.SL = q.value(5).toInt();
        l.LBMC = q.value(6).toString();
        l.SCDWDZ = q.value(7).toString();
        l.JX = q.value(8).toString();
        l.DJ_K2 = AmountOrZero(q.value(9));
        l.XJ_K2 = AmountOrZero(q.value(10));
        l.YBLB = q.value(11).toString();
        l.YPSFJY = q.value(12).toBool();
        lines.append(l);
    }
    q.finish();
    return lines;
}
