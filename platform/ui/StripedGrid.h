#pragma once

// A read-only, whole-row grid whose stripes follow the screen rows: the
// first, third, fifth ... visible data row is painted in the tooltip
// background, whatever row of the data sits there. Its columns follow their
// contents (see ColumnFitter) unless the screen gives them fixed widths.

#include <QTableView>

namespace ui {

class ColumnFitter;

class StripedGrid : public QTableView {
    Q_OBJECT
public:
    explicit StripedGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Off: the screen sets the column widths itself.
    void setFitColumns(bool on);
    // Fits the columns now instead of at the next turn of the event loop.
    void fitColumns();

    // The model row at the top of the viewport (0 when empty).
    int topRow() const;
    // Whether the model row is painted striped while it is not highlighted.
    bool isStripedRow(int row) const;

signals:
    // The top row moved (scrolling); the stripes have been repainted.
    void topRowChanged(int row);

private:
    ColumnFitter *m_fitter = nullptr;  // null when the screen sets the widths
};

}  // namespace ui
