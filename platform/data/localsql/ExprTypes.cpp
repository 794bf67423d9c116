// Result types of expressions as the server types them.

#include "platform/data/localsql/LocalPlan.h"

#include <QSet>

namespace data::localsql {

namespace {

// Infers the result type of an expression bottom up: typeOf() calls itself on the operands and
// combines their types by the rule of each kind. Columns take their type from the plan's tables,
// parameters from the values bound to them, which paramValue() looks up. A ValueType left at its
// default, of unknown type, stands for what cannot be typed, such as a column without a table;
// COALESCE and CASE pass over it. A parameter missing from a map that has others throws
// LocalSqlError.
bool isIntegral(QMetaType::Type t)
{
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short;
}

ValueType paramType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return {QMetaType::QDate};
    case QMetaType::QDateTime:
        return {QMetaType::QDateTime};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return {QMetaType::Int, 0, 0, true};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {QMetaType::LongLong, 0, 0, true};
    case QMetaType::Double:
    case QMetaType::Float:
        return {QMetaType::Double};
    default:
        // Any other value is typed as text as long as its string form: true gives "true", size 4,
        // and an invalid variant gives size 0.
        return {QMetaType::QString, int(v.toString().size())};
    }
}

}  // namespace

QVariant paramValue(const QMap<QString, QVariant> &params, const QString &name, const QString &sql)
{
    // A walk instead of a lookup, because keys may carry a colon and case is ignored: ":Store"
    // answers for "store". If two keys match, the first in key order wins.
    for (auto it = params.begin(); it != params.end(); ++it) {
        QString key = it.key();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    throw LocalSqlError(QStringLiteral("The parameter %1 has no value:\n%2").arg(name, sql).toStdString());
}

ValueType typeOf(const Expr &e, const LocalPlan &plan, const QMap<QString, QVariant> &params)
{
    auto arg = [&](int i) { return typeOf(*e.args[i], plan, params); };
    switch (e.kind) {
    case Expr::Kind::Column: {
        if (e.table < 0)
            return {};
        // A Double column counts as exact only when it has decimals: with precision 2 it is exact,
        // with 0 it is not.
        for (const SourceColumn &c : plan.tables[e.table].columns)
            if (c.name.compare(e.text, Qt::CaseInsensitive) == 0)
                return {c.type, c.size, c.precision,
                        isIntegral(c.type) || (c.type == QMetaType::Double && c.precision > 0), c.fixedChar};
        return {};
    }
    case Expr::Kind::String:
        return {QMetaType::QString, int(e.text.size()), 0, false, true};  // the server types a constant CHAR(n)
    case Expr::Kind::Number:
        // Tested before the point, so 1.5e3 is an inexact number without decimals.
        if (e.text.contains(u'e', Qt::CaseInsensitive))
            return {QMetaType::Double, 18, 0, false};
        // The digits after the point are the precision: 12.50 has size 5 and its point at 2, so 5
        // - 2 - 1 = 2.
        if (e.text.contains(u'.'))
            return {QMetaType::Double, 18, int(e.text.size() - e.text.indexOf(u'.') - 1), true};
        // 2147483647 is still an Int, 2147483648 a LongLong.
        return {e.text.toLongLong() > 2147483647LL ? QMetaType::LongLong : QMetaType::Int, 0, 0, true};
    case Expr::Kind::Param:
        // With no parameters at all the expression is still typed: a null variant gives text of
        // size 0 instead of an exception.
        return paramType(params.isEmpty() ? QVariant() : paramValue(params, e.text, {}));
    case Expr::Kind::Unary:
        if (e.text == QLatin1String("NOT"))
            return {QMetaType::Bool};
        return arg(0);
    case Expr::Kind::Binary: {
        static const QSet<QString> logical = {"OR", "AND", "=", "<>", "<", ">", "<=", ">="};
        if (logical.contains(e.text))
            return {QMetaType::Bool};
        const ValueType a = arg(0), b = arg(1);
        if (e.text == QLatin1String("||"))
            return {QMetaType::QString, a.size + b.size};
        // A date or timestamp decides the type from either side, the left one when both are
        // temporal.
        if (a.isTemporal() || b.isTemporal())
            return a.isTemporal() ? a : b;
        if (isIntegral(a.type) && isIntegral(b.type))
            return {QMetaType::LongLong, 0, 0, true};
        // Decimals add up in products and quotients: operands with 2 and 3 decimals give 5 under *
        // and /, but 3 under + and -.
        const bool scaledSum = e.text == QLatin1String("*") || e.text == QLatin1String("/");
        return {QMetaType::Double, 18, scaledSum ? a.precision + b.precision : qMax(a.precision, b.precision),
                a.exact && b.exact};
    }
    case Expr::Kind::Function: {
        if (e.text == QLatin1String("COUNT"))
            return {QMetaType::LongLong};
        if (e.text == QLatin1String("CURRENT_DATE"))
            return {QMetaType::QDate};
        if (e.text == QLatin1String("CURRENT_TIMESTAMP"))
            return {QMetaType::QDateTime};
        if (e.args.isEmpty())
            return {};
        ValueType a = arg(0);
        if ((e.text == QLatin1String("SUM") || e.text == QLatin1String("AVG")) && isIntegral(a.type))
            return {QMetaType::LongLong, 0, 0, true};
        if (e.text == QLatin1String("SUM") || e.text == QLatin1String("AVG"))
            return {QMetaType::Double, 18, a.precision, a.exact};
        // An argument of unknown type gives way to the next until one is typed. Functions not
        // named above keep their first argument's type.
        if (e.text == QLatin1String("COALESCE") || e.text == QLatin1String("NULLIF"))
            for (int i = 0; i < e.args.size() && a.type == QMetaType::UnknownType; ++i)
                a = arg(i);
        return a;
    }
    case Expr::Kind::Case: {
        // Numbers of several types give the widest, as the server types the result.
        const int first = e.hasOperand ? 1 : 0;
        const int pairsEnd = int(e.args.size()) - (e.hasElse ? 1 : 0);
        QList<ValueType> results;
        for (int i = first + 1; i < pairsEnd; i += 2)
            results << arg(i);
        if (e.hasElse)
            results << arg(int(e.args.size()) - 1);
        ValueType result;
        bool numbers = true, anyDouble = false, allExact = true;
        int precision = 0;
        for (const ValueType &t : results) {
            // A branch of unknown type has no say; counted, it would make numbers false and hide a
            // Double in another branch.
            if (t.type == QMetaType::UnknownType)
                continue;
            if (result.type == QMetaType::UnknownType)
                result = t;
            numbers = numbers && (isIntegral(t.type) || t.type == QMetaType::Double);
            anyDouble = anyDouble || t.type == QMetaType::Double;
            allExact = allExact && t.exact;
            precision = qMax(precision, t.precision);
        }
        if (numbers && anyDouble)
            return {QMetaType::Double, 18, precision, allExact};
        return result;
    }
    case Expr::Kind::Cast: {
        const QString t = e.text;
        if (t.startsWith(QLatin1String("SMALLINT")) || t.startsWith(QLatin1String("INTEGER")))
            return {QMetaType::Int};
        if (t.startsWith(QLatin1String("BIGINT")))
            return {QMetaType::LongLong};
        if (t.startsWith(QLatin1String("DATE")))
            return {QMetaType::QDate};
        if (t.startsWith(QLatin1String("TIMESTAMP")))
            return {QMetaType::QDateTime};
        if (t.startsWith(QLatin1String("CHAR")) || t.startsWith(QLatin1String("VARCHAR"))) {
            const int open = int(t.indexOf(u'('));
            // For CHAR(10) open is 4 and the size 8, so mid(5, 2) reads "10". Without a
            // parenthesis the length is 1.
            return {QMetaType::QString, open < 0 ? 1 : t.mid(open + 1, t.size() - open - 2).toInt(), 0, false,
                    t.startsWith(QLatin1String("CHAR"))};
        }
        return {QMetaType::Double, 18};
    }
    case Expr::Kind::Extract:
        return {QMetaType::Int};
    case Expr::Kind::Substring: {
        ValueType a = arg(0);
        // Start and length are not looked at; the source's size serves as an upper bound.
        return {QMetaType::QString, a.size};
    }
    case Expr::Kind::ScalarSelect: {
        // value(0) gives an empty item for an empty list, which the test of expr then catches. The
        // subquery's columns are typed against the same plan.
        const SelectItem &item = e.sub->items.value(0);
        if (item.expr)
            return typeOf(*item.expr, plan, params);
        return {};
    }
    default:
        return {QMetaType::Bool};
    }
}

}  // namespace data::localsql
