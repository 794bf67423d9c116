// The reorder by year-to-date sales filter, its data and its report dialog.

#include "stockanalysis/reorder/dlg_StkOrdDTYFilter.h"

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/StandardLists.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/reorder/dlg_StkOrdStoreFilter.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace stockanalysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Builds the year-to-date reorder filter, the data behind it and the report it prints. The data
// object opens its connections and code lists once, when the dialog is constructed. Each
// extraction then turns the controls into a ReorderYtdChoices, from which the statement for
// qrySales and the captions are both made, so the two agree. The report is laid over that same
// qrySales and takes its document from the grouping in the choices, not from the controls as they
// stand at printing.
const QString appDb = QStringLiteral("CoStkOrdYTDFilterApp");
const QString stkDb = QStringLiteral("CoStkOrdYTDFilterStk");
const QString sysDb = QStringLiteral("CoStkOrdYTDFilterSys");

// The parent widget owns the box, so the caller keeps a plain pointer and never deletes it.
QSpinBox *factor(QWidget *parent, const char *name, int value)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range goes before the value because QSpinBox clamps a value to the range in force, which
    // is 0 to 99 by default.
    s->setRange(-9999, 9999);  // whole weeks; the statement takes the number only
    s->setValue(value);
    return s;
}

// Takes its code lists from the data object, which must therefore have filled them by the time
// this runs.
AnalysisFilterDefinition ytdDefinition(StkOrdDTYData &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkOrdDTYFilter");
    d.caption = QStringLiteral("Stock Reorder YTD Filter");
    d.lists = m.lists;
    // One store or all: no region choice.
    d.storeBox = standardStoreBox({StoreOption::All, StoreOption::Store});
    return d;
}

}  // namespace

// The order matters: the lists come first because the lookups take pointers to them, and the
// connections are made before the lists are opened.
StkOrdDTYData::StkOrdDTYData() : m_module(this)
{
    setObjectName(QStringLiteral("dmStkOrdDTYFilter"));
    lists = addStandardLists(m_module, appDb, sysDb);
    // No statement is set here; each extraction supplies one, built from the choices of that
    // moment.
    qrySales = m_module.dataset("qrySales", QString());
    // Each entry adds a description beside a code: M_BRAND is matched to M_CODE in the brand list
    // and that row's M_DESC becomes M_Brand_Text. These text names are the ones reorderYtdDocument
    // returns, so rename them in both places.
    session::DataModule::addLookups(qrySales, {{"M_Group_Text", "M_GROUP", lists.groups, "M_CODE", "M_DESC"},
                                           {"M_Department_Text", "M_DEPARTMENT", lists.departments, "M_CODE", "M_DESC"},
                                           {"M_Category_Text", "M_CATEGORY", lists.categories, "M_CODE", "M_DESC"},
                                           {"M_Brand_Text", "M_BRAND", lists.brands, "M_CODE", "M_DESC"},
                                           {"M_Supplier_Text", "M_DEFAULT_SUPPLIER", lists.suppliers, "M_CODE", "M_DESC"}});
    m_module.connect("Database1", appDb, "POSAPP");
    m_module.connect("Database3", stkDb, "POSSTK");
    m_module.connect("Database4", sysDb, "POSSYS");
    openStandardLists(lists);
}

// The rows follow the order of ReorderGroup, and a new grouping needs its row at the same index.
// The supplier row has two spellings: index 4 gives the document "Stock Reorder By YTD Sales -
// D.Supplier" but the template "Stock Reorder YTD - Supplier".
ReorderYtdDocument reorderYtdDocument(ReorderGroup grouping)
{
    static const char *const words[][4] = {{"Brand", "Brand", "M_BRAND", "M_Brand_Text"},
                                           {"Category", "Category", "M_CATEGORY", "M_Category_Text"},
                                           {"Group", "Group", "M_GROUP", "M_Group_Text"},
                                           {"Department", "Department", "M_DEPARTMENT", "M_Department_Text"},
                                           {"D.Supplier", "Supplier", "M_DEFAULT_SUPPLIER", "M_Supplier_Text"}};
    // Clamping keeps the index inside the table: -1 takes the brand row and 7 the supplier row.
    const auto &w = words[qBound(0, int(grouping), 4)];
    return {QStringLiteral("Stock Reorder By YTD Sales - ") + QLatin1String(w[0]),
            QStringLiteral("Stock Reorder YTD - ") + QLatin1String(w[1]), QLatin1String(w[2]), QLatin1String(w[3])};
}

TdlgStkOrdDTYFilter::TdlgStkOrdDTYFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<StkOrdDTYData>(), createStkOrdDTYReport, ytdDefinition, QString(), parent)
{
    QWidget *box = choicesBox();
    auto *status = new QGroupBox(QStringLiteral("Stock Status"), box);
    status->setObjectName(QStringLiteral("rgStatus"));
    auto *statusLayout = new QHBoxLayout(status);
    rgStatusAll = new QRadioButton(QStringLiteral("All Code"), status);
    rgStatusAll->setObjectName(QStringLiteral("rgStatusAll"));
    rgStatusActive = new QRadioButton(QStringLiteral("Active"), status);
    rgStatusActive->setObjectName(QStringLiteral("rgStatusActive"));
    // Radio buttons with the same parent exclude each other, so this also keeps "All Code" off. It
    // matches the default of activeOnly.
    rgStatusActive->setChecked(true);
    statusLayout->addWidget(rgStatusAll);
    statusLayout->addWidget(rgStatusActive);
    box->layout()->addWidget(status);
    auto *factors = new QWidget(box);
    factors->setObjectName(QStringLiteral("pnlFactors"));
    auto *form = new QFormLayout(factors);
    // The starting values 2 and 3 repeat the defaults of reorderWeeks and maxWeeks in
    // ReorderYtdChoices.
    SpinEdit1 = factor(factors, "SpinEdit1", 2);
    SpinEdit2 = factor(factors, "SpinEdit2", 3);
    form->addRow(QStringLiteral("Reord. Level Factor"), SpinEdit1);
    form->addRow(QStringLiteral("Max. Level Factor"), SpinEdit2);
    box->layout()->addWidget(factors);
    ComboBox1Change();  // the default supplier range
    levels().defaults().loadOnce();
}

