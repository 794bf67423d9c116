#pragma once

// The attribute & size balance by store: its statement, captions and the
// texts of its choices, as plain functions.

#include "framework/filter/StoreScope.h"
#include "stockbalance/StkBalSql.h"

#include <QString>
#include <QStringList>

namespace stockbalance {

inline constexpr const char *AsByStoreTitle = "Attribute & Size Balance Report";

enum class AsGrouping { Attribute, Size };

struct AsByStoreChoices {
    AsGrouping grouping = AsGrouping::Attribute;
    Period period = Period::MonthToDate;
    int balanceStatus = 0;  // 0 .. 6, the items of balanceStatusItems()
    framework::filter::StoreChoice store;  // a region's stores read
    QString restrictionTerm;  // itemRestrictionTerm of a restricted user
};

struct AsByStoreCaptions {
    QString group;   // "Group by : Attribute"
    QString period;  // "Period : Month To Date"
    QString status;  // "Balance Status : All Balance"
    QString store;   // "Store : All Store", "Store : S1", "Region : NORTH"
};

AsByStoreCaptions asByStoreCaptions(const AsByStoreChoices &choices);
// Per store and attribute (or size) of the matrix items: S_Store, M_AS_Code,
// S_balance, M_Cost_Total, ordered by store and code. A region's store list
// must not be empty (the filter stops before).
QString asByStoreSql(const AsByStoreChoices &choices);

}  // namespace stockbalance
