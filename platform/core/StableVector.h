#pragma once

// Values appended in blocks that never move, each block twice the size of
// the one before up to a huge page's, then of that size: a reference stays
// valid while the container lives, growth never copies what is held, and a
// million values take a few dozen allocations (a std::deque takes one per
// 512 bytes) whose untouched pages cost nothing. The blocks of a huge
// page's size are huge pages (platform::allocateBlock): filled, each costs
// one fault where 4 KB pages cost 512. A value's place is found with a
// shift and a bit count.

#include "platform/core/FreedMemory.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <typename T, std::size_t First = 64>
class StableVector {
    static_assert(First > 0 && (First & (First - 1)) == 0, "the first block's size is a power of two");
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks come aligned as the C library aligns");

public:
    StableVector() = default;
    StableVector(StableVector &&other) noexcept
        : m_blocks(std::exchange(other.m_blocks, {})), m_size(std::exchange(other.m_size, 0))
    {
    }
    StableVector &operator=(StableVector &&other) noexcept
    {
        if (this != &other) {
            clear();
            m_blocks = std::exchange(other.m_blocks, {});
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    StableVector(const StableVector &) = delete;
    StableVector &operator=(const StableVector &) = delete;
    ~StableVector() { clear(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T &operator[](std::size_t i)
    {
        const auto [block, at] = locate(i);
        return m_blocks[block][at];
    }
    const T &operator[](std::size_t i) const
    {
        const auto [block, at] = locate(i);
        return m_blocks[block][at];
    }
    T &back() { return (*this)[m_size - 1]; }
    const T &back() const { return (*this)[m_size - 1]; }

    template <typename... Args>
    T &emplace_back(Args &&...args)
    {
        T *made = ::new (static_cast<void *>(nextPlace().first)) T(std::forward<Args>(args)...);
        ++m_size;
        return *made;
    }
    void push_back(const T &value) { emplace_back(value); }
    void push_back(T &&value) { emplace_back(std::move(value)); }

    // Grows with copies of `value`, a block's share at a time, or drops the last values.
    void resize(std::size_t size, const T &value = T())
    {
        while (m_size > size)
            pop_back();
        while (m_size < size) {
            const auto [place, room] = nextPlace();
            const std::size_t n = std::min(room, size - m_size);
            std::uninitialized_fill_n(place, n, value);
            m_size += n;
        }
    }
    void pop_back()
    {
        --m_size;
        std::destroy_at(&(*this)[m_size]);
    }
    void clear()
    {
        // A block at a time: a million sums are not looked up one by one.
        std::size_t left = m_size;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const std::size_t held = std::min(left, blockSize(b));
            std::destroy_n(m_blocks[b], held);
            left -= held;
            freeBlock(m_blocks[b], blockBytes(b));
        }
        m_blocks.clear();
        m_size = 0;
    }

    template <typename Owner, typename Value>
    class Iterator {
    public:
        Iterator(Owner *owner, std::size_t at) : m_owner(owner), m_at(at) {}
        Value &operator*() const { return (*m_owner)[m_at]; }
        Iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator &other) const { return m_at == other.m_at; }

    private:
        Owner *m_owner;
        std::size_t m_at;
    };
    Iterator<StableVector, T> begin() { return {this, 0}; }
    Iterator<StableVector, T> end() { return {this, m_size}; }
    Iterator<const StableVector, const T> begin() const { return {this, 0}; }
    Iterator<const StableVector, const T> end() const { return {this, m_size}; }

private:
    // The doubling blocks: the last is the largest that fits a huge page
    // (the first alone when even that does not); every later block has its size.
    static constexpr std::size_t doublings()
    {
        std::size_t b = 0;
        while ((First << (b + 1)) * sizeof(T) <= kHugeBlockBytes)
            ++b;
        return b;
    }
    static constexpr std::size_t kDoublings = doublings();
    static constexpr std::size_t kFullBlock = First << kDoublings;  // values in a block past the doubling ones
    static constexpr std::size_t kDoubled = First * ((std::size_t(2) << kDoublings) - 1);  // values in those

    static constexpr std::size_t blockSize(std::size_t b) { return b <= kDoublings ? First << b : kFullBlock; }
    static constexpr std::size_t blockBytes(std::size_t b) { return blockSize(b) * sizeof(T); }

    // Where the next value goes, its block made when new, and the room left in that block.
    std::pair<T *, std::size_t> nextPlace()
    {
        const auto [block, at] = locate(m_size);
        if (block == m_blocks.size()) {
            void *made = allocateBlock(blockBytes(block));
            if (!made)
                throw std::bad_alloc();
            m_blocks.push_back(static_cast<T *>(made));
        }
        return {m_blocks[block] + at, blockSize(block) - at};
    }

    // Block b <= kDoublings holds First * 2^b values, from First * (2^b - 1)
    // on; each later block kFullBlock values.
    static std::pair<std::size_t, std::size_t> locate(std::size_t i)
    {
        if (i < kDoubled) {
            const std::size_t block = std::size_t(std::bit_width(i / First + 1)) - 1;
            return {block, i - ((std::size_t(1) << block) - 1) * First};
        }
        const std::size_t rest = i - kDoubled;
        return {kDoublings + 1 + rest / kFullBlock, rest % kFullBlock};
    }

    std::vector<T *> m_blocks;
    std::size_t m_size = 0;
};

}  // namespace platform
