// A column's chunks: elements appended where they stay, the first chunks small, then huge pages.

#include "platform/data/ValueStore.h"

#include "platform/core/FreedMemory.h"

#include <bit>
#include <new>

namespace data {

ValueStore::ChunkedArray::~ChunkedArray()
{
    if (destroy)
        for (size_t i = 0; i < count; ++i)
            destroy(slot(i));
    for (size_t k = 0; k < chunks.size(); ++k)
        platform::freeBlock(chunks[k], k < firstFull ? (kFirstChunk << k) * elementSize : kChunkBytes);
}

void ValueStore::ChunkedArray::init(size_t size, void (*destroyElement)(void *))
{
    elementSize = size;
    destroy = destroyElement;
    // Chunks of 16, 32, 64 ... elements while they are smaller than a full one.
    doubling = 0;
    firstFull = 0;
    for (size_t n = kFirstChunk; n < fullChunk(); n *= 2, ++firstFull)
        doubling += n;
    // Every element size kept is a power of two, so is a full chunk's count:
    // a slot is then found by shifts, not two divisions per value read.
    fullShift = std::has_single_bit(fullChunk()) ? std::countr_zero(fullChunk()) : -1;
}

void ValueStore::ChunkedArray::swap(ChunkedArray &other)
{
    std::swap(chunks, other.chunks);
    std::swap(count, other.count);
    std::swap(elementSize, other.elementSize);
    std::swap(destroy, other.destroy);
    std::swap(capacity, other.capacity);
    std::swap(next, other.next);
    std::swap(doubling, other.doubling);
    std::swap(firstFull, other.firstFull);
    std::swap(fullShift, other.fullShift);
}

void *ValueStore::ChunkedArray::slot(size_t index) const
{
    if (index < doubling) {
        const size_t k = size_t(std::bit_width(index / kFirstChunk + 1)) - 1;
        return chunks[k] + (index - kFirstChunk * ((size_t(1) << k) - 1)) * elementSize;
    }
    const size_t rest = index - doubling;
    if (fullShift >= 0)
        return chunks[firstFull + (rest >> fullShift)] + (rest & ((size_t(1) << fullShift) - 1)) * elementSize;
    const size_t full = fullChunk();
    return chunks[firstFull + rest / full] + (rest % full) * elementSize;
}

void *ValueStore::ChunkedArray::last() const
{
    return next - elementSize;
}

void *ValueStore::ChunkedArray::grow()
{
    if (count == capacity) {
        const size_t k = chunks.size();
        void *block = nullptr;
        if (k < firstFull) {
            block = platform::allocateBlock((kFirstChunk << k) * elementSize);
            capacity += kFirstChunk << k;
        } else {
            static_assert(kChunkBytes == platform::kHugeBlockBytes);
            block = platform::allocateHugeBlock();
            capacity += fullChunk();
        }
        if (!block)
            throw std::bad_alloc();
        chunks.push_back(static_cast<char *>(block));
        next = static_cast<char *>(block);
    }
    void *at = next;
    next += elementSize;
    ++count;
    return at;
}

}  // namespace data
