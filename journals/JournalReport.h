#pragma once

// The journal report dialogs as data over the report-dialog base: each
// dialog holds the journal and the outstanding journal and chooses between
// them, their document names and templates by the mode OK chose. A dialog is
// made from the journal's module, the choices of that OK and its report
// inputs; its handlers read the module's rows and those choices, never the
// filter.

#include "framework/dlg_Report.h"
#include "framework/filter/ReportInputs.h"
#include "journals/JournalDefinition.h"

#include <QStringList>
#include <functional>

namespace journals {

// dsMLedger, dsSLedger, dsSumTotal, or a detail query of the journal's definition.
enum class JournalData { Headers, Lines, Sums, Query };

struct JournalPipeline {
    QString name;  // "ppDBQuotationML"
    JournalData data;
    QString query = {};  // Query: the name of the journal's detail query ("qrySum")
};

struct JournalReportVariant {
    QString report;  // "ppRQuotationML"
    QList<JournalPipeline> pipelines;
    QStringList quantityFields;  // fields shown in the quantity picture
    QStringList amountHandlers;  // the definition's amount handlers its template uses
};

// A report variable's OnCalc handler of one journal, with its text taken
// from the module's current rows and the choices of OK when the report prints.
struct JournalCalcHandler {
    QString name;  // "ppVariable1Calc"
    std::function<QString(const TdmStockJournal &module, const JournalChoices &choices)> text;
};

// A report variable's OnCalc handler whose value is an amount (shown in the
// amount picture), computed from the module's rows when the report prints.
struct JournalAmountHandler {
    QString name;  // "ppVBalanceCalc"
    std::function<QVariant(const TdmStockJournal &module)> value;
    // One value for the whole report (a grand total over every document):
    // computed once per run, not again for each band that prints it.
    bool wholeReport = false;
};

// A band's BeforePrint handler of one journal (a column switched by the
// current document), run before any serial memo of the same band.
struct JournalBandHandler {
    QString name;  // "ppDetailBand2BeforePrint"
    std::function<void(report::Report &report, const TdmStockJournal &module)> run;
};

struct JournalReportDefinition {
    QString docName;       // the journal's own: "Quotation Journal Without Sku Details"
    QString templateBase;  // "Quotation Journal Without PLU Details"
    JournalReportVariant journal;
    JournalReportVariant outstanding;  // report name empty: the journal has no outstanding form
    QStringList amountFields;  // fields (and their sums) shown in the amount picture
    QStringList costFields;    // fields (and their sums) shown in the cost picture
    QList<JournalAmountHandler> amountHandlers;
    // The line band prints the line's serial numbers (ppMemoSN, filled by
    // ppDetailBand2BeforePrint; SerialNumbers.h).
    bool serialNumbers = false;
    // Handlers besides the sort and store captions every journal sets.
    QList<JournalCalcHandler> calcHandlers;
    // The saved layouts' base name by the mode's template base where it is
    // not that base; unset: the template base.
    std::function<QString(const QString &reportMode, const QString &templateBase)> layoutBase;
    QList<JournalBandHandler> bandHandlers;
    // Put after the dialog's caption once it is shown (" - HOLD"), by the
    // mode; unset: nothing.
    std::function<QString(const QString &reportMode)> captionSuffix;
};

// The caption prefix and the prefix of the document and template names of
// an outstanding mode (OutstandingModes.h); both empty for "NORM" and any
// other value.
struct ModeNames {
    QString captionPrefix;
    QString namePrefix;
};
ModeNames modeNames(const QString &reportMode);

// The report dialogs of a journal without outstanding form, by the journal's
// title ("Delivery Order Journal") and component name ("Delivery"): without
// item details (ppR<name>ML), with them (ppR<name>SL) and with the lines'
// serial numbers (the details report, named "<title> With Serial Number").
enum class ItemDetails { None, Lines, Serials };
enum class Figures { Price, Cost };  // price figures in the amount picture, cost figures in the cost picture
JournalReportDefinition documentJournalReport(const QString &title, const QString &name, ItemDetails details,
                                              Figures figures);
// The report types of such a journal: "1. <title> Without Sku Details",
// "2. … With Sku Details" and, with the serial-number setting, "3. … With
// Serial Number"; their dialogs are dlg<name>Rpt, dlg<name>DRpt, dlg<name>SRpt.
QList<ReportTypeDefinition> documentReportTypes(const QString &title, const QString &name, Figures figures);

// A report type's factory: a TdlgJournalReport over `definition` named `formName`.
JournalReportFactory journalReport(JournalReportDefinition definition, const QString &formName);

framework::ReportDialogConfig journalReportConfig(const JournalReportDefinition &definition, TdmStockJournal &module,
                                                  const JournalChoices &choices,
                                                  const framework::filter::ReportInputs &inputs);

class TdlgJournalReport : public framework::TdlgReport {
    Q_OBJECT
public:
    TdlgJournalReport(const JournalReportDefinition &definition, TdmStockJournal &module, const JournalChoices &choices,
                      const framework::filter::ReportInputs &inputs, const QString &formName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_captionSuffix;
};

}  // namespace journals
