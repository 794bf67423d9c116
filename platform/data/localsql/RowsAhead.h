#pragma once

// A server query's rows fetched on a worker thread a few blocks ahead of the
// reader, so that the server's fetch and the join's work on the rows run at
// the same time.

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace data::localsql {

class RowsAhead {
public:
    // Runs the query's next statement once its rows are read, on the worker:
    // false when none is left or it failed (the query's error tells which).
    using NextStatement = std::function<bool(QSqlQuery &)>;

    // Starts fetching the executed query's rows of `width` values, at most
    // `valuesAhead` of them (in whole blocks) before the reader, then the
    // rows of each statement `more` runs. The query's connection must not be
    // used elsewhere until this is gone.
    RowsAhead(QSqlQuery query, int width, size_t valuesAhead = 0, NextStatement more = {});
    ~RowsAhead();
    RowsAhead(const RowsAhead &) = delete;
    RowsAhead &operator=(const RowsAhead &) = delete;

    // The next row's values, which the caller may move from; null after the
    // last row (then `error` tells whether the fetch failed).
    QVariant *next()
    {
        if (m_at < m_current.size()) {
            QVariant *row = m_current.data() + m_at;
            m_at += m_width;
            return row;
        }
        return nextBlock();
    }
    const QSqlError &error() const { return m_error; }

private:
    QVariant *nextBlock();
    void fetch();

    QSqlQuery m_query;
    NextStatement m_more;
    size_t m_width;
    size_t m_blocksAhead;
    std::vector<QVariant> m_current;  // the block being read
    size_t m_at = 0;
    QSqlError m_error;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<QVariant>> m_full;   // fetched, not yet read
    std::vector<std::vector<QVariant>> m_spare; // read, their storage kept for the worker
    bool m_done = false;                        // the worker fetched the last row
    std::atomic<bool> m_stop = false;           // the reader is gone: the worker stops at its next row
    std::thread m_worker;
};

}  // namespace data::localsql
