// The sales and delivery statements and their calculated figures.

#include "sales/SalesSql.h"

#include "session/uni_Common.h"
#include "platform/core/Rounding.h"
#include "platform/data/SqlText.h"

#include <QStringList>
#include <cmath>

namespace sales {

using framework::filter::StoreChoice;
using framework::filter::StoreScope;

namespace {

// Turns the filters' choices into SQL text and rounded figures without opening a dataset. The
// by-customer statements share one set of store, date and document terms, and the AR statements
// share arConditions, whose terms begin with AND and so need an open ON clause before them. Radio
// indexes are clamped before they select from a text table, and the ratios return 0 for a zero
// total. Fragments carry their own blanks and commas, so a changed ending affects whatever is
// appended next.
const QString CrLf = QStringLiteral("\r\n");

// Four decimals, halves to the even neighbour, as a currency value holds them.
double currency(double v)
{
    // Adding 0.0 turns a negative zero into plain zero, so -0.00001 gives 0 and not -0. A half
    // goes to the even digit: 0.03125 becomes 0.0312. Infinite and NaN input gives 0.
    return std::isfinite(v) ? platform::RoundToMode(v, -4, 1) + 0.0 : 0;
}

QString quotedList(const QStringList &codes)
{
    // Each code is quoted on its own before joining, so S1 and S2 give 'S1','S2'. Quoting the
    // joined text would make one literal of the whole list.
    QStringList quoted;
    for (const QString &code : codes)
        quoted << data::quotedStr(code);
    return quoted.join(u',');
}

// "(<column> = 'S1')" or "(<column> In ('S1','S2'))"; empty for all stores.
QString custStoreTerm(const QString &column, const StoreChoice &store)
{
    if (store.scope == StoreScope::Store)
        return u'(' + column + QStringLiteral(" = ") + data::quotedStr(store.code) + u')';
    if (store.scope == StoreScope::Region)
        return u'(' + column + QStringLiteral(" In (") + quotedList(store.regionStores) + QStringLiteral("))");
    // The empty text tells the callers to leave out the joining "and" as well.
    return {};
}

// A supplier login's items: "(S_PluCode In ('P1','P2'))", nothing at all for none.
QString supplierItemTerm(const QString &prefix, const CustChoices &c)
{
    if (!c.supplierLogin)
        return {};
    // A supplier without items must get no rows. Dropping the term would list every supplier's
    // lines, so a condition that is never true takes its place.
    if (c.supplierItems.isEmpty())
        return QStringLiteral(" and (1 = 0)");
    return QStringLiteral(" and (") + prefix + QStringLiteral("S_PluCode In (") + quotedList(c.supplierItems) +
           QStringLiteral("))");
}

QString dateTerms(const QString &prefix, const CustChoices &c)
{
    // Both dates are included. The text starts without "and" and ends without a blank, so the
    // caller supplies what goes before it. The prefix is "Stk." where the ledger is joined to the
    // customer master and empty where the ledger stands alone.
    return prefix + QStringLiteral("S_Date >= ") + data::sqlDate(c.from) + QStringLiteral(" and ") + prefix +
           QStringLiteral("S_Date <= ") + data::sqlDate(c.to) + QStringLiteral(" and ") + prefix +
           QStringLiteral("S_Document = 'D'") + supplierItemTerm(prefix, c);
}

// Each entry ends in a comma except the last, which ends in a blank because "FROM " follows
// directly; a new sum belongs before S_PROFIT. The columns are qualified with S, so a statement
// using them must give the ledger that alias.
const char *const Sums[] = {"SUM(S.S_QTY) S_QTY, ",           "SUM(S.S_COST) S_COST, ",
                            "SUM(S.S_PRICE) S_PRICE, ",       "SUM(S.S_DISCOUNT) S_DISCOUNT, ",
                            "SUM(S.S_COSTDISC) S_COSTDISC, ", "SUM(S.S_TOTAL) S_TOTAL, ",
                            "SUM(S.S_COSTTOTAL) S_COSTTOTAL, ", "SUM(S.S_TOTAL-S.S_COSTTOTAL) S_PROFIT "};

QString sums()
{
    QString s;
    for (const char *sum : Sums)
        s += QLatin1String(sum);
    return s;
}

// Indexed by the grouping. The cases of detailHead, the heads of detailOrderHead and the captions
// of arGroupCaption follow the same order and must change together with it.
const char *const GroupColumns[] = {"MAS.M_BRAND", "MAS.M_CATEGORY", "MAS.M_GROUP", "MAS.M_DEPARTMENT",
                                    "MAS.M_DEFAULT_SUPPLIER"};

// Out-of-range groupings go to the nearest end: -1 becomes brand, 7 becomes default supplier. The
// table lookups rely on this.
int groupIndex(int grouping) { return qBound(0, grouping, 4); }

// The item columns with the grouping's alias placed as the consolidated detail places it.
QString detailHead(int grouping)
{
    // Whatever the grouping, the chosen column is selected a second time as M_GROUPBY, so a reader
    // of the rows needs only one name. The cases differ in which column is doubled and where the
    // alias stands. Each ends in a comma because more columns follow.
    switch (groupIndex(grouping)) {
    case 1:
        return QStringLiteral("SELECT MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_CATEGORY M_GROUPBY, "
                              "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, ");
    case 2:
        return QStringLiteral("SELECT MAS.M_GROUP M_GROUPBY, MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, "
                              "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, ");
    case 3:
        return QStringLiteral("SELECT MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_DEPARTMENT M_GROUPBY, MAS.M_CATEGORY, "
                              "MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, ");
    case 4:
        return QStringLiteral("SELECT MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_DEFAULT_SUPPLIER, "
                              "MAS.M_DEFAULT_SUPPLIER M_GROUPBY, MAS.M_BRAND, ");
    default:
        return QStringLiteral("SELECT MAS.M_GROUP, MAS.M_DEPARTMENT, MAS.M_CATEGORY, MAS.M_DEFAULT_SUPPLIER, "
                              "MAS.M_BRAND, MAS.M_BRAND M_GROUPBY, ");
    }
}

QString detailOrderHead(int grouping)
{
    // The grouping column is the first sort key, which keeps the rows of a group together. The
    // trailing comma requires the caller to add an item sort.
    static const char *heads[] = {"Order BY MAS.M_Brand, ", "Order BY MAS.M_Category, ", "Order BY MAS.M_Group, ",
                                  "Order BY MAS.M_Department, ", "Order BY MAS.M_Default_supplier, "};
    return QLatin1String(heads[groupIndex(grouping)]);
}

// " AND S.S_Store='S01' ", or the region's stores as one OR-list.
QString arStoreTerm(const StoreChoice &store, const QString &alias, bool upperAnd)
{
    const QString column = alias + QStringLiteral(".S_STORE=");
    const QString conj = upperAnd ? QStringLiteral(" AND ") : QStringLiteral(" And ");
    if (store.scope == StoreScope::Store)
        return conj + alias + QStringLiteral(".S_Store=") + data::quotedStr(store.code) + u' ';
    if (store.scope == StoreScope::Region && !store.regionStores.isEmpty()) {
        QString terms;
        for (const QString &code : store.regionStores)
            terms += u' ' + column + data::quotedStr(code) + QStringLiteral(" OR ");
        // Every term ends in " OR ", so the last one leaves "OR " too many. For S01 and S02 the
        // list ends "S.S_STORE='S02' OR "; dropping three characters leaves "S.S_STORE='S02' "
        // before the closing bracket.
        terms.chop(3);
        return QStringLiteral(" And (") + terms + u')';
    }
    return {};
}

}  // namespace

// --- by customer ---------------------------------------------------------------

QString custCustomerOrder(int groupBy, int customerSort)
{
    // Positions of the select list: code 1, description 2, class 4, type 5.
    const QString group = groupBy == 1 ? QStringLiteral("5") : QStringLiteral("4");
    // The numbers refer to the select list of custCustomerSql, so a column inserted there shifts
    // them. Type with description gives "5,2,1": customers with equal descriptions are then
    // ordered by code.
    return customerSort == 1 ? group + QStringLiteral(",2,1") : group + QStringLiteral(",1");
}

QString custLineOrder(int ledgerSort)
{
    // Each order names the same four columns with the chosen one first, so lines that tie on it
    // still come in a definite order.
    static const char *orders[] = {"S_RefNo, S_Date, S_Store, S_PluCode", "S_Date, S_RefNo, S_Store, S_PluCode",
                                   "S_Store, S_RefNo, S_Date, S_PluCode", "S_PluCode, S_RefNo, S_Date, S_Store"};
    return QLatin1String(orders[qBound(0, ledgerSort, 3)]);
}

QString custCustomerCondition(const CustChoices &c)
{
    const QString store = custStoreTerm(QStringLiteral("Stk.S_Store"), c.store);
    // Goes straight after "Where", so it must not begin with "and". With no store term it starts
    // at the date.
    return (store.isEmpty() ? QString() : store + QStringLiteral(" and ")) + dateTerms(QStringLiteral("Stk."), c);
}

QString custLineCondition(const CustChoices &c)
{
    const QString store = custStoreTerm(QStringLiteral("S_Store"), c.store);
    // The leading "and" needs a condition before it: the customer match in custLineSql, the S_ID
    // test in custTotalSql.
    return QStringLiteral("and ") + (store.isEmpty() ? QString() : store + QStringLiteral(" and ")) +
           dateTerms(QString(), c);
}

QString custStatusTerm(SalesStatus status)
{
    // The column has no table prefix, so the term suits the statements that read Stk_SLedger
    // alone. Inbox leaves the switch and adds no term, which lets every status through.
    switch (status) {
    case SalesStatus::Hold: return QStringLiteral(" And S_Status='H' ");
    case SalesStatus::Post: return QStringLiteral(" And S_Status='P' ");
    case SalesStatus::Trash: return QStringLiteral(" And S_Status='T' ");
    case SalesStatus::Inbox: break;
    }
    return {};
}

QString custCheckSql(const StoreChoice &store)
{
    // The check runs on Stk_MLedger, where the store column is S_Store_From and not the S_Store of
    // the lines.
    return framework::filter::storePresenceSql(QStringLiteral("Stk_MLedger"), store, QStringLiteral("S_Store_From"));
}

QString custCustomerSql(const CustChoices &c)
{
    QStringList lines;
    // Distinct folds the many delivery lines of a customer into one row. The ledger leads the left
    // join, so the ledger, not the master, decides which customers appear.
    lines << QStringLiteral("Select Distinct Stk.S_Customer M_CODE, Mas.M_Desc, Mas.M_ODesc, Mas.M_Class, Mas.M_Type")
          << QStringLiteral("From \":CoDeliveryCustFilterStk:Stk_SLedger\" Stk")
          << QStringLiteral("Left Join \":CoDeliveryCustFilterApp:Mas_Customer\" Mas On (Mas.M_Code = Stk.S_Customer)")
          << QStringLiteral("Where ") + CrLf + custCustomerCondition(c) << QStringLiteral("Order By ")
          << custCustomerOrder(c.groupBy, c.customerSort);
    return lines.join(CrLf);
}

QString custLineSql(const CustChoices &c)
{
    QStringList lines;
    // The condition and status are built by the same calls as in custTotalSql. A change made to
    // only one of the two would let the lines and the totals disagree.
    lines << QStringLiteral("Select S_Customer, S_PluLinkID, S_ID, S_Qty, S_Price, S_Discount, S_Total, S_Cost, "
                            "S_CostDisc, S_CostTotal, S_Store, S_Document, S_Date, S_PluCode, S_RefNo")
          << QStringLiteral("From Stk_SLedger") << QStringLiteral("Where S_Customer=:M_Code")
          << custLineCondition(c) + custStatusTerm(c.status) << QStringLiteral("Order By ") << custLineOrder(c.ledgerSort);
    return lines.join(CrLf);
}

QString custTotalSql(const CustChoices &c)
{
    QStringList lines;
    // Without a Group By the statement returns one row even when no line matches; its sums are
    // then null. The S_ID test also gives custLineCondition the condition its leading "and" has to
    // follow.
    lines << QStringLiteral("Select Sum(S_Qty) S_QTY, Sum(S_Price) S_PRICE, Sum(S_Discount) S_DISCOUNT, "
                            "Sum(S_Total) S_TOTAL, Sum(S_Cost) S_COST, Sum(S_CostDisc) S_COSTDISC, "
                            "Sum(S_CostTotal) S_COSTTOTAL")
          << QStringLiteral("From Stk_SLedger") << QStringLiteral("Where S_ID<>'0'")
          << custLineCondition(c) + custStatusTerm(c.status);
    return lines.join(CrLf);
}

// For quantity 3, total 100, cost 70, discount 10 and rate 5 the profit is 30, the rebate 1.5, the
// net price 33.3333, the discount per item 3.3333 and the margin 30.
CustFigures custFigures(double qty, double total, double costTotal, double discount, double rate)
{
    CustFigures f;
    const double t = currency(total);
    // Total and cost are rounded before they are subtracted and the difference is rounded again,
    // so the profit matches the four-decimal amounts.
    f.profit = currency(t - currency(costTotal));
    // The rebate is cut, not rounded: a profit of 12.3456 at 5 percent is 0.61728 and gives
    // 0.6172. A rate that is not finite leaves it at 0.
    if (std::isfinite(rate))
        f.rebate = session::RoundValue(f.profit * rate / 100.0, -4, 3, true) + 0.0;
    // Without a usable quantity both unit figures keep their initial 0. A negative quantity is
    // divided as usual.
    if (qty != 0 && std::isfinite(qty)) {
        f.netPrice = currency(t / qty);
        f.itemDisc = currency(currency(discount) / qty);
    }
    f.profitMgn = marginOf(f.profit, t);
    return f;
}

double marginOf(double profit, double total)
{
    if (total == 0 || !std::isfinite(total) || !std::isfinite(profit))
        return 0;
    // Only the two amounts are rounded, not the percentage: 10 of 30 gives 33.333..., and the
    // display decides the decimals.
    return currency(profit) / currency(total) * 100.0 + 0.0;
}

bool parseRebateRate(const QString &text, double *rate)
{
    if (text.isEmpty() || text.count(u'.') > 1 || text == u".")
        return false;
    for (const QChar ch : text)
        if (!ch.isDigit() && ch != u'.')
            return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The caller's rate is written only on success, so a rejected text leaves the earlier value in
    // place.
    if (ok)
        *rate = v;
    return ok;
}

// --- AR analyses -----------------------------------------------------------------

ArTables arTables(const QString &stkConnection, const QString &appConnection)
{
    // The connection goes into the quoted table name, which lets one statement join tables reached
    // through two connections.
    return {QStringLiteral("\":") + stkConnection + QStringLiteral(":STK_SLEDGER\""),
            QStringLiteral("\":") + appConnection + QStringLiteral(":MAS_STOCK\"")};
}

QString arGroupColumn(int grouping) { return QLatin1String(GroupColumns[groupIndex(grouping)]); }

QString arGroupCaption(int grouping)
{
    static const char *captions[] = {"Group By : Brand", "Group By : Category", "Group By : Group",
                                     "Group By : Department", "Group By : Default Supplier"};
    return QLatin1String(captions[groupIndex(grouping)]);
}

QString arStatusCaption(SalesStatus status)
{
    // The order is that of SalesStatus, since the enum value is the index: Post is 2 and gives
    // "Status : Posted".
    static const char *captions[] = {"Status : Inbox", "Status : Hold", "Status : Posted", "Status : Trash"};
    return QLatin1String(captions[qBound(0, int(status), 3)]);
}

QString arConditions(const ArChoices &c, const QString &alias)
{
    // Every term starts with " AND " and ends in a blank, so terms can be added or left out
    // freely. They extend the ON clause of an inner join, where they select the same rows as a
    // Where would.
    QString s = QStringLiteral(" AND ") + alias + QStringLiteral(".S_DATE>=") + data::sqlDate(c.from) +
                QStringLiteral(" AND ") + alias + QStringLiteral(".S_DATE<=") + data::sqlDate(c.to) + u' ';
    // The empty first entry only keeps the index equal to the enum value; Inbox is skipped before
    // the lookup.
    static const char *statuses[] = {"", "'H'", "'P'", "'T'"};
    if (c.status != SalesStatus::Inbox)
        s += QStringLiteral(" AND ") + alias + QStringLiteral(".S_STATUS=") +
             QLatin1String(statuses[qBound(0, int(c.status), 3)]) + u' ';
    s += arStoreTerm(c.store, alias, true);
    // The term is inserted as it stands, so the table alias in its columns must exist in the
    // statement it joins. It narrows the result in addition to the user's own choices.
    if (!c.restrictionTerm.isEmpty())
        s += QStringLiteral(" AND ") + c.restrictionTerm + u' ';
    return s;
}

QString arCustomerTerm(const ArChoices &c)
{
    // The switch decides, not the codes: without it, any customer codes in the choices are
    // ignored. With it, both ends belong to the range.
    if (!c.customerRange)
        return {};
    return QStringLiteral(" AND S.S_Customer>=") + data::quotedStr(c.customerFrom) +
           QStringLiteral(" AND S.S_Customer<=") + data::quotedStr(c.customerTo) + u' ';
}

QString arSummarySql(const ArChoices &c, const ArTables &t)
{
    // The same column is selected, grouped and sorted by; grouping by one and selecting another
    // would be refused or give wrong sums.
    const QString column = arGroupColumn(c.grouping);
    return QStringLiteral("SELECT ") + column + QStringLiteral(" M_GROUPBY, ") + sums() + QStringLiteral("FROM ") +
           t.ledger + QStringLiteral(" S INNER JOIN ") + t.stock +
           QStringLiteral(" MAS ON (MAS.M_PLULINKID=S.S_PLULINKID) and S.S_DOCUMENT='D' ") + arConditions(c) +
           QStringLiteral("GROUP BY ") + column + QStringLiteral(" ORDER BY ") + column + u' ';
}

QString arDetailSql(const ArChoices &c, const ArTables &t, bool withDocuments)
{
    // The three document columns must appear in both the select list and the Group By, so this
    // flag is tested again further down.
    const QString documents = withDocuments ? QStringLiteral("S.S_Customer, S.S_RefNo, S.S_Date, ") : QString();
    QString sql = detailHead(c.grouping) + documents + CrLf +
                  QStringLiteral("S.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_COLOR, MAS.M_SIZE, ") + sums() +
                  QStringLiteral("FROM ") + t.ledger + QStringLiteral(" S INNER JOIN ") + t.stock +
                  QStringLiteral(" MAS ON (MAS.M_PLULINKID=S.S_PLULINKID)  and S.S_DOCUMENT='D' ") + arConditions(c);
    // The customer range applies only to the rows with documents; the consolidated detail covers
    // all customers.
    if (withDocuments)
        sql += arCustomerTerm(c);
    // All five classification columns are grouped whichever one is chosen, so the grouping changes
    // the order and the alias but not the sums.
    sql += QStringLiteral("Group By S.S_PLUCODE, S.S_PLULINKID, MAS.M_DESC, MAS.M_GROUP, MAS.M_DEPARTMENT, "
                          "MAS.M_CATEGORY, MAS.M_DEFAULT_SUPPLIER, MAS.M_BRAND, MAS.M_COLOR, MAS.M_SIZE");
    sql += withDocuments ? QStringLiteral(", S.S_Customer, S.S_RefNo, S.S_Date ") : QStringLiteral(" ");
    sql += detailOrderHead(c.grouping);
    if (withDocuments) {
        // Only rows with documents have a second key. Brand grouping with sort 1 and sort2 2 ends
        // in "Order BY MAS.M_Brand, MAS.M_DESC, S.S_DATE ".
        static const char *sorts2[] = {"S.S_CUSTOMER ", "S.S_REFNO ", "S.S_DATE "};
        sql += (c.sort == 1 ? QStringLiteral("MAS.M_DESC, ") : QStringLiteral("S.S_PLULINKID, ")) +
               QLatin1String(sorts2[qBound(0, c.sort2, 2)]);
    } else {
        sql += c.sort == 1 ? QStringLiteral("MAS.M_DESC ") : QStringLiteral("S.S_PLULINKID ");
    }
    return sql;
}

QString arPluSql(const ArChoices &c, const ArTables &t)
{
    // Grouping and sort choices are not read here: rows always come by item, customer and date.
    // S_ID is part of the Group By, so lines with different ids are never added together.
    return QStringLiteral("SELECT S.S_ID, S.S_REFNO, S.S_STORE, S.S_PLULINKID, S.S_PLUCODE, S.S_CUSTOMER, S.S_DATE, "
                          "MAs.M_DESC, Mas.M_COLOR, Mas.M_SiZE, Mas.M_BARCODE, Mas.M_Group, Mas.M_Department, "
                          "Mas.M_Category, Mas.M_Brand, Mas.M_Default_Supplier, ") +
           sums() + QStringLiteral("FROM ") + t.stock +
           QStringLiteral(" MAS INNER JOIN ") + t.ledger +
           QStringLiteral(" S ON (Mas.M_PluLinkID=S.S_PluLinkID) AND S.S_DOCUMENT='D' ") + arConditions(c) +
           arCustomerTerm(c) +
           QStringLiteral("GROUP BY S.S_ID, S.S_REFNO, S.S_STORE, S.S_PLULINKID, S.S_PLUCODE, S.S_CUSTOMER, "
                          "S.S_DATE, M_DESC, M_COLOR, M_SiZE, M_BARCODE, Mas.M_Group, Mas.M_Department, "
                          "Mas.M_Category, Mas.M_Brand, Mas.M_Default_Supplier "
                          "ORDER BY S.S_PLULINKID, S.S_CUSTOMER, S.S_DATE ");
}

QString focSql(const ArChoices &c, const ArTables &t)
{
    // Unlike the other AR statements this one lists single lines without summing them, and it
    // names the ledger STK. The shared S-based sums and customer term therefore do not fit; a zero
    // price on a delivery line marks it as free of charge.
    const int g = groupIndex(c.grouping);
    static const char *columns[] = {"MAS.M_BRAND", "MAS.M_CATEGORY", "MAS.M_GROUP", "MAS.M_DEPARTMENT",
                                    "MAS.M_DEFAULT_SUPPLIER"};
    // Ledger sorts end in a comma and stock sorts in a blank, because the stock key closes the
    // statement. Grouping 1, sort2 1 and sort 2 give " ORDER BY
    // MAS.M_CATEGORY,STK.S_DATE,MAS.M_ALU ".
    static const char *ledgerSorts[] = {"STK.S_REFNO,", "STK.S_DATE,", "STK.S_STORE,", "STK.S_CUSTOMER,"};
    static const char *stockSorts[] = {"STK.S_PLUCODE ", "MAS.M_DESC ", "MAS.M_ALU ", "MAS.M_BARCODE "};
    QString sql = QStringLiteral("SELECT ") + QLatin1String(columns[g]) + QStringLiteral(" M_GROUPBY, ") + CrLf +
                  QStringLiteral("STK.S_PLUCODE, STK.S_QTY, STK.S_COST, STK.S_PRICE, STK.S_DISCOUNT, STK.S_COSTDISC, "
                                 "STK.S_TOTAL, STK.S_COSTTOTAL, STK.S_PLULINKID, STK.S_STORE, STK.S_DATE, "
                                 "STK.S_DOCUMENT, STK.S_REASON, STK.S_CUSTOMER, STK.S_STATUS, STK.S_REFNO, "
                                 "STK.S_BARCODE, MAS.M_DESC, MAS.M_ALU, MAS.M_GROUP, MAS.M_DEPARTMENT, "
                                 "MAS.M_CATEGORY, MAS.M_BRAND, MAS.M_COLOR, MAS.M_SIZE, MAS.M_DEFAULT_SUPPLIER ") +
                  QStringLiteral("FROM ") + t.ledger + QStringLiteral(" STK ") + CrLf + QStringLiteral("INNER JOIN ") +
                  t.stock + QStringLiteral(" MAS ON MAS.M_PLULINKID=STK.S_PLULINKID ") + CrLf +
                  QStringLiteral("AND (STK.S_DOCUMENT='D' AND S_PRICE=0) ");
    static const char *statuses[] = {"", "'H'", "'P'", "'T'"};
    if (c.status != SalesStatus::Inbox)
        sql += QStringLiteral(" And STK.S_STATUS=") + QLatin1String(statuses[qBound(0, int(c.status), 3)]);
    if (c.store.scope == StoreScope::Store)
        sql += QStringLiteral(" And STK.S_STORE=") + data::quotedStr(c.store.code);
    else
        sql += arStoreTerm(c.store, QStringLiteral("STK"), false);
    sql += QStringLiteral(" And (STK.S_DATE>=") + data::sqlDate(c.from) + QStringLiteral(") And (STK.S_DATE<=") +
           data::sqlDate(c.to) + u')';
    if (!c.restrictionTerm.isEmpty())
        sql += QStringLiteral(" And ") + c.restrictionTerm;
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(columns[g]) + u',' +
           QLatin1String(ledgerSorts[qBound(0, c.sort2, 3)]) + QLatin1String(stockSorts[qBound(0, c.sort, 3)]);
    return sql;
}

double profitPct(double profit, double total)
{
    // Works like marginOf but divides the amounts unrounded, so the two can differ slightly when
    // an amount has more than four decimals.
    if (total == 0 || !std::isfinite(total) || !std::isfinite(profit))
        return 0;
    return profit / total * 100.0 + 0.0;
}

}  // namespace sales
