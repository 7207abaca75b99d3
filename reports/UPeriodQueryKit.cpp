/*
 * Supplies the shared parts of the query windows: the period inputs, pick edits, choice lists,
 * doctor popup and result grid with its filter. Inputs report "nothing chosen" in one way, as a
 * key of -1 or an empty text, which the query conditions skip. TQueryResult joins a dataset, its
 * grid and the optional footer parts; Show converts a read to the dataset's fields and replaces
 * the records, and TResultFilter then narrows them in memory. Whatever needs the current day takes
 * it from QueryKit::WorkstationNow.
 */
#include "UPeriodQueryKit.h"

#include "UExportPopup.h"
#include "UListFields.h"
#include "UPickMenus.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One property name for menu entries and pick edits alike; Entry looks presets up by it.
constexpr const char *kTagProperty = "Tag";

// Holds a replacement clock. It starts empty, and an empty function makes WorkstationNow fall back
// to the system time, so setting an empty one restores that.
std::function<QDateTime()> &workstationClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Wraps a text as an SQL literal, doubling its quotes: O'Neil becomes 'O''Neil'. It serves only
// the readable expression of the filter, which is not what tests the rows.
QString likeLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// ---------------------------------------------------------------------------
// the workstation clock

QDateTime QueryKit::WorkstationNow()
{
    const auto &clock = workstationClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void QueryKit::SetWorkstationClock(std::function<QDateTime()> clock)
{
    workstationClock() = std::move(clock);
}

// ---------------------------------------------------------------------------
// the period

QDateEdit *MakeDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(118);
    edit->setDate(QueryKit::WorkstationNow().date());
    return edit;
}

TQueryPeriod PeriodOf(const QDateEdit *dt1, const QDateEdit *dt2)
{
    return {dt1->date(), dt2->date()};
}

// The position of a caption is its tag, from 0 for "今日" to 10 for "上年", and Preset passes that
// number on to choose the range. Captions can therefore not be reordered on their own.
const QStringList &TPeriodPresetMenu::Captions()
{
    static const QStringList captions = {
        QStringLiteral("今日"),   QStringLiteral("昨日"), QStringLiteral("前日"), QStringLiteral("本周"),
        QStringLiteral("上周"),   QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("本季度"),
        QStringLiteral("上季度"), QStringLiteral("本年"), QStringLiteral("上年")};
    return captions;
}

TPeriodPresetMenu::TPeriodPresetMenu(QWidget *parent, const QString &name, QDateEdit *dt1, QDateEdit *dt2,
                                     bool headingSetsToday)
    : QMenu(parent), m_dt1(dt1), m_dt2(dt2)
{
    setObjectName(name);
    Heading = addAction(QStringLiteral("快捷选择一个时间段"));
    Heading->setObjectName(name + QStringLiteral("_Heading"));
    QFont bold = Heading->font();
    bold.setBold(true);
    Heading->setFont(bold);
    // Without this the heading is a mere title. With it, a click on the heading does the same as
    // the entry for today.
    if (headingSetsToday) {
        Heading->setProperty(kTagProperty, 0);
        connect(Heading, &QAction::triggered, this, [this] { Preset(0); });
    }
    // The presets in groups: days, weeks, months, quarters, years.
    const QVector<int> groupStarts = {0, 3, 5, 7, 9};
    for (int tag = 0; tag < Captions().size(); ++tag) {
        if (groupStarts.contains(tag))
            addSeparator();
        QAction *entry = addAction(Captions()[tag]);
        entry->setProperty(kTagProperty, tag);
        connect(entry, &QAction::triggered, this, [this, tag] { Preset(tag); });
    }
    // Replaces the edits' own context menu by this one, opened at the point of the click.
    for (QDateEdit *edit : {dt1, dt2}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { popup(edit->mapToGlobal(at)); });
    }
}

QAction *TPeriodPresetMenu::Entry(int tag) const
{
    // The heading may carry tag 0 as well, so it is excluded by identity. The isValid test matters
    // because a missing property would also convert to 0 and pass for today.
    for (QAction *a : actions())
        if (a != Heading && !a->isSeparator() && a->property(kTagProperty).isValid()
            && a->property(kTagProperty).toInt() == tag)
            return a;
    return nullptr;
}

