// Binding, push-down and column usage of a parsed query.

#include "platform/data/localsql/LocalPlan.h"

#include <QSet>
#include <algorithm>

namespace data::localsql {

namespace {

// The comparison is case-sensitive, so function names must reach the planner in upper case;
// bindExpr would report a lower-case sum as an unsupported function.
bool isAggregate(const QString &name)
{
    return name == QLatin1String("SUM") || name == QLatin1String("AVG") || name == QLatin1String("COUNT")
        || name == QLatin1String("MIN") || name == QLatin1String("MAX");
}

// Gathers the tables an expression reads and sets `blocked` when that set is not enough to judge
// it by. The flag is only ever raised, so one sub-select deep inside blocks the whole expression.
// The sub-select itself is not entered, since it has already blocked the result.
void scanTables(const Expr &e, QSet<int> &tables, bool &blocked)
{
    if (e.kind == Expr::Kind::Column) {
        if (e.table < 0)
            blocked = true;
        else
            tables.insert(e.table);
    }
    if (e.sub || (e.kind == Expr::Kind::Function && (isAggregate(e.text) || e.text.startsWith("CURRENT_"))))
        blocked = true;
    for (const ExprPtr &a : e.args)
        if (a)
            scanTables(*a, tables, blocked);
}

// One SELECT's tables while its names are being bound. `instances` and `names` run in parallel,
// and the parent chain lets a sub-select name the tables of the selects around it. Scopes live on
// the stack of bindCore, so no pointer to one may outlast the binding.
struct Scope {
    QList<int> instances;  // the FROM items of this SELECT
    QList<QString> names;  // alias (or table name) of each, as written
    const Scope *parent = nullptr;
};

// Turns a parsed query into a plan by changing the tree in place and filling m_plan beside it. It
// serves one query: run moves the plan out at the end. The loader and the parameters are held by
// reference and must outlive it.
class Planner {
public:
    Planner(const QString &sql, const TableLoader &load, const QMap<QString, QVariant> &params)
        : m_sql(sql), m_load(load), m_params(params)
    {
    }

    LocalPlan run(const SelectPtr &root)
    {
        m_plan.root = root;
        bindUnion(*root, nullptr);
        // The result's names and types come from the first select. The other selects of a union
        // are compared with it by number of columns, not by type.
        m_plan.outputs = outputColumns(*root);
        for (Select *core = root.get(); core; core = core->unionNext.get())
            if (core != root.get() && outputColumns(*core).size() != m_plan.outputs.size())
                fail(QStringLiteral("The selects of the union have different numbers of columns"));
        // Push-down must come before the columns are collected: a pushed term has left the tree,
        // so a column read by nothing else, as in WHERE a.STATE = 3, is not counted among the
        // columns to copy.
        pushDownAll(*root);
        collectUsed(*root);
        return std::move(m_plan);
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        // Both texts go into one arg call, so a %1 or %2 inside the query's own text is not taken
        // for a placeholder.
        throw LocalSqlError(QStringLiteral("Cannot run the query locally: %1:\n%2").arg(why, m_sql).toStdString());
    }

    // --- binding -----------------------------------------------------------

    void bindUnion(Select &first, const Scope *parent)
    {
        // Each select of a union sees the same outer scope but not its siblings' tables. ORDER BY
        // is bound inside bindCore for a lone select; with a union it is resolved below, against
        // the first select's output.
        for (Select *core = &first; core; core = core->unionNext.get())
            bindCore(*core, parent, core == &first && !first.unionNext);
        if (first.unionNext) {
            // The ORDER BY of a union names output columns only.
            for (OrderItem &o : first.orderBy) {
                if (o.position > 0)
                    continue;
                const int ref = o.expr && o.expr->kind == Expr::Kind::Column && o.expr->qualifier.isEmpty()
                                    ? outputIndexByName(first, o.expr->text)
                                    : -1;
                if (ref < 0)
                    fail(QStringLiteral("The ORDER BY of a union must name its columns"));
                // Positions count from 1 and 0 means unset: a name found as the second output
                // column, index 1, becomes position 2.
                o.position = ref + 1;
            }
        }
    }

