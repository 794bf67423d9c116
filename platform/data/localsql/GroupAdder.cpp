// Grouping beside the join: batches of rows handed to a thread that adds them.

#include "platform/data/localsql/GroupAdder.h"

#include <utility>

namespace data::localsql {

// Rows written through next() fill m_current, and handOver() queues each full batch for a thread
// it starts on first use. run() adds the batches to the groups and returns their storage through
// m_spare for reuse. finish() must follow the last row: it adds the partial batch, on the thread
// if there is one, and joins it before the failure is read. One condition variable serves both
// sides, so each wait tests its own predicate.
GroupAdder::GroupAdder(RowGroups &groups, size_t width)
    : m_groups(groups), m_width(width), m_current(BatchRows * width)
{
}

GroupAdder::~GroupAdder()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void GroupAdder::add(const Batch &batch)
{
    try {
        for (size_t r = 0; r < batch.rows && !m_refused; ++r)
            if (!m_groups.add(batch.values.data() + r * m_width))
                m_refused = true;
    } catch (...) {
        // Kept for finish() to rethrow on the caller's thread: an exception leaving the thread's
        // function would end the program.
        m_failure = std::current_exception();
        m_refused = true;
    }
}

void GroupAdder::handOver()
{
    Batch full{std::move(m_current), m_rows};
    m_rows = 0;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    // Bounds the memory queued. After a refusal the thread still takes batches, adding none of
    // their rows, so this wait ends.
    m_changed.wait(lock, [this] { return m_full.size() < BatchesAhead; });
    m_full.push_back(std::move(full));
    if (m_spare.empty()) {
        m_current.assign(BatchRows * m_width, QVariant());
    } else {
        m_current = std::move(m_spare.back().values);
        m_spare.pop_back();
    }
    lock.unlock();
    m_changed.notify_all();
}

void GroupAdder::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_closing || !m_full.empty(); });
        // m_stop leaves queued batches behind, while m_closing ends the loop only once the queue
        // is empty.
        if (m_stop || m_full.empty())
            return;
        Batch batch = std::move(m_full.front());
        m_full.pop_front();
        lock.unlock();
        m_changed.notify_all();  // room for the caller's next batch
        add(batch);
        lock.lock();
        m_spare.push_back(std::move(batch));
    }
}

bool GroupAdder::finish()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            // Queued in the same locked section as m_closing, so the thread cannot see the close
            // without the last batch.
            m_full.push_back(Batch{std::move(m_current), std::exchange(m_rows, 0)});
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    } else {
        add(Batch{std::move(m_current), std::exchange(m_rows, 0)});
    }
    m_current.clear();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return !m_refused;
}

}  // namespace data::localsql
