// Pages recorded by the renderer and written on the drawing threads.

#include "platform/report/PageJob.h"

#include "platform/report/Renderer.h"

namespace report::pagejob {

// Keeps a page's drawing as a flat list of small ops and later writes it out through a PageWriter.
// The add methods append an op, and where the op needs more than a number, they put its data in a
// side list and its index in `at`. PageDrawer::draw() walks the ops in their order and picks the
// writing by kind. Ops hold bare pointers to components, field sources and segments, so these must
// outlive the drawing. A drawer keeps its record readers from page to page, but a cached style
// serves only the page it was made on.
bool drawsOwn(const Component &c)
{
    switch (c.kind()) {
    case ComponentKind::Label:
    case ComponentKind::Memo:
    case ComponentKind::Line:
    case ComponentKind::Shape:
    case ComponentKind::Image: return true;
    // A box bound to a field takes its state from data, while drawOwn() writes only the stored
    // `checked`.
    case ComponentKind::CheckBox: return static_cast<const CheckBox &>(c).field.isEmpty();
    default: return false;
    }
}

// Ask drawsOwn() first: a kind not listed here writes nothing, and a check box with a field would
// be written with its stored state.
void drawOwn(pagecodec::PageWriter &page, const Component &c, const QRect &rect)
{
    const auto text = [&](const QString &t) {
        page.addText(rect, t, c.font, c.alignment, c.wordWrap, c.transparent, c.background, QVariant(), c.name);
    };
    switch (c.kind()) {
    case ComponentKind::Label: return text(static_cast<const Label &>(c).caption);
    // Lines "a" and "b" become the one text "a\nb".
    case ComponentKind::Memo: return text(static_cast<const Memo &>(c).lines.join(QLatin1Char('\n')));
    case ComponentKind::Line: return page.add(lineItem(static_cast<const Line &>(c), rect));
    case ComponentKind::Shape: {
        const auto &s = static_cast<const Shape &>(c);
        return page.add(ShapeItem{rect, s.shape, s.penWidth, s.penColor, s.filled, s.brushColor});
    }
    case ComponentKind::Image: {
        const auto &i = static_cast<const Image &>(c);
        return page.add(ImageItem{rect, QImage::fromData(i.data), i.stretch, i.keepAspect});
    }
    case ComponentKind::CheckBox: {
        const auto &b = static_cast<const CheckBox &>(c);
        return page.add(CheckBoxItem{rect, b.checked, b.color});
    }
    default: return;
    }
}

// The lists must be emptied together, as the indexes in `ops` start again from 0. `size` keeps its
// value until it is set for the next page.
void PageJob::clear()
{
    ops.clear();
    texts.clear();
    values.clear();
    plains.clear();
    items.clear();
}

void PageJob::addText(const Component &c, const QRect &rect, const QString &text)
{
    // The index is taken before the push, so it names the slot the text is about to fill: with
    // three texts held, it is 3.
    ops.push_back({rect, &c, qint32(texts.size()), DrawOp::Kind::Text});
    texts.push_back(text);
}

void PageJob::addValue(const Component &c, const QRect &rect, const QString &format, const QVariant &value)
{
    ops.push_back({rect, &c, qint32(values.size()), DrawOp::Kind::Value});
    values.push_back({value, format});
}

void PageJob::addPlain(const Component &c, const QRect &rect, const QString &format, const data::PlainValue &value)
{
    ops.push_back({rect, &c, qint32(plains.size()), DrawOp::Kind::Plain});
    Plain &kept = plains.emplace_back(Plain{value, format, QString()});
    // The text is copied, so `value.text` must not be null for this kind. No pointer to the copy
    // is stored, because `plains` moves its entries as it grows; draw() sets it once the list is
    // complete.
    if (value.kind == data::PlainValue::Kind::Text) {
        kept.text = *value.text;
        kept.value.text = nullptr;  // points to `text` when drawn
    }
}

void PageJob::addItem(const PageItem &item)
{
    ops.push_back({QRect(), nullptr, qint32(items.size()), DrawOp::Kind::Item});
    items.push_back(item);
}

void PageJob::addPageCount(const Component &c, const QRect &rect, pagecodec::PageCountText kind, int page)
{
    // `at` carries the page number here, not a list index. No text is made, since the total is not
    // known while pages are still being recorded.
    ops.push_back({rect, &c, page,
                   kind == pagecodec::PageCountText::Count ? DrawOp::Kind::PageCount : DrawOp::Kind::PageNofM});
}

// A plain search by address, with a reader made on the first request. A null reader is kept too,
// and drawField() copes with it. The pointer stays good when the vector grows, as the reader
// itself does not move.
Pipeline::RecordReader *PageDrawer::reader(const Pipeline &pipeline)
{
    for (auto &[p, r] : m_readers)
        if (p == &pipeline)
            return r.get();
    return m_readers.emplace_back(&pipeline, pipeline.recordReader()).second.get();
}

// A component draws with one style on a page while its format stays.
const pagecodec::PageWriter::TextStyle &PageDrawer::style(pagecodec::PageWriter &page, const void *key,
                                                          const Component &c, const QString &format)
{
    // Each key has one possible slot. Two keys that share it replace each other, which costs
    // another style() call but never gives a wrong style. The reference returned holds until the
    // next call.
    Style &s = m_styles[slotOf(key, m_styles.size())];
    if (s.key != key || s.page != m_page)
        s = {key, m_page, page.style(c.font, c.alignment, c.wordWrap, c.transparent, c.background, c.name, format)};
    return s.style;
}

void PageDrawer::drawField(pagecodec::PageWriter &page, const FieldSource &source, const QRect &rect, int record)
{
    data::PlainValue value;
    Pipeline::RecordReader *r = reader(*source.pipeline);
    // With no reader or a failed read, a default value is written, so nothing half-read reaches
    // the page.
    if (!r || !r->plainValueAt(record, source.index, value))
        value = data::PlainValue();
    page.addValue(style(page, &source, *source.component, *source.format), rect, value);
}

void PageDrawer::draw(const PageJob &job, QByteArray &out)
{
    using Kind = DrawOp::Kind;
    pagecodec::PageWriter page(out, job.size);
    // Outdates every cached style at once. A reused job can have a Plain entry at the same address
    // with another format, so the key alone would not do. Counting from 1 keeps unused slots, at
    // page 0, from matching.
    ++m_page;
    for (const DrawOp &op : job.ops) {
        // Used only by the kinds whose `what` is a component; Field and Segment cast `op.what` to
        // their own type.
        const auto *c = static_cast<const Component *>(op.what);
        const auto at = size_t(op.at);
        switch (op.kind) {
        case Kind::Own: drawOwn(page, *c, op.rect); break;
        case Kind::Field: drawField(page, *static_cast<const FieldSource *>(op.what), op.rect, op.at); break;
        case Kind::Segment:
            // Items are placed relative to the segment: one with left 100 and y 20, in a segment
            // recorded at (500, 2000), lands at (600, 2020). Its fields all read the same record.
            for (const Segment::Item &item : static_cast<const Segment *>(op.what)->items) {
                const Component &ic = *item.component;
                const QRect rect(op.rect.x() + ic.left, op.rect.y() + item.y, ic.width, item.height);
                if (item.field)
                    drawField(page, *item.field, rect, op.at);
                else
                    drawOwn(page, ic, rect);
            }
            break;
        case Kind::Plain: {
            const PageJob::Plain &plain = job.plains[at];
            // The job is const, so a copy of the value gets the pointer to the kept text.
            data::PlainValue value = plain.value;
            if (value.kind == data::PlainValue::Kind::Text)
                value.text = &plain.text;
            // Keyed by the entry: its format is its own.
            page.addValue(style(page, &plain, *c, plain.format), op.rect, value);
            break;
        }
        case Kind::Text:
            page.addText(op.rect, job.texts[at], c->font, c->alignment, c->wordWrap, c->transparent, c->background,
                         QVariant(), c->name);
            break;
        case Kind::Value:
            page.addValue(op.rect, job.values[at].format, c->font, c->alignment, c->wordWrap, c->transparent,
                          c->background, job.values[at].value, c->name);
            break;
        case Kind::Item: page.add(job.items[at]); break;
        case Kind::PageCount:
        case Kind::PageNofM:
            page.addPageCount(op.rect,
                              op.kind == Kind::PageCount ? pagecodec::PageCountText::Count
                                                         : pagecodec::PageCountText::PageNofM,
                              op.at, c->font, c->alignment, c->wordWrap, c->transparent, c->background, c->name);
            break;
        }
    }
    page.finish();
}

}  // namespace report::pagejob
