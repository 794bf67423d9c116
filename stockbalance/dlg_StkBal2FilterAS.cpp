// The attribute & size balance by store filter and its report dialog.

#include "stockbalance/dlg_StkBal2FilterAS.h"

#include "session/DataModule.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "stockbalance/balancenew/StkBalNSql.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace stockbalance {

using namespace framework::filter;

// The filter's own connections and datasets; they end with the filter.
class AsByStoreModule : public QObject {
public:
    // Sets up in a required order: the datasets are declared against connection names, then the
    // connections are made, and only then are the store and region lists opened.
    AsByStoreModule() : m_module(this)
    {
        setObjectName(QStringLiteral("dlgStkBal2FilterASData"));
        const QString sys = QStringLiteral("DbStkbal2Sys");
        QueryStore = m_module.dataset("QueryStore", sys,
                                      {"Select M_Code, M_Desc, M_ShortDesc, M_Region", "From Mas_Store", "Order by M_Code"});
        QueryStoreRegion = m_module.dataset("QueryStoreRegion", sys,
                                            {"Select M_Code, M_Desc, M_ODesc", "From Mas_Region", "Order by M_Code"});
        // Created without a statement, unlike the two lists above; the filter definition hands it
        // to the base as the third list dataset.
        qryRegionStores = m_module.dataset("qryRegionStores", sys);
        // The statement names its tables through the two other connections.
        QueryAS = m_module.dataset("QueryAS", QString());
        // S_StoreName is not selected by the report's statement: each row's S_STORE is looked up
        // as M_CODE in QueryStore and shows that store's M_DESC. QueryStore therefore has to be
        // open while QueryAS is read.
        session::DataModule::addLookups(QueryAS, {{"S_StoreName", "S_STORE", QueryStore, "M_CODE", "M_DESC"}});
        m_module.connect("DbStkbal2Sys", sys, "POSSYS");
        // This connection and the next are read-only and made on first use, so opening the filter
        // does not wait for them. The system connection has no such option here, as its two lists
        // are opened right below.
        m_module.connect("DbStkbal2App", QStringLiteral("DbStkbal2App"), "POSAPP", session::DataModule::ReadOnly,
                         session::DataModule::OnFirstUse);
        m_module.connect("DbStkbal2Stk", QStringLiteral("DbStkbal2Stk"), "POSSTK", session::DataModule::ReadOnly,
                         session::DataModule::OnFirstUse);
        QueryStore->open();
        QueryStoreRegion->open();
    }

    data::Dataset *QueryStore = nullptr;
    data::Dataset *QueryStoreRegion = nullptr;
    data::Dataset *qryRegionStores = nullptr;
    data::Dataset *QueryAS = nullptr;

private:
    session::DataModule m_module;
};

namespace {


// Describes the report for the general report dialog: its template, the dataset feeding it and the
// texts for its memo fields. Everything specific to this extraction comes from `choices` and
// `inputs`.
QDialog *createAsReport(AsByStoreModule &module, const AsByStoreChoices &choices, const ReportInputs &inputs)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Attribute && Size Balance Report");  // the Report.ini section as it has always been
    c.templateBaseName = QStringLiteral("Stock Balance AS");
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkBalAS");
    // Ties the template's pipeline name to the extracted dataset; the name must match the one used
    // in the template.
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkBalAS"), module.QueryAS};
    // The handler name is derived from the component's, here "ppRStkBalASPreviewFormCreate", so
    // renaming the report changes both.
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    // Each memo of the template is paired with one extraction caption. These are the four captions
    // extractChoices() fills.
    c.calcHandlers = {{QStringLiteral("MemoPeriodTextCalc"), captionOf(inputs, &ReportCaptions::period)},
                      {QStringLiteral("MemoStatusTextCalc"), captionOf(inputs, &ReportCaptions::balance)},
                      {QStringLiteral("MemoGroupTextCalc"), captionOf(inputs, &ReportCaptions::group)},
                      {QStringLiteral("MemoStoreTextCalc"), captionOf(inputs, &ReportCaptions::store)}};
    c.headingLabel = QStringLiteral("LblName");
    // The grouping is captured by value because the function is stored in the configuration and
    // moves into the dialog, while `choices` is only a reference to the caller's object. A
    // template without a label called ppLabel1 is left unchanged.
    c.customise = [grouping = choices.grouping](report::Report &r) {
        if (auto *heading = r.component<report::Label>(QStringLiteral("ppLabel1")))
            heading->caption = asColumnHeading(grouping, heading->caption);
    };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBal2_AS"));
    return dialog;
}

