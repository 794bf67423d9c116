// The hash join's driver: its statement with the bounds the held tables give it, read whole or by their keys.

#include "platform/data/localsql/HashJoinRun.h"

#include "platform/data/localsql/ServerRows.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>

namespace data::localsql::hashjoin {

namespace {

// Columns of `table`, numbers, parameters, signs and + - * /: an expression its server can compute.
bool arithmeticOf(const Expr &e, int table)
{
    switch (e.kind) {
    case K::Column: return e.table == table;
    case K::Number:
    case K::Param: return true;
    // NOT is a Unary too, but gives a truth value, not a number.
    case K::Unary: return e.text != QLatin1String("NOT") && arithmeticOf(*e.args[0], table);
    case K::Binary:
        return (e.text == QLatin1String("+") || e.text == QLatin1String("-") || e.text == QLatin1String("*") ||
                e.text == QLatin1String("/")) &&
               arithmeticOf(*e.args[0], table) && arithmeticOf(*e.args[1], table);
    default: return false;
    }
}

}  // namespace

// Turns a comparison between a driver expression and a held table's column into a limit on that
// expression: the column's largest held value for < and <=, its smallest for > and >=. A driver
// row beyond the limit could satisfy the term with no held row. The column's table must already be
// in m_hashed, which is why run() waits for lastBoundingStep().
std::optional<Bound> HashJoin::boundOf(const ExprPtr &term, const JoinOrder &order) const
{
    if (term->kind != K::Binary || !isComparison(term->text) || term->text == QLatin1String("=") ||
        term->text == QLatin1String("<>"))
        return std::nullopt;
    Bound b;
    b.op = term->text;
    ExprPtr column = term->args[1];
    b.expression = term->args[0];
    // The driver's expression is wanted on the left: held.top >= driver.qty is turned into
    // driver.qty <= held.top, with the operator mirrored.
    if (!isBoundColumn(column)) {
        std::swap(column, b.expression);
        static const QHash<QString, QString> mirrored = {{"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
        b.op = mirrored.value(b.op);
    }
    if (!isBoundColumn(column) || !arithmeticOf(*b.expression, order.driver) ||
        !isNumeric(typeOf(*column, m_plan, m_params).type) ||
        !isNumeric(typeOf(*b.expression, m_plan, m_params).type))
        return std::nullopt;
    for (qsizetype i = 0; i < order.steps.size(); ++i)
        if (order.steps[i].table == column->table)
            b.step = int(i);
    if (b.step < 0)
        return std::nullopt;
    const TableInstance &t = m_plan.tables[column->table];
    b.at = int(t.used.indexOf(columnIndex(t, column->text)));
    if (b.at < 0)
        return std::nullopt;
    const bool largest = b.op.startsWith(u'<');
    const HashedRows &rows = m_hashed[size_t(b.step)];
    for (qsizetype r = 0; r < rows.count(); ++r) {
        const QVariant &v = rows.row(r)[b.at];
        // For < the held values 3, null, 7 give 7: the null is skipped, and 7 compares greater,
        // which equals largest. For > the same test keeps 3.
        if (!v.isNull() && (b.value.isNull() || (RowGroups::compare(v, b.value) > 0) == largest))
            b.value = v;
    }
    // With no rows, or nulls alone, the value stays null. The server's comparison with it then
    // holds for no row, as the term itself would.
    return b;
}

// Evaluates a condition that reads one held table on each of its rows, so that boundsOf() can drop
// an OR branch no row satisfies. An inner joined table without rows gives true; a table that no
// step holds gives false, which keeps the branch. The table's slot in m_eval is cleared again
// before returning.
bool HashJoin::holdsForNone(const ExprPtr &condition, int table, const JoinOrder &order)
{
    for (qsizetype i = 0; i < order.steps.size(); ++i) {
        if (order.steps[i].table != table)
            continue;
        const HashedRows &rows = m_hashed[size_t(i)];
        bool none = true;
        // A LEFT JOIN also yields driver rows without a match, for which the condition sees nulls:
        // an IS NULL test may hold there and for no held row.
        if (order.steps[i].left) {
            m_eval.rows[size_t(table)] = nullptr;
            none = !m_eval.holds(*condition);
        }
        for (qsizetype r = 0; r < rows.count() && none; ++r) {
            m_eval.rows[size_t(table)] = rows.row(r);
            none = !m_eval.holds(*condition);
        }
        m_eval.rows[size_t(table)] = nullptr;
        return none;
    }
    return false;
}

// The outer list is joined by AND, each inner list by OR. A term that gives no bound is simply
// left out: the driver then reads more rows, and joined() still tests every term of the WHERE.
QList<QList<Bound>> HashJoin::boundsOf(const JoinOrder &order)
{
    QList<QList<Bound>> bounds;
    for (const ExprPtr &term : order.where) {
        if (term->kind != K::Binary || term->text != QLatin1String("OR")) {
            if (std::optional<Bound> b = boundOf(term, order))
                bounds.append({*b});
            continue;
        }
        QList<ExprPtr> branches{term};
        QList<Bound> alternatives;
        bool bounded = true;
        while (!branches.isEmpty() && bounded) {
            const ExprPtr branch = branches.takeLast();
            if (branch->kind == K::Binary && branch->text == QLatin1String("OR")) {
                // The left side is pushed last and so taken first, which flattens nested ORs in
                // their written order.
                branches << branch->args[1] << branch->args[0];
                continue;
            }
            const int table = tableReadAlone(*branch);
            // A branch on the driver alone needs no held value and goes to its server as a
            // condition.
            if (table == order.driver) {
                Bound b;
                b.condition = branch;
                alternatives.append(b);
            } else if (std::optional<Bound> b = boundOf(branch, order)) {
                alternatives.append(*b);
            } else {
                // Any other branch must be provably empty. If it can hold, a driver row may pass
                // through it whatever the other branches say, and the whole OR gives no bound.
                bounded = table >= 0 && holdsForNone(branch, table, order);
            }
        }
        if (bounded)
            bounds.append(alternatives);  // none left: no row passes
    }
    return bounds;
}

// Finds how many held tables must be read before boundsOf() can work. With steps for tables A, B
// and C and a comparison on B, it gives 1: the driver starts after B and runs while C is read.
// Without such a table it gives -1.
int HashJoin::lastBoundingStep(const JoinOrder &order)
{
    QSet<int> tables;
    const std::function<void(const Expr &)> collect = [&](const Expr &e) {
        if (e.kind == K::Column && e.table >= 0)
            tables.insert(e.table);
        for (const ExprPtr &a : e.args)
            if (a)
                collect(*a);
    };
    for (const ExprPtr &t : order.where)
        if (t->kind == K::Binary && (t->text == QLatin1String("OR") ||
                                     (isComparison(t->text) && t->text != QLatin1String("=") &&
                                      t->text != QLatin1String("<>"))))
            collect(*t);
    int last = -1;
    for (qsizetype i = 0; i < order.steps.size(); ++i)
        if (tables.contains(order.steps[i].table))
            last = int(i);
    return last;
}

bool HashJoin::aloneOnItsServer(const JoinOrder &order) const
{
    const QString &driver = m_plan.tables[order.driver].resolved.physicalId;
    // If a held table shares the driver's server, run() starts the driver after the last step
    // instead of beside the other reads.
    return std::none_of(order.steps.cbegin(), order.steps.cend(), [&](const JoinStep &s) {
        return m_plan.tables[s.table].resolved.physicalId == driver;
    });
}

// Sets m_driverText and returns its binds. A bound of < with value 7 on qty adds (qty) <= CAST(?
// AS DOUBLE PRECISION) and binds 7. The bounds may let extra rows through, since the join tests
// the exact terms again.
QList<QVariant> HashJoin::writeDriver(const QList<QList<Bound>> &bounds)
{
    const TableInstance &t = m_plan.tables[m_order->driver];
    WriteContext ctx{&m_plan, &m_params, m_sql, {}};
    QString where = whereOf(t, ctx);
    for (const QList<Bound> &alternatives : bounds) {
        where += where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (");
        // No alternative is left, so no driver row can pass; empty parentheses would not be valid
        // SQL.
        if (alternatives.isEmpty())
            where += QStringLiteral("1 = 0");
        for (qsizetype i = 0; i < alternatives.size(); ++i) {
            const Bound &b = alternatives[i];
            if (i > 0)
                where += QStringLiteral(" OR ");
            if (b.condition) {
                where += u'(' + writeServerCondition(*b.condition, ctx) + u')';
                continue;
            }
            // Compared as doubles, which keep the order of the decimals: the bound is never strict,
            // as two decimals of 18 digits may meet in one double.
            where += u'(' + writeServerCondition(*b.expression, ctx) + QStringLiteral(") ") +
                     (b.op.startsWith(u'<') ? QStringLiteral("<=") : QStringLiteral(">=")) +
                     QStringLiteral(" CAST(? AS DOUBLE PRECISION)");
            // Appended after the expression is written, so that binds the expression adds come
            // first, in the order of their marks.
            ctx.binds.append(b.value);
        }
        where += u')';
    }
    m_driverText = selectUsedColumns(t) + where;
    // Tells the key lists whether the statement already has a WHERE.
    m_driverFiltered = !where.isEmpty();
    return ctx.binds;
}

QSqlQuery HashJoin::startDriver(const QList<QList<Bound>> &bounds)
{
    const QList<QVariant> binds = writeDriver(bounds);
    return runOnServer(m_plan.tables[m_order->driver], m_driverText, binds, m_sql);
}

// Starts the driver once the first `held` steps are in memory, by lists of keys when
// keysForDriver() finds a small enough set, otherwise whole. The bounds apply in both cases.
void HashJoin::startDriver(std::optional<RowsAhead> &driver, int held, size_t valuesAhead)
{
    const TableInstance &t = m_plan.tables[m_order->driver];
    const int width = int(t.used.size());
    const QList<QList<Bound>> bounds = boundsOf(*m_order);
    std::optional<DriverKeys> keys = keysForDriver(held);
    if (!keys) {
        driver.emplace(startDriver(bounds), width, valuesAhead);
        return;
    }
    const QList<QVariant> binds = writeDriver(bounds);
    // Shared, because the function given to RowsAhead asks for further lists after this call has
    // returned.
    auto lists = std::make_shared<KeyLists>(m_driverText, m_driverFiltered, t.columns[keys->column].name, binds,
                                            std::move(keys->values));
    QSqlQuery q = serverQuery(t, m_sql);
    // False alone is not a failure; the query must also carry an error.
    if (!lists->next(q) && q.lastError().isValid())
        failOnServer(q.lastError(), lists->statement(), m_sql);
    // Rows read by key lists do not come in the server's own order, so run() has to check whether
    // tied rows would show the difference.
    m_drivenByKeys = true;
    driver.emplace(std::move(q), width, valuesAhead, [lists](QSqlQuery &next) { return lists->next(next); });
}

int HashJoin::keyColumnOfDriver(const JoinStep &step, qsizetype part) const
{
    const ExprPtr &other = step.key[part].second;
    if (step.left || other->table != m_order->driver)
        return -1;  // a LEFT JOIN's table keeps the driver's rows that do not match
    const TableInstance &driver = m_plan.tables[m_order->driver];
    const int column = columnIndex(driver, other->text);
    // The column must lead an index for the server to look the keys up rather than scan for them.
    return column >= 0 && driver.columns[column].leadsIndex ? column : -1;
}

// Names the first step worth waiting for when no table bounds the driver: one with a pushed
// filter, joined on an indexed driver column. A result of 1 holds the driver back until steps 0
// and 1 are read. A driver with a filter of its own does not wait.
int HashJoin::filteredKeyStep() const
{
    if (!m_byKeys || !m_plan.tables[m_order->driver].pushed.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_order->steps.size(); ++i) {
        const JoinStep &step = m_order->steps[i];
        if (m_plan.tables[step.table].pushed.isEmpty())
            continue;
        for (qsizetype k = 0; k < step.key.size(); ++k)
            if (keyColumnOfDriver(step, k) >= 0)
                return int(i);
    }
    return -1;
}

// Looks through the steps already held and picks, among the key sets within DriverKeysAtMost, the
// one with the most values. No set within the limit, or m_byKeys unset, means the driver is read
// whole.
std::optional<DriverKeys> HashJoin::keysForDriver(int held) const
{
    std::optional<DriverKeys> best;
    if (!m_byKeys)
        return best;
    for (int i = 0; i < held; ++i) {
        const JoinStep &step = m_order->steps[i];
        const HashedRows &rows = m_hashed[size_t(i)];
        for (qsizetype k = 0; k < step.key.size(); ++k) {
            const int column = keyColumnOfDriver(step, k);
            if (column < 0)
                continue;
            DriverKeys keys = DriverKeys::of(column, m_plan.tables[m_order->driver].columns[column]);
            // Stops at one value over the limit, enough for the test below to reject the set
            // without walking the remaining rows.
            for (qsizetype r = 0; r < rows.count() && keys.values.size() <= DriverKeysAtMost; ++r)
                keys.add(rows.row(r)[rows.keyAt[size_t(k)]]);
            if (keys.values.size() <= DriverKeysAtMost && (!best || keys.values.size() > best->values.size()))
                best = std::move(keys);
        }
    }
    return best;
}

// Judged by the term's shape alone, as no held row is read yet; boundOf() may still find no bound
// in it.
bool HashJoin::mayBound(const ExprPtr &term)
{
    if (term->kind != K::Binary)
        return false;
    const QString &op = term->text;
    return op == QLatin1String("OR") || (isComparison(op) && op != QLatin1String("=") && op != QLatin1String("<>"));
}

// The reverse of keyColumnOfDriver(): the key part through which this step's table can be read by
// the driver's values. LEFT JOINs qualify too, since a held row that matches no driver row is not
// used either way.
int HashJoin::drivenKeyPart(const JoinStep &step) const
{
    const TableInstance &t = m_plan.tables[step.table];
    for (qsizetype k = 0; k < step.key.size(); ++k)
        if (step.key[k].second->table == m_order->driver && t.columns[step.key[k].first].leadsIndex)
            return int(k);
    return -1;
}

// Keeps the driver's first rows in m_ahead. If the driver ends within them, its keys are complete
// and the held tables can be read by those keys. On an early return m_ahead stays unset and
// readDriver() fetches everything itself.
void HashJoin::readAhead(RowsAhead &fetched)
{
    for (const ExprPtr &term : m_order->where)
        if (mayBound(term))
            return;
    if (std::none_of(m_order->steps.cbegin(), m_order->steps.cend(),
                     [&](const JoinStep &step) { return drivenKeyPart(step) >= 0; }))
        return;
    m_ahead.emplace();
    const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
    m_ahead->rows.reserve(size_t(ReadAheadRows) * width);  // untouched pages cost nothing
    // The first table's rows are read for each whole list of keys while
    // the driver's server reads on, for its first EarlyKeysAtMost keys
    // (the lists read when the driver turns out longer are lost); its
    // keys are gathered here once, not again by driverKeys().
    std::optional<DriverKeys> early = startEarlyRead();
    // A value in early implies that step 0 has a driven key part, so drivenKeyPart() is not
    // negative here.
    const size_t slot = early ? driverSlot(m_order->steps[0], drivenKeyPart(m_order->steps[0])) : 0;
    qsizetype rows = 0, fed = 0;
    // The count is tested before the fetch: at the limit no row is taken and lost, and
    // readDriver() goes on with the next one.
    for (QVariant *row; rows < ReadAheadRows && (row = fetched.next()); ++rows) {
        const size_t first = m_ahead->rows.size();
        for (size_t i = 0; i < width; ++i)
            m_ahead->rows.push_back(std::move(row[i]));
        if (early) {
            early->add(m_ahead->rows[first + slot]);
            // fed counts the keys already passed on, so each goes to the early read once, however
            // many rows come.
            for (; fed < early->values.size() && fed < EarlyKeysAtMost; ++fed)
                m_early->addKey(early->values[fed]);
        }
    }
    // A driver of exactly ReadAheadRows rows counts as longer, because its end was not seen.
    m_ahead->ended = rows < ReadAheadRows;
    if (!early)
        return;
    // The keys are incomplete, and a table read by them would miss matches. Without m_early, run()
    // reads the first table in the usual way.
    if (!m_ahead->ended) {
        m_early.reset();
        return;
    }
    // The keys beyond the first lists follow in the order they came.
    for (; fed < early->values.size(); ++fed)
        m_early->addKey(early->values[fed]);
}

// Limited to step 0, the one whose result run() takes from m_early. No table is held before it, so
// its key filter is empty in any case.
std::optional<DriverKeys> HashJoin::startEarlyRead()
{
    const JoinStep &step = m_order->steps[0];
    const int part = drivenKeyPart(step);
    if (part < 0)
        return std::nullopt;
    const int column = step.key[part].first;
    m_early.emplace(m_plan, step, m_params, m_sql, KeyFilter{});
    m_early->startKeyed(column, {}, false);
    return DriverKeys::of(column, m_plan.tables[step.table].columns[column]);
}

size_t HashJoin::driverSlot(const JoinStep &step, int part) const
{
    const TableInstance &driver = m_plan.tables[m_order->driver];
    // The kept rows hold the used columns alone, so the position is looked up in `used`, not in
    // the table's columns.
    return size_t(driver.used.indexOf(columnIndex(driver, step.key[part].second->text)));
}

DriverKeys HashJoin::driverKeys(int at) const
{
    const JoinStep &step = m_order->steps[at];
    // Keys are given only when the whole driver is in m_ahead; a partial set would drop held rows
    // that later driver rows need.
    const int part = m_ahead && m_ahead->ended ? drivenKeyPart(step) : -1;
    if (part < 0)
        return {};
    DriverKeys keys = DriverKeys::of(step.key[part].first, m_plan.tables[step.table].columns[step.key[part].first]);
    const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
    // Starts at the key's slot and moves a row at a time: with width 3 and slot 1 it reads values
    // 1, 4, 7.
    for (size_t r = driverSlot(step, part); r < m_ahead->rows.size(); r += width)
        keys.add(m_ahead->rows[r]);
    return keys;
}

}  // namespace data::localsql::hashjoin
