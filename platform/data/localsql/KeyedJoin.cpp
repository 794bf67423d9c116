// A grouped join to a keyed table: the facts grouped in memory (or by their
// server when that cannot be exact) and joined to a hash of the keyed rows.

#include "platform/data/localsql/KeyedJoin.h"

#include "platform/core/InParts.h"

#include "platform/data/QueryRows.h"

#include "platform/data/localsql/RowGroups.h"
#include "platform/data/localsql/RowsAhead.h"
#include "platform/data/localsql/ServerRows.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QSqlError>
#include <optional>
#include <vector>

namespace data::localsql {

namespace {

// Facts' rows grouped between two looks at how many keys their groups hold.
constexpr size_t KeysWatchedEvery = 1024;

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

// SUM, MIN or MAX of one expression; the server computes them exactly as the
// local database would over the joined rows, since each group joins one row.
bool isPlainAggregate(const Expr &e)
{
    return e.kind == Expr::Kind::Function && !e.distinct && !e.star && e.args.size() == 1 &&
           (e.text == QLatin1String("SUM") || e.text == QLatin1String("MIN") || e.text == QLatin1String("MAX"));
}

// Columns of `table`, numbers, + - * and signs: what both engines compute alike.
bool readsOnly(const Expr &e, int table)
{
    switch (e.kind) {
    case Expr::Kind::Column: return e.table == table;
    case Expr::Kind::Number: return true;
    case Expr::Kind::Unary: return e.text != QLatin1String("NOT") && readsOnly(*e.args[0], table);
    case Expr::Kind::Binary:
        return (e.text == QLatin1String("+") || e.text == QLatin1String("-") || e.text == QLatin1String("*")) &&
               readsOnly(*e.args[0], table) && readsOnly(*e.args[1], table);
    default: return false;
    }
}

std::optional<Shape> shapeOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    if (s.unionNext || s.distinct || s.having || s.where || s.from.size() != 2 || s.groupBy.isEmpty() ||
        s.from[0].on || s.from[1].join != TableRef::Join::Inner)
        return std::nullopt;
    const ExprPtr &on = s.from[1].on;
    if (!on || on->kind != Expr::Kind::Binary || on->text != QLatin1String("=") || !isBoundColumn(on->args[0]) ||
        !isBoundColumn(on->args[1]) || on->args[0]->table == on->args[1]->table)
        return std::nullopt;

    Shape shape;
    QList<const Expr *> aggregates;
    for (const SelectItem &item : s.items) {
        if (item.star || !item.expr)
            return std::nullopt;
        if (item.expr->kind == Expr::Kind::Function)
            aggregates.append(item.expr.get());
    }
    if (aggregates.isEmpty())
        return std::nullopt;
    for (const int candidate : {s.from[0].instance, s.from[1].instance}) {
        bool all = true;
        for (const Expr *a : aggregates)
            all = all && isPlainAggregate(*a) && readsOnly(*a->args[0], candidate);
        if (all) {
            shape.facts = candidate;
            break;
        }
    }
    if (shape.facts < 0)
        return std::nullopt;
    shape.keyed = shape.facts == s.from[0].instance ? s.from[1].instance : s.from[0].instance;
    const TableInstance &facts = plan.tables[shape.facts];
    const TableInstance &keyed = plan.tables[shape.keyed];
    const Expr &factSide = *on->args[on->args[0]->table == shape.facts ? 0 : 1];
    const Expr &keyedSide = *on->args[on->args[0]->table == shape.facts ? 1 : 0];
    shape.factKey = columnIndex(facts, factSide.text);
    shape.keyedKey = columnIndex(keyed, keyedSide.text);
    if (shape.factKey < 0 || shape.keyedKey < 0 ||
        !joinableTypes(facts.columns[shape.factKey], keyed.columns[shape.keyedKey]))
        return std::nullopt;

