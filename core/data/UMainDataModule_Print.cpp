// What the print frames read of charge documents (the orders' are
// OrderData's). Every amount is summed by the database and handed over as
// text, so it reaches the paper exactly as stored, however large.
#include "UMainDataModule.h"
#include "UPrintSubtotals.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Reads one charge slip, selected by SHOUFEIDANJUHAO, in separate queries: the header, the
// subtotals, the sums per category and the lines. Subtotals, categories and lines all work from
// the same product SL * DJ_K2, so a change to that formula has to be made in each statement. The
// header's amounts come from the slip's own stored columns instead of being added up from the
// lines. A missing slip gives no header, while categories and lines simply come back empty.
const QString kChargeSlipSubtotals =
    PrintSubtotalsStatement(QStringLiteral("A.SL * A.DJ_K2"),
                            QStringLiteral("G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                           "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO"));

// LEFT JOINs throughout, so a slip is still found when its patient, doctor, department or cashier
// has no row. G_AE01_A1 is joined twice, as C for the doctor and as E for the cashier.
const QString kChargeSlipHeader = QStringLiteral(
    "SELECT A.XM, A.XB, A.SHOUFEISHIJIAN, A.BINGRENSN, A.FUKUAN_A1, A.FUKUAN_A2, CAST(A.XJ_A1K2 AS VARCHAR(40)), "
    "CAST(A.XJ_A2K2 AS VARCHAR(40)), CAST(A.XJ_A1K2 + A.XJ_A2K2 AS VARCHAR(40)) AS ZJE, B.CSRQ, B.CARD_SBK, B.BM1, "
    "B.BM2, C.USERNAME AS YISHENGMINGCHENG, D.DEPTNAME, E.USERNAME AS SHOUFEIYUANMINGCHENG "
    "FROM G_AE23_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.YISHENGSN = C.USERSN "
    "LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN LEFT JOIN G_AE01_A1 E ON A.SHOUFEIYUANSN = E.USERSN "
    "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO");

// Lines whose item is not in the catalogue form one group with a NULL class, which reaches the
// caller as an empty text. No order is set, so callers must not count on one.
const QString kChargeSlipCategories = QStringLiteral(
    "SELECT B.LB_3MDLB, CAST(COALESCE(SUM(A.SL * A.DJ_K2), 0) AS VARCHAR(40)) AS LB_3MDLB_XJ_K2 "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO "
    "GROUP BY B.LB_3MDLB");

const QString kChargeSlipLines = QStringLiteral(
    "SELECT B.LB_3MDLB, A.MLSN, A.MC, A.GG, A.DW, A.SL, C.LBMC, B.SCDWDZ, B.JX, CAST(A.DJ_K2 AS VARCHAR(40)), "
    "CAST(A.SL * A.DJ_K2 AS VARCHAR(40)) AS XJ_K2, A.YBLB, A.YPSFJY "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN LEFT JOIN G_3MLB C ON B.LBSN = C.LBSN "
    "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO ORDER BY A.MINGXIJILUSN");

} // namespace

std::optional<TChargeSlipHeader> TMyDataModule::ReadChargeSlipHeader(qint64 shoufeidanjuhao)
{
    QSqlQuery q = Kit().OpenQuery(kChargeSlipHeader, {{QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao}});
    if (!FetchNext(q))
        return std::nullopt;
    TChargeSlipHeader h;
    h.XM = q.value(0).toString();
    h.XB = q.value(1).toString();
    h.SHOUFEISHIJIAN = DateTimeOrNull(q.value(2));
    // -1 stands for a slip without a patient number, so that it is not mistaken for a key.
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
    // The bind name must match the placeholder written into kChargeSlipSubtotals.
    return ReadPrintSubtotals(Kit(), kChargeSlipSubtotals, QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao);
}

QVector<TChargeSlipCategory> TMyDataModule::ReadChargeSlipCategories(qint64 shoufeidanjuhao)
{
    QVector<TChargeSlipCategory> rows;
    QSqlQuery q = Kit().OpenQuery(kChargeSlipCategories, {{QStringLiteral("SQLSHOUFEIDANJUHAO"), shoufeidanjuhao}});
    // Lines of 3 at 1.50 and 2 at 4.00 in one class arrive as a single row of 12.50.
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
        // The unit price and the product are both read as computed by the database; multiplying
        // again here could differ from the category sums.
        l.DJ_K2 = AmountOrZero(q.value(9));
        l.XJ_K2 = AmountOrZero(q.value(10));
        l.YBLB = q.value(11).toString();
        l.YPSFJY = q.value(12).toBool();
        lines.append(l);
    }
    q.finish();
    return lines;
}
