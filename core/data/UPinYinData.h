#pragma once
// The pinyin dictionary (G_AC04_A4: character -> pinyin initials) as a
// subject of the data layer: loaded once into memory at the first lookup
// and kept until it is cleared (a new connection may see another table).

#include <QHash>
#include <QString>

class TSqlKit;

class PinYinData
{
public:
    // Every character the dictionary knows replaced by its pinyin, the others
    // copied; empty for a text that is empty after trimming (no database
    // read then). The first lookup loads the table; database errors raise.
    QString Lookup(TSqlKit &kit, const QString &hanzi);

    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    void load(TSqlKit &kit);

    QHash<QString, QString> m_entries;
};
