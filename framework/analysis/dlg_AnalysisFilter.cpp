// The analysis filter shape: grouping and sort, the ranges each grouping
// enables, the user's restriction and OK's texts.

#include "framework/analysis/dlg_AnalysisFilter.h"

#include "app/session/AppSettings.h"
#include "app/session/CurrentUser.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace framework::analysis {

using namespace framework::filter;

namespace {

TdlgAnalysisFilter &self(TdlgExtractFilter &f) { return static_cast<TdlgAnalysisFilter &>(f); }
const TdlgAnalysisFilter &self(const TdlgExtractFilter &f) { return static_cast<const TdlgAnalysisFilter &>(f); }

// The grouping choice of a user's classification level (1 brand .. 4
// department), found by name: filters list their groupings in their own order.
int levelGrouping(const QStringList &groupings, int linkType)
{
    static const char *const levels[] = {"Brand", "Category", "Group", "Department"};
    const QString level = QLatin1String(levels[linkType - 1]);
    for (int i = 0; i < groupings.size(); ++i)
        if (groupings[i] == level || groupings[i] == QStringLiteral("Group By ") + level)
            return i;
    return linkType - 1;
}

QComboBox *choiceCombo(QWidget *choices, const char *box, const QString &caption, const char *name,
                       const QStringList &items)
{
    auto *b = new QGroupBox(caption, choices);
    b->setObjectName(QLatin1String(box));
    auto *layout = new QHBoxLayout(b);
    auto *c = new QComboBox(b);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    layout->addWidget(c);
    choices->layout()->addWidget(b);
    return c;
}

ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                       const char *criteria, std::function<data::Dataset *(const AnalysisLists &)> list,
                       std::function<AnalysisLists(QObject &)> lists)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            [list, lists](QObject &m) { return list(lists(m)); }};
}

ExtractFilterDefinition extractDefinition(const AnalysisFilterDefinition &a)
{
    ExtractFilterDefinition d;
    d.formName = a.formName;
    d.caption = a.caption;
    d.createModule = a.createModule;
    const auto lists = a.lists;
    d.lists = [lists](QObject &m) {
        const AnalysisLists l = lists(m);
        return ExtractLists{l.stores, l.regions, l.regionStores};
    };
    d.addChoices = [groupings = a.groupings, sorts = a.sorts, extra = a.addChoices](TdlgExtractFilter &, QWidget *box) {
        choiceCombo(box, "GroupBox3", QStringLiteral("Group By"), "ComboBox1", groupings)
            ->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; }"));
        choiceCombo(box, "Panel2", QStringLiteral("Stock Sort By"), "ComboBox2", sorts);
        if (extra)
            extra(box);
    };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &c) { return self(f).extractAnalysisFor(c); };
    using L = AnalysisLists;
    d.ranges = {
        codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Brand", "Brand : Error !", "Brand       : ",
                  [](const L &l) { return l.brands; }, lists),
        codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_Category", "Category : Error !",
                  "Category    : ", [](const L &l) { return l.categories; }, lists),
        codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_Group", "Group : Error !", "Group       : ",
                  [](const L &l) { return l.groups; }, lists),
        codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_Department", "Department : Error !",
                  "Department  : ", [](const L &l) { return l.departments; }, lists),
        codeRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_Supplier", "Supplier : Error !",
                  "Supplier : ", [](const L &l) { return l.suppliers; }, lists),
        codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PluCode", "Plu Code : Error !", "Plu Code    : ",
                  [](const L &l) { return l.items; }, lists)};
    if (const auto subs = a.subLevelLists) {
        const struct {
            const char *label, *from, *to, *column;
        } levels[] = {{"Sub Brand", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_Sub_Brand"},
                      {"Sub Category", "wwDBLookupCombo14", "wwDBLookupCombo15", "M_Sub_Category"},
                      {"Sub Group", "wwDBLookupCombo16", "wwDBLookupCombo19", "M_Sub_Group"},
                      {"Sub Dept", "wwDBLookupCombo20", "wwDBLookupCombo21", "M_Sub_Department"}};
        // Their criteria lines and terms are analysisFilterTexts'.
        for (size_t i = 0; i < std::size(levels); ++i)
            d.ranges << ExtractRange{QLatin1String(levels[i].label), QLatin1String(levels[i].from),
                                     QLatin1String(levels[i].to),
                                     {RangeKind::Code, QLatin1String(levels[i].column), QLatin1String(levels[i].column),
                                      QString(), QString()},
                                     [subs, i](QObject &m) { return subs(m)[i]; }};
    }
    d.filterTexts = [texts = a.filterTexts](const TdlgExtractFilter &f) {
        return texts ? texts(self(f)) : self(f).analysisFilterTexts();
    };
    d.criteriaAlways = a.criteriaAlways;
    d.lockFilter = [](const TdlgExtractFilter &) { return TdlgAnalysisFilter::restricted(); };
    d.openErrorText = a.openErrorText;
    d.buttons = a.buttons;
    if (a.createReport)
        d.createReport = [create = a.createReport](TdlgExtractFilter &f) { return create(self(f)); };
    return d;
}

