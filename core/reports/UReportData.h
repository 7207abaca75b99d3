#pragma once
// The data a report prints: in-memory tables that a print frame fills, and the
// three report datasets that publish them to templates under alias names.
// Templates never see field names, only the aliases of a dataset's alias list,
// so the alias list is the contract between a document and every stored
// template.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

enum class TReportFieldKind { String, Integer, LargeInt, Date, DateTime, Currency, Decimal, Boolean, Blob };

struct TReportField
{
    QString Name;
    TReportFieldKind Kind = TReportFieldKind::String;
    int Size = 20;          // characters of a string field
    QString DisplayFormat;  // e.g. "#0.00" or "yyyy-MM-dd"; empty: the kind's default
};

// A small in-memory table: fixed field definitions and rows of values. An
// invalid QVariant is NULL.
class TReportTable
{
public:
    TReportTable() = default;
    explicit TReportTable(const QVector<TReportField> &fields) : m_fields(fields) {}

    // Drops every row and takes the given field definitions.
    void CreateDataSet(const QVector<TReportField> &fields);
    // Drops every row, keeps the fields.
    void EmptyDataSet() { m_rows.clear(); }

    // Appends an empty row (all NULL) and returns its index.
    int Append();
    // Sets a field of a row by field name (any case). An unknown field name
    // raises EPardexaError: a frame that fills a field it never declared is a
    // programming fault that must show at once.
    void SetValue(int row, const QString &fieldName, const QVariant &value);
    // The same on the last appended row.
    void SetValue(const QString &fieldName, const QVariant &value);

    int RowCount() const { return m_rows.size(); }
    int FieldCount() const { return m_fields.size(); }
    const TReportField &Field(int index) const { return m_fields[index]; }
    const QVector<TReportField> &Fields() const { return m_fields; }
    // -1 when there is no such field; names match without regard to case.
    int FieldIndex(const QString &fieldName) const;
    QVariant Value(int row, int field) const;

private:
    QVector<TReportField> m_fields;
    QVector<QVector<QVariant>> m_rows;
};

// One report dataset ("F_A", "F_B", "F_C"): the table bound to it and its alias
// list of lines "FIELDNAME=alias". The dataset does not own the table.
class TReportDataSet
{
public:
    explicit TReportDataSet(const QString &userName) : UserName(userName) {}

    const QString UserName;
    QStringList FieldAliases;

    void SetDataSet(const TReportTable *table) { m_table = table; }
    const TReportTable *DataSet() const { return m_table; }
    bool IsBound() const { return m_table != nullptr; }

    // The table field published under an alias: the alias list is searched in
    // order, its field-name part matched to the table without regard to case.
    // -1 when the alias is not published or names no field of the table.
    int FieldIndexOfAlias(const QString &alias) const;
    // The aliases in list order (what the designer offers).
    QStringList Aliases() const;

private:
    const TReportTable *m_table = nullptr;
};
