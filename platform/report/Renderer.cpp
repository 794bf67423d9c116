#include "platform/report/Renderer.h"

#include "platform/report/CrosstabGrid.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Pipeline.h"
#include "platform/report/TextMeasure.h"

#include <QSet>
#include <unordered_map>

namespace report {

namespace {

// Figures the counting pass hands to the printing pass.
struct LookAhead {
    int totalPages = 0;
    std::unordered_map<const Calc *, std::vector<QVariant>> finals;  // per reset span
    std::unordered_map<const Group *, std::vector<Mils>> groupHeights;  // per group instance
    QSet<QString> warned;  // each warning once over both passes
};

struct CalcState {
    double sum = 0;
    qint64 count = 0;
    double min = 0;
    double max = 0;
    bool any = false;
    bool spanOpen = false;
    size_t span = 0;
};

// The components that belong to one body itself (not to its subreports).
void bodyComponents(const Body &body, std::vector<Component *> &out)
{
    auto add = [&out](const Band *band) {
        if (band) {
            for (const auto &c : band->components)
                out.push_back(c.get());
        }
    };
    add(body.title.get());
    add(body.header.get());
    for (const auto &g : body.groups) {
        add(g->header.get());
        add(g->footer.get());
    }
    add(body.detail.get());
    add(body.summary.get());
    add(body.footer.get());
}

bool isFlowing(const Component &c)
{
    return c.kind() == ComponentKind::SubReport || c.kind() == ComponentKind::Crosstab;
}

struct Placed {
    Component *component;
    Mils y;
    Mils height;
};

}  // namespace

class Renderer::Pass {
public:
    Pass(Renderer &r, PageSequence *out, LookAhead &la, bool counting)
        : m_layout(r.m_layout), m_b(r.m_bindings), m_out(out), m_la(la), m_counting(counting)
    {
        const PageSetup &ps = m_layout.page;
        m_pageSize = ps.size();
        const Band *footer = m_layout.body->footer.get();
        m_pageBottom = m_pageSize.height() - ps.marginBottom - (footer && footer->visible ? footer->height : 0);
        for (Component *c : m_layout.allComponents()) {
            if (c->kind() == ComponentKind::Variable) {
                auto *v = static_cast<Variable *>(c);
                v->value = QVariant();
                m_variables.push_back(v);
            }
        }
    }

    int pages() const { return m_pageNo; }

    void run()
    {
        variableEvent(Timing::ReportStart, QString());
        walkBody(*m_layout.body, m_layout.page.marginLeft, true);
        if (!m_pageOpen && m_pageNo == 0)
            openPage();
        if (m_pageOpen)
            closePage();
    }

private:
    // --- pages ---------------------------------------------------------
    void openPage()
    {
        m_page = Page{m_pageSize, {}};
        ++m_pageNo;
        m_pageOpen = true;
        m_cursor = m_layout.page.marginTop;
        variableEvent(Timing::PageStart, QString());
        if (Band *header = m_layout.body->header.get())
            printBand(header, m_mainCtx, m_layout.page.marginLeft, false);
        m_bodyTop = m_cursor;
        m_bodyOnPage = false;
    }

    void closePage()
    {
        if (Band *footer = m_layout.body->footer.get()) {
            m_cursor = m_pageSize.height() - m_layout.page.marginBottom - footer->height;
            printBand(footer, m_mainCtx, m_layout.page.marginLeft, false);
        }
        m_pageOpen = false;
        if (m_out)
            m_out->append(std::move(m_page));
        m_page = Page();
    }

    void newPage()
    {
        closePage();
        openPage();
    }

    void ensureRoom(Mils height)
    {
        if (!m_pageOpen)
            openPage();
        if (m_cursor + height > m_pageBottom && m_bodyOnPage)
            newPage();
    }

    // --- bodies and groups ---------------------------------------------
    struct Context {
        Body *body = nullptr;
        Pipeline *pipeline = nullptr;
    };

    Pipeline *pipeline(const QString &name)
    {
        if (name.isEmpty())
            return nullptr;
        Pipeline *p = m_b.pipeline ? m_b.pipeline(name) : nullptr;
        if (!p)
            warnOnce(QStringLiteral("The report uses the pipeline \"%1\", which is not registered.").arg(name));
        return p;
    }

