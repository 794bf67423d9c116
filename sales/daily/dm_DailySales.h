#pragma once

// The data module of the daily sales and stock balance report: its three
// connections, the item, brand, category, group and department lists of
// the ranges, the price levels and stores, and the store's sales per item
// with the descriptions the report prints.

#include "session/DataModule.h"

#include <QObject>

namespace sales::daily {

class TdmDailySales : public QObject {
public:
    // Connects and opens the lists (the items on first use); a database error propagates.
    TdmDailySales();
    ~TdmDailySales() override;

    // The lists of the ranges, in panel order: items, brands, categories, groups, departments.
    data::Dataset *lists[5] = {};
    data::Dataset *tblPriceLevel = nullptr;
    data::Dataset *tblStore = nullptr;
    data::Dataset *qryDailySales = nullptr;  // its text is OK's

private:
    session::DataModule m_module;
};

}  // namespace sales::daily
