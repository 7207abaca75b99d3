// The kit's controls as a window's user meets them: the period presets on a
// fixed workstation clock, the pick edits, the result filter and the one
// pass over the rows.
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A window with one period and its presets, on a clock the test sets.
class PresetTest : public ::testing::Test
{
protected:
    // The clock is shared by the whole program, so it is put back after each test, also when an
    // ASSERT has ended the test early. Otherwise later tests would run on a day set here.
    void TearDown() override { QueryKit::SetWorkstationClock(nullptr); }
    void at(const QDate &today)
    {
        // The lambda holds a copy of the day, so the clock stays usable after this method returns.
        // The time is well past midnight, which shows that the presets go by the date alone.
        QueryKit::SetWorkstationClock([today] { return QDateTime(today, QTime(15, 20)); });
    }
    QWidget window;
};

// The rows of a result: names with a quote among them.
TQueryRows names()
{
    TQueryRows rows;
    rows.Fields = QStringList{QStringLiteral("MLSN"), QStringLiteral("MC"), QStringLiteral("JSM"),
                              QStringLiteral("SJ")};
    // The values of a row are appended in the order of Fields above. The prices are texts with
    // four decimals and add up to 6.85, the sum the total pass checks below.
    const struct {
        int mlsn;
        const char *mc;
        const char *jsm;
        const char *sj;
    } data[] = {{1, "阿莫西林胶囊", "AMXLJN", "2.5000"},
                {2, "O'Brien 止咳糖浆", "OBRZKTJ", "3.0000"},
                {3, "阿司匹林肠溶片", "ASPLCRP", "1.2500"},
                {4, "棉签", "MQ", "0.1000"}};
    for (const auto &d : data)
        rows.Rows.append({d.mlsn, QString::fromUtf8(d.mc), QString::fromLatin1(d.jsm), QString::fromLatin1(d.sj)});
    return rows;
}

// Count and values are read through the data set and not from the rows passed to Show, so a row
// hidden by the filter is missing here.
QStringList shownNames(TQueryResult &r)
{
    QStringList out;
    const int mc = r.DataSet->FindField(QStringLiteral("MC"));
    for (int row = 0; row < r.DataSet->RecordCount(); ++row)
        out << r.DataSet->Value(row, mc).toString();
    return out;
}

} // namespace

TEST_F(PresetTest, EachPresetSetsBothDatesByTheWorkstationClockAndRunsNothing)
{
    QDateEdit *dt1 = MakeDateEdit(&window, QStringLiteral("DateEdit_Dt1"));
    QDateEdit *dt2 = MakeDateEdit(&window, QStringLiteral("DateEdit_Dt2"));
    auto *menu = new TPeriodPresetMenu(&window, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), dt1, dt2);
    // Weeks run from Monday to Sunday: on Sunday 17 March 2024 this week is 11 to 17 March, and on
    // Monday the 11th last week is 4 to 10 March. A period reaches its last day even when that
    // lies ahead, so this year ends on 31 December when chosen on 1 June. The quarter before
    // February starts in October of the year before.
    const struct {
        const char *name;
        QDate today;
        int tag;
        QDate begin, end;
    } cases[] = {
        {"今日", {2024, 3, 13}, 0, {2024, 3, 13}, {2024, 3, 13}},
        {"昨日 on the first of a year", {2025, 1, 1}, 1, {2024, 12, 31}, {2024, 12, 31}},
        {"前日", {2024, 3, 1}, 2, {2024, 2, 28}, {2024, 2, 28}},
        {"本周 on a Sunday", {2024, 3, 17}, 3, {2024, 3, 11}, {2024, 3, 17}},
        {"本周 on a Monday", {2024, 3, 11}, 3, {2024, 3, 11}, {2024, 3, 17}},
        {"上周 on a Monday", {2024, 3, 11}, 4, {2024, 3, 4}, {2024, 3, 10}},
        {"本月 in a leap February", {2024, 2, 10}, 5, {2024, 2, 1}, {2024, 2, 29}},
        {"上月 in January", {2024, 1, 15}, 6, {2023, 12, 1}, {2023, 12, 31}},
        {"本季度", {2024, 8, 31}, 7, {2024, 7, 1}, {2024, 9, 30}},
        {"上季度 in February", {2024, 2, 10}, 8, {2023, 10, 1}, {2023, 12, 31}},
        {"本年", {2024, 6, 1}, 9, {2024, 1, 1}, {2024, 12, 31}},
        {"上年", {2024, 6, 1}, 10, {2023, 1, 1}, {2023, 12, 31}},
    };
    for (const auto &c : cases) {
        at(c.today);
        // No case expects these dates, so a preset that sets only one of the two edits is noticed.
        dt1->setDate(QDate(2000, 1, 1));
        dt2->setDate(QDate(2000, 1, 2));
        QAction *entry = menu->Entry(c.tag);
        ASSERT_NE(entry, nullptr) << c.name;
        // The tag serves twice: it finds the entry in the menu and is the index of its caption.
        EXPECT_EQ(entry->text(), TPeriodPresetMenu::Captions().at(c.tag)) << c.name;
        entry->trigger();
        EXPECT_EQ(dt1->date(), c.begin) << c.name;
        EXPECT_EQ(dt2->date(), c.end) << c.name;
    }
}

