// The SELECTs and statements of the monthly movement calculation.

#include "stockbalance/monthly/MonthCalcSql.h"

#include "platform/data/SqlText.h"

#include <QRegularExpression>
#include <cmath>

namespace stockbalance::monthly {

namespace {

using data::quotedStr;

// The date range and posted status of ledger lines. The end is exclusive on
// the day after To, so that lines stamped during the last day count.
QString ledgerRange(const CalcChoices &c)
{
    // From 1 March to 31 March asks for s_date from 1 March and before 1 April: a line stamped 31
    // March 18:30 counts, one at midnight on 1 April does not.
    return QStringLiteral(" and s_date>=") + data::sqlDate(c.from) + QStringLiteral(" and s_date<") +
           data::sqlDate(c.to.addDays(1)) + QStringLiteral(" and s_status=") + quotedStr(QStringLiteral("P"));
}

// One ledger SELECT: the store column that receives the figures, the
// document code and any further condition. The chosen store narrows the
// store column.
QString ledgerSql(const CalcChoices &c, const QString &storeColumn, const QString &document, const QString &extra)
{
    // storeColumn and extra enter the text unchanged, so they must already be valid SQL; values
    // such as the document code go through quotedStr.
    QString sql = QStringLiteral(" Select ") + storeColumn +
                  QStringLiteral(" S_STORE, Sum(s_qty) S_QTY, Sum(S_CostTotal) S_COST, Sum(S_Total) S_AMT"
                                 " from stk_sledger where s_document=") +
                  quotedStr(document) + extra;
    // The filter uses the same column as the grouping, so a chosen store yields at most one row,
    // and an empty one yields a row per store found.
    if (!c.store.isEmpty())
        sql += QStringLiteral(" and ") + storeColumn + u'=' + quotedStr(c.store);
    return sql + ledgerRange(c) + QStringLiteral(" group by ") + storeColumn;
}

QString returnSupplierCondition(const QString &comparison, const QString &code)
{
    return QStringLiteral(" and S_Supplier") + comparison + quotedStr(code);
}

// The text stops inside the column list: the caller adds its own columns and the closing bracket,
// then values in the same order, starting with store, 'ALL', month and year. Without a MATCHING
// clause the row is found by the table's primary key, and columns not named keep their values in
// an existing row.
const char *const Head = "update or insert into Stk_Movement_Month (S_STORE, S_CTRNO, S_MONTH, S_YEAR, ";

QStringList namedColumns(const TargetColumns &t)
{
    QStringList names;
    // Unused columns are dropped here, keeping the order quantity, cost, amount; own use, with
    // names only for cost, yields just S_OWNUSE_AMT.
    for (const char *name : {t.qty, t.cost, t.amt})
        if (name && *name)
            names << QLatin1String(name);
    return names;
}

}  // namespace

QString receiveSql(const CalcChoices &c) { return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("R"), {}); }

// Credits the receiving store, s_store_to, with B lines sent by the head office. transferInSql
// takes the B lines of other senders, so no line counts as both a purchase and a transfer in.
QString hqPurchaseSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store_to"), QStringLiteral("B"),
                     QStringLiteral(" and s_store=") + quotedStr(c.hq));
}

QString returnSql(const CalcChoices &c)
{
    // A line without a supplier is an ordinary return too.
    return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("E"),
                     QStringLiteral(" and (S_Supplier is null or (S_Supplier<>") + quotedStr(c.ownUse) +
                         QStringLiteral(" and S_Supplier<>") + quotedStr(c.damage) + QStringLiteral("))"));
}

// Takes the E lines that returnSql leaves out by supplier code, so own use is not counted a second
// time as an ordinary return.
QString ownUseSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("E"), returnSupplierCondition("=", c.ownUse));
}

QString damageSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("E"), returnSupplierCondition("=", c.damage));
}

QString adjustSql(const CalcChoices &c) { return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("A"), {}); }
QString deliverySql(const CalcChoices &c) { return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("D"), {}); }

QString transferInSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store_to"), QStringLiteral("B"),
                     QStringLiteral(" and s_store<>") + quotedStr(c.hq));
}

// Books B lines to the sending store with no condition on c.hq, so goods sent by the head office
// are its transfer out while the receiver has them as a purchase.
QString transferOutSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("B"), {});
}

