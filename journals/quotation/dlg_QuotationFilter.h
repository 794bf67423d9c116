#pragma once

// The quotation journal: its filter and its two report dialogs, each a
// configuration of the journal mechanism.

#include "journals/JournalReport.h"
#include "journals/dlg_JournalFilter.h"

namespace journals {

JournalDefinition quotationJournal();
JournalReportDefinition quotationReport();         // without item details
JournalReportDefinition quotationDetailsReport();  // with item details

class TdlgQuotationFilter : public TdlgJournalFilter {
    Q_OBJECT
public:
    explicit TdlgQuotationFilter(QWidget *parent = nullptr);
};

class TdlgQuotationRpt : public TdlgJournalReport {
    Q_OBJECT
public:
    TdlgQuotationRpt(TdmStockJournal &module, const JournalChoices &choices,
                     const framework::filter::ReportInputs &inputs);
};

class TdlgQuotationDRpt : public TdlgJournalReport {
    Q_OBJECT
public:
    TdlgQuotationDRpt(TdmStockJournal &module, const JournalChoices &choices,
                      const framework::filter::ReportInputs &inputs);
};

}  // namespace journals
