// The rights catalogue table and the operators' grants.
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

namespace {

// The helpers load the two right tables into maps keyed by right number, so a table compares with
// the program's list in one step and row order plays no part. A map keeps one entry per key, so a
// repeated row would not raise its size; where duplicates matter, a test has to count rows in SQL.
class Rights : public FreshDatabaseTest
{
protected:
    QMap<int, QString> catalogueTable()
    {
        QMap<int, QString> rows;
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT QUANXIANSN, QUANXIANMINGCHENG, XIANSHISHUNXU FROM G_AC03_A1"));
        while (q.next()) {
            // The third column must equal the right number, so each call of this helper also
            // checks the display order. It is an EXPECT because the ASSERT macros return without a
            // value and cannot stand in a function that returns a map.
            EXPECT_EQ(q.value(0).toInt(), q.value(2).toInt());
            rows.insert(q.value(0).toInt(), q.value(1).toString());
        }
        q.finish();
        return rows;
    }
    QMap<int, bool> grantsOf(qint64 usersn)
    {
        QMap<int, bool> rows;
        // A NULL grant reads as false through toBool(), so the map does not tell it from a refused
        // right.
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT QUANXIANSN, SHIFOUSHOUQUAN FROM G_AC03_A2 WHERE USERSN = :U"),
                                     {{QStringLiteral("U"), usersn}});
        while (q.next())
            rows.insert(q.value(0).toInt(), q.value(1).toBool());
        q.finish();
        return rows;
    }
    QMap<int, QString> programCatalogue()
    {
        QMap<int, QString> rows;
        for (const TRightCatalogueEntry &entry : RightsCatalogue())
            rows.insert(entry.id, entry.label);
        return rows;
    }
    // Returns the new operator's number. Callers require at least 2, because number 1 is the
    // shipped administrator whose grants are checked separately.
    qint64 newOperator(const QString &name)
    {
        TOperatorValues v;
        v.xm = name;
        v.xb = _dbFieldValue_SEX_Female;
        v.mima = QStringLiteral("x");
        v.bumenbianhao = 1;
        v.shifoujinyong = false;
        v.hushijiaose = true;
        v.yishengjiaose = false;
        v.caozuoyuanjiaose = true;
        return dm().CaoZuoYuan_ZengJia(nullptr, v);
    }
};

} // namespace

TEST(RightsCatalogueOrder, IsTheWholeCatalogueWithTheLateRightsMoved)
{
    const auto &ordered = RightsCatalogueFillOrder();
    // An ASSERT, since first() and last() below need a list that is not empty.
    ASSERT_EQ(ordered.size(), 86);
    QVector<int> ids;
    QSet<int> unique;
    for (const auto &entry : ordered) {
        ids << entry.id;
        unique << entry.id;
    }
    EXPECT_EQ(unique.size(), 86);
    // indexOf() gives -1 for an absent number. If two neighbours of a run are both missing, -1 is
    // compared with 0 and the check still fails.
    auto at = [&](int id) { return ids.indexOf(id); };
    // Each run lists rights that must stand directly one after the other, and the order is not
    // numeric: 10840 and 10850 come before 10830, and 10631 follows 11020. How the runs lie
    // relative to each other is left open, except that the last one must close the list.
    const QVector<int> runs[] = {
        {10610, 10613, 10614, 10615, 10611, 10612, 10630, 10640},
        {10820, 10840, 10850, 10830, 10831, 10870},
        {10900, 10920, 10930, 10910, 10911, 10931},
        {10363, 10380},
        {11010, 11020, 10631, 10632, 10370, 10371, 12010, 12020, 12030, 12040, 12050},
    };
    // Checks adjacency and not just order: if 10610 is at position n, 10613 must be at n + 1. The
    // failing number is printed.
    for (const auto &run : runs)
        for (int i = 1; i < run.size(); ++i)
            EXPECT_EQ(at(run[i]), at(run[i - 1]) + 1) << run[i];
    EXPECT_EQ(ids.first(), 10010);
    EXPECT_EQ(ids.last(), 12050);
}

// The shipped database is the program's catalogue, and its first
// administrator holds every right.
TEST_F(Rights, KitCatalogueMatchesTheProgramAndAdministratorHoldsAll)
{
    EXPECT_EQ(catalogueTable(), programCatalogue());
    const QMap<int, bool> grants = grantsOf(1);
    // The size is checked as well, because the loop below would pass on an empty map.
    EXPECT_EQ(grants.size(), 86);
    for (auto it = grants.cbegin(); it != grants.cend(); ++it)
        EXPECT_TRUE(it.value()) << it.key();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT QIYONGQUANXIANKONGZHI FROM G_AC01")).toBool());
}

