// One table streamed from its server, the others hashed by their join columns, the rest evaluated in memory.

#include "platform/data/localsql/HashJoin.h"

#include "platform/core/InParts.h"
#include "platform/core/StableVector.h"
#include "platform/data/localsql/RowGroups.h"
#include "platform/data/localsql/RowsAhead.h"
#include "platform/data/localsql/ServerRows.h"
#include "platform/data/StatementCount.h"
#include "platform/data/TextPool.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data::localsql {

namespace {

using K = Expr::Kind;

bool isWholeNumberType(QMetaType::Type t)
{
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short || t == QMetaType::UInt ||
           t == QMetaType::ULongLong;
}
bool isNumeric(QMetaType::Type t) { return isWholeNumberType(t) || t == QMetaType::Double; }
bool isComparison(const QString &op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
           op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
}

// Values of these types compare alike in both engines (an unknown type is a NULL).
bool comparable(const ValueType &a, const ValueType &b)
{
    if (a.type == QMetaType::UnknownType || b.type == QMetaType::UnknownType)
        return true;
    if (a.type == QMetaType::QString || b.type == QMetaType::QString)
        return a.type == b.type;
    if (a.isTemporal() || b.isTemporal())
        return a.isTemporal() && b.isTemporal();
    return isNumeric(a.type) && isNumeric(b.type);
}

constexpr double kExactLimit = 1125899906842624.0;  // 2^50: a decimal's digits survive a double below it

double tenTo(int places)
{
    static constexpr double tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return places >= 0 && places <= 18 ? tens[places] : std::pow(10.0, places);
}

// A decimal of `places` places as the nearest double to its exact value.
double roundedTo(double v, int places)
{
    const double factor = tenTo(places);
    const double scaled = v * factor;
    return std::fabs(scaled) < kExactLimit ? double(std::llround(scaled)) / factor : v;
}

// Columns of `table`, numbers, parameters, signs and + - * /: an expression its server can compute.
bool arithmeticOf(const Expr &e, int table)
{
    switch (e.kind) {
    case K::Column: return e.table == table;
    case K::Number:
    case K::Param: return true;
    case K::Unary: return e.text != QLatin1String("NOT") && arithmeticOf(*e.args[0], table);
    case K::Binary:
        return (e.text == QLatin1String("+") || e.text == QLatin1String("-") || e.text == QLatin1String("*") ||
                e.text == QLatin1String("/")) &&
               arithmeticOf(*e.args[0], table) && arithmeticOf(*e.args[1], table);
    default: return false;
    }
}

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

// `term` as `column of table = column of a bound table`, with values both sides hash alike.
bool keyTerm(const LocalPlan &plan, const ExprPtr &term, int table, const QList<int> &bound,
             QPair<int, ExprPtr> *out)
{
    if (term->kind != K::Binary || term->text != QLatin1String("=") || !isBoundColumn(term->args[0]) ||
        !isBoundColumn(term->args[1]))
        return false;
    for (int side = 0; side < 2; ++side) {
        const ExprPtr &mine = term->args[side], &other = term->args[1 - side];
        if (mine->table != table || !bound.contains(other->table))
            continue;
        const int a = columnIndex(plan.tables[table], mine->text);
        const int b = columnIndex(plan.tables[other->table], other->text);
        if (a < 0 || b < 0 || !joinableTypes(plan.tables[table].columns[a], plan.tables[other->table].columns[b]))
            return false;
        *out = {a, other};
        return true;
    }
    return false;
}

std::optional<JoinOrder> joinOrderOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    bool outer = false;
    for (qsizetype k = 1; k < s.from.size(); ++k) {
        if (s.from[k].join == TableRef::Join::Right)
            return std::nullopt;
        outer = outer || s.from[k].join == TableRef::Join::Left;
    }
    JoinOrder order;
    if (outer) {
        // The outer joins keep their order: the first table drives.
        order.driver = s.from[0].instance;
        QList<int> bound{order.driver};
        for (qsizetype k = 1; k < s.from.size(); ++k) {
            JoinStep step;
            step.table = s.from[k].instance;
            step.left = s.from[k].join == TableRef::Join::Left;
            QList<ExprPtr> terms;
            splitAndTerms(s.from[k].on, terms);
            for (const ExprPtr &t : terms) {
                QPair<int, ExprPtr> key;
                if (keyTerm(plan, t, step.table, bound, &key))
                    step.key.append(key);
                else
                    (step.left ? step.conditions : order.where).append(t);  // an inner join's ON filters as WHERE does
            }
            if (step.key.isEmpty())
                return std::nullopt;
            bound.append(step.table);
            order.steps.append(step);
        }
        splitAndTerms(s.where, order.where);
        return order;
    }
    // Inner joins in any order. The driver is the table alone on its server
    // (the facts, joined to master data that shares a database), the last
    // such in the text; otherwise the last table.
    QHash<QString, int> perServer;
    for (const TableRef &r : s.from)
        ++perServer[plan.tables[r.instance].resolved.physicalId];
    order.driver = s.from.last().instance;
    for (const TableRef &r : s.from)
        if (perServer.value(plan.tables[r.instance].resolved.physicalId) == 1)
            order.driver = r.instance;
    QList<ExprPtr> terms;
    for (const TableRef &r : s.from)
        splitAndTerms(r.on, terms);
    splitAndTerms(s.where, terms);
    QList<int> bound{order.driver};
    QList<int> waiting;
    for (const TableRef &r : s.from)
        if (r.instance != order.driver)
            waiting.append(r.instance);
    while (!waiting.isEmpty()) {
        bool found = false;
        for (qsizetype w = 0; w < waiting.size() && !found; ++w) {
            JoinStep step;
            step.table = waiting[w];
            for (qsizetype i = 0; i < terms.size();) {
                QPair<int, ExprPtr> key;
                if (keyTerm(plan, terms[i], step.table, bound, &key)) {
                    step.key.append(key);
                    terms.removeAt(i);
                } else {
                    ++i;
                }
            }
            if (step.key.isEmpty())
                continue;
            found = true;
            bound.append(step.table);
            order.steps.append(step);
            waiting.removeAt(w);
        }
        if (!found)
            return std::nullopt;  // a table joined by no equal columns
    }
    order.where = terms;
    return order;
}