    QList<int> keyedGrouped;
    for (const ExprPtr &g : s.groupBy) {
        if (!isBoundColumn(g))
            return std::nullopt;
        const int column = columnIndex(plan.tables[g->table], g->text);
        if (column < 0)
            return std::nullopt;
        QList<int> &list = g->table == shape.facts ? shape.grouped : keyedGrouped;
        if (!list.contains(column))
            list.append(column);
    }
    // Grouping by the keyed side of the join groups by the facts' side alike.
    if (keyedGrouped.contains(shape.keyedKey) && !shape.grouped.contains(shape.factKey))
        shape.grouped.append(shape.factKey);
    if (!shape.grouped.contains(shape.factKey))
        return std::nullopt;

    // A plain column of the select list must be grouped, as the server requires.
    auto factPosition = [&](const ExprPtr &e) {
        return isBoundColumn(e) && e->table == shape.facts ? shape.grouped.indexOf(columnIndex(facts, e->text)) : -1;
    };
    for (const SelectItem &item : s.items) {
        if (item.expr->kind == Expr::Kind::Function) {
            shape.outputs.append({OutputSource::Aggregate, int(shape.aggregates.size())});
            shape.aggregates.append(item.expr.get());
        } else if (const int pos = factPosition(item.expr); pos >= 0) {
            shape.outputs.append({OutputSource::Fact, pos});
        } else if (isBoundColumn(item.expr) && item.expr->table == shape.keyed &&
                   keyedGrouped.contains(columnIndex(keyed, item.expr->text))) {
            shape.outputs.append({OutputSource::Keyed, columnIndex(keyed, item.expr->text)});
        } else {
            return std::nullopt;
        }
    }
    // The groups are ordered by grouped columns of the facts, after grouped
    // columns of the keyed table that lead the order.
    for (const OrderItem &o : s.orderBy) {
        const ExprPtr e = orderedExpression(s, o);
        if (const int pos = factPosition(e); pos >= 0) {
            shape.order.append({pos, o.desc});
            continue;
        }
        const int column = isBoundColumn(e) && e->table == shape.keyed ? columnIndex(keyed, e->text) : -1;
        if (column < 0 || !keyedGrouped.contains(column) || !shape.order.isEmpty())
            return std::nullopt;
        shape.keyedOrder.append({column, o.desc});
    }
    return shape;
}

// The keyed rows by their key, each row's values at its offset in one list.
struct KeyedRows {
    QList<QVariant> values;
    QHash<QString, qsizetype> rows;
    QList<int> ranks;  // per row, its place in the keyed order (equal rows alike)
    qsizetype width = 0;
    int rankAt(qsizetype offset) const { return ranks.isEmpty() ? 0 : ranks[offset / width]; }
};

// The held rows' places in the keyed order (`at`: each order column's place
// in a row), as the server orders them; equal rows alike.
QList<int> ranksInMemory(const KeyedRows &keyed, const QList<QPair<int, bool>> &order, const QList<int> &at)
{
    const qsizetype n = keyed.width ? keyed.values.size() / keyed.width : 0;
    const auto compare = [&](qsizetype x, qsizetype y) {
        for (qsizetype i = 0; i < at.size(); ++i)
            if (const int c = RowGroups::compare(keyed.values[x * keyed.width + at[i]], keyed.values[y * keyed.width + at[i]]))
                return order[i].second ? -c : c;
        return 0;
    };
    std::vector<qsizetype> sorted(static_cast<size_t>(n));
    for (qsizetype r = 0; r < n; ++r)
        sorted[size_t(r)] = r;
    std::sort(sorted.begin(), sorted.end(), [&](qsizetype x, qsizetype y) { return compare(x, y) < 0; });
    QList<int> ranks(n, 0);
    int rank = -1;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        ranks[sorted[i]] = rank;
    }
    return ranks;
}

// Whether the keyed table may be read by the groups' keys: its key leads an
// index, and its rows can be ordered here as its server orders them.
bool readableByKeys(const LocalPlan &plan, const Shape &shape)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    if (!keyed.columns[shape.keyedKey].leadsIndex)
        return false;
    for (const auto &[column, desc] : shape.keyedOrder) {
        const SourceColumn &c = keyed.columns[column];
        if (c.blob || (c.type == QMetaType::QString && !c.binaryOrder))
            return false;
    }
    return true;
}

