/*
 * Describes how a column is kept and shown, and turns the rows of a read into a dataset's records.
 * The field makers pair a name with a kind and, where the plain text will not do, a display
 * function. RowsForFields matches columns to fields by name and passes each value through keptAs,
 * so the records LoadRows appends hold the kinds their fields declare. LocateRow moves the current
 * row; CurrentValue and its amount and text forms read from it.
 */
#include "UListFields.h"

#include "UQueryRows.h"
#include "UTextFormat.h"

#include <QDateTime>

TMemField TextField(const QString &name)
{
    return {name, QMetaType::QString};
}

TMemField KeyField(const QString &name)
{
    return {name, QMetaType::LongLong};
}

TMemField IntegerField(const QString &name)
{
    return {name, QMetaType::Int};
}

TMemField PriceField(const QString &name)
{
    // Kept as a double that holds the amount exactly (three decimals of a
    // price): sortable as a number and written to a spreadsheet as one.
    return {name, QMetaType::Double, QString(), [](const QVariant &v) {
                return v.isNull() ? QString() : FormatMoney(Money::fromDouble(v.toDouble()), QStringLiteral("#0.000"));
            }};
}

TMemField AmountField(const QString &name)
{
    // Only the shown text is cut to two decimals; the record keeps the amount itself, so 12.3456
    // stays 12.3456 underneath.
    return {name, QMetaType::Double, QString(), [](const QVariant &v) {
                return v.isNull() ? QString() : FormatMoney(Money::fromDouble(v.toDouble()), QStringLiteral("#0.00"));
            }};
}

TMemField FlagField(const QString &name)
{
    return {name, QMetaType::Bool, QString(),
            [](const QVariant &v) { return v.toBool() ? QStringLiteral("√") : QString(); }};
}

TMemField DateTimeField(const QString &name, const QString &displayFormat)
{
    return {name, QMetaType::QDateTime, displayFormat};
}

TMemField DateField(const QString &name)
{
    return {name, QMetaType::QDate, QStringLiteral("yyyy-MM-dd")};
}

namespace {

// Converts a driver's value to the kind its field declares: a key that arrives as the text "42"
// becomes the number 42 and then compares and sorts as one.
QVariant keptAs(const QVariant &value, QMetaType::Type type)
{
    if (value.isNull() || !value.isValid()) {
        // A missing flag is off and a missing amount empty, as the lists show them.
        return type == QMetaType::Bool ? QVariant(false) : QVariant();
    }
    // Texts, numbers and moments the driver hands over as the field keeps
    // them stay as they are; an amount is always made exact.
    if (value.typeId() == type && type != QMetaType::Double)
        return value;
    switch (type) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
        return Money::fromVariant(value).toDouble();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate();
    default:
        return value.toString();
    }
}

} // namespace

QVector<QVector<QVariant>> RowsForFields(const TQueryRows &rows, const QVector<TMemField> &fields)
{
    // Columns are looked up once for the whole read. A negative index marks a field the read
    // lacks; keptAs then gets an empty value, so a missing flag column reads as off.
    QVector<int> columns;
    for (const TMemField &f : fields)
        columns << rows.FieldIndex(f.Name.toUpper());
    QVector<QVector<QVariant>> out;
    out.reserve(rows.Rows.size());
    for (const QVector<QVariant> &row : rows.Rows) {
        QVector<QVariant> values;
        values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values << keptAs(columns[i] >= 0 ? row.at(columns[i]) : QVariant(), fields[i].DataType);
        out << values;
    }
    return out;
}

void LoadRows(TMemDataSet &dataSet, const TQueryRows &rows)
{
    // Read before the rows are replaced and set again after they are appended, so that the order
    // covers the new rows.
    const QString index = dataSet.IndexFieldNames();
    dataSet.DisableControls();
    dataSet.EmptyDataSet();
    dataSet.Open();
    dataSet.AppendRecords(RowsForFields(rows, dataSet.Fields()));
    if (!index.isEmpty())
        dataSet.SetIndexFieldNames(index);
    if (dataSet.RecordCount() > 0)
        dataSet.SetRecNo(0);
    dataSet.EnableControls();
}

bool LocateRow(TMemDataSet &dataSet, const QString &field, const QVariant &value)
{
    // The stored value is compared, not the shown text, so a key has to be sought as a number. The
    // first match wins when several rows hold it.
    const int f = dataSet.FindField(field);
    if (f < 0)
        return false;
    for (int r = 0; r < dataSet.RecordCount(); ++r)
        if (dataSet.Value(r, f) == value)
            return dataSet.SetRecNo(r);
    return false;
}

QVariant CurrentValue(const TMemDataSet &dataSet, const QString &field)
{
    const int f = dataSet.FindField(field);
    const int r = dataSet.RecNo();
    // No current row, or one past the end, stops here before any row is read.
    if (f < 0 || r < 0 || r >= dataSet.RecordCount())
        return QVariant();
    return dataSet.Value(r, f);
}

Money CurrentMoney(const TMemDataSet &dataSet, const QString &field)
{
    const QVariant v = CurrentValue(dataSet, field);
    return v.isNull() || !v.isValid() ? Money() : Money::fromDouble(v.toDouble());
}

QString CurrentText(const TMemDataSet &dataSet, const QString &field)
{
    return TrimBlanks(CurrentValue(dataSet, field).toString());
}