// What a group gathers for an aggregate function evaluated in memory.
std::optional<Gathered::Kind> gatheredKind(const Expr &e)
{
    if (e.kind != K::Function)
        return std::nullopt;
    if (e.text == QLatin1String("SUM"))
        return Gathered::Sum;
    if (e.text == QLatin1String("AVG"))
        return Gathered::Average;
    if (e.text == QLatin1String("MIN"))
        return Gathered::Smallest;
    if (e.text == QLatin1String("MAX"))
        return Gathered::Largest;
    return std::nullopt;
}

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
    bool supports(const ExprPtr &e, bool inGroup, QList<const Expr *> *sums = nullptr)
    {
        if (!e)
            return true;
        auto all = [&](int from, bool group) {
            for (qsizetype i = from; i < e->args.size(); ++i)
                if (!supports(e->args[i], group, sums))
                    return false;
            return true;
        };
        switch (e->kind) {
        case K::Column: {
            if (e->table < 0)
                return false;
            const int column = columnIndex(m_plan.tables[e->table], e->text);
            if (inGroup) {
                const auto key = m_keyOf.constFind(columnId(e->table, column));
                if (key == m_keyOf.constEnd())
                    return false;
                if (*key >= 0)
                    m_groupKeys.insert(e.get(), *key);
                else
                    m_classKeys.insert(e.get(), -2 - *key);
                return true;
            }
            const qsizetype at = m_plan.tables[e->table].used.indexOf(column);
            if (at < 0)
                return false;
            m_slots.insert(e.get(), QPair<int, int>(e->table, int(at)));
            return true;
        }
        case K::Number:
        case K::String:
        case K::Null:
            return true;
        case K::Param:
            m_constants.insert(e.get(), paramValue(m_params, e->text, m_sql));
            return true;
        case K::Unary:
            return all(0, inGroup);
        case K::Binary: {
            const QString &op = e->text;
            if (op == QLatin1String("AND") || op == QLatin1String("OR"))
                return all(0, inGroup);
            const ValueType a = type(*e->args[0]), b = type(*e->args[1]);
            if (isComparison(op))
                return comparable(a, b) && all(0, inGroup);
            if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/"))
                return (a.type == QMetaType::UnknownType || isNumeric(a.type)) &&
                       (b.type == QMetaType::UnknownType || isNumeric(b.type)) && all(0, inGroup);
            return false;
        }
        case K::IsNull:
            return all(0, inGroup);
        case K::InList:
        case K::Between:
            for (qsizetype i = 1; i < e->args.size(); ++i)
                if (!comparable(type(*e->args[0]), type(*e->args[i])))
                    return false;
            return all(0, inGroup);
        case K::Case:
            if (e->hasOperand) {
                const int pairsEnd = int(e->args.size()) - (e->hasElse ? 1 : 0);
                for (int i = 1; i < pairsEnd; i += 2)
                    if (!comparable(type(*e->args[0]), type(*e->args[i])))
                        return false;
            }
            return all(0, inGroup);
        case K::Function:
            if (e->text == QLatin1String("COALESCE"))
                return !e->args.isEmpty() && all(0, inGroup);
            if (inGroup && sums && !e->distinct && !e->star && e->args.size() == 1 && gatheredKind(*e)) {
                const ValueType t = type(*e->args[0]);
                if (!supports(e->args[0], false))
                    return false;
                if (*gatheredKind(*e) == Gathered::Smallest || *gatheredKind(*e) == Gathered::Largest) {
                    // Compared as the server compares them: numbers, dates, texts in code point order.
                    if (t.type == QMetaType::QString) {
                        if (!isBoundColumn(e->args[0]))
                            return false;
                        const TableInstance &table = m_plan.tables[e->args[0]->table];
                        const SourceColumn &c = table.columns[columnIndex(table, e->args[0]->text)];
                        if (!c.binaryOrder || c.blob)
                            return false;
                    } else if (!isNumeric(t.type) && !t.isTemporal()) {
                        return false;
                    }
                } else if (!t.exact || t.isTemporal() || t.precision > 18) {
                    return false;  // summed exactly in memory: integers, or decimals of at most 18 digits
                }
                m_sumOf.insert(e.get(), int(sums->size()));
                sums->append(e.get());
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    // Groups on this column of the table: the column is the group's `at`-th key.
    void groupOn(int table, int column, int at) { m_keyOf.insert(columnId(table, column), at); }
    // Groups on the class of the table's row: in a group, the column is the
    // `at`-th value of the group's class.
    void groupOnClass(int table, int column, int at) { m_keyOf.insert(columnId(table, column), -2 - at); }

    QVariant value(const Expr &e)
    {
        switch (e.kind) {
        case K::Column: {
            if (groups)
                return groupKey(e);
            const QPair<int, int> *slot = m_slots.find(&e);
            const QVariant *row = slot ? rows[size_t(slot->first)] : nullptr;
            return row ? row[slot->second] : QVariant();
        }
        case K::Number: {
            auto it = m_constants.constFind(&e);
            if (it == m_constants.constEnd()) {
                const ValueType t = type(e);
                it = m_constants.insert(&e, isWholeNumberType(t.type) ? QVariant(e.text.toLongLong()) : QVariant(e.text.toDouble()));
            }
            return *it;
        }
        case K::String:
            return e.text;
        case K::Null:
            return {};
        case K::Param:
            return m_constants.value(&e);
        case K::Unary: {
            const QVariant v = value(*e.args[0]);
            if (e.text == QLatin1String("NOT"))
                return v.isNull() ? QVariant() : QVariant(!truth(v));
            if (e.text != QLatin1String("-") || v.isNull())
                return v;
            return isWholeNumberType(QMetaType::Type(v.typeId())) ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
        }
        case K::Binary:
            return binary(e);
        case K::IsNull:
            return value(*e.args[0]).isNull() != e.negated;
        case K::InList: {
            const QVariant v = value(*e.args[0]);
            if (v.isNull())
                return {};
            bool unknown = false;
            for (qsizetype i = 1; i < e.args.size(); ++i) {
                const QVariant item = value(*e.args[i]);
                if (item.isNull())
                    unknown = true;
                else if (compare(v, item, *e.args[0], *e.args[i]) == 0)
                    return !e.negated;
            }
            return unknown ? QVariant() : QVariant(e.negated);
        }
        case K::Between: {
            const QVariant v = value(*e.args[0]), low = value(*e.args[1]), high = value(*e.args[2]);
            const QVariant atLeast = low.isNull() || v.isNull() ? QVariant() : QVariant(compare(v, low, *e.args[0], *e.args[1]) >= 0);
            const QVariant atMost = high.isNull() || v.isNull() ? QVariant() : QVariant(compare(v, high, *e.args[0], *e.args[2]) <= 0);
            const QVariant both = logical(QStringLiteral("AND"), atLeast, atMost);
            return both.isNull() ? both : QVariant(truth(both) != e.negated);
        }
        case K::Case: {
            const int first = e.hasOperand ? 1 : 0;
            const int pairsEnd = int(e.args.size()) - (e.hasElse ? 1 : 0);
            const QVariant operand = e.hasOperand ? value(*e.args[0]) : QVariant();
            for (int i = first; i + 1 < pairsEnd; i += 2) {
                const QVariant when = value(*e.args[i]);
                const bool hit = e.hasOperand ? (!operand.isNull() && !when.isNull() &&
                                                 compare(operand, when, *e.args[0], *e.args[i]) == 0)
                                              : (!when.isNull() && truth(when));
                if (hit)
                    return value(*e.args[i + 1]);
            }
            return e.hasElse ? value(*e.args.last()) : QVariant();
        }
        case K::Function: {
            if (groups) {
                if (const int *at = m_sumOf.find(&e))
                    return groups->value(group, *at);
            }
            for (const ExprPtr &a : e.args)  // COALESCE
                if (QVariant v = value(*a); !v.isNull())
                    return v;
            return {};
        }
        default:
            return {};
        }
    }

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
    int compare(const QVariant &a, const QVariant &b, const Expr &ea, const Expr &eb)
    {
        const ValueType &ta = type(ea), &tb = type(eb);
        if (ta.exact && tb.exact && (ta.type == QMetaType::Double || tb.type == QMetaType::Double)) {
            const double factor = tenTo(std::max(ta.precision, tb.precision));
            const double x = a.toDouble() * factor, y = b.toDouble() * factor;
            if (std::fabs(x) < kExactLimit && std::fabs(y) < kExactLimit) {
                const qint64 i = std::llround(x), j = std::llround(y);
                return i < j ? -1 : (i > j ? 1 : 0);
            }
        }
        return RowGroups::compare(a, b);
    }

    static QVariant logical(const QString &op, const QVariant &a, const QVariant &b)
    {
        const bool isAnd = op == QLatin1String("AND");
        // FALSE decides an AND, TRUE an OR, whatever the other side.
        if ((!a.isNull() && truth(a) != isAnd) || (!b.isNull() && truth(b) != isAnd))
            return !isAnd;
        if (a.isNull() || b.isNull())
            return {};
        return isAnd;
    }

    enum class Op { Other, And, Or, Eq, Ne, Lt, Gt, Le, Ge, Add, Sub, Mul, Div };

    // A binary operator's text as a code: read for every joined row, where
    // comparing texts would cost more than the operation.
    static Op opOf(const QString &text)
    {
        const char16_t a = text.isEmpty() ? 0 : text.front().unicode();
        const char16_t b = text.size() < 2 ? 0 : text[1].unicode();
        switch (text.size()) {
        case 1:
            switch (a) {
            case u'=': return Op::Eq;
            case u'<': return Op::Lt;
            case u'>': return Op::Gt;
            case u'+': return Op::Add;
            case u'-': return Op::Sub;
            case u'*': return Op::Mul;
            case u'/': return Op::Div;
            default: return Op::Other;
            }
        case 2:
            if (a == u'<')
                return b == u'>' ? Op::Ne : (b == u'=' ? Op::Le : Op::Other);
            if (a == u'>')
                return b == u'=' ? Op::Ge : Op::Other;
            return a == u'O' && b == u'R' ? Op::Or : Op::Other;
        case 3: return text == QLatin1String("AND") ? Op::And : Op::Other;
        default: return Op::Other;
        }
    }

    QVariant binary(const Expr &e)
    {
        const Op op = opOf(e.text);
        if (op == Op::And || op == Op::Or) {
            const QVariant a = value(*e.args[0]);
            // The second side is not needed once the first decides.
            if (!a.isNull() && truth(a) == (op == Op::Or))
                return truth(a);
            return logical(e.text, a, value(*e.args[1]));
        }
        QVariant heldA, heldB;
        const QVariant &a = operand(*e.args[0], heldA), &b = operand(*e.args[1], heldB);
        if (a.isNull() || b.isNull())
            return {};
        switch (op) {
        case Op::Eq: return compare(a, b, *e.args[0], *e.args[1]) == 0;
        case Op::Ne: return compare(a, b, *e.args[0], *e.args[1]) != 0;
        case Op::Lt: return compare(a, b, *e.args[0], *e.args[1]) < 0;
        case Op::Gt: return compare(a, b, *e.args[0], *e.args[1]) > 0;
        case Op::Le: return compare(a, b, *e.args[0], *e.args[1]) <= 0;
        case Op::Ge: return compare(a, b, *e.args[0], *e.args[1]) >= 0;
        default: break;
        }
        const ValueType &ta = type(*e.args[0]), &tb = type(*e.args[1]);
        const bool integers = isWholeNumberType(ta.type) && isWholeNumberType(tb.type);
        if (op == Op::Div) {
            // As the server divides: integers as integers, decimals truncated to the sum of their scales.
            if (integers) {
                if (b.toLongLong() == 0)
                    failCrossDatabase(QStringLiteral("Integer divide by zero"), m_sql);
                return a.toLongLong() / b.toLongLong();
            }
            const double divisor = b.toDouble();
            if (divisor == 0.0)
                failCrossDatabase(ta.exact && tb.exact ? QStringLiteral("Integer divide by zero")
                                                       : QStringLiteral("Floating-point divide by zero"),
                                  m_sql);
            const double q = a.toDouble() / divisor;
            return ta.exact && tb.exact ? truncateToScale(q, ta.precision + tb.precision) : q;
        }
        if (integers) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y);
        }
        const double x = a.toDouble(), y = b.toDouble();
        const double r = op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y);
        const ValueType &t = type(e);
        return t.exact ? roundedTo(r, t.precision) : r;
    }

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

