#pragma once

// The stock movement data module: three read-only connections, the code
// lists, the unit prices of a level, the item list and the item and supplier
// list (SQL written by the filter) with their descriptions and calculated
// figures, the per-item sums of the period (every item's sums read at once,
// the figures found by link id) and the period's promotion totals.

#include "session/DataModule.h"
#include "stockanalysis/ItemFigureLists.h"

#include <QObject>
#include <vector>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace stockanalysis {

class TdmStkMoveFilter : public QObject, public ItemFigureLists {
    Q_OBJECT
public:
    explicit TdmStkMoveFilter(QObject *parent = nullptr);
    ~TdmStkMoveFilter() override;

    data::Dataset *tblPriceLevel = nullptr;
    // The second-level code lists of the sub brand, category, group and department ranges.
    data::Dataset *tblSubBrand = nullptr;
    data::Dataset *tblSubCategory = nullptr;
    data::Dataset *tblSubGroup = nullptr;
    data::Dataset *tblSubDepartment = nullptr;
    data::Dataset *qryStockPrice = nullptr;
    data::Dataset *qryStore = nullptr;
    data::Dataset *qryCheckStk = nullptr;

    // The item lists (tblStock, tblStockSupp) hold, in memory, the rows of
    // qryMoveItems whose link id has movement rows in the chosen stores
    // (joined by key, not across databases).
    data::Dataset *qryMoveItems = nullptr;  // the item master's rows of the chosen grouping
    data::Dataset *qrySumBal = nullptr;     // the period's sums of every listed item, by S_PLULINKID
    data::Dataset *qryMoveKeys = nullptr;   // the listed link ids when the period has a table of its own
    data::Dataset *tblSalesDisc = nullptr;  // dsSalesDisc: promotion totals

    // The calculated figures of the current row of tblStock or tblStockSupp.
    void calcFields(data::Dataset &row, const QString &unitCostField) const;

private:
    // The calculated rows' field indexes, resolved once per field layout:
    // the handler runs for every row a report reads.
    struct CalcPlan {
        quint64 layout = 0;
        int link = -1, unitCost = -1, unitPrice = -1;
        std::vector<int> figures;  // per figure field; -1 where the list has none
    };
    const CalcPlan &calcPlan(const data::Dataset &row, const QString &unitCostField) const;

    session::DataModule m_module;
    mutable std::vector<CalcPlan> m_calcPlans;  // one per dataset the handler serves
};

TdmStkMoveFilter *dmStkMoveFilter();

}  // namespace stockanalysis
