#pragma once

// The hash join's plan: which table is streamed from its server (the
// driver) and in which order the others are joined to it, by which columns.

#include "platform/data/localsql/LocalPlan.h"

#include <QList>
#include <QPair>
#include <optional>

namespace data::localsql::hashjoin {

// One table joined to the tables before it by equal columns.
struct JoinStep {
    int table = -1;
    bool left = false;                          // LEFT JOIN: no match joins NULLs
    QList<QPair<int, ExprPtr>> key;             // (column of this table, column of a table before it)
    QList<ExprPtr> conditions;                  // the rest of a LEFT JOIN's ON terms
};

struct JoinOrder {
    int driver = -1;  // the table streamed from its server
    QList<JoinStep> steps;
    QList<ExprPtr> where;  // evaluated on each whole joined row
};

// The driver and the join steps; none when a table is joined by no equal
// columns, or by a RIGHT JOIN.
std::optional<JoinOrder> joinOrderOf(const LocalPlan &plan);

}  // namespace data::localsql::hashjoin
