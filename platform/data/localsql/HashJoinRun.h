#pragma once

// The hash join's run: the driver read from its server, each of its rows
// joined to the held tables and kept, grouped or ordered, then given out.
// Its steps are defined over three sources, named where they are declared.

#include "platform/core/StableVector.h"
#include "platform/data/localsql/GroupAdder.h"
#include "platform/data/localsql/HashedRows.h"
#include "platform/data/localsql/JoinEvaluator.h"
#include "platform/data/localsql/RowGroups.h"
#include "platform/data/localsql/RowsAhead.h"

#include <optional>
#include <vector>

namespace data::localsql::hashjoin {

// A WHERE term `driver expression <op> column of a joined table`: the rows
// it keeps satisfy it against that column's largest (<, <=) or smallest
// (>, >=) value, which the driver's server can then apply.
struct Bound {
    ExprPtr condition;   // or, instead of a bound, a condition on the driving table alone
    ExprPtr expression;  // on the driving table
    QString op;
    int step = -1;       // the joined table
    int at = -1;         // the column's place among its used columns
    QVariant value;      // NULL when no row has one: nothing passes
};

// The driver's first rows, read before the joined tables, and whether they
// were all. Declared outside the join so that its member initializer is
// known where std::optional asks whether it can be built.
struct FirstDriverRows {
    std::vector<QVariant> rows;
    bool ended = false;
};

class HashJoin {
public:
    // `byKeys`: the driver may be read by a held table's keys.
    HashJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, bool byKeys)
        : m_plan(plan), m_params(params), m_sql(sql), m_eval(plan, params, sql), m_byKeys(byKeys)
    {
    }

    // Whether run() gave nothing because the driver, read by keys, gave rows
    // whose order ties where the server's order of its rows would decide.
    bool orderTied() const { return m_orderTied; }

    // Gives the result to the sink and returns true; false, with nothing
    // given, when the query has another shape or a sum cannot be exact in memory.
    bool run(RowSink &sink);

private:
    // Joining and giving the result (HashJoin.cpp).

    // A step joined on the same column of a table before it as an earlier
    // inner join: only its rows whose key is among that join's keys can join.
    KeyFilter keyFilter(const JoinOrder &order, int at) const;
    // Joins each of the driver's rows; false when a sum is beyond exact summing.
    bool readDriver(RowsAhead &fetched);
    bool join(int stepAt);
    // One whole joined row: kept when the WHERE holds.
    bool joined();
    // The class of the classed table's held row (-1: no match), numbered as
    // first seen.
    int classOf(qsizetype r);
    // The classes in the groups' order: each group's class becomes its rank.
    void orderClasses();
    // Two rows the ORDER BY leaves in the driver's order that differ: read
    // by keys, the driver did not give them in its server's order.
    bool tiesMatter(const std::vector<int> &ordered) const;
    void giveRows(RowSink &sink, const std::vector<int> &ordered);
    void giveGroups(RowSink &sink);

    // What the join evaluates and how it groups (JoinPlan.cpp).

    // Checks that every part can be evaluated in memory and sets up the grouping.
    bool prepare(const JoinOrder &order);
    // Groups on one held table's class of rows instead of its grouped
    // columns, when those columns come together in the groups' order (the
    // ORDER BY's, then every grouped column's): each row of that table brings
    // the same values to every group it joins, so its class (rows of equal
    // values), ranked in the order of those values, sorts the groups as they
    // would. The keys become the other grouped columns, then the class; only
    // the classes of rows that join are found and ranked.
    void groupByClass(const JoinOrder &order);
    // A text column orders by code point here: only one in its character set's own collation.
    bool textOrderedByCodePoint(const ExprPtr &e) const;

    // The driver's statement, its bounds and its keys (HashJoinDriver.cpp).