TEST_F(Rights, RunningThePairTwiceKeepsOneCatalogueAndTheGrants)
{
    const qint64 nurse = newOperator(QStringLiteral("护士甲"));
    ASSERT_GE(nurse, 2);
    // Takes one right away from the administrator, so that keeping his grants can be told from
    // granting him everything again.
    exec(QStringLiteral("UPDATE G_AC03_A2 SET SHIFOUSHOUQUAN = FALSE WHERE USERSN = 1 AND QUANXIANSN = 10050"));

    // The catalogue is rewritten first and the grants are then brought in line with it. This first
    // run also gives the new operator her rows; without them the UPDATE of right 10610 below would
    // match nothing.
    ASSERT_TRUE(dm().UpdateSystemRights());
    dm().DBExecProc_UpdateUserRights();
    // Remembers the identity of one catalogue row, to see whether the second run replaces it.
    const QString guid = scalar(QStringLiteral("SELECT R_GUID FROM G_AC03_A1 WHERE QUANXIANSN = 10010")).toString();
    exec(QStringLiteral("UPDATE G_AC03_A2 SET SHIFOUSHOUQUAN = TRUE WHERE USERSN = %1 AND QUANXIANSN = 10610").arg(nurse));

    ASSERT_TRUE(dm().UpdateSystemRights());
    dm().DBExecProc_UpdateUserRights();

    EXPECT_EQ(catalogueTable(), programCatalogue());
    // The GUID differs although number and label are the same: the rewrite replaces rows instead
    // of leaving matching ones alone. R_GUID is therefore no lasting key for a right.
    EXPECT_NE(scalar(QStringLiteral("SELECT R_GUID FROM G_AC03_A1 WHERE QUANXIANSN = 10010")).toString(), guid);
    const QMap<int, bool> admin = grantsOf(1);
    EXPECT_EQ(admin.size(), 86);
    // 10050 was refused before both runs and stays refused, while the untouched 10060 stays
    // granted.
    EXPECT_FALSE(admin.value(10050));
    EXPECT_TRUE(admin.value(10060));
    const QMap<int, bool> grants = grantsOf(nurse);
    EXPECT_EQ(grants.size(), 86);
    EXPECT_TRUE(grants.value(10610));
    // Counted in SQL because the maps would hide a doubled row: two operators with 86 rights each
    // make 172 rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC03_A2")).toInt(), 2 * 86);
}

TEST_F(Rights, NewOperatorGetsEveryRightRefused)
{
    const qint64 nurse = newOperator(QStringLiteral("护士乙"));
    ASSERT_GE(nurse, 2);
    // Adding an operator writes no grant rows. They appear only once the pair of updates below has
    // run.
    EXPECT_TRUE(grantsOf(nurse).isEmpty());
    ASSERT_TRUE(dm().UpdateSystemRights());
    dm().DBExecProc_UpdateUserRights();
    const QMap<int, bool> grants = grantsOf(nurse);
    ASSERT_EQ(grants.size(), 86);
    for (auto it = grants.cbegin(); it != grants.cend(); ++it)
        EXPECT_FALSE(it.value()) << it.key();

    // The grant list the staff window shows: every right with its label.
    const int listed = scalar(QStringLiteral("SELECT COUNT(A1.QUANXIANMINGCHENG) FROM G_AC03_A2 A2 LEFT JOIN G_AC03_A1 A1 "
                                             "ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = %1")
                                  .arg(nurse))
                           .toInt();
    // COUNT over a column skips NULL, so a grant whose right had no catalogue row would survive
    // the LEFT JOIN but lower this number.
    EXPECT_EQ(listed, 86);
}

TEST_F(Rights, EditedLabelAndStrayRowsAreSetRight)
{
    // Damages the catalogue in three ways (a changed row, a missing one, a surplus one) and adds
    // two stray grants: one for a right outside the catalogue, one for user number 777, for which
    // no operator was added here.
    exec(QStringLiteral("UPDATE G_AC03_A1 SET QUANXIANMINGCHENG = '改过的', XIANSHISHUNXU = 1 WHERE QUANXIANSN = 10020"));
    exec(QStringLiteral("DELETE FROM G_AC03_A1 WHERE QUANXIANSN = 12050"));
    exec(QStringLiteral("INSERT INTO G_AC03_A1 (QUANXIANSN, QUANXIANMINGCHENG, XIANSHISHUNXU) VALUES (99999, '旧', 99999)"));
    exec(QStringLiteral("INSERT INTO G_AC03_A2 (USERSN, QUANXIANSN, SHIFOUSHOUQUAN) VALUES (1, 99999, TRUE)"));
    exec(QStringLiteral("INSERT INTO G_AC03_A2 (USERSN, QUANXIANSN, SHIFOUSHOUQUAN) VALUES (777, 10010, TRUE)"));

    ASSERT_TRUE(dm().UpdateSystemRights());
    EXPECT_EQ(catalogueTable(), programCatalogue());
    // Runs after the rewrite, when 12050 is back in the catalogue and 99999 is gone, so the first
    // grant is kept and the second removed.
    dm().DBExecProc_UpdateUserRights();
    EXPECT_EQ(grantsOf(1).size(), 86);
    EXPECT_TRUE(grantsOf(1).value(12050)); // its grant row outlived the missing catalogue row
    EXPECT_FALSE(grantsOf(1).contains(99999));
    EXPECT_TRUE(grantsOf(777).isEmpty());
}

