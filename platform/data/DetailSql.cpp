// Rewrites a detail's master-parameter conditions into key lists.

#include "platform/data/DetailSql.h"

#include <vector>

namespace data {

namespace {

// Quoted covers both string literals and quoted names. Digits outside a name come as one Symbol
// each.
enum class Kind { Word, Param, Symbol, Quoted };

struct SqlToken {
    Kind kind;
    // The end is one past the last character, so end - start is the length; a parameter's range
    // includes its colon.
    qsizetype start, end;  // offsets in the text
    // Both brackets of a pair carry the depth outside them: in "IN (A)" they have 0 and A has 1.
    int depth;             // parenthesis depth
    QString word;          // upper-case word, or parameter name as written
};

bool nameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool nameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Words, parameters, quoted texts and single symbols; comments and white
// space are skipped the way SqlParams reads the text.
std::vector<SqlToken> tokenize(const QString &sql)
{
    std::vector<SqlToken> tokens;
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            // A doubled quote belongs to the text and is stepped over as a pair, so 'it''s' is one
            // token. A text that never closes runs to the end, where qMin() keeps the offset in
            // range.
            while (j < n && !(sql.at(j) == c && !(j + 1 < n && sql.at(j + 1) == c)))
                j += sql.at(j) == c ? 2 : 1;
            tokens.push_back({Kind::Quoted, i, qMin(j + 1, n), depth, {}});
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n') && sql.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            // A block comment without an end swallows the rest of the text.
            i = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && nameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && nameChar(sql.at(j)))
                ++j;
            tokens.push_back({Kind::Param, i, j, depth, sql.mid(i + 1, j - i - 1)});
            i = j;
        } else if (nameStart(c)) {
            qsizetype j = i;
            while (j < n && nameChar(sql.at(j)))
                ++j;
            tokens.push_back({Kind::Word, i, j, depth, sql.mid(i, j - i).toUpper()});
            i = j;
        } else {
            if (c == QLatin1Char(')'))
                --depth;
            tokens.push_back({Kind::Symbol, i, i + 1, depth, QString(c)});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return tokens;
}

// An index outside the list gives false, so callers may look at neighbours without a range test.
// Only depth 0 counts, which keeps the keywords of subqueries from being taken for those of the
// outer statement.
bool isWord(const std::vector<SqlToken> &t, qsizetype i, const char *word)
{
    return i >= 0 && i < qsizetype(t.size()) && t[size_t(i)].kind == Kind::Word && t[size_t(i)].depth == 0
           && t[size_t(i)].word == QLatin1String(word);
}

// Unlike isWord() this accepts any depth; callers test the depth themselves where it matters.
bool isSymbol(const std::vector<SqlToken> &t, qsizetype i, char symbol)
{
    return i >= 0 && i < qsizetype(t.size()) && t[size_t(i)].kind == Kind::Symbol
           && t[size_t(i)].word == QLatin1Char(symbol);
}

// The column of "[alias.]column" ending at `last` (walking back), and the
// index of its first token; -1 when the tokens there are no column.
qsizetype columnBefore(const std::vector<SqlToken> &t, qsizetype last, QString *column)
{
    // A quoted name is not accepted as a column, so a condition on one cannot be keyed.
    if (last < 0 || t[size_t(last)].kind != Kind::Word)
        return -1;
    *column = t[size_t(last)].word;
    if (isSymbol(t, last - 1, '.') && last >= 2 && t[size_t(last - 2)].kind == Kind::Word)
        return last - 2;
    // In "A + B = :P" this gives B alone; the caller then refuses the condition because the token
    // before B is neither WHERE nor AND.
    return last;
}

// The mirror of columnBefore() for ":P = column": it walks forward and returns the index of the
// column's last token.
qsizetype columnAfter(const std::vector<SqlToken> &t, qsizetype first, QString *column)
{
    if (first >= qsizetype(t.size()) || t[size_t(first)].kind != Kind::Word)
        return -1;
    if (isSymbol(t, first + 1, '.') && first + 2 < qsizetype(t.size()) && t[size_t(first + 2)].kind == Kind::Word) {
        *column = t[size_t(first + 2)].word;
        return first + 2;
    }
    *column = t[size_t(first)].word;
    return first;
}

// Keeps the master's parameters apart from the detail's when both texts end up in one statement
// and use the same name.
const QString kMasterParamPrefix = QStringLiteral("dtl__m_");

// "DTL__M."<column>"" for a result column of the master, by its exact name.
QString masterColumn(const QString &name)
{
    // A quote inside the name is doubled, so that it does not end the quoted name early.
    return QStringLiteral("DTL__M.\"") + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The master's text as a derived table DTL__M, its parameters renamed; on
// lines of its own, so that a comment at its end closes nothing.
QString masterTable(const QString &masterText)
{
    // Going by tokens leaves a colon inside a quoted text or a comment alone; "ID = :ID" becomes
    // "ID = :dtl__m_ID".
    QString text;
    qsizetype from = 0;
    for (const SqlToken &k : tokenize(masterText)) {
        if (k.kind != Kind::Param)
            continue;
        text += masterText.mid(from, k.start - from) + QLatin1Char(':') + KeyedDetailSql::masterParamName(k.word);
        from = k.end;
    }
    text += masterText.mid(from);
    return QStringLiteral("(\r\n") + text + QStringLiteral("\r\n) DTL__M");
}

// Numbered by the parameter's place in the list; masterKeysText() and masterJoinText() must number
// alike for the join to compare the right columns.
QString keyAlias(int param) { return QStringLiteral("DTL__K%1").arg(param); }

}  // namespace

QString KeyedDetailSql::masterParamName(const QString &name) { return kMasterParamPrefix + name; }

// Gives back the master's own name, "ID" for "dtl__m_ID", and an empty string for a parameter
// without the prefix.
QString KeyedDetailSql::masterParamOf(const QString &renamed)
{
    return renamed.startsWith(kMasterParamPrefix, Qt::CaseInsensitive) ? renamed.mid(kMasterParamPrefix.size())
                                                                       : QString();
}

// DISTINCT matters: if two master rows had the same key, the join would return each matching
// detail row twice.
QString KeyedDetailSql::masterKeysText(const QString &masterText, const QStringList &masterColumns)
{
    QString columns;
    for (int p = 0; p < masterColumns.size(); ++p)
        columns += (p ? QStringLiteral(", ") : QString()) + masterColumn(masterColumns.at(p)) + QLatin1Char(' ')
                   + keyAlias(p);
    return QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral(" FROM ") + masterTable(masterText);
}

// Joins the detail to the master's keys: the key table is added to the FROM list and "A = :P"
// becomes "A = DTL__K.DTL__K0". The master columns must come in the order of m_params. An empty
// result means that the texts cannot be joined.
QString KeyedDetailSql::masterJoinText(const QString &masterText, const QStringList &masterColumns) const
{
    if (masterColumns.size() != m_params.size() || (m_starStart >= 0 && m_starTable.isEmpty()))
        return {};
    // "*" would take the keys' column too: it is narrowed to the text's table.
    const QString head = m_starStart < 0 ? m_sql.left(m_whereStart)
                                         : m_sql.left(m_starStart) + m_starTable + QStringLiteral(".*")
                                               + m_sql.mid(m_starEnd, m_whereStart - m_starEnd);
    QString out = head + QStringLiteral(", (") + masterKeysText(masterText, masterColumns) + QStringLiteral(") DTL__K ");
    qsizetype from = m_whereStart;
    // The spans are offsets into m_sql in ascending order; the text between them is copied
    // unchanged.
    for (int p = 0; p < m_params.size(); ++p) {
        out += m_sql.mid(from, m_spans[size_t(p)].first - from) + m_columnTexts.at(p) + QStringLiteral(" = DTL__K.")
               + keyAlias(p);
        from = m_spans[size_t(p)].second;
    }
    if (!m_grouped)
        return out + m_sql.mid(from);
    // The key columns also join the group list, right after its last item and before any HAVING or
    // ORDER.
    out += m_sql.mid(from, m_groupListEnd - from);
    for (int p = 0; p < m_params.size(); ++p)
        out += QStringLiteral(", DTL__K.") + keyAlias(p);
    return out + m_sql.mid(m_groupListEnd);
}

QString KeyedDetailSql::keyValueName(int param, int index)
{
    return QStringLiteral("dtl__key%1_%2").arg(param).arg(index);
}

// With counts {2} the condition "A = :P" becomes "A IN (:dtl__key0_0, :dtl__key0_1)". There must
// be one count per parameter, each at least 1, since 0 would give an empty list. Several
// parameters have independent lists, so keys (1, 2) and (3, 4) also bring rows for (1, 4), and the
// rows have to be told apart by their key columns.
QString KeyedDetailSql::text(const std::vector<int> &counts) const
{
    QString out = m_pieces.front();
    for (int p = 0; p < m_params.size(); ++p) {
        out += m_columnTexts.at(p) + QStringLiteral(" IN (");
        for (int i = 0; i < counts[size_t(p)]; ++i)
            out += (i ? QStringLiteral(", :") : QStringLiteral(":")) + keyValueName(p, i);
        out += QLatin1Char(')');
        out += m_pieces.at(p + 1);
    }
    return out;
}

QString KeyedDetailSql::allKeysText(const QString &condition) const
{
    QString out = m_pieces.front();
    for (int p = 0; p < m_params.size(); ++p) {
        // The condition takes the place of the first parameter's and the others become "1 = 1", so
        // the ANDs around them stay valid. The brackets keep an OR inside it from reaching the
        // neighbouring conditions.
        out += p == 0 && !condition.isEmpty() ? QLatin1Char('(') + condition + QLatin1Char(')') : QStringLiteral("1 = 1");
        out += m_pieces.at(p + 1);
    }
    return out;
}

// Accepts a text only if its rows for many keys can be split up again by key; otherwise it returns
// nullopt. It first finds the clauses, then checks each master parameter, and last cuts the text
// into the pieces between the conditions.
std::optional<KeyedDetailSql> keyedDetailSql(const QString &sql, const QStringList &masterParams)
{
    const std::vector<SqlToken> t = tokenize(sql);
    const qsizetype n = qsizetype(t.size());
    qsizetype where = -1, whereEnd = n, groupBy = -1, groupEnd = n;
    bool aggregate = false;
    for (qsizetype i = 0; i < n; ++i) {
        const SqlToken &k = t[size_t(i)];
        if (k.kind != Kind::Word)
            continue;
        // A row limit would apply to all keys together: FIRST 5 would give five rows in total, not
        // five per master row.
        for (const char *w : {"UNION", "FIRST", "SKIP", "ROWS", "WITH", "FETCH", "OFFSET"})
            if (isWord(t, i, w))
                return std::nullopt;
        // Looked for at any depth, so an aggregate in a subquery also makes GROUP BY a requirement
        // below.
        for (const char *w : {"SUM", "COUNT", "MIN", "MAX", "AVG", "LIST"})
            if (k.word == QLatin1String(w) && isSymbol(t, i + 1, '('))
                aggregate = true;
        if (isWord(t, i, "WHERE"))
            where = i;
        const bool clauseEnd = isWord(t, i, "GROUP") || isWord(t, i, "HAVING") || isWord(t, i, "ORDER")
                               || isWord(t, i, "PLAN");
        if (clauseEnd && where >= 0 && whereEnd == n)
            whereEnd = i;
        // The list starts after the two words GROUP BY and runs to the next clause word, or to the
        // end of the text.
        if (isWord(t, i, "GROUP") && isWord(t, i + 1, "BY"))
            groupBy = i + 2;
        else if (clauseEnd && groupBy >= 0 && groupEnd == n && i > groupBy)
            groupEnd = i;
    }
    if (where < 0 || (aggregate && groupBy < 0))
        return std::nullopt;
    // Rows let in by the other side of an OR would belong to every key. An OR inside brackets does
    // no harm, because the condition around it is still a conjunct.
    for (qsizetype i = where + 1; i < whereEnd; ++i)
        if (isWord(t, i, "OR"))
            return std::nullopt;

    struct Condition {
        qsizetype first, last;  // tokens of the whole condition
        QString param, column;
    };
    std::vector<Condition> conditions;
    for (qsizetype i = 0; i < n; ++i) {
        if (t[size_t(i)].kind != Kind::Param)
            continue;
        const QString &name = t[size_t(i)].word;
        bool master = false;
        for (const QString &m : masterParams)
            master = master || m.compare(name, Qt::CaseInsensitive) == 0;
        if (!master)
            continue;
        for (const Condition &c : conditions)
            if (c.param.compare(name, Qt::CaseInsensitive) == 0)
                return std::nullopt;  // used twice
        // Inside brackets or outside WHERE, the parameter would not simply select whole rows by
        // key.
        if (i <= where || i >= whereEnd || t[size_t(i)].depth != 0)
            return std::nullopt;
        Condition c{-1, -1, name, {}};
        // Only plain equality passes: ">=" comes as two symbols, so columnBefore() meets ">" where
        // a column should be and gives -1.
        if (isSymbol(t, i - 1, '=')) {
            c.first = columnBefore(t, i - 2, &c.column);
            c.last = i;
        } else if (isSymbol(t, i + 1, '=')) {
            c.first = i;
            c.last = columnAfter(t, i + 2, &c.column);
        }
        // The condition must be a whole conjunct of the WHERE clause.
        if (c.first < 0 || c.last < 0 || !(c.first - 1 == where || isWord(t, c.first - 1, "AND"))
            || !(c.last + 1 == whereEnd || isWord(t, c.last + 1, "AND")))
            return std::nullopt;
        // If the key column were not grouped by, one group could mix rows of several keys.
        if (groupBy >= 0) {
            bool grouped = false;
            for (qsizetype g = groupBy; g < groupEnd; ++g)
                grouped = grouped || (t[size_t(g)].kind == Kind::Word && t[size_t(g)].word == c.column);
            if (!grouped)
                return std::nullopt;
        }
        conditions.push_back(c);
    }
    if (conditions.empty())
        return std::nullopt;

    KeyedDetailSql out;
    out.m_sql = sql;
    out.m_whereStart = t[size_t(where)].start;
    // Taken from the last token of the list, so what is added there comes before a trailing
    // comment and not inside it.
    out.m_groupListEnd = groupBy >= 0 && groupEnd > groupBy ? t[size_t(groupEnd - 1)].end : 0;
    qsizetype from = 0;
    for (const Condition &c : conditions) {
        out.m_spans.emplace_back(t[size_t(c.first)].start, t[size_t(c.last)].end);
        // "column = :P" keeps the column; ":P = column" is written column-first.
        const bool paramFirst = t[size_t(c.first)].kind == Kind::Param;
        // Seen from the condition's ends, the column starts two tokens after a leading parameter,
        // or ends two tokens before a trailing one; the "=" lies between.
        const qsizetype columnStart = paramFirst ? t[size_t(c.first + 2)].start : t[size_t(c.first)].start;
        const qsizetype columnEnd = paramFirst ? t[size_t(c.last)].end : t[size_t(c.last - 2)].end;
        out.m_pieces.append(sql.mid(from, t[size_t(c.first)].start - from));
        out.m_columnTexts.append(sql.mid(columnStart, columnEnd - columnStart));
        from = t[size_t(c.last)].end;
        out.m_params.append(c.param);
        out.m_columns.append(c.column);
    }
    // There is always one piece more than conditions: "WHERE A = :P AND B = 1" is cut after "WHERE
    // " and continues with " AND B = 1".
    out.m_pieces.append(sql.mid(from));
    out.m_grouped = groupBy >= 0;
    // "SELECT * FROM table [alias] WHERE": the one table "*" stands for. Any
    // other bare "*" in the select list cannot be narrowed.
    for (qsizetype i = 1; i < n && !isWord(t, i, "FROM"); ++i)
        if (t[size_t(i)].depth == 0 && isSymbol(t, i, '*') && !isSymbol(t, i - 1, '.'))
            out.m_starStart = out.m_starEnd = 0;
    if (n > 2 && isWord(t, 0, "SELECT") && isSymbol(t, 1, '*') && isWord(t, 2, "FROM")) {
        out.m_starStart = t[1].start;
        out.m_starEnd = t[1].end;
        // SELECT, * and FROM are tokens 0 to 2, so this counts the tokens between FROM and WHERE.
        // "FROM ITEMS I WHERE" has 2 and takes the alias I. With more than 2, as in a join,
        // m_starTable stays empty and masterJoinText() declines.
        const qsizetype tables = where - 3;
        const bool named = tables >= 1 && (t[3].kind == Kind::Word || t[3].kind == Kind::Quoted);
        if (named && tables == 1)
            out.m_starTable = sql.mid(t[3].start, t[3].end - t[3].start);
        else if (named && tables == 2 && t[4].kind == Kind::Word)
            out.m_starTable = sql.mid(t[4].start, t[4].end - t[4].start);
    }
    return out;
}

}  // namespace data
