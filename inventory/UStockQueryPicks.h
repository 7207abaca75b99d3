#pragma once
// The item pick of the stock queries: the item picker of the query kit (all
// classes, no delisted items), and then only an item of the four stock
// classes is taken; any other is refused with its message and the edit is
// reset. A taken item sets the window's class list back to "(全部)" without
// running its change handler, so item and class are never both a condition.

#include "UGloDefinition.h"

#include <QStringList>

class QComboBox;
class QWidget;
class TPickEdit;

// Whether an item was taken.
bool PickStockItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit, QComboBox *classList = nullptr);

// The four stock classes, in their order: the values of the class lists.
QStringList StockClasses();
