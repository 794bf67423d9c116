// The texts of rendered pages placed into the cells of one worksheet.

#include "platform/report/devices/SheetCells.h"

#include "platform/report/FileDevice.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Turns the positioned texts of the selected pages into cells, page by page: the texts are sorted
// by position, cut into rows, given a column from their left edge, and emitted row by row. Row
// numbers run on from one page to the next. Each cell keeps its original text and also carries a
// number where sheetNumber finds one, which lets the writers choose the cell type without parsing
// again.
bool isNumericVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::optional<double> sheetNumber(const TextItem &item)
{
    if (isNumericVariant(item.value)) {
        const double v = item.value.toDouble();
        // NaN and infinity fall through to the text, so a returned number is finite.
        if (std::isfinite(v))
            return v;
    }
    // Optional sign, an integer part without leading zeros (plain or grouped
    // by thousands), optional decimals.
    static const QRegularExpression plainNumber(
        QStringLiteral("^[-+]?(0|[1-9]\\d{0,2}(,\\d{3})+|[1-9]\\d*)(\\.\\d+)?$"));
    const QString text = item.text.trimmed();
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

SheetCells layoutSheetCells(const PageList &pages, PageRange range, int columnSpacing)
{
    if (columnSpacing <= 0)
        throw DeviceError(QStringLiteral("The column spacing must be positive (it is %1).")
                              .arg(columnSpacing)
                              .toStdString());
    SheetCells sheet;
    int pageFirstRow = 0;
    for (qsizetype p = range.first; p <= range.last; ++p) {
        const Page page = pages.pages.at(p);
        QList<const TextItem *> texts;
        for (const PageItem &item : page.items) {
            if (const auto *text = std::get_if<TextItem>(&item); text && !text->text.trimmed().isEmpty())
                texts.append(text);
        }
        // Stable, so texts at exactly the same position keep their page order, and that order
        // decides which one moves to the next column.
        std::stable_sort(texts.begin(), texts.end(), [](const TextItem *a, const TextItem *b) {
            return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
        });

        int row = pageFirstRow - 1;
        Mils rowTop = 0;
        QList<int> usedColumns;  // of the current row
        QList<SheetCell> rowCells;
        auto flushRow = [&] {
            // Texts join a row by top first, so one slightly higher but further right arrives
            // before its left neighbour; this restores column order.
            std::sort(rowCells.begin(), rowCells.end(),
                      [](const SheetCell &a, const SheetCell &b) { return a.column < b.column; });
            sheet.cells.append(rowCells);
            rowCells.clear();
            usedColumns.clear();
        };
        for (const TextItem *text : texts) {
            // The distance is measured from the row's first text, not the previous one: tops 100
            // and 130 share a row, 150 opens the next.
            if (row < pageFirstRow || text->rect.top() - rowTop > kRowTolerance) {
                flushRow();
                ++row;
                rowTop = text->rect.top();
            }
            // A text starting left of the page edge counts as column 0. With a spacing of 16934, a
            // left edge of 1000 mils gives 25400 / 16934, so column 1.
            const double xThousandthsMm = std::max(0, text->rect.left()) * 25.4;
            int column = int(std::floor(xThousandthsMm / columnSpacing));
            while (usedColumns.contains(column))
                ++column;
            usedColumns.append(column);
            rowCells.append(SheetCell{row, column, text->text, sheetNumber(*text)});
            sheet.columnCount = std::max(sheet.columnCount, column + 1);
        }
        flushRow();
        // A page without texts leaves row at pageFirstRow - 1, so it takes up no rows.
        pageFirstRow = row + 1;
    }
    sheet.rowCount = pageFirstRow;
    return sheet;
}

}  // namespace report
