// The stock movement data module: connections, lists, item lists and figures.

#include "stockanalysis/movement/dm_StkMoveFilter.h"

#include "framework/ReportDialogConfig.h"
#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/movement/MoveSql.h"

namespace stockanalysis {

namespace {

// Builds the datasets behind the stock movement filter and computes the figures of each report
// row. The constructor creates the datasets, adds lookups and calculated fields to the two item
// lists, then connects and opens the code lists; the movement queries wait for statements from the
// filter. When a row is read, calcFields finds its sums by link id, has moveFigures derive the
// results and writes them through field indexes cached by calcPlan. The table Figures ties these
// steps together: it defines which fields are created and which member each one receives.
const QString sysDb = QStringLiteral("CoStkMoveFilterSys");
const QString appDb = QStringLiteral("CoStkMoveFilterApp");
const QString stkDb = QStringLiteral("CoStkMoveFilterStk");

// Calculated field -> member of MoveFigures.
struct FigureField {
    const char *name;
    double MoveFigures::*member;
    framework::Picture picture;
    bool item;  // tblStock only
};

using P = framework::Picture;
// The position of an entry is also its position in CalcPlan::figures, so both are walked with the
// same index. A new figure needs one line here: the constructor then creates its field with the
// given picture and calcFields fills it. The picture affects display and not the stored value.
const FigureField Figures[] = {
    {"TotalOpen", &MoveFigures::open, P::Qty, false}, {"TotalDelivery", &MoveFigures::delivery, P::Qty, false},
    {"TotalReceive", &MoveFigures::receive, P::Qty, false}, {"TotalAdjust", &MoveFigures::adjust, P::Qty, false},
    {"TotalReturn", &MoveFigures::ret, P::Qty, false}, {"TotalTrfIn", &MoveFigures::trfIn, P::Qty, false},
    {"TotalTrfOut", &MoveFigures::trfOut, P::Qty, false}, {"TotalSales", &MoveFigures::sales, P::Qty, false},
    {"TotalHMSales", &MoveFigures::hmSales, P::Qty, false}, {"TotalProIn", &MoveFigures::proIn, P::Qty, false},
    {"TotalProOut", &MoveFigures::proOut, P::Qty, false}, {"TotalLost", &MoveFigures::lost, P::Qty, false},
    {"TotalBal", &MoveFigures::bal, P::Qty, false}, {"TotalBillIn", &MoveFigures::billIn, P::Qty, false},
    {"TotalBillOut", &MoveFigures::billOut, P::Qty, false},
    {"TotalOpenVal", &MoveFigures::openVal, P::Cos, false}, {"TotalDeliveryVal", &MoveFigures::deliveryVal, P::Amt, false},
    {"TotalReceiveVal", &MoveFigures::receiveVal, P::Cos, false}, {"TotalAdjustVal", &MoveFigures::adjustVal, P::Cos, false},
    {"TotalReturnVal", &MoveFigures::retVal, P::Cos, false}, {"TotalTrfInVal", &MoveFigures::trfInVal, P::Cos, false},
    {"TotalTrfOutVal", &MoveFigures::trfOutVal, P::Cos, false}, {"TotalSalesVal", &MoveFigures::salesVal, P::Amt, false},
    {"TotalHMSalesVal", &MoveFigures::hmSalesVal, P::Amt, false}, {"TotalProInVal", &MoveFigures::proInVal, P::Cos, false},
    {"TotalProOutVal", &MoveFigures::proOutVal, P::Cos, false}, {"TotalLostVal", &MoveFigures::lostVal, P::Cos, false},
    {"TotalBalVal", &MoveFigures::balVal, P::Cos, false}, {"TotalBillInCost", &MoveFigures::billInCost, P::Cos, false},
    {"TotalBillInPrice", &MoveFigures::billInPrice, P::Amt, false},
    {"TotalBillOutCost", &MoveFigures::billOutCost, P::Cos, false},
    {"TotalBillOutPrice", &MoveFigures::billOutPrice, P::Amt, false},
    {"TotalOpenValCost", &MoveFigures::openValCost, P::Cos, false},
    {"TotalDeliveryValCost", &MoveFigures::deliveryValCost, P::Cos, false},
    {"TotalReceiveValCost", &MoveFigures::receiveValCost, P::Cos, false},
    {"TotalAdjustValCost", &MoveFigures::adjustValCost, P::Cos, false},
    {"TotalReturnValCost", &MoveFigures::retValCost, P::Cos, false},
    {"TotalTrfInValCost", &MoveFigures::trfInValCost, P::Cos, false},
    {"TotalTrfOutValCost", &MoveFigures::trfOutValCost, P::Cos, false},
    {"TotalProInValCost", &MoveFigures::proInValCost, P::Cos, false},
    {"TotalProOutValCost", &MoveFigures::proOutValCost, P::Cos, false},
    {"TotalLostValCost", &MoveFigures::lostValCost, P::Cos, true},
    {"TotalBalValCost", &MoveFigures::balValCost, P::Cos, false},
    {"TotalPrice", &MoveFigures::totalPrice, P::Amt, false}, {"TotalUCostVal", &MoveFigures::uCostVal, P::Cos, false},
    {"AvgCost", &MoveFigures::avgCost, P::Cos, false}, {"AvgSold", &MoveFigures::avgSold, P::Amt, false},
    {"MarkDownUC", &MoveFigures::markDownUC, P::Rat, false}, {"MarkDownAC", &MoveFigures::markDownAC, P::Rat, false},
};

}  // namespace

TdmStkMoveFilter *dmStkMoveFilter() { return platform::CurrentInstance<TdmStkMoveFilter>::get(); }

// Fields are defined before anything is opened, and connections are made before the lists that use
// them are opened. Rearranging these phases would open a list without its connection or add fields
// to an open dataset.
TdmStkMoveFilter::TdmStkMoveFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkMoveFilter"));
    // Assigns just the base part of this object, which sets the inherited list pointers. It has to
    // come first, since the lookups below already use tblStock, tblStockSupp and tblSupplier.
    ItemFigureLists::operator=(makeItemFigureLists(m_module, sysDb, appDb, QStringLiteral(", M_DefaultPrice")));
    const QString codes = QStringLiteral("M_Code, M_Desc, M_ODesc");
    tblPriceLevel = m_module.codeList("tblPriceLevel", appDb, codes, "Mas_PriceLevel");
    tblSubBrand = m_module.codeList("tblSubBrand", appDb, codes, "Mas_Sub_Brand");
    tblSubCategory = m_module.codeList("tblSubCategory", appDb, codes, "Mas_Sub_Category");
    tblSubGroup = m_module.codeList("tblSubGroup", appDb, codes, "Mas_Sub_Group");
    tblSubDepartment = m_module.codeList("tblSubDepartment", appDb, codes, "Mas_Sub_Department");
    qryStockPrice = m_module.dataset("qryStockPrice", appDb);
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);
    qrySumBal = m_module.dataset("qrySumBal", stkDb);
    qryMoveKeys = m_module.dataset("qryMoveKeys", stkDb);
    qryMoveItems = m_module.dataset("qryMoveItems", appDb);
    tblSalesDisc = m_module.dataset("tblSalesDisc", stkDb);
    // Both lists take UnitPrice from qryStockPrice by link id, so that query has to be open before
    // their rows are calculated. The description of the default supplier is added to the item list
    // alone.
    session::DataModule::addLookups(tblStock, {{"SupplierName", "M_DEFAULT_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"},
                                           {"UnitPrice", "M_PLULINKID", qryStockPrice, "M_PLULINKID", "M_PRICE"}});
    session::DataModule::addLookups(tblStockSupp, {{"UnitPrice", "M_PLULINKID", qryStockPrice, "M_PLULINKID", "M_PRICE"}});
    for (data::Dataset *d : {tblStock, tblStockSupp}) {
        // Figures marked as item are created for tblStock and skipped for tblStockSupp. calcPlan
        // later recognises the kind of list by the presence of such a field.
        const bool item = d == tblStock;
        for (const FigureField &f : Figures) {
            if (f.item && !item)
                continue;
            data::Field &field = d->addCalculatedField(QLatin1String(f.name), QMetaType::Double);
            field.setDisplayFormat(framework::pictureFormat(f.picture));
        }
        // The two lists name their unit cost column differently. The name is captured by value,
        // because the handler outlives this loop.
        const QString cost = item ? QStringLiteral("M_UNITCOST") : QStringLiteral("StkUnitCost");
        d->setOnCalcFields([this, cost](data::Dataset &row) { calcFields(row, cost); });
    }

    m_module.connect("dbSys", sysDb, "POSSYS");
    m_module.connect("dbApp", appDb, "POSAPP");
    // The stock database is read only and connects on first use, so opening the filter does not
    // wait for it; the first presence check or extraction does.
    m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    openItemFigureLists(*this);
    for (data::Dataset *list : {tblPriceLevel, tblSubBrand, tblSubCategory, tblSubGroup, tblSubDepartment})
        list->open();
    // Published last, so dmStkMoveFilter() does not hand out a module whose lists are still being
    // opened.
    platform::CurrentInstance<TdmStkMoveFilter>::set(this);
}