    void walkBody(Body &body, Mils x, bool main)
    {
        Context ctx{&body, pipeline(body.pipeline)};
        if (main)
            m_mainCtx = ctx;
        std::vector<Component *> own;
        bodyComponents(body, own);
        std::vector<Calc *> calcs;
        for (Component *c : own) {
            if (c->kind() == ComponentKind::Calc)
                calcs.push_back(static_cast<Calc *>(c));
        }
        for (Calc *c : calcs)
            resetCalc(c);
        if (main && !m_pageOpen)
            openPage();

        Pipeline *p = ctx.pipeline;
        if (p)
            p->first();
        printBand(body.title.get(), ctx, x);
        const size_t n = body.groups.size();
        std::vector<QVariant> groupValues(n);
        if (!p) {
            printBand(body.detail.get(), ctx, x);
        } else {
            bool started = false;
            Pipeline::Bookmark previous = 0;
            while (!p->eof()) {
                size_t breakAt = started ? n : 0;
                for (size_t i = 0; started && i < n; ++i) {
                    if (groupValue(*body.groups[i], ctx) != groupValues[i]) {
                        breakAt = i;
                        break;
                    }
                }
                if (started && breakAt < n) {
                    const Pipeline::Bookmark current = p->bookmark();
                    p->gotoBookmark(previous);
                    for (size_t i = n; i-- > breakAt;)
                        endGroup(*body.groups[i], ctx, x);
                    p->gotoBookmark(current);
                }
                for (size_t i = breakAt; i < n; ++i) {
                    groupValues[i] = groupValue(*body.groups[i], ctx);
                    startGroup(*body.groups[i], ctx, x, calcs, !started);
                }
                started = true;
                for (Calc *c : calcs)
                    accumulate(*c, ctx);
                variableEvent(Timing::Traversal, QString(), &own);
                printBand(body.detail.get(), ctx, x);
                previous = p->bookmark();
                p->next();
                if (!p->eof() && p->bookmark() == previous) {
                    warnOnce(QStringLiteral("The pipeline \"%1\" does not move on; its records stop here.")
                                 .arg(p->name()));
                    break;
                }
            }
            if (started) {
                p->gotoBookmark(previous);
                for (size_t i = n; i-- > 0;)
                    endGroup(*body.groups[i], ctx, x);
            }
        }
        printBand(body.summary.get(), ctx, x);
        for (Calc *c : calcs)
            closeSpan(c);
    }

    QVariant groupValue(const Group &g, const Context &ctx)
    {
        Pipeline *p = g.pipeline.isEmpty() ? ctx.pipeline : pipeline(g.pipeline);
        return p ? p->value(g.field) : QVariant();
    }

    // A group asking for a new page gets one when it breaks, not for its first
    // instance.
    void startGroup(Group &g, Context &ctx, Mils x, const std::vector<Calc *> &calcs, bool first)
    {
        for (Calc *c : calcs) {
            if (c->resetGroup.compare(g.name, Qt::CaseInsensitive) == 0)
                resetCalc(c);
        }
        variableEvent(Timing::GroupStart, g.name);
        if (g.newPage && !first && m_bodyOnPage)
            newPage();
        if (m_counting) {
            m_groupStart[&g] = m_flow;
        } else if (g.keepTogether) {
            const Mils h = m_la.groupHeights[&g].size() > m_groupIndex[&g] ? m_la.groupHeights[&g][m_groupIndex[&g]] : 0;
            if (m_bodyOnPage && m_cursor + h > m_pageBottom && h <= m_pageBottom - m_bodyTop)
                newPage();
        }
        ++m_groupIndex[&g];
        printBand(g.header.get(), ctx, x);
    }

    void endGroup(Group &g, Context &ctx, Mils x)
    {
        variableEvent(Timing::GroupEnd, g.name);
        printBand(g.footer.get(), ctx, x);
        if (m_counting)
            m_la.groupHeights[&g].push_back(m_flow - m_groupStart[&g]);
    }

