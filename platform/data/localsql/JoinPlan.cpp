// The join's order of tables, and what of the query the join evaluates in memory and how it groups.

#include "platform/data/localsql/JoinPlan.h"

#include "platform/data/localsql/HashJoinRun.h"
#include "platform/data/localsql/ServerRows.h"

#include <QHash>
#include <utility>

namespace data::localsql::hashjoin {

namespace {

// `term` as `column of table = column of a bound table`, with values both sides hash alike.
bool keyTerm(const LocalPlan &plan, const ExprPtr &term, int table, const QList<int> &bound,
             QPair<int, ExprPtr> *out)
{
    // Only a bare `column = column` can be a key. An equality with a constant or an expression
    // returns false, and the caller keeps it as a filter or as the join's own condition.
    if (term->kind != K::Binary || term->text != QLatin1String("=") || !isBoundColumn(term->args[0]) ||
        !isBoundColumn(term->args[1]))
        return false;
    // Either side may name the joined table: for `A.x = B.y` with B being joined, the first turn
    // finds A and goes on, the second takes B.y as the key and A.x as the value to look up. An
    // equality inside one table, or with a table not bound yet, matches on neither turn.
    for (int side = 0; side < 2; ++side) {
        const ExprPtr &mine = term->args[side], &other = term->args[1 - side];
        if (mine->table != table || !bound.contains(other->table))
            continue;
        const int a = columnIndex(plan.tables[table], mine->text);
        const int b = columnIndex(plan.tables[other->table], other->text);
        if (a < 0 || b < 0 || !joinableTypes(plan.tables[table].columns[a], plan.tables[other->table].columns[b]))
            return false;
        *out = {a, other};
        return true;
    }
    return false;
}

}  // namespace

// Keeps the text's order as soon as one LEFT JOIN is present, and otherwise picks the order
// itself. In both cases a step's key reads only the driver and tables of earlier steps, so the
// steps must run in the order given.
std::optional<JoinOrder> joinOrderOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    bool outer = false;
    for (qsizetype k = 1; k < s.from.size(); ++k) {
        if (s.from[k].join == TableRef::Join::Right)
            return std::nullopt;
        outer = outer || s.from[k].join == TableRef::Join::Left;
    }
    JoinOrder order;
    if (outer) {
        // The outer joins keep their order: the first table drives.
        order.driver = s.from[0].instance;
        QList<int> bound{order.driver};
        for (qsizetype k = 1; k < s.from.size(); ++k) {
            JoinStep step;
            step.table = s.from[k].instance;
            step.left = s.from[k].join == TableRef::Join::Left;
            QList<ExprPtr> terms;
            splitAndTerms(s.from[k].on, terms);
            for (const ExprPtr &t : terms) {
                QPair<int, ExprPtr> key;
                if (keyTerm(plan, t, step.table, bound, &key))
                    step.key.append(key);
                else
                    (step.left ? step.conditions : order.where).append(t);  // an inner join's ON filters as WHERE does
            }
            // With the order fixed, a later table cannot supply the missing key, so the whole plan
            // is given up here.
            if (step.key.isEmpty())
                return std::nullopt;
            bound.append(step.table);
            order.steps.append(step);
        }
        // WHERE terms are never taken as keys in this branch, even `A.x = B.y`: they must see the
        // row after a LEFT JOIN has put NULLs in it, while a key decides whether there is a match
        // at all.
        splitAndTerms(s.where, order.where);
        return order;
    }
    // Inner joins in any order. The driver is the table alone on its server
    // (the facts, joined to master data that shares a database), the last
    // such in the text; otherwise the last table.
    QHash<QString, int> perServer;
    // Facts on one server and two master tables sharing another count 1 and 2, so the facts become
    // the driver.
    for (const TableRef &r : s.from)
        ++perServer[plan.tables[r.instance].resolved.physicalId];
    order.driver = s.from.last().instance;
    for (const TableRef &r : s.from)
        if (perServer.value(plan.tables[r.instance].resolved.physicalId) == 1)
            order.driver = r.instance;
    // With inner joins only, an ON term filters just as a WHERE term does, so both go into one
    // pool and an equality written in WHERE can serve as a key.
    QList<ExprPtr> terms;
    for (const TableRef &r : s.from)
        splitAndTerms(r.on, terms);
    splitAndTerms(s.where, terms);
    QList<int> bound{order.driver};
    QList<int> waiting;
    for (const TableRef &r : s.from)
        if (r.instance != order.driver)
            waiting.append(r.instance);
    // Each pass joins the first waiting table that has a key to the bound ones, then starts again
    // from the front, because the new table may make an earlier one reachable. With driver C,
    // waiting A and B, and terms `A.x = B.x` and `B.y = C.y`, the first pass takes B and the
    // second A.
    while (!waiting.isEmpty()) {
        bool found = false;
        for (qsizetype w = 0; w < waiting.size() && !found; ++w) {
            JoinStep step;
            step.table = waiting[w];
            // The index moves only past a term that stays, since removing one shifts the next into
            // its place. Terms leave the pool only for a table that is then joined, so a table
            // skipped for want of a key loses none.
            for (qsizetype i = 0; i < terms.size();) {
                QPair<int, ExprPtr> key;
                if (keyTerm(plan, terms[i], step.table, bound, &key)) {
                    step.key.append(key);
                    terms.removeAt(i);
                } else {
                    ++i;
                }
            }
            if (step.key.isEmpty())
                continue;
            found = true;
            bound.append(step.table);
            order.steps.append(step);
            waiting.removeAt(w);
        }
        if (!found)
            return std::nullopt;  // a table joined by no equal columns
    }
    order.where = terms;
    return order;
}

