#pragma once

// A server query's rows fetched on a worker thread a few blocks ahead of the
// reader, so that the server's fetch and the join's work on the rows run at
// the same time; a second worker makes the fetched rows' values in between.

#include "platform/data/QueryRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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
    // about `valuesAhead` of them (in whole blocks; rows handed over as
    // stored by the bytes as many values take) before the reader, then the
    // rows of each statement `more` runs. The query's connection must not be
    // used elsewhere until this is gone.
    RowsAhead(QSqlQuery query, int width, size_t valuesAhead = 0, NextStatement more = {});
    // The same with the query run by `start` on the worker first, so that
    // its server's first work (a sort before the first row) goes on beside
    // the reader's; a statement it fails leaves its error for error().
    RowsAhead(QSqlQuery query, NextStatement start, int width);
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
    // Rows fetched: their values, or the rows as the client library stored
    // them, whose values the maker makes (the fetching worker's time goes to
    // the server's fetch alone).
    struct Block {
        std::vector<QVariant> values;
        std::vector<char> stored;
        std::shared_ptr<const QueryRows::Stored> how;  // set while the rows are stored
        size_t bytes() const { return stored.size() + values.size() * sizeof(QVariant); }
    };

    QVariant *nextBlock();
    void fetch();
    void make();

    RowsAhead(QSqlQuery query, int width, size_t valuesAhead, NextStatement more, NextStatement start);

    QSqlQuery m_query;
    NextStatement m_start;
    NextStatement m_more;
    size_t m_width;
    // What the blocks fetched and not yet read may hold: values as
    // QVariants, stored rows by their bytes (a text at its declared length).
    size_t m_bytesAhead;
    size_t m_bytesHeld = 0;
    std::vector<QVariant> m_current;  // the block being read
    size_t m_at = 0;
    QSqlError m_error;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_fetched;  // fetched, their values not yet made
    std::deque<Block> m_full;     // their values made, not yet read
    std::vector<Block> m_spare;   // read, their storage kept for the worker
    bool m_fetchedAll = false;    // the worker fetched the last row
    bool m_done = false;          // and the maker made the last values
    std::atomic<bool> m_stop = false;  // the reader is gone: the workers stop at their next row
    std::thread m_worker, m_maker;
};

}  // namespace data::localsql
