#pragma once

// One row of the monthly statement table (Stk_Movement_Month): its grid
// columns, its calculated totals, the printed statement and the CSV lines.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace stockbalance::monthly {

// The stored figures of a row by column name; a missing or null value is 0.
using FigureOf = std::function<double(const char *column)>;

// The cost and amount totals of one row.
struct MonthTotals {
    double costIn = 0;    // COSTTOTAL_IN
    double costOut = 0;   // COSTTOTAL_OUT
    double priceIn = 0;   // PRICETOTAL_IN
    double priceOut = 0;  // PRICETOTAL_OUT
    double balCost = 0;   // BalCOST: the closing value at cost
    double balTotl = 0;   // BalTotl: the closing value at amount
};

MonthTotals monthTotals(const FigureOf &figure);

// The names of the calculated fields, as the grid and the template use them.
inline constexpr const char *CostTotalIn = "COSTTOTAL_IN";
inline constexpr const char *CostTotalOut = "COSTTOTAL_OUT";
inline constexpr const char *PriceTotalIn = "PRICETOTAL_IN";
inline constexpr const char *PriceTotalOut = "PRICETOTAL_OUT";
inline constexpr const char *BalCost = "BalCOST";
inline constexpr const char *BalTotl = "BalTotl";

// A column of the grid and of the CSV: the field and its title.
struct GridColumn {
    const char *field;
    const char *title;
    bool editable;  // a stored figure the grid may change
};

// The 23 columns in their order.
const std::vector<GridColumn> &gridColumns();

// Where a printed line's figure stands: among the items, or in the total column.
enum class LineColumn { Item, Side, Total };

// One line of the printed statement.
struct StatementLine {
    const char *caption;
    const char *field;  // a stored column or a calculated field
    LineColumn column;
};

// The statement's lines in their order: every stored figure that enters a
// cost total is printed as an item line, so the item lines of each side add
// up to the total printed under them.
const std::vector<StatementLine> &statementLines();

// --- CSV ------------------------------------------------------------------------

// A value as the export writes it: numbers in the general form (up to 15
// significant digits, no trailing zeros), texts as stored, null as nothing.
QString csvValue(const QVariant &value, bool numeric);
// One line of fields (each through platform::csvField) joined by commas, ended by CR LF.
QByteArray csvLine(const QStringList &fields);

}  // namespace stockbalance::monthly