    // The order of steps matters: all tables are loaded before any name is looked up, so an ON may
    // be checked against the whole FROM, and the items are bound before GROUP BY, which may take
    // over an item's expression.
    void bindCore(Select &s, const Scope *parent, bool bindOrder)
    {
        Scope scope;
        scope.parent = parent;
        for (TableRef &ref : s.from) {
            TableInstance inst;
            inst.connection = ref.connection;
            inst.table = ref.table;
            m_load(inst);
            // The instance number is the table's index in the plan, read just before the append. A
            // table named twice in the query gets two instances, each with its own pushed
            // conditions and used columns.
            ref.instance = int(m_plan.tables.size());
            m_plan.tables.append(std::move(inst));
            const QString name = ref.alias.isEmpty() ? ref.table : ref.alias;
            // Names must differ within one FROM, ignoring case. A sub-select may repeat an outer
            // name, and then hides it, because bindColumn searches from the inside out.
            for (const QString &existing : scope.names)
                if (existing.compare(name, Qt::CaseInsensitive) == 0)
                    fail(QStringLiteral("The table name or alias %1 is used twice").arg(name));
            scope.instances.append(ref.instance);
            scope.names.append(name);
        }
        for (TableRef &ref : s.from)
            if (ref.on)
                bindExpr(ref.on, scope);
        for (SelectItem &item : s.items) {
            if (item.star) {
                if (!item.starQualifier.isEmpty() && findQualifier(scope, item.starQualifier) < 0)
                    fail(QStringLiteral("Unknown table %1").arg(item.starQualifier));
                continue;
            }
            bindExpr(item.expr, scope);
        }
        if (s.where)
            bindExpr(s.where, scope);
        for (ExprPtr &g : s.groupBy) {
            bindExpr(g, scope, &s);
            // SELECT UPPER(a.N) AS U ... GROUP BY U groups by the expression UPPER(a.N) itself.
            // The group then shares the item's node, already bound, so later steps need not know
            // of aliases at the top of a grouping item.
            if (g->kind == Expr::Kind::Column && g->outputRef >= 0)
                g = outputItemExpr(s, g->outputRef);  // grouped by an output alias
        }
        if (s.having)
            bindExpr(s.having, scope);
        if (bindOrder) {
            for (OrderItem &o : s.orderBy) {
                if (o.position > 0) {
                    if (o.position > outputColumns(s).size())
                        fail(QStringLiteral("ORDER BY position %1 is out of range").arg(o.position));
                    continue;
                }
                // An unqualified name is looked up among the output columns first and among the
                // tables after that, the reverse of GROUP BY. A name found there becomes a
                // position; one that is missing or stands for two columns goes on to the tables.
                if (o.expr->kind == Expr::Kind::Column && o.expr->qualifier.isEmpty()) {
                    const int ref = outputIndexByName(s, o.expr->text);
                    if (ref >= 0) {
                        o.position = ref + 1;
                        continue;
                    }
                }
                bindExpr(o.expr, scope);
            }
        }
    }

    // Looks in the given scope alone and returns a table instance, not a place in the FROM. A
    // table with an alias answers to the alias and no longer to its own name.
    int findQualifier(const Scope &scope, const QString &q) const
    {
        for (int i = 0; i < scope.names.size(); ++i)
            if (scope.names[i].compare(q, Qt::CaseInsensitive) == 0)
                return scope.instances[i];
        return -1;
    }