TEST_F(PresetTest, TheHeadingIsInertUnlessTheWindowMakesItSetToday)
{
    // The clock has to be set before the edits are made, because they take today's date when they
    // are created.
    at(QDate(2024, 3, 13));
    QDateEdit *dt1 = MakeDateEdit(&window, QStringLiteral("DateEdit_Dt1"));
    QDateEdit *dt2 = MakeDateEdit(&window, QStringLiteral("DateEdit_Dt2"));
    EXPECT_EQ(dt1->date(), QDate(2024, 3, 13)) << "the edits open on today";
    EXPECT_EQ(dt1->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    // Both menus work on the same two edits, and only the last argument makes a heading act. The
    // inert one is therefore triggered first, while the edits hold dates that differ from today.
    auto *inert = new TPeriodPresetMenu(&window, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), dt1, dt2);
    auto *today = new TPeriodPresetMenu(&window, QStringLiteral("PopupMenu_TJ_ShiJianDuanXuanZe"), dt1, dt2, true);
    EXPECT_EQ(inert->Heading->text(), QStringLiteral("快捷选择一个时间段"));
    dt1->setDate(QDate(2020, 1, 1));
    dt2->setDate(QDate(2020, 1, 2));
    inert->Heading->trigger();
    EXPECT_EQ(dt1->date(), QDate(2020, 1, 1));
    EXPECT_EQ(dt2->date(), QDate(2020, 1, 2));
    today->Heading->trigger();
    EXPECT_EQ(dt1->date(), QDate(2024, 3, 13));
    EXPECT_EQ(dt2->date(), QDate(2024, 3, 13));
    EXPECT_EQ(PeriodOf(dt1, dt2).Begin, QDate(2024, 3, 13));
}

TEST(PickEdit, StartsAtItsResetTextAndHoldsThePickedKeyInItsTag)
{
    QWidget window;
    TPickEdit all(&window, QStringLiteral("Edit_BingRenXingMing"), QStringLiteral("CornerButton_ZhiDingJiaoFeiRen"));
    // The fourth argument chooses the text the edit starts with; left out, it is (全部).
    TPickEdit none(&window, QStringLiteral("Edit_X"), QStringLiteral("CornerButton_X"), _dbFieldValue_Kong_DummyForQueryNone);
    EXPECT_EQ(all.text(), QStringLiteral("(全部)"));
    EXPECT_EQ(none.text(), QStringLiteral("(无)"));
    EXPECT_EQ(all.Tag(), -1);
    EXPECT_FALSE(all.Picked().IsSet());
    EXPECT_TRUE(all.isReadOnly());
    // The button is also reachable from the window by its object name, so that name must stay as
    // it was given.
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("CornerButton_ZhiDingJiaoFeiRen")), all.Button());
    EXPECT_EQ(all.Button()->text(), QStringLiteral("选择"));
    all.SetPicked(5, QStringLiteral("O'Brien"));
    EXPECT_EQ(all.Tag(), 5);
    // The key is also a Qt property, so code that knows the edit only as a QObject reads the same
    // value.
    EXPECT_EQ(all.property("Tag").toLongLong(), 5);
    EXPECT_TRUE(all.Picked().IsSet());
    all.Reset();
    EXPECT_EQ(all.Tag(), -1);
    EXPECT_EQ(all.text(), QStringLiteral("(全部)"));
}