QCheckBox *allCheckBox(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(QStringLiteral("All"), parent);
    c->setObjectName(QLatin1String(name));
    c->hide();
    return c;
}

}  // namespace

TdlgAnalysisFilter::TdlgAnalysisFilter(AnalysisFilterDefinition definition, const QString &title, QWidget *parent)
    : TdlgExtractFilter(extractDefinition(definition), parent), m_analysis(std::move(definition))
{
    m_lists = m_analysis.lists(module());
    if (m_analysis.titles.contains(title))
        setWindowTitle(title);
    ComboBox1 = findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ComboBox2 = findChild<QComboBox *>(QStringLiteral("ComboBox2"));
    placeRangeExtras();
    if (m_analysis.subLevelLists)
        ranges()->showSubLevelRanges({SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange});
    if (app::appSettings().AttributeSize != u"T" && m_lists.items && m_lists.items->isOpen())
        for (const char *name : {"M_COLOR", "M_SIZE"})
            if (data::Field *f = m_lists.items->findField(QLatin1String(name)))
                f->setVisible(false);
    ComboBox1Change();
    ApplyUserRestriction();

    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, run(&TdlgAnalysisFilter::ComboBox1Change));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgAnalysisFilter::ComboBox1Change));
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked() && RangesLoaded != u"Y")
                LoadRangeDefaults();
        });
    });
}

// "Sku Code" beside the item range, the "All" boxes beside the four code ranges.
void TdlgAnalysisFilter::placeRangeExtras()
{
    auto *grid = static_cast<QGridLayout *>(ranges()->layout());
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    grid->addWidget(cbPluOnly, PluRange, 4);
    QCheckBox **boxes[] = {&CheckBox3, &CheckBox5, &CheckBox7, &CheckBox9};
    const char *names[] = {"CheckBox3", "CheckBox5", "CheckBox7", "CheckBox9"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = allCheckBox(ranges(), names[i]);
        grid->addWidget(*boxes[i], i, 4);
    }
}

QCheckBox *TdlgAnalysisFilter::allBox(int linkType) const
{
    QCheckBox *const boxes[] = {CheckBox3, CheckBox5, CheckBox7, CheckBox9};
    return linkType >= 1 && linkType <= 4 ? boxes[linkType - 1] : nullptr;
}

int TdlgAnalysisFilter::groupingIndex() const { return qMax(0, ComboBox1->currentIndex()); }

bool TdlgAnalysisFilter::supplierGrouping() const { return ComboBox1->currentText() == u"Group By Supplier"; }

int TdlgAnalysisFilter::sortIndex() const { return supplierGrouping() ? 0 : qMax(0, ComboBox2->currentIndex()); }

