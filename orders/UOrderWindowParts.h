#pragma once
// Small builders the order windows share: controls carry their form names as
// objectName, and the read-only lists all select whole rows the same way.

#include <QString>

class QTableView;
class QWidget;

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A read-only list: one whole row selected at a time, alternate row colours,
// no row numbers, rows 22 pixels high.
QTableView *ListGrid(QWidget *parent, const char *name);
