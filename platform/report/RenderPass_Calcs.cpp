// The pass's calculations and variables: sums per record and span, variables by their timing.

#include "platform/report/RenderPass.h"

namespace report {

// Keeps the running figures of calculations and variables during a pass. A calculation lives in
// spans: resetCalc() closes the open one and starts afresh, keeping only the span number,
// accumulate() adds records, and closeSpan() files the final value in the counting pass. The
// printing pass must go through the same spans in the same order, since shownCalc() finds a total
// by its span number before the records are summed. Variables run separately, driven by
// variableEvent().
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
    // A second close does nothing; an extra final would shift all later spans.
    if (!s.spanOpen)
        return;
    // Filed before the number rises, so the third span's value lands at index 2.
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
    // Counted before the field is read, so nulls count too and weigh in an average: 10, null and
    // 20 give 30 / 3 = 10.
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
    // Taken after the push_back() above, which may move the figures; the slot therefore keeps an
    // index.
    RecordFigure *known = &figures[slot.figure];
    if (known->record != record) {
        using Kind = data::PlainValue::Kind;
        known->record = record;
        data::PlainValue plain;
        // Falls back to valueAt() when the field refuses or holds no plain number.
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
    // The first figure replaces the initial 0, which would otherwise beat a minimum of 5.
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
        // A span without a filed final shows its running value.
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
        // Reset precedes calculation, so a variable with both on one event starts empty.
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
    // The reference holds only until another variable is added.
    return m_variableStates.emplace_back(&v, VariableState()).second;
}

void Renderer::Pass::calculate(Variable &v)
{
    VariableState &s = variableState(v);
    s.calculated = true;
    if (v.onCalc.isEmpty())
        return;
    if (!s.resolved) {
        // A failed lookup is remembered too.
        s.handler = m_b.calcHandler ? m_b.calcHandler(v.onCalc) : nullptr;
        s.resolved = true;
    }
    // A fixed handler runs once per pass; after a reset its saved value is put back.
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

}  // namespace report
