#pragma once

// The pending documents journal (dlgLockDocFilter): held or locked documents
// of every kind, opened in the mode "HOLD" or "LOCK", narrowed in its SQL to
// what the current user may see; one report dialog (dlgPendingRpt).

#include "journals/JournalReport.h"
#include "journals/dlg_JournalFilter.h"

namespace session {
struct UserRestriction;
}

namespace journals {

// The ranges, in one more pair of parentheses, then the held-or-locked term.
QString pendingRangeTerm(const JournalDefinition &journal, const JournalChoices &choices);
// "(S_Status = 'H')" for "HOLD", "(S_Status = 'L')" for "LOCK", else empty.
QString pendingModeTerm(const QString &mode);
// A supplier login sees its own supplier's documents; a link-restricted user
// those it prepared or is the sales person of; anyone else everything.
QString pendingUserTerm(const session::UserRestriction &user);

// The names printed for a document kind and a status ("Un-Know" otherwise).
QString documentKindName(const QString &kind);
QString documentStatusName(const QString &status);
// The report's mode line: "- Hold Journal", "- Lock Journal" or empty.
QString pendingModeLine(const QString &mode);

JournalDefinition pendingJournal();
JournalReportDefinition pendingReport();

}  // namespace journals
