/*
 * Writes the rows that print tests read back, visit records through the data module and the other
 * documents by direct INSERT. Header helpers return the new document's number, and the line
 * helpers take it to tie their rows to that document, so a test writes the header first. Dates,
 * units and similar details are fixed, which lets a test compare printed text with constants.
 * Values a test may need missing are passed as QVariant, so a null can be stored.
 */
#pragma once
// Documents as the clinic keeps them, written into a fresh database for the
// print tests: visit records, certificates, registration slips and the stock
// documents. Stock documents are written row by row, so that a test can
// leave out exactly what it needs missing (a batch, an operator, an item).

#include "PrintTestKit.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

#include <QDateTime>
#include <QSqlQuery>

class PrintDocumentTest : public PrintFrameTest
{
protected:
    // Runs a statement with bound values (the fixture's values may hold
    // anything).
    void run(const QString &sql, const TBinds &binds)
    {
        // ASSERT_TRUE needs a function that returns nothing, which is why run gives no result. On
        // failure it leaves run alone: the test is marked failed, but the calling helper goes on
        // and still returns its number. Each call is a write operation of its own, so a header is
        // stored before its lines are written.
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { tx.Execute(sql, binds); }));
    }
    qint64 next(const char *sequence) { return SqlKit(dm()).DBExecProc_GetSequenceValue(QLatin1String(sequence)); }

    // A visit record of the patient, as a doctor writes it; edit changes
    // what the test needs.
    qint64 visitRecord(qint64 patient, const std::function<void(_MenZhenRiZhiRec &)> &edit = {})
    {
        _MenZhenRiZhiRec r;
        r.MENZHENJILUSN = next("SEQ_G_MZRZ_SN");
        r.SHUXIEZHESN = usd.UserSN;
        r.MENZHENSHIJIAN = QDateTime(QDate(2024, 5, 6), QTime(10, 30));
        r.BINGRENSN = patient;
        r.MENZHENLEIXING = QStringLiteral("普通门诊");
        r.CHUZHENFUZHEN = QStringLiteral("初诊");
        r.FABINGSHIJIAN = QDateTime(QDate(2024, 5, 4), QTime(8, 0));
        r.ZHUSHU = QStringLiteral("发热两天");
        // Copied before edit runs, so a test that moves MENZHENSHIJIAN must set SHUXIESHIJIAN as
        // well if the two are to stay equal.
        r.SHUXIESHIJIAN = r.MENZHENSHIJIAN;
        // Runs after the defaults, so it can replace whichever of them the test needs, even the
        // record number; the result is therefore read from r at the end.
        if (edit)
            edit(r);
        // EXPECT_TRUE and not ASSERT_TRUE, because this function returns a value.
        EXPECT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        return r.MENZHENJILUSN;
    }

    qint64 department(const QVariant &prefix)
    {
        const qint64 id = next("SEQ_G_AE02_A1_DEPTSN");
        // The number is part of the name, so two departments in one test differ in print: number
        // 12 gives 内科12.
        run(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED, GUAHAODANQIANZHUI) "
                           "VALUES (:ID, :NAME, '临床', FALSE, :PREFIX)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("NAME"), QStringLiteral("内科%1").arg(id)},
             {QStringLiteral("PREFIX"), prefix}});
        return id;
    }

    qint64 doctor(const QString &name, qint64 dept, const QVariant &prefix, const QString &room = QString())
    {
        const qint64 id = next("SEQ_G_AE01_A1_USERSN");
        // The user is an unlocked doctor and operator but no nurse. The prefix is stored on the
        // user's own row, apart from the department's, so a test can set either, both or neither.
        run(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                           "ISOPERATORROLE, GUAHAODANQIANZHUI, ZHENDUANSHI) "
                           "VALUES (:ID, :NAME, :DEPT, FALSE, TRUE, FALSE, TRUE, :PREFIX, :ROOM)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("NAME"), name},
             {QStringLiteral("DEPT"), dept},
             {QStringLiteral("PREFIX"), prefix},
             {QStringLiteral("ROOM"), room}});
        return id;
    }

    // A waiting registration slip; its number.
    qint64 slip(qint64 patient, qint64 dept, qint64 doc, const QString &priority, int sequence,
                const QString &table = QStringLiteral("G_GUAHAO_A1"))
    {
        // The number comes from the same sequence whichever table is named, so slips in different
        // tables do not share one.
        const qint64 id = next("SEQ_G_GUAHAO_A1_DANJUHAO");
        // A table name cannot be a bound value, so it is put into the text through %1. The bound
        // :AT serves both the operation time and the last print time, and the print count starts
        // at 2. The note has a blank on each side, which shows whether the document trims it.
        run(QStringLiteral("INSERT INTO %1 (DANJUHAO, CAOZUOYUANSN, CAOZUOSHIJIAN, SHOUFEIBIAOZHI, YUYUESHIJIAN, "
                           "YUYUEYISHENGSN, YUYUEKESHISN, YUYUEBEIZHU, BINGRENSN, DAYINCISHU, ZUIHOUDAYINSHIJIAN, "
                           "JIUZHENYOUXIANJIBIE, JIUZHENSHIJIANDUAN, JIUZHENSHUNXUHAO, YINGSHOUJINE) VALUES (:ID, 1, "
                           ":AT, FALSE, :DAY, :DOC, :DEPT, :NOTE, :PATIENT, 2, :AT, :PRIORITY, '上午', :SEQ, :FEE)")
                .arg(table),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 5, 6), QTime(8, 5))},
             {QStringLiteral("DAY"), QDate(2024, 5, 6)},
             {QStringLiteral("DOC"), doc},
             {QStringLiteral("DEPT"), dept},
             {QStringLiteral("NOTE"), QStringLiteral(" 复诊 ")},
             {QStringLiteral("PATIENT"), patient},
             {QStringLiteral("PRIORITY"), priority},
             {QStringLiteral("SEQ"), sequence},
             {QStringLiteral("FEE"), Money::fromRaw(125000).toVariant()}});
        return id;
    }

    qint64 supplier(const QString &name)
    {
        run(QStringLiteral("INSERT INTO G_GONGHUOSHANG (MINGCHENG, ISLOCKED) VALUES (:NAME, FALSE)"),
            {{QStringLiteral("NAME"), name}});
        // The INSERT names no number, so it is read back by name. Where the name was added more
        // than once, MAX picks the highest number.
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MAX(GONGHUOSHANGSN) FROM G_GONGHUOSHANG WHERE MINGCHENG = :NAME"),
                                     {{QStringLiteral("NAME"), name}});
        const qint64 id = q.next() ? q.value(0).toLongLong() : -1;
        // Releases the result set before the next statement of the test runs.
        q.finish();
        return id;
    }

    qint64 stockInHeader(qint64 supplierId, qint64 operatorId = 1)
    {
        // Stock-in, stock-out, price adjustment and maintenance headers draw on this one sequence,
        // so their numbers do not overlap within a test; stocktaking has its own.
        const qint64 id = next("SEQ_KB01");
        // The stock-in time is 9:00 and the registration time 9:41, so a test can tell which of
        // them was printed. The kind is stored with blanks around it to show trimming. An
        // operatorId that no user has gives a document without a known operator.
        run(QStringLiteral("INSERT INTO G_KC_R1 (RUKUDANJUHAO, CAOZUOYUANSN, RUKUSHIJIAN, GONGHUOSHANGSN, "
                           "RUKUDANLEIXING, DENGJISHIJIAN) VALUES (:ID, :OP, :AT, :SUP, :KIND, :REG)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("OP"), operatorId},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 6, 1), QTime(9, 0))},
             {QStringLiteral("SUP"), supplierId},
             {QStringLiteral("KIND"), QStringLiteral(" 普通进货入库 ")},
             {QStringLiteral("REG"), QDateTime(QDate(2024, 6, 1), QTime(9, 41))}});
        return id;
    }

    // A batch of a stock-in document (or of none, for a stock-out to draw
    // from); its line id.
    qint64 batch(qint64 rukudanjuhao, qint64 mlsn, const QString &name, int quantity, Money jj, Money sj,
                 const QString &pihao = QStringLiteral("P-1"), const QDate &made = QDate(2024, 1, 2),
                 const QDate &expiry = QDate(2026, 1, 1), qint64 id = 0)
    {
        // Zero or less means draw a number; a positive id is used as it is, for a test that must
        // know the line's number beforehand.
        if (id <= 0)
            id = next("SEQ_KB02");
        // The remaining quantity equals the quantity received, so the batch counts as untouched:
        // 30 received leaves 30.
        run(QStringLiteral("INSERT INTO G_KC_R2 (MINGXIJILUSN, RUKUDANJUHAO, MLSN, MC, GG, DW, RUKUSHULIANG, "
                           "SHENGYUSHULIANG, JJ, SJ, CHANPINPIHAO, SHENGCHANRIQI, YOUXIAORIQI) VALUES (:ID, :DOC, :MLSN, "
                           ":MC, '10g', '盒', :QTY, :QTY2, :JJ, :SJ, :PH, :MADE, :EXP)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("DOC"), rukudanjuhao},
             {QStringLiteral("MLSN"), mlsn},
             {QStringLiteral("MC"), name},
             {QStringLiteral("QTY"), quantity},
             {QStringLiteral("QTY2"), quantity},
             {QStringLiteral("JJ"), jj.toVariant()},
             {QStringLiteral("SJ"), sj.toVariant()},
             {QStringLiteral("PH"), pihao},
             {QStringLiteral("MADE"), made},
             {QStringLiteral("EXP"), expiry}});
        return id;
    }

    qint64 stockOutHeader(const QVariant &patient, const QString &xm, const QString &xb)
    {
        const qint64 id = next("SEQ_KB01");
        // Name and sex are stored on the document itself, next to the patient number, so they can
        // be given even when patient is null.
        run(QStringLiteral("INSERT INTO G_KC_C1 (CHUKUDANJUHAO, CAOZUOYUANSN, HUAJIASHIJIAN, CHUKUDANLEIXING, "
                           "BINGRENSN, XM, XB, CHUKUPICIHAO) VALUES (:ID, 1, :AT, :KIND, :PATIENT, :XM, :XB, 1)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 6, 3), QTime(15, 0))},
             {QStringLiteral("KIND"), _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia},
             {QStringLiteral("PATIENT"), patient},
             {QStringLiteral("XM"), xm},
             {QStringLiteral("XB"), xb}});
        return id;
    }

    // The selling side sj comes before jj here, while batch and stocktakingLine take jj first.
    // Both are Money, so the compiler does not notice a swap.
    qint64 stockOutLine(qint64 chukudanjuhao, qint64 mlsn, const QString &name, int sl, Money sj, Money jj,
                        qint64 batchId, const QVariant &ypsfjy, qint64 id = 0)
    {
        if (id <= 0)
            id = next("SEQ_KB02");
        // batchId is normally what batch returned; a number that no batch has makes a line whose
        // batch is missing.
        run(QStringLiteral("INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, "
                           "RUKU_MINGXIJILUSN, YPSFJY, YBLB) VALUES (:DOC, :ID, :MLSN, :MC, '10g', '盒', :SL, :SJ, :JJ, "
                           ":BATCH, :JY, '甲类')"),
            {{QStringLiteral("DOC"), chukudanjuhao},
             {QStringLiteral("ID"), id},
             {QStringLiteral("MLSN"), mlsn},
             {QStringLiteral("MC"), name},
             {QStringLiteral("SL"), sl},
             {QStringLiteral("SJ"), sj.toVariant()},
             {QStringLiteral("JJ"), jj.toVariant()},
             {QStringLiteral("BATCH"), batchId},
             {QStringLiteral("JY"), ypsfjy}});
        return id;
    }

    qint64 priceAdjustmentHeader(const QString &note)
    {
        const qint64 id = next("SEQ_KB01");
        run(QStringLiteral("INSERT INTO G_KC_T1 (TIAOJIADANJUHAO, CAOZUOYUANSN, TIAOJIASHIJIAN, BEIZHUXINXI) "
                           "VALUES (:ID, 1, :AT, :NOTE)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 7, 1), QTime(11, 0))},
             {QStringLiteral("NOTE"), note}});
        return id;
    }

    // The caller supplies the line number, as for maintenance and stocktaking lines, and so
    // decides how the lines are numbered within the document.
    void priceAdjustmentLine(qint64 doc, qint64 id, qint64 mlsn, const QString &name, Money dj1, Money dj2,
                             const QString &note)
    {
        run(QStringLiteral("INSERT INTO G_KC_T2 (TIAOJIADANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, DJ1, DJ2, BZXX) "
                           "VALUES (:DOC, :ID, :MLSN, :MC, '10g', '盒', :DJ1, :DJ2, :NOTE)"),
            {{QStringLiteral("DOC"), doc},
             {QStringLiteral("ID"), id},
             {QStringLiteral("MLSN"), mlsn},
             {QStringLiteral("MC"), name},
             {QStringLiteral("DJ1"), dj1.toVariant()},
             {QStringLiteral("DJ2"), dj2.toVariant()},
             {QStringLiteral("NOTE"), note}});
    }

    qint64 maintenanceHeader(qint64 operatorId = 1)
    {
        const qint64 id = next("SEQ_KB01");
        run(QStringLiteral("INSERT INTO G_KCYH_A1 (YANGHUDANJUHAO, CAOZUOYUANSN, YANGHUSHIJIAN) VALUES (:ID, :OP, :AT)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("OP"), operatorId},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 8, 1), QTime(16, 0))}});
        return id;
    }

    // Both readings are QVariant, so a line can be stored with either of them null while its other
    // findings keep their fixed texts.
    void maintenanceLine(qint64 doc, qint64 id, qint64 mlsn, const QString &name, const QVariant &wendu,
                         const QVariant &shidu)
    {
        run(QStringLiteral("INSERT INTO G_KCYH_A2 (YANGHUDANJUHAO, MINGXIJILUHAO, MLSN, MC, GG, DW, CUNFANGWEIZHI, "
                           "WAIGUAN, BAOZHUANG, CHUCUNQINGKUANG, YANGHUJIELUN, WENDU, SHIDU) VALUES (:DOC, :ID, :MLSN, "
                           ":MC, '10g', '盒', 'A架3层', '正常', '完好', '阴凉', '合格', :WENDU, :SHIDU)"),
            {{QStringLiteral("DOC"), doc},
             {QStringLiteral("ID"), id},
             {QStringLiteral("MLSN"), mlsn},
             {QStringLiteral("MC"), name},
             {QStringLiteral("WENDU"), wendu},
             {QStringLiteral("SHIDU"), shidu}});
    }

    qint64 stocktakingHeader(const QString &note)
    {
        // Taken from a sequence of its own, so this number may equal that of another kind of stock
        // document.
        const qint64 id = next("SEQ_G_KC_P1_PANDIANDANJUHAO");
        run(QStringLiteral("INSERT INTO G_KC_P1 (PANDIANDANJUHAO, CAOZUOYUANSN, PANDIANSHIJIAN, BEIZHUXINXI) "
                           "VALUES (:ID, 1, :AT, :NOTE)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("AT"), QDateTime(QDate(2024, 9, 30), QTime(17, 0))},
             {QStringLiteral("NOTE"), note}});
        return id;
    }

    // The kind is stored as given and not worked out from the quantities: with book 10 and counted
    // 8 the test itself must pass the kind that fits a difference of 2.
    void stocktakingLine(qint64 doc, qint64 id, qint64 mlsn, const QString &name, int book, int counted, Money jj,
                         Money sj, const QString &kind, const QString &note = QString())
    {
        run(QStringLiteral("INSERT INTO G_KC_P2 (PANDIANDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL_ZHANGMIAN, "
                           "SL_SHIJI, YINGKUILEIXING, YINGKUI_GUANLIANDANJUHAO, BEIZHUXINXI, YINGKUIYUANYIN, DJ_JJ, "
                           "DJ_SJ) VALUES (:DOC, :ID, :MLSN, :MC, '10g', '盒', :BOOK, :COUNTED, :KIND, -1, :NOTE, "
                           "'破损', :JJ, :SJ)"),
            {{QStringLiteral("DOC"), doc},
             {QStringLiteral("ID"), id},
             {QStringLiteral("MLSN"), mlsn},
             {QStringLiteral("MC"), name},
             {QStringLiteral("BOOK"), book},
             {QStringLiteral("COUNTED"), counted},
             {QStringLiteral("KIND"), kind},
             {QStringLiteral("NOTE"), note},
             {QStringLiteral("JJ"), jj.toVariant()},
             {QStringLiteral("SJ"), sj.toVariant()}});
    }
};
