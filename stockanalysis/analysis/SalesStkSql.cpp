// The sales versus stock statement and figures.

#include "stockanalysis/analysis/SalesStkSql.h"

#include "platform/data/SqlText.h"

#include <QStringList>

namespace stockanalysis::analysis {

namespace {

// Builds the sales versus stock statement, the filter applied to its rows afterwards, the printed
// period dates and the percentages worked out from the sums. The store, period and restriction
// narrow the rows in the SQL itself, whereas the code ranges become a client filter on the
// extracted columns. The column names selected here are therefore shared with that filter and with
// the code that reads the rows. The order of the column table is that of SalesStkGroup.
const char *const GroupColumns[] = {"M_BRAND", "M_CATEGORY", "M_DEPARTMENT", "M_GROUP", "M_DEFAULT_SUPPLIER"};

}  // namespace

QString salesStkGroupColumn(SalesStkGroup group) { return QLatin1String(GroupColumns[qBound(0, int(group), 4)]); }

QString salesStkPeriodTable(SalesStkPeriod period)
{
    // MonthToDate leaves the switch, so a value outside the enum also reads the current table. The
    // fast and slow moving statement takes its table from here too.
    switch (period) {
    case SalesStkPeriod::LastMonth: return QStringLiteral("STK_MOVEMENT_LMTH");
    case SalesStkPeriod::LastYear: return QStringLiteral("STK_MOVEMENT_LYR");
    case SalesStkPeriod::MonthToDate: break;
    }
    return QStringLiteral("STK_MOVEMENT");
}

QString salesStkPeriodDates(SalesStkPeriod period, const QDate &today)
{
    QDate from(today.year(), today.month(), 1);
    QDate to = today;
    if (period == SalesStkPeriod::LastMonth) {
        // Stepping back one day from the first of the month handles month lengths and the turn of
        // the year: for 15/01/2027 it gives 31/12/2026, and from then becomes 01/12/2026.
        to = from.addDays(-1);
        from = QDate(to.year(), to.month(), 1);
    } else if (period == SalesStkPeriod::LastYear) {
        from = QDate(today.year() - 1, 1, 1);
        to = QDate(today.year() - 1, 12, 31);
    }
    const QString format = QStringLiteral("dd/MM/yyyy");
    return from.toString(format) + QStringLiteral(" - ") + to.toString(format);
}

QString salesStkSql(SalesStkPeriod period, SalesStkGroup group, bool byStore,
                    const framework::filter::StoreChoice &store, const QString &restriction)
{
    using framework::filter::StoreScope;
    const QString groupColumn = salesStkGroupColumn(group);
    // The other four code columns follow the item columns in the group-by list.
    QStringList others;
    // The grouping column already leads the group-by list, so it is left out here to avoid naming
    // it twice.
    for (const char *c : GroupColumns)
        if (QLatin1String(c) != groupColumn)
            others << QStringLiteral("Mas.") + QLatin1String(c);
    // The constant 'ALL' keeps an S_Store column in the result when the stores are summed
    // together, so readers of the rows find the same fields either way.
    QString sql = byStore ? QStringLiteral("Select Stk.S_Store, ") : QStringLiteral("Select 'ALL' S_Store, ");
    // S_TTLAVGCOST and S_TTLUNITCOST are stock values, balance times cost summed over the movement
    // rows, not averages. They are the denominators of the two turnovers.
    sql += QStringLiteral("Mas.") + groupColumn +
           QStringLiteral(" M_GROUPBY, Mas.M_DEPARTMENT, Mas.M_BRAND, Mas.M_CATEGORY, Mas.M_GROUP, "
                          "Mas.M_DEFAULT_SUPPLIER, Mas.M_PLUCODE, Mas.M_DESC, Mas.M_ODESC, Mas.M_COLOR, Mas.M_SIZE, "
                          "Sum(Stk.S_SALE) S_SALES, Sum(Stk.S_SALE_COST) S_SALES_COST, Sum(Stk.S_SALE_AMT) "
                          "S_SALES_AMT, Sum(Stk.S_BALANCE) S_BALANCE, Sum(Stk.S_BALANCE*Stk.S_AVGCOST) S_TTLAVGCOST, "
                          "Sum(Stk.S_BALANCE*Mas.M_UNITCOST) S_TTLUNITCOST, Sum(Stk.S_SALE_AMT-Stk.S_SALE_COST) "
                          "S_TTLPROFIT");
    sql += QStringLiteral(" From \":CoSalesStock:") + salesStkPeriodTable(period) +
           QStringLiteral("\" Stk Left Join \":CoSalesData:MAS_STOCK\" Mas on (Mas.M_PLULINKID=Stk.S_PLULINKID)");
    const QString term = framework::filter::storeTerm(QStringLiteral("Stk.S_Store"), store);
    // With all stores, the "-" condition also gives Where a term of its own, which the restriction
    // can follow with "and".
    sql += QStringLiteral(" Where ") +
           (store.scope == StoreScope::All ? QStringLiteral("Stk.S_Store<>") + data::quotedStr(QStringLiteral("-")) : term);
    if (!restriction.isEmpty())
        sql += QStringLiteral(" and ") + restriction;
    // The trailing comma belongs to the text, so an empty string drops the store from both lists
    // cleanly. When present it comes first, and the groups run whole within each store.
    const QString storeColumn = byStore ? QStringLiteral("Stk.S_Store, ") : QString();
    const QString items = QStringLiteral("Mas.M_PLUCODE, Mas.M_DESC, Mas.M_ODESC, ");
    sql += QStringLiteral(" Group by ") + storeColumn + QStringLiteral("Mas.") + groupColumn + QStringLiteral(", ") +
           items + others.join(QStringLiteral(", ")) + QStringLiteral(", Mas.M_COLOR, Mas.M_SIZE");
    return sql + QStringLiteral(" Order by ") + storeColumn + QStringLiteral("Mas.") + groupColumn +
           QStringLiteral(", Mas.M_PLUCODE, Mas.M_DESC, Mas.M_ODESC, Mas.M_COLOR, Mas.M_SIZE");
}

framework::filter::FilterTexts salesStkFilterTexts(bool filter, bool skuCode,
                                                  const framework::analysis::AnalysisRanges &r)
{
    framework::filter::FilterTexts t;
    if (!filter)
        return t;
    // The names carry no "Mas." alias because the filter works on result columns: M_BRAND>='A' And
    // M_BRAND<='C'. A column must be in the Select to be used here.
    auto range = [](const char *column, const framework::analysis::CodeRange &c) {
        const QString name = QLatin1String(column);
        return name + QStringLiteral(">=") + data::quotedStr(c.from) + QStringLiteral(" And ") + name +
               QStringLiteral("<=") + data::quotedStr(c.to);
    };
    if (skuCode) {
        t.clientFilter = range("M_PLUCODE", r.plu);
        return t;
    }
    t.clientFilter = QStringList{range("M_BRAND", r.brand), range("M_CATEGORY", r.category),
                                 range("M_DEPARTMENT", r.department), range("M_GROUP", r.group),
                                 range("M_DEFAULT_SUPPLIER", r.supplier)}
                         .join(QStringLiteral(" AND "));
    return t;
}

double salesStkPercent(double numerator, double denominator)
{
    return denominator == 0 ? 0.0 : numerator / denominator * 100;
}

SalesStkFigures salesStkFigures(double salesCost, double salesAmt, double profit, double unitCostValue,
                                double avgCostValue)
{
    // Without sales the margin is whole, and sales from no stock value turn it over whole.
    const auto orWhole = [](double numerator, double denominator) {
        return denominator == 0 ? 100.0 : salesStkPercent(numerator, denominator);
    };
    // The order is that of the struct's members. Cost 80, sales 100, profit 20, unit cost value 50
    // and average cost value 40 give 25, 20, 200 and 250.
    return {salesStkPercent(profit, salesCost), orWhole(profit, salesAmt), orWhole(salesAmt, unitCostValue),
            orWhole(salesAmt, avgCostValue)};
}

}  // namespace stockanalysis::analysis
