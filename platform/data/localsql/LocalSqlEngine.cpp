// Runs a text on one server, or across databases through the in-memory joins or the local copies.

#include "platform/data/localsql/LocalSqlEngine.h"

#include "platform/data/QueryRows.h"
#include "platform/data/StatementCount.h"
#include "platform/data/localsql/HashJoin.h"
#include "platform/data/localsql/KeyedJoin.h"
#include "platform/data/localsql/LocalPlan.h"
#include "platform/data/localsql/LocalStore.h"
#include "platform/data/localsql/SemiJoin.h"
#include "platform/data/localsql/ServerRows.h"
#include "platform/data/localsql/SqlLexer.h"
#include "platform/data/localsql/SqlParser.h"
#include "platform/data/localsql/SqlWriter.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace data::localsql {

namespace {

// Ends every refusal in one form: the reason, a colon and a line break, then the full text. The
// return type is void but the function always throws, so callers need no path after it.
[[noreturn]] void fail(const QString &why, const QString &sql)
{
    throw LocalSqlError((why + QStringLiteral(":\n") + sql).toStdString());
}

// A single-server text the server refused, in this engine's words.
[[noreturn]] void failServer(const QSqlError &error, const QString &sql)
{
    // Goes first because it may throw an error of its own for this server error; the general
    // failure below is reached only when it returns.
    throwIfValueRefused(error, sql);
    fail(error.text(), sql);
}

// Declared ahead because the two collectors call each other: a select holds expressions, and an
// expression may hold a sub-select.
void collectTables(const Select &first, QList<const TableRef *> &out);

void collectTablesIn(const ExprPtr &e, QList<const TableRef *> &out)
{
    if (!e)
        return;
    if (e->sub)
        collectTables(*e->sub, out);
    for (const ExprPtr &a : e->args)
        collectTablesIn(a, out);
}

// Gathers the FROM items of the whole UNION chain, going down through join conditions, select
// items, WHERE, GROUP BY and HAVING into their sub-selects. The pointers lead into the parsed
// tree, so the list is valid only while that tree lives and its FROM lists are unchanged. A table
// named twice is listed twice.
void collectTables(const Select &first, QList<const TableRef *> &out)
{
    for (const Select *s = &first; s; s = s->unionNext.get()) {
        for (const TableRef &r : s->from) {
            out.append(&r);
            collectTablesIn(r.on, out);
        }
        for (const SelectItem &i : s->items)
            collectTablesIn(i.expr, out);
        collectTablesIn(s->where, out);
        for (const ExprPtr &g : s->groupBy)
            collectTablesIn(g, out);
        collectTablesIn(s->having, out);
    }
}

// Holds the state of one query. run() picks the route by counting the physical databases: one
// database gets the text itself, otherwise the query is planned and joined in memory or over local
// copies. Connections and table columns are looked up once and shared by these steps.
class Engine {
public:
    Engine(const QString &sql, const QMap<QString, QVariant> &params, const QString &own,
           const ConnectionResolver &resolve, RunOptions options)
        : m_sql(sql), m_params(params), m_own(own), m_resolve(resolve), m_options(options)
    {
    }

    void run(RowSink &sink)
    {
        const QList<Token> tokens = tokenize(m_sql);
        SelectPtr root;
        ParseNotes notes;
        // The notes filled by the parse matter later: they tell runOnServer which quoted tokens
        // are tables or constants. When the parse fails they are not used, and a null pointer is
        // passed instead.
        try {
            root = parseSelect(m_sql, &notes);
        } catch (const LocalSqlError &) {
            // A text outside the local subset may still run on one server.
            if (physicalIds(tokens, nullptr).size() != 1)
                throw;
            return runOnServer(tokens, nullptr, sink);
        }
        // Databases are counted by physical id, so two connection names leading to the same
        // database still run as one server text. A query that names no table gives a count of zero
        // and goes to runLocally.
        if (physicalIds(tokens, root.get()).size() == 1) {
            // The in-memory join is tried only when the option asks for it and the first select
            // has a GROUP BY. Planning changes the tree, which does no harm if the join declines:
            // runOnServer builds its text from the tokens, not from the tree.
            if (!m_options.groupJoinsInMemory || root->groupBy.isEmpty() || !joinInMemory(root, sink))
                runOnServer(tokens, &notes, sink);
            return;
        }
        runLocally(root, sink);
    }

private:
    ResolvedConnection connection(const QString &name)
    {
        // An empty name means the query's own connection, and case is ignored. With the own
        // connection "Main", the names "", "main" and "MAIN" all share the key "MAIN", and the
        // resolver is then given the spelling "Main".
        const QString key = name.isEmpty() ? m_own.toUpper() : name.toUpper();
        if (key.isEmpty())
            fail(QStringLiteral("A table of the query names no database"), m_sql);
        auto it = m_connections.find(key);
        if (it != m_connections.end())
            return *it;
        const std::optional<ResolvedConnection> found = m_resolve ? m_resolve(key == m_own.toUpper() ? m_own : name)
                                                                  : std::nullopt;
        if (!found)
            fail(QStringLiteral("Unknown database connection \"%1\"").arg(name.isEmpty() ? m_own : name), m_sql);
        // Stored only after a successful lookup; an unknown name or an empty resolver has thrown
        // by now.
        m_connections.insert(key, *found);
        return *found;
    }

