// The all-store total balance filter and its report dialog.

#include "stockbalance/dlg_StkBalStoreTotal.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace stockbalance {

using namespace framework::filter;

// The choice controls as the definition makes them.
struct StoreTotalControls {
    QComboBox *grouping = nullptr, *period = nullptr, *balance = nullptr;
    framework::TLookupComboDg *priceLevel = nullptr;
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
        QGroupBox *price = choiceBox(box, QStringLiteral("GroupBox3"), QStringLiteral("Price Level"));
        controls->priceLevel = codeLookupCombo(price, QStringLiteral("wwDBLookupCombo13"), nullptr);
        price->layout()->addWidget(controls->priceLevel);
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
    d.lockFilter = [](const TdlgExtractFilter &) { return app::userRestriction().restricted(); };
    d.ownRange = [](const TdlgExtractFilter &f) { return self(f).ownRange(); };
    d.createReport = [](TdlgExtractFilter &f) -> QDialog * { return createTotalReport(self(f)); };
    return d;
}

LevelRangeMap totalLevels()
{
    LevelRangeMap m;
    m.plu = PluTotal;
    m.levels = {BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal};
    m.supplier = SupplierTotal;
    return m;
}

}  // namespace

TdlgStkBalFilterStoreTotal::TdlgStkBalFilterStoreTotal(QWidget *parent)
    : TdlgStkBalFilterStoreTotal(std::make_shared<StoreTotalControls>(), parent)
{
}

TdlgStkBalFilterStoreTotal::TdlgStkBalFilterStoreTotal(const std::shared_ptr<StoreTotalControls> &controls,
                                                       QWidget *parent)
    : TdlgExtractFilter(totalDefinition(controls), parent), m_levels(totalLevels())
{
    ComboBox1 = controls->grouping;
    ComboBox2 = controls->period;
    ComboBox3 = controls->balance;
    cbSort = controls->sort;
    wwDBLookupCombo13 = controls->priceLevel;
    wwDBLookupCombo13->setLookupTable(dm().tblPriceLevel);
    if (dm().tblStore->locate(QStringLiteral("M_CODE"), app::appSettings().DefaultStore))
        wwDBLookupCombo13->setText(dm().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    const auto boxes = m_levels.addSkuAndAll(ranges());
    cbPluOnly = boxes.pluOnly;
    cbAll = boxes.all;
    m_levels.bind({ranges(), ComboBox1, cbPluOnly, nullptr, cbFilter, {cbAll, cbAll, cbAll, cbAll}});
    RangeDefaults &defaults = m_levels.defaults();
    defaults.setHighestItem(PluTotal, QStringLiteral("CoStkBalFilterApp"));
    const struct {
        data::Dataset *TdmStkBalFilter::*list;
        TotalRange range;
    } lists[] = {{&TdmStkBalFilter::tblBrand, BrandTotal},
                 {&TdmStkBalFilter::tblCategory, CategoryTotal},
                 {&TdmStkBalFilter::tblGroup, GroupTotal},
                 {&TdmStkBalFilter::tblDepartment, DepartmentTotal},
                 {&TdmStkBalFilter::tblSupplier, SupplierTotal}};
    for (const auto &l : lists)
        defaults.addList(l.range, [this, list = l.list] { return dm().*list; });

    storeBox()->RadioButton1->setChecked(true);
    storeBox()->RadioButton3->hide();
    storeBox()->wwDBLookupCombo18->hide();
    m_levels.applyUserRestriction({{dm().tblBrand, dm().tblCategory, dm().tblGroup, dm().tblDepartment}, dm().tblSupplier},
                                  [this] { cbPluOnlyClick(); }, [this] { cbFilterClick(); });
    cbPluOnlyClick();
    connect(cbPluOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}

TdmStkBalFilter &TdlgStkBalFilterStoreTotal::dm() const { return moduleOf(TdlgExtractFilter::module()); }

void TdlgStkBalFilterStoreTotal::cbPluOnlyClick()
{
    m_levels.update({ComboBox1->currentIndex() == int(Grouping::Supplier), cbPluOnly->isChecked(), false});
}

OwnRangeText TdlgStkBalFilterStoreTotal::ownRange() const
{
    const QList<RangeValue> v = ranges()->values();
    auto from = [&v](int i) { return v.value(i).from.toString(); };
    return ownRangeText({m_levels.user(), m_levels.allTicked()},
                        {ComboBox1->currentIndex() == int(Grouping::Supplier), from(SupplierTotal),
                         {from(BrandTotal), from(CategoryTotal), from(GroupTotal), from(DepartmentTotal)},
                         QStringLiteral("M_DEFAULT_SUPPLIER")});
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
    c.restrictionTerm = restrictionSqlTerm(Grouping::Brand, extract.restriction);
    PeriodCaption = periodCaption(c.period);
    BalanceCaption = balanceCaption(c.balanceStatus);
    return {dm().qryBalStoreTotal, storeTotalSql(c)};
}

}  // namespace stockbalance
