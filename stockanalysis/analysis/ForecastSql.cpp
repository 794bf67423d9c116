// The stock balance forecast statement and figures.

#include "stockanalysis/analysis/ForecastSql.h"

#include "platform/data/SqlText.h"

#include <QStringList>

namespace stockanalysis::analysis {

namespace {

// Turns the choices of a stock balance forecast into one SQL statement, the captions and criteria
// text that go with it, and a suggested order quantity. The results depend on the arguments and
// the constant tables alone, so no call has to come before another. The statement does not use the
// multiple: parseMultiple reads it from text and suggestedOrder applies it to sales and balance
// figures.
const QString Break = QStringLiteral("\n\r");
// Both arrays are indexed by ForecastGroup and must keep its order, Group before Department;
// SalesStkGroup has those two the other way round.
const char *const GroupColumns[] = {"M.M_Brand", "M.M_Category", "M.M_Group", "M.M_Department",
                                    "M.M_Default_Supplier"};
const char *const GroupWords[] = {"Brand", "Category", "Group", "Department", "Default Supplier"};

int groupIndex(ForecastGroup g) { return qBound(0, int(g), 4); }

}  // namespace

QString forecastGroupColumn(ForecastGroup group) { return QLatin1String(GroupColumns[groupIndex(group)]); }

QString forecastGroupByCaption(ForecastGroup group)
{
    return QStringLiteral("Group by : ") + QLatin1String(GroupWords[groupIndex(group)]);
}

QString forecastSortCaption(bool byDescription)
{
    return byDescription ? QStringLiteral("Sort Order : Description") : QStringLiteral("Sort Order : Plu Code");
}

QString forecastStoreCaption(const QString &store)
{
    return QStringLiteral("Store : ") + (store.isEmpty() ? QStringLiteral("All Store") : store);
}

QString forecastSql(const ForecastChoices &c)
{
    const QString group = forecastGroupColumn(c.group);
    // Year to date is a separate column of the current table, while last month is the ordinary
    // S_Sale column of a separate table.
    const QString sales = c.period == ForecastPeriod::YearToDate ? QStringLiteral("S.S_YSale") : QStringLiteral("S.S_Sale");
    const QString table = c.period == ForecastPeriod::LastMonth ? QStringLiteral("Stk_Movement_Lmth")
                                                                : QStringLiteral("Stk_Movement");
    // Balances of 10 at cost 2 and 30 at cost 4 give 140/40 = 3.50; if the balances sum to 0, the
    // plain average 3.00 avoids the division. The condition on M_PluLinkId also drops movement
    // without an item row, since a null fails it, and gives the later "And" terms a Where to
    // follow.
    QString sql = QStringLiteral("Select ") + group +
                  QStringLiteral(" M_GroupBy, M.M_PluLinkid, M.M_PluCode, M.M_Desc, M.M_Odesc, M.M_Color, M.M_Size, "
                                 "M.M_UnitCost, Case When Sum(S.S_Balance) <> 0 Then Sum(S.S_Balance*S.S_AvgCost)/"
                                 "Sum(S.S_Balance) Else Avg(S.S_AvgCost) End S_AvgCost, Sum(") +
                  sales + QStringLiteral(") S_Sales, Sum(S.S_Balance) S_Balance From \":DbStockFcStk:") + table +
                  QStringLiteral("\" S Left Join \":DbStockFcApp:Mas_Stock\" M on (M.M_PluLinkId=S.S_PluLinkId) "
                                 "Where M.M_PluLinkId<>") +
                  data::quotedStr(QStringLiteral("-1")) + Break;
    if (!c.store.isEmpty())
        sql += QStringLiteral("And S.S_Store=") + data::quotedStr(c.store) + Break;
    auto range = [&sql](const char *column, const framework::analysis::CodeRange &r) {
        sql += QStringLiteral("And ") + QLatin1String(column) + QStringLiteral(">=") + data::quotedStr(r.from) + Break;
        sql += QStringLiteral("And ") + QLatin1String(column) + QStringLiteral("<=") + data::quotedStr(r.to) + Break;
    };
    // The Sku range replaces the five code ranges, and skuCode has no effect unless filter is set
    // too.
    if (c.filter && c.skuCode) {
        range("M.M_PluCode", c.ranges.plu);
    } else if (c.filter) {
        range("M.M_Brand", c.ranges.brand);
        range("M.M_Category", c.ranges.category);
        range("M.M_Group", c.ranges.group);
        range("M.M_Department", c.ranges.department);
        range("M.M_Default_Supplier", c.ranges.supplier);
    }
    // The term goes in as it stands, so it must use the alias M and bring its own parentheses if
    // it contains an Or.
    if (!c.restriction.isEmpty())
        sql += QStringLiteral("And ") + c.restriction + Break;
    // The same list serves Group by and Order by. An item column added to the Select must be added
    // to both variants; the store is absent, which is what folds the stores into one row.
    const QString tail = c.sortByDescription
        ? QStringLiteral("M.M_Desc, M.M_PluLinkid, M.M_PluCode, M.M_Odesc, M.M_Color, M.M_Size, M.M_UnitCost")
        : QStringLiteral("M.M_PluCode, M.M_PluLinkid, M.M_Desc, M.M_Odesc, M.M_Color, M.M_Size, M.M_UnitCost");
    return sql + QStringLiteral("Group by ") + group + QStringLiteral(", ") + tail + QStringLiteral(" Order by ") +
           group + QStringLiteral(", ") + tail;
}

QString forecastCriteria(const ForecastChoices &c)
{
    if (!c.filter)
        return {};
    auto line = [](const char *word, const framework::analysis::CodeRange &r) {
        return QLatin1String(word) + QStringLiteral(" From ") + r.from + QStringLiteral(" to ") + r.to + u'\r';
    };
    QString text = c.skuCode ? line("PluCode", c.ranges.plu)
                             : line("Brand", c.ranges.brand) + line("Category", c.ranges.category) +
                                   line("Group", c.ranges.group) + line("Department", c.ranges.department) +
                                   line("Default Supplier", c.ranges.supplier);
    return QStringLiteral("Filter Criteria:-\r") + text;
}

bool parseMultiple(const QString &text, double *multiple)
{
    // Surrounding blanks are ignored and the decimal sign is a point: " 2.5 " gives 2.5, "2,5"
    // fails. On failure *multiple keeps its old value, and a null pointer just tests the text.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && multiple)
        *multiple = value;
    return ok;
}

double suggestedOrder(double sales, double multiple, double balance)
{
    // Sales of 30 with multiple 1.5 and balance 20 suggest 25; sales of 10 with multiple 1 and
    // balance 40 come to -30 and suggest 0.
    const long double order = static_cast<long double>(sales) * multiple - balance;
    return order >= 0 ? static_cast<double>(order) : 0.0;
}

}  // namespace stockanalysis::analysis
