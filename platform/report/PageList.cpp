#include "platform/report/PageList.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QTemporaryFile>
#include <optional>
#include <stdexcept>
#include <vector>

namespace report {

namespace {

// Encoded pages are kept in memory up to this size, then written to a file.
constexpr qint64 kMemoryLimit = 4 * 1024 * 1024;
constexpr int kStreamVersion = QDataStream::Qt_6_4;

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
    void operator()(const TextItem &t) const
    {
        out << quint8(0) << t.rect << t.text;
        writeFont(out, t.font);
        out << qint8(t.hAlign) << qint8(t.vAlign) << t.wordWrap << t.transparent << t.background << t.value
            << t.componentName;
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

PageItem readItem(QDataStream &in)
{
    quint8 kind = 0;
    in >> kind;
    switch (kind) {
    case 0: {
        TextItem t;
        in >> t.rect >> t.text;
        readFont(in, t.font);
        t.hAlign = readEnum<HAlign>(in);
        t.vAlign = readEnum<VAlign>(in);
        in >> t.wordWrap >> t.transparent >> t.background >> t.value >> t.componentName;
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

// `scratch` is reused from page to page: a fresh buffer per page makes the
// allocator hand memory back and forth to the system on every page.
QByteArray encode(const Page &page, QByteArray &scratch)
{
    scratch.resize(0);
    QBuffer buffer(&scratch);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(kStreamVersion);
    out << page.size << qint32(page.items.size());
    for (const PageItem &item : page.items)
        std::visit(ItemWriter{out}, item);
    return qCompress(scratch, 1);
}

Page decode(const QByteArray &blob)
{
    const QByteArray raw = qUncompress(blob);
    QDataStream in(raw);
    in.setVersion(kStreamVersion);
    Page page;
    qint32 count = 0;
    in >> page.size >> count;
    page.items.reserve(count);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        page.items.append(readItem(in));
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
    QByteArray memory;
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileBytes = 0;
    std::optional<Page> tail;
    QByteArray scratch;
    bool spill = true;
    mutable qsizetype cachedIndex = -1;
    mutable Page cached;

    void store(const Page &page)
    {
        const QByteArray blob = encode(page, scratch);
        if (spill && (file || memory.size() + blob.size() > kMemoryLimit)) {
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
            index.push_back({memory.size(), qint32(blob.size()), false});
            memory.append(blob);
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
            blob = memory.mid(e.offset, e.length);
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
    d->spill = spill;
}

bool PageSequence::spillsToDisk() const
{
    return d->spill;
}

qint64 PageSequence::encodedBytes() const
{
    return d->memory.size() + d->fileBytes;
}

}  // namespace report
