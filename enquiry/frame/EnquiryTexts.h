#pragma once

// The window-free rules of the item enquiry frame: which items a user may
// see, the find box's queries, the photo file of an item and the navigation
// guards. Table-tested without windows.

#include "session/CurrentUser.h"

#include <QString>

namespace enquiry {

// Items with a negative matrix row or column are never shown.
inline constexpr const char *MatrixCondition = "M_CS_Row >= 0 and M_CS_Col >= 0";

// What the access filter does for a user.
struct AccessFilter {
    QString itemFilter;     // client filter of the item table and the search list
    int codeTableLevel = 0; // 1 brand, 2 category, 3 group, 4 department: that code list is restricted
    QString codeTableSql;   // its text then
};

// A supplier login sees its own items; a link-restricted user the items of the
// linked codes; everybody else every item; each restriction is parenthesised
// before the matrix condition is joined.
AccessFilter accessFilter(const session::UserRestriction &restriction);
// The restriction alone (empty when the user sees every item).
QString restrictionFilter(const session::UserRestriction &restriction);

// The find box: the text is searched as typed (not trimmed); only a text that
// is blank when trimmed is not searched.
bool findTextSearched(const QString &typed);
QString barcodeFindSql(const QString &typed);
QString itemFindSql(const QString &typed);

// The photo file of an item: the name (trimmed, "\" as "/") inside the photo
// folder; empty when either is empty or the name would leave the folder
// (an absolute name, a drive, a ".." component).
QString photoFilePath(const QString &photoFolder, const QString &photoName);

// The navigation bar's moving buttons and whether one moves the table.
enum class NavMove { First, Prior, Next, Last };
bool navigationMoves(NavMove move, bool bof, bool eof);

}  // namespace enquiry
