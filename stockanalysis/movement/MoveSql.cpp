// The stock movement statements and figures.

#include "stockanalysis/movement/MoveSql.h"

#include "platform/core/DecimalValue.h"
#include "platform/core/Rounding.h"
#include "platform/data/SqlText.h"

#include <QStringList>
#include <cmath>

namespace stockanalysis {

namespace {

// Builds the SQL texts of the stock movement report and works out an item's figures, with no
// database access and no state of its own. sumColumns fixes the order of the 32 sums that
// moveSumsSql selects, and moveFigures reads them back purely by position, so those two have to
// change together. The item, sum, key and price statements all return a link id by which their
// rows can be matched. promotionRange turns a period into the dates that promotionSql takes.
const QString CrLf = QStringLiteral("\r\n");

// Chooses the column family, while moveFiguresTable chooses the table. Year to date therefore
// reads the Y columns of Stk_Movement, and last month reads the plain columns of
// Stk_Movement_LMth.
bool yearly(MovePeriod p) { return p == MovePeriod::YearToDate || p == MovePeriod::LastYear; }

// The 32 sums of a period family, in column order.
QStringList sumColumns(MovePeriod period)
{
    // These 22 names are followed by two sums for lost stock, two for the balance and six for
    // billing, which makes 32. Each quantity stands directly before its value, as moveFigures
    // expects.
    const char *const pairs[] = {"OpenBal", "OpenBal_Cost", "Delivery", "Delivery_Amt", "Receive", "Receive_Cost",
                                 "Adjust",  "Adjust_Cost",  "Return",   "Return_Cost",  "TrfIn",   "TrfIn_Cost",
                                 "TrfOut",  "TrfOut_Cost",  "Sale",     "Sale_Amt",     "HMSale",  "HMSale_Amt",
                                 "ProIn",   "ProIn_Cost",   "ProOut",   "ProOut_Cost"};
    const QString y = yearly(period) ? QStringLiteral("Y") : QString();
    QStringList c;
    for (const char *p : pairs)
        c << QStringLiteral("sum(S_") + y + QLatin1String(p) + u')';
    // By month, lost stock is the previous balance less the stock take. By year it is what the
    // movements should have left less the actual balance: opening 10, received 5, sold 3 and a
    // balance of 11 give 1 lost.
    QString lost = QStringLiteral("(S_Balance_Prev - S_StkTake)");
    if (yearly(period))
        lost = QStringLiteral("(S_YOpenBal + S_YReceive + S_YTrfIn + S_YAdjust + S_YProIn + S_YINBOUND - S_YDelivery - "
                              "S_YReturn - S_YTrfOut - S_YSale - S_YHMSale - S_YProOut - S_YOUTBOUND - S_Balance)");
    // The brackets inside lost also serve as those of the first sum. In the second, each row is
    // multiplied by its own average cost before summing, so rows with different costs are valued
    // separately.
    c << QStringLiteral("sum") + lost << QStringLiteral("sum(") + lost + QStringLiteral(" * S_AvgCost)");
    // The balance has no Y column, so both families read the same one.
    c << QStringLiteral("sum(S_Balance)") << QStringLiteral("sum(S_Balance*S_AvgCost)");
    for (const char *b : {"INBOUND", "INBOUND_AMT", "INBOUND_COST", "OUTBOUND", "OUTBOUND_AMT", "OUTBOUND_COST"})
        c << QStringLiteral("Sum(S_") + y + QLatin1String(b) + u')';
    return c;
}

// Gives a list such as '01','02' for use inside IN brackets.
QString quotedStores(const QStringList &stores)
{
    QStringList q;
    for (const QString &s : stores)
        q << data::quotedStr(s);
    return q.join(u',');
}

}  // namespace

QString movePeriodText(MovePeriod p)
{
    static const char *const texts[] = {"Month To Date", "Year To Date", "Last Month", "Last Year"};
    // A value outside the enum is clamped to the first or last text instead of reading past the
    // array.
    return QLatin1String(texts[qBound(0, int(p), 3)]);
}

QString moveFiguresTable(MovePeriod p)
{
    // Month to date and year to date share Stk_Movement and differ only in the columns summed.
    switch (p) {
    case MovePeriod::LastMonth: return QStringLiteral("Stk_Movement_LMth");
    case MovePeriod::LastYear: return QStringLiteral("Stk_Movement_LYr");
    default: return QStringLiteral("Stk_Movement");
    }
}

QString moveSumsSql(MovePeriod period, const framework::filter::StoreChoice &store)
{
    QString sql = QStringLiteral("Select S_PluLinkID, ") + sumColumns(period).join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + moveFiguresTable(period);
    const QString term = framework::filter::storeTerm(QStringLiteral("S_Store"), store);
    // An empty term means no store limit, so the where clause is left out altogether.
    if (!term.isEmpty())
        sql += CrLf + QStringLiteral("where ") + term;
    // Every item's sums at once, one row per item.
    return sql + CrLf + QStringLiteral("Group By S_PluLinkID");
}

QString moveOrderBy(MoveGroup grouping, int sort)
{
    // Only the first four MoveGroup values index this array; the two supplier groupings return
    // before it is used, so new groupings must not be placed among those four.
    static const char *const groups[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department"};
    // Sku Code adds nothing, because every order already ends in M_PluLinkID. Department with sort
    // 3 gives "Mas.M_Department,Mas.M_Barcode,Mas.M_PluLinkID".
    static const char *const sorts[] = {"", "Mas.M_Desc,", "Mas.M_Alu,", "Mas.M_Barcode,"};
    const QString s = QLatin1String(sorts[qBound(0, sort, 3)]);
    // The sort is ignored here, as the supplier statement selects no description, Alu or barcode.
    if (grouping == MoveGroup::Supplier)
        return QStringLiteral("Mas.M_Supplier,Mas.M_PluLinkID");
    if (grouping == MoveGroup::DefaultSupplier)
        return QStringLiteral("Mas.M_Default_Supplier, ") + s + QStringLiteral("Mas.M_PluLinkID");
    return QLatin1String(groups[qBound(0, int(grouping), 3)]) + u',' + s + QStringLiteral("Mas.M_PluLinkID");
}

QString moveItemsSql(MoveGroup grouping, int sort, const QString &restriction)
{
    const bool supplier = grouping == MoveGroup::Supplier;
    // Both tables take the alias Mas, so moveOrderBy can name its columns the same way for either.
    QString sql = supplier
        ? QStringLiteral("Select Mas.M_Supplier, Mas.M_Plucode, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_CS_Row, "
                         "Mas.M_CS_Col\r\nFrom Mas_Stock_Supp Mas")
        : QStringLiteral("Select Mas.M_Plucode, Mas.M_Desc, Mas.M_ODesc, Mas.M_Color, Mas.M_Size, Mas.M_Barcode, "
                         "Mas.M_Alu, Mas.M_LinkCode, Mas.M_PluLinkID, Mas.M_Group, Mas.M_Department, Mas.M_Category, "
                         "Mas.M_Brand, Mas.M_Default_Supplier, Mas.M_StockPack, Mas.M_TYPE, Mas.M_CS_Row, "
                         "Mas.M_CS_Col, Mas.M_UnitCost, Mas.M_Sub_Brand, Mas.M_Sub_Category, Mas.M_Sub_Department, "
                         "Mas.M_Sub_Group\r\nFrom Mas_Stock Mas");
    QStringList terms;
    // Non-inventory items and packages never show (the item and supplier rows carry no type).
    if (!supplier)
        terms << QStringLiteral("(Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM')");
    if (!restriction.isEmpty())
        terms << restriction;
    // The supplier list without a restriction has no terms and so gets no Where.
    if (!terms.isEmpty())
        sql += CrLf + QStringLiteral("Where ") + terms.join(QStringLiteral(" and "));
    return sql + CrLf + QStringLiteral("Order By ") + CrLf + moveOrderBy(grouping, sort);
}

QString moveKeysSql(const framework::filter::StoreChoice &store)
{
    QString sql = QStringLiteral("Select Distinct S_PluLinkID From Stk_Movement");
    const QString term = framework::filter::storeTerm(QStringLiteral("S_Store"), store);
    return term.isEmpty() ? sql : sql + CrLf + QStringLiteral("where ") + term;
}

QString moveCheckSql(MovePeriod period, const framework::filter::StoreChoice &store)
{
    // Checks the table the period's sums come from, so the answer fits the period chosen.
    return framework::filter::storePresenceSql(moveFiguresTable(period), store);
}

QString movePriceSql(bool withUnitPrice, const QString &level)
{
    // Returns the same two columns as the priced statement, so the result can be read the same way
    // in both cases.
    if (!withUnitPrice)
        return QStringLiteral("Select M_PluLinkID, M_Price From Mas_Stock_Price\r\nWhere M_Level = 'XXXXXX'\r\n"
                              "Order By M_PluLinkID");
    // Only rows with both quantities at 1 count, which keeps prices for larger quantities out of
    // the unit price.
    return QStringLiteral("Select M_PluLinkID, M_Price From Mas_Stock_Price\r\nWhere M_Level = ") +
           data::quotedStr(level) + QStringLiteral(" and M_Qty = 1 and M_OfQty = 1\r\nOrder By M_PluLinkID");
}

QString daysInMonthText(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return QStringLiteral("30");
    case 2: return year % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28");
    default: return QStringLiteral("31");
    }
}

// Both ends of the range are included; promotionSql adds a day to the end and compares with less
// than.
DateRange promotionRange(MovePeriod period, const QDate &today)
{
    const int y = today.year(), m = today.month();
    switch (period) {
    case MovePeriod::MonthToDate: return {QDate(y, m, 1), today};
    case MovePeriod::YearToDate: return {QDate(y, 1, 1), today};
    case MovePeriod::LastMonth: {
        // In January the month before is 12 of the previous year. For a day in March 2024, pm is 2
        // and the range runs from 1 to 29 February.
        const int pm = m == 1 ? 12 : m - 1, py = m == 1 ? y - 1 : y;
        return {QDate(py, pm, 1), QDate(py, pm, daysInMonthText(pm, py).toInt())};
    }
    case MovePeriod::LastYear: return {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
    }
    // Reached only by a value outside the enum, which gives a range of today alone.
    return {today, today};
}

QString promotionSql(const framework::filter::StoreChoice &store, const DateRange &range)
{
    using framework::filter::StoreScope;
    // Store and region scopes each add a term; any other scope leaves the totals unlimited by
    // store.
    QString where = QStringLiteral(" WHERE SDTL_STATUS='NS' ");
    if (store.scope == StoreScope::Store)
        where += QStringLiteral("AND SDTL_STORE=") + data::quotedStr(store.code);
    else if (store.scope == StoreScope::Region)
        where += QStringLiteral("AND SDTL_STORE IN (") + quotedStores(store.regionStores) + u')';
    // The close date carries a time: the whole last day counts.
    return QStringLiteral(" SELECT SDTL_STORE, SDTL_DISCTYPE, SUM(SDTL_NETPRICE) SDTL_PROMOTION_TOTAL FROM POS_SALESDTL ") +
           where + QStringLiteral(" AND SDTL_CLOSEDATE>=") + data::sqlDate(range.from) +
           QStringLiteral(" AND SDTL_CLOSEDATE<") + data::sqlDate(range.to.addDays(1)) +
           QStringLiteral(" AND SDTL_PLULINKID='' ") + QStringLiteral(" GROUP BY SDTL_STORE, SDTL_DISCTYPE") +
           QStringLiteral(" ORDER BY SDTL_STORE, SDTL_DISCTYPE");
}

double moveCurrency(double v)
{
    // A value that is not finite becomes 0, so a bad division cannot spread into later figures.
    // Halves go to the even digit: 0.03125 gives 0.0312 and 0.09375 gives 0.0938. Adding 0.0 turns
    // a negative zero into a plain one.
    return std::isfinite(v) ? platform::RoundToMode(v, -4, int(platform::RoundMode::HalfEven)) + 0.0 : 0;
}

MoveFigures moveFigures(const MoveSums &s, double unitCost, double unitPrice)
{
    MoveFigures f;
    // Both arrays list the same 13 movements in the order of sumColumns. Entry i takes its
    // quantity from 2i and its value from 2i + 1, so sales, entry 7, reads sums 14 and 15.
    // Quantities are kept unrounded, values go through moveCurrency.
    double *const qty[] = {&f.open, &f.delivery, &f.receive, &f.adjust, &f.ret, &f.trfIn, &f.trfOut, &f.sales,
                           &f.hmSales, &f.proIn, &f.proOut, &f.lost, &f.bal};
    double *const val[] = {&f.openVal, &f.deliveryVal, &f.receiveVal, &f.adjustVal, &f.retVal, &f.trfInVal,
                           &f.trfOutVal, &f.salesVal, &f.hmSalesVal, &f.proInVal, &f.proOutVal, &f.lostVal, &f.balVal};
    for (int i = 0; i < 13; ++i) {
        *qty[i] = s[size_t(2 * i)];
        *val[i] = moveCurrency(s[size_t(2 * i + 1)]);
    }
    // Billing starts after the 13 pairs and has three sums each way: quantity, price and cost.
    f.billIn = s[26];
    f.billInPrice = moveCurrency(s[27]);
    f.billInCost = moveCurrency(s[28]);
    f.billOut = s[29];
    f.billOutPrice = moveCurrency(s[30]);
    f.billOutCost = moveCurrency(s[31]);

    // These use the unit cost unrounded, unlike uCostVal below. With a balance of 1000 and a cost
    // of 0.03125, balValCost is 31.25 while uCostVal is 31.2.
    f.lostValCost = f.lost * unitCost;
    f.balValCost = f.bal * unitCost;
    f.openValCost = f.open * unitCost;
    f.deliveryValCost = f.delivery * unitCost;
    f.receiveValCost = f.receive * unitCost;
    f.adjustValCost = f.adjust * unitCost;
    f.retValCost = f.ret * unitCost;
    f.trfInValCost = f.trfIn * unitCost;
    f.trfOutValCost = f.trfOut * unitCost;
    f.proInValCost = f.proIn * unitCost;
    f.proOutValCost = f.proOut * unitCost;

    const double price = moveCurrency(unitPrice);
    const double cost = moveCurrency(unitCost);
    f.totalPrice = moveCurrency(f.bal * price);
    // A zero balance has no average cost, so 0 is used instead of dividing.
    f.avgCost = f.bal != 0 ? moveCurrency(f.balVal / f.bal) : 0;
    f.uCostVal = moveCurrency(f.bal * cost);
    // Without a price both markdowns stay 0. A price of 10 with a unit cost of 6 and an average
    // cost of 7 gives 40 and 30 percent.
    if (price != 0) {
        f.markDownUC = (price - cost) / price * 100;
        f.markDownAC = (price - f.avgCost) / price * 100;
    }
    // The test uses the rounded quantity, so one that rounds to zero at four decimals counts as no
    // sales; the division itself uses the unrounded quantity.
    f.avgSold = moveCurrency(f.sales) != 0 ? moveCurrency(f.salesVal / f.sales) : 0;
    return f;
}

}  // namespace stockanalysis
