// The multi-store and attribute & size balance filters: choices, Extract,
// OK's texts and checks, the user's restriction and the grid view button.

#include "stockbalance/crosstab/dlg_StkBalFilterCrosstab.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockbalance/crosstab/CrosstabReport.h"
#include "stockbalance/crosstab/dlg_StkBalGridView_Store.h"
#include "stockbalance/dm_StkBalFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace stockbalance::crosstab {

using namespace framework::filter;

namespace {

// Passes `column` for both column slots of a Code range and leaves the last two strings empty.
// `from` and `to` name the range's two lookup boxes, and `list` is the dataset that goes with
// them.
ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column,
                       data::Dataset *list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QString(), QString()},
            list};
}

// Describes the form for the base, which receives it through the constructor's lambda. Both shapes
// share the datasets and the first six ranges; the title, the store choices and the last range
// depend on the shape.
ExtractFilterDefinition crossDefinition(TdmStkBalFilter &m, Shape shape)
{
    const bool ms = shape == Shape::MultiStore;
    ExtractFilterDefinition d;
    d.formName = ms ? QStringLiteral("dlgStkBalFilterStore") : QStringLiteral("dlgStkBalFilterAS");
    d.caption = ms ? QStringLiteral("Stock Balance Filter - Multi Store")
                   : QStringLiteral("Stock Balance Filter - Attribute & Size");
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // The multi-store report sets its stores against each other: no single store.
    if (ms)
        d.storeBox = standardStoreBox({StoreOption::All, StoreOption::Region}, StoreOption::All);
    // The order must stay that of CrossRange, because the rest of the class addresses ranges by
    // index: Department is the fifth entry, so its values are read at DepartmentRange = 4.
    d.ranges = {codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PluCode", m.qqryStock),
                codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Brand", m.tblBrand),
                codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_Category", m.tblCategory),
                codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_Group", m.tblGroup),
                codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_Department", m.tblDepartment),
                codeRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "Link", m.tblSupplier)};
    // Appended last, it gets index 6 = CsRange and leaves the six indices before it the same in
    // both shapes.
    if (!ms)
        d.ranges << codeRange("Attr & Size", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_CS", m.tblCS);
    // A restricted user keeps "Filter" ticked after every Extract: the
    // restriction cannot be taken off by unticking it.
    d.lockFilterWhenRestricted = true;
    d.emptyIsNoData = true;
    return d;
}

// Tells LevelRanges which panel index plays which part. CsRange is named only for attribute &
// size, since the multi-store panel has no such range.
LevelRangeMap crossLevels(Shape shape)
{
    LevelRangeMap m;
    m.plu = PluRange;
    // The same order, brand to department, is used for the four "All" boxes given to bind() and
    // for the datasets given to applyUserRestriction(); change all three together.
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    m.supplier = SupplierRange;
    if (shape == Shape::AttributeSize)
        m.besideLevels = {CsRange};
    return m;
}

}  // namespace