// A joined table's rows, found by their join columns. The values are held in
// blocks of whole rows: a block never moves once filled, so a large table is
// not copied again each time its storage grows.
struct HashedRows {
    static constexpr qsizetype BlockValues = 4096;

    explicit HashedRows(qsizetype w) : width(w), perBlock(std::max<qsizetype>(1, BlockValues / w)) {}

    qsizetype count() const { return m_count; }
    const QVariant *row(qsizetype r) const { return blocks[size_t(r / perBlock)].data() + (r % perBlock) * width; }
    // Adds one value of a new row; a row is whole after `width` of them.
    QVariant &add(QVariant v)
    {
        if (blocks.empty() || qsizetype(blocks.back().size()) == perBlock * width) {
            blocks.emplace_back();
            blocks.back().reserve(size_t(perBlock * width));
        }
        return blocks.back().emplace_back(std::move(v));
    }
    QVariant *last() { return blocks.back().data() + blocks.back().size() - width; }  // the row just added
    void drop() { blocks.back().resize(blocks.back().size() - size_t(width)); }  // the row just appended
    void keep() { ++m_count; }

    qsizetype width;
    qsizetype perBlock;
    std::vector<std::vector<QVariant>> blocks;
    // A key's hash: the first and last row of that hash. Keys that share a
    // hash share a chain; a probe compares each row's key columns.
    QHash<size_t, QPair<qsizetype, qsizetype>> rows;
    std::vector<qsizetype> next;  // per row: the next row of its hash, or -1
    std::vector<int> keyAt;       // the key columns' places among the used columns

private:
    qsizetype m_count = 0;
};

