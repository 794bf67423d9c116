// The hooks told of the progress of long reads.

#include "platform/data/ReadProgress.h"

#include "platform/core/DoneFlag.h"
#include "platform/data/Connection.h"

#include <exception>
#include <thread>
#include <vector>

namespace data {

namespace {

// Keeps one stack of progress hooks for the whole process and lets long work run on a second
// thread while the calling thread polls them. Scope objects push and pop the hooks, so scopes must
// end in the reverse order of their making. runWatched hands snapshots to reportReadProgress and
// turns a false answer into the stop flag.
std::vector<ReadProgressHook> &hooks()
{
    static std::vector<ReadProgressHook> installed;
    return installed;
}

}  // namespace

ReadProgressScope::ReadProgressScope(ReadProgressHook hook) { hooks().push_back(std::move(hook)); }

ReadProgressScope::~ReadProgressScope() { hooks().pop_back(); }

bool readProgressWatched() { return !hooks().empty(); }

bool reportReadProgress(const ReadProgress &progress)
{
    bool goOn = true;
    const std::vector<ReadProgressHook> current = hooks();  // a hook may install another
    // The hook stands left of the &&, so it is called even after an earlier one answered false; an
    // empty hook counts as a yes.
    for (const ReadProgressHook &hook : current)
        goOn = (!hook || hook(progress)) && goOn;
    return goOn;
}

bool runWatched(const std::function<void()> &work, const std::function<ReadProgress()> &progress,
                std::atomic<bool> *stop, const QList<Connection *> &uses)
{
    if (!readProgressWatched()) {
        work();
        return true;
    }
    platform::DoneFlag done;
    std::exception_ptr failure;
    Connection::WorkerUse use(uses);
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Ended before `done` is set, so the waiting thread never wakes while the worker still
        // holds the connections.
        use.end();
        done.set();
    });
    bool goOn = true;
    while (!done.isSet()) {
        if (goOn && !reportReadProgress(progress())) {
            goOn = false;
            if (stop)
                *stop = true;
        }
        done.waitFor(std::chrono::milliseconds(20));
    }
    worker.join();
    // After a refusal the work's exception is dropped: the caller gets false instead.
    if (failure && goOn)
        std::rethrow_exception(failure);
    return goOn;
}

}  // namespace data
