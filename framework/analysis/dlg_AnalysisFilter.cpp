// The analysis filter shape: grouping and sort, the ranges each grouping
// enables, the user's restriction and OK's texts.

#include "framework/analysis/dlg_AnalysisFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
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

// Fits the extract filter base to the analyses: a family's definition becomes the base's
// definition, and the constructor adds the grouping, sort and "All" controls and binds them to
// m_levels. A change of grouping or "Sku Code" runs through ComboBox1Change to enableRanges, which
// tells m_levels which ranges apply. For OK, the state of the controls is gathered into an
// AnalysisFilterInput, from which the free function analysisFilterTexts makes the texts. The
// values of AnalysisRange tie these steps together, since they index the ranges, their values and
// their defaults alike.
ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                       const char *criteria, data::Dataset *list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            list};
}

ExtractFilterDefinition extractDefinition(const AnalysisFilterDefinition &a)
{
    ExtractFilterDefinition d;
    d.formName = a.formName;
    d.caption = a.caption;
    const AnalysisLists &l = a.lists;
    d.lists = {l.stores, l.regions, l.regionStores};
    d.storeBox = a.storeBox;
    d.progressStep = a.progressStep;
    // The order must follow AnalysisRange, because ranges are later addressed by position:
    // PluRange is 5 and so reads the sixth entry, "Sku Code".
    d.ranges = {codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Brand", "Brand : Error !",
                          "Brand       : ", l.brands),
                codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_Category", "Category : Error !",
                          "Category    : ", l.categories),
                codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_Group", "Group : Error !",
                          "Group       : ", l.groups),
                codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_Department", "Department : Error !",
                          "Department  : ", l.departments),
                codeRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_Supplier", "Supplier : Error !",
                          "Supplier : ", l.suppliers),
                codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PluCode", "Plu Code : Error !",
                          "Plu Code    : ", l.items)};
    // Appended after the six ranges above, so that "Sub Brand" lands at index 6, which is
    // SubBrandRange.
    if (const std::optional<SubLevelLists> &subs = a.subLevelLists) {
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
                                     (*subs)[i]};
    }
    d.criteriaAlways = a.criteriaAlways;
    d.lockFilterWhenRestricted = true;
    return d;
}

// The box starts hidden and belongs to its parent; the constructor hands it to m_levels.
QCheckBox *allCheckBox(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(QStringLiteral("All"), parent);
    c->setObjectName(QLatin1String(name));
    c->hide();
    return c;
}

// Levels and second levels are listed in the same order, brand to department, so that equal
// positions belong together.
LevelRangeMap analysisLevels(bool subLevels)
{
    LevelRangeMap m;
    m.plu = PluRange;
    m.levels = {BrandRange, CategoryRange, GroupRange, DepartmentRange};
    m.supplier = SupplierRange;
    if (subLevels)
        m.subLevels = {SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange};
    return m;
}

}  // namespace

// The base is initialised first and reads the definition before it is moved into m_analysis. The
// initialiser of m_levels then reads m_analysis, so m_analysis must stay declared ahead of
// m_levels in the class.
TdlgAnalysisFilter::TdlgAnalysisFilter(AnalysisFilterDefinition definition, const QString &title, QWidget *parent)
    : TdlgExtractFilter(extractDefinition(definition), parent), m_analysis(std::move(definition)),
      m_levels(analysisLevels(bool(m_analysis.subLevelLists)))
{
    m_lists = m_analysis.lists;
    // A title that is not in the list leaves the design caption in place.
    if (m_analysis.titles.contains(title))
        setWindowTitle(title);
    groupBy = choiceCombo(choiceBox(choicesBox(), QStringLiteral("GroupBox3"), QStringLiteral("Group By")),
                            QStringLiteral("ComboBox1"), m_analysis.groupings);
    infoColour(groupBy);
    sortBy = choiceCombo(choiceBox(choicesBox(), QStringLiteral("Panel2"), QStringLiteral("Stock Sort By")),
                            QStringLiteral("ComboBox2"), m_analysis.sorts);
    // Creates cbPluOnly and the "All" boxes, so it must run before bind() receives their pointers.
    placeRangeExtras();
    if (m_analysis.subLevelLists)
        ranges()->showSubLevelRanges({SubBrandRange, SubCategoryRange, SubGroupRange, SubDepartmentRange});
    // Colour and size columns are hidden unless AttributeSize is "T". An item list that is not
    // open yet is passed over, and so is a column it does not have.
    if (session::appSettings().AttributeSize != u"T" && m_lists.items && m_lists.items->isOpen())
        for (const char *name : {"M_COLOR", "M_SIZE"})
            if (data::Field *f = m_lists.items->findField(QLatin1String(name)))
                f->setVisible(false);
    m_levels.bind({ranges(), groupBy, cbPluOnly, sortBy, cbFilter, {CheckBox3, CheckBox5, CheckBox7, CheckBox9}});
    RangeDefaults &defaults = m_levels.defaults();
    // The item range is given the application database, where the other ranges are given a code
    // list.
    defaults.setHighestItem(PluRange, m_lists.appDatabase);
    const AnalysisLists &l = m_lists;
    // The capture copies the dataset pointer, so the getter stays usable after the loop variables
    // are gone.
    for (const auto &[range, list] : {std::pair{BrandRange, l.brands}, std::pair{CategoryRange, l.categories},
                                      std::pair{GroupRange, l.groups}, std::pair{DepartmentRange, l.departments},
                                      std::pair{SupplierRange, l.suppliers}})
        defaults.addList(range, [list = list] { return list; });
    // Counts on the four second-level values of AnalysisRange being consecutive and in the order
    // of the lists.
    if (m_analysis.subLevelLists)
        for (int i = 0; i < 4; ++i)
            defaults.addList(SubBrandRange + i, [list = (*m_analysis.subLevelLists)[size_t(i)]] { return list; });
    // Sets the ranges for the initial grouping before the restriction is applied, which gets
    // callbacks to repeat this step and the "Filter" click.
    ComboBox1Change();
    m_levels.applyUserRestriction({{l.brands, l.categories, l.groups, l.departments}, l.suppliers},
                                  [this] { ComboBox1Change(); }, [this] { cbFilterClick(); });

    // Wraps a member function so that the signal runs it through platform::runHandler. The
    // connections come last, so changes made to the controls while building do not trigger these
    // handlers.
    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    connect(groupBy, &QComboBox::currentIndexChanged, this, run(&TdlgAnalysisFilter::ComboBox1Change));
    connect(cbPluOnly, &QCheckBox::clicked, this, run(&TdlgAnalysisFilter::ComboBox1Change));
    // The defaults wait until the user ticks "Filter". Qt emits clicked for a user's click but not
    // for setChecked(), so a tick set by code does not load them here.
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}

