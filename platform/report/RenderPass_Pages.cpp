// The pass's pages and the bands placed on them: page breaks, drawing threads, band segments.

#include "platform/report/RenderPass.h"
#include "platform/report/TextMeasure.h"

namespace report {

// Bands are turned into placed components, and pages are opened and closed around them as room
// runs out. A band is cut at its subreports and crosstabs into segments; each segment is measured,
// given room and then drawn, and the cursor moves down by its height. The body's limits on a page
// are m_bodyTop and m_pageBottom, and m_bodyOnPage tells whether a break would gain anything.
// Finished pages go to the output in order, either encoded here or as jobs drawn by worker threads
// from segments planned once and used for many records.
void Renderer::Pass::openPage()
{
    if (!m_counting && m_out) {
        // A short report is written as it is laid out: threads would cost
        // it more than they save. A drawing thread packs the page it wrote
        // while it is in its cache; a sleeping one is woken once a few pages
        // wait, as a wake costs more than a page's drawing.
        constexpr int kPagesWrittenHere = 8, kPagesInFlight = 64, kPagesPerWake = 16;
        // m_pageNo has not been raised yet and still counts the pages already opened, so eight
        // pages are written here and the ninth is the first to go to a thread. The walk over all
        // components comes last in the test.
        if (!m_drawing && m_pageNo >= kPagesWrittenHere && m_drawingThreads > 0 && drawsElsewhere()) {
            const auto makeDrawer = [packers = m_out->packers()] {
                struct Drawer {
                    pagejob::PageDrawer drawer;
                    PagePacker pack;
                    QByteArray page;
                };
                // Each call makes a separate drawer, packer and page buffer, so workers share none
                // of them. The shared pointer keeps them alive with the returned function and lets
                // it be copied.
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
        // Styles held in field references belong to the page before, and this count makes them
        // stale.
        ++m_styles;
    }
    ++m_pageNo;
    m_pageOpen = true;
    m_cursor = m_layout.page.marginTop;
    // Page-start variables change before the header is printed, so the header shows their new
    // values.
    variableEvent(Timing::PageStart, QString());
    // The header is printed outside the flow, so it asks for no room and cannot open another page
    // from within this one.
    if (Band *header = m_layout.body->header.get())
        printBand(header, m_mainCtx, m_layout.page.marginLeft, false);
    // Taken after the header, this marks the most room a fresh page can offer, against which
    // keeping things together is judged.
    m_bodyTop = m_cursor;
    m_bodyOnPage = false;
}

void Renderer::Pass::closePage()
{
    if (Band *footer = m_layout.body->footer.get()) {
        // The footer stands at a fixed place however full the page is. With a page height of
        // 11000, a bottom margin of 500 and a footer of 300 it starts at 10200, which is also
        // m_pageBottom when the footer is visible.
        m_cursor = m_pageSize.height() - m_layout.page.marginBottom - footer->height;
        printBand(footer, m_mainCtx, m_layout.page.marginLeft, false);
    }
    m_pageOpen = false;
    if (m_drawing) {
        handOver();
    } else if (m_page) {
        // The page was made over m_pageBytes, so it is finished and let go before the bytes are
        // passed on.
        m_page->finish();
        m_page.reset();
        m_out->appendEncoded(m_pageBytes);
    }
}

// Tells whether pages may be drawn on other threads. A crosstab writes to the page directly, and a
// band handler may change components that a waiting job still points to, so either one keeps all
// pages here.
bool Renderer::Pass::drawsElsewhere() const
{
    std::vector<const Body *> bodies{m_layout.body.get()};
    for (const Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::Crosstab)
            return false;
        // Bands of subreports count as well, since their handlers run during the same pass.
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
    // When the queue is full its oldest page is taken out first, which makes a place for the new
    // job and keeps the pages in order.
    if (m_drawing->full())
        m_out->appendPacked(m_drawing->take());
    m_drawing->submit(m_job);
    collectPages(false);
}

void Renderer::Pass::collectPages(bool all)
{
    // Without all, the loop stops at the first page still being drawn, even if later ones are
    // done, because pages must leave in order. With all it empties the queue, as the end of run
    // needs.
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
    // A page without body content is not left, as the next one would offer no more room. Something
    // taller than a page is therefore printed past its bottom instead of breaking forever.
    if (m_cursor + height > m_pageBottom && m_bodyOnPage)
        newPage();
}

void Renderer::Pass::printBand(Band *band, Context &ctx, Mils x, bool inFlow)
{
    if (!band)
        return;
    // The handler runs before the visibility test, so it can show or hide its own band.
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
    // A stable sort keeps flowing components with the same top in the order the band lists them.
    std::stable_sort(flows.begin(), flows.end(), [](auto *a, auto *b) { return a->top < b->top; });
    // Each segment starts where the last flowing component ended in the design. A band 1000 high
    // with a subreport at 400, 200 high, gives a segment from 0 to 400, the subreport's body, then
    // a segment from 600 to 1000.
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
    // A flowing component may reach below the band's own height, and the maximum then keeps this
    // last segment from having a negative height.
    placeSegment(*band, ctx, x, from, qMax(from, band->height), true, inFlow);
}

// Lists the visible, fixed components of one slice with their positions in it and returns the
// slice's height. It draws nothing and leaves the cursor alone, so it also serves for measuring
// ahead.
Mils Renderer::Pass::layoutSegment(const Band &band, Mils from, Mils to, bool last, std::vector<Placed> &placed)
{
    Mils bottom = to - from;
    placed.clear();
    for (const auto &c : band.components) {
        // A component belongs to the slice by its top, with to excluded, so one lying on a
        // boundary is not placed twice. The last slice also takes those starting below the band's
        // end.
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
        // Components below a stretched memo move by what it grew. A memo designed from 100 to 300
        // whose text needs 500 grows by 300, so a component at 350 goes to 650 while one at 250
        // stays. Growth is negative when the text is shorter, yet the slice never gets less than
        // its design height.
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

// Gives the height that must stay in one piece at the top of a band: all of it, or the part above
// its first flowing component plus, for a subreport, the lead of that body. With bodyLead it
// descends through nested subreports.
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
    // Measuring moves the pipeline to its first record, so a caller must not count on its old
    // position.
    if (p)
        p->first();
    if (p && !p->eof()) {
        for (const auto &g : body.groups)
            lead += leadHeight(g->header.get());
    }
    // A body without a pipeline prints its detail once, whereas one whose pipeline has no records
    // prints none, and the lead follows that.
    if (!p || !p->eof())
        lead += leadHeight(body.detail.get());
    return lead;
}

void Renderer::Pass::keepWithNext(Mils own, Mils next)
{
    if (own <= 0 || next <= 0 || !m_pageOpen || !m_bodyOnPage)
        return;
    const Mils together = own + next;
    // The break is made only if the first part fits here, both do not, and both would fit on a
    // fresh page. With the body from 1000 to 10000 and the cursor at 9000, parts of 600 and 800
    // reach 10400 and need 1400, so they move on together.
    if (m_cursor + own <= m_pageBottom && m_cursor + together > m_pageBottom && together <= m_pageBottom - m_bodyTop)
        newPage();
}

// Finds or makes the segment a drawing thread can fill from a record alone. A null result is
// remembered too, so an unsuitable slice is not examined again for each record.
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
            // A job carries one record handle for the whole segment, so each field must come from
            // the context's own pipeline and be readable elsewhere.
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
    // Jobs keep this address while later segments are added, so stored segments must not move.
    const pagejob::Segment *segment = whole ? &m_segments.emplace_back(std::move(planned)) : nullptr;
    m_segmentPlans.push_back({&band, from, to, last, p, layout, segment});
    return segment;
}

const pagejob::FieldSource &Renderer::Pass::fieldSource(FieldRef &r, const DataText &d)
{
    const QString &format = d.displayFormat.isEmpty() ? *r.fieldFormat : d.displayFormat;
    // The format is compared by address, and resolve clears the source when the field layout
    // changes. A new source is added rather than the old one altered, as pages in flight may still
    // read it.
    if (!r.source || r.source->format != &format)
        r.source = &m_sources.emplace_back(pagejob::FieldSource{&d, r.pipeline, r.index, &format});
    return *r.source;
}

void Renderer::Pass::placeSegment(Band &band, Context &ctx, Mils x, Mils from, Mils to, bool last, bool inFlow)
{
    if (m_drawing) {
        const pagejob::Segment *segment = plannedSegment(band, ctx, from, to, last);
        // A segment that reads no record passes 0 to get through the test below. A negative handle
        // sends the segment to the ordinary path, where the values are read now.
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
    // Asking for room can print a footer and a header, which come back into this method while the
    // outer list is still needed. Each level uses its own list, and the guard gives the level back
    // on leaving.
    struct Depth {
        size_t &depth;
        ~Depth() { --depth; }
    } depth{++m_placedDepth};
    std::vector<Placed> &placed = m_placed[m_placedDepth - 1];
    const Mils bottom = layoutSegment(band, from, to, last, placed);
    if (inFlow) {
        // Room is asked for before drawing, because a page break changes m_cursor, from which the
        // rectangles are made.
        ensureRoom(bottom);
        m_bodyOnPage = m_bodyOnPage || bottom > 0 || !placed.empty();
        m_flow += bottom;
    }
    for (const auto &p : placed)
        draw(*p.component, QRect(x + p.component->left, m_cursor + p.y, p.component->width, p.height), ctx);
    m_cursor += bottom;
}

}  // namespace report
