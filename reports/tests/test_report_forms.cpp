// The two public-health report forms on a fresh database: the sheet's
// controls read and filled through the form's table, every typed value
// stored and read back as it was typed, the codes of empty choice groups,
// the weight and date rules, the replacing save and the refused death date.

#include "ClinicTestKit.h"
#include "UPublicHealthReportData.h"
#include "UReportForm.h"
#include "UReportFormBinder.h"
#include "USqlKit.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <memory>

// The form's table in test names and messages.
void PrintTo(const TReportForm *form, std::ostream *os)
{
    *os << form->Table().toStdString();
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A bare sheet with one control of the right kind for every input of the
// form, named as the form's table names it.
std::unique_ptr<QWidget> SheetFor(const TReportForm &form)
{
    // Every control gets the sheet as its parent, so releasing the sheet frees them all. The
    // object names matter more than the layout, since Find looks the controls up by them.
    auto sheet = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(sheet.get());
    for (const TFormField &f : form.Fields()) {
        switch (f.Kind) {
        case TFormFieldKind::Text:
        case TFormFieldKind::Date:
        case TFormFieldKind::Weight: {
            auto *edit = new QLineEdit(sheet.get());
            edit->setObjectName(f.Widgets.first());
            layout->addWidget(edit);
            break;
        }
        case TFormFieldKind::Memo: {
            auto *memo = new QPlainTextEdit(sheet.get());
            memo->setObjectName(f.Widgets.first());
            layout->addWidget(memo);
            break;
        }
        case TFormFieldKind::Flag: {
            auto *box = new QCheckBox(f.Caption, sheet.get());
            box->setObjectName(f.Widgets.first());
            layout->addWidget(box);
            break;
        }
        case TFormFieldKind::Choice: {
            // Radio buttons under one parent exclude each other unless they are grouped. Without a
            // group per field, only one option on the whole sheet could be checked.
            auto *group = new QButtonGroup(sheet.get());
            for (const QString &name : f.Widgets) {
                auto *radio = new QRadioButton(name, sheet.get());
                radio->setObjectName(name);
                group->addButton(radio);
                layout->addWidget(radio);
            }
            break;
        }
        // Fields of other kinds have no input on the sheet and get no control.
        default:
            break;
        }
    }
    return sheet;
}

// A missing control is reported with its name, because the null pointer alone would not tell which
// widget of the form's table was not found.
template <class T> T *Find(QWidget *sheet, const QString &name)
{
    T *w = sheet->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Every input of the sheet filled with a value of its own: texts name their
// column, the n-th choice group takes its option n modulo its size, flags
// alternate, dates are valid days.
void FillEverything(QWidget *sheet, const TReportForm &form)
{
    int n = 0;
    for (const TFormField &f : form.Fields()) {
        // The count runs over all fields of the form, also those without an input, so a value
        // depends on the position of its column and not on its place among fields of its kind.
        ++n;
        switch (f.Kind) {
        case TFormFieldKind::Text: {
            // For the third field this is 值3'%_ so that a quote and the LIKE characters make the
            // trip too. It is cut to the column's size, because a longer text would be refused by
            // the save; a size of 0 sets no limit here.
            const QString text = QStringLiteral("值") + QString::number(n) + QStringLiteral("'%_");
            Find<QLineEdit>(sheet, f.Widgets.first())->setText(f.Size > 0 ? text.left(f.Size) : text);
            break;
        }
        case TFormFieldKind::Memo:
            // The memo has two lines and quotes, so a lost line break shows up in the comparison.
            Find<QPlainTextEdit>(sheet, f.Widgets.first())
                ->setPlainText(QStringLiteral("第一行 %1\n第二行 '引号'").arg(n));
            break;
        case TFormFieldKind::Date:
            // The day is 10 to 27, so it has two digits and exists in March for every n: field 20
            // gives 10 + 2, which is 20200312.
            Find<QLineEdit>(sheet, f.Widgets.first())->setText(QStringLiteral("202003%1").arg(10 + n % 18));
            break;
        case TFormFieldKind::Weight:
            Find<QLineEdit>(sheet, f.Widgets.first())->setText(QStringLiteral("65.5"));
            break;
        case TFormFieldKind::Flag:
            Find<QCheckBox>(sheet, f.Widgets.first())->setChecked(n % 2 == 0);
            break;
        case TFormFieldKind::Choice:
            // The remainder keeps the index inside the group: field 7 with three options takes
            // index 1, the second button.
            Find<QRadioButton>(sheet, f.Widgets[n % f.Widgets.size()])->setChecked(true);
            break;
        default:
            break;
        }
    }
}

// One row of a table by key: column → value, by name.
QVariantMap StoredRow(TMyDataModule &dm, const TReportForm &form, qint64 key)
{
    QSqlQuery q = SqlKit(dm).OpenQuery(form.SelectStatement(), {{QStringLiteral("LIUSHUISN"), key}});
    QVariantMap row;
    // An unknown key gives an empty map, in which each lookup returns an invalid QVariant.
    if (!q.next())
        return row;
    for (const TFormField &f : form.Fields())
        row.insert(QLatin1String(f.Column), q.value(QLatin1String(f.Column)));
    return row;
}

// Each TEST_P of this class runs once for every form named in the instantiation below, so a rule
// written here has to hold for both forms.
class ReportFormTest : public FreshDatabaseTest, public ::testing::WithParamInterface<const TReportForm *>
{
protected:
    void SetUp() override
    {
        // The base must be set up first, because creating the patient already needs the database.
        // The binder comes after the sheet, whose controls it works on.
        FreshDatabaseTest::SetUp();
        patient = NewPatient(dm(), QStringLiteral("李四"));
        sheet = SheetFor(form());
        binder = std::make_unique<TReportFormBinder>(sheet.get(), form());
        state.UserSN = 1;
        state.Patient = patient;
    }

    const TReportForm &form() const { return *GetParam(); }
    int rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + form().Table()).toInt(); }
    // The required dates filled with valid days, nothing else.
    void fillRequiredDates()
    {
        for (const TFormField &f : form().Fields())
            if (f.Kind == TFormFieldKind::Date && f.Required)
                Find<QLineEdit>(sheet.get(), f.Widgets.first())->setText(QStringLiteral("20200721"));
    }
    // Reads the sheet and saves it under the current state. On success the new key and GUID go
    // into the state, so the next call replaces the same row; a refused save leaves the state as
    // it was.
    std::optional<TReportFormKey> save(const QTime &at = QTime(9, 30, 15))
    {
        auto saved = PublicHealthReportData(dm()).SaveReport(form(), state, binder->Read(), at);
        if (saved) {
            state.Key = saved->Key;
            state.Guid = saved->Guid;
        }
        return saved;
    }
    // The death date is known by its rule and not by its name: it is the first date of the form
    // that is not required. The result is null when a form has none, so a caller asserts it before
    // use.
    const TFormField *deathDate() const
    {
        for (const TFormField &f : form().Fields())
            if (f.Kind == TFormFieldKind::Date && !f.Required)
                return &f;
        return nullptr;
    }

    qint64 patient = -1;
    // Declared before the binder, so that the binder is destroyed first, while the controls it was
    // given still exist.
    std::unique_ptr<QWidget> sheet;
    std::unique_ptr<TReportFormBinder> binder;
    TReportFormState state;
};

