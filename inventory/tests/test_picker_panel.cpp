// The catalogue picker panel as the stock keeper types into it: one read of
// the catalogue at the first key, every later key filtered in memory by the
// host's class set and the typed text, and the keys that move, pick and
// close.
#include "InventoryFixture.h"

#include "UFrame_3MLJianSuo.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UQueryRows.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace {

// One row of the catalogue below. The class is held by reference, so the constant it names has to
// outlive the table.
struct FixtureItem {
    const char *name;
    const QString &lb3mdlb;
    const char *jsm;
    bool delisted;
};

// Thirty items over every class; one of them delisted.
const QVector<FixtureItem> &thirtyItems()
{
    // Built once and shared by the tests. The counts expected further down follow from this table,
    // so adding, delisting or reclassifying an item means adjusting them.
    static const QVector<FixtureItem> items = {
        {"阿莫西林胶囊", _dbFieldValue_3MDLB_XiYao, "AMXLJN", false},
        {"维生素B1片", _dbFieldValue_3MDLB_XiYao, "WSSB1P", false},
        {"维生素C片", _dbFieldValue_3MDLB_XiYao, "WSSCP", false},
        {"10%氯化钾注射液", _dbFieldValue_3MDLB_XiYao, "10LHJZSY", false},
        {"10ml氯化钠注射液", _dbFieldValue_3MDLB_XiYao, "10MLLHNZSY", false},
        {"停用的西药", _dbFieldValue_3MDLB_XiYao, "TYDXY", true},
        {"金银花", _dbFieldValue_3MDLB_CaoYao, "JYH", false},
        {"当归", _dbFieldValue_3MDLB_CaoYao, "DG", false},
        {"黄芪", _dbFieldValue_3MDLB_CaoYao, "HQ", false},
        {"甘草", _dbFieldValue_3MDLB_CaoYao, "GC", false},
        {"六味地黄丸", _dbFieldValue_3MDLB_ChengYao, "LWDHW", false},
        {"板蓝根颗粒", _dbFieldValue_3MDLB_ChengYao, "BLGKL", false},
        {"O'Neil's 止咳糖浆", _dbFieldValue_3MDLB_ChengYao, "ONZKTJ", false},
        {"藿香正气水", _dbFieldValue_3MDLB_ChengYao, "HXZQS", false},
        {"一次性注射器", _dbFieldValue_3MDLB_WeiCai, "YCXZSQ", false},
        {"医用纱布", _dbFieldValue_3MDLB_WeiCai, "YYSB", false},
        {"医用胶带", _dbFieldValue_3MDLB_WeiCai, "YYJD", false},
        {"输液器", _dbFieldValue_3MDLB_WeiCai, "SYQ", false},
        {"普通挂号", _dbFieldValue_3MDLB_GuaHao, "PTGH", false},
        {"针灸", _dbFieldValue_3MDLB_ZhenLiao, "ZJ", false},
        {"推拿", _dbFieldValue_3MDLB_ZhenLiao, "TN", false},
        {"清创缝合", _dbFieldValue_3MDLB_ZhenLiao, "QCFH", false},
        {"血常规", _dbFieldValue_3MDLB_JianYan, "XCG", false},
        {"尿常规", _dbFieldValue_3MDLB_JianYan, "NCG", false},
        {"心电图", _dbFieldValue_3MDLB_JianCha, "XDT", false},
        {"B超", _dbFieldValue_3MDLB_JianCha, "BC", false},
        {"上门服务", _dbFieldValue_3MDLB_FuWu, "SMFW", false},
        {"病历本", _dbFieldValue_3MDLB_QiTa, "BLB", false},
        {"材料费", _dbFieldValue_3MDLB_QiTa, "CLF", false},
        {"注射费", _dbFieldValue_3MDLB_ZhenLiao, "ZSF", false},
    };
    return items;
}

