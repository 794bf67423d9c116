#pragma once

// The multi-store grid view: the balance rows with price and cost grouped by
// grouping code and item, the sum of the balances in every group row,
// expand and collapse of all groups, and the export to a spreadsheet file.

#include "stockbalance/crosstab/GroupedGrid.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace stockbalance::crosstab {

class TdlgStkBalGridView_Store : public QDialog {
    Q_OBJECT
public:
    explicit TdlgStkBalGridView_Store(QWidget *parent = nullptr);

    // Shows the rows of `source` (as filtered) and runs the window modally.
    void ShowData(data::Dataset *source);
    // Fills the grid without showing the window.
    void loadRows(data::Dataset &source);

    void cxButton1Click();  // Expand
    void cxButton2Click();  // Collapse
    void BitBtn3Click();    // Export
    // Writes the grid to `fileName`, adding ".xlsx" when it has no extension.
    void exportTo(QString fileName);

    const GroupedGrid &grid() const { return m_grid; }

    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *cxButton3 = nullptr;
    QTreeView *cxGrid1 = nullptr;

private:
    GroupedGrid m_grid;
    QStandardItemModel *m_model = nullptr;
};

}  // namespace stockbalance::crosstab
