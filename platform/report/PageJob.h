#pragma once

// A page's drawing as the renderer records it, written on another thread:
// the walk over the records goes on while the pages behind it are written.
// A data text of a pipeline that reads elsewhere is recorded by its record
// and read there; every other figure is recorded as the walk found it.

#include "platform/report/Model.h"
#include "platform/report/PageCodec.h"
#include "platform/report/Pipeline.h"

#include <QByteArray>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace report::pagejob {

// A small cache's slot for `key`, among `count` (a power of two): the
// address mixed, as a report's components lie within a few kilobytes.
inline size_t slotOf(const void *key, size_t count)
{
    return size_t((quint64(quintptr(key)) * 0x9E3779B97F4A7C15ull) >> 40) & (count - 1);
}

// Draws a component whose look is its own: a label, memo, line, shape,
// image, or a tick box without a field. The same on any thread.
void drawOwn(pagecodec::PageWriter &page, const Component &c, const QRect &rect);
// Whether drawOwn() draws the component.
bool drawsOwn(const Component &c);

// A data text's field as the drawing threads read it: made once per
// component and resolution of its field, and kept while the pass runs.
struct FieldSource {
    const Component *component;
    const Pipeline *pipeline;
    int index;
    const QString *format;
};

// A band's segment every item of which a drawing thread writes from the
// record alone: components of their own look, and data texts of the walk's
// pipeline read there. Laid out once, it is recorded as one item a line.
struct Segment {
    struct Item {
        const Component *component;
        Mils y;
        Mils height;
        const FieldSource *field;  // nullptr: the component's own look
    };
    std::vector<Item> items;
    Mils height = 0;
    bool readsRecord = false;  // whether any item reads the record
};

// One item of a page. Small: a long report records a dozen a line.
struct DrawOp {
    enum class Kind : quint8 {
        Own,        // the component's own look
        Field,      // a FieldSource read at record `at`
        Text,       // texts[at]
        Value,      // values[at]
        Plain,      // plains[at]
        Item,       // items[at]
        PageCount,  // the page count's text on page `at`: the count alone
        PageNofM,   // the same: "Page n of m"
        Segment,    // a Segment at the rect's top-left, read at record `at`
    };
    QRect rect;
    const void *what;  // Field: its FieldSource; Segment: it; Item: nullptr; else the component
    qint32 at;
    Kind kind;
};

// One page's drawing; its lists keep their room from page to page.
struct PageJob {
    // A figure as the walk found it, under its display format.
    struct Value {
        QVariant value;
        QString format;
    };
    // A stored value read in place, its text kept (the store keeps it only
    // until it reads another).
    struct Plain {
        data::PlainValue value;
        QString format;
        QString text;
    };
    QSize size;
    std::vector<DrawOp> ops;
    std::vector<QString> texts;
    std::vector<Value> values;
    std::vector<Plain> plains;
    std::vector<PageItem> items;

    void clear();
    void addOwn(const Component &c, const QRect &rect) { ops.push_back({rect, &c, 0, DrawOp::Kind::Own}); }
    void addField(const FieldSource &source, const QRect &rect, int record)
    {
        ops.push_back({rect, &source, record, DrawOp::Kind::Field});
    }
    void addSegment(const Segment &segment, Mils x, Mils y, int record)
    {
        ops.push_back({QRect(x, y, 0, 0), &segment, record, DrawOp::Kind::Segment});
    }
    void addText(const Component &c, const QRect &rect, const QString &text);
    void addValue(const Component &c, const QRect &rect, const QString &format, const QVariant &value);
    void addPlain(const Component &c, const QRect &rect, const QString &format, const data::PlainValue &value);
    void addItem(const PageItem &item);
    void addPageCount(const Component &c, const QRect &rect, pagecodec::PageCountText kind, int page);
};

// Writes pages from their jobs on one thread, with its own readers of the
// pipelines' records and each component's style found once per page.
class PageDrawer {
public:
    // Writes the job's page into `out` (its previous content dropped, its
    // capacity kept).
    void draw(const PageJob &job, QByteArray &out);

private:
    Pipeline::RecordReader *reader(const Pipeline &pipeline);
    void drawField(pagecodec::PageWriter &page, const FieldSource &source, const QRect &rect, int record);
    // The component's style under `format` on this page, found once per
    // `key` (its field source) and page.
    const pagecodec::PageWriter::TextStyle &style(pagecodec::PageWriter &page, const void *key, const Component &c,
                                                  const QString &format);

    std::vector<std::pair<const Pipeline *, std::unique_ptr<Pipeline::RecordReader>>> m_readers;
    struct Style {
        const void *key = nullptr;
        quint64 page = 0;
        pagecodec::PageWriter::TextStyle style;
    };
    std::array<Style, 64> m_styles{};
    quint64 m_page = 0;
};

}  // namespace report::pagejob
