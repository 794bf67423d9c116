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

// The choice controls as the definition makes them.
struct AsControls {
    QComboBox *period = nullptr, *status = nullptr, *grouping = nullptr;
};

namespace {

// The filter's own connections and datasets; they end with the filter.
class AsByStoreModule : public QObject {
public:
    AsByStoreModule() : m_module(this)
    {
        setObjectName(QStringLiteral("dlgStkBal2FilterASData"));
        const QString sys = QStringLiteral("DbStkbal2Sys");
        QueryStore = m_module.dataset("QueryStore", sys,
                                      {"Select M_Code, M_Desc, M_ShortDesc, M_Region", "From Mas_Store", "Order by M_Code"});
        QueryStoreRegion = m_module.dataset("QueryStoreRegion", sys,
                                            {"Select M_Code, M_Desc, M_ODesc", "From Mas_Region", "Order by M_Code"});
        qryRegionStores = m_module.dataset("qryRegionStores", sys);
        // The statement names its tables through the two other connections.
        QueryAS = m_module.dataset("QueryAS", QString());
        app::DataModule::addLookups(QueryAS, {{"S_StoreName", "S_STORE", QueryStore, "M_CODE", "M_DESC"}});
        m_module.connect("DbStkbal2Sys", sys, "POSSYS");
        m_module.connect("DbStkbal2App", QStringLiteral("DbStkbal2App"), "POSAPP", app::DataModule::ReadOnly,
                         app::DataModule::OnFirstUse);
        m_module.connect("DbStkbal2Stk", QStringLiteral("DbStkbal2Stk"), "POSSTK", app::DataModule::ReadOnly,
                         app::DataModule::OnFirstUse);
        QueryStore->open();
        QueryStoreRegion->open();
    }

    data::Dataset *QueryStore = nullptr;
    data::Dataset *QueryStoreRegion = nullptr;
    data::Dataset *qryRegionStores = nullptr;
    data::Dataset *QueryAS = nullptr;

private:
    app::DataModule m_module;
};

AsByStoreModule &moduleOf(QObject &m) { return static_cast<AsByStoreModule &>(m); }
TdlgStkBal2FilterAS &self(TdlgExtractFilter &f) { return static_cast<TdlgStkBal2FilterAS &>(f); }

QDialog *createAsReport(TdlgStkBal2FilterAS &f)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Attribute && Size Balance Report");  // the Report.ini section as it has always been
    c.templateBaseName = QStringLiteral("Stock Balance AS");
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkBalAS");
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkBalAS"), f.QueryAS()};
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    const TdlgStkBal2FilterAS *filter = &f;
    c.calcHandlers = {{QStringLiteral("MemoPeriodTextCalc"), [filter] { return filter->captions().period; }},
                      {QStringLiteral("MemoStatusTextCalc"), [filter] { return filter->captions().status; }},
                      {QStringLiteral("MemoGroupTextCalc"), [filter] { return filter->captions().group; }},
                      {QStringLiteral("MemoStoreTextCalc"), [filter] { return filter->captions().store; }}};
    c.headingLabel = QStringLiteral("LblName");
    c.customise = [filter](report::Report &r) {
        if (auto *heading = r.component<report::Label>(QStringLiteral("ppLabel1")))
            heading->caption = asColumnHeading(filter->grouping(), heading->caption);
    };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBal2_AS"));
    return dialog;
}

ExtractFilterDefinition asDefinition(const std::shared_ptr<AsControls> &controls)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBal2FilterAS");
    d.caption = QLatin1String(AsByStoreTitle);
    d.createModule = [] { return std::make_unique<AsByStoreModule>(); };
    d.lists = [](QObject &m) {
        return ExtractLists{moduleOf(m).QueryStore, moduleOf(m).QueryStoreRegion, moduleOf(m).qryRegionStores};
    };
    d.addChoices = [controls](TdlgExtractFilter &, QWidget *box) {
        auto *panel = new QWidget(box);
        panel->setObjectName(QStringLiteral("Panel1"));
        (new QVBoxLayout(panel))->setContentsMargins(0, 0, 0, 0);
        controls->period = choiceRow(panel, QStringLiteral("gbPeriod"), QStringLiteral("Period"),
                                     QStringLiteral("ComboBoxPeriod"), {"Month To Date", "Last Month", "Last Year"});
        controls->status = choiceRow(panel, QStringLiteral("gbZero"), QStringLiteral("Balance Status"),
                                     QStringLiteral("ComboBoxStatus"), balanceStatusItems());
        box->layout()->addWidget(panel);
        controls->grouping = choiceRow(box, QStringLiteral("Period"), QStringLiteral("Group By"),
                                       QStringLiteral("ComboBox1"), {"Group By Attribute", "Group By Size"});
    };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &choices) { return self(f).extractAs(choices); };
    // A database error (a table the database lacks) is shown as the server gives it.
    d.openErrorText = [](const QString &error, const QString &) { return error; };
    d.createReport = [](TdlgExtractFilter &f) -> QDialog * { return createAsReport(self(f)); };
    return d;
}

}  // namespace

QString asColumnHeading(AsGrouping grouping, const QString &caption)
{
    return (grouping == AsGrouping::Size ? QStringLiteral("SIZE ") : QStringLiteral("ATTRIBUTE ")) + caption;
}

TdlgStkBal2FilterAS::TdlgStkBal2FilterAS(QWidget *parent) : TdlgStkBal2FilterAS(std::make_shared<AsControls>(), parent)
{
}

TdlgStkBal2FilterAS::TdlgStkBal2FilterAS(const std::shared_ptr<AsControls> &controls, QWidget *parent)
    : TdlgExtractFilter(asDefinition(controls), parent)
{
    ComboBoxPeriod = controls->period;
    ComboBoxStatus = controls->status;
    ComboBox1 = controls->grouping;
    infoColour(ComboBox1);
    // The report has no code ranges: the "Filter" box has nothing to offer.
    cbFilter->parentWidget()->hide();
}

Extraction TdlgStkBal2FilterAS::extractAs(const ExtractChoices &choices)
{
    AsByStoreChoices c;
    c.grouping = grouping();
    c.period = Period(qBound(0, ComboBoxPeriod->currentIndex(), 2));
    c.balanceStatus = qBound(0, ComboBoxStatus->currentIndex(), 6);
    c.store = choices.store;
    c.restrictionTerm = itemRestrictionTerm(choices.restriction, data::quotedStr(QStringLiteral(":DbStkbal2App:Mas_Stock_Supp")));
    m_captions = asByStoreCaptions(c);
    return {QueryAS(), asByStoreSql(c)};
}

AsGrouping TdlgStkBal2FilterAS::grouping() const
{
    return ComboBox1->currentIndex() == 1 ? AsGrouping::Size : AsGrouping::Attribute;
}

data::Dataset *TdlgStkBal2FilterAS::QueryAS() const { return moduleOf(module()).QueryAS; }

}  // namespace stockbalance
