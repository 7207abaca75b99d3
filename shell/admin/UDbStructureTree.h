#pragma once
// The texts of the maintenance console's structure tree, built from the rows
// the console reads from the system tables. No widgets: the window turns the
// nodes into tree items.

#include "UMaintenanceConsoleData.h"

#include <QString>
#include <QVector>

struct TStructTreeNode {
    QString Text;
    QString Name; // the bare name a double-click inserts; empty for groups
    QVector<TStructTreeNode> Children;
};

// The roots in order: tables and views, sequences, procedures, functions.
QVector<TStructTreeNode> BuildDbStructureTree(const TDbStructure &structure);

// The derived texts of the system-table codes.
QString FieldTypeText(int fieldType);
QString SubTypeText(const QVariant &subType);
QString IndexStatusText(const QVariant &inactive);
QString TriggerTypeText(qint64 type);
QString TriggerStatusText(const QVariant &inactive);
QString ParameterTypeText(const QVariant &type);
QString FunctionStyleText(const QVariant &legacyFlag);
QString ColumnNodeText(const TStructColumnRow &column);
