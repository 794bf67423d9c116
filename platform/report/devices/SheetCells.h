#pragma once

// Places the texts of rendered pages into the cells of one worksheet, for the
// spreadsheet devices (Excel, Lotus, Quattro).
//
// Columns: a text's left edge x (mils) goes to column floor(x * 25.4 / spacing),
// the spacing being in thousandths of a millimetre (16934 ~ 2/3 inch).
// Rows: texts whose tops lie within kRowTolerance of the first text of a row
// share that row; each page continues below the rows of the page before.
// Two texts that land in the same cell keep both: the later one moves to the
// next free column of that row.

#include "platform/report/PageList.h"
#include "platform/report/devices/DeviceFiles.h"

#include <QList>
#include <QString>
#include <optional>

namespace report {

struct SheetCell {
    int row = 0;     // 0-based
    int column = 0;  // 0-based
    QString text;
    std::optional<double> number;  // set when the cell is written as a number
};

struct SheetCells {
    QList<SheetCell> cells;  // ordered by row, then column
    int rowCount = 0;
    int columnCount = 0;
};

constexpr Mils kRowTolerance = 40;

SheetCells layoutSheetCells(const PageList &pages, PageRange range, int columnSpacing);

// The number a text stands for: the typed value when the item has a numeric
// one, else the text when it reads as a plain number ("1,234.50", "-12.00").
// Codes with leading zeros ("00123") and anything else stay text.
std::optional<double> sheetNumber(const TextItem &item);

}  // namespace report
