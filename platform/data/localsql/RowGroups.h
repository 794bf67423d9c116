#pragma once

// Rows grouped, summed (or averaged, or their extremes kept) and ordered in
// memory as the server would group them: texts equal whatever their trailing
// blanks, NULLs in one group and first when ascending, texts ordered by code
// point, sums exact.

#include "platform/core/StableVector.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <vector>

namespace data::localsql {

// What a group gathers of one value after the keys.
struct Gathered {
    enum Kind { Sum, Average, Smallest, Largest };
    constexpr Gathered(Kind k, int d) : kind(k), decimals(d) {}
    Kind kind;
    // A sum's or an average's values: integers (-1) or decimals with that
    // many places, which the driver gives as the nearest double.
    int decimals;
};

class RowGroups {
public:
    // Each row starts with `keyWidth` key values, then one value to sum per
    // decimals given.
    RowGroups(int keyWidth, const QList<int> &sumDecimals);
    // The same with one value per gathered one.
    static RowGroups gathering(int keyWidth, QList<Gathered> gathered) { return RowGroups(keyWidth, std::move(gathered), 0); }

    // Adds a row (key values, then the gathered values). False when a value
    // cannot be summed exactly (too large for a double to hold its digits,
    // or the sum overflows); the caller then lets the server group.
    bool add(const QVariant *row);
    bool add(const std::vector<QVariant> &row) { return add(row.data()); }
    // The group of these key values, added (gathering nothing yet) when new:
    // groups are numbered as first seen.
    int groupOf(const QVariant *keys);
    int groupOf(const std::vector<QVariant> &keys) { return groupOf(keys.data()); }
    // Replaces each number a key column holds (0 to to.size() - 1) by
    // to[number], once every row is added: a group is found by its keys
    // as they were added.
    void renumber(int column, const std::vector<int> &to);

    // The texts of this key column come shared already (a held table's
    // rows): the groups take them as they are instead of looking them up.
    void takeTextsAsShared(int column) { m_columns[size_t(column)].stop(); }

    int count() const { return int(m_hashes.size()); }
    const QVariant &key(int group, int column) const
    {
        return m_columns[size_t(column)].values[m_keyIds[size_t(group) * m_keyWidth + size_t(column)]];
    }
    // Asks the memory, while the `j`-th of `count` groups read in an order
    // other than theirs is read (groupAt(k) is the k-th), for what the ones
    // after it will read: of a key column in three steps (the key's number,
    // the value it numbers once the number has come, then a text's
    // characters), of a gathered value in one.
    template <typename GroupAt>
    void prefetchKeyAhead(const GroupAt &groupAt, size_t count, size_t j, int column) const
    {
        if (j + 2 * kPrefetchAhead < count)
            __builtin_prefetch(&m_keyIds[size_t(groupAt(j + 2 * kPrefetchAhead)) * m_keyWidth + size_t(column)]);
        if (j + kPrefetchAhead < count)
            __builtin_prefetch(&key(groupAt(j + kPrefetchAhead), column));
        if (j + kPrefetchAhead / 2 < count) {
            const QVariant &v = key(groupAt(j + kPrefetchAhead / 2), column);
            if (v.typeId() == QMetaType::QString) {
                const QString &text = *static_cast<const QString *>(v.constData());
                __builtin_prefetch(text.constData());
                __builtin_prefetch(const_cast<QString &>(text).data_ptr().d_ptr());
            }
        }
    }
    template <typename GroupAt>
    void prefetchValueAhead(const GroupAt &groupAt, size_t count, size_t j, int index) const
    {
        if (j + 2 * kPrefetchAhead < count)
            prefetchValue(groupAt(j + 2 * kPrefetchAhead), index);
    }
    // The gathered value as the server gives it: NULL when the group had
    // none; an average truncated to its values' places, as the server
    // divides them.
    QVariant value(int group, int index) const;
    // NULL when the group had no value to sum, as SUM gives it.
    QVariant sum(int group, int index) const { return value(group, index); }
    // The distinct values of a key column so far: at least as many once its
    // values stopped being looked up.
    size_t distinctKeys(int column) const
    {
        const KeyColumn &c = m_columns[size_t(column)];
        return c.sharing ? c.values.size() : c.distinctWhenStopped;
    }

    // The groups by the key columns given (position, descending), then by
    // every key column ascending. With `rank` (one per group), by it first;
    // a group of negative rank is left out.
    std::vector<int> ordered(const QList<QPair<int, bool>> &order, const std::vector<int> *rank = nullptr) const;

    // The server's comparison of two values of one column.
    static int compare(const QVariant &a, const QVariant &b);

private:
    // Groups between a step of the prefetch and the next.
    static constexpr size_t kPrefetchAhead = 8;
    void prefetchValue(int group, int index) const;

    // One key column's values, each held once while they repeat (a store on
    // each of its items' groups, an item on each of its stores'): a group
    // keeps its value's number, not a QVariant of its own. A column whose
    // values hardly repeat stops looking them up and keeps each new one.
    struct KeyColumn {
        platform::StableVector<QVariant> values;  // never move: keys are read by reference
        std::vector<quint32> table;   // open addressing: value number + 1, 0 empty
        size_t seen = 0;
        bool sharing = true;
        size_t distinctWhenStopped = 0;

        // The number of `value` (whose hashValue is `hash`), added when new.
        quint32 numberOf(const QVariant &value, size_t hash);
        void stop()
        {
            sharing = false;
            distinctWhenStopped = values.size();
            std::vector<quint32>().swap(table);
        }
    };

    RowGroups(int keyWidth, QList<Gathered> gathered, int);  // the int tells it from the sums' constructor
    int find(const QVariant *row, size_t hash) const;
    void grow();

    size_t m_keyWidth;
    QList<Gathered> m_gathered;
    // Per gathered value, its place among the group's sums (sums and
    // averages) or extremes (smallest and largest).
    std::vector<int> m_at;
    std::vector<int> m_countAt;  // an average's place among the counts
    size_t m_sumWidth = 0, m_countWidth = 0, m_extremeWidth = 0;
    std::vector<KeyColumn> m_columns;  // per key column
    // Per group, in blocks that never move: a vector grown by copying moved
    // every value held at each growth and paged in each new copy.
    platform::StableVector<quint32, 1024> m_keyIds;     // m_keyWidth value numbers per group
    platform::StableVector<qint64, 1024> m_sums;        // m_sumWidth per group, scaled to their decimals
    platform::StableVector<char, 1024> m_seen;          // whether a sum saw a value
    platform::StableVector<qint64, 1024> m_counts;      // m_countWidth per group: the values an average saw
    platform::StableVector<QVariant, 1024> m_extremes;  // m_extremeWidth per group
    std::vector<size_t> m_hashes;   // per group
    std::vector<int> m_slots;       // open addressing: group + 1, 0 empty
    std::vector<size_t> m_rowHashes;  // per key column of the row being added
};

}  // namespace data::localsql