// The real columns come from Firebird's system table in field order, so a column added, dropped or
// moved on one side only makes the two lists differ. TRIM takes off the blanks that pad the stored
// names.
TEST_P(ReportFormTest, TableMatchesTheStoredRowColumnByColumn)
{
    // The INSERT names every column of the table, in the table's order.
    QSqlQuery q = SqlKit(dm()).OpenQuery(
        QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                       "ORDER BY RDB$FIELD_POSITION"),
        {{QStringLiteral("T"), form().Table()}});
    QStringList table, fields;
    while (q.next())
        table << q.value(0).toString();
    for (const TFormField &f : form().Fields())
        fields << QLatin1String(f.Column);
    EXPECT_EQ(fields, table);
    // The sizes are fixed numbers on purpose: if the table and the form were changed in the same
    // way, the comparison above would still pass, and only these counts would tell.
    const bool adverse = form().Table() == QLatin1String("G_YPBLFYBGB");
    EXPECT_EQ(form().Fields().size(), adverse ? 98 : 89);
    EXPECT_EQ(form().Count(TFormFieldKind::Choice), adverse ? 13 : 6);
    if (!adverse) {
        EXPECT_EQ(form().Count(TFormFieldKind::Flag), 58);
    }
}

TEST_P(ReportFormTest, EveryTypedValueComesBackAsTyped)
{
    FillEverything(sheet.get(), form());
    // The values are compared as the binder reads them, before the save and after the load, so
    // both sides have the same form.
    const TFormValues typed = binder->Read();
    ASSERT_TRUE(save());
    const auto stored = PublicHealthReportData(dm()).LoadReport(form(), state.Key);
    ASSERT_TRUE(stored);

    // The sheet is cleared before the stored values are shown. Otherwise a control that Show
    // leaves out would still hold its typed value and pass.
    binder->Clear();
    EXPECT_NE(binder->Read(), typed);
    binder->Show(*stored);
    const TFormValues shown = binder->Read();
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        const TFormField *f = form().Field(it.key());
        // The weight is the one kind that returns in another form: 65.5 is typed and 65.50 is
        // shown.
        const QString expected = f->Kind == TFormFieldKind::Weight ? QStringLiteral("65.50") : it.value().toString();
        EXPECT_EQ(shown.value(it.key()).toString(), expected) << it.key().toStdString();
    }
    // Patient and operator have no input on the sheet; they reach the row from the state that is
    // passed to the save.
    EXPECT_EQ(stored->value(QStringLiteral("BINGRENSN")).toLongLong(), patient);
    EXPECT_EQ(stored->value(QStringLiteral("USERSN")).toLongLong(), 1);
}

