/*
 * Puts together and runs the SQL of a period query from a fixed text and the conditions of one
 * run. Conditions are collected as lines, for the end of the text or for a named place, and the
 * period and other parameters as binds; the kept text itself is not altered. build merges them
 * into a statement with its binds, and Statement, ParameterNames and Open all go through it, so
 * they agree with each other. Setters append, so Reset has to come before the setters of a new
 * run.
 */
#include "UPeriodQuery.h"

#include "USqlKit.h"

#include <QRegularExpression>

namespace {

// The moment a period's last day ends, as the database stores moments (to
// 1/10000 s): the driver carries a moment only to the millisecond, so it goes
// as text and the statement turns it back into a moment.
QString endOfDayText(const QDate &day)
{
    // For 5 March 2024 the text is "2024-03-05 23:59:59.9999": 10 characters, a space and 13 more,
    // which just fills the VARCHAR(24) of the cast in build.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.9999");
}

} // namespace

// ---------------------------------------------------------------------------
// TQueryConditions

TQueryConditions &TQueryConditions::AndKey(TSqlText text, qint64 key)
{
    // Zero and negative keys add no line, so the -1 of an edit without a pick means no
    // restriction.
    if (key > 0)
        m_lines.append({text.ToString() + QString::number(key), false, QString()});
    return *this;
}

TQueryConditions &TQueryConditions::AndValue(TSqlText text, const QString &value)
{
    if (!value.isEmpty())
        m_lines.append({text.ToString(), true, value});
    return *this;
}

TQueryConditions &TQueryConditions::And(TSqlText text)
{
    m_lines.append({text.ToString(), false, QString()});
    return *this;
}

// ---------------------------------------------------------------------------
// TPeriodQuery

TPeriodQuery::TPeriodQuery(TMyDataModule &dm, TSqlText sqlString) : m_dm(dm), m_SQLString(sqlString.ToString()) {}

const QStringList &TPeriodQuery::PeriodParameters()
{
    // The order matters: the setters take an odd index as the end of the period and an even one as
    // its begin.
    static const QStringList names = {QStringLiteral("SQLDt1"), QStringLiteral("SQLDt2"), QStringLiteral("SQLDt3"),
                                      QStringLiteral("SQLDt4")};
    return names;
}

void TPeriodQuery::Reset()
{
    m_conditions.Clear();
    m_places.clear();
    m_binds.clear();
}

TQueryConditions &TPeriodQuery::Place(TSqlText name)
{
    const QString n = name.ToString();
    // An existing place is found again whatever its case, so conditions accumulate there. A new
    // name is appended to the vector, which may move its elements: finish with a returned
    // reference before asking for another place.
    for (PlaceConditions &p : m_places)
        if (p.Name.compare(n, Qt::CaseInsensitive) == 0)
            return p.Conditions;
    m_places.append({n, TQueryConditions()});
    return m_places.last().Conditions;
}

QString TPeriodQuery::parameterInText(const QString &name) const
{
    // The lookahead stops SQLDt1 from matching inside :SQLDt10. Case is ignored, but the spelling
    // found in the text is returned, because build later searches for the bound name
    // case-sensitively.
    const QRegularExpression re(QStringLiteral(":(%1)(?![A-Za-z0-9_$])").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(m_SQLString);
    return m.hasMatch() ? m.captured(1) : QString();
}

void TPeriodQuery::SetPeriod(const TQueryPeriod &period)
{
    for (int i = 0; i < PeriodParameters().size(); ++i) {
        const QString name = parameterInText(PeriodParameters()[i]);
        if (name.isEmpty())
            continue;
        const bool end = i % 2 == 1;
        if (end)
            m_binds.append({name, endOfDayText(period.End), true});
        else
            m_binds.append({name, QDateTime(period.Begin, QTime(0, 0)), false});
    }
}

void TPeriodQuery::SetPeriodDates(const TQueryPeriod &period)
{
    // The same odd and even rule, but both ends are bound as plain dates, so no cast is needed.
    for (int i = 0; i < PeriodParameters().size(); ++i) {
        const QString name = parameterInText(PeriodParameters()[i]);
        if (!name.isEmpty())
            m_binds.append({name, i % 2 == 1 ? period.End : period.Begin, false});
    }
}

void TPeriodQuery::Bind(TSqlText name, const QVariant &value)
{
    // A misspelt name fails here, before the statement reaches the database.
    const QString spelled = parameterInText(name.ToString());
    if (spelled.isEmpty())
        throw EPardexaError(QStringLiteral("the statement has no parameter :") + name.ToString());
    m_binds.append({spelled, value, false});
}

QString TPeriodQuery::build(QVector<Bound> *binds) const
{
    // A copy, to which the choice values are added; repeated calls thus start from the same binds
    // and number from TJ1 again.
    QVector<Bound> bound = m_binds;
    int next = 0;
    auto textOf = [&](const TQueryConditions &conditions, const QString &separator) {
        QString text;
        for (const TQueryConditions::Line &line : conditions.m_lines) {
            text += separator + line.Text;
            if (line.Bound) {
                const QString name = QStringLiteral("TJ%1").arg(++next);
                text += QLatin1Char(':') + name;
                bound.append({name, line.Value, false});
            }
        }
        return text;
    };

    // Every place of the text gets its conditions, or nothing.
    QString statement;
    // A letter or underscore must follow the mark, so "!=" is left alone. A place that occurs
    // twice is filled twice, each time with new TJ numbers; one without conditions simply
    // vanishes.
    static const QRegularExpression place(QStringLiteral("!([A-Za-z_][A-Za-z0-9_]*)"));
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = place.globalMatch(m_SQLString); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        statement += m_SQLString.mid(from, m.capturedStart() - from);
        for (const PlaceConditions &p : m_places)
            if (p.Name.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                statement += textOf(p.Conditions, QString());
        from = m.capturedEnd();
    }
    statement += m_SQLString.mid(from);
    // Comes after the places, so its parameters take the numbers that follow theirs: with one
    // value in a place, the first value here is TJ2.
    statement += textOf(m_conditions, QStringLiteral("\n"));

    // A moment bound as text is turned back into one where it stands.
    for (const Bound &b : bound)
        if (b.AsText)
            statement.replace(QRegularExpression(QStringLiteral(":%1(?![A-Za-z0-9_$])").arg(b.Name)),
                              QStringLiteral("CAST(CAST(:%1 AS VARCHAR(24)) AS TIMESTAMP)").arg(b.Name));
    if (binds)
        *binds = bound;
    return statement;
}

QString TPeriodQuery::Statement() const
{
    return build(nullptr);
}

QStringList TPeriodQuery::ParameterNames() const
{
    QVector<Bound> binds;
    build(&binds);
    QStringList names;
    for (const Bound &b : binds)
        names << b.Name;
    return names;
}

TQueryRows TPeriodQuery::Open() const
{
    QVector<Bound> bound;
    const QString statement = build(&bound);
    TBinds binds;
    for (const Bound &b : bound)
        binds.append({b.Name, b.Value});
    QSqlQuery q = SqlKit(m_dm).OpenQuery(statement, binds);
    return ReadQueryRows(q);
}
