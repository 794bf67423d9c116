// A text column's texts: packed in blocks of their own, the repeated ones held once.

#include "platform/data/ValueStore.h"

#include "platform/core/FreedMemory.h"
#include "platform/data/TextPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace data {

namespace {

// The header of a text of no characters, shared by every such text.
alignas(4) const quint32 kEmptyText = 0;

// FNV-1a over the characters: the texts looked up are short codes. A
// Latin-1 text hashes as its UTF-16 twin.
template <typename Text>
size_t hashOf(Text text)
{
    quint64 h = 14695981039346656037ull;
    for (qsizetype i = 0; i < text.size(); ++i)
        h = (h ^ text[i].unicode()) * 1099511628211ull;
    // The table index is the hash's low bits, and multiplying only carries upwards, so the high
    // bits are folded down to count there too.
    return size_t(h ^ (h >> 29));
}

}  // namespace

ValueStore::TextBlocks::~TextBlocks() { clear(); }

// Every address handed out by add() dangles afterwards, except that of the empty text, which lies
// in no block. Each block is freed with its own recorded size because an oversized text breaks the
// doubling sequence.
void ValueStore::TextBlocks::clear()
{
    for (const auto &[block, size] : blocks)
        platform::freeBlock(block, size);
    blocks.clear();
    // With both pointers null the room left is zero, so the next reserve() starts a new block.
    next = end = nullptr;
    bytes = 0;
    blockSize = kFirstBlock;
}

size_t ValueStore::TextBlocks::room(qsizetype chars, size_t charBytes)
{
    // Rounded up to a multiple of 4 so the next header stays aligned: 5 characters take 12 bytes
    // at one byte each (4 + 5 = 9) and 16 as UTF-16 (4 + 10 = 14).
    return (sizeof(quint32) + size_t(chars) * charBytes + 3) & ~size_t(3);
}

char *ValueStore::TextBlocks::reserve(size_t need)
{
    // What is left of the old block stays unused. `next` is not advanced here: the caller does
    // that once it knows how much the text really took.
    if (size_t(end - next) < need) {
        // A text longer than a block has one of its own.
        const size_t size = std::max(blockSize, need);
        char *block = static_cast<char *>(platform::allocateBlock(size));
        if (!block)
            throw std::bad_alloc();
        blocks.emplace_back(block, size);
        bytes += size;
        next = block;
        end = block + size;
        blockSize = std::min(blockSize * 2, platform::kHugeBlockBytes);
    }
    return next;
}

const char *ValueStore::TextBlocks::add(QStringView text)
{
    const qsizetype n = text.size();
    // An empty text takes no room, yet its address is not null, which keeps it apart from a null
    // QString.
    if (n == 0)
        return reinterpret_cast<const char *>(&kEmptyText);
    // Room for the text as UTF-16; packed one byte a character while the
    // characters allow, which one pass finds out (most texts are Latin-1).
    const size_t need = room(n, 2);
    char *held = reserve(need);
    char *chars = held + sizeof(quint32);
    const char16_t *from = text.utf16();
    char16_t wide = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The OR of all characters stays below 0x100 only if each one does. The bytes written
        // meanwhile are overwritten by the memcpy when one does not.
        wide |= from[i];
        chars[i] = char(from[i]);
    }
    const bool latin1 = wide < 0x100;
    if (!latin1)
        std::memcpy(chars, from, size_t(n) * sizeof(QChar));
    // Five Latin-1 characters reserved 16 bytes but keep 12; the other 4 go to the next text.
    // Their header is 5 << 2 = 20, or 21 for UTF-16.
    next += latin1 ? room(n, 1) : need;
    const quint32 header = quint32(n) << 2 | (latin1 ? 0 : 1);
    std::memcpy(held, &header, sizeof header);
    return held;
}

const char *ValueStore::TextBlocks::add(QLatin1StringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return reinterpret_cast<const char *>(&kEmptyText);
    const size_t need = room(n, 1);
    char *held = reserve(need);
    std::memcpy(held + sizeof(quint32), text.data(), size_t(n));
    next += need;
    const quint32 header = quint32(n) << 2;
    std::memcpy(held, &header, sizeof header);
    return held;
}

