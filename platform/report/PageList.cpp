#include "platform/report/PageList.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <future>
#include <optional>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace report {

namespace {

// Encoded pages are kept in memory up to this size, then written to a file.
constexpr qint64 kMemoryLimit = 4 * 1024 * 1024;
constexpr int kStreamVersion = QDataStream::Qt_6_4;
// Pages are read back only by this process: the machine's own byte order
// lets the stream copy texts whole instead of swapping every character.
constexpr QDataStream::ByteOrder kByteOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;

// How a text item's value is written: absent, the item's own text (a data
// text of a text field), or a value of its own.
enum : quint8 { NoValue = 0, ValueIsText = 1, OwnValue = 2 };

bool sameFont(const FontSpec &a, const FontSpec &b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.strikeOut == b.strikeOut && a.color == b.color && a.family == b.family;
}

// The fonts and component names of one page, written once ahead of its
// items, which refer to them by number: a page repeats a few of each on
// every line.
struct PageTables {
    std::vector<FontSpec> fonts;
    std::vector<QString> names;

    template <typename T, typename Same>
    static quint16 indexIn(std::vector<T> &table, const T &value, Same same)
    {
        for (size_t i = table.size(); i-- > 0;)
            if (same(table[i], value))
                return quint16(i);
        table.push_back(value);
        return quint16(table.size() - 1);
    }
    quint16 font(const FontSpec &f) { return indexIn(fonts, f, sameFont); }
    quint16 name(const QString &n)
    {
        return indexIn(names, n, [](const QString &a, const QString &b) { return a == b; });
    }
};

void writeFont(QDataStream &out, const FontSpec &f)
{
    out << f.family << f.pointSize << f.bold << f.italic << f.underline << f.strikeOut << f.color;
}

void readFont(QDataStream &in, FontSpec &f)
{
    in >> f.family >> f.pointSize >> f.bold >> f.italic >> f.underline >> f.strikeOut >> f.color;
}

struct ItemWriter {
    QDataStream &out;
    PageTables &tables;
    void operator()(const TextItem &t) const
    {
        out << quint8(0) << t.rect << t.text << tables.font(t.font) << qint8(t.hAlign) << qint8(t.vAlign)
            << t.wordWrap << t.transparent << t.background;
        if (!t.value.isValid()) {
            out << NoValue;
        } else if (t.value.typeId() == QMetaType::QString && !t.value.isNull()
                   && *static_cast<const QString *>(t.value.constData()) == t.text) {
            out << ValueIsText;
        } else {
            out << OwnValue << t.value;
        }
        out << tables.name(t.componentName);
    }
    void operator()(const LineItem &l) const
    {
        out << quint8(1) << l.from << l.to << qint32(l.weight) << qint8(l.style) << l.color;
    }
    void operator()(const ShapeItem &s) const
    {
        out << quint8(2) << s.rect << qint8(s.kind) << qint32(s.penWidth) << s.penColor << s.filled << s.brushColor;
    }
    void operator()(const ImageItem &i) const { out << quint8(3) << i.rect << i.image << i.stretch << i.keepAspect; }
    void operator()(const CheckBoxItem &c) const { out << quint8(4) << c.rect << c.checked << c.color; }
};

template <typename E>
E readEnum(QDataStream &in)
{
    qint8 v = 0;
    in >> v;
    return static_cast<E>(v);
}

template <typename T>
const T &entry(const std::vector<T> &table, quint16 index)
{
    static const T none{};
    return index < table.size() ? table[index] : none;
}

PageItem readItem(QDataStream &in, const PageTables &tables)
{
    quint8 kind = 0;
    in >> kind;
    switch (kind) {
    case 0: {
        TextItem t;
        quint16 font = 0, name = 0;
        quint8 value = NoValue;
        in >> t.rect >> t.text >> font;
        t.font = entry(tables.fonts, font);
        t.hAlign = readEnum<HAlign>(in);
        t.vAlign = readEnum<VAlign>(in);
        in >> t.wordWrap >> t.transparent >> t.background >> value;
        if (value == ValueIsText)
            t.value = t.text;
        else if (value == OwnValue)
            in >> t.value;
        in >> name;
        t.componentName = entry(tables.names, name);
        return t;
    }
    case 1: {
        LineItem l;
        qint32 w = 0;
        in >> l.from >> l.to >> w;
        l.weight = w;
        l.style = readEnum<LineStyle>(in);
        in >> l.color;
        return l;
    }
    case 2: {
        ShapeItem s;
        qint32 w = 0;
        in >> s.rect;
        s.kind = readEnum<ShapeKind>(in);
        in >> w >> s.penColor >> s.filled >> s.brushColor;
        s.penWidth = w;
        return s;
    }
    case 3: {
        ImageItem i;
        in >> i.rect >> i.image >> i.stretch >> i.keepAspect;
        return i;
    }
    default: {
        CheckBoxItem c;
        in >> c.rect >> c.checked >> c.color;
        return c;
    }
    }
}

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

    // Readies the stream for `raw` (kept alive until result()); only deflate()
    // may then run on another thread: it allocates nothing, so every buffer
    // stays with the thread that frees it.
    void start(const QByteArray &raw)
    {
        if (!m_ready) {
            if (deflateInit(&m_z, 1) != Z_OK)
                throw std::runtime_error("Cannot compress the report pages.");
            m_ready = true;
        } else {
            deflateReset(&m_z);
        }
        const uLong bound = deflateBound(&m_z, uLong(raw.size()));
        m_out.resize(qsizetype(4 + bound));
        qToBigEndian(quint32(raw.size()), m_out.data());
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        m_z.avail_in = uInt(raw.size());
        m_z.next_out = reinterpret_cast<Bytef *>(m_out.data() + 4);
        m_z.avail_out = uInt(bound);
    }
    bool deflate() { return ::deflate(&m_z, Z_FINISH) == Z_STREAM_END; }
    QByteArray result(bool deflated) const
    {
        if (!deflated)
            throw std::runtime_error("Cannot compress the report pages.");
        return QByteArray(m_out.constData(), qsizetype(4 + m_z.total_out));
    }

private:
    z_stream m_z{};
    bool m_ready = false;
    QByteArray m_out;
};

