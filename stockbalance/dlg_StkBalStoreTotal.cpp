// The all-store total balance filter and its report dialog.

#include "stockbalance/dlg_StkBalStoreTotal.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace stockbalance {

using namespace framework::filter;

// The choice controls as the definition makes them.
struct StoreTotalControls {
    QComboBox *grouping = nullptr, *period = nullptr, *balance = nullptr;
    QCheckBox *sort = nullptr;
};

namespace {

enum TotalRange { PluTotal, BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal, SupplierTotal };

TdmStkBalFilter &moduleOf(QObject &m) { return static_cast<TdmStkBalFilter &>(m); }
TdlgStkBalFilterStoreTotal &self(TdlgExtractFilter &f) { return static_cast<TdlgStkBalFilterStoreTotal &>(f); }
const TdlgStkBalFilterStoreTotal &self(const TdlgExtractFilter &f)
{
    return static_cast<const TdlgStkBalFilterStoreTotal &>(f);
}

ExtractRange totalRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                        const char *criteria, data::Dataset *TdmStkBalFilter::*list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            [list](QObject &m) { return moduleOf(m).*list; }};
}

QDialog *createTotalReport(TdlgStkBalFilterStoreTotal &f)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Balance - All Store (Total)");
    c.templateBaseName = c.docName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkBalStoreTotal");
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkBalStoreTotal"), f.dm().qryBalStoreTotal};
    rc.formats = {{QStringLiteral("ppDBTextBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBCalcGroupBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBCalcBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBTextCost"), framework::Picture::Cos}};
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    const TdlgStkBalFilterStoreTotal *filter = &f;
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), [filter] { return filter->PeriodCaption; }},
                      {QStringLiteral("ppVariable1Calc"), [filter] { return filter->BalanceCaption; }},
                      {QStringLiteral("ppVStoreFromCalc"), [filter] { return filter->chosenStores().caption; }}};
    c.filterCriteria = [filter] { return filter->FilterCriteria; };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBal_StoreTotal"));
    return dialog;
}

ExtractFilterDefinition totalDefinition(const std::shared_ptr<StoreTotalControls> &controls)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilter_StoreTotal");
    d.caption = QStringLiteral("Stock Balance Filter - All Store (Total)");
    d.createModule = [] { return std::make_unique<TdmStkBalFilter>(); };
    d.lists = [](QObject &m) { return ExtractLists{moduleOf(m).tblStore, moduleOf(m).tblRegion, moduleOf(m).qryStore}; };
    d.addChoices = [controls](TdlgExtractFilter &, QWidget *box) {
        controls->grouping = choiceRow(box, QStringLiteral("Period"), QStringLiteral("Group By"), QStringLiteral("ComboBox1"),
                                       {"Group By Brand", "Group By Category", "Group By Group", "Group By Department",
                                        "Group By Supplier"});
        controls->period = choiceRow(box, QStringLiteral("GroupBox4"), QStringLiteral("Period"), QStringLiteral("ComboBox2"),
                                     {"Month To Date", "Last Month", "Last Year"});
        controls->balance = choiceRow(box, QStringLiteral("GroupBox5"), QStringLiteral("Balance Status"),
                                      QStringLiteral("ComboBox3"), storeTotalBalanceItems());
        controls->sort = choiceTick(box, QStringLiteral("cbSort"), QStringLiteral("Sort By Size"), true);
    };
    d.storeCaption = [](const StoreChoice &store, const QString &) {
        return store.scope == StoreScope::Store && !store.code.isEmpty() ? store.code : QStringLiteral("All Store");
    };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &c) { return self(f).extractTotal(c); };
    using M = TdmStkBalFilter;
    d.ranges = {totalRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PLUCODE", "Plu Code : Error !", "Plu Code   : ", &M::qqryStock),
                totalRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_BRAND", "Brand : Error !", "Brand      : ", &M::tblBrand),
                totalRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_CATEGORY", "Category : Error !", "Category   : ", &M::tblCategory),
                totalRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_GROUP", "Group : Error !", "Group      : ", &M::tblGroup),
                totalRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_DEPARTMENT", "Department : Error !", "Department : ", &M::tblDepartment),
                totalRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_DEFAULT_SUPPLIER", "Supplier : Error !", "Supplier   : ", &M::tblSupplier)};
    // The ranges narrow the printed rows as in the balance filter.
    d.activeRanges = [](const TdlgExtractFilter &f) -> QList<int> {
        const TdlgStkBalFilterStoreTotal &t = self(f);
        if (t.ComboBox1->currentIndex() == int(Grouping::Supplier))
            return {SupplierTotal};
        if (t.cbPluOnly->isChecked())
            return {PluTotal};
        return {BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal};
    };
    d.restricted.supplierRange = SupplierTotal;
    d.createReport = [](TdlgExtractFilter &f) -> QDialog * { return createTotalReport(self(f)); };
    return d;
}

}  // namespace

