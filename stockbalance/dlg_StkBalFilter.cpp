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

namespace stockbalance {

using namespace framework::filter;

namespace {

TdmStkBalFilter &moduleOf(QObject &m) { return static_cast<TdmStkBalFilter &>(m); }

ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                       const char *criteria, data::Dataset *TdmStkBalFilter::*list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            [list](QObject &m) { return moduleOf(m).*list; }};
}

ExtractFilterDefinition balanceDefinition(BalanceMode mode)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilter");
    d.caption = mode == BalanceMode::Balance ? QStringLiteral("Stock Balance Filter") : QStringLiteral("Stock Take Listing Filter");
    d.progressStep = QStringLiteral("Reading stock balances");
    d.createModule = [] { return std::make_unique<TdmStkBalFilter>(); };
    d.lists = [](QObject &m) { return ExtractLists{moduleOf(m).tblStore, moduleOf(m).tblRegion, moduleOf(m).qryStore}; };
    // The stock take counts one store at a time.
    if (mode == BalanceMode::StockTake)
        d.storeBox = standardStoreBox({StoreOption::Store});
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
    d.restricted.supplierRange = SupplierRange;  // a supplier login's own code, locked
    d.lockFilterWhenRestricted = true;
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
    : TdlgExtractFilter(balanceDefinition(mode), parent), m_mode(mode), m_levels(balanceLevels())
{
    addChoices();
    priceLevel->setLookupTable(dm().tblPriceLevel);

    const auto boxes = m_levels.addSkuAndAll(ranges());
    cbPluOnly = boxes.pluOnly;
    cbAll = boxes.all;
    m_levels.bind({ranges(), groupBy, cbPluOnly, sort, cbFilter, {cbAll, cbAll, cbAll, cbAll}});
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

    if (dm().tblStore->locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        priceLevel->setText(dm().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    ranges()->showSubLevelRanges({SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange});
    applyMode();
    m_levels.applyUserRestriction({{dm().tblBrand, dm().tblCategory, dm().tblGroup, dm().tblDepartment}, dm().tblSupplier},
                                  [this] { ComboBox1Change(); }, [this] { cbFilterClick(); });
    ComboBox1Change();

    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(groupBy, &QComboBox::currentIndexChanged, this, run(&TdlgStkBalFilter::ComboBox1Change));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgStkBalFilter::ComboBox1Change));
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}

void TdlgStkBalFilter::addChoices()
{
    QWidget *choices = choicesBox();
    groupBy = choiceCombo(choiceBox(choices, QStringLiteral("Period"), QStringLiteral("Group By")), QStringLiteral("ComboBox1"),
                          {"Group By Brand", "Group By Category", "Group By Group", "Group By Department", "Group By Supplier"});
    m_priceBox = choiceBox(choices, QStringLiteral("GroupBox3"), QStringLiteral("Price Level"));
    priceLevel = codeLookupCombo(m_priceBox, QStringLiteral("wwDBLookupCombo13"), nullptr);
    m_priceBox->layout()->addWidget(priceLevel);
    withPrice = choiceTick(m_priceBox, QStringLiteral("CheckBox1"), QStringLiteral("With Unit Price"));
    m_periodBox = choiceBox(choices, QStringLiteral("gbPeriod"), QStringLiteral("Period"));
    period = choiceCombo(m_periodBox, QStringLiteral("ComboBox2"), {"Month To Date", "Last Month", "Last Year"});
    m_balanceBox = choiceBox(choices, QStringLiteral("gbZero"), QStringLiteral("Balance Status"));
    balanceStatus = choiceCombo(m_balanceBox, QStringLiteral("ComboBox3"), balanceStatusItems());
    sort = choiceCombo(choiceBox(choices, QStringLiteral("gbSort"), QStringLiteral("Stock Sort By")), QStringLiteral("ComboBox4"),
                       sortItems());
    QGroupBox *selection = choiceBox(choices, QStringLiteral("gbPrintBalance"), QStringLiteral("Selection"));
    quantityBalance = choiceTick(selection, QStringLiteral("CheckBox2"), QStringLiteral("Print With Quantity Balance"), true);
    quantityBalance->hide();
    keyedItem = choiceTick(selection, QStringLiteral("CheckBox4"), QStringLiteral("Include Keyed Item"), true);
    keyedItem->hide();
    cbSNTracking = choiceTick(selection, QStringLiteral("cbSNTracking"), QStringLiteral("SN Tracking"));
    const bool latest = session::appSettings().CostMethod == u"LATEST";
    costBase = choiceCombo(choiceBox(choices, QStringLiteral("GroupBox4"), QStringLiteral("Balance Value Base On")),
                           QStringLiteral("ComboBox6"), {"Unit Cost", latest ? "Latest Cost" : "Average Cost"});
}

TdmStkBalFilter &TdlgStkBalFilter::dm() const { return moduleOf(TdlgExtractFilter::module()); }

Grouping TdlgStkBalFilter::grouping() const { return Grouping(qBound(0, groupBy->currentIndex(), 6)); }

void TdlgStkBalFilter::applyMode()
{
    if (m_mode == BalanceMode::Balance) {
        groupBy->addItems({QStringLiteral("Group By Shelf"), QStringLiteral("Group By Default Supplier")});
        return;
    }
    groupBy->addItem(QStringLiteral("Group By Shelf"));
    for (QWidget *box : {m_priceBox, m_periodBox, m_balanceBox})
        box->hide();
    cbSNTracking->hide();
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
    c.withPrice = balance && withPrice->isChecked();
    c.period = balance ? Period(qBound(0, period->currentIndex(), 2)) : Period::MonthToDate;
    c.balanceStatus = balance ? balanceStatus->currentIndex() : 0;
    c.sort = c.grouping == Grouping::Supplier ? 0 : sort->currentIndex();
    c.cost = costBase->currentIndex() == 1 ? CostBase::Average : CostBase::Unit;
    c.priceLevel = priceLevel->text();
    return c;
}

PresenceCheck TdlgStkBalFilter::presenceCheck(const ExtractChoices &extract)
{
    return {dm().qryCheckStk, presenceCheckSql(choices().period, extract.store)};
}

Extraction TdlgStkBalFilter::extract(const ExtractChoices &extract)
{
    TdmStkBalFilter::resetQueries(dm().balanceQueries());
    BalanceChoices c = choices();
    c.store = extract.store;
    c.restrictionTerm = restrictionSqlTerm(c.grouping, extract.restriction);
    const QString sql = balanceSql(c);
    session::showSqlMessage(sql);
    return {dm().balanceQuery(balanceQueryName(c)), sql,
            {{QStringLiteral("Period"), periodCaption(c.period)},
             {QStringLiteral("Balance"), balanceCaption(c.balanceStatus)},
             {QStringLiteral("Sort"), sortCaption(c.sort)},
             {QStringLiteral("PriceLevel"), dm().priceLevelCaption(c.priceLevel)},
             {QStringLiteral("StkTakeStatus"), keyedItem->text()},
             {QStringLiteral("CostBase"), costBase->currentText()}}};
}

FilterTexts TdlgStkBalFilter::filterTexts() const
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

QDialog *TdlgStkBalFilter::createReport() { return createBalanceReport(*this); }

}  // namespace stockbalance
