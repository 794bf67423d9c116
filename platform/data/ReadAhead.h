#pragma once

// A read started before its rows are asked for: the statement runs on a
// worker thread over an attachment of its own while the program goes on
// (a filter's lists while the user chooses, a report's lines while its
// summary is made); the reader takes the rows when it needs them.

#include "platform/core/DoneFlag.h"
#include "platform/data/RowFetch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace data {

class Connection;

class ReadAhead {
public:
    using Params = QList<QPair<QString, QVariant>>;
    // Starts reading `text` with these parameter values through an
    // attachment like `connection`'s; `whenDone` runs on `context`'s thread
    // after the read ends; the context outlives this object.
    ReadAhead(Connection &connection, QString text, Params params, QObject *context = nullptr,
              std::function<void()> whenDone = {});
    // Stops a read still running and waits for its thread.
    ~ReadAhead();
    // Told just before a stop is sent to a read's attachment, on the thread
    // that stops it (tests check what the worker may do meanwhile); empty: none.
    static void setStopObserver(std::function<void()> observer);
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    const QString &text() const { return m_text; }
    // Whether a read of `text` with the parameters `valueOf` gives is this one.
    bool serves(const QString &text, const std::function<QVariant(const QString &)> &valueOf) const;
    bool finished() const { return m_done.isSet(); }
    // Whether the read has ended, waiting at most `most` for it.
    bool waitFinished(std::chrono::milliseconds most) { return m_done.waitFor(most); }
    bool failed() const { return finished() && !m_error.isEmpty(); }

    struct Rows {
        FetchColumns columns;
        ValueStore values;
        size_t count = 0;
    };
    // Waits for the read to end and hands its rows over once; raises the
    // statement's error as a read in place would.
    Rows take();

private:
    void run(const QString &qtName);

    QString m_text;
    Params m_params;
    QString m_host, m_database, m_user, m_password, m_options;
    int m_port = 0;
    int m_perChar = 1;
    QObject *m_context = nullptr;  // outlives this
    std::function<void()> m_whenDone;

    Rows m_rows;
    QString m_error;
    platform::DoneFlag m_done;
    std::atomic<bool> m_stop = false;
    // The worker's attachment while it reads, for a stop. The worker clears
    // it before it detaches and a stop is sent while holding the mutex, so a
    // stop never reaches an attachment made since under the same number.
    std::mutex m_handleMutex;
    quintptr m_handle = 0;
    bool m_taken = false;
    std::thread m_thread;  // last: starts once the rest exists
};

}  // namespace data