    int columnIndex(int instance, const QString &name) const
    {
        const auto &cols = m_plan.tables[instance].columns;
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Walks the scopes outward and stops at the first that answers. With a qualifier, the nearest
    // table of that name decides, and a column it lacks is an error even if an outer table has it.
    // Without one, two matches in the same scope are ambiguous, while an inner match simply hides
    // an outer one.
    void bindColumn(Expr &e, const Scope &scope, Select *groupOwner)
    {
        for (const Scope *sc = &scope; sc; sc = sc->parent) {
            if (!e.qualifier.isEmpty()) {
                const int inst = findQualifier(*sc, e.qualifier);
                if (inst < 0)
                    continue;
                if (columnIndex(inst, e.text) < 0)
                    fail(QStringLiteral("Unknown column %1.%2").arg(e.qualifier, e.text));
                e.table = inst;
                return;
            }
            int found = -1;
            for (int inst : sc->instances) {
                if (columnIndex(inst, e.text) < 0)
                    continue;
                if (found >= 0)
                    fail(QStringLiteral("Ambiguous column %1").arg(e.text));
                found = inst;
            }
            if (found >= 0) {
                e.table = found;
                return;
            }
        }
        // Output aliases come last, so in GROUP BY a real column wins over an alias of the same
        // name. Columns that come from * have no expression to group by and are passed over.
        if (groupOwner) {
            const int ref = outputIndexByName(*groupOwner, e.text);
            if (ref >= 0 && outputItemExpr(*groupOwner, ref)) {
                e.outputRef = ref;
                return;
            }
        }
        fail(e.qualifier.isEmpty() ? QStringLiteral("Unknown column %1").arg(e.text)
                                   : QStringLiteral("Unknown table %1").arg(e.qualifier));
    }

    // Binds an expression and all below it. The group owner is handed on to the arguments but not
    // to a sub-select, which therefore cannot see the output aliases of the select around it.
    void bindExpr(const ExprPtr &e, const Scope &scope, Select *groupOwner = nullptr)
    {
        if (!e)
            return;
        if (e->kind == Expr::Kind::Column) {
            bindColumn(*e, scope, groupOwner);
            return;
        }
        if (e->kind == Expr::Kind::Function && !isAggregate(e->text)) {
            static const QSet<QString> known = {"UPPER", "LOWER", "TRIM", "COALESCE", "NULLIF", "ABS",
                                                "CURRENT_DATE", "CURRENT_TIMESTAMP"};
            if (!known.contains(e->text))
                fail(QStringLiteral("The function %1 is not supported").arg(e->text));
        }
        if (e->kind == Expr::Kind::Param)
            paramValue(m_params, e->text, m_sql);
        for (const ExprPtr &a : e->args)
            bindExpr(a, scope, groupOwner);
        // This select's scope becomes the parent of the sub-select's, which is what lets a
        // correlated condition such as x.ID = a.ID reach the outer table a.
        if (e->sub)
            bindUnion(*e->sub, &scope);
    }

    // --- output columns ----------------------------------------------------

    // Items with * expanded: (table instance, column) or an expression.
    struct OutputItem {
        ExprPtr expr;
        QString alias;
        // Set for a column that comes from *, where `expr` is null; -1 when the item has an
        // expression. Readers test this field to tell the two forms apart.
        int instance = -1;
        int column = -1;
    };

    // Lists the items as the result shows them, built afresh on each call from the loaded tables.
    // With three columns in a and two in b, SELECT *, a.X FROM a, b gives six entries, and ORDER
    // BY 4 means b's first column.
    QList<OutputItem> expandItems(const Select &s) const
    {
        QList<OutputItem> out;
        for (const SelectItem &item : s.items) {
            if (!item.star) {
                out.append({item.expr, item.alias, -1, -1});
                continue;
            }
            for (const TableRef &ref : s.from) {
                const QString name = ref.alias.isEmpty() ? ref.table : ref.alias;
                if (!item.starQualifier.isEmpty() && name.compare(item.starQualifier, Qt::CaseInsensitive) != 0)
                    continue;
                for (int c = 0; c < m_plan.tables[ref.instance].columns.size(); ++c)
                    out.append({nullptr, {}, ref.instance, c});
            }
        }
        return out;
    }

    // Aliases are tried before plain column names, and the first matching alias wins. An item with
    // an alias is not found by its column's name: after SELECT a.X AS Y, the name X finds nothing
    // here. The index counts from 0 over the expanded items.
    int outputIndexByName(const Select &s, const QString &name) const
    {
        const QList<OutputItem> items = expandItems(s);
        for (int i = 0; i < items.size(); ++i)
            if (!items[i].alias.isEmpty() && items[i].alias.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        int found = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i].alias.isEmpty())
                continue;
            QString col;
            if (items[i].expr && items[i].expr->kind == Expr::Kind::Column)
                col = items[i].expr->text;
            else if (items[i].instance >= 0)
                col = m_plan.tables[items[i].instance].columns[items[i].column].name;
            if (!col.isEmpty() && col.compare(name, Qt::CaseInsensitive) == 0) {
                if (found >= 0)
                    return -1;  // two columns of that name: let the binder decide
                found = i;
            }
        }
        return found;
    }

    // Null for a column that comes from *, and also for an index outside the list, since value()
    // then gives a default item.
    ExprPtr outputItemExpr(const Select &s, int index) const { return expandItems(s).value(index).expr; }

