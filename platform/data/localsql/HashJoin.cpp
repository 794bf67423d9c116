// One table streamed from its server, the others hashed by their join columns, the rest evaluated in memory.

#include "platform/data/localsql/HashJoin.h"

#include "platform/data/localsql/HashJoinRun.h"
#include "platform/data/localsql/ServerRows.h"

#include <thread>
#include <utility>

namespace data::localsql {

namespace hashjoin {

namespace {

// The driver's values fetched ahead while the other tables are read (16 MiB
// of them, and their texts): the balance rows of one store, not a million
// rows whole.
constexpr size_t DriverValuesAhead = size_t(1) << 19;

}  // namespace

bool HashJoin::run(RowSink &sink)
{
    const Select &s = *m_plan.root;
    if (s.unionNext || s.distinct || s.from.size() < 2)
        return false;
    const std::optional<JoinOrder> order = joinOrderOf(m_plan);
    if (!order || !prepare(*order))
        return false;
    // The driver's server starts on its rows once the held tables that
    // can bound it are read, while the others are.
    m_order = &*order;
    const int width = int(m_plan.tables[order->driver].used.size());
    const int bounding = aloneOnItsServer(*order) ? lastBoundingStep(*order) : int(order->steps.size());
    // The step after which the driver starts (-1: at once): the bounding
    // tables, or a filtered table that may give a whole driver its keys.
    const int start = bounding < 0 ? filteredKeyStep() : bounding;
    std::optional<RowsAhead> driver;
    if (start < 0) {
        driver.emplace(startDriver({}), width, DriverValuesAhead);
        readAhead(*driver);
    }
    for (qsizetype i = 0; i < order->steps.size(); ++i) {
        if (i == 0 && m_early) {
            m_hashed.push_back(m_early->finishKeyed());
            m_early.reset();
        } else {
            m_hashed.push_back(readHashed(m_plan, order->steps[i], m_params, m_sql, keyFilter(*order, int(i)),
                                          driverKeys(int(i))));
        }
        if (i == m_classStep)
            m_rowClass.assign(size_t(m_hashed.back().count()), -1);
        m_probes.emplace_back(size_t(order->steps[i].key.size()));
        if (i == start && i + 1 < order->steps.size())
            startDriver(driver, int(i) + 1, DriverValuesAhead);
    }
    if (!driver)
        startDriver(driver, int(order->steps.size()), 0);
    if (!readDriver(*driver))
        return false;
    driver.reset();
    // Every row is joined: the held tables go while the result is given out,
    // on a thread of their own (their values' releases).
    std::jthread freeing([held = std::exchange(m_hashed, {})]() mutable { std::vector<HashedRows>().swap(held); });
    if (m_classStep >= 0)
        orderClasses();
    std::vector<int> ordered;
    if (!m_grouped && !m_orderBy.isEmpty()) {
        ordered = m_groups->ordered(m_orderSpec);  // each row its own group, numbered as read
        if (m_drivenByKeys && tiesMatter(ordered)) {
            m_orderTied = true;
            return false;
        }
    }
    sink.begin(m_plan.outputs);
    m_grouped ? giveGroups(sink) : giveRows(sink, ordered);
    return true;
}

KeyFilter HashJoin::keyFilter(const JoinOrder &order, int at) const
{
    KeyFilter filter;
    const JoinStep &step = order.steps[at];
    const TableInstance &t = m_plan.tables[step.table];
    for (const auto &[column, other] : step.key) {
        for (int earlier = 0; earlier < at; ++earlier) {
            const JoinStep &e = order.steps[earlier];
            if (e.left)
                continue;
            for (qsizetype k = 0; k < e.key.size(); ++k) {
                const ExprPtr &o = e.key[k].second;
                if (o->table != other->table || o->text.compare(other->text, Qt::CaseInsensitive) != 0)
                    continue;
                const HashedRows &rows = m_hashed[size_t(earlier)];
                filter.column = int(t.used.indexOf(column));
                filter.hashes.reserve(rows.count());
                for (qsizetype r = 0; r < rows.count(); ++r) {
                    size_t hash = 0;
                    hashKeyPart(hash, rows.row(r)[rows.keyAt[size_t(k)]]);
                    filter.hashes.insert(hash);
                }
                return filter;
            }
        }
    }
    return filter;
}

bool HashJoin::readDriver(RowsAhead &fetched)
{
    if (m_grouped) {
        m_groups = RowGroups::gathering(int(m_keys.size()), m_gathered);
        // A held table's texts are shared among its rows already.
        for (qsizetype k = 0; k < m_keys.size(); ++k)
            if (m_keys[k].first != m_order->driver)
                m_groups->takeTextsAsShared(int(k));
    } else
        m_groups.emplace(int(m_orderBy.size()) + 1, QList<int>());  // the order's values, then the row's number
    m_adder.emplace(*m_groups, m_grouped ? size_t(m_keys.size() + m_sums.size()) : size_t(m_orderBy.size() + 1));
    // The rows read ahead first, then each row joined where it was
    // fetched, while the next ones are; grouped beside.
    bool taking = true;
    if (m_ahead) {
        const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
        for (size_t r = 0; taking && r < m_ahead->rows.size(); r += width) {
            m_eval.rows[size_t(m_order->driver)] = &m_ahead->rows[r];
            taking = join(0);
        }
        m_ahead.reset();
    }
    while (taking) {
        const QVariant *row = fetched.next();
        if (!row)
            break;
        m_eval.rows[size_t(m_order->driver)] = row;
        taking = join(0);
    }
    m_eval.rows[size_t(m_order->driver)] = nullptr;
    const bool took = m_adder->finish();
    m_adder.reset();
    if (!took)
        return false;
    if (fetched.error().isValid())
        failOnServer(fetched.error(), m_driverText, m_sql);
    return true;
}

bool HashJoin::join(int stepAt)
{
    if (stepAt == m_order->steps.size())
        return joined();
    const JoinStep &step = m_order->steps[stepAt];
    const HashedRows &hashed = m_hashed[size_t(stepAt)];
    Probe &key = m_probes[size_t(stepAt)];
    size_t hash = 0;
    bool keyed = true;
    for (qsizetype k = 0; k < step.key.size() && keyed; ++k) {
        key.values[size_t(k)] = &m_eval.operand(*step.key[k].second, key.held[size_t(k)]);
        keyed = hashKeyPart(hash, *key.values[size_t(k)]);
    }
    const auto match = keyed ? hashed.rows.constFind(hash) : hashed.rows.constEnd();
    bool matched = false;
    if (match != hashed.rows.constEnd()) {
        for (qsizetype r = match->first; r >= 0; r = hashed.next[size_t(r)]) {
            const QVariant *row = hashed.row(r);
            bool same = true;
            for (size_t k = 0; k < key.values.size() && same; ++k)
                same = sameKeyPart(row[hashed.keyAt[k]], *key.values[k]);
            if (!same)
                continue;  // another key of the same hash
            m_eval.rows[size_t(step.table)] = row;
            bool holds = true;
            for (const ExprPtr &c : step.conditions)
                holds = holds && m_eval.holds(*c);
            if (!holds)
                continue;
            matched = true;
            if (stepAt == m_classStep)
                m_classRow = r;
            if (!join(stepAt + 1))
                return false;
        }
    }
    m_eval.rows[size_t(step.table)] = nullptr;
    if (stepAt == m_classStep)
        m_classRow = -1;
    return matched || !step.left || join(stepAt + 1);
}

bool HashJoin::joined()
{
    for (const ExprPtr &c : m_order->where)
        if (!m_eval.holds(*c))
            return true;
    QVariant *row = m_adder->next();
    if (m_grouped) {
        for (const ExprPtr &k : m_keyExprs)
            *row++ = m_eval.value(*k);
        if (m_classStep >= 0)
            *row++ = qlonglong(classOf(m_classRow));
        for (const Expr *sum : m_sums)
            *row++ = m_eval.value(*sum->args[0]);
        return m_adder->taking();
    }
    const Select &s = *m_plan.root;
    for (qsizetype i = 0; i < s.items.size(); ++i)
        m_rows.push_back(asOutput(m_eval.value(*s.items[i].expr), m_plan.outputs[i]));
    for (const ExprPtr &o : m_orderBy)
        *row++ = m_eval.value(*o);
    *row = qlonglong(m_count++);
    return m_adder->taking();
}

int HashJoin::classOf(qsizetype r)
{
    int &known = r < 0 ? m_nullClass : m_rowClass[size_t(r)];
    if (known >= 0)
        return known;
    const QVariant *row = r < 0 ? nullptr : m_hashed[size_t(m_classStep)].row(r);
    for (size_t i = 0; i < m_classColumns.size(); ++i)
        m_tuple[i] = row ? row[m_classColumns[i]] : QVariant();
    known = m_classes->groupOf(m_tuple);
    return known;
}

void HashJoin::orderClasses()
{
    m_classSorted = m_classes->ordered(m_classOrder);
    std::vector<int> rank(m_classSorted.size());
    for (size_t i = 0; i < m_classSorted.size(); ++i)
        rank[size_t(m_classSorted[i])] = int(i);
    m_groups->renumber(int(m_keys.size()) - 1, rank);
    std::vector<int>().swap(m_rowClass);
}

bool HashJoin::tiesMatter(const std::vector<int> &ordered) const
{
    const size_t width = size_t(m_plan.outputs.size());
    for (size_t i = 1; i < ordered.size(); ++i) {
        const int a = ordered[i - 1], b = ordered[i];
        bool tied = true;
        for (int c = 0; c < int(m_orderBy.size()) && tied; ++c)
            tied = RowGroups::compare(m_groups->key(a, c), m_groups->key(b, c)) == 0;
        for (size_t c = 0; c < width && tied; ++c)
            if (m_rows[size_t(a) * width + c] != m_rows[size_t(b) * width + c])
                return true;
    }
    return false;
}

void HashJoin::giveRows(RowSink &sink, const std::vector<int> &ordered)
{
    const size_t width = size_t(m_plan.outputs.size());
    const qsizetype count = m_orderBy.isEmpty() ? m_count : qsizetype(ordered.size());
    const auto rowAt = [&](qsizetype i) { return size_t(m_orderBy.isEmpty() ? i : ordered[size_t(i)]); };
    if (!sink.takesColumns()) {
        std::vector<QVariant> out(width);
        for (qsizetype i = 0; i < count; ++i) {
            const size_t r = rowAt(i);
            for (size_t c = 0; c < width; ++c)
                out[c] = std::move(m_rows[r * width + c]);
            sink.row(out.data());
        }
        return;
    }
    // Column by column, each on one of a few threads: a value is moved by
    // the thread of its column alone.
    sink.expectRows(count);
    fillColumns(width, size_t(count), [&](size_t c) {
        for (qsizetype i = 0; i < count; ++i)
            sink.value(int(c), std::move(m_rows[rowAt(i) * width + c]));
    });
}

void HashJoin::giveGroups(RowSink &sink)
{
    const Select &s = *m_plan.root;
    std::vector<QVariant> out(size_t(s.items.size()));
    m_eval.groups = &*m_groups;
    m_eval.classes = m_classes ? &*m_classes : nullptr;
    const int classKey = int(m_keys.size()) - 1;
    std::vector<Evaluator::Held> held(out.size());  // each item's value read where the group holds it
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = m_eval.heldInGroup(*s.items[qsizetype(i)].expr);
    const auto classOfGroup = [&](int g) {
        return m_classes ? m_classSorted[size_t(m_groups->key(g, classKey).value<qlonglong>())] : -1;
    };
    // The groups kept, in the result's order, and the class of each: found
    // once here rather than by every item the class holds, each a read of
    // the group's keys at random.
    std::vector<int> kept, keptClass;
    for (const int g : m_groups->ordered(m_orderSpec)) {
        m_eval.group = g;
        m_eval.classGroup = classOfGroup(g);
        if (!s.having || m_eval.holds(*s.having)) {
            kept.push_back(g);
            keptClass.push_back(m_eval.classGroup);
        }
    }
    // An item held in place is read without the evaluator, on any thread.
    const auto heldValue = [&](size_t i, size_t j) {
        const Column &c = m_plan.outputs[qsizetype(i)];
        switch (held[i].kind) {
        case Evaluator::Held::Key: return asOutput(m_groups->key(kept[j], held[i].at), c);
        case Evaluator::Held::Class: return asOutput(m_classes->key(keptClass[j], held[i].at), c);
        default: return asOutput(m_groups->value(kept[j], held[i].at), c);
        }
    };
    // Groups are read out of their order: what the later ones read is asked
    // of the memory ahead.
    const auto keptAt = [&](size_t j) { return kept[j]; };
    const auto classAt = [&](size_t j) { return keptClass[j]; };
    const auto prefetch = [&](size_t i, size_t j) {
        switch (held[i].kind) {
        case Evaluator::Held::Key: return m_groups->prefetchKeyAhead(keptAt, kept.size(), j, held[i].at);
        case Evaluator::Held::Class: return m_classes->prefetchKeyAhead(classAt, kept.size(), j, held[i].at);
        default: return m_groups->prefetchValueAhead(keptAt, kept.size(), j, held[i].at);
        }
    };
    const auto evaluated = [&](size_t i, size_t j) {
        m_eval.group = kept[j];
        m_eval.classGroup = keptClass[j];
        return asOutput(m_eval.value(*s.items[qsizetype(i)].expr), m_plan.outputs[qsizetype(i)]);
    };
    if (!sink.takesColumns()) {
        for (size_t j = 0; j < kept.size(); ++j) {
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = held[i].kind == Evaluator::Held::None ? evaluated(i, j) : heldValue(i, j);
            sink.row(out.data());
        }
        return;
    }
    // Column by column: the items held in place shared among threads, the
    // evaluated ones on this thread.
    sink.expectRows(qsizetype(kept.size()));
    std::vector<size_t> inPlace;
    for (size_t i = 0; i < out.size(); ++i)
        if (held[i].kind != Evaluator::Held::None)
            inPlace.push_back(i);
    const auto evaluatedColumns = [&] {
        for (size_t i = 0; i < out.size(); ++i)
            if (held[i].kind == Evaluator::Held::None)
                for (size_t j = 0; j < kept.size(); ++j)
                    sink.value(int(i), evaluated(i, j));
    };
    fillColumns(
        inPlace.size(), kept.size(),
        [&](size_t k) {
            const size_t i = inPlace[k];
            for (size_t j = 0; j < kept.size(); ++j) {
                prefetch(i, j);
                sink.value(int(i), heldValue(i, j));
            }
        },
        evaluatedColumns);
}

}  // namespace hashjoin

bool runHashJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    hashjoin::HashJoin join(plan, params, sql, true);
    if (join.run(sink))
        return true;
    // Read whole, the driver gives its rows in its server's order.
    return join.orderTied() && hashjoin::HashJoin(plan, params, sql, false).run(sink);
}

}  // namespace data::localsql