TEST_P(ReportFormTest, EmptyChoiceGroupsStoreZeroAndAnEmptySheetKeepsItsNulls)
{
    // Without the required dates the save would be refused, so they are the least a sheet must
    // hold.
    fillRequiredDates();
    ASSERT_TRUE(save());
    const QVariantMap row = StoredRow(dm(), form(), state.Key);
    int codes = 0;
    for (const TFormField &f : form().Fields()) {
        const QVariant v = row.value(QLatin1String(f.Column));
        if (f.Kind == TFormFieldKind::Choice) {
            // An unanswered group is stored as the code 0, not as null. The text is trimmed first,
            // so a column padded with blanks passes as well.
            EXPECT_EQ(v.toString().trimmed(), QStringLiteral("0")) << f.Column;
            ++codes;
        } else if (f.Kind == TFormFieldKind::Text || f.Kind == TFormFieldKind::Memo) {
            // A null and an empty text compare equal here, so either may be stored.
            EXPECT_EQ(v.toString(), QString()) << f.Column;
        } else if (f.Kind == TFormFieldKind::Weight || (f.Kind == TFormFieldKind::Date && !f.Required)) {
            // Weight and death date must be real nulls, so that a missing value cannot be read as
            // a number or a day.
            EXPECT_TRUE(v.isNull()) << f.Column;
        } else if (f.Kind == TFormFieldKind::Flag) {
            EXPECT_FALSE(v.toBool()) << f.Column;
        }
    }
    EXPECT_EQ(codes, form().Count(TFormFieldKind::Choice));
}

