// Encoding and decoding of one stored report page.

#include "platform/report/PageCodec.h"

#include "platform/report/DisplayFormat.h"

#include <QDataStream>
#include <QIODevice>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace report::pagecodec {

namespace {

// Values of their own (images, uncommon variants, colours) go through
// QDataStream; everything else is copied in the machine's byte order: a
// stream over a buffer cost a device call for every field of every item.
constexpr int kStreamVersion = QDataStream::Qt_6_4;
constexpr QDataStream::ByteOrder kByteOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;

constexpr quint32 kNullText = 0xFFFFFFFFu;
// In place of a text: the item's value shown under a display format of the
// page's table, made when the page is read. A report of a million records
// shows a few pages of them; formatting each figure as it was laid out cost
// a fifth of the layout.
constexpr quint32 kFormattedText = 0xFFFFFFFEu;
constexpr quint32 kLatin1Text = 0x80000000u;  // flag on the length: one byte per character

// A colour's bytes but its padding: its colour model and five 16-bit
// components (in either order); the padding differs between equal colours.
constexpr size_t kColorBytes = sizeof(qint32) + 5 * sizeof(quint16);
static_assert(std::is_trivially_copyable_v<QColor> && sizeof(QColor) == kColorBytes + 2);

// How a text item's value is written: absent, the item's own text (a data
// text of a text field), a null of its type, a common type in place, or
// streamed.
enum ValueTag : quint8 {
    NoValue, ValueIsText, StreamedValue, DoubleValue, IntValue, LongLongValue, DateValue, TextValue, NullValue,
    DateTimeValue
};

// Appends to a buffer sized ahead (its final size set by finish()) through a
// pointer of its own: a resize, or the buffer's detach check, per field cost
// a call and a check each.
class Writer {
public:
    explicit Writer(QByteArray &out) : m_out(out)
    {
        m_out.resize(qMax<qsizetype>(m_out.capacity(), 4096));
        m_data = m_out.data();
        m_room = m_out.size();
    }
    void finish() { m_out.resize(m_size); }

    template <typename T>
    void put(T v)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        append(&v, sizeof v);
    }
    void put(const QRect &r)
    {
        const qint32 v[4] = {r.left(), r.top(), r.right(), r.bottom()};
        append(v, sizeof v);
    }
    void put(const QPoint &p)
    {
        const qint32 v[2] = {p.x(), p.y()};
        append(v, sizeof v);
    }
    void put(const QString &s)
    {
        if (s.isNull())
            return put(kNullText);
        const qsizetype n = s.size();
        const auto *u = reinterpret_cast<const char16_t *>(s.constData());
        char16_t all = 0;  // every character's bits: one test, no branch per character
        for (qsizetype i = 0; i < n; ++i)
            all |= u[i];
        if (all >= 0x100) {
            put(quint32(n));
            return append(u, n * qsizetype(sizeof(char16_t)));
        }
        put(quint32(n) | kLatin1Text);
        char *d = grow(n);
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(u[i]);
    }
    template <typename T>
    static QByteArray streamed(const T &v)
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(kStreamVersion);
            out.setByteOrder(kByteOrder);
            out << v;
        }
        return bytes;
    }
    void putBytes(const QByteArray &bytes)
    {
        put(quint32(bytes.size()));
        append(bytes.constData(), bytes.size());
    }
    template <typename T>
    void putStreamed(const T &v)
    {
        putBytes(streamed(v));
    }
    // As putStreamed(): every page's tables stream the same few colours, each
    // a stream over a buffer. A colour of the same bytes streams alike.
    void putColor(const QColor &c)
    {
        struct Known {
            QColor color;
            QByteArray bytes;
        };
        thread_local std::array<Known, 8> known;
        thread_local size_t next = 0;
        for (const Known &k : known) {
            if (!k.bytes.isEmpty() && std::memcmp(&k.color, &c, kColorBytes) == 0)
                return putBytes(k.bytes);
        }
        Known &k = known[next++ % known.size()];
        k.color = c;
        k.bytes = streamed(c);
        putBytes(k.bytes);
    }
    qsizetype size() const { return m_size; }
    template <typename T>
    void patch(qsizetype at, T v)
    {
        std::memcpy(m_data + at, &v, sizeof v);
    }

