#pragma once

// The rows of the multi-store grid view: the balance rows grouped by the
// grouping code, then by the item's PLU code, each group with the sum of its
// balances ("Total: #0"), and their export to a spreadsheet file.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace data {
class Dataset;
}

namespace stockbalance::crosstab {

struct GridLine {
    int level = 0;        // 0: grouping code, 1: item, 2: a balance row
    QString text;         // group rows: "Link : B1  Total: 25"
    QVariantList values;  // balance rows: one per shown column
};

struct GroupedGrid {
    QStringList captions;  // the shown columns
    QList<GridLine> lines;  // groups in code order, each followed by its rows
};

// The shown columns, grouped by Link then PluCode, from the dataset's
// visible (filtered) rows in their order.
GroupedGrid groupGridRows(data::Dataset &rows);
// "Total: 25": a group's balance rounded to a whole number.
QString groupTotalText(double total);

// Writes the grid to an .xlsx workbook: a caption row, then every group row
// (bold, expanded) and balance row, the rows outlined by group level.
// Raises std::runtime_error naming the file when it cannot be written.
void writeGridWorkbook(const GroupedGrid &grid, const QString &fileName);

}  // namespace stockbalance::crosstab
