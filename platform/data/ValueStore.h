#pragma once

// The values of a dataset's rows, column by column. Integer, floating,
// date and text columns keep their plain values (a null flag beside them; a
// text's slot tells a NULL itself), other columns keep QVariants. Each column grows in chunks, so growing
// never moves what is stored: the first chunks are small and double in size
// up to one 2 MB block offered to the kernel as a huge page. A column of a
// few rows takes a few hundred bytes; a million-row open pays few page
// faults. A text column keeps its texts packed in blocks of its own, one
// byte a character when they are Latin-1, and a slot points to its text: a
// kept QString costs a heap block of its own (its header, its room, the
// allocator's rounding), and fresh memory is what a large read pays most
// for. A text column may hold a repeated text once (appendShared).

#include "platform/data/PlainValue.h"

#include <QDate>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace data {

class ValueStore {
public:
    // Clears the store and sets the columns' types. A column whose type is
    // not one of the plain ones keeps QVariants; `plain` false keeps
    // QVariants everywhere (values given by callers may be of any type).
    void reset(const std::vector<QMetaType::Type> &types, bool plain);
    void clear();

    size_t rowCount() const;
    int columnCount() const { return int(m_columns.size()); }

    // Appends the next value of `column`; the caller appends one per column
    // for every row, in column order.
    void append(int column, QVariant &&value);
    // Appends a text to a text column as the column holds it: its trailing
    // blanks dropped when `unpad`, sharing the buffer of an equal text
    // appended before (always that of the row before when equal, else the
    // column's shared copy while its texts repeat enough). False, appending
    // nothing, when the value is not a text (or a null QString) or the
    // column keeps QVariants: append() it then.
    bool appendShared(int column, const QVariant &value, bool unpad);
    // Appends a fetch's value as append() keeps the QVariant the driver
    // would make of it, without making one: a null of the value's `type`, a
    // whole number, a figure, a day, or a text given as UTF-8 (its trailing
    // blanks dropped when `unpad`, held once when it repeats, as
    // appendShared() holds it).
    void appendNull(int column, QMetaType type);
    void appendInt(int column, int value);
    void appendLongLong(int column, qlonglong value);
    void appendDouble(int column, double value);
    void appendDate(int column, QDate value);
    void appendUtf8(int column, const char *text, qsizetype bytes, bool unpad);
    // Frees what the sharing holds (the rows keep their texts); later
    // appends share afresh.
    void endSharing();
    QVariant value(size_t row, int column) const;
    // The same value in place; false for a column that keeps QVariants.
    bool plainValue(size_t row, int column, PlainValue &out) const;
    // Whether the column's values read in place.
    bool plainColumn(int column) const;
    // The QStrings made of a text column's packed texts as they are read.
    struct TextReads {
        // The packed text read last and its QString: a run of rows sharing
        // one text (an item's code on each of its stores' rows, a group's
        // code) reads it without a fresh QString each.
        const char *held = nullptr;
        QString text;
        // The shared texts read so far, each made once: the rows that repeat
        // a brand or a store read it without a fresh QString each.
        QHash<const char *, QString> shared;
    };

    // Reads values in place on a thread of its own, while the store's owner
    // reads on: the texts it hands out are made in its own keeping. Valid
    // while the store keeps its columns.
    class Reader {
    public:
        explicit Reader(const ValueStore &store);
        // As plainValue(); a text stays until this reader reads another of
        // its column.
        bool plainValue(size_t row, int column, PlainValue &out);

    private:
        const ValueStore &m_store;
        std::vector<TextReads> m_reads;
    };
    void set(size_t row, int column, const QVariant &value);
    // Drops the trailing blanks of a text value in place (a CHAR value).
    void trimRight(size_t row, int column);
    // The bytes the values take: the columns' chunks and null flags, and the
    // texts' own buffers (a buffer shared by several values counted once).
    size_t heldBytes() const;

private:
    enum class Kind { Variant, Int, LongLong, Double, Date, String };

    // A column's elements, in chunks that never move (ValueStoreChunks.cpp).
    struct ChunkedArray {
        ChunkedArray() = default;
        ChunkedArray(const ChunkedArray &) = delete;
        ChunkedArray &operator=(const ChunkedArray &) = delete;
        ~ChunkedArray();
        std::vector<char *> chunks;
        size_t count = 0;
        size_t elementSize = 0;
        void (*destroy)(void *) = nullptr;  // for QString and QVariant elements

