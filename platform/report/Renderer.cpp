// The renderer: lays a layout out over its pipelines into pages.

#include "platform/report/Renderer.h"

#include "platform/report/RenderPass.h"
#include "platform/report/TextMeasure.h"

namespace report {

Renderer::Pass::Pass(Renderer &r, PageSequence *out, LookAhead &la, bool counting)
    : m_layout(r.m_layout), m_b(r.m_bindings), m_out(out), m_la(la), m_counting(counting),
      m_drawingThreads(r.m_drawingThreads)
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
            m_variableStates.emplace_back(v, VariableState());
        }
    }
}

void Renderer::Pass::run()
{
    variableEvent(Timing::ReportStart, QString());
    walkBody(*m_layout.body, m_layout.page.marginLeft, true);
    if (!m_pageOpen && m_pageNo == 0)
        openPage();
    if (m_pageOpen)
        closePage();
    collectPages(true);
}

void Renderer::Pass::openPage()
{
    if (!m_counting && m_out) {
        // A short report is written as it is laid out: threads would cost
        // it more than they save. A drawing thread packs the page it wrote
        // while it is in its cache; a sleeping one is woken once a few pages
        // wait, as a wake costs more than a page's drawing.
        constexpr int kPagesWrittenHere = 8, kPagesInFlight = 64, kPagesPerWake = 16;
        if (!m_drawing && m_pageNo >= kPagesWrittenHere && m_drawingThreads > 0 && drawsElsewhere()) {
            const auto makeDrawer = [packers = m_out->packers()] {
                struct Drawer {
                    pagejob::PageDrawer drawer;
                    PagePacker pack;
                    QByteArray page;
                };
                auto d = std::make_shared<Drawer>();
                d->pack = packers();
                return [d](const pagejob::PageJob &job, QByteArray &out) {
                    d->drawer.draw(job, d->page);
                    d->pack(d->page, out);
                };
            };
            m_drawing = std::make_unique<platform::OrderedWorkers<pagejob::PageJob, QByteArray>>(
                makeDrawer, m_drawingThreads, kPagesInFlight, kPagesPerWake);
        }
        if (m_drawing) {
            m_job.clear();
            m_job.size = m_pageSize;
        } else {
            m_page.emplace(m_pageBytes, m_pageSize);
        }
        ++m_styles;
    }
    ++m_pageNo;
    m_pageOpen = true;
    m_cursor = m_layout.page.marginTop;
    variableEvent(Timing::PageStart, QString());
    if (Band *header = m_layout.body->header.get())
        printBand(header, m_mainCtx, m_layout.page.marginLeft, false);
    m_bodyTop = m_cursor;
    m_bodyOnPage = false;
}

void Renderer::Pass::closePage()
{
    if (Band *footer = m_layout.body->footer.get()) {
        m_cursor = m_pageSize.height() - m_layout.page.marginBottom - footer->height;
        printBand(footer, m_mainCtx, m_layout.page.marginLeft, false);
    }
    m_pageOpen = false;
    if (m_drawing) {
        handOver();
    } else if (m_page) {
        m_page->finish();
        m_page.reset();
        m_out->appendEncoded(m_pageBytes);
    }
}

bool Renderer::Pass::drawsElsewhere() const
{
    std::vector<const Body *> bodies{m_layout.body.get()};
    for (const Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::Crosstab)
            return false;
        if (c->kind() == ComponentKind::SubReport)
            bodies.push_back(static_cast<const SubReport *>(c)->body.get());
    }
    const auto handled = [](const Band *band) { return band && !band->beforePrint.isEmpty(); };
    for (const Body *b : bodies) {
        if (handled(b->title.get()) || handled(b->header.get()) || handled(b->detail.get())
            || handled(b->summary.get()) || handled(b->footer.get()))
            return false;
        for (const auto &g : b->groups) {
            if (handled(g->header.get()) || handled(g->footer.get()))
                return false;
        }
    }
    return true;
}

void Renderer::Pass::handOver()
{
    if (m_drawing->full())
        m_out->appendPacked(m_drawing->take());
    m_drawing->submit(m_job);
    collectPages(false);
}

void Renderer::Pass::collectPages(bool all)
{
    while (m_drawing && m_drawing->pending() > 0 && (all || m_drawing->oldestDone()))
        m_out->appendPacked(m_drawing->take());
}