TEST_P(ReportFormTest, DatesTakeTheDayTypedAndTheTimeOfTheSave)
{
    struct Case {
        const char *typed;
        bool saved;
    };
    // 20200229 is a leap day, while 20210229 does not exist; 2020072 has seven digits and 20201301
    // a month 13. 18991231 is a real day but is refused as too early, and 21000101 is accepted.
    const Case cases[] = {{"20200229", true}, {"20210229", false}, {"2020072", false},
                          {"18991231", false}, {"20201301", false}, {"21000101", true}};
    const TFormField *first = nullptr;
    // Only the first required date takes the typed text. The others keep a valid day, so a refusal
    // can come from this field alone.
    for (const TFormField &f : form().Fields())
        if (f.Kind == TFormFieldKind::Date && f.Required && !first)
            first = &f;
    ASSERT_TRUE(first);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        binder->Clear();
        // Key -1 with no GUID makes each case a new report; otherwise a later case would replace
        // the row of an earlier one.
        state = {-1, {}, 1, patient};
        fillRequiredDates();
        // This comes after fillRequiredDates, which would overwrite the typed text.
        Find<QLineEdit>(sheet.get(), first->Widgets.first())->setText(QLatin1String(c.typed));
        const int before = rows();
        const auto saved = save(QTime(14, 5, 6));
        EXPECT_EQ(bool(saved), c.saved);
        if (!saved) {
            // The reason is the text of the refused field itself, so the user is told which date
            // to correct.
            EXPECT_EQ(TMyDataModule::LastFailure().Reason, first->DateError);
            EXPECT_EQ(rows(), before);
            continue;
        }
        const QDateTime at = StoredRow(dm(), form(), saved->Key).value(QLatin1String(first->Column)).toDateTime();
        // The typed day is joined with the time passed to the save: 20200229 saved at 14:05:06 is
        // stored as 29 February 2020, 14:05:06.
        EXPECT_EQ(at, QDateTime(QDate::fromString(QLatin1String(c.typed), QStringLiteral("yyyyMMdd")), QTime(14, 5, 6)));
    }
}

TEST_P(ReportFormTest, AMistypedDeathDateIsRefusedAndNothingIsWritten)
{
    const TFormField *death = deathDate();
    ASSERT_TRUE(death);
    fillRequiredDates();
    ASSERT_TRUE(save());
    // A valid report is stored first, so that a refused save has a row it could damage. The
    // fingerprint of the table would also show a changed value, which a row count would miss.
    const QStringList before = TableFingerprint(dm(), form().Table());

    // A day that does not exist, a text that is too short, and eight digits that form no date.
    // None of them may be taken for an empty field and stored as null.
    for (const char *typed : {"20210230", "2021", "00000000"}) {
        Find<QLineEdit>(sheet.get(), death->Widgets.first())->setText(QLatin1String(typed));
        EXPECT_FALSE(save()) << typed;
        EXPECT_EQ(TMyDataModule::LastFailure().Reason, death->DateError) << typed;
        EXPECT_EQ(TableFingerprint(dm(), form().Table()), before) << typed;
    }
    // Emptied again: stored as no death date.
    Find<QLineEdit>(sheet.get(), death->Widgets.first())->clear();
    ASSERT_TRUE(save());
    EXPECT_TRUE(StoredRow(dm(), form(), state.Key).value(QLatin1String(death->Column)).isNull());
    Find<QLineEdit>(sheet.get(), death->Widgets.first())->setText(QStringLiteral("20210228"));
    ASSERT_TRUE(save());
    // Only the day is compared, since the column may carry a time as well.
    EXPECT_EQ(StoredRow(dm(), form(), state.Key).value(QLatin1String(death->Column)).toDate(), QDate(2021, 2, 28));
}

