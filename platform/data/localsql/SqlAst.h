#pragma once

// Syntax tree of the SELECT subset the local engine runs.

#include <QList>
#include <QString>
#include <memory>

namespace data::localsql {

struct Select;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
using SelectPtr = std::shared_ptr<Select>;

struct Expr {
    enum class Kind {
        Column,     // [qualifier.]name
        String,     // 'text' (text); also a double-quoted constant
        Number,     // text as written
        Null,
        Param,      // :name (text)
        Unary,      // op: "-", "+", "NOT"
        Binary,     // op: "OR" "AND" "=" "<>" "<" ">" "<=" ">=" "+" "-" "*" "/" "||"
        Function,   // op: upper-case name; args; distinct; star for COUNT(*)
        InList,     // args[0] IN (args[1..]); negated
        InSelect,   // args[0] IN (sub); negated
        Exists,     // EXISTS (sub); negated
        ScalarSelect,  // (sub)
        Between,    // args[0] BETWEEN args[1] AND args[2]; negated
        Like,       // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        IsNull,     // args[0] IS NULL; negated
        Case,       // args: [operand?] then WHEN/THEN pairs, then ELSE? (hasOperand, hasElse)
        Cast,       // CAST(args[0] AS text)
        Extract,    // EXTRACT(text FROM args[0])
        Substring,  // SUBSTRING(args[0] FROM args[1] [FOR args[2]])
    };
    Kind kind = Kind::Null;
    QString text;       // name, literal, operator, function name, type, date part
    QString qualifier;  // for columns
    QList<ExprPtr> args;
    SelectPtr sub;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool hasOperand = false;
    bool hasElse = false;

    // Filled when the query is bound to its tables.
    int table = -1;      // column: index of the table instance in the plan (-1: an output alias)
    int outputRef = -1;  // column naming an output column (ORDER BY, HAVING)
};

struct TableRef {
    enum class Join { First, Comma, Inner, Left, Right };
    Join join = Join::First;
    QString connection;  // empty: the query's own database
    QString table;
    QString alias;
    ExprPtr on;
    int instance = -1;  // index in the plan's table list
};

struct SelectItem {
    ExprPtr expr;     // null for * and q.*
    QString alias;
    bool star = false;
    QString starQualifier;
};

struct OrderItem {
    ExprPtr expr;
    int position = 0;  // 1-based output column, 0 when an expression
    bool desc = false;
};

struct Select {
    bool distinct = false;
    QList<SelectItem> items;
    QList<TableRef> from;
    ExprPtr where;
    QList<ExprPtr> groupBy;
    ExprPtr having;
    QList<OrderItem> orderBy;  // of the whole union when unions follow
    SelectPtr unionNext;
    bool unionAll = false;
};

inline ExprPtr makeExpr(Expr::Kind kind, const QString &text = {})
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->text = text;
    return e;
}

}  // namespace data::localsql
