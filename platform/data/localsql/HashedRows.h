#pragma once

// The hash join's held tables: a joined table's rows read from its server
// and found by their join columns.

#include "platform/data/localsql/JoinPlan.h"
#include "platform/data/localsql/ServerRows.h"
#include "platform/data/TextPool.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

namespace data::localsql::hashjoin {

// A joined table's rows, found by their join columns. The values are held in
// blocks of whole rows: a block never moves once filled, so a large table is
// not copied again each time its storage grows.
struct HashedRows {
    static constexpr qsizetype BlockValues = 4096;

    explicit HashedRows(qsizetype w) : width(w), perBlock(std::max<qsizetype>(1, BlockValues / w)) {}

    qsizetype count() const { return m_count; }
    const QVariant *row(qsizetype r) const { return blocks[size_t(r / perBlock)].data() + (r % perBlock) * width; }
    // Adds one value of a new row; a row is whole after `width` of them.
    QVariant &add(QVariant v)
    {
        if (blocks.empty() || qsizetype(blocks.back().size()) == perBlock * width) {
            blocks.emplace_back();
            blocks.back().reserve(size_t(perBlock * width));
        }
        return blocks.back().emplace_back(std::move(v));
    }
    QVariant *last() { return blocks.back().data() + blocks.back().size() - width; }  // the row just added
    void drop() { blocks.back().resize(blocks.back().size() - size_t(width)); }  // the row just appended
    void keep() { ++m_count; }

    qsizetype width;
    qsizetype perBlock;
    std::vector<std::vector<QVariant>> blocks;
    // A key's hash: the first and last row of that hash. Keys that share a
    // hash share a chain; a probe compares each row's key columns.
    QHash<size_t, QPair<qsizetype, qsizetype>> rows;
    std::vector<qsizetype> next;  // per row: the next row of its hash, or -1
    std::vector<int> keyAt;       // the key columns' places among the used columns

private:
    qsizetype m_count = 0;
};

// A text as the server compares it: without its trailing blanks (the server
// pads the shorter side).
inline QStringView unpaddedView(const QVariant &v)
{
    QStringView text = *static_cast<const QString *>(v.constData());
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

inline bool isKeyText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
inline bool isKeyInteger(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short || t == QMetaType::UInt;
}

// Adds a value to a join key's hash: texts without trailing blanks, whole
// numbers by value; false for a NULL, equal to nothing.
inline bool hashKeyPart(size_t &hash, const QVariant &v)
{
    if (v.isNull())
        return false;
    if (isKeyText(v))
        hash = qHashMulti(hash, unpaddedView(v));
    else if (isKeyInteger(v))
        hash = qHashMulti(hash, v.toLongLong());
    else
        hash = qHashMulti(hash, v.toString());
    return true;
}

// Two non-NULL parts of a join key are equal as the server compares them.
inline bool sameKeyPart(const QVariant &a, const QVariant &b)
{
    if (isKeyText(a) && isKeyText(b))
        return unpaddedView(a) == unpaddedView(b);
    if (isKeyInteger(a) && isKeyInteger(b))
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

// The key values a joined table's rows can meet: `column` of an earlier
// inner join's rows, which every joined row matches on the same column.
struct KeyFilter {
    int column = -1;          // the place among the table's used columns; -1: no filter
    QSet<size_t> hashes;      // the earlier table's values, hashed (a shared hash only keeps a row more)
};

// A joined table's rows read into HashedRows: whole, or for some keys of
// one of its columns, given all at once or as they become known.
class HashedReader {
public:
    HashedReader(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params, QString sql,
                 KeyFilter filter);

    HashedRows readWhole();

    // Reads the rows whose `column` is among `keys`; with `complete` false,
    // more keys follow through addKey().
    void startKeyed(int column, QList<QVariant> keys, bool complete);
    // A key given once startKeyed() began: its list is read once whole.
    void addKey(const QVariant &key);
    HashedRows finishKeyed();

private:
    // Reads each list waiting (these few rows are read here, not ahead).
    void readLists();

    // Takes one row's values (moved from).
    void add(QVariant *read);

    const TableInstance &m_t;
    QString m_sql;
    WriteContext m_ctx;
    QString m_text;
    qsizetype m_width;
    KeyFilter m_filter;
    std::vector<bool> m_fixedChar;  // CHAR values are held without their padding
    HashedRows m_out;
    // A text that repeats (a store, a brand, an item's code across its
    // stores) is held once, shared by its rows.
    std::vector<TextPool> m_shared;
    std::optional<QSqlQuery> m_query;
    std::optional<KeyLists> m_lists;
};

// A step's table read whole, or for the driver's keys when `keys` names a column.
HashedRows readHashed(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params,
                      const QString &sql, const KeyFilter &filter, const DriverKeys &keys);

}  // namespace data::localsql::hashjoin