// An O line is read from both ends: here it goes to s_store_to, and billingOutSql books the same
// line to s_store.
QString billingInSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store_to"), QStringLiteral("O"), {});
}

QString billingOutSql(const CalcChoices &c)
{
    return ledgerSql(c, QStringLiteral("s_store"), QStringLiteral("O"), {});
}

// Sales come from their own table with other column names, so ledgerSql cannot build this one. The
// aliases must stay the same four, since readKindSums reads them by name. Cost is multiplied per
// line before summing: 2 at 3.00 and 1 at 5.00 give 11.00.
QString saleSql(const CalcChoices &c)
{
    QString sql = QStringLiteral(
        " Select sdtl_store S_STORE, Sum(sdtl_qty) S_QTY, Sum(Sdtl_qty*Sdtl_UnitCost) S_COST,"
        " Sum(Sdtl_NetPrice) S_AMT from pos_Salesdtl where sdtl_status=");
    sql += quotedStr(QStringLiteral("NS"));
    if (!c.store.isEmpty())
        sql += QStringLiteral(" and sdtl_store=") + quotedStr(c.store);
    return sql + QStringLiteral(" and sdtl_closedate>=") + data::sqlDate(c.from) +
           QStringLiteral(" and sdtl_closedate<") + data::sqlDate(c.to.addDays(1)) +
           QStringLiteral(" group by sdtl_store");
}

const std::vector<MonthKind> &monthKinds()
{
    // Receivings and the head office's billing share the receiving columns:
    // either button writes both sums, so a run never counts a document twice.
    static const TargetColumns Receiving{"S_RECEIVE", "S_RECEIVE_COST", "S_RECEIVE_AMT"};
    // Built on the first call and kept, so pointers from findMonthKind stay valid. Groups are
    // written in this order. The own-use and damage groups name only the cost position, so their
    // single column receives the cost sum, whatever the column is called.
    static const std::vector<MonthKind> kinds = {
        {"RECEIVE", "cxButton2", {{Receiving, {receiveSql, hqPurchaseSql}, "Done [RECEIVE]!"}}},
        {"RETURN",
         "cxButton3",
         {{{"S_RETURN", "S_RETURN_COST", "S_RETURN_AMT"}, {returnSql}, "Done [RETURN]!"},
          {{"", "S_OWNUSE_AMT", ""}, {ownUseSql}, "Done [RETURN-Own Use]!"},
          {{"", "S_BROKEN_STOCK", ""}, {damageSql}, "Done [RETURN-Damage]!"}}},
        {"ADJUST", "cxButton4", {{{"S_ADJUST", "S_ADJUST_COST", "S_ADJUST_AMT"}, {adjustSql}, "Done [ADJUST]!"}}},
        {"DELIVERY",
         "cxButton5",
         {{{"S_DELIVERY", "S_DELIVERY_COST", "S_DELIVERY_AMT"}, {deliverySql}, "Done [delivery]!"}}},
        {"TRANSFER IN",
         "cxButton6",
         {{{"S_TRANSFER_IN", "S_TRANSFER_IN_COST", "S_TRANSFER_IN_AMT"}, {transferInSql}, "Done [TRANSFER IN]!"}}},
        {"TRANSFER OUT",
         "cxButton7",
         {{{"S_TRANSFER_OUT", "S_TRANSFER_OUT_COST", "S_TRANSFER_OUT_AMT"}, {transferOutSql}, "Done [TRANSFER OUT]!"}}},
        {"BILLING IN",
         "cxButton8",
         {{{"S_BILLING_IN", "S_BILLING_IN_COST", "S_BILLING_IN_AMT"}, {billingInSql}, "Done [BILLING IN]!"}}},
        {"BILLING OUT",
         "cxButton9",
         {{{"S_BILLING_OUT", "S_BILLING_OUT_COST", "S_BILLING_OUT_AMT"}, {billingOutSql}, "Done [BILLING OUT]!"}}},
        // The sales discount is the grid's own figure: the calculation leaves it.
        {"SALE", "cxButton10", {{{"S_SALE", "S_SALE_COST", "S_SALE_AMT"}, {saleSql}, "Done [SALE]!"}}},
        {"HQ->PURCHASE", "cxButton12", {{Receiving, {receiveSql, hqPurchaseSql}, "Done [PURCHASE->HQ]!"}}},
    };
    return kinds;
}

