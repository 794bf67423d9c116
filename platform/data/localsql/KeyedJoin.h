#pragma once

// A grouped join of one table's rows to another table by that table's
// unique key, run without the local database: the first table's server
// groups, sums and orders its rows, and each group takes the keyed row's
// columns from a hash of the second table, in one pass.

#include "platform/data/localsql/LocalPlan.h"


namespace data::localsql {

// Gives the result to the sink and returns true; false, with nothing given,
// when the query has another shape or the key repeats in the second table
// (the caller then runs it locally as usual).
bool runKeyedJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink);

}  // namespace data::localsql
