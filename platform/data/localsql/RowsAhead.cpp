// Workers fetching a query's rows in blocks and making their values while the reader works on the blocks before.

#include "platform/data/localsql/RowsAhead.h"

#include "platform/data/QueryRows.h"

#include <optional>

namespace data::localsql {

namespace {

constexpr size_t BlockRows = 512;
constexpr size_t BlocksAhead = 8;  // blocks of values, by default: enough to keep both busy, little held
// Beyond this a row is handed over as values: a block of stored rows holds
// each text at its declared length.
constexpr size_t StoredRowBytesAtMost = 2048;

}  // namespace

RowsAhead::RowsAhead(QSqlQuery query, int width, size_t valuesAhead, NextStatement more)
    : RowsAhead(std::move(query), width, valuesAhead, std::move(more), {})
{
}

RowsAhead::RowsAhead(QSqlQuery query, NextStatement start, int width)
    : RowsAhead(std::move(query), width, 0, {}, std::move(start))
{
}

RowsAhead::RowsAhead(QSqlQuery query, int width, size_t valuesAhead, NextStatement more, NextStatement start)
    : m_query(std::move(query)), m_start(std::move(start)), m_more(std::move(more)),
      m_width(size_t(std::max(1, width))),
      m_bytesAhead(std::max(BlocksAhead * BlockRows * m_width, valuesAhead) * sizeof(QVariant))
{
    m_worker = std::thread([this] { fetch(); });
    m_maker = std::thread([this] { make(); });
}

RowsAhead::~RowsAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_worker.join();
    m_maker.join();
}

void RowsAhead::fetch()
{
    Block block;
    const auto hand = [&](bool last) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || m_bytesHeld < m_bytesAhead; });
        if (!block.values.empty() || !block.stored.empty()) {
            m_bytesHeld += block.bytes();
            m_fetched.push_back(std::move(block));
        }
        if (last)
            m_fetchedAll = true;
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
    if (m_start && !m_start(m_query)) {
        m_error = m_query.lastError();  // read by the reader only after m_done
        hand(true);
        return;
    }
    // Each statement `m_more` runs is read anew, from a block of its own.
    // Rows of a modest size are handed over as stored; wide ones (long
    // texts) as values, which hold only what each text is.
    std::optional<QueryRows> rows(std::in_place, m_query, int(m_width));
    const auto storedOf = [](const QueryRows &r) {
        std::shared_ptr<const QueryRows::Stored> how = r.stored();
        return how && how->rowBytes() <= StoredRowBytesAtMost ? how : nullptr;
    };
    std::shared_ptr<const QueryRows::Stored> how = storedOf(*rows);
    bool more = true;
    while (more) {
        block.how = how;
        if (how)
            block.stored.reserve(BlockRows * how->rowBytes());
        else
            block.values.reserve(BlockRows * m_width);
        size_t count = 0;
        while (count < BlockRows && !m_stop) {
            if (how ? rows->fetchStored(block.stored) : rows->next(block.values)) {
                ++count;
                continue;
            }
            if (rows->error().isValid() || !m_more || !m_more(m_query)) {
                more = false;
                break;
            }
            rows.emplace(m_query, int(m_width));
            how = storedOf(*rows);
            break;
        }
        // A failed fetch, or a failed next statement; read by the reader only after m_done.
        if (!more)
            m_error = rows->error().isValid() ? rows->error() : m_query.lastError();
        else if (count == 0 && !m_stop)
            continue;  // a statement without rows
        if (!hand(!more))
            return;
    }
}

void RowsAhead::make()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_fetched.empty() || m_fetchedAll; });
        if (m_stop)
            return;
        if (m_fetched.empty()) {
            m_done = true;
            lock.unlock();
            m_changed.notify_all();
            return;
        }
        Block block = std::move(m_fetched.front());
        m_fetched.pop_front();
        m_bytesHeld -= block.bytes();
        lock.unlock();
        if (block.how) {
            const size_t bytes = block.how->rowBytes();
            block.values.reserve(block.stored.size() / bytes * m_width);
            for (size_t at = 0; at < block.stored.size(); at += bytes)
                block.how->values(block.stored.data() + at, block.values);
            block.stored.clear();
            block.how.reset();
        }
        lock.lock();
        m_bytesHeld += block.bytes();
        m_full.push_back(std::move(block));
        m_changed.notify_all();
    }
}

QVariant *RowsAhead::nextBlock()
{
    std::unique_lock lock(m_mutex);
    m_current.clear();
    m_at = 0;
    m_changed.wait(lock, [&] { return !m_full.empty() || m_done; });
    if (m_full.empty())
        return nullptr;
    Block block = std::move(m_full.front());
    m_full.pop_front();
    m_bytesHeld -= block.bytes();
    // The block's storage goes back to the worker (its values' with the
    // block read before).
    m_current.swap(block.values);
    m_spare.push_back(std::move(block));
    lock.unlock();
    m_changed.notify_all();
    m_at = m_width;
    return m_current.data();
}

}  // namespace data::localsql
