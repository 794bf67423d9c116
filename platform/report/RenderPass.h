#pragma once

// The renderer's working state for one pass over a layout (private to the
// renderer's sources): pages, cursor, running calculations and variables.

#include "platform/report/CrosstabGrid.h"
#include "platform/report/PageCodec.h"
#include "platform/report/PageJob.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Renderer.h"
#include "platform/core/OrderedWorkers.h"

#include <QSet>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace report {

namespace render_detail {


// Figures the counting pass hands to the printing pass.
struct LookAhead {
    std::unordered_map<const Calc *, std::vector<QVariant>> finals;  // per reset span
    std::unordered_map<const Group *, std::vector<Mils>> groupHeights;  // per group instance
    // The tables of the counting pass and their columns' widths, per crosstab
    // occurrence, handed to the drawing pass over the same records instead of
    // being built and measured again.
    struct MeasuredCrosstab {
        std::shared_ptr<const CrosstabGrid> grid;
        std::vector<Mils> widths;
    };
    std::unordered_map<const Crosstab *, std::vector<MeasuredCrosstab>> crosstabs;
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
inline void bodyComponents(const Body &body, std::vector<Component *> &out)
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

inline bool isFlowing(const Component &c)
{
    return c.kind() == ComponentKind::SubReport || c.kind() == ComponentKind::Crosstab;
}

struct Placed {
    Component *component;
    Mils y;
    Mils height;
};

}  // namespace render_detail

using namespace render_detail;

class Renderer::Pass {
public:
    Pass(Renderer &r, PageSequence *out, LookAhead &la, bool counting);

    void run();

private:
    // --- pages (RenderPass_Pages.cpp) ------------------------------------
    void openPage();
    void closePage();
    // Whether the pages may be written on drawing threads: no band handler
    // changes components between the walk and the drawing, and no crosstab
    // writes its cells itself.
    bool drawsElsewhere() const;
    // Hands the page recorded to the drawing threads, and the pages they
    // wrote to the sequence, in order: with `all` every one, waiting.
    void handOver();
    void collectPages(bool all);
    void newPage();
    void ensureRoom(Mils height);

    // --- bodies and groups (Renderer.cpp) -------------------------------
    struct Context {
        Body *body = nullptr;
        Pipeline *pipeline = nullptr;
    };
    Pipeline *pipeline(const QString &name);
    // A component's (group's) field, resolved once per pass: its pipeline,
    // and the field's index under that pipeline's field layout (resolved
    // again when a detail re-opens with other fields).
    struct FieldRef {
        Pipeline *named = nullptr;  // the pipeline it names, looked up once
        bool namedKnown = false;
        Pipeline *pipeline = nullptr;  // the one the index was resolved on
        quint64 layout = 0;
        int index = -1;
        // Whether the field reads in place (plainValueAt); cleared by its first
        // refusal (a lookup or calculated field), so that such a field is not
        // asked twice per value. Set again whenever the index is resolved.
        bool inPlace = true;
        // The field's display format in the pipeline, and whether a reader
        // on a drawing thread reads it (both found with the index).
        const QString *fieldFormat = nullptr;
        bool elsewhere = false;
        // What a drawing thread reads it by, made at its first record there.
        const pagejob::FieldSource *source = nullptr;
        // Its component's style on the page being written, while `styles`
        // is the pass's, under the format it was found for.
        pagecodec::PageWriter::TextStyle style;
        quint64 styles = 0;
        QString styleFormat;
    };
    FieldRef &fieldRef(const void *owner, const QString &pipelineName, const QString &field, const Context &ctx)
    {
        // A detail band's components look theirs up at every record: the
        // ones drawn lately are found without hashing (a map's elements stay put).
        auto &recent = m_recentRefs[pagejob::slotOf(owner, m_recentRefs.size())];
        if (recent.first != owner)
            recent = {owner, &m_fieldRefs[owner]};
        return resolve(*recent.second, pipelineName, field, ctx);
    }
    FieldRef &resolve(FieldRef &r, const QString &pipelineName, const QString &field, const Context &ctx);
    QVariant fieldValue(const void *owner, const QString &pipelineName, const QString &field, const Context &ctx)
    {
        const FieldRef &r = fieldRef(owner, pipelineName, field, ctx);
        return r.pipeline ? r.pipeline->valueAt(r.index) : QVariant();
    }
    void walkBody(Body &body, Mils x, bool main);
    QVariant groupValue(const Group &g, const Context &ctx);
    // The field's value in place, when it reads so.
    static bool readInPlace(FieldRef &r, data::PlainValue &out)
    {
        if (!r.inPlace || !r.pipeline)
            return false;
        r.inPlace = r.pipeline->plainValueAt(r.index, out);
        return r.inPlace;
    }
    // Whether the group's field still holds `held` (as QVariant equality
    // decides): a text is compared in place.
    bool sameGroupValue(const Group &g, const Context &ctx, const QVariant &held);