private:
    // Inlined, so that a field of a known size is one store: called out of
    // line, each of an item's dozen fields cost a call and a copy of any size.
    Q_ALWAYS_INLINE char *grow(qsizetype n)
    {
        if (Q_UNLIKELY(m_room - m_size < n))
            enlarge(n);
        char *at = m_data + m_size;
        m_size += n;
        return at;
    }
    Q_NEVER_INLINE void enlarge(qsizetype n)
    {
        m_out.resize(qMax(m_room * 2, m_size + n));
        m_data = m_out.data();
        m_room = m_out.size();
    }
    Q_ALWAYS_INLINE void append(const void *data, qsizetype n) { std::memcpy(grow(n), data, size_t(n)); }

    QByteArray &m_out;
    char *m_data;  // m_out's, detached
    qsizetype m_room = 0;  // m_out's size
    qsizetype m_size = 0;
};

class Reader {
public:
    explicit Reader(const QByteArray &raw) : m_begin(raw.constData()), m_p(m_begin), m_end(m_begin + raw.size()) {}

    bool ok() const { return m_ok; }
    qsizetype size() const { return m_end - m_begin; }
    void seek(qint64 pos)
    {
        if (pos < 0 || pos > size())
            return fail();
        m_p = m_begin + pos;
    }

    template <typename T>
    T get()
    {
        static_assert(std::is_arithmetic_v<T>);
        T v{};
        if (take(sizeof v))
            std::memcpy(&v, m_p - sizeof v, sizeof v);
        return v;
    }
    QRect rect()
    {
        const qint32 l = get<qint32>(), t = get<qint32>(), r = get<qint32>(), b = get<qint32>();
        return QRect(QPoint(l, t), QPoint(r, b));
    }
    QPoint point()
    {
        const qint32 x = get<qint32>(), y = get<qint32>();
        return QPoint(x, y);
    }
    // Whether a formatted value stands next in place of a text (taken if so).
    bool formatted()
    {
        quint32 head = 0;
        if (m_end - m_p < qsizetype(sizeof head))
            return false;
        std::memcpy(&head, m_p, sizeof head);
        return head == kFormattedText && take(sizeof head);
    }
    QString text()
    {
        const quint32 head = get<quint32>();
        if (head == kNullText || !m_ok)
            return {};
        const qsizetype n = qsizetype(head & ~kLatin1Text);
        if (n == 0)
            return QString(QLatin1StringView(""));
        if (head & kLatin1Text)
            return take(n) ? QString::fromLatin1(m_p - n, n) : QString();
        if (!take(n * qsizetype(sizeof(char16_t))))
            return {};
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), m_p - n * qsizetype(sizeof(char16_t)), size_t(n) * sizeof(char16_t));
        return s;
    }
    template <typename T>
    T streamed()
    {
        T v{};
        const quint32 n = get<quint32>();
        if (!m_ok || !take(qsizetype(n)))
            return v;
        const QByteArray bytes = QByteArray::fromRawData(m_p - n, qsizetype(n));
        QDataStream in(bytes);
        in.setVersion(kStreamVersion);
        in.setByteOrder(kByteOrder);
        in >> v;
        if (in.status() != QDataStream::Ok)
            fail();
        return v;
    }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || n < 0 || m_end - m_p < n) {
            fail();
            return false;
        }
        m_p += n;
        return true;
    }
    void fail()
    {
        m_ok = false;
        m_p = m_end;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    bool m_ok = true;
};

// The same buffer: the items of one component share its texts, so most
// look-ups end here without comparing characters.
bool sameBuffer(const QString &a, const QString &b) { return a.constData() == b.constData() && a.size() == b.size(); }

// Colours of the same bytes are equal (but for an extended colour's NaN
// components); only others need QColor's comparison, a call into QtGui for
// every item's font and background.
bool sameColorBytes(const QColor &a, const QColor &b)
{
    return a.spec() != QColor::ExtendedRgb && std::memcmp(&a, &b, kColorBytes) == 0;
}

bool sameColor(const QColor &a, const QColor &b) { return sameColorBytes(a, b) || a == b; }

bool sameFontBut(const FontSpec &a, const FontSpec &b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.strikeOut == b.strikeOut && sameColor(a.color, b.color);
}

// The fonts, colours and component names of one page, written once after
// its items, which refer to them by number: a page repeats a few of each on
// every line.
struct PageTables {
    std::vector<FontSpec> fonts;
    std::vector<QColor> colors;
    std::vector<QString> names;
    std::vector<QString> formats;
    // The entry last found for a text buffer (a font's family, a name, a
    // format), by the buffer's address: a page's items cycle through a few
    // components, each holding its own copy of an equal text. The memo holds
    // the text, so that its buffer is not another text's while it is kept.
    struct Memo {
        QString key;
        quint16 index = 0;
    };
    std::array<Memo, 64> fontMemo{};
    std::array<Memo, 64> nameMemo{};
    std::array<Memo, 64> formatMemo{};

