#pragma once
// What the stock queries share. The item pick: the item picker of the
// query kit (all classes, no delisted items), and then only an item of the
// four stock classes is taken; any other is refused with its message and
// the edit is reset. A taken item sets the window's class list back to "(全部)" without
// running its change handler, so item and class are never both a condition.

#include "UGloDefinition.h"
#include "UGridLink.h"

#include <QStringList>
#include <QVector>

class QComboBox;
class QLayout;
class QPushButton;
class TQueryResult;
class QWidget;
class TPickEdit;

// Whether an item was taken.
bool PickStockItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit, QComboBox *classList = nullptr);

// The four stock classes, in their order: the values of the class lists.
QStringList StockClasses();

// The columns of a stock-in batch with its document, supplier and item, as
// the batch lists read them (the current stock's detail, the expiry
// reminder); each list adds its own after them.
QVector<TMemField> StockBatchFields();

// Lays out a stock view of one result: the title, the row of its
// conditions, the caption over the result, the result, and "退出" at the
// bottom right.
void LayOutStockView(QWidget *window, const QString &title, QLayout *conditions, const QString &caption,
                     TQueryResult *result, QPushButton *exit);
