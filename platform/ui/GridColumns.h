#pragma once

// Column widths of grids (tables and trees) sized to their captions and
// contents, measured over a bounded number of rows so that large grids stay fast.

#include <QObject>

class QAbstractItemView;

namespace ui {

// Rows measured per fit: enough for the widths of a screenful and more,
// bounded for grids of many thousand rows.
inline constexpr int FitSampleRows = 250;

// Sets each shown column to the wider of its caption and the widest of its
// cells among the first `sampleRows` rows (depth first through a tree,
// collapsed branches included, rows spanning the whole width left out). No
// column is made wider than the grid, or 80 characters before it is shown.
// With `growOnly`, no column is made narrower than it is.
void fitColumns(QAbstractItemView *view, int sampleRows = FitSampleRows, bool growOnly = false);

// Fits a grid's columns whenever its model is reset, its layout changes or
// top-level rows come, once per turn of the event loop. The first fit of a
// model (or of a new set of columns) is exact; later ones only widen, so the
// columns do not jump as the rows follow another master row, and a column
// the user widened stays so.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    explicit ColumnFitter(QAbstractItemView *view);

    // Follows the view's current model; call after the view's setModel.
    void watchModel();
    // Fits now (pending fits included).
    void fit();

private:
    void schedule();

    QAbstractItemView *m_view;
    QMetaObject::Connection m_connections[4];
    int m_fittedColumns = -1;  // the column count of the last fit; -1: none yet
    bool m_pending = false;
};

}  // namespace ui
