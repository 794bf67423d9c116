#pragma once

// Turns a detail's text, whose conditions compare columns with parameters of
// the master's row, into a text that reads the details of many master rows
// in one statement.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace data {

// A detail text keyed by its master's parameters. Each condition
// "column = :P" of the text became "column IN (<values>)"; the rows of one
// master row are those whose key columns hold that row's values.
class KeyedDetailSql {
public:
    // The master parameters, in the order of keyColumns().
    const QStringList &keyParams() const { return m_params; }
    // The result column (unqualified name) compared with each parameter.
    const QStringList &keyColumns() const { return m_columns; }
    // The text with `counts[i]` parameters in the list of keyParams()[i],
    // named keyValueName(i, 0..counts[i]-1); other parameters stay as written.
    QString text(const std::vector<int> &counts) const;
    static QString keyValueName(int param, int index);
    // The text with every key condition replaced by "1 = 1": the rows of
    // all keys at once. For a grouped text each key's groups are the same
    // as with its condition, since the key is among the grouping columns.
    // A `condition` on the text's own rows stands in place of the first key
    // condition instead (the rows of the keys a master chose by it).
    QString allKeysText(const QString &condition = {}) const;
    // True for a text with GROUP BY: the server then walks its index on the
    // key in order, a cost per statement, so such texts read more keys at once.
    bool grouped() const { return m_grouped; }

    // The groups (or, for a text that is not grouped, the rows) of every row
    // of the master's text, in one statement whose cost follows the master's
    // rows.
    // The master's distinct keys (its result columns `masterColumns`, in the
    // order of keyColumns()) join the text's tables as a derived table in
    // place of the key conditions, and also group, so that the server reads
    // the key's index per master key instead of walking all of it in order;
    // the groups, their values and their order per key stay those of the
    // text. The master's parameters are renamed by masterParamName(). A text
    // that is not grouped keeps its rows and their order; its "*" becomes
    // its one table's columns, and a "*" over several tables is not joined
    // (empty).
    QString masterJoinText(const QString &masterText, const QStringList &masterColumns) const;
    // The master text's distinct keys alone (the same columns).
    static QString masterKeysText(const QString &masterText, const QStringList &masterColumns);
    static QString masterParamName(const QString &name);
    // The master parameter a renamed name stands for; empty for others.
    static QString masterParamOf(const QString &renamed);

private:
    friend std::optional<KeyedDetailSql> keyedDetailSql(const QString &, const QStringList &);
    QStringList m_pieces;  // text around the conditions: one more than m_params
    QStringList m_columnTexts;  // each condition's column as written
    QStringList m_params;
    QStringList m_columns;
    bool m_grouped = false;
    // For the master join: the original text, each condition's span, where
    // WHERE starts and where the GROUP BY list ends.
    QString m_sql;
    std::vector<std::pair<qsizetype, qsizetype>> m_spans;
    qsizetype m_whereStart = 0;
    qsizetype m_groupListEnd = 0;
    // A bare "*" select list: its span and the one table (or alias) it
    // stands for; an empty table when it cannot be qualified.
    qsizetype m_starStart = -1, m_starEnd = -1;
    QString m_starTable;
};

// The keyed form of `sql` for the parameters in `masterParams` (matched
// case-insensitively), or nothing when the text cannot be read that way
// safely: each such parameter must appear once, in a top-level WHERE
// condition "column = :P" (or ":P = column") joined to the rest by AND only;
// a text with UNION, FIRST, SKIP, ROWS or a WITH clause, with aggregates and
// no GROUP BY, or grouping without the key column, stays per row.
std::optional<KeyedDetailSql> keyedDetailSql(const QString &sql, const QStringList &masterParams);

}  // namespace data
