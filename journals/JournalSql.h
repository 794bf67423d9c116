#pragma once

// What a journal filter builds from its choices, as plain functions over the
// shared filter parts: the range check, the WHERE and ORDER BY texts, the
// criteria and the outstanding modes. A journal is described by a
// JournalDefinition (JournalDefinition.h).

#include "journals/JournalDefinition.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace journals {

// The error list of the failing ranges, each line ended by "\r\n"; empty
// when every range holds (or "Filter" is unticked).
QString rangeErrors(const JournalDefinition &journal, const JournalChoices &choices);
// The whole message shown for a non-empty error list.
QString rangeErrorMessage(const QString &errors);

QString statusTerm(int status);
QString settleTerm(const QString &reportMode);
QString storeTerm(const JournalChoices &choices);
// The status condition written in front of the store condition, for a
// journal with statusInWhere: "(S_STATUS='P')" alone for all stores, or
// "(S_STATUS='P') and (S_Store_From = 'S1')"; Inbox adds no status.
QString statusStoreTerm(const JournalChoices &choices);
QString rangeTerm(const JournalDefinition &journal, const JournalChoices &choices);
QString whereText(const JournalDefinition &journal, const JournalChoices &choices);
QString orderByText(const JournalDefinition &journal, const JournalChoices &choices);
// baseSql + "\r\n" + WHERE + "\r\n" + status term + ORDER BY.
QString journalSql(const QString &baseSql, const JournalDefinition &journal, const JournalChoices &choices);
// The criteria text of the report's summary; empty when "Filter" is unticked.
QString filterCriteria(const JournalDefinition &journal, const JournalChoices &choices);

// The outstanding variant by the item of "Outstanding Document" (-1: none,
// the mode stays as it is).
QString outstandingMode(int item, const QString &current);
bool isOutstandingMode(const QString &reportMode);

}  // namespace journals