    // The physical databases the text reads. Without a parse, unprefixed
    // tables are assumed to be in the query's own database when it has one.
    QSet<QString> physicalIds(const QList<Token> &tokens, const Select *root)
    {
        QSet<QString> ids;
        if (root) {
            QList<const TableRef *> refs;
            collectTables(*root, refs);
            for (const TableRef *r : refs)
                ids.insert(connection(r->connection).physicalId);
            return ids;
        }
        QString conn, table;
        // Without a tree any quoted token that splits into a connection and a table counts, even a
        // plain string constant, and a connection that cannot be resolved throws here.
        for (const Token &t : tokens)
            if ((t.kind == TokenKind::String || t.kind == TokenKind::DoubleQuoted) && splitPrefixedName(t.text, &conn, &table))
                ids.insert(connection(conn).physicalId);
        // Own database A and a prefixed table in B give two ids, so run() passes on the parse
        // error instead of sending the text to either server.
        if (!m_own.isEmpty())
            ids.insert(connection({}).physicalId);
        return ids;
    }

    // Every table in one database: the text runs there with its prefixes
    // stripped and its parameters bound. Without parse notes (a text the
    // parser does not read) every prefixed quoted name counts as a table.
    void runOnServer(const QList<Token> &tokens, const ParseNotes *notes, RowSink &sink)
    {
        QString text;
        QList<QVariant> binds;
        QSqlDatabase db;
        // Position in m_sql up to which the text has been carried over. Each replacement first
        // copies the untouched stretch before its token, then skips the token. For a token at
        // position 11 with length 3, characters 0 to 10 are copied, the replacement follows, and
        // copying goes on at 14. Tokens must therefore come in text order.
        qsizetype copied = 0;
        QString conn, table;
        for (const Token &t : tokens) {
            QString replacement;
            bool replace = false;
            if ((t.kind == TokenKind::String || t.kind == TokenKind::DoubleQuoted)
                && (!notes || notes->prefixedTables.contains(t.pos)) && splitPrefixedName(t.text, &conn, &table)) {
                replacement = table;
                replace = true;
                // The first prefixed table decides the database. The others may carry another
                // connection name, but run() has found that they share one physical id.
                if (!db.isValid())
                    db = connection(conn).db;
            } else if (t.kind == TokenKind::Param) {
                // A value is added for each occurrence, so a parameter used twice gives two
                // question marks and two values, in the order the server counts them.
                binds.append(paramValue(m_params, t.text, m_sql));
                replacement = QStringLiteral("?");
                replace = true;
            } else if (t.kind == TokenKind::DoubleQuoted && notes && notes->doubleQuotedConstants.contains(t.pos)) {
                // The constant becomes a single-quoted string with its inner quotes doubled: it's
                // turns into 'it''s'.
                replacement = u'\'' + QString(t.text).replace(u'\'', QStringLiteral("''")) + u'\'';
                replace = true;
            }
            if (replace) {
                text += m_sql.mid(copied, t.pos - copied) + replacement;
                copied = t.pos + t.len;
            }
        }
        text += m_sql.mid(copied);
        // No prefixed table was met, so the query's own connection is used; connection() throws if
        // there is none.
        if (!db.isValid())
            db = connection({}).db;
        if (!db.isOpen() && !db.open())
            fail(QStringLiteral("Cannot open the database: %1").arg(db.lastError().text()), m_sql);

        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(text))
            failServer(q.lastError(), m_sql);
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        countStatement();
        tellSentRead(q);
        if (!q.exec())
            failServer(q.lastError(), m_sql);
        QList<Column> columns;
        const QSqlRecord rec = describedColumns(q);
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            constexpr int sqlText = 452;  // the client library's type code of CHAR (odd when nullable)
            // Clearing the lowest bit makes 452 and 453 compare equal, so nullable and
            // non-nullable CHAR columns are both marked. A negative length or precision, Qt's mark
            // for unknown, becomes 0.
            columns.append({f.name(), QMetaType::Type(f.metaType().id()), int(qMax(0, f.length())),
                            int(qMax(0, f.precision())), (f.typeID() & ~1) == sqlText});
        }
        sink.begin(columns);
        QueryRows rows(q, int(rec.count()));
        std::vector<QVariant> row;
        // The sink may move the values out, so the row is emptied before the next read; clear()
        // keeps the reserved memory, and one buffer serves the whole result.
        for (row.reserve(size_t(rec.count())); rows.next(row); row.clear())
            sink.row(row.data());
        // Checked after the loop because a failed read ends it just as the last row does. By then
        // the sink may already have received rows.
        if (rows.error().isValid())
            failServer(rows.error(), m_sql);
    }

    void loadTable(TableInstance &inst)
    {
        // Set before the cache is asked, since the cache holds only columns and each instance
        // needs its own connection. The key uses the physical id, so the same table reached under
        // two connection names is described once.
        inst.resolved = connection(inst.connection);
        const QString key = inst.resolved.physicalId + u'|' + inst.table.toUpper();
        auto cached = m_schemas.find(key);
        if (cached != m_schemas.end()) {
            inst.columns = *cached;
            return;
        }
        QSqlDatabase db = inst.resolved.db;
        if (!db.isOpen() && !db.open())
            fail(QStringLiteral("Cannot open the database of \"%1\": %2").arg(inst.connection, db.lastError().text()), m_sql);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The columns in their order, then the columns that lead an active
        // index (a count per column fetched five times the records).
        q.prepare(QStringLiteral(
            "SELECT 0, TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
            "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SUB_TYPE, COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
            "RF.RDB$FIELD_POSITION "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ? "
            "UNION ALL SELECT 1, TRIM(S.RDB$FIELD_NAME), NULL, NULL, NULL, NULL, NULL, NULL, NULL "
            "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE I.RDB$RELATION_NAME = ? AND S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
            "ORDER BY 1, 9"));
        // The catalog holds unquoted names in upper case. The name is bound twice, once for each
        // half of the UNION.
        q.bindValue(0, inst.table.toUpper());
        q.bindValue(1, inst.table.toUpper());
        countStatement();
        tellSentRead(q);
        if (!q.exec())
            fail(QStringLiteral("Cannot read the columns of %1: %2").arg(inst.table, q.lastError().text()), m_sql);
        QList<SourceColumn> columns;
        while (q.next()) {
            // Rows marked 1 name index columns. The sort on the first field puts them after all
            // rows marked 0, so the column list is complete when they are matched against it.
            if (q.value(0).toInt() == 1) {
                const QString name = q.value(1).toString();
                for (SourceColumn &c : columns)
                    if (c.name == name)
                        c.leadsIndex = true;
                continue;
            }
            SourceColumn c;
            c.name = q.value(1).toString();
            c.binaryOrder = q.value(7).toInt() == 0;
            const int type = q.value(2).toInt();
            const int scale = q.value(3).toInt();
            switch (type) {
            case 7:   // SMALLINT
            case 8:   // INTEGER
                // A negative scale marks a decimal kept as a scaled integer, so its values need a
                // floating type; the same integer type with scale 0 stays an integer.
                c.type = scale < 0 ? QMetaType::Double : QMetaType::Int;
                break;
            case 16:  // BIGINT
                c.type = scale < 0 ? QMetaType::Double : QMetaType::LongLong;
                break;
            case 10:  // FLOAT
            case 27:  // DOUBLE PRECISION
                c.type = QMetaType::Double;
                break;
            case 12:
                c.type = QMetaType::QDate;
                break;
            case 35:
                c.type = QMetaType::QDateTime;
                break;
            case 13:
                c.type = QMetaType::QTime;
                break;
            case 23:
                c.type = QMetaType::Bool;
                break;
            case 14:  // CHAR
                c.fixedChar = true;
                [[fallthrough]];
            case 37:  // VARCHAR
                c.type = QMetaType::QString;
                c.size = q.value(4).toInt();
                break;
            case 261:  // BLOB
                c.blob = true;
                c.type = q.value(6).toInt() == 1 ? QMetaType::QString : QMetaType::QByteArray;
                break;
            default:
                // Raised for any such column of the table, whether or not the query reads it, and
                // before anything is stored in the cache.
                fail(QStringLiteral("The column %1.%2 has a type the local engine cannot copy").arg(inst.table, c.name),
                     m_sql);
            }
            // For decimals size holds the total digits and precision the digits after the point: a
            // precision of 9 with scale -2 gives size 9 and precision 2.
            if (scale < 0) {
                c.size = q.value(5).toInt();
                c.precision = -scale;
            }
            columns.append(c);
        }
        // The catalog query does not fail for a table that does not exist; it returns no column
        // rows, which is how an unknown name is noticed.
        if (columns.isEmpty())
            fail(QStringLiteral("Unknown table %1 in \"%2\"").arg(inst.table, inst.connection.isEmpty() ? m_own : inst.connection),
                 m_sql);
        m_schemas.insert(key, columns);
        inst.columns = columns;
    }

    // False when no in-memory join takes the text's shape; nothing is given then.
    bool joinInMemory(const SelectPtr &root, RowSink &sink)
    {
        const LocalPlan plan = planQuery(root, m_sql, [this](TableInstance &inst) { loadTable(inst); }, m_params);
        return joinInMemory(plan, sink);
    }
    bool joinInMemory(const LocalPlan &plan, RowSink &sink)
    {
        // The first join that accepts the plan ends the chain. One that declines must leave the
        // sink untouched, because the next one, or the caller's fallback, starts the result from
        // its beginning.
        return runKeyedJoin(plan, m_params, m_sql, sink) || runSemiJoin(plan, m_params, m_sql, sink) ||
               runHashJoin(plan, m_params, m_sql, sink);
    }

    void runLocally(const SelectPtr &root, RowSink &sink)
    {
        LocalPlan plan = planQuery(root, m_sql, [this](TableInstance &inst) { loadTable(inst); }, m_params);
        if (joinInMemory(plan, sink))
            return;
        LocalStore store(m_sql);
        // Every table is copied before the query runs, and its position in the plan is the number
        // the store knows it by. The plan must keep its order from here on.
        for (int i = 0; i < plan.tables.size(); ++i)
            store.copyTable(i, plan.tables[i], plan, m_params);
        WriteContext ctx{&plan, &m_params, m_sql, {}};
        // Writing the text also fills ctx.binds, so it has to come before the query that passes
        // them on.
        const QString localSql = writeLocalQuery(ctx);
        sink.begin(plan.outputs);
        store.query(localSql, ctx.binds, plan.outputs, sink);
    }

    QString m_sql;
    // The parameters and the resolver are held by reference, so an Engine must not outlive the
    // call that supplied them; run() uses it only as a temporary.
    const QMap<QString, QVariant> &m_params;
    QString m_own;
    const ConnectionResolver &m_resolve;
    RunOptions m_options;
    QHash<QString, ResolvedConnection> m_connections;
    QHash<QString, QList<SourceColumn>> m_schemas;
};

}  // namespace

