/*
 * Stores the rows a frame fills and finds the column that a template's alias stands for. Writing
 * goes by field name and raises on a mistake, while reading goes by index and yields NULL outside
 * the table.
 */
#include "UReportData.h"

#include "UPardexaError.h"

void TReportTable::CreateDataSet(const QVector<TReportField> &fields)
{
    m_fields = fields;
    m_rows.clear();
}

int TReportTable::Append()
{
    m_rows.append(QVector<QVariant>(m_fields.size()));
    return m_rows.size() - 1;
}

int TReportTable::FieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TReportTable::SetValue(int row, const QString &fieldName, const QVariant &value)
{
    const int field = FieldIndex(fieldName);
    if (field < 0 || row < 0 || row >= m_rows.size())
        throw EPardexaError(QStringLiteral("TReportTable: no field %1 in row %2").arg(fieldName).arg(row));
    m_rows[row][field] = value;
}

void TReportTable::SetValue(const QString &fieldName, const QVariant &value)
{
    // With no row appended yet the index is -1, which raises.
    SetValue(m_rows.size() - 1, fieldName, value);
}

QVariant TReportTable::Value(int row, int field) const
{
    // A field printed from an empty table asks for row 0 and so comes out blank.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows[row][field];
}

// Splits at the first '=', so "QTY = a=b" gives "QTY" and "a=b". A line without '=' or with a
// blank alias is skipped by the callers.
static bool splitAliasLine(const QString &line, QString *field, QString *alias)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *field = line.left(eq).trimmed();
    *alias = line.mid(eq + 1).trimmed();
    return !alias->isEmpty();
}

int TReportDataSet::FieldIndexOfAlias(const QString &alias) const
{
    if (!m_table)
        return -1;
    QString field, name;
    // The first line with the alias decides, even if its field is missing; aliases compare
    // case-sensitively.
    for (const QString &line : FieldAliases)
        if (splitAliasLine(line, &field, &name) && name == alias)
            return m_table->FieldIndex(field);
    return -1;
}

QStringList TReportDataSet::Aliases() const
{
    QStringList result;
    QString field, name;
    for (const QString &line : FieldAliases)
        if (splitAliasLine(line, &field, &name))
            result << name;
    return result;
}
