// The stock balance filter: its choices, Extract, the client filter of OK
// and the user's restriction.

#include "stockbalance/dlg_StkBalFilter.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/StkBalReport.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>

namespace stockbalance {

using namespace framework::filter;

namespace {

TdmStkBalFilter &moduleOf(QObject &m) { return static_cast<TdmStkBalFilter &>(m); }
TdlgStkBalFilter &self(TdlgExtractFilter &f) { return static_cast<TdlgStkBalFilter &>(f); }
const TdlgStkBalFilter &self(const TdlgExtractFilter &f) { return static_cast<const TdlgStkBalFilter &>(f); }

}  // namespace

// The choice controls as the definition makes them, handed to the filter
// once the base has built them.
struct BalanceChoiceControls {
    QComboBox *grouping, *period, *balanceStatus, *sort, *costBase;
    framework::TLookupComboDg *priceLevel;
    QCheckBox *withPrice, *quantityBalance, *keyedItem, *snTracking;
    QGroupBox *priceBox, *periodBox, *balanceBox;
};

namespace {

BalanceChoiceControls addChoices(QWidget *choices)
{
    BalanceChoiceControls c;
    c.grouping = choiceCombo(choiceBox(choices, QStringLiteral("Period"), QStringLiteral("Group By")), QStringLiteral("ComboBox1"),
                             {"Group By Brand", "Group By Category", "Group By Group", "Group By Department", "Group By Supplier"});
    c.priceBox = choiceBox(choices, QStringLiteral("GroupBox3"), QStringLiteral("Price Level"));
    c.priceLevel = codeLookupCombo(c.priceBox, QStringLiteral("wwDBLookupCombo13"), nullptr);
    c.priceBox->layout()->addWidget(c.priceLevel);
    c.withPrice = choiceTick(c.priceBox, QStringLiteral("CheckBox1"), QStringLiteral("With Unit Price"));
    c.periodBox = choiceBox(choices, QStringLiteral("gbPeriod"), QStringLiteral("Period"));
    c.period = choiceCombo(c.periodBox, QStringLiteral("ComboBox2"), {"Month To Date", "Last Month", "Last Year"});
    c.balanceBox = choiceBox(choices, QStringLiteral("gbZero"), QStringLiteral("Balance Status"));
    c.balanceStatus = choiceCombo(c.balanceBox, QStringLiteral("ComboBox3"), balanceStatusItems());
    c.sort = choiceCombo(choiceBox(choices, QStringLiteral("gbSort"), QStringLiteral("Stock Sort By")), QStringLiteral("ComboBox4"),
                         sortItems());
    QGroupBox *selection = choiceBox(choices, QStringLiteral("gbPrintBalance"), QStringLiteral("Selection"));
    c.quantityBalance = choiceTick(selection, QStringLiteral("CheckBox2"), QStringLiteral("Print With Quantity Balance"), true);
    c.quantityBalance->hide();
    c.keyedItem = choiceTick(selection, QStringLiteral("CheckBox4"), QStringLiteral("Include Keyed Item"), true);
    c.keyedItem->hide();
    c.snTracking = choiceTick(selection, QStringLiteral("cbSNTracking"), QStringLiteral("SN Tracking"));
    const bool latest = app::appSettings().CostMethod == u"LATEST";
    c.costBase = choiceCombo(choiceBox(choices, QStringLiteral("GroupBox4"), QStringLiteral("Balance Value Base On")),
                             QStringLiteral("ComboBox6"), {"Unit Cost", latest ? "Latest Cost" : "Average Cost"});
    return c;
}

ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                       const char *criteria, data::Dataset *TdmStkBalFilter::*list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            [list](QObject &m) { return moduleOf(m).*list; }};
}