// Works on tokens alone, so it also answers for texts the parser cannot read. Names differing only
// in case are given once, in the spelling met first.
QStringList connectionNames(const QString &sql)
{
    QList<Token> tokens;
    try {
        tokens = tokenize(sql);
    } catch (const LocalSqlError &) {
        return {};  // the server reports the broken text
    }
    QStringList names;
    QString conn, table;
    for (const Token &t : tokens)
        if ((t.kind == TokenKind::String || t.kind == TokenKind::DoubleQuoted) && splitPrefixedName(t.text, &conn, &table)
            && !names.contains(conn, Qt::CaseInsensitive))
            names.append(conn);
    return names;
}

bool namesConnections(const QString &sql) { return !connectionNames(sql).isEmpty(); }

// Takes the values by moving them, leaving the caller's array to be refilled. The array must hold
// one value per result column, so the columns have to be set before the first row.
void ResultSetSink::row(QVariant *values)
{
    QList<QVariant> row;
    row.reserve(result.columns.size());
    for (qsizetype i = 0; i < result.columns.size(); ++i)
        row.append(std::move(values[i]));
    result.rows.append(std::move(row));
}

// Makes room for count more rows and notes where each one's cells start, so they can be filled in
// place. With 10 rows present, a count of 5 and 3 columns, rows 10 to 14 get three empty cells
// each, and m_next becomes three zeros.
void ResultSetSink::expectRows(qsizetype count)
{
    const qsizetype width = result.columns.size();
    const qsizetype first = result.rows.size();
    result.rows.resize(first + count);
    m_rows.clear();
    for (qsizetype r = first; r < result.rows.size(); ++r) {
        // Sized before its address is taken, because a later resize could move the cells and leave
        // the noted pointer dangling.
        result.rows[r].resize(width);
        m_rows.push_back(result.rows[r].data());
    }
    m_next.assign(size_t(width), 0);
}

void run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
         const ConnectionResolver &resolve, RowSink &sink, RunOptions options)
{
    Engine(sql, params, ownConnection, resolve, options).run(sink);
}

ResultSet run(const QString &sql, const QMap<QString, QVariant> &params, const QString &ownConnection,
              const ConnectionResolver &resolve, RunOptions options)
{
    ResultSetSink sink;
    run(sql, params, ownConnection, resolve, sink, options);
    // The move is spelled out because a member of a local object is not moved on return by itself;
    // without it the rows would be returned as a copy.
    return std::move(sink.result);
}

}  // namespace data::localsql
