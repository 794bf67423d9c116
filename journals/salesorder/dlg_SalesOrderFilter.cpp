// The sales order journal as data: the quotation journal's filter with a ship
// date range, and report dialogs with deposits and balances.

#include "journals/salesorder/dlg_SalesOrderFilter.h"

#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <cmath>

namespace journals {

namespace {

// Currency values are held in ten-thousandths, as the database's numeric(18,4).
qint64 currency(const QVariant &value)
{
    // The product can land a hair beside the whole number, so it is rounded and not truncated:
    // 12.34 gives 123400. A null value converts to 0.0 and so counts as zero.
    return qint64(std::llround(value.toDouble() * 10000.0));
}

QVariant fromCurrency(qint64 value)
{
    // The way back to a double comes once, after the integer arithmetic, so a long sum gathers no
    // binary rounding error from row to row.
    return double(value) / 10000.0;
}

QList<JournalAmountHandler> balanceHandlers()
{
    // Two calculations stand behind four variable names, because the reports name the same figure
    // differently. The lambdas read tblMLedger when they are called, not when this list is built,
    // so they see the headers open at that time.
    auto document = [](const TdmStockJournal &m) { return documentBalance(*m.tblMLedger); };
    auto grand = [](const TdmStockJournal &m) { return grandBalance(*m.tblMLedger); };
    return {{QStringLiteral("ppVBalanceCalc"), document},
            {QStringLiteral("ppVariable4Calc"), document},
            {QStringLiteral("ppVariable1Calc"), grand, true},
            {QStringLiteral("ppVariable5Calc"), grand, true}};
}

}  // namespace

QVariant documentBalance(const data::Dataset &headers)
{
    // Without a header there is no record to read the fields from, and the balance is 0.
    if (headers.isEmpty())
        return fromCurrency(0);
    // Works on the record the dataset stands on, so the result follows its cursor. A net total of
    // 150.00 with a deposit of 50.00 becomes 1500000 - 500000 = 1000000, returned as 100.0.
    return fromCurrency(currency(headers.fieldByName(QStringLiteral("S_NETTOTAL")).value()) -
                        currency(headers.fieldByName(QStringLiteral("S_DEPOSIT")).value()));
}

QVariant grandBalance(const data::Dataset &headers)
{
    // The columns are looked up once, before the loop. A missing field gives -1, which stops the
    // loop before its first row and leaves the sum at 0.
    const int net = headers.fieldNames().indexOf(QStringLiteral("S_NETTOTAL"));
    const int deposit = headers.fieldNames().indexOf(QStringLiteral("S_DEPOSIT"));
    qint64 sum = 0;
    // Rows are read by their number instead of by stepping the cursor, on whose position
    // documentBalance depends.
    for (int row = 0; net >= 0 && deposit >= 0 && row < headers.recordCount(); ++row)
        sum += currency(headers.valueAtRecord(row, net)) - currency(headers.valueAtRecord(row, deposit));
    return fromCurrency(sum);
}

JournalDefinition salesOrderJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgSalesOrderFilter");
    j.caption = QStringLiteral("Sales Order Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'S')");
    j.ranges = {
        documentDateRange(),
        validDateRange(),
        shipDateRange(),
        refNoRange(),
    };
    j.ranges += customerRanges();
    j.sorts = orderJournalSorts(true, {"Customer", "Customer", "S_CUSTOMER"},
                                {"Sales Person", "Salesperson", "S_SALESPERSON"});
    j.reportTypes = {
        {"1. Sales Order Journal Without Sku Details", journalReport(salesOrderReport(), "dlgSalesOrderRpt"), {}},
        {"2. Sales Order Journal With Sku Details", journalReport(salesOrderDetailsReport(), "dlgSalesOrderDRpt"), {}},
    };
    j.hasOutstanding = true;
    // An index into j.ranges, counted from zero: the four ranges listed above take 0 to 3 and
    // customerRanges() starts at 4, so 5 is its second entry. A range added or moved in front of
    // it changes this number.
    j.personRange = 5;  // sales person
    return j;
}

JournalReportDefinition salesOrderReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Sales Order Journal Without Sku Details");
    d.templateBase = QStringLiteral("Sales Order Journal Without PLU Details");
    d.journal = {"ppRSalesOrderML", {{"ppDBSalesOrderML", JournalData::Headers}}, {}, {"ppVBalanceCalc", "ppVariable1Calc"}};
    // The outstanding grand balance from that report's own rows, as ppVariable5Calc gives it.
    d.outstanding = {"ppROutSalesOrderML", {{"ppDBOutSalesOrderML", JournalData::Headers}}, {},
                     {"ppVBalanceCalc", "ppVariable5Calc"}};
    d.amountFields = {"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL", "S_DEPOSIT"};
    d.amountHandlers = balanceHandlers();
    // The journal's saved layouts keep their historical spelling.
    d.layoutBase = [](const QString &mode, const QString &base) {
        // Only the mode "NORM" is renamed; the other modes keep the base they came with.
        return mode == u"NORM" ? QStringLiteral("Sales ORder Journal Without PLU Details") : base;
    };
    return d;
}

JournalReportDefinition salesOrderDetailsReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Sales Order Journal With Sku Details");
    d.templateBase = QStringLiteral("Sales Order Journal With PLU Details");
    d.journal = {"ppRSalesOrderSL",
                 {{"ppDBSalesOrderML", JournalData::Headers}, {"ppDBSalesOrderSL", JournalData::Lines}},
                 {"S_QTY"},
                 {"ppVBalanceCalc", "ppVariable1Calc"}};
    // The document balance is called ppVariable4Calc here, where the report without item details
    // uses ppVBalanceCalc. Both names run documentBalance, so the two reports show the same
    // figure.
    d.outstanding = {"ppROutSalesOrderSL",
                     {{"ppDBOutSalesOrderML", JournalData::Headers}, {"ppDBOutSalesOrderSL", JournalData::Lines}},
                     {"S_QTY", "S_DUEQTY"},
                     {"ppVariable4Calc", "ppVariable5Calc"}};
    d.amountFields = {"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL", "S_DEPOSIT", "S_PRICE"};
    d.amountHandlers = balanceHandlers();
    return d;
}

}  // namespace journals