// The definition lambda captures the parameter `shape`, not m_shape: the base is constructed
// first, when m_shape has no value yet. The body then runs in a fixed order: create the controls,
// bind them to m_levels, set the first state by hand, and only then connect the signals.
TdlgStkBalCrosstabFilter::TdlgStkBalCrosstabFilter(Shape shape, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkBalFilter>(), createCrosstabReport,
                   [shape](TdmStkBalFilter &m) { return crossDefinition(m, shape); }, parent),
      m_shape(shape), m_levels(crossLevels(shape))
{
    const bool ms = shape == Shape::MultiStore;
    addChoices();
    if (ms)
        cxButton1 = addExtraButton(QStringLiteral("cxButton1"), QStringLiteral("Grid View"), [this] { cxButton1Click(); });

    // The default store's region and price level (the first store's when it is not listed).
    data::Dataset &stores = *module().tblStore;
    // A default store missing from the list falls back to the first row; with no stores at all,
    // the test below leaves the price level untouched.
    if (!stores.locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        stores.first();
    if (!stores.isEmpty())
        priceLevel->setText(stores.fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    StoreBox *storeBox = this->storeBox();
    // These controls exist for multi-store only. For attribute & size their pointers stay null, so
    // code shared by both shapes has to test the pointer or the shape before using them.
    if (ms) {
        // "Plu" stays usable once extracted: it sits beside the choices that Extract locks.
        auto *plu = new QGroupBox(QStringLiteral("Plu"), this);
        plu->setObjectName(QStringLiteral("GroupBox7"));
        new QHBoxLayout(plu);
        codeColumn = choiceCombo(plu, QStringLiteral("ComboBox5"),
                                 {QStringLiteral("PluCode"), QStringLiteral("Barcode"), QStringLiteral("Alu")});
        infoColour(codeColumn);
        // Index 1 preselects "Barcode". The text of the entry, not its index, goes into the
        // choices.
        codeColumn->setCurrentIndex(1);
        // The cast relies on the dialog having a box layout, which is needed to insert at a
        // position: the "Plu" box goes directly after the choices box.
        auto *dialogLayout = static_cast<QBoxLayout *>(layout());
        dialogLayout->insertWidget(dialogLayout->indexOf(choicesBox()) + 1, plu);
        CheckBox6 = new QCheckBox(QStringLiteral("Included ") + session::appSettings().DefaultStore, storeBox);
        CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
        cbConsole = new QCheckBox(QStringLiteral("Store Consolidate"), storeBox);
        cbConsole->setObjectName(QStringLiteral("cbConsole"));
        storeBox->layout()->addWidget(CheckBox6);
        storeBox->layout()->addWidget(cbConsole);
        Label14 = new QLabel(this);
        Label14->setObjectName(QStringLiteral("Label14"));
        layout()->addWidget(Label14);
        // Switching from one radio button to the other toggles both, so the handler may run twice;
        // it only reads the current state, so the second run changes nothing.
        for (QRadioButton *b : {storeBox->radio(StoreOption::All), storeBox->radio(StoreOption::Region)})
            connect(b, &QRadioButton::toggled, this, [this] { storeChoiceChanged(); });
        // Connecting does not report the present state, so the first one is set by hand: unless
        // Region is chosen, the "Included" box starts disabled and unticked.
        storeChoiceChanged();
        // From here on eventFilter() sees each attempt to enable the button and can take it back.
        // The button starts disabled because nothing has been extracted yet.
        cxButton1->installEventFilter(this);
        cxButton1->setEnabled(false);
        // The posted receivings behind the grid's latest-purchase columns.
        module().tblSReceving->open();
    }

    // "Sku Code" and the "All" boxes sit with the ranges: they stay usable after Extract.
    auto *grid = static_cast<QGridLayout *>(ranges()->layout());
    // A CrossRange value is also the range's row in this grid; column 4 takes the tick boxes
    // beside the ranges.
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    grid->addWidget(cbPluOnly, PluRange, 4);
    // Pointers to the member pointers let one loop create and store all four boxes. For i = 2 it
    // fills CheckBox7 and puts it in row BrandRange + 2 = 3, the Group row.
    QCheckBox **boxes[] = {&CheckBox3, &CheckBox5, &CheckBox7, &CheckBox9};
    const char *names[] = {"CheckBox3", "CheckBox5", "CheckBox7", "CheckBox9"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(QStringLiteral("All"), ranges());
        (*boxes[i])->setObjectName(QLatin1String(names[i]));
        (*boxes[i])->hide();
        grid->addWidget(*boxes[i], BrandRange + i, 4);
    }
    // When attributes and sizes are not in use, their columns are hidden in the item list. The
    // list may be closed or lack the field, so both cases are tested first.
    if (session::appSettings().AttributeSize != u"T")
        for (const char *name : {"M_COLOR", "M_SIZE"})
            if (data::Field *f =
                    module().qqryStock->isOpen() ? module().qqryStock->findField(QLatin1String(name)) : nullptr)
                f->setVisible(false);

    // Has to come after the tick boxes are created, as their pointers are null before that, and
    // before the first ComboBox1Change(), which works through m_levels.
    m_levels.bind({ranges(), groupBy, cbPluOnly, nullptr, cbFilter, {CheckBox3, CheckBox5, CheckBox7, CheckBox9}});
    RangeDefaults &defaults = m_levels.defaults();
    defaults.setHighestItem(PluRange, QStringLiteral("CoStkBalFilterApp"));
    // Members are listed as pointers-to-member, so the dataset is looked up in the module when a
    // loader runs, not when it is registered.
    QList<std::pair<data::Dataset *TdmStkBalFilter::*, int>> lists{
        {&TdmStkBalFilter::tblBrand, BrandRange},           {&TdmStkBalFilter::tblCategory, CategoryRange},
        {&TdmStkBalFilter::tblGroup, GroupRange},           {&TdmStkBalFilter::tblDepartment, DepartmentRange},
        {&TdmStkBalFilter::tblSupplier, SupplierRange}};
    // CsRange is a valid index only for attribute & size, where crossDefinition() added the range.
    if (!ms)
        lists << std::pair{&TdmStkBalFilter::tblCS, int(CsRange)};
    // The init-capture copies the pointer-to-member into the loader, which therefore does not
    // refer to `lists`, a local of this constructor.
    for (const auto &[list, range] : lists)
        defaults.addList(range, [this, list = list] { return module().*list; });

    // Sets the ranges for the initial grouping; the signals that do this later are connected
    // further down.
    ComboBox1Change();
    // Suppliers are passed apart from the four levels, as in the level map. The callbacks let the
    // restriction refresh the ranges and apply the "Filter" tick through the same handlers a
    // user's click reaches.
    m_levels.applyUserRestriction(
        {{module().tblBrand, module().tblCategory, module().tblGroup, module().tblDepartment}, module().tblSupplier},
        [this] { ComboBox1Change(); }, [this] { cbFilterClick(); });

    // Turns a member function into a slot that runs inside platform::runHandler, as the other
    // handlers here do.
    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(groupBy, &QComboBox::currentIndexChanged, this, run(&TdlgStkBalCrosstabFilter::ComboBox1Change));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgStkBalCrosstabFilter::ComboBox1Change));
    // `clicked` comes from the user's action only; a setChecked() in code does not emit it. The
    // range defaults are therefore loaded when the user ticks "Filter", not while the form is
    // being built.
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
    // Runs after the base's Extract handler.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { platform::runHandler([this] { afterExtract(); }); });
}

