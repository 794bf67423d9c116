// Grouping of the grid view's rows and their spreadsheet export.

#include "stockbalance/crosstab/GroupedGrid.h"

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/devices/XlsxBook.h"

#include <QDate>
#include <QDateTime>
#include <map>

namespace stockbalance::crosstab {

namespace {

// Pairs a result field with its heading. The order of the entries below is the column order of
// both the grid and the worksheet.
struct Column {
    const char *field;
    const char *caption;
};

// The shown columns of the view, in order.
const Column shown[] = {{"M_PluCode", "Code"},   {"M_Desc", "Description"}, {"M_Color", "Color"},
                        {"M_Size", "Size"},      {"M_UnitCost", "UnitCost"}, {"M_Price", "UnitPrice"},
                        {"LpDate", "LpDate"},    {"LpQty", "LpQty"},        {"Currency", "Currency"},
                        {"S_Store", "Store"},    {"TotalBal", "TotalBal"}};

}  // namespace

// Rounding happens after summing, so the total can differ from the sum of rounded rows: 1.4 and
// 1.4 give "Total: 3".
QString groupTotalText(double total)
{
    return QStringLiteral("Total: ") + QString::number(qRound64(total));
}

// One pass over the rows fills nested maps and a second flattens them, because a heading shows its
// total before its rows and the total is known only after the last row. The dataset's cursor is
// moved and left at the end.
GroupedGrid groupGridRows(data::Dataset &rows)
{
    GroupedGrid grid;
    for (const Column &c : shown)
        grid.captions << QLatin1String(c.caption);
    struct Item {
        double total = 0;
        QList<QVariantList> rows;
    };
    struct Group {
        double total = 0;
        std::map<QString, Item> items;
    };
    // The maps sort links and codes as text whatever order the query returned; within one code the
    // rows keep the query's order.
    std::map<QString, Group> groups;
    std::vector<data::Field *> fields;
    // The fields are looked up once, before the loop. A shown field the query lacks gives a null
    // pointer and an empty column, so one list serves all report kinds, such as those without a
    // price.
    for (const Column &c : shown)
        fields.push_back(rows.findField(QLatin1String(c.field)));
    data::Field &link = rows.fieldByName(QStringLiteral("Link"));
    // Without a PluCode field all rows of a link gather under one item with an empty code.
    data::Field *plu = rows.findField(QStringLiteral("PluCode"));
    data::Field &balance = rows.fieldByName(QStringLiteral("TotalBal"));
    for (rows.first(); !rows.eof(); rows.next()) {
        QVariantList values;
        for (data::Field *f : fields)
            values << (f ? f->value() : QVariant());
        const double qty = balance.asFloat();
        Group &g = groups[link.asString()];
        Item &item = g.items[plu ? plu->asString() : QString()];
        g.total += qty;
        item.total += qty;
        item.rows << values;
    }
    // A link with code 1 (balances 3 and 4) and code 2 (balance 5) becomes six lines: the link
    // with 12, code 1 with 7, its two rows, code 2 with 5 and its row.
    for (const auto &[code, group] : groups) {
        grid.lines << GridLine{0, QStringLiteral("Link : ") + code + QStringLiteral("  ") + groupTotalText(group.total), {}};
        for (const auto &[pluCode, item] : group.items) {
            grid.lines << GridLine{1, QStringLiteral("PluCode : ") + pluCode + QStringLiteral("  ") + groupTotalText(item.total), {}};
            for (const QVariantList &values : item.rows)
                grid.lines << GridLine{2, {}, values};
        }
    }
    return grid;
}

void writeGridWorkbook(const GroupedGrid &grid, const QString &fileName)
{
    // The added one stands for the heading row. The test runs before the workbook is created.
    if (grid.lines.size() + 1 > qsizetype(LXW_ROW_MAX))
        report::XlsxBook::fail(fileName, QStringLiteral("the grid has more rows than a worksheet holds."));
    report::XlsxBook book(fileName);
    lxw_worksheet *sheet = book.sheet();
    lxw_format *bold = workbook_add_format(book.book());
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book.book());
    // A worksheet stores a date as a number, so without this format the cell would show the bare
    // number.
    format_set_num_format(date, "dd/mm/yyyy");
    for (int c = 0; c < grid.captions.size(); ++c)
        book.check(worksheet_write_string(sheet, 0, lxw_col_t(c), grid.captions[c].toUtf8().constData(), bold));
    // Row 0 holds the captions.
    lxw_row_t row = 1;
    for (const GridLine &line : grid.lines) {
        // Group rows at outline levels 0 and 1, the balance rows at 2; all shown.
        if (line.level > 0) {
            // The options are zeroed first, so only the outline level is set and the row is
            // neither hidden nor collapsed.
            lxw_row_col_options outline{};
            outline.level = uint8_t(line.level);
            book.check(worksheet_set_row_opt(sheet, row, LXW_DEF_ROW_HEIGHT, nullptr, &outline));
        }
        if (line.level < 2) {
            book.check(worksheet_write_string(sheet, row, 0, line.text.toUtf8().constData(), bold));
        } else {
            for (int c = 0; c < line.values.size(); ++c) {
                const QVariant &v = line.values[c];
                // A null leaves its cell blank, while the loop still advances the column so later
                // values stay under their captions.
                if (v.isNull())
                    continue;
                const int type = v.typeId();
                if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
                    const QDateTime t = v.toDateTime();
                    // Only the calendar day is written; a time of day in the value is dropped.
                    lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), 0, 0, 0};
                    book.check(worksheet_write_datetime(sheet, row, lxw_col_t(c), &dt, date));
                } else if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
                           type == QMetaType::Float || type == QMetaType::Short) {
                    // Only these numeric types become number cells that a spreadsheet can add up.
                    // Everything else is written as text, so a string code such as "007" keeps its
                    // zeros.
                    book.check(worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), nullptr));
                } else {
                    book.check(
                        worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr));
                }
            }
        }
        ++row;
    }
    book.finish();
}

}  // namespace stockbalance::crosstab
