// The texts of the maintenance console's structure tree, from system-table
// rows given by hand.
#include "UDbStructureTree.h"

#include <gtest/gtest.h>

namespace {

// Collects the Text of one level of nodes without going down into Children. The tests below hand
// system-table rows to the tree builder and compare its output level by level through this, so a
// wrong order, a missing node or an extra one fails along with a wrong text.
QStringList texts(const QVector<TStructTreeNode> &nodes)
{
    QStringList out;
    for (const TStructTreeNode &n : nodes)
        out << n.Text;
    return out;
}

// Shortens the rows in the tests. The parameters run bytes, chars, sub, while the row itself wants
// sub before bytes, so the return line reorders them. An omitted QVariant is invalid and plays the
// part of a NULL system-table field.
TStructColumnRow column(const QString &table, const QString &name, int type, int bytes, QVariant chars = {},
                        QVariant sub = {}, QVariant precision = {}, int scale = 0, bool notNull = false)
{
    return {table, name, type, sub, bytes, chars, precision, scale, notNull};
}

} // namespace

TEST(StructureTree, ColumnTextsByKind)
{
    // Type and subtype decide the text together. Type 16 with subtype 1, precision 18 and scale -3
    // gives NUMERIC ( 18.3 ): the scale is stored negative and printed without its sign. Subtype 2
    // gives DECIMAL instead. With subtype and precision 0 the same kind of integer falls back to
    // its byte size, and a BLOB of subtype 1 is not taken for a NUMERIC. Character types print
    // both counts, and an unlisted code such as 9 still gets a text.
    const struct {
        TStructColumnRow column;
        QString text;
    } cases[] = {
        {column(QStringLiteral("T"), QStringLiteral("JINE"), 16, 8, {}, 1, 18, -3, true),
         QStringLiteral("JINE ( BIGINT - NotNULL )  NUMERIC ( 18.3 )")},
        {column(QStringLiteral("T"), QStringLiteral("LV"), 8, 4, {}, 2, 9, -2),
         QStringLiteral("LV ( INTEGER - Null )  DECIMAL ( 9.2 )")},
        {column(QStringLiteral("T"), QStringLiteral("XM"), 37, 200, 50),
         QStringLiteral("XM ( VARCHAR - Null )  50 char(s) occupy 200 bytes")},
        {column(QStringLiteral("T"), QStringLiteral("XB"), 14, 4, 1, {}, {}, 0, true),
         QStringLiteral("XB ( CHAR - NotNULL )  1 char(s) occupy 4 bytes")},
        {column(QStringLiteral("T"), QStringLiteral("SN"), 8, 4, {}, 0, 0),
         QStringLiteral("SN ( INTEGER - Null )  4 byte(s)")},
        {column(QStringLiteral("T"), QStringLiteral("SJ"), 35, 8), QStringLiteral("SJ ( TIMESTAMP - Null )  8 byte(s)")},
        {column(QStringLiteral("T"), QStringLiteral("NR"), 261, 8, {}, 1),
         QStringLiteral("NR ( BLOB - Null )  8 byte(s)")},
        {column(QStringLiteral("T"), QStringLiteral("D"), 27, 8), QStringLiteral("D ( DOUBLE PRECISION - Null )  8 byte(s)")},
        {column(QStringLiteral("T"), QStringLiteral("B"), 23, 1), QStringLiteral("B ( BOOLEAN - Null )  1 byte(s)")},
        {column(QStringLiteral("T"), QStringLiteral("X"), 9, 8), QStringLiteral("X ( UnknownFieldType - Null )  8 byte(s)")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColumnNodeText(c.column), c.text);
}

TEST(StructureTree, TablesWithTheirIndicesTriggersAndColumnsThenTheOtherRoots)
{
    TDbStructure s;
    // The rows are flat, one per column, each naming its table; three rows for two tables must
    // become two table nodes.
    s.Columns = {column(QStringLiteral("G_A"), QStringLiteral("SN"), 8, 4, {}, 0, 0, 0, true),
                 column(QStringLiteral("G_A"), QStringLiteral("MC"), 37, 200, 50),
                 column(QStringLiteral("G_B"), QStringLiteral("ID"), 16, 8)};
    // The last field is the inactive flag: NULL is active, 1 is inactive, and a value such as 3
    // gets its own text instead of being forced into either.
    s.Indices = {{QStringLiteral("G_A"), QStringLiteral("PK_G_A"), QVariant()},
                 {QStringLiteral("G_A"), QStringLiteral("IDX_G_A_MC"), 1},
                 {QStringLiteral("G_A"), QStringLiteral("IDX_ODD"), 3}};
    // After the names come the position, the type and the inactive flag. So 5, 4, 1 reads as after
    // update 5 Inactive, and type 17 falls under Other Type.
    s.Triggers = {{QStringLiteral("G_A"), QStringLiteral("TR_A_BI"), 0, 1, 0},
                  {QStringLiteral("G_A"), QStringLiteral("TR_A_AU"), 5, 4, 1},
                  {QStringLiteral("G_A"), QStringLiteral("TR_A_BIU"), 2, 17, QVariant()}};
    s.Sequences = {{QStringLiteral("SEQ_KB01"), 0, 1}, {QStringLiteral("SEQ_X"), 100, 5}};
    // There is one row per parameter, so the two PROCE01 rows merge into one procedure. PROCE03
    // has no parameters and arrives as a single row with an empty parameter name, which must not
    // become a child node.
    s.Procedures = {{QStringLiteral("PROCE01"), QStringLiteral("SEQNAME"), 0, 0},
                    {QStringLiteral("PROCE01"), QStringLiteral("NEWVALUE"), 0, 1},
                    {QStringLiteral("PROCE03"), QString(), {}, {}}};
    // The second field tells the two kinds apart: 0 gives Create Function and 1 gives Declare
    // External.
    s.Functions = {{QStringLiteral("FUN_GENUUID_D"), 0}, {QStringLiteral("OLD_UDF"), 1}};

    const QVector<TStructTreeNode> roots = BuildDbStructureTree(s);
    // The counts are of distinct objects, not rows: three column rows give 2 tables and three
    // procedure rows give 2 procedures.
    EXPECT_EQ(texts(roots), QStringList({QStringLiteral("Table/View-UserDefine ( 2 )"), QStringLiteral("Sequence(s) ( 2 )"),
                                         QStringLiteral("Procedure(s)-UserDefine ( 2 )"),
                                         QStringLiteral("Stored Function(s) ( 2 )")}));
    // a and b refer into roots, which therefore has to stay alive and unchanged while they are
    // used.
    const TStructTreeNode &a = roots[0].Children[0];
    EXPECT_EQ(a.Text, QStringLiteral("G_A"));
    EXPECT_EQ(a.Name, QStringLiteral("G_A"));
    // The index and trigger groups come first, so the columns start at child 2 and keep the order
    // of their rows.
    EXPECT_EQ(texts(a.Children), QStringList({QStringLiteral("Index(s)-UserDefine ( 3 )"),
                                              QStringLiteral("Trigger(s)-UserDefine ( 3 )"),
                                              QStringLiteral("SN ( INTEGER - NotNULL )  4 byte(s)"),
                                              QStringLiteral("MC ( VARCHAR - Null )  50 char(s) occupy 200 bytes")}));
    // A new index's flag is NULL: it is an active index.
    EXPECT_EQ(texts(a.Children[0].Children),
              QStringList({QStringLiteral("PK_G_A  (ACTIVE )"), QStringLiteral("IDX_G_A_MC  (INACTIVE )"),
                           QStringLiteral("IDX_ODD  (Unknow )")}));
    EXPECT_EQ(texts(a.Children[1].Children),
              QStringList({QStringLiteral("TR_A_BI  (before insert 0  Active )"),
                           QStringLiteral("TR_A_AU  (after update 5  Inactive )"),
                           QStringLiteral("TR_A_BIU  (Other Type 2  Active )")}));
    // Name holds the bare identifier while Text is the decorated label; nodes that have nothing to
    // insert leave Name empty.
    EXPECT_EQ(a.Children[2].Name, QStringLiteral("SN"));
    EXPECT_TRUE(a.Children[0].Name.isEmpty()) << "groups insert nothing";
    EXPECT_TRUE(a.Children[0].Children[0].Name.isEmpty()) << "nor do indices";

    const TStructTreeNode &b = roots[0].Children[1];
    // G_B has no indices or triggers, yet both groups are there with a count of 0, so columns
    // start at child 2 for this table as well.
    EXPECT_EQ(texts(b.Children), QStringList({QStringLiteral("Index(s)-UserDefine ( 0 )"),
                                              QStringLiteral("Trigger(s)-UserDefine ( 0 )"),
                                              QStringLiteral("ID ( BIGINT - Null )  8 byte(s)")}));

    EXPECT_EQ(texts(roots[1].Children), QStringList({QStringLiteral("SEQ_KB01  ( Start With 0 Step 1 )"),
                                                     QStringLiteral("SEQ_X  ( Start With 100 Step 5 )")}));
    EXPECT_EQ(roots[1].Children[1].Name, QStringLiteral("SEQ_X"));
    EXPECT_EQ(texts(roots[2].Children), QStringList({QStringLiteral("PROCE01"), QStringLiteral("PROCE03")}));
    EXPECT_EQ(texts(roots[2].Children[0].Children),
              QStringList({QStringLiteral("SEQNAME ( INPUT )"), QStringLiteral("NEWVALUE ( OUTPUT )")}));
    EXPECT_TRUE(roots[2].Children[1].Children.isEmpty());
    EXPECT_EQ(texts(roots[3].Children), QStringList({QStringLiteral("FUN_GENUUID_D  ( Create Function )"),
                                                     QStringLiteral("OLD_UDF  ( Declare External )")}));
}

// With no rows at all the roots remain, in the same order and with zero counts, so code that picks
// a root by its index still finds it.
TEST(StructureTree, AnEmptyDatabaseStillHasItsFourRoots)
{
    EXPECT_EQ(texts(BuildDbStructureTree(TDbStructure())),
              QStringList({QStringLiteral("Table/View-UserDefine ( 0 )"), QStringLiteral("Sequence(s) ( 0 )"),
                           QStringLiteral("Procedure(s)-UserDefine ( 0 )"), QStringLiteral("Stored Function(s) ( 0 )")}));
}
