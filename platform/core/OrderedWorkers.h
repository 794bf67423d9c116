#pragma once

// Work items done on a few threads beside their owner and handed back in the
// order they were given: a report's pages drawn, then compressed.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

template <typename In, typename Out>
class OrderedWorkers {
public:
    // Turns `in` into `out`, whose room is kept from item to item; may
    // throw. Each worker makes its own, on its thread.
    using Work = std::function<void(const In &in, Out &out)>;
    using MakeWork = std::function<Work()>;

    // `depth` items at most are in flight; `workers` threads (fewer on a
    // machine with fewer cores) work on them. A sleeping worker is woken
    // once `wakeBatch` items wait for one: waking a thread costs the owner a
    // call to the system, dearer than a small item's work.
    OrderedWorkers(MakeWork make, int workers, int depth, int wakeBatch = 3)
        : m_make(std::move(make)), m_slots(size_t(std::max(depth, 1))),
          m_wakeBatch(std::min<std::int64_t>(std::max(wakeBatch, 1), std::int64_t(m_slots.size())))
    {
        const int cores = int(std::thread::hardware_concurrency());
        const int count = std::max(1, std::min(workers, cores > 1 ? cores - 1 : 1));
        m_awake = count;
        for (int i = 0; i < count; ++i) {
            m_workers.push_back(std::make_unique<Worker>());
            Worker &w = *m_workers.back();
            w.thread = std::thread([this, &w] { run(w); });
        }
    }
    OrderedWorkers(const OrderedWorkers &) = delete;
    OrderedWorkers &operator=(const OrderedWorkers &) = delete;
    // Joins the workers; items not yet done are dropped.
    ~OrderedWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            for (auto &w : m_workers)
                w->wake.notify_one();
        }
        for (auto &w : m_workers)
            w->thread.join();
    }

    // The calls below are the owner's, from one thread.
    std::ptrdiff_t pending() const { return std::ptrdiff_t(m_submitted - m_taken); }
    bool full() const { return pending() == std::ptrdiff_t(m_slots.size()); }
    // Queues `in` (not when full()); `in` gets back the input of an earlier
    // item, so that its room is used again.
    void submit(In &in)
    {
        std::lock_guard lock(m_mutex);
        Slot &slot = m_slots[size_t(m_submitted % std::int64_t(m_slots.size()))];
        std::swap(slot.in, in);
        ++m_submitted;
        // A worker sleeps only when no item waits for it, and one that
        // finishes an item takes the next without a call to the system; the
        // owner wakes one only once a few items wait, as a futex call per
        // page cost the renderer a tenth of its time. take() wakes them for
        // fewer.
        if (m_submitted - m_claimed >= m_wakeBatch && m_awake < int(m_workers.size()))
            wakeOne();
    }
    // Whether the oldest pending item is done (one is pending).
    bool oldestDone()
    {
        std::lock_guard lock(m_mutex);
        return m_slots[size_t(m_taken % std::int64_t(m_slots.size()))].done;
    }
    // The oldest pending item done, waiting for it; valid until the next
    // submit(), and the owner may swap its content for room of its own.
    // Rethrows a failure of that item.
    Out &take()
    {
        Slot &slot = m_slots[size_t(m_taken % std::int64_t(m_slots.size()))];
        std::exception_ptr error;
        {
            std::unique_lock lock(m_mutex);
            if (!slot.done) {
                // The owner waits: every item queued gets a worker.
                for (std::int64_t unclaimed = m_submitted - m_claimed; unclaimed > 0 && m_awake < int(m_workers.size());
                     --unclaimed)
                    wakeOne();
                m_awaited = &slot;
                m_doneCv.wait(lock, [&slot] { return slot.done; });
                m_awaited = nullptr;
            }
            slot.done = false;
            error = std::exchange(slot.error, nullptr);
        }
        ++m_taken;
        if (error)
            std::rethrow_exception(error);
        return slot.out;
    }

private:
    struct Slot {
        In in{};
        Out out{};
        std::exception_ptr error;
        bool done = false;
    };
    struct Worker {
        std::condition_variable wake;
        bool asleep = false;
        std::thread thread;
    };

    // Under the lock.
    void wakeOne()
    {
        for (auto &w : m_workers)
            if (w->asleep) {
                w->asleep = false;
                ++m_awake;
                w->wake.notify_one();
                return;
            }
    }

    void run(Worker &self)
    {
        Work work;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_stop)
                return;
            if (m_claimed < m_submitted) {
                Slot &slot = m_slots[size_t(m_claimed++ % std::int64_t(m_slots.size()))];
                lock.unlock();
                std::exception_ptr error;
                try {
                    if (!work)
                        work = m_make();
                    work(slot.in, slot.out);
                } catch (...) {
                    error = std::current_exception();
                }
                lock.lock();
                slot.error = error;
                slot.done = true;
                if (m_awaited == &slot)
                    m_doneCv.notify_one();
                continue;
            }
            self.asleep = true;
            --m_awake;
            self.wake.wait(lock, [this, &self] { return !self.asleep || m_stop; });
            if (self.asleep) {
                self.asleep = false;
                ++m_awake;
            }
        }
    }

    const MakeWork m_make;
    std::mutex m_mutex;
    std::condition_variable m_doneCv;
    std::vector<Slot> m_slots;
    const std::int64_t m_wakeBatch;
    // Items counted since the start, the slot being a count modulo the depth.
    std::int64_t m_submitted = 0;  // written by the owner under the lock
    std::int64_t m_claimed = 0;    // under the lock
    std::int64_t m_taken = 0;      // the owner's alone
    int m_awake = 0;         // workers not asleep, under the lock
    const Slot *m_awaited = nullptr;  // the slot the owner waits for
    bool m_stop = false;
    std::vector<std::unique_ptr<Worker>> m_workers;  // last: started once the rest exists
};

}  // namespace platform
