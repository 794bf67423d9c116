// The internal billing journal as data.

#include "journals/billing/dlg_InternalBillingFilter.h"

#include "framework/filter/StoreScope.h"
#include "journals/JournalReport.h"
#include "journals/dm_StockJournal.h"

#include <QCheckBox>

namespace journals {

namespace {

// Builds the billing journal as one JournalDefinition value, which the filter dialog reads to make
// its controls, its header SQL and its reports. The check box made here leaves its state in the
// choices under a key, and the definition's suffix function reads the same key to add the invoice
// condition, so both strings must stay equal. The summing pipeline added to the reports names the
// qrySum detail query that the definition declares. The dialog creates that query before its
// controls and opens it after the headers, so it is filled when a report is made.
ExtraControl invoicedOnly()
{
    ExtraControl c;
    c.key = QStringLiteral("invoicedOnly");
    c.create = [](QWidget *parent, TdmStockJournal &) -> QWidget * {
        auto *box = new QCheckBox(QStringLiteral("Invoice No."), parent);
        box->setObjectName(QStringLiteral("cbInvoiceNo"));
        // Checked at the start, so the first OK lists invoiced documents unless the user clears
        // the box.
        box->setChecked(true);
        return box;
    };
    // The cast holds because the dialog passes in the widget that create returned for this same
    // control.
    c.value = [](const QWidget *box) -> QVariant { return static_cast<const QCheckBox *>(box)->isChecked(); };
    return c;
}

ReportTypeDefinition billingReport(const QString &text, ItemDetails details, const QString &docName,
                                   const QString &templateBase, const QString &form)
{
    // The common journal report is taken first and then extended, so the pipeline below comes
    // after those already in it.
    JournalReportDefinition d = documentJournalReport("Internal Billing Journal", "Billing", details, Figures::Price);
    // Each document's default-price sums beside its header.
    d.journal.pipelines << JournalPipeline{QStringLiteral("ppDBBillingMLSum"), JournalData::Query,
                                           QStringLiteral("qrySum")};
    d.docName = docName;
    d.templateBase = templateBase;
    return {text, journalReport(std::move(d), form), {}};
}

}  // namespace

JournalDefinition internalBillingJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgInternalBillingFilter");
    j.caption = QStringLiteral("Internal Billing Journal Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'B')");
    // These columns replace the plain header statement. The count is a subquery rather than a
    // join, so a document still gives one row, with 0 when it has no lines. Lines with a null
    // S_PluCode are not counted.
    j.headerColumns = QStringLiteral("Stk_MLedger.*, (Select Count(S_PluCode) from Stk_Sledger where "
                                     "Stk_Sledger.s_id=Stk_Mledger.s_id ) S_ItemCount");
    RangeDefinition billTo = codeRange("Billing To Store", "wwDBLookupCombo7", "wwDBLookupCombo8", "S_Store_To",
                                       "S_Store_To", "Bill To Store : ", [](TdmStockJournal &dm) { return dm.tblStore; });
    billTo.errorLine = QStringLiteral("Customer : Error !");
    // The dialog looks at this flag for a range that has a lookup and toDefaultsToLastCode set. It
    // then asks for the first code as the from value.
    billTo.fromDefaultsToFirstCode = true;
    j.ranges = {documentDateRange(),
                refNoRange(), billTo};
    // The checked radio button's position selects the entry, and the first entry is the one
    // selected when the dialog opens.
    j.sorts = {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"Bill To", "Bill To Store", "ORDER BY S_Store_To,S_STORE_FROM, S_DATE, S_REFNO"},
        {"Sales Person", "Salesperson", "ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    };
    j.extraControls = {invoicedOnly()};
    // The text starts with a blank because it follows the document term: (S_Document = 'B') AND
    // S_INVOICENO<>''. In SQL a null invoice number fails this comparison too, so such documents
    // are left out like the empty ones.
    j.documentSuffix = [](const JournalChoices &c) {
        return c.extras.value(QStringLiteral("invoicedOnly")).toBool() ? QStringLiteral(" AND S_INVOICENO<>''")
                                                                        : QString();
    };
    // Always one store: no all stores, no region.
    j.storeBox = framework::filter::standardStoreBox({framework::filter::StoreOption::Store});
    // Gives one row per document. Two lines of quantity 2 at 5.00 and 3 at 10.00 give
    // S_Default_Price 15.00, the plain sum of prices, and S_Default_PriceTotal 40.00, the sum
    // weighted by quantity.
    j.detailQueries = {{QStringLiteral("qrySum"),
                        {QStringLiteral("Select "), QStringLiteral("S_ID, Sum(S_Default_Price) S_Default_Price,"),
                         QStringLiteral("Sum(S_Qty*S_Default_Price) S_Default_PriceTotal"),
                         QStringLiteral("From Stk_SLedger"), QStringLiteral("Where"), QStringLiteral("S_ID=:S_ID"),
                         QStringLiteral("Group by"), QStringLiteral("S_ID")}}};
    // The dialog finds the chosen report by the first character of its text, so the leading digits
    // must differ.
    j.reportTypes = {
        billingReport("1. Internal Billing Journal Without Item Details", ItemDetails::None,
                      "Internal Billing Journal Without Sku Details", "Internal Billing Journal Without SKU Details",
                      "dlgInternalBillingRpt"),
        billingReport("2. Internal Billing Journal With Item Details", ItemDetails::Lines,
                      "Internal Billing Journal With Sku Details", "Internal Billing Journal With SKU Details",
                      "dlgInternalBillingDRpt"),
    };
    return j;
}

}  // namespace journals
