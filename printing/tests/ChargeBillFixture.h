#pragma once
// Charge documents as the front desk writes them, for the charge slip and
// invoice tests and the print samples.

#include "ClinicTestKit.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"

#include "USqlKit.h"
#include "URowReader.h"

#include <QSqlQuery>
#include <QVector>

// A bill line of a catalogue item: 10g a bag, prices as the clinic writes them.
inline _TShouFeiDanJuMingXiTempRec ChargeLine(TMyDataModule &dm, qint64 mlsn, const QString &name, int quantity,
                                              const char *listPrice, const char *price, bool essential,
                                              const QString &yblb)
{
    _TShouFeiDanJuMingXiTempRec l;
    l.MINGXIJILUSN = int(SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")));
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
    const int n = int(SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_AE23_DANJUHAO")));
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
    {
        QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = 1"));
        TRowReader row(q);
        d.KESHISN = row.Next() ? row.Int("DEPTSN") : -1;
    }
    d.YAOPINCAILIAOCHUKU = _dbFieldValue_ShouFeiChuKu_BuChuKu;
    d.SHOUFEIFANGSHI = _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
    EXPECT_TRUE(dm.ShouFeiDan_XieShouFeiDan(d, dic, 0, 0, 0));
    EXPECT_TRUE(SqlKit(dm).RunWriteOperation([n](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("UPDATE G_AE23_A1 SET SHOUFEISHIJIAN = TIMESTAMP '2024-06-01 10:15:00' "
                                  "WHERE SHOUFEIDANJUHAO = :N"),
                   {{QStringLiteral("N"), n}}, TRowGuard::ExactlyOne);
    }));
    return n;
}

// The catalogue items of an ordinary bill; newItem(name, main category) is
// the fixture's own way of adding an item.
struct TOrdinaryBillItems {
    qint64 drug = -1, herb = -1, gauze = -1, fee = -1, injection = -1, test = -1;
};
inline const QString kLongChargeItemName = QStringLiteral("注射用头孢哌酮钠舒巴坦钠(1:1)复方制剂");

template <class NewItem>
TOrdinaryBillItems OrdinaryBillItems(NewItem newItem)
{
    TOrdinaryBillItems items;
    items.drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    items.herb = newItem(QStringLiteral("黄芪"), _dbFieldValue_3MDLB_CaoYao);
    items.gauze = newItem(QStringLiteral("纱布"), _dbFieldValue_3MDLB_WeiCai);
    items.fee = newItem(QStringLiteral("诊查费"), _dbFieldValue_3MDLB_ZhenLiao);
    items.injection = newItem(kLongChargeItemName, _dbFieldValue_3MDLB_XiYao);
    items.test = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan);
    return items;
}

// An ordinary bill of `count` lines: a Western drug, a herb, a dressing and
// a consultation; from the fifth line on an injection whose name is longer
// than a column, then blood tests.
inline QVector<_TShouFeiDanJuMingXiTempRec> OrdinaryBillLines(TMyDataModule &dm, const TOrdinaryBillItems &items,
                                                              int count)
{
    QVector<_TShouFeiDanJuMingXiTempRec> lines{
        ChargeLine(dm, items.drug, QStringLiteral("阿莫西林胶囊"), 2, "15.00", "12.50", true, _dbFieldValue_3DICT_Insure_A),
        ChargeLine(dm, items.herb, QStringLiteral("黄芪"), 10, "0.40", "0.333", false, _dbFieldValue_3DICT_Insure_B),
        ChargeLine(dm, items.gauze, QStringLiteral("纱布"), 1, "5.00", "5.00", true, _dbFieldValue_3DICT_Insure_C),
        ChargeLine(dm, items.fee, QStringLiteral("诊查费"), 1, "10.00", "10.00", false, _dbFieldValue_3DICT_Insure_A)};
    if (count > 4)
        lines << ChargeLine(dm, items.injection, kLongChargeItemName, 2, "18.60", "18.60", false,
                            _dbFieldValue_3DICT_Insure_B);
    while (lines.size() < count)
        lines << ChargeLine(dm, items.test, QStringLiteral("血常规"), 1, "25.00", "25.00", false,
                            _dbFieldValue_3DICT_Insure_A);
    return lines;
}