// Creates the controls both shapes have. The constructor calls it first, because binding,
// grouping() and the price level default all use these members.
void TdlgStkBalCrosstabFilter::addChoices()
{
    QWidget *choices = choicesBox();
    // grouping() casts the index of this box to CrossGrouping, so groupingItems() must list its
    // entries in the order of that enum for the shape.
    groupBy = choiceCombo(choiceBox(choices, QStringLiteral("Period"), QStringLiteral("Group By")),
                          QStringLiteral("ComboBox1"), groupingItems(m_shape));
    infoColour(groupBy);
    QGroupBox *price = choiceBox(choices, QStringLiteral("GroupBox3"),
                                 m_shape == Shape::MultiStore ? QStringLiteral("Price Level") : QStringLiteral("Price Level / Cost"));
    priceLevel = codeLookupCombo(price, QStringLiteral("wwDBLookupCombo13"), module().tblPriceLevel);
    price->layout()->addWidget(priceLevel);
    // The two ticks are not exclusive: valueKind() turns their four combinations into the kind of
    // values, which also decides which query is used.
    withPrice = choiceTick(price, QStringLiteral("CheckBox1"), QStringLiteral("With Unit Price"));
    withCost = choiceTick(price, QStringLiteral("CheckBox2"), QStringLiteral("With Unit Cost"));
    // choices() casts the index to Period, so the entries must follow the enum's order.
    period = choiceCombo(choiceBox(choices, QStringLiteral("GroupBox4"), QStringLiteral("Period")), QStringLiteral("ComboBox2"),
                         {QStringLiteral("Month To Date"), QStringLiteral("Last Month"), QStringLiteral("Last Year")});
    balanceStatus = choiceCombo(choiceBox(choices, QStringLiteral("GroupBox5"), QStringLiteral("Balance Status")),
                                QStringLiteral("ComboBox3"), crossBalanceItems());
}

