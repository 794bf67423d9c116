// The value store: a dataset's values appended to its columns, read back in place or as QVariants.

#include "platform/data/ValueStore.h"

#include <QSet>
#include <new>

namespace data {

namespace {

// Holds a table by columns, where a slot is a plain number, a pointer to a packed text or a whole
// QVariant. Appends write the plain form while a value fits its column; a value of another type,
// or a change through set(), first makes toVariants rebuild the column. Reads turn slots back into
// QVariants or PlainValues and keep the QStrings made from packed texts for reuse. Several rows
// may point to one text, so a text is freed of trailing blanks before it is shared. A row's values
// are to be appended from the first column to the last.
template <typename T>
void destroyAs(void *p)
{
    static_cast<T *>(p)->~T();
}

// A text column's slot of a NULL value: reads as a text of no characters, so
// no run of rows or trim takes it for a text.
alignas(4) const quint32 kNullText = 0;
// NULL is recognized by this address, not by its content, so an ordinary empty text is never
// mistaken for it.
const char *const kNull = reinterpret_cast<const char *>(&kNullText);

// Whether a UTF-8 text is all ASCII, so its bytes are its Latin-1 characters.
bool ascii(const char *text, qsizetype bytes)
{
    // Bytes of 0x80 and above have the top bit set, and OR keeps that bit once it is seen. An
    // empty text counts as ASCII.
    uchar any = 0;
    for (qsizetype i = 0; i < bytes; ++i)
        any |= uchar(text[i]);
    return any < 0x80;
}

}  // namespace

void ValueStore::clear() { m_columns.clear(); }

// Drops the rows held before. Without `plain`, or for a type with no case below, a column keeps
// the kind it was constructed with.
void ValueStore::reset(const std::vector<QMetaType::Type> &types, bool plain)
{
    m_columns.clear();
    for (QMetaType::Type type : types) {
        auto c = std::make_unique<Column>();
        c->type = type;
        if (plain) {
            switch (type) {
            case QMetaType::Int: c->kind = Kind::Int; break;
            case QMetaType::LongLong: c->kind = Kind::LongLong; break;
            case QMetaType::Double: c->kind = Kind::Double; break;
            case QMetaType::QDate: c->kind = Kind::Date; break;
            case QMetaType::QString: c->kind = Kind::String; break;
            default: break;
            }
        }
        switch (c->kind) {
        case Kind::Int: c->values.init(sizeof(qint32), nullptr); break;
        case Kind::LongLong:
        case Kind::Double:
        case Kind::Date: c->values.init(sizeof(qint64), nullptr); break;
        // The slots own no characters, so they need no destructor; the QVariants below do.
        case Kind::String: c->values.init(sizeof(const char *), nullptr); break;
        case Kind::Variant: c->values.init(sizeof(QVariant), &destroyAs<QVariant>); break;
        }
        m_columns.push_back(std::move(c));
    }
}

// Counts the last column, the one a row fills last, so a row still being appended is not counted
// yet.
size_t ValueStore::rowCount() const { return m_columns.empty() ? 0 : m_columns.back()->values.count; }

void ValueStore::append(int column, QVariant &&value)
{
    Column &c = *m_columns[size_t(column)];
    const bool null = value.isNull();
    // A NULL fits whatever its type and later reads back with the column's type. A double sent to
    // an Int column turns the whole column into QVariants before it is stored.
    if (c.kind != Kind::Variant && !null && value.typeId() != c.type)
        toVariants(c);
    switch (c.kind) {
    case Kind::Variant:
        new (c.values.grow()) QVariant(std::move(value));
        return;
    case Kind::String: {
        // The slot tells a NULL (kNull) from a null QString (none).
        const QString *text = null ? nullptr : static_cast<const QString *>(value.constData());
        *static_cast<const char **>(c.values.grow()) = null ? kNull : text->isNull() ? nullptr : c.packed.add(*text);
        // Leaves before the null marks: a text column tells NULL by its slot, and its c.nulls
        // stays empty.
        return;
    }
    case Kind::Int:
        *static_cast<qint32 *>(c.values.grow()) = null ? 0 : *static_cast<const int *>(value.constData());
        break;
    case Kind::LongLong:
        *static_cast<qint64 *>(c.values.grow()) = null ? 0 : *static_cast<const qlonglong *>(value.constData());
        break;
    case Kind::Double:
        *static_cast<double *>(c.values.grow()) = null ? 0.0 : *static_cast<const double *>(value.constData());
        break;
    // Dates are kept as Julian day numbers: 1 January 2000 is 2451545.
    case Kind::Date:
        *static_cast<qint64 *>(c.values.grow()) = null ? 0 : static_cast<const QDate *>(value.constData())->toJulianDay();
        break;
    }
    // The 0 stored for a NULL is also a real value, so this mark alone tells them apart. One mark
    // goes with each slot, since both are indexed by row.
    c.nulls.push_back(null);
}

// False means that nothing was appended: the caller must then call append(), or this column falls
// a row behind the others. The value is left untouched, so it can still be moved there.
bool ValueStore::appendShared(int column, const QVariant &value, bool unpad)
{
    Column &c = *m_columns[size_t(column)];
    if (c.kind != Kind::String || value.typeId() != QMetaType::QString || value.isNull())
        return false;
    // Held without its trailing blanks when `unpad`: a shared text has none,
    // so trimming a row's text in place never cuts another's.
    const QString &text = *static_cast<const QString *>(value.constData());
    if (text.isNull())
        return false;  // a null text, not a NULL: append() keeps it so
    qsizetype n = text.size();
    if (unpad)
        while (n > 0 && text[n - 1] == QLatin1Char(' '))
            --n;
    // For "AB" and two blanks, n is 2 and the view covers "AB": no trimmed QString is made just to
    // look for an equal text.
    appendText(c, QStringView(text).first(n));
    return true;
}

// `type` matters in a QVariant column alone; in a plain one the NULL reads back with the column's
// own type.
void ValueStore::appendNull(int column, QMetaType type)
{
    Column &c = *m_columns[size_t(column)];
    switch (c.kind) {
    case Kind::Variant: new (c.values.grow()) QVariant(type); return;
    case Kind::String: *static_cast<const char **>(c.values.grow()) = kNull; return;
    case Kind::Int: *static_cast<qint32 *>(c.values.grow()) = 0; break;
    case Kind::LongLong:
    case Kind::Date: *static_cast<qint64 *>(c.values.grow()) = 0; break;
    case Kind::Double: *static_cast<double *>(c.values.grow()) = 0.0; break;
    }
    c.nulls.push_back(true);
}

// `stored` is the slot's form and `value` the original, needed for the fallback. An int sent to a
// LongLong column is not widened: append() sees another type and turns the column into QVariants.
template <typename Stored, typename Value>
void ValueStore::appendPlain(int column, Kind kind, Stored stored, const Value &value)
{
    Column &c = *m_columns[size_t(column)];
    if (c.kind != kind)
        return append(column, QVariant(value));
    *static_cast<Stored *>(c.values.grow()) = stored;
    c.nulls.push_back(false);
}

void ValueStore::appendInt(int column, int value) { appendPlain<qint32>(column, Kind::Int, value, value); }

void ValueStore::appendLongLong(int column, qlonglong value)
{
    appendPlain<qint64>(column, Kind::LongLong, value, value);
}

void ValueStore::appendDouble(int column, double value) { appendPlain<double>(column, Kind::Double, value, value); }

// An invalid date is not marked NULL: its day number is out of range and reads back as an invalid
// QDate.
void ValueStore::appendDate(int column, QDate value)
{
    appendPlain<qint64>(column, Kind::Date, value.toJulianDay(), value);
}

void ValueStore::appendUtf8(int column, const char *text, qsizetype bytes, bool unpad)
{
    // A blank is one byte in UTF-8: trimmed before the text is made.
    if (unpad)
        while (bytes > 0 && text[bytes - 1] == ' ')
            --bytes;
    Column &c = *m_columns[size_t(column)];
    if (c.kind != Kind::String)
        return append(column, QVariant(QString::fromUtf8(text, bytes)));
    // Most texts are codes and names in ASCII: their bytes are packed as they are.
    if (ascii(text, bytes))
        return appendText(c, QLatin1StringView(text, bytes));
    // Bytes and characters differ here: "é" is two bytes but one character, so the text is decoded
    // before it is compared or packed.
    const QString wide = QString::fromUtf8(text, bytes);
    appendText(c, QStringView(wide));
}

template <typename Text>
void ValueStore::appendText(Column &c, Text text)
{
    // As appendShared(): the row before's text when equal, else the column's
    // shared copy while its texts repeat enough, else a packed text of its own.
    if (text.size() > 0) {
        // A run of equal texts, common in sorted rows, costs one comparison with the row before
        // and no look-up.
        if (c.values.count > 0) {
            const char *last = *static_cast<const char *const *>(c.values.last());
            // The row before may hold nullptr (a null QString) or kNull, whose length is 0;
            // neither is compared as a text. In the rows "A", NULL, "A" the third therefore goes
            // on to the look-up.
            if (last && TextBlocks::length(last) > 0 && TextBlocks::sameText(last, text)) {
                *static_cast<const char **>(c.values.grow()) = last;
                return;
            }
        }
        if (const char *packed = c.shared.find(text, c.packed)) {
            *static_cast<const char **>(c.values.grow()) = packed;
            return;
        }
    }
    *static_cast<const char **>(c.values.grow()) = c.packed.add(text);
}

// Drops the look-up state once the rows are in. Their slots keep the pointers they were given, and
// a later append starts with new state.
void ValueStore::endSharing()
{
    for (const auto &c : m_columns)
        c->shared = SharedTexts();
}

QVariant ValueStore::value(size_t row, int column) const { return valueOf(*m_columns[size_t(column)], row); }

// Makes the QString for a packed text, trying the last text read, then those kept for shared
// texts, so a brand repeated over many rows is decoded once. Both are found by address, so whoever
// alters a text in place must drop its entry. The reference returned is to reads.text, which the
// next read of another text through the same `reads` overwrites.
const QString &ValueStore::readText(TextReads &reads, const char *held)
{
    if (held == reads.held)
        return reads.text;
    if (TextBlocks::shared(held)) {
        auto known = reads.shared.find(held);
        if (known == reads.shared.end())
            known = reads.shared.insert(held, TextBlocks::text(held));
        reads.text = *known;
    } else {
        reads.text = TextBlocks::text(held);
    }
    reads.held = held;
    return reads.text;
}

QVariant ValueStore::valueOf(const Column &c, size_t row)
{
    const void *p = c.values.slot(row);
    if (c.kind == Kind::Variant)
        return *static_cast<const QVariant *>(p);
    // The kind is tested first because a text column has no null marks to index.
    if (c.kind == Kind::String ? *static_cast<const char *const *>(p) == kNull : bool(c.nulls[row]))
        return QVariant(QMetaType(c.type));
    switch (c.kind) {
    case Kind::Int: return QVariant(int(*static_cast<const qint32 *>(p)));
    case Kind::LongLong: return QVariant(qlonglong(*static_cast<const qint64 *>(p)));
    case Kind::Double: return QVariant(*static_cast<const double *>(p));
    case Kind::Date: return QVariant(QDate::fromJulianDay(*static_cast<const qint64 *>(p)));
    case Kind::String: {
        const char *held = *static_cast<const char *const *>(p);
        // A null QString comes back as a text value, not as the typed NULL returned above.
        if (!held)
            return QVariant(QString());
        return QVariant(readText(c.reads, held));
    }
    case Kind::Variant: break;
    }
    return {};
}

// Reads through the column's own cache, which value() uses too, so a text pointer in `out` holds
// its text until either reads another text of this column.
bool ValueStore::plainValue(size_t row, int column, PlainValue &out) const
{
    const Column &c = *m_columns[size_t(column)];
    return plainValue(c, row, c.reads, out);
}

bool ValueStore::plainColumn(int column) const
{
    return m_columns[size_t(column)]->kind != Kind::Variant;
}

// One cache per column, apart from the columns' own, so reads through a Reader and through the
// store do not overwrite each other's texts. The count is fixed here: the store must outlive the
// Reader and keep its columns.
ValueStore::Reader::Reader(const ValueStore &store) : m_store(store), m_reads(store.m_columns.size()) {}

bool ValueStore::Reader::plainValue(size_t row, int column, PlainValue &out)
{
    return ValueStore::plainValue(*m_store.m_columns[size_t(column)], row, m_reads[size_t(column)], out);
}

// Gives a value without making a QVariant. False means a QVariant column, with `out` untouched;
// the caller then has to use value(). A NULL returns true, with its type set and its kind Null.
bool ValueStore::plainValue(const Column &c, size_t row, TextReads &reads, PlainValue &out)
{
    if (c.kind == Kind::Variant)
        return false;
    const void *p = c.values.slot(row);
    out.type = c.type;
    if (c.kind == Kind::String ? *static_cast<const char *const *>(p) == kNull : bool(c.nulls[row])) {
        out.kind = PlainValue::Kind::Null;
        return true;
    }
    switch (c.kind) {
    case Kind::Int: out.kind = PlainValue::Kind::Int; out.integer = *static_cast<const qint32 *>(p); break;
    case Kind::LongLong: out.kind = PlainValue::Kind::LongLong; out.integer = *static_cast<const qint64 *>(p); break;
    case Kind::Double: out.kind = PlainValue::Kind::Double; out.figure = *static_cast<const double *>(p); break;
    case Kind::Date:
        // As the QDate read gives it back (a day out of range reads invalid).
        out.kind = PlainValue::Kind::Date;
        out.integer = QDate::fromJulianDay(*static_cast<const qint64 *>(p)).toJulianDay();
        break;
    case Kind::String: {
        // `out.text` has to point at something that lasts after the return, so a null text points
        // at this shared empty one.
        static const QString none;
        out.kind = PlainValue::Kind::Text;
        const char *held = *static_cast<const char *const *>(p);
        if (!held) {
            out.text = &none;
            break;
        }
        out.text = &readText(reads, held);
        break;
    }
    case Kind::Variant: return false;
    }
    return true;
}

// The row must exist already. The first change to a plain column rebuilds all its rows as
// QVariants, even when the new value has the column's type; later changes just assign.
void ValueStore::set(size_t row, int column, const QVariant &value)
{
    Column &c = *m_columns[size_t(column)];
    if (c.kind != Kind::Variant)
        toVariants(c);
    *static_cast<QVariant *>(c.values.slot(row)) = value;
}

void ValueStore::trimRight(size_t row, int column)
{
    Column &c = *m_columns[size_t(column)];
    QString *text = nullptr;
    if (c.kind == Kind::String) {
        // In place: a shared text has no trailing blanks, so none is cut for other rows.
        char *held = *static_cast<char **>(c.values.slot(row));
        if (!held || held == kNull)
            return;
        const qsizetype length = TextBlocks::length(held);
        // Set for a text packed as 16-bit characters; otherwise it is null and the Latin-1 bytes
        // after the quint32 header are used.
        const QChar *wide = TextBlocks::wide(held);
        const char *latin1 = held + sizeof(quint32);
        qsizetype n = length;
        while (n > 0 && (wide ? wide[n - 1] == QLatin1Char(' ') : latin1[n - 1] == ' '))
            --n;
        if (n < length) {
            TextBlocks::chop(held, n);
            // The cut text keeps its address, so a QString cached under it would still show the
            // blanks; both caches must forget it.
            if (held == c.reads.held)
                c.reads.held = nullptr;
            c.reads.shared.remove(held);
        }
        return;
    }
    if (c.kind == Kind::Variant) {
        auto *v = static_cast<QVariant *>(c.values.slot(row));
        // Other types and NULLs in a QVariant column have nothing to trim.
        if (v->typeId() == QMetaType::QString && !v->isNull())
            text = static_cast<QString *>(v->data());
    }
    if (!text)
        return;
    qsizetype n = text->size();
    while (n > 0 && text->at(n - 1) == QLatin1Char(' '))
        --n;
    if (n < text->size())
        text->truncate(n);  // no new allocation once nothing else shares the text
}

// An estimate from capacities, not lengths. The hash tables' own overhead is left out.
size_t ValueStore::heldBytes() const
{
    size_t bytes = 0;
    QSet<const void *> shared;
    const void *last = nullptr;  // runs of one text share a buffer: counted without the set
    const auto textBytes = [&shared, &last](const QString &text) -> size_t {
        if (text.isNull())
            return 0;
        // The buffer's header, its room and the terminating zero.
        const size_t own = 16 + (size_t(text.capacity()) + 1) * sizeof(QChar);
        // An unshared buffer cannot turn up again, so it skips the set. A shared one counts at its
        // first row alone: with room for 10 characters, 16 + 11 * 2 = 38 bytes, however many rows
        // use it.
        if (text.isDetached())
            return own;
        const void *buffer = text.constData();
        if (buffer == last)
            return 0;
        last = buffer;
        if (shared.contains(buffer))
            return 0;
        shared.insert(buffer);
        return own;
    };
    for (const auto &column : m_columns) {
        const Column &c = *column;
        // The null marks take a bit a row, hence the 8. Packed texts are in packed.bytes already,
        // so text columns need no walk over their rows.
        bytes += c.values.capacity * c.values.elementSize + c.nulls.capacity() / 8 + c.packed.bytes;
        for (const QString &text : c.reads.shared)
            bytes += sizeof(const char *) + sizeof(QString) + 16 + (size_t(text.capacity()) + 1) * sizeof(QChar);
        if (c.kind == Kind::Variant) {
            for (size_t i = 0; i < c.values.count; ++i) {
                const auto *v = static_cast<const QVariant *>(c.values.slot(i));
                if (v->typeId() == QMetaType::QString)
                    bytes += textBytes(*static_cast<const QString *>(v->constData()));
                else if (v->typeId() == QMetaType::QByteArray)
                    bytes += size_t(static_cast<const QByteArray *>(v->constData())->capacity());
            }
        }
    }
    return bytes;
}

// Rebuilds a plain column as QVariants, with the same rows in the same order; NULLs become null
// QVariants of the column's type. Nothing turns a column back short of reset().
void ValueStore::toVariants(Column &c)
{
    auto variants = std::make_unique<ChunkedArray>();
    variants->init(sizeof(QVariant), &destroyAs<QVariant>);
    for (size_t i = 0; i < c.values.count; ++i)
        new (variants->grow()) QVariant(valueOf(c, i));
    // Swapped in after the last row is read: valueOf() needs the old slots, kind, null marks and
    // packed texts until then. The old slots go with `variants` at the return.
    c.values.swap(*variants);
    c.kind = Kind::Variant;
    c.nulls.clear();
    c.packed.clear();
    c.shared = SharedTexts();
    // The cache is keyed by addresses of packed texts that have just been cleared, so it goes with
    // them.
    c.reads = TextReads();
}

}  // namespace data