    // --- calculations and variables --------------------------------------
    void resetCalc(Calc *c)
    {
        closeSpan(c);
        CalcState &s = m_calcs[c];
        const size_t span = s.span;
        s = CalcState();
        s.span = span;
        s.spanOpen = true;
    }

    void closeSpan(Calc *c)
    {
        CalcState &s = m_calcs[c];
        if (!s.spanOpen)
            return;
        if (m_counting)
            m_la.finals[c].push_back(calcValue(*c, s));
        ++s.span;
        s.spanOpen = false;
    }

    void accumulate(Calc &c, const Context &ctx)
    {
        CalcState &s = m_calcs[&c];
        ++s.count;
        if (c.function == CalcFunction::Count)
            return;
        Pipeline *p = c.pipeline.isEmpty() ? ctx.pipeline : pipeline(c.pipeline);
        const QVariant v = p ? p->value(c.field) : QVariant();
        if (v.isNull())
            return;
        const double d = v.toDouble();
        s.sum += d;
        s.min = s.any ? qMin(s.min, d) : d;
        s.max = s.any ? qMax(s.max, d) : d;
        s.any = true;
    }

    static QVariant calcValue(const Calc &c, const CalcState &s)
    {
        switch (c.function) {
        case CalcFunction::Sum: return s.sum;
        case CalcFunction::Count: return s.count;
        case CalcFunction::Min: return s.any ? QVariant(s.min) : QVariant(0.0);
        case CalcFunction::Max: return s.any ? QVariant(s.max) : QVariant(0.0);
        case CalcFunction::Average: return s.count ? s.sum / double(s.count) : 0.0;
        }
        return {};
    }

    QVariant shownCalc(const Calc &c)
    {
        const CalcState &s = m_calcs[&c];
        if (c.lookAhead && !m_counting) {
            const auto &finals = m_la.finals[&c];
            if (s.span < finals.size())
                return finals[s.span];
        }
        return calcValue(c, s);
    }

