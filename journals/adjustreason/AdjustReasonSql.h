#pragma once

// The texts of the adjustment journal by reason: the line query, its
// captions and the criteria memo, from the filter's choices.

#include "framework/filter/ReportInputs.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>

namespace journals {

struct AdjustReasonChoices {
    bool filter = false;  // "Filter Criteria": the date, reference and reason ranges
    QDate dateFrom, dateTo;
    QString refFrom, refTo;
    QString reasonFrom, reasonTo;
    framework::filter::StoreChoice store;
    QString storeDescription;  // of a region, for its caption
    int sort = 0;         // "Store", "Document Date", "Reference No."
    int status = 0;       // "Inbox", "Hold", "Post", "Trash"
    int subDocument = 0;  // "All", "Quantity", "Avg Cost"
    QString restriction;  // the restricted user's line condition (S. columns), or empty
};

// The line query, and what the report prints: the store choice with its
// caption ("Store : S1"), the "Sort", "Status" and "SubDocument" captions and
// the criteria ("Filter Criteria:-\r..." or empty).
struct AdjustReasonTexts {
    QString sql;
    framework::filter::ReportInputs inputs;
};

// Every value goes through data::quotedStr, dates through data::sqlDate.
AdjustReasonTexts adjustReasonTexts(const AdjustReasonChoices &choices);

}  // namespace journals
