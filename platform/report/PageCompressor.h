#pragma once

// Compresses a report's pages on a few threads beside the renderer and hands
// them back in the order they were given.

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace report {

class PageCompressor {
public:
    // Writes the compressed form of `raw` into `out`, whose room is kept from
    // page to page; may throw. Each worker makes its own, on its thread.
    using Compress = std::function<void(const QByteArray &raw, QByteArray &out)>;
    using MakeCompress = std::function<Compress()>;

    // qCompress's format (the length, then a zlib stream) at level 1.
    static Compress deflater();

    // `depth` pages at most are in flight; `workers` threads (fewer on a
    // machine with fewer cores) compress them.
    explicit PageCompressor(MakeCompress make = deflater, int workers = 2, int depth = 8);
    PageCompressor(const PageCompressor &) = delete;
    PageCompressor &operator=(const PageCompressor &) = delete;
    // Joins the workers; pages not yet compressed are dropped.
    ~PageCompressor();

    // The calls below are the owner's, from one thread.
    qsizetype pending() const { return qsizetype(m_submitted - m_taken); }
    bool full() const { return pending() == qsizetype(m_slots.size()); }
    // Queues `raw` (not when full()); `raw` gets back the buffer of an
    // earlier page, so that no buffer is allocated per page.
    void submit(QByteArray &raw);
    // Whether the oldest pending page is compressed (one is pending).
    bool oldestDone();
    // The oldest pending page compressed, waiting for it; valid until the
    // next submit(). Rethrows a failure to compress that page.
    QByteArrayView take();

private:
    struct Slot {
        QByteArray in;
        QByteArray out;
        std::exception_ptr error;
        bool done = false;
    };
    struct Worker {
        std::condition_variable wake;
        bool asleep = false;
        std::thread thread;
    };

    void run(Worker &self);
    void wakeOne();

    const MakeCompress m_make;
    std::mutex m_mutex;
    std::condition_variable m_doneCv;
    std::vector<Slot> m_slots;
    // Pages counted since the start, the slot being a count modulo the depth.
    qint64 m_submitted = 0;  // written by the owner under the lock
    qint64 m_claimed = 0;    // under the lock
    qint64 m_taken = 0;      // the owner's alone
    int m_awake = 0;         // workers not asleep, under the lock
    const Slot *m_awaited = nullptr;  // the slot the owner waits for
    bool m_stop = false;
    std::vector<std::unique_ptr<Worker>> m_workers;  // last: started once the rest exists
};

}  // namespace report