bool TdlgAnalysisFilter::supplierLogin() { return app::currentUser().isSupplierLogin(); }

bool TdlgAnalysisFilter::linkRestricted()
{
    const int link = app::currentUser().UserLinkType;
    return !supplierLogin() && link >= 1 && link <= 4 && !app::userRestriction().LinkCodeList.isEmpty();
}

QString TdlgAnalysisFilter::restrictionSqlTerm(const QString &supplierColumn)
{
    if (supplierLogin())
        return u'(' + supplierColumn + QStringLiteral(" = ") + data::quotedStr(app::currentUser().UserCode) + u')';
    if (linkRestricted())
        return app::userRestriction().LinkMasCondition;
    return {};
}

QString TdlgAnalysisFilter::itemRestrictionSqlTerm(const QString &supplierItemsTable)
{
    if (supplierLogin())
        return supplierItemsSqlTerm(QStringLiteral("Mas.M_PluLinkID"), supplierItemsTable, app::currentUser().UserCode);
    return restrictionSqlTerm(QString());
}

void TdlgAnalysisFilter::ComboBox1Change()
{
    if (m_analysis.enableRanges) {
        m_analysis.enableRanges(*this);
        return;
    }
    RangePanel *r = ranges();
    const bool restrictedUser = restricted();
    if (supplierGrouping()) {
        for (int i : {BrandRange, CategoryRange, GroupRange, DepartmentRange, PluRange, SubBrandRange, SubCategoryRange,
                      SubGroupRange, SubDepartmentRange})
            r->setRangeEnabled(i, false);
        r->setRangeEnabled(SupplierRange, !supplierLogin());
        ComboBox2->setCurrentIndex(0);
        ComboBox2->setEnabled(false);
        cbPluOnly->setChecked(false);
        cbPluOnly->setEnabled(false);
        return;
    }
    cbPluOnly->setEnabled(app::currentUser().UserLinkType == 0 && !restrictedUser);
    const bool sku = cbPluOnly->isChecked();
    for (int i : {BrandRange, CategoryRange, GroupRange, DepartmentRange, SubBrandRange, SubCategoryRange,
                  SubGroupRange, SubDepartmentRange})
        r->setRangeEnabled(i, !sku && !restrictedUser);
    if (linkRestricted())
        r->setRangeEnabled(app::currentUser().UserLinkType - 1, true);
    const bool defaultSupplier = m_analysis.defaultSupplierRange && m_analysis.defaultSupplierRange(*this);
    r->setRangeEnabled(SupplierRange, defaultSupplier && !sku && !supplierLogin());
    r->setRangeEnabled(PluRange, sku);
    ComboBox2->setEnabled(true);
}

void TdlgAnalysisFilter::LoadRangeDefaults()
{
    RangesLoaded = QStringLiteral("Y");
    if (!m_lists.appDatabase.isEmpty()) {
        data::Dataset maxPlu;
        maxPlu.setDatabaseName(m_lists.appDatabase);
        maxPlu.setSql(QStringLiteral("Select Max(M_PluCode) From Mas_Stock"));
        maxPlu.open();
        if (!maxPlu.isEmpty())
            setRangeControlText(ranges()->to(PluRange), maxPlu.field(0).asString());
    }
    const struct {
        data::Dataset *list;
        AnalysisRange range;
    } lists[] = {{m_lists.brands, BrandRange}, {m_lists.categories, CategoryRange}, {m_lists.groups, GroupRange},
                 {m_lists.departments, DepartmentRange}, {m_lists.suppliers, SupplierRange}};
    auto lastCode = [this](data::Dataset *list, int range) {
        if (!list)
            return;
        list->last();
        if (!list->isEmpty())
            setRangeControlText(ranges()->to(range), list->fieldByName(QStringLiteral("M_CODE")).asString());
    };
    for (const auto &l : lists)
        lastCode(l.list, l.range);
    if (m_analysis.subLevelLists) {
        const SubLevelLists subs = m_analysis.subLevelLists(module());
        for (size_t i = 0; i < subs.size(); ++i)
            lastCode(subs[i], SubBrandRange + int(i));
    }
}

