#pragma once

// What the keyed join's sources share: the statement's shape, and the keyed table held by its key.

#include "platform/data/localsql/LocalPlan.h"
#include "platform/data/localsql/RowGroups.h"
#include "platform/data/localsql/RowsAhead.h"
#include "platform/data/localsql/ServerRows.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace data::localsql::keyedjoin {

// Where an output column's value comes from.
struct OutputSource {
    enum Kind { Fact, Keyed, Aggregate } kind;
    int index;  // fact: position in the grouped columns; keyed: column; aggregate: position
};

struct Shape {
    int facts = -1, keyed = -1;       // table instances
    int factKey = -1, keyedKey = -1;  // the joined columns
    QList<int> grouped;               // the fact columns grouped on, in the server's select order
    QList<const Expr *> aggregates;
    QList<OutputSource> outputs;
    QList<QPair<int, bool>> order;  // a position in `grouped`, descending
    // Leading ORDER BY items on grouped columns of the keyed table (column,
    // descending): the groups follow their keyed row's place in that order.
    QList<QPair<int, bool>> keyedOrder;
};

// The statement's shape when it is a grouped inner join of facts to a keyed
// table whose aggregates read the facts alone; nullopt for any other.
std::optional<Shape> shapeOf(const LocalPlan &plan);

// The decimals of each sum for grouping in memory (-1 for an integer), or
// nullopt when the server must group: an aggregate other than an exact SUM,
// or a grouped text the server orders by another collation.
std::optional<QList<int>> sumsInMemory(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params);

// The keyed rows by their key, each row's values at its offset in one list.
struct KeyedRows {
    QList<QVariant> values;
    QHash<QString, qsizetype> rows;
    QList<int> ranks;  // per row, its place in the keyed order (equal rows alike)
    qsizetype width = 0;
    int rankAt(qsizetype offset) const { return ranks.isEmpty() ? 0 : ranks[offset / width]; }
};

// Where the keyed row a fact's key joins starts, -1 when it joins none (a
// NULL key joins none).
inline qsizetype keyedRowOf(const KeyedRows &keyed, const QVariant &key, bool factChar)
{
    if (key.isNull())
        return -1;
    const auto match = keyed.rows.constFind(keyOf(key, factChar));
    return match == keyed.rows.constEnd() ? -1 : *match;
}

// Whether the keyed table may be read by the groups' keys: its key leads an
// index, and its rows can be ordered here as its server orders them.
bool readableByKeys(const LocalPlan &plan, const Shape &shape);

// The groups' distinct join keys when the keyed table is better read for
// them than whole: it may be read by keys, and they are few.
std::optional<DriverKeys> keysOfGroups(const LocalPlan &plan, const Shape &shape, const RowGroups &groups);

// The keyed table's read of its used rows, its binds in `ctx`; read whole,
// the server orders the keyed rows, in the collation of their columns.
QString keyedRead(const LocalPlan &plan, const Shape &shape, WriteContext &ctx, bool whole);

// The keyed table's whole read, started while the facts are still grouped
// once it is sure to be whole (its rows cannot be read by keys, or the
// groups' keys are too many): its server sorts it and sends its first
// blocks beside the facts' server, instead of after it (holding it whole
// ahead took 48 MiB more for no more gain). Not on the facts' own server,
// whose connection sends the facts meanwhile.
class WholeKeyedAhead {
public:
    WholeKeyedAhead(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params,
                    const QString &sql)
        : m_plan(plan), m_shape(shape), m_params(params), m_sql(sql), m_byKeys(readableByKeys(plan, shape)),
          m_keyAt(int(shape.grouped.indexOf(shape.factKey))),
          m_apart(plan.tables[shape.keyed].resolved.physicalId != plan.tables[shape.facts].resolved.physicalId)
    {
    }
    // Starts the read once the groups so far tell it will be whole.
    void watch(const RowGroups &groups)
    {
        if (!m_apart || m_rows || (m_byKeys && groups.distinctKeys(m_keyAt) <= size_t(DriverKeysAtMost)))
            return;
        WriteContext ctx{&m_plan, &m_params, m_sql, {}};
        m_text = keyedRead(m_plan, m_shape, ctx, true);
        const TableInstance &keyed = m_plan.tables[m_shape.keyed];
        // Its server sorts it on the worker: the facts are grouped here meanwhile.
        m_rows.emplace(serverQuery(keyed, m_sql),
                       [text = m_text, binds = ctx.binds](QSqlQuery &q) { return execOnServer(q, text, binds); },
                       int(keyed.used.size()));
    }
    // The rows, when the read started.
    RowsAhead *rows() { return m_rows ? &*m_rows : nullptr; }
    const QString &text() const { return m_text; }

private:
    const LocalPlan &m_plan;
    const Shape &m_shape;
    const QMap<QString, QVariant> &m_params;
    const QString &m_sql;
    const bool m_byKeys;
    const int m_keyAt;
    const bool m_apart;  // on another server than the facts
    QString m_text;
    std::optional<RowsAhead> m_rows;
};

// Reads the keyed table; nullopt when its key repeats. With `joined`, only
// the rows whose key's hash is among them are held (a shared hash only keeps
// a row more): the rows no group joins would be dropped by the inner join.
// With `keys`, only the rows of those keys are read, and ranked here; with
// `ahead` started, the whole table from it.
std::optional<KeyedRows> readKeyed(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params,
                                   const QString &sql, const QSet<size_t> *joined = nullptr,
                                   const DriverKeys *keys = nullptr, WholeKeyedAhead *ahead = nullptr);

}  // namespace data::localsql::keyedjoin
