// A grouped join to a keyed table, grouped on the server and joined in memory.

#include "platform/data/localsql/KeyedJoin.h"

#include "platform/data/localsql/SqlWriter.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace data::localsql {

namespace {

// Where an output column's value comes from.
struct OutputSource {
    enum Kind { Fact, Keyed, Aggregate } kind;
    int index;  // fact: position in the grouped columns; keyed: column; aggregate: position
};

struct Shape {
    int facts = -1, keyed = -1;       // table instances
    int factKey = -1, keyedKey = -1;  // the joined columns
    QList<int> grouped;               // the fact columns grouped on, in the server's select order
    QList<const Expr *> aggregates;
    QList<OutputSource> outputs;
    QList<QPair<int, bool>> order;  // a position in `grouped`, descending
};

int columnIndex(const TableInstance &t, const QString &name)
{
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isColumn(const ExprPtr &e) { return e && e->kind == Expr::Kind::Column && e->table >= 0; }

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

bool joinableTypes(const SourceColumn &a, const SourceColumn &b)
{
    if (a.type == QMetaType::QString && b.type == QMetaType::QString)
        return true;
    const auto integral = [](QMetaType::Type t) { return t == QMetaType::Int || t == QMetaType::LongLong; };
    return integral(a.type) && integral(b.type);
}

std::optional<Shape> shapeOf(const LocalPlan &plan)
{
    const Select &s = *plan.root;
    if (s.unionNext || s.distinct || s.having || s.where || s.from.size() != 2 || s.groupBy.isEmpty() ||
        s.from[0].on || s.from[1].join != TableRef::Join::Inner)
        return std::nullopt;
    const ExprPtr &on = s.from[1].on;
    if (!on || on->kind != Expr::Kind::Binary || on->text != QLatin1String("=") || !isColumn(on->args[0]) ||
        !isColumn(on->args[1]) || on->args[0]->table == on->args[1]->table)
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
    const Expr &factSide = *on->args[on->args[0]->table == shape.facts ? 0 : 1];
    const Expr &keyedSide = *on->args[on->args[0]->table == shape.facts ? 1 : 0];
    shape.factKey = columnIndex(facts, factSide.text);
    shape.keyedKey = columnIndex(keyed, keyedSide.text);
    if (shape.factKey < 0 || shape.keyedKey < 0 ||
        !joinableTypes(facts.columns[shape.factKey], keyed.columns[shape.keyedKey]))
        return std::nullopt;

    QList<int> keyedGrouped;
    for (const ExprPtr &g : s.groupBy) {
        if (!isColumn(g))
            return std::nullopt;
        const int column = columnIndex(plan.tables[g->table], g->text);
        if (column < 0)
            return std::nullopt;
        QList<int> &list = g->table == shape.facts ? shape.grouped : keyedGrouped;
        if (!list.contains(column))
            list.append(column);
    }
    if (!shape.grouped.contains(shape.factKey))
        return std::nullopt;

    // A plain column of the select list must be grouped, as the server requires.
    auto factPosition = [&](const ExprPtr &e) {
        return isColumn(e) && e->table == shape.facts ? shape.grouped.indexOf(columnIndex(facts, e->text)) : -1;
    };
    for (const SelectItem &item : s.items) {
        if (item.expr->kind == Expr::Kind::Function) {
            shape.outputs.append({OutputSource::Aggregate, int(shape.aggregates.size())});
            shape.aggregates.append(item.expr.get());
        } else if (const int pos = factPosition(item.expr); pos >= 0) {
            shape.outputs.append({OutputSource::Fact, pos});
        } else if (isColumn(item.expr) && item.expr->table == shape.keyed &&
                   keyedGrouped.contains(columnIndex(keyed, item.expr->text))) {
            shape.outputs.append({OutputSource::Keyed, columnIndex(keyed, item.expr->text)});
        } else {
            return std::nullopt;
        }
    }
    // The server orders the groups: only by grouped columns of the facts.
    for (const OrderItem &o : s.orderBy) {
        ExprPtr e = o.expr;
        if (o.position > 0)
            e = s.items.value(o.position - 1).expr;
        else if (e && e->outputRef >= 0)
            e = s.items.value(e->outputRef).expr;
        const int pos = factPosition(e);
        if (pos < 0)
            return std::nullopt;
        shape.order.append({pos, o.desc});
    }
    return shape;
}

[[noreturn]] void fail(const QString &why, const QString &sql)
{
    throw LocalSqlError(QStringLiteral("Cross-database query failed: %1:\n%2").arg(why, sql).toStdString());
}

QSqlQuery runOnServer(const TableInstance &t, const QString &text, const QList<QVariant> &binds, const QString &sql)
{
    QSqlDatabase db = t.resolved.db;
    if (!db.isOpen() && !db.open())
        fail(QStringLiteral("cannot open the database of %1: %2").arg(t.connection, db.lastError().text()), sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        fail(q.lastError().text() + QStringLiteral("\n") + text, sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        fail(q.lastError().text() + QStringLiteral("\n") + text, sql);
    return q;
}

QString whereOf(const TableInstance &t, WriteContext &ctx)
{
    QStringList conditions;
    for (const ExprPtr &cond : t.pushed)
        conditions << writeServerCondition(*cond, ctx);
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// A CHAR value without its padding, as the local copies hold it.
QVariant unpadded(const QVariant &v)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    QString text = v.toString();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

QString keyOf(const QVariant &v, bool fixedChar)
{
    return fixedChar ? unpadded(v).toString() : v.toString();
}

// The value as the local path returns a column of that type.
QVariant asOutput(const QVariant &v, const Column &c)
{
    if (v.isNull())
        return QVariant(QMetaType(c.type));
    switch (c.type) {
    case QMetaType::Int: return v.toInt();
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Double: return v.toDouble();
    case QMetaType::Bool: return v.toLongLong() != 0;
    case QMetaType::QDate: return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    case QMetaType::QDateTime:
        return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    default: return c.fixedChar ? unpadded(v).toString() : v.toString();
    }
}

}  // namespace

std::optional<ResultSet> runKeyedJoin(const LocalPlan &plan, const QMap<QString, QVariant> &params, const QString &sql)
{
    const std::optional<Shape> shape = shapeOf(plan);
    if (!shape)
        return std::nullopt;
    const TableInstance &facts = plan.tables[shape->facts];
    const TableInstance &keyed = plan.tables[shape->keyed];

    // The keyed rows first: a repeated key leaves the query to the local path.
    QStringList keyedColumns;
    for (int c : keyed.used)
        keyedColumns << QStringLiteral("T.") + keyed.columns[c].name;
    WriteContext keyedCtx{&plan, &params, sql, {}};
    const QString keyedSql = QStringLiteral("SELECT %1 FROM %2 T").arg(keyedColumns.join(QStringLiteral(", ")), keyed.table) +
                             whereOf(keyed, keyedCtx);
    QSqlQuery kq = runOnServer(keyed, keyedSql, keyedCtx.binds, sql);
    const int keyAt = int(keyed.used.indexOf(shape->keyedKey));
    const bool keyedChar = keyed.columns[shape->keyedKey].fixedChar;
    // One list holds every keyed row's values, each row at its offset.
    const qsizetype width = keyed.used.size();
    QList<QVariant> keyedValues;
    QHash<QString, qsizetype> rows;
    while (kq.next()) {
        const QVariant key = kq.value(keyAt);
        if (key.isNull())
            continue;  // equal to nothing
        const qsizetype before = rows.size();
        rows.emplace(keyOf(key, keyedChar), keyedValues.size());
        if (rows.size() == before)
            return std::nullopt;
        for (int i = 0; i < width; ++i)
            keyedValues.append(kq.value(i));
    }
    if (kq.lastError().isValid())
        fail(kq.lastError().text() + QStringLiteral("\n") + keyedSql, sql);

    // The facts grouped, summed and ordered by their server.
    WriteContext ctx{&plan, &params, sql, {}};
    QStringList select, groups, order;
    for (int c : shape->grouped)
        groups << QStringLiteral("T.") + facts.columns[c].name;
    select = groups;
    for (const Expr *a : shape->aggregates)
        select << a->text + u'(' + writeServerCondition(*a->args[0], ctx) + u')';
    for (const auto &[pos, desc] : shape->order)
        order << groups[pos] + (desc ? QStringLiteral(" DESC") : QString());
    QString factSql = QStringLiteral("SELECT %1 FROM %2 T").arg(select.join(QStringLiteral(", ")), facts.table) +
                      whereOf(facts, ctx) + QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    if (!order.isEmpty())
        factSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    QSqlQuery fq = runOnServer(facts, factSql, ctx.binds, sql);

    const int factKeyAt = int(shape->grouped.indexOf(shape->factKey));
    const bool factChar = facts.columns[shape->factKey].fixedChar;
    const int aggregatesAt = int(shape->grouped.size());
    ResultSet result;
    result.columns = plan.outputs;
    const int n = int(shape->outputs.size());
    std::vector<qsizetype> keyedAt(size_t(n), 0);  // a keyed output's place in its row
    for (int i = 0; i < n; ++i)
        if (shape->outputs[i].kind == OutputSource::Keyed)
            keyedAt[size_t(i)] = keyed.used.indexOf(shape->outputs[i].index);
    while (fq.next()) {
        const QVariant key = fq.value(factKeyAt);
        if (key.isNull())
            continue;
        const auto match = rows.constFind(keyOf(key, factChar));
        if (match == rows.constEnd())
            continue;  // the inner join drops it
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const OutputSource &src = shape->outputs[i];
            QVariant v;
            if (src.kind == OutputSource::Fact)
                v = fq.value(src.index);
            else if (src.kind == OutputSource::Aggregate)
                v = fq.value(aggregatesAt + src.index);
            else
                v = keyedValues[*match + keyedAt[size_t(i)]];
            row.append(asOutput(v, result.columns[i]));
        }
        result.rows.append(std::move(row));
    }
    if (fq.lastError().isValid())
        fail(fq.lastError().text() + QStringLiteral("\n") + factSql, sql);
    return result;
}

}  // namespace data::localsql
