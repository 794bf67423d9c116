// The crosstab balance statements, presence check, client filter and criteria.

#include "stockbalance/crosstab/CrosstabSql.h"

#include "platform/data/SqlText.h"

namespace stockbalance::crosstab {

using data::quotedStr;
using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString DQ = QStringLiteral("\"");

// The database alias is part of the quoted table name, so one statement can join tables of two
// databases: "Mas_Stock" becomes ":CoStkBalFilterApp:Mas_Stock" inside double quotes. Columns are
// therefore reached through the short aliases Mas, MasSup, Map and Stk.
QString appTable(const QString &table) { return DQ + QStringLiteral(":CoStkBalFilterApp:") + table + DQ; }
QString stkTable(const QString &table) { return DQ + QStringLiteral(":CoStkBalFilterStk:") + table + DQ; }

// The non-empty members joined by " and " + line break.
QString joined(const QStringList &terms)
{
    // Empty terms are dropped before joining, so an unused condition leaves no dangling "and". The
    // terms a, empty and b give "a and" followed by b on the next line, and a list of empty terms
    // gives an empty string.
    QStringList kept;
    for (const QString &t : terms)
        if (!t.isEmpty())
            kept << t;
    return kept.join(QStringLiteral(" and ") + CrLf);
}

// Indexed by CrossGrouping, so both must keep the same order. The supplier column belongs to the
// alias MasSup, which crossBalanceSql joins only when grouping by supplier.
const char *const groupColumns[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department",
                                    "MasSup.M_Supplier", "Mas.M_CS"};

QString storeCondition(const StoreChoice &store)
{
    return framework::filter::storeTerm(QStringLiteral("Stk.S_Store"), store);
}

}  // namespace

ValueKind valueKind(bool withPrice, bool withCost)
{
    // The combined case must be tested first, since the price test after it would also accept a
    // choice with both ticked and lose the cost.
    if (withPrice && withCost)
        return ValueKind::PriceCost;
    if (withPrice)
        return ValueKind::Price;
    return withCost ? ValueKind::Cost : ValueKind::Plain;
}

QStringList groupingItems(Shape shape)
{
    // The items follow CrossGrouping, so an item's position equals its enumerator's value; the
    // sixth is appended last to keep the first five positions the same in both shapes.
    QStringList items{QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"),
                      QStringLiteral("Group By Group"), QStringLiteral("Group By Department"),
                      QStringLiteral("Group By Supplier")};
    if (shape == Shape::AttributeSize)
        items << QStringLiteral("Group By Attribute & Size");
    return items;
}

// Cut to five items to match the five conditions of crossBalanceCondition, position for position.
QStringList crossBalanceItems() { return balanceStatusItems().mid(0, 5); }

QString crossBalanceCondition(int status)
{
    static const char *conditions[] = {"", "(Stk.S_Balance > 0)", "(Stk.S_Balance = 0)", "(Stk.S_Balance < 0)",
                                       "(Stk.S_Balance <= 0)"};
    // Status 0 and anything outside 1 to 4 give an empty condition, which joined() then drops, so
    // no balance is excluded. Status 4 gives "(Stk.S_Balance <= 0)".
    return status > 0 && status < 5 ? QLatin1String(conditions[status]) : QString();
}

QString crossQueryName(Shape shape, ValueKind kind)
{
    // Suffixes in ValueKind order; attribute and size with PriceCost gives "qryBalASCP". The
    // report table in CrosstabReport.cpp spells the same names out, so the two must change
    // together.
    static const char *suffixes[] = {"", "P", "C", "CP"};
    return (shape == Shape::MultiStore ? QStringLiteral("qryBalMS") : QStringLiteral("qryBalAS")) +
           QLatin1String(suffixes[int(kind)]);
}

QStringList multiStoreList(const QStringList &region, bool included, const QString &defaultStore)
{
    // Codes compare whole: a default store "S1" is added beside a listed "S10".
    if (!included || defaultStore.isEmpty() || region.contains(defaultStore))
        return region;
    return QStringList{defaultStore} + region;
}

