// Writing one stored report page: its items as they are laid out, then its tables.

#include "platform/report/PageCodec.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/PageBytes.h"
#include "platform/report/PageTables.h"

namespace report::pagecodec {

namespace {

// Lays a page out as bytes: a header with width, height and item count, then the items, then the
// tables of fonts, colours, names and formats, and last the position of those tables. Items carry
// only numbers into the tables, which fill up while the items are written, so the tables can
// follow only when the last item is in. PageWriter::State holds the buffer writer, the tables and
// the count that the adding methods share. finish() has to be the last call: it sets the count,
// appends the tables and trims the buffer.
quint8 flags(bool a, bool b = false, bool c = false, bool d = false)
{
    // The reader tests the same bits, so the order of the arguments is part of the format: a font
    // that is bold and underlined gives 1 + 4 = 5.
    return quint8((a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0));
}

// Writes a tag byte and then whatever that tag calls for. `text` must be the text already written
// for the same item, since ValueIsText refers the reader back to it.
void writeValue(Writer &out, const QString &text, const QVariant &v)
{
    if (!v.isValid())
        return out.put(NoValue);
    // A null keeps its type by the type's number alone. A null pointer value is left out here and
    // ends up streamed below.
    if (v.isNull() && v.typeId() != QMetaType::Nullptr) {
        out.put(NullValue);
        return out.put(qint32(v.typeId()));
    }
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(v.constData());
            // A value equal to the shown text costs one byte, its tag, instead of a second copy of
            // the characters.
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
            // The form in place has room for a date, a time and local or UTC only. A fixed offset
            // or a named zone would be lost in it, so these, and invalid timestamps, leave the
            // switch and are streamed.
            if (!d.isValid() || (zone != Qt::LocalTime && zone != Qt::UTC))
                break;
            out.put(DateTimeValue);
            out.put(qint64(d.date().toJulianDay()));
            // Milliseconds since midnight: 01:00:00.500 is stored as 3600500.
            out.put(qint32(d.time().msecsSinceStartOfDay()));
            return out.put(qint8(zone));
        }
        default: break;
        }
    }
    // What no case above took is streamed with its length in front, type included, so that the
    // reader can rebuild the QVariant.
    out.put(StreamedValue);
    out.putStreamed(v);
}

// As writeValue() writes the value's QVariant.
void writeValue(Writer &out, const QString &text, const data::PlainValue &v)
{
    using Kind = data::PlainValue::Kind;
    switch (v.kind) {
    // Leaves the switch for the QVariant overload at the end, which picks the tag for the null.
    case Kind::Null: break;
    case Kind::Int: out.put(IntValue); return out.put(qint32(v.integer));
    case Kind::LongLong: out.put(LongLongValue); return out.put(qint64(v.integer));
    case Kind::Double: out.put(DoubleValue); return out.put(v.figure);
    case Kind::Date: out.put(DateValue); return out.put(qint64(v.integer));
    case Kind::Text:
        // The addresses are compared first: when the item shows the value's own string, no
        // characters need comparing. A value of kind Text must have its `text` set, as it is
        // dereferenced here.
        if (v.text == &text || *v.text == text)
            return out.put(ValueIsText);
        out.put(TextValue);
        return out.put(*v.text);
    }
    writeValue(out, text, v.toVariant());
}

// Each overload writes the item's kind (0 to 4), then its fields in the order readItem() takes
// them. Nothing marks where a field ends, so a change of order or width here needs the same change
// there.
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
            // The marker stands where a text's length would, which is how the reader tells the two
            // apart; the format's number follows it.
            out.put(kFormattedText);
            out.put(style.format);
        }
        out.put(style.font);
        out.put(qint8(style.hAlign));
        out.put(qint8(vAlign));
        out.put(flags(style.wordWrap, style.transparent));
        out.put(style.background);
        // Comes after the text, because the reader needs the text in hand to resolve ValueIsText.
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
        // Written for an unfilled shape too: the reader takes it without looking at the flag.
        out.put(tables.color(s.brushColor));
    }
    void operator()(const ImageItem &i) const
    {
        out.put(quint8(3));
        out.put(i.rect);
        // The image's bytes sit in the item itself, not in a table, so an image shown twice on a
        // page is stored twice.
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

}  // namespace

// `out` refers to the caller's buffer, which must therefore outlive the PageWriter.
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
    // Holds the count's place at byte 8 until finish() knows it; the first item starts at byte 12.
    d->out.put(qint32(0));
}

// Defined here, where State is complete, as the unique_ptr needs. It does not call finish().
PageWriter::~PageWriter() = default;

void PageWriter::add(const PageItem &item)
{
    std::visit(ItemWriter{d->out, d->tables}, item);
    // One step per item written: the reader reads exactly this many, and one too many would make
    // it read the tables as an item.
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
    // A null figure or date is stored with its type, so its text can wait; a null string or null
    // pointer gets its text now.
    if (v.isNull())
        return v.typeId() != QMetaType::Nullptr && v.typeId() != QMetaType::QString;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QDate: return true;
    case QMetaType::QDateTime: {
        const QDateTime &d = *static_cast<const QDateTime *>(v.constData());
        // The same test as in writeValue(): only timestamps stored in place are formatted later.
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
    // Without a known type there is nothing to store that would bring the value back as itself.
    case Kind::Null: return v.type != QMetaType::UnknownType && v.type != QMetaType::QString;
    default: return true;
    }
}

}  // namespace

void PageWriter::addValue(const QRect &rect, const QString &format, const FontSpec &font, HAlign hAlign, bool wordWrap,
                          bool transparent, const QColor &background, const QVariant &value,
                          const QString &componentName)
{
    // addText() counts the item itself, hence the return before the count below.
    if (!formatsLater(value))
        return addText(rect, formatValue(value, format), font, hAlign, wordWrap, transparent, background, value,
                       componentName);
    ItemWriter{d->out, d->tables}.text(
        d->tables.style(font, hAlign, wordWrap, transparent, background, componentName, &format), VAlign::Top, rect,
        nullptr, value);
    ++d->count;
}

// The page number travels as an int value, which formatsLater() accepts, so the text stays open.
// Page 3 stored with the PageNofM format and decoded among 25 pages reads "Page 3 of 25".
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
        // Passes the value's own string as the text, so writeValue() finds the same address and
        // stores the value as one tag byte.
        writer.text(style, VAlign::Top, rect, value.text, value);
    } else if (formatsLater(value)) {
        writer.text(style, VAlign::Top, rect, nullptr, value);
    } else {
        // What remains is a null that cannot be formatted later: its text is made now, under the
        // format looked up by the style's number.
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
    // Taken before the first table is written, as this is where the reader starts.
    const qint64 tablesAt = out.size();
    // The tables follow as fonts, colours, names and formats, each led by a 16-bit count, the
    // width of the numbers the items hold. decode() reads them in this order.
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
    // Must be the last thing written: the reader looks for it in the final eight bytes.
    out.put(tablesAt);
    // Cuts off the buffer's spare room, without which those final bytes would not be the position.
    out.finish();
}

void encode(const Page &page, QByteArray &bytes)
{
    PageWriter writer(bytes, page.size);
    for (const PageItem &item : page.items)
        writer.add(item);
    writer.finish();
}

}  // namespace report::pagecodec
