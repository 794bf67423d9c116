#pragma once

// The texts of the return-by-supplier report: the grouped query of the
// returned quantities and costs per supplier and item, and its captions.

#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>

namespace journals {

struct ReturnSuppChoices {
    int status = 2;  // "Inbox", "Hold", "Post", "Trash"
    QDate dateFrom, dateTo;
    QString refFrom, refTo;
    int sortOrder = 0;   // "Quantity", "Total Cost"
    int sortOption = 0;  // "Descending", "Ascending"
    framework::filter::StoreChoice store;
    QString restriction;  // the restricted user's line condition, or empty
};

struct ReturnSuppTexts {
    QString sql;
    QString storeCaption, dateCaption, sortCaption;
};

// Grouped per supplier and item and ordered by supplier first, so that a
// supplier's items come together; every value through data::quotedStr.
ReturnSuppTexts returnSuppTexts(const ReturnSuppChoices &choices);

}  // namespace journals
