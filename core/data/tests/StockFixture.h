#pragma once
// A fresh clinic database with the helpers the catalogue and stock tests
// share: catalogue items, stock-ins, stock-out request lines, and reads of
// the stock tables.

#include "RowSnapshot.h"
#include "TestProgramFolder.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>

class StockTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        usd.UserName = QStringLiteral("系统管理员");
    }

    // A new catalogue item of the class; its MLSN.
    qint64 newItem(const QString &name, const QString &lb3mdlb = _dbFieldValue_3MDLB_XiYao,
                   Money purchase = Money::fromInt(2), Money selling = Money::fromInt(3))
    {
        _T3MLRec rec;
        rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
        rec.LB_3MDLB = lb3mdlb;
        rec.MC = name;
        rec.GG = QStringLiteral("10mg*20");
        rec.DW = QStringLiteral("盒");
        rec.DJ_JJ = purchase;
        rec.DJ_SJ = selling;
        rec.YBLB = _dbFieldValue_3DICT_Insure_A;
        EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
        return rec.MLSN;
    }

    // One stock-in line of an item at the catalogue's prices.
    _PinMuRuKuMingXiRec stockInLine(qint64 mlsn, int quantity, const QDate &expiry = QDate(2030, 1, 1))
    {
        _PinMuRuKuMingXiRec line;
        line.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        line.MLSN = mlsn;
        line.MC = itemText(mlsn, "MC");
        line.GG = itemText(mlsn, "GG");
        line.DW = itemText(mlsn, "DW");
        line.RUKUSHULIANG = line.SHENGYUSHULIANG = quantity;
        line.JJ_before = line.JJ_now = Money::fromVariant(item(mlsn, "DJ_JJ"));
        line.SJ_before = line.SJ_now = Money::fromVariant(item(mlsn, "DJ_SJ"));
        line.CHANPINPIHAO = QStringLiteral("P-%1").arg(line.MINGXIJILUSN);
        line.SHENGCHANRIQI = expiry.addYears(-2);
        line.YOUXIAORIQI = expiry;
        return line;
    }

    // Registers a stock-in document; its number (-1 when it failed).
    qint64 stockIn(const QVector<_PinMuRuKuMingXiRec> &lines)
    {
        const qint64 djh = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        const bool ok = dm().WuPinRuKu_DengJi(&usd, djh, 7, _dbFieldValue_RuKuDanLeiXing_PuTongRuKu,
                                              QDateTime(QDate(2024, 6, 1), QTime(9, 30)), lines);
        return ok ? djh : -1;
    }

    // A batch of one item: its id.
    qint64 batch(qint64 mlsn, int quantity, const QDate &expiry = QDate(2030, 1, 1))
    {
        const _PinMuRuKuMingXiRec line = stockInLine(mlsn, quantity, expiry);
        EXPECT_GT(stockIn({line}), 0);
        return line.MINGXIJILUSN;
    }

    // The stock of the usual cases: a batch of 5 expiring 2025-03-01 and a
    // batch of 10 expiring 2025-01-01.
    std::pair<qint64, qint64> fiveAndTen(qint64 mlsn)
    {
        const qint64 five = batch(mlsn, 5, QDate(2025, 3, 1));
        return {five, batch(mlsn, 10, QDate(2025, 1, 1))};
    }

    // A request line for an item as the catalogue describes it.
    _TWuPinChuKuTempRec request(qint64 mlsn, int quantity, qint64 batchId = -1)
    {
        _TWuPinChuKuTempRec rec;
        rec.MLSN = mlsn;
        rec.MC = itemText(mlsn, "MC");
        rec.GG = itemText(mlsn, "GG");
        rec.DW = itemText(mlsn, "DW");
        rec.LB_3MDLB = itemText(mlsn, "LB_3MDLB");
        rec.SL = quantity;
        rec.SJ = Money::fromVariant(item(mlsn, "DJ_SJ"));
        rec.YBLB = itemText(mlsn, "YBLB");
        rec.RUKU_MINGXIJILUSN = batchId;
        return rec;
    }

    // A stock-out in item mode as the charging desk issues it.
    bool sell(TWuPinChuKuDict &dict, bool expiryFirst = true, bool allInOne = true)
    {
        return dm().WuPinChuKu_DengJi(&usd, dict, false, _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia, false,
                                      expiryFirst, qint64(42), QStringLiteral("张三"), _dbFieldValue_SEX_Male,
                                      qint64(usd.UserSN), QDateTime::currentDateTime(), allInOne);
    }

    QVariant item(qint64 mlsn, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_3MMX WHERE MLSN = %2").arg(QLatin1String(column)).arg(mlsn));
    }
    QString itemText(qint64 mlsn, const char *column) { return item(mlsn, column).toString(); }
    // An amount as RowSnapshot shows it (the driver's double as text).
    static Money moneyOf(const QString &text) { return Money::fromDouble(text.toDouble()); }
    int kcsl(qint64 mlsn) { return item(mlsn, "KCSL").toInt(); }
    int remainder(qint64 batchId)
    {
        return scalar(QStringLiteral("SELECT SHENGYUSHULIANG FROM G_KC_R2 WHERE MINGXIJILUSN = %1").arg(batchId)).toInt();
    }
    int count(const QString &table, const QString &condition = QStringLiteral("1 = 1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition)).toInt();
    }

    // Every row of the stock tables as text, to show that nothing changed.
    QStringList stockState()
    {
        QStringList rows;
        const char *queries[] = {
            "SELECT MINGXIJILUSN, RUKUSHULIANG, SHENGYUSHULIANG FROM G_KC_R2 ORDER BY 1",
            "SELECT CHUKUDANJUHAO, CHUKUPICIHAO FROM G_KC_C1 ORDER BY 1",
            "SELECT MINGXIJILUSN, SL, RUKU_MINGXIJILUSN FROM G_KC_C2 ORDER BY 1",
            "SELECT MLSN, KCSL, DJ_JJ, DJ_SJ FROM G_3MMX ORDER BY 1",
            "SELECT TIAOJIADANJUHAO FROM G_KC_T1 ORDER BY 1",
        };
        for (const char *sql : queries) {
            QSqlQuery q = SqlKit(dm()).OpenQuery(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < 4; ++i)
                    values << q.value(i).toString();
                rows << QString::fromLatin1(sql).section(QLatin1Char(' '), -4, -4) + QLatin1Char(':')
                        + values.join(QLatin1Char('|'));
            }
            q.finish();
        }
        return rows;
    }

    TmyUserSecurityData usd;
};
