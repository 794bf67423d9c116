#pragma once

// What a filter hands its report dialog once OK has run: the chosen stores,
// the captions its Extract worded (period, balance status, sort ...), the
// criteria text and the client filter. A report reads this value, never the
// filter's widgets or members.

#include "framework/filter/StoreScope.h"

#include <QString>
#include <functional>

namespace framework::filter {

// The header texts a filter words from its choices, one member each, so that
// a report asks for a caption its filter never sets only by a name that
// compiles. A family sets those its reports print; the rest stay empty (each
// member has its default, so a designated initializer names only its own).
struct ReportCaptions {
    QString period = {};         // "Month To Date", "Date Range : 01/12/2026 To ..."
    QString periodDates = {};    // the period's dates where the period is a name
    QString dateRange = {};
    QString date = {};
    QString dateFrom = {};
    QString dateTo = {};
    QString before = {};         // the listing's "expire before" date
    QString balance = {};        // "All Balance", "[+] Balance" ...
    QString sort = {};
    QString priceLevel = {};
    QString costBase = {};       // "Unit Cost", "Average Cost"
    QString stkTakeStatus = {};  // the stock take listing's keyed-item choice
    QString status = {};
    QString store = {};
    QString group = {};
    QString groupBy = {};
    QString subGroup = {};
    QString subDocument = {};
    QString cashCode = {};
    QString included = {};       // what the listing includes
    QString type = {};
    QString view = {};           // the movement report's view
    QString stockSort = {};      // the item order where "sort" is the documents'
};

struct ReportInputs {
    ChosenStores stores;
    ReportCaptions captions;
    QString criteria;                 // "Filter Criteria :-" and its lines; empty when not printed
    QString clientFilter;             // the filter applied to the extracted rows
    QString reportSql = {};           // where OK's ranges narrow the report's statement instead: that statement
};

// One caption's text for a report's calculation handler.
inline std::function<QString()> captionOf(const ReportInputs &inputs, QString ReportCaptions::*caption)
{
    return [text = inputs.captions.*caption] { return text; };
}

}  // namespace framework::filter
