#pragma once

// The stock detail reports over the analysis filter shape: "Stock Ledger
// Report", "Stock Area Status Report", "Stock Purchase Latest Information"
// and "Daily Sales Receive Report" (each a definition, its Extract and its
// report dialogs as table rows), and the registration of these four and of
// "Latest Supplier Stock Report".

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <memory>

namespace stockanalysis::detail {

// One family's report dialogs: short name prefix ("StkLedger" + B, C, G, D,
// S), document prefix, title prefix of the layouts and the groupings it has.
struct DetailFamily {
    QString shortPrefix;
    QString docPrefix;
    QString titlePrefix;
    int groupings = 5;
};

struct DetailReportRow {
    framework::analysis::AnalysisReportRow dialog;
    QString letter;  // "B"
    QString title;   // "Stock Ledger Report By Brand"
};

const DetailFamily &ledgerFamily();
const DetailFamily &tracFamily();
const DetailFamily &purcFamily();
const DetailFamily &receiveFamily();
QList<DetailReportRow> detailReportRows(const DetailFamily &family);

framework::analysis::AnalysisFilterDefinition ledgerDefinition();
framework::analysis::AnalysisFilterDefinition tracDefinition();
framework::analysis::AnalysisFilterDefinition purcDefinition();
framework::analysis::AnalysisFilterDefinition receiveDefinition();

// The filter of a catalogue title among the four, with the store choices its
// report lacks hidden; nullptr for another title.
std::unique_ptr<framework::analysis::TdlgAnalysisFilter> createDetailFilter(const QString &title);

// The "Group By" combo's grouping of a filter.
DetailGrouping detailGrouping(const framework::analysis::TdlgAnalysisFilter &filter);

}  // namespace stockanalysis::detail
