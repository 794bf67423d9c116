// The per-store and year-to-date reorder statements and figures.

#include "stockanalysis/reorder/ReorderStoreSql.h"

#include "session/CurrentUser.h"
#include "platform/data/SqlText.h"
#include "stockanalysis/StkOrdSql.h"

#include <QStringList>

namespace stockanalysis {

namespace {

// Writes the SQL and captions of two reorder reports, one per store and one by year-to-date sales,
// and computes the suggestion for a store row. The choices arrive as plain structures; their list
// positions are clamped and turned into column names from constant tables, while stores and user
// codes go in as quoted text. Both statements add the user's item restriction through
// itemRestrictionTerm, so it applies in the database and not afterwards. Nothing here runs a
// query: callers receive text and open it themselves.
const QString LfCr = QStringLiteral("\n\r");

// GroupColumns, GroupWords and GroupLists are read with the same index, so position 1 means
// category in all of them. They need equal length and the order of ReorderGroup; the trailing
// columns in reorderYtdSql follow the same order.
const char *const GroupColumns[] = {"M_Brand", "M_Category", "M_Group", "M_Department", "M_Default_Supplier"};
const char *const GroupWords[] = {"Brand", "Category", "Group", "Department", "Default Supplier"};
const char *const GroupLists[] = {"Mas_Brand", "Mas_Category", "Mas_Group", "Mas_Department", "Mas_Supplier"};
const char *const SortWords[] = {"Sku Code", "Description", "Alu", "Barcode"};

// Clamps to the five groupings, so -1 from an empty selection reads as the first and no value can
// index past the tables. sortIndex does the same for the four sort orders.
int groupIndex(ReorderGroup g) { return qBound(0, int(g), 4); }
int sortIndex(int sort) { return qBound(0, sort, 3); }

}  // namespace

// A supplier login is matched through the supplier table, so an item counts when any of its rows
// there names that supplier, not just when it is the default one. For user S01 and prefix "Sub."
// the term tests Sub.M_PluLinkId against the link ids listed for S01. Other users get the
// restriction's own term, which can be empty; callers have to test for that before adding "and".
QString itemRestrictionTerm(const ItemRestriction &r, const QString &prefix, const QString &supplierTable)
{
    if (r.supplierLogin())
        return u'(' + prefix + QStringLiteral("M_PluLinkId In (Select SupRes.M_PluLinkId From ") + supplierTable +
               QStringLiteral(" SupRes Where SupRes.M_Supplier = ") + data::quotedStr(r.userCode) + QStringLiteral("))");
    return r.sqlTerm(session::itemColumns(prefix));
}

// The same term for the user currently logged in, for callers that do not carry a restriction in
// their choices.
QString itemRestrictionTerm(const QString &prefix, const QString &supplierTable)
{
    return itemRestrictionTerm(session::userRestriction(), prefix, supplierTable);
}

// --- per-store reorder -----------------------------------------------------

QString reorderStoreGroupByCaption(ReorderGroup g)
{
    return QStringLiteral("Group by : ") + QLatin1String(GroupWords[groupIndex(g)]);
}

QString reorderStoreSortCaption(int sort)
{
    static const char *const words[] = {"Sku Code", "Description", "ALU Code", "Barcode"};
    return QStringLiteral("Sort Order : ") + QLatin1String(words[sortIndex(sort)]);
}

QString reorderStoreGroupListSql(ReorderGroup g)
{
    return QStringLiteral("Select M_Code, M_Desc, M_Odesc From ") + QLatin1String(GroupLists[groupIndex(g)]) +
           QStringLiteral(" Order by M_Code");
}

// Selects the store rows whose available stock has fallen to the reorder quantity: a balance of 5
// with 10 coming in and 3 going out gives 12, which is listed at a quantity of 12 and not at 11.
// The store and restriction terms narrow this further.
QString reorderStoreSql(const ReorderStoreChoices &c)
{
    static const char *const sorts[] = {"S_PluLinkId", "M_Desc", "M_ALU", "M_BarCode"};
    const QString group = QLatin1String(GroupColumns[groupIndex(c.grouping)]);
    QString sql = QStringLiteral(
        "Select S_Store, S_PluLinkId, S_PluCode, S_Balance, S_avgCost, S_commit_in, s_commit_out, ReOrd.M_OrdQty, "
        "ReOrd.M_NormLevl, ReOrd.M_MinLevel, ReOrd.M_MaxLevel, Sub.M_Desc, Sub.M_Color, Sub.M_Size, Sub.M_Barcode, "
        "Sub.M_Alu, Sub.M_UnitCost, Sub.M_OrderCost, Sub.M_StockPack, Sub.M_PluLinkId, M_PluCode, "
        "Sub.M_Default_Supplier, Sub.M_Brand, Sub.M_Category, Sub.M_Department, Sub.M_Group, ");
    // The chosen column is repeated under the fixed name M_Groupby, so a reader of the result can
    // group without knowing which grouping was selected.
    sql += QStringLiteral("Sub.") + group + QStringLiteral(" M_Groupby ");
    sql += QStringLiteral("From ':CoStockStkDb:Stk_Movement'") + LfCr;
    // An inner join: a reorder row without figures fails the WHERE below
    // anyway (its balance is null), and the inner form lets the engine find
    // each row's reorder levels by key instead of scanning them per row.
    sql += QStringLiteral("Join ':CoStockDb:Mas_Stock_ReOrd' ReOrd on "
                          "(ReOrd.M_Store=S_Store and ReOrd.M_PluLinkId=S_PluLinkId) ");
    sql += QStringLiteral("Left Join ':CoStockDb:Mas_Stock' Sub on (Sub.M_PluLinkId=S_PluLinkId)") + LfCr;
    // The store's own reorder quantity: Mas_Stock has an M_OrdQty too.
    sql += QStringLiteral("Where ((S_Balance + S_commit_in - s_commit_out) <= ReOrd.M_OrdQty)") + LfCr;
    // An empty term means no limit on stores. Adding "and" regardless would leave the statement
    // incomplete, so the term is tested first, as is the restriction below.
    const QString store = framework::filter::storeTerm(QStringLiteral("S_Store"), c.store);
    if (!store.isEmpty())
        sql += QStringLiteral(" and ") + store + LfCr;
    // The prefix ties the restriction to the item master, which is joined here under the name Sub
    // next to the reorder table; without it the shared link id column would be ambiguous.
    const QString restriction =
        itemRestrictionTerm(c.restriction, QStringLiteral("Sub."), QStringLiteral("':CoStockDb:Mas_Stock_Supp'"));
    if (!restriction.isEmpty())
        sql += QStringLiteral(" and ") + restriction + LfCr;
    // The store comes first so that each store's rows stay together, then the group, then the
    // chosen order within it.
    sql += QStringLiteral("Order by S_Store, ") + group + u',' + QLatin1String(sorts[sortIndex(c.sort)]);
    return sql;
}

StoreSuggestion storeSuggestion(double balance, double commitIn, double commitOut, double maxLevel,
                                double normLevel, double orderCost)
{
    StoreSuggestion s;
    // Values the balance alone, without committed quantities: 4 in stock at an order cost of 2.5
    // gives 10.
    s.balanceAmount = balance * orderCost;
    // The same whole normal orders as the reorder report, valued without rounding.
    s.quantity = suggestedOrder(maxLevel, balance, commitIn, commitOut, normLevel, 0).quantity;
    // Adding 0.0 turns a negative zero into a plain one. A quantity of 0 times a negative cost
    // would otherwise be -0.0, which can print with a minus sign.
    s.amount = s.quantity * orderCost + 0.0;
    return s;
}

// --- reorder by year-to-date sales ----------------------------------------

int dayOfYear(const QDate &day) { return day.isValid() ? day.dayOfYear() : 1; }

QString reorderYtdGroupByCaption(ReorderGroup g)
{
    return QStringLiteral("Group by : ") + QLatin1String(GroupWords[groupIndex(g)]);
}

QString reorderYtdSortCaption(int sort)
{
    return QStringLiteral("Sort Order by : ") + QLatin1String(SortWords[sortIndex(sort)]);
}

// Averages the sales of the year so far per day and scales them to weeks. With 64 sold by day 32
// the daily figure is 2 and the weekly one 14; 2 reorder weeks give a reorder level of 28 and 4
// maximum weeks an upper level of 56. The minimum level is one week's sales.
QString reorderYtdSql(const ReorderYtdChoices &c)
{
    // Each row holds the four grouping columns other than the selected one. Together with the
    // leading column all five appear once in the grouping, as the selected columns that are not
    // summed require.
    static const char *const trailing[] = {"M_Group, M_Department, M_Category, M_Default_Supplier",
                                           "M_Group, M_Department, M_Brand, M_Default_Supplier",
                                           "M_Department, M_Category, M_Brand, M_Default_Supplier",
                                           "M_Group, M_Category, M_Brand, M_Default_Supplier",
                                           "M_Group, M_Department, M_Category, M_Brand"};
    // Each row names the same seven columns with the chosen sort column in front, so the choice
    // alters the order but not the way rows are summed. The closing comma joins on to the trailing
    // columns.
    static const char *const sorts[] = {"M_PluCode, M_Alu, M_Barcode, M_Desc, S_PluLinkId, M_Color, M_Size,",
                                        "M_Desc, M_PluCode, M_Alu, M_Barcode, S_PluLinkId, M_Color, M_Size,",
                                        "M_Alu, M_PluCode, M_Barcode, M_Desc, S_PluLinkId, M_Color, M_Size,",
                                        "M_Barcode, M_PluCode, M_Alu, M_Desc, S_PluLinkId, M_Color, M_Size,"};
    const int g = groupIndex(c.grouping);
    // Numbers only: the day count and the two whole factors.
    const QString d = QString::number(dayOfYear(c.today));
    const QString r = QString::number(c.reorderWeeks);
    const QString x = QString::number(c.maxWeeks);
    const QString perDay = QStringLiteral("Sum(S_YSale)/") + d;
    QString sql = QStringLiteral("Select M_PluCode, M_Alu, M_Barcode, M_Desc, M_Color, M_Size, M_Group, M_Department, "
                                 "M_Category, M_Brand, M_Default_Supplier, S_PlulinkId, Sum(S_YSale) S_YSale_Qty, ") +
                  perDay + QStringLiteral(" S_DSale_Qty, ");
    sql += perDay + QStringLiteral("*7 S_WSale_Qty, ");
    sql += perDay + QStringLiteral("*7*") + r + QStringLiteral(" S_ReOrdLvl, ");
    sql += perDay + QStringLiteral("*7 S_ReMinLvl, ");
    sql += perDay + QStringLiteral("*7*") + x + QStringLiteral(" S_ReMaxLvl, ");
    sql += QStringLiteral("Sum(S_YSale_Cost) S_YSale_Cost, Sum(S_YSale_Disc) S_YSale_Disc, Sum(S_YSale_Amt) S_YSale_Amt ");
    sql += QStringLiteral("From ':CoStkOrdYTDFilterStk:Stk_Movement'") + LfCr;
    sql += QStringLiteral("Left Join ':CoStkOrdYTDFilterApp:Mas_Stock' on M_PluLinkId=S_PluLinkId") + LfCr;
    // Each condition begins with "And" and follows the fixed conditions of the Where, so any
    // combination of them, including none, gives a complete statement.
    QString terms;
    if (!c.allStores)
        terms += QStringLiteral(" And S_Store=") + data::quotedStr(c.store) + LfCr;
    if (c.activeOnly)
        terms += QStringLiteral(" And M_Active=") + data::quotedStr(QStringLiteral("T")) + LfCr;
    // The prefix is empty because this statement joins the item master without an alias and uses
    // its column names bare.
    const QString restriction =
        itemRestrictionTerm(c.restriction, QString(), QStringLiteral("':CoStkOrdYTDFilterApp:Mas_Stock_Supp'"));
    if (!restriction.isEmpty())
        terms += QStringLiteral(" And ") + restriction + LfCr;
    // These tests read the item master, so a movement row without a matching item drops out here:
    // its row and column values are null and fail the comparison.
    sql += QStringLiteral("Where M_Cs_Row>=0 and M_Cs_Col>=0 ") + terms + LfCr;
    const QString columns = QLatin1String(GroupColumns[g]) + u',' + QLatin1String(sorts[sortIndex(c.sort)]) + u' ' +
                            QLatin1String(trailing[g]);
    // Ordered as grouped, so that each group prints whole.
    sql += QStringLiteral("Group by ") + columns + LfCr + QStringLiteral("Order by ") + columns;
    return sql;
}

}  // namespace stockanalysis
