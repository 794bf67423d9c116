// Page compression on worker threads, and the codec each runs.

#include "platform/report/PageCompressor.h"

#include <QtEndian>
#include <algorithm>
#include <lz4.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace report {

namespace {

// Pages queued before the renderer wakes a worker.
constexpr qint64 kWakeBatch = 3;

// Pages go through LZ4 rather than zlib: deflate took a seventh of a large
// report's processor time beside a renderer that competes for the same
// cores, where LZ4 costs a fraction of that for pages a little larger.
// Each compressor keeps its state's room from page to page instead of
// allocating it per page.
class Lz4Compressor {
public:
    Lz4Compressor() : m_state(size_t(LZ4_sizeofState())) {}

    void compress(const QByteArray &raw, QByteArray &out)
    {
        if (raw.size() > LZ4_MAX_INPUT_SIZE)
            throw std::runtime_error("Cannot compress the report pages.");
        const int bound = LZ4_compressBound(int(raw.size()));
        out.resize(qsizetype(kLengthBytes) + bound);  // keeps its room when it shrinks
        char *into = out.data();
        qToBigEndian(quint32(raw.size()), into);
        const int written = LZ4_compress_fast_extState(m_state.data(), raw.constData(), into + kLengthBytes, int(raw.size()),
                                                       bound, 1);
        if (written <= 0)
            throw std::runtime_error("Cannot compress the report pages.");
        out.resize(qsizetype(kLengthBytes) + written);
    }

private:
    static constexpr int kLengthBytes = 4;
    std::vector<char> m_state;
};

}  // namespace

PageCompressor::Compress PageCompressor::fast()
{
    auto compressor = std::make_shared<Lz4Compressor>();
    return [compressor](const QByteArray &raw, QByteArray &out) { compressor->compress(raw, out); };
}

QByteArray PageCompressor::uncompress(QByteArrayView blob)
{
    constexpr qsizetype lengthBytes = 4;
    if (blob.size() < lengthBytes)
        throw std::runtime_error("A report page cannot be read back.");
    const quint32 length = qFromBigEndian<quint32>(blob.data());
    if (length > quint32(LZ4_MAX_INPUT_SIZE))
        throw std::runtime_error("A report page cannot be read back.");
    QByteArray raw(qsizetype(length), Qt::Uninitialized);
    const int read = LZ4_decompress_safe(blob.data() + lengthBytes, raw.data(), int(blob.size() - lengthBytes),
                                         int(length));
    if (read != int(length))
        throw std::runtime_error("A report page cannot be read back.");
    return raw;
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
