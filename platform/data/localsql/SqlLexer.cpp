// The tokens of the SELECT texts the local engine reads.

#include "platform/data/localsql/SqlLexer.h"

#include "platform/data/localsql/LocalSqlEngine.h"

namespace data::localsql {

// Splits a SELECT text into tokens in one pass, dropping blanks and comments, and ends the list
// with a closing token. Each token keeps its place in the source as pos and len, while its text
// may differ: quotes and the colon of a parameter are removed, and "!=" becomes "<>". Keywords are
// ordinary words that isWord compares without regard to case, so a quoted text never matches one.
// splitPrefixedName works apart from this, on a single name of the form ":connection:table".
bool Token::isWord(const char *upper) const
{
    return kind == TokenKind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char *symbol) const
{
    return kind == TokenKind::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

[[noreturn]] void fail(const QString &why, const QString &sql)
{
    throw LocalSqlError((why + QStringLiteral(":\n") + sql).toStdString());
}

}  // namespace

QList<Token> tokenize(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Stops on the line break, which the next round skips as a blank.
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                fail(QStringLiteral("Unterminated comment in the query"), sql);
            i = end + 2;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'\'' || c == u'"') {
            QString text;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(QStringLiteral("Unterminated quote in the query"), sql);
                if (sql[j] == c) {
                    // A doubled quote stands for one: 'it''s' gives the text it's, with 4
                    // characters, but a len of 7.
                    if (j + 1 < n && sql[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += sql[j++];
            }
            t.kind = c == u'\'' ? TokenKind::String : TokenKind::DoubleQuoted;
            t.text = text;
            t.len = j + 1 - i;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j]))
                ++j;
            t.kind = TokenKind::Word;
            t.text = sql.mid(i, j - i);
            t.len = j - i;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            // Accepts "12", "1.5", "1." and ".5". A sign is not part of the number; the parser
            // reads it as a unary operator.
            qsizetype j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                // `k` looks ahead, and `j` follows only if a digit is found. "1e5" is one number,
                // but "1e" gives the number 1 and then the word e.
                qsizetype k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            t.kind = TokenKind::Number;
            t.text = sql.mid(i, j - i);
            t.len = j - i;
        } else if (c == u':' && i + 1 < n && isWordStart(sql[i + 1])) {
            // The text leaves out the colon and len counts it: ":name" has the text name and a len
            // of 5. A colon without a word behind it ends as an unexpected character below.
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j]))
                ++j;
            t.kind = TokenKind::Param;
            t.text = sql.mid(i + 1, j - i - 1);
            t.len = j - i;
        } else {
            static const char *const twoChar[] = {"<>", "!=", "<=", ">=", "||", "^="};
            t.kind = TokenKind::Symbol;
            t.len = 1;
            // Pairs are tried first; otherwise "<=" would be split into "<" and "=".
            for (const char *s : twoChar) {
                if (i + 1 < n && sql[i] == QLatin1Char(s[0]) && sql[i + 1] == QLatin1Char(s[1])) {
                    t.len = 2;
                    break;
                }
            }
            t.text = sql.mid(i, t.len);
            // Both spellings become "<>", so the parser knows one operator; len stays that of the
            // source.
            if (t.text == QLatin1String("!=") || t.text == QLatin1String("^="))
                t.text = QStringLiteral("<>");
            // Half of a pair, such as a lone "!" or "|", is refused here.
            if (t.len == 1 && !QStringLiteral("(),.;=<>+-*/").contains(c))
                fail(QStringLiteral("Unexpected character '%1' in the query").arg(c), sql);
        }
        // Advances by the source length, not by the size of the text, which can be shorter.
        i = t.pos + t.len;
        out.append(t);
    }
    // Even an empty query yields this token, placed just behind the last character.
    Token end;
    end.pos = n;
    out.append(end);
    return out;
}

bool splitPrefixedName(const QString &text, QString *connection, QString *table)
{
    if (!text.startsWith(u':'))
        return false;
    const qsizetype second = text.indexOf(u':', 1);
    // Refuses a missing second colon (-1), an empty connection (1) and nothing after the second
    // colon. In ":AB:T1" it stands at 3, which gives AB and T1.
    if (second <= 1 || second + 1 >= text.size())
        return false;
    const QString conn = text.mid(1, second - 1).trimmed();
    const QString tab = text.mid(second + 1).trimmed();
    auto plain = [](const QString &s) {
        if (s.isEmpty() || !isWordStart(s[0]))
            return false;
        for (QChar c : s)
            if (!isWordPart(c))
                return false;
        return true;
    };
    // Both names are checked before either output is written, so on false the caller's strings are
    // unchanged.
    if (!plain(conn) || !plain(tab))
        return false;
    *connection = conn;
    *table = tab;
    return true;
}

}  // namespace data::localsql