// The items, then the page's tables, then where the tables start.
// `scratch` is reused from page to page: a fresh buffer per page makes the
// allocator hand memory back and forth to the system on every page.
void serialize(const Page &page, QByteArray &scratch)
{
    scratch.resize(0);
    QBuffer buffer(&scratch);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(kStreamVersion);
    out.setByteOrder(kByteOrder);
    PageTables tables;
    out << page.size << qint32(page.items.size());
    for (const PageItem &item : page.items)
        std::visit(ItemWriter{out, tables}, item);
    const qint64 tablesAt = buffer.pos();
    out << quint16(tables.fonts.size());
    for (const FontSpec &f : tables.fonts)
        writeFont(out, f);
    out << quint16(tables.names.size());
    for (const QString &n : tables.names)
        out << n;
    out << tablesAt;
}

Page decode(const QByteArray &blob)
{
    const QByteArray raw = qUncompress(blob);
    PageTables tables;
    {
        QDataStream in(raw);
        in.setVersion(kStreamVersion);
        in.setByteOrder(kByteOrder);
        qint64 tablesAt = 0;
        in.device()->seek(qMax<qint64>(0, raw.size() - qint64(sizeof tablesAt)));
        in >> tablesAt;
        in.device()->seek(tablesAt);
        quint16 n = 0;
        in >> n;
        tables.fonts.resize(n);
        for (FontSpec &f : tables.fonts)
            readFont(in, f);
        in >> n;
        tables.names.resize(n);
        for (QString &name : tables.names)
            in >> name;
    }
    QDataStream in(raw);
    in.setVersion(kStreamVersion);
    in.setByteOrder(kByteOrder);
    Page page;
    qint32 count = 0;
    in >> page.size >> count;
    page.items.reserve(count);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        page.items.append(readItem(in, tables));
    return page;
}

}  // namespace

struct PageSequence::Storage {
    struct Entry {
        qint64 offset;
        qint32 length;
        bool inFile;
    };
    std::vector<Entry> index;
    // One blob per page held in memory (`offset` indexes it): appending to
    // one growing array copied every page again at each growth.
    std::vector<QByteArray> blobs;
    qint64 memoryBytes = 0;
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileBytes = 0;
    std::optional<Page> tail;
    QByteArray scratch[2];  // the page being serialized, the one being compressed
    int nextScratch = 0;
    Compressor compressor;
    bool spill = true;
    mutable qsizetype cachedIndex = -1;
    mutable Page cached;
    // The last stored page is compressed on its own thread while the next one
    // is laid out; it takes its place before anything reads the pages. Last
    // member: destroyed first, it waits for the compressor and buffer it uses.
    std::future<bool> compressing;

    void store(const Page &page)
    {
        QByteArray &raw = scratch[nextScratch];
        nextScratch ^= 1;
        serialize(page, raw);
        settle();
        compressor.start(raw);
        compressing = std::async(std::launch::async, [this] { return compressor.deflate(); });
    }

    void settle()
    {
        if (compressing.valid())
            place(compressor.result(compressing.get()));
    }

    void place(const QByteArray &blob)
    {
        if (spill && (file || memoryBytes + blob.size() > kMemoryLimit)) {
            if (!file) {
                file = std::make_unique<QTemporaryFile>();
                if (!file->open())
                    throw std::runtime_error("Cannot create a temporary file for the report pages.");
            }
            file->seek(fileBytes);
            if (file->write(blob) != blob.size())
                throw std::runtime_error("Cannot write the report pages to a temporary file.");
            index.push_back({fileBytes, qint32(blob.size()), true});
            fileBytes += blob.size();
        } else {
            index.push_back({qint64(blobs.size()), qint32(blob.size()), false});
            memoryBytes += blob.size();
            blobs.push_back(blob);
        }
    }

    Page load(qsizetype i) const
    {
        if (i == cachedIndex)
            return cached;
        const Entry &e = index[size_t(i)];
        QByteArray blob;
        if (e.inFile) {
            file->seek(e.offset);
            blob = file->read(e.length);
        } else {
            blob = blobs[size_t(e.offset)];
        }
        cached = decode(blob);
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
    d->settle();
    return qsizetype(d->index.size()) + (d->tail ? 1 : 0);
}

Page PageSequence::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("page index out of range");
    if (d->tail && index == size() - 1)
        return *d->tail;
    return d->load(index);
}

Page &PageSequence::last()
{
    if (!d->tail)
        throw std::out_of_range("no page");
    return *d->tail;
}

const Page &PageSequence::last() const
{
    if (!d->tail)
        throw std::out_of_range("no page");
    return *d->tail;
}

void PageSequence::append(const Page &page)
{
    append(Page(page));
}

void PageSequence::append(Page &&page)
{
    if (d->tail)
        d->store(*d->tail);
    d->tail = std::move(page);
}

void PageSequence::clear()
{
    const bool spill = d->spill;
    d = std::make_unique<Storage>();
    d->spill = spill;
}

void PageSequence::setSpillToDisk(bool spill)
{
    d->settle();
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
