#pragma once

// "Sales/Delivery Report By SKU Consignment": the consignment items'
// deliveries per item over the AR filter shape, with the cost and
// profit that the consignment rates give.

#include "sales/dlg_ARSalesFilter.h"

namespace sales::bysku {

inline constexpr const char *DeliveryPluCTitle = "Sales/Delivery Report By SKU Consignment";

class TdlgDeliveryPLUCFilter : public ArFamily {
    Q_OBJECT
public:
    explicit TdlgDeliveryPLUCFilter(QWidget *parent = nullptr);

protected:
    // The consignment rows, with the captions "Group" and "Status" (its report prints no sort).
    framework::filter::ExtractionOf<ArChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

// What the calculated fields look up, read with every extraction.
struct ConsignLookups {
    QHash<QString, double> supplierRates;  // supplier code -> M_CONS_RATE
    QHash<QString, QString> groupNames;    // grouping code -> M_DESC
};

// The item's and its default supplier's rate give M_TOTALRATE, M_TOTALCOST,
// M_PROFITTOTAL, M_PROFITPCT and M_PROFITMARGIN on every row of `sales`, and
// M_GROUPBY_NAME names the grouping code.
void addConsignFields(data::Dataset &sales, std::shared_ptr<const ConsignLookups> lookups);

}  // namespace sales::bysku
