#pragma once

// The stock balance forecast statement, criteria and suggested order as
// plain functions of the filter's choices.

#include "framework/analysis/AnalysisFilterTexts.h"

#include <QString>

namespace stockanalysis::analysis {

inline constexpr const char *ForecastTitle = "Stock Balance Forecast Report";

// "Select Period": the sales column and table read.
enum class ForecastPeriod { MonthToDate, YearToDate, LastMonth };
// "Report Group".
enum class ForecastGroup { Brand, Category, Group, Department, DefaultSupplier };

struct ForecastChoices {
    ForecastPeriod period = ForecastPeriod::MonthToDate;
    ForecastGroup group = ForecastGroup::Brand;
    bool sortByDescription = false;
    QString store;  // empty: all stores
    bool filter = false;
    bool skuCode = false;
    framework::analysis::AnalysisRanges ranges;
    QString restriction;  // a term on the item master "M" keeping a restricted user inside the restriction
    double multiple = 1;  // "Multiple Key Value": the suggestions cover the sales this many times
};

QString forecastGroupColumn(ForecastGroup group);       // "M.M_Brand" ...
QString forecastGroupByCaption(ForecastGroup group);    // "Group by : Brand"
QString forecastSortCaption(bool byDescription);        // "Sort Order : Plu Code"
QString forecastStoreCaption(const QString &store);     // "Store : All Store"

// One row per item of the chosen stores: the group code (M_GroupBy), the item
// columns, the period's sales and balance summed over the stores, and the
// average cost weighted by the stores' balances (the plain average of the
// stores' costs when they hold no balance). Codes are quoted; ordered by the
// group and sort columns, so each group prints whole.
QString forecastSql(const ForecastChoices &choices);

// "Filter Criteria:-\r" and one line per range ended by "\r"; empty without "Filter Criteria".
QString forecastCriteria(const ForecastChoices &choices);

// The multiple typed in "Multiple Key Value"; false when it is not a number.
bool parseMultiple(const QString &text, double *multiple);

// sales × multiple − balance, 0 when below zero.
double suggestedOrder(double sales, double multiple, double balance);

}  // namespace stockanalysis::analysis
