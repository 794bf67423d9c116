// Expressions of a join evaluated in memory: checked once, then computed per joined row or per group.

#include "platform/data/localsql/JoinEvaluator.h"

#include "platform/data/localsql/ServerRows.h"

#include <cmath>

namespace data::localsql::hashjoin {

namespace {

// Decides whether a query's expressions can be computed in memory, then computes them for a joined
// row or a group. supports() comes first: it walks an expression and records, by node address,
// where its columns, parameters and aggregates find their values, and value() relies on those
// records. While groups is set, columns and aggregates are read from the current group, otherwise
// columns come from the current row of each table. NULL is a null QVariant throughout, and logic
// has three values. Exact decimals are carried as doubles, so they are rescaled to whole numbers
// when compared and rounded after arithmetic.
bool isWholeNumberType(QMetaType::Type t)
{
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short || t == QMetaType::UInt ||
           t == QMetaType::ULongLong;
}

// Values of these types compare alike in both engines (an unknown type is a NULL).
bool comparable(const ValueType &a, const ValueType &b)
{
    // The order of the tests matters: a NULL type goes with everything, then a text goes only with
    // a text and a temporal only with a temporal, which leaves numbers of either sort to meet each
    // other.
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
    // These powers are all exact as doubles, so within this range the factor adds no rounding
    // error of its own.
    static constexpr double tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return places >= 0 && places <= 18 ? tens[places] : std::pow(10.0, places);
}

// A decimal of `places` places as the nearest double to its exact value.
double roundedTo(double v, int places)
{
    const double factor = tenTo(places);
    const double scaled = v * factor;
    // For example 0.1 + 0.2 gives 0.30000000000000004; at 2 places it scales to about 30, rounds
    // to 30 and comes back as 0.3. A value too large to scale exactly is returned as it came,
    // which also keeps llround() within its range.
    return std::fabs(scaled) < kExactLimit ? double(std::llround(scaled)) / factor : v;
}

}  // namespace

bool isNumeric(QMetaType::Type t) { return isWholeNumberType(t) || t == QMetaType::Double; }
bool isComparison(const QString &op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
           op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
}

// Goes by the function's name alone. DISTINCT, a star and the number of arguments are checked by
// supports() before it accepts the aggregate.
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

// A missing expression counts as supported. Records are keyed by node address, so value() must be
// given the same nodes, still alive. What was recorded before a later part is refused stays in
// place, including entries in sums, so after false the lists are not a usable plan.
bool Evaluator::supports(const ExprPtr &e, bool inGroup, QList<const Expr *> *sums)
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
            // Within a group a column has one value only if it is grouped on. A place of 0 or more
            // is a position among the group's keys; a negative one encodes a column of the classed
            // table as -2 minus its position, so -2 gives 0 and -5 gives 3.
            const auto key = m_keyOf.constFind(columnId(e->table, column));
            if (key == m_keyOf.constEnd())
                return false;
            if (*key >= 0)
                m_groupKeys.insert(e.get(), *key);
            else
                m_classKeys.insert(e.get(), -2 - *key);
            return true;
        }
        // Held rows contain just the used columns, so the slot is the place among those and not
        // the table's own column number.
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
        // Looked up once here, so that computing a row needs no search by parameter name.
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
        // Arithmetic is taken on numbers and NULLs alone; a + between texts is refused here.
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
            // The arguments run operand, WHEN, THEN, WHEN, THEN, ELSE. With two pairs and an ELSE
            // there are 6, so pairsEnd is 5 and the loop checks places 1 and 3, the WHENs.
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
            // The argument is computed for each joined row before it is gathered, so it is checked
            // as ungrouped: its columns need not be grouped on, and an aggregate inside it is
            // refused.
            if (!supports(e->args[0], false))
                return false;
            if (*gatheredKind(*e) == Gathered::Smallest || *gatheredKind(*e) == Gathered::Largest) {
                // Compared as the server compares them: numbers, dates, texts in code point order.
                if (t.type == QMetaType::QString) {
                    // A text's smallest or largest is accepted only for a plain column whose order
                    // is binary, because a computed text carries no column to tell its order from.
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
            // The place is taken before the append, so the first aggregate gets 0. value() asks
            // the groups for the same place, so sums must keep this order.
            m_sumOf.insert(e.get(), int(sums->size()));
            sums->append(e.get());
            return true;
        }
        return false;
    default:
        return false;
    }
}

