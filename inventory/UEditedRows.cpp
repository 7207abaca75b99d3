/*
 * Holds the loaded rows and at most one pending edit, made of the row's number, a copy of its old
 * values and the set of changed fields. SetValue starts or extends the edit, Post checks it and
 * hands it to the writer, and Cancel puts the old values back. The view's setData goes through
 * SetValue as well, so typing in a cell and a call from the host follow the same rules.
 */
#include "UEditedRows.h"

TEditedRows::TEditedRows(QString keyField, QVector<TEditedRowsColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_keyField(std::move(keyField)), m_columns(std::move(columns))
{
}

void TEditedRows::Load(const TQueryRows &rows)
{
    // A full reset tells the views to drop their indexes. The edit state goes with the rows, since
    // its row number would point into the new ones.
    beginResetModel();
    m_rows = rows;
    m_editRow = -1;
    m_original.clear();
    m_changed.clear();
    endResetModel();
}

QVariant TEditedRows::Value(int row, const QString &field) const
{
    // Row values are looked up by upper-case names, so callers may use any letter case.
    return m_rows.Value(row, field.toUpper());
}

qint64 TEditedRows::KeyOf(int row) const
{
    const QVariant key = Value(row, m_keyField);
    // A missing or null key gives -1, the same number RowOfKey returns for no row.
    return key.isValid() && !key.isNull() ? key.toLongLong() : -1;
}

int TEditedRows::RowOfKey(qint64 key) const
{
    for (int r = 0; r < RowCount(); ++r)
        if (KeyOf(r) == key)
            return r;
    return -1;
}

const TEditedRowsColumn *TEditedRows::columnOf(const QString &field) const
{
    for (const TEditedRowsColumn &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TEditedRows::ChangedFields() const
{
    QStringList fields;
    // Walking the columns rather than the set gives a fixed order, and the names come out as the
    // column definitions spell them.
    for (const TEditedRowsColumn &c : m_columns)
        if (m_changed.contains(c.field))
            fields << c.field;
    return fields;
}

bool TEditedRows::SetValue(int row, const QString &field, const QVariant &value)
{
    const TEditedRowsColumn *column = columnOf(field);
    const int at = m_rows.FieldIndex(field.toUpper());
    if (!column || !column->editable || at < 0 || row < 0 || row >= RowCount())
        return false;
    // The value takes its stored form before it is compared: with maxLength 4, "ABCDEF" is kept as
    // "ABCD". A maxLength of 0 means no cut.
    QVariant kept = value;
    if (column->check)
        kept = value.toBool();
    else if (column->maxLength > 0)
        kept = value.toString().left(column->maxLength);
    else
        kept = value.toString();
    if (m_editRow >= 0 && m_editRow != row) {
        // One row is edited at a time: changing another writes this one.
        if (Post() == TPostResult::Failed)
            return false;
    }
    const QVariant &was = m_rows.Rows.at(row).at(at);
    // A null and an empty text count as equal, so leaving an empty cell untouched starts no edit.
    // The comparison is with the present value, not the original: going from A to B and back to A
    // keeps the field marked as changed.
    const bool same = column->check ? was.toBool() == kept.toBool()
                                    : (was.isNull() ? QString() : was.toString()) == kept.toString();
    if (same)
        return true;
    if (m_editRow < 0) {
        m_editRow = row;
        m_original = m_rows.Rows.at(row);
        m_original.detach(); // its own copy: the row changes below
    }
    m_rows.Rows[row][at] = kept;
    m_changed.insert(column->field);
    rowChanged(row);
    return true;
}

TPostResult TEditedRows::Post(QString *refusal)
{
    if (m_editRow < 0)
        return TPostResult::Nothing;
    const int row = m_editRow;
    // The check reads the row with its new values already in place. Without a check the row
    // passes.
    const QString refused = m_check ? m_check(row) : QString();
    if (!refused.isEmpty()) {
        Cancel();
        if (refusal)
            *refusal = refused;
        emit Posted(TPostResult::Refused, refused);
        return TPostResult::Refused;
    }
    TColumnValues changed;
    for (const QString &field : ChangedFields())
        changed.append({field, Value(row, field)});
    // A missing writer counts as a failure, and the edit state is left alone so that the post can
    // be repeated.
    if (!m_writer || !m_writer(KeyOf(row), changed)) {
        emit Posted(TPostResult::Failed, QString());
        return TPostResult::Failed;
    }
    // The edit is closed before the signal, so a slot that loads rows or asks Editing() finds none
    // pending.
    m_editRow = -1;
    m_original.clear();
    m_changed.clear();
    emit Posted(TPostResult::Written, QString());
    return TPostResult::Written;
}

void TEditedRows::Cancel()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    m_rows.Rows[row] = m_original;
    m_editRow = -1;
    m_original.clear();
    m_changed.clear();
    rowChanged(row);
}

void TEditedRows::rowChanged(int row)
{
    // The whole row is announced because an undo may change several cells. Without columns there
    // would be no valid last index.
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int TEditedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TEditedRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TEditedRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= m_columns.size())
        return QVariant();
    const TEditedRowsColumn &c = m_columns[index.column()];
    const QVariant v = Value(index.row(), c.field);
    // A tick box column answers the check state alone, so no "true" or "false" text appears beside
    // the box.
    if (c.check)
        return role == Qt::CheckStateRole ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return v.isNull() ? QString() : v.toString();
    return QVariant();
}

bool TEditedRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    const TEditedRowsColumn &c = m_columns[index.column()];
    // Each kind of column accepts one role: the check state for a tick box, the edit role for a
    // text.
    if (c.check ? role != Qt::CheckStateRole : role != Qt::EditRole)
        return false;
    const QVariant given = c.check ? QVariant(value.toInt() == Qt::Checked) : value;
    return SetValue(index.row(), c.field, given);
}

Qt::ItemFlags TEditedRows::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    const TEditedRowsColumn &c = m_columns[index.column()];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c.editable)
        f |= c.check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant TEditedRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}