    // Names and types of a select's result columns.
    QList<Column> outputColumns(const Select &s) const
    {
        QList<Column> cols;
        for (const OutputItem &item : expandItems(s)) {
            Column c;
            if (item.instance >= 0) {
                const SourceColumn &src = m_plan.tables[item.instance].columns[item.column];
                c = {src.name, src.type, src.size, src.precision, src.fixedChar};
            } else {
                const ValueType t = typeOf(*item.expr, m_plan, m_params);
                // An expression whose type cannot be told is passed on as text, so each result
                // column has a type.
                c.type = t.type == QMetaType::UnknownType ? QMetaType::QString : t.type;
                c.size = t.size;
                c.precision = t.precision;
                c.fixedChar = t.fixedChar;
                c.name = item.alias.isEmpty() ? defaultName(*item.expr) : item.alias.toUpper();
            }
            cols.append(c);
        }
        return cols;
    }

    // The name of a result column without an alias. A column takes the spelling of its source
    // table rather than the query's, and a sign passes the name of its operand through, so -a.X is
    // called X.
    QString defaultName(const Expr &e) const
    {
        switch (e.kind) {
        case Expr::Kind::Column:
            return m_plan.tables[e.table].columns[columnIndex(e.table, e.text)].name;
        case Expr::Kind::Function:
            return e.text;
        case Expr::Kind::Binary:
            if (e.text == QLatin1String("+"))
                return QStringLiteral("ADD");
            if (e.text == QLatin1String("-"))
                return QStringLiteral("SUBTRACT");
            if (e.text == QLatin1String("*"))
                return QStringLiteral("MULTIPLY");
            if (e.text == QLatin1String("/"))
                return QStringLiteral("DIVIDE");
            if (e.text == QLatin1String("||"))
                return QStringLiteral("CONCATENATION");
            return {};
        case Expr::Kind::String:
        case Expr::Kind::Number:
        case Expr::Kind::Null:
        case Expr::Kind::Param:
            return QStringLiteral("CONSTANT");
        case Expr::Kind::Case:
            return QStringLiteral("CASE");
        case Expr::Kind::Cast:
            return QStringLiteral("CAST");
        case Expr::Kind::Extract:
            return QStringLiteral("EXTRACT");
        case Expr::Kind::Substring:
            return QStringLiteral("SUBSTRING");
        case Expr::Kind::Unary:
            return e.args.isEmpty() ? QString() : defaultName(*e.args[0]);
        default:
            return {};
        }
    }

    // --- push-down ---------------------------------------------------------

    static void splitAnd(const ExprPtr &e, QList<ExprPtr> &out) { splitAndTerms(e, out); }

    // Builds the condition back from the left: A, B, C become (A AND B) AND C. An empty list gives
    // null, which the callers read as no condition left.
    static ExprPtr joinAnd(const QList<ExprPtr> &terms)
    {
        ExprPtr result;
        for (const ExprPtr &t : terms) {
            if (!result) {
                result = t;
                continue;
            }
            auto e = makeExpr(Expr::Kind::Binary, QStringLiteral("AND"));
            e->args = {result, t};
            result = e;
        }
        return result;
    }

    // The single table instance a condition reads, or -1 when it reads none,
    // several, an output column, a sub-select or an aggregate.
    void pushDownAll(Select &first)
    {
        for (Select *core = &first; core; core = core->unionNext.get())
            pushDown(*core);
    }

