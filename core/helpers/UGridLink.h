#pragma once
// The dataset behind a list grid and the binding of the grid's columns to its
// fields (the "grid link" that the sort and the export work on).
//
// TMemDataSet holds the rows of a query in memory, each model column a field,
// with the dataset notions the windows rely on: a current record, disabled
// controls during long walks, on-demand fetching and a client-side index
// ("NAME:A;AGE:D") for sorting by a grid column.
// TLinkGridToDataSource shows chosen fields as grid columns with their titles.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

#include <QTableView>

class TMemDataSet;

struct TMemField {
    QString Name;
    QMetaType::Type DataType = QMetaType::QString;
    // Qt date/time format of the display text (empty: the program's default).
    QString DisplayFormat = {};
    // The field's text event: when set, it makes the display text.
    std::function<QString(const QVariant &value)> OnGetText = {};
    // The same where the text depends on other fields of the row (an age
    // at the row's own event time).
    std::function<QString(const TMemDataSet &dataSet, const QVector<QVariant> &row)> OnGetRowText = {};
    // A spreadsheet export writes the text the grid shows rather than the
    // value (a day count shown as "余3天").
    bool ExportDisplayText = false;
};

class TMemDataSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TMemDataSet(QObject *parent = nullptr);

    // --- structure and rows ------------------------------------------------
    void SetFields(const QVector<TMemField> &fields); // empties the rows
    const QVector<TMemField> &Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.size(); }
    // The field of that name, any letter case; -1 when there is none.
    int FindField(const QString &name) const;
    void AppendRecord(const QVector<QVariant> &values);
    // Appends many rows with one change notice (a list of hundreds of rows
    // would otherwise make the grid lay itself out once per row).
    void AppendRecords(const QVector<QVector<QVariant>> &rows);
    // The same, taking the rows over rather than copying them.
    void AppendRecords(QVector<QVector<QVariant>> &&rows);
    void EmptyDataSet();

    bool Active() const { return m_active; }
    void Open() { m_active = true; }
    void Close();

    int RecordCount() const { return int(m_order.size()); }
    QVariant Value(int row, int field) const;
    // The text a grid shows for the value.
    QString DisplayText(int row, int field) const;

    // --- fetching on demand ------------------------------------------------
    // Appends the next rows and answers whether more remain.
    using FetchProc = std::function<bool(TMemDataSet &dataSet)>;
    void SetFetchProc(FetchProc proc);
    void FetchAll();
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    // --- current record (0-based; -1 when empty) ---------------------------
    int RecNo() const { return m_recNo; }
    bool SetRecNo(int row);

    // --- controls ----------------------------------------------------------
    void DisableControls() { ++m_disabled; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disabled > 0; }

    // --- client-side index -------------------------------------------------
    // Field names separated by ';', each optionally followed by ":A"
    // (ascending, the default), ":D" (descending) or ":N" (ascending, any
    // letter case). An unknown field raises EPardexaError and changes nothing.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);

    // --- filter ------------------------------------------------------------
    // Shows only the rows the filter accepts (every row without one), in the
    // index's order, and makes the first of them current. The grids are
    // reset once, however many rows the change hides or shows.
    using FilterProc = std::function<bool(const QVector<QVariant> &row)>;
    void SetFilter(FilterProc filter);
    bool Filtered() const { return bool(m_filter); }

    // --- model -------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void RecNoChanged(int row);

private:
    struct SortKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<SortKey> parseIndex(const QString &names) const;
    void applyIndex(const std::vector<SortKey> &keys);
    bool shown(int arrivalRow) const { return !m_filter || m_filter(m_rows[size_t(arrivalRow)]); }
    void showFiltered();

    QVector<TMemField> m_fields;
    std::vector<QVector<QVariant>> m_rows; // in arrival order
    std::vector<int> m_indexed;            // every row in the index's order -> arrival row
    std::vector<int> m_order;              // display row -> arrival row (the rows the filter shows)
    bool m_active = false;
    int m_recNo = -1;
    int m_disabled = 0;
    bool m_recNoMovedWhileDisabled = false;
    QString m_indexFieldNames;
    FilterProc m_filter;
    FetchProc m_fetch;
    bool m_moreToFetch = false;
};

struct TLinkGridColumn {
    QString Header;     // the column title
    QString MemberName; // the bound field
    int Width = -1;
};

class TLinkGridToDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TLinkGridToDataSource(QObject *parent = nullptr);

    void SetDataSource(TMemDataSet *dataSet);
    TMemDataSet *DataSource() const { return m_dataSet; }
    void SetColumns(const QVector<TLinkGridColumn> &columns);
    const QVector<TLinkGridColumn> &Columns() const { return m_columns; }
    // Shows the binding in the grid and keeps the grid's current row and the
    // dataset's current record together.
    void SetGridControl(QTableView *grid);
    QTableView *GridControl() const { return m_grid; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset();
    QPointer<TMemDataSet> m_dataSet;
    QVector<TLinkGridColumn> m_columns;
    QVector<int> m_fieldOfColumn;
    QPointer<QTableView> m_grid;
};

// A read-only grid of whole rows, one selected at a time, with alternating
// row colours and rows of one height, whose column titles take clicks.
void SetUpListView(QTableView *grid);
