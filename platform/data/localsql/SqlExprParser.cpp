// Expressions of the SELECT subset: precedence climbing from OR down to
// primaries (literals, columns, functions, CASE, CAST, EXTRACT, SUBSTRING,
// sub-selects).

#include "platform/data/localsql/SqlParserImpl.h"

namespace data::localsql::detail {

// Turns tokens into expression trees by recursive descent: each level parses its operands with the
// next tighter one, from parseOr down to parsePrimary, while parentheses, arguments and
// sub-selects start again through parseExpr or parseUnion. All levels share the position m_pos,
// and a token taken too early is given back by stepping it back. Two limits apply: NestingGuard
// bounds the parser's own recursion, and measured and measureSelect bound the height of the
// finished tree. Heights are kept by node address in m_heights, so children have to be measured
// before their parent.
Parser::NestingGuard::NestingGuard(Parser &p) : m_parser(p)
{
    if (++m_parser.m_nesting > kMaxNesting) {
        // A constructor that throws gets no destructor call, so the level just counted is taken
        // back here.
        --m_parser.m_nesting;
        m_parser.fail(QStringLiteral("Expressions nested more than %1 levels deep are not supported").arg(kMaxNesting));
    }
}

// Records a node as one higher than its tallest child or sub-select. The nesting guard cannot
// replace this: a long chain such as a + b + c is read in a loop, without deeper recursion, yet
// each operator puts another level on the tree, and code that walks or frees the tree recurses
// through them all.
ExprPtr Parser::measured(ExprPtr e)
{
    int height = heightOf(e->sub.get());
    for (const ExprPtr &arg : e->args)
        height = qMax(height, heightOf(arg.get()));
    if (++height > kMaxHeight)
        fail(QStringLiteral("Expressions more than %1 operators deep are not supported").arg(kMaxHeight));
    m_heights.insert(e.get(), height);
    return e;
}

// The height stored for a select is what measured() finds for a node's `sub`, so depth adds up
// across sub-selects. Each further UNION member lies below the one before it and raises the height
// as well.
void Parser::measureSelect(const Select &s)
{
    int height = heightOf(s.where.get());
    height = qMax(height, heightOf(s.having.get()));
    height = qMax(height, heightOf(s.unionNext.get()));
    for (const SelectItem &item : s.items)
        height = qMax(height, heightOf(item.expr.get()));
    for (const ExprPtr &g : s.groupBy)
        height = qMax(height, heightOf(g.get()));
    for (const OrderItem &o : s.orderBy)
        height = qMax(height, heightOf(o.expr.get()));
    for (const TableRef &ref : s.from)
        height = qMax(height, heightOf(ref.on.get()));
    if (++height > kMaxHeight)
        fail(QStringLiteral("Queries more than %1 levels deep are not supported").arg(kMaxHeight));
    m_heights.insert(&s, height);
}

// Both operands must already be measured, as the new node's height is built on theirs.
ExprPtr Parser::binary(const QString &op, ExprPtr a, ExprPtr b)
{
    auto e = makeExpr(Expr::Kind::Binary, op);
    e->args = {std::move(a), std::move(b)};
    return measured(e);
}

ExprPtr Parser::parseOr()
{
    const NestingGuard nesting(*this);
    ExprPtr left = parseAnd();
    // Looping makes the operator group from the left: a OR b OR c becomes (a OR b) OR c.
    while (acceptWord("OR"))
        left = binary(QStringLiteral("OR"), left, parseAnd());
    return left;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    while (acceptWord("AND"))
        left = binary(QStringLiteral("AND"), left, parseNot());
    return left;
}

ExprPtr Parser::parseNot()
{
    // The operand is parsed by parseNot again, so NOT a = b negates the whole comparison. That
    // recursion does not pass through parseOr, hence a guard of its own.
    if (acceptWord("NOT")) {
        const NestingGuard nesting(*this);
        auto e = makeExpr(Expr::Kind::Unary, QStringLiteral("NOT"));
        e->args = {parseNot()};
        return measured(e);
    }
    return parsePredicate();
}

// Expects the opening parenthesis to be still unread; a caller that has taken it must step back
// first.
SelectPtr Parser::parseSubSelectInParens()
{
    expectSymbol("(");
    SelectPtr sub = parseUnion();
    expectSymbol(")");
    return sub;
}

ExprPtr Parser::parsePredicate()
{
    ExprPtr left = parseAdditive();
    static const char *const comparisons[] = {"=", "<>", "<=", ">=", "<", ">"};
    // One comparison is taken per predicate: in a = b = c the second "=" is left unread for the
    // caller. "!=" is covered too, since the lexer delivers it as "<>".
    for (const char *op : comparisons) {
        if (acceptSymbol(op)) {
            if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
                fail(QStringLiteral("Quantified comparisons are not supported"));
            return binary(QLatin1String(op), left, parseAdditive());
        }
    }
    if (acceptWord("IS")) {
        auto e = makeExpr(Expr::Kind::IsNull);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args = {left};
        return measured(e);
    }
    // A NOT at this place belongs to the IN, BETWEEN or LIKE after it. If none of them follows,
    // the check at the end refuses the condition, so the word is never silently lost.
    const bool negated = acceptWord("NOT");
    if (acceptWord("IN")) {
        // Two tokens are looked at before any is taken. IN (SELECT ...) becomes InSelect, while IN
        // ((SELECT ...), 3) is a list whose first entry is a scalar sub-select.
        if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
            auto e = makeExpr(Expr::Kind::InSelect);
            e->args = {left};
            e->sub = parseSubSelectInParens();
            e->negated = negated;
            return measured(e);
        }
        auto e = makeExpr(Expr::Kind::InList);
        e->negated = negated;
        // The tested value is args[0] and the list starts at args[1]; the loop below demands at
        // least one entry.
        e->args = {left};
        expectSymbol("(");
        do
            e->args.append(parseAdditive());
        while (acceptSymbol(","));
        expectSymbol(")");
        return measured(e);
    }
    if (acceptWord("BETWEEN")) {
        auto e = makeExpr(Expr::Kind::Between);
        e->negated = negated;
        // The bounds are additive expressions, so they stop before AND. In x BETWEEN 1 AND 5 AND y
        // = 2, the first AND is taken here and the second goes back to parseAnd.
        ExprPtr low = parseAdditive();
        expectWord("AND");
        e->args = {left, low, parseAdditive()};
        return measured(e);
    }
    if (acceptWord("LIKE")) {
        auto e = makeExpr(Expr::Kind::Like);
        e->negated = negated;
        e->args = {left, parseAdditive()};
        // A third argument exists only when ESCAPE was written, so the number of arguments tells
        // the two forms apart.
        if (acceptWord("ESCAPE"))
            e->args.append(parseAdditive());
        return measured(e);
    }
    if (negated || peek().isWord("STARTING") || peek().isWord("CONTAINING") || peek().isWord("SIMILAR"))
        fail(QStringLiteral("Unsupported condition"));
    return left;
}

