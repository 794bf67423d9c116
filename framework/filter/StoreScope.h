#pragma once

// The store choice of a filter (all stores, one store or the stores of a
// region): its caption, the SQL that lists a region's stores and the store
// term on a column of the family's choosing.

#include <QString>
#include <QStringList>

namespace framework::filter {

enum class StoreScope { All, Store, Region };

struct StoreChoice {
    StoreScope scope = StoreScope::All;
    QString code;               // Store: the store; Region: the region
    QStringList regionStores;   // Region: its stores, read with regionStoresSql
};

// "All Store"; "S1 (Harbour)"; "All Store In NORTH (Northern)". `description`
// is the store's or the region's M_DESC.
QString storeCaption(const StoreChoice &choice, const QString &description);

// The query of a region's store codes, in code order.
QString regionStoresSql(const QString &region);

// The message for a region that holds no store; empty when the choice can run.
QString storeChoiceError(const StoreChoice &choice);

// "(<column> = 'S1')", "(<column> In ('S1','S2'))" or empty for all stores.
// Every code goes through data::quotedStr. A region without stores has no
// term: callers stop on storeChoiceError first.
QString storeTerm(const QString &column, const StoreChoice &choice);

}  // namespace framework::filter
