#pragma once

// The values of a dataset's rows, row after row, kept in fixed-size chunks:
// growing never moves what is stored. Each chunk is one 2 MB block, offered
// to the kernel as a huge page, so that a million-row open does not pay a
// page fault every few rows.

#include <QVariant>
#include <vector>

namespace data {

class ValueStore {
public:
    ValueStore() = default;
    ValueStore(ValueStore &&other) noexcept;
    ValueStore &operator=(ValueStore &&other) noexcept;
    ValueStore(const ValueStore &) = delete;
    ValueStore &operator=(const ValueStore &) = delete;
    ~ValueStore() { clear(); }

    size_t size() const { return m_size; }
    void clear();

    void append(QVariant &&value)
    {
        if ((m_size & kMask) == 0)
            addChunk();
        new (m_chunks.back() + (m_size & kMask)) QVariant(std::move(value));
        ++m_size;
    }
    void append(const QVariant &value) { append(QVariant(value)); }

    const QVariant &operator[](size_t index) const { return m_chunks[index >> kShift][index & kMask]; }
    QVariant &operator[](size_t index) { return m_chunks[index >> kShift][index & kMask]; }

private:
    static constexpr size_t kChunkBytes = size_t(2) << 20;
    static constexpr int kShift = 16;
    static constexpr size_t kChunk = size_t(1) << kShift;
    static constexpr size_t kMask = kChunk - 1;
    static_assert(kChunk * sizeof(QVariant) <= kChunkBytes);

    void addChunk();

    std::vector<QVariant *> m_chunks;
    size_t m_size = 0;
};

}  // namespace data