ExprPtr Parser::parseAdditive()
{
    // Operators of this level group from the left: a - b + c is (a - b) + c.
    ExprPtr left = parseMultiplicative();
    for (;;) {
        if (acceptSymbol("+"))
            left = binary(QStringLiteral("+"), left, parseMultiplicative());
        else if (acceptSymbol("-"))
            left = binary(QStringLiteral("-"), left, parseMultiplicative());
        else if (acceptSymbol("||"))
            left = binary(QStringLiteral("||"), left, parseMultiplicative());
        else
            return left;
    }
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    for (;;) {
        if (acceptSymbol("*"))
            left = binary(QStringLiteral("*"), left, parseUnary());
        else if (acceptSymbol("/"))
            left = binary(QStringLiteral("/"), left, parseUnary());
        else
            return left;
    }
}

ExprPtr Parser::parseUnary()
{
    // The operand is another unary, not a product, so -a * b is (-a) * b. Signs can be stacked
    // without passing parseOr, which is why this branch has its own guard.
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        const NestingGuard nesting(*this);
        auto e = makeExpr(Expr::Kind::Unary, next().text);
        e->args = {parseUnary()};
        return measured(e);
    }
    // parsePrimary and its helpers return nodes without a height; this is the one place that
    // measures them. A parenthesised expression is measured again, with the same result.
    return measured(parsePrimary());
}

// The word CASE is already taken. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives the arguments x, 1,
// 'a', 'b' with both flags set; without the flags a reader could not tell operand and ELSE from
// the pairs.
ExprPtr Parser::parseCase()
{
    auto e = makeExpr(Expr::Kind::Case);
    if (!peek().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.append(parseExpr());
    }
    while (acceptWord("WHEN")) {
        e->args.append(parseExpr());
        expectWord("THEN");
        e->args.append(parseExpr());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.append(parseExpr());
    }
    expectWord("END");
    return e;
}

// Builds one spelling whatever the case and spacing: "numeric( 15 , 2 )" becomes "NUMERIC(15,2)".
QString Parser::parseTypeName()
{
    QString type;
    const Token &t = next();
    if (t.kind != TokenKind::Word)
        fail(QStringLiteral("Expected a type name"));
    type = t.text.toUpper();
    if (type == QLatin1String("DOUBLE"))
        if (acceptWord("PRECISION"))
            type += QStringLiteral(" PRECISION");
    if (acceptSymbol("(")) {
        type += u'(';
        do {
            const Token &n = next();
            if (n.kind != TokenKind::Number)
                fail(QStringLiteral("Expected a number"));
            type += n.text;
            if (peek().isSymbol(","))
                type += u',';
        } while (acceptSymbol(","));
        expectSymbol(")");
        type += u')';
    }
    return type;
}

