#pragma once
// What the catalogue picker panel loads into its copy: the copy's fields,
// its order, the columns its popup grid shows by default, and the read that
// fills it. The standard loader lists the catalogue's items; a host that
// picks something else (the stock-out window picks stock batches) gives a
// loader of its own. No widget here.

#include "UGridLink.h"

#include <QString>
#include <QVector>
#include <functional>

class TMyDataModule;
struct TQueryRows;

struct T3MLLoader {
    // The copy's fields; a read column fills the field of its name.
    QVector<TMemField> Fields;
    // The copy's order ("LB_3MDLB:A;MC:A;GG:A").
    QString IndexFieldNames;
    // The popup grid's columns unless the host sets its own.
    QVector<TLinkGridColumn> Columns;
    // Reads every row of the copy at once (database errors raise).
    std::function<TQueryRows()> Read;
};

// Every catalogue item that is not delisted, with its sub-category's name.
T3MLLoader Standard3MLLoader(TMyDataModule &dm);