// A failed catalogue rewrite leaves the previous catalogue in place; a failed
// grant update reaches the caller with the procedure's name.
TEST_F(Rights, FailuresKeepTheOldCatalogueAndRaiseForGrants)
{
    // The edited label marks the old catalogue. A rewrite that got through would have put the
    // program's label back.
    exec(QStringLiteral("UPDATE G_AC03_A1 SET QUANXIANMINGCHENG = '改过的' WHERE QUANXIANSN = 10020"));
    exec(QStringLiteral("CREATE EXCEPTION PDX_REFUSED 'refused'"));
    // 12050 is the last entry of RightsCatalogueFillOrder(), so a rewrite in that order fails only
    // after the other 85 inserts. That makes it a test of undoing work already done, not just of
    // refusing to start.
    exec(QStringLiteral("CREATE TRIGGER PDX_BLOCK FOR G_AC03_A1 BEFORE INSERT AS BEGIN "
                        "IF (NEW.QUANXIANSN = 12050) THEN EXCEPTION PDX_REFUSED; END"));
    EXPECT_FALSE(dm().UpdateSystemRights());
    // The failed rewrite must not leave its transaction open, or later statements would run inside
    // it.
    EXPECT_EQ(dm().TransactionDepth(), 0);
    EXPECT_EQ(catalogueTable().value(10020), QStringLiteral("改过的"));
    EXPECT_EQ(catalogueTable().size(), 86);

    // With the procedure gone the grant update has to fail. Unlike UpdateSystemRights(), which
    // returns false, it reports this by throwing.
    exec(QStringLiteral("DROP PROCEDURE PROCE04"));
    try {
        dm().DBExecProc_UpdateUserRights();
        // FAIL() returns from the test, so the depth check at the end is reached only by way of
        // the catch block.
        FAIL() << "no error raised";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQL Update/Delete Command 报错,语句:PROCE04")))
            << e.message().toStdString();
    }
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

// The session rule: with rights control on, only granted rights pass; off,
// every right passes, also for an operator without grant rows.
TEST_F(Rights, SessionRightsFollowTheGrantsAndTheSwitch)
{
    const qint64 nurse = newOperator(QStringLiteral("护士丙"));
    ASSERT_TRUE(dm().UpdateSystemRights());
    dm().DBExecProc_UpdateUserRights();
    // This is the operator's only granted right; the checks on HasRight() below rest on it.
    exec(QStringLiteral("UPDATE G_AC03_A2 SET SHIFOUSHOUQUAN = TRUE WHERE USERSN = %1 AND QUANXIANSN = 10610").arg(nurse));

    TmyUserSecurityData usd;
    // With true as first argument the call fills the record from the database; with false it
    // writes the record back.
    dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
    ASSERT_TRUE(usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI);
    // Iterating a QMap directly would yield values without keys. toStdMap() returns a map of its
    // own, which the loop keeps alive after the temporary QMap is gone.
    for (const auto &grant : grantsOf(nurse).toStdMap()) {
        _TQuanXianRecord rec;
        rec.QUANXIANSN = grant.first;
        rec.SHIFOUSHOUQUAN = grant.second;
        usd.AppendRightItem(grant.first, rec);
    }
    EXPECT_TRUE(usd.HasRight(_TQuanXian_Rec::HuaJiaShouFei));
    EXPECT_FALSE(usd.HasRight(_TQuanXian_Rec::CheXiaoShouFeiDan));
    // While control is on, a number without a grant record is refused, just like one recorded as
    // refused.
    EXPECT_FALSE(usd.HasRight(4242));

    TmyUserSecurityData nobody;
    // No right item is appended here, so only the switch can let the right pass.
    nobody.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    EXPECT_TRUE(nobody.HasRight(_TQuanXian_Rec::ShuJuBeiFenYuHuanYuan));
}