TEST(ChoiceLists, ItemZeroIsAllAndMeansNoCondition)
{
    QComboBox box, yesNo;
    // The (全部) item is put ahead of the given texts, so the second of them, 草药, stands at index 2.
    FillChoiceList(&box, {QStringLiteral("西药"), QStringLiteral("草药")});
    FillYesNoList(&yesNo);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.itemText(0), QStringLiteral("(全部)"));
    // Item 0 gives an empty text and not its caption, so (全部) cannot end up as a value in a
    // condition.
    EXPECT_EQ(ChosenValue(&box), QString());
    box.setCurrentIndex(2);
    EXPECT_EQ(ChosenValue(&box), QStringLiteral("草药"));
    EXPECT_EQ((QStringList{yesNo.itemText(0), yesNo.itemText(1), yesNo.itemText(2)}),
              (QStringList{QStringLiteral("(全部)"), QStringLiteral("是"), QStringLiteral("否")}));
    int changes = 0;
    // The counter is connected after the list was moved to index 2, so it sees the reset alone. An
    // ordinary change from 2 to 0 would emit the signal and count 1.
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    ResetChoiceQuietly(&box);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(changes, 0) << "the list's change handler does not run";
}

TEST(QueryResult, TheFilterHidesRowsOnlyAndAReRunClearsItWhileTheBoxKeepsItsText)
{
    QWidget window;
    TQueryResult r(&window,
                   {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_MingXi"),
                    QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_ZongJi"),
                    QStringLiteral("CornerButton_ExportToXls")},
                   {KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")), TextField(QStringLiteral("JSM")),
                    PriceField(QStringLiteral("SJ"))},
                   {{QStringLiteral("名称"), QStringLiteral("MC"), 100}}, QStringLiteral("MLSN:A"));
    // The second value of a filter field turns the typed text into upper case for that field: mq
    // is looked up as mq in MC but as MQ in JSM.
    r.SetFilterFields({{QStringLiteral("MC")}, {QStringLiteral("JSM"), true}});
    EXPECT_EQ(r.TotalLabel->text(), QStringLiteral("总计:"));
    EXPECT_EQ(r.FilterEdit->placeholderText(), QStringLiteral("在查询结果表内筛选"));
    EXPECT_EQ(r.ExportButton->text(), QStringLiteral("导出Excel表"));
    EXPECT_EQ(r.ExportButton->toolTip(), QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));

    // Typing before any run filters nothing: there is no result yet.
    r.FilterEdit->setText(QStringLiteral("阿"));
    EXPECT_TRUE(r.Filter->Expression().isEmpty());
    r.Show(names());
    EXPECT_EQ(r.RecordCount(), 4) << "a run shows every row, whatever the box holds";
    // The box must be emptied before the cases. The first one types 阿 again, and a QLineEdit
    // reports no change when it is given the text it already holds, so the filter would not be
    // applied.
    r.FilterEdit->clear();

    // The last case takes its expected names from the result while the array is built. The filter
    // is off at that moment, so they are all four names.
    const struct {
        const char *name;
        const char *typed;
        QStringList shown;
        const char *expression;
    } cases[] = {
        {"a part of a name", "阿", {QStringLiteral("阿莫西林胶囊"), QStringLiteral("阿司匹林肠溶片")},
         "MC LIKE '%阿%' OR JSM LIKE '%阿%'"},
        {"a quote is a character", "O'B", {QStringLiteral("O'Brien 止咳糖浆")}, "MC LIKE '%O''B%' OR JSM LIKE '%O''B%'"},
        {"a search code in lower case", "mq", {QStringLiteral("棉签")}, "MC LIKE '%mq%' OR JSM LIKE '%MQ%'"},
        {"blanks around the text", "  棉  ", {QStringLiteral("棉签")}, "MC LIKE '%棉%' OR JSM LIKE '%棉%'"},
        {"nothing matches", "胰岛素", {}, "MC LIKE '%胰岛素%' OR JSM LIKE '%胰岛素%'"},
        {"blanks only show every row", "   ", shownNames(r), ""},
    };
    // The box is not emptied between the cases: each text replaces the filter before it and does
    // not narrow it. After 阿 the second row is hidden, yet O'B finds it.
    for (const auto &c : cases) {
        r.FilterEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownNames(r), c.shown) << c.name;
        EXPECT_EQ(r.Filter->Expression(), QString::fromUtf8(c.expression)) << c.name;
    }

    r.FilterEdit->setText(QStringLiteral("阿"));
    // Two rows must be hidden before the next run, or the return to four would prove nothing.
    ASSERT_EQ(r.RecordCount(), 2);
    r.Show(names());
    EXPECT_EQ(r.RecordCount(), 4) << "a re-run clears the filter";
    EXPECT_TRUE(r.Filter->Expression().isEmpty());
    EXPECT_EQ(r.FilterEdit->text(), QStringLiteral("阿")) << "the box keeps its text";
    r.FilterEdit->setText(QStringLiteral("阿司"));
    EXPECT_EQ(shownNames(r), QStringList{QStringLiteral("阿司匹林肠溶片")}) << "the next change applies it again";
}