// The statement is collected as lines and joined with line breaks at the end. It has no Where
// clause: the conditions sit in the On clauses of the inner joins, which filters the same rows.
// Each plain column selected from a table needs its counterpart in Group By, so a column added to
// the upper half must also be added to the matching branch below.
QString crossBalanceSql(const CrossChoices &c)
{
    const bool ms = c.shape == Shape::MultiStore;
    const bool supplier = c.grouping == CrossGrouping::Supplier;
    const bool plain = c.kind == ValueKind::Plain;
    const bool price = c.kind == ValueKind::Price;
    const bool cost = c.kind == ValueKind::Cost;
    const bool both = c.kind == ValueKind::PriceCost;
    const bool priced = price || both;
    // The clamp keeps a grouping outside the enum from reading past the six columns.
    const QString group = QLatin1String(groupColumns[qBound(0, int(c.grouping), 5)]);
    // The multi-store code column is a name appended to "Mas.M_", so it has to be an existing
    // column's suffix. It is selected under the alias M_PluCode, so later readers find the code
    // there whichever column was chosen.
    const QString code = ms ? c.codeColumn : QStringLiteral("PluCode");

    // Conditions.
    const QString itemCondition =
        joined({ms ? QStringLiteral("(Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM') and \r\n"
                                    "(Mas.M_CS_Row >= 0) and (Mas.M_CS_Col >= 0)")
                   : QStringLiteral("(Mas.M_Type = 'CS') and \r\n(Mas.M_CS_Row > 0) and (Mas.M_CS_Col > 0)"),
                c.restrictionTerm});
    // The price table is joined per item, so without the level and the quantity tests one item
    // would match several price rows and its balance would appear once for each.
    const QString priceCondition = priced ? QStringLiteral("(Map.M_Level = ") + quotedStr(c.priceLevel) +
                                                QStringLiteral(") and (Map.M_Qty = 1) and (Map.M_OfQty = 1)")
                                          : QString();
    const QString balance = crossBalanceCondition(c.balanceStatus);
    const QString store = storeCondition(c.store);
    // The same conditions are prepared in several groupings because each variant attaches them to
    // a different join. Whichever path is taken below, the item condition enters the statement
    // once and the balance and store conditions go to the stock join.
    const QString itemText = joined({itemCondition, priceCondition});
    const QString stockBody = joined({balance, store});
    // This text follows a finished join condition, so it brings its own leading "and". With all
    // balances and no store term it must be empty, or the statement would end in a stray "and".
    const QString stockText = stockBody.isEmpty() ? QString() : QStringLiteral(" and ") + stockBody;
    const QString plainText = joined({itemCondition, balance, store});

    // The grouping column comes first under the alias Link. The client filter and the grid's
    // grouping read that alias, so they work alike for all groupings.
    QStringList l{QStringLiteral("Select "), group + QStringLiteral(" Link,")};
    const QString columns4a = QStringLiteral("Mas.M_Color, Mas.M_Size, Mas.M_UnitCost, ");
    const QString columns4b = QStringLiteral("Mas.M_Color, Mas.M_Size, ");
    const QString classes = QStringLiteral("Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, ");
    if (ms) {
        // With price and cost together the item's own code is also selected as PluCode, beside the
        // chosen code. Of the multi-store variants this one alone offers that field to
        // groupGridRows.
        l << (both ? QStringLiteral("Mas.M_PluLinkID, Mas.M_PluCode PluCode, Mas.M_") + code +
                         QStringLiteral(" M_PluCode, Mas.M_Desc, ")
                   : QStringLiteral("Mas.M_PluLinkID, Mas.M_") + code + QStringLiteral(" M_PluCode, Mas.M_Desc, "));
        // The unit cost arrives through the longer column list for PriceCost and through a
        // separate line for Cost, so it is selected once in either case and not at all otherwise.
        l << (both ? columns4a : columns4b);
        if (cost)
            l << QStringLiteral("Mas.M_UnitCost, ");
        l << classes;
        if (priced)
            l << QStringLiteral("Map.M_Price, ");
        // A constant column in single quotes: consolidated, every row's store is "All".
        l << (c.consolidate ? QStringLiteral("'All' S_Store,") : QStringLiteral("Stk.S_Store,"));
        // The last selected column may not end in a comma. Plain stops here, Cost stops at
        // TotalBalVal, and the priced kinds go on to TotalPriceVal, which is why the commas differ
        // by kind.
        l << (plain ? QStringLiteral("Sum(Stk.S_Balance) TotalBal") : QStringLiteral("Sum(Stk.S_Balance) TotalBal,"));
        if (both)
            l << QStringLiteral("Sum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal,");
        if (cost)
            l << QStringLiteral("Sum(Stk.S_Balance*Mas.M_UnitCost) TotalBalVal");
    } else {
        l << QStringLiteral("Mas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, ") << (both ? columns4a : columns4b);
        if (cost)
            l << QStringLiteral("Mas.M_UnitCost, ");
        // M_CS is selected for this shape because the client filter of crossFilterTexts compares
        // it in the result rows.
        l << classes + QStringLiteral("Mas.M_CS, ");
        if (priced)
            l << QStringLiteral("Map.M_Price, ");
        l << (!plain ? QStringLiteral("Sum(Stk.S_Balance) TotalBal,")
                     : supplier ? QStringLiteral("Sum(Stk.S_Balance) TotalBal ") : QStringLiteral("Sum(Stk.S_Balance) TotalBal"));
        if (both)
            l << QStringLiteral("Sum(Mas.M_UnitCost*Stk.S_Balance) TotalBalVal, ");
        if (cost)
            l << QStringLiteral("Sum(Mas.M_UnitCost*Stk.S_Balance) TotalBalVal");
    }
    if (priced)
        l << QStringLiteral("Sum(Map.M_Price*Stk.S_Balance) TotalPriceVal");
    l << QStringLiteral("From ") << appTable(QStringLiteral("Mas_Stock")) + QStringLiteral(" Mas");
    // An inner join on suppliers repeats an item under each of its suppliers and drops an item
    // that has none.
    if (supplier) {
        l << QStringLiteral("Inner Join ") + appTable(QStringLiteral("Mas_Stock_Supp")) + QStringLiteral(" MasSup")
          << QStringLiteral("On ");
        // Here the item condition moves into the supplier join, and the stock join below then
        // takes just the balance and store conditions.
        if (!ms && cost)
            l << QStringLiteral("(Mas.M_PluLinkID = MasSup.M_PluLinkID) and ") << itemText;
        else
            l << QStringLiteral("(Mas.M_PluLinkID = MasSup.M_PluLinkID)");
    }
    // Being an inner join, this also removes items that have no price at the chosen level from the
    // priced reports.
    if (priced)
        l << QStringLiteral("Inner Join ") + appTable(QStringLiteral("Mas_Stock_Price")) + QStringLiteral(" Map")
          << QStringLiteral("On ") << QStringLiteral("(Mas.M_PluLinkID = Map.M_PluLinkID) and ") << itemText;
    l << QStringLiteral("Inner Join ") + stkTable(periodTable(c.period)) + QStringLiteral(" Stk ") << QStringLiteral("On ");
    const QString stockJoin = QStringLiteral("(Mas.M_PluLinkID = Stk.S_PluLinkID)");
    // Plain and multi-store cost statements have not placed the item condition yet, so the stock
    // join takes everything. Attribute and size by cost without a supplier adds it here too, but
    // as separate lines. In the remaining variants an earlier join already holds it.
    if (plain || (ms && cost))
        l << stockJoin + QStringLiteral(" and ") << plainText;
    else if (!ms && cost && !supplier)
        l << stockJoin + QStringLiteral(" and ") << itemText << stockText;
    else
        l << stockJoin << stockText;
    l << QString() << QStringLiteral("Group By ") << group + QLatin1Char(',');

    if (ms) {
        // Group By names the real columns, as the aliases of the select list are not used here.
        // PriceCost groups by two code columns because it selected two.
        l << (both ? QStringLiteral("Mas.M_PluLinkID, Mas.M_pluCode, Mas.M_") + code + QStringLiteral(", Mas.M_Desc, ")
                   : QStringLiteral("Mas.M_PluLinkID, Mas.M_") + code + QStringLiteral(", Mas.M_Desc, "));
        const QString order = group + QStringLiteral(",Mas.M_") + code + QStringLiteral(",Mas.M_Desc,Mas.M_Size,Mas.M_Color ") +
                              (c.consolidate ? QString() : QStringLiteral(" ,Stk.S_Store "));
        // Supplier statements are completed and returned inside this block; the code after it
        // serves the other four multi-store groupings.
        if (supplier) {
            l << (both ? columns4a : columns4b);
            if (cost)
                l << QStringLiteral("Mas.M_UnitCost, ");
            l << classes;
            if (priced)
                l << QStringLiteral("Map.M_Price, ");
            l << QStringLiteral("Stk.S_Store ");
            l << QStringLiteral("Order By ") << order;
            return l.join(CrLf);
        }
        l << (both ? QStringLiteral("Mas.M_Size, Mas.M_Color, Mas.M_UnitCost, ") : QStringLiteral("Mas.M_Size, Mas.M_Color, "));
        if (cost)
            l << QStringLiteral("Mas.M_UnitCost, ");
        // The last column here has no comma, since the store line that follows brings its own.
        // Moving the price or the classes means moving that rule with them.
        if (priced)
            l << classes << QStringLiteral("Map.M_Price ");
        else
            l << QStringLiteral("Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department ");
        // Consolidated, the store is left out of the grouping, so an item with 3 in one store and
        // 4 in another becomes one row of 7. Otherwise each store keeps its own row, which the
        // crosstab needs for its columns.
        const QString storeLine = c.consolidate ? QString() : plain ? QStringLiteral(" ,Stk.S_Store ") : QStringLiteral(",Stk.S_Store ");
        // The plain statement's store line ends in LF CR, as the other line ends are CR LF.
        const QString text = l.join(CrLf) + CrLf + storeLine + (plain ? QStringLiteral("\n\r") : CrLf);
        return text + QStringLiteral("Order By ") + CrLf + order;
    }
    l << QStringLiteral("Mas.M_PluLinkID, Mas.M_PluCode, Mas.M_Desc, ") << (both ? columns4a : columns4b);
    if (cost)
        l << QStringLiteral("Mas.M_UnitCost, ");
    if (priced)
        l << classes + QStringLiteral("Mas.M_CS, ") << QStringLiteral("Map.M_Price ");
    else
        l << QStringLiteral("Mas.M_Brand, Mas.M_Category, Mas.M_Group, Mas.M_Department, Mas.M_CS ");
    // The order starts with the grouping column so that rows of one group arrive together, then
    // runs by item, color and size.
    l << QStringLiteral("Order By ")
      << group + QStringLiteral(",Mas.M_PluCode,Mas.M_Desc,Mas.M_Color,Mas.M_Size");
    return l.join(CrLf);
}

