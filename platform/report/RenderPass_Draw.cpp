// Drawing of components and crosstabs onto the page being filled.

#include "platform/report/CrosstabGrid.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/RenderPass.h"
#include "platform/report/TextMeasure.h"
#include "platform/core/InParts.h"

#include <QThread>

namespace report {

namespace {

// Each column's width: its widest cell in the font it is drawn in, captions
// and totals bold. The body's lines are measured in parts on a few threads,
// each with its own meters (a text that repeats is shaped once a part),
// their widest cells taken together.
std::vector<Mils> crosstabWidths(const CrosstabGrid &grid, const FontSpec &font, const FontSpec &bold)
{
    // The header rows are left out of the body count, as part 0 measures them on its own. Work is
    // counted in caption cells, since each of those is shaped separately while a repeated figure
    // is looked up.
    const size_t columns = grid.columns();
    const size_t lines = grid.lines();
    const size_t captions = size_t(grid.rowHeaderColumns);
    const size_t body = lines - size_t(grid.headerRows);
    const int parts = platform::partsFor(body * captions, 4096, qMax(1, QThread::idealThreadCount()));
    // A column starts at 80, the same margin that is added to each measured text, so a column with
    // no text at all still gets a width.
    std::vector<std::vector<Mils>> widest(size_t(parts), std::vector<Mils>(columns, Mils(80)));
    // The parts only read the grid, and each writes to its own entry of widest, so they need no
    // lock.
    platform::inParts(parts, [&](int part) {
        const WidthMeter plainWidth(font), boldWidth(bold);
        std::vector<Mils> &widths = widest[size_t(part)];
        const auto widen = [&](size_t c, const QString &text, bool strong) {
            if (!text.isEmpty())
                widths[c] = qMax(widths[c], (strong ? boldWidth : plainWidth).width(text) + 80);
        };
        // The header rows belong to no part's share of the body, so one part alone takes them.
        if (part == 0)
            for (size_t r = 0; r < size_t(grid.headerRows); ++r)
                for (size_t c = 0; c < columns; ++c)
                    widen(c, grid.headerCell(r, c).text, true);
        // A figure is measured once per font, however many cells show it.
        std::vector<Mils> figurePlain(grid.figureCount(), -1), figureBold(grid.figureCount(), -1);
        // Multiplying before dividing spreads the remainder and leaves neither gap nor overlap.
        // With 2 header rows, 10 body lines and 3 parts, the ranges are 2 to 5, 5 to 8 and 8 to
        // 12, each end excluded.
        const size_t from = size_t(grid.headerRows) + body * size_t(part) / size_t(parts);
        const size_t to = size_t(grid.headerRows) + body * size_t(part + 1) / size_t(parts);
        for (size_t r = from; r < to; ++r) {
            const bool totalLine = grid.totalLine(r);
            for (size_t c = 0; c < captions; ++c)
                widen(c, grid.caption(r, c), totalLine);
            for (size_t c = captions; c < columns; ++c) {
                // A negative index is a cell without a figure, which must not be used to index the
                // width tables.
                const int f = grid.figureAt(r, c);
                if (f < 0)
                    continue;
                const bool strong = totalLine || grid.totalColumn(c);
                // The reference points into this part's table, where -1 means not measured yet.
                // Plain and bold widths are held apart because the same figure can stand both in a
                // body cell and in a total.
                Mils &w = (strong ? figureBold : figurePlain)[size_t(f)];
                if (w < 0)
                    w = (strong ? boldWidth : plainWidth).width(grid.figureText(f)) + 80;
                widths[c] = qMax(widths[c], w);
            }
        }
    });
    // A maximum of maxima does not depend on how the lines were split, so the widths are the same
    // for any number of parts.
    std::vector<Mils> widths = widest[0];
    for (size_t p = 1; p < widest.size(); ++p)
        for (size_t c = 0; c < columns; ++c)
            widths[c] = qMax(widths[c], widest[p][c]);
    return widths;
}

}  // namespace

// Text goes to the job once drawing threads are in use and straight to the page before that. A
// pass that has neither, such as the counting one, drops it.
void Renderer::Pass::addText(const Component &c, const QRect &rect, const QString &text)
{
    if (m_drawing)
        m_job.addText(c, rect, text);
    else if (m_page)
        m_page->addText(rect, text, c.font, c.alignment, c.wordWrap, c.transparent, c.background, QVariant(), c.name);
}

// This overload keeps the page's style in the field reference, so a field printed again on the
// same page skips the lookup with its font, colours and format.
void Renderer::Pass::addValue(FieldRef &r, const Component &c, const QRect &rect, const QString &format,
                              const data::PlainValue &value)
{
    if (m_drawing)
        return m_job.addPlain(c, rect, format, value);
    if (!m_page)
        return;
    // A buffer the reference holds is no other text's: the same buffer is the same format.
    if (r.styles != m_styles || r.styleFormat.constData() != format.constData()
        || r.styleFormat.size() != format.size()) {
        // A style belongs to the page that gave it. Both openPage and a band handler raise
        // m_styles, which makes every held style be asked for again.
        r.style = m_page->style(c.font, c.alignment, c.wordWrap, c.transparent, c.background, c.name, format);
        r.styles = m_styles;
        r.styleFormat = format;
    }
    m_page->addValue(r.style, rect, value);
}

void Renderer::Pass::addItem(const PageItem &item)
{
    if (m_drawing)
        m_job.addItem(item);
    else if (m_page)
        m_page->add(item);
}

// Draws one component at a rectangle already worked out by placeSegment. It does not move the
// cursor, so a component that draws nothing still keeps its room.
void Renderer::Pass::draw(Component &c, const QRect &rect, Context &ctx)
{
    // The counting pass needs heights alone, and placeSegment adds those itself.
    if (m_counting)
        return;
    // These components need no record or pass state, just themselves and the rectangle.
    // plannedSegment relies on the same test to decide what a drawing thread can do unaided.
    if (pagejob::drawsOwn(c)) {
        if (m_drawing)
            m_job.addOwn(c, rect);
        else if (m_page)
            pagejob::drawOwn(*m_page, c, rect);
        return;
    }
    switch (c.kind()) {
    case ComponentKind::DataText: {
        auto &d = static_cast<DataText &>(c);
        FieldRef &r = fieldRef(&d, d.pipeline, d.field, ctx);
        // The component's own format wins over the field's. fieldFormat is set only when a
        // pipeline was resolved, hence the test before it is followed.
        const QString &format = d.displayFormat.isEmpty() && r.pipeline ? *r.fieldFormat : d.displayFormat;
        // Read where the page is written, when a reader there can.
        if (m_drawing && r.elsewhere) {
            // A negative handle means the record cannot be referred to later, so the value is read
            // here instead, by the code below.
            if (const int record = r.pipeline->recordHandle(); record >= 0) {
                m_job.addField(fieldSource(r, d), rect, record);
                break;
            }
        }
        // A value that can be read in place goes on with the style held in the reference.
        // Otherwise it travels as a QVariant, an invalid one when the field has no pipeline.
        if (data::PlainValue plain; readInPlace(r, plain)) {
            addValue(r, c, rect, format, plain);
            break;
        }
        addValue(c, rect, format, r.pipeline ? r.pipeline->valueAt(r.index) : QVariant());
        break;
    }
    case ComponentKind::Calc: {
        addValue(c, rect, c.displayFormat, shownCalc(static_cast<Calc &>(c)));
        break;
    }
    case ComponentKind::Variable: {
        auto &v = static_cast<Variable &>(c);
        // The value may not have been worked out by an event yet, so it is brought up to date just
        // before it is read.
        if (!variableState(v).calculated)
            calculate(v);
        addValue(c, rect, c.displayFormat, v.value);
        break;
    }
    case ComponentKind::SystemVariable: drawSystem(static_cast<SystemVariable &>(c), rect); break;
    case ComponentKind::DataImage: {
        auto &i = static_cast<DataImage &>(c);
        // Empty or undecodable bytes give a null image, and then nothing is added to the page.
        const QImage image = QImage::fromData(fieldValue(&i, i.pipeline, i.field, ctx).toByteArray());
        if (!image.isNull())
            addItem(ImageItem{rect, image, i.stretch, i.keepAspect});
        break;
    }
    case ComponentKind::CheckBox: {
        auto &b = static_cast<CheckBox &>(c);
        const FieldRef &r = fieldRef(&b, b.pipeline, b.field, ctx);
        // A box bound to no pipeline shows the state set in its design.
        const bool checked = !r.pipeline ? b.checked : isTruthy(r.pipeline->valueAt(r.index));
        addItem(CheckBoxItem{rect, checked, b.color});
        break;
    }
    default: break;
    }
}

LineItem lineItem(const Line &l, const QRect &r)
{
    // The far edges are left plus width and top plus height, because QRect::right() and bottom()
    // fall one short. A rectangle at left 100 with width 50 has right() 149, while the line must
    // end at 150.
    QPoint from, to;
    switch (l.position) {
    case LinePosition::Top: from = r.topLeft(); to = QPoint(r.left() + r.width(), r.top()); break;
    case LinePosition::Bottom: from = QPoint(r.left(), r.top() + r.height()); to = QPoint(r.left() + r.width(), r.top() + r.height()); break;
    case LinePosition::Left: from = r.topLeft(); to = QPoint(r.left(), r.top() + r.height()); break;
    case LinePosition::Right: from = QPoint(r.left() + r.width(), r.top()); to = QPoint(r.left() + r.width(), r.top() + r.height()); break;
    }
    return LineItem{from, to, l.weight, l.style, l.color};
}

void Renderer::Pass::drawSystem(const SystemVariable &s, const QRect &rect)
{
    using pagecodec::PageCountText;
    switch (s.what) {
    // The print time comes from the bindings rather than the clock, so it does not change from
    // page to page within a pass.
    case SystemKind::PrintDate: return addText(s, rect, formatValue(m_b.printTime.date(), s.displayFormat));
    case SystemKind::PrintTime: return addText(s, rect, formatValue(m_b.printTime.time(), s.displayFormat));
    case SystemKind::PrintDateTime: return addText(s, rect, formatValue(m_b.printTime, s.displayFormat));
    case SystemKind::PageNumber: return addText(s, rect, QString::number(m_pageNo));
    case SystemKind::PageCount:
    case SystemKind::PageNofM:
    {
        // Made when the page is read: the pages are laid out before their count is known.
        const PageCountText kind = s.what == SystemKind::PageCount ? PageCountText::Count : PageCountText::PageNofM;
        if (m_drawing)
            m_job.addPageCount(s, rect, kind, m_pageNo);
        else if (m_page)
            m_page->addPageCount(rect, kind, m_pageNo, s.font, s.alignment, s.wordWrap, s.transparent, s.background,
                                 s.name);
        return;
    }
    }
}

// Prints a crosstab at the cursor in one or more blocks. The grid and its widths are costly, so
// the counting pass leaves them in m_la for the printing pass to pick up.
void Renderer::Pass::flowCrosstab(Crosstab &ct, Mils x)
{
    Pipeline *p = pipeline(ct.pipeline);
    if (!p || ct.values.empty())
        return;
    FontSpec bold = ct.font;
    bold.bold = true;
    // One crosstab can be printed several times, for instance in a group's band. Both passes walk
    // the report in the same order, so the third printing here matches the third one kept.
    const size_t occurrence = m_crosstabIndex[&ct]++;
    std::vector<LookAhead::MeasuredCrosstab> &kept = m_la.crosstabs[&ct];
    LookAhead::MeasuredCrosstab measured;
    if (!m_counting && occurrence < kept.size() && kept[occurrence].grid)
        measured = std::move(kept[occurrence]);  // the drawing pass takes it over: freed after use
    else
        measured.grid = std::make_shared<const CrosstabGrid>(buildCrosstab(ct, *p));
    const CrosstabGrid &grid = *measured.grid;
    if (!grid.empty() && measured.widths.empty())
        measured.widths = crosstabWidths(grid, ct.font, bold);
    // This comes before the empty test so that an empty grid is kept too and is not built a second
    // time. The copy shares the grid and duplicates just the widths.
    if (m_counting) {
        kept.resize(qMax(kept.size(), occurrence + 1));
        kept[occurrence] = measured;
    }
    if (grid.empty())
        return;
    const Mils rowHeight = lineHeight(ct.font) + 20;
    const size_t columns = grid.columns();
    const std::vector<Mils> &widths = measured.widths;
    // Value columns that do not fit across the page continue in further
    // blocks below, each repeating the row captions.
    const Mils room = m_pageSize.width() - m_layout.page.marginRight - x;
    Mils headerWidth = 0;
    for (int c = 0; c < grid.rowHeaderColumns; ++c)
        headerWidth += widths[size_t(c)];
    size_t start = size_t(grid.rowHeaderColumns);
    // The loop runs at least once, so a grid without value columns still prints its captions.
    do {
        size_t end = start;
        Mils used = headerWidth;
        // The first value column is taken even if it is too wide, as otherwise the loop would
        // never end. With captions of 1000, columns of 800 and room for 2700, two columns reach
        // 2600 and the third starts the next block.
        while (end < columns && (end == start || used + widths[end] <= room))
            used += widths[end++];
        printCrosstabBlock(grid, widths, start, end, x, rowHeight, ct.font, bold);
        start = end;
    } while (start < columns);
}

// Prints the caption columns and value columns start to end, excluding end, for all lines. The
// header rows are repeated on each page the block reaches.
void Renderer::Pass::printCrosstabBlock(const CrosstabGrid &grid, const std::vector<Mils> &widths, size_t start, size_t end,
                        Mils x, Mils rowHeight, const FontSpec &font, const FontSpec &bold)
{
    auto printRow = [&](size_t line, bool header) {
        Mils cx = x;
        // Written in place: a large crosstab has a million cells, and a copy
        // of each cell's text and font cost two atomic counts apiece.
        const bool lineTotal = grid.totalLine(line);
        const auto put = [&](size_t c, const QString &text, bool strong, bool number, const QVariant &value) {
            if (text.isEmpty())
                return;
            // Figures and the headings above value columns align right, row captions and their
            // headings left.
            const HAlign align = number || (header && c >= size_t(grid.rowHeaderColumns)) ? HAlign::Right : HAlign::Left;
            // The text box is 40 narrower than its column, which keeps neighbouring columns apart.
            // The cell goes to m_page directly and not through a job, which is why drawsElsewhere
            // refuses layouts with a crosstab.
            m_page->addText(QRect(cx, m_cursor, widths[c] - 40, rowHeight), text, strong ? bold : font, align, false,
                            true, Qt::white, value, QString());
        };
        auto cell = [&](size_t c) {
            if (m_counting || !m_page) {
            } else if (header) {
                const CrosstabCell &h = grid.headerCell(line, c);
                put(c, h.text, true, h.number, h.value);
            } else if (c < size_t(grid.rowHeaderColumns)) {
                put(c, grid.caption(line, c), lineTotal, false, QVariant());
            } else if (const int f = grid.figureAt(line, c); f >= 0) {
                put(c, grid.figureText(f), lineTotal || grid.totalColumn(c), true, QVariant(grid.figure(f)));
            }
            // The position moves on for an empty cell too, or the cells after it would slide out
            // of their columns.
            cx += widths[c];
        };
        for (size_t c = 0; c < size_t(grid.rowHeaderColumns); ++c)
            cell(c);
        for (size_t c = start; c < end; ++c)
            cell(c);
        // m_cursor is the place on this page, while m_flow keeps growing across pages and gives
        // the group heights. Both advance in the counting pass as well.
        m_cursor += rowHeight;
        m_flow += rowHeight;
    };
    auto printHeader = [&] {
        // Room for one body row is asked along with the headers, so they are not left alone at the
        // foot of a page. Two header rows of 200 ask for 600.
        ensureRoom(rowHeight * (grid.headerRows + 1));
        m_bodyOnPage = true;
        for (int h = 0; h < grid.headerRows; ++h)
            printRow(size_t(h), true);
    };
    printHeader();
    bool rowOnPage = false;
    for (size_t r = size_t(grid.headerRows); r < grid.lines(); ++r) {
        // A break needs a row already printed, so the first row stays with the header placed just
        // above it, however small the page.
        if (m_cursor + rowHeight > m_pageBottom && rowOnPage) {
            newPage();
            printHeader();
        }
        printRow(r, false);
        rowOnPage = true;
    }
    m_cursor += rowHeight / 2;
}

}  // namespace report