// The caller has taken the name and the opening parenthesis; each branch takes the closing one.
// CAST, EXTRACT and SUBSTRING reuse the node under another kind, and for the first two `text` then
// holds the type or the date part instead of the name.
ExprPtr Parser::parseFunction(const QString &name)
{
    const QString upper = name.toUpper();
    auto e = makeExpr(Expr::Kind::Function, upper);
    if (upper == QLatin1String("CAST")) {
        e->kind = Expr::Kind::Cast;
        e->args = {parseExpr()};
        expectWord("AS");
        e->text = parseTypeName();
        expectSymbol(")");
        return e;
    }
    if (upper == QLatin1String("EXTRACT")) {
        e->kind = Expr::Kind::Extract;
        const Token &part = next();
        if (part.kind != TokenKind::Word)
            fail(QStringLiteral("Expected a date part"));
        e->text = part.text.toUpper();
        expectWord("FROM");
        e->args = {parseExpr()};
        expectSymbol(")");
        return e;
    }
    if (upper == QLatin1String("SUBSTRING")) {
        e->kind = Expr::Kind::Substring;
        e->args = {parseExpr()};
        expectWord("FROM");
        e->args.append(parseExpr());
        if (acceptWord("FOR"))
            e->args.append(parseExpr());
        expectSymbol(")");
        return e;
    }
    if (acceptSymbol("*")) {
        if (upper != QLatin1String("COUNT"))
            fail(QStringLiteral("Only COUNT takes *"));
        e->star = true;
        expectSymbol(")");
        return e;
    }
    // ALL is what a call means anyway, so the word is read and dropped.
    if (acceptWord("DISTINCT"))
        e->distinct = true;
    else
        acceptWord("ALL");
    // A closing parenthesis right away means a call without arguments.
    if (!acceptSymbol(")")) {
        do
            e->args.append(parseExpr());
        while (acceptSymbol(","));
        expectSymbol(")");
    }
    return e;
}

ExprPtr Parser::parsePrimary()
{
    const Token &t = next();
    switch (t.kind) {
    case TokenKind::Number:
        return makeExpr(Expr::Kind::Number, t.text);
    case TokenKind::String:
        return makeExpr(Expr::Kind::String, t.text);
    case TokenKind::Param:
        return makeExpr(Expr::Kind::Param, t.text);
    case TokenKind::DoubleQuoted:
        // Before a period, a double-quoted text is a qualifier; elsewhere it is read as a constant
        // and its position is noted.
        if (peek().isSymbol(".")) {
            ++m_pos;
            return columnAfterQualifier(t.text);
        }
        // The texts write some constants in double quotes.
        m_notes.doubleQuotedConstants.append(t.pos);
        return makeExpr(Expr::Kind::String, t.text);
    case TokenKind::Symbol:
        if (t.isSymbol("(")) {
            if (peek().isWord("SELECT")) {
                // Steps back onto the parenthesis, which parseSubSelectInParens wants to read
                // itself.
                --m_pos;
                auto e = makeExpr(Expr::Kind::ScalarSelect);
                e->sub = parseSubSelectInParens();
                return e;
            }
            // Parentheses leave no node of their own; the grouping survives in the shape of the
            // tree.
            ExprPtr inner = parseExpr();
            expectSymbol(")");
            return inner;
        }
        break;
    case TokenKind::Word: {
        if (t.isWord("NULL"))
            return makeExpr(Expr::Kind::Null);
        if (t.isWord("CASE"))
            return parseCase();
        if (t.isWord("EXISTS")) {
            auto e = makeExpr(Expr::Kind::Exists);
            e->sub = parseSubSelectInParens();
            return e;
        }
        if (t.isWord("CURRENT_DATE") || t.isWord("CURRENT_TIMESTAMP"))
            return makeExpr(Expr::Kind::Function, t.text.toUpper());
        // Words with a meaning of their own are handled above. Any other reserved word fails here
        // instead of becoming a column, so a missing operand before FROM is noticed.
        if (isReserved(t))
            break;
        if (peek().isSymbol("(")) {
            ++m_pos;
            return parseFunction(t.text);
        }
        if (peek().isSymbol(".")) {
            ++m_pos;
            return columnAfterQualifier(t.text);
        }
        return makeExpr(Expr::Kind::Column, t.text);
    }
    default:
        break;
    }
    // Goes back to the offending token before failing; `t` still refers to it for the message.
    --m_pos;
    fail(t.kind == TokenKind::End ? QStringLiteral("Incomplete expression")
                                  : QStringLiteral("Unexpected \"%1\"").arg(t.text));
}

// The period is already taken. The name may be double-quoted, which here means a column and not a
// constant, and it is not checked against the reserved words.
ExprPtr Parser::columnAfterQualifier(const QString &qualifier)
{
    const Token &name = next();
    if (name.kind != TokenKind::Word && name.kind != TokenKind::DoubleQuoted) {
        --m_pos;
        fail(QStringLiteral("Expected a column name"));
    }
    auto e = makeExpr(Expr::Kind::Column, name.text);
    e->qualifier = qualifier;
    return e;
}

}  // namespace data::localsql::detail