void TPeriodPresetMenu::Preset(int tag)
{
    QDateTime begin, end;
    // The range comes back as two moments, but the edits hold days, so their time parts are
    // dropped.
    TjzqFunPack::GetDateTimeRangeAt(tag, QueryKit::WorkstationNow(), begin, end);
    if (m_dt1)
        m_dt1->setDate(begin.date());
    if (m_dt2)
        m_dt2->setDate(end.date());
}

// ---------------------------------------------------------------------------
// picked keys

TPickEdit::TPickEdit(QWidget *parent, const QString &name, const QString &buttonName, const QString &resetText,
                     const QString &buttonText)
    : QLineEdit(parent), m_resetText(resetText)
{
    setObjectName(name);
    setReadOnly(true);
    setMinimumWidth(180);
    m_button = new QPushButton(buttonText, this);
    m_button->setObjectName(buttonName);
    // Keeps Enter in a dialog from pressing the button; no focus policy, below, keeps it out of
    // the tab order.
    m_button->setAutoDefault(false);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    Reset();
}

void TPickEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The button sits inside the edit at its right end, at least 44 wide. In an edit 180 wide with
    // a narrower hint, it starts at 180 - 44 - 1 = 135. The text margin of the same width keeps
    // long texts from running under it.
    const int w = qMax(m_button->sizeHint().width(), 44);
    m_button->setGeometry(width() - w - 1, 1, w, height() - 2);
    setTextMargins(0, 0, w, 0);
}

void TPickEdit::SetPicked(qint64 key, const QString &text)
{
    // The key and text are stored before the signal goes out, so a slot connected to PickChanged
    // sees the new pick. Cursor position 0 shows the start of a text too long for the edit.
    m_picked = {key, text};
    setText(text);
    setProperty(kTagProperty, key);
    setCursorPosition(0);
    emit PickChanged();
}

void TPickEdit::Reset()
{
    // The key -1 stands for no pick. It goes through SetPicked, so listeners are told of a reset
    // too.
    SetPicked(-1, m_resetText);
}

void PickPatient(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit)
{
    // Resetting before the dialog opens means that cancelling clears the former patient. A
    // successful pick emits PickChanged twice, once for the reset and once for the choice.
    edit->Reset();
    if (const std::optional<TPatientChoice> c = TPick::Patient(owner, usd, QString(), false))
        edit->SetPicked(c->AAC001, c->AAC003);
}

std::optional<TItemChoice> PickItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit)
{
    edit->Reset();
    // The whole choice is returned besides being put in the edit, so a caller can use more of it
    // than key and name; it is empty after a cancel.
    std::optional<TItemChoice> c = TPick::Item(owner, usd, QString(), false, QString());
    if (c)
        edit->SetPicked(c->MLSN, c->MC);
    return c;
}

void PickSupplier(TmyUserSecurityData *usd, TPickEdit *edit)
{
    edit->Reset();
    if (const std::optional<TSupplierChoice> c = TPick::Supplier(usd))
        edit->SetPicked(c->GONGHUOSHANGSN, c->MINGCHENG);
}

// ---------------------------------------------------------------------------
// choice lists

void FillChoiceList(QComboBox *box, const QStringList &values)
{
    // Clearing and refilling would otherwise emit index changes, and a slot could act on a
    // half-filled list.
    const QSignalBlocker quiet(box);
    box->clear();
    // The "all" entry has to stay at index 0: ChosenValue and ChosenKey recognise it by position,
    // not by its text.
    box->addItem(_dbFieldValue_SuoYou_DummyForQueryAll, -1);
    for (const QString &v : values)
        box->addItem(v);
    box->setCurrentIndex(0);
}

QString ChosenValue(const QComboBox *box)
{
    // Index 0 is "all" and -1 an empty box; both give an empty text.
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

void FillYesNoList(QComboBox *box)
{
    FillChoiceList(box, {_dbFieldValue_Boolean_DummyTrue, _dbFieldValue_Boolean_DummyFalse});
}

void FillDoctorList(QComboBox *box, const TQueryRows &doctors)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(_dbFieldValue_SuoYou_DummyForQueryAll, qint64(-1));
    const int name = doctors.FieldIndex(QStringLiteral("MC_A0"));
    const int key = doctors.FieldIndex(QStringLiteral("USERSN"));
    // QVector's value() returns a default for an index out of range, so a missing column leads to
    // an empty name or a key of 0 instead of a failed access.
    for (const QVector<QVariant> &row : doctors.Rows)
        box->addItem(TrimBlanks(row.value(name).toString()), row.value(key).toLongLong());
    box->setCurrentIndex(0);
}