// A region scope would also read "All Store", in step with extractChoices, which treats anything
// but a single store as all stores.
QString TdlgStkOrdDTYFilter::storeCaption(const StoreChoice &store, const QString &) const
{
    return store.scope == StoreScope::Store ? QStringLiteral("Store : ") + store.code
                                            : QStringLiteral("Store : All Store");
}

QString TdlgStkOrdDTYFilter::openErrorText(const QString &error, const QString &sql) const
{
    return error + QStringLiteral("\n\r") + sql;
}

ExtractionOf<ReorderYtdChoices> TdlgStkOrdDTYFilter::extractChoices(const ExtractChoices &choices)
{
    ReorderYtdChoices c;
    // The index is cast to the enum, so it is first held to 0..4; an index of -1 becomes Brand.
    c.grouping = ReorderGroup(qBound(0, groupingIndex(), 4));
    // A combo box with nothing selected reports -1, which becomes the first sort, Sku Code.
    c.sort = qMax(0, sortBy->currentIndex());
    // The store code is copied below whatever the scope, so this flag is what tells whether one
    // store was chosen.
    c.allStores = choices.store.scope != StoreScope::Store;
    c.store = choices.store.code;
    c.activeOnly = rgStatusActive->isChecked();
    c.reorderWeeks = SpinEdit1->value();
    c.maxWeeks = SpinEdit2->value();
    // The date is read at each extraction, so a dialog left open past midnight uses the new day at
    // the next one.
    c.today = platform::today();
    c.restriction = session::userRestriction();
    // The captions are worked out from c rather than read from the controls again, so the printed
    // header describes the statement that was built. Designated initializers must stay in the
    // order in which the members are declared.
    const ReportCaptions captions{
        .sort = reorderYtdSortCaption(c.sort),
        .status = c.activeOnly ? QStringLiteral("Status : Active") : QStringLiteral("Status : All Code"),
        .groupBy = reorderYtdGroupByCaption(c.grouping)};
    return {{module().qrySales, reorderYtdSql(c), captions}, c};
}

// Reads the six ranges and leaves the wording to reorderRangeTexts, shared with the per-store
// filter; the style holds what differs between the two.
FilterTexts TdlgStkOrdDTYFilter::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    // value(i) gives a default range for an index past the end of the list, where operator[] would
    // be invalid.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    // The members are filled by position, so this order must match the declaration of
    // AnalysisRanges; a swap between two ranges would still compile and filter the wrong column.
    const AnalysisRanges r{range(PluRange),        range(BrandRange),      range(CategoryRange),
                           range(GroupRange),      range(DepartmentRange), range(SupplierRange)};
    ReorderRangeStyle style;
    style.pluColumn = QStringLiteral("M_PluCode");
    style.pluCaption = QStringLiteral("Plu Code");
    style.supplierColumn = QStringLiteral("M_Default_supplier");
    style.supplierCaption = QStringLiteral("Default supplier");
    style.innerAnd = QStringLiteral(" And ");
    // The criteria then end with the last range, as in "Brand From B1 to B2", with no carriage
    // return after it.
    style.endEveryLine = false;
    return reorderRangeTexts(r, cbFilter->isChecked(), cbPluOnly->isChecked(), style);
}

// Reads qrySales as the extraction left it and runs no statement here. The choices serve to pick
// the document and template.
QDialog *createStkOrdDTYReport(StkOrdDTYData &module, const ReorderYtdChoices &choices, const ReportInputs &in)
{
    const ReorderYtdDocument doc = reorderYtdDocument(choices.grouping);
    AnalysisReportRow row;
    row.shortName = QStringLiteral("StkOrdB");
    row.docName = doc.docName;
    row.templateBase = doc.templateBase;
    AnalysisReportData data;
    data.dataset = module.qrySales;
    using framework::Picture;
    // The three levels are numbers of items like the sales quantities, so they share the quantity
    // format; the sales amount alone gets the amount format.
    for (const char *qty : {"S_YSale_Qty", "S_DSale_Qty", "S_WSale_Qty", "S_ReOrdLvl", "S_ReMinLvl", "S_ReMaxLvl"})
        data.pictures.insert(QLatin1String(qty), Picture::Qty);
    data.pictures.insert(QStringLiteral("S_YSale_Amt"), Picture::Amt);
    // Each handler holds its own copy of the inputs, because the dialog can call it after this
    // function has returned and the reference has gone.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("ppMemoStatusCalc"), [in] { return in.captions.status; }},
                         {QStringLiteral("ppMemoGroupbyCalc"), [in] { return in.captions.groupBy; }}};
    data.criteria = [in] { return in.criteria; };
    QDialog *dialog = createAnalysisReport(row, data);
    dialog->setObjectName(QStringLiteral("dlgStkOrdDTY"));
    return dialog;
}

}  // namespace stockanalysis
