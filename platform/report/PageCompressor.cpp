// Page compression on worker threads, and the deflate each runs.

#include "platform/report/PageCompressor.h"

#include <QtEndian>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <zlib.h>

namespace report {

namespace {

// Pages queued before the renderer wakes a worker.
constexpr qint64 kWakeBatch = 3;

// Compresses page after page with one compressor: a fresh one per page
// allocated and cleared its tables, and the C library handed them back to
// the system, for every page.
class Deflater {
public:
    Deflater() = default;
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_z);
    }

    void compress(const QByteArray &raw, QByteArray &out)
    {
        if (!m_ready) {
            if (deflateInit(&m_z, 1) != Z_OK)
                throw std::runtime_error("Cannot compress the report pages.");
            m_ready = true;
        } else {
            deflateReset(&m_z);
        }
        const qsizetype bound = qsizetype(4 + compressBound(uLong(raw.size())));
        out.resize(bound);  // keeps its room when it shrinks
        char *into = out.data();
        qToBigEndian(quint32(raw.size()), into);
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        m_z.avail_in = uInt(raw.size());
        m_z.next_out = reinterpret_cast<Bytef *>(into + 4);
        m_z.avail_out = uInt(bound - 4);
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("Cannot compress the report pages.");
        out.resize(qsizetype(4 + m_z.total_out));
    }

private:
    z_stream m_z{};
    bool m_ready = false;
};

}  // namespace

PageCompressor::Compress PageCompressor::deflater()
{
    auto deflater = std::make_shared<Deflater>();
    return [deflater](const QByteArray &raw, QByteArray &out) { deflater->compress(raw, out); };
}

PageCompressor::PageCompressor(MakeCompress make, int workers, int depth)
    : m_make(std::move(make)), m_slots(size_t(std::max(depth, 1)))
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

PageCompressor::~PageCompressor()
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

// Under the lock.
void PageCompressor::wakeOne()
{
    for (auto &w : m_workers)
        if (w->asleep) {
            w->asleep = false;
            ++m_awake;
            w->wake.notify_one();
            return;
        }
}

void PageCompressor::submit(QByteArray &raw)
{
    std::lock_guard lock(m_mutex);
    Slot &slot = m_slots[size_t(m_submitted % qint64(m_slots.size()))];
    slot.in.swap(raw);
    ++m_submitted;
    // A worker sleeps only when no page waits for it, and one that finishes
    // a page takes the next without a call to the system; the renderer wakes
    // one only once a few pages wait, as a futex call per page cost it a
    // tenth of its time. take() wakes them for fewer.
    if (m_submitted - m_claimed >= std::min(kWakeBatch, qint64(m_slots.size())) && m_awake < int(m_workers.size()))
        wakeOne();
}

bool PageCompressor::oldestDone()
{
    std::lock_guard lock(m_mutex);
    return m_slots[size_t(m_taken % qint64(m_slots.size()))].done;
}

QByteArrayView PageCompressor::take()
{
    Slot &slot = m_slots[size_t(m_taken % qint64(m_slots.size()))];
    std::exception_ptr error;
    {
        std::unique_lock lock(m_mutex);
        if (!slot.done) {
            // The owner waits: every page queued gets a worker.
            for (qint64 unclaimed = m_submitted - m_claimed; unclaimed > 0 && m_awake < int(m_workers.size());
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

void PageCompressor::run(Worker &self)
{
    Compress compress;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop)
            return;
        if (m_claimed < m_submitted) {
            Slot &slot = m_slots[size_t(m_claimed++ % qint64(m_slots.size()))];
            lock.unlock();
            std::exception_ptr error;
            try {
                if (!compress)
                    compress = m_make();
                compress(slot.in, slot.out);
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

}  // namespace report