qint64 ChosenKey(const QComboBox *box)
{
    if (box->currentIndex() <= 0)
        return -1;
    // An entry added without data has no key and counts as no choice.
    const QVariant tag = box->currentData();
    return tag.isValid() ? tag.toLongLong() : -1;
}

void ResetChoiceQuietly(QComboBox *box)
{
    // For a reset made by the program: slots that react to the user's choice stay silent.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(0);
}

// Belongs to the edit, as does its menu, so both go with it. The list function is kept and not
// called here; the first read happens when the edit's button is clicked.
TDoctorPopup::TDoctorPopup(TPickEdit *edit, const QString &menuName, const QString &noneText,
                           const QString &listName, const QString &listText, std::function<TQueryRows()> readDoctors)
    : QObject(edit), m_edit(edit), m_read(std::move(readDoctors))
{
    Menu = new QMenu(edit);
    Menu->setObjectName(menuName);
    NoneEntry = Menu->addAction(noneText);
    Menu->addSeparator();
    DoctorList = Menu->addMenu(listText);
    DoctorList->setObjectName(listName);
    connect(NoneEntry, &QAction::triggered, this, [this] {
        if (m_edit)
            m_edit->Reset();
    });
    connect(edit->Button(), &QPushButton::clicked, this, &TDoctorPopup::Popup);
}

void TDoctorPopup::Rebuild()
{
    // Entries of the last opening are removed first, or they would appear twice. The rows are read
    // anew each time, so a doctor added meanwhile shows up.
    TPickMenus::ClearMenu(DoctorList);
    TPickMenus::CreatePopupMenuByABCOrder(
        Menu, DoctorList, m_read,
        [this](QAction *item) {
            // The entry's data is the doctor's key; it goes into the edit together with the name
            // on the entry.
            if (m_edit)
                m_edit->SetPicked(item->data().toLongLong(), item->text());
        },
        TMenuConfigEvent(), DoctorList->title(), QString(), QString(), QStringLiteral("USERSN"), QString(), QString(),
        QString(), QStringLiteral("MC_A0"), -1, true);
}

void TDoctorPopup::Popup()
{
    Rebuild();
    // The edit is tested again because the rebuild ran foreign code in between; the menu is its
    // child.
    if (m_edit)
        Menu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(m_edit).toPoint());
}

// ---------------------------------------------------------------------------
// the result

TResultFilter::TResultFilter(QLineEdit *edit, TMemDataSet *dataSet, const QVector<Field> &fields,
                             Qt::CaseSensitivity cs)
    : QObject(edit), m_edit(edit), m_dataSet(dataSet), m_fields(fields), m_cs(cs)
{
    connect(edit, &QLineEdit::textChanged, this, &TResultFilter::Apply);
}

void TResultFilter::Apply()
{
    // Typing while the result is closed has no effect, as there are no rows to filter.
    if (!m_dataSet || !m_edit || !m_dataSet->Active())
        return;
    const QString text = TrimBlanks(m_edit->text());
    if (text.isEmpty() || m_fields.isEmpty()) {
        Clear();
        return;
    }
    // The same tests are built in two forms: as text for the expression and as patterns for
    // comparing rows. For "li" on a field AAC003 the text is AAC003 LIKE '%li%', with %LI% if that
    // field is upper-cased.
    QStringList tests;
    QVector<QPair<int, QString>> patterns; // field, pattern as compared
    for (const Field &f : m_fields) {
        const QString pattern = QLatin1Char('%') + (f.UpperCased ? text.toUpper() : text) + QLatin1Char('%');
        tests << f.Name + QStringLiteral(" LIKE ") + likeLiteral(pattern);
        // The field's position is found once here rather than for each row, and the pattern is
        // folded in advance for a comparison that ignores case.
        patterns.append({m_dataSet->FindField(f.Name), m_cs == Qt::CaseInsensitive ? pattern.toCaseFolded() : pattern});
    }
    m_expression = tests.join(QStringLiteral(" OR "));
    // The patterns and case rule are captured by value, so the stored filter does not refer back
    // to this object. One matching field is enough to keep a row, and a field that was not found
    // is passed over.
    const Qt::CaseSensitivity cs = m_cs;
    m_dataSet->SetFilter([patterns, cs](const QVector<QVariant> &row) {
        for (const auto &p : patterns)
            if (p.first >= 0 && LikeMatches(row.value(p.first).toString(), p.second, cs))
                return true;
        return false;
    });
}

