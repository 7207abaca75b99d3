/*
 * Filters catalogue rows by class and typed text, in two forms that have to agree. The constructor
 * turns the text into one LIKE pattern; Expression writes it out with the classes as filter text,
 * while Accepts tests a single row against the case-folded copy. A rule changed in one form must
 * change in the other, or they let different rows through.
 */
#include "U3MLJianSuoFilter.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

namespace {

QString literal(const QString &value)
{
    QString quoted = value;
    // Doubling comes before the outer quotes are added, so only inner quotes are doubled: A'B
    // becomes 'A''B'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QStringList ClassesOf(T3MLClassSet set)
{
    switch (set) {
    case T3MLClassSet::Stock:
        return {_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_CaoYao, _dbFieldValue_3MDLB_ChengYao,
                _dbFieldValue_3MDLB_WeiCai};
    case T3MLClassSet::Drug:
        return {_dbFieldValue_3MDLB_XiYao, _dbFieldValue_3MDLB_CaoYao, _dbFieldValue_3MDLB_ChengYao};
    case T3MLClassSet::Destruction:
        return {_dbFieldValue_3MDLB_ZhenLiao, _dbFieldValue_3MDLB_JianYan, _dbFieldValue_3MDLB_JianCha,
                _dbFieldValue_3MDLB_WeiCai, _dbFieldValue_3MDLB_QiTa};
    case T3MLClassSet::None:
        break;
    }
    return {};
}

T3MLJianSuoFilter::T3MLJianSuoFilter(const QStringList &classes, const QString &text) : m_classes(classes)
{
    const QString typed = TrimBlanks(text);
    if (typed.isEmpty())
        return;
    // Typed wildcards are kept as wildcards: a_b becomes %A_B%, which also matches AXB.
    m_pattern = QLatin1Char('%') + typed.toUpper() + QLatin1Char('%');
    m_folded.reserve(m_pattern.size());
    for (const QChar c : m_pattern)
        m_folded += c.toCaseFolded();
}

QString T3MLJianSuoFilter::Expression() const
{
    QStringList parts;
    if (!m_classes.isEmpty()) {
        QStringList tests;
        for (const QString &c : m_classes)
            tests << QStringLiteral("LB_3MDLB = ") + literal(c);
        // AND binds tighter than OR, so without the parentheses the text test would apply to the
        // last class only.
        parts << QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!m_pattern.isEmpty())
        parts << QStringLiteral("(MC LIKE %1 OR JSM LIKE %1)").arg(literal(m_pattern));
    return parts.join(QStringLiteral(" AND "));
}

bool T3MLJianSuoFilter::Accepts(const QString &lb3mdlb, const QString &mc, const QString &jsm) const
{
    if (!m_classes.isEmpty()) {
        bool inSet = false;
        for (const QString &c : m_classes)
            inSet = inSet || lb3mdlb.compare(c, Qt::CaseInsensitive) == 0;
        if (!inSet)
            return false;
    }
    return m_folded.isEmpty() || LikeMatches(mc, m_folded) || LikeMatches(jsm, m_folded);
}