    // Moves conditions that read one table to that table, so fewer of its rows take part. A term
    // may move only if filtering before the join gives the same result as filtering at its place
    // in the query, which depends on the kind of join.
    void pushDown(Select &s)
    {
        const int n = int(s.from.size());
        // Marks tables whose columns a join may fill with NULLs. For a LEFT JOIN b RIGHT JOIN c, b
        // is marked by the first join and both a and b by the second; c stays unmarked.
        QList<bool> nullable(n, false);
        for (int k = 0; k < n; ++k) {
            if (s.from[k].join == TableRef::Join::Left)
                nullable[k] = true;
            if (s.from[k].join == TableRef::Join::Right)
                for (int j = 0; j < k; ++j)
                    nullable[j] = true;
        }
        // Gives -1 for a table of an outer select, so a correlated term inside a sub-select that
        // reads just that table stays where it is.
        auto positionOf = [&](int instance) {
            for (int k = 0; k < n; ++k)
                if (s.from[k].instance == instance)
                    return k;
            return -1;
        };
        auto filterTerms = [&](const ExprPtr &cond, const std::function<bool(int)> &mayPush) {
            QList<ExprPtr> terms, kept;
            splitAnd(cond, terms);
            // A term is moved, not copied, so whoever reads a table must apply its pushed list.
            // a.X = 1 OR a.X = 2 moves as one term; a.K = b.K reads two tables and stays.
            for (const ExprPtr &t : terms) {
                const int inst = tableReadAlone(*t);
                const int k = inst < 0 ? -1 : positionOf(inst);
                if (k >= 0 && mayPush(k))
                    m_plan.tables[inst].pushed.append(t);
                else
                    kept.append(t);
            }
            return joinAnd(kept);
        };
        for (int k = 1; k < n; ++k) {
            TableRef &ref = s.from[k];
            if (!ref.on)
                continue;
            std::function<bool(int)> mayPush;
            switch (ref.join) {
            case TableRef::Join::Inner:
                // An inner join's ON drops rows just as WHERE does, so its terms may move to any
                // table joined so far, unless that table's rows can be replaced by NULLs.
                mayPush = [&](int pos) { return pos <= k && !nullable[pos]; };
                break;
            case TableRef::Join::Left:
                // In a LEFT JOIN b ON a.K = b.K AND a.X = 1 AND b.Y = 2, b.Y = 2 may move to b.
                // Moving a.X = 1 would lose the rows of a with another X, which must still appear
                // with NULLs for b.
                mayPush = [k](int pos) { return pos == k; };
                break;
            case TableRef::Join::Right:
                // The mirror of the left join, taken only for the first join, where a single table
                // stands on the left.
                mayPush = [k](int pos) { return k == 1 && pos == 0; };
                break;
            default:
                mayPush = [](int) { return false; };
            }
            ref.on = filterTerms(ref.on, mayPush);
            if (!ref.on)
                ref.on = makeExpr(Expr::Kind::Number, QStringLiteral("1"));  // ON 1: every pair
        }
        // WHERE sees the rows after the joins. With a LEFT JOIN b, WHERE b.Y IS NULL must also
        // find the rows filled with NULLs, and filtering b beforehand would change which rows
        // those are.
        if (s.where)
            s.where = filterTerms(s.where, [&](int pos) { return !nullable[pos]; });
        // A term holding a sub-select is not pushed, so it is still in the tree and the walk
        // reaches it.
        forEachSub(s, [this](Select &sub) { pushDownAll(sub); });
    }

    // Calls `f` on the nearest sub-selects and does not go into them; deeper ones are reached
    // because pushDownAll calls forEachSub again for each select it handles.
    static void forEachSubIn(const ExprPtr &e, const std::function<void(Select &)> &f)
    {
        if (!e)
            return;
        if (e->sub)
            f(*e->sub);
        for (const ExprPtr &a : e->args)
            forEachSubIn(a, f);
    }

    static void forEachSub(Select &s, const std::function<void(Select &)> &f)
    {
        for (const TableRef &r : s.from)
            forEachSubIn(r.on, f);
        for (const SelectItem &i : s.items)
            forEachSubIn(i.expr, f);
        forEachSubIn(s.where, f);
        for (const ExprPtr &g : s.groupBy)
            forEachSubIn(g, f);
        forEachSubIn(s.having, f);
        for (const OrderItem &o : s.orderBy)
            forEachSubIn(o.expr, f);
    }

    // --- columns to copy ---------------------------------------------------

    void useColumns(const ExprPtr &e, QList<QSet<int>> &used)
    {
        if (!e)
            return;
        // The sets are indexed by table instance across the whole query, so a correlated column in
        // a sub-select counts for the outer table that owns it.
        if (e->kind == Expr::Kind::Column && e->table >= 0)
            used[e->table].insert(columnIndex(e->table, e->text));
        for (const ExprPtr &a : e->args)
            useColumns(a, used);
        if (e->sub)
            useSelect(*e->sub, used);
    }

    void useSelect(Select &first, QList<QSet<int>> &used)
    {
        for (Select *s = &first; s; s = s->unionNext.get()) {
            for (const OutputItem &item : expandItems(*s)) {
                if (item.instance >= 0)
                    used[item.instance].insert(item.column);
                else
                    useColumns(item.expr, used);
            }
            for (const TableRef &r : s->from)
                useColumns(r.on, used);
            useColumns(s->where, used);
            for (const ExprPtr &g : s->groupBy)
                useColumns(g, used);
            useColumns(s->having, used);
            for (const OrderItem &o : s->orderBy)
                useColumns(o.expr, used);
        }
    }

