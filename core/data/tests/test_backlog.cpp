/*
 * Drives the backlog operations of the data module against a real database and reads the tables
 * back to see what they did. An item starts as a row in G_DAIBAN_A1, written by DaiBan_TuiSong,
 * and refers to a document through GUANLIANDANJUHAO and LEIXING. DaiBan_CheXiao and
 * DaiBan_XiangYingChuLi both move that row to G_DAIBAN_A2, recording who ended it, and clear
 * SHIFOUDAIBAN on the document's row in G_MR_A1 when the kind is one they know. The session usd
 * supplies the acting user, so tests change usd.UserSN to tell the people involved apart.
 */
#include "ClinicalFixture.h"
#include "UClinicalWriteHelpers.h"
#include "URecordData.h"

class Backlog : public ClinicalTest
{
protected:
    // A Western record of a new patient, pushed to the backlog by its save.
    qint64 pendingRecord()
    {
        _MenZhenRiZhiRec r;
        // The number is drawn before the save because the save takes it inside the record and the
        // caller needs it afterwards to find the row.
        r.MENZHENJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
        r.SHUXIEZHESN = usd.UserSN;
        r.BINGRENSN = addPatient();
        r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_PuTong;
        r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen;
        // The mark has to start out true, otherwise the later checks that ending an item clears it
        // would pass without anything having happened.
        r.SHIFOUDAIBAN = true;
        // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which a
        // function returning qint64 cannot compile.
        EXPECT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        return r.MENZHENJILUSN;
    }
    // MAX picks the latest item when a document has several of the same kind; with no match it
    // yields NULL, which converts to 0.
    qint64 openItem(qint64 document, const QString &kind)
    {
        return scalar(QStringLiteral("SELECT MAX(DANJUHAO) FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = %1 AND LEIXING = '%2'")
                          .arg(document)
                          .arg(kind))
            .toLongLong();
    }
};

TEST_F(Backlog, PushStoresTrimmedTextsUnderADatabaseNumber)
{
    const qint64 record = pendingRecord();
    ASSERT_TRUE(dm().DaiBan_TuiSong(record, 1, 7, QStringLiteral(" 西医门诊日志 "), QStringLiteral("  张三 复诊  "),
                                    QString()));
    ASSERT_TRUE(dm().DaiBan_TuiSong(record + 1000, 1, 7, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu,
                                    QStringLiteral("医嘱"), QStringLiteral("明细")));
    // The first push has the lowest number, so ordering by DANJUHAO and taking one row finds it.
    // Its kind and summary went in with blanks at both ends and must come out without them, while
    // the 1 and 7 of the call become sender and receiver.
    const auto first = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_DAIBAN_A1 ORDER BY DANJUHAO ROWS 1"));
    EXPECT_EQ(first[QStringLiteral("LEIXING")], QStringLiteral("西医门诊日志"));
    EXPECT_EQ(first[QStringLiteral("ZHAIYAO")], QStringLiteral("张三 复诊"));
    EXPECT_EQ(first[QStringLiteral("FASONGZHESN")], QStringLiteral("1"));
    EXPECT_EQ(first[QStringLiteral("JIESHOUZHESN")], QStringLiteral("7"));
    // The call passes no time, so the push itself has to fill this column.
    EXPECT_NE(first[QStringLiteral("DANJUSHIJIAN")], QStringLiteral("<null>"));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 2);
    EXPECT_LT(scalar(QStringLiteral("SELECT MIN(DANJUHAO) FROM G_DAIBAN_A1")).toLongLong(),
              scalar(QStringLiteral("SELECT MAX(DANJUHAO) FROM G_DAIBAN_A1")).toLongLong());

    // A summary longer than its column stores nothing.
    EXPECT_FALSE(dm().DaiBan_TuiSong(record, 1, 7, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QString(201, QChar(0x75C5)),
                                     QString()));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 2);
}

