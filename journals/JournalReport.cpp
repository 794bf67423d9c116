// The journal report dialogs configured from a JournalReportDefinition and the filter's mode.

#include "journals/JournalReport.h"

#include "framework/filter/ReportInputs.h"
#include "journals/JournalSql.h"
#include "journals/OutstandingModes.h"
#include "journals/SerialNumbers.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

#include <memory>
#include <optional>

namespace journals {

ModeNames modeNames(const QString &reportMode)
{
    const OutstandingMode *mode = findOutstandingMode(reportMode);
    return mode ? ModeNames{mode->captionPrefix, mode->namePrefix} : ModeNames{};
}

namespace {

framework::ReportComponentConfig reportConfig(const JournalReportVariant &variant, const TdlgJournalFilter &filter)
{
    framework::ReportComponentConfig rc;
    rc.name = variant.report;
    for (const JournalPipeline &p : variant.pipelines)
        rc.pipelines << framework::PipelineBinding{p.name, p.data == JournalData::Headers ? filter.headers()
                                                           : p.data == JournalData::Lines ? filter.lines()
                                                           : p.data == JournalData::Query ? filter.detailQuery(p.query)
                                                                                          : filter.dm().dsSumTotal};
    rc.previewHandler = variant.report + QStringLiteral("PreviewFormCreate");
    return rc;
}

// The pictures go on every field text and total of the listed fields,
// whatever the template names the components.
// The amount handlers' variables take the amount picture too.
void applyPictures(report::Report &r, const JournalReportDefinition &d, const QStringList &quantities)
{
    const QString amt = framework::pictureFormat(framework::Picture::Amt);
    const QString cos = framework::pictureFormat(framework::Picture::Cos);
    const QString qty = framework::pictureFormat(framework::Picture::Qty);
    for (report::Component *c : r.layout().allComponents()) {
        if (auto *variable = dynamic_cast<report::Variable *>(c)) {
            for (const JournalAmountHandler &h : d.amountHandlers)
                if (variable->onCalc.compare(h.name, Qt::CaseInsensitive) == 0)
                    variable->displayFormat = amt;
            continue;
        }
        auto *data = dynamic_cast<report::DataComponent *>(c);
        if (!data)
            continue;
        if (d.amountFields.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = amt;
        else if (d.costFields.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = cos;
        else if (quantities.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = qty;
    }
}

}  // namespace

JournalReportDefinition documentJournalReport(const QString &title, const QString &name, ItemDetails details,
                                              Figures figures)
{
    JournalReportDefinition d;
    QStringList &shown = figures == Figures::Price ? d.amountFields : d.costFields;
    shown = figures == Figures::Price ? QStringList{"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL"}
                                      : QStringList{"S_COSTDISC", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL"};
    const QString headers = QStringLiteral("ppDB") + name + QStringLiteral("ML");
    if (details == ItemDetails::None) {
        d.docName = title + QStringLiteral(" Without Sku Details");
        d.templateBase = title + QStringLiteral(" Without PLU Details");
        d.journal = {QStringLiteral("ppR") + name + QStringLiteral("ML"), {{headers, JournalData::Headers}}, {}, {}};
        return d;
    }
    d.docName = title + (details == ItemDetails::Serials ? QStringLiteral(" With Serial Number")
                                                         : QStringLiteral(" With Sku Details"));
    d.templateBase = details == ItemDetails::Serials ? d.docName : title + QStringLiteral(" With PLU Details");
    d.journal = {QStringLiteral("ppR") + name + QStringLiteral("SL"),
                 {{headers, JournalData::Headers}, {QStringLiteral("ppDB") + name + QStringLiteral("SL"), JournalData::Lines}},
                 {QStringLiteral("S_QTY")}, {}};
    d.serialNumbers = details == ItemDetails::Serials;
    shown << (figures == Figures::Price ? QStringLiteral("S_PRICE") : QStringLiteral("S_COST"));
    return d;
}

QList<ReportTypeDefinition> documentReportTypes(const QString &title, const QString &name, Figures figures)
{
    auto type = [&](const QString &text, ItemDetails details, const QString &form,
                    std::function<bool()> available) -> ReportTypeDefinition {
        return {text,
                [title, name, details, figures, form](TdlgJournalFilter &f) -> QDialog * {
                    return new TdlgJournalReport(documentJournalReport(title, name, details, figures), f, form);
                },
                std::move(available)};
    };
    return {type("1. " + title + " Without Sku Details", ItemDetails::None, "dlg" + name + "Rpt", {}),
            type("2. " + title + " With Sku Details", ItemDetails::Lines, "dlg" + name + "DRpt", {}),
            type("3. " + title + " With Serial Number", ItemDetails::Serials, "dlg" + name + "SRpt",
                 serialNumberTypeAvailable)};
}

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
    c.reports = {reportConfig(d.journal, filter)};
    if (!d.outstanding.report.isEmpty())
        c.reports.push_back(reportConfig(d.outstanding, filter));
    const TdlgJournalFilter *f = &filter;
    const bool outstanding = isOutstandingMode(mode);
    const JournalReportVariant &chosen = outstanding && !d.outstanding.report.isEmpty() ? d.outstanding : d.journal;
    c.chosenReport = [name = chosen.report] { return name; };
    // The inputs of the OK that opened this dialog, whatever the filter does next.
    const framework::filter::ReportInputs inputs = filter.inputs();
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), [inputs] { return inputs.captions.sort; }},
                      {QStringLiteral("ppVStoreFromCalc"), [inputs] { return inputs.stores.caption; }}};
    for (const JournalCalcHandler &h : d.calcHandlers)
        c.calcHandlers << framework::TextBinding{h.name, [f, text = h.text] { return text(*f); }};
    c.filterCriteria = [inputs] { return inputs.criteria; };
    // The serial lookups of one preview or print start afresh.
    auto serials = d.serialNumbers ? std::make_shared<DocumentSerials>() : nullptr;
    c.customise = [d, quantities = chosen.quantityFields, used = chosen.amountHandlers, f, serials](report::Report &r) {
        applyPictures(r, d, quantities);
        for (const JournalAmountHandler &h : d.amountHandlers) {
            if (!used.contains(h.name))
                continue;
            auto once = h.wholeReport ? std::make_shared<std::optional<QVariant>>() : nullptr;
            r.registerCalcHandler(h.name, [f, value = h.value, once](report::Variable &, QVariant &v) {
                if (!once)
                    v = value(*f);
                else
                    v = once->has_value() ? **once : once->emplace(value(*f));
            });
        }
        if (serials) {
            serials->clear();
            installSerialMemo(r, f->dm(), *serials);
        }
        report::Report *report = &r;
        for (const JournalBandHandler &h : d.bandHandlers) {
            const bool withSerials = serials && h.name == u"ppDetailBand2BeforePrint";
            r.registerBandHandler(h.name, [report, f, run = h.run, serials, withSerials] {
                run(*report, *f);
                if (withSerials)
                    fillSerialMemo(*report, f->dm(), *serials);
            });
        }
    };
    return c;
}

TdlgJournalReport::TdlgJournalReport(const JournalReportDefinition &definition, const TdlgJournalFilter &filter,
                                     const QString &formName)
    : TdlgReport(journalReportConfig(definition, filter)),
      m_captionSuffix(definition.captionSuffix ? definition.captionSuffix(filter) : QString())
{
    setObjectName(formName);
    // The lines are read only by the reports with item details: they follow
    // the current header from here on.
    for (const JournalReportVariant *v : {&definition.journal, &definition.outstanding})
        for (const JournalPipeline &p : v->pipelines)
            if (p.data == JournalData::Lines && !filter.lines()->isOpen())
                filter.lines()->open();
}

void TdlgJournalReport::showEvent(QShowEvent *event)
{
    TdlgReport::showEvent(event);
    if (!m_captionSuffix.isEmpty() && !windowTitle().endsWith(m_captionSuffix))
        setWindowTitle(windowTitle() + m_captionSuffix);
}

}  // namespace journals