ExtractFilterDefinition balanceDefinition(BalanceMode mode, const std::shared_ptr<BalanceChoiceControls> &controls)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilter");
    d.caption = mode == BalanceMode::Balance ? QStringLiteral("Stock Balance Filter") : QStringLiteral("Stock Take Listing Filter");
    d.progressStep = QStringLiteral("Reading stock balances");
    d.createModule = [] { return std::make_unique<TdmStkBalFilter>(); };
    d.lists = [](QObject &m) { return ExtractLists{moduleOf(m).tblStore, moduleOf(m).tblRegion, moduleOf(m).qryStore}; };
    d.addChoices = [controls](TdlgExtractFilter &, QWidget *choices) { *controls = addChoices(choices); };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &c) { return self(f).extractBalance(c); };
    using M = TdmStkBalFilter;
    d.ranges = {codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PluCode", "Plu Code : Error !", "Plu Code   : ", &M::qqryStock),
                codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Brand", "Brand : Error !", "Brand      : ", &M::tblBrand),
                codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_Category", "Category : Error !", "Category   : ", &M::tblCategory),
                codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_Group", "Group : Error !", "Group      : ", &M::tblGroup),
                codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_Department", "Department : Error !", "Department : ", &M::tblDepartment),
                codeRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_Supplier", "Supplier : Error !", "Supplier   : ", &M::tblSupplier),
                codeRange("Shelf", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_Shelf", "Shelf : Error !", "Shelf      : ", &M::tblShelf),
                codeRange("Sub Brand", "wwDBLookupCombo14", "wwDBLookupCombo15", "M_Sub_Brand", "", "Sub Brand  : ", &M::tblSubBrand),
                codeRange("Sub Category", "wwDBLookupCombo16", "wwDBLookupCombo19", "M_Sub_Category", "", "Sub Catg   : ", &M::tblSubCategory),
                codeRange("Sub Group", "wwDBLookupCombo20", "wwDBLookupCombo21", "M_Sub_Group", "", "Sub Group  : ", &M::tblSubGroup),
                codeRange("Sub Dept", "wwDBLookupCombo22", "wwDBLookupCombo23", "M_Sub_Department", "", "Sub Dept   : ", &M::tblSubDepartment)};
    d.filterTexts = [](const TdlgExtractFilter &f) { return self(f).balanceFilterTexts(); };
    d.restricted.supplierRange = SupplierRange;  // a supplier login's own code, locked
    d.lockFilter = [](const TdlgExtractFilter &) { return app::userRestriction().restricted(); };
    d.createReport = [](TdlgExtractFilter &f) -> QDialog * { return createBalanceReport(self(f)); };
    return d;
}

LevelRangeMap balanceLevels()
{
    LevelRangeMap m;
    m.plu = PluRange;
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    m.supplier = SupplierRange;
    m.subLevels = {SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange};
    m.restrictedOff = {ShelfRange};
    return m;
}

}  // namespace

TdlgStkBalFilter::TdlgStkBalFilter(BalanceMode mode, QWidget *parent)
    : TdlgStkBalFilter(mode, std::make_shared<BalanceChoiceControls>(), parent)
{
}

TdlgStkBalFilter::TdlgStkBalFilter(BalanceMode mode, std::shared_ptr<BalanceChoiceControls> controls, QWidget *parent)
    : TdlgExtractFilter(balanceDefinition(mode, controls), parent), m_mode(mode), m_levels(balanceLevels()),
      m_controls(std::move(controls))
{
    const BalanceChoiceControls &c = *m_controls;
    ComboBox1 = c.grouping;
    ComboBox2 = c.period;
    ComboBox3 = c.balanceStatus;
    ComboBox4 = c.sort;
    ComboBox6 = c.costBase;
    wwDBLookupCombo13 = c.priceLevel;
    wwDBLookupCombo13->setLookupTable(dm().tblPriceLevel);
    CheckBox1 = c.withPrice;
    CheckBox2 = c.quantityBalance;
    CheckBox4 = c.keyedItem;
    cbSNTracking = c.snTracking;

    const auto boxes = m_levels.addSkuAndAll(ranges());
    cbPluOnly = boxes.pluOnly;
    cbAll = boxes.all;
    m_levels.bind({ranges(), ComboBox1, cbPluOnly, ComboBox4, cbFilter, {cbAll, cbAll, cbAll, cbAll}});
    RangeDefaults &defaults = m_levels.defaults();
    defaults.setHighestItem(PluRange, QStringLiteral("CoStkBalFilterApp"));
    const struct {
        data::Dataset *TdmStkBalFilter::*list;
        BalanceRange range;
    } lists[] = {{&TdmStkBalFilter::tblBrand, BrandRange},         {&TdmStkBalFilter::tblCategory, CategoryRange},
                 {&TdmStkBalFilter::tblGroup, GroupRange},         {&TdmStkBalFilter::tblDepartment, DepartmentRange},
                 {&TdmStkBalFilter::tblSupplier, SupplierRange},   {&TdmStkBalFilter::tblShelf, ShelfRange},
                 {&TdmStkBalFilter::tblSubBrand, SubBrandRange},   {&TdmStkBalFilter::tblSubCategory, SubCategoryRange},
                 {&TdmStkBalFilter::tblSubGroup, SubGroupRange},   {&TdmStkBalFilter::tblSubDepartment, SubDepartmentRange}};
    for (const auto &l : lists)
        defaults.addList(l.range, [this, list = l.list] { return dm().*list; });

    if (dm().tblStore->locate(QStringLiteral("M_CODE"), app::appSettings().DefaultStore))
        wwDBLookupCombo13->setText(dm().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    ranges()->showSubLevelRanges({SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange});
    applyMode();
    m_levels.applyUserRestriction({{dm().tblBrand, dm().tblCategory, dm().tblGroup, dm().tblDepartment}, dm().tblSupplier},
                                  [this] { ComboBox1Change(); }, [this] { cbFilterClick(); });
    ComboBox1Change();

    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, run(&TdlgStkBalFilter::ComboBox1Change));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgStkBalFilter::ComboBox1Change));
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}