// A restricted user's grouping is fixed and the lists hold only the user's
// codes; the extraction keeps to them too (restrictionSqlTerm).
void TdlgAnalysisFilter::ApplyUserRestriction()
{
    data::Dataset *list = nullptr;
    int range = -1;
    if (supplierLogin()) {
        const int supplier = m_analysis.groupings.indexOf(QStringLiteral("Group By Supplier"));
        if (supplier >= 0)
            ComboBox1->setCurrentIndex(supplier);
        list = m_lists.suppliers;
        range = SupplierRange;
    } else if (linkRestricted()) {
        const int link = app::currentUser().UserLinkType;
        ComboBox1->setCurrentIndex(levelGrouping(m_analysis.groupings, link));
        data::Dataset *levels[] = {m_lists.brands, m_lists.categories, m_lists.groups, m_lists.departments};
        list = levels[link - 1];
        range = link - 1;
        allBox(link)->show();
        ranges()->to(range)->hide();
    } else {
        return;
    }
    ComboBox1Change();
    if (list)
        app::openRestrictedMasterList(*list);
    LockRestrictedFilter();
    if (list) {
        list->first();
        if (!list->isEmpty())
            setRangeControlText(ranges()->from(range), list->fieldByName(QStringLiteral("M_CODE")).asString());
    }
}

void TdlgAnalysisFilter::LockRestrictedFilter()
{
    cbFilter->setChecked(true);
    cbFilterClick();
    if (RangesLoaded != u"Y")
        LoadRangeDefaults();
    cbFilter->setEnabled(false);
    ComboBox1->setEnabled(false);
    if (supplierLogin())
        ranges()->setRangeEnabled(SupplierRange, false);
    const int own = linkRestricted() ? app::currentUser().UserLinkType - 1 : -1;
    for (int i : {BrandRange, CategoryRange, GroupRange, DepartmentRange, SubBrandRange, SubCategoryRange,
                  SubGroupRange, SubDepartmentRange})
        if (i != own)
            ranges()->setRangeEnabled(i, false);
    cbPluOnly->setEnabled(false);
}

Extraction TdlgAnalysisFilter::extractAnalysisFor(const ExtractChoices &choices)
{
    SortCaption = ComboBox2->currentText();
    if (!m_analysis.extract)
        return {};
    const Extraction e = m_analysis.extract(*this, choices);
    if (e.dataset && restricted()) {
        cbFilter->setChecked(true);
        cbFilterClick();
    }
    return e;
}

FilterTexts TdlgAnalysisFilter::analysisFilterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    AnalysisFilterInput in;
    in.supplierGrouping = supplierGrouping();
    in.filter = cbFilter->isChecked();
    in.skuCode = cbPluOnly->isChecked();
    in.defaultSupplier = m_analysis.defaultSupplierRange && m_analysis.defaultSupplierRange(*this);
    in.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                 range(SupplierRange)};
    for (size_t i = 0; i < in.subRanges.size(); ++i) {
        const int sub = SubBrandRange + int(i);
        in.subRanges[i] = range(sub);
        in.subShown[i] = m_analysis.subLevelLists && ranges()->isRangeVisible(sub);
    }
    const app::UserRestriction &u = app::userRestriction();
    in.restriction.supplierLogin = supplierLogin();
    in.restriction.linkRestricted = linkRestricted();
    in.restriction.linkType = app::currentUser().UserLinkType;
    in.restriction.allTicked = linkRestricted() && allBox(in.restriction.linkType)->isChecked();
    in.restriction.condition = u.RestrictionCondition;
    in.restriction.caption = u.RestrictionCaption;
    in.alwaysTerms = m_analysis.alwaysTerms;
    return framework::analysis::analysisFilterTexts(in);
}

}  // namespace framework::analysis