// Fixture that puts the panel into a bare host window and types into its edit. It counts how often
// the catalogue is read, because the panel is meant to read once and then filter in memory.
class PickerPanel : public InventoryTest
{
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        for (const FixtureItem &i : thirtyItems())
            addItem(QString::fromUtf8(i.name), i.lb3mdlb, QString::fromLatin1(i.jsm), i.delisted);
    }
    void TearDown() override
    {
        // The host owns the panel through the Qt parent, so this destroys both before the base
        // fixture takes down the data they were loaded from.
        host.reset();
        InventoryTest::TearDown();
    }

    // A host window with the panel of the class set, the standard loader
    // counting its reads.
    TFrame_3MLJianSuo &open(T3MLClassSet set)
    {
        T3MLLoader loader = Standard3MLLoader(dm());
        const auto read = loader.Read;
        // The original function is copied first, because the wrapper replaces loader.Read and
        // would otherwise call itself. The copy is captured by value since loader is gone when
        // open() returns.
        loader.Read = [this, read] {
            ++reads;
            return read();
        };
        return openWith(set, loader);
    }
    TFrame_3MLJianSuo &openWith(T3MLClassSet set, const T3MLLoader &loader)
    {
        // Replaces an earlier host together with its panel, so references from a previous open are
        // invalid from here on.
        host = std::make_unique<QWidget>();
        host->resize(1100, 640);
        panel = new TFrame_3MLJianSuo(host.get(), set, loader);
        // The panel takes only a corner of the 1100 by 640 host, which leaves free space for a
        // click outside it.
        panel->setGeometry(10, 10, 300, 50);
        host->show();
        return *panel;
    }
    // Hides the two-argument type() of the base, hence the qualified call. The characters are
    // added to what the edit already holds, and several tests rely on that.
    void type(const QString &text) { InventoryTest::type(panel->Edit_3MLJianSuo, text); }
    void retype(const QString &text)
    {
        panel->Edit_3MLJianSuo->clear();
        type(text);
        if (text.isEmpty())
            QTest::keyClick(panel->Edit_3MLJianSuo, Qt::Key_End);
    }
    // Keys go to the edit and not to the grid, since the focus stays in the edit while the list is
    // open.
    void key(Qt::Key k) { QTest::keyClick(panel->Edit_3MLJianSuo, k); }

    // The names the list shows, in its order.
    QStringList listed()
    {
        QStringList names;
        const int mc = panel->FDMT_3ML->FindField(QStringLiteral("MC"));
        for (int r = 0; r < panel->FDMT_3ML->RecordCount(); ++r)
            names << panel->FDMT_3ML->Value(r, mc).toString();
        return names;
    }
    QString current() { return panel->CurrentText(QStringLiteral("MC")); }

    std::unique_ptr<QWidget> host;
    TFrame_3MLJianSuo *panel = nullptr;
    // Keeps counting across several opens; a test that opens more than one panel sets it back to 0
    // itself.
    int reads = 0;
};

} // namespace

