#pragma once
// Charge documents as the front desk writes them, for the charge slip and
// invoice tests and the print samples.

#include "ClinicTestKit.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"

#include <QSqlQuery>
#include <QVector>

// A bill line of a catalogue item: 10g a bag, prices as the clinic writes them.
inline _TShouFeiDanJuMingXiTempRec ChargeLine(TMyDataModule &dm, qint64 mlsn, const QString &name, int quantity,
                                              const char *listPrice, const char *price, bool essential,
                                              const QString &yblb)
{
    _TShouFeiDanJuMingXiTempRec l;
    l.MINGXIJILUSN = int(dm.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")));
    l.MLSN = int(mlsn);
    l.MC = name;
    l.GG = QStringLiteral("10g");
    l.DW = QStringLiteral("袋");
    l.SL = quantity;
    l.DJ_K1 = Yuan(listPrice);
    l.DJ_K2 = Yuan(price);
    l.YPSFJY = essential;
    l.YBLB = yblb;
    return l;
}

// Writes a bill of the patient as the charging desk does (the outside
// payer's due as given), charged on 2024-06-01 at 10:15; its number.
inline int WriteChargeBill(TMyDataModule &dm, qint64 patient, const QString &name, const QString &sex,
                           QVector<_TShouFeiDanJuMingXiTempRec> lines, Money payerDue = Money())
{
    const int n = int(dm.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO")));
    TShouFeiDanMingXiDic dic;
    for (_TShouFeiDanJuMingXiTempRec &l : lines) {
        l.SHOUFEIDANJUHAO = n;
        dic.insert(l.MINGXIJILUSN, l);
    }
    _TShouFeiDanJuTempRec d;
    d.SHOUFEIDANJUHAO = n;
    d.SHOUFEIDANPICIHAO = n;
    d.SHOUFEIYUANSN = 1;
    d.BINGRENSN = int(patient);
    d.XM = name;
    d.XB = sex;
    d.FUKUAN_A1 = payerDue.isZero() ? _dbFieldValue_FuKuan_A1_WuDiSanFang : _dbFieldValue_FuKuan_A1_ZhiGongYiBao;
    d.FUKUAN_A2 = _dbFieldValue_FuKuan_A2_XianJin;
    const auto a = ChargeAmounts(dic, payerDue);
    EXPECT_TRUE(a.has_value());
    if (!a)
        return -1;
    d.XJ_A1K1 = a->XJ_A1K1;
    d.XJ_A1K2 = a->XJ_A1K2;
    d.XJ_A2K1 = a->XJ_A2K1;
    d.XJ_A2K2 = a->XJ_A2K2;
    d.XJ_A2K3 = a->XJ_A2K2;
    d.YISHENGSN = 1;
    QSqlQuery q = dm.OpenQuery(QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = 1"));
    d.KESHISN = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
    d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
    EXPECT_TRUE(dm.ShouFeiDan_XieShouFeiDan(d, dic, 0, 0, 0));
    EXPECT_TRUE(dm.RunWriteOperation([n](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("UPDATE G_AE23_A1 SET SHOUFEISHIJIAN = TIMESTAMP '2024-06-01 10:15:00' "
                                  "WHERE SHOUFEIDANJUHAO = :N"),
                   {{QStringLiteral("N"), n}}, TRowGuard::ExactlyOne);
    }));
    return n;
}