    // A comparison of a driver expression with a joined table's column, as
    // the bound that column's extreme gives the driver; none for another shape.
    std::optional<Bound> boundOf(const ExprPtr &term, const JoinOrder &order) const;
    // Whether a condition on one joined table alone holds for none of its
    // rows, nor (a LEFT JOIN's) for the NULLs of no match.
    bool holdsForNone(const ExprPtr &condition, int table, const JoinOrder &order);
    // The conditions the WHERE gives the driver's server, each a list of
    // alternatives: a comparison with a joined table's column gives a bound;
    // an OR gives one when each branch reads the driver alone, bounds it, or
    // reads one joined table and holds for none of its rows.
    QList<QList<Bound>> boundsOf(const JoinOrder &order);
    // The last join step whose table a WHERE term that may bound the driver
    // reads (an OR, a comparison other than = and <>); -1 when none.
    static int lastBoundingStep(const JoinOrder &order);
    // The driver's database holds none of the other tables, so its
    // connection may be read while theirs are.
    bool aloneOnItsServer(const JoinOrder &order) const;
    // The driver's statement with its pushed terms and the bounds (in
    // m_driverText); gives its binds.
    QList<QVariant> writeDriver(const QList<QList<Bound>> &bounds);
    // The driver's rows, with its pushed terms and the bounds, executed on its server.
    QSqlQuery startDriver(const QList<QList<Bound>> &bounds);
    // Starts the driver's rows once the first `held` steps are held: for the
    // keys of one of them when it gives few, else whole.
    void startDriver(std::optional<RowsAhead> &driver, int held, size_t valuesAhead);
    // The driver column a held step's key meets, when it leads an index of
    // the driver: the step's keys find its rows. -1 when none does.
    int keyColumnOfDriver(const JoinStep &step, qsizetype part) const;
    // A driver read whole (no term of its own) whose rows an inner join's
    // filtered table may find by key: that table is read first. -1 when none.
    int filteredKeyStep() const;
    // The keys of the first `held` steps that the driver may be read for:
    // the most distinct ones of an inner join's column that meets a driver
    // column leading one of its indexes, at most DriverKeysAtMost (no NULL;
    // texts without trailing blanks count once). Every joined row has one.
    std::optional<DriverKeys> keysForDriver(int held) const;
    // Whether a WHERE term could bound the driver by a joined table's values.
    static bool mayBound(const ExprPtr &term);
    // The key part of a step that the driver's keys can restrict: a driver
    // column met by a column leading an index of the step's table; else -1.
    int drivenKeyPart(const JoinStep &step) const;
    // A driver alone on its server, whose statement no joined table bounds,
    // started already: its first rows are read before the joined tables.
    // When it ends within ReadAheadRows, each table joined to its columns
    // through an index is read for the driver's keys alone (a store's
    // written-off serial numbers need 1,952 items, not all 50,000); a longer
    // driver goes on from where it stopped once the tables are read.
    void readAhead(RowsAhead &fetched);
    // Starts m_early on the first step's table when the driver's keys find
    // its rows, and gives the (empty) keys it will be read for; none otherwise.
    std::optional<DriverKeys> startEarlyRead();
    // The place among the driver's used columns of the driver column a step's key part meets.
    size_t driverSlot(const JoinStep &step, int part) const;
    // The distinct keys the read-ahead driver gives a step, when it ended.
    DriverKeys driverKeys(int at) const;

    const LocalPlan &m_plan;
    const QMap<QString, QVariant> &m_params;
    QString m_sql;
    Evaluator m_eval;
    const JoinOrder *m_order = nullptr;
    QString m_driverText;
    bool m_driverFiltered = false;  // m_driverText has a WHERE
    bool m_byKeys;                  // the driver may be read by a held table's keys
    bool m_drivenByKeys = false;    // and it was
    bool m_orderTied = false;
    std::vector<HashedRows> m_hashed;
    // The driver's first rows, read before the joined tables.
    static constexpr qsizetype ReadAheadRows = 16384;
    std::optional<FirstDriverRows> m_ahead;
    // The first step's table, read by the driver's keys while they come.
    std::optional<HashedReader> m_early;
    static constexpr qsizetype EarlyKeysAtMost = 2048;
    // Per join step, the key being probed: its values in place, or held when computed.
    struct Probe {
        explicit Probe(size_t n) : values(n, nullptr), held(n) {}
        std::vector<const QVariant *> values;
        std::vector<QVariant> held;
    };
    std::vector<Probe> m_probes;
    bool m_grouped = false;
    QList<QPair<int, int>> m_keys;  // grouped columns: table, column (-1: the table's class of rows)
    // Grouped by the class of one held table's rows: its step, its grouped
    // columns (places among its used columns) in the groups' order and their
    // directions, the classes (their values), each held row's class and that
    // of no match (-1 until joined), the classes in order.
    int m_classStep = -1;
    std::vector<int> m_classColumns;
    QList<QPair<int, bool>> m_classOrder;
    std::optional<RowGroups> m_classes;
    std::vector<QVariant> m_tuple;
    std::vector<int> m_rowClass;
    int m_nullClass = -1;
    std::vector<int> m_classSorted;
    qsizetype m_classRow = -1;  // the classed table's row in the row being joined
    QList<ExprPtr> m_keyExprs;
    QList<const Expr *> m_sums;  // the aggregates, gathered per group as m_gathered says
    QList<Gathered> m_gathered;
    QList<ExprPtr> m_orderBy;              // ungrouped: the ORDER BY's expressions
    QList<QPair<int, bool>> m_orderSpec;   // positions among the keys, descending
    std::optional<RowGroups> m_groups;     // grouped: the groups; else each row's order values
    std::optional<GroupAdder> m_adder;     // while the driver is read; after m_groups, gone first
    // Ungrouped: the output values, row after row, in blocks that never move
    // (a vector copied every value each time it grew, and paged in each copy).
    platform::StableVector<QVariant, 4096> m_rows;
    qsizetype m_count = 0;
};

}  // namespace data::localsql::hashjoin
