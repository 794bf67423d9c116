#pragma once

// Progress of long reads: the dataset's fetch loop reports its stage and the
// rows read so far to the hooks installed; a hook answering false stops the
// read, which then raises ReadCancelled and keeps no rows.

#include "platform/data/DatabaseError.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace data {

class Connection;

struct ReadProgress {
    QString dataset;  // the dataset's objectName
    QString stage;    // "Running the query", "Reading rows"
    qint64 rows = 0;  // read so far by this dataset
};

using ReadProgressHook = std::function<bool(const ReadProgress &)>;

// Installs a hook for the reads made while the object lives; hooks nest and
// every one installed is asked.
class ReadProgressScope {
public:
    explicit ReadProgressScope(ReadProgressHook hook);
    ~ReadProgressScope();
    ReadProgressScope(const ReadProgressScope &) = delete;
    ReadProgressScope &operator=(const ReadProgressScope &) = delete;
};

// A read stopped through a progress hook (the user's Cancel).
class ReadCancelled : public DatabaseError {
public:
    ReadCancelled() : DatabaseError("The read was cancelled.") {}
};

// Tells the hooks; false when one of them asks to stop. The fetch loop counts
// its rows every `kReadProgressRows` rows; a dataset's read tells the hooks
// the count every 20 ms while it fetches (runWatched) and once at the end.
bool reportReadProgress(const ReadProgress &progress);
inline constexpr qint64 kReadProgressRows = 1000;
// True when hooks are installed (the fetch loop counts only then).
bool readProgressWatched();

// Runs `work` (a statement in the engine, the fetch of its rows) on a worker
// thread while this thread tells the hooks `progress()` every 20 ms, so that
// a progress box shows, paints and takes its Cancel however long the engine
// takes. The caller's objects are left to `work` until it ends. When a hook
// asks to stop, `stop` is set (for `work` to end early; the Cancel also stops
// the statement in the engine), `work` is waited for and false is returned.
// Without hooks `work` runs here. The connections `work` uses are the
// worker's until it ends (Connection::WorkerUse): a hook that lets events in
// cannot have this thread use them meanwhile.
bool runWatched(const std::function<void()> &work, const std::function<ReadProgress()> &progress,
                std::atomic<bool> *stop = nullptr, const QList<Connection *> &uses = {});

}  // namespace data
