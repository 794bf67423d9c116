#pragma once

// The stock take variance data module: three read-only connections, the code
// lists, the item list and the item and supplier list (SQL written by the
// filter) with their descriptions, and every listed item's figures of the
// store read at once (qrySumBal), from which the rows' figures are found by
// link id.

#include "session/DataModule.h"
#include "stockanalysis/ItemFigureLists.h"

#include <QObject>

namespace data {
class Dataset;
}

namespace stockanalysis {

class TdmStkTakeFilter : public QObject, public ItemFigureLists {
    Q_OBJECT
public:
    explicit TdmStkTakeFilter(QObject *parent = nullptr);
    ~TdmStkTakeFilter() override;

    data::Dataset *qryStore = nullptr;
    data::Dataset *qryCheckStk = nullptr;
    data::Dataset *qrySumBal = nullptr;     // the store's figures of every item, by S_PLULINKID

    void calcFields(data::Dataset &row) const;

private:
    session::DataModule m_module;
};

TdmStkTakeFilter *dmStkTakeFilter();

}  // namespace stockanalysis