QVariant Evaluator::value(const Expr &e)
{
    switch (e.kind) {
    case K::Column: {
        if (groups)
            return groupKey(e);
        const QPair<int, int> *slot = m_slots.find(&e);
        // A table with no row in the current join result has a null pointer here, and each of its
        // columns reads as NULL.
        const QVariant *row = slot ? rows[size_t(slot->first)] : nullptr;
        return row ? row[slot->second] : QVariant();
    }
    case K::Number: {
        // A literal is parsed at its first use and kept under its node, so later rows reuse the
        // value.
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
        // The answer is TRUE or FALSE, not NULL. For 5 IS NOT NULL, false differs from the set
        // negated flag, which gives TRUE.
        return value(*e.args[0]).isNull() != e.negated;
    case K::InList: {
        const QVariant v = value(*e.args[0]);
        if (v.isNull())
            return {};
        // A NULL item leaves the answer open unless another item matches: 3 IN (1, NULL) and 3 NOT
        // IN (1, NULL) are both NULL, while 3 IN (NULL, 3) is TRUE. The loop therefore goes on
        // past a NULL.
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
        // Each half may be NULL by itself, since one failed half settles the matter: 5 BETWEEN
        // NULL AND 3 is FALSE because 5 <= 3 fails, and NOT BETWEEN is then TRUE.
        const QVariant atLeast = low.isNull() || v.isNull() ? QVariant() : QVariant(compare(v, low, *e.args[0], *e.args[1]) >= 0);
        const QVariant atMost = high.isNull() || v.isNull() ? QVariant() : QVariant(compare(v, high, *e.args[0], *e.args[2]) <= 0);
        const QVariant both = logical(QStringLiteral("AND"), atLeast, atMost);
        return both.isNull() ? both : QVariant(truth(both) != e.negated);
    }
    case K::Case: {
        const int first = e.hasOperand ? 1 : 0;
        const int pairsEnd = int(e.args.size()) - (e.hasElse ? 1 : 0);
        // The operand is computed once for all the branches. A NULL operand matches no WHEN, not
        // even WHEN NULL, and so falls to the ELSE, or to NULL without one.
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
            // COALESCE is not among the recorded aggregates, so over groups it finds no place here
            // and goes on to the loop below.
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

int Evaluator::compare(const QVariant &a, const QVariant &b, const Expr &ea, const Expr &eb)
{
    const ValueType &ta = type(ea), &tb = type(eb);
    // Two exact values may differ in their last bits as doubles, so they are compared as whole
    // numbers at the larger of their scales: 0.30000000000000004 at 1 place and 0.3 at 2 places
    // both become 30 and are equal. Values too large for that, and inexact ones, are compared as
    // they are.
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

QVariant Evaluator::logical(const QString &op, const QVariant &a, const QVariant &b)
{
    const bool isAnd = op == QLatin1String("AND");
    // FALSE decides an AND, TRUE an OR, whatever the other side.
    if ((!a.isNull() && truth(a) != isAnd) || (!b.isNull() && truth(b) != isAnd))
        return !isAnd;
    if (a.isNull() || b.isNull())
        return {};
    // Neither side is NULL and neither decided, so an AND has two TRUEs and an OR two FALSEs; in
    // both cases the answer equals isAnd.
    return isAnd;
}

// Branches on the length first, so that most operators are told apart by one or two characters
// instead of a run of string comparisons for every row. Anything unknown becomes Other.
Evaluator::Op Evaluator::opOf(const QString &text)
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

QVariant Evaluator::binary(const Expr &e)
{
    const Op op = opOf(e.text);
    if (op == Op::And || op == Op::Or) {
        // Skipping the second side also skips its failures: with n = 0, n <> 0 AND 10 / n > 1 is
        // FALSE and never divides. A NULL first side decides nothing, so the second is still
        // computed.
        const QVariant a = value(*e.args[0]);
        // The second side is not needed once the first decides.
        if (!a.isNull() && truth(a) == (op == Op::Or))
            return truth(a);
        return logical(e.text, a, value(*e.args[1]));
    }
    // The references below may point into these, so they have to live as long as a and b are read.
    QVariant heldA, heldB;
    const QVariant &a = operand(*e.args[0], heldA), &b = operand(*e.args[1], heldB);
    // Tested before any operator, so NULL / 0 is NULL and not a divide error.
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
            // Tested first because an integer division by zero is undefined in C++. The quotient
            // drops its fraction toward zero: 7 / 2 is 3 and -7 / 2 is -3.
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
        // For example 10.00 / 3.0 has scales 2 and 1, so the quotient is cut to 3 places, 3.333.
        // If either side is inexact the double is kept whole.
        return ta.exact && tb.exact ? truncateToScale(q, ta.precision + tb.precision) : q;
    }
    if (integers) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y);
    }
    const double x = a.toDouble(), y = b.toDouble();
    const double r = op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y);
    const ValueType &t = type(e);
    // Rounding at each operation keeps binary error from building up through a nested expression;
    // an inexact result has no scale to round to.
    return t.exact ? roundedTo(r, t.precision) : r;
}

}  // namespace data::localsql::hashjoin
