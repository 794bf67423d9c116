// The lookup window without its widgets: search SQL, columns, key map and size.

#include "framework/LookDlgSql.h"

#include "framework/LookupText.h"
#include "platform/data/SqlText.h"

namespace framework {

// Turns the typed search text and match mode into a condition and joins it to a base query,
// keeping no state between calls. searchCondition makes the condition and BuildLookupSql inserts
// it, finding the clauses through OuterKeywordPos, which compares words against the tokens of a
// small SQL scanner. The other functions stand apart from that path: they relocate a row by its
// key values, describe the grid's columns, map keys to actions and work out the window size.
LookupMatch matchFromText(const QString &text)
{
    const QString m = text.toUpper();
    if (m == QLatin1String("E"))
        return LookupMatch::Exact;
    if (m == QLatin1String("B"))
        return LookupMatch::Begin;
    return LookupMatch::Partial;
}

QString matchText(LookupMatch match)
{
    // Partial leaves the switch for the final return, so a value outside the enum also reads as
    // "P", matching the fallback of matchFromText.
    switch (match) {
    case LookupMatch::Exact:
        return QStringLiteral("E");
    case LookupMatch::Begin:
        return QStringLiteral("B");
    case LookupMatch::Partial:
        break;
    }
    return QStringLiteral("P");
}

namespace {

// "column LIKE pattern" where the typed text matches only itself: its "%"
// and "_" (and then the escape character too) are escaped, with an ESCAPE
// clause only when the text holds a wildcard.
QString likeCondition(const QString &column, const QString &text, bool anyBefore)
{
    const bool escaped = text.contains(u'%') || text.contains(u'_');
    QString pattern = anyBefore ? QStringLiteral("%") : QString();
    for (const QChar c : text) {
        // Once an ESCAPE clause is present a plain backslash would itself act as the escape, so it
        // is doubled too. With anyBefore set, the text 50% becomes the pattern %50\%%, where only
        // the first and last signs are wildcards.
        if (escaped && (c == u'%' || c == u'_' || c == u'\\'))
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return column + QStringLiteral(" LIKE  ") + data::quotedStr(pattern) +
           (escaped ? QStringLiteral(" ESCAPE '\\'") : QString());
}

}  // namespace

// Both sides are upper-cased, the column by the database and the text here, which makes the
// comparison ignore case. The field is inserted as written, so it has to be a valid column name
// for the query.
QString searchCondition(const QString &field, const QString &text, LookupMatch match)
{
    if (text.isEmpty())
        return {};
    const QString t = text.toUpper();
    const QString column = QStringLiteral("UPPER(") + field + QLatin1Char(')');
    switch (match) {
    case LookupMatch::Exact:
        return column + QStringLiteral(" = ") + data::quotedStr(t);
    case LookupMatch::Begin:
        return likeCondition(column, t, false);
    case LookupMatch::Partial:
        break;
    }
    return likeCondition(column, t, true);
}

namespace {

struct SqlToken {
    qsizetype pos;
    QString text;  // a word upper-cased, or one other character
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The outer tokens of the text: quoted texts, comments and whatever lies
// inside parentheses are skipped; an opening parenthesis is a token itself.
QList<SqlToken> outerTokens(const QString &sql)
{
    QList<SqlToken> tokens;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        // An unclosed quote or block comment swallows the rest of the text, so no keyword is found
        // after it.
        if (c == u'\'' || c == u'"') {  // a doubled quote reads as two quoted texts
            const qsizetype close = sql.indexOf(c, i + 1);
            i = close < 0 ? n : close + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == u'(') {
            // Only the outermost parenthesis leaves a token. It keeps the words on either side
            // from being read as neighbours, so "ORDER (x) BY" is not taken for ORDER BY.
            if (depth++ == 0)
                tokens.append({i, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            // The depth stops at 0, so a stray closing parenthesis can't hide the outer words that
            // follow it.
            depth = qMax(0, depth - 1);
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(sql.at(end)))
                ++end;
            if (depth == 0)
                tokens.append({i, sql.mid(i, end - i).toUpper()});
            i = end;
        } else {
            if (depth == 0)
                tokens.append({i, QString(c)});
            ++i;
        }
    }
    return tokens;
}

}  // namespace

qsizetype OuterKeywordPos(const QString &sql, const QString &keyword, bool last)
{
    const QStringList words = keyword.toUpper().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return -1;
    const QList<SqlToken> tokens = outerTokens(sql);
    qsizetype found = -1;
    // Slides the keyword's words over the token list. The position kept is that of the first word
    // in the original text, so callers can cut the SQL there directly.
    for (qsizetype t = 0; t + words.size() <= tokens.size(); ++t) {
        bool match = true;
        for (qsizetype w = 0; match && w < words.size(); ++w)
            match = tokens[t + w].text == words[w];
        if (!match)
            continue;
        found = tokens[t].pos;
        if (!last)
            break;
    }
    return found;
}

QString WithoutOrderBy(const QString &sql)
{
    // Everything from the last outer ORDER BY to the end is dropped, including whatever follows
    // the sort columns. An ORDER BY inside parentheses, as in a window function, is not seen and
    // stays.
    qsizetype p = OuterKeywordPos(sql, QStringLiteral("ORDER BY"), true);
    if (p < 0)
        return sql;
    while (p > 0 && sql.at(p - 1).isSpace())
        --p;
    return sql.left(p);
}

QString BuildLookupSql(const QString &baseSql, const QString &condition, const QString &orderField)
{
    // The search orders by its column; a second ORDER BY would be refused.
    const QString base = WithoutOrderBy(baseSql);
    // The clause is added in every case, so orderField must not be empty.
    const QString orderBy = QStringLiteral(" Order by ") + orderField;
    const qsizetype p = OuterKeywordPos(base, QStringLiteral("WHERE"));
    if (p < 0) {
        const QString where = condition.trimmed().isEmpty() ? condition : QStringLiteral(" Where ") + condition;
        return base + where + orderBy;
    }
    // The 5 skips the word WHERE. With "select * from T where A=1", p is 16; a condition on C
    // gives "select * from T", then "Where", the condition, "and A=1" and "Order by C", with some
    // extra blanks. An empty condition drops the "and" and leaves the base's own condition alone.
    const QString where = QStringLiteral(" Where ") + condition +
                          (condition.isEmpty() ? QString() : QStringLiteral(" and ")) + base.mid(p + 5) +
                          QLatin1Char(' ');
    return base.left(p) + QLatin1Char(' ') + where + orderBy;
}

bool LocateByFieldList(data::Dataset &dataset, const QString &fieldList, const QVariantList &values,
                       data::LocateOptions options)
{
    const QStringList names = QString(fieldList).replace(QLatin1Char(';'), QLatin1Char(',')).split(QLatin1Char(','));
    bool anyValue = false;
    for (const QVariant &v : values)
        anyValue = anyValue || !v.isNull();
    if (!anyValue)
        return false;

    QStringList fields;
    QVariantList keys;
    // Names and values pair up by position, and a surplus on either side is ignored. A skipped
    // pair loosens the search: "A;B" with 5 and null looks for A = 5 alone.
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        if (values[i].isNull())
            continue;
        const data::Field *f = dataset.findField(names[i].trimmed());
        if (!f || f->kind() != data::FieldKind::Data || f->dataType() == QMetaType::QByteArray)
            continue;
        fields.append(f->fieldName());
        keys.append(values[i]);
    }
    if (fields.isEmpty())
        return false;
    return dataset.locate(fields.join(QLatin1Char(';')), keys, options);
}

QList<LookupColumn> parseSelected(const QStringList &selected)
{
    QList<LookupColumn> columns;
    for (const QString &line : selected) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        LookupColumn c;
        c.fieldName = parts.value(0).trimmed();
        if (c.fieldName.isEmpty())
            continue;
        bool ok = false;
        const int width = parts.value(1).trimmed().toInt(&ok);
        if (ok && width > 0)
            c.width = width;
        // Only an absent third part falls back to the field name; a title that is present but
        // empty stays empty.
        c.title = parts.size() > 2 ? parts[2] : c.fieldName;
        c.readOnly = parts.value(3).trimmed().toUpper() == QLatin1String("T");
        columns.append(c);
    }
    return columns;
}

QList<LookupColumn> defaultColumns(const data::Dataset &dataset)
{
    QList<LookupColumn> columns;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const data::Field &f = dataset.field(i);
        if (!f.isVisible())
            continue;
        LookupColumn c;
        c.fieldName = f.fieldName();
        c.width = int(SmallerOf(40, f.displayWidth() + 2));
        // Underscores become blanks first because ProperCase does not treat them as word breaks:
        // CUST_NAME gives "Cust Name", not "Cust_name".
        c.title = ProperCase(QString(f.displayLabel()).replace(QLatin1Char('_'), QLatin1Char(' ')));
        columns.append(c);
    }
    return columns;
}

static bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

LookupKey searchCharsKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Testing the single flag lets Ctrl count even when other modifiers come with it, such as the
    // keypad flag of the numeric Enter key.
    if (isEnter(key))
        return modifiers.testFlag(Qt::ControlModifier) ? LookupKey::Accept : LookupKey::Search;
    if (key == Qt::Key_PageDown || key == Qt::Key_Down)
        return LookupKey::FocusGrid;
    return LookupKey::None;
}

// Modifiers are ignored here, so Enter accepts the row with or without Ctrl.
LookupKey gridKey(int key, Qt::KeyboardModifiers)
{
    return isEnter(key) ? LookupKey::Accept : LookupKey::None;
}

QSize lookupClientSize(const QList<int> &columnPixels)
{
    // Columns of 100 and 60 pixels give 38 + 101 + 61 = 200 wide and 120 high. Without columns the
    // result is 38 by 22, the fraction being cut off.
    int width = 38;
    for (int px : columnPixels)
        width += px + 1;
    return {width, int(0.6 * width)};
}

}  // namespace framework