    static Memo &memoOf(std::array<Memo, 64> &memo, const QString &s)
    {
        return memo[(quintptr(s.constData()) >> 4) % memo.size()];
    }

    // `quick` finds most entries; `same` decides for the others.
    template <typename T, typename Quick, typename Same>
    static quint16 indexIn(std::vector<T> &table, const T &value, Quick quick, Same same)
    {
        for (size_t i = table.size(); i-- > 0;)
            if (quick(table[i], value))
                return quint16(i);
        for (size_t i = table.size(); i-- > 0;)
            if (same(table[i], value))
                return quint16(i);
        table.push_back(value);
        return quint16(table.size() - 1);
    }
    // The entry for `value`, whose text `key` the memo knows when its buffer
    // is the one found last and `rest` holds for the remainder of the value.
    template <typename T, typename Rest, typename Quick, typename Same>
    static quint16 memoIndexIn(std::vector<T> &table, Memo &memo, const QString &key, const T &value, Rest rest,
                               Quick quick, Same same)
    {
        if (memo.index < table.size() && sameBuffer(memo.key, key) && !memo.key.isNull() && rest(table[memo.index], value))
            return memo.index;
        memo.index = indexIn(table, value, quick, same);
        memo.key = key;
        return memo.index;
    }
    quint16 font(const FontSpec &f)
    {
        return memoIndexIn(
            fonts, memoOf(fontMemo, f.family), f.family, f, sameFontBut,
            [](const FontSpec &a, const FontSpec &b) { return sameBuffer(a.family, b.family) && sameFontBut(a, b); },
            [](const FontSpec &a, const FontSpec &b) { return a.family == b.family && sameFontBut(a, b); });
    }
    quint16 color(const QColor &c)
    {
        return indexIn(colors, c, sameColorBytes, sameColor);
    }
    quint16 name(const QString &n)
    {
        return text(names, nameMemo, n);
    }
    quint16 format(const QString &f)
    {
        return text(formats, formatMemo, f);
    }
    // A text item's entries; the format's only with one.
    PageWriter::TextStyle style(const FontSpec &f, HAlign hAlign, bool wordWrap, bool transparent,
                                const QColor &background, const QString &componentName, const QString *format)
    {
        return {font(f), color(background), name(componentName), format ? this->format(*format) : quint16(0),
                hAlign, wordWrap, transparent};
    }
    static quint16 text(std::vector<QString> &table, std::array<Memo, 64> &memo, const QString &s)
    {
        return memoIndexIn(
            table, memoOf(memo, s), s, s, [](const QString &, const QString &) { return true; }, sameBuffer,
            [](const QString &a, const QString &b) { return a == b; });
    }

    template <typename T>
    static const T &entry(const std::vector<T> &table, quint16 index)
    {
        static const T none{};
        return index < table.size() ? table[index] : none;
    }
};

quint8 flags(bool a, bool b = false, bool c = false, bool d = false)
{
    return quint8((a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0));
}

void writeValue(Writer &out, const QString &text, const QVariant &v)
{
    if (!v.isValid())
        return out.put(NoValue);
    if (v.isNull() && v.typeId() != QMetaType::Nullptr) {
        out.put(NullValue);
        return out.put(qint32(v.typeId()));
    }
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(v.constData());
            if (s == text)
                return out.put(ValueIsText);
            out.put(TextValue);
            return out.put(s);
        }
        case QMetaType::Double: out.put(DoubleValue); return out.put(*static_cast<const double *>(v.constData()));
        case QMetaType::Int: out.put(IntValue); return out.put(qint32(*static_cast<const int *>(v.constData())));
        case QMetaType::LongLong:
            out.put(LongLongValue);
            return out.put(qint64(*static_cast<const qlonglong *>(v.constData())));
        case QMetaType::QDate:
            out.put(DateValue);
            return out.put(qint64(static_cast<const QDate *>(v.constData())->toJulianDay()));
        case QMetaType::QDateTime: {
            // A timestamp in local time or UTC, as the databases give them:
            // its date and time in place (a stream per item cost a device).
            const QDateTime &d = *static_cast<const QDateTime *>(v.constData());
            const Qt::TimeSpec zone = d.timeSpec();
            if (!d.isValid() || (zone != Qt::LocalTime && zone != Qt::UTC))
                break;
            out.put(DateTimeValue);
            out.put(qint64(d.date().toJulianDay()));
            out.put(qint32(d.time().msecsSinceStartOfDay()));
            return out.put(qint8(zone));
        }
        default: break;
        }
    }
    out.put(StreamedValue);
    out.putStreamed(v);
}

