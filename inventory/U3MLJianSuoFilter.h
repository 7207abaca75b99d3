#pragma once
// What the catalogue picker panel lets through of its in-memory copy: the
// host's class set, and the typed text found in the item name or its search
// code. The text is compared as LIKE compares it: "%" stands for any run of
// characters and "_" for any one character, letter case does not count, and
// a quote is nothing but a quote. No widget here.

#include "UTextFormat.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The class sets a host chooses from.
enum class T3MLClassSet {
    None,        // every class (price adjustment, item insurance codes)
    Stock,       // "西药", "草药", "成药", "卫材"
    Drug,        // "西药", "草药", "成药"
    Destruction, // "诊疗", "检验", "检查", "卫材", "其他"
};

// The stored class values of a set, in the set's order.
QStringList ClassesOf(T3MLClassSet set);

class T3MLJianSuoFilter
{
public:
    // Lets everything through.
    T3MLJianSuoFilter() = default;
    // The classes (none: every class) and the search text; blanks around the
    // text do not count.
    T3MLJianSuoFilter(const QStringList &classes, const QString &text);

    // The filter written out as the copy's filter expression:
    // (LB_3MDLB = '西药' OR ...) AND (MC LIKE '%TEXT%' OR JSM LIKE '%TEXT%'),
    // each value a literal with its quotes doubled; empty when it lets
    // everything through.
    QString Expression() const;
    bool LetsAllThrough() const { return m_classes.isEmpty() && m_pattern.isEmpty(); }

    bool Accepts(const QString &lb3mdlb, const QString &mc, const QString &jsm) const;

private:
    QStringList m_classes;
    QString m_pattern; // "%TEXT%", upper-cased; empty without a text
    QString m_folded;  // the pattern case-folded, as it is compared
};
