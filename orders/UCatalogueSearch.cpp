/*
 * Turns a kind button into the catalogue classes it lists, and decides for a single catalogue
 * entry whether it passes the class, sub-category and text tests, all of which must hold.
 */
#include "UCatalogueSearch.h"

#include "UGloResourceString.h"

QStringList CatalogueClassesFor(TOrderKind button)
{
    switch (button) {
    case TOrderKind::CaoYao:
        return {_dbFieldValue_3MDLB_CaoYao};
    case TOrderKind::ZhenLiao:
        return {_dbFieldValue_3MDLB_ZhenLiao, _dbFieldValue_3MDLB_WeiCai,  _dbFieldValue_3MDLB_GuaHao,
                _dbFieldValue_3MDLB_FuWu,     _dbFieldValue_3MDLB_QiTa,    _dbFieldValue_3MDLB_XiYao,
                _dbFieldValue_3MDLB_CaoYao,   _dbFieldValue_3MDLB_ChengYao};
    case TOrderKind::JianCha:
        return {_dbFieldValue_3MDLB_JianCha};
    case TOrderKind::JianYan:
        return {_dbFieldValue_3MDLB_JianYan};
    default:
        return {_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_ChengYao};
    }
}

bool TCatalogueFilter::Matches(const QString &lb3mdlb, qint64 lbsn, const QString &mc, const QString &jsm) const
{
    // An empty class list lets nothing through, whereas empty subCategories or an empty text
    // switch their own test off.
    if (!classes.contains(lb3mdlb.trimmed()))
        return false;
    // Sub-categories are compared by number, so lbsn needs no trimming.
    if (!subCategories.isEmpty() && !subCategories.contains(lbsn))
        return false;
    return text.isEmpty() || mc.contains(text, Qt::CaseInsensitive) || jsm.contains(text, Qt::CaseInsensitive);
}
