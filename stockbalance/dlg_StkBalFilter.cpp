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

// Runs the stock balance filter dialog for either the balance report or the stock take listing,
// with m_mode, fixed at construction, deciding which controls count. The constructor hands the
// base a definition of the panel, builds the choice controls, binds them to m_levels and connects
// the handlers last. On Extract, choices() reads the controls, and extractChoices() turns them
// into a statement, its captions and the query that will hold the rows. On OK, filterTexts() turns
// the code ranges into a client filter over those rows, so changing a range needs no new
// extraction. The positions in BalanceRange tie the range list, m_levels and filterTexts()
// together.
ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                       const char *criteria, data::Dataset *list)
{
    // The criteria label brings its own padding: the name fills eleven characters before the
    // colon, as in "Plu Code" plus three blanks or "Department" plus one, so the codes line up in
    // fixed pitch. "Sub Category" has twelve letters, which is why its label is cut to "Sub Catg".
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            list};
}

ExtractFilterDefinition balanceDefinition(TdmStkBalFilter &m, BalanceMode mode)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilter");
    d.caption = mode == BalanceMode::Balance ? QStringLiteral("Stock Balance Filter") : QStringLiteral("Stock Take Listing Filter");
    d.progressStep = QStringLiteral("Reading stock balances");
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // The stock take counts one store at a time.
    if (mode == BalanceMode::StockTake)
        d.storeBox = standardStoreBox({StoreOption::Store});
    // The position in this list is the range's number everywhere else: "Sku Code" at 0 is PluRange
    // and "Sub Dept" at 10 is SubDepartmentRange. An entry added or moved here needs the same
    // change in BalanceRange, or filterTexts() would read one range's codes under another's name.
    d.ranges = {codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PluCode", "Plu Code : Error !", "Plu Code   : ", m.qqryStock),
                codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Brand", "Brand : Error !", "Brand      : ", m.tblBrand),
                codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_Category", "Category : Error !", "Category   : ", m.tblCategory),
                codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_Group", "Group : Error !", "Group      : ", m.tblGroup),
                codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_Department", "Department : Error !", "Department : ", m.tblDepartment),
                codeRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_Supplier", "Supplier : Error !", "Supplier   : ", m.tblSupplier),
                codeRange("Shelf", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_Shelf", "Shelf : Error !", "Shelf      : ", m.tblShelf),
                codeRange("Sub Brand", "wwDBLookupCombo14", "wwDBLookupCombo15", "M_Sub_Brand", "", "Sub Brand  : ", m.tblSubBrand),
                codeRange("Sub Category", "wwDBLookupCombo16", "wwDBLookupCombo19", "M_Sub_Category", "", "Sub Catg   : ", m.tblSubCategory),
                codeRange("Sub Group", "wwDBLookupCombo20", "wwDBLookupCombo21", "M_Sub_Group", "", "Sub Group  : ", m.tblSubGroup),
                codeRange("Sub Dept", "wwDBLookupCombo22", "wwDBLookupCombo23", "M_Sub_Department", "", "Sub Dept   : ", m.tblSubDepartment)};
    d.restricted.supplierRange = SupplierRange;  // a supplier login's own code, locked
    d.lockFilterWhenRestricted = true;
    return d;
}

// Tells LevelRanges which panel positions play which part. Levels and sub-levels both run brand,
// category, group, department; the "All" boxes in bind() and the lists in applyUserRestriction()
// are given in that order too.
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

// The definition lambda captures the mode parameter and not m_mode, because the base class is
// constructed before the members and m_mode would still be unset there.
TdlgStkBalFilter::TdlgStkBalFilter(BalanceMode mode, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkBalFilter>(), createBalanceReport,
                   [mode](TdmStkBalFilter &m) { return balanceDefinition(m, mode); }, parent),
      m_mode(mode), m_levels(balanceLevels())
{
    // Has to come first: bind() and the lines after it take groupBy, sort and priceLevel, which
    // are null until the controls exist.
    addChoices();
    priceLevel->setLookupTable(module().tblPriceLevel);

    const auto boxes = m_levels.addSkuAndAll(ranges());
    cbPluOnly = boxes.pluOnly;
    cbAll = boxes.all;
    // One "All" box serves the four levels, so cbAll is passed four times, once for each entry of
    // m_levels.levels.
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
    // The lambda keeps a copy of the member pointer, since the lists array is gone once the
    // constructor returns. The dataset itself is looked up in the module when the defaults ask for
    // it.
    for (const auto &l : lists)
        defaults.addList(l.range, [this, list = l.list] { return module().*list; });

    // Starts the price level at the default store's own. When that store is not in the list the
    // control is left as it was.
    if (module().tblStore->locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        priceLevel->setText(module().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    ranges()->showSubLevelRanges({SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange});
    applyMode();
    m_levels.applyUserRestriction({{module().tblBrand, module().tblCategory, module().tblGroup, module().tblDepartment}, module().tblSupplier},
                                  [this] { ComboBox1Change(); }, [this] { cbFilterClick(); });
    // The handlers are connected further down, so the items added by applyMode() and a grouping
    // set for a restricted user do not reach them. This call brings the ranges in line with
    // whatever those steps left.
    ComboBox1Change();

    // Wraps a member function so that it runs inside platform::runHandler. The resulting slot
    // takes no arguments, which lets the same helper serve currentIndexChanged, with its index,
    // and clicked, with its state.
    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(groupBy, &QComboBox::currentIndexChanged, this, run(&TdlgStkBalFilter::ComboBox1Change));
    // clicked is emitted for the user's clicks and not for setChecked(), so code that ticks the
    // box must call ComboBox1Change() itself.
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgStkBalFilter::ComboBox1Change));
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}

