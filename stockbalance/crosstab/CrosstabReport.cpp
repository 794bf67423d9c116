// The crosstab report dialogs' table and the configuration of the report-dialog base.

#include "stockbalance/crosstab/CrosstabReport.h"

#include "framework/dlg_Report.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "stockbalance/dm_StkBalFilter.h"

namespace stockbalance::crosstab {

namespace {

using C = CrossCalc;

// The four entries stand in the order of ValueKind, because crossDocumentOf picks one by casting
// the kind to an index. Inserting or reordering a row here would pair a report with another kind's
// template. For the stem "Stock Balance AS By Brand", ValueKind::Cost is index 2 and gives "Stock
// Balance AS By Brand With Cost - Linear".
QList<CrossDocument> documents(const QString &stem)
{
    return {{ValueKind::Plain, stem + " - Linear", stem + " - Linear"},
            {ValueKind::Price, stem + " With Price - Linear", stem + " With Price - Linear"},
            {ValueKind::Cost, stem + " With Cost - Linear", stem + " With Cost - Linear"},
            // The section keeps the doubled ampersand the document list shows as one.
            {ValueKind::PriceCost, stem + " With Price && Cost - Linear", stem + " With Price & Cost - Linear"}};
}

// The letter x builds the form, report and pipeline names: "B" with price gives
// "ppRStkBalBPStoreLinear" over "ppDBStkBalBPStoreLinear". The name parts that do not follow this
// pattern are picked by the tests on x. Reports must stay in ValueKind order, since crossReportOf
// indexes them by kind.
CrossDialogSpec multiStore(CrossGrouping g, const QString &x, const QString &word)
{
    const bool b = x == u"B";
    const bool category = x == u"C";
    // The balance variable's handler depends on the layout. Category uses variable 8 in its plain
    // report and 18 in the other three, while the other groupings use variable 1 throughout.
    const QString balancePlain = category ? "ppVariable8Calc" : "ppVariable1Calc";
    const QString balance = category ? "ppVariable18Calc" : "ppVariable1Calc";
    const QString value = b ? "ppVariable16Calc" : "ppVariable20Calc";
    const C store{"ppVStoreFromCalc", C::Store}, period{"ppVPeriodCalc", C::Period};
    const C level{"ppVariable6Calc", C::PriceLevel}, costText{value, C::CostText};
    const QString r = "ppRStkBal" + x, p = "ppDBStkBal" + x;
    // The department's cost report is an exception to the prefix rule: its pipeline is
    // "ppDBStkBalCCStoreLinear", the same name the category's cost report gets from the rule. Each
    // report also lists just the handlers its kind needs, so the price level text goes with priced
    // kinds and the cost text with cost kinds.
    return {Shape::MultiStore, g, "dlgStkBal" + x + "Store", "Stock Balance Report - Multi Store By " + word,
            {{ValueKind::Plain, r + "StoreLinear", p + "StoreLinear", "qryBalMS", "ppLabel9", "ppLblUserL", "ppMemo2",
              {store, period, {balancePlain, C::Balance}}},
             {ValueKind::Price, r + "PStoreLinear", p + "PStoreLinear", "qryBalMSP", "ppLabel17", "ppLblUserPL", "ppMemo4",
              {store, period, {balance, C::Balance}, level}},
             {ValueKind::Cost, r + "CStoreLinear", x == u"D" ? "ppDBStkBalCCStoreLinear" : p + "CStoreLinear", "qryBalMSC",
              "ppLabel23", "ppLabel27", "ppMemo5", {store, period, {balance, C::Balance}, costText}},
             {ValueKind::PriceCost, r + "CPStoreLinear", p + "CPStoreLinear", "qryBalMSCP", b ? "ppLabel30" : "ppLabel29",
              b ? "ppLabel35" : "ppLabel34", "ppMemo6", {store, period, {balance, C::Balance}, level, costText}}},
            documents("Stock Balance Multi Store By " + word)};
}

// Unlike the multi-store dialogs, these share one set of label, memo and handler names, so just
// the object names and texts vary. The word goes into the document names and the title into the
// heading; they differ for the "A" dialog alone, whose documents begin "Stock Balance AS By AS"
// under a heading that ends in "Attribute & Size".
CrossDialogSpec attributeSize(CrossGrouping g, const QString &x, const QString &word, const QString &title)
{
    const C store{"ppVStoreFromCalc", C::Store}, period{"ppVPeriodCalc", C::Period}, balance{"ppVariable1Calc", C::Balance};
    const C level{"ppVariable6Calc", C::PriceLevel}, costText{"ppVariable16Calc", C::CostText};
    const QString r = "ppRStkBal" + x, p = "ppDBStkBal" + x;
    return {Shape::AttributeSize, g, "dlgStkBal" + x + "AS", "Stock Balance Report - Attribute & Size By " + title,
            {{ValueKind::Plain, r + "ASLinear", p + "ASLinear", "qryBalAS", "LblName", "LblUser", "ppMemo1",
              {store, period, balance}},
             {ValueKind::Price, r + "PASLinear", p + "PASLinear", "qryBalASP", "LblName", "LblUser", "ppMemo1",
              {store, period, balance, level}},
             {ValueKind::Cost, r + "CASLinear", p + "CASLinear", "qryBalASC", "LblName", "LblUser", "ppMemo1",
              {store, period, balance, costText}},
             {ValueKind::PriceCost, r + "CPASLinear", p + "CPASLinear", "qryBalASCP", "LblName", "LblUser", "ppMemo1",
              {store, period, balance, level, costText}}},
            documents("Stock Balance AS By " + word)};
}

QList<CrossDialogSpec> makeDialogs()
{
    using G = CrossGrouping;
    // Lookup goes by shape and grouping, so the order is free except for the first row, which
    // crossDialogOf returns when nothing matches. Grouping by attribute and size has a row in the
    // second shape only.
    return {multiStore(G::Brand, "B", "Brand"),
            multiStore(G::Category, "C", "Category"),
            multiStore(G::Group, "G", "Group"),
            multiStore(G::Department, "D", "Department"),
            multiStore(G::Supplier, "S", "Supplier"),
            attributeSize(G::Brand, "B", "Brand", "Brand"),
            attributeSize(G::Category, "C", "Category", "Category"),
            attributeSize(G::Group, "G", "Group", "Group"),
            attributeSize(G::Department, "D", "Department", "Department"),
            attributeSize(G::Supplier, "S", "Supplier", "Supplier"),
            attributeSize(G::AttributeSize, "A", "AS", "Attribute & Size")};
}

QString calcText(const framework::filter::ReportInputs &inputs, CrossCalc::What what)
{
    switch (what) {
    case CrossCalc::Store: return inputs.stores.caption;
    case CrossCalc::Period: return inputs.captions.period;
    case CrossCalc::Balance: return inputs.captions.balance;
    case CrossCalc::PriceLevel: return inputs.captions.priceLevel;
    case CrossCalc::CostText: return QStringLiteral("With Unit Cost");
    }
    // The switch has no default and covers the whole enum, so this line is reached only by a value
    // outside it and then yields an empty text.
    return {};
}

}  // namespace

const QList<CrossDialogSpec> &crossDialogs()
{
    // The table is built on the first call and kept until the program ends. The lookups below hand
    // out references into it, which stay valid because the list is const and is not rebuilt.
    static const QList<CrossDialogSpec> dialogs = makeDialogs();
    return dialogs;
}

const CrossDialogSpec &crossDialogOf(Shape shape, CrossGrouping grouping)
{
    for (const CrossDialogSpec &d : crossDialogs())
        if (d.shape == shape && d.grouping == grouping)
            return d;
    // A pair without a row, such as MultiStore with AttributeSize grouping, falls back to the
    // multi-store brand dialog, so callers get a usable reference and no error.
    return crossDialogs().constFirst();
}

const CrossDocument &crossDocumentOf(const CrossDialogSpec &dialog, ValueKind kind)
{
    // The kind is the position: Plain 0, Price 1, Cost 2, PriceCost 3. This holds only while
    // documents() and the enum keep the same order.
    return dialog.documents.at(int(kind));
}

const CrossReportSpec &crossReportOf(const CrossDialogSpec &dialog, ValueKind kind)
{
    // The same positional rule applies to the report rows in multiStore and attributeSize.
    return dialog.reports.at(int(kind));
}

QDialog *createCrosstabReport(TdmStkBalFilter &module, const CrossChoices &choices,
                              const framework::filter::ReportInputs &inputs)
{
    // A multi-store crosstab needs two rows once OK's ranges narrowed them
    // (the client filter is set exactly when "Filter" is ticked).
    const data::Dataset *rows = module.balanceQuery(crossQueryName(choices.shape, choices.kind));
    // All four conditions must hold to refuse the report. Exactly one record is refused; an empty
    // result, an unfiltered one or a query that was not found goes on to the dialog.
    if (choices.shape == Shape::MultiStore && !inputs.clientFilter.isEmpty() && rows && rows->recordCount() == 1) {
        platform::Messages::information(QStringLiteral("Report Must Have Two Or More Records To Load"));
        return nullptr;
    }
    // These three are references into the static table, not copies, so they cost nothing and
    // outlive this call.
    const CrossDialogSpec &dialog = crossDialogOf(choices.shape, choices.grouping);
    const CrossDocument &document = crossDocumentOf(dialog, choices.kind);
    const CrossReportSpec &chosen = crossReportOf(dialog, choices.kind);
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = document.docName;
    c.templateBaseName = document.baseName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    // All four reports of the dialog are set up, each bound to its own query, and not just the
    // wanted one. Which of them is shown is decided by name through chosenReport below.
    for (const CrossReportSpec &r : dialog.reports) {
        framework::ReportComponentConfig rc;
        rc.name = r.name;
        rc.pipelines << framework::PipelineBinding{r.pipeline, module.balanceQuery(r.query)};
        rc.previewHandler = r.name + QStringLiteral("PreviewFormCreate");
        c.reports.push_back(rc);
    }
    // The closure holds its own copy of the name, because the dialog can call it after this
    // function has returned. The handlers and the criteria below capture their values by copy for
    // the same reason.
    c.chosenReport = [name = chosen.name] { return name; };
    // Only the chosen report's handlers: the base registers them on every report.
    for (const CrossCalc &calc : chosen.calcs)
        c.calcHandlers << framework::TextBinding{calc.handler, [inputs, what = calc.what] { return calcText(inputs, what); },
                                                 true};
    c.filterCriteria = [criteria = inputs.criteria] { return criteria; };
    c.headingLabel = chosen.headingLabel;
    c.userLabel = chosen.userLabel;
    c.criteriaMemo = chosen.criteriaMemo;
    // The configuration is moved into the dialog, so c must not be read after this line. The
    // dialog is created without a parent, which leaves its deletion to the caller.
    auto *dlg = new framework::TdlgReport(std::move(c));
    dlg->setObjectName(dialog.formName);
    return dlg;
}

}  // namespace stockbalance::crosstab
