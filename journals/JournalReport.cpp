// The journal report dialogs configured from a JournalReportDefinition and the filter's mode.

#include "journals/JournalReport.h"

#include "journals/JournalSql.h"
#include "journals/OutstandingModes.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

namespace journals {

ModeNames modeNames(const QString &reportMode)
{
    const OutstandingMode *mode = findOutstandingMode(reportMode);
    return mode ? ModeNames{mode->captionPrefix, mode->namePrefix} : ModeNames{};
}

namespace {

framework::ReportComponentConfig reportConfig(const JournalReportVariant &variant, TdmStockJournal &dm)
{
    framework::ReportComponentConfig rc;
    rc.name = variant.report;
    for (const JournalPipeline &p : variant.pipelines)
        rc.pipelines << framework::PipelineBinding{p.name, p.data == JournalData::Headers ? dm.dsMLedger : dm.dsSLedger};
    rc.previewHandler = variant.report + QStringLiteral("PreviewFormCreate");
    return rc;
}

// The pictures go on every field text and total of the listed fields,
// whatever the template names the components.
void applyPictures(report::Report &r, const QStringList &amounts, const QStringList &quantities)
{
    const QString amt = framework::pictureFormat(framework::Picture::Amt);
    const QString qty = framework::pictureFormat(framework::Picture::Qty);
    for (report::Component *c : r.layout().allComponents()) {
        auto *data = dynamic_cast<report::DataComponent *>(c);
        if (!data)
            continue;
        if (amounts.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = amt;
        else if (quantities.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = qty;
    }
}

}  // namespace

framework::ReportDialogConfig journalReportConfig(const JournalReportDefinition &d, const TdlgJournalFilter &filter)
{
    const QString mode = filter.ReportMode;
    const ModeNames names = modeNames(mode);
    framework::ReportDialogConfig c;
    c.caption = names.captionPrefix + QStringLiteral("Journal");
    c.docName = names.namePrefix + d.docName;
    c.templateBaseName = names.namePrefix + d.templateBase;
    if (d.layoutBase)
        c.layoutBaseName = d.layoutBase(mode, c.templateBaseName);
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports = {reportConfig(d.journal, filter.dm()), reportConfig(d.outstanding, filter.dm())};
    const TdlgJournalFilter *f = &filter;
    const bool outstanding = isOutstandingMode(mode);
    const JournalReportVariant &chosen = outstanding ? d.outstanding : d.journal;
    c.chosenReport = [name = chosen.report] { return name; };
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), [f] { return f->SortCaption; }},
                      {QStringLiteral("ppVStoreFromCalc"), [f] { return f->StoreCaption; }}};
    for (const JournalCalcHandler &h : d.calcHandlers)
        c.calcHandlers << framework::TextBinding{h.name, [f, text = h.text] { return text(*f); }};
    c.filterCriteria = [f] { return f->FilterCriteria; };
    c.customise = [amounts = d.amountFields, quantities = chosen.quantityFields](report::Report &r) {
        applyPictures(r, amounts, quantities);
    };
    return c;
}

TdlgJournalReport::TdlgJournalReport(const JournalReportDefinition &definition, const TdlgJournalFilter &filter,
                                     const QString &formName)
    : TdlgReport(journalReportConfig(definition, filter))
{
    setObjectName(formName);
    // The lines are read only by the reports with item details: they follow
    // the current header from here on.
    for (const JournalReportVariant *v : {&definition.journal, &definition.outstanding})
        for (const JournalPipeline &p : v->pipelines)
            if (p.data == JournalData::Lines && !filter.dm().tmpPluLinkID->isOpen())
                filter.dm().tmpPluLinkID->open();
}

}  // namespace journals
