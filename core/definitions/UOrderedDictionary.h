#pragma once
// A dictionary that enumerates its entries in the order they were first
// inserted. The data operations that take or hand back lines by key (stock
// requests, document lines) use it, so that the same request always gives
// the same line ids, the same documents and the same messages.

#include <QHash>
#include <QVector>
#include <utility>

template <class Key, class Value>
class TOrderedDictionary
{
public:
    using Entry = std::pair<Key, Value>;
    using iterator = typename QVector<Entry>::iterator;
    using const_iterator = typename QVector<Entry>::const_iterator;

    // Adds the entry at the end, or replaces the value of an existing key in
    // its place.
    void insert(const Key &key, const Value &value)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) {
            m_entries[*it].second = value;
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.append({key, value});
    }
    bool contains(const Key &key) const { return m_index.contains(key); }
    // The value of a key, or nullptr when the key is absent.
    Value *find(const Key &key)
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    const Value *find(const Key &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    // The value of a key that must be present.
    const Value &value(const Key &key) const { return m_entries.at(m_index.value(key)).second; }
    QVector<Key> keys() const
    {
        QVector<Key> result;
        result.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            result.append(e.first);
        return result;
    }

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    QVector<Entry> m_entries;
    QHash<Key, int> m_index;
};
