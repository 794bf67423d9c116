#pragma once

// Rows added to a grouping on a thread of their own, a batch at a time,
// while the caller joins the next ones: a driver's row costs about as much to
// join as to group.

#include "platform/data/localsql/RowGroups.h"

#include <QVariant>
#include <condition_variable>
#include <deque>
#include <exception>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace data::localsql {

class GroupAdder {
public:
    // Rows of `width` values each. The first batch is added on the caller's
    // thread when it stays the only one: a short read starts no thread.
    GroupAdder(RowGroups &groups, size_t width);
    ~GroupAdder();  // stops the thread; rows not yet added are dropped
    GroupAdder(const GroupAdder &) = delete;
    GroupAdder &operator=(const GroupAdder &) = delete;

    // Room for the next row's values, which the caller sets (they may hold
    // an earlier batch's values until then).
    QVariant *next()
    {
        if (m_rows == BatchRows)
            handOver();
        return m_current.data() + m_rows++ * m_width;
    }
    // False once a row was refused or failed; the caller stops and finishes.
    bool taking() const { return !m_refused; }
    // Adds the rows left and waits for them: whether the groups took every
    // row (RowGroups::add). Rethrows a row's failure.
    bool finish();

private:
    static constexpr size_t BatchRows = 512;
    static constexpr size_t BatchesAhead = 4;
    struct Batch {
        std::vector<QVariant> values;
        size_t rows = 0;
    };

    void handOver();
    void run();
    void add(const Batch &batch);  // on the thread that owns the groups now

    RowGroups &m_groups;
    const size_t m_width;
    std::vector<QVariant> m_current;
    size_t m_rows = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_full;     // handed over, not yet added
    std::vector<Batch> m_spare;   // added, their room kept for the caller
    bool m_closing = false;       // the last batch is handed over
    bool m_stop = false;          // the caller is gone
    std::atomic<bool> m_refused = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace data::localsql
