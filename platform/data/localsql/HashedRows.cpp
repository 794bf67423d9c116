// A joined table's rows read from its server, whole or for some keys, and hashed by their join columns.

#include "platform/data/localsql/HashedRows.h"

#include "platform/data/localsql/RowsAhead.h"

namespace data::localsql::hashjoin {

// Turns one joined table's server rows into hashed rows, either in one pass over its whole
// statement or through lists of keys. Both ways put each row through the same step, which tidies
// its values, drops it when it cannot join and otherwise links it into the chain of its key's
// hash. Keyed reading has an order: startKeyed() creates the query and the lists that addKey() and
// finishKeyed() then use. The finished rows are moved out, so a reader gives its result once.
HashedReader::HashedReader(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params,
                           QString sql, KeyFilter filter)
    : m_t(plan.tables[step.table]), m_sql(std::move(sql)), m_ctx{&plan, &params, m_sql, {}},
      m_text(selectUsedColumns(m_t) + whereOf(m_t, m_ctx)), m_width(m_t.used.size()), m_filter(std::move(filter)),
      m_out(m_width), m_shared(static_cast<size_t>(m_width))
{
    for (int c : m_t.used)
        m_fixedChar.push_back(m_t.columns[c].fixedChar);
    for (const auto &[column, other] : step.key)
        m_out.keyAt.push_back(int(m_t.used.indexOf(column)));
}

HashedRows HashedReader::readWhole()
{
    RowsAhead fetched(runOnServer(m_t, m_text, m_ctx.binds, m_sql), int(m_width));
    while (QVariant *read = fetched.next())
        add(read);
    // The loop stops at a null row, so the error is checked afterwards; otherwise a table cut
    // short would pass for a complete one.
    if (fetched.error().isValid())
        failOnServer(fetched.error(), m_text, m_sql);
    return std::move(m_out);
}

void HashedReader::startKeyed(int column, QList<QVariant> keys, bool complete)
{
    m_query.emplace(serverQuery(m_t, m_sql));
    m_lists.emplace(m_text, !m_t.pushed.isEmpty(), m_t.columns[column].name, m_ctx.binds, std::move(keys),
                    complete);
}

void HashedReader::addKey(const QVariant &key)
{
    m_lists->add(key);
    readLists();
}

HashedRows HashedReader::finishKeyed()
{
    m_lists->complete();
    readLists();
    return std::move(m_out);
}

void HashedReader::readLists()
{
    const auto take = [this](QVariant *row) {
        add(row);
        return true;
    };
    localsql::readLists(*m_lists, *m_query, int(m_width), take, m_sql);
}

void HashedReader::add(QVariant *read)
{
    // Padding goes before sharing, so the pool sees the same text that will be hashed and held.
    for (int i = 0; i < m_width; ++i)
        m_shared[size_t(i)].share(m_out.add(m_fixedChar[size_t(i)] ? unpadded(read[i]) : std::move(read[i])));
    const QVariant *values = m_out.last();
    size_t hash = 0;
    bool keyed = true;
    for (size_t k = 0; k < m_out.keyAt.size() && keyed; ++k)
        keyed = hashKeyPart(hash, values[m_out.keyAt[k]]);
    size_t filtered = 0;
    if (!keyed || (m_filter.column >= 0 && (!hashKeyPart(filtered, values[m_filter.column]) ||
                                            !m_filter.hashes.contains(filtered)))) {
        m_out.drop();  // a NULL key joins nothing, nor a key no joined row can have
        return;
    }
    // Taken before keep() raises the count, this is the new row's own index. If rows 0, 3 and 5
    // share a hash, its entry ends as {0, 5}, with next[0] = 3, next[3] = 5 and next[5] = -1.
    // Holding the last row lets a row be appended without walking the chain.
    const qsizetype r = m_out.count();
    m_out.keep();
    m_out.next.push_back(-1);
    const auto found = m_out.rows.find(hash);
    if (found == m_out.rows.end()) {
        m_out.rows.insert(hash, {r, r});
    } else {
        m_out.next[size_t(found->second)] = r;
        found->second = r;
    }
}

HashedRows readHashed(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params,
                      const QString &sql, const KeyFilter &filter, const DriverKeys &keys)
{
    HashedReader reader(plan, step, params, sql, filter);
    if (keys.column < 0)
        return reader.readWhole();
    reader.startKeyed(keys.column, keys.values, true);
    return reader.finishKeyed();
}

}  // namespace data::localsql::hashjoin