TEST_P(ReportFormTest, ASecondSaveReplacesTheRowUnderItsKeyGuidAndAuthor)
{
    fillRequiredDates();
    const auto first = save(QTime(8, 0, 0));
    ASSERT_TRUE(first);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(first->Guid)
                    .hasMatch())
        << first->Guid.toStdString();
    // The braces count too: 32 hex digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(first->Guid.size(), 38);

    // Another operator saves the loaded report again: its author stays.
    const auto loaded = PublicHealthReportData(dm()).LoadReport(form(), first->Key);
    ASSERT_TRUE(loaded);
    // The author travels in the state: the caller puts the loaded report's USERSN there before
    // saving, and the save stores that operator.
    state.UserSN = loaded->value(QStringLiteral("USERSN")).toLongLong();
    // The state still holds key and GUID from the first save, so this one replaces the row, and
    // the count below stays at 1.
    const auto second = save(QTime(16, 45, 0));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Key, first->Key);
    EXPECT_EQ(second->Guid, first->Guid);
    EXPECT_EQ(rows(), 1);
    const QVariantMap row = StoredRow(dm(), form(), first->Key);
    EXPECT_EQ(row.value(QStringLiteral("R_GUID")).toString(), first->Guid);
    EXPECT_EQ(row.value(QStringLiteral("USERSN")).toLongLong(), 1);
    for (const TFormField &f : form().Fields())
        if (f.Kind == TFormFieldKind::Date && f.Required) {
            // The replacing save also renews the time part: the day is still the typed one, but
            // 08:00 has become 16:45.
            EXPECT_EQ(row.value(QLatin1String(f.Column)).toDateTime().time(), QTime(16, 45, 0)) << f.Column;
        }

    EXPECT_TRUE(PublicHealthReportData(dm()).DeleteReport(form(), first->Key));
    EXPECT_EQ(rows(), 0);
}

TEST_P(ReportFormTest, NoPatientNoSave)
{
    fillRequiredDates();
    // The required dates are valid, so the missing patient, key -1, is the only reason left for
    // the refusal.
    state.Patient = -1;
    EXPECT_FALSE(save());
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, ReportFormTest,
                         ::testing::Values(&AdverseReactionReportForm(), &InfectiousDiseaseCardForm()),
                         [](const ::testing::TestParamInfo<const TReportForm *> &info) {
                             // The table name becomes part of the test name. Google Test accepts
                             // only letters, digits and underscores there, which these names keep
                             // to.
                             return info.param->Table().toStdString();
                         });

// The adverse reaction report's own rules.
class AdverseReactionReportTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        sheet = SheetFor(AdverseReactionReportForm());
        binder = std::make_unique<TReportFormBinder>(sheet.get(), AdverseReactionReportForm());
        state = {-1, {}, 1, NewPatient(dm(), QStringLiteral("王五"))};
        // These are the report's required dates. They are filled once for all tests of the class,
        // so that a save is decided by the value under test.
        for (const char *date : {"Edit_FaShengShiJian", "Edit_BaoGaoRiQi"})
            Find<QLineEdit>(sheet.get(), QLatin1String(date))->setText(QStringLiteral("20200721"));
    }
    // The key is kept between calls, so repeated saves within a test replace one row. After a
    // refused save the state goes back to key -1.
    QVariantMap saveAndRead()
    {
        const auto saved = PublicHealthReportData(dm()).SaveReport(AdverseReactionReportForm(), state, binder->Read(),
                                                                   QTime(10, 0));
        EXPECT_TRUE(saved);
        state.Key = saved ? saved->Key : -1;
        state.Guid = saved ? saved->Guid : QString();
        return StoredRow(dm(), AdverseReactionReportForm(), state.Key);
    }
    std::unique_ptr<QWidget> sheet;
    std::unique_ptr<TReportFormBinder> binder;
    TReportFormState state;
};

