#pragma once

// The sales versus stock statement and its figures (profit percentage,
// margin and turnovers, per row, per group and for the report), as plain
// functions of the filter's choices.

#include "framework/analysis/AnalysisFilterTexts.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <QString>

namespace stockanalysis::analysis {

inline constexpr const char *SalesStkTitle = "Sales Versus Stock Report";

// The "Period" combo: Stk_Movement, Stk_Movement_LMth, Stk_Movement_LYr.
enum class SalesStkPeriod { MonthToDate, LastMonth, LastYear };
// The "SubGroup" combo.
enum class SalesStkGroup { Brand, Category, Department, Group, DefaultSupplier };

// What a sales versus stock extraction was built from.
struct SalesStkChoices {
    SalesStkPeriod period = SalesStkPeriod::MonthToDate;
    SalesStkGroup group = SalesStkGroup::Brand;
    bool byStore = false;  // "Group by Store"
    framework::filter::StoreChoice store;
    QString restriction;  // a term on the item master "Mas"
};

QString salesStkGroupColumn(SalesStkGroup group);  // "M_BRAND" ...
QString salesStkPeriodTable(SalesStkPeriod period);
// The dates the period covers on `today`, printed beside its name:
// "01/12/2026 - 15/12/2026" (the month so far), the whole last month, the
// whole last year.
QString salesStkPeriodDates(SalesStkPeriod period, const QDate &today);

// One row per item (and store with `byStore`) of the chosen stores: the
// sub-group code as M_GROUPBY, the item columns and the period's sums. All
// stores leave out the store coded "-"; `restriction` (a term on the item
// master "Mas") keeps a restricted user inside the restriction. Ordered by
// the group columns, so each group prints whole.
QString salesStkSql(SalesStkPeriod period, SalesStkGroup group, bool byStore,
                    const framework::filter::StoreChoice &store, const QString &restriction);

// OK's client filter: with "Filter Criteria" ticked the five code ranges
// (the supplier range on the item's default supplier), or the Sku range with
// "Sku Code"; codes quoted. The ranges are not checked and give no criteria.
framework::filter::FilterTexts salesStkFilterTexts(bool filter, bool skuCode,
                                                  const framework::analysis::AnalysisRanges &ranges);

// The row figures from the sums. A zero denominator gives a profit
// percentage of 0 but a margin and turnovers of 100.
struct SalesStkFigures {
    double profitPct = 0, profitMargin = 0, turnOverUnitCost = 0, turnOverAvgCost = 0;
};
SalesStkFigures salesStkFigures(double salesCost, double salesAmt, double profit, double unitCostValue,
                                double avgCostValue);
// numerator / denominator × 100, 0 for a zero denominator.
double salesStkPercent(double numerator, double denominator);

}  // namespace stockanalysis::analysis
