#include "platform/data/localsql/SqlParser.h"

#include "platform/data/localsql/LocalSqlEngine.h"

#include <QSet>

namespace data::localsql {

namespace {

const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM",  "WHERE",  "GROUP",  "BY",   "HAVING", "ORDER",   "UNION",  "ALL",   "DISTINCT",
        "INNER",  "LEFT",  "RIGHT",  "FULL",   "OUTER", "JOIN",  "ON",      "AS",     "AND",   "OR",
        "NOT",    "IN",    "IS",     "NULL",   "LIKE", "BETWEEN", "EXISTS", "CASE",   "WHEN",  "THEN",
        "ELSE",   "END",   "ASC",    "DESC",   "ASCENDING", "DESCENDING", "ESCAPE", "CROSS", "NATURAL",
        "USING",  "PLAN",  "ROWS",   "FOR",    "STARTING", "CONTAINING", "SIMILAR", "ANY", "SOME",
    };
    return words;
}

class Parser {
public:
    explicit Parser(const QString &sql) : m_sql(sql), m_tokens(tokenize(sql)) {}

    SelectPtr parseStatement()
    {
        SelectPtr select = parseUnion();
        while (peek().isSymbol(";"))
            ++m_pos;
        if (peek().kind != TokenKind::End)
            fail(QStringLiteral("Unexpected \"%1\"").arg(peek().text));
        return select;
    }

private:
    const Token &peek(int ahead = 0) const
    {
        const qsizetype i = qMin<qsizetype>(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    const Token &next() { return m_tokens[qMin<qsizetype>(m_pos++, m_tokens.size() - 1)]; }
    bool acceptWord(const char *w)
    {
        if (!peek().isWord(w))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptSymbol(const char *s)
    {
        if (!peek().isSymbol(s))
            return false;
        ++m_pos;
        return true;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            fail(QStringLiteral("Expected %1").arg(QLatin1String(w)));
    }
    void expectSymbol(const char *s)
    {
        if (!acceptSymbol(s))
            fail(QStringLiteral("Expected \"%1\"").arg(QLatin1String(s)));
    }
    [[noreturn]] void fail(const QString &why) const
    {
        const Token &t = peek();
        const QString where = t.kind == TokenKind::End ? QStringLiteral("at the end")
                                                       : QStringLiteral("at position %1").arg(t.pos + 1);
        throw LocalSqlError(
            QStringLiteral("Cannot run the query locally: %1 %2:\n%3").arg(why, where, m_sql).toStdString());
    }
    bool isReserved(const Token &t) const
    {
        return t.kind == TokenKind::Word && reservedWords().contains(t.text.toUpper());
    }

    SelectPtr parseUnion()
    {
        SelectPtr first = parseSelectCore();
        Select *last = first.get();
        while (acceptWord("UNION")) {
            const bool all = acceptWord("ALL");
            if (!all)
                acceptWord("DISTINCT");
            last->unionAll = all;
            last->unionNext = parseSelectCore();
            last = last->unionNext.get();
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            first->orderBy = parseOrderList();
        }
        return first;
    }

    SelectPtr parseSelectCore()
    {
        if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
            ++m_pos;
            SelectPtr inner = parseUnion();
            expectSymbol(")");
            return inner;
        }
        expectWord("SELECT");
        auto s = std::make_shared<Select>();
        if (peek().isWord("FIRST") || peek().isWord("SKIP"))
            fail(QStringLiteral("FIRST/SKIP is not supported"));
        if (acceptWord("DISTINCT"))
            s->distinct = true;
        else
            acceptWord("ALL");
        do
            s->items.append(parseSelectItem());
        while (acceptSymbol(","));
        expectWord("FROM");
        parseFrom(*s);
        if (acceptWord("WHERE"))
            s->where = parseExpr();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do
                s->groupBy.append(parseExpr());
            while (acceptSymbol(","));
        }
        if (acceptWord("HAVING"))
            s->having = parseExpr();
        if (peek().isWord("PLAN") || peek().isWord("ROWS"))
            fail(QStringLiteral("PLAN/ROWS is not supported"));
        return s;
    }

    QList<OrderItem> parseOrderList()
    {
        QList<OrderItem> list;
        do {
            OrderItem item;
            if (peek().kind == TokenKind::Number && !peek().text.contains(u'.')
                && (peek(1).isSymbol(",") || peek(1).kind == TokenKind::End || peek(1).isSymbol(";")
                    || peek(1).isWord("ASC") || peek(1).isWord("DESC") || peek(1).isWord("ASCENDING")
                    || peek(1).isWord("DESCENDING"))) {
                item.position = next().text.toInt();
            } else {
                item.expr = parseExpr();
            }
            if (acceptWord("DESC") || acceptWord("DESCENDING"))
                item.desc = true;
            else if (!acceptWord("ASC"))
                acceptWord("ASCENDING");
            if (peek().isWord("NULLS") || peek().isWord("COLLATE"))
                fail(QStringLiteral("NULLS/COLLATE in ORDER BY is not supported"));
            list.append(item);
        } while (acceptSymbol(","));
        return list;
    }

    SelectItem parseSelectItem()
    {
        SelectItem item;
        if (acceptSymbol("*")) {
            item.star = true;
            return item;
        }
        if ((peek().kind == TokenKind::Word || peek().kind == TokenKind::DoubleQuoted) && peek(1).isSymbol(".")
            && peek(2).isSymbol("*")) {
            item.star = true;
            item.starQualifier = next().text;
            m_pos += 2;
            return item;
        }
        item.expr = parseExpr();
        if (acceptWord("AS")) {
            const Token &t = next();
            if (t.kind != TokenKind::Word && t.kind != TokenKind::DoubleQuoted)
                fail(QStringLiteral("Expected a column alias"));
            item.alias = t.text;
        } else if ((peek().kind == TokenKind::Word && !isReserved(peek())) || peek().kind == TokenKind::DoubleQuoted) {
            item.alias = next().text;
        }
        return item;
    }

    TableRef parseTable(TableRef::Join join)
    {
        TableRef ref;
        ref.join = join;
        const Token &t = next();
        if (t.kind == TokenKind::String || t.kind == TokenKind::DoubleQuoted) {
            if (splitPrefixedName(t.text, &ref.connection, &ref.table)) {
                m_notes.prefixedTables.append(t.pos);
            } else {
                if (t.kind == TokenKind::String)
                    fail(QStringLiteral("Expected a table name"));
                ref.table = t.text;  // a quoted plain table name
            }
        } else if (t.kind == TokenKind::Word && !isReserved(t)) {
            ref.table = t.text;
        } else if (t.isSymbol("(")) {
            fail(QStringLiteral("Derived tables are not supported"));
        } else {
            --m_pos;
            fail(QStringLiteral("Expected a table name"));
        }
        acceptWord("AS");
        if (peek().kind == TokenKind::Word && !isReserved(peek()))
            ref.alias = next().text;
        return ref;
    }

    void parseFrom(Select &s)
    {
        s.from.append(parseTable(TableRef::Join::First));
        for (;;) {
            if (acceptSymbol(",")) {
                s.from.append(parseTable(TableRef::Join::Comma));
                continue;
            }
            TableRef::Join join;
            if (acceptWord("JOIN")) {
                join = TableRef::Join::Inner;
            } else if (acceptWord("INNER")) {
                expectWord("JOIN");
                join = TableRef::Join::Inner;
            } else if (acceptWord("LEFT")) {
                acceptWord("OUTER");
                expectWord("JOIN");
                join = TableRef::Join::Left;
            } else if (acceptWord("RIGHT")) {
                acceptWord("OUTER");
                expectWord("JOIN");
                join = TableRef::Join::Right;
            } else if (peek().isWord("FULL") || peek().isWord("CROSS") || peek().isWord("NATURAL")) {
                fail(QStringLiteral("%1 joins are not supported").arg(peek().text.toUpper()));
            } else {
                break;
            }
            TableRef ref = parseTable(join);
            expectWord("ON");
            ref.on = parseExpr();
            s.from.append(ref);
        }
    }

    ExprPtr binary(const QString &op, ExprPtr a, ExprPtr b)
    {
        auto e = makeExpr(Expr::Kind::Binary, op);
        e->args = {std::move(a), std::move(b)};
        return e;
    }

    ExprPtr parseExpr() { return parseOr(); }

    ExprPtr parseOr()
    {
        ExprPtr left = parseAnd();
        while (acceptWord("OR"))
            left = binary(QStringLiteral("OR"), left, parseAnd());
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (acceptWord("AND"))
            left = binary(QStringLiteral("AND"), left, parseNot());
        return left;
    }

    ExprPtr parseNot()
    {
        if (acceptWord("NOT")) {
            auto e = makeExpr(Expr::Kind::Unary, QStringLiteral("NOT"));
            e->args = {parseNot()};
            return e;
        }
        return parsePredicate();
    }

    SelectPtr parseSubSelectInParens()
    {
        expectSymbol("(");
        SelectPtr sub = parseUnion();
        expectSymbol(")");
        return sub;
    }

    ExprPtr parsePredicate()
    {
        ExprPtr left = parseAdditive();
        static const char *const comparisons[] = {"=", "<>", "<=", ">=", "<", ">"};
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
            return e;
        }
        const bool negated = acceptWord("NOT");
        if (acceptWord("IN")) {
            if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
                auto e = makeExpr(Expr::Kind::InSelect);
                e->args = {left};
                e->sub = parseSubSelectInParens();
                e->negated = negated;
                return e;
            }
            auto e = makeExpr(Expr::Kind::InList);
            e->negated = negated;
            e->args = {left};
            expectSymbol("(");
            do
                e->args.append(parseAdditive());
            while (acceptSymbol(","));
            expectSymbol(")");
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = makeExpr(Expr::Kind::Between);
            e->negated = negated;
            ExprPtr low = parseAdditive();
            expectWord("AND");
            e->args = {left, low, parseAdditive()};
            return e;
        }
        if (acceptWord("LIKE")) {
            auto e = makeExpr(Expr::Kind::Like);
            e->negated = negated;
            e->args = {left, parseAdditive()};
            if (acceptWord("ESCAPE"))
                e->args.append(parseAdditive());
            return e;
        }
        if (negated || peek().isWord("STARTING") || peek().isWord("CONTAINING") || peek().isWord("SIMILAR"))
            fail(QStringLiteral("Unsupported condition"));
        return left;
    }

    ExprPtr parseAdditive()
    {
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

    ExprPtr parseMultiplicative()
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

    ExprPtr parseUnary()
    {
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            auto e = makeExpr(Expr::Kind::Unary, next().text);
            e->args = {parseUnary()};
            return e;
        }
        return parsePrimary();
    }

    ExprPtr parseCase()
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

    QString parseTypeName()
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

    ExprPtr parseFunction(const QString &name)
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
        if (acceptWord("DISTINCT"))
            e->distinct = true;
        else
            acceptWord("ALL");
        if (!acceptSymbol(")")) {
            do
                e->args.append(parseExpr());
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        return e;
    }

    ExprPtr parsePrimary()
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
                    --m_pos;
                    auto e = makeExpr(Expr::Kind::ScalarSelect);
                    e->sub = parseSubSelectInParens();
                    return e;
                }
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
        --m_pos;
        fail(t.kind == TokenKind::End ? QStringLiteral("Incomplete expression")
                                      : QStringLiteral("Unexpected \"%1\"").arg(t.text));
    }

    ExprPtr columnAfterQualifier(const QString &qualifier)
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

public:
    ParseNotes m_notes;

private:
    QString m_sql;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
};

}  // namespace

SelectPtr parseSelect(const QString &sql, ParseNotes *notes)
{
    Parser parser(sql);
    SelectPtr select = parser.parseStatement();
    if (notes)
        *notes = parser.m_notes;
    return select;
}

}  // namespace data::localsql
