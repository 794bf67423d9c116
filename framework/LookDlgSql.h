#pragma once

// The window-free part of the lookup window: search conditions, the SQL of a
// searched query, locating a kept row, the grid's column list, the key map
// and the window size.

#include "platform/data/Dataset.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace framework {

enum class LookupMatch { Exact, Begin, Partial };

// "E" exact, "B" beginning, anything else partial (compared upper-cased).
LookupMatch matchFromText(const QString &text);
QString matchText(LookupMatch match);  // "E", "B" or "P"

// The condition that the search characters put on one column: the text is
// upper-cased and reaches the SQL only as a quoted literal, in which "%" and
// "_" match only themselves. Empty text gives no condition.
QString searchCondition(const QString &field, const QString &text, LookupMatch match);

// The base query with the search condition in front of its own condition and
// ordered by the search column. The base query's own outer ORDER BY gives way
// to the search column's; its WHERE is the outer one (see OuterKeywordPos).
QString BuildLookupSql(const QString &baseSql, const QString &condition, const QString &orderField);

// Position (from 0) of the first or last outer occurrence of a keyword of one
// or more words ("WHERE", "ORDER BY"): whole words matched case-insensitively,
// any blanks, line breaks or comments between them, and none inside quotes,
// comments or parentheses (a sub-select). -1 when there is none.
qsizetype OuterKeywordPos(const QString &sql, const QString &keyword, bool last = false);

// The query without its outer ORDER BY clause and the blanks in front of it.
QString WithoutOrderBy(const QString &sql);

// Locates the row whose fields (a "," or ";" list) hold the values, using
// only the fields with a non-null value that are plain data fields of the
// dataset (not lookup, calculated or binary). False when nothing is left to
// search on or no row matches.
bool LocateByFieldList(data::Dataset &dataset, const QString &fieldList, const QVariantList &values,
                       data::LocateOptions options);

// A column of the lookup grid.
struct LookupColumn {
    QString fieldName;
    int width = 10;  // characters
    QString title;
    bool readOnly = false;
};

// The columns of the Selected lines "field<TAB>width<TAB>title[<TAB>flag]".
// A missing or broken width gives 10 characters, a missing title the field name.
QList<LookupColumn> parseSelected(const QStringList &selected);
// One column per visible field, width min(40, display width + 2), title the
// display label with "_" as blanks in proper case.
QList<LookupColumn> defaultColumns(const data::Dataset &dataset);

// What a key does in the window.
enum class LookupKey { None, Accept, Search, FocusGrid };
LookupKey searchCharsKey(int key, Qt::KeyboardModifiers modifiers);  // in the search characters
LookupKey gridKey(int key, Qt::KeyboardModifiers modifiers);         // in the grid

// The client size for grid columns of these pixel widths (the row indicator
// included): each column and its line, a margin of 38, height 0.6 x width.
QSize lookupClientSize(const QList<int> &columnPixels);

}  // namespace framework