// The groups' distinct join keys when the keyed table is better read for
// them than whole: it may be read by keys, and they are few.
std::optional<DriverKeys> keysOfGroups(const LocalPlan &plan, const Shape &shape, const RowGroups &groups)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    if (!readableByKeys(plan, shape))
        return std::nullopt;
    DriverKeys keys = DriverKeys::of(shape.keyedKey, keyed.columns[shape.keyedKey]);
    const int keyAt = int(shape.grouped.indexOf(shape.factKey));
    for (int g = 0; g < groups.count() && keys.values.size() <= DriverKeysAtMost; ++g)
        keys.add(groups.key(g, keyAt));
    if (keys.values.size() > DriverKeysAtMost)
        return std::nullopt;
    return keys;
}

// The keyed table's read of its used rows, its binds in `ctx`; read whole,
// the server orders the keyed rows, in the collation of their columns.
QString keyedRead(const LocalPlan &plan, const Shape &shape, WriteContext &ctx, bool whole)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    QString text = selectUsedColumns(keyed) + whereOf(keyed, ctx);
    if (whole && !shape.keyedOrder.isEmpty()) {
        QStringList order;
        for (const auto &[column, desc] : shape.keyedOrder)
            order << QStringLiteral("T.") + keyed.columns[column].name + (desc ? QStringLiteral(" DESC") : QString());
        text += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return text;
}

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
                                   const DriverKeys *keys = nullptr, WholeKeyedAhead *ahead = nullptr)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    WriteContext ctx{&plan, &params, sql, {}};
    const QString keyedText = keyedRead(plan, shape, ctx, false);
    QList<int> orderAt;
    for (const auto &[column, desc] : shape.keyedOrder)
        orderAt << int(keyed.used.indexOf(column));
    const int keyAt = int(keyed.used.indexOf(shape.keyedKey));
    const bool keyedChar = keyed.columns[shape.keyedKey].fixedChar;
    const qsizetype width = keyed.used.size();
    std::vector<bool> fixedChar;  // CHAR values are held without their padding
    for (int c : keyed.used)
        fixedChar.push_back(keyed.columns[c].fixedChar);
    KeyedRows out;
    out.width = width;
    // At most one row per joined key is held: reserved, the values are not
    // copied as they grow, beside the groups at their largest.
    if (joined) {
        out.values.reserve(qsizetype(joined->size()) * width);
        out.rows.reserve(joined->size());
    }
    // Holds the row whose values `value` gives: false when its key repeats.
    const auto hold = [&](const auto &value) {
        const QVariant key = value(keyAt);
        if (key.isNull())
            return true;  // equal to nothing
        QString text = keyOf(key, keyedChar);
        if (joined && !joined->contains(qHash(text)))
            return true;
        const qsizetype before = out.rows.size();
        out.rows.emplace(std::move(text), out.values.size());
        if (out.rows.size() == before)
            return false;
        for (int i = 0; i < width; ++i)
            out.values.append(fixedChar[size_t(i)] ? unpadded(value(i)) : value(i));
        return true;
    };
    if (keys) {
        QSqlQuery q = serverQuery(keyed, sql);
        KeyLists lists(keyedText, !keyed.pushed.isEmpty(), keyed.columns[keys->column].name, ctx.binds, keys->values);
        const auto take = [&hold](QVariant *row) { return hold([row](int i) { return row[i]; }); };
        if (!readLists(lists, q, int(width), take, sql))
            return std::nullopt;
        if (!orderAt.isEmpty())
            out.ranks = ranksInMemory(out, shape.keyedOrder, orderAt);
        return out;
    }
    // Read through the client library: the driver made a value list per row.
    std::optional<QSqlQuery> kq;
    std::optional<QueryRows> rows;
    QString keyedSql;
    if (ahead && ahead->rows()) {
        keyedSql = ahead->text();
    } else {
        keyedSql = keyedRead(plan, shape, ctx, true);
        kq.emplace(runOnServer(keyed, keyedSql, ctx.binds, sql));
        rows.emplace(*kq, int(width));
    }
    std::vector<QVariant> values;
    const auto nextRow = [&]() -> const QVariant * {
        if (!rows)
            return ahead->rows()->next();
        values.clear();
        return rows->next(values) ? values.data() : nullptr;
    };
    int rank = -1;
    while (const QVariant *row = nextRow()) {
        const qsizetype at = out.values.size();
        if (!hold([row](int i) -> const QVariant & { return row[i]; }))
            return std::nullopt;
        if (orderAt.isEmpty() || out.values.size() == at)
            continue;
        // Rows equal in the order stay next to each other among those held, so ranks among them keep the order.
        bool same = rank >= 0;
        for (int i = 0; same && i < orderAt.size(); ++i)
            same = RowGroups::compare(out.values[at - width + orderAt[i]], out.values[at + orderAt[i]]) == 0;
        out.ranks << (same ? rank : ++rank);
    }
    if (const QSqlError failed = rows ? rows->error() : ahead->rows()->error(); failed.isValid())
        failOnServer(failed, keyedSql, sql);
    return out;
}

