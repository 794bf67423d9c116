// The attribute & size balance by store filter and its report dialog.

#include "stockbalance/dlg_StkBal2FilterAS.h"

#include "session/DataModule.h"
#include "framework/dlg_Report.h"
#include "stockbalance/balancenew/StkBalNSql.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace stockbalance {

using namespace framework::filter;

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

void choiceCombo(QWidget *parent, const char *box, const QString &caption, const char *name, const QStringList &items)
{
    auto *b = new QGroupBox(caption, parent);
    b->setObjectName(QLatin1String(box));
    auto *c = new QComboBox(b);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    (new QHBoxLayout(b))->addWidget(c);
    parent->layout()->addWidget(b);
}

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
    c.calcHandlers = {{QStringLiteral("MemoPeriodTextCalc"), [filter] { return filter->Captions.period; }},
                      {QStringLiteral("MemoStatusTextCalc"), [filter] { return filter->Captions.status; }},
                      {QStringLiteral("MemoGroupTextCalc"), [filter] { return filter->Captions.group; }},
                      {QStringLiteral("MemoStoreTextCalc"), [filter] { return filter->Captions.store; }}};
    c.headingLabel = QStringLiteral("LblName");
    c.customise = [filter](report::Report &r) {
        if (auto *heading = r.component<report::Label>(QStringLiteral("ppLabel1")))
            heading->caption = asColumnHeading(filter->grouping(), heading->caption);
    };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBal2_AS"));
    return dialog;
}

ExtractFilterDefinition asDefinition()
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBal2FilterAS");
    d.caption = QLatin1String(AsByStoreTitle);
    d.createModule = [] { return std::make_unique<AsByStoreModule>(); };
    d.lists = [](QObject &m) {
        return ExtractLists{moduleOf(m).QueryStore, moduleOf(m).QueryStoreRegion, moduleOf(m).qryRegionStores};
    };
    d.addChoices = [](TdlgExtractFilter &, QWidget *box) {
        auto *panel = new QWidget(box);
        panel->setObjectName(QStringLiteral("Panel1"));
        (new QVBoxLayout(panel))->setContentsMargins(0, 0, 0, 0);
        choiceCombo(panel, "gbPeriod", QStringLiteral("Period"), "ComboBoxPeriod", {"Month To Date", "Last Month", "Last Year"});
        choiceCombo(panel, "gbZero", QStringLiteral("Balance Status"), "ComboBoxStatus", balanceStatusItems());
        box->layout()->addWidget(panel);
        choiceCombo(box, "Period", QStringLiteral("Group By"), "ComboBox1", {"Group By Attribute", "Group By Size"});
    };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &choices) -> Extraction {
        TdlgStkBal2FilterAS &as = self(f);
        AsByStoreChoices c;
        c.grouping = as.grouping();
        c.period = Period(qBound(0, as.ComboBoxPeriod->currentIndex(), 2));
        c.balanceStatus = qBound(0, as.ComboBoxStatus->currentIndex(), 6);
        c.store = choices.store;
        const app::CurrentUser &user = app::currentUser();
        c.restrictionTerm = itemRestrictionTerm(user.isSupplierLogin(), user.UserCode,
                                                choices.restriction.LinkMasCondition,
                                                data::quotedStr(QStringLiteral(":DbStkbal2App:Mas_Stock_Supp")));
        as.Captions = asByStoreCaptions(c);
        return {as.QueryAS(), asByStoreSql(c)};
    };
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

TdlgStkBal2FilterAS::TdlgStkBal2FilterAS(QWidget *parent) : TdlgExtractFilter(asDefinition(), parent)
{
    ComboBoxPeriod = findChild<QComboBox *>(QStringLiteral("ComboBoxPeriod"));
    ComboBoxStatus = findChild<QComboBox *>(QStringLiteral("ComboBoxStatus"));
    ComboBox1 = findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ComboBox1->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; }"));
    // The report has no code ranges: the "Filter" box has nothing to offer.
    if (auto *filterBox = findChild<QWidget *>(QStringLiteral("GroupBox1")))
        filterBox->hide();
}

AsGrouping TdlgStkBal2FilterAS::grouping() const
{
    return ComboBox1->currentIndex() == 1 ? AsGrouping::Size : AsGrouping::Attribute;
}

data::Dataset *TdlgStkBal2FilterAS::QueryAS() const { return moduleOf(module()).QueryAS; }

}  // namespace stockbalance