// Decides whether the whole query can be evaluated in memory and fills the keys, sort order and
// aggregates on the way. What was filled before a refusal is not undone.
bool HashJoin::prepare(const JoinOrder &order)
{
    const Select &s = *m_plan.root;
    for (const SelectItem &item : s.items)
        if (item.star || !item.expr)
            return false;
    for (const JoinStep &step : order.steps) {
        for (const auto &[column, other] : step.key)
            if (!m_eval.supports(other, false))
                return false;
        for (const ExprPtr &c : step.conditions)
            if (!m_eval.supports(c, false))
                return false;
    }
    for (const ExprPtr &c : order.where)
        if (!m_eval.supports(c, false))
            return false;
    m_grouped = !s.groupBy.isEmpty();
    if (!m_grouped) {
        if (s.having)
            return false;
        // Rows not grouped come in the driver's order where the ORDER BY leaves it.
        m_byKeys = m_byKeys && !s.orderBy.isEmpty();
        for (const SelectItem &item : s.items)
            if (!m_eval.supports(item.expr, false))
                return false;  // an aggregate without GROUP BY among them
        for (const OrderItem &o : s.orderBy) {
            const ExprPtr e = orderedExpression(s, o);
            if (!m_eval.supports(e, false) || !textOrderedByCodePoint(e))
                return false;
            m_orderBy.append(e);
            // The number is the place the expression has just taken in m_orderBy, so the two lists
            // must grow together.
            m_orderSpec.append({int(m_orderSpec.size()), o.desc});
        }
        return true;
    }
    // Grouped on columns, texts ordered by code point as the groups are.
    for (const ExprPtr &g : s.groupBy) {
        if (!isBoundColumn(g) || !textOrderedByCodePoint(g))
            return false;
        const int column = columnIndex(m_plan.tables[g->table], g->text);
        const int at = int(m_keys.indexOf(QPair<int, int>(g->table, column)));
        if (column < 0 || m_plan.tables[g->table].used.indexOf(column) < 0)
            return false;
        // A column repeated in GROUP BY makes one key only, which keeps the places in m_keys
        // unique.
        if (at >= 0)
            continue;
        m_keys.append({g->table, column});
        m_keyExprs.append(g);
        if (!m_eval.supports(g, false))
            return false;
    }
    // Must come before groupByClass, while every key still has a real column: an expression that
    // is no column looks for -1 here, which the class key would later carry.
    for (const OrderItem &o : s.orderBy) {
        const ExprPtr e = orderedExpression(s, o);
        const int column = isBoundColumn(e) ? columnIndex(m_plan.tables[e->table], e->text) : -1;
        const int at = int(m_keys.indexOf(QPair<int, int>(e ? e->table : -1, column)));
        if (at < 0)
            return false;  // ordered by an aggregate or an ungrouped column
        m_orderSpec.append({at, o.desc});
    }
    // Rewrites m_keys and m_orderSpec, so it has to run after both are complete and before the
    // evaluator is told the places of the keys.
    groupByClass(order);
    // The class key has column -1 and is passed over; groupByClass has already registered the
    // columns it stands for.
    for (qsizetype k = 0; k < m_keys.size(); ++k)
        if (m_keys[k].second >= 0)
            m_eval.groupOn(m_keys[k].first, m_keys[k].second, int(k));
    for (const SelectItem &item : s.items)
        if (!m_eval.supports(item.expr, true, &m_sums))
            return false;
    // HAVING may add aggregates the select list lacks, so m_sums is complete only after this call.
    if (!m_eval.supports(s.having, true, &m_sums))
        return false;
    // Runs parallel to m_sums: how each aggregate is gathered, with its argument's precision for a
    // double and -1 for other types.
    for (const Expr *sum : m_sums) {
        const ValueType t = typeOf(*sum->args[0], m_plan, m_params);
        m_gathered.append({*gatheredKind(*sum), t.type == QMetaType::Double ? t.precision : -1});
    }
    return true;
}

