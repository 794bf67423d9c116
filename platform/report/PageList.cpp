#include "platform/report/PageList.h"

#include "platform/report/PageCodec.h"
#include "platform/core/FreedMemory.h"

#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

namespace report {

namespace {

// Encoded pages are kept in memory up to this size, then written to a file.
constexpr qint64 kMemoryLimit = 4 * 1024 * 1024;
// Pages kept in memory are packed into blocks that double from the first
// size to a huge page's: an allocation per page searched the C library's
// bins among the renderer's freed texts, and paid a fault per 4 KB.
constexpr qsizetype kFirstBlock = 64 * 1024;
constexpr qsizetype kLargestBlock = qsizetype(platform::kHugeBlockBytes);

// One block of packed pages; it never moves.
struct Block {
    explicit Block(qsizetype room)
        : data(static_cast<char *>(room == kLargestBlock ? platform::allocateHugeBlock() : std::malloc(size_t(room)))),
          capacity(room)
    {
        if (!data)
            throw std::bad_alloc();
    }
    Block(Block &&other) noexcept : data(std::exchange(other.data, nullptr)), size(other.size), capacity(other.capacity) {}
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    Block &operator=(Block &&) = delete;
    ~Block() { std::free(data); }

    char *data;
    qsizetype size = 0;
    qsizetype capacity;
};

// Compresses page after page in qCompress's format (the length, then a zlib
// stream) with one compressor and one output buffer: a fresh compressor per
// page allocated and cleared its tables, and the C library handed them back
// to the system, for every page.
class Compressor {
public:
    Compressor() = default;
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;
    ~Compressor()
    {
        if (m_ready)
            deflateEnd(&m_z);
    }

    // The room a compressed page of `rawSize` bytes may take.
    static qsizetype room(qsizetype rawSize) { return qsizetype(4 + compressBound(uLong(rawSize))); }

    // The compressed page, written `into` (room(raw.size()) bytes) or into
    // the compressor's own buffer, valid until the next call.
    QByteArrayView compress(const QByteArray &raw, char *into = nullptr)
    {
        if (!m_ready) {
            if (deflateInit(&m_z, 1) != Z_OK)
                throw std::runtime_error("Cannot compress the report pages.");
            m_ready = true;
        } else {
            deflateReset(&m_z);
        }
        const qsizetype bound = room(raw.size());
        if (!into) {
            m_out.resize(bound);
            into = m_out.data();
        }
        qToBigEndian(quint32(raw.size()), into);
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        m_z.avail_in = uInt(raw.size());
        m_z.next_out = reinterpret_cast<Bytef *>(into + 4);
        m_z.avail_out = uInt(bound - 4);
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("Cannot compress the report pages.");
        return QByteArrayView(into, qsizetype(4 + m_z.total_out));
    }

private:
    z_stream m_z{};
    bool m_ready = false;
    QByteArray m_out;
};

// Compresses the pages beside the renderer, one at a time: a page's
// compression overlaps the layout of the next one.
class CompressThread {
public:
    CompressThread() : m_thread([this] { run(); }) {}
    CompressThread(const CompressThread &) = delete;
    CompressThread &operator=(const CompressThread &) = delete;
    ~CompressThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

    // Starts on `raw` (after take() gave the previous page); `raw` gets back
    // the previous page's buffer, so that no buffer is allocated per page.
    // With `into`, the page is compressed there (Compressor::room bytes).
    void submit(QByteArray &raw, char *into = nullptr)
    {
        std::lock_guard lock(m_mutex);
        m_in.swap(raw);
        m_into = into;
        m_busy = true;
        m_cv.notify_all();
    }
    // The compressed page, once done, valid until the next submit();
    // rethrows a failure to compress it. The caller copies what it keeps, so
    // that the pages live in the renderer's own heap, handed back when the
    // report closes, not in the worker's.
    QByteArrayView take()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return m_out;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_stop || m_busy; });
            if (m_stop)
                return;
            lock.unlock();
            QByteArrayView out;
            std::exception_ptr error;
            try {
                out = m_compressor.compress(m_in, m_into);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            m_out = out;
            m_error = error;
            m_busy = false;
            m_cv.notify_all();
        }
    }

    Compressor m_compressor;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QByteArray m_in;  // the worker's alone while busy
    char *m_into = nullptr;  // likewise
    QByteArrayView m_out;  // into the compressor's buffer
    std::exception_ptr m_error;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the rest exists
};

Page decode(QByteArrayView blob)
{
    return pagecodec::decode(qUncompress(reinterpret_cast<const uchar *>(blob.data()), blob.size()));
}

}  // namespace

struct PageSequence::Storage {
    struct Entry {
        qint64 offset;  // in the file, or in its block
        qint32 length;
        qint32 block;   // -1: in the file
    };
    std::vector<Entry> index;
    // The pages held in memory, packed one after another in blocks that are
    // never reallocated: one growing array copied every page again at each
    // growth.
    std::vector<Block> blocks;
    qint64 memoryBytes = 0;
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileBytes = 0;
    std::optional<Page> tail;
    // The last page as the renderer wrote it, decoded into `tail` only when
    // read as a page.
    QByteArray rawTail;
    bool hasRawTail = false;
    QByteArray scratch;
    std::unique_ptr<CompressThread> compressor;  // started by the second page
    bool compressing = false;  // a page is with the compressor, not yet in `index`
    qint32 pendingBlock = -1;  // the block it is compressed into, if any
    bool spill = true;
    mutable qsizetype cachedIndex = -1;
    mutable Page cached;

    void store(const Page &page)
    {
        pagecodec::encode(page, scratch);
        storeEncoded(scratch);
    }

