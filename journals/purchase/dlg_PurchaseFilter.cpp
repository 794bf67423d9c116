// The purchase order journal as data: the sales order journal's dates with a
// supplier and the buyer ("Order By") in place of the customer and sales person.

#include "journals/purchase/dlg_PurchaseFilter.h"

#include "journals/dm_StockJournal.h"

namespace journals {

namespace {

// Builds the settings on which the shared journal filter and report code run for purchase orders.
// purchaseJournal() lists the ranges, sorts and two report types, and each report type wraps one
// of the two report builders below, so the report definitions are made together with the filter's.
// Both reports start from costFigures for their cost columns. The builders return fresh values and
// change no shared state, so they can be called in any order.
const QStringList costFigures = {"S_COSTDISC", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL"};

}  // namespace

JournalDefinition purchaseJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgPurchaseFilter");
    j.caption = QStringLiteral("Purchase Order Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'P')");
    j.ranges = {
        documentDateRange(),
        validDateRange(),
        shipDateRange(),
        refNoRange(),
        codeRange("Supplier", "wwDBLookupCombo7", "wwDBLookupCombo8", "S_Supplier", "S_Supplier", "Supplier      : ",
                  [](TdmStockJournal &dm) { return dm.tblSupplier; }),
        codeRange("Order By", "wwDBLookupCombo3", "wwDBLookupCombo4", "S_SalesPErson", "S_SalesPerson",
                  "Order By      : ", [](TdmStockJournal &dm) { return dm.tblUser; }),
        prepareByRange(),
    };
    j.sorts = orderJournalSorts(true, {"Supplier", "Supplier", "S_SUPPLIER"},
                                {"Order By", "Order By", "S_SALESPERSON"});
    j.reportTypes = {
        {"1. Purchase Order Journal Without Sku Details", journalReport(purchaseReport(), "dlgPurchaseRpt"), {}},
        {"2. Purchase Order Journal With Sku Details", journalReport(purchaseDetailsReport(), "dlgPurchaseDRpt"), {}},
    };
    j.hasOutstanding = true;
    // Range numbers count from 0 in the order of j.ranges: document date 0, valid date 1, ship
    // date 2, reference number 3, supplier 4, Order By 5, prepare by 6. Adding or moving a range
    // above these two means changing both numbers.
    j.personRange = 5;    // order by
    j.supplierRange = 4;  // supplier
    return j;
}

JournalReportDefinition purchaseReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Purchase Order Journal Without Sku Details");
    d.templateBase = QStringLiteral("Purchase Order Journal Without PLU Details");
    d.journal = {"ppRPurchaseML", {{"ppDBPurchaseML", JournalData::Headers}}, {}, {}};
    d.outstanding = {"ppROutPurchaseML", {{"ppDBOutPurchaseML", JournalData::Headers}}, {}, {}};
    d.costFields = costFigures;
    // The journal's saved layouts keep their historical spelling.
    d.layoutBase = [](const QString &mode, const QString &base) {
        // Mode "NORM" alone gets the special name, with the capital R in "ORder"; another mode
        // gets its base back unchanged.
        return mode == u"NORM" ? QStringLiteral("Purchase ORder Journal Without PLU Details") : base;
    };
    return d;
}

JournalReportDefinition purchaseDetailsReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Purchase Order Journal With Sku Details");
    d.templateBase = QStringLiteral("Purchase Order Journal With PLU Details");
    d.journal = {"ppRPurchaseSL",
                 {{"ppDBPurchaseML", JournalData::Headers}, {"ppDBPurchaseSL", JournalData::Lines}},
                 {"S_QTY"},
                 {}};
    d.outstanding = {"ppROutPurchaseSL",
                     {{"ppDBOutPurchaseML", JournalData::Headers}, {"ppDBOutPurchaseSL", JournalData::Lines}},
                     {"S_QTY", "S_DUEQTY"},
                     {}};
    // The sum is a new list: this report has five cost columns, while costFigures keeps its four
    // for the other report.
    d.costFields = costFigures + QStringList{"S_COST"};
    return d;
}

}  // namespace journals
