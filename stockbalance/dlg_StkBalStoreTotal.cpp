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

namespace stockbalance {

using namespace framework::filter;

namespace {

// Extracts each item's total balance over all stores, or one store, and prints the rows in a
// report dialog. The constructor builds the choice controls, binds them to m_levels and connects
// the handlers last. choices() reads the controls, and extractChoices() adds the store and
// restriction and makes the statement for qryBalStoreTotal, the same query createTotalReport()
// binds to the report. The code ranges narrow the rows after extraction, with activeRanges()
// naming those that apply to the grouping. TotalRange numbers the ranges for the definition, the
// level map and the methods that read them.
enum TotalRange { PluTotal, BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal, SupplierTotal };


ExtractRange totalRange(const char *label, const char *from, const char *to, const char *column, const char *error,
                        const char *criteria, data::Dataset *list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            list};
}

// The totals are the extraction's rows: the choices add nothing to the report.
QDialog *createTotalReport(TdmStkBalFilter &module, const StoreTotalChoices &, const ReportInputs &inputs)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Balance - All Store (Total)");
    c.templateBaseName = c.docName;
    c.templateFolder = framework::TemplateFolder::Analysis;
    framework::ReportComponentConfig rc;
    rc.name = QStringLiteral("ppRStkBalStoreTotal");
    // The report reads the module's query itself and not a copy, so the module and its open rows
    // must last as long as the dialog prints.
    rc.pipelines << framework::PipelineBinding{QStringLiteral("ppDBStkBalStoreTotal"), module.qryBalStoreTotal};
    rc.formats = {{QStringLiteral("ppDBTextBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBCalcGroupBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBCalcBalance"), framework::Picture::Qty},
                  {QStringLiteral("ppDBTextCost"), framework::Picture::Cos}};
    rc.previewHandler = rc.name + QStringLiteral("PreviewFormCreate");
    c.reports.push_back(rc);
    // The handlers run when the report is calculated, after this function has returned. The
    // lambdas therefore hold their own copy of inputs, which is a reference to the caller's object
    // here.
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), captionOf(inputs, &ReportCaptions::period)},
                      {QStringLiteral("ppVariable1Calc"), captionOf(inputs, &ReportCaptions::balance)},
                      {QStringLiteral("ppVStoreFromCalc"), [inputs] { return inputs.stores.caption; }}};
    c.filterCriteria = [inputs] { return inputs.criteria; };
    auto *dialog = new framework::TdlgReport(std::move(c));
    dialog->setObjectName(QStringLiteral("dlgStkBal_StoreTotal"));
    return dialog;
}

ExtractFilterDefinition totalDefinition(TdmStkBalFilter &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgStkBalFilter_StoreTotal");
    d.caption = QStringLiteral("Stock Balance Filter - All Store (Total)");
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // Offers all stores or a single one and starts at all stores.
    d.storeBox = standardStoreBox({StoreOption::All, StoreOption::Store}, StoreOption::All);
    // Listed in the order of TotalRange, from "Sku Code" at 0 to "Supplier" at 5, since values()
    // is read by those numbers. The supplier column is M_DEFAULT_SUPPLIER, and ownRange() has to
    // name the same one.
    d.ranges = {totalRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "M_PLUCODE", "Plu Code : Error !", "Plu Code   : ", m.qqryStock),
                totalRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_BRAND", "Brand : Error !", "Brand      : ", m.tblBrand),
                totalRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "M_CATEGORY", "Category : Error !", "Category   : ", m.tblCategory),
                totalRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "M_GROUP", "Group : Error !", "Group      : ", m.tblGroup),
                totalRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "M_DEPARTMENT", "Department : Error !", "Department : ", m.tblDepartment),
                totalRange("Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "M_DEFAULT_SUPPLIER", "Supplier : Error !", "Supplier   : ", m.tblSupplier)};
    d.restricted.supplierRange = SupplierTotal;
    d.lockFilterWhenRestricted = true;
    return d;
}

// Sub-levels and restrictedOff stay empty, as this panel has neither sub-level nor shelf ranges.
// The four levels run brand, category, group, department, the order also used for the lists of
// applyUserRestriction().
LevelRangeMap totalLevels()
{
    LevelRangeMap m;
    m.plu = PluTotal;
    m.levels = {BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal};
    m.supplier = SupplierTotal;
    return m;
}

}  // namespace

