#pragma once

// The hash join's evaluator: bound expressions computed over the row being
// joined or over a group, as the server would compute them.

#include "platform/data/localsql/LocalPlan.h"
#include "platform/data/localsql/RowGroups.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace data::localsql::hashjoin {

using K = Expr::Kind;

bool isNumeric(QMetaType::Type t);
bool isComparison(const QString &op);

// What a group gathers for an aggregate function evaluated in memory.
std::optional<Gathered::Kind> gatheredKind(const Expr &e);

// A value per expression node, found by the node's address: read for every
// joined row, where a QHash lookup cost more than the operation. Values
// never move once added.
template <typename T>
class NodeMap {
public:
    const T *find(const Expr *e) const
    {
        if (m_index.empty())
            return nullptr;
        for (size_t i = slotOf(e);; i = (i + 1) & (m_index.size() - 1)) {
            if (m_index[i].first == e)
                return &m_values[size_t(m_index[i].second)];
            if (!m_index[i].first)
                return nullptr;
        }
    }
    const T &insert(const Expr *e, T value)
    {
        if (const T *known = find(e))
            return *known;
        if ((m_values.size() + 1) * 2 > m_index.size()) {
            std::vector<std::pair<const Expr *, int>> old(std::max<size_t>(16, m_index.size() * 2));
            old.swap(m_index);
            for (const auto &entry : old)
                if (entry.first)
                    place(entry.first, entry.second);
        }
        m_values.push_back(std::move(value));
        place(e, int(m_values.size()) - 1);
        return m_values.back();
    }

private:
    size_t slotOf(const Expr *e) const
    {
        return size_t((quintptr(e) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (m_index.size() - 1);
    }
    void place(const Expr *e, int at)
    {
        size_t i = slotOf(e);
        while (m_index[i].first)
            i = (i + 1) & (m_index.size() - 1);
        m_index[i] = {e, at};
    }

    std::vector<std::pair<const Expr *, int>> m_index;  // a power of two, at most half full
    std::deque<T> m_values;
};

// Evaluates bound expressions over the current joined row, or over a group.
class Evaluator {
public:
    Evaluator(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql)
        : m_plan(plan), m_params(params), m_sql(sql)
    {
        rows.assign(size_t(plan.tables.size()), nullptr);
    }

    // Whether the expression can be evaluated: in a group, its columns must
    // be grouped and its aggregates sums, averages, MIN or MAX gathered exactly (numbered into `sums`).
    bool supports(const ExprPtr &e, bool inGroup, QList<const Expr *> *sums = nullptr);

    // Groups on this column of the table: the column is the group's `at`-th key.
    void groupOn(int table, int column, int at) { m_keyOf.insert(columnId(table, column), at); }
    // Groups on the class of the table's row: in a group, the column is the
    // `at`-th value of the group's class.
    void groupOnClass(int table, int column, int at) { m_keyOf.insert(columnId(table, column), -2 - at); }

    QVariant value(const Expr &e);

    // A value read in place when it is a row's column (no copy), else computed into `held`.
    const QVariant &operand(const Expr &e, QVariant &held)
    {
        if (e.kind == K::Column) {
            if (groups)
                return groupKey(e);
            const QPair<int, int> *slot = m_slots.find(&e);
            const QVariant *row = slot ? rows[size_t(slot->first)] : nullptr;
            if (row)
                return row[slot->second];
            held = QVariant();  // no match of a LEFT JOIN: NULL
            return held;
        }
        held = value(e);
        return held;
    }

    // A condition holds: true, not false or unknown.
    bool holds(const Expr &e)
    {
        const QVariant v = value(e);
        return !v.isNull() && truth(v);
    }

    std::vector<const QVariant *> rows;  // per table: its current row's used values, null for NULLs
    const RowGroups *groups = nullptr;   // in a group: its keys and sums
    int group = -1;
    const RowGroups *classes = nullptr;  // and its class's values
    int classGroup = -1;

    // Where a group holds the expression's value: among its keys, its
    // class's values or its gathered values; None when it is evaluated.
    struct Held {
        enum Kind { None, Key, Class, Gathered } kind = None;
        int at = -1;
    };
    Held heldInGroup(const Expr &e) const
    {
        if (e.kind == K::Column) {
            if (const int *key = m_groupKeys.find(&e))
                return {Held::Key, *key};
            if (const int *at = m_classKeys.find(&e))
                return {Held::Class, *at};
        } else if (e.kind == K::Function) {
            if (const int *at = m_sumOf.find(&e))
                return {Held::Gathered, *at};
        }
        return {};
    }

private:
    // A grouped column's value in the group.
    const QVariant &groupKey(const Expr &e) const
    {
        if (const int *key = m_groupKeys.find(&e))
            return groups->key(group, *key);
        if (const int *at = m_classKeys.find(&e))
            return classes->key(classGroup, *at);
        static const QVariant none;  // not grouped: refused before
        return none;
    }

    static qint64 columnId(int table, int column) { return (qint64(table) << 32) | quint32(column); }
    static bool truth(const QVariant &v) { return v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0; }

    const ValueType &type(const Expr &e)
    {
        if (const ValueType *known = m_types.find(&e))
            return *known;
        return m_types.insert(&e, typeOf(e, m_plan, m_params));
    }

    // The server's comparison; exact decimals compare by their digits.
    int compare(const QVariant &a, const QVariant &b, const Expr &ea, const Expr &eb);

    static QVariant logical(const QString &op, const QVariant &a, const QVariant &b);

    enum class Op { Other, And, Or, Eq, Ne, Lt, Gt, Le, Ge, Add, Sub, Mul, Div };

    // A binary operator's text as a code: read for every joined row, where
    // comparing texts would cost more than the operation.
    static Op opOf(const QString &text);

    QVariant binary(const Expr &e);

    const LocalPlan &m_plan;
    const QMap<QString, QVariant> &m_params;
    QString m_sql;
    NodeMap<QPair<int, int>> m_slots;  // a column: its table and place among the used columns
    QHash<const Expr *, QVariant> m_constants;
    NodeMap<ValueType> m_types;
    QHash<qint64, int> m_keyOf;  // a grouped column: its place among the group's keys
    NodeMap<int> m_groupKeys;  // the same for each column read in a group
    NodeMap<int> m_classKeys;  // a column read in a group from its class: its place among the class's values
    NodeMap<int> m_sumOf;  // an aggregate: its place among the gathered values
};

}  // namespace data::localsql::hashjoin