// Where the keyed row a fact's key joins starts, -1 when it joins none (a
// NULL key joins none).
qsizetype keyedRowOf(const KeyedRows &keyed, const QVariant &key, bool factChar)
{
    if (key.isNull())
        return -1;
    const auto match = keyed.rows.constFind(keyOf(key, factChar));
    return match == keyed.rows.constEnd() ? -1 : *match;
}

// Gives the sink the result rows of groups in order: `fact(i)` is the i-th
// grouped column's value, `aggregate(i)` the i-th aggregate's.
class RowBuilder {
public:
    RowBuilder(const LocalPlan &plan, const Shape &shape, const KeyedRows &keyed, RowSink &sink)
        : m_shape(shape), m_keyed(keyed), m_columns(plan.outputs), m_sink(sink),
          m_factChar(plan.tables[shape.facts].columns[shape.factKey].fixedChar),
          m_factKeyAt(int(shape.grouped.indexOf(shape.factKey))), m_row(size_t(shape.outputs.size()))
    {
        const TableInstance &keyedTable = plan.tables[shape.keyed];
        for (const OutputSource &src : shape.outputs)
            m_keyedAt.push_back(src.kind == OutputSource::Keyed ? keyedTable.used.indexOf(src.index) : 0);
        m_sink.begin(m_columns);
    }

    // Where the group's keyed row starts, -1 when it joins none (the inner
    // join drops it).
    template<typename Fact>
    qsizetype keyedRow(const Fact &fact)
    {
        const QVariant key = fact(m_factKeyAt);
        if (key.isNull())
            return -1;
        // Groups often come ordered by the key: the last match is checked first.
        if (m_lastKey.isNull() || key != m_lastKey) {
            m_lastKey = key;
            m_lastRow = keyedRowOf(m_keyed, key, m_factChar);
        }
        return m_lastRow;
    }

    // The i-th output of a group joined to the keyed row at `row`; reads
    // only, so that several columns are made at once.
    template<typename Fact, typename Aggregate>
    QVariant output(size_t i, const Fact &fact, const Aggregate &aggregate, qsizetype row) const
    {
        const OutputSource &src = m_shape.outputs[qsizetype(i)];
        const Column &column = m_columns[qsizetype(i)];
        if (src.kind == OutputSource::Fact)
            return asOutput(fact(src.index), column);
        if (src.kind == OutputSource::Aggregate)
            return asOutput(aggregate(src.index), column);
        return asOutput(m_keyed.values[row + m_keyedAt[i]], column);
    }

    template<typename Fact, typename Aggregate>
    void add(const Fact &fact, const Aggregate &aggregate)
    {
        const qsizetype row = keyedRow(fact);
        if (row < 0)
            return;
        for (size_t i = 0; i < m_row.size(); ++i)
            m_row[i] = output(i, fact, aggregate, row);
        m_sink.row(m_row.data());
    }

private:
    const Shape &m_shape;
    const KeyedRows &m_keyed;
    const QList<Column> &m_columns;
    RowSink &m_sink;
    bool m_factChar;
    int m_factKeyAt;
    std::vector<QVariant> m_row;
    std::vector<qsizetype> m_keyedAt;  // a keyed output's place in its row
    QVariant m_lastKey;
    qsizetype m_lastRow = -1;
};

