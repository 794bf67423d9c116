// The quotation journal as data: its ranges, sorts, report types and report dialogs.

#include "journals/quotation/dlg_QuotationFilter.h"

#include "journals/dm_StockJournal.h"

namespace journals {

// Supplies the quotation journal's settings and the thin dialog classes that carry them.
// quotationJournal() describes the filter, and its report types hold factories that create one of
// the two report dialogs from the module, the choices and the inputs. Each dialog's constructor
// builds its own report definition and hands it to TdlgJournalReport, so the classes here add no
// behaviour beyond that choice.
JournalDefinition quotationJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgQuotationFilter");
    j.caption = QStringLiteral("Quotation Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'Q')");
    j.ranges = {
        documentDateRange(),
        validDateRange(),
        refNoRange(),
    };
    // Appended after the three ranges above, so the first customer range has number 3; personRange
    // below counts on this order.
    j.ranges += customerRanges();
    j.sorts = orderJournalSorts(false, {"Customer", "Customer", "S_CUSTOMER"},
                                {"Sales Person", "Salesperson", "S_SALESPERSON"});
    j.reportTypes = {
        {"1. Quotation Journal Without Sku Details",
         [](TdmStockJournal &m, const JournalChoices &c, const framework::filter::ReportInputs &i) -> QDialog * {
             // The dialog is allocated here and no pointer to it is kept, so its lifetime is up to
             // whoever called the factory.
             return new TdlgQuotationRpt(m, c, i);
         },
         {}},
        {"2. Quotation Journal With Sku Details",
         [](TdmStockJournal &m, const JournalChoices &c, const framework::filter::ReportInputs &i) -> QDialog * {
             return new TdlgQuotationDRpt(m, c, i);
         },
         {}},
    };
    j.hasOutstanding = true;
    // Counted from 0 over the joined list: document date 0, valid date 1, reference number 2, then
    // the customer ranges from 3, which makes this the second of them.
    j.personRange = 4;  // sales person
    return j;
}

JournalReportDefinition quotationReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Quotation Journal Without Sku Details");
    d.templateBase = QStringLiteral("Quotation Journal Without PLU Details");
    d.journal = {"ppRQuotationML", {{"ppDBQuotationML", JournalData::Headers}}, {}, {}};
    d.outstanding = {"ppROutQuotationML", {{"ppDBOutQuotationML", JournalData::Headers}}, {}, {}};
    // The figures go into amountFields, as the quotation reports print selling amounts; costFields
    // stays as the definition's default.
    d.amountFields = {"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL"};
    return d;
}

JournalReportDefinition quotationDetailsReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Quotation Journal With Sku Details");
    d.templateBase = QStringLiteral("Quotation Journal With PLU Details");
    d.journal = {"ppRQuotationSL",
                 {{"ppDBQuotationML", JournalData::Headers}, {"ppDBQuotationSL", JournalData::Lines}},
                 {"S_QTY"}, {}};
    // The outstanding report names S_DUEQTY beside S_QTY; the normal one above has S_QTY alone.
    d.outstanding = {"ppROutQuotationSL",
                     {{"ppDBOutQuotationML", JournalData::Headers}, {"ppDBOutQuotationSL", JournalData::Lines}},
                     {"S_QTY", "S_DUEQTY"}, {}};
    // Header amounts, their sums and the line price, discount and total.
    d.amountFields = {"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL", "S_PRICE"};
    return d;
}

TdlgQuotationFilter::TdlgQuotationFilter(QWidget *parent) : TdlgJournalFilter(quotationJournal(), parent) {}

TdlgQuotationRpt::TdlgQuotationRpt(TdmStockJournal &module, const JournalChoices &choices,
                                   const framework::filter::ReportInputs &inputs)
    : TdlgJournalReport(quotationReport(), module, choices, inputs, QStringLiteral("dlgQuotationRpt"))
{
}

// Differs from TdlgQuotationRpt only in the definition and the name it passes on; the two strings
// must stay distinct to tell the dialogs apart.
TdlgQuotationDRpt::TdlgQuotationDRpt(TdmStockJournal &module, const JournalChoices &choices,
                                     const framework::filter::ReportInputs &inputs)
    : TdlgJournalReport(quotationDetailsReport(), module, choices, inputs, QStringLiteral("dlgQuotationDRpt"))
{
}

}  // namespace journals
