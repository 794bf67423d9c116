// The balance filter's statements, client filter, criteria and serial memo.

#include "stockbalance/StkBalSql.h"

#include "framework/filter/Restriction.h"
#include "platform/data/SqlText.h"

namespace stockbalance {

using data::quotedStr;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;
using framework::filter::OwnRangeText;
using framework::filter::ownRangeText;

namespace {

// whereText cuts off a fixed number of characters that counts this text as two; a change here
// needs a change there.
const QString CrLf = QStringLiteral("\r\n");
const QString DQ = QStringLiteral("\"");

// The table name is wrapped in double quotes together with its database prefix, so Mas_Stock
// becomes ":CoStkBalFilterApp:Mas_Stock" inside the quotes. stkTable does the same for the
// movement tables.
QString appTable(const QString &table)
{
    return DQ + QStringLiteral(":CoStkBalFilterApp:") + table + DQ;
}

QString stkTable(const QString &table)
{
    return DQ + QStringLiteral(":CoStkBalFilterStk:") + table + DQ;
}

// Both ends are included and codes are compared as text. A range from A to C keeps C itself but
// not C1, which sorts after it.
QString rangeTerm(const QString &column, const CodeRange &r)
{
    return QStringLiteral("(") + column + QStringLiteral(" >= ") + quotedStr(r.from) + QStringLiteral(") and (") +
           column + QStringLiteral(" <= ") + quotedStr(r.to) + QStringLiteral(")");
}

QString fromTo(const CodeRange &r)
{
    return r.from + QStringLiteral(" To ") + r.to;
}

// Equal ends pass. Numeric codes follow character order too, so a range from 9 to 10 fails because
// "10" sorts before "9". An empty upper end fails unless the lower one is empty as well.
bool fails(const CodeRange &r)
{
    return r.to < r.from;  // code order as stored: plain character order
}

}  // namespace

// The comparison is exact, including case. For an unknown title the function returns false and
// leaves *mode unset, so the caller must test the result before it reads the mode; the pointer
// must not be null.
bool modeOfTitle(const QString &title, BalanceMode *mode)
{
    if (title == QLatin1String(BalanceReportTitle))
        *mode = BalanceMode::Balance;
    else if (title == QLatin1String(StockTakeTitle))
        *mode = BalanceMode::StockTake;
    else
        return false;
    return true;
}

// Month to date leaves the switch and takes the plain table at the end. The filter's main
// statements and its presence check both use this choice, so they read the same period.
QString periodTable(Period period)
{
    switch (period) {
    case Period::LastMonth: return QStringLiteral("Stk_Movement_LMth");
    case Period::LastYear: return QStringLiteral("Stk_Movement_LYr");
    case Period::MonthToDate: break;
    }
    return QStringLiteral("Stk_Movement");
}

QString periodCaption(Period period)
{
    switch (period) {
    case Period::LastMonth: return QStringLiteral("Last Month");
    case Period::LastYear: return QStringLiteral("Last Year");
    case Period::MonthToDate: break;
    }
    return QStringLiteral("Month To Date");
}

// The position in this list is the status number used by balanceCaption and balanceCondition. A
// new or moved item must be changed in all three, and storeTotalBalanceItems relies on the first
// five.
QStringList balanceStatusItems()
{
    return {QStringLiteral("Show All Balance"),       QStringLiteral("Show (+) Balance"),
            QStringLiteral("Show (0) Balance"),       QStringLiteral("Show (-) Balance"),
            QStringLiteral("Show (0) & (-) Balance"), QStringLiteral("Show (0) & (+) Balance"),
            QStringLiteral("Show (+) & (-) Balance")};
}

// A status outside 0 to 6 gives an empty text instead of reading past the array; callers that need
// a caption clamp the number first.
QString balanceCaption(int status)
{
    static const char *captions[] = {"All Balance",       "[+] Balance",       "[0] Balance",      "[-] Balance",
                                     "[0] & [-] Balance", "[0] & [+] Balance", "[+] & [-] Balance"};
    return status >= 0 && status < 7 ? QLatin1String(captions[status]) : QString();
}

QStringList sortItems()
{
    return {QStringLiteral("Sku Code"), QStringLiteral("Description"), QStringLiteral("Alu Code"),
            QStringLiteral("Barcode")};
}

// The position matches sortItems and the sort columns in orderList, though the third caption is
// the shorter "Alu". Numbers outside 0 to 3 give an empty text.
QString sortCaption(int sort)
{
    static const char *captions[] = {"Sku Code", "Description", "Alu", "Barcode"};
    return sort >= 0 && sort < 4 ? QString::fromLatin1(captions[sort]) : QString();
}

// The group column comes first so that the rows of one group follow each other, and the link id
// comes last to settle ties. Brand with sort 1 gives "Mas.M_Brand,Mas.M_Desc,Mas.M_PluLinkID".
// Sort 0 adds no column, and the supplier grouping ignores the sort.
QString orderList(Grouping grouping, int sort)
{
    static const char *groups[] = {"Mas.M_Brand",       "Mas.M_Category", "Mas.M_Group",
                                   "Mas.M_Department",  "MasSup.M_Supplier", "Mas.M_Shelf",
                                   "Mas.M_Default_Supplier"};
    static const char *sorts[] = {"", "Mas.M_Desc", "Mas.M_Alu", "Mas.M_Barcode"};
    QString order = QLatin1String(groups[int(grouping)]) + QLatin1Char(',');
    if (grouping != Grouping::Supplier && sort > 0 && sort < 4)
        order += QLatin1String(sorts[sort]) + QLatin1Char(',');
    return order + QStringLiteral("Mas.M_PluLinkID");
}

// The test is on the summed balance, after grouping. An item with 5 in one store and -5 in another
// sums to 0, so status 2 lists it and status 1 does not. Status 0 and numbers out of range give no
// Having at all.
QString balanceCondition(int status)
{
    static const char *ops[] = {"", ">", "=", "<", "<=", ">=", "<>"};
    if (status <= 0 || status > 6)
        return {};
    return QStringLiteral("Having SUM(Stk.S_Balance) ") + QLatin1String(ops[status]) + QStringLiteral(" 0");
}

// Empty conditions are skipped, so callers can pass optional terms without testing them. If
// nothing is left, the word Where is left out too, which keeps the statement valid.
QString whereText(const QStringList &conditions)
{
    QString text;
    for (const QString &c : conditions)
        if (!c.isEmpty())
            text += c + QStringLiteral(" and ") + CrLf;
    if (text.isEmpty())
        return {};
    // Every condition was followed by " and " and a line break, five characters plus two, and the
    // last of these has to go. Two conditions a and b end up as "Where a and", a line break, then
    // b.
    text.chop(7);
    return QStringLiteral("Where ") + text;
}

// Must name the same datasets as the report table, since the report reads its rows from the
// dataset named there. A stock take ignores the price option.
QString balanceQueryName(const BalanceChoices &c)
{
    const bool supplier = c.grouping == Grouping::Supplier;
    if (c.mode == BalanceMode::StockTake)
        return supplier ? QStringLiteral("qryBalST") : QStringLiteral("qryBalT");
    if (supplier)
        return c.withPrice ? QStringLiteral("qryBalSP") : QStringLiteral("qryBalS");
    return c.withPrice ? QStringLiteral("qryBalP") : QStringLiteral("qryBal");
}

namespace {

// Starts with AND because it extends the On condition of the movement join, ahead of the Where. As
// that is an inner join, items of another type drop out just as they would in the Where.
QString itemTypeText(const QString &type)
{
    return type.isEmpty() ? QString() : QStringLiteral(" AND (MAS.M_TYPE=") + quotedStr(type) + QStringLiteral(") ");
}

// The same list serves Select and Group By, so a column added here is grouped as well. Each piece
// ends in a comma, so something must follow. The stock take gets its remaining item columns here,
// while balanceSql adds its own.
QStringList itemColumns(bool stockTake)
{
    QStringList l{QStringLiteral("Mas.M_PluCode, Mas.M_Desc, "), QStringLiteral("Mas.M_Type, Mas.M_Color, Mas.M_Size, "),
                  QStringLiteral("Mas.M_StockPack, Mas.M_ODesc, "),
                  QStringLiteral("Mas.M_Group, Mas.M_DEFAULT_SUPPLIER, Mas.M_Department, ")};
    if (stockTake)
        l << QStringLiteral("Mas.M_Category, Mas.M_Brand, ") << QStringLiteral("Mas.M_Barcode, Mas.M_Alu, ")
          << QStringLiteral("Mas.M_CS_Row, Mas.M_CS_Col, ") << QStringLiteral("Mas.M_PluLinkID, Mas.M_Shelf, ");
    return l;
}

// Sums the previous balance of the rows flagged Y or K. The flag is also a group column, so an
// item flagged Y in one store and K in another gives two rows. Cost, price and balance status have
// no effect on this statement.
QString stockTakeSql(const BalanceChoices &c, bool supplier)
{
    const QString where = whereText({framework::filter::storeTerm(QStringLiteral("Stk.S_Store"), c.store),
                                     QStringLiteral("(Stk.S_StkTake_Flag = 'Y' or Stk.S_StkTake_Flag = 'K')"),
                                     c.restrictionTerm});
    QStringList l{QStringLiteral("Select ")};
    l << itemColumns(true);
    if (supplier)
        l << QStringLiteral("MasSup.M_Supplier, ");
    l << QStringLiteral("Stk.S_StkTake_Flag, ") << QStringLiteral("Sum(Stk.S_Balance_Prev) TotalBalPrev ")
      << QStringLiteral("From ") << appTable(QStringLiteral("Mas_Stock")) + QStringLiteral(" Mas");
    // The join gives one row per supplier of the item: an item with two suppliers is listed under
    // both, each time with its whole balance. The alias MasSup exists only in this grouping, so
    // other terms may name it only then.
    if (supplier)
        l << QStringLiteral("Inner Join ") + appTable(QStringLiteral("Mas_Stock_Supp")) + QStringLiteral(" MasSup")
          << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = MasSup.M_PluLinkID)");
    l << QStringLiteral("Inner Join ") + stkTable(periodTable(c.period)) + QStringLiteral(" Stk ")
      << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = Stk.S_PluLinkID) ")
      << itemTypeText(c.itemType) + where << QStringLiteral("Group By ");
    l << itemColumns(true);
    if (supplier)
        l << QStringLiteral("MasSup.M_Supplier, ");
    l << QStringLiteral("Stk.S_StkTake_Flag ") << QStringLiteral("Order By ") << orderList(c.grouping, c.sort);
    // The pieces are joined with line breaks, so those that end in a comma or keyword continue on
    // the next line.
    return l.join(CrLf);
}

}  // namespace

