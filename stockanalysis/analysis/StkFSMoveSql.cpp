// The fast and slow moving statement, client filter and document names.

#include "stockanalysis/analysis/StkFSMoveSql.h"

#include "platform/data/SqlText.h"

#include <QRegularExpression>
#include <QStringList>

namespace stockanalysis::analysis {

namespace {

// Builds the fast and slow moving statement, the client filter that picks fast or slow rows from
// its result, and the texts and document names of the report. The work is split in two: fsMoveSql
// narrows by period, store and restriction, and fsMoveClientFilter then tests dates, codes,
// balance and the compare amount on the summed rows. The two are tied by column aliases, which
// fsMeasureColumn composes by name. The typed compare amount is checked by fsCompareAmountError
// and converted by fsCompareAmount.
const char *const GroupColumns[] = {"M_Brand", "M_Category", "M_Department", "M_Group", "M_Default_Supplier"};
// Parallel to GroupColumns, in the order of SalesStkGroup; a change to the enum has to be made in
// both arrays.
const char *const GroupWords[] = {"Brand", "Category", "Department", "Group", "Default Supplier"};
// Used in both the Select and the Group by, so a column added here stays valid SQL in both places.
const char *const ItemColumns = "M_PluCode, M_Desc, M_Type, M_Color, M_Size, M_StockPack, M_ODesc";

int groupIndex(SalesStkGroup group) { return qBound(0, int(group), 4); }

// Filter dates are 'dd/mm/yyyy'.
QString filterDate(const QDate &date) { return u'\'' + date.toString(QStringLiteral("dd/MM/yyyy")) + u'\''; }

// A timestamp column on or before `day` (any time of that day).
QString upTo(const char *column, const QDate &day)
{
    // Comparing with the next midnight keeps the whole day: for 15/03/2026 the bound is
    // '16/03/2026', so a sale at 18:30 on the 15th still counts. A <= on the day itself would lose
    // it.
    return QLatin1String(column) + QStringLiteral(" < ") + filterDate(day.addDays(1));
}

QString codeRange(const char *column, const framework::analysis::CodeRange &r)
{
    const QString c = QLatin1String(column);
    return u'(' + c + QStringLiteral(" >= ") + data::quotedStr(r.from) + QStringLiteral(") and (") + c +
           QStringLiteral(" <= ") + data::quotedStr(r.to) + u')';
}

}  // namespace

QString fsMoveGroupColumn(SalesStkGroup group) { return QLatin1String(GroupColumns[groupIndex(group)]); }

QString fsMoveSql(SalesStkPeriod period, SalesStkGroup group, bool readStkOnly,
                  const framework::filter::StoreChoice &store, const QString &restriction)
{
    const QString groupColumn = fsMoveGroupColumn(group);
    QStringList others;
    for (const char *c : GroupColumns)
        if (QLatin1String(c) != groupColumn)
            others << QLatin1String(c);
    // A zero balance gives an average cost of 0, never a division error.
    const QString perCost = readStkOnly ? QStringLiteral("Avg(Stk.S_AvgCost) PerCost")
                                        : QStringLiteral("Case When Sum(Stk.S_Balance) = 0 Then 0 Else "
                                                         "Sum(Stk.S_Balance * Stk.S_AvgCost)/Sum(Stk.S_Balance) End "
                                                         "PerCost");
    // Each quantity alias has a twin ending in "Amt". fsMeasureColumn relies on that pairing to
    // switch from quantity to amount, so renaming an alias means changing it there as well.
    QString sql = QStringLiteral("SELECT ") + QLatin1String(ItemColumns) +
                  QStringLiteral(", M_Group, M_Department, M_Category, M_Brand, M_Default_Supplier, "
                                 "Sum(Stk.S_Delivery + Stk.S_Sale + Stk.S_HMSale) TotalDeliSalePkgSale, "
                                 "Sum(Stk.S_Delivery_Amt + Stk.S_Sale_Amt + Stk.S_HMSale_Amt) TotalDeliSalePkgSaleAmt, "
                                 "Sum(Stk.S_Delivery) TotalDelivery, Sum(Stk.S_Delivery_Amt) TotalDeliveryAmt, "
                                 "Sum(Stk.S_Sale) TotalSale, Sum(Stk.S_Sale_Amt) TotalSaleAmt, "
                                 "Sum(Stk.S_HMSale) TotalPkgSale, Sum(Stk.S_HMSale_Amt) TotalPkgSaleAmt, ") +
                  perCost +
                  QStringLiteral(", Sum(Stk.S_Balance) TotalBal, Sum(Stk.S_Balance * Stk.S_AvgCost) TotalBalVal, "
                                 "S_LsDate, S_LpDate ");
    const QString movement = QStringLiteral("\":CoStkFSMoveFilterStk:") + salesStkPeriodTable(period) + u'"';
    const QString master = readStkOnly ? QStringLiteral("MAS_STOCK") : QStringLiteral("\":CoStkFSMoveFilterApp:MAS_STOCK\"");
    sql += QStringLiteral("FROM ") + movement + QStringLiteral(" Stk Left Join ") + master +
           QStringLiteral(" App on Stk.S_PlulinkID=App.M_plulinkid \n\r");
    // Either term may be missing, so they are collected first and "Where" is written just when
    // there is something to put after it.
    QStringList where;
    if (const QString term = framework::filter::storeTerm(QStringLiteral("S_Store"), store); !term.isEmpty())
        where << term;
    if (!restriction.isEmpty())
        where << restriction;
    if (!where.isEmpty())
        sql += QStringLiteral("Where ") + where.join(QStringLiteral(" and ")) + QStringLiteral("\n\r");
    // The two dates have to be grouped on because the client filter tests them row by row. An item
    // sold last on different days in two stores therefore gives two rows, each with its own totals
    // to hold against the compare amount.
    sql += QStringLiteral("GROUP BY ") + groupColumn + QStringLiteral(", ") + QLatin1String(ItemColumns) +
           QStringLiteral(", ") + others.join(QStringLiteral(", ")) + QStringLiteral(", S_LsDate, S_LpDate");
    return sql + QStringLiteral(" ORDER BY ") + groupColumn + QStringLiteral(", M_PluCode");
}

QString fsCompareAmountError(const QString &text)
{
    // Accepts "10", "0.00", "5.", ".5" and "-3"; refuses an empty text, "1e3" and "1,000". The
    // message quotes the text as typed, before trimming.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (number.match(text.trimmed()).hasMatch())
        return {};
    return QStringLiteral("Compare Amount Error !\r\n\"%1\" is not a number.\r\nPlease enter an amount such as 10 or "
                          "0.00.")
        .arg(text);
}

double fsCompareAmount(const QString &text)
{
    // A refused text and a real zero both give 0, so a caller that must tell them apart has to ask
    // fsCompareAmountError.
    return fsCompareAmountError(text).isEmpty() ? text.trimmed().toDouble() : 0.0;
}

QString fsMeasureColumn(FsMeasure measure, bool byAmount)
{
    // In the order of FsMeasure. DeliveryOut by amount becomes "TotalDelivery" + "Amt".
    static const char *const columns[] = {"TotalDeliSalePkgSale", "TotalDelivery", "TotalSale", "TotalPkgSale"};
    return QLatin1String(columns[qBound(0, int(measure), 3)]) + (byAmount ? QStringLiteral("Amt") : QString());
}

QString fsMeasureText(FsMeasure measure)
{
    static const char *const texts[] = {"Total Sales", "Delivery Out", "Direct Sales", "Package Sales"};
    return QLatin1String(texts[qBound(0, int(measure), 3)]);
}

QString fsMoveByText(bool byAmount) { return byAmount ? QStringLiteral("By Amount") : QStringLiteral("By Quantity"); }

QString fsSelectValueCaption(const FsMoveChoices &c)
{
    // Prints the amount as typed, so "0.00" stays "0.00", and picks the comparison sign by the
    // same flag as fsMoveClientFilter; the two must stay in step.
    return fsMoveByText(c.byAmount) + (c.slow ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + c.compareText;
}

QString fsMoveClientFilter(const FsMoveChoices &c)
{
    QStringList terms;
    // A row without a last sale date fails this range. The "Ls Date<=" term below lets such rows
    // through by its null test, and the purchase date term has no null test.
    if (c.lsRange)
        terms << QStringLiteral("(S_LSDATE >= ") + filterDate(c.lsFrom) + QStringLiteral(" and ") +
                     upTo("S_LSDATE", c.lsTo) + u')';
    if (c.lsUpTo)
        terms << QStringLiteral("(S_LSDATE is null or ") + upTo("S_LSDATE", c.lsUpToDate) + u')';
    if (c.lpUpTo)
        terms << u'(' + upTo("S_LPDATE", c.lpUpToDate) + u')';
    if (c.filter)
        terms << codeRange("M_Brand", c.ranges.brand) << codeRange("M_Category", c.ranges.category)
              << codeRange("M_Group", c.ranges.group) << codeRange("M_Department", c.ranges.department);
    // Indexed by FsBalance. The empty first entry stands for All, which adds no term, and keeps
    // the other positions aligned.
    static const char *const balances[] = {"", "> 0", "= 0", "< 0", "<= 0", ">= 0", "<> 0"};
    if (c.balance != FsBalance::All)
        terms << QStringLiteral("(TotalBal ") + QLatin1String(balances[qBound(0, int(c.balance), 6)]) + u')';
    // Added whatever else is chosen, so the filter is never empty. Fixed notation with four
    // decimals avoids an exponent in the filter text: a slow report on total sales quantity
    // against 10 gives (TotalDeliSalePkgSale <= 10.0000).
    terms << u'(' + fsMeasureColumn(c.measure, c.byAmount) + (c.slow ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) +
                 QString::number(c.compareAmount, 'f', 4) + u')';
    return terms.join(QStringLiteral(" and "));
}

QString fsMoveDocument(SalesStkGroup group)
{
    return QStringLiteral("Stock FS Moving By ") + QLatin1String(GroupWords[groupIndex(group)]);
}

QString fsMoveTemplate(SalesStkGroup group)
{
    // Just the supplier grouping has a template name shorter than its document name, "By Supplier"
    // against "By Default Supplier".
    return group == SalesStkGroup::DefaultSupplier ? QStringLiteral("Stock FS Moving By Supplier")
                                                   : fsMoveDocument(group);
}

}  // namespace stockanalysis::analysis
