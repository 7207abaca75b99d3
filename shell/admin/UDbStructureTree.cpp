/*
 * Turns the rows read from the database's system tables into a tree of display texts with four
 * roots. Small functions translate type and status codes into words, and BuildDbStructureTree puts
 * them together. It first groups indexes and triggers by table, then walks the columns once and
 * opens a new table node whenever the table name changes. It sorts nothing, so the rows of one
 * table, and those of one procedure, must stand next to each other. No state is kept between
 * calls.
 */
#include "UDbStructureTree.h"

#include <QMap>

namespace {

// Keeps NULL apart from zero: NULL gives an empty text, 0 gives "0".
QString number(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The engine leaves the inactive flag of a new index or trigger NULL: that
// is an active one.
int flag(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

} // namespace

// ColumnNodeText compares the words returned here to choose its layout, so changing a word such as
// "VARCHAR" also changes how those columns are shown.
QString FieldTypeText(int fieldType)
{
    switch (fieldType) {
    case 7: return QStringLiteral("SMALLINT");
    case 8: return QStringLiteral("INTEGER");
    case 10: return QStringLiteral("FLOAT");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 14: return QStringLiteral("CHAR");
    case 16: return QStringLiteral("BIGINT");
    case 23: return QStringLiteral("BOOLEAN");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 35: return QStringLiteral("TIMESTAMP");
    case 37: return QStringLiteral("VARCHAR");
    case 261: return QStringLiteral("BLOB");
    default: return QStringLiteral("UnknownFieldType");
    }
}

QString SubTypeText(const QVariant &subType)
{
    // NULL counts as 0 and is shown as "0"; a code without a word, such as 5, is shown as its
    // number.
    const int value = flag(subType);
    if (value == 1)
        return QStringLiteral("NUMERIC");
    if (value == 2)
        return QStringLiteral("DECIMAL");
    return QString::number(value);
}

QString IndexStatusText(const QVariant &inactive)
{
    switch (flag(inactive)) {
    case 1: return QStringLiteral("INACTIVE");
    case 0: return QStringLiteral("ACTIVE");
    default: return QStringLiteral("Unknow");
    }
}

// Only the six single-event codes have words; any other code, such as 17, gives "Other Type".
QString TriggerTypeText(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("before insert");
    case 2: return QStringLiteral("after insert");
    case 3: return QStringLiteral("before update");
    case 4: return QStringLiteral("after update");
    case 5: return QStringLiteral("before delete");
    case 6: return QStringLiteral("after delete");
    default: return QStringLiteral("Other Type");
    }
}

QString TriggerStatusText(const QVariant &inactive)
{
    switch (flag(inactive)) {
    case 1: return QStringLiteral("Inactive");
    case 0: return QStringLiteral("Active");
    default: return QStringLiteral("Unknown");
    }
}

QString ParameterTypeText(const QVariant &type)
{
    // NULL has to be tested first, because toInt() turns it into 0 and the parameter would be
    // shown as INPUT.
    if (type.isNull())
        return QStringLiteral("Unknown");
    switch (type.toInt()) {
    case 0: return QStringLiteral("INPUT");
    case 1: return QStringLiteral("OUTPUT");
    default: return QStringLiteral("Unknown");
    }
}

QString FunctionStyleText(const QVariant &legacyFlag)
{
    // A NULL flag counts as 0, so such a function is shown as "Create Function".
    return flag(legacyFlag) == 1 ? QStringLiteral("Declare External") : QStringLiteral("Create Function");
}

QString ColumnNodeText(const TStructColumnRow &c)
{
    const QString type = FieldTypeText(c.FieldType);
    const QString head = c.Column + QStringLiteral(" ( ") + type + QStringLiteral(" - ")
        + (c.NotNull ? QStringLiteral("NotNULL") : QStringLiteral("Null")) + QStringLiteral(" )");
    // Characters and bytes differ with multi-byte character sets, so both are shown: 20 characters
    // in 80 bytes give "20 char(s) occupy 80 bytes". A NULL character length leaves its place
    // empty.
    if (type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR"))
        return head + QStringLiteral("  ") + number(c.CharLength) + QStringLiteral(" char(s) occupy ")
            + QString::number(c.ByteLength) + QStringLiteral(" bytes");
    // Exact decimals are stored as integers with a sub-type and a negative scale, hence the minus
    // sign: sub-type 1, precision 15 and scale -2 give "NUMERIC ( 15.2 )". With sub-type 0 or NULL
    // the column is a plain integer and falls through to the byte count.
    if ((type == QLatin1String("INTEGER") || type == QLatin1String("BIGINT") || type == QLatin1String("SMALLINT"))
        && flag(c.SubType) > 0)
        return head + QStringLiteral("  ") + SubTypeText(c.SubType) + QStringLiteral(" ( ") + number(c.Precision)
            + QLatin1Char('.') + QString::number(-c.Scale) + QStringLiteral(" )");
    return head + QStringLiteral("  ") + QString::number(c.ByteLength) + QStringLiteral(" byte(s)");
}

QVector<TStructTreeNode> BuildDbStructureTree(const TDbStructure &s)
{
    // The maps hold pointers into the caller's rows, which stay valid because s is const and
    // outlives the function. Within a table the rows keep their order.
    QMap<QString, QVector<const TStructIndexRow *>> indices;
    for (const TStructIndexRow &r : s.Indices)
        indices[r.Table].append(&r);
    QMap<QString, QVector<const TStructTriggerRow *>> triggers;
    for (const TStructTriggerRow &r : s.Triggers)
        triggers[r.Table].append(&r);

    QVector<TStructTreeNode> roots;
    TStructTreeNode tables;
    QString previous;
    bool first = true;
    for (const TStructColumnRow &c : s.Columns) {
        // The flag is needed because previous starts empty: a first table with an empty name would
        // otherwise open no node, and last() below would run on an empty list.
        if (first || c.Table != previous) {
            first = false;
            previous = c.Table;
            TStructTreeNode table{c.Table, c.Table, {}};
            // value() returns an empty list for a table without indexes, so the group still
            // appears with the count 0.
            const auto &tableIndices = indices.value(c.Table);
            TStructTreeNode indexGroup{QStringLiteral("Index(s)-UserDefine ( %1 )").arg(tableIndices.size()), {}, {}};
            for (const TStructIndexRow *i : tableIndices)
                indexGroup.Children.append({i->Name + QStringLiteral("  (") + IndexStatusText(i->Inactive)
                                                 + QStringLiteral(" )"),
                                             {},
                                             {}});
            const auto &tableTriggers = triggers.value(c.Table);
            TStructTreeNode triggerGroup{
                QStringLiteral("Trigger(s)-UserDefine ( %1 )").arg(tableTriggers.size()), {}, {}};
            // A trigger T1 of type 1 at position 0 with a NULL flag reads "T1  (before insert 0
            // Active )".
            for (const TStructTriggerRow *t : tableTriggers)
                triggerGroup.Children.append({t->Name + QStringLiteral("  (") + TriggerTypeText(t->Type)
                                                   + QLatin1Char(' ') + QString::number(t->Position)
                                                   + QStringLiteral("  ") + TriggerStatusText(t->Inactive)
                                                   + QStringLiteral(" )"),
                                               {},
                                               {}});
            // Both groups must be filled before this point, since append copies the table node.
            // The groups thus come first and the columns follow from child 2 on.
            table.Children << indexGroup << triggerGroup;
            tables.Children.append(table);
        }
        tables.Children.last().Children.append({ColumnNodeText(c), c.Column, {}});
    }
    // The count is known only after the loop. Tables are found through their columns, so indexes
    // or triggers of a table without a column row do not appear.
    tables.Text = QStringLiteral("Table/View-UserDefine ( %1 )").arg(tables.Children.size());
    roots.append(tables);

    TStructTreeNode sequences{QStringLiteral("Sequence(s) ( %1 )").arg(s.Sequences.size()), {}, {}};
    for (const TStructSequenceRow &q : s.Sequences)
        sequences.Children.append({q.Name + QStringLiteral("  ( Start With ") + QString::number(q.InitialValue)
                                       + QStringLiteral(" Step ") + QString::number(q.Increment) + QStringLiteral(" )"),
                                   q.Name,
                                   {}});
    roots.append(sequences);

    TStructTreeNode procedures;
    for (const TStructProcedureRow &p : s.Procedures) {
        // Consecutive rows with the same procedure name share one node. The isEmpty() test must
        // come first, as last() needs an element.
        if (procedures.Children.isEmpty() || procedures.Children.last().Name != p.Procedure)
            procedures.Children.append({p.Procedure, p.Procedure, {}});
        // A row with an empty parameter name stands for a procedure without parameters: it gets a
        // node but no child.
        if (!p.Parameter.isEmpty())
            procedures.Children.last().Children.append(
                {p.Parameter + QStringLiteral(" ( ") + ParameterTypeText(p.ParameterType) + QStringLiteral(" )"), {}, {}});
    }
    procedures.Text = QStringLiteral("Procedure(s)-UserDefine ( %1 )").arg(procedures.Children.size());
    roots.append(procedures);

    TStructTreeNode functions{QStringLiteral("Stored Function(s) ( %1 )").arg(s.Functions.size()), {}, {}};
    for (const TStructFunctionRow &f : s.Functions)
        functions.Children.append(
            {f.Name + QStringLiteral("  ( ") + FunctionStyleText(f.LegacyFlag) + QStringLiteral(" )"), f.Name, {}});
    roots.append(functions);
    return roots;
}
