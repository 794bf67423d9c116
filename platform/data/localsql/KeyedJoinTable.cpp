// The keyed join's keyed table: read whole or by the groups' keys, held by its key, ranked in order.

#include "platform/data/localsql/KeyedJoinRun.h"

#include "platform/data/QueryRows.h"

#include <QSqlError>
#include <algorithm>
#include <vector>

namespace data::localsql::keyedjoin {

namespace {

// The held rows' places in the keyed order (`at`: each order column's place
// in a row), as the server orders them; equal rows alike.
QList<int> ranksInMemory(const KeyedRows &keyed, const QList<QPair<int, bool>> &order, const QList<int> &at)
{
    const qsizetype n = keyed.width ? keyed.values.size() / keyed.width : 0;
    const auto compare = [&](qsizetype x, qsizetype y) {
        for (qsizetype i = 0; i < at.size(); ++i)
            if (const int c = RowGroups::compare(keyed.values[x * keyed.width + at[i]], keyed.values[y * keyed.width + at[i]]))
                return order[i].second ? -c : c;
        return 0;
    };
    std::vector<qsizetype> sorted(static_cast<size_t>(n));
    for (qsizetype r = 0; r < n; ++r)
        sorted[size_t(r)] = r;
    std::sort(sorted.begin(), sorted.end(), [&](qsizetype x, qsizetype y) { return compare(x, y) < 0; });
    QList<int> ranks(n, 0);
    int rank = -1;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        ranks[sorted[i]] = rank;
    }
    return ranks;
}

}  // namespace

bool readableByKeys(const LocalPlan &plan, const Shape &shape)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    if (!keyed.columns[shape.keyedKey].leadsIndex)
        return false;
    for (const auto &[column, desc] : shape.keyedOrder) {
        const SourceColumn &c = keyed.columns[column];
        if (c.blob || (c.type == QMetaType::QString && !c.binaryOrder))
            return false;
    }
    return true;
}

std::optional<DriverKeys> keysOfGroups(const LocalPlan &plan, const Shape &shape, const RowGroups &groups)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    if (!readableByKeys(plan, shape))
        return std::nullopt;
    DriverKeys keys = DriverKeys::of(shape.keyedKey, keyed.columns[shape.keyedKey]);
    const int keyAt = int(shape.grouped.indexOf(shape.factKey));
    for (int g = 0; g < groups.count() && keys.values.size() <= DriverKeysAtMost; ++g)
        keys.add(groups.key(g, keyAt));
    if (keys.values.size() > DriverKeysAtMost)
        return std::nullopt;
    return keys;
}

QString keyedRead(const LocalPlan &plan, const Shape &shape, WriteContext &ctx, bool whole)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    QString text = selectUsedColumns(keyed) + whereOf(keyed, ctx);
    if (whole && !shape.keyedOrder.isEmpty()) {
        QStringList order;
        for (const auto &[column, desc] : shape.keyedOrder)
            order << QStringLiteral("T.") + keyed.columns[column].name + (desc ? QStringLiteral(" DESC") : QString());
        text += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return text;
}

std::optional<KeyedRows> readKeyed(const LocalPlan &plan, const Shape &shape, const QMap<QString, QVariant> &params,
                                   const QString &sql, const QSet<size_t> *joined,
                                   const DriverKeys *keys, WholeKeyedAhead *ahead)
{
    const TableInstance &keyed = plan.tables[shape.keyed];
    WriteContext ctx{&plan, &params, sql, {}};
    const QString keyedText = keyedRead(plan, shape, ctx, false);
    QList<int> orderAt;
    for (const auto &[column, desc] : shape.keyedOrder)
        orderAt << int(keyed.used.indexOf(column));
    const int keyAt = int(keyed.used.indexOf(shape.keyedKey));
    const bool keyedChar = keyed.columns[shape.keyedKey].fixedChar;
    const qsizetype width = keyed.used.size();
    std::vector<bool> fixedChar;  // CHAR values are held without their padding
    for (int c : keyed.used)
        fixedChar.push_back(keyed.columns[c].fixedChar);
    KeyedRows out;
    out.width = width;
    // At most one row per joined key is held: reserved, the values are not
    // copied as they grow, beside the groups at their largest.
    if (joined) {
        out.values.reserve(qsizetype(joined->size()) * width);
        out.rows.reserve(joined->size());
    }
    // Holds the row whose values `value` gives: false when its key repeats.
    const auto hold = [&](const auto &value) {
        const QVariant key = value(keyAt);
        if (key.isNull())
            return true;  // equal to nothing
        QString text = keyOf(key, keyedChar);
        if (joined && !joined->contains(qHash(text)))
            return true;
        const qsizetype before = out.rows.size();
        out.rows.emplace(std::move(text), out.values.size());
        if (out.rows.size() == before)
            return false;
        for (int i = 0; i < width; ++i)
            out.values.append(fixedChar[size_t(i)] ? unpadded(value(i)) : value(i));
        return true;
    };
    if (keys) {
        QSqlQuery q = serverQuery(keyed, sql);
        KeyLists lists(keyedText, !keyed.pushed.isEmpty(), keyed.columns[keys->column].name, ctx.binds, keys->values);
        const auto take = [&hold](QVariant *row) { return hold([row](int i) { return row[i]; }); };
        if (!readLists(lists, q, int(width), take, sql))
            return std::nullopt;
        if (!orderAt.isEmpty())
            out.ranks = ranksInMemory(out, shape.keyedOrder, orderAt);
        return out;
    }
    // Read through the client library: the driver made a value list per row.
    std::optional<QSqlQuery> kq;
    std::optional<QueryRows> rows;
    QString keyedSql;
    if (ahead && ahead->rows()) {
        keyedSql = ahead->text();
    } else {
        keyedSql = keyedRead(plan, shape, ctx, true);
        kq.emplace(runOnServer(keyed, keyedSql, ctx.binds, sql));
        rows.emplace(*kq, int(width));
    }
    std::vector<QVariant> values;
    const auto nextRow = [&]() -> const QVariant * {
        if (!rows)
            return ahead->rows()->next();
        values.clear();
        return rows->next(values) ? values.data() : nullptr;
    };
    int rank = -1;
    while (const QVariant *row = nextRow()) {
        const qsizetype at = out.values.size();
        if (!hold([row](int i) -> const QVariant & { return row[i]; }))
            return std::nullopt;
        if (orderAt.isEmpty() || out.values.size() == at)
            continue;
        // Rows equal in the order stay next to each other among those held, so ranks among them keep the order.
        bool same = rank >= 0;
        for (int i = 0; same && i < orderAt.size(); ++i)
            same = RowGroups::compare(out.values[at - width + orderAt[i]], out.values[at + orderAt[i]]) == 0;
        out.ranks << (same ? rank : ++rank);
    }
    if (const QSqlError failed = rows ? rows->error() : ahead->rows()->error(); failed.isValid())
        failOnServer(failed, keyedSql, sql);
    return out;
}

}  // namespace data::localsql::keyedjoin
