#pragma once

// A join run without the local database: one table's rows read in one pass
// from its own server, each joined to the other tables' rows held in memory
// by their join columns; the conditions that compare columns of several
// tables, the grouping, the aggregates and the order are evaluated in memory.

#include "platform/data/localsql/LocalPlan.h"

namespace data::localsql {

// Gives the result to the sink and returns true; false, with nothing given,
// when the query has another shape or a sum cannot be exact in memory (the
// caller then copies the tables into the local database).
bool runHashJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink);

}  // namespace data::localsql
