/*
 * Keeps query rows in memory and shows them in a grid with sorting, filtering and fetching on
 * demand. Rows stay in arrival order in m_rows; m_indexed lists all of them in sort order, and
 * m_order lists the ones the filter accepts, so a displayed row number goes through m_order to
 * reach its values. TLinkGridToDataSource stores no rows: it maps grid columns to dataset fields,
 * passes the dataset's change signals on, and ties the grid's current row to the current record.
 * Fields must be set before rows are appended, because each row is sized to the field list. A
 * click on a column title rebuilds the index through the same dataset calls.
 */
#include "UGridLink.h"

#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {

// Bool counts as a number here, so a flag column sorts false before true.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Orders two values of one field: empty values first.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    // Two empty values compare equal, so their order is left to the next key or to the stable
    // sort. A descending key negates this result too and so puts empty values last.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // The usual case of a sort by a text column, compared where the values
    // are, without a copy of either (a sort of a long list makes millions).
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::compare(*static_cast<const QString *>(a.constData()),
                                *static_cast<const QString *>(b.constData()),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (isNumber(a) && isNumber(b)) {
        // 64-bit integers are compared as integers because a double is exact only up to 2^53:
        // 9007199254740992 and 9007199254740993 would come out equal as doubles.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One date-time is enough for this branch; a plain date on the other side converts to the
    // start of its day.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QTime && b.typeId() == QMetaType::QTime) {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Remaining and mixed types are compared as text, so a number 10 comes before the string "9".
    return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace

// ---------------------------------------------------------------------------
// TMemDataSet

TMemDataSet::TMemDataSet(QObject *parent) : QAbstractTableModel(parent) {}

// The index names go along with the rows because they refer to the old fields. The filter and the
// fetch procedure stay set.
void TMemDataSet::SetFields(const QVector<TMemField> &fields)
{
    beginResetModel();
    m_fields = fields;
    m_rows.clear();
    m_indexed.clear();
    m_order.clear();
    m_recNo = -1;
    m_indexFieldNames.clear();
    endResetModel();
}

// With duplicate names the first field wins.
int TMemDataSet::FindField(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The new row goes to the end of the index order, not to its sorted place; only the next
// SetIndexFieldNames sorts it in.
void TMemDataSet::AppendRecord(const QVector<QVariant> &values)
{
    QVector<QVariant> row = values;
    // A short row is filled up with empty values and a long one is cut, so every stored row can be
    // read at any field position.
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
    const int arrival = int(m_rows.size()) - 1;
    // Recorded even when the filter hides the row, since showFiltered rebuilds the display from
    // m_indexed.
    m_indexed.push_back(arrival);
    if (!shown(arrival))
        return;
    const int at = int(m_order.size());
    // The notice must come before m_order grows, because rowCount reads the size of m_order and
    // views expect the old count at this point.
    beginInsertRows(QModelIndex(), at, at);
    m_order.push_back(arrival);
    endInsertRows();
    // The first row to be shown in an empty dataset becomes the current record.
    if (m_recNo < 0)
        SetRecNo(0);
}

void TMemDataSet::AppendRecords(const QVector<QVector<QVariant>> &rows)
{
    // The temporary copy selects the overload that moves rows, so the caller's list stays as it
    // was.
    AppendRecords(QVector<QVector<QVariant>>(rows));
}

void TMemDataSet::AppendRecords(QVector<QVector<QVariant>> &&rows)
{
    // Accepted rows are gathered first because beginInsertRows needs the exact range before
    // m_order changes. Growing m_rows meanwhile is invisible to views, which see rows only through
    // m_order.
    std::vector<int> shownRows;
    m_rows.reserve(m_rows.size() + size_t(rows.size()));
    m_indexed.reserve(m_indexed.size() + size_t(rows.size()));
    for (QVector<QVariant> &row : rows) {
        row.resize(m_fields.size());
        m_rows.push_back(std::move(row));
        const int arrival = int(m_rows.size()) - 1;
        m_indexed.push_back(arrival);
        if (shown(arrival))
            shownRows.push_back(arrival);
    }
    // An insert notice for no rows would have its last row before its first, which Qt does not
    // accept.
    if (shownRows.empty())
        return;
    const int at = int(m_order.size());
    // With 5 rows shown and 3 accepted, the range is 5 to 5 + 3 - 1 = 7.
    beginInsertRows(QModelIndex(), at, at + int(shownRows.size()) - 1);
    m_order.insert(m_order.end(), shownRows.begin(), shownRows.end());
    endInsertRows();
    if (m_recNo < 0)
        SetRecNo(0);
}

void TMemDataSet::EmptyDataSet()
{
    beginResetModel();
    m_rows.clear();
    m_indexed.clear();
    m_order.clear();
    m_recNo = -1;
    endResetModel();
    emit RecNoChanged(m_recNo);
}

// The fetch procedure is kept but no longer called; Open does not start it again, SetFetchProc
// does.
void TMemDataSet::Close()
{
    EmptyDataSet();
    m_active = false;
    m_moreToFetch = false;
}

// The row is a display row, so the same number can mean another record after a sort or a filter
// change.
QVariant TMemDataSet::Value(int row, int field) const
{
    if (row < 0 || row >= RecordCount() || field < 0 || field >= m_fields.size())
        throw EPardexaError(QStringLiteral("记录或字段不存在 (%1, %2)").arg(row).arg(field));
    return m_rows[size_t(m_order[size_t(row)])][field];
}

namespace {

// Writes a number of `width` digits, with leading zeros.
char16_t *putDigits(char16_t *at, int value, int width)
{
    // Fills from the last digit backwards: 7 in width 2 writes '7', then '0', giving "07". Digits
    // beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char16_t(u'0' + value % 10);
    return at + width;
}

// The default texts of a date and of a date and time, "yyyy-MM-dd" and
// "yyyy-MM-dd HH:mm:ss", written directly: formatting through a format
// string took a third of a 65,535-row spreadsheet export. Years outside
// 1 to 9999 (no clinic has any) go through Qt's formatting, which gives them
// their sign and width.
QString defaultDateText(const QDate &date, const QTime *time = nullptr)
{
    if (!date.isValid() || (time && !time->isValid()))
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // The direct path writes exactly four year digits, so other years must leave before the buffer
    // is used.
    if (year < 1 || year > 9999) {
        return time ? QDateTime(date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Holds the longest text: 10 characters of date, a space and 8 of time. There is no
    // terminating zero, so the string's length is taken from how far `at` has moved.
    char16_t text[19];
    char16_t *at = putDigits(text, year, 4);
    *at++ = u'-';
    at = putDigits(at, month, 2);
    *at++ = u'-';
    at = putDigits(at, day, 2);
    if (time) {
        *at++ = u' ';
        at = putDigits(at, time->hour(), 2);
        *at++ = u':';
        at = putDigits(at, time->minute(), 2);
        *at++ = u':';
        at = putDigits(at, time->second(), 2);
    }
    return QString(reinterpret_cast<const QChar *>(text), int(at - text));
}

} // namespace

QString TMemDataSet::DisplayText(int row, int field) const
{
    // Value checks both positions and raises if either is out of range, so the direct indexing
    // below relies on this call coming first.
    const QVariant v = Value(row, field);
    const TMemField &f = m_fields[field];
    // The row event takes precedence over the value event, and both come before the empty check,
    // so an event can supply a text for an empty value.
    if (f.OnGetRowText)
        return f.OnGetRowText(*this, m_rows[size_t(m_order[size_t(row)])]);
    if (f.OnGetText)
        return f.OnGetText(v);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (f.DisplayFormat.isEmpty())
            return defaultDateText(v.toDate());
        return v.toDate().toString(f.DisplayFormat);
    case QMetaType::QTime:
        return v.toTime().toString(f.DisplayFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : f.DisplayFormat);
    case QMetaType::QDateTime:
        if (f.DisplayFormat.isEmpty()) {
            const QDateTime at = v.toDateTime();
            if (!at.isValid())
                return QString();
            const QTime time = at.time();
            return defaultDateText(at.date(), &time);
        }
        return v.toDateTime().toString(f.DisplayFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. From 1e15
        // upwards the text switches to exponent form.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void TMemDataSet::SetFetchProc(FetchProc proc)
{
    m_fetch = std::move(proc);
    // An empty procedure turns fetching off.
    m_moreToFetch = bool(m_fetch);
}

bool TMemDataSet::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_moreToFetch && m_fetch;
}

void TMemDataSet::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The procedure appends through this same dataset, and its answer decides whether views may
    // ask again.
    m_moreToFetch = m_fetch(*this);
}

// Ends only if the procedure at some point answers false or raises an error.
void TMemDataSet::FetchAll()
{
    while (canFetchMore())
        fetchMore();
}

bool TMemDataSet::SetRecNo(int row)
{
    // Row -1 is accepted only for an empty dataset. With 3 shown rows, 0 to 2 are accepted, while
    // 3 and -1 are refused without a change.
    if (row < -1 || row >= RecordCount() || (row == -1 && RecordCount() > 0))
        return false;
    // Setting the same row again sends no signal, which stops the grid and the dataset from
    // answering each other endlessly.
    if (row != m_recNo) {
        m_recNo = row;
        if (ControlsDisabled())
            m_recNoMovedWhileDisabled = true;
        else
            emit RecNoChanged(m_recNo);
    }
    return true;
}

void TMemDataSet::EnableControls()
{
    // Calls nest, and only the one that brings the count to zero sends the signal: one for however
    // many moves, carrying the final row. A surplus call does nothing.
    if (m_disabled > 0 && --m_disabled == 0 && m_recNoMovedWhileDisabled) {
        m_recNoMovedWhileDisabled = false;
        emit RecNoChanged(m_recNo);
    }
}

// Turns "NAME:A;age:dn" into two keys: NAME ascending, then AGE descending without regard to
// letter case. Option letters may be combined, and an empty string gives no keys, which means
// arrival order.
std::vector<TMemDataSet::SortKey> TMemDataSet::parseIndex(const QString &names) const
{
    std::vector<SortKey> keys;
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false, caseInsensitive = false;
        const int colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QString options = name.mid(colon + 1).toUpper();
            name = name.left(colon).trimmed();
            for (QChar o : options) {
                if (o == u'D')
                    descending = true;
                else if (o == u'N')
                    caseInsensitive = true;
                else if (o != u'A')
                    throw EPardexaError(QStringLiteral("索引选项错误: %1").arg(part));
            }
        }
        const int field = FindField(name);
        if (field < 0)
            throw EPardexaError(QStringLiteral("字段不存在: %1").arg(name));
        keys.push_back({field, descending, caseInsensitive});
    }
    return keys;
}

void TMemDataSet::applyIndex(const std::vector<SortKey> &keys)
{
    // Remembered by arrival row, the only number of a record that sorting leaves alone.
    const int current = m_recNo >= 0 ? m_order[size_t(m_recNo)] : -1;
    emit layoutAboutToBeChanged();
    // Read after the signal above, because views may create persistent indexes in response to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldOrder = m_order;
    if (keys.empty()) {
        std::iota(m_indexed.begin(), m_indexed.end(), 0);
    } else {
        // Sorts the existing order rather than the arrival order, so ties keep their previous
        // sequence: sorting by name and then by age leaves people of equal age in name order.
        std::stable_sort(m_indexed.begin(), m_indexed.end(), [&](int x, int y) {
            for (const SortKey &k : keys) {
                int c = compareValues(m_rows[size_t(x)][k.field], m_rows[size_t(y)][k.field], k.caseInsensitive);
                if (k.descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    // The same rows stay shown, in the new order.
    m_order.clear();
    for (int arrival : m_indexed)
        if (shown(arrival))
            m_order.push_back(arrival);
    // Maps arrival row to new display row. If arrivals 0, 1, 2 now show as 2, 0, 1, it holds 1, 2,
    // 0, and an index that pointed at arrival 0 moves to row 1. Entries of hidden rows stay 0 and
    // are not read, since persistent indexes and the current record belong to shown rows.
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        newRowOf[size_t(m_order[i])] = int(i);
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after << index(newRowOf[size_t(oldOrder[size_t(i.row())])], i.column());
    // Must happen before layoutChanged, when views look up their saved indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged();
    if (current >= 0)
        SetRecNo(newRowOf[size_t(current)]); // the current record stays current
}

void TMemDataSet::SetIndexFieldNames(const QString &names)
{
    const std::vector<SortKey> keys = parseIndex(names); // refuses before anything changes
    m_indexFieldNames = names;
    applyIndex(keys);
}

void TMemDataSet::SetFilter(FilterProc filter)
{
    m_filter = std::move(filter);
    showFiltered();
}

void TMemDataSet::showFiltered()
{
    // No sorting is needed, as m_indexed already holds the hidden rows in their sorted places.
    beginResetModel();
    m_order.clear();
    for (int arrival : m_indexed)
        if (shown(arrival))
            m_order.push_back(arrival);
    m_recNo = m_order.empty() ? -1 : 0;
    endResetModel();
    // The signal goes out even if the number was already 0, because row 0 may now be a different
    // record.
    if (ControlsDisabled())
        m_recNoMovedWhileDisabled = true;
    else
        emit RecNoChanged(m_recNo);
}

int TMemDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RecordCount();
}

int TMemDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant TMemDataSet::data(const QModelIndex &index, int role) const
{
    // The range check keeps Value from raising an error inside a view's request for data.
    if (!index.isValid() || index.row() >= RecordCount() || index.column() >= m_fields.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return DisplayText(index.row(), index.column());
    if (role == Qt::EditRole)
        return Value(index.row(), index.column());
    return QVariant();
}

QVariant TMemDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return m_fields[section].Name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------
// TLinkGridToDataSource

TLinkGridToDataSource::TLinkGridToDataSource(QObject *parent) : QAbstractTableModel(parent) {}

void TLinkGridToDataSource::reset()
{
    beginResetModel();
    m_fieldOfColumn.clear();
    // A column whose field is not found gets -1: it keeps its place and title but shows empty
    // cells.
    for (const TLinkGridColumn &c : m_columns)
        m_fieldOfColumn << (m_dataSet ? m_dataSet->FindField(c.MemberName) : -1);
    endResetModel();
}

void TLinkGridToDataSource::SetDataSource(TMemDataSet *dataSet)
{
    // Without this the former dataset would go on resetting the grid.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        auto resetAll = [this] { reset(); };
        connect(dataSet, &QAbstractItemModel::modelReset, this, resetAll);
        connect(dataSet, &QAbstractItemModel::rowsInserted, this, resetAll);
        connect(dataSet, &QAbstractItemModel::rowsRemoved, this, resetAll);
        // The link has no row order of its own, so views only need to read again. If the current
        // record has moved, RecNoChanged then takes the grid to its new row.
        connect(dataSet, &QAbstractItemModel::layoutChanged, this, [this] {
            emit layoutAboutToBeChanged();
            emit layoutChanged();
        });
        connect(dataSet, &QAbstractItemModel::dataChanged, this, [this] {
            // An empty grid has no corner cells to name in the signal.
            if (rowCount() > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
        // Moves the grid only if it is on another row, and keeps its column. A grid without a
        // current cell reports column -1, which becomes 0.
        connect(dataSet, &TMemDataSet::RecNoChanged, this, [this](int row) {
            if (m_grid && m_grid->selectionModel() && row >= 0 && row < rowCount()
                && m_grid->currentIndex().row() != row)
                m_grid->setCurrentIndex(index(row, qMax(0, m_grid->currentIndex().column())));
        });
    }
    reset();
}

void TLinkGridToDataSource::SetColumns(const QVector<TLinkGridColumn> &columns)
{
    m_columns = columns;
    // The reset comes before the widths because it makes the header set up its sections for the
    // new columns. A width of 0 or less leaves the header's own width.
    reset();
    if (m_grid)
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].Width > 0)
                m_grid->setColumnWidth(i, m_columns[i].Width);
}

void TLinkGridToDataSource::SetGridControl(QTableView *grid)
{
    m_grid = grid;
    if (!grid)
        return;
    // Must precede the rest: setModel gives the grid the sections that the widths apply to and a
    // new selection model, which is the one to connect to.
    grid->setModel(this);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Width > 0)
            grid->setColumnWidth(i, m_columns[i].Width);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // After a reset the grid has no current row; that is ignored, so the dataset keeps
                // its current record.
                if (m_dataSet && current.isValid())
                    m_dataSet->SetRecNo(current.row());
            });
}

int TLinkGridToDataSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int TLinkGridToDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant TLinkGridToDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet || index.column() >= m_fieldOfColumn.size())
        return QVariant();
    const int field = m_fieldOfColumn[index.column()];
    if (field < 0 || index.row() >= m_dataSet->RecordCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_dataSet->DisplayText(index.row(), field);
    if (role == Qt::EditRole)
        return m_dataSet->Value(index.row(), field);
    return QVariant();
}

QVariant TLinkGridToDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].Header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------
// Sorting by a column title

void TjzqFunPack::OrderByFieldOnGridTitleClick(TLinkGridToDataSource *linker, int col_index)
{
    if (!linker || col_index < 0 || col_index >= linker->Columns().size())
        return;
    TMemDataSet *dataSet = linker->DataSource();
    if (!dataSet)
        return;
    const QString field = linker->Columns()[col_index].MemberName;
    const QString previous = dataSet->IndexFieldNames();
    // Holds back RecNoChanged, so the grid moves once, after the final order is in place.
    dataSet->DisableControls();
    try {
        // The direction depends on the whole previous index, whichever column it names: after
        // "NAME:A" a click on AGE gives "AGE:D", and the next click "AGE:A".
        dataSet->SetIndexFieldNames(field + (previous.toUpper().contains(QLatin1String(":A")) ? QStringLiteral(":D")
                                                                                              : QStringLiteral(":A")));
    } catch (const std::exception &) {
        // If the new index is refused, the previous one is applied again; a second failure leaves
        // the order as it is.
        try {
            dataSet->SetIndexFieldNames(previous);
        } catch (const std::exception &) {
        }
    }
    // Handled errors also arrive here, which keeps the disable count balanced.
    dataSet->EnableControls();
}

void SetUpListView(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    // The vertical header sets the row height even though it is hidden.
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->verticalHeader()->hide();
    // Without this the header does not report clicks on its titles, and sorting by title depends
    // on them.
    grid->horizontalHeader()->setSectionsClickable(true);
}
