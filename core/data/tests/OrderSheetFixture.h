/*
 * Adds to ClinicalTest the rows an order sheet works on. Catalogue items, orders and records are
 * saved through the data layer, while stock, delisting and price changes are direct updates of
 * G_3MMX. A test makes an item first, builds order lines from its MLSN, then passes them to
 * saveOrder; changing the item afterwards leaves the order with older values than the catalogue.
 */
#pragma once
// A fresh clinic database with a doctor, patients and catalogue items, and
// the orders, templates and records the order sheet reads.

#include "ClinicalFixture.h"

#include <QDateTime>

class OrderSheetTest : public ClinicalTest
{
protected:
    // A listed catalogue item with its stock total; its MLSN.
    qint64 newItem(const QString &name, const QString &lb3mdlb, const char *price, int stock = 0,
                   const QString &jsm = QString(), qint64 lbsn = -1)
    {
        _T3MLRec rec;
        rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
        rec.LB_3MDLB = lb3mdlb;
        rec.LBSN = lbsn;
        rec.MC = name;
        rec.GG = QStringLiteral("10g");
        rec.DW = QStringLiteral("g");
        // The parse result is dereferenced without a check, so the price must be text that
        // Money::parse accepts. Purchase and selling price start out equal.
        rec.DJ_JJ = *Money::parse(QString::fromLatin1(price));
        rec.DJ_SJ = *Money::parse(QString::fromLatin1(price));
        rec.JSM = jsm;
        rec.YBLB = _dbFieldValue_3DICT_Insure_A;
        rec.YPCFYF1 = QStringLiteral("口服");
        rec.YPCFYF2 = QStringLiteral("外用");
        rec.MRYL = 10;
        rec.YPSFJY = true;
        // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
        if (stock > 0)
            exec(QStringLiteral("UPDATE G_3MMX SET KCSL = %1 WHERE MLSN = %2").arg(stock).arg(rec.MLSN));
        return rec.MLSN;
    }
    void delist(qint64 mlsn) { exec(QStringLiteral("UPDATE G_3MMX SET ISLOCKED = TRUE WHERE MLSN = %1").arg(mlsn)); }
    // Changes the selling price alone; DJ_JJ keeps the value from newItem. The text goes into the
    // statement as a bare number, such as 12.5.
    void setPrice(qint64 mlsn, const char *price)
    {
        exec(QStringLiteral("UPDATE G_3MMX SET DJ_SJ = %1 WHERE MLSN = %2").arg(QLatin1String(price)).arg(mlsn));
    }

    // One order line of a catalogue item.
    _YiZhuMingXiRec orderLine(qint64 mlsn, const QString &kind, qint64 group, int amount, const char *list,
                              const char *price)
    {
        _YiZhuMingXiRec l;
        l.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        l.MLSN = mlsn;
        // The name is read from the catalogue now, so the line keeps it if the item is renamed
        // later.
        l.MC = scalar(QStringLiteral("SELECT MC FROM G_3MMX WHERE MLSN = %1").arg(mlsn)).toString();
        l.GG = QStringLiteral("10g");
        l.DW = QStringLiteral("g");
        l.FENLEI = kind;
        l.YONGLIANG = amount;
        l.PINDU = 1;
        l.TIANSHU = 1;
        l.FENZUDADANHAO = group;
        // Lines of a group sort in the order they were built, since the number comes from a
        // sequence.
        l.ZUNEIPAIXUHAO = l.MINGXIJILUSN;
        l.DANJIA_K1 = *Money::parse(QString::fromLatin1(list));
        l.DANJIA_K2 = *Money::parse(QString::fromLatin1(price));
        l.YBLB = QStringLiteral("旧类");
        // newItem stores true here, so a test can tell the line's own value from the catalogue's.
        l.YPSFJY = false;
        return l;
    }

    // Saves an order of the patient with these lines; its id.
    qint64 saveOrder(qint64 patient, const QVector<_YiZhuMingXiRec> &lines, bool pushed = false,
                     const QString &diagnosis = QStringLiteral("上呼吸道感染"))
    {
        const qint64 id = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        // The time is fixed, and the advice text ends in two blanks so that a test can see whether
        // they survive.
        EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, id, usd.UserSN, patient,
                                                       QDateTime(QDate(2024, 5, 6), QTime(10, 20)),
                                                       QStringLiteral("多饮水  "), diagnosis, QStringLiteral("J06.900"),
                                                       _dbFieldValue_YiZhuYongYaoLeiXing_JiZhen, pushed, lines));
        return id;
    }

    // An outpatient record of the patient at the time; its id.
    qint64 addRecord(qint64 patient, const QDateTime &at, const QString &diagnosis, const QString &icd,
                     bool chinese = false)
    {
        _MenZhenRiZhiRec r;
        r.MENZHENJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
        r.SHUXIEZHESN = usd.UserSN;
        r.MENZHENSHIJIAN = at;
        r.BINGRENSN = patient;
        r.MENZHENLEIXING = QStringLiteral("普通门诊");
        r.CHUZHENFUZHEN = QStringLiteral("初诊");
        r.MENZHENZHENDUAN = diagnosis;
        r.ICDBIANMA = icd;
        r.SHIFOUZHONGYI = chinese;
        r.ZHUSHU = QStringLiteral("咳嗽三天");
        r.TIWEN = 37.8;
        EXPECT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        return r.MENZHENJILUSN;
    }

    // Takes the time from the database, so comparisons don't depend on the test machine's clock.
    QDateTime serverNow() { return dm().DBExecProc_GetDBServerDateTime(); }
};
