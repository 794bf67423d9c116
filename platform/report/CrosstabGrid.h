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

// Held compactly: a large crosstab has a million value cells, most of them
// repeating a few figures. A value cell is an index into the distinct sums
// of its value field, each formatted once; captions are held as texts.
class CrosstabGrid {
public:
    int headerRows = 0;        // column captions, at the top
    int rowHeaderColumns = 0;  // row dimension values, at the left

    size_t lines() const { return size_t(headerRows) + m_lineTotal.size(); }
    size_t columns() const { return m_columns; }
    bool empty() const { return lines() == 0; }
    CrosstabCell cell(size_t line, size_t column) const;

    // A value cell's sum as an index into figureText (-1: no record).
    int figureAt(size_t line, size_t column) const
    {
        return m_figureAt[(line - size_t(headerRows)) * m_valueColumns + column - size_t(rowHeaderColumns)];
    }
    const QString &figureText(int figure) const { return m_figureTexts[size_t(figure)]; }
    double figure(int figure) const { return m_figures[size_t(figure)]; }
    // A header line's cell, and a body line's row caption, in place.
    const CrosstabCell &headerCell(size_t line, size_t column) const { return m_header[line * m_columns + column]; }
    const QString &caption(size_t line, size_t column) const
    {
        return m_rowCaptions[(line - size_t(headerRows)) * size_t(rowHeaderColumns) + column];
    }
    size_t figureCount() const { return m_figureTexts.size(); }
    bool totalLine(size_t line) const { return line >= size_t(headerRows) && m_lineTotal[line - size_t(headerRows)]; }
    bool totalColumn(size_t column) const { return m_columnTotal[column]; }

private:
    friend CrosstabGrid buildCrosstab(const Crosstab &crosstab, Pipeline &pipeline);
    size_t m_columns = 0;
    size_t m_valueColumns = 0;
    std::vector<CrosstabCell> m_header;    // headerRows × columns
    std::vector<QString> m_rowCaptions;    // per body line, rowHeaderColumns texts
    std::vector<char> m_lineTotal;         // per body line
    std::vector<char> m_columnTotal;       // per column
    std::vector<int> m_figureAt;           // per body line, valueColumns figures
    std::vector<double> m_figures;         // distinct sums (by value field)
    std::vector<QString> m_figureTexts;    // each formatted in its value field's format
};

// Reads every record of `pipeline` (from its first) and builds the table.
CrosstabGrid buildCrosstab(const Crosstab &crosstab, Pipeline &pipeline);

}  // namespace report