TEST_F(PickerPanel, EachClassSetAndTypedTextListTheRightUnlockedItems)
{
    // A count of 0 or more compares only the number of rows and leaves names unused; -1 compares
    // the names and their order.
    struct Case {
        T3MLClassSet set;
        QString text;
        QStringList names; // in the copy's order: class, name, specification
        int count = -1;    // or only how many, for the whole sets
    };
    // Five unlocked Western drugs, four herbs, four patent medicines and four materials make the
    // 17 of Stock; without the materials Drug has 13, and None takes 29 of the 30. Materials sort
    // before Western drugs, so the syringe precedes the injections. In 10%氯化 the percent sign also
    // spans "ml", which lets in the second injection. One underscore stands for one character:
    // 维生素_片 finds C, two underscores find B1.
    const QVector<Case> cases = {
        // An empty text lists every unlocked item of the set, the delisted never.
        {T3MLClassSet::Stock, QString(), {}, 17},
        {T3MLClassSet::Drug, QString(), {}, 13},
        {T3MLClassSet::Destruction, QString(), {}, 14},
        {T3MLClassSet::None, QString(), {}, 29},
        // A search code typed in lower case finds the capitals stored.
        {T3MLClassSet::Stock, QStringLiteral("amx"), {QStringLiteral("阿莫西林胶囊")}},
        {T3MLClassSet::None, QStringLiteral("cg"), {QStringLiteral("尿常规"), QStringLiteral("血常规")}},
        // Part of the name, and blanks around the text do not count.
        {T3MLClassSet::Stock, QStringLiteral("  注射 "),
         {QStringLiteral("一次性注射器"), QStringLiteral("10%氯化钾注射液"), QStringLiteral("10ml氯化钠注射液")}},
        // The class set narrows the same text.
        {T3MLClassSet::Destruction, QStringLiteral("注射"), {QStringLiteral("一次性注射器"), QStringLiteral("注射费")}},
        {T3MLClassSet::Drug, QStringLiteral("注射"),
         {QStringLiteral("10%氯化钾注射液"), QStringLiteral("10ml氯化钠注射液")}},
        // A quote is a character, found literally, and breaks nothing.
        {T3MLClassSet::Stock, QStringLiteral("'"), {QStringLiteral("O'Neil's 止咳糖浆")}},
        {T3MLClassSet::Stock, QStringLiteral("o'neil"), {QStringLiteral("O'Neil's 止咳糖浆")}},
        // "%" and "_" are wildcards of the filter.
        {T3MLClassSet::Stock, QStringLiteral("10%氯化"),
         {QStringLiteral("10%氯化钾注射液"), QStringLiteral("10ml氯化钠注射液")}},
        {T3MLClassSet::Stock, QStringLiteral("维生素_片"), {QStringLiteral("维生素C片")}},
        {T3MLClassSet::Stock, QStringLiteral("维生素__片"), {QStringLiteral("维生素B1片")}},
        {T3MLClassSet::Stock, QStringLiteral("%"), {}, 17},
        // The delisted item stays out whatever is typed.
        {T3MLClassSet::Stock, QStringLiteral("tydxy"), {}},
        {T3MLClassSet::None, QStringLiteral("停用"), {}},
        // Nothing matches: the list is open and empty.
        {T3MLClassSet::None, QStringLiteral("zzzz"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("set %1, text \"%2\"").arg(int(c.set)).arg(c.text).toStdString());
        reads = 0;
        open(c.set);
        // The panel loads and opens on a key, and typing an empty string sends none. So the empty
        // case types one character and takes it back.
        type(c.text.isEmpty() ? QStringLiteral("a") : c.text);
        if (c.text.isEmpty())
            key(Qt::Key_Backspace);
        // Holds for the empty case too, where two keys were sent: the second one works on the copy
        // already in memory.
        EXPECT_EQ(reads, 1);
        EXPECT_TRUE(panel->PopupShown());
        if (c.count >= 0)
            EXPECT_EQ(panel->FDMT_3ML->RecordCount(), c.count);
        else
            EXPECT_EQ(listed(), c.names);
        for (const QString &name : listed())
            EXPECT_NE(name, QStringLiteral("停用的西药"));
        // The next case needs a panel that has not loaded yet, or its read count would stay 0.
        host.reset();
    }
}

TEST_F(PickerPanel, TheFilterExpressionQuotesItsLiteralsAndKeepsTheWildcards)
{
    TFrame_3MLJianSuo &p = open(T3MLClassSet::Drug);
    // Blanks alone count as no text, so only the class condition remains.
    EXPECT_EQ(p.Set3MLJianSuoFilter(QStringLiteral("  ")).Expression(),
              QStringLiteral("(LB_3MDLB = '西药' OR LB_3MDLB = '草药' OR LB_3MDLB = '成药')"));
    // The text is trimmed and put in capitals, and its quote is doubled so that it cannot end the
    // literal: o'n%_ becomes O''N%_ between two percent signs. The wildcards the user typed go in
    // unchanged.
    EXPECT_EQ(p.Set3MLJianSuoFilter(QStringLiteral(" o'n%_ ")).Expression(),
              QStringLiteral("(LB_3MDLB = '西药' OR LB_3MDLB = '草药' OR LB_3MDLB = '成药') AND "
                             "(MC LIKE '%O''N%_%' OR JSM LIKE '%O''N%_%')"));
    // Destroys the first panel, so p must not be used below this point.
    host.reset();
    TFrame_3MLJianSuo &none = open(T3MLClassSet::None);
    // No class set and no text give an empty expression, which restricts nothing.
    EXPECT_EQ(none.Set3MLJianSuoFilter(QString()).Expression(), QString());
    EXPECT_EQ(none.Set3MLJianSuoFilter(QStringLiteral("ab")).Expression(),
              QStringLiteral("(MC LIKE '%AB%' OR JSM LIKE '%AB%')"));

    // The LIKE of the filter, case by case.
    struct Like {
        const char *value;
        const char *pattern;
        bool matches;
    };
    // The pattern is passed already case-folded, while the value is given as it is. A pattern has
    // to cover the whole value, so a_ does not match abc. An underscore needs exactly one
    // character, but a percent sign also accepts none, even in an empty value. For abab and %ab
    // the first ab is not at the end, so the match has to go on to the second.
    for (const Like &l : {Like{"abc", "%B%", true}, Like{"abc", "a_c", true}, Like{"abc", "a_", false},
                          Like{"abc", "%", true}, Like{"", "%", true}, Like{"", "_", false}, Like{"a%c", "%\%%", true},
                          Like{"aXbXc", "%x%c", true}, Like{"abab", "%ab", true}, Like{"abac", "%ab", false}})
        EXPECT_EQ(LikeMatches(QString::fromUtf8(l.value), QString::fromUtf8(l.pattern).toCaseFolded()), l.matches)
            << l.value << " LIKE " << l.pattern;
}

// One long session on a single panel. Each part starts from the text, the current row and the open
// or closed list that the part before left behind.
TEST_F(PickerPanel, KeysMoveThePickCloseTheListAndPickOnlyAnExistingRow)
{
    TFrame_3MLJianSuo &p = open(T3MLClassSet::Stock);
    QSignalSpy picks(&p, &TFrame_3MLJianSuo::Picked);
    auto *name = new QLineEdit(host.get());
    // From here the edit shows the MC of the panel's current row, whichever way that row changes.
    p.BindControl(name, QStringLiteral("MC"));
    EXPECT_FALSE(p.m_b3MLAlreadyLoaded);
    EXPECT_EQ(p.FDMT_3ML->RecordCount(), 0) << "the copy is empty until the first key";

    type(QStringLiteral("注射"));
    // ASSERT, because the arrow checks below count their steps from this order.
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("一次性注射器"), QStringLiteral("10%氯化钾注射液"),
                                     QStringLiteral("10ml氯化钠注射液")}));
    EXPECT_TRUE(p.m_b3MLAlreadyLoaded);
    EXPECT_EQ(current(), QStringLiteral("一次性注射器"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("10ml氯化钠注射液")) << "each arrow moves one row, from where it is";
    EXPECT_EQ(name->text(), QStringLiteral("10ml氯化钠注射液")) << "a bound host edit follows the current row";
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("10ml氯化钠注射液")) << "the last row stays current";
    key(Qt::Key_Up);
    EXPECT_EQ(current(), QStringLiteral("10%氯化钾注射液"));
    // The row is kept in the data and in the grid; both have to agree after moving, or the user
    // would pick another row than the one marked.
    EXPECT_EQ(p.StringGrid_3MLJianSuo->currentIndex().row(), 1) << "the grid shows the current row";

    key(Qt::Key_Return);
    EXPECT_EQ(picks.count(), 1);
    EXPECT_FALSE(p.PopupShown()) << "a pick closes the list";
    // Closing the list keeps the current row, so a host can still read the picked item's fields
    // after the signal.
    EXPECT_EQ(p.CurrentValue(QStringLiteral("MC")).toString(), QStringLiteral("10%氯化钾注射液"));
    key(Qt::Key_Return);
    EXPECT_TRUE(p.PopupShown()) << "Enter opens a closed list";
    // Enter on a closed list only opens it. Without this rule a second Enter would pick the same
    // item again.
    EXPECT_EQ(picks.count(), 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(p.PopupShown());
    EXPECT_TRUE(host->isVisible()) << "Escape closes the list only";

    // After a pick a further character filters again and moves the current row.
    type(QStringLiteral("器"));
    // The edit still holds 注射, so the text is now 注射器. The two injections drop out, and the
    // current row moves to the only one left.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("一次性注射器")});
    EXPECT_EQ(name->text(), QStringLiteral("一次性注射器"));
    // A double click picks as Enter does.
    p.StringGrid_3MLJianSuoCellDblClick();
    EXPECT_EQ(picks.count(), 2);

    // Nothing matches: Enter leaves the open, empty list and picks nothing.
    type(QStringLiteral("zz"));
    // The text has become 注射器zz. The list stays open although it is empty, which tells the user
    // that nothing was found.
    EXPECT_TRUE(p.PopupShown());
    EXPECT_EQ(p.FDMT_3ML->RecordCount(), 0);
    EXPECT_FALSE(p.HasCurrentRow());
    // With no current row the bound edit is cleared, so the host does not go on showing an item
    // that is no longer chosen.
    EXPECT_EQ(name->text(), QString());
    key(Qt::Key_Return);
    // Still the two picks from before: Enter without a current row sends no signal.
    EXPECT_EQ(picks.count(), 2);
    EXPECT_TRUE(p.PopupShown());

    // A click elsewhere in the window closes the list.
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(900, 600));
    // The clicked point lies inside the host but outside the panel's own rectangle.
    EXPECT_FALSE(p.PopupShown());
    // Covers the whole session, including the times the list was closed and opened again.
    EXPECT_EQ(reads, 1) << "typing sends no query";
}