    static bool sameGroup(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // Resets and calculates the variables whose timing is `t` (for a group
    // event, of that group; for traversal, among `only`).
    void variableEvent(Timing t, const QString &group, const std::vector<Component *> *only = nullptr)
    {
        const bool groupEvent = t == Timing::GroupStart || t == Timing::GroupEnd;
        for (Variable *v : m_variables) {
            if (only && std::find(only->begin(), only->end(), v) == only->end())
                continue;
            if (v->resetOn == t && (!groupEvent || sameGroup(v->resetGroup, group)))
                v->value = QVariant();
            if (v->calcOn == t && (!groupEvent || sameGroup(v->calcGroup, group)))
                calculate(*v);
        }
    }

    void calculate(Variable &v)
    {
        m_calculated.insert(&v);
        if (v.onCalc.isEmpty())
            return;
        if (!m_b.runCalcHandler || !m_b.runCalcHandler(v.onCalc, v, v.value))
            warnOnce(QStringLiteral("The variable \"%1\" names the handler \"%2\", which is not registered.")
                         .arg(v.name, v.onCalc));
    }

    // --- bands ---------------------------------------------------------
    // Prints a band at the cursor. In the flow (inFlow) it breaks the page
    // when the band does not fit and prints its subreports and crosstabs;
    // the page header and footer are placed where the cursor stands.
    void printBand(Band *band, Context &ctx, Mils x, bool inFlow = true)
    {
        if (!band)
            return;
        if (!band->beforePrint.isEmpty() && (!m_b.runBandHandler || !m_b.runBandHandler(band->beforePrint)))
            warnOnce(QStringLiteral("The band handler \"%1\" is not registered.").arg(band->beforePrint));
        if (!band->visible)
            return;
        std::vector<Component *> flows;
        for (const auto &c : band->components) {
            if (inFlow && c->visible && isFlowing(*c))
                flows.push_back(c.get());
        }
        std::stable_sort(flows.begin(), flows.end(), [](auto *a, auto *b) { return a->top < b->top; });
        Mils from = 0;
        for (Component *f : flows) {
            placeSegment(*band, ctx, x, from, f->top, false, inFlow);
            if (f->kind() == ComponentKind::SubReport)
                walkBody(*static_cast<SubReport *>(f)->body, x + f->left, false);
            else
                flowCrosstab(*static_cast<Crosstab *>(f), x + f->left);
            from = f->top + f->height;
        }
        placeSegment(*band, ctx, x, from, qMax(from, band->height), true, inFlow);
    }

    // Places the non-flowing components whose top lies in [from, to) (in the
    // last segment: from `from` on) as one block; a stretching band grows
    // with its memos and shifts what lies below them.
    void placeSegment(Band &band, Context &ctx, Mils x, Mils from, Mils to, bool last, bool inFlow)
    {
        std::vector<Placed> placed;
        Mils bottom = to - from;
        for (const auto &c : band.components) {
            if (!c->visible || isFlowing(*c) || c->top < from || (!last && c->top >= to))
                continue;
            Mils h = c->height;
            if (c->kind() == ComponentKind::Memo && static_cast<Memo &>(*c).stretch) {
                const auto &memo = static_cast<Memo &>(*c);
                h = textHeight(memo.font, memo.lines.join(QLatin1Char('\n')), memo.width, memo.wordWrap);
            }
            placed.push_back({c.get(), c->top - from, h});
        }
        if (band.stretch) {
            std::vector<std::pair<Mils, Mils>> growth;  // (design bottom, growth)
            for (const auto &p : placed) {
                if (p.component->kind() == ComponentKind::Memo && p.height != p.component->height)
                    growth.emplace_back(p.y + p.component->height, p.height - p.component->height);
            }
            for (auto &p : placed) {
                for (const auto &[designBottom, grow] : growth) {
                    if (p.y >= designBottom)
                        p.y += grow;
                }
                bottom = qMax(bottom, p.y + p.height);
            }
        }
        if (inFlow) {
            ensureRoom(bottom);
            m_bodyOnPage = m_bodyOnPage || bottom > 0 || !placed.empty();
            m_flow += bottom;
        }
        for (const auto &p : placed)
            draw(*p.component, QRect(x + p.component->left, m_cursor + p.y, p.component->width, p.height), ctx);
        m_cursor += bottom;
    }

    // --- components ----------------------------------------------------
    void addText(const Component &c, const QRect &rect, const QString &text, const QVariant &value = {})
    {
        TextItem t;
        t.rect = rect;
        t.text = text;
        t.font = c.font;
        t.hAlign = c.alignment;
        t.wordWrap = c.wordWrap;
        t.transparent = c.transparent;
        t.background = c.background;
        t.value = value;
        t.componentName = c.name;
        m_page.items.append(std::move(t));
    }

    void draw(Component &c, const QRect &rect, Context &ctx)
    {
        if (m_counting)
            return;
        switch (c.kind()) {
        case ComponentKind::Label: addText(c, rect, static_cast<Label &>(c).caption); break;
        case ComponentKind::DataText: {
            auto &d = static_cast<DataText &>(c);
            Pipeline *p = d.pipeline.isEmpty() ? ctx.pipeline : pipeline(d.pipeline);
            const QVariant v = p ? p->value(d.field) : QVariant();
            const QString format = d.displayFormat.isEmpty() && p ? p->displayFormat(d.field) : d.displayFormat;
            addText(c, rect, formatValue(v, format), v);
            break;
        }
        case ComponentKind::Calc: {
            const QVariant v = shownCalc(static_cast<Calc &>(c));
            addText(c, rect, formatValue(v, c.displayFormat), v);
            break;
        }
        case ComponentKind::Variable: {
            auto &v = static_cast<Variable &>(c);
            if (!m_calculated.contains(&v))
                calculate(v);
            addText(c, rect, formatValue(v.value, c.displayFormat), v.value);
            break;
        }
        case ComponentKind::SystemVariable: addText(c, rect, systemText(static_cast<SystemVariable &>(c))); break;
        case ComponentKind::Memo: addText(c, rect, static_cast<Memo &>(c).lines.join(QLatin1Char('\n'))); break;
        case ComponentKind::Line: emitLine(static_cast<Line &>(c), rect); break;
        case ComponentKind::Shape: {
            auto &s = static_cast<Shape &>(c);
            m_page.items.append(ShapeItem{rect, s.shape, s.penWidth, s.penColor, s.filled, s.brushColor});
            break;
        }
        case ComponentKind::Image: {
            auto &i = static_cast<Image &>(c);
            m_page.items.append(ImageItem{rect, QImage::fromData(i.data), i.stretch, i.keepAspect});
            break;
        }
        case ComponentKind::DataImage: {
            auto &i = static_cast<DataImage &>(c);
            Pipeline *p = i.pipeline.isEmpty() ? ctx.pipeline : pipeline(i.pipeline);
            const QImage image = p ? QImage::fromData(p->value(i.field).toByteArray()) : QImage();
            if (!image.isNull())
                m_page.items.append(ImageItem{rect, image, i.stretch, i.keepAspect});
            break;
        }
        case ComponentKind::CheckBox: {
            auto &b = static_cast<CheckBox &>(c);
            Pipeline *p = b.pipeline.isEmpty() ? ctx.pipeline : pipeline(b.pipeline);
            const bool checked = b.field.isEmpty() || !p ? b.checked : isTruthy(p->value(b.field));
            m_page.items.append(CheckBoxItem{rect, checked, b.color});
            break;
        }
        case ComponentKind::SubReport:
        case ComponentKind::Crosstab: break;
        }
    }

    void emitLine(const Line &l, const QRect &r)
    {
        QPoint from, to;
        switch (l.position) {
        case LinePosition::Top: from = r.topLeft(); to = QPoint(r.left() + r.width(), r.top()); break;
        case LinePosition::Bottom: from = QPoint(r.left(), r.top() + r.height()); to = QPoint(r.left() + r.width(), r.top() + r.height()); break;
        case LinePosition::Left: from = r.topLeft(); to = QPoint(r.left(), r.top() + r.height()); break;
        case LinePosition::Right: from = QPoint(r.left() + r.width(), r.top()); to = QPoint(r.left() + r.width(), r.top() + r.height()); break;
        }
        m_page.items.append(LineItem{from, to, l.weight, l.style, l.color});
    }

    QString systemText(const SystemVariable &s) const
    {
        const QString total = m_la.totalPages > 0 ? QString::number(m_la.totalPages) : QStringLiteral("?");
        switch (s.what) {
        case SystemKind::PrintDate: return formatValue(m_b.printTime.date(), s.displayFormat);
        case SystemKind::PrintTime: return formatValue(m_b.printTime.time(), s.displayFormat);
        case SystemKind::PrintDateTime: return formatValue(m_b.printTime, s.displayFormat);
        case SystemKind::PageNumber: return QString::number(m_pageNo);
        case SystemKind::PageCount: return total;
        case SystemKind::PageNofM: return QStringLiteral("Page %1 of %2").arg(m_pageNo).arg(total);
        }
        return {};
    }

    // --- crosstabs -------------------------------------------------------
    void flowCrosstab(Crosstab &ct, Mils x)
    {
        Pipeline *p = pipeline(ct.pipeline);
        if (!p || ct.values.empty())
            return;
        const CrosstabGrid grid = buildCrosstab(ct, *p);
        if (grid.cells.empty())
            return;
        FontSpec bold = ct.font;
        bold.bold = true;
        const Mils rowHeight = lineHeight(ct.font) + 20;
        const size_t columns = grid.cells.front().size();
        std::vector<Mils> widths(columns, 0);
        for (const auto &line : grid.cells) {
            for (size_t c = 0; c < columns; ++c)
                widths[c] = qMax(widths[c], textWidth(line[c].total ? bold : ct.font, line[c].text) + 80);
        }
        // Value columns that do not fit across the page continue in further
        // blocks below, each repeating the row captions.
        const Mils room = m_pageSize.width() - m_layout.page.marginRight - x;
        Mils headerWidth = 0;
        for (int c = 0; c < grid.rowHeaderColumns; ++c)
            headerWidth += widths[size_t(c)];
        size_t start = size_t(grid.rowHeaderColumns);
        do {
            size_t end = start;
            Mils used = headerWidth;
            while (end < columns && (end == start || used + widths[end] <= room))
                used += widths[end++];
            printCrosstabBlock(grid, widths, start, end, x, rowHeight, ct.font, bold);
            start = end;
        } while (start < columns);
    }

    void printCrosstabBlock(const CrosstabGrid &grid, const std::vector<Mils> &widths, size_t start, size_t end,
                            Mils x, Mils rowHeight, const FontSpec &font, const FontSpec &bold)
    {
        auto printRow = [&](const std::vector<CrosstabCell> &line, bool header) {
            Mils cx = x;
            auto cell = [&](size_t c) {
                const CrosstabCell &cc = line[c];
                if (!cc.text.isEmpty() && !m_counting) {
                    TextItem t;
                    t.rect = QRect(cx, m_cursor, widths[c] - 40, rowHeight);
                    t.text = cc.text;
                    t.font = header || cc.total ? bold : font;
                    t.hAlign = cc.number || (header && c >= size_t(grid.rowHeaderColumns)) ? HAlign::Right : HAlign::Left;
                    t.value = cc.value;
                    m_page.items.append(std::move(t));
                }
                cx += widths[c];
            };
            for (size_t c = 0; c < size_t(grid.rowHeaderColumns); ++c)
                cell(c);
            for (size_t c = start; c < end; ++c)
                cell(c);
            m_cursor += rowHeight;
            m_flow += rowHeight;
        };
        auto printHeader = [&] {
            ensureRoom(rowHeight * (grid.headerRows + 1));
            m_bodyOnPage = true;
            for (int h = 0; h < grid.headerRows; ++h)
                printRow(grid.cells[size_t(h)], true);
        };
        printHeader();
        bool rowOnPage = false;
        for (size_t r = size_t(grid.headerRows); r < grid.cells.size(); ++r) {
            if (m_cursor + rowHeight > m_pageBottom && rowOnPage) {
                newPage();
                printHeader();
            }
            printRow(grid.cells[r], false);
            rowOnPage = true;
        }
        m_cursor += rowHeight / 2;
    }

    void warnOnce(const QString &text)
    {
        if (m_la.warned.contains(text) || !m_b.warn)
            return;
        m_la.warned.insert(text);
        m_b.warn(text);
    }

    Layout &m_layout;
    const Bindings &m_b;
    PageSequence *m_out;
    LookAhead &m_la;
    bool m_counting;

    QSize m_pageSize;
    Mils m_pageBottom = 0;
    Page m_page;
    int m_pageNo = 0;
    bool m_pageOpen = false;
    bool m_bodyOnPage = false;
    Mils m_cursor = 0;
    Mils m_bodyTop = 0;
    Mils m_flow = 0;  // height of everything printed so far, page breaks left out
    Context m_mainCtx;
    std::vector<Variable *> m_variables;
    QSet<const Variable *> m_calculated;
    std::unordered_map<const Calc *, CalcState> m_calcs;
    std::unordered_map<const Group *, Mils> m_groupStart;
    std::unordered_map<const Group *, size_t> m_groupIndex;
};

Renderer::Renderer(Layout &layout, Bindings bindings) : m_layout(layout), m_bindings(std::move(bindings)) {}

Renderer::~Renderer() = default;

bool Renderer::needsTwoPasses() const
{
    for (const Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::SystemVariable) {
            const auto what = static_cast<const SystemVariable *>(c)->what;
            if (what == SystemKind::PageCount || what == SystemKind::PageNofM)
                return true;
        }
        if (c->kind() == ComponentKind::Calc && static_cast<const Calc *>(c)->lookAhead)
            return true;
    }
    std::function<bool(const Body &)> keeps = [&keeps](const Body &b) {
        for (const auto &g : b.groups) {
            if (g->keepTogether)
                return true;
        }
        return false;
    };
    for (const Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::SubReport && keeps(*static_cast<const SubReport *>(c)->body))
            return true;
    }
    return keeps(*m_layout.body);
}

void Renderer::render(PageSequence &out)
{
    LookAhead la;
    const bool twoPasses = needsTwoPasses();
    if (twoPasses) {
        Pass counting(*this, nullptr, la, true);
        counting.run();
        la.totalPages = counting.pages();
    }
    Pass printing(*this, &out, la, false);
    printing.run();
}

}  // namespace report