// Builds the controls both modes share; applyMode() then adds or hides what differs. The order of
// the combo items matters, because grouping() and choices() cast or compare the index and do not
// look at the text.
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
    // This tick and "Include Keyed Item" are hidden from the user but still read: choices() takes
    // the state of the first, and extractChoices() takes the text of the second as a caption.
    quantityBalance = choiceTick(selection, QStringLiteral("CheckBox2"), QStringLiteral("Print With Quantity Balance"), true);
    quantityBalance->hide();
    keyedItem = choiceTick(selection, QStringLiteral("CheckBox4"), QStringLiteral("Include Keyed Item"), true);
    keyedItem->hide();
    cbSNTracking = choiceTick(selection, QStringLiteral("cbSNTracking"), QStringLiteral("SN Tracking"));
    // The cost method changes the wording alone. Index 1 gives CostBase::Average in choices()
    // whether it reads "Latest Cost" or "Average Cost", while the caption repeats the text shown.
    const bool latest = session::appSettings().CostMethod == u"LATEST";
    costBase = choiceCombo(choiceBox(choices, QStringLiteral("GroupBox4"), QStringLiteral("Balance Value Base On")),
                           QStringLiteral("ComboBox6"), {"Unit Cost", latest ? "Latest Cost" : "Average Cost"});
}

// The bounds cover an empty selection, where index -1 becomes 0, "Group By Brand". The upper limit
// 6 is "Group By Default Supplier", the last item of the balance mode.
Grouping TdlgStkBalFilter::grouping() const { return Grouping(qBound(0, groupBy->currentIndex(), 6)); }

// The extra groupings go after the five fixed ones, so Shelf has index 5 in both modes and Default
// Supplier has index 6 in the balance mode. Hiding a box does not reset its controls; choices()
// ignores them in the stock take.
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

// Passes LevelRanges three flags: supplier grouping, sku code ticked, default supplier grouping.
// The shelf range is handled here because it appears for the shelf grouping alone.
void TdlgStkBalFilter::ComboBox1Change()
{
    const Grouping g = grouping();
    m_levels.update({g == Grouping::Supplier, cbPluOnly->isChecked(), g == Grouping::DefaultSupplier});
    ranges()->setRangeVisible(ShelfRange, g == Grouping::Shelf);
}

// In the stock take the hidden controls are replaced by fixed values: no price, month to date,
// balance status 0, no serials. The store and the restriction term are left for extractChoices()
// to fill.
BalanceChoices TdlgStkBalFilter::choices() const
{
    BalanceChoices c;
    c.mode = m_mode;
    c.grouping = grouping();
    const bool balance = m_mode == BalanceMode::Balance;
    c.withPrice = balance && withPrice->isChecked();
    c.period = balance ? Period(qBound(0, period->currentIndex(), 2)) : Period::MonthToDate;
    c.balanceStatus = balance ? balanceStatus->currentIndex() : 0;
    // Grouping by supplier forces sort 0 whatever the combo shows. The sort caption is made from
    // this value, so it agrees with the statement.
    c.sort = c.grouping == Grouping::Supplier ? 0 : sort->currentIndex();
    c.cost = costBase->currentIndex() == 1 ? CostBase::Average : CostBase::Unit;
    c.priceLevel = priceLevel->text();
    c.serials = balance && cbSNTracking->isChecked();
    c.quantityBalance = quantityBalance->isChecked();
    return c;
}

// Takes the period from choices(), as the balance statement does, so the check and the extraction
// look at the same period and store.
PresenceCheck TdlgStkBalFilter::presenceCheck(const ExtractChoices &extract)
{
    return {module().qryCheckStk, presenceCheckSql(choices().period, extract.store)};
}

ExtractionOf<BalanceChoices> TdlgStkBalFilter::extractChoices(const ExtractChoices &extract)
{
    // Closes the six balance queries and drops their filters first, so a client filter set by an
    // earlier OK cannot hide rows of the new extraction. The crosstab queries are not touched.
    TdmStkBalFilter::resetQueries(module().balanceQueries());
    BalanceChoices c = choices();
    c.store = extract.store;
    c.restrictionTerm = restrictionSqlTerm(c.grouping, extract.restriction);
    const QString sql = balanceSql(c);
    session::showSqlMessage(sql);
    ReportCaptions captions;
    captions.period = periodCaption(c.period);
    captions.balance = balanceCaption(c.balanceStatus);
    captions.sort = sortCaption(c.sort);
    captions.priceLevel = module().priceLevelCaption(c.priceLevel);
    captions.stkTakeStatus = keyedItem->text();
    captions.costBase = costBase->currentText();
    // balanceQuery() returns null for a name it does not know, so each name balanceQueryName() can
    // give must be the objectName of a query in the module. The choices travel with the statement
    // made from them.
    return {{module().balanceQuery(balanceQueryName(c)), sql, captions}, c};
}

// Copies the ranges, shown or not, and lets the flags say which ones count. value(i) gives an
// empty range when the list is shorter than the index, so a missing entry yields two empty codes
// and no failure.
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
    // Marks the supplier range for the default supplier grouping. Plain supplier grouping leaves
    // this false and is told apart by the grouping passed below.
    r.supplierEnabled = grouping() == Grouping::DefaultSupplier;
    const ClientFilterTexts t =
        clientFilterTexts(grouping(), cbFilter->isChecked(), r, {m_levels.user(), m_levels.allTicked()});
    return {t.clientFilter, t.criteria, t.errors};
}


}  // namespace stockbalance
