// Reading one stored report page back: its tables, then its items, texts made from their values.

#include "platform/report/PageCodec.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/PageBytes.h"
#include "platform/report/PageTables.h"

#include <optional>

namespace report::pagecodec {

namespace {

// Rebuilds a page from its bytes, starting at the end: the last eight bytes say where the tables
// are, and these are read first because the items name their fonts, colours, names and formats by
// number. Reading then goes back to the start for the header and the items. A text stored as a
// value is made here, from its format or from the page count. Failure is kept in the Reader: after
// one bad read the later ones give zeros or empty values, so decode() checks ok() after the tables
// and after each item.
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
        // Date, time and zone are read in separate steps, in the order they were written; as
        // arguments of one call their order would be open.
        const QDate date = QDate::fromJulianDay(in.get<qint64>());
        const QTime time = QTime::fromMSecsSinceStartOfDay(in.get<qint32>());
        return QDateTime(date, time, Qt::TimeSpec(in.get<qint8>()));
    }
    case TextValue: return in.text();
    case NullValue: {
        // A number that names no known type gives an invalid QVariant.
        const QMetaType type(in.get<qint32>());
        return type.isValid() ? QVariant(type) : QVariant();
    }
    default: return {};
    }
}

std::optional<PageCountText> pageCountKind(const QString &format)
{
    // Compared by content, since the format comes back from the page as a string of its own.
    for (const PageCountText kind : {PageCountText::Count, PageCountText::PageNofM})
        if (format == pageCountFormat(kind))
            return kind;
    return std::nullopt;
}

// Takes each kind's fields in the order ItemWriter puts them, including those the item makes no
// use of, such as an unfilled shape's brush colour.
PageItem readItem(Reader &in, const PageTables &tables, int totalPages)
{
    const auto color = [&] { return PageTables::entry(tables.colors, in.get<quint16>()); };
    switch (in.get<quint8>()) {
    case 0: {
        TextItem t;
        t.rect = in.rect();
        const QString *format = nullptr;
        // formatted() moves on only if the marker is there; otherwise text() reads the same four
        // bytes as the text's length.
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
        // For a formatted item `t.text` is still empty here; its text is made below, once the
        // value is known.
        t.value = readValue(in, t.text);
        t.componentName = PageTables::entry(tables.names, in.get<quint16>());
        if (!format)
            return t;
        if (const std::optional<PageCountText> kind = pageCountKind(*format)) {
            t.text = pageCountText(*kind, t.value.toInt(), totalPages);
            // The value only carried the page number to this point, so the finished item has none.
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

QString pageCountText(PageCountText kind, int page, int total)
{
    // A total of 0, decode()'s default, counts as not known: page 3 then reads "Page 3 of ?".
    const QString count = total > 0 ? QString::number(total) : QStringLiteral("?");
    return kind == PageCountText::Count ? count : QStringLiteral("Page %1 of %2").arg(page).arg(count);
}

Page decode(const QByteArray &raw, int totalPages)
{
    Reader in(raw);
    PageTables tables;
    // In a page of 1000 bytes this goes to byte 992. With fewer than eight bytes it goes to 0, and
    // the read that follows fails instead of the seek.
    in.seek(qMax<qsizetype>(0, raw.size() - qsizetype(sizeof(qint64))));
    in.seek(in.get<qint64>());
    // The 16-bit count keeps the resize to 65535 entries at most, even when the bytes are damaged;
    // after a failed read it is 0.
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
    // Without whole tables the items' numbers mean nothing, so the page comes back with no items.
    if (!in.ok())
        return page;
    in.seek(0);
    const qint32 width = in.get<qint32>(), height = in.get<qint32>();
    page.size = QSize(width, height);
    const qint32 count = in.get<qint32>();
    // Limits only the room set aside: a damaged count of two billion must not claim memory for as
    // many items. The loop still reads more than 100000 if they are there.
    page.items.reserve(qBound(0, count, 100000));
    // Ends at the first failed read; a count of zero or less reads nothing.
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        PageItem item = readItem(in, tables, totalPages);
        // An item cut off midway is dropped, and those before it are kept.
        if (in.ok())
            page.items.append(std::move(item));
    }
    return page;
}

}  // namespace report::pagecodec
