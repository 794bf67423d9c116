#pragma once

// What a filter hands its report dialog once OK has run: the chosen stores,
// the captions its Extract worded (period, balance status, sort ...), the
// criteria text and the client filter. A report reads this value, never the
// filter's widgets or members.

#include "framework/filter/StoreScope.h"

#include <QMap>
#include <QString>

namespace framework::filter {

struct ReportInputs {
    ChosenStores stores;
    QMap<QString, QString> captions;  // by name: "Period" -> "Month To Date"
    QString criteria;                 // "Filter Criteria :-" and its lines; empty when not printed
    QString clientFilter;             // the filter applied to the extracted rows

    QString caption(const QString &name) const { return captions.value(name); }
};

}  // namespace framework::filter