// The controls are made before bind(), which takes their pointers, and the signals are connected
// after the restriction and the first cbPluOnlyClick(), so the set-up does not run the handlers
// connected here.
TdlgStkBalFilterStoreTotal::TdlgStkBalFilterStoreTotal(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkBalFilter>(), createTotalReport, totalDefinition, parent), m_levels(totalLevels())
{
    QWidget *box = choicesBox();
    groupBy = choiceRow(box, QStringLiteral("Period"), QStringLiteral("Group By"), QStringLiteral("ComboBox1"),
                        {"Group By Brand", "Group By Category", "Group By Group", "Group By Department", "Group By Supplier"});
    QGroupBox *price = choiceBox(box, QStringLiteral("GroupBox3"), QStringLiteral("Price Level"));
    priceLevel = codeLookupCombo(price, QStringLiteral("wwDBLookupCombo13"), module().tblPriceLevel);
    price->layout()->addWidget(priceLevel);
    period = choiceRow(box, QStringLiteral("GroupBox4"), QStringLiteral("Period"), QStringLiteral("ComboBox2"),
                       {"Month To Date", "Last Month", "Last Year"});
    balanceStatus = choiceRow(box, QStringLiteral("GroupBox5"), QStringLiteral("Balance Status"), QStringLiteral("ComboBox3"),
                              storeTotalBalanceItems());
    cbSort = choiceTick(box, QStringLiteral("cbSort"), QStringLiteral("Sort By Size"), true);
    // Shows the default store's price level, or leaves the control alone when the store is not in
    // the list. choices() does not read it, so it has no effect on the totals.
    if (module().tblStore->locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        priceLevel->setText(module().tblStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());

    const auto boxes = m_levels.addSkuAndAll(ranges());
    cbPluOnly = boxes.pluOnly;
    cbAll = boxes.all;
    // The null stands where the balance filter passes its sort combo: this dialog has a "Sort By
    // Size" tick instead, so there is no combo for LevelRanges to work on.
    m_levels.bind({ranges(), groupBy, cbPluOnly, nullptr, cbFilter, {cbAll, cbAll, cbAll, cbAll}});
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
    // Each lambda copies its member pointer, because the array ends with the constructor, and
    // fetches the dataset from the module when called.
    for (const auto &l : lists)
        defaults.addList(l.range, [this, list = l.list] { return module().*list; });

    // The restriction may change the grouping or the ticks, so the ranges are brought up to date
    // after it and not before.
    m_levels.applyUserRestriction({{module().tblBrand, module().tblCategory, module().tblGroup, module().tblDepartment}, module().tblSupplier},
                                  [this] { cbPluOnlyClick(); }, [this] { cbFilterClick(); });
    cbPluOnlyClick();
    connect(cbPluOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    connect(groupBy, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { cbPluOnlyClick(); }); });
    // Ticking asks for the range defaults. Unticking does nothing here, so the codes already in
    // the ranges stay.
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_levels.defaults().loadOnce();
        });
    });
}


// Handles both the sku tick and a change of grouping. The test works while Grouping::Supplier
// equals the position of "Group By Supplier", index 4. The last flag is false because there is no
// default supplier grouping here.
void TdlgStkBalFilterStoreTotal::cbPluOnlyClick()
{
    m_levels.update({groupBy->currentIndex() == int(Grouping::Supplier), cbPluOnly->isChecked(), false});
}

// Reads just the "from" codes, the supplier's and then those of the four levels in the order of
// the level map, and leaves it to ownRangeText() to pick by user, "All" tick and grouping.
OwnRangeText TdlgStkBalFilterStoreTotal::ownRange() const
{
    const QList<RangeValue> v = ranges()->values();
    auto from = [&v](int i) { return v.value(i).from.toString(); };
    return ownRangeText({m_levels.user(), m_levels.allTicked()},
                        {groupBy->currentIndex() == int(Grouping::Supplier), from(SupplierTotal),
                         {from(BrandTotal), from(CategoryTotal), from(GroupTotal), from(DepartmentTotal)},
                         QStringLiteral("M_DEFAULT_SUPPLIER")});
}

// The limits follow the combo items: five groupings give 0 to 4 and three periods 0 to 2, and an
// empty selection, -1, becomes the first item.
StoreTotalChoices TdlgStkBalFilterStoreTotal::choices() const
{
    StoreTotalChoices c;
    c.grouping = Grouping(qBound(0, groupBy->currentIndex(), 4));
    c.period = Period(qBound(0, period->currentIndex(), 2));
    c.balanceStatus = balanceStatus->currentIndex();
    c.sortBySize = cbSort->isChecked();
    return c;
}

// The text shown in the store box is ignored. Store scope with code "01" gives "01"; store scope
// with an empty code, or another scope, gives "All Store".
QString TdlgStkBalFilterStoreTotal::storeCaption(const StoreChoice &store, const QString &) const
{
    return store.scope == StoreScope::Store && !store.code.isEmpty() ? store.code : QStringLiteral("All Store");
}

// The tests are in order of precedence: with supplier grouping chosen and the sku code ticked, the
// supplier range alone applies. Without either, the four level ranges apply together.
QList<int> TdlgStkBalFilterStoreTotal::activeRanges() const
{
    if (groupBy->currentIndex() == int(Grouping::Supplier))
        return {SupplierTotal};
    if (cbPluOnly->isChecked())
        return {PluTotal};
    return {BrandTotal, CategoryTotal, GroupTotal, DepartmentTotal};
}

ExtractionOf<StoreTotalChoices> TdlgStkBalFilterStoreTotal::extractChoices(const ExtractChoices &extract)
{
    StoreTotalChoices c = choices();
    // The store is set for a single store alone; in any other scope it keeps its default, which
    // stands for all stores.
    if (extract.store.scope == StoreScope::Store)
        c.store = extract.store.code;
    // The term is built for Brand whatever grouping is chosen, so a change of grouping does not
    // change which rows the restriction lets through.
    c.restrictionTerm = restrictionSqlTerm(Grouping::Brand, extract.restriction);
    // Just the period and balance captions are filled, the two that createTotalReport() prints;
    // the other captions keep their defaults.
    return {{module().qryBalStoreTotal, storeTotalSql(c),
             {.period = periodCaption(c.period), .balance = balanceCaption(c.balanceStatus)}},
            c};
}

}  // namespace stockbalance
