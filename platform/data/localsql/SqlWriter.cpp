// Writes the parsed query back as SQL text, for the server or the local store;
// texts are joined by concatenation, never by substituting into pasted text.

#include "platform/data/localsql/SqlWriter.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace data::localsql {

namespace {

// Writes an expression or a whole query tree as SQL in one of two dialects. For the server it
// writes a bare condition on a table called T; for the local SQLite store it writes a full SELECT
// over tables t0, t1 and so on. Writer walks the tree recursively through write(), which asks for
// operand types where the two engines differ. Parameters become "?" and their values are appended
// to the shared WriteContext, so text and binds belong together. Dates are fixed-width text in the
// local dialect, and what cannot be expressed is refused with LocalSqlError.
enum class Dialect { Server, Local };

// Doubling the inner quotes keeps the constant in one piece: O'Brien becomes 'O''Brien'.
QString quoted(const QString &text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

[[noreturn]] void fail(const WriteContext &ctx, const QString &why)
{
    // Both places are filled in one call, so a "%1" within the query text is left as it is.
    throw LocalSqlError(QStringLiteral("Cannot run the query locally: %1:\n%2").arg(why, ctx.sql).toStdString());
}

// The date and time forms the server reads in a text constant.
std::optional<QDateTime> parseTemporalText(const QString &text)
{
    // The separator decides the order of the parts: 3/4/2024 is March 4, 3.4.2024 is April 3, and
    // with dashes the year comes first. What follows the date is captured for the time pattern.
    static const QRegularExpression us(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(.*)$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(.*)$)"));
    static const QRegularExpression dotted(QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(.*)$)"));
    static const QRegularExpression time(QStringLiteral(R"(^[\sT]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,4}))?)?\s*$)"));
    QDate date;
    QString rest;
    if (auto m = us.match(text); m.hasMatch()) {
        date = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        rest = m.captured(4);
    } else if (auto m2 = iso.match(text); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        rest = m2.captured(4);
    } else if (auto m3 = dotted.match(text); m3.hasMatch()) {
        date = QDate(m3.captured(3).toInt(), m3.captured(2).toInt(), m3.captured(1).toInt());
        rest = m3.captured(4);
    }
    // Covers a text of no known form as well as an impossible date. There is no second try:
    // 13/05/2024 matches the slash form, has no month 13, and is rejected instead of being read
    // day first.
    if (!date.isValid())
        return std::nullopt;
    // A date without a time means midnight.
    QTime t(0, 0);
    if (!rest.trimmed().isEmpty()) {
        const auto m = time.match(rest);
        if (!m.hasMatch())
            return std::nullopt;
        // Brings the fraction to exactly three digits: "5" becomes "5000" and then 500 ms, while
        // "1234" is cut to 123 ms.
        const int ms = m.captured(4).isEmpty() ? 0 : (m.captured(4) + QStringLiteral("000")).left(3).toInt();
        // If the seconds are absent their capture is empty, and toInt() makes that 0.
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(date, t);
}

// One pass over a tree in a fixed dialect. It holds the context by reference and adds to its
// binds, so the context must outlive the writer, and its plan must be set before columns are
// written.
class Writer {
public:
    Writer(Dialect dialect, WriteContext &ctx) : m_dialect(dialect), m_ctx(ctx) {}

    QString expr(const Expr &e) { return write(e); }

    // Writes a chain of UNION members followed by one ORDER BY, since in SQL that clause applies
    // to the combined result. `top` is true just for the outermost query; sub-selects pass false
    // and get no implied order.
    QString select(const Select &first, bool top)
    {
        QStringList parts;
        for (const Select *s = &first; s; s = s->unionNext.get()) {
            parts << core(*s);
            if (s->unionNext)
                parts << (s->unionAll ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
        }
        QStringList order;
        for (const OrderItem &o : first.orderBy) {
            // A positive position is written as the bare number and keeps meaning the nth result
            // column; otherwise the term is an expression.
            QString term = o.position > 0 ? QString::number(o.position) : write(*o.expr);
            order << (o.desc ? term + QStringLiteral(" DESC") : term);
        }
        // The original engine returned grouped rows sorted by the group columns.
        if (top && order.isEmpty() && !first.unionNext)
            for (const ExprPtr &g : first.groupBy)
                order << write(*g);
        if (!order.isEmpty())
            parts << QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
        return parts.join(u' ');
    }

private:
    const LocalPlan &plan() const { return *m_ctx.plan; }

    // Finds the column without regard to case and writes the spelling kept in the plan; an unknown
    // name goes out as given. Column NAME of instance 3 is T.NAME for the server and a3."NAME"
    // locally. `instance` indexes plan().tables and must be in range.
    QString column(int instance, const QString &name) const
    {
        QString stored = name;
        for (const SourceColumn &c : plan().tables[instance].columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                stored = c.name;
        if (m_dialect == Dialect::Server)
            return QStringLiteral("T.") + stored;
        return u'a' + QString::number(instance) + QStringLiteral(".\"") + stored + u'"';
    }

    // Writes one SELECT without its ORDER BY. The result columns are renamed c0, c1, ... in output
    // order, so equal names from joined tables do not collide. The count runs on through an
    // expanded star: T.* with two columns followed by X gives c0, c1 and c2.
    QString core(const Select &s)
    {
        QStringList items;
        int n = 0;
        for (const SelectItem &item : s.items) {
            if (!item.star) {
                items << write(*item.expr) + QStringLiteral(" AS c") + QString::number(n++);
                continue;
            }
            for (const TableRef &ref : s.from) {
                // An alias replaces the table name as qualifier: in "ORDERS O", O.* matches and
                // ORDERS.* does not. A star without a qualifier takes the columns of the tables in
                // FROM order.
                const QString name = ref.alias.isEmpty() ? ref.table : ref.alias;
                if (!item.starQualifier.isEmpty() && name.compare(item.starQualifier, Qt::CaseInsensitive) != 0)
                    continue;
                for (const SourceColumn &c : plan().tables[ref.instance].columns)
                    items << column(ref.instance, c.name) + QStringLiteral(" AS c") + QString::number(n++);
            }
        }
        QString text = QStringLiteral("SELECT ") + (s.distinct ? QStringLiteral("DISTINCT ") : QString())
                       + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
        for (const TableRef &ref : s.from) {
            switch (ref.join) {
            case TableRef::Join::First:
                break;
            case TableRef::Join::Comma:
                text += QStringLiteral(", ");
                break;
            case TableRef::Join::Inner:
                text += QStringLiteral(" INNER JOIN ");
                break;
            case TableRef::Join::Left:
                text += QStringLiteral(" LEFT JOIN ");
                break;
            case TableRef::Join::Right:
                text += QStringLiteral(" RIGHT JOIN ");
                break;
            }
            // The number is the table's instance in the plan, and column() writes the same "a"
            // prefix, so the two must change together.
            text += u't' + QString::number(ref.instance) + QStringLiteral(" AS a") + QString::number(ref.instance);
            if (ref.on)
                text += QStringLiteral(" ON ") + write(*ref.on);
        }
        if (s.where)
            text += QStringLiteral(" WHERE ") + write(*s.where);
        if (!s.groupBy.isEmpty()) {
            QStringList g;
            for (const ExprPtr &e : s.groupBy)
                g << write(*e);
            text += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
        if (s.having)
            text += QStringLiteral(" HAVING ") + write(*s.having);
        return text;
    }

    ValueType typeOfExpr(const Expr &e) const { return typeOf(e, plan(), *m_ctx.params); }

    // A text constant compared with a date or time is that date or time.
    QString operand(const Expr &e, const Expr &other)
    {
        // Local dates are text and compare character by character. Beside a date column,
        // '1/5/2024' must therefore become '2024-01-05', or the comparison would go by its first
        // digit. The type comes from the other side, and only a constant is converted.
        if (m_dialect == Dialect::Local && e.kind == Expr::Kind::String) {
            const ValueType t = typeOfExpr(other);
            if (t.isTemporal())
                return temporalLiteral(e.text, t.type);
        }
        return write(e);
    }

    // A CHAR column concatenates with its padding on the server.
    QString padded(const Expr &e)
    {
        // Applies to a direct column reference only. With a size of 5, AB is written through
        // printf('%-5s', ...) and joins as AB and three spaces.
        if (e.kind == Expr::Kind::Column) {
            for (const SourceColumn &c : plan().tables[e.table].columns)
                if (c.fixedChar && c.name.compare(e.text, Qt::CaseInsensitive) == 0)
                    return QStringLiteral("printf('%-") + QString::number(c.size) + QStringLiteral("s', ") + write(e)
                           + u')';
        }
        return write(e);
    }

    // The type being compared with chooses the form: '1/5/2024' becomes '2024-01-05' for a date
    // and '2024-01-05 00:00:00.000' for a timestamp. An unreadable text stops the query, since as
    // plain text it would compare without an error.
    QString temporalLiteral(const QString &text, QMetaType::Type type)
    {
        const auto dt = parseTemporalText(text);
        if (!dt)
            fail(m_ctx, QStringLiteral("'%1' is not a date").arg(text));
        return quoted(type == QMetaType::QDate ? localDateText(dt->date()) : localDateTimeText(*dt));
    }

    // The mark carries no name, so values are matched by position and the order of these calls
    // matters. A parameter used twice is bound twice. Dates are bound as text locally and keep
    // their own type for the server.
    QString param(const QString &name)
    {
        const QVariant v = paramValue(*m_ctx.params, name, m_ctx.sql);
        m_ctx.binds.append(m_dialect == Dialect::Local ? localBindValue(v) : v);
        return QStringLiteral("?");
    }

    QString args(const Expr &e, int from = 0)
    {
        QStringList list;
        for (int i = from; i < e.args.size(); ++i)
            list << write(*e.args[i]);
        return list.join(QStringLiteral(", "));
    }

    // core() names tables t0, t1 and so on, which belong to the local dialect, so a sub-select
    // cannot go into a server condition.
    QString subSelect(const Select &s)
    {
        if (m_dialect == Dialect::Server)
            fail(m_ctx, QStringLiteral("a sub-select in a copied table's condition"));
        return u'(' + select(s, false) + u')';
    }

    QString function(const Expr &e)
    {
        const QString &f = e.text;
        if (f == QLatin1String("CURRENT_DATE") || f == QLatin1String("CURRENT_TIMESTAMP")) {
            if (m_dialect == Dialect::Server)
                return f;
            // SQLite's 'now' is UTC, hence the 'localtime' modifier. %f prints seconds with three
            // decimals, which gives the same form as localDateTimeText, so the two compare
            // correctly as text.
            return f == QLatin1String("CURRENT_DATE") ? QStringLiteral("date('now','localtime')")
                                                      : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
        }
        QString inner = e.star ? QStringLiteral("*") : (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + args(e);
        QString call = f + u'(' + inner + u')';
        // SQLite's AVG returns a floating-point number even for integers: 1 and 2 average to 1.5,
        // which the cast cuts to 1.
        if (m_dialect == Dialect::Local && f == QLatin1String("AVG") && !e.args.isEmpty()) {
            const ValueType t = typeOfExpr(*e.args[0]);
            if (t.type == QMetaType::Int || t.type == QMetaType::LongLong)
                call = QStringLiteral("CAST(") + call + QStringLiteral(" AS INTEGER)");  // the server averages integers as integers
            else if (t.exact)
                call = QStringLiteral("fb_trunc(") + call + QStringLiteral(", ") + QString::number(t.precision)
                       + u')';  // and decimals at their scale
        }
        return call;
    }

    QString extract(const Expr &e)
    {
        const QString value = write(*e.args[0]);
        if (m_dialect == Dialect::Server)
            return QStringLiteral("EXTRACT(") + e.text + QStringLiteral(" FROM ") + value + u')';
        // strftime returns text such as "05", and the cast around it makes that the number 5. %w
        // counts the weekdays from Sunday as 0.
        static const QMap<QString, QString> formats = {{"YEAR", "%Y"},   {"MONTH", "%m"},  {"DAY", "%d"},
                                                       {"HOUR", "%H"},   {"MINUTE", "%M"}, {"SECOND", "%S"},
                                                       {"WEEKDAY", "%w"}, {"YEARDAY", "%j"}};
        // Must come before the lookup, because a missing key in a const QMap yields an empty
        // string and so an empty format.
        if (!formats.contains(e.text))
            fail(m_ctx, QStringLiteral("EXTRACT of %1 is not supported").arg(e.text));
        QString out = QStringLiteral("CAST(strftime('") + formats[e.text] + QStringLiteral("', ") + value
                      + QStringLiteral(") AS INTEGER)");
        // %j starts at 001, so after the subtraction January 1 is day 0.
        if (e.text == QLatin1String("YEARDAY"))
            out = u'(' + out + QStringLiteral(" - 1)");
        return out;
    }

    QString cast(const Expr &e)
    {
        if (m_dialect == Dialect::Server)
            return QStringLiteral("CAST(") + write(*e.args[0]) + QStringLiteral(" AS ") + e.text + u')';
        const Expr &value = *e.args[0];
        const QString &t = e.text;
        // Types are compared by prefix, so a length may follow the name, as in VARCHAR(20).
        if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP"))) {
            const QMetaType::Type target = t.startsWith(QLatin1String("DATE")) ? QMetaType::QDate : QMetaType::QDateTime;
            if (value.kind == Expr::Kind::String)
                return temporalLiteral(value.text, target);
            const ValueType from = typeOfExpr(value);
            if (from.type == target)
                return write(value);
            // The first ten characters of a local timestamp are exactly its date. The opposite
            // case below appends midnight in the same layout. A NULL stays NULL in both.
            if (from.type == QMetaType::QDateTime && target == QMetaType::QDate)
                return QStringLiteral("substr(") + write(value) + QStringLiteral(", 1, 10)");
            if (from.type == QMetaType::QDate && target == QMetaType::QDateTime)
                return u'(' + write(value) + QStringLiteral(" || ' 00:00:00.000')");
            fail(m_ctx, QStringLiteral("CAST to %1 is not supported").arg(t));
        }
        if (t.startsWith(QLatin1String("CHAR")) || t.startsWith(QLatin1String("VARCHAR"))) {
            // SQLite keeps no scale with a REAL, so a decimal 1.50 would turn into the text 1.5.
            if (typeOfExpr(value).type == QMetaType::Double)
                fail(m_ctx, QStringLiteral("CAST of a decimal number to text is not supported"));
            return QStringLiteral("CAST(") + write(value) + QStringLiteral(" AS TEXT)");
        }
        // SQLite's cast to INTEGER simply drops the fraction, so the value is rounded first: 2.7
        // gives 3 and not 2.
        if (t.startsWith(QLatin1String("SMALLINT")) || t.startsWith(QLatin1String("INTEGER"))
            || t.startsWith(QLatin1String("BIGINT")))
            return QStringLiteral("CAST(round(") + write(value) + QStringLiteral(") AS INTEGER)");
        return QStringLiteral("CAST(") + write(value) + QStringLiteral(" AS REAL)");
    }

    // Compound expressions return in their own parentheses, so the tree's grouping survives
    // without any precedence rules here: A * (B + C) is written (A * (B + C)). A new form that can
    // stand beside an operator needs them too.
    QString write(const Expr &e)
    {
        using K = Expr::Kind;
        switch (e.kind) {
        case K::Column:
            // A negative number means that the name is not tied to a table, and column() would use
            // it as an index.
            if (e.table < 0)
                fail(m_ctx, QStringLiteral("%1 cannot be used here").arg(e.text));
            return column(e.table, e.text);
        case K::String:
            return quoted(e.text);
        case K::Number:
            return e.text;
        case K::Null:
            return QStringLiteral("NULL");
        case K::Param:
            return param(e.text);
        case K::Unary:
            if (e.text == QLatin1String("NOT"))
                return QStringLiteral("(NOT ") + write(*e.args[0]) + u')';
            // An inner sign brings its own parentheses, so a double minus becomes (-(-5)) and not
            // --5, which SQL reads as the start of a comment.
            return u'(' + e.text + write(*e.args[0]) + u')';
        case K::Binary: {
            const Expr &a = *e.args[0], &b = *e.args[1];
            // On date text SQLite would calculate with the leading number: '2024-01-05' + 1 gives
            // 2025. The query is refused instead of returning that.
            if (m_dialect == Dialect::Local && (e.text == QLatin1String("+") || e.text == QLatin1String("-"))
                && (typeOfExpr(a).isTemporal() || typeOfExpr(b).isTemporal()))
                fail(m_ctx, QStringLiteral("date arithmetic is not supported"));
            if (m_dialect == Dialect::Local && e.text == QLatin1String("/")) {
                // As the server divides: integers as integers, scaled decimals exactly with the
                // quotient truncated to the sum of the scales, and a zero divisor is an error.
                const ValueType ta = typeOfExpr(a), tb = typeOfExpr(b);
                const bool integers = ta.exact && tb.exact && ta.type != QMetaType::Double && tb.type != QMetaType::Double;
                // The third argument tells fb_div how to divide: -1 for two integers, the sum of
                // the scales for exact decimals (scales 2 and 1 give 3), and -2 as soon as one
                // side is not exact.
                const int mode = integers ? -1 : (ta.exact && tb.exact ? ta.precision + tb.precision : -2);
                return QStringLiteral("fb_div(") + write(a) + QStringLiteral(", ") + write(b) + QStringLiteral(", ")
                       + QString::number(mode) + u')';
            }
            if (m_dialect == Dialect::Local && e.text == QLatin1String("||"))
                return u'(' + padded(a) + QStringLiteral(" || ") + padded(b) + u')';
            // Each side is written with a view to the other, so a date constant is converted
            // whether it stands left or right of the operator.
            return u'(' + operand(a, b) + u' ' + e.text + u' ' + operand(b, a) + u')';
        }
        case K::Function:
            return function(e);
        case K::InList: {
            QStringList items;
            // args[0] is the tested value and the list starts at 1. Each constant in it is
            // converted by the type of the tested value.
            for (int i = 1; i < e.args.size(); ++i)
                items << operand(*e.args[i], *e.args[0]);
            return u'(' + write(*e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
                   + items.join(QStringLiteral(", ")) + QStringLiteral("))");
        }
        case K::InSelect:
            return u'(' + write(*e.args[0]) + (e.negated ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN "))
                   + subSelect(*e.sub) + u')';
        case K::Exists:
            return (e.negated ? QStringLiteral("(NOT EXISTS ") : QStringLiteral("(EXISTS ")) + subSelect(*e.sub) + u')';
        case K::ScalarSelect:
            return subSelect(*e.sub);
        case K::Between:
            return u'(' + write(*e.args[0]) + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN "))
                   + operand(*e.args[1], *e.args[0]) + QStringLiteral(" AND ") + operand(*e.args[2], *e.args[0]) + u')';
        case K::Like:
            return u'(' + write(*e.args[0]) + (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
                   + write(*e.args[1])
                   + (e.args.size() > 2 ? QStringLiteral(" ESCAPE ") + write(*e.args[2]) : QString()) + u')';
        case K::IsNull:
            return u'(' + write(*e.args[0]) + (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        case K::Case: {
            QString out = QStringLiteral("CASE");
            int i = 0;
            if (e.hasOperand)
                out += u' ' + write(*e.args[i++]);
            // The arguments lie flat: operand if present, WHEN and THEN pairs, then ELSE if
            // present. CASE X WHEN 1 THEN 'a' ELSE 'b' END has 4 of them, so pairsEnd is 3; the
            // loop writes the pair at 1 and 2 and stops at 3, leaving the last for ELSE.
            const int pairsEnd = int(e.args.size()) - (e.hasElse ? 1 : 0);
            for (; i + 1 < pairsEnd; i += 2)
                out += QStringLiteral(" WHEN ") + (e.hasOperand ? operand(*e.args[i], *e.args[0]) : write(*e.args[i]))
                       + QStringLiteral(" THEN ") + write(*e.args[i + 1]);
            if (e.hasElse)
                out += QStringLiteral(" ELSE ") + write(*e.args.last());
            return out + QStringLiteral(" END");
        }
        case K::Cast:
            return cast(e);
        case K::Extract:
            return extract(e);
        case K::Substring:
            if (m_dialect == Dialect::Server)
                return QStringLiteral("SUBSTRING(") + write(*e.args[0]) + QStringLiteral(" FROM ") + write(*e.args[1])
                       + (e.args.size() > 2 ? QStringLiteral(" FOR ") + write(*e.args[2]) : QString()) + u')';
            return QStringLiteral("substr(") + args(e) + u')';
        }
        // Reached by a kind without a case above. Since fail never returns, no value is needed
        // here.
        fail(m_ctx, QStringLiteral("unsupported expression"));
    }

    Dialect m_dialect;
    WriteContext &m_ctx;
};

}  // namespace

// Returns the bare condition without WHERE. The caller's statement must name the table T, and run
// with the values added to ctx.binds, which is not cleared here.
QString writeServerCondition(const Expr &e, WriteContext &ctx)
{
    return Writer(Dialect::Server, ctx).expr(e);
}

// Needs ctx.plan with its root set. Being the top query, a grouped select without ORDER BY is
// ordered by its group expressions here.
QString writeLocalQuery(WriteContext &ctx)
{
    return Writer(Dialect::Local, ctx).select(*ctx.plan->root, true);
}

// Zero-padded with the year first, so text order equals date order. temporalLiteral and
// localBindValue share this form, which keeps constants and bound values comparable.
QString localDateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Begins with the same ten characters as localDateText; the cast from timestamp to date relies on
// that. Changing the layout also means changing the strftime format and the midnight suffix above.
QString localDateTimeText(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QVariant localBindValue(const QVariant &v)
{
    // Tested before the type, because a null date would otherwise be bound as an empty text and
    // not as NULL.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return localDateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return localDateTimeText(v.toDateTime());
    return v;
}

}  // namespace data::localsql
