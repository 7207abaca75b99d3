#pragma once
// The catalogue as the stock keeper's windows read and write it: the
// catalogue list with its search, the sub-categories and manufacturers the
// item editors offer, the item save, and the copy of the catalogue the
// picker panel filters in memory. No widget here.

#include "UMainDataModule.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Which items the catalogue list shows ("显示范围").
enum class TCatalogueRange { All, Listed, Delisted };

// A kept list query: its text without any condition, order or limit (the
// list's m_SQLString, taken when the query is made), the conditions of the
// last run, and the run again with those conditions. A typed search text
// goes to the database as a bound parameter only: upper-cased between two
// "%", where a typed "%" or "_" keeps its LIKE meaning and a quote is only a
// quote.
class TKeptListQuery
{
public:
    virtual ~TKeptListQuery() = default;
    const QString &SQLString() const { return m_SQLString; }
    // The last run again, with its conditions.
    TQueryRows Rerun();

    // The longest search text the lists take; what is typed beyond it is
    // left out.
    static constexpr int kSearchTextMax = 100;

protected:
    TKeptListQuery(TMyDataModule &dm, QString sqlString);
    // "(c1 LIKE :P1 OR c2 LIKE :P2 ...)" over the columns, each compared with
    // the search pattern.
    static QString likeAny(const QStringList &columns);
    // Runs the statement (the kept text with its conditions), binding the
    // pattern of the text to its patternCount parameters P1, P2, ...
    TQueryRows run(const QString &statement, int patternCount = 0, const QString &text = QString());

private:
    TMyDataModule &m_dm;
    QString m_SQLString;
    QString m_statement;
    int m_patternCount = 0;
    QString m_text;
};

// The catalogue list of the catalogue window (FDQuery_Dict): every column
// the editors load, with the sub-category's name.
class TCatalogueListQuery : public TKeptListQuery
{
public:
    explicit TCatalogueListQuery(TMyDataModule &dm);
    // The first 200 items in the database's order.
    TQueryRows OpenFirst();
    // Up to 300 items of the range by name whose upper-cased name or search
    // code holds the text (every item of the range for an empty text).
    TQueryRows Search(TCatalogueRange range, const QString &text);
    // Texts up to this long find many items: the list walks the name index
    // and stops at the 300th; a longer text finds few, which are found by
    // reading the catalogue and sorting what matches.
    static constexpr int kWalkTheIndexUpTo = 2;
    // The whole catalogue, without order or limit (the export).
    TQueryRows OpenWhole();
};

struct TSubCategoryRow {
    qint64 LBSN = -1;
    QString LBMC;
    bool SHIFOUXITONGGUANLI = false;
};

// How a save of the item editors ended.
enum class TItemSaveResult {
    Saved,
    Gone,    // the item to modify is no longer in the catalogue
    BuiltIn, // the item to modify is a built-in item
    Failed,  // the database refused the write
};

class TCatalogueData
{
public:
    explicit TCatalogueData(TMyDataModule &dm) : m_dm(dm) {}

    // Every sub-category in the database's order.
    QVector<TSubCategoryRow> ReadSubCategories();
    // Sub-categories named exactly so (letter case counts) other than the
    // one given.
    int CountSubCategoriesNamed(const QString &name, qint64 exceptLbsn = -1);
    // Each manufacturer the catalogue names, once, in ascending order.
    QStringList ReadManufacturers();

    // The key of a new item (database errors raise EPardexaError).
    qint64 NewItemKey();
    // Writes the whole item through the catalogue's write operation. A
    // modification needs the item still in the catalogue and not built in,
    // checked in the same transaction as the write, so an item another
    // workstation deleted meanwhile is never written back in. The item's
    // insurance code and stock are never changed here.
    TItemSaveResult SaveItem(TmyUserSecurityData *usd, const _T3MLRec &rec, bool modifying);

    // The picker panel's standard copy: every item not delisted, with its
    // sub-category's name.
    TQueryRows ReadPickerItems();

private:
    TMyDataModule &m_dm;
};
