#include "platform/data/ValueStore.h"

#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace data {

ValueStore::ValueStore(ValueStore &&other) noexcept
    : m_chunks(std::exchange(other.m_chunks, {})), m_size(std::exchange(other.m_size, 0))
{
}

ValueStore &ValueStore::operator=(ValueStore &&other) noexcept
{
    if (this != &other) {
        clear();
        m_chunks = std::exchange(other.m_chunks, {});
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void ValueStore::clear()
{
    for (size_t i = 0; i < m_size; ++i)
        (*this)[i].~QVariant();
    for (QVariant *chunk : m_chunks)
        std::free(chunk);
    m_chunks.clear();
    m_size = 0;
}

void ValueStore::addChunk()
{
    void *block = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!block)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, kChunkBytes, MADV_HUGEPAGE);
#endif
    m_chunks.push_back(static_cast<QVariant *>(block));
}

}  // namespace data