TEST_F(PickerPanel, AnItemAddedAfterTheFirstKeyStaysAbsentUntilTheHostAsksForAFreshCopy)
{
    TFrame_3MLJianSuo &p = open(T3MLClassSet::Stock);
    type(QStringLiteral("新"));
    // This first key also loads the copy, so the item added next comes too late for it.
    EXPECT_TRUE(listed().isEmpty());
    addItem(QStringLiteral("新到的西药"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("XDDXY"));
    // Makes the text 新到, which would match the new item if the panel looked into the database
    // again.
    type(QStringLiteral("到"));
    EXPECT_TRUE(listed().isEmpty()) << "the copy is the one read at the first key";
    EXPECT_EQ(reads, 1);

    // Clearing the flag reads nothing by itself; the next key finds it cleared and loads again.
    p.m_b3MLAlreadyLoaded = false;
    // End leaves the text as it is, yet the new copy is filtered by it at once, so 新到 now finds
    // the item.
    key(Qt::Key_End);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("新到的西药")});
}

TEST_F(PickerPanel, AHostsOwnLoaderFillsTheCopyWithItsRowsAndOrder)
{
    // Rows of another kind (as the stock-out window lists batches): several
    // per item, fields of their own, ordered by the loader's index.
    T3MLLoader batches;
    // A loader may bring fields of its own, but LB_3MDLB, MC and JSM have to be among them,
    // because the panel's filter names them.
    batches.Fields = {KeyField(QStringLiteral("MINGXIJILUSN")), KeyField(QStringLiteral("MLSN")),
                      TextField(QStringLiteral("LB_3MDLB")),    TextField(QStringLiteral("MC")),
                      TextField(QStringLiteral("JSM")),         IntegerField(QStringLiteral("SHENGYUSHULIANG")),
                      PriceField(QStringLiteral("RUKU_JJ"))};
    // Sorts by item ascending and within an item by batch descending, so the newest key of an item
    // comes first.
    batches.IndexFieldNames = QStringLiteral("MLSN:A;MINGXIJILUSN:D");
    batches.Columns = {{QStringLiteral("项目名称"), QStringLiteral("MC")},
                       {QStringLiteral("本批余量"), QStringLiteral("SHENGYUSHULIANG")}};
    batches.Read = [] {
        TQueryRows rows;
        // The values of each row below follow this order; a name moved here without its values
        // would put them under the wrong field.
        rows.Fields = {QStringLiteral("MINGXIJILUSN"), QStringLiteral("MLSN"), QStringLiteral("LB_3MDLB"),
                       QStringLiteral("MC"), QStringLiteral("JSM"), QStringLiteral("SHENGYUSHULIANG"),
                       QStringLiteral("RUKU_JJ")};
        // Item 2 has two batches with keys of their own, so the rows cannot be told apart by the
        // item key. The last row belongs to a class outside Stock.
        rows.Rows = {{7, 2, QStringLiteral("西药"), QStringLiteral("维生素C片"), QStringLiteral("WSSCP"), 5, 1.25},
                     {9, 2, QStringLiteral("西药"), QStringLiteral("维生素C片"), QStringLiteral("WSSCP"), 3, 1.5},
                     {8, 1, QStringLiteral("卫材"), QStringLiteral("医用纱布"), QStringLiteral("YYSB"), 10, 0.3},
                     {6, 3, QStringLiteral("检查"), QStringLiteral("B超"), QStringLiteral("BC"), 1, 20.0}};
        return rows;
    };
    TFrame_3MLJianSuo &p = openWith(T3MLClassSet::Stock, batches);
    // The wildcard matches every name, which leaves only the class set to narrow the list.
    type(QStringLiteral("%"));
    QVector<qint64> ids;
    for (int r = 0; r < p.FDMT_3ML->RecordCount(); ++r)
        ids << p.FDMT_3ML->Value(r, p.FDMT_3ML->FindField(QStringLiteral("MINGXIJILUSN"))).toLongLong();
    // Item 1 comes first with batch 8, then item 2 with 9 before 7. Batch 6 is left out by its
    // class.
    EXPECT_EQ(ids, (QVector<qint64>{8, 9, 7})) << "the loader's order; the class set still applies";
    key(Qt::Key_Down);
    // Down goes from batch 8 to batch 9, whose price is 1.5. Money counts in ten-thousandths here,
    // so that is 15000 raw.
    EXPECT_EQ(p.CurrentMoney(QStringLiteral("RUKU_JJ")), Money::fromRaw(15000));
    EXPECT_EQ(p.StringGrid_3MLJianSuo->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("本批余量"));
}
