#pragma once

// The rows a detail dataset read for many master rows at once, found by the
// master row's key. Internal to the dataset: the rows themselves live in the
// detail's own value store; this keeps which of them belong to each key.

#include "platform/data/DetailSql.h"

#include <QHash>
#include <QString>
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
        return it == m_rows.constEnd() ? nullptr : &it.value();
    }
    void markRead(const QString &key)
    {
        if (!m_rows.contains(key))
            m_rows.insert(key, {});
    }
    void addRow(const QString &key, int row) { m_rows[key].push_back(row); }

private:
    QString m_signature;
    const void *m_master;
    quint64 m_masterVersion;
    std::optional<KeyedDetailSql> m_sql;
    QHash<QString, std::vector<int>> m_rows;
};

}  // namespace data
