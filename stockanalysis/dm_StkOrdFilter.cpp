// The reorder and alert data module: connections, code lists and report queries.

#include "stockanalysis/dm_StkOrdFilter.h"

#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/StkOrdSql.h"

namespace stockanalysis {

namespace {

// Sets up the connections, code lists and two report queries behind the reorder filter, and
// computes the suggested order per row. The constructor creates the datasets, ties lookups and
// calculated fields to the report queries, connects, and only then opens the lists. These three
// names are shared by the datasets and the connect calls, so both sides must use the same one.
// While a module lives it can be reached through dmStkOrdFilter.
const QString sysDb = QStringLiteral("CoStkOrdFilterSys");
const QString appDb = QStringLiteral("CoStkOrdFilterApp");
const QString stkDb = QStringLiteral("CoStkOrdFilterStk");

}  // namespace

TdmStkOrdFilter *dmStkOrdFilter() { return platform::CurrentInstance<TdmStkOrdFilter>::get(); }

TdmStkOrdFilter::TdmStkOrdFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkOrdFilter"));
    // The targets are assigned by position, so their order must match what analysisCodeLists
    // returns; a swap would compile and mix up the lists.
    std::tie(tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier) =
        m_module.analysisCodeLists("tbl", sysDb, appDb);
    qqryStock = m_module.itemCodeList(appDb);
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);

    // The report statements name their tables by connection; they have no database of their own.
    qryIJStock = m_module.dataset("qryIJStock", QString());
    qryIJStockSupp = m_module.dataset("qryIJStockSupp", QString());
    // The lookups take the list pointers as they are now, so the lists must already be created.
    // Each entry matches a code field of the row to M_CODE in the list and shows M_DESC.
    session::DataModule::addLookups(qryIJStock, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                             {"CatDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                             {"DeptDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"},
                                             {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"}});
    session::DataModule::addLookups(qryIJStockSupp, {{"SuppDesc", "M_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    for (data::Dataset *q : {qryIJStock, qryIJStockSupp}) {
        q->addCalculatedField(QStringLiteral("SuggOrd"), QMetaType::Double);
        q->addCalculatedField(QStringLiteral("SuggOrdVal"), QMetaType::Double);
        q->setOnCalcFields(&TdmStkOrdFilter::qryIJStockCalcFields);
    }

    dbSys = m_module.connect("dbSys", sysDb, "POSSYS");
    dbApp = m_module.connect("dbApp", appDb, "POSAPP");
    dbStk = m_module.connect("dbStk", stkDb, "POSSTK");
    // Opened after the connections they read through exist.
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier})
        list->open();
    // Comes last, so a database error thrown above leaves no half-built module registered as the
    // current one.
    platform::CurrentInstance<TdmStkOrdFilter>::set(this);
}

TdmStkOrdFilter::~TdmStkOrdFilter()
{
    platform::CurrentInstance<TdmStkOrdFilter>::release(this);
}

data::Dataset *TdmStkOrdFilter::reportQuery(StkOrdGrouping grouping) const
{
    // Supplier is the one grouping with a row per item and supplier; every other value shares the
    // item query.
    return grouping == StkOrdGrouping::Supplier ? qryIJStockSupp : qryIJStock;
}

// Static, because it is registered as a plain function on both report queries and works on the row
// it is given. Both statements must therefore supply all six fields read here.
void TdmStkOrdFilter::qryIJStockCalcFields(data::Dataset &d)
{
    auto value = [&d](const char *name) { return d.fieldByName(QLatin1String(name)).asFloat(); };
    const Suggestion s = suggestedOrder(value("TotalMaxLevel"), value("TotalBal"), value("TotalCmIn"),
                                        value("TotalCmOut"), value("M_NormLevel"), value("M_OrderCost"));
    d.fieldByName(QStringLiteral("SuggOrd")).setValue(s.quantity);
    d.fieldByName(QStringLiteral("SuggOrdVal")).setValue(s.value);
}

}  // namespace stockanalysis
