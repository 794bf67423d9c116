#pragma once

// A read-only, whole-row grid whose stripes follow the screen rows: the
// first, third, fifth ... visible data row is painted in the tooltip
// background, whatever row of the data sits there.

#include <QTableView>

namespace ui {

class StripedGrid : public QTableView {
    Q_OBJECT
public:
    explicit StripedGrid(QWidget *parent = nullptr);

    // The model row at the top of the viewport (0 when empty).
    int topRow() const;
    // Whether the model row is painted striped while it is not highlighted.
    bool isStripedRow(int row) const;

signals:
    // The top row moved (scrolling); the stripes have been repainted.
    void topRowChanged(int row);
};

}  // namespace ui
