#pragma once

// The journal report dialogs as data over the report-dialog base: each
// dialog holds the journal and the outstanding journal and chooses between
// them, their document names and templates by the filter's ReportMode.

#include "framework/dlg_Report.h"

#include <QStringList>
#include <functional>

namespace journals {

class TdlgJournalFilter;

enum class JournalData { Headers, Lines };

struct JournalPipeline {
    QString name;  // "ppDBQuotationML"
    JournalData data;
};

struct JournalReportVariant {
    QString report;  // "ppRQuotationML"
    QList<JournalPipeline> pipelines;
    QStringList quantityFields;  // fields shown in the quantity picture
};

// A report variable's OnCalc handler of one journal, with its text taken
// from the filter when the report prints.
struct JournalCalcHandler {
    QString name;  // "ppVariable1Calc"
    std::function<QString(const TdlgJournalFilter &filter)> text;
};

struct JournalReportDefinition {
    QString docName;       // the journal's own: "Quotation Journal Without Sku Details"
    QString templateBase;  // "Quotation Journal Without PLU Details"
    JournalReportVariant journal;
    JournalReportVariant outstanding;
    QStringList amountFields;  // fields (and their sums) shown in the amount picture
    // Handlers besides the sort and store captions every journal sets.
    QList<JournalCalcHandler> calcHandlers;
    // The saved layouts' base name by the mode's template base where it is
    // not that base; unset: the template base.
    std::function<QString(const QString &reportMode, const QString &templateBase)> layoutBase;
};

// The caption prefix and the prefix of the document and template names of
// an outstanding mode (OutstandingModes.h); both empty for "NORM" and any
// other value.
struct ModeNames {
    QString captionPrefix;
    QString namePrefix;
};
ModeNames modeNames(const QString &reportMode);

framework::ReportDialogConfig journalReportConfig(const JournalReportDefinition &definition,
                                                  const TdlgJournalFilter &filter);

class TdlgJournalReport : public framework::TdlgReport {
    Q_OBJECT
public:
    TdlgJournalReport(const JournalReportDefinition &definition, const TdlgJournalFilter &filter,
                      const QString &formName);
};

}  // namespace journals