        size_t capacity = 0;   // elements the chunks hold
        char *next = nullptr;  // where the next element goes in the last chunk
        size_t doubling = 0;   // elements in the doubling chunks before the first full one
        size_t firstFull = 0;  // index of the first full chunk
        int fullShift = -1;    // log2 of a full chunk's elements, when a power of two

        void init(size_t size, void (*destroyElement)(void *));
        void swap(ChunkedArray &other);
        void *slot(size_t index) const;
        void *last() const;  // the element appended last (count > 0)
        void *grow();  // room for one more element
        size_t fullChunk() const { return kChunkBytes / elementSize; }
    };

    // A text column's texts: each a 32-bit header (its length times four,
    // plus two when the column holds it once for many rows, plus one when
    // its characters are UTF-16) and its characters, 4-byte
    // aligned, in blocks that double up to a huge one. A slot holds the
    // address of its text; a null QString has none (ValueStoreTexts.cpp).
    struct TextBlocks {
        TextBlocks() = default;
        TextBlocks(const TextBlocks &) = delete;
        TextBlocks &operator=(const TextBlocks &) = delete;
        ~TextBlocks();
        std::vector<std::pair<char *, size_t>> blocks;  // and their sizes
        char *next = nullptr, *end = nullptr;
        size_t bytes = 0;  // of the blocks
        static constexpr size_t kFirstBlock = 1024;
        size_t blockSize = kFirstBlock;  // of the next block

        void clear();
        // The bytes a text of `chars` characters of `charBytes` takes, and
        // where it goes: the next block when the last has no room.
        static size_t room(qsizetype chars, size_t charBytes);
        char *reserve(size_t need);
        const char *add(QStringView text);
        const char *add(QLatin1StringView text);
        static QString text(const char *held);
        static void chop(char *held, qsizetype length);
        static qsizetype length(const char *held)
        {
            quint32 header;
            std::memcpy(&header, held, sizeof header);
            return qsizetype(header >> 2);
        }
        // A text the column holds once for many rows.
        static bool shared(const char *held)
        {
            quint32 header;
            std::memcpy(&header, held, sizeof header);
            return header & 2;
        }
        static void markShared(const char *held);
        static const QChar *wide(const char *held)  // nullptr for one byte a character
        {
            quint32 header;
            std::memcpy(&header, held, sizeof header);
            return header & 1 ? reinterpret_cast<const QChar *>(held + sizeof header) : nullptr;
        }
        // `text` read as `held`: equal, or when `unpad`, `held` followed by blanks.
        static bool sameText(const char *held, QStringView text, bool unpad = false);
        static bool sameText(const char *held, QLatin1StringView text);
    };

    // A text column's repeated texts, each packed once: an open-addressed
    // table of the packed copies, looked up by their characters, so finding
    // a text costs neither a QString nor a second lookup. It gives up when
    // the texts hardly repeat (codes, descriptions), by the pools' rule
    // (textsTooDistinct; ValueStoreTexts.cpp).
    struct SharedTexts {
        struct Entry {
            const char *held = nullptr;
            size_t hash = 0;
        };
        std::vector<Entry> table;  // a power of two, at most half full
        size_t distinct = 0, seen = 0;
        bool sharing = true;

        // The packed copy of `text`, added to `packed` when new; nullptr
        // once the texts proved too distinct.
        template <typename Text>  // QStringView or QLatin1StringView
        const char *find(Text text, TextBlocks &packed);
        void stop();
    };

    struct Column {
        Kind kind = Kind::Variant;
        QMetaType::Type type = QMetaType::UnknownType;
        ChunkedArray values;
        std::vector<bool> nulls;  // plain kinds but text
        TextBlocks packed;        // text columns: the texts the slots point to
        SharedTexts shared;       // text columns: the texts appendShared() holds once
        // The texts this column's own reads made: a dataset is read on one
        // thread (a Reader reads on others).
        mutable TextReads reads;
    };

    static constexpr size_t kChunkBytes = size_t(2) << 20;
    static constexpr size_t kFirstChunk = 16;  // elements

    static QVariant valueOf(const Column &column, size_t row);
    // A text column's next text, held once where it repeats.
    template <typename Text>
    static void appendText(Column &column, Text text);
    // A plain column's next value as `kind` keeps it; a column of another
    // kind takes it as append() takes the QVariant of `value`.
    template <typename Stored, typename Value>
    void appendPlain(int column, Kind kind, Stored stored, const Value &value);
    static const QString &readText(TextReads &reads, const char *held);
    static bool plainValue(const Column &column, size_t row, TextReads &reads, PlainValue &out);
    void toVariants(Column &column);  // a value of another type arrived: fall back

    std::vector<std::unique_ptr<Column>> m_columns;
};

}  // namespace data