// Qt calls slots in the order they were connected, and the base connected its Extract handler in
// its own constructor, so the phase tested here is already the result of this click.
void TdlgStkBalCrosstabFilter::afterExtract()
{
    // An Extract that failed or gave no dataset leaves the "Filter" tick as it is.
    if (phase() != ExtractPhase::Extracted || !extracted())
        return;
    // setChecked() does not emit `clicked`, so the click handler is called explicitly to make the
    // ranges follow the tick.
    if (m_levels.user().restricted()) {
        cbFilter->setChecked(true);
        cbFilterClick();
    }
}


// The index is clamped before the cast: no selection (-1) gives 0, and the highest value is 4 for
// multi-store and 5 for attribute & size.
CrossGrouping TdlgStkBalCrosstabFilter::grouping() const
{
    return CrossGrouping(qBound(0, groupBy->currentIndex(), m_shape == Shape::MultiStore ? 4 : 5));
}

// Looks at the choices kept from the last extraction, not at the controls: ticking "Store
// Consolidate" afterwards does not change the rows already fetched.
bool TdlgStkBalCrosstabFilter::gridViewAllowed() const
{
    const CrossChoices &c = extractedChoices();
    return c.consolidate && c.kind == ValueKind::PriceCost;
}

// Disabling the button inside its own EnabledChange sends a second such event, but isEnabled() is
// false by then, so the nesting stops after one step. The event itself is never swallowed here;
// the base decides on it.
bool TdlgStkBalCrosstabFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The base enables Grid View with OK; it serves only a consolidated extraction with price and cost.
    if (watched == cxButton1 && event->type() == QEvent::EnabledChange && cxButton1->isEnabled() &&
        !gridViewAllowed())
        cxButton1->setEnabled(false);
    return TdlgExtractFilter::eventFilter(watched, event);
}

// The tick is cleared as well as disabled, so that going from Region to All and back does not
// bring an old "Included" choice with it.
void TdlgStkBalCrosstabFilter::storeChoiceChanged()
{
    const bool region = storeBox()->radio(StoreOption::Region)->isChecked();
    CheckBox6->setEnabled(region);
    if (!region)
        CheckBox6->setChecked(false);
}

// Tells m_levels whether suppliers are grouped and whether "Sku Code" is ticked. Anything that
// changes either in code must call this, as the constructor does.
void TdlgStkBalCrosstabFilter::ComboBox1Change()
{
    m_levels.update({grouping() == CrossGrouping::Supplier, cbPluOnly->isChecked(), false});
}

// Reads the controls afresh at each call. The store and the restriction term keep their defaults
// here; extractChoices() fills them in.
CrossChoices TdlgStkBalCrosstabFilter::choices() const
{
    CrossChoices c;
    c.shape = m_shape;
    c.grouping = grouping();
    c.kind = valueKind(withPrice->isChecked(), withCost->isChecked());
    // Null for attribute & size, where the choice keeps its default; cbConsole is tested below for
    // the same reason and then counts as not consolidated.
    if (codeColumn)
        c.codeColumn = codeColumn->currentText();
    c.period = Period(qBound(0, period->currentIndex(), 2));
    c.balanceStatus = qBound(0, balanceStatus->currentIndex(), 4);
    c.consolidate = cbConsole && cbConsole->isChecked();
    c.priceLevel = priceLevel->text();
    return c;
}

// An empty check is returned for a single store, a scope the attribute & size form can have. For
// the others the statement uses the period now shown in the controls.
PresenceCheck TdlgStkBalCrosstabFilter::presenceCheck(const ExtractChoices &extract)
{
    if (extract.store.scope == StoreScope::Store)
        return {};
    return {module().qryCheckStk, presenceCheckSql(choices().period, extract.store)};
}