QString ValueStore::TextBlocks::text(const char *held)
{
    if (!held)
        return {};
    const qsizetype n = length(held);
    if (const QChar *chars = wide(held))
        return QString(chars, n);
    // A text of no characters stays an empty, not a null, QString.
    return QString::fromLatin1(held + sizeof(quint32), n);
}

bool ValueStore::TextBlocks::sameText(const char *held, QStringView text, bool unpad)
{
    const qsizetype n = length(held);
    // This also guarantees at least n characters in `text` for the comparisons below. With
    // `unpad`, a held "AB" matches "AB  " but not "AB C".
    if (text.size() < n || (text.size() > n && !unpad))
        return false;
    for (qsizetype i = n; i < text.size(); ++i)
        if (text[i] != QLatin1Char(' '))
            return false;
    if (const QChar *chars = wide(held))
        return text.first(n) == QStringView(chars, n);
    // From the end: codes of one length differ there first.
    const char *latin1 = held + sizeof(quint32);
    const char16_t *from = text.utf16();
    for (qsizetype i = n; i-- > 0;)
        if (from[i] != uchar(latin1[i]))
            return false;
    return true;
}

bool ValueStore::TextBlocks::sameText(const char *held, QLatin1StringView text)
{
    const qsizetype n = length(held);
    if (text.size() != n)
        return false;
    // A chopped text keeps its UTF-16 flag even if only Latin-1 characters remain, so a wide text
    // can still equal a Latin-1 one.
    if (const QChar *chars = wide(held))
        return QStringView(chars, n) == text;
    return std::memcmp(held + sizeof(quint32), text.data(), size_t(n)) == 0;
}

// Only the length changes: the characters stay put and both flags are kept. `n` must not exceed
// the present length, and chopping a shared text would shorten it for each row that points to it.
void ValueStore::TextBlocks::chop(char *held, qsizetype n)
{
    quint32 header;
    std::memcpy(&header, held, sizeof header);
    header = quint32(n) << 2 | (header & 3);
    std::memcpy(held, &header, sizeof header);
}

void ValueStore::TextBlocks::markShared(const char *held)
{
    quint32 header;
    std::memcpy(&header, held, sizeof header);
    header |= 2;
    std::memcpy(const_cast<char *>(held), &header, sizeof header);  // a block's own text
}

template <typename Text>
const char *ValueStore::SharedTexts::find(Text text, TextBlocks &packed)
{
    if (!sharing)
        return nullptr;
    if (table.empty())
        table.resize(64);
    const size_t hash = hashOf(text);
    const size_t mask = table.size() - 1;
    size_t at = hash & mask;
    ++seen;
    // Linear probing ends because at least half the entries are free, and since entries are never
    // removed singly, a free one proves the text is new.
    for (;; at = (at + 1) & mask) {
        const Entry &e = table[at];
        if (!e.held)
            break;
        if (e.hash == hash && TextBlocks::length(e.held) == text.size() && TextBlocks::sameText(e.held, text))
            return e.held;
    }
    const char *held = packed.add(text);
    TextBlocks::markShared(held);
    // The text is already packed, so this call still returns it; only later calls get nullptr.
    // Returning here matters, as stop() has emptied the table that `at` indexes.
    if (textsTooDistinct(qsizetype(++distinct), qsizetype(seen))) {
        stop();
        return held;
    }
    table[at] = {held, hash};
    // The 33rd distinct text (66 > 64) doubles the table to 128. Entries are placed again by their
    // stored hashes, without comparing texts, since all are distinct.
    if (distinct * 2 > table.size()) {
        std::vector<Entry> larger(table.size() * 2);
        const size_t largerMask = larger.size() - 1;
        for (const Entry &e : table) {
            if (!e.held)
                continue;
            size_t i = e.hash & largerMask;
            while (larger[i].held)
                i = (i + 1) & largerMask;
            larger[i] = e;
        }
        table.swap(larger);
    }
    return held;
}

void ValueStore::SharedTexts::stop()
{
    // The packed copies belong to the TextBlocks, so slots pointing to them stay valid.
    sharing = false;
    table = {};
}

// The template's body is visible only here, so both text types are instantiated for callers in
// other sources.
template const char *ValueStore::SharedTexts::find(QStringView text, TextBlocks &packed);
template const char *ValueStore::SharedTexts::find(QLatin1StringView text, TextBlocks &packed);

}  // namespace data
