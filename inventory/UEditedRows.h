#pragma once
// Rows a list lets the operator edit in place, as a live dataset does: the
// first change of a row starts its edit; the edit is written (posted) when
// the host asks, when another row is changed, or when the list is left, and
// only the columns that changed go to the writer, by the row's key. A check
// before the post may refuse the row: its edit is then undone. A post the
// database refuses keeps the edit, to be corrected or undone. No widget here.

#include "UChangedColumns.h"
#include "UQueryRows.h"

#include <QAbstractTableModel>
#include <QSet>
#include <functional>

struct TEditedRowsColumn {
    QString field;
    QString header;
    bool editable = false;
    bool check = false; // shown (and edited) as a tick box
    int maxLength = 0;  // for an editable text: the most characters it keeps
};

enum class TPostResult {
    Nothing, // no edit was pending
    Written,
    Refused, // the check refused the row; its edit is undone
    Failed,  // the writer failed; the edit stays
};

class TEditedRows : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Writes a row's changed columns by its key.
    using Writer = std::function<bool(qint64 key, const TColumnValues &changed)>;
    // A refusal text for the row about to be posted; empty lets it through.
    using Check = std::function<QString(int row)>;

    TEditedRows(QString keyField, QVector<TEditedRowsColumn> columns, QObject *parent = nullptr);

    void SetWriter(Writer writer) { m_writer = std::move(writer); }
    void SetBeforePost(Check check) { m_check = std::move(check); }

    // Replaces the rows; a pending edit is dropped.
    void Load(const TQueryRows &rows);
    int RowCount() const { return int(m_rows.Rows.size()); }
    QVariant Value(int row, const QString &field) const;
    qint64 KeyOf(int row) const;
    // The row of a key, -1 when none.
    int RowOfKey(qint64 key) const;
    const QVector<TEditedRowsColumn> &Columns() const { return m_columns; }

    // Changes a value; the first change of a row starts its edit. A change
    // in another row posts the pending edit first; false (nothing changed)
    // when that post failed, or the field is not an editable one.
    bool SetValue(int row, const QString &field, const QVariant &value);

    bool Editing() const { return m_editRow >= 0; }
    int EditRow() const { return m_editRow; }
    QStringList ChangedFields() const;

    // Writes the pending edit; the refusal text of a refused row in refusal.
    TPostResult Post(QString *refusal = nullptr);
    // Undoes the pending edit.
    void Cancel();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Every post that had an edit to write, with its end (and the refusal
    // text of a refused row), also the posts a change in another row makes.
    void Posted(TPostResult result, const QString &refusal);

private:
    const TEditedRowsColumn *columnOf(const QString &field) const;
    void rowChanged(int row);

    QString m_keyField;
    QVector<TEditedRowsColumn> m_columns;
    TQueryRows m_rows;
    Writer m_writer;
    Check m_check;
    int m_editRow = -1;
    QVector<QVariant> m_original; // the edited row as it was read
    QSet<QString> m_changed;
};