QString balanceSql(const BalanceChoices &c)
{
    const bool supplier = c.grouping == Grouping::Supplier;
    if (c.mode == BalanceMode::StockTake)
        return stockTakeSql(c, supplier);
    const bool price = c.withPrice;
    const QString store = framework::filter::storeTerm(QStringLiteral("Stk.S_Store"), c.store);
    // Narrows the price table to the chosen level at a quantity of 1 of 1, because a second
    // matching price row would double the item's sums. An item without such a price drops out,
    // since the price table is inner joined.
    const QString priceTerm = price ? QStringLiteral("(Map.M_Level = ") + quotedStr(c.priceLevel) +
                                          QStringLiteral(") and (Map.M_Qty = 1) and (Map.M_OfQty = 1)")
                                    : QString();
    // The two orders of conditions differ in text alone; the rows they select are the same.
    const QString where = whereText(supplier || !price ? QStringList{store, priceTerm, c.restrictionTerm}
                                                       : QStringList{priceTerm, store, c.restrictionTerm});
    // Unit cost comes from the item, average cost from the movement rows weighted by balance. With
    // 10 pieces at 2 and 30 at 4 the value is 140, and 140 / 40 gives 3.5 per piece.
    const bool unit = c.cost == CostBase::Unit;
    // An item whose balances sum to zero has no average: NullIf leaves its
    // per-unit cost empty instead of dividing by zero.
    const QString perCost = unit ? QStringLiteral("Mas.M_UnitCost PerCost, ")
                                 : QStringLiteral("Sum(Stk.S_Balance*Stk.S_AvgCost)/NullIf(Sum(Stk.S_Balance), 0) PerCost, ");
    const QString totals = unit ? QStringLiteral("Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal, ")
                                : QStringLiteral("Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, ");

    QStringList l{QStringLiteral("Select ")};
    l << itemColumns(false) << QStringLiteral("Mas.M_Category, Mas.M_Brand, Mas.M_Shelf, ")
      << QStringLiteral("Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group, ")
      << QStringLiteral("Mas.M_Barcode, Mas.M_Alu, ") << QStringLiteral("Mas.M_CS_Row, Mas.M_CS_Col, ")
      << QStringLiteral("Mas.M_PluLinkID, ");
    if (price)
        l << QStringLiteral("Map.M_Price, ");
    if (supplier)
        l << QStringLiteral("MasSup.M_Supplier, ");
    l << perCost << totals
      << QStringLiteral("Sum(Stk.S_Commit_In) TotalCmIn, Sum(Stk.S_Commit_Out) TotalCmOut, ")
      << QStringLiteral("Sum(Stk.S_TRANSIT_In) TotalTransitIn, Sum(Stk.S_TRANSIT_Out) TotalTransitOut, ");
    // TotalBalWHS takes off the quantity in transit out, and TotalBalEST adds the quantity in
    // transit in: a balance of 10 with 3 out and 2 in gives 7 and 9. Their values use the average
    // cost even when the unit cost base is chosen.
    const QString line17 =
        QStringLiteral("Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS, "
                       "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) TotalBalWHSVal, "
                       "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST, ");
    // These are the last columns before From, so the final one has no comma. The price value is
    // the selling price times the balance and needs the Map join, so it appears in the priced form
    // alone.
    if (price)
        l << line17 + QStringLiteral("Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) "
                                     "TotalBalESTVal, Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal")
          << QStringLiteral("From ");
    else
        l << line17 + QStringLiteral("Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) "
                                     "TotalBalESTVal From ");
    l << appTable(QStringLiteral("Mas_Stock")) + QStringLiteral(" Mas");
    if (supplier)
        l << QStringLiteral("Inner Join ") + appTable(QStringLiteral("Mas_Stock_Supp")) + QStringLiteral(" MasSup")
          << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = MasSup.M_PluLinkID)");
    if (price)
        l << QStringLiteral("Inner Join ") + appTable(QStringLiteral("Mas_Stock_Price")) + QStringLiteral(" Map")
          << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = Map.M_PluLinkID) ");
    l << QStringLiteral("Inner Join ") + stkTable(periodTable(c.period)) + QStringLiteral(" Stk ")
      << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = Stk.S_PluLinkID) ")
      << itemTypeText(c.itemType) + where << QStringLiteral("Group By ");
    // Group By must name every Select column that is not a sum. The unit cost is listed only when
    // PerCost shows it as such; with average cost PerCost is built from sums and an empty piece
    // takes its place.
    l << itemColumns(false) << QStringLiteral("Mas.M_Category, Mas.M_Brand, Mas.M_Shelf, ")
      << QStringLiteral("Mas.M_Barcode, Mas.M_Alu, ") << QStringLiteral("Mas.M_CS_Row, Mas.M_CS_Col, ")
      << (unit ? QStringLiteral("Mas.M_UnitCost, ") : QString()) << QStringLiteral("Mas.M_PluLinkID, ");
    if (price)
        l << QStringLiteral("Map.M_Price, ");
    if (supplier)
        l << QStringLiteral("MasSup.M_Supplier, ");
    // The sub columns close the Group By list without a comma, so the Having text can follow
    // directly. With status 0 it is empty and Order By comes next.
    l << QStringLiteral("Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, Mas.M_Sub_Group ") +
             balanceCondition(c.balanceStatus)
      << QStringLiteral("Order By ") << orderList(c.grouping, c.sort);
    return l.join(CrLf);
}