// A text as the server compares it: without its trailing blanks (the server
// pads the shorter side).
QStringView unpaddedView(const QVariant &v)
{
    QStringView text = *static_cast<const QString *>(v.constData());
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

bool isKeyText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
bool isKeyInteger(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short || t == QMetaType::UInt;
}

// Adds a value to a join key's hash: texts without trailing blanks, whole
// numbers by value; false for a NULL, equal to nothing.
bool hashKeyPart(size_t &hash, const QVariant &v)
{
    if (v.isNull())
        return false;
    if (isKeyText(v))
        hash = qHashMulti(hash, unpaddedView(v));
    else if (isKeyInteger(v))
        hash = qHashMulti(hash, v.toLongLong());
    else
        hash = qHashMulti(hash, v.toString());
    return true;
}

// Two non-NULL parts of a join key are equal as the server compares them.
bool sameKeyPart(const QVariant &a, const QVariant &b)
{
    if (isKeyText(a) && isKeyText(b))
        return unpaddedView(a) == unpaddedView(b);
    if (isKeyInteger(a) && isKeyInteger(b))
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

// The key values a joined table's rows can meet: `column` of an earlier
// inner join's rows, which every joined row matches on the same column.
struct KeyFilter {
    int column = -1;          // the place among the table's used columns; -1: no filter
    QSet<size_t> hashes;      // the earlier table's values, hashed (a shared hash only keeps a row more)
};

// A joined table's rows read into HashedRows: whole, or for some keys of
// one of its columns, given all at once or as they become known.
class HashedReader {
public:
    HashedReader(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params, QString sql,
                 KeyFilter filter)
        : m_t(plan.tables[step.table]), m_sql(std::move(sql)), m_ctx{&plan, &params, m_sql, {}},
          m_text(selectUsedColumns(m_t) + whereOf(m_t, m_ctx)), m_width(m_t.used.size()), m_filter(std::move(filter)),
          m_out(m_width), m_shared(static_cast<size_t>(m_width))
    {
        for (int c : m_t.used)
            m_fixedChar.push_back(m_t.columns[c].fixedChar);
        for (const auto &[column, other] : step.key)
            m_out.keyAt.push_back(int(m_t.used.indexOf(column)));
    }

    HashedRows readWhole()
    {
        RowsAhead fetched(runOnServer(m_t, m_text, m_ctx.binds, m_sql), int(m_width));
        while (QVariant *read = fetched.next())
            add(read);
        if (fetched.error().isValid())
            failOnServer(fetched.error(), m_text, m_sql);
        return std::move(m_out);
    }

    // Reads the rows whose `column` is among `keys`; with `complete` false,
    // more keys follow through addKey().
    void startKeyed(int column, QList<QVariant> keys, bool complete)
    {
        m_query.emplace(openDatabase(m_t, m_sql));
        m_query->setForwardOnly(true);
        m_lists.emplace(m_text, !m_t.pushed.isEmpty(), m_t.columns[column].name, m_ctx.binds, std::move(keys),
                        complete);
        m_row.resize(static_cast<size_t>(m_width));
    }
    // A key given once startKeyed() began: its list is read once whole.
    void addKey(const QVariant &key)
    {
        m_lists->add(key);
        readLists();
    }
    HashedRows finishKeyed()
    {
        m_lists->complete();
        readLists();
        return std::move(m_out);
    }

private:
    // Reads each list waiting (these few rows are read here, not ahead).
    void readLists()
    {
        QSqlQuery &q = *m_query;
        while (m_lists->next(q)) {
            while (q.next()) {
                for (int i = 0; i < m_width; ++i)
                    m_row[size_t(i)] = q.value(i);
                add(m_row.data());
            }
            if (q.lastError().isValid())
                break;
        }
        if (q.lastError().isValid())
            failOnServer(q.lastError(), m_lists->statement(), m_sql);
    }

    // Takes one row's values (moved from).
    void add(QVariant *read)
    {
        for (int i = 0; i < m_width; ++i)
            m_shared[size_t(i)].share(m_out.add(m_fixedChar[size_t(i)] ? unpadded(read[i]) : std::move(read[i])));
        const QVariant *values = m_out.last();
        size_t hash = 0;
        bool keyed = true;
        for (size_t k = 0; k < m_out.keyAt.size() && keyed; ++k)
            keyed = hashKeyPart(hash, values[m_out.keyAt[k]]);
        size_t filtered = 0;
        if (!keyed || (m_filter.column >= 0 && (!hashKeyPart(filtered, values[m_filter.column]) ||
                                                !m_filter.hashes.contains(filtered)))) {
            m_out.drop();  // a NULL key joins nothing, nor a key no joined row can have
            return;
        }
        const qsizetype r = m_out.count();
        m_out.keep();
        m_out.next.push_back(-1);
        const auto found = m_out.rows.find(hash);
        if (found == m_out.rows.end()) {
            m_out.rows.insert(hash, {r, r});
        } else {
            m_out.next[size_t(found->second)] = r;
            found->second = r;
        }
    }

    const TableInstance &m_t;
    QString m_sql;
    WriteContext m_ctx;
    QString m_text;
    qsizetype m_width;
    KeyFilter m_filter;
    std::vector<bool> m_fixedChar;  // CHAR values are held without their padding
    HashedRows m_out;
    // A text that repeats (a store, a brand, an item's code across its
    // stores) is held once, shared by its rows.
    std::vector<TextPool> m_shared;
    std::optional<QSqlQuery> m_query;
    std::optional<KeyLists> m_lists;
    std::vector<QVariant> m_row;
};

HashedRows readHashed(const LocalPlan &plan, const JoinStep &step, const QMap<QString, QVariant> &params,
                      const QString &sql, const KeyFilter &filter, const DriverKeys &keys)
{
    HashedReader reader(plan, step, params, sql, filter);
    if (keys.column < 0)
        return reader.readWhole();
    reader.startKeyed(keys.column, keys.values, true);
    return reader.finishKeyed();
}

// The driver's values fetched ahead while the other tables are read (16 MiB
// of them, and their texts): the balance rows of one store, not a million
// rows whole.
constexpr size_t DriverValuesAhead = size_t(1) << 19;
// Threads that give a large result's columns out at once, this one included.
constexpr int MaxFillThreads = 8;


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

    bool run(RowSink &sink)
    {
        const Select &s = *m_plan.root;
        if (s.unionNext || s.distinct || s.from.size() < 2)
            return false;
        const std::optional<JoinOrder> order = joinOrderOf(m_plan);
        if (!order || !prepare(*order))
            return false;
        // The driver's server starts on its rows once the held tables that
        // can bound it are read, while the others are.
        m_order = &*order;
        const int width = int(m_plan.tables[order->driver].used.size());
        const int bounding = aloneOnItsServer(*order) ? lastBoundingStep(*order) : int(order->steps.size());
        // The step after which the driver starts (-1: at once): the bounding
        // tables, or a filtered table that may give a whole driver its keys.
        const int start = bounding < 0 ? filteredKeyStep() : bounding;
        std::optional<RowsAhead> driver;
        if (start < 0) {
            driver.emplace(startDriver({}), width, DriverValuesAhead);
            readAhead(*driver);
        }
        for (qsizetype i = 0; i < order->steps.size(); ++i) {
            if (i == 0 && m_early) {
                m_hashed.push_back(m_early->finishKeyed());
                m_early.reset();
            } else {
                m_hashed.push_back(readHashed(m_plan, order->steps[i], m_params, m_sql, keyFilter(*order, int(i)),
                                              driverKeys(int(i))));
            }
            if (i == m_classStep)
                m_rowClass.assign(size_t(m_hashed.back().count()), -1);
            m_probes.emplace_back(size_t(order->steps[i].key.size()));
            if (i == start && i + 1 < order->steps.size())
                startDriver(driver, int(i) + 1, DriverValuesAhead);
        }
        if (!driver)
            startDriver(driver, int(order->steps.size()), 0);
        if (!readDriver(*driver))
            return false;
        driver.reset();
        // Every row is joined: the held tables go before the result is given out.
        std::vector<HashedRows>().swap(m_hashed);
        if (m_classStep >= 0)
            orderClasses();
        std::vector<int> ordered;
        if (!m_grouped && !m_orderBy.isEmpty()) {
            ordered = m_groups->ordered(m_orderSpec);  // each row its own group, numbered as read
            if (m_drivenByKeys && tiesMatter(ordered)) {
                m_orderTied = true;
                return false;
            }
        }
        sink.begin(m_plan.outputs);
        m_grouped ? giveGroups(sink) : giveRows(sink, ordered);
        return true;
    }

private:
    // A step joined on the same column of a table before it as an earlier
    // inner join: only its rows whose key is among that join's keys can join.
    KeyFilter keyFilter(const JoinOrder &order, int at) const
    {
        KeyFilter filter;
        const JoinStep &step = order.steps[at];
        const TableInstance &t = m_plan.tables[step.table];
        for (const auto &[column, other] : step.key) {
            for (int earlier = 0; earlier < at; ++earlier) {
                const JoinStep &e = order.steps[earlier];
                if (e.left)
                    continue;
                for (qsizetype k = 0; k < e.key.size(); ++k) {
                    const ExprPtr &o = e.key[k].second;
                    if (o->table != other->table || o->text.compare(other->text, Qt::CaseInsensitive) != 0)
                        continue;
                    const HashedRows &rows = m_hashed[size_t(earlier)];
                    filter.column = int(t.used.indexOf(column));
                    filter.hashes.reserve(rows.count());
                    for (qsizetype r = 0; r < rows.count(); ++r) {
                        size_t hash = 0;
                        hashKeyPart(hash, rows.row(r)[rows.keyAt[size_t(k)]]);
                        filter.hashes.insert(hash);
                    }
                    return filter;
                }
            }
        }
        return filter;
    }

    // Checks that every part can be evaluated in memory and sets up the grouping.
    bool prepare(const JoinOrder &order)
    {
        const Select &s = *m_plan.root;
        for (const SelectItem &item : s.items)
            if (item.star || !item.expr)
                return false;
        for (const JoinStep &step : order.steps) {
            for (const auto &[column, other] : step.key)
                if (!m_eval.supports(other, false))
                    return false;
            for (const ExprPtr &c : step.conditions)
                if (!m_eval.supports(c, false))
                    return false;
        }
        for (const ExprPtr &c : order.where)
            if (!m_eval.supports(c, false))
                return false;
        m_grouped = !s.groupBy.isEmpty();
        if (!m_grouped) {
            if (s.having)
                return false;
            // Rows not grouped come in the driver's order where the ORDER BY leaves it.
            m_byKeys = m_byKeys && !s.orderBy.isEmpty();
            for (const SelectItem &item : s.items)
                if (!m_eval.supports(item.expr, false))
                    return false;  // an aggregate without GROUP BY among them
            for (const OrderItem &o : s.orderBy) {
                const ExprPtr e = orderedExpression(s, o);
                if (!m_eval.supports(e, false) || !textOrderedByCodePoint(e))
                    return false;
                m_orderBy.append(e);
                m_orderSpec.append({int(m_orderSpec.size()), o.desc});
            }
            return true;
        }
        // Grouped on columns, texts ordered by code point as the groups are.
        for (const ExprPtr &g : s.groupBy) {
            if (!isBoundColumn(g) || !textOrderedByCodePoint(g))
                return false;
            const int column = columnIndex(m_plan.tables[g->table], g->text);
            const int at = int(m_keys.indexOf(QPair<int, int>(g->table, column)));
            if (column < 0 || m_plan.tables[g->table].used.indexOf(column) < 0)
                return false;
            if (at >= 0)
                continue;
            m_keys.append({g->table, column});
            m_keyExprs.append(g);
            if (!m_eval.supports(g, false))
                return false;
        }
        for (const OrderItem &o : s.orderBy) {
            const ExprPtr e = orderedExpression(s, o);
            const int column = isBoundColumn(e) ? columnIndex(m_plan.tables[e->table], e->text) : -1;
            const int at = int(m_keys.indexOf(QPair<int, int>(e ? e->table : -1, column)));
            if (at < 0)
                return false;  // ordered by an aggregate or an ungrouped column
            m_orderSpec.append({at, o.desc});
        }
        groupByClass(order);
        for (qsizetype k = 0; k < m_keys.size(); ++k)
            if (m_keys[k].second >= 0)
                m_eval.groupOn(m_keys[k].first, m_keys[k].second, int(k));
        for (const SelectItem &item : s.items)
            if (!m_eval.supports(item.expr, true, &m_sums))
                return false;
        if (!m_eval.supports(s.having, true, &m_sums))
            return false;
        for (const Expr *sum : m_sums) {
            const ValueType t = typeOf(*sum->args[0], m_plan, m_params);
            m_gathered.append({*gatheredKind(*sum), t.type == QMetaType::Double ? t.precision : -1});
        }
        return true;
    }

    // Groups on one held table's class of rows instead of its grouped
    // columns, when those columns come together in the groups' order (the
    // ORDER BY's, then every grouped column's): each row of that table brings
    // the same values to every group it joins, so its class (rows of equal
    // values), ranked in the order of those values, sorts the groups as they
    // would. The keys become the other grouped columns, then the class; only
    // the classes of rows that join are found and ranked.
    void groupByClass(const JoinOrder &order)
    {
        QList<QPair<int, bool>> sequence;  // the key columns as the groups are ordered, each once
        std::vector<char> seen(size_t(m_keys.size()), 0);
        for (const auto &o : m_orderSpec)
            if (!std::exchange(seen[size_t(o.first)], 1))
                sequence.append(o);
        for (int k = 0; k < int(m_keys.size()); ++k)
            if (!seen[size_t(k)])
                sequence.append({k, false});
        int best = -1, bestFirst = -1, bestCount = 1;
        for (qsizetype i = 0; i < order.steps.size(); ++i) {
            const int table = order.steps[i].table;
            int first = -1, last = -1, count = 0;
            for (int p = 0; p < int(sequence.size()); ++p) {
                if (m_keys[sequence[p].first].first == table) {
                    first = first < 0 ? p : first;
                    last = p;
                    ++count;
                }
            }
            if (last - first + 1 == count && count > bestCount) {  // together, and more than one
                best = int(i);
                bestFirst = first;
                bestCount = count;
            }
        }
        if (best < 0)
            return;
        m_classStep = best;
        const int table = order.steps[best].table;
        const TableInstance &t = m_plan.tables[table];
        QList<QPair<int, int>> keys;
        QList<ExprPtr> exprs;
        std::vector<int> at(size_t(m_keys.size()), -1);  // a key's place among the new keys
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            if (m_keys[k].first == table)
                continue;
            at[size_t(k)] = int(keys.size());
            keys.append(m_keys[k]);
            exprs.append(m_keyExprs[k]);
        }
        const int classKey = int(keys.size());
        keys.append({table, -1});
        QList<QPair<int, bool>> sortKeys;  // the new keys as the groups are ordered
        for (qsizetype p = 0; p < sequence.size(); ++p) {
            const auto &[key, desc] = sequence[p];
            if (m_keys[key].first != table) {
                sortKeys.append({at[size_t(key)], desc});
                continue;
            }
            if (p == bestFirst)
                sortKeys.append({classKey, false});
            m_eval.groupOnClass(table, m_keys[key].second, int(m_classColumns.size()));
            m_classColumns.push_back(int(t.used.indexOf(m_keys[key].second)));
            m_classOrder.append({int(m_classOrder.size()), desc});
        }
        m_classes.emplace(int(m_classColumns.size()), QList<int>());
        for (int c = 0; c < int(m_classColumns.size()); ++c)
            m_classes->takeTextsAsShared(c);  // a held table's texts are shared already
        m_tuple.resize(m_classColumns.size());
        m_keys = keys;
        m_keyExprs = exprs;
        m_orderSpec = sortKeys;
    }

    // A text column orders by code point here: only one in its character set's own collation.
    bool textOrderedByCodePoint(const ExprPtr &e) const
    {
        const ValueType t = typeOf(*e, m_plan, m_params);
        if (t.type != QMetaType::QString)
            return true;
        if (!isBoundColumn(e))
            return false;
        const SourceColumn &c = m_plan.tables[e->table].columns[columnIndex(m_plan.tables[e->table], e->text)];
        return c.binaryOrder && !c.blob;
    }

    // A comparison of a driver expression with a joined table's column, as
    // the bound that column's extreme gives the driver; none for another shape.
    std::optional<Bound> boundOf(const ExprPtr &term, const JoinOrder &order) const
    {
        if (term->kind != K::Binary || !isComparison(term->text) || term->text == QLatin1String("=") ||
            term->text == QLatin1String("<>"))
            return std::nullopt;
        Bound b;
        b.op = term->text;
        ExprPtr column = term->args[1];
        b.expression = term->args[0];
        if (!isBoundColumn(column)) {
            std::swap(column, b.expression);
            static const QHash<QString, QString> mirrored = {{"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
            b.op = mirrored.value(b.op);
        }
        if (!isBoundColumn(column) || !arithmeticOf(*b.expression, order.driver) ||
            !isNumeric(typeOf(*column, m_plan, m_params).type) ||
            !isNumeric(typeOf(*b.expression, m_plan, m_params).type))
            return std::nullopt;
        for (qsizetype i = 0; i < order.steps.size(); ++i)
            if (order.steps[i].table == column->table)
                b.step = int(i);
        if (b.step < 0)
            return std::nullopt;
        const TableInstance &t = m_plan.tables[column->table];
        b.at = int(t.used.indexOf(columnIndex(t, column->text)));
        if (b.at < 0)
            return std::nullopt;
        const bool largest = b.op.startsWith(u'<');
        const HashedRows &rows = m_hashed[size_t(b.step)];
        for (qsizetype r = 0; r < rows.count(); ++r) {
            const QVariant &v = rows.row(r)[b.at];
            if (!v.isNull() && (b.value.isNull() || (RowGroups::compare(v, b.value) > 0) == largest))
                b.value = v;
        }
        return b;
    }

    // Whether a condition on one joined table alone holds for none of its
    // rows, nor (a LEFT JOIN's) for the NULLs of no match.
    bool holdsForNone(const ExprPtr &condition, int table, const JoinOrder &order)
    {
        for (qsizetype i = 0; i < order.steps.size(); ++i) {
            if (order.steps[i].table != table)
                continue;
            const HashedRows &rows = m_hashed[size_t(i)];
            bool none = true;
            if (order.steps[i].left) {
                m_eval.rows[size_t(table)] = nullptr;
                none = !m_eval.holds(*condition);
            }
            for (qsizetype r = 0; r < rows.count() && none; ++r) {
                m_eval.rows[size_t(table)] = rows.row(r);
                none = !m_eval.holds(*condition);
            }
            m_eval.rows[size_t(table)] = nullptr;
            return none;
        }
        return false;
    }

    // The conditions the WHERE gives the driver's server, each a list of
    // alternatives: a comparison with a joined table's column gives a bound;
    // an OR gives one when each branch reads the driver alone, bounds it, or
    // reads one joined table and holds for none of its rows.
    QList<QList<Bound>> boundsOf(const JoinOrder &order)
    {
        QList<QList<Bound>> bounds;
        for (const ExprPtr &term : order.where) {
            if (term->kind != K::Binary || term->text != QLatin1String("OR")) {
                if (std::optional<Bound> b = boundOf(term, order))
                    bounds.append({*b});
                continue;
            }
            QList<ExprPtr> branches{term};
            QList<Bound> alternatives;
            bool bounded = true;
            while (!branches.isEmpty() && bounded) {
                const ExprPtr branch = branches.takeLast();
                if (branch->kind == K::Binary && branch->text == QLatin1String("OR")) {
                    branches << branch->args[1] << branch->args[0];
                    continue;
                }
                const int table = tableReadAlone(*branch);
                if (table == order.driver) {
                    Bound b;
                    b.condition = branch;
                    alternatives.append(b);
                } else if (std::optional<Bound> b = boundOf(branch, order)) {
                    alternatives.append(*b);
                } else {
                    bounded = table >= 0 && holdsForNone(branch, table, order);
                }
            }
            if (bounded)
                bounds.append(alternatives);  // none left: no row passes
        }
        return bounds;
    }

    // The last join step whose table a WHERE term that may bound the driver
    // reads (an OR, a comparison other than = and <>); -1 when none.
    static int lastBoundingStep(const JoinOrder &order)
    {
        QSet<int> tables;
        const std::function<void(const Expr &)> collect = [&](const Expr &e) {
            if (e.kind == K::Column && e.table >= 0)
                tables.insert(e.table);
            for (const ExprPtr &a : e.args)
                if (a)
                    collect(*a);
        };
        for (const ExprPtr &t : order.where)
            if (t->kind == K::Binary && (t->text == QLatin1String("OR") ||
                                         (isComparison(t->text) && t->text != QLatin1String("=") &&
                                          t->text != QLatin1String("<>"))))
                collect(*t);
        int last = -1;
        for (qsizetype i = 0; i < order.steps.size(); ++i)
            if (tables.contains(order.steps[i].table))
                last = int(i);
        return last;
    }

    // The driver's database holds none of the other tables, so its
    // connection may be read while theirs are.
    bool aloneOnItsServer(const JoinOrder &order) const
    {
        const QString &driver = m_plan.tables[order.driver].resolved.physicalId;
        return std::none_of(order.steps.cbegin(), order.steps.cend(), [&](const JoinStep &s) {
            return m_plan.tables[s.table].resolved.physicalId == driver;
        });
    }

    // The driver's statement with its pushed terms and the bounds (in
    // m_driverText); gives its binds.
    QList<QVariant> writeDriver(const QList<QList<Bound>> &bounds)
    {
        const TableInstance &t = m_plan.tables[m_order->driver];
        WriteContext ctx{&m_plan, &m_params, m_sql, {}};
        QString where = whereOf(t, ctx);
        for (const QList<Bound> &alternatives : bounds) {
            where += where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (");
            if (alternatives.isEmpty())
                where += QStringLiteral("1 = 0");
            for (qsizetype i = 0; i < alternatives.size(); ++i) {
                const Bound &b = alternatives[i];
                if (i > 0)
                    where += QStringLiteral(" OR ");
                if (b.condition) {
                    where += u'(' + writeServerCondition(*b.condition, ctx) + u')';
                    continue;
                }
                // Compared as doubles, which keep the order of the decimals: the bound is never strict,
                // as two decimals of 18 digits may meet in one double.
                where += u'(' + writeServerCondition(*b.expression, ctx) + QStringLiteral(") ") +
                         (b.op.startsWith(u'<') ? QStringLiteral("<=") : QStringLiteral(">=")) +
                         QStringLiteral(" CAST(? AS DOUBLE PRECISION)");
                ctx.binds.append(b.value);
            }
            where += u')';
        }
        m_driverText = selectUsedColumns(t) + where;
        m_driverFiltered = !where.isEmpty();
        return ctx.binds;
    }

    // The driver's rows, with its pushed terms and the bounds, executed on its server.
    QSqlQuery startDriver(const QList<QList<Bound>> &bounds)
    {
        const QList<QVariant> binds = writeDriver(bounds);
        return runOnServer(m_plan.tables[m_order->driver], m_driverText, binds, m_sql);
    }

    // Starts the driver's rows once the first `held` steps are held: for the
    // keys of one of them when it gives few, else whole.
    void startDriver(std::optional<RowsAhead> &driver, int held, size_t valuesAhead)
    {
        const TableInstance &t = m_plan.tables[m_order->driver];
        const int width = int(t.used.size());
        const QList<QList<Bound>> bounds = boundsOf(*m_order);
        std::optional<DriverKeys> keys = keysForDriver(held);
        if (!keys) {
            driver.emplace(startDriver(bounds), width, valuesAhead);
            return;
        }
        const QList<QVariant> binds = writeDriver(bounds);
        auto lists = std::make_shared<KeyLists>(m_driverText, m_driverFiltered, t.columns[keys->column].name, binds,
                                                std::move(keys->values));
        QSqlQuery q(openDatabase(t, m_sql));
        q.setForwardOnly(true);
        if (!lists->next(q) && q.lastError().isValid())
            failOnServer(q.lastError(), lists->statement(), m_sql);
        m_drivenByKeys = true;
        driver.emplace(std::move(q), width, valuesAhead, [lists](QSqlQuery &next) { return lists->next(next); });
    }

    // The driver column a held step's key meets, when it leads an index of
    // the driver: the step's keys find its rows. -1 when none does.
    int keyColumnOfDriver(const JoinStep &step, qsizetype part) const
    {
        const ExprPtr &other = step.key[part].second;
        if (step.left || other->table != m_order->driver)
            return -1;  // a LEFT JOIN's table keeps the driver's rows that do not match
        const TableInstance &driver = m_plan.tables[m_order->driver];
        const int column = columnIndex(driver, other->text);
        return column >= 0 && driver.columns[column].leadsIndex ? column : -1;
    }

    // A driver read whole (no term of its own) whose rows an inner join's
    // filtered table may find by key: that table is read first. -1 when none.
    int filteredKeyStep() const
    {
        if (!m_byKeys || !m_plan.tables[m_order->driver].pushed.isEmpty())
            return -1;
        for (qsizetype i = 0; i < m_order->steps.size(); ++i) {
            const JoinStep &step = m_order->steps[i];
            if (m_plan.tables[step.table].pushed.isEmpty())
                continue;
            for (qsizetype k = 0; k < step.key.size(); ++k)
                if (keyColumnOfDriver(step, k) >= 0)
                    return int(i);
        }
        return -1;
    }

    // The keys of the first `held` steps that the driver may be read for:
    // the most distinct ones of an inner join's column that meets a driver
    // column leading one of its indexes, at most DriverKeysAtMost (no NULL;
    // texts without trailing blanks count once). Every joined row has one.
    std::optional<DriverKeys> keysForDriver(int held) const
    {
        std::optional<DriverKeys> best;
        if (!m_byKeys)
            return best;
        for (int i = 0; i < held; ++i) {
            const JoinStep &step = m_order->steps[i];
            const HashedRows &rows = m_hashed[size_t(i)];
            for (qsizetype k = 0; k < step.key.size(); ++k) {
                const int column = keyColumnOfDriver(step, k);
                if (column < 0)
                    continue;
                DriverKeys keys = DriverKeys::of(column, m_plan.tables[m_order->driver].columns[column]);
                for (qsizetype r = 0; r < rows.count() && keys.values.size() <= DriverKeysAtMost; ++r)
                    keys.add(rows.row(r)[rows.keyAt[size_t(k)]]);
                if (keys.values.size() <= DriverKeysAtMost && (!best || keys.values.size() > best->values.size()))
                    best = std::move(keys);
            }
        }
        return best;
    }

    // Whether a WHERE term could bound the driver by a joined table's values.
    static bool mayBound(const ExprPtr &term)
    {
        if (term->kind != K::Binary)
            return false;
        const QString &op = term->text;
        return op == QLatin1String("OR") || (isComparison(op) && op != QLatin1String("=") && op != QLatin1String("<>"));
    }

    // The key part of a step that the driver's keys can restrict: a driver
    // column met by a column leading an index of the step's table; else -1.
    int drivenKeyPart(const JoinStep &step) const
    {
        const TableInstance &t = m_plan.tables[step.table];
        for (qsizetype k = 0; k < step.key.size(); ++k)
            if (step.key[k].second->table == m_order->driver && t.columns[step.key[k].first].leadsIndex)
                return int(k);
        return -1;
    }

    // A driver alone on its server, whose statement no joined table bounds,
    // started already: its first rows are read before the joined tables.
    // When it ends within ReadAheadRows, each table joined to its columns
    // through an index is read for the driver's keys alone (a store's
    // written-off serial numbers need 1,952 items, not all 50,000); a longer
    // driver goes on from where it stopped once the tables are read.
    void readAhead(RowsAhead &fetched)
    {
        for (const ExprPtr &term : m_order->where)
            if (mayBound(term))
                return;
        if (std::none_of(m_order->steps.cbegin(), m_order->steps.cend(),
                         [&](const JoinStep &step) { return drivenKeyPart(step) >= 0; }))
            return;
        m_ahead.emplace(ReadAhead{});
        const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
        m_ahead->rows.reserve(size_t(ReadAheadRows) * width);  // untouched pages cost nothing
        // The first table's rows are read for each whole list of keys while
        // the driver's server reads on, for its first EarlyKeysAtMost keys
        // (the lists read when the driver turns out longer are lost); its
        // keys are gathered here once, not again by driverKeys().
        std::optional<DriverKeys> early = startEarlyRead();
        const size_t slot = early ? driverSlot(m_order->steps[0], drivenKeyPart(m_order->steps[0])) : 0;
        qsizetype rows = 0, fed = 0;
        for (QVariant *row; rows < ReadAheadRows && (row = fetched.next()); ++rows) {
            const size_t first = m_ahead->rows.size();
            for (size_t i = 0; i < width; ++i)
                m_ahead->rows.push_back(std::move(row[i]));
            if (early) {
                early->add(m_ahead->rows[first + slot]);
                for (; fed < early->values.size() && fed < EarlyKeysAtMost; ++fed)
                    m_early->addKey(early->values[fed]);
            }
        }
        m_ahead->ended = rows < ReadAheadRows;
        if (!early)
            return;
        if (!m_ahead->ended) {
            m_early.reset();
            return;
        }
        // The keys beyond the first lists follow in the order they came.
        for (; fed < early->values.size(); ++fed)
            m_early->addKey(early->values[fed]);
    }

    // Starts m_early on the first step's table when the driver's keys find
    // its rows, and gives the (empty) keys it will be read for; none otherwise.
    std::optional<DriverKeys> startEarlyRead()
    {
        const JoinStep &step = m_order->steps[0];
        const int part = drivenKeyPart(step);
        if (part < 0)
            return std::nullopt;
        const int column = step.key[part].first;
        m_early.emplace(m_plan, step, m_params, m_sql, KeyFilter{});
        m_early->startKeyed(column, {}, false);
        return DriverKeys::of(column, m_plan.tables[step.table].columns[column]);
    }
    // The place among the driver's used columns of the driver column a step's key part meets.
    size_t driverSlot(const JoinStep &step, int part) const
    {
        const TableInstance &driver = m_plan.tables[m_order->driver];
        return size_t(driver.used.indexOf(columnIndex(driver, step.key[part].second->text)));
    }

    // The distinct keys the read-ahead driver gives a step, when it ended.
    DriverKeys driverKeys(int at) const
    {
        const JoinStep &step = m_order->steps[at];
        const int part = m_ahead && m_ahead->ended ? drivenKeyPart(step) : -1;
        if (part < 0)
            return {};
        DriverKeys keys = DriverKeys::of(step.key[part].first, m_plan.tables[step.table].columns[step.key[part].first]);
        const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
        for (size_t r = driverSlot(step, part); r < m_ahead->rows.size(); r += width)
            keys.add(m_ahead->rows[r]);
        return keys;
    }

    // Joins each of the driver's rows; false when a sum is beyond exact summing.
    bool readDriver(RowsAhead &fetched)
    {
        if (m_grouped) {
            m_groups = RowGroups::gathering(int(m_keys.size()), m_gathered);
            // A held table's texts are shared among its rows already.
            for (qsizetype k = 0; k < m_keys.size(); ++k)
                if (m_keys[k].first != m_order->driver)
                    m_groups->takeTextsAsShared(int(k));
        } else
            m_groups.emplace(int(m_orderBy.size()) + 1, QList<int>());  // the order's values, then the row's number
        m_scratch.resize(m_grouped ? size_t(m_keys.size() + m_sums.size()) : size_t(m_orderBy.size() + 1));
        // The rows read ahead first, then each row joined where it was
        // fetched, while the next ones are.
        if (m_ahead) {
            const size_t width = size_t(m_plan.tables[m_order->driver].used.size());
            for (size_t r = 0; r < m_ahead->rows.size(); r += width) {
                m_eval.rows[size_t(m_order->driver)] = &m_ahead->rows[r];
                if (!join(0))
                    return false;
            }
            m_ahead.reset();
        }
        while (const QVariant *row = fetched.next()) {
            m_eval.rows[size_t(m_order->driver)] = row;
            if (!join(0))
                return false;
        }
        m_eval.rows[size_t(m_order->driver)] = nullptr;
        if (fetched.error().isValid())
            failOnServer(fetched.error(), m_driverText, m_sql);
        return true;
    }

    bool join(int stepAt)
    {
        if (stepAt == m_order->steps.size())
            return joined();
        const JoinStep &step = m_order->steps[stepAt];
        const HashedRows &hashed = m_hashed[size_t(stepAt)];
        Probe &key = m_probes[size_t(stepAt)];
        size_t hash = 0;
        bool keyed = true;
        for (qsizetype k = 0; k < step.key.size() && keyed; ++k) {
            key.values[size_t(k)] = &m_eval.operand(*step.key[k].second, key.held[size_t(k)]);
            keyed = hashKeyPart(hash, *key.values[size_t(k)]);
        }
        const auto match = keyed ? hashed.rows.constFind(hash) : hashed.rows.constEnd();
        bool matched = false;
        if (match != hashed.rows.constEnd()) {
            for (qsizetype r = match->first; r >= 0; r = hashed.next[size_t(r)]) {
                const QVariant *row = hashed.row(r);
                bool same = true;
                for (size_t k = 0; k < key.values.size() && same; ++k)
                    same = sameKeyPart(row[hashed.keyAt[k]], *key.values[k]);
                if (!same)
                    continue;  // another key of the same hash
                m_eval.rows[size_t(step.table)] = row;
                bool holds = true;
                for (const ExprPtr &c : step.conditions)
                    holds = holds && m_eval.holds(*c);
                if (!holds)
                    continue;
                matched = true;
                if (stepAt == m_classStep)
                    m_classRow = r;
                if (!join(stepAt + 1))
                    return false;
            }
        }
        m_eval.rows[size_t(step.table)] = nullptr;
        if (stepAt == m_classStep)
            m_classRow = -1;
        return matched || !step.left || join(stepAt + 1);
    }

    // One whole joined row: kept when the WHERE holds.
    bool joined()
    {
        for (const ExprPtr &c : m_order->where)
            if (!m_eval.holds(*c))
                return true;
        if (m_grouped) {
            size_t i = 0;
            for (const ExprPtr &k : m_keyExprs)
                m_scratch[i++] = m_eval.value(*k);
            if (m_classStep >= 0)
                m_scratch[i++] = qlonglong(classOf(m_classRow));
            for (const Expr *sum : m_sums)
                m_scratch[i++] = m_eval.value(*sum->args[0]);
            return m_groups->add(m_scratch);
        }
        const Select &s = *m_plan.root;
        for (qsizetype i = 0; i < s.items.size(); ++i)
            m_rows.push_back(asOutput(m_eval.value(*s.items[i].expr), m_plan.outputs[i]));
        size_t i = 0;
        for (const ExprPtr &o : m_orderBy)
            m_scratch[i++] = m_eval.value(*o);
        m_scratch[i] = qlonglong(m_count++);
        return m_groups->add(m_scratch);
    }

    // The class of the classed table's held row (-1: no match), numbered as
    // first seen.
    int classOf(qsizetype r)
    {
        int &known = r < 0 ? m_nullClass : m_rowClass[size_t(r)];
        if (known >= 0)
            return known;
        const QVariant *row = r < 0 ? nullptr : m_hashed[size_t(m_classStep)].row(r);
        for (size_t i = 0; i < m_classColumns.size(); ++i)
            m_tuple[i] = row ? row[m_classColumns[i]] : QVariant();
        known = m_classes->groupOf(m_tuple);
        return known;
    }

    // The classes in the groups' order: each group's class becomes its rank.
    void orderClasses()
    {
        m_classSorted = m_classes->ordered(m_classOrder);
        std::vector<int> rank(m_classSorted.size());
        for (size_t i = 0; i < m_classSorted.size(); ++i)
            rank[size_t(m_classSorted[i])] = int(i);
        m_groups->renumber(int(m_keys.size()) - 1, rank);
        std::vector<int>().swap(m_rowClass);
    }

    // Two rows the ORDER BY leaves in the driver's order that differ: read
    // by keys, the driver did not give them in its server's order.
    bool tiesMatter(const std::vector<int> &ordered) const
    {
        const size_t width = size_t(m_plan.outputs.size());
        for (size_t i = 1; i < ordered.size(); ++i) {
            const int a = ordered[i - 1], b = ordered[i];
            bool tied = true;
            for (int c = 0; c < int(m_orderBy.size()) && tied; ++c)
                tied = RowGroups::compare(m_groups->key(a, c), m_groups->key(b, c)) == 0;
            for (size_t c = 0; c < width && tied; ++c)
                if (m_rows[size_t(a) * width + c] != m_rows[size_t(b) * width + c])
                    return true;
        }
        return false;
    }

    void giveRows(RowSink &sink, const std::vector<int> &ordered)
    {
        const size_t width = size_t(m_plan.outputs.size());
        std::vector<QVariant> out(width);
        const auto give = [&](qsizetype r) {
            for (size_t c = 0; c < width; ++c)
                out[c] = std::move(m_rows[size_t(r) * width + c]);
            sink.row(out.data());
        };
        if (m_orderBy.isEmpty()) {
            for (qsizetype r = 0; r < m_count; ++r)
                give(r);
            return;
        }
        for (const int r : ordered)
            give(r);
    }

    void giveGroups(RowSink &sink)
    {
        const Select &s = *m_plan.root;
        std::vector<QVariant> out(size_t(s.items.size()));
        m_eval.groups = &*m_groups;
        m_eval.classes = m_classes ? &*m_classes : nullptr;
        const int classKey = int(m_keys.size()) - 1;
        std::vector<Evaluator::Held> held(out.size());  // each item's value read where the group holds it
        for (size_t i = 0; i < held.size(); ++i)
            held[i] = m_eval.heldInGroup(*s.items[qsizetype(i)].expr);
        const auto classOfGroup = [&](int g) {
            return m_classes ? m_classSorted[size_t(m_groups->key(g, classKey).value<qlonglong>())] : -1;
        };
        // An item held in place is read without the evaluator, on any thread.
        const auto heldValue = [&](size_t i, int g) {
            const Column &c = m_plan.outputs[qsizetype(i)];
            switch (held[i].kind) {
            case Evaluator::Held::Key: return asOutput(m_groups->key(g, held[i].at), c);
            case Evaluator::Held::Class: return asOutput(m_classes->key(classOfGroup(g), held[i].at), c);
            default: return asOutput(m_groups->value(g, held[i].at), c);
            }
        };
        const auto evaluated = [&](size_t i, int g) {
            m_eval.group = g;
            m_eval.classGroup = classOfGroup(g);
            return asOutput(m_eval.value(*s.items[qsizetype(i)].expr), m_plan.outputs[qsizetype(i)]);
        };
        std::vector<int> kept;
        for (const int g : m_groups->ordered(m_orderSpec)) {
            m_eval.group = g;
            m_eval.classGroup = classOfGroup(g);
            if (!s.having || m_eval.holds(*s.having))
                kept.push_back(g);
        }
        if (!sink.takesColumns()) {
            for (const int g : kept) {
                for (size_t i = 0; i < out.size(); ++i)
                    out[i] = held[i].kind == Evaluator::Held::None ? evaluated(i, g) : heldValue(i, g);
                sink.row(out.data());
            }
            return;
        }
        // Column by column: the items held in place shared among threads, the
        // evaluated ones on this thread.
        sink.expectRows(qsizetype(kept.size()));
        std::vector<size_t> inPlace;
        for (size_t i = 0; i < out.size(); ++i)
            if (held[i].kind != Evaluator::Held::None)
                inPlace.push_back(i);
        const size_t threads = size_t(platform::partsFor(inPlace.size(), 1, MaxFillThreads));
        platform::inParts(int(threads), [&](int part) {
            if (part == 0) {
                for (size_t i = 0; i < out.size(); ++i)
                    if (held[i].kind == Evaluator::Held::None)
                        for (const int g : kept)
                            sink.value(int(i), evaluated(i, g));
            }
            for (size_t k = size_t(part); k < inPlace.size(); k += threads)
                for (const int g : kept)
                    sink.value(int(inPlace[k]), heldValue(inPlace[k], g));
        });
    }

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
    // The driver's first rows, read before the joined tables, and whether they were all.
    static constexpr qsizetype ReadAheadRows = 16384;
    struct ReadAhead {
        std::vector<QVariant> rows;
        bool ended = false;
    };
    std::optional<ReadAhead> m_ahead;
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
    std::vector<QVariant> m_scratch;
    // Ungrouped: the output values, row after row, in blocks that never move
    // (a vector copied every value each time it grew, and paged in each copy).
    platform::StableVector<QVariant, 4096> m_rows;
    qsizetype m_count = 0;
};

}  // namespace

bool runHashJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    HashJoin join(plan, params, sql, true);
    if (join.run(sink))
        return true;
    // Read whole, the driver gives its rows in its server's order.
    return join.orderTied() && HashJoin(plan, params, sql, false).run(sink);
}

}  // namespace data::localsql

