// A worker thread fetching a query's rows in blocks while its reader works on the blocks before.

#include "platform/data/localsql/RowsAhead.h"

#include "platform/data/QueryRows.h"

#include <optional>

namespace data::localsql {

namespace {

constexpr size_t BlockRows = 512;
constexpr size_t BlocksAhead = 8;  // by default: enough to keep both busy, little held

}  // namespace

RowsAhead::RowsAhead(QSqlQuery query, int width, size_t valuesAhead, NextStatement more)
    : m_query(std::move(query)), m_more(std::move(more)), m_width(size_t(std::max(1, width))),
      m_blocksAhead(std::max(BlocksAhead, valuesAhead / (BlockRows * m_width)))
{
    m_worker = std::thread([this] { fetch(); });
}

RowsAhead::~RowsAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void RowsAhead::fetch()
{
    std::vector<QVariant> block;
    const auto hand = [&](bool last) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || m_full.size() < m_blocksAhead; });
        if (!block.empty())
            m_full.push_back(std::move(block));
        if (last)
            m_done = true;
        if (!m_spare.empty()) {
            block = std::move(m_spare.back());
            m_spare.pop_back();
        } else {
            block = {};
        }
        lock.unlock();
        m_changed.notify_all();
        return !m_stop;
    };
    // Each statement `m_more` runs is read anew.
    std::optional<QueryRows> rows(std::in_place, m_query, int(m_width));
    const auto nextRow = [&] {
        while (!rows->next(block)) {
            if (rows->error().isValid() || !m_more || !m_more(m_query))
                return false;
            rows.emplace(m_query, int(m_width));
        }
        return true;
    };
    bool more = true;
    while (more) {
        block.reserve(BlockRows * m_width);
        while (more && block.size() < BlockRows * m_width && !m_stop)
            more = nextRow();
        // A failed fetch, or a failed next statement; read by the reader only after m_done.
        if (!more)
            m_error = rows->error().isValid() ? rows->error() : m_query.lastError();
        if (!hand(!more))
            return;
    }
}

QVariant *RowsAhead::nextBlock()
{
    std::unique_lock lock(m_mutex);
    m_current.clear();
    if (m_current.capacity() > 0)
        m_spare.push_back(std::move(m_current));
    m_current = {};
    m_at = 0;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_full.empty() || m_done; });
    if (m_full.empty())
        return nullptr;
    m_current = std::move(m_full.front());
    m_full.pop_front();
    lock.unlock();
    m_changed.notify_all();
    m_at = m_width;
    return m_current.data();
}

}  // namespace data::localsql
