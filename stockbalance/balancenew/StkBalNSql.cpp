// The (New) balance statement, OK's texts and the calculated figures.

#include "stockbalance/balancenew/StkBalNSql.h"

#include "framework/filter/Restriction.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/SqlText.h"

namespace stockbalance {

using data::quotedStr;
using framework::filter::StoreScope;

namespace {

// The pieces of the statement are joined by LF then CR, kept when a piece is empty.
const QString LfCr = QStringLiteral("\n\r");

// Indexed by the balance status. Entry 0 only fills the place of "no condition", so status 1 gives
// "> 0" and status 6 gives "<> 0"; the callers check the range before they index.
const char *const Operators[] = {"", "> 0", "= 0", "< 0", "<= 0", ">= 0", "<> 0"};

// The rest of the statement relies on the aliases Stk and App set here. The left join keeps
// movement rows that have no item; their item columns are then null.
QString fromText(Period period, bool stockOnly)
{
    const QString table = period == Period::LastMonth  ? QStringLiteral("STK_MOVEMENT_LMTH")
                          : period == Period::LastYear ? QStringLiteral("STK_MOVEMENT_LYR")
                                                       : QStringLiteral("STK_MOVEMENT");
    const QString stk = stockOnly ? table : QStringLiteral("\":NewStkBalStk:") + table + u'"';
    const QString app = stockOnly ? QStringLiteral("MAS_STOCK") : QStringLiteral("\":NewStkBalApp:MAS_STOCK\"");
    return QStringLiteral("FROM ") + stk + QStringLiteral(" Stk Left Join ") + app +
           QStringLiteral(" App on (App.M_plulinkid=Stk.S_PlulinkID) ");
}

// Any sort other than 1 puts the code first. Both orders hold the same seven columns and end in a
// comma, because a group tail follows directly.
QString sortText(int sort)
{
    return sort == 1 ? QStringLiteral("M_DESC, S_PLUCODE, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE, M_TYPE,")
                     : QStringLiteral("S_PLUCODE, M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE, M_TYPE,");
}

struct GroupText {
    const char *column;
    const char *tail;
};

// Each tail lists the six item columns that its leading column leaves over. Firebird refuses a
// selected column that is neither aggregated nor grouped, so a plain column added to the SELECT
// list must also be added here or in sortText.
GroupText groupText(NewGrouping grouping)
{
    switch (grouping) {
    case NewGrouping::Brand: return {"M_BRAND", "M_DEPARTMENT, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST "};
    case NewGrouping::Category: return {"M_CATEGORY", "M_BRAND, M_DEPARTMENT, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST "};
    case NewGrouping::Group: return {"M_GROUP", "M_DEPARTMENT, M_CATEGORY, M_BRAND, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST "};
    case NewGrouping::DefaultSupplier: return {"M_DEFAULT_SUPPLIER", "M_DEPARTMENT, M_CATEGORY, M_GROUP, M_BRAND, M_STOCKPACK, M_UNITCOST "};
    // Department leaves the switch for the return below, which also serves a value outside the
    // enum.
    case NewGrouping::Department: break;
    }
    return {"M_DEPARTMENT", "M_BRAND, M_CATEGORY, M_GROUP, M_DEFAULT_SUPPLIER, M_STOCKPACK, M_UNITCOST "};
}

QString rangeText(const char *column, const CodeRange &r)
{
    return QLatin1String(column) + QStringLiteral(">=") + quotedStr(r.from) + QStringLiteral(" AND ") +
           QLatin1String(column) + QStringLiteral("<=") + quotedStr(r.to);
}

QString fromToLine(const char *what, const CodeRange &r)
{
    return QLatin1String(what) + QStringLiteral(" From ") + r.from + QStringLiteral(" to ") + r.to;
}

}  // namespace

// Tests the summed balance after grouping, whereas newBalanceRowCondition tests the single rows
// before it; newBalanceSql applies both for the same status.
QString newBalanceHaving(int status)
{
    if (status < 1 || status > 6)
        return {};
    return QStringLiteral("Having SUM(Stk.S_Balance) ") + QLatin1String(Operators[status]);
}

// Drops movement rows before they are summed. With status 1 and store balances of 5 and -3, only
// the 5 reaches the sum, so the item shows 5 and not 2. The text starts with "and" because it has
// to follow a WHERE.
QString newBalanceRowCondition(int status)
{
    if (status < 1 || status > 6)
        return {};
    return QStringLiteral(" and (Stk.S_Balance ") + QLatin1String(Operators[status]) + u')';
}

// All stores give an empty text, and newBalanceSql then has to supply the WHERE itself.
QString newBalanceStoreText(const framework::filter::StoreChoice &store)
{
    switch (store.scope) {
    case StoreScope::Store:
        return QStringLiteral("WHERE S_STORE=") + quotedStr(store.code) + u' ';
    case StoreScope::Region: {
        QStringList quoted;
        for (const QString &code : store.regionStores)
            quoted << quotedStr(code);
        return QStringLiteral("WHERE S_STORE IN (") + quoted.join(u',') + QStringLiteral(") ");
    }
    case StoreScope::All: break;
    }
    return {};
}

QString newBalanceSql(const NewBalanceChoices &c)
{
    const GroupText g = groupText(c.grouping);
    const QString groupBy = QStringLiteral("GROUP BY ") + QLatin1String(g.column) + u',' + sortText(c.sort) +
                            QLatin1String(g.tail);
    // Without a store term the row condition would follow FROM without WHERE.
    QString condition = newBalanceRowCondition(c.balanceStatus);
    if (!c.restrictionTerm.isEmpty())
        condition += QStringLiteral(" and ") + c.restrictionTerm;
    const QString store = newBalanceStoreText(c.store);
    // With all stores, status 1 and no restriction this yields "WHERE 1=1 and (Stk.S_Balance >
    // 0)"; without any condition no WHERE is written.
    if (store.isEmpty() && !condition.isEmpty())
        condition = QStringLiteral("WHERE 1=1") + condition;
    // The report breaks its groups on the grouping column: the rows come in that order.
    const QString orderBy = QStringLiteral("ORDER BY ") + QLatin1String(g.column) + u',' + sortText(c.sort) +
                            QLatin1String(g.tail);
    // The value sums multiply row by row, each with its own average cost: 30 pieces at 2 and 10 at
    // 4 give 100. S_AVGCOST is a plain average of the rows, here 3, so 40 pieces times it would
    // give 120 instead.
    return QStringLiteral(
               "SELECT S_PLUCODE, Avg(M_OrdQty) S_OrdQty, Avg(M_NormLevl) S_NormLevl, Avg(S_AVGCOST) S_AVGCOST, "
               "Sum(S_BALANCE) S_BALANCE,Sum(S_COMMIT_IN) S_COMMIT_IN, Sum(S_COMMIT_OUT) S_COMMIT_OUT, "
               "Sum(S_TRANSIT_IN) S_TRANSIT_IN,Sum(S_TRANSIT_OUT) S_TRANSIT_OUT,"
               "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out) TotalBalWHS,"
               "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out)*Stk.S_AvgCost) TotalBalWHSVal,"
               "Sum(Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In) TotalBalEST,"
               "Sum((Stk.S_Balance-Stk.S_TRANSIT_Out+Stk.S_TRANSIT_In)*Stk.S_AvgCost) TotalBalESTVal,"
               "M_DESC, M_ODESC, M_SHORTDESC, M_COLOR, M_SIZE,M_DEPARTMENT, M_BRAND, M_CATEGORY, M_GROUP, "
               "M_STOCKPACK, M_DEFAULT_SUPPLIER, M_UNITCOST, M_TYPE ") +
           fromText(c.period, c.stockOnly) + LfCr + store + LfCr + condition + LfCr + groupBy + LfCr +
           newBalanceHaving(c.balanceStatus) + LfCr + orderBy;
}

// The App prefix must match the alias set in fromText. A supplier login is tested first and gets a
// term built from supplierTable and the user code; the item column term is then not used.
QString itemRestrictionTerm(const session::UserRestriction &user, const QString &supplierTable)
{
    if (user.supplierLogin())
        return framework::filter::supplierItemsSqlTerm(QStringLiteral("App.M_PluLinkID"), supplierTable, user.userCode);
    return user.sqlTerm(session::itemColumns(QStringLiteral("App.")));
}

QString newBalanceDocName(NewGrouping grouping)
{
    switch (grouping) {
    case NewGrouping::Brand: return QStringLiteral("(N) Stock Balance By Brand");
    case NewGrouping::Category: return QStringLiteral("(N) Stock Balance By Category");
    case NewGrouping::Group: return QStringLiteral("(N) Stock Balance By Group");
    case NewGrouping::DefaultSupplier: return QStringLiteral("(N) Stock Balance By Supplier");
    case NewGrouping::Department: break;
    }
    return QStringLiteral("(N) Stock Balance By Department");
}

// Builds the row filter and its printed wording side by side, so a range added to one belongs in
// the other. The type filter is in every result; with the filter off it stands alone and criteria
// stays empty.
NewBalanceFilterTexts newBalanceFilterTexts(const NewBalanceRanges &r)
{
    NewBalanceFilterTexts t;
    t.clientFilter = QLatin1String(NewBalanceTypeFilter);
    if (!r.filter)
        return t;
    const QString cr = QStringLiteral("\r");
    // The code range replaces the five group ranges: the early return means that values left in
    // those have no effect.
    if (r.skuCode) {
        t.clientFilter += QStringLiteral(" AND S_PLUCODE>=") + quotedStr(r.plu.from) + QStringLiteral(" AND S_PLUCODE<=") +
                          quotedStr(r.plu.to);
        t.criteria = QStringLiteral("Filter Criteria :-") + cr + fromToLine("Product Code", r.plu);
        return t;
    }
    t.clientFilter += QStringLiteral(" AND ") + rangeText("M_BRAND", r.brand) + QStringLiteral(" AND ") +
                      rangeText("M_CATEGORY", r.category) + QStringLiteral(" AND ") + rangeText("M_GROUP", r.group) +
                      QStringLiteral(" AND ") + rangeText("M_DEPARTMENT", r.department) + QStringLiteral(" AND ") +
                      rangeText("M_DEFAULT_SUPPLIER", r.supplier);
    t.criteria = QStringLiteral("Filter Criteria :-") + cr + fromToLine("Brand", r.brand) + cr +
                 fromToLine("Category", r.category) + cr + fromToLine("Group", r.group) + cr +
                 fromToLine("Department", r.department) + cr + fromToLine("Supplier", r.supplier);
    return t;
}

// For example, balance 10, unit cost 2.5, transit in 3 and out 1, foreign 1 and local 4 give a
// total cost of 25, a real balance of 12 and a converted cost of 25 * 1 / 4 = 6.25.
NewBalanceFigures newBalanceFigures(const NewBalanceRow &row, CostBase cost, const CurrencyRate &currency)
{
    NewBalanceFigures f;
    f.printCost = cost == CostBase::Average ? row.avgCost : row.unitCost;
    // Costs are valued on the plain balance; goods in transit change balanceReal only.
    f.totalCost = row.balance * f.printCost;
    f.balanceReal = row.balance + row.transitIn - row.transitOut;
    // A local rate of zero cannot be divided by, so the cost is then passed on unconverted.
    f.convertedCost = currency.local != 0 ? row.balance * f.printCost * currency.foreign / currency.local
                                          : row.balance * f.printCost;
    return f;
}

QString currencyFigureText(double value)
{
    // The mask asks for two fixed decimals and up to six more where the value has them, which
    // keeps small unit costs readable.
    return platform::formatFloat(QStringLiteral("#0.00######"), value);
}

}  // namespace stockbalance