// As writeValue() writes the value's QVariant.
void writeValue(Writer &out, const QString &text, const data::PlainValue &v)
{
    using Kind = data::PlainValue::Kind;
    switch (v.kind) {
    case Kind::Null: break;
    case Kind::Int: out.put(IntValue); return out.put(qint32(v.integer));
    case Kind::LongLong: out.put(LongLongValue); return out.put(qint64(v.integer));
    case Kind::Double: out.put(DoubleValue); return out.put(v.figure);
    case Kind::Date: out.put(DateValue); return out.put(qint64(v.integer));
    case Kind::Text:
        if (v.text == &text || *v.text == text)
            return out.put(ValueIsText);
        out.put(TextValue);
        return out.put(*v.text);
    }
    writeValue(out, text, v.toVariant());
}

QVariant readValue(Reader &in, const QString &text)
{
    switch (in.get<quint8>()) {
    case ValueIsText: return text;
    case StreamedValue: return in.streamed<QVariant>();
    case DoubleValue: return in.get<double>();
    case IntValue: return int(in.get<qint32>());
    case LongLongValue: return qlonglong(in.get<qint64>());
    case DateValue: return QDate::fromJulianDay(in.get<qint64>());
    case DateTimeValue: {
        const QDate date = QDate::fromJulianDay(in.get<qint64>());
        const QTime time = QTime::fromMSecsSinceStartOfDay(in.get<qint32>());
        return QDateTime(date, time, Qt::TimeSpec(in.get<qint8>()));
    }
    case TextValue: return in.text();
    case NullValue: {
        const QMetaType type(in.get<qint32>());
        return type.isValid() ? QVariant(type) : QVariant();
    }
    default: return {};
    }
}

struct ItemWriter {
    Writer &out;
    PageTables &tables;
    void operator()(const TextItem &t) const
    {
        text(tables.style(t.font, t.hAlign, t.wordWrap, t.transparent, t.background, t.componentName, nullptr),
             t.vAlign, t.rect, &t.text, t.value);
    }
    // A text item of the style's table entries; without a `text`, the
    // reader makes it from the value under the style's format.
    template <typename Value>
    void text(const PageWriter::TextStyle &style, VAlign vAlign, const QRect &rect, const QString *text,
              const Value &value) const
    {
        static const QString none;
        out.put(quint8(0));
        out.put(rect);
        if (text) {
            out.put(*text);
        } else {
            out.put(kFormattedText);
            out.put(style.format);
        }
        out.put(style.font);
        out.put(qint8(style.hAlign));
        out.put(qint8(vAlign));
        out.put(flags(style.wordWrap, style.transparent));
        out.put(style.background);
        writeValue(out, text ? *text : none, value);
        out.put(style.name);
    }
    void operator()(const LineItem &l) const
    {
        out.put(quint8(1));
        out.put(l.from);
        out.put(l.to);
        out.put(qint32(l.weight));
        out.put(qint8(l.style));
        out.put(tables.color(l.color));
    }
    void operator()(const ShapeItem &s) const
    {
        out.put(quint8(2));
        out.put(s.rect);
        out.put(qint8(s.kind));
        out.put(qint32(s.penWidth));
        out.put(tables.color(s.penColor));
        out.put(flags(s.filled));
        out.put(tables.color(s.brushColor));
    }
    void operator()(const ImageItem &i) const
    {
        out.put(quint8(3));
        out.put(i.rect);
        out.putStreamed(i.image);
        out.put(flags(i.stretch, i.keepAspect));
    }
    void operator()(const CheckBoxItem &c) const
    {
        out.put(quint8(4));
        out.put(c.rect);
        out.put(flags(c.checked));
        out.put(tables.color(c.color));
    }
};

// The formats of the page count's texts, which no display format spells:
// the item's value is its page number.
const QString &pageCountFormat(PageCountText kind)
{
    static const QString count = QStringLiteral("\x01page count"), nOfM = QStringLiteral("\x01page n of m");
    return kind == PageCountText::Count ? count : nOfM;
}