    void collectUsed(Select &root)
    {
        QList<QSet<int>> used(m_plan.tables.size());
        useSelect(root, used);
        for (int i = 0; i < m_plan.tables.size(); ++i) {
            QList<int> cols(used[i].begin(), used[i].end());
            // Sets have no fixed order, so the columns are sorted: 4, 0, 2 become 0, 2, 4. The
            // keyed join relies on this list matching the rows read, finding column 4 at place 2
            // by its index here.
            std::sort(cols.begin(), cols.end());
            if (cols.isEmpty())
                cols.append(0);  // the rows still count (COUNT(*), joins)
            m_plan.tables[i].used = cols;
        }
    }

    QString m_sql;
    const TableLoader &m_load;
    const QMap<QString, QVariant> &m_params;
    // The table list grows while sub-selects are being bound, which may move its elements. Tables
    // are therefore named by index in the tree and scopes, not by pointer.
    LocalPlan m_plan;
};

}  // namespace

namespace {

void markSetOnly(const Select &first, LocalPlan &plan);

// A subquery of columns alone, without grouping or unions: how many times
// each of its rows occurs changes nothing in IN (...) or EXISTS (...).
bool countsRowsOnce(const Select &s)
{
    // DISTINCT is let through, as it removes only repeats. An aggregate is a function, not a
    // column, and is refused below: its value could depend on how often a row occurs.
    if (s.unionNext || !s.groupBy.isEmpty() || s.having)
        return false;
    for (const SelectItem &item : s.items)
        if (!item.star && (!item.expr || item.expr->kind != Expr::Kind::Column))
            return false;
    return true;
}

// Marks the tables in the FROM of a fitting IN or EXISTS sub-select. Other sub-selects, such as
// one used as a value, are left unmarked but still searched, since an IN may be nested inside
// them.
void markSetOnlyIn(const ExprPtr &e, LocalPlan &plan)
{
    if (!e)
        return;
    if (e->sub) {
        if ((e->kind == Expr::Kind::InSelect || e->kind == Expr::Kind::Exists) && countsRowsOnce(*e->sub))
            for (const TableRef &r : e->sub->from)
                if (r.instance >= 0 && r.instance < plan.tables.size())
                    plan.tables[r.instance].setOnly = true;
        markSetOnly(*e->sub, plan);
    }
    for (const ExprPtr &a : e->args)
        markSetOnlyIn(a, plan);
}

// Searches a select and its unions for sub-selects and leaves the select's own tables alone, so
// the tables of the outermost query are not marked: their repeats show in the result.
void markSetOnly(const Select &first, LocalPlan &plan)
{
    for (const Select *s = &first; s; s = s->unionNext.get()) {
        for (const TableRef &r : s->from)
            markSetOnlyIn(r.on, plan);
        for (const SelectItem &i : s->items)
            markSetOnlyIn(i.expr, plan);
        markSetOnlyIn(s->where, plan);
        for (const ExprPtr &g : s->groupBy)
            markSetOnlyIn(g, plan);
        markSetOnlyIn(s->having, plan);
    }
}

}  // namespace

// Lists the terms from left to right: (A AND B) AND (C OR D) gives A, B and C OR D. A null
// condition adds nothing.
void splitAndTerms(const ExprPtr &e, QList<ExprPtr> &out)
{
    if (e && e->kind == Expr::Kind::Binary && e->text == QLatin1String("AND")) {
        splitAndTerms(e->args[0], out);
        splitAndTerms(e->args[1], out);
    } else if (e) {
        out.append(e);
    }
}

// The caller's tree is changed, not copied: names are bound and pushed conditions are gone from
// it. Marking comes second because it needs the instance numbers set by the binding.
LocalPlan planQuery(const SelectPtr &root, const QString &sql, const TableLoader &load,
                    const QMap<QString, QVariant> &params)
{
    LocalPlan plan = Planner(sql, load, params).run(root);
    markSetOnly(*plan.root, plan);
    return plan;
}

// The table found may belong to an outer select when the expression sits in a sub-select, so a
// caller must check that it is in its own FROM, as pushDown does. A constant condition such as 1 =
// 1 reads no table and gives -1.
int tableReadAlone(const Expr &e)
{
    QSet<int> tables;
    bool blocked = false;
    scanTables(e, tables, blocked);
    return !blocked && tables.size() == 1 ? *tables.begin() : -1;
}

}  // namespace data::localsql