TdmStkBalFilter &TdlgStkBalFilter::dm() const { return moduleOf(TdlgExtractFilter::module()); }

Grouping TdlgStkBalFilter::grouping() const { return Grouping(qBound(0, ComboBox1->currentIndex(), 6)); }

void TdlgStkBalFilter::applyMode()
{
    if (m_mode == BalanceMode::Balance) {
        ComboBox1->addItems({QStringLiteral("Group By Shelf"), QStringLiteral("Group By Default Supplier")});
        return;
    }
    ComboBox1->addItem(QStringLiteral("Group By Shelf"));
    for (QWidget *box : {m_controls->priceBox, m_controls->periodBox, m_controls->balanceBox})
        box->hide();
    cbSNTracking->hide();
    storeBox()->RadioButton2->setChecked(true);
    storeBox()->RadioButton1->hide();
    storeBox()->RadioButton3->hide();
    storeBox()->wwDBLookupCombo18->hide();
}

void TdlgStkBalFilter::ComboBox1Change()
{
    const Grouping g = grouping();
    m_levels.update({g == Grouping::Supplier, cbPluOnly->isChecked(), g == Grouping::DefaultSupplier});
    ranges()->setRangeVisible(ShelfRange, g == Grouping::Shelf);
}

BalanceChoices TdlgStkBalFilter::choices() const
{
    BalanceChoices c;
    c.mode = m_mode;
    c.grouping = grouping();
    const bool balance = m_mode == BalanceMode::Balance;
    c.withPrice = balance && CheckBox1->isChecked();
    c.period = balance ? Period(qBound(0, ComboBox2->currentIndex(), 2)) : Period::MonthToDate;
    c.balanceStatus = balance ? ComboBox3->currentIndex() : 0;
    c.sort = c.grouping == Grouping::Supplier ? 0 : ComboBox4->currentIndex();
    c.cost = ComboBox6->currentIndex() == 1 ? CostBase::Average : CostBase::Unit;
    c.priceLevel = wwDBLookupCombo13->text();
    return c;
}

Extraction TdlgStkBalFilter::extractBalance(const ExtractChoices &extract)
{
    TdmStkBalFilter::resetQueries(dm().balanceQueries());
    BalanceChoices c = choices();
    c.store = extract.store;
    c.restrictionTerm = restrictionSqlTerm(c.grouping, extract.restriction);
    StkTakeStatusCaption = CheckBox4->text();
    PeriodCaption = periodCaption(c.period);
    BalanceCaption = balanceCaption(c.balanceStatus);
    SortCaption = sortCaption(c.sort);

    if (!dm().stockPresent(presenceCheckSql(c.period, c.store)))
        return {};
    PriceLevelCaption = dm().priceLevelCaption(c.priceLevel);
    const QString sql = balanceSql(c);
    app::showSqlMessage(sql);
    return {dm().balanceQuery(balanceQueryName(c)), sql};
}

FilterTexts TdlgStkBalFilter::balanceFilterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    BalanceRanges r;
    r.plu = range(PluRange);
    r.brand = range(BrandRange);
    r.category = range(CategoryRange);
    r.group = range(GroupRange);
    r.department = range(DepartmentRange);
    r.supplier = range(SupplierRange);
    r.shelf = range(ShelfRange);
    r.subBrand = range(SubBrandRange);
    r.subCategory = range(SubCategoryRange);
    r.subGroup = range(SubGroupRange);
    r.subDepartment = range(SubDepartmentRange);
    // The stock-take rows carry no sub-level columns: their ranges stay out of the listing's filter.
    const bool subs = m_mode == BalanceMode::Balance;
    r.subBrandVisible = subs && ranges()->isRangeVisible(SubBrandRange);
    r.subCategoryVisible = subs && ranges()->isRangeVisible(SubCategoryRange);
    r.subGroupVisible = subs && ranges()->isRangeVisible(SubGroupRange);
    r.subDepartmentVisible = subs && ranges()->isRangeVisible(SubDepartmentRange);
    r.skuCode = cbPluOnly->isChecked();
    r.supplierEnabled = grouping() == Grouping::DefaultSupplier;
    const ClientFilterTexts t =
        clientFilterTexts(grouping(), cbFilter->isChecked(), r, {m_levels.user(), m_levels.allTicked()});
    return {t.clientFilter, t.criteria, t.errors};
}

}  // namespace stockbalance