// Looks in the table of the chosen period, so the answer fits the table balanceSql will read.
QString presenceCheckSql(Period period, const StoreChoice &store)
{
    return framework::filter::storePresenceSql(periodTable(period), store);
}

// A supplier login sees its own items. Grouped by supplier, the test is on the joined supplier
// column, so the item's rows under other suppliers stay out too; in the other groupings that join
// is absent and the supplier table is looked up by link id. Other users are limited by the item's
// columns with the Mas. prefix.
QString restrictionSqlTerm(Grouping grouping, const session::UserRestriction &user)
{
    if (user.supplierLogin()) {
        if (grouping == Grouping::Supplier)
            return user.sqlTerm({{}, QStringLiteral("MasSup.M_Supplier")});
        return framework::filter::supplierItemsSqlTerm(QStringLiteral("Mas.M_PluLinkID"),
                                                       appTable(QStringLiteral("Mas_Stock_Supp")), user.userCode);
    }
    return user.sqlTerm(session::itemColumns(QStringLiteral("Mas.")));
}

// Builds three texts side by side: the filter for the rows already read, the criteria printed on
// the report and the error lines. One branch applies per call, so the filter and the criteria
// describe the same ranges.
ClientFilterTexts clientFilterTexts(Grouping grouping, bool filter, const BalanceRanges &r,
                                    const framework::filter::OwnRange &restriction)
{
    ClientFilterTexts t;
    const QString fixedOnly = QLatin1String(FixedExclusions);
    // With the filter switched off the fixed exclusions still apply, while criteria and errors
    // stay empty.
    if (!filter) {
        t.clientFilter = fixedOnly;
        return t;
    }
    const QString fix = fixedOnly + QStringLiteral(" and ") + CrLf;
    const QString join = QStringLiteral(" and ") + CrLf;
    t.criteria = QStringLiteral("Filter Criteria :-") + CrLf;
    QString errors;
    // Adds a line for each bad range instead of stopping at the first, so the user sees them
    // together. The filter text is built even when a range fails; the caller has to look at
    // errors.
    auto check = [&errors](const CodeRange &range, const char *line) {
        if (fails(range))
            errors += QLatin1String(line) + CrLf;
    };
    const bool shelf = grouping == Grouping::Shelf;
    const OwnRangeText own = ownRangeText(
        restriction, {grouping == Grouping::Supplier, r.supplier.from, {r.brand.from, r.category.from, r.group.from, r.department.from}});
    // The order of these branches matters: the supplier grouping comes before the item ranges, and
    // a range fixed by the user's restriction comes before the one entered.
    if (grouping == Grouping::Supplier && own.applies) {
        t.clientFilter = fix + own.term;
        t.criteria += own.criteria;
    } else if (grouping == Grouping::Supplier) {
        t.clientFilter = fix + rangeTerm(QStringLiteral("M_Supplier"), r.supplier);
        t.criteria += QStringLiteral("Supplier : ") + fromTo(r.supplier);
        check(r.supplier, "Supplier : Error !");
    } else if (shelf && r.skuCode) {
        // By sku code the shelf grouping combines two ranges, and the brand, category, group and
        // department ranges have no effect.
        t.clientFilter = fix + rangeTerm(QStringLiteral("M_PluCode"), r.plu) + join + rangeTerm(QStringLiteral("M_Shelf"), r.shelf);
        t.criteria += QStringLiteral("Plu Code   : ") + fromTo(r.plu) + CrLf + QStringLiteral("Shelf      : ") + fromTo(r.shelf);
        check(r.plu, "Plu Code : Error !");
        check(r.shelf, "Shelf : Error !");
    } else if (shelf) {
        // Five ranges joined by " and", so a row must lie inside each of them; the shelf range is
        // added to the four of the general case.
        t.clientFilter = fix + QStringList{rangeTerm(QStringLiteral("M_Brand"), r.brand),
                                           rangeTerm(QStringLiteral("M_Category"), r.category),
                                           rangeTerm(QStringLiteral("M_Group"), r.group),
                                           rangeTerm(QStringLiteral("M_Department"), r.department),
                                           rangeTerm(QStringLiteral("M_Shelf"), r.shelf)}
                                   .join(join);
        t.criteria += QStringLiteral("Brand      : ") + fromTo(r.brand) + CrLf + QStringLiteral("Category   : ") +
                      fromTo(r.category) + CrLf + QStringLiteral("Group      : ") + fromTo(r.group) + CrLf +
                      QStringLiteral("Department : ") + fromTo(r.department) + CrLf + QStringLiteral("Shelf      : ") +
                      fromTo(r.shelf);
        check(r.brand, "Brand : Error !");
        check(r.category, "Category : Error !");
        check(r.group, "Group : Error !");
        check(r.department, "Department : Error !");
        check(r.shelf, "Shelf : Error !");
    } else if (own.applies) {
        // The restriction's own term replaces the entered ranges, and its error text joins the
        // others.
        t.clientFilter = fix + own.term;
        t.criteria += own.criteria;
        errors += own.error;
    } else if (r.skuCode) {
        t.clientFilter = fix + rangeTerm(QStringLiteral("M_PluCode"), r.plu);
        t.criteria += QStringLiteral("Plu Code   : ") + fromTo(r.plu);
        check(r.plu, "Plu Code : Error !");
    } else {
        // The line break at the end is there because sub ranges and the supplier range may be
        // appended, each with its own leading " and ".
        t.clientFilter = fix + QStringList{rangeTerm(QStringLiteral("M_Brand"), r.brand),
                                           rangeTerm(QStringLiteral("M_Category"), r.category),
                                           rangeTerm(QStringLiteral("M_Group"), r.group),
                                           rangeTerm(QStringLiteral("M_Department"), r.department)}
                                   .join(join) +
                         CrLf;
        t.criteria += QStringLiteral("Brand      : ") + fromTo(r.brand) + CrLf + QStringLiteral("Category   : ") +
                      fromTo(r.category) + CrLf + QStringLiteral("Group      : ") + fromTo(r.group) + CrLf +
                      QStringLiteral("Department : ") + fromTo(r.department) + CrLf;
        struct Sub {
            bool visible;
            // Refers to the range in the caller's argument without a copy; that is fine because
            // the table lives only within this call.
            const CodeRange &range;
            const char *column;
            const char *label;
            const char *tail;
        };
        const Sub subs[] = {{r.subBrandVisible, r.subBrand, "M_Sub_Brand", "Sub Brand  : ", "  "},
                            {r.subCategoryVisible, r.subCategory, "M_Sub_Category", "Sub Catg   : ", "  "},
                            {r.subGroupVisible, r.subGroup, "M_Sub_Group", "Sub Group  : ", "  "},
                            {r.subDepartmentVisible, r.subDepartment, "M_Sub_Department", "Sub Dept   : ", " "}};
        // A hidden sub range is left out of both filter and criteria, so a value still held in it
        // can't narrow the rows unseen.
        for (const Sub &s : subs)
            if (s.visible) {
                t.clientFilter += QStringLiteral(" and ") + rangeTerm(QLatin1String(s.column), s.range) +
                                  QLatin1String(s.tail) + CrLf;
                t.criteria += QLatin1String(s.label) + fromTo(s.range) + CrLf;
            }
        // Tests the item's default supplier, because the rows of these groupings carry no
        // M_Supplier column; that column is selected for the supplier grouping alone.
        if (r.supplierEnabled) {
            t.clientFilter += QStringLiteral(" and (M_Default_Supplier>=") + quotedStr(r.supplier.from) +
                              QStringLiteral(") ") + QStringLiteral(" and (M_Default_Supplier<=") +
                              quotedStr(r.supplier.to) + QStringLiteral(") ");
            t.criteria += QStringLiteral("Supplier   : ") + fromTo(r.supplier) + CrLf;
        }
        check(r.brand, "Brand : Error !");
        check(r.category, "Category : Error !");
        check(r.group, "Group : Error !");
        check(r.department, "Department : Error !");
    }
    t.errors = errors;
    return t;
}