TdmStkMoveFilter::~TdmStkMoveFilter() { platform::CurrentInstance<TdmStkMoveFilter>::release(this); }

// Returns the cached indexes for the row's layout, or resolves them by name on first sight. The
// reference points into m_calcPlans and holds until another plan is added, so it should be used at
// once and not stored.
const TdmStkMoveFilter::CalcPlan &TdmStkMoveFilter::calcPlan(const data::Dataset &row,
                                                             const QString &unitCostField) const
{
    // The layout number identifies the set of fields, so the two item lists each find their own
    // plan and a list whose fields have changed gets a new one instead of stale indexes.
    const quint64 layout = row.fieldLayout();
    for (const CalcPlan &plan : m_calcPlans)
        if (plan.layout == layout)
            return plan;
    CalcPlan plan;
    plan.layout = layout;
    plan.link = row.fieldByName(QStringLiteral("M_PLULINKID")).index();
    plan.unitCost = row.fieldByName(unitCostField).index();
    plan.unitPrice = row.fieldByName(QStringLiteral("UnitPrice")).index();
    // The item list carries the lost-value figures; the supplier list does not.
    const bool item = row.findField(QStringLiteral("TotalLostValCost")) != nullptr;
    // A figure the list lacks still takes a slot, with -1, so that slot i keeps belonging to
    // Figures[i].
    for (const FigureField &ff : Figures)
        plan.figures.push_back(!ff.item || item ? row.fieldByName(QLatin1String(ff.name)).index() : -1);
    // Keeps the cache at four plans at most. A fifth layout drops the oldest entry, leaving three,
    // and then takes the free place. A dropped plan is resolved again if its layout returns.
    if (m_calcPlans.size() >= 4)  // layouts of lists since closed
        m_calcPlans.erase(m_calcPlans.begin());
    m_calcPlans.push_back(std::move(plan));
    return m_calcPlans.back();
}

