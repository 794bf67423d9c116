#pragma once

// Tokens of the SELECT texts the local engine reads.

#include <QList>
#include <QString>

namespace data::localsql {

enum class TokenKind {
    Word,          // identifier or keyword, as written
    DoubleQuoted,  // "..." without the quotes: a prefixed table name, a quoted name or a text constant
    String,        // '...' without the quotes, doubled quotes undone
    Number,
    Param,         // :name, without the colon
    Symbol,        // ( ) , . ; = <> != < > <= >= + - * / ||
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    qsizetype pos = 0;  // offset of the token in the source text
    qsizetype len = 0;  // length in the source text, quotes included

    bool isWord(const char *upper) const;
    bool isSymbol(const char *symbol) const;
};

// Splits the text; throws LocalSqlError (holding the text) on an unterminated
// quote or an unknown character.
QList<Token> tokenize(const QString &sql);

// ":connection:table" split in two; false when the text has not that shape.
bool splitPrefixedName(const QString &text, QString *connection, QString *table);

}  // namespace data::localsql