const MonthKind *findMonthKind(const QString &caption)
{
    // The match is exact, including case: "SALE" is found, while "Sale" gives nullptr.
    for (const MonthKind &k : monthKinds())
        if (caption == QLatin1String(k.caption))
            return &k;
    return nullptr;
}

QString rangeError(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Please enter both dates of the range.");
    if (from > to)
        return QStringLiteral("The date FROM (%1) is after the date TO (%2).")
            .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")));
    // The year is compared too, since March of one year to March of the next has equal month
    // numbers.
    if (from.year() != to.year() || from.month() != to.month())
        return QStringLiteral("The range %1 to %2 spans more than one month; the figures are kept per month, so "
                              "please choose dates within one month.")
            .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

// The target is written only on success, so a refused text leaves the caller's year as it was. "
// 2024 " passes after trimming; "24" and "1899" do not. The pointer must not be null.
bool parseYear(const QString &text, int *year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString t = text.trimmed();
    if (!fourDigits.match(t).hasMatch())
        return false;
    const int y = t.toInt();
    if (y < 1900 || y > 2999)
        return false;
    *year = y;
    return true;
}

// The decimal mark is a point in every locale; a comma would split one figure into two SQL values.
// 12.5 becomes "12.50", and -0.004 becomes "0.00" instead of "-0.00".
QString figureText(double value)
{
    // A value that rounds to zero is written without a sign.
    return QString::number(std::abs(value) < 0.005 ? 0.0 : value, 'f', 2);
}

CalcChoices monthToDate(CalcChoices choices)
{
    // 10 to 20 March becomes 1 to 20 March. An invalid To has no month to start from, so the
    // choices come back unchanged.
    if (choices.to.isValid())
        choices.from = QDate(choices.to.year(), choices.to.month(), 1);
    return choices;
}

QString zeroGroupSql(const TargetColumns &columns, int month, int year, const QString &store)
{
    // At least one column must be named, because the S_UPDATE part that follows begins with a
    // comma.
    QStringList sets;
    for (const QString &name : namedColumns(columns))
        sets << name + QStringLiteral("=0");
    QString sql = QStringLiteral("update Stk_Movement_Month set ") + sets.join(u',') +
                  QStringLiteral(",S_UPDATE='Now' where S_CTRNO='ALL' and S_MONTH=%1 and S_YEAR=%2").arg(month).arg(year);
    // The scope must match that of the SELECTs: zeroing every store in a run for one would clear
    // rows that get no new sums.
    if (!store.isEmpty())
        sql += QStringLiteral(" and S_STORE=") + quotedStr(store);
    return sql;
}

QString writeGroupSql(const TargetColumns &columns, const QString &store, int month, int year, double qty,
                      double cost, double amt)
{
    // Values are skipped by the same test as in namedColumns, or they would land under the wrong
    // names. For own use, quantity 3, cost 12.5 and amount 20 leave the single value 12.50.
    QStringList values;
    if (columns.qty && *columns.qty)
        values << figureText(qty);
    if (columns.cost && *columns.cost)
        values << figureText(cost);
    if (columns.amt && *columns.amt)
        values << figureText(amt);
    return QLatin1String(Head) + namedColumns(columns).join(u',') + QStringLiteral(",S_UPDATE) values (") +
           quotedStr(store) + QStringLiteral(",'ALL',%1,%2,").arg(month).arg(year) + values.join(u',') +
           QStringLiteral(",'Now')");
}

QString carryForwardSql(const QString &store, int month, int year, double closingCost)
{
    // Month and year are those of the row to be written; nothing here moves on from the closing
    // month. A store without a row for that month gets one.
    return QLatin1String(Head) + QStringLiteral("S_OPENBAL_COST,S_UPDATE) values (") + quotedStr(store) +
           QStringLiteral(",'ALL',%1,%2,").arg(month).arg(year) + figureText(closingCost) + QStringLiteral(",'Now')");
}

QString editFigureSql(const QString &column)
{
    // A column name cannot be a bound parameter, so it is joined into the text. As a plain update,
    // this creates no row when the store has none for the month.
    return QStringLiteral("update Stk_Movement_Month set ") + column +
           QStringLiteral("=:VALUE,S_UPDATE='Now' where S_STORE=:STORE and S_CTRNO='ALL' and S_MONTH=:MONTH and "
                          "S_YEAR=:YEAR");
}

}  // namespace stockbalance::monthly
