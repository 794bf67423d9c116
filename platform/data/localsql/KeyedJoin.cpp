// A grouped join to a keyed table: the facts grouped in memory (or by their
// server when that cannot be exact) and joined to a hash of the keyed rows.

#include "platform/data/localsql/KeyedJoin.h"

#include "platform/core/InParts.h"
#include "platform/data/localsql/KeyedJoinRun.h"

#include <QSqlError>
#include <vector>

namespace data::localsql {

namespace keyedjoin {

namespace {

// Facts' rows grouped between two looks at how many keys their groups hold.
constexpr size_t KeysWatchedEvery = 1024;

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

}  // namespace keyedjoin

bool runKeyedJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    using namespace keyedjoin;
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