    // A group asking for a new page gets one when it breaks, not for its first
    // instance.
    // `keepWith` is the height of what must follow its header on the same
    // page (nested headers and the first detail band).
    void startGroup(Group &g, Context &ctx, Mils x, const std::vector<Calc *> &calcs, bool first,
                    Mils keepWith = 0);
    void endGroup(Group &g, Context &ctx, Mils x);

    // --- calculations and variables (RenderPass_Calcs.cpp) ----------------
    // A calculation of the body being walked, with its state and field
    // found once for the walk instead of by address at every record.
    struct CalcSlot {
        Calc *calc;
        CalcState *state;
        FieldRef *field;
        size_t figure = size_t(-1);  // its field's place among the walk's figures, once found
    };
    // A field's figure as one record gives it, read once per record however
    // many calculations sum it (a group's total and the report's).
    struct RecordFigure {
        const Pipeline *pipeline;
        int index;
        quint64 record = 0;  // the walk's record it was read for (0: none yet)
        bool null = true;
        double value = 0;
    };
    void resetCalc(Calc *c);
    void closeSpan(Calc *c);
    // `record` counts the walk's records from 1.
    void accumulate(CalcSlot &slot, const Context &ctx, std::vector<RecordFigure> &figures, quint64 record);
    static QVariant calcValue(const Calc &c, const CalcState &s);
    QVariant shownCalc(const Calc &c);
    static bool sameGroup(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // Resets and calculates the variables whose timing is `t` (for a group
    // event, of that group; for traversal, among `only`, in the report's
    // order of its variables).
    void variableEvent(Timing t, const QString &group, const std::vector<Variable *> *only = nullptr);
    void calculate(Variable &v);

    // --- bands (RenderPass_Pages.cpp) ------------------------------------
    // Prints a band at the cursor. In the flow (inFlow) it breaks the page
    // when the band does not fit and prints its subreports and crosstabs;
    // the page header and footer are placed where the cursor stands.
    void printBand(Band *band, Context &ctx, Mils x, bool inFlow = true);

    // Places the non-flowing components whose top lies in [from, to) (in the
    // last segment: from `from` on) as one block; a stretching band grows
    // with its memos and shifts what lies below them.
    void placeSegment(Band &band, Context &ctx, Mils x, Mils from, Mils to, bool last, bool inFlow);
    // The segment as a drawing thread writes it whole, laid out once per
    // field layout of the walk's pipeline; nullptr when an item needs the
    // walk (a figure, a variable, another pipeline's field, a stretching memo).
    const pagejob::Segment *plannedSegment(const Band &band, const Context &ctx, Mils from, Mils to, bool last);
    // What a drawing thread reads a data text's field by, made once per
    // resolution of its field (the reference keeps it).
    const pagejob::FieldSource &fieldSource(FieldRef &r, const DataText &d);
    // Lays that block out into `placed` (cleared first) without drawing;
    // returns its height.
    static Mils layoutSegment(const Band &band, Mils from, Mils to, bool last, std::vector<Placed> &placed);
    // The height a band takes before its first row can print: its part above
    // its first subreport or crosstab and, for a subreport, that body's lead
    // (0 for a hidden band).
    Mils leadHeight(const Band *band);
    // A body's title, and when its pipeline has rows, its group headers and
    // the lead of its detail band.
    Mils bodyLead(const Body &body);
    // Breaks the page before a block of height `own` that fits where the
    // cursor stands but not with the `next` that must follow it, unless even
    // an empty page could not hold both.
    void keepWithNext(Mils own, Mils next);

    // --- components (RenderPass_Draw.cpp) -------------------------------
    void addText(const Component &c, const QRect &rect, const QString &text);
    // A data text's value, in the style its field reference keeps.
    void addValue(FieldRef &r, const Component &c, const QRect &rect, const QString &format,
                  const data::PlainValue &value);
    // A value shown under `format`: see pagecodec::PageWriter::addValue().
    void addValue(const Component &c, const QRect &rect, const QString &format, const QVariant &value)
    {
        if (m_drawing)
            m_job.addValue(c, rect, format, value);
        else if (m_page)
            m_page->addValue(rect, format, c.font, c.alignment, c.wordWrap, c.transparent, c.background, value, c.name);
    }
    void addItem(const PageItem &item);
    void draw(Component &c, const QRect &rect, Context &ctx);
    void drawSystem(const SystemVariable &s, const QRect &rect);

    // --- crosstabs (RenderPass_Draw.cpp) ---------------------------------
    void flowCrosstab(Crosstab &ct, Mils x);
    void printCrosstabBlock(const CrosstabGrid &grid, const std::vector<Mils> &widths, size_t start, size_t end,
                            Mils x, Mils rowHeight, const FontSpec &font, const FontSpec &bold);
    void warnOnce(const QString &text);
    Layout &m_layout;
    const Bindings &m_b;
    PageSequence *m_out;
    LookAhead &m_la;
    bool m_counting;
    QSize m_pageSize;
    Mils m_pageBottom = 0;
    // The page being filled, written as its items come (the printing pass).
    QByteArray m_pageBytes;
    std::optional<pagecodec::PageWriter> m_page;
    // Past the first pages of a long report, pages are recorded instead
    // (m_job) and written on drawing threads while the walk goes on.
    int m_drawingThreads;
    pagejob::PageJob m_job;
    // In place while the drawing threads read them.
    std::deque<pagejob::FieldSource> m_sources;
    struct SegmentPlan {
        const Band *band;
        Mils from, to;
        bool last;
        const Pipeline *pipeline;
        quint64 layout;
        const pagejob::Segment *segment;  // nullptr: drawn item by item
    };
    std::vector<SegmentPlan> m_segmentPlans;
    std::deque<pagejob::Segment> m_segments;
    std::unique_ptr<platform::OrderedWorkers<pagejob::PageJob, QByteArray>> m_drawing;
    // Counts the writers and band handlers: a style found before another
    // count is found again.
    quint64 m_styles = 0;
    int m_pageNo = 0;
    bool m_pageOpen = false;
    bool m_bodyOnPage = false;
    Mils m_cursor = 0;
    Mils m_bodyTop = 0;
    Mils m_flow = 0;  // height of everything printed so far, page breaks left out
    Context m_mainCtx;
    std::vector<Variable *> m_variables;
    // Whether a variable was calculated in this pass, and its handler,
    // resolved by name on its first calculation; a fixed handler's value.
    struct VariableState {
        bool calculated = false;
        bool resolved = false;
        const CalcBinding *handler = nullptr;
        bool fixedKnown = false;
        bool fixedHeld = false;  // the variable holds it (no reset since)
        QVariant fixedValue;
    };
    // By variable, in the report's order: a report has a few, and a detail
    // band asks for its own at every record.
    std::vector<std::pair<const Variable *, VariableState>> m_variableStates;
    VariableState &variableState(const Variable &v);
    std::unordered_map<const Calc *, CalcState> m_calcs;
    std::unordered_map<const Group *, Mils> m_groupStart;
    std::unordered_map<const Group *, size_t> m_groupIndex;
    std::unordered_map<const Crosstab *, size_t> m_crosstabIndex;
    std::unordered_map<const void *, FieldRef> m_fieldRefs;
    std::array<std::pair<const void *, FieldRef *>, 64> m_recentRefs{};
    // The lists layoutSegment() fills, kept from band to band: a band of a
    // million records allocated one per record. placeSegment() draws from
    // one per depth (a page break between its layout and its drawing places
    // the page's footer and header); the heights of leads use another.
    std::deque<std::vector<Placed>> m_placed;
    size_t m_placedDepth = 0;
    std::vector<Placed> m_measured;
};

}  // namespace report
