#pragma once
// The search of the picker lists, shared by every subject that offers one:
// the "contains" search of UTextSearch.h (trimmed, wildcards escaped, always
// bound) with the length the picker's search box takes (kPickerSearchTextMax).

#include "UKitSeal.h"
#include "UMainDataModule_Pickers.h"
#include "UTextSearch.h"

// The search text as the pickers use it: trimmed and cut to the box's length.
inline QString PickerSearchText(const QString &typed)
{
    return SearchText(typed, kPickerSearchTextMax);
}

inline QString PickerSearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns,
                                     const QString &typed, TBinds &binds)
{
    return SearchCondition(keyword, columns, typed, kPickerSearchTextMax, binds);
}

inline QString PickerSearchOrder(const QString &column, const QString &typed)
{
    return SearchOrder(column, typed, kPickerSearchTextMax);
}
