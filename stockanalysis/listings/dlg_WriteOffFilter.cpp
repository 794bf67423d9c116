// The serial-number write-off filter, its data module and report dialog.
#include "stockanalysis/listings/dlg_WriteOffFilter.h"

#include "stockanalysis/listings/WriteOffSql.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"

#include "session/DataModule.h"
#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>

namespace stockanalysis::listings {

using namespace framework::filter;

namespace {

// Sets up a filter for the written-off serial numbers of one store and the journal report shown
// from it. The constructor hands the FamilyFilter base a data module, a report factory and a
// filter definition, then adds its own combos to the base's choices box. On extraction,
// extractChoices turns the controls into a statement for qryStock and a WriteOffChoices.
// createWriteOffReport picks its document from those choices and binds the report to the same
// qryStock.
const QString appDb = QStringLiteral("CoWriteOFilterApp");
const QString sysDb = QStringLiteral("CoWriteOFilterSys");
const QString stkDb = QStringLiteral("CoWriteOFilterStk");

}  // namespace

// The connections, code lists and the serial-number query.
class TdmWriteOffFilter : public QObject {
public:
    TdmWriteOffFilter() : m_module(this)
    {
        setObjectName(QStringLiteral("dmWriteOffFilter"));
        m_module.connect("dbApp", appDb, "POSAPP");
        m_module.connect("dbSys", sysDb, "POSSYS");
        m_module.connect("dbStk", stkDb, "POSSTK");
        tblStore = m_module.codeList("tblStore", sysDb, QStringLiteral("M_Code, M_Desc, M_ODesc, M_Region, M_DefaultPrice"),
                                     "Mas_Store");
        tblRegion = m_module.codeList("tblRegion", sysDb, QStringLiteral("M_Code, M_Desc"), "Mas_Region");
        // The names are bound by position, so their order must match what itemCodeLists returns; a
        // swap would show, say, category names under brands.
        const auto [brand, category, group, department] = m_module.itemCodeLists("tbl", appDb);
        for (data::Dataset *list : {tblStore, tblRegion, brand, category, group, department})
            list->open();
        qryStock = m_module.dataset("qryStock", QString());  // reads both databases
        // Each lookup turns a code of the row into its description, so the statement has to return
        // M_DEPARTMENT, M_GROUP, M_CATEGORY and M_BRAND.
        session::DataModule::addLookups(qryStock, {{"DeptName", "M_DEPARTMENT", department, "M_CODE", "M_DESC"},
                                               {"GroupName", "M_GROUP", group, "M_CODE", "M_DESC"},
                                               {"CategoryName", "M_CATEGORY", category, "M_CODE", "M_DESC"},
                                               {"BrandName", "M_BRAND", brand, "M_CODE", "M_DESC"}});
    }

    data::Dataset *tblStore = nullptr;
    data::Dataset *tblRegion = nullptr;
    data::Dataset *qryStock = nullptr;

private:
    session::DataModule m_module;
};

namespace {


ExtractFilterDefinition writeOffDefinition(TdmWriteOffFilter &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgWriteOffFilter");
    d.caption = QStringLiteral("Serial Number Write Off Filter");
    d.lists = {m.tblStore, m.tblRegion, nullptr};
    // One store only.
    d.storeBox = standardStoreBox({StoreOption::Store}, StoreOption::Store);
    return d;
}

// The report reads only the extracted choices: the controls may say otherwise by now.
QDialog *createWriteOffReport(TdmWriteOffFilter &m, const WriteOffChoices &choices, const ReportInputs &in)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Journal");
    // Document and template share one name chosen by the grouping, so each grouping needs a
    // template of that name in the Analysis folder.
    c.docName = writeOffDocument(choices.grouping);
    c.templateBaseName = c.docName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkWriteOff");
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkWriteOff"), m.qryStock};
    // Becomes "ppRStkWriteOffPreviewFormCreate"; renaming the report component changes the handler
    // name with it.
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    // Copied because the handler is called after this function has returned, when the referenced
    // choices may no longer exist.
    const QString store = choices.store;
    c.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [store] { return store; }},
                      {QStringLiteral("ppVariable2Calc"), captionOf(in, &ReportCaptions::sort)}};
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgWriteOffFilterG"));
    return dialog;
}

}  // namespace

// The base is built first, so choicesBox, module and storeBox can be used in the body.
TdlgWriteOffFilter::TdlgWriteOffFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmWriteOffFilter>(), createWriteOffReport, writeOffDefinition, parent)
{
    QWidget *box = choicesBox();
    // The index is cast to WriteOffGroup in extractChoices, so the entries must keep that enum's
    // order.
    grouping = choiceRow(box, QStringLiteral("GroupBox1"), QStringLiteral("Group By"), QStringLiteral("ComboBox1"),
                         {"Group By Brand", "Group By Category", "Group By Group", "Group By Department"});
    sort = choiceRow(box, QStringLiteral("Panel1"), QStringLiteral("Stock Sort By"), QStringLiteral("ComboBox4"),
                     {"Sku Code", "Description", "Alu", "Barcode"});
    // The combo is for display: the user cannot change it, and its text only reaches the report as
    // the sort caption.
    sort->setEnabled(false);
    auto *selection = new QGroupBox(QStringLiteral("Selection"), box);
    auto *tracking = new QCheckBox(QStringLiteral("SN Tracking"), selection);
    tracking->setObjectName(QStringLiteral("cbSnTracking"));
    tracking->setChecked(true);
    // Fixed on; extractChoices does not read it.
    tracking->setEnabled(false);
    (new QHBoxLayout(selection))->addWidget(tracking);
    box->layout()->addWidget(selection);

    // Preset to the first store.
    data::Dataset *stores = module().tblStore;
    stores->first();
    // An empty store list leaves the combo without a preset. Trimming drops padding around the
    // code, so "01  " is set as "01".
    if (!stores->eof())
        storeBox()->combo(StoreOption::Store)->setText(stores->fieldByName("M_CODE").asString().trimmed());
    // This filter has no code ranges to edit, so the base's controls for them are hidden.
    cbFilter->hide();
    ranges()->hide();
}

ExtractionOf<WriteOffChoices> TdlgWriteOffFilter::extractChoices(const ExtractChoices &extract)
{
    WriteOffChoices c;
    // A combo without selection reports -1, which becomes 0, the first grouping.
    c.grouping = WriteOffGroup(std::max(0, grouping->currentIndex()));
    c.store = extract.store.code;
    // qryStock is created without a database name, so the table is written with its connection in
    // front. That name must stay equal to appDb.
    c.restrictionTerm =
        itemRestrictionTerm(QStringLiteral("App."), QStringLiteral("\":CoWriteOFilterApp:Mas_Stock_Supp\""));
    // The statement and the choices it was made from are returned together, so the report's store
    // and grouping match the rows. The sort text becomes the caption behind ppVariable2Calc.
    return {{module().qryStock, writeOffSql(c), {.sort = sort->currentText()}}, c};
}

// No code ranges: nothing to filter on and no criteria.
FilterTexts TdlgWriteOffFilter::filterTexts() const { return {}; }

}  // namespace stockanalysis::listings
