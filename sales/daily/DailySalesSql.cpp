// The daily sales and stock balance statement.

#include "sales/daily/DailySalesSql.h"

#include "framework/filter/RangePair.h"
#include "platform/data/SqlText.h"

#include <QStringList>

namespace sales::daily {

namespace {

using data::quotedStr;

// The four code ranges in the criteria's order (brand, category, group,
// department: a level's number), with their column and texts.
struct LevelRange {
    const char *column, *word, *error;
    // A pointer to member, so one loop can read whichever range belongs to a level: with level 2,
    // c.*levelRanges[2].range is c.group.
    CodeRange DailySalesChoices::*range;
};
// The index in this table is the level number that ownLevel holds and appliedLevels returns, so
// reordering the rows would pair a user's level with another column.
const LevelRange levelRanges[] = {
    {"SDTL_STK_BRAND", "Brand", "Brand : Error !", &DailySalesChoices::brand},
    {"SDTL_STK_CATEGORY", "Category", "Category : Error !", &DailySalesChoices::category},
    {"SDTL_STK_GROUP", "Group", "Group : Error !", &DailySalesChoices::group},
    {"SDTL_STK_DEPARTMENT", "Department", "Department : Error !", &DailySalesChoices::department},
};

// The levels a choice narrows by: a link-restricted user's other ranges hold
// codes it never chose.
QList<int> appliedLevels(const DailySalesChoices &c, const QList<int> &order = {0, 1, 2, 3})
{
    // With ownLevel -1 the given order comes back whole; with ownLevel 2 the result is just {2},
    // whatever the order.
    QList<int> levels;
    for (int level : order)
        if (c.ownLevel < 0 || c.ownLevel == level)
            levels << level;
    return levels;
}

// Starts with And, so it can only follow an existing condition. Both ends are included, and G1 to
// G5 on SDTL_STK_GROUP gives (SDTL_STK_GROUP Between 'G1' And 'G5' ).
QString between(const char *column, const CodeRange &r, const char *keyword = "Between")
{
    return QStringLiteral(" And (") + QLatin1String(column) + u' ' + QLatin1String(keyword) + u' ' + quotedStr(r.from) +
           QStringLiteral(" And ") + quotedStr(r.to) + QStringLiteral(" ) ");
}

}  // namespace

QString dailySalesSelect()
{
    // The subtotal discount moves from the net price to the discount, so the two sums still add up
    // to the price before discounts. A line with net 90, discount 10 and subtotal discount 5 gives
    // 85 and 15, together 100.
    return QStringLiteral(
        "Select SDTL_STORE, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_PLULINKID, Sum(SDTL_QTY) As SDTL_QTY, "
        "SDTL_SELLPRICE, Sum(SDTL_DISCAMT+SDTL_DISCSUBTOTAL) SDTL_DISCAMT, Sum(SDTL_NETPRICE-SDTL_DISCSUBTOTAL) "
        "SDTL_NETPRICE, SDTL_UNITCOST, SDTL_SALES_PRICELVL, SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, "
        "SDTL_STK_BRAND, SDTL_STK_COLOR, SDTL_STK_SIZE, Coalesce(S_BALANCE, 0) S_BALANCE From POS_SALESDTL "
        "Left Join Stk_Movement On (SDTL_PluLinkID=S_PluLinkID) And (SDTL_Store=S_Store) ");
}

QString dailySalesWhere(const DailySalesChoices &c)
{
    // The closing days narrow the sales lines here, not in the join, so that
    // the left join never brings in lines of other days.
    QString where = QStringLiteral("Where SDTL_Store=") + quotedStr(c.store) +
                    QStringLiteral(" And (SDTL_STATUS='NS') And (SDTL_UPDATE IN ('t','T')) "
                                   "And (SDTL_CLOSEDATE Between ") +
                    data::sqlDate(c.from) + QStringLiteral(" And ") + data::sqlDate(c.to) + QStringLiteral(") ");
    if (c.byPriceLevel)
        where += QStringLiteral(" And SDTL_SALES_PRICELVL=") + quotedStr(c.priceLevel) + u' ';
    // The item range excludes the level ranges: with "Sku Code" ticked they are left out even if
    // they hold codes.
    if (c.filter && c.skuCode) {
        where += between("SDTL_PLUNO", c.plu, "between");
    } else if (c.filter) {
        // Group, department, category, brand.
        for (int level : appliedLevels(c, {2, 3, 1, 0}))
            where += between(levelRanges[level].column, c.*levelRanges[level].range);
    }
    // Added whether or not "Filter" is ticked. The term must come without a leading And, which is
    // supplied here.
    if (!c.restriction.isEmpty())
        where += QStringLiteral(" And ") + c.restriction + u' ';
    return where;
}

// Joins the select list, the conditions and the grouping, each part relying on the space that ends
// the one before. The balance is a grouping key and is not summed, so an item sold at two prices
// gives two rows that each show the same balance.
QString dailySalesSql(const DailySalesChoices &c)
{
    return dailySalesSelect() + dailySalesWhere(c) +
           QStringLiteral("Group By SDTL_STORE, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_PLULINKID, SDTL_SHORTDESC, "
                          "SDTL_UNITCOST, SDTL_SALES_PRICELVL, SDTL_STK_GROUP, SDTL_STK_DEPARTMENT, SDTL_STK_CATEGORY, "
                          "SDTL_STK_BRAND, SDTL_SELLPRICE, SDTL_STK_COLOR, SDTL_STK_SIZE, S_BALANCE "
                          "Order By SDTL_STORE, SDTL_STK_GROUP, SDTL_STK_CATEGORY, SDTL_STK_DEPARTMENT, "
                          "SDTL_STK_BRAND, SDTL_PLUNO, SDTL_BARCODE, SDTL_ALU, SDTL_SELLPRICE ");
}

QString dailySalesCriteria(const DailySalesChoices &c)
{
    if (!c.filter)
        return {};
    auto line = [](const char *word, const CodeRange &r) {
        return QLatin1String(word) + QStringLiteral(" From ") + r.from + QStringLiteral(" To ") + r.to;
    };
    const QString head = QStringLiteral("Filter Criteria : \n\r");
    if (c.skuCode)
        return head + line("PLU Code", c.plu);
    QStringList lines;
    // Uses the same level choice as the where clause, so the printed criteria name just the ranges
    // that narrowed the rows.
    for (int level : appliedLevels(c))
        lines << line(levelRanges[level].word, c.*levelRanges[level].range);
    return head + lines.join(u'\r');
}

QString dailySalesRangeErrors(const DailySalesChoices &c)
{
    using namespace framework::filter;
    // The two lists run in parallel, a pair's position being that of its value. The date range is
    // checked with or without "Filter".
    QList<RangePair> pairs{{RangeKind::Date, {}, {}, QStringLiteral("Date : Error !"), {}}};
    QList<RangeValue> values{{c.from, c.to}};
    auto add = [&](const char *line, const CodeRange &r) {
        pairs << RangePair{RangeKind::Code, {}, {}, QLatin1String(line), {}};
        values << RangeValue{r.from, r.to};
    };
    if (c.filter && c.skuCode) {
        add("Plu Code : Error !", c.plu);
    } else if (c.filter) {
        // Ranges that are not applied are not checked either, so a reversed range the user cannot
        // open does not block the report.
        for (int level : appliedLevels(c))
            add(levelRanges[level].error, c.*levelRanges[level].range);
    }
    return rangeErrors(pairs, values);
}

}  // namespace sales::daily
