#pragma once

// Rows grouped, summed and ordered in memory as the server would group them:
// texts equal whatever their trailing blanks, NULLs in one group and first
// when ascending, texts ordered by code point, sums exact.

#include "platform/data/TextPool.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <vector>

namespace data::localsql {

class RowGroups {
public:
    // Each row starts with `keyWidth` key values, then one value per sum:
    // an integer (decimals -1) or a decimal with that many places, which the
    // driver gives as the nearest double.
    RowGroups(int keyWidth, QList<int> sumDecimals);

    // Adds a row (key values, then the summed values). False when a value
    // cannot be summed exactly (too large for a double to hold its digits,
    // or the sum overflows); the caller then lets the server group.
    bool add(const std::vector<QVariant> &row);

    int count() const { return int(m_hashes.size()); }
    const QVariant &key(int group, int column) const { return m_keys[size_t(group) * m_keyWidth + column]; }
    // NULL when the group had no value to sum, as SUM gives it.
    QVariant sum(int group, int index) const;

    // The groups by the key columns given (position, descending), then by
    // every key column ascending. With `rank` (one per group), by it first;
    // a group of negative rank is left out.
    std::vector<int> ordered(const QList<QPair<int, bool>> &order, const std::vector<int> *rank = nullptr) const;

    // The server's comparison of two values of one column.
    static int compare(const QVariant &a, const QVariant &b);

private:
    int find(const std::vector<QVariant> &row, size_t hash) const;
    void grow();

    size_t m_keyWidth;
    QList<int> m_decimals;
    std::vector<QVariant> m_keys;   // m_keyWidth values per group
    std::vector<qint64> m_sums;     // one per sum per group, scaled to its decimals
    std::vector<char> m_seen;       // whether the sum saw a value
    std::vector<size_t> m_hashes;   // per group
    std::vector<int> m_slots;       // open addressing: group + 1, 0 empty
    // Per key column: a text many groups hold (an item's stores, a store's
    // items) is held once. A column of nearly distinct texts stops sharing.
    std::vector<TextPool> m_texts;
};

}  // namespace data::localsql