// The decimals of each sum for grouping in memory (-1 for an integer), or
// nullopt when the server must group: an aggregate other than an exact SUM,
// or a grouped text the server orders by another collation.
std::optional<QList<int>> sumsInMemory(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params)
{
    QList<int> decimals;
    for (const Expr *a : shape.aggregates) {
        if (a->text != QLatin1String("SUM"))
            return std::nullopt;
        const ValueType t = typeOf(*a->args[0], plan, params);
        if (!t.exact || t.isTemporal() || t.precision > 18)
            return std::nullopt;
        decimals << (t.type == QMetaType::Double ? t.precision : -1);
    }
    const TableInstance &facts = plan.tables[shape.facts];
    for (int c : shape.grouped) {
        const SourceColumn &column = facts.columns[c];
        if (column.blob || (column.type == QMetaType::QString && !column.binaryOrder))
            return std::nullopt;
    }
    return decimals;
}

// The facts' rows read plainly and grouped and summed in memory; nullopt
// when a value is beyond exact summing.
std::optional<RowGroups> groupInMemory(const LocalPlan &plan, const Shape &shape, const QList<int> &decimals,
                                       const QMap<QString, QVariant> &params, const QString &sql,
                                       WholeKeyedAhead &keyedAhead)
{
    const TableInstance &facts = plan.tables[shape.facts];
    WriteContext ctx{&plan, &params, sql, {}};
    QStringList select;
    for (int c : shape.grouped)
        select << QStringLiteral("T.") + facts.columns[c].name;
    for (const Expr *a : shape.aggregates)
        select << writeServerCondition(*a->args[0], ctx);
    const QString factSql =
        QStringLiteral("SELECT %1 FROM %2 T").arg(select.join(QStringLiteral(", ")), facts.table) + whereOf(facts, ctx);
    // Fetched and made into values on workers while the rows before are grouped here.
    RowsAhead rows(runOnServer(facts, factSql, ctx.binds, sql), int(select.size()));
    RowGroups groups(int(shape.grouped.size()), decimals);
    for (size_t n = 0; const QVariant *row = rows.next(); ++n) {
        if (!groups.add(row))
            return std::nullopt;
        if (n % KeysWatchedEvery == 0)
            keyedAhead.watch(groups);
    }
    if (const QSqlError &failed = rows.error(); failed.isValid())
        failOnServer(failed, factSql, sql);
    return groups;
}

// The hashes of the groups' join keys, as the keyed rows' keys hash.
QSet<size_t> joinedKeys(const LocalPlan &plan, const Shape &shape, const RowGroups &groups)
{
    const bool factChar = plan.tables[shape.facts].columns[shape.factKey].fixedChar;
    const int keyAt = int(shape.grouped.indexOf(shape.factKey));
    QSet<size_t> keys;
    keys.reserve(groups.count());
    for (int g = 0; g < groups.count(); ++g)
        if (const QVariant &key = groups.key(g, keyAt); !key.isNull())
            keys.insert(qHash(keyOf(key, factChar)));
    return keys;
}

// Gives the groups joined to their keyed rows, ordered by the keyed row's rank first; a group without one is dropped by the join.
void giveGroups(const LocalPlan &plan, const Shape &shape, const RowGroups &groups, const KeyedRows &keyed,
                RowSink &sink)
{
    const TableInstance &facts = plan.tables[shape.facts];
    // Each group's keyed row (-1: none, the inner join drops the group),
    // found on a few threads: the keyed rows are only read.
    const bool factChar = facts.columns[shape.factKey].fixedChar;
    const int keyAt = int(shape.grouped.indexOf(shape.factKey));
    const int n = groups.count();
    std::vector<qsizetype> rowOf(size_t(n), -1);
    const int parts = platform::partsFor(size_t(n), size_t(1) << 16, 8);
    platform::inParts(parts, [&](int part) {
        const int to = int(qint64(n) * (part + 1) / parts);
        for (int g = int(qint64(n) * part / parts); g < to; ++g)
            rowOf[size_t(g)] = keyedRowOf(keyed, groups.key(g, keyAt), factChar);
    });
    std::vector<int> rankOf;
    if (!shape.keyedOrder.isEmpty()) {
        rankOf.assign(size_t(n), -1);
        for (int g = 0; g < n; ++g)
            if (const qsizetype row = rowOf[size_t(g)]; row >= 0)
                rankOf[size_t(g)] = keyed.rankAt(row);
    }
    const std::vector<int> ordered = groups.ordered(shape.order, rankOf.empty() ? nullptr : &rankOf);
    RowBuilder builder(plan, shape, keyed, sink);
    const auto factOf = [&groups](int g) { return [&groups, g](int i) { return groups.key(g, i); }; };
    const auto sumOf = [&groups](int g) { return [&groups, g](int i) { return groups.sum(g, i); }; };
    if (!sink.takesColumns()) {
        for (const int g : ordered)
            builder.add(factOf(g), sumOf(g));
        return;
    }
    // The joined groups first, then their columns made on threads of their own.
    std::vector<std::pair<int, qsizetype>> joined;
    joined.reserve(ordered.size());
    for (const int g : ordered)
        if (const qsizetype row = rowOf[size_t(g)]; row >= 0)
            joined.emplace_back(g, row);
    sink.expectRows(qsizetype(joined.size()));
    fillColumns(size_t(shape.outputs.size()), joined.size(), [&](size_t i) {
        for (const auto &[g, row] : joined)
            sink.value(int(i), builder.output(i, factOf(g), sumOf(g), row));
    });
}

