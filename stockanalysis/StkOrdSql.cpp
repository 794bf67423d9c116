// The reorder and alert statements and the suggested order.

#include "stockanalysis/StkOrdSql.h"

#include "platform/core/DecimalValue.h"
#include "platform/core/Rounding.h"

#include <QStringList>
#include <cmath>

namespace stockanalysis {

namespace {

// Composes the SQL that finds items at or below their reorder or minimum level, and works out how
// much to order. The statement is assembled from separately callable parts: the level test opens
// the Where clause, store and restriction terms are added when present, and the grouping picks the
// joins and the sort order. The suggested order is pure arithmetic on figures passed in and does
// not touch the statement. Nothing here runs a query or keeps state between calls.
const QString CrLf = QStringLiteral("\r\n");

// The list feeds both the Select and the Group By, since SQL wants each column that is not
// aggregated to be grouped. Adding a column here keeps the two in step.
const char *const ItemColumns[] = {"Mas.M_PluCode",   "Mas.M_Desc",       "Mas.M_LinkCode", "Mas.M_Type",
                                   "Mas.M_Color",     "Mas.M_Size",       "Mas.M_StockPack", "Mas.M_ODesc",
                                   "Mas.M_Group",     "Mas.M_Department", "Mas.M_Category", "Mas.M_Brand",
                                   "Mas.M_Barcode",   "Mas.M_Alu",        "Mas.M_CS_Row",   "Mas.M_CS_Col",
                                   "Mas.M_UnitCost",  "Mas.M_OrderCost",  "Mas.M_PluLinkID", "Mas.M_NormLevel"};

QString itemColumns()
{
    QStringList c;
    for (const char *column : ItemColumns)
        c << QLatin1String(column);
    return c.join(QStringLiteral(", "));
}

// Four decimals, halves to the even neighbour, as a currency value holds them.
double currency(double v)
{
    // The -4 is a power of ten, hence four decimals: 0.03125 becomes 0.0312. Infinite values and
    // NaN become 0.
    return std::isfinite(v) ? platform::RoundToMode(v, -4, int(platform::RoundMode::HalfEven)) : 0;
}

}  // namespace

bool stkOrdModeOfTitle(const QString &title, StkOrdMode *mode)
{
    // The comparison is exact, and *mode keeps its old value when neither title matches.
    if (title == QLatin1String(ReorderTitle))
        *mode = StkOrdMode::Reorder;
    else if (title == QLatin1String(AlertTitle))
        *mode = StkOrdMode::Alert;
    else
        return false;
    return true;
}

QString stkOrdModeTerm(StkOrdMode mode)
{
    // A balance of 10 with 5 committed in and 3 committed out gives 12, which still matches a
    // level of 12 because the test includes equality.
    return QStringLiteral("((Stk.S_Balance + Stk.S_Commit_In - Stk.S_Commit_Out) <= ") +
           (mode == StkOrdMode::Alert ? QStringLiteral("Mas.M_MinLevel)") : QStringLiteral("Mas.M_OrdQty)"));
}

QString stkOrdOrderBy(StkOrdGrouping grouping, int sort)
{
    static const char *groups[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department"};
    static const char *sorts[] = {"", "Mas.M_Desc,", "Mas.M_Alu,", "Mas.M_Barcode,"};
    // Supplier is handled first because the array of group columns has no entry for it; the bound
    // below would turn it into Department.
    if (grouping == StkOrdGrouping::Supplier)
        return QStringLiteral("MasSupp.M_Supplier,Mas.M_PluLinkID");
    // The non-empty sort entries carry their own comma, so sort 0 adds nothing. Category with sort
    // 2 gives "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID".
    return QLatin1String(groups[qBound(0, int(grouping), 3)]) + QLatin1Char(',') +
           QLatin1String(sorts[qBound(0, sort, 3)]) + QStringLiteral("Mas.M_PluLinkID");
}

QString stkOrdWhere(const StkOrdChoices &c)
{
    // The level test filters single store rows before they are summed. If an item with level 5 has
    // 2 in one store and 40 in another, only the first row passes and TotalBal is 2.
    QString where = QStringLiteral("Where ") + CrLf + stkOrdModeTerm(c.mode);
    const QString store = framework::filter::storeTerm(QStringLiteral("Stk.S_Store"), c.store);
    if (!store.isEmpty())
        where += QStringLiteral(" and ") + CrLf + store;
    // The term is joined with "and" as it stands, so one that contains "or" has to bring its own
    // parentheses.
    if (!c.restrictionTerm.isEmpty())
        where += QStringLiteral(" and ") + CrLf + c.restrictionTerm;
    return where;
}

QString stkOrdSql(const StkOrdChoices &c)
{
    const bool supplier = c.grouping == StkOrdGrouping::Supplier;
    QStringList lines;
    // The item's levels are summed once per joined stock row: an M_OrdQty of 5 with three passing
    // rows gives a TotalOrdQty of 15.
    lines << QStringLiteral("Select ") + itemColumns() + (supplier ? QStringLiteral(", MasSupp.M_Supplier") : QString()) +
                 QStringLiteral(", Sum(Mas.M_OrdQty) TotalOrdQty, Sum(Mas.M_MinLevel) TotalMinLevel, "
                                "Sum(Mas.M_MaxLevel) TotalMaxLevel, Sum(Stk.S_Balance) TotalBal, "
                                "Sum(Stk.S_Balance*Stk.S_AvgCost) TotalBalVal, Sum(Stk.S_Commit_In) TotalCmIn, "
                                "Sum(Stk.S_Commit_Out) TotalCmOut");
    lines << QStringLiteral("From \":CoStkOrdFilterApp:Mas_Stock\" Mas");
    lines << QStringLiteral("Inner Join \":CoStkOrdFilterStk:Stk_Movement\" Stk on (Mas.M_PluLinkID = Stk.S_PluLinkID) ");
    // The inner join drops items without a supplier row. An item with two suppliers appears under
    // both, each time with its full stock figures.
    if (supplier)
        lines << QStringLiteral("Inner Join \":CoStkOrdFilterApp:Mas_Stock_Supp\" MasSupp on "
                                "(Mas.M_PluLinkID = MasSupp.M_PluLinkID) ");
    lines << stkOrdWhere(c);
    lines << QStringLiteral("Group By ") + itemColumns() + (supplier ? QStringLiteral(", MasSupp.M_Supplier ") : QString());
    lines << QStringLiteral("Order By ") + stkOrdOrderBy(c.grouping, c.sort);
    return lines.join(CrLf);
}

QString stkOrdCheckSql(const framework::filter::StoreChoice &store)
{
    return framework::filter::storePresenceSql(QStringLiteral("Stk_Movement"), store);
}

Suggestion suggestedOrder(double maxLevel, double balance, double commitIn, double commitOut, double normLevel,
                          double orderCost)
{
    // Guards the division below; the empty result is quantity 0 and value 0.
    if (normLevel == 0 || !std::isfinite(normLevel))
        return {};
    // With maximum 50, balance 12, 3 committed in and 5 committed out, x is 40. A normal order of
    // 12 gives 3.33, cut to 3, so the quantity is 36.
    const double x = maxLevel - balance - commitIn + commitOut;
    double orders = x / normLevel;
    // A quotient that is whole but for the binary noise of its operands
    // (2.9999999999999996) counts as whole before the fraction is dropped.
    const double nearest = std::round(orders);
    // Truncation goes toward zero for overstock too: x = -15 with a normal order of 12 gives -1
    // and a quantity of -12.
    orders = std::fabs(orders - nearest) < 1e-9 ? nearest : std::trunc(orders);
    if (!std::isfinite(orders))
        return {};
    const double quantity = orders * normLevel + 0.0;  // no negative zero
    // The cost is rounded before multiplying and the product again afterwards: 36 at 1.23456 is 36
    // * 1.2346 = 44.4456.
    return {quantity, currency(quantity * currency(orderCost)) + 0.0};
}

}  // namespace stockanalysis
