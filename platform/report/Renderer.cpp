// The renderer and its pass's walk: each body over its pipeline's records, its groups breaking on their fields.

#include "platform/report/Renderer.h"

#include "platform/report/RenderPass.h"

namespace report {

// A report is produced by walking its body over the pipeline's records, opening and closing groups
// as their fields change and printing a band at each step. When totals must be known ahead or
// groups kept together, the same walk first runs without output and leaves its findings in a
// LookAhead that the printing pass reads. Both passes must meet groups and crosstabs in the same
// order, as results are matched by their count. Subreports run through the same walk, started from
// within a band.
Renderer::Pass::Pass(Renderer &r, PageSequence *out, LookAhead &la, bool counting)
    : m_layout(r.m_layout), m_b(r.m_bindings), m_out(out), m_la(la), m_counting(counting),
      m_drawingThreads(r.m_drawingThreads)
{
    const PageSetup &ps = m_layout.page;
    m_pageSize = ps.size();
    const Band *footer = m_layout.body->footer.get();
    // Only a visible footer takes room from the body. The limit is fixed here for the whole pass.
    m_pageBottom = m_pageSize.height() - ps.marginBottom - (footer && footer->visible ? footer->height : 0);
    for (Component *c : m_layout.allComponents()) {
        if (c->kind() == ComponentKind::Variable) {
            auto *v = static_cast<Variable *>(c);
            // Values live in the layout's components, not in the pass, so those left by an earlier
            // pass have to be cleared.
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
    // Pages may still be with the drawing threads after the last one is closed, and the output is
    // complete only when they are in.
    collectPages(true);
}

Pipeline *Renderer::Pass::pipeline(const QString &name)
{
    // An empty name is a normal case and gives null quietly, while an unknown name also warns.
    if (name.isEmpty())
        return nullptr;
    Pipeline *p = m_b.pipeline ? m_b.pipeline(name) : nullptr;
    if (!p)
        warnOnce(QStringLiteral("The report uses the pipeline \"%1\", which is not registered.").arg(name));
    return p;
}

// Brings a field reference up to date and returns it. The index and format are looked up again
// only when the pipeline or its field layout has changed, so repeated reads cost little.
Renderer::Pass::FieldRef &Renderer::Pass::resolve(FieldRef &r, const QString &pipelineName, const QString &field,
                                                  const Context &ctx)
{
    Pipeline *p = ctx.pipeline;
    if (!pipelineName.isEmpty()) {
        // A separate flag marks the lookup as done, so a name that gave null is not looked up for
        // each record.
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
        // The old source holds the former pipeline and index, so fieldSource must make another.
        r.source = nullptr;
    }
    return r;
}

void Renderer::Pass::walkBody(Body &body, Mils x, bool main)
{
    Context ctx{&body, pipeline(body.pipeline)};
    // Page headers and footers print with this context, so it is set before the first page opens.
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
        // The slots keep the addresses of these entries for the whole walk, so the entries must
        // stay in place while it runs.
        if (!m_counting || c->lookAhead)
            calcSlots.push_back({c, &m_calcs[c], &m_fieldRefs[c]});
    }
    std::vector<RecordFigure> figures;
    quint64 record = 0;
    std::vector<Variable *> ownVariables;
    // Only variables placed in this body follow its records; those of a subreport are left to that
    // subreport's walk.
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
            // breakAt is the outermost group that changes, and the groups inside it change with
            // it. With two groups, 0 reopens both, 1 just the inner one and 2 none; the first
            // record starts at 0 so that all headers print.
            size_t breakAt = started ? n : 0;
            for (size_t i = 0; started && i < n; ++i) {
                if (!sameGroupValue(*body.groups[i], ctx, groupValues[i])) {
                    breakAt = i;
                    break;
                }
            }
            if (started && breakAt < n) {
                const Pipeline::Bookmark current = p->bookmark();
                // The new record has already been reached, but footers belong to the group that
                // ended, so they print from its last record. They close from the innermost
                // outwards, before the position is restored.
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
                // The header at breakAt is not included, because startGroup measures that one
                // itself.
                for (size_t i = breakAt + 1; i < n; ++i)
                    keepWith += leadHeight(body.groups[i]->header.get());
            }
            for (size_t i = breakAt; i < n; ++i) {
                groupValues[i] = groupValue(*body.groups[i], ctx);
                // Only the outermost header carries the height to keep with, which already covers
                // the headers and detail after it.
                startGroup(*body.groups[i], ctx, x, calcs, !started, i == breakAt ? keepWith : 0);
            }
            started = true;
            ++record;
            // Totals take in the record before its detail band prints, so a running total there
            // includes the current line. Groups have started by now, so their resets cannot wipe
            // this record.
            for (CalcSlot &slot : calcSlots)
                accumulate(slot, ctx, figures, record);
            variableEvent(Timing::Traversal, QString(), &ownVariables);
            printBand(body.detail.get(), ctx, x);
            previous = p->bookmark();
            p->next();
            // A pipeline that stays on the same record would keep this loop going without end.
            if (!p->eof() && p->bookmark() == previous) {
                warnOnce(QStringLiteral("The pipeline \"%1\" does not move on; its records stop here.")
                             .arg(p->name()));
                break;
            }
        }
        if (started) {
            // The last record's groups have no following change to close them, so they end here,
            // again with the pipeline on that record.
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
    // Only a held text that is not null can take this shorter way, which compares without making a
    // QVariant. The rest goes through the comparison below.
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
    // Totals for this group go back to their start before its header prints, so nothing from the
    // previous group shows.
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
        // The height is looked up by how many times this group has started in the pass. If none
        // was kept it counts as 0 and causes no break.
        const Mils h = m_la.groupHeights[&g].size() > m_groupIndex[&g] ? m_la.groupHeights[&g][m_groupIndex[&g]] : 0;
        // A group taller than the body's room on a fresh page is left to start here, since moving
        // it would not keep it whole.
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
    // The height runs from before the header to after the footer. It is taken from m_flow because
    // m_cursor starts again on each page.
    if (m_counting)
        m_la.groupHeights[&g].push_back(m_flow - m_groupStart[&g]);
}

void Renderer::Pass::warnOnce(const QString &text)
{
    // The set of given warnings is shared by both passes, so the printing pass does not repeat
    // those of the counting one.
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
    // Two things need heights or sums before printing: a look-ahead total and a group kept
    // together, in the main body or in a subreport.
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
        // The counting pass gets no output and is gone before the printing pass is made; only what
        // it left in la carries over.
        Pass counting(*this, nullptr, la, true);
        counting.run();
    }
    Pass printing(*this, &out, la, false);
    printing.run();
}

}  // namespace report