std::optional<PageCountText> pageCountKind(const QString &format)
{
    for (const PageCountText kind : {PageCountText::Count, PageCountText::PageNofM})
        if (format == pageCountFormat(kind))
            return kind;
    return std::nullopt;
}

PageItem readItem(Reader &in, const PageTables &tables, int totalPages)
{
    const auto color = [&] { return PageTables::entry(tables.colors, in.get<quint16>()); };
    switch (in.get<quint8>()) {
    case 0: {
        TextItem t;
        t.rect = in.rect();
        const QString *format = nullptr;
        if (in.formatted())
            format = &PageTables::entry(tables.formats, in.get<quint16>());
        else
            t.text = in.text();
        t.font = PageTables::entry(tables.fonts, in.get<quint16>());
        t.hAlign = static_cast<HAlign>(in.get<qint8>());
        t.vAlign = static_cast<VAlign>(in.get<qint8>());
        const quint8 f = in.get<quint8>();
        t.wordWrap = f & 1;
        t.transparent = f & 2;
        t.background = color();
        t.value = readValue(in, t.text);
        t.componentName = PageTables::entry(tables.names, in.get<quint16>());
        if (!format)
            return t;
        if (const std::optional<PageCountText> kind = pageCountKind(*format)) {
            t.text = pageCountText(*kind, t.value.toInt(), totalPages);
            t.value = QVariant();
        } else {
            t.text = formatValue(t.value, *format);
        }
        return t;
    }
    case 1: {
        LineItem l;
        l.from = in.point();
        l.to = in.point();
        l.weight = in.get<qint32>();
        l.style = static_cast<LineStyle>(in.get<qint8>());
        l.color = color();
        return l;
    }
    case 2: {
        ShapeItem s;
        s.rect = in.rect();
        s.kind = static_cast<ShapeKind>(in.get<qint8>());
        s.penWidth = in.get<qint32>();
        s.penColor = color();
        s.filled = in.get<quint8>() & 1;
        s.brushColor = color();
        return s;
    }
    case 3: {
        ImageItem i;
        i.rect = in.rect();
        i.image = in.streamed<QImage>();
        const quint8 f = in.get<quint8>();
        i.stretch = f & 1;
        i.keepAspect = f & 2;
        return i;
    }
    default: {
        CheckBoxItem c;
        c.rect = in.rect();
        c.checked = in.get<quint8>() & 1;
        c.color = color();
        return c;
    }
    }
}

}  // namespace

struct PageWriter::State {
    explicit State(QByteArray &bytes) : out(bytes) {}
    Writer out;
    PageTables tables;
    qint32 count = 0;
};

// The item count, known at the end, follows the page's size.
constexpr qsizetype kCountAt = 2 * sizeof(qint32);

PageWriter::PageWriter(QByteArray &out, QSize size) : d(std::make_unique<State>(out))
{
    d->out.put(qint32(size.width()));
    d->out.put(qint32(size.height()));
    d->out.put(qint32(0));
}

PageWriter::~PageWriter() = default;

void PageWriter::add(const PageItem &item)
{
    std::visit(ItemWriter{d->out, d->tables}, item);
    ++d->count;
}

void PageWriter::addText(const QRect &rect, const QString &text, const FontSpec &font, HAlign hAlign, bool wordWrap,
                         bool transparent, const QColor &background, const QVariant &value,
                         const QString &componentName)
{
    ItemWriter{d->out, d->tables}.text(
        d->tables.style(font, hAlign, wordWrap, transparent, background, componentName, nullptr), VAlign::Top, rect,
        &text, value);
    ++d->count;
}

namespace {

// Whether the value reads back as a value of its own type and is not a
// text: its text can then be made from it when the page is read.
bool formatsLater(const QVariant &v)
{
    if (!v.isValid())
        return false;
    if (v.isNull())
        return v.typeId() != QMetaType::Nullptr && v.typeId() != QMetaType::QString;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QDate: return true;
    case QMetaType::QDateTime: {
        const QDateTime &d = *static_cast<const QDateTime *>(v.constData());
        return d.isValid() && (d.timeSpec() == Qt::LocalTime || d.timeSpec() == Qt::UTC);
    }
    default: return false;
    }
}

bool formatsLater(const data::PlainValue &v)
{
    using Kind = data::PlainValue::Kind;
    switch (v.kind) {
    case Kind::Text: return false;
    case Kind::Null: return v.type != QMetaType::UnknownType && v.type != QMetaType::QString;
    default: return true;
    }
}

}  // namespace

