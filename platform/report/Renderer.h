#pragma once

// Lays a layout out over its pipelines into pages of drawing commands. Runs
// a counting pass first when the layout shows figures before they are known
// (the page count, look-ahead totals, groups kept together on one page).

#include "platform/report/Model.h"
#include "platform/core/DateFormat.h"

#include <QDateTime>
#include <functional>

namespace report {

class Pipeline;

// What the renderer needs from outside, looked up by the names the template
// gives. Each lookup returns nullptr/false for a name it does not know.
using CalcHandler = std::function<void(Variable &variable, QVariant &value)>;
// A variable's handler. A fixed one gives the same value all through a
// render (it reads no record and counts nothing), so a pass runs it once.
struct CalcBinding {
    CalcHandler handler;
    bool fixed = false;
};

struct Bindings {
    std::function<Pipeline *(const QString &name)> pipeline;
    std::function<bool(const QString &name)> runBandHandler;
    // A variable's handler, looked up once per variable and pass: it stays in
    // place while the pass runs.
    std::function<const CalcBinding *(const QString &name)> calcHandler;
    std::function<void(const QString &warning)> warn;
    QDateTime printTime = platform::now();
};

// Where a line component draws within its box (also the designer's drawing).
LineItem lineItem(const Line &line, const QRect &rect);

class Renderer {
public:
    Renderer(Layout &layout, Bindings bindings);
    ~Renderer();

    // Appends the pages to `out`.
    void render(PageSequence &out);
    bool needsTwoPasses() const;
    // The threads that write a long report's pages while it is laid out; 0
    // writes every page on the calling thread. By default a few, as the
    // machine has cores.
    void setDrawingThreads(int threads) { m_drawingThreads = threads; }

private:
    class Pass;
    Layout &m_layout;
    Bindings m_bindings;
    int m_drawingThreads = 4;
};

}  // namespace report
