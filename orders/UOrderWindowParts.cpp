#include "UOrderWindowParts.h"

#include <QHeaderView>
#include <QTableView>

QTableView *ListGrid(QWidget *parent, const char *name)
{
    auto *g = Named(new QTableView(parent), name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}
