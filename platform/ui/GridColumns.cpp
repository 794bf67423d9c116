// Fitting grid columns to their captions and a bounded sample of their cells.

#include "platform/ui/GridColumns.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Sizes the columns of a table or tree from the header's hints and a bounded walk over the rows,
// and repeats this as the model changes. ColumnFitter connects to the model in watchModel, folds a
// burst of its signals into one zero-delay timer in schedule, and fit then calls fitColumns. The
// connections belong to the model found at that moment, so watchModel must run again after the
// view is given another one.
QHeaderView *columnHeader(QAbstractItemView *view)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

}  // namespace

void fitColumns(QAbstractItemView *view, int sampleRows, bool growOnly)
{
    QHeaderView *header = columnHeader(view);
    const QAbstractItemModel *model = view->model();
    if (!header || !model)
        return;
    const QModelIndex root = view->rootIndex();
    const int columns = model->columnCount(root);
    if (columns <= 0)
        return;
    auto *tree = qobject_cast<QTreeView *>(view);
    auto *table = qobject_cast<QTableView *>(view);
    std::vector<int> widths(size_t(columns), 0);
    for (int c = 0; c < columns; ++c)
        widths[size_t(c)] = header->sectionSizeHint(c);

    // Depth first through the rows, children (shown or not) after their row.
    struct Pending {
        QModelIndex parent;
        int row, depth;
    };
    std::vector<Pending> stack{{root, 0, 0}};
    // Rows spanning the width are passed over, but not without bound.
    int measured = 0, visited = 0;
    // With 250 sample rows the walk ends after 250 measured or 1000 visited rows, whichever comes
    // first.
    while (!stack.empty() && measured < sampleRows && visited < 4 * sampleRows) {
        Pending &at = stack.back();
        if (at.row >= model->rowCount(at.parent)) {
            stack.pop_back();
            continue;
        }
        // A copy, because the push_back at the end of the loop may reallocate the stack and leave
        // `at` dangling.
        const Pending here = at;
        ++at.row;
        ++visited;
        const QModelIndex first = model->index(here.row, 0, here.parent);
        if (!tree || !tree->isFirstColumnSpanned(here.row, here.parent)) {
            ++measured;
            for (int c = 0; c < columns; ++c) {
                if (header->isSectionHidden(c))
                    continue;
                int w = view->sizeHintForIndex(model->index(here.row, c, here.parent)).width();
                // The cell's hint leaves out the tree's indentation: at 20 pixels a level, a row
                // of depth 2 under a decorated root needs 20 * 3 = 60 more.
                if (tree && c == header->logicalIndex(0))
                    w += tree->indentation() * (here.depth + (tree->rootIsDecorated() ? 1 : 0));
                widths[size_t(c)] = std::max(widths[size_t(c)], w);
            }
        }
        if (tree && model->hasChildren(first))
            stack.push_back({first, 0, here.depth + 1});
    }

    // Before the view is shown its viewport has no useful width yet, so a limit in characters
    // stands in.
    const int widest = view->isVisible() ? std::max(view->viewport()->width(), header->minimumSectionSize())
                                         : 80 * view->fontMetrics().averageCharWidth();
    const int gridLine = table && table->showGrid() ? 1 : 0;
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        int w = std::min(widths[size_t(c)] + gridLine, widest);
        if (growOnly)
            w = std::max(w, header->sectionSize(c));
        if (w != header->sectionSize(c))
            header->resizeSection(c, w);
    }
}

ColumnFitter::ColumnFitter(QAbstractItemView *view) : QObject(view), m_view(view) {}

void ColumnFitter::watchModel()
{
    for (QMetaObject::Connection &c : m_connections)
        disconnect(c);
    // No model has -1 columns, so the next fit sets exact widths instead of only widening.
    m_fittedColumns = -1;
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    m_connections[0] = connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::schedule);
    m_connections[1] = connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::schedule);
    m_connections[2] = connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnFitter::schedule);
    // Rows inserted below a parent, such as a branch loaded late, cause no refit.
    m_connections[3] = connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
        if (!parent.isValid())
            schedule();
    });
    schedule();
}

void ColumnFitter::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call of fit() in the meantime has cleared the flag, and the timer then does
        // nothing.
        if (m_pending)
            fit();
    });
}

void ColumnFitter::fit()
{
    m_pending = false;
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    const int columns = model->columnCount(m_view->rootIndex());
    // A first fit of 5 columns is exact, a later one of 5 only widens, and one of 6 is exact
    // again.
    fitColumns(m_view, FitSampleRows, columns == m_fittedColumns);
    m_fittedColumns = columns;
}

}  // namespace ui