// Completes the choices with the store and the restriction, builds the statement from them and
// returns both. The returned choices are what gridViewAllowed() later tests, so they must describe
// exactly this statement.
ExtractionOf<CrossChoices> TdlgStkBalCrosstabFilter::extractChoices(const ExtractChoices &extract)
{
    // All crosstab queries are reset, not only the one about to be used, since a change of the
    // price or cost ticks selects a different query.
    TdmStkBalFilter::resetQueries(module().crosstabQueries());
    CrossChoices c = choices();
    c.store = extract.store;
    // Only a region has a store list to adjust: multiStoreList() gets the region's stores, the
    // "Included" tick and the default store. This must happen before crossBalanceSql() reads the
    // store.
    if (m_shape == Shape::MultiStore && c.store.scope == StoreScope::Region)
        c.store.regionStores = multiStoreList(c.store.regionStores, CheckBox6->isChecked(), session::appSettings().DefaultStore);
    // For the restriction only Supplier is told apart; every other grouping is passed as Brand.
    const Grouping restrictionGrouping = c.grouping == CrossGrouping::Supplier ? Grouping::Supplier : Grouping::Brand;
    c.restrictionTerm = restrictionSqlTerm(restrictionGrouping, extract.restriction);
    const QString sql = crossBalanceSql(c);
    session::showSqlMessage(sql);
    return {{module().balanceQuery(crossQueryName(m_shape, c.kind)), sql,
             {.period = periodCaption(c.period),
              .balance = balanceCaption(c.balanceStatus),
              .priceLevel = module().priceLevelCaption(c.priceLevel)}},
            c};
}

// Gathers the state of the "Filter" panel and leaves the wording and the checks to
// crossFilterTexts(). Nothing is changed here.
FilterTexts TdlgStkBalCrosstabFilter::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    // value(i) returns a default entry for an index that does not exist, so reading CsRange in the
    // multi-store form yields an empty range.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    CrossFilterInput in;
    in.shape = m_shape;
    in.supplierGrouping = grouping() == CrossGrouping::Supplier;
    in.filter = cbFilter->isChecked();
    in.skuCode = cbPluOnly->isChecked();
    in.ranges = {range(PluRange),        range(BrandRange),    range(CategoryRange), range(GroupRange),
                 range(DepartmentRange), range(SupplierRange), range(CsRange)};
    in.restriction = {m_levels.user(), m_levels.allTicked()};
    const CrossFilterTexts t = crossFilterTexts(in);
    return {t.clientFilter, t.criteria, t.errors};
}

// Narrows the extracted rows as OK does, then shows them in the grid window. That window is modal,
// so the scope guard runs only after it is closed, or when an exception leaves this method.
void TdlgStkBalCrosstabFilter::cxButton1Click()
{
    Label14->setText(QStringLiteral("*** Please Wait ***"));
    // Paints at once: control does not return to the event loop before the filtering starts, so an
    // ordinary update would show the text too late.
    repaint();
    cxButton1->setEnabled(false);
    // Whatever ends the run (a range error too), Grid View is usable again.
    const auto restore = qScopeGuard([this] {
        // This passes through eventFilter() too, so the button stays disabled if the extraction
        // does not allow the grid view.
        cxButton1->setEnabled(true);
        Label14->clear();
    });
    // Must precede ShowData(): the grid takes the visible rows of the same dataset this call
    // filters. A range error raised here skips the window.
    ApplyFilterCriteria();
    TdlgStkBalGridView_Store grid;
    grid.ShowData(extracted());
}

namespace {

// With the shape as template argument each catalogue entry stays a function without parameters.
// The filter lives on the stack, so the form and its data module end when the modal run returns.
template <Shape shape>
void openFilter()
{
    TdlgStkBalCrosstabFilter filter(shape);
    platform::Modal::exec(&filter);
}

}  // namespace

void openMultiStoreFilter() { openFilter<Shape::MultiStore>(); }
void openAttributeSizeFilter() { openFilter<Shape::AttributeSize>(); }

}  // namespace stockbalance::crosstab
