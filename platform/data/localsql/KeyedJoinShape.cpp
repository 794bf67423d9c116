// Which statements the keyed join runs, and whether their sums can be grouped in memory.

#include "platform/data/localsql/KeyedJoinRun.h"

namespace data::localsql::keyedjoin {

namespace {

// SUM, MIN or MAX of one expression; the server computes them exactly as the
// local database would over the joined rows, since each group joins one row.
bool isPlainAggregate(const Expr &e)
{
    return e.kind == Expr::Kind::Function && !e.distinct && !e.star && e.args.size() == 1 &&
           (e.text == QLatin1String("SUM") || e.text == QLatin1String("MIN") || e.text == QLatin1String("MAX"));
}

// Columns of `table`, numbers, + - * and signs: what both engines compute alike.
bool readsOnly(const Expr &e, int table)
{
    // A bare number fits either table, so SUM(1) does not tell the tables apart. Division,
    // parameters, strings and nested functions fall to the default and turn the statement away.
    switch (e.kind) {
    case Expr::Kind::Column: return e.table == table;
    case Expr::Kind::Number: return true;
    case Expr::Kind::Unary: return e.text != QLatin1String("NOT") && readsOnly(*e.args[0], table);
    case Expr::Kind::Binary:
        return (e.text == QLatin1String("+") || e.text == QLatin1String("-") || e.text == QLatin1String("*")) &&
               readsOnly(*e.args[0], table) && readsOnly(*e.args[1], table);
    default: return false;
    }
}

}  // namespace

std::optional<Shape> shapeOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    // The plan has been through push-down, so ON f.K = k.ID AND k.X = 1 of an inner join arrives
    // as the equality alone, with k.X = 1 in the table's pushed list. A WHERE still present here
    // could not be given to one table, and the join would have to apply it itself.
    if (s.unionNext || s.distinct || s.having || s.where || s.from.size() != 2 || s.groupBy.isEmpty() ||
        s.from[0].on || s.from[1].join != TableRef::Join::Inner)
        return std::nullopt;
    const ExprPtr &on = s.from[1].on;
    // An ON whose terms were all pushed down is the number 1 by now and fails the Binary test; one
    // with a second term left is an AND and fails the "=" test.
    if (!on || on->kind != Expr::Kind::Binary || on->text != QLatin1String("=") || !isBoundColumn(on->args[0]) ||
        !isBoundColumn(on->args[1]) || on->args[0]->table == on->args[1]->table)
        return std::nullopt;

    Shape shape;
    QList<const Expr *> aggregates;
    for (const SelectItem &item : s.items) {
        if (item.star || !item.expr)
            return std::nullopt;
        if (item.expr->kind == Expr::Kind::Function)
            aggregates.append(item.expr.get());
    }
    if (aggregates.isEmpty())
        return std::nullopt;
    // The candidates are tried in FROM order. For FROM a JOIN b, SUM(b.QTY * b.PRICE) rejects a
    // and takes b, SUM(a.X) beside SUM(b.Y) finds no table, and SUM(1) fits both and takes a.
    for (const int candidate : {s.from[0].instance, s.from[1].instance}) {
        bool all = true;
        for (const Expr *a : aggregates)
            all = all && isPlainAggregate(*a) && readsOnly(*a->args[0], candidate);
        if (all) {
            shape.facts = candidate;
            break;
        }
    }
    if (shape.facts < 0)
        return std::nullopt;
    shape.keyed = shape.facts == s.from[0].instance ? s.from[1].instance : s.from[0].instance;
    const TableInstance &facts = plan.tables[shape.facts];
    const TableInstance &keyed = plan.tables[shape.keyed];
    // The equality may be written either way round: for ON k.ID = f.K the first argument is not
    // the facts' table, so the fact side is argument 1 and the keyed side argument 0.
    const Expr &factSide = *on->args[on->args[0]->table == shape.facts ? 0 : 1];
    const Expr &keyedSide = *on->args[on->args[0]->table == shape.facts ? 1 : 0];
    shape.factKey = columnIndex(facts, factSide.text);
    shape.keyedKey = columnIndex(keyed, keyedSide.text);
    if (shape.factKey < 0 || shape.keyedKey < 0 ||
        !joinableTypes(facts.columns[shape.factKey], keyed.columns[shape.keyedKey]))
        return std::nullopt;