TdlgStkBalFilterStoreTotal::TdlgStkBalFilterStoreTotal(QWidget *parent)
    : TdlgStkBalFilterStoreTotal(std::make_shared<StoreTotalControls>(), parent)
{
}

TdlgStkBalFilterStoreTotal::TdlgStkBalFilterStoreTotal(const std::shared_ptr<StoreTotalControls> &controls,
                                                       QWidget *parent)
    : TdlgExtractFilter(totalDefinition(controls), parent)
{
    ComboBox1 = controls->grouping;
    ComboBox2 = controls->period;
    ComboBox3 = controls->balance;
    cbSort = controls->sort;
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbPluOnly, PluTotal, 4);
    storeBox()->RadioButton1->setChecked(true);
    storeBox()->RadioButton3->hide();
    storeBox()->wwDBLookupCombo18->hide();
    if (app::currentUser().isSupplierLogin()) {
        ComboBox1->setCurrentIndex(int(Grouping::Supplier));
        ComboBox1->setEnabled(false);
    } else if (app::currentUser().UserLinkType >= 1 && app::currentUser().UserLinkType <= 4 &&
               !app::userRestriction().LinkMasCondition.isEmpty()) {
        ComboBox1->setCurrentIndex(app::currentUser().UserLinkType - 1);
        ComboBox1->setEnabled(false);
    }
    cbPluOnlyClick();
    connect(cbPluOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
}

TdmStkBalFilter &TdlgStkBalFilterStoreTotal::dm() const { return moduleOf(TdlgExtractFilter::module()); }

void TdlgStkBalFilterStoreTotal::cbPluOnlyClick()
{
    const bool supplier = ComboBox1->currentIndex() == int(Grouping::Supplier);
    if (supplier)
        cbPluOnly->setChecked(false);
    cbPluOnly->setEnabled(!supplier && app::currentUser().UserLinkType == 0);
    const bool sku = cbPluOnly->isChecked();
    for (int i : {BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal})
        ranges()->setRangeEnabled(i, !supplier && !sku);
    ranges()->setRangeEnabled(PluTotal, sku);
    ranges()->setRangeEnabled(SupplierTotal, supplier && !app::currentUser().isSupplierLogin());
}

StoreTotalChoices TdlgStkBalFilterStoreTotal::choices() const
{
    StoreTotalChoices c;
    c.grouping = Grouping(qBound(0, ComboBox1->currentIndex(), 4));
    c.period = Period(qBound(0, ComboBox2->currentIndex(), 2));
    c.balanceStatus = ComboBox3->currentIndex();
    c.sortBySize = cbSort->isChecked();
    return c;
}

Extraction TdlgStkBalFilterStoreTotal::extractTotal(const ExtractChoices &extract)
{
    StoreTotalChoices c = choices();
    if (extract.store.scope == StoreScope::Store)
        c.store = extract.store.code;
    const app::CurrentUser &user = app::currentUser();
    const bool linked = !user.isSupplierLogin() && user.UserLinkType >= 1 && user.UserLinkType <= 4;
    c.restrictionTerm = restrictionSqlTerm(Grouping::Brand, user.isSupplierLogin(), user.UserCode,
                                           linked ? extract.restriction.LinkMasCondition : QString());
    PeriodCaption = periodCaption(c.period);
    BalanceCaption = balanceCaption(c.balanceStatus);
    return {dm().qryBalStoreTotal, storeTotalSql(c)};
}

}  // namespace stockbalance
