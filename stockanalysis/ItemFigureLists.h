#pragma once

// The lists the stock movement and stock take modules share: the code
// lists, the item lists and the item and item-and-supplier rows (SQL
// written by the filter) with their descriptions.

#include <QString>

namespace session {
class DataModule;
}
namespace data {
class Dataset;
}

namespace stockanalysis {

struct ItemFigureLists {
    data::Dataset *tblStore = nullptr;  // with M_Region and the module's extra columns
    data::Dataset *tblRegion = nullptr;
    data::Dataset *tblBrand = nullptr;
    data::Dataset *tblCategory = nullptr;
    data::Dataset *tblGroup = nullptr;
    data::Dataset *tblDepartment = nullptr;
    data::Dataset *tblSupplier = nullptr;
    data::Dataset *qqryStock = nullptr;     // M_CODE is the item code
    data::Dataset *tblStkSearch = nullptr;  // item columns of the supplier rows
    data::Dataset *tblStock = nullptr;      // dsStock: one row per item
    data::Dataset *tblStockSupp = nullptr;  // dsStockSupp: one row per item and supplier

    // The rows a grouping reads: the item and supplier rows for the supplier's.
    data::Dataset *itemRows(bool supplierGrouping) const { return supplierGrouping ? tblStockSupp : tblStock; }
};

// Makes the lists on `module`: stores and regions read `sysDb`, the rest
// `appDb`; the item rows have no database of their own (filled in memory).
ItemFigureLists makeItemFigureLists(session::DataModule &module, const QString &sysDb, const QString &appDb,
                                    const QString &extraStoreColumns = QString());
// Opens the code lists, and the item lists on demand (they can be long),
// once the module's connections are made.
void openItemFigureLists(const ItemFigureLists &lists);

}  // namespace stockanalysis
