#pragma once

// One table's rows kept when their key is among another database's values,
//   SELECT columns FROM t WHERE t.key IN (SELECT u.column FROM u WHERE ...)
//   ORDER BY columns of t,
// run without the local database: the other server reads its distinct
// values, the table's server reads its rows in order, and the rows whose key
// is among the values are kept.

#include "platform/data/localsql/LocalPlan.h"

namespace data::localsql {

// Gives the result to the sink and returns true; false, with nothing given,
// when the query has another shape.
bool runSemiJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink);

}  // namespace data::localsql