// "Sku Code" beside the item range, the "All" boxes beside the four code ranges.
void TdlgAnalysisFilter::placeRangeExtras()
{
    // The cast is unchecked: the range panel's layout must be a grid whose rows follow
    // AnalysisRange, as range values serve as row numbers below.
    auto *grid = static_cast<QGridLayout *>(ranges()->layout());
    cbPluOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbPluOnly->setObjectName(QStringLiteral("cbPluOnly"));
    grid->addWidget(cbPluOnly, PluRange, 4);
    // Pointers to the members let the loop fill them; i runs from BrandRange (0) to
    // DepartmentRange (3).
    QCheckBox **boxes[] = {&CheckBox3, &CheckBox5, &CheckBox7, &CheckBox9};
    const char *names[] = {"CheckBox3", "CheckBox5", "CheckBox7", "CheckBox9"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = allCheckBox(ranges(), names[i]);
        grid->addWidget(*boxes[i], i, 4);
    }
}

// A combo without a selection reports -1, which counts as the first grouping.
int TdlgAnalysisFilter::groupingIndex() const { return qMax(0, groupBy->currentIndex()); }

// Compares the text and not the position, so a family may reorder its groupings but must keep this
// wording exactly.
bool TdlgAnalysisFilter::supplierGrouping() const { return groupBy->currentText() == u"Group By Supplier"; }

// Under supplier grouping the sort combo is ignored and the first sort applies.
int TdlgAnalysisFilter::sortIndex() const { return supplierGrouping() ? 0 : qMax(0, sortBy->currentIndex()); }

// The item columns carry the prefix "Mas.", so the statement that takes this term must use that
// alias for the item master.
QString TdlgAnalysisFilter::restrictionSqlTerm(const QString &supplierColumn)
{
    session::RestrictionColumns columns = session::itemColumns(QStringLiteral("Mas."));
    columns.supplier = supplierColumn;
    return session::userRestriction().sqlTerm(columns);
}

QString TdlgAnalysisFilter::itemRestrictionSqlTerm(const QString &supplierItemsTable)
{
    // A supplier login is matched through the item's link ID. After this branch the user is no
    // supplier login, so the supplier column can be left empty.
    if (supplierLogin())
        return supplierItemsSqlTerm(QStringLiteral("Mas.M_PluLinkID"), supplierItemsTable, session::userRestriction().userCode);
    return restrictionSqlTerm(QString());
}

void TdlgAnalysisFilter::ComboBox1Change() { enableRanges(); }

void TdlgAnalysisFilter::enableRanges()
{
    m_levels.update({supplierGrouping(), cbPluOnly->isChecked(), defaultSupplierRange()});
}

bool TdlgAnalysisFilter::defaultSupplierRange() const { return false; }

void TdlgAnalysisFilter::completeExtraction(Extraction &e)
{
    if (e.captions.sort.isEmpty())
        e.captions.sort = sortBy->currentText();
    // setChecked() does not emit clicked, so the click handler is called explicitly to bring the
    // panel in line with the tick.
    if (restricted()) {
        cbFilter->setChecked(true);
        cbFilterClick();
    }
}

FilterTexts TdlgAnalysisFilter::filterTexts() const { return analysisFilterTexts(); }

FilterTexts TdlgAnalysisFilter::analysisFilterTexts() const
{
    // QList::value() returns a default entry for an index past the end, so a family without
    // second-level ranges gets empty codes for them.
    const QList<RangeValue> v = ranges()->values();
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    AnalysisFilterInput in;
    in.supplierGrouping = supplierGrouping();
    in.filter = cbFilter->isChecked();
    in.skuCode = cbPluOnly->isChecked();
    in.defaultSupplier = defaultSupplierRange();
    // Follows the member order of AnalysisRanges, which starts with the item codes, not the panel
    // order of AnalysisRange.
    in.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                 range(SupplierRange)};
    for (size_t i = 0; i < in.subRanges.size(); ++i) {
        const int sub = SubBrandRange + int(i);
        in.subRanges[i] = range(sub);
        // The panel is asked about a second-level range only when the family has them; otherwise
        // the flag stays false.
        in.subShown[i] = m_analysis.subLevelLists && ranges()->isRangeVisible(sub);
    }
    in.restriction = {m_levels.user(), m_levels.allTicked()};
    in.alwaysTerms = m_analysis.alwaysTerms;
    // The qualification is needed: the plain name would find this member function, which takes no
    // argument, and hide the free one.
    return framework::analysis::analysisFilterTexts(in);
}

}  // namespace framework::analysis
