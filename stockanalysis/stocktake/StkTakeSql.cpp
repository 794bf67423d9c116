// The stock take variance statements, percentage and export lines.

#include "stockanalysis/stocktake/StkTakeSql.h"

#include "framework/filter/StoreScope.h"
#include "session/uni_Common.h"
#include "platform/core/CsvText.h"
#include "platform/core/DateFormat.h"
#include "platform/data/SqlText.h"

#include <QDateTime>

namespace stockanalysis {

namespace {

// Builds, as plain functions without state, the SQL text and CSV lines behind the stock take
// variance report and its export. One statement picks the items through a sub-select on the
// movement table and another reads their figures from that same table; the callers match the two
// results on the link ID. Both statements must therefore get the same period, stock status,
// variance status and store. The export functions then turn the joined rows into a file name,
// heading lines and data lines.
const QString CrLf = QStringLiteral("\r\n");

// The difference term of a variance status (empty for "All Variance").
QString difference(TakeVariance v, const QString &alias)
{
    // Indexed by the enumerator's value, so the entries must keep the order of TakeVariance. Over
    // is 1 and picks ">0", which with the alias "Stk." gives
    // "(Stk.S_StkTake-Stk.S_Balance_Prev>0)".
    static const char *const ops[] = {"", ">0", "<0", "=0", "<>0"};
    if (v == TakeVariance::All)
        return {};
    return QStringLiteral("(") + alias + QStringLiteral("S_StkTake-") + alias + QStringLiteral("S_Balance_Prev") +
           QLatin1String(ops[int(v)]) + u')';
}

}  // namespace

QString takeTable(TakePeriod p)
{
    return p == TakePeriod::AfterMonthEnd ? QStringLiteral("Stk_Movement_LMth") : QStringLiteral("Stk_Movement");
}

QString takeAppTable(const QString &table)
{
    // The alias between the colons must equal the application connection's name in the data
    // module; it lets one statement read tables of two databases.
    return QStringLiteral("\":CoStkTakeFilterApp:") + table + u'"';
}

QString takeSubSelectTerms(TakeStock stock, TakeVariance variance)
{
    // Items not keyed yet are chosen by the flag alone, whatever variance is passed in.
    if (stock == TakeStock::NotKeyed)
        return QStringLiteral(" Where (Stk.S_StkTake_Flag = 'Y')");
    const QString flag = stock == TakeStock::KeyedOnly ? QStringLiteral("(Stk.S_StkTake_Flag = 'K')")
                                                       : QStringLiteral("(Stk.S_StkTake_Flag = 'Y' or Stk.S_StkTake_Flag = 'K')");
    // The flag term is present in each case, so the result is a complete Where clause that the
    // caller can extend with "and". KeyedOnly with Under gives " Where
    // (Stk.S_StkTake-Stk.S_Balance_Prev<0) and (Stk.S_StkTake_Flag = 'K')".
    const QString diff = difference(variance, QStringLiteral("Stk."));
    return QStringLiteral(" Where ") + (diff.isEmpty() ? QString() : diff + QStringLiteral(" and ")) + flag;
}

QString takeFigureTerms(TakeStock stock, TakeVariance variance)
{
    // Must select the same rows as takeSubSelectTerms: an item listed there but left out here
    // would be shown with zero figures.
    if (stock == TakeStock::NotKeyed)
        return QStringLiteral(" and (S_StkTake_Flag='Y')");
    const QString flag = stock == TakeStock::KeyedOnly ? QStringLiteral("(S_StkTake_Flag='K')")
                                                       : QStringLiteral("(S_StkTake_Flag='Y' OR S_StkTake_Flag='K')");
    const QString diff = difference(variance, QString());
    return QStringLiteral(" and ") + (diff.isEmpty() ? QString() : diff + QStringLiteral(" and ")) + flag;
}

QString takeOrderBy(TakeGroup grouping, int sort)
{
    // In the order of TakeGroup; Supplier, the fifth value, returns before the lookup.
    static const char *const groups[] = {"Mas.M_Brand", "Mas.M_Category", "Mas.M_Group", "Mas.M_Department"};
    static const char *const sorts[] = {"", "Mas.M_Desc,", "Mas.M_Alu,", "Mas.M_Barcode,"};
    if (grouping == TakeGroup::Supplier)
        return QStringLiteral("Mas.M_Supplier,Mas.M_PluLinkID");
    // The group column leads so that the rows of a group stand together, and the link ID settles
    // ties. Category with sort 2 gives "Mas.M_Category,Mas.M_Alu,Mas.M_PluLinkID"; sort 0 adds no
    // column of its own. An index out of range is clamped to the nearest entry.
    return QLatin1String(groups[qBound(0, int(grouping), 3)]) + u',' + QLatin1String(sorts[qBound(0, sort, 3)]) +
           QStringLiteral("Mas.M_PluLinkID");
}

QString takeItemsSql(TakeGroup grouping, int sort, TakePeriod period, TakeStock stock, TakeVariance variance,
                     const QString &store, const QString &restriction)
{
    const bool supplier = grouping == TakeGroup::Supplier;
    // The supplier rows bring only codes, supplier and the two CS columns, so a caller that needs
    // descriptions or the other group columns must ask for an item grouping.
    QString sql = supplier
        ? QStringLiteral("Select M_Plucode, M_LinkCode, M_PluLinkID, M_Supplier, M_CS_Row, M_CS_Col\r\n")
        : QStringLiteral("Select M_PluCode, M_Desc, M_LinkCode, M_Type, M_Color, M_Size, M_StockPack, M_ODesc, "
                         "M_Group, M_Department,\r\nM_Category, M_Brand, M_Barcode, M_Alu, M_CS_Row, M_CS_Col, "
                         "M_PluLinkID, M_UnitCost\r\n");
    sql += QStringLiteral("From ") + takeAppTable(supplier ? QStringLiteral("Mas_Stock_Supp") : QStringLiteral("Mas_Stock")) +
           QStringLiteral(" Mas") + CrLf;
    sql += QStringLiteral("Where Mas.M_PluLinkID In (Select Distinct (Stk.S_PluLinkID)") + CrLf;
    sql += QStringLiteral("From \":CoStkTakeFilterStk:") + takeTable(period) + QStringLiteral("\" Stk") +
           takeSubSelectTerms(stock, variance) + CrLf;
    // Continues the Where clause from takeSubSelectTerms; the second bracket closes the "In ("
    // opened above.
    sql += QStringLiteral("and ") + CrLf + QStringLiteral("(Stk.S_Store = ") + data::quotedStr(store) + QStringLiteral("))");
    // Non-inventory items and packages take no part in a count, except by
    // supplier (whose rows carry no type).
    if (!supplier)
        sql += QStringLiteral(" and (Mas.M_Type <> 'SI') and (Mas.M_Type <> 'HM')");
    // The restriction comes as a bare condition without a leading "and"; an "or" at its top level
    // would need its own brackets to stay within the other terms.
    if (!restriction.isEmpty())
        sql += QStringLiteral(" and ") + restriction;
    return sql + CrLf + QStringLiteral("Order By ") + CrLf + takeOrderBy(grouping, sort);
}

QString takeFiguresSql(TakePeriod period, TakeStock stock, TakeVariance variance, const QString &store)
{
    // The column order is a contract: the link ID is field 0, and the callers read fields 1 to 6
    // by position.
    return QStringLiteral("select S_PluLinkID, S_Balance_Prev, S_Balance_Prev * S_AvgCost, S_StkTake, "
                          "S_StkTake * S_AvgCost, S_StkTake - S_Balance_Prev, (S_StkTake - S_Balance_Prev) * S_AvgCost "
                          "from ") +
           takeTable(period) + QStringLiteral(" where S_Store=") + data::quotedStr(store) +
           takeFigureTerms(stock, variance);
}

QString takeCheckSql(TakePeriod period, const QString &store)
{
    // Only the table and the store go into the check, not the status choices, so a store can pass
    // it and still list no items.
    return framework::filter::storePresenceSql(takeTable(period),
                                               {framework::filter::StoreScope::Store, store, {}});
}

double variancePercent(double book, double variance)
{
    // An item counted without a book quantity shows the quantity found.
    if (book == 0)
        return variance;
    // A book quantity of 200 with a variance of -10 gives -5; the test above keeps a zero book
    // quantity out of the division.
    return variance / book * 100;
}

QString takeExportFileName(const QString &folder, const QString &store, const QDate &day)
{
    // The name holds the day but no time, so a second export of a store on the same day gets the
    // same name.
    return folder + QStringLiteral("/StockTake-") + store + u' ' + day.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral(".csv");
}

QStringList takeExportHeading(const QString &store, const QString &storeDesc, const QDateTime &now)
{
    // The last two lines are one column heading in two rows and must follow the field order of
    // takeExportLine. Store and description are joined before csvField, so they go out as one
    // field.
    return {QStringLiteral(",STOCK TAKE VARIANCE REPORT,"),
            u',' + platform::csvField(store + u' ' + storeDesc) + u',',
            QStringLiteral(",DateTime: ") + now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + u',',
            QStringLiteral(","),
            QStringLiteral("SKU,DESCRIPTION,PREVIOUS,PREVIOUS,PHYSICAL,PHYSICAL,VARIANCE,VARIANCE,VARIANCE,GROUP,"
                           "DEPARTMENT,CATEGORY,BRAND"),
            QStringLiteral(",,QUANTITY,VALUE,QUANTITY,VALUE,QUANTITY,VALUE,%,")};
}

QString takeExportLine(const TakeExportRow &r)
{
    // A tiny negative such as -0.001 rounds to "-0.00" and is written as "0.00"; -0.05 stays as it
    // is.
    auto number = [](double v) { return QString::number(v, 'f', 2).replace(QStringLiteral("-0.00"), QStringLiteral("0.00")); };
    const QStringList fields{platform::csvField(r.code),
                             session::StripCsvChars(r.description),
                             number(r.prevQty),
                             number(r.prevVal),
                             number(r.physQty),
                             number(r.physVal),
                             number(r.varQty),
                             number(r.varVal),
                             number(r.varPercent),
                             platform::csvField(r.group),
                             platform::csvField(r.department),
                             platform::csvField(r.category),
                             platform::csvField(r.brand)};
    return fields.join(u',') + u',';
}

}  // namespace stockanalysis
