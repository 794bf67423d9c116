#pragma once

// The recursive-descent parser behind parseSelect, shared by the statement
// and expression halves (SqlParser.cpp, SqlExprParser.cpp).

#include "platform/data/localsql/SqlParser.h"

#include <QHash>

namespace data::localsql::detail {

class Parser {
public:
    explicit Parser(const QString &sql) : m_sql(sql), m_tokens(tokenize(sql)) {}
    SelectPtr parseStatement();

private:
    const Token &peek(int ahead = 0) const;
    const Token &next() { return m_tokens[qMin<qsizetype>(m_pos++, m_tokens.size() - 1)]; }
    bool acceptWord(const char *w);
    bool acceptSymbol(const char *s);
    void expectWord(const char *w);
    void expectSymbol(const char *s);
    [[noreturn]] void fail(const QString &why) const;
    bool isReserved(const Token &t) const;

    // Limits that keep a hostile or broken text from running the parser, or
    // the recursive passes after it, out of stack: how deep the parser may
    // recurse (parentheses, function calls, NOT and sign chains, sub-selects)
    // and how tall an expression tree may grow (operator chains build it
    // without recursing).
    static constexpr int kMaxNesting = 200;
    static constexpr int kMaxHeight = 1000;
    class NestingGuard {
    public:
        explicit NestingGuard(Parser &p);
        ~NestingGuard() { --m_parser.m_nesting; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        Parser &m_parser;
    };
    // Records the height of `e` from its direct children (measured before it)
    // and refuses a tree taller than kMaxHeight.
    ExprPtr measured(ExprPtr e);
    int heightOf(const void *e) const { return e ? m_heights.value(e, 1) : 0; }
    void measureSelect(const Select &s);

    // Statements (SqlParser.cpp).
    SelectPtr parseUnion();
    SelectPtr parseSelectCore();
    QList<OrderItem> parseOrderList();
    SelectItem parseSelectItem();
    TableRef parseTable(TableRef::Join join);
    void parseFrom(Select &s);

    // Expressions (SqlExprParser.cpp).
    ExprPtr binary(const QString &op, ExprPtr a, ExprPtr b);
    ExprPtr parseExpr() { return parseOr(); }
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    SelectPtr parseSubSelectInParens();
    ExprPtr parsePredicate();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parseCase();
    QString parseTypeName();
    ExprPtr parseFunction(const QString &name);
    ExprPtr parsePrimary();
    ExprPtr columnAfterQualifier(const QString &qualifier);

public:
    ParseNotes m_notes;

private:
    QString m_sql;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_nesting = 0;
    QHash<const void *, int> m_heights;  // expressions and selects, by address
};

}  // namespace data::localsql::detail