TEST(QueryResult, TheTotalPassVisitsEveryRowOnceAndLeavesTheCurrentRow)
{
    QWidget window;
    TQueryResult r(&window, {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_MingXi")},
                   {KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")), PriceField(QStringLiteral("SJ"))},
                   {{QStringLiteral("名称"), QStringLiteral("MC"), 100}});
    r.Show(names());
    // The current row is moved off the start so that a pass which changes it, or returns to the
    // first row, is noticed.
    r.DataSet->SetRecNo(2);
    int resets = 0;
    // Connected after Show, so that only resets caused by the pass are counted. The model must not
    // reset for a pass that only reads.
    QObject::connect(r.Link, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QList<int> visited;
    Money sum;
    WalkRows(*r.DataSet, [&](int row) {
        EXPECT_TRUE(r.DataSet->ControlsDisabled());
        visited << row;
        sum += Money::fromDouble(r.DataSet->Value(row, r.DataSet->FindField(QStringLiteral("SJ"))).toDouble());
    });
    EXPECT_EQ(visited, (QList<int>{0, 1, 2, 3}));
    // The raw value counts ten-thousandths: 2.5 + 3 + 1.25 + 0.1 is 6.85, which is 68500.
    EXPECT_EQ(sum, Money::fromRaw(68500));
    EXPECT_EQ(r.DataSet->RecNo(), 2);
    EXPECT_FALSE(r.DataSet->ControlsDisabled());
    EXPECT_EQ(resets, 0);
}

TEST(QueryResult, AnAgeIsShownAtTheRowsEventTimeOrAtToday)
{
    QueryKit::SetWorkstationClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    TMemDataSet rows;
    // With a second column name the age is taken at that column's time; without one it is taken at
    // the workstation clock's today.
    rows.SetFields({AgeField(QStringLiteral("CSRQ"), QStringLiteral("MENZHENSHIJIAN")),
                    DateTimeField(QStringLiteral("MENZHENSHIJIAN"), QString()), AgeField(QStringLiteral("CSRQ2"))});
    rows.Open();
    // The same birth date stands in both age columns: the person is 10 at the event in 2010 and 24
    // by the clock in 2024.
    rows.AppendRecord({QDate(2000, 6, 1), QDateTime(QDate(2010, 6, 1), QTime(8, 0)), QDate(2000, 6, 1)});
    rows.AppendRecord({QVariant(), QVariant(), QVariant()});
    EXPECT_EQ(rows.DisplayText(0, 0), TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(2000, 6, 1), QDate(2010, 6, 1)));
    EXPECT_EQ(rows.DisplayText(0, 2), TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(2000, 6, 1), QDate(2024, 6, 1)));
    // The two texts must differ, or the checks above would also pass with the reference dates
    // mixed up.
    EXPECT_NE(rows.DisplayText(0, 0), rows.DisplayText(0, 2));
    EXPECT_EQ(rows.DisplayText(1, 0), QString()) << "no birth date, no age";
    // There is no TearDown here, so the clock is put back by hand. The checks above are EXPECT,
    // which do not leave the test early; an ASSERT could skip this line.
    QueryKit::SetWorkstationClock(nullptr);
}

TEST(Expander, FoldsItsConditions)
{
    QWidget window;
    TExpander e(&window, QStringLiteral("Expander_ChaXunTiaoJian"), QStringLiteral("查询组合条件"));
    // The window has to be shown first: a child of a hidden window is never visible in Qt, so the
    // folded check would pass for the wrong reason and the unfolded one would fail.
    window.show();
    EXPECT_TRUE(e.IsExpanded());
    e.SetExpanded(false);
    EXPECT_FALSE(e.Content()->isVisible());
    e.SetExpanded(true);
    EXPECT_TRUE(e.Content()->isVisible());
}