void PageWriter::addValue(const QRect &rect, const QString &format, const FontSpec &font, HAlign hAlign, bool wordWrap,
                          bool transparent, const QColor &background, const QVariant &value,
                          const QString &componentName)
{
    if (!formatsLater(value))
        return addText(rect, formatValue(value, format), font, hAlign, wordWrap, transparent, background, value,
                       componentName);
    ItemWriter{d->out, d->tables}.text(
        d->tables.style(font, hAlign, wordWrap, transparent, background, componentName, &format), VAlign::Top, rect,
        nullptr, value);
    ++d->count;
}

void PageWriter::addPageCount(const QRect &rect, PageCountText kind, int page, const FontSpec &font, HAlign hAlign,
                              bool wordWrap, bool transparent, const QColor &background, const QString &componentName)
{
    addValue(rect, pageCountFormat(kind), font, hAlign, wordWrap, transparent, background, QVariant(page),
             componentName);
}

PageWriter::TextStyle PageWriter::style(const FontSpec &font, HAlign hAlign, bool wordWrap, bool transparent,
                                        const QColor &background, const QString &componentName, const QString &format)
{
    return d->tables.style(font, hAlign, wordWrap, transparent, background, componentName, &format);
}

void PageWriter::addValue(const TextStyle &style, const QRect &rect, const data::PlainValue &value)
{
    const ItemWriter writer{d->out, d->tables};
    if (value.kind == data::PlainValue::Kind::Text) {
        writer.text(style, VAlign::Top, rect, value.text, value);
    } else if (formatsLater(value)) {
        writer.text(style, VAlign::Top, rect, nullptr, value);
    } else {
        const QString text = formatValue(value.toVariant(), PageTables::entry(d->tables.formats, style.format));
        writer.text(style, VAlign::Top, rect, &text, value);
    }
    ++d->count;
}

void PageWriter::finish()
{
    Writer &out = d->out;
    const PageTables &tables = d->tables;
    out.patch(kCountAt, d->count);
    const qint64 tablesAt = out.size();
    out.put(quint16(tables.fonts.size()));
    for (const FontSpec &f : tables.fonts) {
        out.put(f.family);
        out.put(f.pointSize);
        out.put(flags(f.bold, f.italic, f.underline, f.strikeOut));
        out.putColor(f.color);
    }
    out.put(quint16(tables.colors.size()));
    for (const QColor &c : tables.colors)
        out.putColor(c);
    out.put(quint16(tables.names.size()));
    for (const QString &n : tables.names)
        out.put(n);
    out.put(quint16(tables.formats.size()));
    for (const QString &f : tables.formats)
        out.put(f);
    out.put(tablesAt);
    out.finish();
}

void encode(const Page &page, QByteArray &bytes)
{
    PageWriter writer(bytes, page.size);
    for (const PageItem &item : page.items)
        writer.add(item);
    writer.finish();
}

QString pageCountText(PageCountText kind, int page, int total)
{
    const QString count = total > 0 ? QString::number(total) : QStringLiteral("?");
    return kind == PageCountText::Count ? count : QStringLiteral("Page %1 of %2").arg(page).arg(count);
}

Page decode(const QByteArray &raw, int totalPages)
{
    Reader in(raw);
    PageTables tables;
    in.seek(qMax<qsizetype>(0, raw.size() - qsizetype(sizeof(qint64))));
    in.seek(in.get<qint64>());
    tables.fonts.resize(in.get<quint16>());
    for (FontSpec &f : tables.fonts) {
        f.family = in.text();
        f.pointSize = in.get<double>();
        const quint8 b = in.get<quint8>();
        f.bold = b & 1;
        f.italic = b & 2;
        f.underline = b & 4;
        f.strikeOut = b & 8;
        f.color = in.streamed<QColor>();
    }
    tables.colors.resize(in.get<quint16>());
    for (QColor &c : tables.colors)
        c = in.streamed<QColor>();
    tables.names.resize(in.get<quint16>());
    for (QString &n : tables.names)
        n = in.text();
    tables.formats.resize(in.get<quint16>());
    for (QString &f : tables.formats)
        f = in.text();

    Page page;
    if (!in.ok())
        return page;
    in.seek(0);
    const qint32 width = in.get<qint32>(), height = in.get<qint32>();
    page.size = QSize(width, height);
    const qint32 count = in.get<qint32>();
    page.items.reserve(qBound(0, count, 100000));
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        PageItem item = readItem(in, tables, totalPages);
        if (in.ok())
            page.items.append(std::move(item));
    }
    return page;
}

}  // namespace report::pagecodec
