// Grid columns sized to their captions and a bounded sample of their cells,
// in tables and trees, once or as the model changes.

#include "platform/ui/GridColumns.h"
#include "platform/ui/StripedGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

QList<QStandardItem *> cells(const QStringList &texts)
{
    QList<QStandardItem *> out;
    for (const QString &t : texts)
        out << new QStandardItem(t);
    return out;
}

int textWidth(const QWidget &w, const QString &text) { return w.fontMetrics().horizontalAdvance(text); }

}  // namespace

TEST(GridColumns, TableColumnsTakeTheirWidestSampledCellOrCaption)
{
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({"Code", "Description", "A rather long caption", "Hidden"});
    model.appendRow(cells({"9556001234567", "Short", "1", "x"}));
    model.appendRow(cells({"9", "Green tea, loose leaf, large tin", "2", "x"}));
    for (int r = 0; r < ui::FitSampleRows; ++r)
        model.appendRow(cells({"1", "Tea", "3", "x"}));
    // Beyond the sample, and a cell wider than any grid.
    model.appendRow(cells({"1", QString(300, 'W'), "4", "x"}));
    model.item(0, 1)->setText(QString(200, 'M'));

    ui::StripedGrid grid;
    grid.setFitColumns(false);
    grid.setModel(&model);
    grid.setColumnHidden(3, true);
    ui::fitColumns(&grid);
    QHeaderView *h = grid.horizontalHeader();
    EXPECT_GE(h->sectionSize(0), textWidth(grid, "9556001234567"));
    EXPECT_LT(h->sectionSize(0), textWidth(grid, "9556001234567") + 40) << "not wider than it needs";
    EXPECT_EQ(h->sectionSize(1), 80 * grid.fontMetrics().averageCharWidth()) << "capped before the grid is shown";
    EXPECT_GE(h->sectionSize(2), textWidth(*h, "A rather long caption"));
    EXPECT_EQ(h->sectionSize(3), 0);

    // The row past the sample does not count; once shown the cap is the grid's width.
    model.item(0, 1)->setText("Tea");
    grid.resize(600, 300);
    grid.show();
    ui::fitColumns(&grid);
    EXPECT_GE(h->sectionSize(1), textWidth(grid, "Green tea, loose leaf, large tin"));
    EXPECT_LT(h->sectionSize(1), textWidth(grid, "Green tea, loose leaf, large tin") + 40);
    model.item(1, 1)->setText(QString(200, 'M'));
    ui::fitColumns(&grid);
    EXPECT_EQ(h->sectionSize(1), grid.viewport()->width());
}

// Group rows spanning the width do not size the columns; the rows of
// collapsed groups do, the first column with its indentation.
TEST(GridColumns, TreeRowsOfCollapsedGroupsCount)
{
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({"Code", "Qty"});
    auto *group = new QStandardItem("Link : B1 and a group text much wider than any code  Total: 25");
    group->appendRow(cells({"9556001234567", "12"}));
    model.appendRow(group);
    QTreeView tree;
    tree.setModel(&model);
    tree.setFirstColumnSpanned(0, QModelIndex(), true);
    ui::fitColumns(&tree);
    const int code = tree.header()->sectionSize(0);
    EXPECT_GE(code, textWidth(tree, "9556001234567") + 2 * tree.indentation());
    EXPECT_LT(code, textWidth(tree, group->text()));
}

// A grid fits itself after its model changes: exactly the first time, then
// only wider, so the columns stand still as other rows come; a screen that
// sets its own widths keeps them.
TEST(GridColumns, StripedGridFollowsItsModel)
{
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({"No", "Description"});
    model.appendRow(cells({"1", "Green tea, loose leaf"}));
    ui::StripedGrid grid;
    grid.setModel(&model);
    QApplication::processEvents();
    QHeaderView *h = grid.horizontalHeader();
    const int description = h->sectionSize(1);
    EXPECT_GE(description, textWidth(grid, "Green tea, loose leaf"));
    EXPECT_LT(h->sectionSize(0), h->defaultSectionSize()) << "the first fit narrows";

    model.removeRows(0, 1);
    model.appendRow(cells({"2", "Tea"}));
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(1), description) << "narrower rows leave the width";
    model.appendRow(cells({"3", "Green tea, loose leaf, large tin"}));
    QApplication::processEvents();
    EXPECT_GE(h->sectionSize(1), textWidth(grid, "Green tea, loose leaf, large tin"));

    ui::StripedGrid fixed;
    fixed.setFitColumns(false);
    fixed.setModel(&model);
    fixed.setColumnWidth(1, 30);
    model.appendRow(cells({"4", "Another long description of an item"}));
    QApplication::processEvents();
    EXPECT_EQ(fixed.horizontalHeader()->sectionSize(1), 30);
}
