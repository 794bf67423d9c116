// The local engine's parser: one SELECT statement into its syntax tree.

#include "platform/data/localsql/SqlParser.h"

#include "platform/data/localsql/SqlParserImpl.h"

#include "platform/data/localsql/LocalSqlEngine.h"

#include <QSet>

namespace data::localsql {

namespace detail {

namespace {

// Turns the token list of one SELECT text into a linked tree of Select nodes by recursive descent.
// parseSelect builds a Parser, whose constructor tokenizes the text, and parseStatement runs
// parseUnion, which reads the members and an ORDER BY and then measures the tree's height. The
// functions share one cursor, m_pos: peek looks without moving it, the accept functions move it
// only on a match, and fail reports the token it stands on. Clauses are read in fixed order, so a
// clause out of place is left over and refused by whichever check comes next. Errors leave as
// LocalSqlError.
const QSet<QString> &reservedWords()
{
    // Upper case, because isReserved converts the token before the lookup. The set decides where
    // an alias without AS may stand: if LEFT were missing, "A LEFT JOIN B" would give A the alias
    // LEFT and then read a plain inner join.
    static const QSet<QString> words = {
        "SELECT", "FROM",  "WHERE",  "GROUP",  "BY",   "HAVING", "ORDER",   "UNION",  "ALL",   "DISTINCT",
        "INNER",  "LEFT",  "RIGHT",  "FULL",   "OUTER", "JOIN",  "ON",      "AS",     "AND",   "OR",
        "NOT",    "IN",    "IS",     "NULL",   "LIKE", "BETWEEN", "EXISTS", "CASE",   "WHEN",  "THEN",
        "ELSE",   "END",   "ASC",    "DESC",   "ASCENDING", "DESCENDING", "ESCAPE", "CROSS", "NATURAL",
        "USING",  "PLAN",  "ROWS",   "FOR",    "STARTING", "CONTAINING", "SIMILAR", "ANY", "SOME",
    };
    return words;
}

}  // namespace

SelectPtr Parser::parseStatement()
{
    SelectPtr select = parseUnion();
    // Several semicolons may follow, but nothing after them: "SELECT A FROM T; SELECT B FROM T"
    // stops here at the second SELECT.
    while (peek().isSymbol(";"))
        ++m_pos;
    if (peek().kind != TokenKind::End)
        fail(QStringLiteral("Unexpected \"%1\"").arg(peek().text));
    return select;
}

const Token &Parser::peek(int ahead) const
{
    // Looking past the last token yields that last token again, so lookahead such as peek(2) needs
    // no length check near the end of the text.
    const qsizetype i = qMin<qsizetype>(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[i];
}

bool Parser::acceptWord(const char *w)
{
    if (!peek().isWord(w))
        return false;
    ++m_pos;
    return true;
}

bool Parser::acceptSymbol(const char *s)
{
    if (!peek().isSymbol(s))
        return false;
    ++m_pos;
    return true;
}

void Parser::expectWord(const char *w)
{
    if (!acceptWord(w))
        fail(QStringLiteral("Expected %1").arg(QLatin1String(w)));
}

void Parser::expectSymbol(const char *s)
{
    if (!acceptSymbol(s))
        fail(QStringLiteral("Expected \"%1\"").arg(QLatin1String(s)));
}

[[noreturn]] void Parser::fail(const QString &why) const
{
    // Names the current token, so a caller that has already consumed the wrong one must step m_pos
    // back first. The offset is shown counting from 1.
    const Token &t = peek();
    const QString where = t.kind == TokenKind::End ? QStringLiteral("at the end")
                                                   : QStringLiteral("at position %1").arg(t.pos + 1);
    // The three-argument form of arg fills the places in one pass, so a "%1" inside the query text
    // itself is not taken for a placeholder.
    throw LocalSqlError(
        QStringLiteral("Cannot run the query locally: %1 %2:\n%3").arg(why, where, m_sql).toStdString());
}

bool Parser::isReserved(const Token &t) const
{
    // Only bare words can be reserved. The quoted name "ORDER" has another token kind and stays
    // usable as a name.
    return t.kind == TokenKind::Word && reservedWords().contains(t.text.toUpper());
}

SelectPtr Parser::parseUnion()
{
    // Holds one nesting level until this function returns or throws. Parenthesised members come
    // back here through parseSelectCore, so the recursion is counted.
    const NestingGuard nesting(*this);
    SelectPtr first = parseSelectCore();
    Select *last = first.get();
    while (acceptWord("UNION")) {
        // UNION ALL keeps duplicates; a bare UNION and UNION DISTINCT both leave the flag false.
        // The flag sits on the member before the keyword and describes its link to the next one.
        const bool all = acceptWord("ALL");
        if (!all)
            acceptWord("DISTINCT");
        last->unionAll = all;
        last->unionNext = parseSelectCore();
        last = last->unionNext.get();
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        // The order belongs to the whole chain but is kept on its first member, which is where the
        // writer looks for it.
        first->orderBy = parseOrderList();
    }
    // From the last member of a UNION chain back, so that each takes the
    // height of the ones after it.
    QList<const Select *> chain;
    for (const Select *s = first.get(); s; s = s->unionNext.get())
        chain.prepend(s);
    for (const Select *s : chain)
        measureSelect(*s);
    return first;
}

SelectPtr Parser::parseSelectCore()
{
    // Both tokens are tested before the parenthesis is consumed. The inner text goes to
    // parseUnion, so it may hold a UNION and an ORDER BY of its own.
    if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
        ++m_pos;
        SelectPtr inner = parseUnion();
        expectSymbol(")");
        return inner;
    }
    expectWord("SELECT");
    auto s = std::make_shared<Select>();
    // Neither word is reserved, so without this test "SELECT FIRST 10 A" would go on to
    // parseSelectItem as if FIRST were an ordinary name.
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
    // Both words are reserved, so parseTable has not swallowed them as an alias and they can be
    // refused here by name.
    if (peek().isWord("PLAN") || peek().isWord("ROWS"))
        fail(QStringLiteral("PLAN/ROWS is not supported"));
    return s;
}

QList<OrderItem> Parser::parseOrderList()
{
    QList<OrderItem> list;
    do {
        OrderItem item;
        // A whole number counts as a column position only if the term ends right after it: "2
        // DESC" gives position 2, while "2 + A" is parsed as an expression.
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

SelectItem Parser::parseSelectItem()
{
    SelectItem item;
    if (acceptSymbol("*")) {
        item.star = true;
        return item;
    }
    // Three tokens of lookahead tell "T.*" from the column "T.A" before anything is consumed.
    // next() then takes the qualifier, and the step of 2 skips the dot and the star.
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
        // After AS a reserved word is accepted too; without AS it is not, or the FROM in "SELECT A
        // FROM T" would become the alias of A.
        item.alias = t.text;
    } else if ((peek().kind == TokenKind::Word && !isReserved(peek())) || peek().kind == TokenKind::DoubleQuoted) {
        item.alias = next().text;
    }
    return item;
}

TableRef Parser::parseTable(TableRef::Join join)
{
    TableRef ref;
    ref.join = join;
    const Token &t = next();
    if (t.kind == TokenKind::String || t.kind == TokenKind::DoubleQuoted) {
        // A text such as ":main:ORDERS" gives connection "main" and table "ORDERS". The token's
        // source offset is noted so that the name can be found again in the original text.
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
        // next() has already moved past the wrong token; stepping back makes the message point at
        // it.
        --m_pos;
        fail(QStringLiteral("Expected a table name"));
    }
    acceptWord("AS");
    if (peek().kind == TokenKind::Word && !isReserved(peek()))
        ref.alias = next().text;
    return ref;
}

void Parser::parseFrom(Select &s)
{
    s.from.append(parseTable(TableRef::Join::First));
    for (;;) {
        // A comma adds a table without a condition, whereas the joins below must be followed by
        // ON.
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
            // Any other token ends the FROM clause and stays unread for the caller, which looks
            // for WHERE, GROUP and the rest.
            break;
        }
        TableRef ref = parseTable(join);
        expectWord("ON");
        ref.on = parseExpr();
        s.from.append(ref);
    }
}

}  // namespace detail

SelectPtr parseSelect(const QString &sql, ParseNotes *notes)
{
    detail::Parser parser(sql);
    SelectPtr select = parser.parseStatement();
    // Copied only after a complete parse; if the parser throws, the caller's notes keep their
    // former content.
    if (notes)
        *notes = parser.m_notes;
    return select;
}

}  // namespace data::localsql
