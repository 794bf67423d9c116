#pragma once

// The fast and slow moving statement, OK's client filter and the report's
// document and captions, as plain functions of the filter's choices.

#include "framework/analysis/AnalysisFilterTexts.h"
#include "framework/filter/StoreScope.h"
#include "stockanalysis/analysis/SalesStkSql.h"

#include <QDate>
#include <QString>

namespace stockanalysis::analysis {

inline constexpr const char *StkFSMoveTitle = "Stock Fast & Slow Moving Report";

// One row per item and distinct pair of last sale and last purchase dates:
// the period's delivery-out, direct-sale and package-sale sums and their
// total, the balance and its value. `readStkOnly` joins the item master copy
// of the stock database instead of the application's. `restriction` (a term
// on the item master "App") keeps a restricted user inside the restriction.
// Ordered by the grouping column and the item code, so groups print whole.
QString fsMoveSql(SalesStkPeriod period, SalesStkGroup group, bool readStkOnly,
                  const framework::filter::StoreChoice &store, const QString &restriction);

// "Campare Status": the measure the compare amount is held against.
enum class FsMeasure { TotalSales, DeliveryOut, DirectSales, PackageSales };
// "Stk Bal": all, (+), (0), (-), (0) & (-), (0) & (+), (+) & (-).
enum class FsBalance { All, Positive, Zero, Negative, ZeroOrNegative, ZeroOrPositive, NonZero };

struct FsMoveChoices {
    bool slow = false;      // "Stock Slow Moving Report": <=, else >=
    bool byAmount = false;  // "By Amount": the amount twin of the measure
    FsMeasure measure = FsMeasure::TotalSales;
    double compareAmount = 0;
    QString compareText = {};  // the compare amount as typed, as the report prints it
    bool lsRange = false;  // "Ls Date": last sale between lsFrom and lsTo, both days included
    QDate lsFrom, lsTo;
    bool lsUpTo = false;  // "Ls Date<=": never sold, or last sale on or before lsUpToDate
    QDate lsUpToDate;
    bool lpUpTo = false;  // "Lp Date": last purchase on or before lpUpToDate
    QDate lpUpToDate;
    bool filter = false;  // "Filter Criteria": the four code ranges
    framework::analysis::AnalysisRanges ranges;
    FsBalance balance = FsBalance::All;
};

// What a report is made from: the choices its extraction was built from and
// the conditions OK applied to the extracted rows.
struct FsReportChoices {
    SalesStkPeriod period = SalesStkPeriod::MonthToDate;
    SalesStkGroup group = SalesStkGroup::Brand;
    bool readStkOnly = true;
    framework::filter::StoreChoice store;
    QString restriction;
    FsMoveChoices conditions;
};

// The compare amount as a number; empty message when it is one, otherwise
// the text OK shows before anything runs.
QString fsCompareAmountError(const QString &text);
double fsCompareAmount(const QString &text);  // 0 for a text that is not a number

QString fsMeasureColumn(FsMeasure measure, bool byAmount);  // "TotalDeliSalePkgSale" ...
QString fsMeasureText(FsMeasure measure);  // "Total Sales", "Delivery Out" ...
QString fsMoveByText(bool byAmount);       // "By Quantity", "By Amount"
// The report's "SELECT VALUE :": "By Quantity >= 10".
QString fsSelectValueCaption(const FsMoveChoices &choices);
// The chosen terms joined with " and ", the threshold term last.
QString fsMoveClientFilter(const FsMoveChoices &choices);

// The document name of the grouping ("Stock FS Moving By Brand") and its
// default template's base name (the supplier grouping's differs).
QString fsMoveDocument(SalesStkGroup group);
QString fsMoveTemplate(SalesStkGroup group);
// The column the report groups on.
QString fsMoveGroupColumn(SalesStkGroup group);

}  // namespace stockanalysis::analysis