// Both ways of ending an item run through the same checks; the expectations that differ are
// switched by c.revoke.
TEST_F(Backlog, RevokeAndHandleMoveTheItemToHistoryAndClearThePendingMark)
{
    struct Case {
        bool revoke;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.revoke ? "revoke" : "handle");
        const qint64 record = pendingRecord();
        ASSERT_TRUE(dm().DaiBan_TuiSong(record, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X, QStringLiteral("摘要"),
                                        QStringLiteral("明细")));
        const qint64 item = openItem(record, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X);
        // Taken before the move, since the row is gone from this table afterwards and the history
        // is compared with it.
        const auto open = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_DAIBAN_A1 WHERE DANJUHAO = %1").arg(item));
        // User 9 ends an item that user 1 sent and received, so a 9 in the history can come from
        // the session alone. The number goes back to 1 for the next pass.
        usd.UserSN = 9;
        ASSERT_TRUE(c.revoke ? dm().DaiBan_CheXiao(item, &usd) : dm().DaiBan_XiangYingChuLi(item, &usd));
        usd.UserSN = 1;

        EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("DANJUHAO = %1").arg(item)), 0);
        const auto history = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_DAIBAN_A2 WHERE DANJUHAO = %1").arg(item));
        // Walks the columns of the open row, so a column added there but forgotten in the move to
        // history shows up here by name.
        for (auto it = open.cbegin(); it != open.cend(); ++it)
            EXPECT_EQ(history[it.key()], it.value()) << it.key().toStdString();
        EXPECT_EQ(history[QStringLiteral("SHIFOUSHANCHU")], c.revoke ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(history[QStringLiteral("SHANCHUZHESN")], c.revoke ? QStringLiteral("9") : QStringLiteral("<null>"));
        EXPECT_EQ(history[QStringLiteral("BANLIZHESN")], c.revoke ? QStringLiteral("<null>") : QStringLiteral("9"));
        // Each time must be set exactly when its operation ran. For a revoke SHANCHUSHIJIAN holds
        // a time, so the comparison gives false and equals !true; BANLISHIJIAN is null, so it
        // gives true and equals c.revoke.
        EXPECT_EQ(history[QStringLiteral("SHANCHUSHIJIAN")] == QStringLiteral("<null>"), !c.revoke);
        EXPECT_EQ(history[QStringLiteral("BANLISHIJIAN")] == QStringLiteral("<null>"), c.revoke);
        EXPECT_FALSE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(record)).toBool());

        // Gone from the open items: a second revoke or handle fails.
        EXPECT_FALSE(dm().DaiBan_CheXiao(item, &usd));
        EXPECT_FALSE(dm().DaiBan_XiangYingChuLi(item, &usd));
    }
    EXPECT_FALSE(dm().DaiBan_CheXiao(424242, &usd));
    EXPECT_FALSE(dm().DaiBan_CheXiao(1, nullptr));
}

TEST_F(Backlog, KindIsRecognisedTrimmedAndAnUnknownKindTouchesNoDocument)
{
    const qint64 record = pendingRecord();
    // Inserted directly because DaiBan_TuiSong would trim the blanks that follow the kind.
    exec(QStringLiteral("INSERT INTO G_DAIBAN_A1 (DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN) "
                        "VALUES (LOCALTIMESTAMP, '中医门诊日志   ', %1, 1, 1)")
             .arg(record));
    // Refers to the same record as the padded item, so if an unknown kind did touch a document,
    // the mark on this record would show it.
    exec(QStringLiteral("INSERT INTO G_DAIBAN_A1 (DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN) "
                        "VALUES (LOCALTIMESTAMP, '别的事项', %1, 1, 1)")
             .arg(record));
    const qint64 other = scalar(QStringLiteral("SELECT DANJUHAO FROM G_DAIBAN_A1 WHERE LEIXING = '别的事项'")).toLongLong();
    ASSERT_TRUE(dm().DaiBan_XiangYingChuLi(other, &usd));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(record)).toBool());

    // No condition is needed: the other item has just moved to history and the padded one is the
    // single row left. Ending them in the opposite order would break this query.
    const qint64 padded = scalar(QStringLiteral("SELECT DANJUHAO FROM G_DAIBAN_A1")).toLongLong();
    ASSERT_TRUE(dm().DaiBan_CheXiao(padded, &usd));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(record)).toBool());
}

TEST_F(Backlog, HandlingAnItemWhoseRecordIsGoneStillMovesIt)
{
    // No record with this number was saved, so there is no document whose mark could be cleared.
    // The item must still leave the open list.
    ASSERT_TRUE(dm().DaiBan_TuiSong(777777, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QStringLiteral("已删除的医嘱"),
                                    QString()));
    const qint64 item = scalar(QStringLiteral("SELECT DANJUHAO FROM G_DAIBAN_A1")).toLongLong();
    EXPECT_TRUE(dm().DaiBan_XiangYingChuLi(item, &usd));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2"), QStringLiteral("DANJUHAO = %1 AND BANLIZHESN = 1").arg(item)), 1);
}

TEST_F(Backlog, AnItemThatIsNotOpenSaysSo)
{
    ASSERT_TRUE(dm().DaiBan_TuiSong(77, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QStringLiteral("医嘱"), QString()));
    const qint64 item = scalar(QStringLiteral("SELECT DANJUHAO FROM G_DAIBAN_A1")).toLongLong();
    // Ends the item first, so that the calls below meet one that exists in the history but is no
    // longer open.
    ASSERT_TRUE(dm().DaiBan_XiangYingChuLi(item, &usd));
    const QString key = QStringLiteral("DANJUHAO=%1").arg(item);
    ExpectRefused(QStringLiteral("DaiBan_CheXiao"), key, kBacklogRefused_NotOpen,
                  [&] { EXPECT_FALSE(dm().DaiBan_CheXiao(item, &usd)); });
    ExpectRefused(QStringLiteral("DaiBan_XiangYingChuLi"), key, kBacklogRefused_NotOpen,
                  [&] { EXPECT_FALSE(dm().DaiBan_XiangYingChuLi(item, &usd)); });
    // This item is not open either, yet the reason is the absent operator: the session is checked
    // before the item is looked up.
    ExpectRefused(QStringLiteral("DaiBan_CheXiao"), key, kClinicalRefused_NoOperator,
                  [&] { EXPECT_FALSE(dm().DaiBan_CheXiao(item, nullptr)); });
    // The single row comes from the successful handling; the refused calls added none.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2")), 1);
}