    // Grouped columns of the keyed table stay out of shape.grouped: a group joins one keyed row,
    // so they have one value within it and cannot split it further.
    QList<int> keyedGrouped;
    for (const ExprPtr &g : s.groupBy) {
        if (!isBoundColumn(g))
            return std::nullopt;
        const int column = columnIndex(plan.tables[g->table], g->text);
        if (column < 0)
            return std::nullopt;
        QList<int> &list = g->table == shape.facts ? shape.grouped : keyedGrouped;
        if (!list.contains(column))
            list.append(column);
    }
    // Grouping by the keyed side of the join groups by the facts' side alike.
    if (keyedGrouped.contains(shape.keyedKey) && !shape.grouped.contains(shape.factKey))
        shape.grouped.append(shape.factKey);
    // Without the join key among the grouped columns, a group such as one region could hold
    // several keys and join several keyed rows, and no single row could supply its columns.
    if (!shape.grouped.contains(shape.factKey))
        return std::nullopt;

    // A plain column of the select list must be grouped, as the server requires.
    auto factPosition = [&](const ExprPtr &e) {
        return isBoundColumn(e) && e->table == shape.facts ? shape.grouped.indexOf(columnIndex(facts, e->text)) : -1;
    };
    for (const SelectItem &item : s.items) {
        // Every function in the list passed isPlainAggregate above, so this branch meets
        // aggregates alone. The index is taken before the append: the first aggregate gets 0, the
        // second 1.
        if (item.expr->kind == Expr::Kind::Function) {
            shape.outputs.append({OutputSource::Aggregate, int(shape.aggregates.size())});
            shape.aggregates.append(item.expr.get());
        } else if (const int pos = factPosition(item.expr); pos >= 0) {
            shape.outputs.append({OutputSource::Fact, pos});
        } else if (isBoundColumn(item.expr) && item.expr->table == shape.keyed &&
                   keyedGrouped.contains(columnIndex(keyed, item.expr->text))) {
            shape.outputs.append({OutputSource::Keyed, columnIndex(keyed, item.expr->text)});
        } else {
            return std::nullopt;
        }
    }
    // The groups are ordered by grouped columns of the facts, after grouped
    // columns of the keyed table that lead the order.
    for (const OrderItem &o : s.orderBy) {
        const ExprPtr e = orderedExpression(s, o);
        if (const int pos = factPosition(e); pos >= 0) {
            shape.order.append({pos, o.desc});
            continue;
        }
        const int column = isBoundColumn(e) && e->table == shape.keyed ? columnIndex(keyed, e->text) : -1;
        // The keyed order ranks whole groups ahead of the facts' order, so it can only lead. ORDER
        // BY k.NAME, f.DAY is split into the two lists; ORDER BY f.DAY, k.NAME is refused, as is
        // ordering by an aggregate.
        if (column < 0 || !keyedGrouped.contains(column) || !shape.order.isEmpty())
            return std::nullopt;
        shape.keyedOrder.append({column, o.desc});
    }
    return shape;
}

std::optional<QList<int>> sumsInMemory(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params)
{
    QList<int> decimals;
    for (const Expr *a : shape.aggregates) {
        if (a->text != QLatin1String("SUM"))
            return std::nullopt;
        const ValueType t = typeOf(*a->args[0], plan, params);
        if (!t.exact || t.isTemporal() || t.precision > 18)
            return std::nullopt;
        // One entry per aggregate, in the order of shape.aggregates: an exact Double with
        // precision 2 adds 2, an exact whole number adds -1.
        decimals << (t.type == QMetaType::Double ? t.precision : -1);
    }
    const TableInstance &facts = plan.tables[shape.facts];
    for (int c : shape.grouped) {
        const SourceColumn &column = facts.columns[c];
        if (column.blob || (column.type == QMetaType::QString && !column.binaryOrder))
            return std::nullopt;
    }
    return decimals;
}

}  // namespace data::localsql::keyedjoin