// The facts grouped, summed and ordered by their server.
void groupOnServer(const LocalPlan &plan, const Shape &shape, const KeyedRows &keyed,
                   const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    const TableInstance &facts = plan.tables[shape.facts];
    WriteContext ctx{&plan, &params, sql, {}};
    QStringList select, groups, order;
    for (int c : shape.grouped)
        groups << QStringLiteral("T.") + facts.columns[c].name;
    select = groups;
    for (const Expr *a : shape.aggregates)
        select << a->text + u'(' + writeServerCondition(*a->args[0], ctx) + u')';
    for (const auto &[pos, desc] : shape.order)
        order << groups[pos] + (desc ? QStringLiteral(" DESC") : QString());
    QString factSql = QStringLiteral("SELECT %1 FROM %2 T").arg(select.join(QStringLiteral(", ")), facts.table) +
                      whereOf(facts, ctx) + QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    if (!order.isEmpty())
        factSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    QSqlQuery fq = runOnServer(facts, factSql, ctx.binds, sql);
    const int aggregatesAt = int(shape.grouped.size());
    RowBuilder builder(plan, shape, keyed, sink);
    while (fq.next())
        builder.add([&](int i) { return fq.value(i); }, [&](int i) { return fq.value(aggregatesAt + i); });
    if (fq.lastError().isValid())
        failOnServer(fq.lastError(), factSql, sql);
}

}  // namespace

bool runKeyedJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    const std::optional<Shape> shape = shapeOf(plan);
    if (!shape)
        return false;
    // The keyed table's order is kept only by grouping in memory.
    const std::optional<QList<int>> decimals = sumsInMemory(plan, *shape, params);
    const bool serverMayGroup = shape->keyedOrder.isEmpty();
    if (!decimals && !serverMayGroup)
        return false;
    // Grouped in memory, the groups come first and only the keyed rows they
    // join are held. A repeated key leaves the query to the local path.
    if (decimals) {
        WholeKeyedAhead keyedAhead(plan, *shape, params, sql);
        if (const std::optional<RowGroups> groups = groupInMemory(plan, *shape, *decimals, params, sql, keyedAhead)) {
            const QSet<size_t> joined = joinedKeys(plan, *shape, *groups);
            const std::optional<DriverKeys> keys =
                keyedAhead.rows() ? std::nullopt : keysOfGroups(plan, *shape, *groups);
            const std::optional<KeyedRows> keyed =
                readKeyed(plan, *shape, params, sql, &joined, keys ? &*keys : nullptr, &keyedAhead);
            if (!keyed)
                return false;
            giveGroups(plan, *shape, *groups, *keyed, sink);
            return true;
        }
    }
    if (!serverMayGroup)
        return false;
    const std::optional<KeyedRows> keyed = readKeyed(plan, *shape, params, sql);
    if (!keyed)
        return false;
    groupOnServer(plan, *shape, *keyed, params, sql, sink);
    return true;
}

}  // namespace data::localsql