// Only the name, the title and the lists are set. With no code ranges defined, the constructor can
// hide the "Filter" box.
ExtractFilterDefinition asDefinition(AsByStoreModule &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBal2FilterAS");
    d.caption = QLatin1String(AsByStoreTitle);
    d.lists = {m.QueryStore, m.QueryStoreRegion, m.qryRegionStores};
    return d;
}

}  // namespace

// Puts the grouping in front of the template's own heading: "CODE" becomes "SIZE CODE" when
// grouped by size and "ATTRIBUTE CODE" otherwise.
QString asColumnHeading(AsGrouping grouping, const QString &caption)
{
    return (grouping == AsGrouping::Size ? QStringLiteral("SIZE ") : QStringLiteral("ATTRIBUTE ")) + caption;
}

// The base creates the module first and passes it to asDefinition(), so the store lists are
// already open when the controls are added here.
TdlgStkBal2FilterAS::TdlgStkBal2FilterAS(QWidget *parent)
    : FamilyFilter(std::make_unique<AsByStoreModule>(), createAsReport, asDefinition, parent)
{
    QWidget *box = choicesBox();
    // Period and balance status share one panel with its own vertical layout, so the choices box
    // treats the pair as a single widget. The zero margins keep it from being indented against its
    // neighbour.
    auto *panel = new QWidget(box);
    panel->setObjectName(QStringLiteral("Panel1"));
    (new QVBoxLayout(panel))->setContentsMargins(0, 0, 0, 0);
    // extractChoices() casts the index to Period, so the entries must follow the enum's order.
    period = choiceRow(panel, QStringLiteral("gbPeriod"), QStringLiteral("Period"), QStringLiteral("ComboBoxPeriod"),
                       {"Month To Date", "Last Month", "Last Year"});
    balanceStatus = choiceRow(panel, QStringLiteral("gbZero"), QStringLiteral("Balance Status"),
                              QStringLiteral("ComboBoxStatus"), balanceStatusItems());
    box->layout()->addWidget(panel);
    // The order matters: extractChoices() takes index 1 as grouping by size.
    groupBy = choiceRow(box, QStringLiteral("Period"), QStringLiteral("Group By"), QStringLiteral("ComboBox1"),
                        {"Group By Attribute", "Group By Size"});
    infoColour(groupBy);
    // The report has no code ranges: the "Filter" box has nothing to offer.
    cbFilter->parentWidget()->hide();
}

// Turns the controls and the base's store and restriction into the statement and its captions. The
// choices are returned as well, and createAsReport() reads the grouping from them for the column
// heading.
ExtractionOf<AsByStoreChoices> TdlgStkBal2FilterAS::extractChoices(const ExtractChoices &choices)
{
    AsByStoreChoices c;
    // Only index 1 means size, so a box without a selection (-1) falls back to attribute.
    c.grouping = groupBy->currentIndex() == 1 ? AsGrouping::Size : AsGrouping::Attribute;
    c.period = Period(qBound(0, period->currentIndex(), 2));
    // The index itself is the status, limited to 0 to 6. The upper limit has to keep up with
    // balanceStatusItems(): an eighth entry would be treated as the seventh.
    c.balanceStatus = qBound(0, balanceStatus->currentIndex(), 6);
    c.store = choices.store;
    // quotedStr() adds the quotes, so the table reference enters the term as an SQL string
    // literal.
    c.restrictionTerm = itemRestrictionTerm(choices.restriction, data::quotedStr(QStringLiteral(":DbStkbal2App:Mas_Stock_Supp")));
    // Must come after all fields of `c` are set: the captions are worked out from the same choices
    // as the statement, which keeps the report's heading in step with its rows.
    const AsByStoreCaptions t = asByStoreCaptions(c);
    return {{QueryAS(), asByStoreSql(c), {.period = t.period, .balance = t.status, .store = t.store, .group = t.group}},
            c};
}

// Shows the database's error text as it is; the second argument is not used.
QString TdlgStkBal2FilterAS::openErrorText(const QString &error, const QString &) const { return error; }

data::Dataset *TdlgStkBal2FilterAS::QueryAS() const { return module().QueryAS; }

}  // namespace stockbalance