void TResultFilter::Clear()
{
    m_expression.clear();
    // The filter is only removed when one is set, which spares an unfiltered dataset a needless
    // change.
    if (m_dataSet && m_dataSet->Filtered())
        m_dataSet->SetFilter(nullptr);
}

void WalkRows(TMemDataSet &dataSet, const std::function<void(int row)> &visit)
{
    // Each row is made current before visit runs, so visit may use CurrentValue as well as the row
    // number; with the controls disabled the grid does not follow. The old position is restored by
    // number, hence visit must not add, remove or reorder rows.
    dataSet.DisableControls();
    const int current = dataSet.RecNo();
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        dataSet.SetRecNo(row);
        visit(row);
    }
    if (current >= 0)
        dataSet.SetRecNo(current);
    dataSet.EnableControls();
}

TMemField AgeField(const QString &name, const QString &eventField)
{
    TMemField f{name, QMetaType::QDate};
    // Works on the whole row because the age depends on two fields. It is the age on the event's
    // day; without an event field, or with an empty one in this row, today's date takes its place.
    // No valid birthday gives an empty cell.
    f.OnGetRowText = [name, eventField](const TMemDataSet &dataSet, const QVector<QVariant> &row) {
        const QDate birthday = row.value(dataSet.FindField(name)).toDate();
        if (!birthday.isValid())
            return QString();
        const int at = eventField.isEmpty() ? -1 : dataSet.FindField(eventField);
        const QDate when = at >= 0 ? row.value(at).toDateTime().date() : QDate();
        return when.isValid() ? TjzqFunPack::jzqConvertBirthdayToAgeByDate(birthday, when)
                              : TjzqFunPack::jzqConvertBirthdayToAgeByDate(birthday, QueryKit::WorkstationNow().date());
    };
    return f;
}

