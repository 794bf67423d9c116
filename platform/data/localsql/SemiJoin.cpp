// A key kept when another database holds it, filtered in memory.

#include "platform/data/localsql/SemiJoin.h"

#include "platform/data/localsql/ServerRows.h"

#include <QSet>
#include <QSqlError>
#include <optional>
#include <vector>

namespace data::localsql {

namespace {

struct Shape {
    int table = -1, other = -1;    // table instances
    int key = -1, otherKey = -1;   // the compared columns
    QList<int> outputs;            // the table's column of each output
    QList<QPair<int, bool>> order; // the table's column, descending
};

std::optional<Shape> shapeOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    if (s.unionNext || s.distinct || !s.groupBy.isEmpty() || s.having || s.from.size() != 1 || s.from[0].on || !s.where)
        return std::nullopt;
    const Expr &in = *s.where;
    if (in.kind != Expr::Kind::InSelect || in.negated || !in.sub || !isBoundColumn(in.args.value(0)))
        return std::nullopt;
    const Select &sub = *in.sub;
    if (sub.unionNext || !sub.groupBy.isEmpty() || sub.having || sub.where || sub.from.size() != 1 || sub.from[0].on ||
        sub.items.size() != 1 || !isBoundColumn(sub.items[0].expr))
        return std::nullopt;
    Shape shape;
    shape.table = s.from[0].instance;
    shape.other = sub.from[0].instance;
    if (shape.table == shape.other || in.args[0]->table != shape.table || sub.items[0].expr->table != shape.other)
        return std::nullopt;
    const TableInstance &table = plan.tables[shape.table];
    const TableInstance &other = plan.tables[shape.other];
    shape.key = columnIndex(table, in.args[0]->text);
    shape.otherKey = columnIndex(other, sub.items[0].expr->text);
    if (shape.key < 0 || shape.otherKey < 0 || !joinableTypes(table.columns[shape.key], other.columns[shape.otherKey]))
        return std::nullopt;
    // Texts equal only as the server's own collation says: keep to binary ones.
    for (const SourceColumn *c : {&table.columns[shape.key], &other.columns[shape.otherKey]})
        if (c->blob || !c->binaryOrder)
            return std::nullopt;

    for (const SelectItem &item : s.items) {
        if (item.star || !isBoundColumn(item.expr) || item.expr->table != shape.table)
            return std::nullopt;
        shape.outputs.append(columnIndex(table, item.expr->text));
    }
    for (const OrderItem &o : s.orderBy) {
        const ExprPtr e = orderedExpression(s, o);
        if (!isBoundColumn(e) || e->table != shape.table)
            return std::nullopt;
        shape.order.append({columnIndex(table, e->text), o.desc});
    }
    if (shape.outputs.contains(-1))
        return std::nullopt;
    return shape;
}

}  // namespace

bool runSemiJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql, RowSink &sink)
{
    const std::optional<Shape> shape = shapeOf(plan);
    if (!shape)
        return false;
    const TableInstance &table = plan.tables[shape->table];
    const TableInstance &other = plan.tables[shape->other];

    // The other table's values, told apart by its server: it sends each once
    // (fetching a row costs more than its sort). Values equal but for
    // trailing blanks are one value to the server, so keys drop them.
    WriteContext otherCtx{&plan, &params, sql, {}};
    const QString valuesSql =
        QStringLiteral("SELECT DISTINCT T.%1 FROM %2 T").arg(other.columns[shape->otherKey].name, other.table) +
        whereOf(other, otherCtx);
    QSqlQuery vq = runOnServer(other, valuesSql, otherCtx.binds, sql);
    QSet<QString> values;
    while (vq.next()) {
        const QVariant v = vq.value(0);
        if (!v.isNull())  // equal to nothing
            values.insert(keyOf(v, true));
    }
    if (vq.lastError().isValid())
        failOnServer(vq.lastError(), valuesSql, sql);

    // The table's rows in order, kept when their key is among the values.
    WriteContext ctx{&plan, &params, sql, {}};
    QStringList select, order;
    QList<int> read;  // the table's columns read, in the select's order
    for (int c : shape->outputs + QList<int>{shape->key})
        if (!read.contains(c)) {
            read.append(c);
            select << QStringLiteral("T.") + table.columns[c].name;
        }
    for (const auto &[column, desc] : shape->order)
        order << QStringLiteral("T.") + table.columns[column].name + (desc ? QStringLiteral(" DESC") : QString());
    QString rowsSql = QStringLiteral("SELECT %1 FROM %2 T").arg(select.join(QStringLiteral(", ")), table.table) + whereOf(table, ctx);
    if (!order.isEmpty())
        rowsSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    QSqlQuery rq = runOnServer(table, rowsSql, ctx.binds, sql);
    const int keyAt = int(read.indexOf(shape->key));
    std::vector<int> outputAt;
    for (int c : shape->outputs)
        outputAt.push_back(int(read.indexOf(c)));
    sink.begin(plan.outputs);
    std::vector<QVariant> row(outputAt.size());
    while (rq.next()) {
        const QVariant key = rq.value(keyAt);
        if (key.isNull() || !values.contains(keyOf(key, true)))
            continue;
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = asOutput(rq.value(outputAt[i]), plan.outputs[qsizetype(i)]);
        sink.row(row.data());
    }
    if (rq.lastError().isValid())
        failOnServer(rq.lastError(), rowsSql, sql);
    return true;
}

}  // namespace data::localsql
