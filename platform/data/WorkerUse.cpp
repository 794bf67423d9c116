// Connections lent to a worker thread: their own thread waits for the worker
// before it uses one, and actions held back run once no worker uses any.

#include "platform/data/Connection.h"

#include <QMetaObject>
#include <QPointer>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace data {

namespace {

// One mutex guards the use count and lender of each connection, the number of connections lent
// out, and the held actions. Constructing a WorkerUse raises the counts and records the calling
// thread as lender; end(), called directly or by the destructor, lowers them and wakes the
// waiters. waitForWorker() blocks the lending thread alone, so the worker passes straight through.
// A destructor that finds no connection in use takes the held actions and queues them on their
// contexts.
std::mutex g_usesMutex;
std::condition_variable g_useEnded;
int g_connectionsInUse = 0;

struct HeldAction {
    QPointer<QObject> context;
    std::function<void()> action;
};
std::vector<HeldAction> g_held;

}  // namespace

Connection::WorkerUse::WorkerUse(const QList<Connection *> &connections) : m_connections(connections)
{
    const std::thread::id lender = std::this_thread::get_id();
    const std::lock_guard<std::mutex> lock(g_usesMutex);
    for (Connection *c : std::as_const(m_connections)) {
        // A connection lent twice counts once in g_connectionsInUse and keeps its first lender:
        // m_workerUses goes 0, 1, 2 while the total rises by one.
        if (c->m_workerUses++ > 0)
            continue;
        c->m_lender = lender;
        ++g_connectionsInUse;
    }
}

Connection::WorkerUse::~WorkerUse()
{
    end();
    std::vector<HeldAction> due;
    {
        const std::lock_guard<std::mutex> lock(g_usesMutex);
        if (g_connectionsInUse == 0)
            due.swap(g_held);
    }
    // Queued, not run here: the caller is still inside its read.
    for (HeldAction &held : due)
        if (held.context)
            QMetaObject::invokeMethod(held.context, std::move(held.action), Qt::QueuedConnection);
}

void Connection::WorkerUse::end()
{
    {
        const std::lock_guard<std::mutex> lock(g_usesMutex);
        // The destructor calls end() again after an explicit call; without this the counts would
        // drop twice.
        if (m_ended)
            return;
        m_ended = true;
        for (Connection *c : std::as_const(m_connections)) {
            if (--c->m_workerUses > 0)
                continue;
            c->m_lender = {};
            --g_connectionsInUse;
        }
    }
    g_useEnded.notify_all();
}

bool Connection::inWorkerUse() const
{
    const std::lock_guard<std::mutex> lock(g_usesMutex);
    return m_workerUses > 0;
}

void Connection::whenNoWorkerUse(QObject *context, std::function<void()> action)
{
    {
        const std::lock_guard<std::mutex> lock(g_usesMutex);
        if (g_connectionsInUse > 0) {
            // The context is held weakly: if it is destroyed before the action is due, the action
            // is dropped.
            g_held.push_back({context, std::move(action)});
            return;
        }
    }
    // Run after the lock is released: the mutex is not recursive, and the action may itself call
    // inWorkerUse().
    action();
}

void Connection::waitForWorker() const
{
    std::unique_lock<std::mutex> lock(g_usesMutex);
    g_useEnded.wait(lock, [this] { return m_workerUses == 0 || m_lender != std::this_thread::get_id(); });
}

}  // namespace data
