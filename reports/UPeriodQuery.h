#pragma once
// The statements of the query windows. Each query keeps its text as it was
// written (the window's m_SQLString): it ends inside its WHERE clause, so
// that a run appends the user's conditions as lines that begin with
// " AND ", and it may hold places (!TIAOJIAN1, !TIAOJIAN2) where conditions
// go that cannot stand at its end (inside a sub-query, before a GROUP BY).
// The period is bound to SQLDt1..SQLDt4.
//
// Only texts written in the program enter a statement: a fixed text is a
// TSqlText, which nothing but a string literal of the source becomes; a
// picked key enters as its digits, and only when one is chosen (above 0); a
// value from a choice list is bound as a parameter. A text typed by the user
// never enters a statement.
//
// A window's query is a class of its folder's data library built on
// TPeriodQuery, which offers the window's conditions as typed arguments, so
// no window writes a statement. No widget here.

#include "UMainDataModule.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstddef>

// The period of a query window: from the first day's 00:00 to the end of the
// last day, both days whole. An end before the begin finds nothing.
struct TQueryPeriod {
    QDate Begin; // DateEdit_Dt1
    QDate End;   // DateEdit_Dt2
};

// A piece of statement text written in the program.
class TSqlText
{
public:
    template <std::size_t N>
    constexpr TSqlText(const char (&text)[N]) : m_text(text), m_size(N - 1)
    {
    }
    TSqlText(const QString &) = delete;
    QString ToString() const { return QString::fromUtf8(m_text, qsizetype(m_size)); }

private:
    const char *m_text;
    std::size_t m_size;
};

// The conditions of one run, at the end of the text or at one of its places,
// in the order they were added.
class TQueryConditions
{
public:
    // The fixed text followed by the key's digits, when a key is chosen
    // (above 0): " AND B.MLSN = " and 1234.
    TQueryConditions &AndKey(TSqlText text, qint64 key);
    // The fixed text followed by a bound parameter that holds the value, when
    // there is a value: " AND E.LB_3MDLB = " and "西药".
    TQueryConditions &AndValue(TSqlText text, const QString &value);
    // A fixed condition (the "是" or "否" of a yes/no choice).
    TQueryConditions &And(TSqlText text);

    bool IsEmpty() const { return m_lines.isEmpty(); }
    void Clear() { m_lines.clear(); }

private:
    friend class TPeriodQuery;
    struct Line {
        QString Text;
        bool Bound = false; // followed by a parameter holding Value
        QString Value;
    };
    QVector<Line> m_lines;
};

class TPeriodQuery
{
public:
    TPeriodQuery(TMyDataModule &dm, TSqlText sqlString);
    virtual ~TPeriodQuery() = default;

    // The text as written, before any run changed anything.
    const QString &SQLString() const { return m_SQLString; }

    // --- one run --------------------------------------------------------------
    // Back to the kept text: no condition, every place empty, nothing bound.
    void Reset();
    // The conditions appended after the kept text, each on a line of its own.
    TQueryConditions &Conditions() { return m_conditions; }
    // The conditions at the place !NAME of the text (an empty place when none).
    TQueryConditions &Place(TSqlText name);
    // Binds the period: SQLDt1 and SQLDt3 to 00:00:00.000 of the first day,
    // SQLDt2 and SQLDt4 to the last day's end (23:59:59.9999, the last moment
    // the database stores), those of the four the text holds.
    void SetPeriod(const TQueryPeriod &period);
    // The same for a query on a column of calendar days: the two days as
    // dates.
    void SetPeriodDates(const TQueryPeriod &period);
    // Binds one further parameter of the text (":SQLDays").
    void Bind(TSqlText name, const QVariant &value);

    // The statement of the run as it goes to the database.
    QString Statement() const;
    // The names of its bound parameters, in the order they are bound.
    QStringList ParameterNames() const;
    // Runs the statement, fetches every row and ends its read, so no read
    // stays open behind the grid that shows them. Database errors raise
    // EPardexaError.
    TQueryRows Open() const;

    // The parameter names the period is bound to.
    static const QStringList &PeriodParameters();

protected:
    TMyDataModule &DataModule() const { return m_dm; }

private:
    struct Bound {
        QString Name;
        QVariant Value;
        bool AsText = false; // a moment the driver could not carry: bound as text, cast back
    };
    struct PlaceConditions {
        QString Name;
        TQueryConditions Conditions;
    };
    // The statement and its binds: the places filled, the conditions
    // appended, the choice values numbered TJ1, TJ2, ...
    QString build(QVector<Bound> *binds) const;
    // The spelling of the parameter in the text (":SQLDt1"), empty when the
    // text has none.
    QString parameterInText(const QString &name) const;

    TMyDataModule &m_dm;
    QString m_SQLString;
    TQueryConditions m_conditions;
    QVector<PlaceConditions> m_places;
    QVector<Bound> m_binds;
};
