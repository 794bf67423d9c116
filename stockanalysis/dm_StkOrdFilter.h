#pragma once

// The reorder and alert data module: three read-only connections, the code
// lists of the filter's combos, scratch queries and the two report queries
// whose SQL the filter sets, with their descriptions (lookups) and the
// suggested order (calculated fields). It builds no SQL of its own.

#include "session/DataModule.h"
#include "stockanalysis/StkOrdSql.h"

#include <QObject>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace stockanalysis {

class TdmStkOrdFilter : public QObject {
    Q_OBJECT
public:
    // Connects the databases and opens the lists; a database error
    // propagates. The new module becomes dmStkOrdFilter().
    explicit TdmStkOrdFilter(QObject *parent = nullptr);
    ~TdmStkOrdFilter() override;

    data::Connection *dbSys = nullptr;  // CoStkOrdFilterSys, POSSYS
    data::Connection *dbApp = nullptr;  // CoStkOrdFilterApp, POSAPP
    data::Connection *dbStk = nullptr;  // CoStkOrdFilterStk, POSSTK

    // Code lists (M_Code, M_Desc, M_ODesc), open from creation.
    data::Dataset *tblStore = nullptr;  // also M_Region
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *qqryStock = nullptr;  // the item list of the Sku range (M_CODE is the item code)

    data::Dataset *qryStore = nullptr;     // stores of a region
    data::Dataset *qryCheckStk = nullptr;  // presence of the stores in Stk_Movement

    // Report queries; a dataset is its own data source (dsIJStock is qryIJStock).
    data::Dataset *qryIJStock = nullptr;      // one row per item
    data::Dataset *qryIJStockSupp = nullptr;  // one row per item and supplier
    data::Dataset *reportQuery(StkOrdGrouping grouping) const;  // the one the grouping reads

    // SuggOrd and SuggOrdVal of the current row.
    static void qryIJStockCalcFields(data::Dataset &dataset);

private:
    session::DataModule m_module;
};

// The open module, or nullptr.
TdmStkOrdFilter *dmStkOrdFilter();

}  // namespace stockanalysis