TEST_F(AdverseReactionReportTest, WeightAboveZeroOnlyShownWithTwoDecimals)
{
    struct Case {
        const char *typed;
        QVariant stored;
        const char *shown;
    };
    // A weight that is not above zero, or is no number, does not stop the save but is stored as
    // null; 1e400 is beyond a double and ends the same way. 0.004 is above zero, so it is stored
    // as it is, although two decimals show it as 0.00.
    const Case cases[] = {{"0", QVariant(), ""},       {"-1", QVariant(), ""},         {"abc", QVariant(), ""},
                          {"65.5", 65.5, "65.50"},     {" 70 ", 70.0, "70.00"},        {"", QVariant(), ""},
                          {"0.004", 0.004, "0.00"},    {"1e400", QVariant(), ""}};
    QLineEdit *edit = Find<QLineEdit>(sheet.get(), QStringLiteral("Edit_BR_TiZhong"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setText(QLatin1String(c.typed));
        const QVariant stored = saveAndRead().value(QStringLiteral("BR_TIZHONG"));
        EXPECT_EQ(stored.isNull(), !c.stored.isValid());
        if (c.stored.isValid()) {
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
        }
        // The edit still holds the typed text, so the stored report is loaded and shown again
        // before the display is checked: -1 turns into an empty edit and 65.5 into 65.50.
        binder->Show(*PublicHealthReportData(dm()).LoadReport(AdverseReactionReportForm(), state.Key));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
    }
}

TEST_F(AdverseReactionReportTest, OnlyTheFilledDrugLineIsStored)
{
    const QStringList columns = {QStringLiteral("PiZhunWenHao"),      QStringLiteral("ShangPinMingCheng"),
                                 QStringLiteral("TongYongMingCheng"), QStringLiteral("ShengChanChangJia"),
                                 QStringLiteral("ShengChanPiHao"),    QStringLiteral("YongFaYongLiang"),
                                 QStringLiteral("YongYaoQiZhiShiJian"), QStringLiteral("YongYaoYuanYin")};
    // Only line BY2 is filled, each edit with its own column name and with blanks at both ends, so
    // a mixed-up column or an untrimmed value can be seen.
    for (const QString &c : columns)
        Find<QLineEdit>(sheet.get(), QStringLiteral("Edit_BY2_") + c)->setText(QStringLiteral(" 并用 ") + c + QLatin1Char(' '));
    const QVariantMap row = saveAndRead();
    for (const char *name : {"HY1", "HY2", "HY3", "BY1", "BY2", "BY3"}) {
        const QString line = QLatin1String(name);
        for (const TFormField &f : AdverseReactionReportForm().Fields()) {
            const QString column = QLatin1String(f.Column);
            // The underscore belongs to the prefix, so that only the columns of this one line are
            // checked.
            if (!column.startsWith(line + QLatin1Char('_')))
                continue;
            const QString value = row.value(column).toString();
            if (line == QLatin1String("BY2")) {
                EXPECT_TRUE(value.startsWith(QStringLiteral("并用 "))) << f.Column; // trimmed
            } else {
                // The other five lines stay empty; a value here would mean that the drug was
                // stored under the wrong line.
                EXPECT_EQ(value, QString()) << f.Column;
            }
        }
    }
}

TEST_F(AdverseReactionReportTest, ATextLongerThanItsColumnIsRefusedNotCut)
{
    // The edit keeps to its column; a value given past it is refused whole.
    QLineEdit *name = Find<QLineEdit>(sheet.get(), QStringLiteral("Edit_ShiJianMingCheng"));
    // SheetFor sets no limit on its edits, so the 50 comes from the binder, which takes it from
    // the form's table.
    EXPECT_EQ(name->maxLength(), 50);
    TFormValues values = binder->Read();
    // The 51 characters are put into the values behind the edit's back, since the edit itself
    // would cut them to 50. The save has to check the length on its own.
    values.insert(QStringLiteral("SHIJIANMINGCHENG"), QString(51, QChar(u'症')));
    EXPECT_FALSE(PublicHealthReportData(dm()).SaveReport(AdverseReactionReportForm(), state, values, QTime(10, 0)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_YPBLFYBGB")).toInt(), 0);
}

} // namespace
