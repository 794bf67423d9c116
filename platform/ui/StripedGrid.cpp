// A read-only grid striped by screen row.

#include "platform/ui/StripedGrid.h"

#include "platform/ui/GridColumns.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Paints a table whose stripes belong to places on the screen rather than to model rows. For each
// cell the delegate asks the grid whether the row lies an even distance from the top one, an
// answer that changes with scrolling. A ColumnFitter, present while fitting is switched on,
// follows the model set on the grid.
class StripeDelegate : public QStyledItemDelegate {
public:
    explicit StripeDelegate(StripedGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->state.testFlag(QStyle::State_Selected) && m_grid->isStripedRow(index.row()))
            option->backgroundBrush = m_grid->palette().brush(QPalette::ToolTipBase);
    }

private:
    StripedGrid *m_grid;
};

}  // namespace

StripedGrid::StripedGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new StripeDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Scrolling moves the painted pixels; the stripes must stay with the
    // screen rows, so the whole viewport is painted again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        emit topRowChanged(topRow());
    });
    m_fitter = new ColumnFitter(this);
}

void StripedGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (m_fitter)
        m_fitter->watchModel();
}

void StripedGrid::setFitColumns(bool on)
{
    if (on == (m_fitter != nullptr))
        return;
    if (on) {
        m_fitter = new ColumnFitter(this);
        // A new fitter has no connections yet, so it must be pointed at the model already set.
        m_fitter->watchModel();
    } else {
        // Its connections and any pending fit go with it, while the columns keep their present
        // widths.
        delete m_fitter;
        m_fitter = nullptr;
    }
}

void StripedGrid::fitColumns()
{
    if (m_fitter)
        m_fitter->fit();
}

int StripedGrid::topRow() const
{
    // rowAt gives -1 where no row lies at that height.
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

// With row 7 on top, rows 7, 9 and 11 are striped; one row further down it is 8, 10 and 12.
bool StripedGrid::isStripedRow(int row) const { return (row - topRow()) % 2 == 0; }

}  // namespace ui
