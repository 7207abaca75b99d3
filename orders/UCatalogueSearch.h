#pragma once
// What the order sheet's catalogue search lists: the classes each kind of
// row takes, the checked sub-categories, and the typed name or pinyin
// initials. The typed text is matched as text: a quote, "%" or "_" is
// nothing but itself.

#include "UOrderSheetModel.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The catalogue classes listed for a kind button (group drugs and anything
// else: Western and patent drugs).
QStringList CatalogueClassesFor(TOrderKind button);

struct TCatalogueFilter {
    QStringList classes;
    QSet<qint64> subCategories; // empty: every sub-category
    QString text;               // trimmed; empty: every name

    // Class and text compared with blanks around the stored class removed;
    // the text found anywhere in the name or the pinyin initials, in any
    // letter case.
    bool Matches(const QString &lb3mdlb, qint64 lbsn, const QString &mc, const QString &jsm) const;
};