// Stops at "Show (0) & (-) Balance", so the positions 0 to 4 match the conditions in
// storeTotalSql.
QStringList storeTotalBalanceItems()
{
    return balanceStatusItems().mid(0, 5);
}

QString storeTotalSql(const StoreTotalChoices &c)
{
    static const char *columns[] = {"M_BRAND", "M_CATEGORY", "M_GROUP", "M_DEPARTMENT", "M_DEFAULT_SUPPLIER"};
    static const char *conditions[] = {"", "(Stk.S_Balance > 0)", "(Stk.S_Balance = 0)", "(Stk.S_Balance < 0)",
                                       "(Stk.S_Balance <= 0)"};
    // An unknown grouping is clamped to the nearest end of the list. The column is selected as
    // M_SUBGROUP, so the reader finds the group under one name whatever the choice.
    const QString column = QLatin1String(columns[qBound(0, int(c.grouping), 4)]);
    // Starts from the movements with a left join, so a movement without an item is kept with empty
    // item fields. The test for a blank link id also gives the Where its first condition, which
    // lets the optional ones below begin with AND.
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" M_SUBGROUP,") +
                  QStringLiteral("M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_COLOR, M_SIZE, M_UNITCOST, M_CS_ROW, M_CS_COL,") +
                  QStringLiteral("M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER,") +
                  QStringLiteral("S_PLULINKID, Max(S_LPDATE) S_LPDATE, SUM(S_BALANCE) S_BALANCE ") +
                  QStringLiteral("FROM ") + stkTable(periodTable(c.period)) + QStringLiteral(" STK ") +
                  QStringLiteral("LEFT JOIN  ") + appTable(QStringLiteral("Mas_Stock")) +
                  QStringLiteral(" MAS  ON M_PLULINKID=S_PLULINKID ") + QStringLiteral("WHERE S_PLULINKID<>'' ");
    // This tests single movement rows before they are summed, unlike the Having in balanceSql.
    // With 5 in one store and -2 in another, status 1 gives 5 and status 3 gives -2. Status 0 adds
    // nothing.
    if (c.balanceStatus > 0 && c.balanceStatus < 5)
        sql += QStringLiteral(" AND ") + QLatin1String(conditions[c.balanceStatus]);
    // An empty store code means no store condition, so the balances of an item are summed over the
    // stores.
    if (!c.store.isEmpty())
        sql += QStringLiteral(" AND S_STORE=") + quotedStr(c.store) + QStringLiteral(" ");
    if (!c.restrictionTerm.isEmpty())
        sql += QStringLiteral(" AND ") + c.restrictionTerm + QStringLiteral(" ");
    // The chosen column needs no entry of its own, because the five possible ones are in this list
    // already. Size and colour are sorted after the item code, so they order the rows within one
    // code.
    sql += QStringLiteral("GROUP BY M_PLUCODE, M_BARCODE, M_ALU, M_DESC, M_SIZE, M_COLOR, M_UNITCOST, M_CS_ROW, M_CS_COL, "
                          "S_PLULINKID, ") +
           QStringLiteral("M_BRAND,M_CATEGORY,M_DEPARTMENT,M_GROUP, M_DEFAULT_SUPPLIER ") + QStringLiteral("ORDER BY ") +
           column + QStringLiteral(",M_PLUCODE");
    if (c.sortBySize)
        sql += QStringLiteral(",M_SIZE, M_COLOR");
    return sql;
}

// Reads the serials with status F for the whole store choice in one statement, and readSerials
// sorts them by item. That function reads both columns by name, so they must stay in the Select.
// An empty store term adds no condition.
QString serialNumbersSql(const StoreChoice &store)
{
    QString sql = QStringLiteral("Select S_PluLinkID, S_Sn From Stk_Movement_Sn") + QStringLiteral("\n\r") +
                  QStringLiteral("Where S_Status='F' ");
    const QString term = framework::filter::storeTerm(QStringLiteral("S_Store"), store);
    if (!term.isEmpty())
        sql += QStringLiteral("And ") + term;
    return sql;
}

}  // namespace stockbalance
