// The journal report dialogs configured from a JournalReportDefinition and the mode OK chose.

#include "journals/JournalReport.h"

#include "framework/filter/ReportInputs.h"
#include "journals/JournalSql.h"
#include "journals/OutstandingModes.h"
#include "journals/SerialNumbers.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

#include <memory>
#include <optional>

namespace journals {

// An unknown mode gives a null pointer and so two empty strings, which lets journalReportConfig
// put the prefixes in front of its names without testing the mode.
ModeNames modeNames(const QString &reportMode)
{
    const OutstandingMode *mode = findOutstandingMode(reportMode);
    return mode ? ModeNames{mode->captionPrefix, mode->namePrefix} : ModeNames{};
}

namespace {

// Turns one variant into the base's form by binding each pipeline name to a dataset of the module.
// The last branch of the chain catches everything that is not Headers, Lines or Query, so a new
// JournalData value needs its own branch or it would be bound to dsSumTotal.
framework::ReportComponentConfig reportConfig(const JournalReportVariant &variant, const TdmStockJournal &module)
{
    framework::ReportComponentConfig rc;
    rc.name = variant.report;
    for (const JournalPipeline &p : variant.pipelines)
        rc.pipelines << framework::PipelineBinding{p.name, p.data == JournalData::Headers ? module.headers()
                                                           : p.data == JournalData::Lines ? module.lines()
                                                           : p.data == JournalData::Query ? module.detailQuery(p.query)
                                                                                          : module.dsSumTotal};
    // The handler name is derived from the report name: "ppRQuotationML" gives
    // "ppRQuotationMLPreviewFormCreate".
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
        // Variables are matched by their OnCalc name and then left, so the field lists below never
        // apply to them. One whose handler is not an amount handler keeps the template's format.
        if (auto *variable = dynamic_cast<report::Variable *>(c)) {
            for (const JournalAmountHandler &h : d.amountHandlers)
                if (variable->onCalc.compare(h.name, Qt::CaseInsensitive) == 0)
                    variable->displayFormat = amt;
            continue;
        }
        auto *data = dynamic_cast<report::DataComponent *>(c);
        if (!data)
            continue;
        // The first list that holds the field wins: a field in both the amount and the cost list
        // gets the amount picture. A field in none of the lists keeps the format of its template.
        if (d.amountFields.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = amt;
        else if (d.costFields.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = cos;
        else if (quantities.contains(data->field, Qt::CaseInsensitive))
            data->displayFormat = qty;
    }
}

}  // namespace

// Composes the names from title and component name. "Delivery Order Journal" and "Delivery" with
// Lines give the document "Delivery Order Journal With Sku Details", the template "Delivery Order
// Journal With PLU Details" and the report ppRDeliverySL over ppDBDeliveryML and ppDBDeliverySL.
JournalReportDefinition documentJournalReport(const QString &title, const QString &name, ItemDetails details,
                                              Figures figures)
{
    JournalReportDefinition d;
    // A reference to the one list that fits the figures, so the unit price or cost appended at the
    // end lands in the same list. The other list stays empty.
    QStringList &shown = figures == Figures::Price ? d.amountFields : d.costFields;
    shown = figures == Figures::Price ? QStringList{"S_DISCOUNT", "S_TOTAL", "S_TOTALDISC", "S_NETTOTAL"}
                                      : QStringList{"S_COSTDISC", "S_COSTTOTAL", "S_COSTTTLDISC", "S_COSTNETTTL"};
    const QString headers = QStringLiteral("ppDB") + name + QStringLiteral("ML");
    // Returns before the line pipeline, S_QTY and the unit price or cost are added, since this
    // form prints headers alone.
    if (details == ItemDetails::None) {
        d.docName = title + QStringLiteral(" Without Sku Details");
        d.templateBase = title + QStringLiteral(" Without PLU Details");
        d.journal = {QStringLiteral("ppR") + name + QStringLiteral("ML"), {{headers, JournalData::Headers}}, {}, {}};
        return d;
    }
    d.docName = title + (details == ItemDetails::Serials ? QStringLiteral(" With Serial Number")
                                                         : QStringLiteral(" With Sku Details"));
    // The template name says PLU where the document name says Sku, except for serial numbers,
    // where both are the same text.
    d.templateBase = details == ItemDetails::Serials ? d.docName : title + QStringLiteral(" With PLU Details");
    d.journal = {QStringLiteral("ppR") + name + QStringLiteral("SL"),
                 {{headers, JournalData::Headers}, {QStringLiteral("ppDB") + name + QStringLiteral("SL"), JournalData::Lines}},
                 {QStringLiteral("S_QTY")}, {}};
    d.serialNumbers = details == ItemDetails::Serials;
    shown << (figures == Figures::Price ? QStringLiteral("S_PRICE") : QStringLiteral("S_COST"));
    return d;
}

// Builds the three report definitions now and moves each into its factory; a dialog is made only
// when a factory is called. The lambda may capture by reference because it is used only inside
// this function.
QList<ReportTypeDefinition> documentReportTypes(const QString &title, const QString &name, Figures figures)
{
    auto type = [&](const QString &text, ItemDetails details, const QString &form,
                    std::function<bool()> available) -> ReportTypeDefinition {
        return {text, journalReport(documentJournalReport(title, name, details, figures), form), std::move(available)};
    };
    // An empty function means the type is always listed. The third type passes
    // serialNumberTypeAvailable itself, not its result, so the setting is read at the time of
    // asking.
    return {type("1. " + title + " Without Sku Details", ItemDetails::None, "dlg" + name + "Rpt", {}),
            type("2. " + title + " With Sku Details", ItemDetails::Lines, "dlg" + name + "DRpt", {}),
            type("3. " + title + " With Serial Number", ItemDetails::Serials, "dlg" + name + "SRpt",
                 serialNumberTypeAvailable)};
}

JournalReportFactory journalReport(JournalReportDefinition definition, const QString &formName)
{
    // The factory owns its definition, so it can be copied and called repeatedly after the
    // journal's own definition code has returned.
    return [definition = std::move(definition), formName](TdmStockJournal &module, const JournalChoices &choices,
                                                          const framework::filter::ReportInputs &inputs) -> QDialog * {
        return new TdlgJournalReport(definition, module, choices, inputs, formName);
    };
}

// Derives names, reports and handlers from the mode of this OK. The handlers hold copies of the
// choices and captions but a plain pointer to the module, so the module must outlive the dialog.
framework::ReportDialogConfig journalReportConfig(const JournalReportDefinition &d, TdmStockJournal &module,
                                                  const JournalChoices &choices,
                                                  const framework::filter::ReportInputs &inputs)
{
    const QString mode = choices.reportMode;
    // For "NORM" both prefixes are empty: the caption is just "Journal", and the document and
    // template names are those of the definition.
    const ModeNames names = modeNames(mode);
    framework::ReportDialogConfig c;
    c.caption = names.captionPrefix + QStringLiteral("Journal");
    c.docName = names.namePrefix + d.docName;
    c.templateBaseName = names.namePrefix + d.templateBase;
    // The function receives the template base with the mode's prefix already in front, not the
    // bare d.templateBase.
    if (d.layoutBase)
        c.layoutBaseName = d.layoutBase(mode, c.templateBaseName);
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports = {reportConfig(d.journal, module)};
    if (!d.outstanding.report.isEmpty())
        c.reports.push_back(reportConfig(d.outstanding, module));
    TdmStockJournal *m = &module;
    const bool outstanding = isOutstandingMode(mode);
    // An outstanding mode falls back to the plain journal when no outstanding report is defined.
    // The test matches the one that adds that report above, so the chosen name is always one of
    // c.reports.
    const JournalReportVariant &chosen = outstanding && !d.outstanding.report.isEmpty() ? d.outstanding : d.journal;
    c.chosenReport = [name = chosen.report] { return name; };
    // Copies of the OK that opened this dialog, whatever the filter does next.
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), captionOf(inputs, &framework::filter::ReportCaptions::sort)},
                      {QStringLiteral("ppVStoreFromCalc"), [store = inputs.stores.caption] { return store; }}};
    // The choices are copied into the handler, while the rows are read through m when the report
    // prints.
    for (const JournalCalcHandler &h : d.calcHandlers)
        c.calcHandlers << framework::TextBinding{h.name, [m, choices, text = h.text] { return text(*m, choices); }};
    c.filterCriteria = [criteria = inputs.criteria] { return criteria; };
    // The serial lookups of one preview or print start afresh.
    auto serials = d.serialNumbers ? std::make_shared<DocumentSerials>() : nullptr;
    // The definition is captured by value because d belongs to the caller. Quantity fields and
    // amount handlers come from the chosen variant alone; the amount and cost fields serve both
    // variants.
    c.customise = [d, quantities = chosen.quantityFields, used = chosen.amountHandlers, m, serials](report::Report &r) {
        applyPictures(r, d, quantities);
        for (const JournalAmountHandler &h : d.amountHandlers) {
            // This comparison is case-sensitive, so a variant must spell a handler's name exactly
            // as the definition does or the handler is not registered.
            if (!used.contains(h.name))
                continue;
            // The cache is made anew each time customise runs, so a total is not carried over from
            // an earlier run. The first call computes it and later calls reuse it; the optional
            // tells "not yet computed" from a computed value that is itself a null QVariant.
            auto once = h.wholeReport ? std::make_shared<std::optional<QVariant>>() : nullptr;
            r.registerCalcHandler(h.name, [m, value = h.value, once](report::Variable &, QVariant &v) {
                if (!once)
                    v = value(*m);
                else
                    v = once->has_value() ? **once : once->emplace(value(*m));
            });
        }
        if (serials) {
            serials->clear();
            installSerialMemo(r, *m, *serials);
        }
        report::Report *report = &r;
        for (const JournalBandHandler &h : d.bandHandlers) {
            // When the journal has its own handler for this band, one registered function does
            // both jobs: the journal's part first, then the serial memo.
            const bool withSerials = serials && h.name == u"ppDetailBand2BeforePrint";
            r.registerBandHandler(h.name, [report, m, run = h.run, serials, withSerials] {
                run(*report, *m);
                if (withSerials)
                    fillSerialMemo(*report, *m, *serials);
            });
        }
    };
    return c;
}

