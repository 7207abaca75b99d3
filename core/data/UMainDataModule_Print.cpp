// What the print frames read of orders. Every amount is summed by the
// database and handed over as text, so it reaches the paper exactly as
// stored, however large.
#include "UMainDataModule.h"
#include "UPrintSubtotals.h"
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

const QString kPrescriptionSubtotals =
    PrintSubtotalsStatement(QStringLiteral("A.YONGLIANG * A.PINDU * A.TIANSHU * A.DANJIA_K2"),
                            QStringLiteral("G_YIZHU_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                           "WHERE A.YIZHUJILUSN = :KEY AND NOT A.SHIFOUZIBEI"));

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
    return ReadPrintSubtotals(Kit(), kPrescriptionSubtotals, yizhujilusn);
}
