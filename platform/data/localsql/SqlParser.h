#pragma once

// The local engine's parser of SELECT statements.

#include "platform/data/localsql/SqlAst.h"
#include "platform/data/localsql/SqlLexer.h"

namespace data::localsql {

// Parses one SELECT statement (with optional UNIONs and a trailing ";").
// Throws LocalSqlError, holding the text, for anything outside the subset.
// Where the parser met the tokens that the single-database path rewrites.
struct ParseNotes {
    QList<qsizetype> doubleQuotedConstants;  // source offsets of "..." read as text constants
    QList<qsizetype> prefixedTables;         // source offsets of ":connection:table" table names
};

SelectPtr parseSelect(const QString &sql, ParseNotes *notes = nullptr);

}  // namespace data::localsql