// The configuration is built before the base class is constructed, and the caption suffix is
// worked out once from the mode, so neither follows later changes in the filter.
TdlgJournalReport::TdlgJournalReport(const JournalReportDefinition &definition, TdmStockJournal &module,
                                     const JournalChoices &choices, const framework::filter::ReportInputs &inputs,
                                     const QString &formName)
    : TdlgReport(journalReportConfig(definition, module, choices, inputs)),
      m_captionSuffix(definition.captionSuffix ? definition.captionSuffix(choices.reportMode) : QString())
{
    setObjectName(formName);
    // The lines are read only by the reports with item details: they follow
    // the current header from here on.
    for (const JournalReportVariant *v : {&definition.journal, &definition.outstanding})
        for (const JournalPipeline &p : v->pipelines)
            if (p.data == JournalData::Lines && !module.lines()->isOpen())
                module.lines()->open();
}

// Can run more than once for the same dialog, so the endsWith test keeps " - HOLD" from being
// added again. The base goes first, and the suffix is put on the title as the base leaves it.
void TdlgJournalReport::showEvent(QShowEvent *event)
{
    TdlgReport::showEvent(event);
    if (!m_captionSuffix.isEmpty() && !windowTitle().endsWith(m_captionSuffix))
        setWindowTitle(windowTitle() + m_captionSuffix);
}

}  // namespace journals