void Renderer::Pass::newPage()
{
    closePage();
    openPage();
}

void Renderer::Pass::ensureRoom(Mils height)
{
    if (!m_pageOpen)
        openPage();
    if (m_cursor + height > m_pageBottom && m_bodyOnPage)
        newPage();
}

Pipeline *Renderer::Pass::pipeline(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    Pipeline *p = m_b.pipeline ? m_b.pipeline(name) : nullptr;
    if (!p)
        warnOnce(QStringLiteral("The report uses the pipeline \"%1\", which is not registered.").arg(name));
    return p;
}

Renderer::Pass::FieldRef &Renderer::Pass::resolve(FieldRef &r, const QString &pipelineName, const QString &field,
                                                  const Context &ctx)
{
    Pipeline *p = ctx.pipeline;
    if (!pipelineName.isEmpty()) {
        if (!r.namedKnown) {
            r.named = pipeline(pipelineName);
            r.namedKnown = true;
        }
        p = r.named;
    }
    if (!p) {
        r.pipeline = nullptr;
        return r;
    }
    const quint64 layout = p->fieldLayout();
    if (r.pipeline != p || r.layout != layout) {
        r.pipeline = p;
        r.layout = layout;
        r.index = p->fieldIndex(field);
        r.inPlace = true;
        r.fieldFormat = &p->displayFormatAt(r.index);
        r.elsewhere = p->readsElsewhere(r.index);
        r.source = nullptr;
    }
    return r;
}