// Replaces two or more key columns of one joined table by a single key, the class of that table's
// row, and keeps the columns' values once per class. One key has one place in the sort order, so
// the columns must stand together there. With keys F.d, M.a, M.b, ordering by F.d leaves M's two
// adjacent and they merge; ordering by M.a gives M.a, F.d, M.b and nothing changes.
void HashJoin::groupByClass(const JoinOrder &order)
{
    QList<QPair<int, bool>> sequence;  // the key columns as the groups are ordered, each once
    std::vector<char> seen(size_t(m_keys.size()), 0);
    for (const auto &o : m_orderSpec)
        if (!std::exchange(seen[size_t(o.first)], 1))
            sequence.append(o);
    // Keys the ORDER BY leaves out follow in ascending order.
    for (int k = 0; k < int(m_keys.size()); ++k)
        if (!seen[size_t(k)])
            sequence.append({k, false});
    // Starting the count at 1 demands at least two columns, and on a tie the earlier step wins.
    // The driver is no step, so its columns are never merged.
    int best = -1, bestFirst = -1, bestCount = 1;
    for (qsizetype i = 0; i < order.steps.size(); ++i) {
        const int table = order.steps[i].table;
        int first = -1, last = -1, count = 0;
        for (int p = 0; p < int(sequence.size()); ++p) {
            if (m_keys[sequence[p].first].first == table) {
                first = first < 0 ? p : first;
                last = p;
                ++count;
            }
        }
        // A table without keys fails the first test too: -1 - -1 + 1 is 1, not 0.
        if (last - first + 1 == count && count > bestCount) {  // together, and more than one
            best = int(i);
            bestFirst = first;
            bestCount = count;
        }
    }
    if (best < 0)
        return;
    m_classStep = best;
    const int table = order.steps[best].table;
    const TableInstance &t = m_plan.tables[table];
    QList<QPair<int, int>> keys;
    QList<ExprPtr> exprs;
    std::vector<int> at(size_t(m_keys.size()), -1);  // a key's place among the new keys
    for (qsizetype k = 0; k < m_keys.size(); ++k) {
        if (m_keys[k].first == table)
            continue;
        at[size_t(k)] = int(keys.size());
        keys.append(m_keys[k]);
        exprs.append(m_keyExprs[k]);
    }
    // The class key goes after the remaining keys, with -1 for a column. In the example F.d gets
    // place 0 and the class place 1.
    const int classKey = int(keys.size());
    keys.append({table, -1});
    QList<QPair<int, bool>> sortKeys;  // the new keys as the groups are ordered
    for (qsizetype p = 0; p < sequence.size(); ++p) {
        const auto &[key, desc] = sequence[p];
        if (m_keys[key].first != table) {
            sortKeys.append({at[size_t(key)], desc});
            continue;
        }
        // The class enters the sort order once, where its first column stood, and ascending; each
        // column's own direction goes to m_classOrder instead.
        if (p == bestFirst)
            sortKeys.append({classKey, false});
        // The columns are numbered in sort order, not in GROUP BY order, so m_classColumns and
        // m_classOrder share the same places.
        m_eval.groupOnClass(table, m_keys[key].second, int(m_classColumns.size()));
        m_classColumns.push_back(int(t.used.indexOf(m_keys[key].second)));
        m_classOrder.append({int(m_classOrder.size()), desc});
    }
    m_classes.emplace(int(m_classColumns.size()), QList<int>());
    for (int c = 0; c < int(m_classColumns.size()); ++c)
        m_classes->takeTextsAsShared(c);  // a held table's texts are shared already
    m_tuple.resize(m_classColumns.size());
    // Replaced only now, because the loops above still read the old keys through `sequence`.
    m_keys = keys;
    m_keyExprs = exprs;
    m_orderSpec = sortKeys;
}

// Values other than text pass. Text passes only as a plain column with binary order that is no
// blob; a computed text is refused, having no column to tell its order.
bool HashJoin::textOrderedByCodePoint(const ExprPtr &e) const
{
    const ValueType t = typeOf(*e, m_plan, m_params);
    if (t.type != QMetaType::QString)
        return true;
    if (!isBoundColumn(e))
        return false;
    const SourceColumn &c = m_plan.tables[e->table].columns[columnIndex(m_plan.tables[e->table], e->text)];
    return c.binaryOrder && !c.blob;
}

}  // namespace data::localsql::hashjoin