    // `raw` gets back the buffer of the page the compressor held. A page
    // kept in memory is compressed straight into the room it takes in its
    // block, by the compressor's thread, which so also pays for the block's
    // first touch.
    void storeEncoded(QByteArray &raw)
    {
        if (!compressor)
            compressor = std::make_unique<CompressThread>();
        settle();
        char *into = nullptr;
        if (!spill) {
            const qsizetype room = Compressor::room(raw.size());
            makeRoom(room);
            pendingBlock = qint32(blocks.size() - 1);
            into = blocks.back().data + blocks.back().size;
        }
        compressor->submit(raw, into);
        compressing = true;
    }

    void makeRoom(qsizetype room)
    {
        if (blocks.empty() || blocks.back().capacity - blocks.back().size < room) {
            const qsizetype next = blocks.empty() ? kFirstBlock : std::min(2 * blocks.back().capacity, kLargestBlock);
            blocks.emplace_back(room > next ? room : next);
        }
    }

    // Stores the last page, to make way for another.
    void storeTail()
    {
        if (tail) {
            store(*tail);
            tail.reset();
        } else if (hasRawTail) {
            storeEncoded(rawTail);
            hasRawTail = false;
        }
    }

    Page &decodedTail()
    {
        if (hasRawTail) {
            tail = pagecodec::decode(rawTail);
            hasRawTail = false;
        }
        return *tail;
    }

    // Places the page the compressor holds, if any.
    void settle()
    {
        if (!compressing)
            return;
        compressing = false;
        const qint32 block = std::exchange(pendingBlock, -1);
        const QByteArrayView blob = compressor->take();
        if (block < 0)
            return place(blob);
        Block &b = blocks[size_t(block)];
        index.push_back({qint64(b.size), qint32(blob.size()), block});
        b.size += blob.size();
        memoryBytes += blob.size();
    }

    void place(QByteArrayView blob)
    {
        if (spill && (file || memoryBytes + blob.size() > kMemoryLimit)) {
            if (!file) {
                file = std::make_unique<QTemporaryFile>();
                if (!file->open())
                    throw std::runtime_error("Cannot create a temporary file for the report pages.");
            }
            file->seek(fileBytes);
            if (file->write(blob.data(), blob.size()) != blob.size())
                throw std::runtime_error("Cannot write the report pages to a temporary file.");
            index.push_back({fileBytes, qint32(blob.size()), -1});
            fileBytes += blob.size();
        } else {
            makeRoom(blob.size());
            Block &block = blocks.back();
            index.push_back({qint64(block.size), qint32(blob.size()), qint32(blocks.size() - 1)});
            std::memcpy(block.data + block.size, blob.data(), size_t(blob.size()));
            block.size += blob.size();
            memoryBytes += blob.size();
        }
    }

    Page load(qsizetype i) const
    {
        if (i == cachedIndex)
            return cached;
        const Entry &e = index[size_t(i)];
        if (e.block < 0) {
            file->seek(e.offset);
            cached = decode(file->read(e.length));
        } else {
            cached = decode(QByteArrayView(blocks[size_t(e.block)].data + e.offset, e.length));
        }
        cachedIndex = i;
        return cached;
    }
};

PageSequence::PageSequence() : d(std::make_unique<Storage>()) {}

PageSequence::PageSequence(std::initializer_list<Page> pages) : PageSequence()
{
    for (const Page &p : pages)
        append(p);
}

PageSequence::PageSequence(const QList<Page> &pages) : PageSequence()
{
    for (const Page &p : pages)
        append(p);
}

PageSequence::PageSequence(const PageSequence &other) : PageSequence()
{
    d->spill = other.d->spill;
    for (const Page &p : other)
        append(p);
}

PageSequence::PageSequence(PageSequence &&other) noexcept : d(std::move(other.d))
{
    other.d = std::make_unique<Storage>();
}

PageSequence &PageSequence::operator=(const PageSequence &other)
{
    if (this != &other) {
        PageSequence copy(other);
        std::swap(d, copy.d);
    }
    return *this;
}

PageSequence &PageSequence::operator=(PageSequence &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

PageSequence::~PageSequence() = default;

qsizetype PageSequence::size() const
{
    return qsizetype(d->index.size()) + (d->compressing ? 1 : 0) + (d->tail || d->hasRawTail ? 1 : 0);
}

Page PageSequence::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("page index out of range");
    if ((d->tail || d->hasRawTail) && index == size() - 1)
        return d->decodedTail();
    d->settle();
    return d->load(index);
}

Page &PageSequence::last()
{
    if (!d->tail && !d->hasRawTail)
        throw std::out_of_range("no page");
    return d->decodedTail();
}

const Page &PageSequence::last() const
{
    if (!d->tail && !d->hasRawTail)
        throw std::out_of_range("no page");
    return d->decodedTail();
}

void PageSequence::append(const Page &page)
{
    append(Page(page));
}

void PageSequence::append(Page &&page)
{
    d->storeTail();
    d->tail = std::move(page);
}

void PageSequence::appendEncoded(QByteArray &raw)
{
    d->storeTail();
    d->rawTail.swap(raw);
    d->hasRawTail = true;
}

void PageSequence::clear()
{
    const bool spill = d->spill;
    d = std::make_unique<Storage>();
    d->spill = spill;
}

void PageSequence::setSpillToDisk(bool spill)
{
    d->spill = spill;
}

bool PageSequence::spillsToDisk() const
{
    return d->spill;
}

qint64 PageSequence::encodedBytes() const
{
    d->settle();
    return d->memoryBytes + d->fileBytes;
}

}  // namespace report