void Renderer::Pass::walkBody(Body &body, Mils x, bool main)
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
    // Only a look-ahead total's sums are read before the printing pass.
    std::vector<CalcSlot> calcSlots;
    for (Calc *c : calcs) {
        if (!m_counting || c->lookAhead)
            calcSlots.push_back({c, &m_calcs[c], &m_fieldRefs[c]});
    }
    std::vector<RecordFigure> figures;
    quint64 record = 0;
    std::vector<Variable *> ownVariables;
    for (Variable *v : m_variables) {
        if (std::find(own.begin(), own.end(), v) != own.end())
            ownVariables.push_back(v);
    }
    if (main && !m_pageOpen)
        openPage();

    Pipeline *p = ctx.pipeline;
    if (p)
        p->first();
    printBand(body.title.get(), ctx, x);
    const size_t n = body.groups.size();
    std::vector<QVariant> groupValues(n);
    bool detailLeadMoves = false;
    if (const Band *detail = body.detail.get()) {
        for (const auto &c : detail->components)
            detailLeadMoves = detailLeadMoves || c->kind() == ComponentKind::SubReport;
    }
    if (!p) {
        printBand(body.detail.get(), ctx, x);
    } else {
        bool started = false;
        Pipeline::Bookmark previous = 0;
        while (!p->eof()) {
            size_t breakAt = started ? n : 0;
            for (size_t i = 0; started && i < n; ++i) {
                if (!sameGroupValue(*body.groups[i], ctx, groupValues[i])) {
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
            // The headers that open here keep with the first detail band.
            // With none opening it goes unused: measured then only for a
            // detail band holding a subreport, whose lead moves that
            // subreport's pipeline to its first record.
            Mils keepWith = 0;
            if (breakAt < n || detailLeadMoves) {
                keepWith = leadHeight(body.detail.get());
                for (size_t i = breakAt + 1; i < n; ++i)
                    keepWith += leadHeight(body.groups[i]->header.get());
            }
            for (size_t i = breakAt; i < n; ++i) {
                groupValues[i] = groupValue(*body.groups[i], ctx);
                startGroup(*body.groups[i], ctx, x, calcs, !started, i == breakAt ? keepWith : 0);
            }
            started = true;
            ++record;
            for (CalcSlot &slot : calcSlots)
                accumulate(slot, ctx, figures, record);
            variableEvent(Timing::Traversal, QString(), &ownVariables);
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

QVariant Renderer::Pass::groupValue(const Group &g, const Context &ctx)
{
    return fieldValue(&g, g.pipeline, g.field, ctx);
}

bool Renderer::Pass::sameGroupValue(const Group &g, const Context &ctx, const QVariant &held)
{
    FieldRef &r = fieldRef(&g, g.pipeline, g.field, ctx);
    if (data::PlainValue plain; held.typeId() == QMetaType::QString && !held.isNull() && readInPlace(r, plain)
                                && plain.kind == data::PlainValue::Kind::Text) {
        // Two texts' QVariants are equal when the texts are.
        return plain.isText(*static_cast<const QString *>(held.constData()));
    }
    return (r.pipeline ? r.pipeline->valueAt(r.index) : QVariant()) == held;
}

void Renderer::Pass::startGroup(Group &g, Context &ctx, Mils x, const std::vector<Calc *> &calcs, bool first,
                                Mils keepWith)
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
    if (keepWith > 0)
        keepWithNext(leadHeight(g.header.get()), keepWith);
    ++m_groupIndex[&g];
    printBand(g.header.get(), ctx, x);
}

void Renderer::Pass::endGroup(Group &g, Context &ctx, Mils x)
{
    variableEvent(Timing::GroupEnd, g.name);
    printBand(g.footer.get(), ctx, x);
    if (m_counting)
        m_la.groupHeights[&g].push_back(m_flow - m_groupStart[&g]);
}

void Renderer::Pass::resetCalc(Calc *c)
{
    closeSpan(c);
    CalcState &s = m_calcs[c];
    const size_t span = s.span;
    s = CalcState();
    s.span = span;
    s.spanOpen = true;
}

void Renderer::Pass::closeSpan(Calc *c)
{
    CalcState &s = m_calcs[c];
    if (!s.spanOpen)
        return;
    if (m_counting)
        m_la.finals[c].push_back(calcValue(*c, s));
    ++s.span;
    s.spanOpen = false;
}

void Renderer::Pass::accumulate(CalcSlot &slot, const Context &ctx, std::vector<RecordFigure> &figures,
                                quint64 record)
{
    const Calc &c = *slot.calc;
    CalcState &s = *slot.state;
    ++s.count;
    if (c.function == CalcFunction::Count)
        return;
    FieldRef &r = resolve(*slot.field, c.pipeline, c.field, ctx);
    if (!r.pipeline)
        return;
    // The slot's figure is found once, and again only when its field moved.
    const auto sameField = [&r](const RecordFigure &f) { return f.pipeline == r.pipeline && f.index == r.index; };
    if (slot.figure >= figures.size() || !sameField(figures[slot.figure])) {
        const auto found = std::find_if(figures.begin(), figures.end(), sameField);
        slot.figure = size_t(found - figures.begin());
        if (found == figures.end())
            figures.push_back({r.pipeline, r.index});
    }
    RecordFigure *known = &figures[slot.figure];
    if (known->record != record) {
        using Kind = data::PlainValue::Kind;
        known->record = record;
        data::PlainValue plain;
        if (readInPlace(r, plain) && plain.readsAsNumber()) {
            known->null = plain.kind == Kind::Null;
            known->value = plain.number();
        } else {
            const QVariant v = r.pipeline->valueAt(r.index);
            known->null = v.isNull();
            known->value = known->null ? 0.0 : v.toDouble();
        }
    }
    if (known->null)
        return;
    const double d = known->value;
    s.sum += d;
    s.min = s.any ? qMin(s.min, d) : d;
    s.max = s.any ? qMax(s.max, d) : d;
    s.any = true;
}

QVariant Renderer::Pass::calcValue(const Calc &c, const CalcState &s)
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

QVariant Renderer::Pass::shownCalc(const Calc &c)
{
    const CalcState &s = m_calcs[&c];
    if (c.lookAhead && !m_counting) {
        const auto &finals = m_la.finals[&c];
        if (s.span < finals.size())
            return finals[s.span];
    }
    return calcValue(c, s);
}

void Renderer::Pass::variableEvent(Timing t, const QString &group, const std::vector<Variable *> *only)
{
    const bool groupEvent = t == Timing::GroupStart || t == Timing::GroupEnd;
    const std::vector<Variable *> &variables = only ? *only : m_variables;
    for (Variable *v : variables) {
        if (v->resetOn == t && (!groupEvent || sameGroup(v->resetGroup, group))) {
            v->value = QVariant();
            variableState(*v).fixedHeld = false;
        }
        if (v->calcOn == t && (!groupEvent || sameGroup(v->calcGroup, group)))
            calculate(*v);
    }
}

Renderer::Pass::VariableState &Renderer::Pass::variableState(const Variable &v)
{
    for (auto &[variable, state] : m_variableStates)
        if (variable == &v)
            return state;
    return m_variableStates.emplace_back(&v, VariableState()).second;
}

void Renderer::Pass::calculate(Variable &v)
{
    VariableState &s = variableState(v);
    s.calculated = true;
    if (v.onCalc.isEmpty())
        return;
    if (!s.resolved) {
        s.handler = m_b.calcHandler ? m_b.calcHandler(v.onCalc) : nullptr;
        s.resolved = true;
    }
    if (s.handler && s.handler->fixed && s.fixedKnown) {
        if (!s.fixedHeld)
            v.value = s.fixedValue;
        s.fixedHeld = true;
        return;
    }
    if (s.handler) {
        s.handler->handler(v, v.value);
        if (s.handler->fixed) {
            s.fixedValue = v.value;
            s.fixedKnown = s.fixedHeld = true;
        }
        return;
    }
    warnOnce(QStringLiteral("The variable \"%1\" names the handler \"%2\", which is not registered.")
                 .arg(v.name, v.onCalc));
}

void Renderer::Pass::printBand(Band *band, Context &ctx, Mils x, bool inFlow)
{
    if (!band)
        return;
    if (!band->beforePrint.isEmpty()) {
        if (!m_b.runBandHandler || !m_b.runBandHandler(band->beforePrint))
            warnOnce(QStringLiteral("The band handler \"%1\" is not registered.").arg(band->beforePrint));
        ++m_styles;  // a handler may restyle its components
    }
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
        if (f->kind() == ComponentKind::SubReport) {
            // The lines above a subreport keep with its first row.
            const Mils own = layoutSegment(*band, from, f->top, false, m_measured);
            keepWithNext(own, bodyLead(*static_cast<SubReport *>(f)->body));
        }
        placeSegment(*band, ctx, x, from, f->top, false, inFlow);
        if (f->kind() == ComponentKind::SubReport)
            walkBody(*static_cast<SubReport *>(f)->body, x + f->left, false);
        else
            flowCrosstab(*static_cast<Crosstab *>(f), x + f->left);
        from = f->top + f->height;
    }
    placeSegment(*band, ctx, x, from, qMax(from, band->height), true, inFlow);
}

Mils Renderer::Pass::layoutSegment(const Band &band, Mils from, Mils to, bool last, std::vector<Placed> &placed)
{
    Mils bottom = to - from;
    placed.clear();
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
    return bottom;
}

Mils Renderer::Pass::leadHeight(const Band *band)
{
    if (!band || !band->visible)
        return 0;
    const Component *firstFlow = nullptr;
    for (const auto &c : band->components) {
        if (c->visible && isFlowing(*c) && (!firstFlow || c->top < firstFlow->top))
            firstFlow = c.get();
    }
    if (!firstFlow)
        return layoutSegment(*band, 0, band->height, true, m_measured);
    Mils lead = layoutSegment(*band, 0, firstFlow->top, false, m_measured);
    if (firstFlow->kind() == ComponentKind::SubReport)
        lead += bodyLead(*static_cast<const SubReport *>(firstFlow)->body);
    return lead;
}

Mils Renderer::Pass::bodyLead(const Body &body)
{
    Mils lead = leadHeight(body.title.get());
    Pipeline *p = pipeline(body.pipeline);
    if (p)
        p->first();
    if (p && !p->eof()) {
        for (const auto &g : body.groups)
            lead += leadHeight(g->header.get());
    }
    if (!p || !p->eof())
        lead += leadHeight(body.detail.get());
    return lead;
}

void Renderer::Pass::keepWithNext(Mils own, Mils next)
{
    if (own <= 0 || next <= 0 || !m_pageOpen || !m_bodyOnPage)
        return;
    const Mils together = own + next;
    if (m_cursor + own <= m_pageBottom && m_cursor + together > m_pageBottom && together <= m_pageBottom - m_bodyTop)
        newPage();
}

const pagejob::Segment *Renderer::Pass::plannedSegment(const Band &band, const Context &ctx, Mils from, Mils to,
                                                      bool last)
{
    Pipeline *p = ctx.pipeline;
    const quint64 layout = p ? p->fieldLayout() : 0;
    for (const SegmentPlan &plan : m_segmentPlans) {
        if (plan.band == &band && plan.from == from && plan.to == to && plan.last == last && plan.pipeline == p
            && plan.layout == layout)
            return plan.segment;
    }
    // A plan made under another field layout may still be read by pages in
    // flight: it stays.
    pagejob::Segment planned;
    const Mils height = layoutSegment(band, from, to, last, m_measured);
    bool whole = !band.stretch;
    for (const Placed &placed : m_measured) {
        const Component &c = *placed.component;
        pagejob::Segment::Item item{&c, placed.y, placed.height, nullptr};
        if (c.kind() == ComponentKind::DataText) {
            const auto &d = static_cast<const DataText &>(c);
            FieldRef &r = fieldRef(&d, d.pipeline, d.field, ctx);
            whole = whole && p && r.pipeline == p && r.elsewhere;
            if (!whole)
                break;
            item.field = &fieldSource(r, d);
            planned.readsRecord = true;
        } else if (!pagejob::drawsOwn(c) || (c.kind() == ComponentKind::Memo && static_cast<const Memo &>(c).stretch)) {
            whole = false;
            break;
        }
        planned.items.push_back(item);
    }
    planned.height = height;
    const pagejob::Segment *segment = whole ? &m_segments.emplace_back(std::move(planned)) : nullptr;
    m_segmentPlans.push_back({&band, from, to, last, p, layout, segment});
    return segment;
}

const pagejob::FieldSource &Renderer::Pass::fieldSource(FieldRef &r, const DataText &d)
{
    const QString &format = d.displayFormat.isEmpty() ? *r.fieldFormat : d.displayFormat;
    if (!r.source || r.source->format != &format)
        r.source = &m_sources.emplace_back(pagejob::FieldSource{&d, r.pipeline, r.index, &format});
    return *r.source;
}

void Renderer::Pass::placeSegment(Band &band, Context &ctx, Mils x, Mils from, Mils to, bool last, bool inFlow)
{
    if (m_drawing) {
        const pagejob::Segment *segment = plannedSegment(band, ctx, from, to, last);
        const int record = segment && segment->readsRecord ? ctx.pipeline->recordHandle() : 0;
        if (segment && record >= 0) {
            if (inFlow) {
                ensureRoom(segment->height);
                m_bodyOnPage = m_bodyOnPage || segment->height > 0 || !segment->items.empty();
                m_flow += segment->height;
            }
            m_job.addSegment(*segment, x, m_cursor, record);
            m_cursor += segment->height;
            return;
        }
    }
    if (m_placedDepth == m_placed.size())
        m_placed.emplace_back();  // a deque: the lists in use stay where they are
    struct Depth {
        size_t &depth;
        ~Depth() { --depth; }
    } depth{++m_placedDepth};
    std::vector<Placed> &placed = m_placed[m_placedDepth - 1];
    const Mils bottom = layoutSegment(band, from, to, last, placed);
    if (inFlow) {
        ensureRoom(bottom);
        m_bodyOnPage = m_bodyOnPage || bottom > 0 || !placed.empty();
        m_flow += bottom;
    }
    for (const auto &p : placed)
        draw(*p.component, QRect(x + p.component->left, m_cursor + p.y, p.component->width, p.height), ctx);
    m_cursor += bottom;
}

void Renderer::Pass::warnOnce(const QString &text)
{
    if (m_la.warned.contains(text) || !m_b.warn)
        return;
    m_la.warned.insert(text);
    m_b.warn(text);
}

Renderer::Renderer(Layout &layout, Bindings bindings) : m_layout(layout), m_bindings(std::move(bindings)) {}

Renderer::~Renderer() = default;

// A page count needs no pass of its own: its texts are made when the pages
// are read.
bool Renderer::needsTwoPasses() const
{
    for (const Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::Calc && static_cast<const Calc *>(c)->lookAhead)
            return true;
    }
    const auto keeps = [](const Body &b) {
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
    }
    Pass printing(*this, &out, la, false);
    printing.run();
}

}  // namespace report