// Dataset and grid are created in any case, the filter edit, total label and export button only
// when they have a name. LayOutResult leaves out those that are absent. An index given here is set
// again each time records are shown.
TQueryResult::TQueryResult(QWidget *window, const TQueryResultNames &names, const QVector<TMemField> &fields,
                           const QVector<TLinkGridColumn> &columns, const QString &indexFieldNames)
    : QObject(window), m_index(indexFieldNames)
{
    DataSet = new TMemDataSet(window);
    DataSet->setObjectName(names.DataSet);
    DataSet->SetFields(fields);

    Grid = new QTableView(window);
    Grid->setObjectName(names.Grid);
    SetUpListView(Grid);
    Link = new TLinkGridToDataSource(window);
    Link->setObjectName(QStringLiteral("LinkGridToDataSource_") + names.Grid);
    Link->SetDataSource(DataSet);
    Link->SetColumns(columns);
    Link->SetGridControl(Grid);
    // A click on a column title sorts through the link, which knows the field behind the column.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { TjzqFunPack::OrderByFieldOnGridTitleClick(Link, column); });

    if (!names.Filter.isEmpty()) {
        FilterEdit = new QLineEdit(window);
        FilterEdit->setObjectName(names.Filter);
        FilterEdit->setPlaceholderText(QStringLiteral("在查询结果表内筛选"));
        FilterEdit->setClearButtonEnabled(true);
        FilterEdit->setMinimumWidth(180);
    }
    if (!names.Total.isEmpty()) {
        TotalLabel = new QLabel(QStringLiteral("总计:"), window);
        TotalLabel->setObjectName(names.Total);
    }
    if (!names.ExportButton.isEmpty()) {
        ExportButton = MakeButton(window, names.ExportButton, QStringLiteral("导出Excel表"),
                                  QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
        // The popup is looked up at the click, so SetExport can be called after construction;
        // until then the button does nothing.
        connect(ExportButton, &QPushButton::clicked, this, [this] {
            if (m_popup)
                m_popup->Popup(ExportButton, m_usd, Link);
        });
    }
}

void TQueryResult::SetFilterFields(const QVector<TResultFilter::Field> &fields, Qt::CaseSensitivity cs)
{
    // Only the first call counts, and it needs a filter edit; a second filter on the same edit
    // would compete for the dataset's single filter.
    if (FilterEdit && !Filter)
        Filter = new TResultFilter(FilterEdit, DataSet, fields, cs);
}

void TQueryResult::SetExport(TExportPopup *popup, TmyUserSecurityData *usd)
{
    m_popup = popup;
    m_usd = usd;
}

void TQueryResult::Close()
{
    // Done before the dataset closes, so that the old filter does not hide rows of the next
    // result.
    if (Filter)
        Filter->Clear();
    DataSet->Close();
}

void TQueryResult::Show(const TQueryRows &rows)
{
    // The argument is converted in full before ShowRecords closes the present result.
    ShowRecords(RowsForFields(rows, DataSet->Fields()));
}

void TQueryResult::ShowRecords(QVector<QVector<QVariant>> records)
{
    // Filling happens with controls disabled, so the grid is not updated for every step. The index
    // is set once the records are in, and only then is the first row made current, so it is the
    // first in sorted order.
    Close();
    DataSet->DisableControls();
    DataSet->Open();
    DataSet->AppendRecords(std::move(records));
    if (!m_index.isEmpty())
        DataSet->SetIndexFieldNames(m_index);
    if (DataSet->RecordCount() > 0)
        DataSet->SetRecNo(0);
    DataSet->EnableControls();
}

bool TQueryResult::IsOpen() const
{
    return DataSet->Active();
}

int TQueryResult::RecordCount() const
{
    return DataSet->RecordCount();
}

// ---------------------------------------------------------------------------
// looks

TExpander::TExpander(QWidget *parent, const QString &name, const QString &caption) : QWidget(parent)
{
    setObjectName(name);
    m_header = new QToolButton(this);
    m_header->setObjectName(name + QStringLiteral("_Header"));
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setAutoRaise(true);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_content = new QWidget(this);
    m_content->setObjectName(name + QStringLiteral("_Content"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    // Connected after the content exists and the header is checked, so the initial setting does
    // not call SetExpanded.
    connect(m_header, &QToolButton::toggled, this, &TExpander::SetExpanded);
}

bool TExpander::IsExpanded() const
{
    // Asks whether the content would show if this widget did. Plain isVisible would say no as long
    // as the window itself is not on screen.
    return m_content->isVisibleTo(this);
}

void TExpander::SetExpanded(bool expanded)
{
    // SetExpanded serves both the header's toggled signal and direct calls; blocking the signal
    // keeps setChecked from calling it a second time.
    const QSignalBlocker quiet(m_header);
    m_header->setChecked(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(expanded);
}

void LayOutResult(QBoxLayout *column, TQueryResult *result)
{
    // The stretch of 1 gives the grid the spare height, while the footer keeps its own.
    column->addWidget(result->Grid, 1);
    auto *footer = new QHBoxLayout;
    if (result->FilterEdit)
        footer->addWidget(result->FilterEdit);
    if (result->TotalLabel) {
        footer->addSpacing(12);
        footer->addWidget(result->TotalLabel);
    }
    footer->addStretch(1);
    if (result->ExportButton)
        footer->addWidget(result->ExportButton);
    column->addLayout(footer);
}

void AddCaptioned(QBoxLayout *row, const QString &caption, QWidget *input)
{
    // The label takes the parent of its input, so both lie in the same box and are shown or hidden
    // with it.
    auto *label = new QLabel(caption, input->parentWidget());
    label->setBuddy(input);
    row->addWidget(label);
    row->addWidget(input);
    row->addSpacing(10);
}

QLabel *MakeTitleBanner(QWidget *parent, const QString &text)
{
    auto *banner = new QLabel(text, parent);
    banner->setObjectName(QStringLiteral("Label_BiaoTi"));
    QFont f = banner->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    banner->setFont(f);
    banner->setStyleSheet(QStringLiteral("QLabel { color: #1f4e79; padding: 4px 2px; }"));
    return banner;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}
