#pragma once

// The table a crosstab prints: its records summed by row and column
// dimensions, laid out as rows of cells with subtotal and grand total rows
// and columns.

#include "platform/report/Model.h"

#include <QVariant>
#include <vector>

namespace report {

class Pipeline;

struct CrosstabCell {
    QString text;
    QVariant value;  // the number behind a value cell
    bool total = false;
    bool number = false;
};

struct CrosstabGrid {
    int headerRows = 0;         // column captions, at the top
    int rowHeaderColumns = 0;   // row dimension values, at the left
    std::vector<std::vector<CrosstabCell>> cells;  // every row has the same length
};

// Reads every record of `pipeline` (from its first) and builds the table.
CrosstabGrid buildCrosstab(const Crosstab &crosstab, Pipeline &pipeline);

}  // namespace report
