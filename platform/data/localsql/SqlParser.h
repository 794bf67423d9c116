#pragma once

#include "platform/data/localsql/SqlAst.h"
#include "platform/data/localsql/SqlLexer.h"

namespace data::localsql {

// Parses one SELECT statement (with optional UNIONs and a trailing ";").
// Throws LocalSqlError, holding the text, for anything outside the subset.
// `doubleQuotedConstants`, when given, receives the source offsets of the
// double-quoted tokens read as text constants.
SelectPtr parseSelect(const QString &sql, QList<qsizetype> *doubleQuotedConstants = nullptr);

}  // namespace data::localsql
