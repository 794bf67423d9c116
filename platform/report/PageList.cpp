// The page list: rendered pages kept in order across memory blocks and a spill file.

#include "platform/report/PageList.h"

#include "platform/report/PageCodec.h"
#include "platform/report/PageCompressor.h"
#include "platform/core/FreedMemory.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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
        : data(static_cast<char *>(platform::allocateBlock(size_t(room)))),
          capacity(room)
    {
        if (!data)
            throw std::bad_alloc();
    }
    Block(Block &&other) noexcept : data(std::exchange(other.data, nullptr)), size(other.size), capacity(other.capacity) {}
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    Block &operator=(Block &&) = delete;
    ~Block() { platform::freeBlock(data, size_t(capacity)); }

    char *data;
    qsizetype size = 0;
    qsizetype capacity;
};

Page decode(QByteArrayView blob, int totalPages)
{
    return pagecodec::decode(PageCompressor::unpack(blob), totalPages);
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
    // Pages bound for the file, written a megabyte at a time: a write per
    // page cost a call to the system each.
    QByteArray fileBuffer;
    qint64 fileWritten = 0;
    std::optional<Page> tail;
    // The last page as the renderer wrote it, decoded into `tail` only when
    // read as a page.
    QByteArray rawTail;
    bool hasRawTail = false;
    QByteArray scratch;
    // Pages held in memory whatever their number are placed in the blocks by
    // the workers that compress them, each where it reserved room: the
    // renderer only records where. The workers hand back that place.
    std::mutex placing;  // the blocks and memoryBytes, while workers place
    bool workersPlace = false;
    std::unique_ptr<PageCompressor> compressor;  // started by the second page; last, stopped first
    bool spill = true;
    mutable qsizetype cachedIndex = -1;
    mutable int cachedAmong = 0;  // the page count it was read among
    mutable Page cached;

    void store(const Page &page)
    {
        pagecodec::encode(page, scratch);
        storeEncoded(scratch);
    }

    // `raw` gets back the buffer of an earlier page. The pages compressed
    // meanwhile are placed first; the renderer waits only when every slot
    // holds a page.
    void storeEncoded(QByteArray &raw)
    {
        if (!compressor) {
            workersPlace = !spill;
            compressor = workersPlace ? std::make_unique<PageCompressor>([this] { return placer(); }, 4, 64, 16)
                                      : std::make_unique<PageCompressor>(PageCompressor::packer, 4, 64, 16);
        }
        settle(false);
        compressor->submit(raw);
    }

    // A worker's compression that places the page in the blocks and hands
    // back its entry.
    PagePacker placer()
    {
        auto compress = std::make_shared<std::pair<PageCompressor::Compress, QByteArray>>(PageCompressor::packer(),
                                                                                          QByteArray());
        return [this, compress](const QByteArray &raw, QByteArray &out) {
            QByteArray &blob = compress->second;
            compress->first(raw, blob);
            Entry at{};
            char *into = nullptr;
            {
                const std::lock_guard lock(placing);
                makeRoom(blob.size());
                Block &block = blocks.back();
                at = {qint64(block.size), qint32(blob.size()), qint32(blocks.size() - 1)};
                into = block.data + block.size;
                block.size += blob.size();
                memoryBytes += blob.size();
            }
            std::memcpy(into, blob.constData(), size_t(blob.size()));
            out.resize(qsizetype(sizeof at));
            std::memcpy(out.data(), &at, sizeof at);
        };
    }

    // See PageSequence::packers().
    std::function<PagePacker()> packers()
    {
        workersPlace = !spill;
        if (!workersPlace)
            return PageCompressor::packer;
        return [this] { return placer(); };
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

    // The last page made changeable: its page count's texts are the count
    // it has now.
    Page &decodedTail(int totalPages)
    {
        if (hasRawTail) {
            tail = pagecodec::decode(rawTail, totalPages);
            hasRawTail = false;
        } else if (!tail) {
            // The last page came packed: read back to be filled in place.
            settle();
            tail = load(qsizetype(index.size()) - 1, totalPages);
            index.pop_back();
            cachedIndex = -1;
        }
        return *tail;
    }

    // Places the pages the compressor gave back, in their order: with `all`
    // every page it holds, waiting for them; else those done, and the
    // oldest if no slot is free.
    void settle(bool all = true)
    {
        placeCompressed(all);
        if (all)
            writeFileBuffer();
    }

    void placeCompressed(bool all)
    {
        if (!compressor)
            return;
        while (compressor->pending() > 0 && (all || compressor->full() || compressor->oldestDone()))
            place(compressor->take());
    }

    void writeFileBuffer()
    {
        if (fileBuffer.isEmpty())
            return;
        file->seek(fileWritten);  // reads move the position
        if (file->write(fileBuffer) != fileBuffer.size())
            throw std::runtime_error("Cannot write the report pages to a temporary file.");
        fileWritten += fileBuffer.size();
        fileBuffer.resize(0);  // keeps its room
    }

    // A page the compressor gave back: its place, when the workers placed it.
    void place(QByteArrayView blob)
    {
        if (workersPlace) {
            Entry at{};
            std::memcpy(&at, blob.data(), sizeof at);
            index.push_back(at);
            return;
        }
        placeBlob(blob);
    }

    void placeBlob(QByteArrayView blob)
    {
        if (spill && (file || memoryBytes + blob.size() > kMemoryLimit)) {
            if (!file) {
                file = std::make_unique<QTemporaryFile>();
                if (!file->open())
                    throw std::runtime_error("Cannot create a temporary file for the report pages.");
            }
            constexpr qsizetype kFileWrite = 1024 * 1024;
            if (fileBuffer.capacity() < kFileWrite)
                fileBuffer.reserve(kFileWrite);
            fileBuffer.append(blob);
            index.push_back({fileBytes, qint32(blob.size()), -1});
            fileBytes += blob.size();
            if (fileBuffer.size() >= kFileWrite)
                writeFileBuffer();
        } else {
            const std::lock_guard lock(placing);
            makeRoom(blob.size());
            Block &block = blocks.back();
            index.push_back({qint64(block.size), qint32(blob.size()), qint32(blocks.size() - 1)});
            std::memcpy(block.data + block.size, blob.data(), size_t(blob.size()));
            block.size += blob.size();
            memoryBytes += blob.size();
        }
    }

    Page load(qsizetype i, int totalPages) const
    {
        if (i == cachedIndex && totalPages == cachedAmong)
            return cached;
        const Entry &e = index[size_t(i)];
        if (e.block < 0) {
            file->seek(e.offset);
            cached = decode(file->read(e.length), totalPages);
        } else {
            cached = decode(QByteArrayView(blocks[size_t(e.block)].data + e.offset, e.length), totalPages);
        }
        cachedIndex = i;
        cachedAmong = totalPages;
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
    return qsizetype(d->index.size()) + (d->compressor ? d->compressor->pending() : 0) + (d->tail || d->hasRawTail ? 1 : 0);
}

Page PageSequence::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("page index out of range");
    const int among = int(size());
    if (d->hasRawTail && index == among - 1)
        return pagecodec::decode(d->rawTail, among);
    if (d->tail && index == among - 1)
        return *d->tail;
    d->settle();
    return d->load(index, among);
}

Page &PageSequence::last()
{
    if (isEmpty())
        throw std::out_of_range("no page");
    return d->decodedTail(int(size()));
}

const Page &PageSequence::last() const
{
    if (isEmpty())
        throw std::out_of_range("no page");
    return d->decodedTail(int(size()));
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

std::function<PagePacker()> PageSequence::packers()
{
    return d->packers();
}

void PageSequence::appendPacked(QByteArrayView packed)
{
    d->storeTail();
    d->placeCompressed(true);  // the pages before it first
    d->place(packed);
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

qint64 PageSequence::encodedBytes() const
{
    d->settle();
    return d->memoryBytes + d->fileBytes;
}

}  // namespace report