// The branches are tried in a fixed order: supplier grouping, the user's own restriction, the sku
// code range, then the four class ranges. Only one supplies the filter and criteria. Errors are
// collected instead of stopping at the first, so the user can see several wrong ranges at once.
CrossFilterTexts crossFilterTexts(const CrossFilterInput &in)
{
    CrossFilterTexts t;
    // With the filter unticked all three texts stay empty, and createCrosstabReport takes an empty
    // client filter as the sign that nothing was narrowed.
    if (!in.filter)
        return t;
    const bool ms = in.shape == Shape::MultiStore;
    const CrossRanges &r = in.ranges;
    const framework::filter::OwnRangeText own = framework::filter::ownRangeText(
        in.restriction,
        {in.supplierGrouping, r.supplier.from, {r.brand.from, r.category.from, r.group.from, r.department.from},
         QStringLiteral("Link")});
    const QString andBreak = QStringLiteral(" and ") + CrLf;
    // Both ends are inclusive, so equal codes select a single value. The columns carry no table
    // alias because the term is applied to the result rows, where names such as Link exist.
    auto range = [](const char *column, const CodeRange &cr) {
        const QString c = QLatin1String(column);
        return QStringLiteral("(") + c + QStringLiteral(" >= ") + quotedStr(cr.from) + QStringLiteral(") and (") + c +
               QStringLiteral(" <= ") + quotedStr(cr.to) + QStringLiteral(")");
    };
    auto fromTo = [](const CodeRange &cr) { return cr.from + QStringLiteral(" To ") + cr.to; };
    auto check = [&t](const CodeRange &cr, const char *line) {
        // The comparison is by text, not by number: from "9" to "10" is reported as an error
        // because "1" sorts before "9". Equal ends pass.
        if (cr.to < cr.from)  // plain character order, as the codes are stored
            t.errors += QLatin1String(line) + CrLf;
    };
    const QString csTerm = range("M_CS", r.cs);
    t.criteria = QStringLiteral("Filter Criteria :-") + CrLf;
    // Supplier grouping filters on Link alone. The attribute and size range is not added in either
    // supplier branch, and its check at the end is skipped to match.
    if (in.supplierGrouping && own.applies) {
        t.clientFilter = own.term;
        t.criteria += own.criteria;
    } else if (in.supplierGrouping) {
        t.clientFilter = range("Link", r.supplier);
        t.criteria += QStringLiteral("Supplier : ") + fromTo(r.supplier);
        check(r.supplier, "Supplier : Error !");
    } else if (own.applies) {
        t.clientFilter = own.term;
        // For attribute and size the typed size range narrows the restriction's term further,
        // unless the restriction reports that it covers all.
        if (!ms && !own.all)
            t.clientFilter += andBreak + csTerm;
        t.criteria += own.criteria;
        t.errors += own.error;
    } else if (in.skuCode) {
        // In multi-store results M_PluCode holds the chosen code column, so with "Barcode" this
        // range compares barcodes.
        t.clientFilter = range("M_PluCode", r.plu);
        if (ms) {
            t.criteria += QStringLiteral("Plu Code   : ") + fromTo(r.plu);
        } else {
            t.clientFilter += andBreak + csTerm;
            t.criteria += QStringLiteral("Plu Code    : ") + fromTo(r.plu) + CrLf + QStringLiteral("Attr & Size : ") +
                          fromTo(r.cs);
        }
        check(r.plu, "Plu Code : Error !");
    } else {
        t.clientFilter = QStringList{range("M_Brand", r.brand), range("M_Category", r.category),
                                     range("M_Group", r.group), range("M_Department", r.department)}
                             .join(andBreak);
        const char *const msLabels[] = {"Brand      : ", "Category   : ", "Group      : ", "Department : "};
        const char *const asLabels[] = {"Brand       : ", "Category    : ", "Group       : ", "Department  : "};
        // The codes and both label lists share one index, so their order must agree. The attribute
        // and size labels are one character wider to line up with "Attr & Size".
        const CodeRange *codes[] = {&r.brand, &r.category, &r.group, &r.department};
        QStringList lines;
        for (int i = 0; i < 4; ++i)
            lines << QLatin1String(ms ? msLabels[i] : asLabels[i]) + fromTo(*codes[i]);
        if (!ms) {
            t.clientFilter += andBreak + csTerm;
            lines << QStringLiteral("Attr & Size : ") + fromTo(r.cs);
        }
        t.criteria += lines.join(CrLf);
        check(r.brand, "Brand : Error !");
        check(r.category, "Category : Error !");
        check(r.group, "Group : Error !");
        check(r.department, "Department : Error !");
    }
    // This check is shared by the sku and class branches and comes last, so its line follows
    // theirs. It is left out where the size range is not used or the user's link is restricted.
    if (!ms && !in.supplierGrouping && !in.restriction.user.linkRestricted())
        check(r.cs, "Attr & Size : Error !");
    return t;
}

}  // namespace stockbalance::crosstab
