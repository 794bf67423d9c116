#pragma once

// The rows a detail dataset read for many master rows at once, found by the
// master row's key. Internal to the dataset: the rows themselves live in the
// detail's own value store; this keeps which of them belong to each key.

#include "platform/data/DetailSql.h"

#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace data {

class DetailCache {
public:
    // `signature` is the detail's text with its other parameters' values;
    // the cache serves only that text over the same master rows.
    DetailCache(QString signature, const void *master, quint64 masterVersion, std::optional<KeyedDetailSql> sql)
        : m_signature(std::move(signature)), m_master(master), m_masterVersion(masterVersion), m_sql(std::move(sql))
    {
    }

    bool isFor(const QString &signature, const void *master, quint64 masterVersion) const
    {
        return m_master == master && m_masterVersion == masterVersion && m_signature == signature;
    }
    // False when the text cannot be keyed (or its result lacks the key
    // columns): the detail then reads per master row.
    bool usable() const { return m_sql.has_value(); }
    void giveUp() { m_sql.reset(); }
    const KeyedDetailSql &sql() const { return *m_sql; }

    // Set when the master's text could not be joined to this one: the
    // grouped text then reads all keys.
    bool masterJoinFailed = false;

    // Result columns holding the keys; set after the first read.
    std::vector<int> keyColumns;
    bool hasColumns() const { return !keyColumns.empty(); }

    // The storage rows of a key, in the order read; nullptr when the key was
    // never read.
    const std::vector<int> *rowsOf(const QString &key) const
    {
        const auto it = m_rows.constFind(key);
        return it == m_rows.constEnd() ? nullptr : &m_lists[size_t(it.value())];
    }
    void markRead(const QString &key)
    {
        if (!m_rows.contains(key)) {
            m_rows.insert(key, int(m_lists.size()));
            m_lists.emplace_back();
        }
    }
    void addRow(const QString &key, int row)
    {
        auto it = m_rows.constFind(key);
        if (it == m_rows.constEnd()) {
            markRead(key);
            it = m_rows.constFind(key);
        }
        m_lists[size_t(it.value())].push_back(row);
    }

    // What rowsOf() gave for a master row (by its storage row), remembered
    // while the master's values stay unedited: the master moves back and
    // forth over its rows, and each move would build the key again.
    // False when not remembered; `rows` is nullptr for a null key.
    bool remembered(int masterRow, quint64 masterEdits, const std::vector<int> *&rows) const
    {
        if (masterEdits != m_masterEdits || masterRow < 0 || size_t(masterRow) >= m_byMasterRow.size()
            || m_byMasterRow[size_t(masterRow)] == kUnknown)
            return false;
        const int list = m_byMasterRow[size_t(masterRow)];
        rows = list < 0 ? nullptr : &m_lists[size_t(list)];
        return true;
    }
    void remember(int masterRow, quint64 masterEdits, const QString &key)
    {
        if (masterRow < 0)
            return;
        if (masterEdits != m_masterEdits) {
            m_byMasterRow.clear();
            m_masterEdits = masterEdits;
        }
        if (size_t(masterRow) >= m_byMasterRow.size())
            m_byMasterRow.resize(size_t(masterRow) + 1, kUnknown);
        const auto it = m_rows.constFind(key);
        if (key.isEmpty())
            m_byMasterRow[size_t(masterRow)] = kNullKey;
        else if (it != m_rows.constEnd())
            m_byMasterRow[size_t(masterRow)] = it.value();
    }

private:
    QString m_signature;
    const void *m_master;
    quint64 m_masterVersion;
    std::optional<KeyedDetailSql> m_sql;
    static constexpr int kUnknown = -2, kNullKey = -1;
    QHash<QString, int> m_rows;               // key -> its list in m_lists
    std::deque<std::vector<int>> m_lists;     // stays in place as it grows
    std::vector<int> m_byMasterRow;           // list, kNullKey or kUnknown
    quint64 m_masterEdits = 0;
};

}  // namespace data
