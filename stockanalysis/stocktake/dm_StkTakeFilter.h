#pragma once

// The stock take variance data module: three read-only connections, the code
// lists, the item list and the item and supplier list (SQL written by the
// filter) with their descriptions, and every listed item's figures of the
// store read at once (qrySumBal), from which the rows' figures are found by
// link id.

#include "app/session/DataModule.h"

#include <QObject>

namespace data {
class Dataset;
}

namespace stockanalysis {

class TdmStkTakeFilter : public QObject {
    Q_OBJECT
public:
    explicit TdmStkTakeFilter(QObject *parent = nullptr);
    ~TdmStkTakeFilter() override;

    data::Dataset *tblStore = nullptr;
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *qqryStock = nullptr;
    data::Dataset *tblStkSearch = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *qryCheckStk = nullptr;
    data::Dataset *tblStock = nullptr;      // dsStock
    data::Dataset *tblStockSupp = nullptr;  // dsStockSupp
    data::Dataset *qrySumBal = nullptr;     // the store's figures of every item, by S_PLULINKID

    void calcFields(data::Dataset &row) const;

private:
    app::DataModule m_module;
};

TdmStkTakeFilter *dmStkTakeFilter();

}  // namespace stockanalysis