// Runs as the calculation handler of both item lists. It moves the current row of qrySumBal, so
// other code cannot count on that position while item rows are being read.
void TdmStkMoveFilter::calcFields(data::Dataset &row, const QString &unitCostField) const
{
    const CalcPlan &plan = calcPlan(row, unitCostField);
    // Starts with all 32 sums at zero, which is what an item without a sums row keeps. Column 0 of
    // qrySumBal is the link id, so sum 0 comes from column 1 and sum 31 from column 32; the column
    // order of the statement has to match the order moveFigures expects.
    MoveSums sums{};
    const QString link = row.field(plan.link).asString();
    // The sums were read for every item at once; a row without movement in the period reads 0.
    if (qrySumBal->isOpen() && qrySumBal->locate(QStringLiteral("S_PLULINKID"), link))
        for (int i = 0; i < 32; ++i)
            sums[size_t(i)] = qrySumBal->field(i + 1).asFloat();
    // Cost and price are passed even when no sums were found, so figures that depend on them alone
    // can still be computed.
    const MoveFigures f = moveFigures(sums, row.field(plan.unitCost).asFloat(), row.field(plan.unitPrice).asFloat());
    // Fields marked -1 are skipped; the others receive the member their table entry points to.
    for (size_t i = 0; i < std::size(Figures); ++i)
        if (plan.figures[i] >= 0)
            row.field(plan.figures[i]).setValue(f.*(Figures[i].member));
}

}  // namespace stockanalysis
